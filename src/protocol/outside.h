// Names from other modules that the packet engine reads or calls: their
// owners' headers, and declarations of the names whose modules have no
// header yet (each as its owner will define it).
#pragma once
#include "protocol/engine.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "startup/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

extern int byteorder;      // the computer's: 1 little-endian, 0 big-endian

// Connections and Telnet.
extern int cxnettype;      // 1 TCP/IP, 16 pseudo-terminal, 0 none
extern int ttnproto;       // the network connection's application protocol
extern int tnnvtnewline;   // what follows a CR in NVT mode (1 NUL, 2 LF)
extern int tnbinnewline;   // the same in BINARY mode
int tn_mebinary(void);     // our side's Telnet BINARY option is on
int dologend(void);        // end record of the connection log
enum { XNP_TELNET = 1, XNP_LOGIN = 6 };

// Display, keys and logs of a transfer.
int screen(int f, char c, long n, char *s);
int chkint(void);
extern int fxdstyle;       // 0 none, 1 serial, 2 fullscreen, 3 crt, 4 brief
enum { XSCR_ST = 5, XSCR_PT = 7, XSCR_ERR = 9, XSCR_TEXTLN = 13 };  // screen codes used here
enum { XFX_NONE = 0, XFX_BRIEF = 4 };
int tlog(int f, char *s1, char *s2, long n);
extern int tralog;         // the transaction log is open
extern int tlogfmt;        // 0 brief, else verbose
extern int pktlog;         // the packet log is open

// Transfer state kept elsewhere.
extern int success;
extern int quiet;
extern int xferfailed, fatalio, usrcancel;
extern int srvidleflg;     // the server's idle limit expired
extern int remfile;        // a REMOTE reply goes to a file or command
extern int recursive;
extern int xfermode;       // 0 automatic, 1 manual
extern int binary;         // file type 0 text, 1 binary
extern int fncnv;          // file names converted
extern int fnrpath;        // received path names, 4 automatic
extern int patterns;       // file-name patterns, 2 automatic
extern int feol;           // file line end: LF, CR, 0 for CR LF
extern int filemask;       // 0xFF or 0x7F

// Character sets.
extern int tcharset, fcharset, xlatype;
extern int (*sxfn)(int);
extern int (*rxfn)(int);
extern int (*xfu)(int);    // file set to UCS-2
extern int (*xuf)(int);    // UCS-2 to file set
extern int (*xtu)(int);    // transfer set to UCS-2
extern int (*xut)(int);    // UCS-2 to transfer set
void setxlatype(int tcs, int fcs);
extern int ucs2order;      // file byte order, 0 big-endian
extern int ucs2bom;        // write a byte-order mark
