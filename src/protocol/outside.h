// Names from other modules that the packet engine reads or calls: their
// owners' headers, and declarations of the names whose modules have no
// header yet (each as its owner will define it).
#pragma once
#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

extern int byteorder;      // the computer's: 1 little-endian, 0 big-endian

// Display, keys and logs of a transfer.
int screen(int f, char c, long n, char *s);
int chkint(void);
extern int fxdstyle;       // 0 none, 1 serial, 2 fullscreen, 3 crt, 4 brief
extern int xferintr;       // the keys may interrupt a transfer
enum { XSCR_ST = 5, XSCR_PT = 7, XSCR_ERR = 9, XSCR_TEXTLN = 13 };  // screen codes used here
enum { XST_MSG = 7 };      // the message status of XSCR_ST
enum { XFX_NONE = 0, XFX_BRIEF = 4 };
int tlog(int f, char *s1, char *s2, long n);

// Transfer state kept elsewhere.
extern int xferfailed, fatalio, usrcancel;
extern int srvidleto;     // the server's idle limit expired
extern int recursive;

// The packet the autodownload detector collected (at most 94 characters
// after the start character, NUL-terminated), read by rpack instead of the
// line; empty when none.
extern char ksbuf[96];

// Our side's Telnet BINARY option is on.
inline int tn_mebinary(void) { return tnopttab[tnoptindex(0)].me_on; }
