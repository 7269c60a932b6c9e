// Debug log (file channel 4), session-log writers (channel 7), the system
// log (syslog) and the warning of a log that failed.
//
// debug(f, s1, s2, n) writes one line whose layout the format code f
// fixes; s1 is the label (the caller's name first). While the log is closed
// a call costs one test of deblog. Callers that would have to build their
// arguments test deblog themselves first. Secrets never go in: callers
// pass debugmask(text) in place of a password.
#pragma once
#include <cstddef>

// Format codes of debug().
enum { F000 = 0, F001 = 1, F010 = 2, F011 = 3, F100 = 4, F101 = 5, F110 = 6, F111 = 7 };

extern int deblog;          // 1 while the debug log is open (0 while writing)
extern char *debbuf;        // line buffer, 2301 bytes, allocated on first use
extern int debugstamp;      // SET DEBUG TIMESTAMP
extern int seslog;          // the session log is open
extern int seslogtype;      // 0 text, 1 binary, 99 debug; only 0 filters
extern char deblogname[1024];  // name of the open debug log, ""
extern int xbxsyslog;       // syslog level, 0 none, 6 at start
extern int xbxlogging;      // syslog is open

// One debug-log line (see the format table in debuglog.cpp); returns 0.
int dodebug(int f, const char *s1, const char *s2, long n);
#define debug(a, b, c, d) \
  do { if (deblog) dodebug((a), (b), (const char *)(c), (long)(d)); } while (0)

void hexdump(const char *msg, const char *buf, int len);
int seslogchar(int c);
void seslogstr(const char *s, int n);

// Opens the debug log on name (a name beginning with "|" is a pipe to a
// command; append: add to an existing file) and writes its header; 1 open,
// 0 failure (message printed). The result is stored in deblog.
int debopn(const char *name, int append);
// Closes the debug log (no message); 0 or the close's result.
int debclose(void);

// "WARNING - <kind> log <name>: <errno's text> - log closed" on the console
// after a log's write failed; errno is kept.
void logwarning(const char *kind, const char *name);
// A log's write failed: that warning, then the log is switched off (*open
// 0), its file channel closed (what it still holds cannot be written
// either) and its name emptied; errno is kept.
void logfailed(int channel, const char *kind, char *name, int *open);

// A password or other secret as it may appear in the log: "****" when not
// empty, "" otherwise.
const char *debugmask(const char *secret);

// The system log: zsyslog opens it when a level is set; xbsyslog writes
// "s1: s2 s3" (what 9 at debug priority, else ok informational, not ok an
// error) while it is open.
void zsyslog(void);
void xbsyslog(int what, int ok, char *s1, char *s2, char *s3);
