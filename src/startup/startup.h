// Start-up: the program's modes, the version text, the start-up sequence
// run by main(), its four protected phases, and the small start-up
// routines (file buffers, the floating-point probe, the host name).
#pragma once

// Program modes from the executable's name (howcalled).
enum { I_AM_XAMBER = 0, I_AM_TELNET = 1, I_AM_RLOGIN = 2, I_AM_IXSD = 3 };

extern char *myname;       // base name of the executable (owned copy)
extern int howcalled;      // one of I_AM_*
extern int byteorder;      // 1 little-endian, 0 big-endian
extern int progargc;       // the argument count
extern int sysinited;      // sysinit() has succeeded
extern unsigned char *keymap;  // 256 entries, identity at start
extern char **macrotab;        // 256 key macros, all NULL at start
enum { VERSIZ = 128 };
extern char *version;      // the version text ("Xamber 7.0.197, 8 Feb 2000")
extern long numversion, numversionx;  // 700197
extern int precision;      // decimal digits of floating-point results
extern int floatrounds;    // printf rounds the last printed decimal
extern int xitsta;         // exit status being built (failure bits ORed in)
extern const char *defttyname;  // the default line, "/dev/tty"
extern int defttylocal;         // it is used in local mode, 0
enum { MYHOSTL = 1024 };
extern char myhost[MYHOSTL];  // this computer's name

// Build constants of the version text.
extern const char *const xbprogname;   // "Xamber"
extern const char *const xbversion;    // "7.0.197"
extern const char *const xbtestword;   // test-release word, ""
extern const char *const xbtestnum;    // test-release number, ""
extern const char *const xbsuffix;     // suffix, ""
extern const char *const xbdatetext;   // "8 Feb 2000"
extern const long xbnumversion;        // 700197
extern const char *platname;           // the platform, " Linux"

// The mode for an executable base name (case-insensitive prefixes
// "telnet", "rlogin", "ixsd").
int modefromname(const char *name);
// 1 when this processor stores the low byte of a 16-bit word first.
int probebyteorder(void);
// Fills version (at most VERSIZ-1 characters) and the numeric versions.
void buildversion(void);
// Builds a version text from its pieces into buf (at most size-1
// characters); pieces that do not fit are dropped whole.
void makeversion(char *buf, int size, const char *name, const char *ver,
                 const char *testword, const char *testnum,
                 const char *suffix, const char *date);
// Allocates the file buffers finbuf and zoutbuffer (sys/filechan.h); 0, or
// -1 when either allocation fails.
int getiobs(void);
// Sets precision and floatrounds.
void initfloat(void);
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
