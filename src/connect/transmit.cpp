// TRANSMIT and TRANSLATE.
//
// TRANSMIT sends a file or a command's output over the connection as if it
// were typed: text line by line (line ends made CR, the file's set
// translated into the terminal's remote set, echo, pacing and a wait for
// the far end's prompt after each line), binary byte by byte. TRANSLATE
// converts a local file from one file character set into another through
// UCS-2, as the transfer engine does.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include "charset/charset.h"
#include "connect/telnet.h"
#include "connect/connect.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include "protocol/xfersets.h"

// ---- Settings (SET TRANSMIT) ----
int xmitprompt = 10;
int xmitfill = 0;
int xmitlf = 0;
int xmitecho = 1;
int xmitlocksh = 0;
int xmitpause = 0;
int xmittimo = 1;
char xmiteof[XMITEOFL + 1] = "";
int xmitstop = 0;

enum { XMITBUF = 1024, TRANSPARENT_CS = 254 };

// ---- Pair classes ----

static int inset(int cs, const int *set, int n) {
  for (int i = 0; i < n; i++)
    if (cs == set[i]) return 1;
  return 0;
}

// The transfer set through which a byte translation between file sets cs1
// and cs2 passes (0 none). Only the second set is looked at for Cyrillic.
int pairxlatcs(int cs1, int cs2) {
  static const int latin2[] = {FC_2LATIN, FC_CP852, FC_CP1250, FC_MAZOVIA};
  static const int latin9[] = {FC_9LATIN, FC_CP858};
  if ((unsigned)cs1 >= (unsigned)MAXFCSETS || (unsigned)cs2 >= (unsigned)MAXFCSETS) return TC_TRANSP;
  int a1 = filesets[cs1].alphabet, a2 = filesets[cs2].alphabet;
  if (a1 == AL_JAPAN || a2 == AL_JAPAN) return TC_TRANSP;
  if (a2 == AL_CYRIL) return TC_CYRILL;
  if (a1 == AL_HEBREW || a2 == AL_HEBREW) return TC_HEBREW;
  if (a1 == AL_GREEK || a2 == AL_GREEK) return TC_GREEK;
  if (inset(cs1, latin2, 4) || inset(cs2, latin2, 4)) return TC_2LATIN;
  if (inset(cs1, latin9, 2) || inset(cs2, latin9, 2)) return TC_9LATIN;
  return TC_1LATIN;
}

// ---- Interruption ----

static void xmitintr(int) { xmitstop = 1; }

// SIGINT sets xmitstop for the life of this object (unless interrupts are
// ignored); the handler in force before comes back on every way out.
struct XmitIntr {
  xbsigfn old;
  XmitIntr() {
    xmitstop = 0;
    old = xbsignal(SIGINT, xmitintr);
    if (old == SIG_IGN) xbsignal(SIGINT, SIG_IGN);
  }
  ~XmitIntr() {
    xbsignal(SIGINT, old);
    xmitstop = 0;
  }
};

// Runs the handlers of signals that arrived (the loops below would
// otherwise see a Ctrl-C only at their next wait).
static inline void xmitcheck(void) {
  if (xbsigpending()) xbsafepoint();
}

// ---- TRANSLATE ----

static int samefile(const char *a, const char *b) {
  struct stat sa, sb;
  if (stat(a, &sa) < 0 || stat(b, &sb) < 0) return 0;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

static const char *fcsname(int cs) {
  return (unsigned)cs < (unsigned)MAXFCSETS ? filesets[cs].keyword : "?";
}

static int outerr(void) {
  conprintf("?File output error: %s\n", strerror(errno ? errno : EIO));
  return 0;
}

// One character of the input into the output set: a line or paragraph
// separator, or the file line end, as CR LF (which xpnchar turns into the
// line end again). -1 when fn failed.
static int xlatechar(int u, int broken, int cs2, int (*fn)(int)) {
  if (broken && xpnchar(0xFFFD, cs2, fn) < 0) return -1;
  if (u == 0x2028 || u == 0x2029 || (feol && u == (unsigned char)feol))
    return xpnchar(13, cs2, fn) < 0 || xpnchar(10, cs2, fn) < 0 ? -1 : 0;
  return xpnchar(u, cs2, fn) < 0 ? -1 : 0;
}

// Between two byte sets, and from a byte set to UTF-8, the file goes
// through a table of the 256 bytes a block at a time. UCS-2 (byte pairs
// and a byte-order mark), UTF-8 input and the Japanese sets (pairs and
// shifts) keep the loop.
static bytemap xlmap;
static int xlcs1, xlcs2;

static bool multibyte(int cs) {
  return cs == FC_UCS2 || cs == FC_UTF8 || filesets[cs].alphabet == AL_JAPAN;
}

static int xlcopy(int b, int (*put)(int)) { return put(b); }
static int xlbyte(int b, int (*put)(int)) { return xlatechar(xgnbytechar(xlcs1, b), 0, xlcs2, put); }

static bool xlatemap(int cs1, int cs2) {
  if (xlatype == XLA_NONE) return bytemapbuild(&xlmap, xlcopy, filemask);
  if (!bytemaps || multibyte(cs1) || cs2 == FC_UCS2 || filesets[cs2].alphabet == AL_JAPAN)
    return false;
  xlcs1 = cs1;
  xlcs2 = cs2;
  return bytemapbuild(&xlmap, xlbyte, filemask);
}

// The file through the table; 1 converted, 0 failed (message printed).
static int xlateblocks(void) {
  const int INBLK = 32768;
  static char in[INBLK];
  static unsigned char out[INBLK * BYTEMAPW];
  for (;;) {
    xmitcheck();
    if (xmitstop) {
      conprintf("^C...\n");
      return 0;
    }
    errno = 0;
    int k = zxin(ZINPUTF, in, INBLK);
    if (k == 0) return 1;
    if (k < 0) {
      conprintf("?Input error\n");
      return 0;
    }
    int o = bytemaprun(&xlmap, (const unsigned char *)in, k, out);
    if (o > 0 && zwrite(ZOFILE, (const char *)out, o) != o) {
      czseen = 1;
      return outerr();
    }
  }
}

// The conversion loop; 1 converted, 0 failed (message printed).
static int xlateloop(int cs1, int cs2) {
  if (xlatemap(cs1, cs2)) {
    if (!xlateblocks()) return 0;
    if (xlatype == XLA_NONE) return 1;
    errno = 0;
    if (xpnend(TC_UCS2, cs2, putfil) < 0) return outerr();
    return 1;
  }
  errno = 0;
  for (unsigned n = 0;; n++) {
    if ((n & 4095) == 0) {
      xmitcheck();
      if (xmitstop) {
        conprintf("^C...\n");
        return 0;
      }
    }
    // Character by character, as xgnbyte and xpnbyte pass them through
    // UCS-2.
    int broken = 0;
    int u = xgnchar(cs1, &broken);
    if (u == -1) break;
    if (u < 0) {
      conprintf("?Input error\n");
      return 0;
    }
    if (xlatechar(u, broken, cs2, putfil) < 0) return outerr();
  }
  errno = 0;
  if (xpnend(TC_UCS2, cs2, putfil) < 0) return outerr();
  return 1;
}

int xlate(const char *infile, const char *outfile, int cs1, int cs2) {
  success = 0;
  if (!infile || !outfile) return 0;
  ffc = 0;
  if (samefile(infile, outfile)) {
    conprintf("?Input and output are the same file: %s\n", outfile);
    return 0;
  }
  if (zopeni(ZINPUTF, infile) <= 0) {
    conprintf("?Can't open input file %s\n", infile);
    return 0;
  }
  filecb fcb;
  memset(&fcb, 0, sizeof fcb);
  fcb.dsp = XYFZ_N;
  fcb.cs = cs2;
  if (zopeno(ZOFILE, outfile, nullptr, &fcb) <= 0) {
    zclose(ZINPUTF);
    conprintf("?Can't open output file %s\n", outfile);
    return 0;
  }
  int ok;
  {
    XmitIntr intr;
    char **svarray = sendarray;   // the file is the source, not an array
    int svfunc = funcstr;
    sendarray = nullptr;
    funcstr = 0;
    if (!quiet) conprintf("%s (%s) => %s (%s)\n\n", infile, fcsname(cs1), outfile, fcsname(cs2));
    initxlate(cs1, cs2);
    // Through UCS-2 the writer starts with no half-read character.
    if (xlatype == XLA_UNICODE) xpnbyte(-1, 0, 0, nullptr);
    xgnreset();
    ok = xlateloop(cs1, cs2);
    sendarray = svarray;
    funcstr = svfunc;
  }
  zclose(ZINPUTF);
  errno = 0;
  if (zclose(ZOFILE) < 0 && ok) ok = outerr();
  success = ok;
  return ok;
}

// ---- TRANSMIT ----

// What a run uses besides the settings.
struct xmitstate {
  int telnet;          // the line speaks Telnet
  int ucs;             // Unicode case: 8 file UCS-2, 4 file UTF-8,
                       //   2 remote set UTF-8, 1 local set UTF-8
  xbxlfn fi, ir;       // file set to intermediate, intermediate to remote
  xbxlfn ri, il;       // remote to intermediate, intermediate to local
  xbxlfn fileu, remu;  // to-Unicode of the file set and of the remote set
  xbxlfn urem, uloc;   // from-Unicode of the remote and local sets
  int fsize, rsize;    // csdesc sizes of the file and remote sets
  unsigned char buf[XMITBUF + 64];
  int n;               // bytes in buf
};

enum { UC_FUCS2 = 8, UC_FUTF8 = 4, UC_RUTF8 = 2, UC_LUTF8 = 1 };

static int validset(int cs) { return cs >= 0 && cs < MAXFCSETS; }

// Chooses the Unicode case and the four byte translations.
static void xmitsets(xmitstate &x) {
  x.ucs = 0;
  x.fi = x.ir = x.ri = x.il = nullptr;
  x.fileu = x.remu = x.urem = x.uloc = nullptr;
  x.fsize = x.rsize = 256;
  int f = fcharset, r = termrcs, l = termlcs;
  if (f == FC_UCS2) x.ucs |= UC_FUCS2;
  if (f == FC_UTF8) x.ucs |= UC_FUTF8;
  if (r == FC_UTF8) x.ucs |= UC_RUTF8;
  if (l == FC_UTF8) x.ucs |= UC_LUTF8;
  if (validset(f)) {
    x.fileu = xfutab[f];
    x.fsize = filesets[f].size;
  }
  if (validset(r)) {
    x.remu = xfutab[r];
    x.urem = xuftab[r];
    x.rsize = filesets[r].size;
  }
  if (validset(l)) x.uloc = xuftab[l];
  int p = pairxlatcs(r, f);
  if (p != TC_TRANSP && validset(f) && validset(r)) {
    x.fi = xls[p][f];
    x.ir = xlr[p][r];
    x.ri = xls[p][r];
    if (validset(l)) x.il = xlr[p][l];
  }
  debug(F101, "xmit unicode case", "", x.ucs);
  debug(F101, "xmit pair class", "", p);
}

// Puts one byte for the line into the buffer: parity, locking shifts,
// Telnet's doubled IAC.
static void xmitput(xmitstate &x, int b) {
  b &= 0xFF;
  if (xmitlocksh && parity && (b & 0x80)) {
    x.buf[x.n++] = (unsigned char)addpar(14);
    x.buf[x.n++] = (unsigned char)addpar(b & 0x7F);
    x.buf[x.n++] = (unsigned char)addpar(15);
    return;
  }
  b = addpar(b);
  x.buf[x.n++] = (unsigned char)b;
  if (b == 255 && x.telnet) x.buf[x.n++] = 255;
}

// Characters that a byte translation puts back (it made two of one);
// each is translated again in its turn.
static int xlpend[8];
static int nxlpend = 0;
static void xmitputback(int c) {
  if (nxlpend < (int)(sizeof xlpend / sizeof xlpend[0])) xlpend[nxlpend++] = c & 0xFF;
}

// c through the byte translations f1 and f2 (each may be empty) to emit,
// with what each puts back.
static void xlthrough(xmitstate &x, xbxlfn f1, xbxlfn f2, int c, void (*emit)(xmitstate &, int),
                      int depth) {
  int base = nxlpend;
  int b = f1 ? f1(c) & 0xFF : c;
  int back[4], nb = 0;
  while (nxlpend > base && nb < 4) back[nb++] = xlpend[--nxlpend];
  nxlpend = base;
  if (f2) xlthrough(x, f2, nullptr, b, emit, depth);
  else emit(x, b);
  if (depth < 4)
    for (int i = nb - 1; i >= 0; i--) xlthrough(x, f1, f2, back[i], emit, depth + 1);
}

// ---- The screen ----
// What TRANSMIT shows (the far end's echo, or the local echo of what was
// sent) is held and written a block at a time: when the block is full,
// before a wait for the line, and before a message.
static char scrbuf[1024];
static int scrn = 0;
static int scrfail = 0;   // a write of the block failed

static int scrflush(void) {
  if (scrn > 0 && conxo(scrn, scrbuf) < 0) scrfail = 1;
  scrn = 0;
  return scrfail ? -1 : 0;
}

static int scrput(int c) {
  scrbuf[scrn++] = (char)c;
  return scrn < (int)sizeof scrbuf ? (scrfail ? -1 : 0) : scrflush();
}

static int scrputs(const char *s, int n) {
  for (int i = 0; i < n; i++)
    if (scrput((unsigned char)s[i]) < 0) return -1;
  return 0;
}

// Shows what is held: 1, or 0 after the message when the screen failed.
static int scrdone(void) {
  if (scrflush() == 0) return 1;
  conprintf("?Output error\n");
  return 0;
}

// A message, after what was held for the screen.
static void xmitmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void xmitmsg(const char *fmt, ...) {
  scrflush();
  va_list ap;
  va_start(ap, fmt);
  vconprintf(fmt, ap);
  va_end(ap);
}

static int showerr = 0;   // the screen failed
static void showbyte(xmitstate &, int c) {
  if (scrput(c) < 0) showerr = 1;
}

// One character of the file (a byte, or a UCS-2 code for a UCS-2 file)
// translated into the remote set, each byte to emit.
static void xmitxl(xmitstate &x, int c, void (*emit)(xmitstate &, int)) {
  if (x.ucs & UC_FUCS2) {
    if (x.ucs & UC_RUTF8) {
      char *p = nullptr;
      int n = ucs2_to_utf8((uint16_t)c, &p);
      for (int i = 0; i < n; i++) emit(x, (unsigned char)p[i]);
    } else {
      int b = x.urem ? x.urem(c) : (c < 0x100 ? c : -1);
      emit(x, b < 0 ? '?' : b);
    }
    return;
  }
  switch (x.ucs & (UC_FUTF8 | UC_RUTF8)) {
    case UC_FUTF8 | UC_RUTF8:
      emit(x, c);
      return;
    case UC_RUTF8: {   // a byte set to UTF-8
      char u8[15];
      xfu = x.fileu;
      int n = b_to_u(c, u8, sizeof u8, x.fsize);
      if (n < 0) {     // no table: ASCII passes
        emit(x, c < 0x80 ? c : '?');
        return;
      }
      for (int i = 0; i < n; i++) emit(x, (unsigned char)u8[i]);
      return;
    }
    case UC_FUTF8: {   // UTF-8 to a byte set
      xuf = x.urem;
      int b = u_to_b(c);
      if (b == -1) return;
      emit(x, b == -2 ? 13 : b);
      return;
    }
  }
  xlthrough(x, x.fi, x.ir, c, emit, 0);
}

// A byte from the far end translated from the remote set into the local
// one, each byte to emit; -1 when the byte is shown as nothing or goes
// through UTF-8 input (which has state).
static int xmitback(xmitstate &x, int c, void (*emit)(xmitstate &, int)) {
  switch (x.ucs & (UC_RUTF8 | UC_LUTF8)) {
    case UC_RUTF8 | UC_LUTF8:
      break;
    case UC_RUTF8:
      return -1;
    case UC_LUTF8: {
      char u8[15];
      xfu = x.remu;
      int n = b_to_u(c, u8, sizeof u8, x.rsize);
      if (n > 0) {
        for (int i = 0; i < n; i++) emit(x, (unsigned char)u8[i]);
        return 0;
      }
      break;
    }
    default:
      xlthrough(x, x.ri, x.il, c, emit, 0);
      return 0;
  }
  emit(x, c);
  return 0;
}

// Both directions through tables of the 256 bytes where the translation
// is a pure byte mapping: not from UCS-2 or UTF-8 files, and (back to the
// screen) not from a UTF-8 remote set.
static bytemap sendmap, showmap;
static int sendmapok = 0, showmapok = 0;
static xmitstate *mapx;
static int (*mapput)(int);
static void mapemit(xmitstate &, int c) { mapput(c); }
static int sendone(int b, int (*put)(int)) {
  mapput = put;
  xmitxl(*mapx, b, mapemit);
  return 0;
}
static int showone(int b, int (*put)(int)) {
  mapput = put;
  return xmitback(*mapx, b, mapemit);
}

static void xmitmaps(xmitstate &x) {
  mapx = &x;
  sendmapok = bytemaps && !(x.ucs & UC_FUCS2) && (x.ucs & (UC_FUTF8 | UC_RUTF8)) != UC_FUTF8 &&
              bytemapbuild(&sendmap, sendone, 0xFF);
  nxlpend = 0;
  showmapok = bytemaps && (x.ucs & (UC_RUTF8 | UC_LUTF8)) != UC_RUTF8 && bytemapbuild(&showmap, showone, 0xFF);
  nxlpend = 0;
}

// One character of the file translated into the remote set, into the
// buffer.
static void xmitchar(xmitstate &x, int c, int xlate) {
  if (!xlate) {
    xmitput(x, c);
  } else if (sendmapok) {
    const unsigned char *e = sendmap.out[c & 0xFF];
    for (int i = 0, n = sendmap.len[c & 0xFF]; i < n; i++) xmitput(x, e[i]);
  } else {
    xmitxl(x, c, xmitput);
  }
}

// Shows one byte that came back from the far end, translated from the
// remote set into the local one; -1 when the screen failed.
static int xmitshow(xmitstate &x, int c, int xlate) {
  if (parity) c &= 0x7F;
  c &= cmdmsk;
  if (!xlate) return scrput(c);
  if (showmapok) {
    const unsigned char *e = showmap.out[c];
    for (int i = 0, n = showmap.len[c]; i < n; i++)
      if (scrput(e[i]) < 0) return -1;
    return 0;
  }
  if ((x.ucs & (UC_RUTF8 | UC_LUTF8)) == UC_RUTF8) {
    xuf = x.uloc;
    int b = u_to_b(c);
    if (b == -1) return 0;
    if (b == -2) return scrputs("\r\n", 2);
    return scrput(b);
  }
  showerr = 0;
  xmitback(x, c, showbyte);
  return showerr ? -1 : 0;
}

static long long msnow(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The next byte from the line within secs seconds (0: no limit), waiting
// in short steps so that a Ctrl-C ends the wait at once: the byte, -1 the
// time limit, -5 interrupted, -6 the screen failed, another negative value
// the line failed.
static int xmitgetc(int secs) {
  long long end = msnow() + (long long)secs * 1000;
  for (;;) {
    if (xmitstop) return -5;
    int n = ttchk();
    if (n < 0) return -2;
    if (n > 0) return ttinc(secs > 0 ? secs : 0);
    if (scrflush() < 0) return -6;   // what came so far is shown before the wait
    int wait = 200;
    if (secs > 0) {
      long long left = end - msnow();
      if (left <= 0) return -1;
      if (left < wait) wait = (int)left;
    }
    if (xbpoll(ttyfd, POLLIN, wait) == 1 && ttchk() == 0) {
      int c = ttinc(1);   // a hang-up shows as a failed read
      if (c != -1) return c;
    }
  }
}

// Reads from the line what comes back after a send: until the prompt t
// (each byte within the time limit) when t is set, else what is waiting.
// 1 done, 0 failed (message printed).
static int xmitwait(xmitstate &x, int t, int xlate) {
  int show = xmitecho && !duplex;
  if (!t) {
    if (!show) {
      ttflui();
      return 1;
    }
    int n = ttchk();
    if (n < 0) {
      xmitmsg("?Connection lost\n");
      return 0;
    }
    while (n-- > 0) {
      int c = ttinc(xmittimo);
      if (c < 0) break;
      if (xmitshow(x, c, xlate) < 0) {
        xmitmsg("?Output error\n");
        return 0;
      }
    }
    return scrdone();
  }
  for (;;) {
    int c = xmitgetc(xmittimo);
    if (c == -5) return 1;   // the caller reports the interruption
    if (c == -6) {
      xmitmsg("?Output error\n");
      return 0;
    }
    if (c == -1) {
      xmitmsg("?Timeout\n");
      return 0;
    }
    if (c < 0) {
      xmitmsg("Connection closed.\n");
      ttclos(0);
      return 0;
    }
    if (show && xmitshow(x, c, xlate) < 0) {
      xmitmsg("?Output error\n");
      return 0;
    }
    if ((c & (parity ? 0x7F : 0xFF)) == t) return scrdone();
  }
}

// Sends what the buffer holds (1024 bytes at most at a time); 1, or 0.
static int xmitflush(xmitstate &x, int all) {
  while (x.n >= XMITBUF || (all && x.n > 0)) {
    int k = x.n < XMITBUF ? x.n : XMITBUF;
    if (ttol((const char *)x.buf, k) < k) {
      xmitmsg("Can't TRANSMIT buffer\n");
      return 0;
    }
    if (xmitecho && duplex) {
      for (int i = 0; i < k; i++) {
        int c = x.buf[i];
        if (parity || cmdmsk == 0x7F) c &= 0x7F;
        if (scrput(c) < 0) {
          xmitmsg("?Output error\n");
          return 0;
        }
      }
      if (x.buf[k - 1] == (unsigned char)addpar(13) && scrput('\n') < 0) return 0;
      if (!scrdone()) return 0;
    }
    memmove(x.buf, x.buf + k, (size_t)(x.n - k));
    x.n -= k;
    if (xmitpause) msleep(xmitpause);
  }
  return 1;
}

// The file in text mode; 1 sent whole, 0 failed or interrupted.
static int xmittext(xmitstate &x, int t, int xlate) {
  int linelen = 0, lastc = -1;       // characters of the line, its last one
  int ucs2 = xlate && (x.ucs & UC_FUCS2);
  int first = 1, swap = 0, held = -1;
  int waitline = xmitecho || xmitpause || t;
  for (;;) {
    xmitcheck();
    if (xmitstop) {
      xmitmsg("^C...\n");
      return 0;
    }
    int c;
    int r = zchin(ZINPUTF, &c);
    if (r == -1) break;
    if (r < 0) {
      xmitmsg("?Input error\n");
      return 0;
    }
    c &= filemask;
    if (ucs2) {                     // pairs, in the file's byte order
      if (held < 0) {
        held = c;
        continue;
      }
      c = swap ? (c << 8) | held : (held << 8) | c;
      held = -1;
      if (first) {
        first = 0;
        if (c == 0xFEFF) continue;
        if (c == 0xFFFE) {
          swap = !swap;
          continue;
        }
      }
    }
    if (c != 10) {
      xmitchar(x, c, xlate);
      linelen++;
      lastc = c;
      if (x.n >= XMITBUF) {
        if (!xmitflush(x, 0)) return 0;
        if (!waitline) ttflui();
      }
      continue;
    }
    // The end of a line.
    if (xlate && (x.ucs & (UC_FUCS2 | UC_FUTF8 | UC_RUTF8)) == UC_FUTF8 && utf8_end())
      xmitput(x, '?');             // a character the line end broke
    if (linelen == 0 && xmitfill) xmitput(x, xmitfill);
    // On Telnet the line ends as a typed Return does: the binary-mode
    // rule while this side sends in binary, else the NVT rule.
    int nlmode = x.telnet ? (tnopt(TELOPT_BINARY).me_on ? tnbinnewline : tnnvtnewline) : 0;
    if (nlmode == 3) {
      xmitput(x, 10);
    } else {
      if (lastc != 13) xmitput(x, 13);
      if (xmitlf) xmitput(x, 10);
      else if (nlmode == 2) xmitput(x, 10);
      else if (nlmode == 1) xmitput(x, 0);
    }
    linelen = 0;
    lastc = -1;
    if (waitline) {
      if (!xmitflush(x, 1) || !xmitwait(x, t, xlate)) return 0;
    } else if (x.n >= XMITBUF) {
      if (!xmitflush(x, 0)) return 0;
      ttflui();
    }
  }
  if (held >= 0) xmitchar(x, 0xFFFD, xlate);   // half a character at the end
  if (xlate && (x.ucs & (UC_FUCS2 | UC_FUTF8 | UC_RUTF8)) == UC_FUTF8 && utf8_end())
    xmitput(x, '?');
  if (!xmitflush(x, 1)) return 0;
  if (!t && !xmitwait(x, 0, xlate)) return 0;
  if (xmitstop) {
    xmitmsg("^C...\n");
    return 0;
  }
  return 1;
}

// The file in binary mode; 1 sent whole, 0 failed or interrupted.
static int xmitbinary(xmitstate &x) {
  for (;;) {
    xmitcheck();
    if (xmitstop) {
      xmitmsg("^C...\n");
      return 0;
    }
    int c;
    int r = zchin(ZINPUTF, &c);
    if (r == -1) return scrdone();
    if (r < 0) {
      xmitmsg("?Input error\n");
      return 0;
    }
    c &= filemask;
    int b = addpar(c);
    if (ttoc(b) < 0 || (b == 255 && x.telnet && ttoc(b) < 0)) {
      xmitmsg("?Can't transmit character\n");
      return 0;
    }
    if (xmitpause) {
      if (!scrdone()) return 0;
      msleep(xmitpause);
    }
    if (!xmitecho) {
      ttflui();
    } else if (!duplex) {
      int n = ttchk();
      if (n < 0) {
        xmitmsg("?Connection lost\n");
        return 0;
      }
      while (n-- > 0) {
        int e = ttinc(xmittimo);
        if (e < 0) break;
        if (xmitshow(x, e, 0) < 0) {
          xmitmsg("?Output error\n");
          return 0;
        }
      }
    } else if (scrput(c & cmdmsk) < 0) {
      xmitmsg("?Output error\n");
      return 0;
    }
  }
}

// Everything set aside for a run, put back on every way out.
struct XmitRun {
  int lang = language;
  xbxlfn svfu = xfu, svuf = xuf;
  void (*svputback)(int) = xlputback;
  int opened = 0;
  XmitRun() {
    xlputback = xmitputback;
    nxlpend = 0;
    scrn = scrfail = 0;
  }
  ~XmitRun() {
    scrflush();
    language = lang;
    xfu = svfu;
    xuf = svuf;
    xlputback = svputback;
    if (opened) zclose(ZINPUTF);
    if (ttyfd >= 0) ttres();
  }
};

int xmit(const char *name, int t, int xlate, int binary) {
  if (!name) return 0;
  if (pipesend && nopush) return -2;
  if (pipesend ? zxcmd(ZINPUTF, name) <= 0 : zopeni(ZINPUTF, name) <= 0) {
    xmitmsg(pipesend ? "?Can't start command: %s\n" : "?Can't open file %s\n", name);
    return 0;
  }
  XmitRun run;
  run.opened = 1;
  int lcl = -1;
  if (ttopen(linename, &lcl, mdmtyp, 0) < 0) {
    xmitmsg("Can't open device %s\n", linename);
    return 0;
  }
  long spd = local ? speed : -1;
  int cond = binary ? ttvt(spd, flow == FLO_XONX ? FLO_NONE : flow) : ttpkt(spd, flow, parity);
  if (cond < 0) {
    xmitmsg("Can't condition line\n");
    return 0;
  }
  static xmitstate x;
  x.n = 0;
  x.telnet = (local && network && cxnettype == NET_TCPB && ttnproto == NP_TELNET) || (!local && sstelnet);
  if (binary || tcsterm || termrcs == TRANSPARENT_CS) xlate = 0;   // a transparent terminal
  xmitsets(x);
  sendmapok = showmapok = 0;
  if (!binary && xlate) {
    xfu = xuf = nullptr;
    language = 0;
    xmitmaps(x);
  }
  utf8_reset();
  XmitIntr intr;
  int ok = binary ? xmitbinary(x) : xmittext(x, t, xlate);
  if (ok) {
    for (const char *p = xmiteof; *p; p++)
      if (ttoc(addpar((unsigned char)*p)) < 0) {
        xmitmsg("?Can't transmit character\n");
        ok = 0;
        break;
      }
  }
  return ok;
}
