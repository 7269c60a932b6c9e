// Names from other modules that the process frame (signals, console, debug
// log, system set-up, exit) reads or calls. Owners' headers are included;
// what they do not declare (yet) is declared below as its owner defines it.
#pragma once
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/line.h"

// Start-up (startup/startup.h; not included here because of a clash of
// buffer-size names with sys/filechan.h).
extern int byteorder;       // 1 little-endian
extern int sysinited;       // sysinit() has succeeded
extern char *version;       // the version text
void buildversion(void);    // fills version
extern int xitsta;          // exit status being built

// Settings and state of the settings, terminal and transfer commands.
extern int quiet;           // SET QUIET
extern int savmoreprompt;   // moreprompt saved by a command, -1 none
extern int byeclose;        // BYE or REMOTE LOGOUT sent, close pending
extern int fncnv;           // file names converted
extern int xmitstop;        // TRANSMIT and XLATE were interrupted
extern int conintflg;       // INPUT is running (trap sets instatus)
extern int instatus;        // INPUT's result
extern int cmdquote;        // the command quote character is active

// The transfer display.
extern int fxd_active;      // the full-screen display is on the screen
extern int fxdstyle;        // transfer display style, 0 none
int screen(int f, char c, long n, char *s);

// System log of the Internet service.
extern int xbxsyslog;       // syslog level (6)
extern int xbxlogging;      // syslog is open
void xbsyslog(int what, int ok, char *s1, char *s2, char *s3);

extern const char *platname;  // platform text (" Linux")

// The default line (start-up).
extern const char *defttyname;  // "/dev/tty"
extern int defttylocal;         // 0

// The Internet service: login records and the session database.
extern int ixdbopen;        // the session database is open
extern int myslot;          // this session's record, -1 none
int freeslot(int slot);
void userlogout(void);

// Logs of the transfer engine and the LOG command.
extern int pktlog;          // the packet log is open
extern int tralog;          // the transaction log is open
extern int tlogfmt;         // 0 brief, else verbose
int tlog(int f, char *s1, char *s2, long n);
