// The Internet service: the greeting and login loop, the checks of a user
// name and password against the system's password database, guests
// confined by chroot, and the records a session leaves outside the program
// (wtmp, syslog, the transfer log and the session database).
//
//   login.cpp       ixslogin, xbxlogin, promptpasswd and the login fields
//   userauth.cpp    zvuser, zvpass, checkuser, sgetpwnam, userlogout
//   accounting.cpp  wtmp records, the transfer log
//   sessiondb.cpp   the session database and its lock
#pragma once
#include <pwd.h>
// The guest flag and root, the system log and the transfer log's file name
// are the file layer's.
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/filenames.h"

// The service's settings that its command-line options set (--timeout,
// --anonymous, --privid, --userfile, --wtmplog, --wtmpfile, --xferfile,
// --database, --dbfile) and its prompt are defined with the other settings
// in commands/commands.h.

// ---- Login settings and state ----
extern int zvuserok;       // zvuser accepted the name: a password is expected
extern int zvanon;         // the login is an anonymous guest login
extern int zvlogged;       // a login succeeded (the process identity changed)
extern struct passwd *zvpwent;  // the user's entry (private copy), NULL
extern char zvuname[64];   // the login name ("anonymous" for guests)
extern char guestpass[256];  // the logged-in user as the logs show it
extern char zvhomedir[1024];  // the home directory after login ("/" for guests)
extern int zvumask;        // file-creation mask after login, 027
extern char *clienthost;   // the client's host name, NULL when unknown
extern int logintries;     // login attempts, 3
extern int idletimeout;    // idle limit after login, 300
extern char wtmpline[32];  // this session's terminal name, "ixs_%04x"
extern int zvidchanged;    // a refused login had already changed the identity

// ---- Accounting settings and state ----
extern int wtmpfd;         // the wtmp file's descriptor, 0 not open yet
extern int xferlogopen;    // the transfer log is open

// ---- Session database settings and state ----
enum { DBRECL = 4096 };    // one record
extern int ixdbopen;       // the database is open and usable
extern int dbinited;       // dbinit has opened it
extern int myslot;         // this session's record, -1 none
extern char dbrecord[DBRECL];  // this session's record

// ---- The login (login.cpp) ----
// Greeting and login loop as Internet service or Telnet server; returns
// at once otherwise. Ends the program when nobody logged in.
void ixslogin(void);
// 1 when this session must log a user in before it serves: the Internet
// service, or a Telnet server started as root.
int ixsneedlogin(void);
// The login's time (--timeout) starts when the connection is taken over,
// before the Telnet negotiation: whatever the session waits for, a client
// that has not logged in when it runs out is sent away (status 1).
void ixsloginclock(void);
// Logs a user in, asking (prompt 1) for an empty name or password: 1
// logged in, 0 refused or abandoned. account is not used.
int xbxlogin(char *user, char *password, char *account, int prompt);
// Reads one line with echo off under prompt, literally, into buf (at most
// size-1 characters, "" when the input ended); 0.
int promptpasswd(const char *prompt, char *buf, int size);

// ---- Users (userauth.cpp) ----
int zvuser(char *name);    // 1 the name may log in (a password follows), 0
int zvpass(char *password);  // 1 logged in, 0 refused
int checkuser(char *name);   // 1 the forbidden-user file refuses the name
// The password-database entry of name with private copies of its texts
// (replacing the previous copy), NULL when there is none.
struct passwd *sgetpwnam(const char *name);
void userlogout(void);     // the logout records

// ---- Accounting (accounting.cpp) ----
// One wtmp record (user and host empty for a logout); NULL counts as "".
void wtmpwrite(const char *line, const char *user, const char *host);
// One syslog line "s1: s2 s3" (what 9 debug, else informational when ok,
// else an error) when the system log is open.
// Opens the system log ("ixsd" as the Internet service, else "xbamber")
// when a syslog level is set and it is not open yet.
// Opens the transfer log when it is wanted and not open; 0.
int doixlog(void);
// xfername := the full path of name, bytes up to blank made "_".
// The transfer-log line for the file of channel n (2 sent, 3 received)
// that is being closed.
void xferlogline(int n);

// ---- Session database (sessiondb.cpp) ----
int dbinit(void);          // set-up, once; 0
int getslot(void);         // allocates this session's record; its number, -1
int initslot(int slot);    // a fresh record at slot; updslot's result
int updslot(int slot);     // stamps and writes dbrecord at slot; 0, -1
int slotstate(int state, const char *s1, const char *s2, const char *s3);
int slotdir(char *s1, char *s2);  // the current directory: s1 then s2
int freeslot(int slot);    // marks the record free; 0, -1
void dbclose(void);        // closes the database file
// The login's part of the record: flags 4 (and 2 for a real user), the
// user and directory fields; written. 0, -1.
int slotlogin(const char *user, const char *dir, int realuser);
