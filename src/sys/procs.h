// Running other programs: command pipes on file channels (zxcmd, zclosf),
// shell commands run to completion (shellcmd, zshcmd), REDIRECT (ttruncmd),
// and the exec of external transfer programs (z_exec). Every child gives up
// the set-id privileges and gets back the start-up signal dispositions
// before it runs anything; a child whose exec fails exits with 127.
//
// Outside text (file names, peer requests) never goes unquoted into a shell
// command line: run it with zrunv()/zxcmdv() as an argument vector, or
// quote each piece with zshquote().
#pragma once
#include <string>

extern int pexitstat;  // status of the last external command (initial -2)
extern int nopush;     // external commands refused (NOPUSH, guests, the service)
extern int zxcmdpid;   // child of the open input command pipe (0 none)

// Opens channel n as a pipe to (output channels) or from (2 and 9) the
// shell command cmd. 1 opened, 0 failed, -1 refused.
int zxcmd(int n, const char *cmd);
// The same with an argument vector (no shell involved).
int zxcmdv(int n, char *const argv[]);
// Closes a command pipe; 1 when the command's status was 0, else -1.
int zclosf(int n);
// Runs cmd with "/bin/sh -c" and waits; the wait status, -1 refused or no fork.
int shellcmd(const char *cmd);
// Runs cmd with the user's shell (interactive shell for ""); 1 status 0,
// 0 other status or no fork, -1 refused.
int zshcmd(const char *cmd);
// REDIRECT: cmd with the line as standard input and output; 1 status 0, else 0.
int ttruncmd(const char *cmd);
// In a child already forked: exec prog with argv (the line as standard input
// and output when redirect); returns only when the exec failed.
int z_exec(const char *prog, char **argv, int redirect);

// Runs argv[0] with the search path and waits; with redirect the line is its
// standard input and output, and with redirect 2 its standard error goes to
// /dev/null. 1 status 0, 0 other status, -1 refused or no fork; pexitstat
// gets the status.
int zrunv(char *const argv[], int redirect);
// In a freshly forked child: gives up privileges for good and restores the
// start-up signal dispositions; 0, or -1 when privileges could not be dropped.
int zchildsetup(void);
// Ignores SIGTTOU for the program (the pty layer needs it); children get
// the disposition found before back from zchildsetup().
void zignorettou(void);
// The user's shell: $SHELL, else the password entry's, else "/bin/sh".
const char *zgetshell(void);

// s quoted for a POSIX shell as one word ('...', embedded quotes escaped).
std::string zshquote(const char *s);
// The same into buf; the length, or -1 when it does not fit in size bytes.
int zquote(const char *s, char *buf, int size);
// This process's id as decimal text (static).
char *getpidstr(void);
