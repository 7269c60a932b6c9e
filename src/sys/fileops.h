// File operations shared by the transfer engine and the file commands:
// backup names, rename, copy, permissions as text, the attribute record of
// a file to send (zsattr) and applying a received one (zstime), the
// "yyyymmdd hh:mm:ss" date form both ways, printing, the file filters.
#pragma once
#include <ctime>
#include <sys/types.h>

// A length and a NUL-terminated text; len 0 and "" when absent.
struct xbpair {
  int len;
  char *val;
};

// The attribute record of one file; the letters are the A-packet items.
struct fileattr {
  long lengthk;          // '!'  size in K, -1 unknown
  xbpair type;           // '"'  A text, B binary, I image
  xbpair date;           // '#'  "yyyymmdd hh:mm:ss"
  xbpair creator;        // '$'
  xbpair account;        // '%'
  xbpair area;           // '&'
  xbpair password;       // '\''
  long blksize;          // '('  -1 unknown
  xbpair access;         // ')'
  xbpair encoding;       // '*'  "A" transparent, "C" + designator
  xbpair disposition;    // '+'  M mail, P print, R resend
  xbpair lprotection;    // ','  native permissions (octal); negative len:
                         //      permissions of the file being replaced
  xbpair gprotection;    // '-'  generic protection
  xbpair systemid;       // '.'
  xbpair recfm;          // '/'
  xbpair sysparam;       // '0'
  long length;           // '1'  size in bytes, -1 unknown
  long spare1, spare2;   // not used by the protocol
  xbpair reply;          // the reply built for the packet (receiving side)
};

extern char *printername;  // NULL = the default print command
extern int printpipe;      // the printer is a command
extern char *printcmd;     // the default print command, "lp"
extern int diractive;  // 1 while a directory listing is made: links themselves

// *result := a backup name "<full path>.~N~" that does not exist yet, or NULL.
void znewn(const char *name, char **result);
// 0 or -1; a directory as new receives old under its base name.
int zrename(const char *oldname, const char *newname);
// 0 ok, -2 source is a directory, -3 source missing or the same file,
// -4 refused or access denied, -5 the same full name, -6 I/O error, -1 other.
int zcopy(const char *src, const char *dst);
// The whole st_mode as octal text; "----------" when unknown.
char *zgperm(const char *name);
// The 10-character permission text of a long listing; NULL for NULL or "".
char *ziperm(const char *name);
// Fills a for the file last checked by zchki(); 0.
int zsattr(fileattr *a);
// mode 0: applies permissions and date of a to the file (0 ok, -1 failure);
// mode 1: 1 when the file is not older than a's date, else 0.
int zstime(const char *name, fileattr *a, int mode);
// t as "yyyymmdd hh:mm:ss", "" when it cannot be converted.
char *zdtstr(long t);
// The file's modification date as "yyyymmdd hh:mm:ss", "" on failure.
char *zfcdat(const char *name);
// The time of a "yyyymmdd hh:mm:ss" text (local time), -1 when not valid.
long zstrdt(const char *date, int len);
// The date text as a broken-down time (static), NULL when malformed.
struct tm *datetotm(const char *date, int gmt);
// Prints file with the printer settings (the file name and options are
// quoted for the shell): 0 when the print command succeeded, -1 when it
// failed, was refused or could not start, -2 for a guest.
int zprint(const char *options, const char *file);

// The file-creation mask (read once, without changing it); zsetumask sets
// it and keeps what it set.
mode_t zumask(void);
void zsetumask(mode_t m);

// 1 when the file passes the date, size, backup and exception filters of
// the file commands, 0 when it is to be skipped. Dates are
// "yyyymmdd hh:mm:ss" texts (NULL or "" = no filter); sizes < 0 = no filter.
int fileselect(const char *name, const char *after, const char *before,
               const char *notafter, const char *notbefore, long smaller,
               long larger, int nobackup, int nexcept, char **except);
