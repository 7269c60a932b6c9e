// The fullscreen file-transfer display: a fixed form drawn with curses on
// the user's terminal, its fields updated as screen() reports events. The
// form is ended (endwin) when the transaction completes or is interrupted,
// so that the command prompt continues below it.
#include "protocol/display.h"

#include <cstdio>
#include <cstring>

#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/hooks.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include "sys/version.h"

// curses last: its macros (lines, columns, ...) must not reach the
// headers above.
#include <curses.h>
#include <term.h>

int fxd_active = 0;             // the form is on the screen

static SCREEN *fxdscreen = nullptr;  // curses started on the terminal
static int fxdended = 0;        // endwin was called since
static char fname[1100];        // the file and as-name, as shown
static char fbase[80];          // the file name part of it
static char ftype[200];
static long fsz = -1;
static long oldpct = -1;        // percent (or bytes) last shown
static long oldtr = -2;         // time left last shown
static double filestart = 0.0;     // when this file started
static double lastcps = -1.0;   // when the rate was last shown
static double lastrefresh = 0.0;
static long lastcpsval = 0;
static int errcount = 0;
static char lasterr[200], lastmsg[200];
static int dirlabel = 0;        // 0 none, 1 sending, 2 receiving, 3 resending
static int fxdheld = 0;         // ended for the rest of this operation
static char failmsg[200];       // the operation's last error, for after the form

enum { VCOL = 22 };

void fxdinit(int style) {
  if (inserver) {
    fxdstyle = XYFD_N;
    return;
  }
  if (style != XYFD_C && style != 9999) return;
  int r = xb_termset();
  if (r <= 0 && style == XYFD_C) {
    // Without its terminal's description the form cannot be drawn.
    conprintf("Warning: terminal type unknown: \"%s\"\n", xb_termname());
    fxdstyle = XYFD_R;
  }
}

// Writes text at row, col (clipped to the screen width) and clears the rest
// of the line.
static void at(int row, int col, const char *text) {
  if (row >= LINES) return;
  wmove(stdscr, row, col);
  int room = COLS - col - 1;
  if (room > 0) printw("%.*s", room, text);
  wclrtoeol(stdscr);
}

static void atvis(int row, int col, const char *text) {
  char v[600];
  xbvisible(text, v, sizeof v);
  at(row, col, v);
}

static const char *nettypename(void) {
  int t = cxnettype ? cxnettype : -mdmtyp;
  const char *name = protocolhooks.nettypename(t);
  return name ? name : "tcp/ip";
}

// hh:mm:ss, or "(unknown)" for a negative time.
static const char *hms(long secs) { return secs < 0 ? "(unknown)" : secstohms(secs); }

static void drawrtt(void) {
  if (!timint || streaming) return;
  char b[40];
  if (rttcount > 0) snprintf(b, sizeof b, "%02ld / %02d", rttavg / 1000, rcvtimo);
  else snprintf(b, sizeof b, "00 / 00");
  at(6, VCOL, b);
}

static void drawwindow(void) {
  char b[40];
  if (streaming) snprintf(b, sizeof b, "STREAMING");
  else snprintf(b, sizeof b, "%d of %d", wslotcur > 0 ? wslotcur : 1, wslots);
  at(14, VCOL, b);
}

// The whole form, with the values known so far.
static void drawform(void) {
  char b[2200];
  wclear(stdscr);
  if (myipaddr[0] && strcmp(myipaddr, myhost))
    snprintf(b, sizeof b, "%s, %s [%s]", version ? version : "", myhost, myipaddr);
  else
    snprintf(b, sizeof b, "%s, %s", version ? version : "", myhost);
  at(0, 0, b);
  char *d = zgtdir();
  snprintf(b, sizeof b, "Current Directory: %s", d ? d : "");
  atvis(2, 3, b);
  if (network) {
    snprintf(b, sizeof b, "Network Host: %s", linename);
    atvis(3, 8, b);
    at(4, 8, "Network Type: ");
    at(4, VCOL, nettypename());
  } else {
    snprintf(b, sizeof b, "Communication Device: %s", linename[0] ? linename : ttnmsv);
    atvis(3, 0, b);
    at(4, 1, "Communication Speed: ");
    long sp = ttspeed > 0 ? ttspeed : speed;
    if (sp == 8880) snprintf(b, sizeof b, "75/1200");
    else if (sp > 0) snprintf(b, sizeof b, "%ld", sp);
    else snprintf(b, sizeof b, "unknown");
    at(4, VCOL, b);
  }
  snprintf(b, sizeof b, "Parity: %s", parityname(parity ? parity : lineparity));
  at(5, 14, b);
  if (timint && !streaming) {
    at(6, 9, "RTT/Timeout:");
    drawrtt();
  }
  static const char *labels[] = {"", "SENDING:", "RECEIVING:", "RESENDING:"};
  const char *l = labels[dirlabel];
  at(7, VCOL - 1 - (int)strlen(l), l);
  atvis(7, VCOL, fname);
  at(8, 11, "File Type:");
  at(8, VCOL, ftype);
  at(9, 11, "File Size:");
  if (fsz >= 0) {
    snprintf(b, sizeof b, "%ld", fsz);
    at(9, VCOL, b);
  }
  snprintf(b, sizeof b, "%s:", what == W_SEND ? "Percent Done" : "Bytes so far");
  at(10, 8, b);
  if (thermometer && what == W_SEND) at(11, VCOL, "    ...10...20...30...40...50...60...70...80...90..100");
  at(12, 1, "Estimated Time Left:");
  at(13, 2, "Transfer Rate, CPS:");
  snprintf(b, sizeof b, "Window Slots:%s", wslots > 1 || streaming ? "" : " N/A");
  at(14, 8, b);
  drawwindow();
  at(15, 9, "Packet Type:");
  at(16, 8, "Packet Count:");
  at(17, 7, "Packet Length:");
  at(18, 9, "Error Count:");
  snprintf(b, sizeof b, "%d", errcount);
  at(18, VCOL, b);
  at(19, 10, "Last Error:");
  atvis(19, VCOL, lasterr);
  at(20, 8, "Last Message:");
  atvis(20, VCOL, lastmsg);
  if (!xferintr) {
    at(22, 0, "(Transfer interruption is disabled)");
  } else if (protocol != PROTO_XAMBER) {
    at(22, 0, "^C to cancel file transfer.");
  } else {
    at(22, 0, "X to cancel file, Z to cancel group, <CR> to resend last packet,");
    at(23, 0, "E to send Error packet, ^C to quit immediately, ^L to refresh screen.");
  }
  oldpct = -1;
  oldtr = -2;
}

// Starts curses (or comes back to it) and draws the form; 0 when the
// terminal cannot take it.
static int startform(void) {
  if (!fxdscreen) {
    fflush(stdout);
    fxdscreen = newterm(const_cast<char *>(xb_termname()), stdout, stdin);
    if (!fxdscreen) {
      conprintf("Fullscreen display not supported for terminal type: %s\r\n", xb_termname());
      fxdstyle = XYFD_R;
      return 0;
    }
    set_term(fxdscreen);
  } else if (fxdended) {
    set_term(fxdscreen);
    reset_prog_mode();
  }
  fxdended = 0;
  fxd_active = 1;
  drawform();
  wrefresh(stdscr);
  lastrefresh = gftimer();
  return 1;
}

static void endform(void) {
  if (!fxd_active) return;
  wmove(stdscr, LINES - 1, 0);
  wrefresh(stdscr);
  endwin();
  fflush(stdout);
  fxd_active = 0;
  fxdended = 1;
}

// The reason of a failure was shown on the form only: it is said once more
// on the console, where it stays.
static void tellfailure(void) {
  if (!failmsg[0]) return;
  char v[600];
  conprintf("?%s\n", xbvisible(failmsg, v, sizeof v));
  failmsg[0] = 0;
  xfailshown = 1;
}

void fxdopen(void) {
  fxdheld = 0;
  failmsg[0] = 0;
  xfailshown = 0;
}

void fxdclose(void) {
  int was = fxd_active;
  endform();
  fxdheld = 1;
  if (was && !success) tellfailure();
}

// The percent at row 10, and the bar after it from column 26, over the
// scale of row 11: one '/' for every 2 per cent, a '-' for an odd one at
// its end. The bar grows from where it was; a smaller value (a new file)
// draws it again.
void updpct(long oldp, long newp) {
  char b[32];
  if (10 >= LINES) return;
  snprintf(b, sizeof b, "%-3ld", newp);
  wmove(stdscr, 10, VCOL);
  printw("%s", b);
  if (!thermometer || what != W_SEND || 26 + 50 >= COLS) {
    wclrtoeol(stdscr);
    return;
  }
  if (newp > 100) newp = 100;
  if (newp < 0) newp = 0;
  if (oldp < 0 || oldp > newp) {
    oldp = 0;
    wmove(stdscr, 10, 26);
    wclrtoeol(stdscr);
  }
  int from = (int)(oldp / 2);
  wmove(stdscr, 10, 26 + from);
  for (int i = from; i < newp / 2; i++) printw("/");
  if (newp % 2) printw("-");
}

long shoetl(long old_tr, long cps, long size, long done) {
  long tr = (size < 1 || cps < 1) ? -1 : (size - done) / cps;
  if (tr < -1) tr = -1;
  if (tr != old_tr) at(12, VCOL, hms(tr));
  return tr;
}

long shocps(int pct, long size, long done) {
  (void)pct;
  (void)size;
  double now = gftimer();
  if (lastcps >= 0 && now - lastcps < 1.0) return lastcpsval;
  lastcps = now;
  double secs = now - filestart;
  if (secs < 0.005) secs = 0.005;
  lastcpsval = (long)((double)done / secs);
  char b[32];
  snprintf(b, sizeof b, "%ld", lastcpsval);
  at(13, VCOL, b);
  return lastcpsval;
}

// Keeps s in one of the last-text buffers (all of lastmsg's size) and
// shows it on row (none when row is negative).
static void setlast(char *dst, const char *s, int row) {
  if (!s) s = "";
  size_t n = strnlen(s, sizeof lastmsg - 1);
  memcpy(dst, s, n);
  dst[n] = 0;
  if (row >= 0) atvis(row, VCOL, dst);
}

static void dataprogress(int atend) {
  long done = ffc + (sendstart > 0 ? sendstart : 0);
  long cps = shocps(0, fsz, ffc);
  if (what == W_SEND && fsz > 0) {
    long pct = fsz < 100 ? (atend ? 100 : 0) : done / (fsz / 100);
    if (pct > 100) pct = 100;
    if (atend && !cxseen && !czseen && !discard) pct = 100;
    if (pct != oldpct) updpct(oldpct, pct);
    oldpct = pct;
  } else if (done != oldpct) {
    char b[32];
    snprintf(b, sizeof b, "%ld", done);
    at(10, VCOL, b);
    oldpct = done;
  }
  oldtr = shoetl(oldtr, cps, fsz, done);
}

void screenc(int f, char c, long n, char *s) {
  if (f == SCR_CW) {
    fxdclose();
    return;
  }
  if (!fxd_active) {
    if (f == SCR_DONE) return;
    if (f == SCR_ERR || f == SCR_WARN) {
      // Not worth a form of its own (and nothing may come to end it).
      char v[600];
      conprintf(f == SCR_ERR ? "\n?%s\n" : "\n%s\n", xbvisible(s, v, sizeof v));
      return;
    }
    // Once ended, the form stays off for the rest of the operation: an
    // interrupted transfer still reports as it goes down.
    if (fxdheld) return;
    if (!startform()) {
      screen(f, c, n, s);  // the crt style from now on
      return;
    }
  }
  char b[300];
  int force = 0;
  switch (f) {
    case SCR_FILE:
    case SCR_XTEXT:
      dirlabel = what == W_SEND ? (sendmode == 2 ? 3 : 1) : 2;
      xbvisible(s, fbase, 60);
      if (strlen(fbase) > 55) snprintf(fbase + 53, sizeof fbase - 53, "..");
      snprintf(fname, sizeof fname, "%s", fbase);
      fsz = -1;
      lasterr[0] = lastmsg[0] = 0;
      errcount = 0;
      filestart = gftimer();
      lastcps = -1.0;
      if (binary == 4) snprintf(ftype, sizeof ftype, "BINARY UNDEFINED");
      else snprintf(ftype, sizeof ftype, "%s%s", xbftypename(what),
                    sendmode == 2 ? " / resend" : (sendmode == 3 ? " / partial" : ""));
      drawform();
      force = 1;
      break;
    case SCR_ASNAME: {
      char v[300];
      xbvisible(s, v, sizeof v);
      snprintf(fname, sizeof fname, "%s => %s", fbase, v);
      atvis(7, VCOL, fname);
      force = 1;
      break;
    }
    case SCR_SIZE:
      fsz = n;
      if (n >= 0) {
        snprintf(b, sizeof b, "%ld", n);
        at(9, VCOL, b);
      }
      break;
    case SCR_ST:
      switch ((unsigned char)c) {
        case ST_OK:
          dataprogress(1);
          setlast(lastmsg, "Transfer OK", 20);
          break;
        case ST_DISC: setlast(lastmsg, "File discarded", 20); break;
        case ST_INT: setlast(lastmsg, "Transfer interrupted", 20); break;
        case ST_SKIP: setlast(lastmsg, "File skipped", 20); break;
        case ST_ERR:
          setlast(lasterr, s, 19);
          setlast(failmsg, s, -1);
          break;
        case ST_REFU:
          if (*s) snprintf(b, sizeof b, "Refused, %s", s);
          else snprintf(b, sizeof b, "Refused");
          setlast(lastmsg, b, 20);
          break;
        case ST_INC: setlast(lastmsg, "Incomplete", 20); break;
        case ST_MSG: setlast(lastmsg, s, 20); break;
        default: setlast(lastmsg, "*** screen() called with bad status ***", 20); break;
      }
      force = 1;
      break;
    case SCR_PT:
      if (c == '\014') {  // ^L typed: draw it all again
        clearok(stdscr, TRUE);
        drawform();
        force = 1;
        break;
      }
      if (c == 'D') {
        dataprogress(0);
      } else {
        snprintf(b, sizeof b, "%c", (c >= 32 && c < 127) ? c : '?');
        at(15, VCOL, b);
      }
      snprintf(b, sizeof b, "%d", spackets + rpackets);
      at(16, VCOL, b);
      snprintf(b, sizeof b, "%d", what == W_SEND ? spktl : rcvpktlen);
      at(17, VCOL, b);
      if (c == 'Q' || c == 'T' || c == '%' || c == 'N' || c == 'q') {
        errcount++;
        if (c == 'Q') setlast(lasterr, "Damaged Packet", 19);
        else if (c == 'T') {
          snprintf(b, sizeof b, "Timeout %d sec", rcvtimo);
          setlast(lasterr, b, 19);
        } else if (c == 'q') {
          setlast(lasterr, "User interruption or connection lost", 19);
          if (*s) setlast(failmsg, s, -1);
        } else if (*s && c == '%') {
          setlast(lasterr, s, 19);
        }
        snprintf(b, sizeof b, "%d", errcount);
        at(18, VCOL, b);
        force = 1;
      }
      drawwindow();
      drawrtt();
      break;
    case SCR_DONE: {
      char t[48];
      snprintf(t, sizeof t, "%s", hms((long)tsecs));
      snprintf(b, sizeof b, "%s.  Files: %d, Bytes: %ld, %ld CPS", success ? "SUCCESS" : "FAILED",
               filcnt, tfc, xfercps);
      at(LINES >= 24 ? 22 : LINES - 2, 0, b);
      char b0[300];
      snprintf(b0, sizeof b0, "%s", b);
      snprintf(b, sizeof b, "       Elapsed Time: %s", t);
      at(LINES >= 24 ? 23 : LINES - 1, 0, b);
      wrefresh(stdscr);
      // A terminal that drew the form on its alternate screen loses it at
      // endwin: the outcome is repeated on the normal screen.
      const char *ca = tigetstr(const_cast<char *>("smcup"));
      int alt = ca && ca != (char *)-1 && *ca;
      endform();
      fxdheld = 1;
      if (alt) conprintf("%s\n       Elapsed Time: %s\n", b0, t);
      else conputs("\r\n");  // the cursor leaves the form's last line
      if (!success) tellfailure();
      return;
    }
    case SCR_ERR:
      setlast(lasterr, s, 19);
      setlast(failmsg, s, -1);
      force = 1;
      break;
    case SCR_WARN:
    case SCR_TEXT:
    case SCR_TEXTNL:
    case SCR_TEXTLN:
      setlast(lastmsg, s, 20);
      force = 1;
      break;
    case SCR_TEXTNUM:
      snprintf(b, sizeof b, "%.200s: %ld", s, n);
      setlast(lastmsg, b, 20);
      force = 1;
      break;
    case SCR_CD: {
      char v[600];
      snprintf(v, sizeof v, "Current Directory: %.500s", s);
      atvis(2, 3, v);
      force = 1;
      break;
    }
    default:
      setlast(lastmsg, "*** screen() called with bad object ***", 20);
      force = 1;
      break;
  }
  // The terminal is brought up to date at most ten times a second, and at
  // once for the events that matter.
  double now = gftimer();
  if (force || now - lastrefresh >= 0.1) {
    wrefresh(stdscr);
    lastrefresh = now;
  }
}
