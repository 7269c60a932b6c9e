// The file-transfer display in its line styles (none, serial, crt, brief;
// the fullscreen form is fullscreen.cpp's), and the keys typed during a
// transfer.
#include "protocol/display.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "charset/charset.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "cmdparse/cmdparse.h"
#include <cstdarg>
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int fxdstyle = XYFD_C;
int thermometer = 1;
int xferintr = 1;
int xferbell = 1;
int srvdisplay = 0;
long peakcps = 0;  // the best rate of the transaction (STATISTICS shows it)
int xfailshown = 0;
int reqactive = 0;

// ---- Kept between calls ----
enum { NAMEL = 80 };
static char fsname[NAMEL + 1], asname1[NAMEL + 1], asname2[NAMEL + 1];
static int nasnames = 0;       // as-names given for this file
static long fsizeshown = -1;   // size given by SCR_SIZE, -1 unknown
static int hpending = 0;       // the crt/serial header is still to be printed
static int dwait = 0;          // the first D came before the size: waited once
static int msgline = 0;        // a message follows the crt progress line
static int column = 0;         // output column, for wrapping
static long dotbytes = 0;      // bytes shown by the serial dots
static int inited = 0;         // fxdinit has run
static int bgchecked = -1;     // second of the last background check

// ---- Helpers ----

// Length of the well-formed UTF-8 sequence at p (2 to 4), 0 if none. The
// encoded C1 controls (U+0080 to U+009F) do not count: terminals act on them.
static int utf8len(const unsigned char *p) {
  int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
  if (p[0] >= 0xF5) n = 0;
  for (int i = 1; i < n; i++)
    if ((p[i] & 0xC0) != 0x80) return 0;
  if (n == 2 && p[0] == 0xC2 && p[1] < 0xA0) return 0;
  if (n == 3 && ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] >= 0xA0))) return 0;
  if (n == 4 && ((p[0] == 0xF0 && p[1] < 0x90) || (p[0] == 0xF4 && p[1] >= 0x90))) return 0;
  return n;
}

char *xbvisible(const char *s, char *buf, size_t size) {
  if (!size) return buf;
  size_t o = 0;
  for (; s && *s && o + 3 < size; s++) {
    unsigned char c = (unsigned char)*s;
    int u = c >= 0xC2 ? utf8len((const unsigned char *)s) : 0;
    if (u) {
      if (o + (size_t)u + 1 >= size) break;
      for (int i = 0; i < u; i++) buf[o++] = s[i];
      s += u - 1;
    } else if (c < 32 || c == 127) {
      buf[o++] = '^';
      buf[o++] = (char)(c == 127 ? '?' : c + 64);
    } else if (c >= 128 && c < 160) {
      buf[o++] = '~';
      buf[o++] = (char)(c - 64);
    } else {
      buf[o++] = (char)c;
    }
  }
  buf[o] = '\0';
  return buf;
}

// The same, but line ends and tabs of free texts pass.
static char *textvisible(const char *s, char *buf, size_t size) {
  size_t o = 0;
  char one[2] = {0, 0};
  char tmp[4];
  for (; s && *s && o + 3 < size; s++) {
    if (*s == '\n' || *s == '\r' || *s == '\t') {
      buf[o++] = *s;
      continue;
    }
    one[0] = *s;
    xbvisible(one, tmp, sizeof tmp);
    for (char *t = tmp; *t; t++) buf[o++] = *t;
  }
  buf[o] = '\0';
  return buf;
}

static const char *shorttype(void) {
  switch (binary) {
    case 0: return "text";
    case 1: return "binary";
    case 2: return "image";
    case 3: return "labeled";
    case 4: return "binary undefined";
  }
  return "binary";
}

const char *xbftypename(int dir) {
  static char buf[200];
  if (binary != 0) return shorttype();
  if (tcharset == TC_TRANSP || tcharset < 0 || tcharset >= MAXTCSETS || fcharset < 0 ||
      fcharset >= MAXFCSETS) {
    snprintf(buf, sizeof buf, "text, transparent");
  } else if (dir == W_SEND) {
    snprintf(buf, sizeof buf, "text, %s => %s", filesets[fcharset].name, xfersets[tcharset].name);
  } else {
    snprintf(buf, sizeof buf, "text, %s => %s", xfersets[tcharset].name, filesets[fcharset].name);
  }
  return buf;
}

static int scrwidth(void) {
  int w = cmd_cols > 0 ? cmd_cols : 80;
  return w < 20 ? 20 : w;
}

// Console output keeping track of the column.
static void out(const char *s) {
  if (!s || !*s) return;
  conputs(s);
  const char *nl = strrchr(s, '\n');
  const char *cr = strrchr(s, '\r');
  const char *last = nl > cr ? nl : cr;
  column = last ? (int)strlen(last + 1) : column + (int)strlen(s);
}

static void outf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void outf(const char *fmt, ...) {
  char buf[1200];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  out(buf);
}

static void newline(void) {
  if (column) out("\n");
}

// ---- Serial and crt ----

static void header(void) {
  if (!hpending) return;
  hpending = 0;
  char vis[4 * NAMEL + 8];
  out("\n");
  out(what == W_SEND ? "Sending: " : "Receiving: ");
  out(xbvisible(fsname, vis, sizeof vis));
  for (int i = 0; i < nasnames && i < 2; i++) {
    const char *a = i ? asname2 : asname1;
    if (!*a) continue;
    xbvisible(a, vis, sizeof vis);
    if (column + 4 + (int)strlen(vis) >= scrwidth()) out("\n   ");
    out(" => ");
    out(vis);
  }
  out("\n");
  if (fsizeshown >= 0) outf("Size: %ld, Type: ", fsizeshown);
  else out("Size: unknown, Type: ");
  out(xbftypename(what));
  out("\n");
  if (fxdstyle == XYFD_R) {
    out("    File   Percent       Packet\n");
    out("    Bytes  Done     CPS  Length\n");
  }
}

static long filebytes(void) { return ffc + (sendstart > 0 ? sendstart : 0); }

// The progress line (crt) or the dots (serial); atend: the file is done.
static void progress(int atend) {
  header();
  long bytes = filebytes();
  double secs = gftimer();
  long cps = (long)((double)(tfc + ffc) / (secs < 0.005 ? 0.005 : secs));
  if (cps < 0) cps = 0;
  int sending = what == W_SEND;
  if (spackets + rpackets > (sending ? wslots + 4 : 10) && cps > peakcps) peakcps = cps;
  if (fxdstyle == XYFD_R) {
    if (msgline) {  // the line's CR would write over the message
      out("\n");
      msgline = 0;
    }
    long pktlen = sending ? spktl : rcvpktlen;
    if (fsizeshown >= 0) {
      long pct = fsizeshown < 100 ? 0 : bytes / (fsizeshown / 100);
      if (pct > 100) pct = 100;
      if (atend && !cxseen && !czseen && !discard) pct = 100;
      outf("%c%9ld%5ld%%%8ld%8ld ", '\r', bytes, pct, cps, pktlen);
    } else {
      outf("%c%9ld      %8ld%8ld ", '\r', bytes, cps, pktlen);
    }
    column = 32;
    return;
  }
  // Serial: a dot for every kilobyte.
  while (bytes - dotbytes >= 1024) {
    if (column >= scrwidth() - 3) out("\n");
    out(".");
    dotbytes += 1024;
  }
}

static void status_line(int c, const char *vs) {
  switch (c) {
    case ST_OK:
      filestats();
      progress(1);
      out(" [OK]");
      break;
    case ST_DISC: out(" [discarded]"); break;
    case ST_INT: out(" [interrupted]"); break;
    case ST_SKIP:
      if (fxdstyle == XYFD_R) header();
      out(" [skipped]");
      break;
    case ST_ERR:
      out("Error: ");
      out(vs);
      break;
    case ST_REFU:
      if (fxdstyle == XYFD_R) header();
      out("Refused: ");
      out(vs);
      break;
    case ST_INC: out(" [incomplete]"); break;
    case ST_MSG:
      out("Message: ");
      out(vs);
      msgline = 1;
      break;
    default: out("*** screen() called with bad status ***"); return;
  }
  if (c != ST_MSG) {
    out("\n");
    msgline = 0;
    hpending = 0;
    dotbytes = 0;
  }
}

static void newfile(void) {
  fsname[0] = asname1[0] = asname2[0] = 0;
  nasnames = 0;
  fsizeshown = -1;
  dotbytes = 0;
  dwait = 0;
}

static void texts(int f, long n, const char *s) {
  char vs[2048];
  textvisible(s, vs, sizeof vs);
  switch (f) {
    case SCR_TEXT: out(vs); break;
    case SCR_TEXTNL:
      out("\n");
      out(vs);
      break;
    case SCR_TEXTLN:
      out(vs);
      out("\n");
      break;
    case SCR_TEXTNUM:
      newline();
      outf("%s: %ld", vs, n);
      out("\n");
      break;
  }
}

static void lineshow(int f, char c, long n, char *s) {
  char vs[2048];
  switch (f) {
    case SCR_FILE:
    case SCR_XTEXT:
      newfile();
      strcopyn(fsname, s, (int)sizeof fsname);
      hpending = 1;
      return;
    case SCR_ASNAME:
      if (nasnames > 0 && !strncmp(s, nasnames == 1 ? asname1 : asname2, NAMEL)) return;
      strcopyn(nasnames == 0 ? asname1 : asname2, s, NAMEL + 1);
      nasnames++;
      hpending = 1;
      return;
    case SCR_SIZE:
      fsizeshown = n;
      return;
    case SCR_ST:
      xbvisible(s, vs, sizeof vs);
      status_line((unsigned char)c, vs);
      return;
    case SCR_PT:
      if (c == 'Y') return;
      if (c == 'D') {
        // A receiver sees the first data packet before it opens the file
        // and learns its size: the header waits for one packet.
        if (hpending && fsizeshown < 0 && !dwait) {
          dwait = 1;
          return;
        }
        progress(0);
        return;
      }
      if (fxdstyle == XYFD_R && c == 'Z') return;
      if (column >= 78) out("\n");
      {
        char one[2] = {c, 0};
        out(xbvisible(one, vs, sizeof vs));
      }
      return;
    case SCR_DONE:
      if (xferbell && bellon) out("\07");
      out("\n");
      column = 0;
      return;
    case SCR_ERR:
      out("\n?");
      out(xbvisible(s, vs, sizeof vs));
      return;
    case SCR_WARN:
      out("\n");
      out(xbvisible(s, vs, sizeof vs));
      out("\n");
      return;
    case SCR_TEXT:
    case SCR_TEXTNL:
    case SCR_TEXTLN:
    case SCR_TEXTNUM:
      texts(f, n, s);
      return;
    case SCR_CW:
    case SCR_CD:
      return;
  }
  out("*** screen() called with bad object ***");
}

// ---- Brief ----

static long nfilesdone = 0, nbytesdone = 0;

static void briefshow(int f, char c, long n, char *s) {
  char vs[2048];
  switch (f) {
    case SCR_FILE:
      newfile();
      outf(" %s %s", what == W_SEND ? "SEND" : "RECV", xbvisible(s, vs, sizeof vs));
      return;
    case SCR_SIZE:
      fsizeshown = n;
      if (n >= 0) outf(" (%s) (%ld byte%s)", shorttype(), n, n == 1 ? "" : "s");
      else outf(" (%s)", shorttype());
      return;
    case SCR_ST:
      xbvisible(s, vs, sizeof vs);
      switch ((unsigned char)c) {
        case ST_OK:
          filestats();
          outf(": OK (%0.3f sec, %ld cps)\n", fsecs, filecps);
          nfilesdone++;
          nbytesdone += ffc;
          break;
        case ST_DISC: out(": DISCARDED\n"); break;
        case ST_INT: out(": INTERRUPTED\n"); break;
        case ST_SKIP: out(": SKIPPED\n"); break;
        case ST_ERR: outf(": ERROR: %s\n", vs); break;
        case ST_REFU: out(": REFUSED\n"); break;
        case ST_INC: out(": INCOMPLETE\n"); break;
        case ST_MSG: break;
        default: out("*** screen() called with bad status ***\n"); break;
      }
      return;
    case SCR_DONE:
      if (filcnt > 1) {
        double secs = tsecs >= 0.005 ? tsecs : gftimer();
        long cps = (long)((double)tfc / (secs < 0.005 ? 0.005 : secs));
        outf(" SUMMARY: %ld file%s", (long)filcnt, filcnt == 1 ? "" : "s");
        outf(", %ld byte%s", tfc, tfc == 1 ? "" : "s");
        outf(", %0.3f sec, %ld cps", secs, cps);
        out(".\n");
      }
      nfilesdone = nbytesdone = 0;
      column = 0;
      return;
    case SCR_ERR:
      outf(" ERROR: %s\n", xbvisible(s, vs, sizeof vs));
      return;
    case SCR_WARN:
      outf(" WARNING: %s\n", xbvisible(s, vs, sizeof vs));
      return;
    case SCR_ASNAME:
    case SCR_XTEXT:
    case SCR_PT:
    case SCR_TEXT:
    case SCR_TEXTNL:
    case SCR_TEXTLN:
    case SCR_TEXTNUM:
    case SCR_CW:
    case SCR_CD:
      return;
  }
  out("*** screen() called with bad object ***");
}

// ---- The entry ----

// Back in the foreground after a suspension or a start in the background:
// the console's character mode and the handlers again (checked at most once
// a second).
static void fgcheck(void) {
  if (!backgrd || bgmode >= 0) return;  // -B, -z and SET BACKGROUND decide for good
  int now = gtimer();
  if (now == bgchecked) return;
  bgchecked = now;
  conbgtforget();
  conbgt(1);
  if (!backgrd) {
    concb((char)escape);
    setint();
  }
}

void srvdisplayinit(void) {
  if (!inited) {
    inited = 1;
    fxdinit(fxdstyle);
  }
  if (fxdstyle == XYFD_C || fxdstyle == XYFD_N || quiet) return;  // the form shows the keys
  intmsg(-1);
  conputline("");
}

int screen(int f, char c, long n, char *s) {
  // The form goes whatever the display settings are now: an interruption
  // or an exit must never leave the terminal inside it.
  if (f == SCR_CW) {
    fxdclose();
    return 0;
  }
  if (!local) return 0;
  // A request's answer (a REMOTE command, the login) is text for the
  // normal screen or for its file, not a file transfer: no style draws its
  // packets, form, progress or totals, so that the answer stays where the
  // user reads it when the command is over. Why one failed is said once,
  // when it ends.
  if (reqactive) return 0;
  if (!s) s = const_cast<char *>("");
  if (!inited) {
    inited = 1;
    fxdinit(fxdstyle);
  }
  fgcheck();
  if (f != SCR_ERR && f != SCR_WARN) {
    if ((server && !srvdisplay) || quiet || backgrd || fxdstyle == XYFD_N) return 0;
  }
  if (f == SCR_ERR) xfailshown = 1;
  if (fxdstyle == XYFD_C) {
    screenc(f, c, n, s);
    return 0;
  }
  if (fxdstyle == XYFD_B) briefshow(f, c, n, s);
  else lineshow(f, c, n, s);
  fflush(stdout);
  return 0;
}

// ---- Keys during a transfer ----

int intmsg(long n) {
  if ((!xferintr && n != 1) || quiet) return 0;
  if (server && !(srvdisplay && n < 0)) return 0;
  if (n == 1 || n < 0) {
    if (!xferintr) {
      conputs("Transfer interruption disabled. ");
    } else if (protocol != PROTO_XAMBER) {
      conputs("Ctrl-C to cancel file transfer: ");
    } else {
      conputline("X to cancel file,  CR to resend current packet");
      conputline("Z to cancel group, A for status report");
      conputs("E to send Error packet, Ctrl-C to quit immediately: ");
    }
  } else {
    conputs(" ");
  }
  fflush(stdout);
  return 0;
}

// The status report, in the serial style when there is no display.
static void statusreport(void) {
  int style = fxdstyle;
  if (style == XYFD_N) fxdstyle = XYFD_S;
  int sending = what == W_SEND;
  newline();
  out("\nStatus report:\n");
  outf(" file type: %s\n", xbftypename(what));
  outf(" file number: %d\n", filcnt);
  if (fsizeshown >= 0 || fsize >= 0) outf(" size: %ld\n", fsizeshown >= 0 ? fsizeshown : fsize);
  outf(" characters so far: %ld\n", filebytes());
  long sz = fsizeshown >= 0 ? fsizeshown : fsize;
  if (sz > 0) {
    long pct = sz < 100 ? (filebytes() >= sz ? 100 : 0) : filebytes() / (sz / 100);
    if (pct > 100) pct = 100;
    outf(" percent done: %ld\n", pct);
  }
  if (bctused == 4) out(" block check: blank-free-2\n");
  else outf(" block check: %d\n", bctused);
  outf(" compression: %d\n", rptflg);
  outf(" 8th-bit prefixing: %d\n", ebqflg);
  outf(" locking shifts: %d\n", lscapu);
  if (!network && ttspeed > 0) outf(" speed: %ld\n", ttspeed);
  outf(" packet length: %d\n", sending ? spsiz : urpsiz);
  outf(" window slots: %d\n", wslots);
  fxdstyle = style;
  if (style == XYFD_R) hpending = 0;
  fflush(stdout);
}

static void cancelmsg(const char *what_) {
  char msg[64];
  snprintf(msg, sizeof msg, "Canceling %s%s", what_,
           (what == W_RECV && wslots > 1) ? ", wait... " : "... ");
  screen(SCR_ST, ST_MSG, 0, msg);
}

int chkint(void) {
  if (!xferintr || !local || quiet) return 0;
  if (conchk() <= 0) return 0;
  int c = coninc(5);
  if (c < 0) return 0;
  c &= 0x7f;
  int k;
  if (c == '\r' || c == '\n') k = 'R';
  else if (c < 32) k = c + 64;
  else k = toupper(c);
  switch (k) {
    case 'A':
    case 'S':
      if (fxdstyle == XYFD_S || fxdstyle == XYFD_R || fxdstyle == XYFD_N) statusreport();
      return 0;
    case 'B':
    case 'Z':
      czseen = 1;
      interrupted = 1;
      cancelmsg("batch");
      return 0;
    case 'C':
    case 'E':
      interrupted = 1;
      return -1;
    case 'F':
    case 'X':
      cxseen = 1;
      interrupted = 1;
      cancelmsg("file");
      return 0;
    case 'R':
      if (streaming) return 0;
      screen(SCR_ST, ST_MSG, 0, const_cast<char *>("Resending packet... "));
      resend(winlo);  // shown and counted as a retransmission
      return 0;
    case 'L':
    case 'W':
      if (fxdstyle == XYFD_C) screen(SCR_PT, '\014', 0, const_cast<char *>(""));
      return 0;
  }
  if (!fxd_active) intmsg(1);  // the form shows the keys itself
  return 0;
}
