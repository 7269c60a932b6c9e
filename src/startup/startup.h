// Start-up: the program's modes, the start-up sequence
// run by main(), its four protected phases, and the small start-up
// routines (file buffers, the host name).
#pragma once

// Program modes from the executable's name (howcalled).
enum { I_AM_XAMBER = 0, I_AM_TELNET = 1, I_AM_RLOGIN = 2, I_AM_IXSD = 3 };

extern int howcalled;      // one of I_AM_*

// The mode for an executable base name (case-insensitive prefixes
// "telnet", "rlogin", "ixsd").
int modefromname(const char *name);
// Allocates the file buffers finbuf and zoutbuffer (sys/filechan.h); 0, or
// -1 when either allocation fails.
int getiobs(void);
// 1 in Internet-service mode, else isatty(fd).
int xisatty(int fd);
// Fills buf (size bytes, always NUL-terminated) with the node name, else
// $HOST; XB_NOPUSH in the environment turns external commands off.
void xbhost(char *buf, int size);

// The protected phases run by main() under cc_execute(); the argument is
// not used.
void dotakeini(void *);
void intrtakeini(void *);
void runcmdfile(void *);
void intrcmdfile(void *);
void runaction(void *);
void intraction(void *);
void cmdloop(void *);
void intrcmdloop(void *);

// The start-up sequence; never returns.
int xbmain(int argc, char **argv);
