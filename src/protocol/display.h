// The file-transfer display and the keys typed during a transfer.
//
//   display.cpp     screen() in the none, serial, crt and brief styles,
//                   chkint() and its key help intmsg()
//   fullscreen.cpp  the fullscreen form drawn with curses (screenc, fxdinit)
//   termcap.cpp     the terminal's clear, clear-to-end-of-line and cursor
//                   motion strings (SCREEN CLEAR, CLEOL, MOVE-TO; CLS)
//
// Text that comes from the peer (file names, error messages) is always shown
// with its control characters in a visible form (xbvisible).
#pragma once
#include <cstddef>

// ---- Display codes: the first argument of screen() ----
enum {
  SCR_FILE = 1,     // file name s being sent or received
  SCR_ASNAME = 2,   // name it is stored or sent under
  SCR_SIZE = 3,     // file size n
  SCR_XTEXT = 4,    // title of text shown on the screen (X packet)
  SCR_ST = 5,       // file status c with text s
  SCR_PT = 7,       // packet of type c, sequence n, text s
  SCR_DONE = 8,     // transaction complete
  SCR_ERR = 9,      // error message s
  SCR_WARN = 10,    // warning s
  SCR_TEXT = 11,    // text s, no line end
  SCR_TEXTNL = 12,  // text s on a new line, no line end
  SCR_TEXTLN = 13,  // text s and a line end
  SCR_TEXTNUM = 14, // "s: n" on its own line
  SCR_CW = 15,      // close the fullscreen form (interruption); else ignored
  SCR_CD = 16       // current directory changed (fullscreen); else ignored
};

// ---- Status values of SCR_ST ----
enum { ST_OK = 0, ST_DISC = 1, ST_INT = 2, ST_SKIP = 3, ST_ERR = 4,
       ST_REFU = 5, ST_INC = 6, ST_MSG = 7 };

// ---- Display styles (fxdstyle) ----
enum { XYFD_N = 0, XYFD_S = 1, XYFD_C = 2, XYFD_R = 3, XYFD_B = 4 };

// ---- Settings ----
extern int fxdstyle;      // display style, XYFD_C (fullscreen) at start
extern int thermometer;   // fullscreen: draw the percent bar, 1
extern int xferintr;      // the keyboard may interrupt transfers, 1
extern int xferbell;      // ring the bell when a transaction ends, 1
extern int srvdisplay;    // show the display in server mode, 0
extern long peakcps;      // best rate seen in the last transaction, cps (0 none)
extern int fxd_active;    // the fullscreen form is on the screen
// A request of this side's (start letter c, g or k: REMOTE, BYE, FINISH,
// the login) is running: its answer is text, and no style draws it.
extern int reqactive;
// The reason an operation failed has been shown (an error line, or the
// form's last error told again after it); fxdopen clears it.
extern int xfailshown;
extern char *trmbuf;      // terminal-capability buffer, NULL until set up

// ---- The display ----
// Shows one event of a transfer (see the codes above); nothing unless
// local. Returns 0.
int screen(int f, char c, long n, char *s);
// Reads a key typed during a transfer and acts on it: 0 normally, -1 when
// the user asked to stop the transfer at once.
int chkint(void);
// The key help: n = 1 asks for it (n < 0 in server mode); other n print a
// blank. Returns 0.
int intmsg(long n);
// Server mode with the server display: the style is set up and, unless it
// is the fullscreen form (which shows them itself), the keys are listed.
void srvdisplayinit(void);

// ---- Fullscreen (fullscreen.cpp) ----
// One-time set-up for style 2 (fullscreen) or 9999 (the SCREEN command):
// reads the terminal's capabilities; an unknown terminal makes the style
// crt, the Internet service makes it none.
void fxdinit(int style);
void screenc(int f, char c, long n, char *s);
// A transfer operation begins: the form may be drawn again.
void fxdopen(void);
// Ends the form when it is on the screen (also what screen(SCR_CW) does),
// telling an error it showed once more on the console; it is not drawn
// again before the next operation.
void fxdclose(void);
void updpct(long oldpct, long newpct);
long shoetl(long old_tr, long cps, long size, long done);
long shocps(int pct, long size, long done);

// ---- Terminal capabilities (termcap.cpp) ----
// Looks up the terminal named by TERM (or the Telnet terminal type): 1 found
// (cl, ce and cm read), 0 unknown, -1 no terminal database. Once.
int xb_termset(void);
const char *xb_termname(void);   // the name looked up, "" none
// Whether the terminal database knows name: tgetent's result (1 known,
// 0 unknown, -1 no database). The capabilities read by xb_termset stay.
int xb_tgetent(const char *name);
int xb_cls(void);                // SCREEN CLEAR, CLS: 0
int xb_cleol(void);              // SCREEN CLEOL: 0
int xb_curpos(int row, int col); // SCREEN MOVE-TO (1-based): 0
// The SCREEN command (CLEAR, CLEOL, MOVE-TO): reads its fields and acts;
// the parser's codes, -9, or 1 with success set.
int doscreen(void);

// ---- Helpers shared by the display files ----
// Copies s into buf (size bytes) with every control character shown as ^X
// (DEL as ^?, C1 controls as ~X); returns buf.
char *xbvisible(const char *s, char *buf, size_t size);
// The file type as shown ("binary", "text, <sets>" ...); dir 2 sending.
const char *xbftypename(int dir);
