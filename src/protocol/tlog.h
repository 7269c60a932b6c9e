// The transaction log (file channel 5): verbose lines written by tlog, and
// the one-line brief records of doxlog, meant for programs:
//   yyyymmdd,hh:mm:ss,SEND|RECV,name,size,type,OK|FAILED,"message"
// Fields that could break a record (the separator, a double quote, a line
// end, other control characters) are quoted: the field goes in double
// quotes, an embedded quote is doubled and control characters are written
// as backslash escapes (\n, \r, \t, \\ and \ooo).
#pragma once

extern int tralog;    // the log is open (cleared by a failed write)
extern char tralogname[1024];  // its file name
extern int tlogfmt;   // 0 brief, 1 verbose, 2 ftp
extern char tlogsep;  // separator of brief records, ','; 0 counts as ','

// One verbose line, format f 0 to 7 as the debug log's F000 to F111 (sys/
// debuglog.h): 0 "s1 n s2", 1 " n", 2 "[s2]", 3 "[s2] n", 4 s1, 5 "s1: n",
// 6 "s1 s2", 7 "s1 s2: n". NULL strings count as empty; formats 0 and 6
// add no blank for an empty s2, so no line ends in one. 0 written or the
// log closed, -1 a failed write (the log is then off).
int tlog(int f, char *s1, char *s2, long n);
// The character-set lines of a text file: filelabel with the file set's
// name, xferlabel with the transfer set's ("transparent" for none).
void tlogcharsets(const char *filelabel, const char *xferlabel);
// One brief record; what 2 is SEND, else RECV; type is the file type
// (binary's values); failed 1 gives FAILED with msg, 0 OK with the file's
// time and rate.
void doxlog(int what, char *name, long size, int type, int failed, char *msg);
// The brief record as doxlog writes it, into buf (size bytes); for tests.
int xlogrecord(char *buf, int size, const char *date, const char *hms, int what,
               const char *name, long size_, int type, int failed, const char *msg,
               double secs);
