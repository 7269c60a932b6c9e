// Pseudo-terminals: a connection to a local command through a pty
// (SET HOST /PTY). The child makes the slave its controlling terminal and
// standard input, output and error; the master becomes the line (ttyfd).
#pragma once

// Error codes of the pseudo-terminal functions.
enum {
  PTY_ERR_FSTAT = 44806913,    // the master cannot be examined
  PTY_ERR_NOPTY = 44806914,    // no pseudo-terminal is free
  PTY_ERR_NAMELEN = 44806915,  // the slave's name is too long
  PTY_ERR_CTTY = 44806916,     // the slave cannot be opened as controlling tty
  PTY_ERR_DEVTTY = 44806918,   // /dev/tty does not open on the slave
  PTY_ERR_NOSLAVE = 44806924,  // no slave name
};

extern int pty_fork_pid;  // the command's process id, -1 when none

// Starts cmd on a new pty and sets ttyfd to the master; 0 started, -1 failure.
int do_pty(const char *cmd);
// Forgets the pty (ttclos calls it before closing the master).
void pty_finish(void);
// Opens a master (/dev/ptmx) and names its slave; 0 or an error code.
int pty_getpty(int *fd, char *slave, int size);
// In the child: opens the slave and makes it descriptors 0, 1 and 2; 0 or -1.
int getptyslave(void);
int pty_open_slave(const char *slave, int *fd);
int pty_open_ctty(const char *slave, int *fd);
int ptyint_void_association(void);
int pty_initialize_slave(int fd);
void init_termbuf(void);
void set_termbuf(void);
// Splits cmd into words (double or single quotes group) and execs it with the search
// path; returns only when the exec failed.
void exec_cmd(const char *cmd);
