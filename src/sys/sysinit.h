// System set-up, privileges, sleeps, elapsed-time timers and time texts.
//
// sysinit() prepares the process once at start-up: privileges dropped,
// start-up signal dispositions, foreground or background, console modes,
// controlling terminal, screen size, system names, user name, start-up
// directory. The privilege switch brackets operations that need the
// program's set-id identity (lock files).
#pragma once

// ---- State ----
extern int inserver;            // running as the Internet service
extern int sstelnet;            // this side is the Telnet server of the connection
extern int byteorder;           // 1 little-endian, 0 big-endian (start-up probes it)
extern int realuid, realgid;    // the real ids
extern int privuid, privgid;    // set-id ids, -1 when there is no privilege
extern int stdinflags;          // file-status flags of descriptor 0 at start, -1
extern char cttnam[257];        // controlling terminal's name
extern long xbmaxfiles;         // the open-file limit
extern char uname_machine[65], uname_sysname[65], uname_release[65],
    uname_version[65];
extern char uidbuf[256];        // the user name
extern char startupdir[1024];   // directory at start, ending in "/"
extern char tn_env_jobname[64], tn_env_account[64], tn_env_printer[64],
    tn_env_disp[64], tn_env_sys[64];
extern char *tn_location;       // copy of LOCATION, NULL
extern int ztusec, ztmsec;      // sub-second part of the last ztime, -1

// 1 when this processor stores the low byte of a 16-bit word first.
int probebyteorder(void);
int sysinit(void);              // 0; a set-id failure ends the process
void setstartupdir(const char *dir);  // startupdir := dir with a final "/"

// ---- Privileges ----
int priv_ini(void);             // failure bits: 1 setuid, 2 setgid, 4 root
int priv_on(void);              // 0, 1 setuid failed, 2 setgid failed
int priv_off(void);             // failure bits 1 uid, 2 gid
int priv_can(void);             // for a child: give up the identity for good
int priv_open(const char *path, int flags);  // open with the identity
int priv_verify(void);          // 0 when nothing is left to drop
int getrealuid(void);

// ---- Waits ----
int ttwait(int fd, int secs);   // 1 fd readable within secs, else 0
int msleep(int ms);             // pause; 0, -1 when the clock fails

// ---- Timers ----
long timerreset(void);          // elapsed-seconds base := now; returns it
long rtimer(void);              // = timerreset
int gtimer(void);               // whole seconds since the base, >= 0
void ftimerreset(void);         // fine base := now
void rftimer(void);             // = ftimerreset
double gftimer(void);           // seconds since the fine base, >= 0.005

// ---- Time of day ----
// *s := "Www Mmm dd hh:mm:ss yyyy\n" (static); untouched when the clock
// cannot be read. Sets ztusec and ztmsec.
void ztime(char **s);
char *hhmmssnow(void);          // "hh:mm:ss", "" when unknown

extern int sysinited;          // sysinit() has succeeded (start-up sets it)

// ---- This computer ----
enum { MYHOSTL = 1024 };
extern char myhost[MYHOSTL];  // its name (found at start-up)
extern char myipaddr[20];     // its address, "" until found
