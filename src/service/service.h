// The Internet service: the login loop, syslog and the session database.
#pragma once

extern int xbxsyslog;    // syslog level, 0 none
extern int xbxlogging;   // syslog is open
extern int xferlog;      // the transfer log (FTP format) is on
extern char *xferfile;   // its file
extern char *ixsdprompt; // the prompt of a logged-in user, "(\\v(dir)) IXSD>"

// One syslog line "s1: s2 s3" (what 9 debug, else informational when ok,
// else an error) when the system log is open.
void xbsyslog(int what, int ok, char *s1, char *s2, char *s3);

// Greeting and login loop as Internet service or Telnet server; returns
// at once otherwise. Ends the program when no user is logged in.
void ixslogin(void);
// Opens the system log ("ixsd" as the Internet service, else "xbamber")
// when a syslog level is set and it is not open yet.
void zsyslog(void);
// Opens the session database, once; 0.
int dbinit(void);
