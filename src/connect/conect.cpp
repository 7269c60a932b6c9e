// CONNECT mode: the terminal session. One poll over keyboard and line;
// keys go through the key macros, the key map, the escape character,
// translation, locking shifts, the newline rules and IAC doubling to the
// line; line bytes go through the Telnet interpreter, autodownload,
// locking shifts, translation, the escape-sequence tracker (APC strings and
// transparent printing), the session log and the trigger matcher to the
// screen. The session ends on an escape command, a lost connection, a
// trigger, a completed APC string or an autodownload start.
#include "charset/charset.h"
#include "connect/telnet.h"
#include "connect/connect.h"
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tlog.h"
#include "protocol/tables.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

// ---- Buffers and session state ----
char *conibuf = nullptr, *conobuf = nullptr, *kbbuf = nullptr, *contmpbuf = nullptr;
int ibc = 0, obc = 0, kbc = 0;
static int ibp = 0, kbp = 0;  // next unprocessed byte of conibuf, kbbuf
char outxbuf[CONXBUFL], inxbuf[CONXBUFL];
int conactive = 0, conhangup = 0, conquit = 0;
const char *kmptr = nullptr;
int sosi_out = 0, sosi_in = 0;
int contcs = 0;
xbxlfn sxo = nullptr, rxo = nullptr, sxi = nullptr, rxi = nullptr;
int conunimode = 0, contcssize = 256;
int zmadl = 0, escseq = 0, sepshown = 0, savedlanguage = 0;

static int bannermode = 0;   // the banner was shown: so are the closing texts
static int apcheld = 0;      // an ESC from the line held back (APC handling on)

static const char sepline[] = "----------------------------------------------------";

// ---- Line input, screen output, keyboard input ----

// The next line byte. A failure of the line layer comes back as -2 (the
// connection is gone), so that tn_doop, which is given this reader, never
// passes on a read failure that looks like one of its own results.
int conlinc(int) {
  if (ibc > 0) {
    ibc--;
    return (unsigned char)conibuf[ibp++];
  }
  int c = ttinc(0);
  if (c < 0) return -2;
  int n = ttchk();
  if (n > 0) {
    if (n > CONIBUFL) n = CONIBUFL;
    int got = ttxin(n, (unsigned char *)conibuf);
    if (got > 0) {
      ibc = got;
      ibp = 0;
    }
  }
  return c;
}

void conoutflush(void) {
  if (obc > 0) conwrite(obc, conobuf);
  obc = 0;
}

// One byte for the screen; written out with the last byte of a burst from
// the line, or when the buffer is full.
void conoutc(int c) {
  conobuf[obc++] = (char)c;
  if (obc >= CONOBUFL || ibc == 0) conoutflush();
}

static void conouts(const char *s) {
  while (*s) conoutc((unsigned char)*s++);
}

int kbget(void) {
  if (kbc > 0) {
    kbc--;
    return (unsigned char)kbbuf[kbp++];
  }
  for (int tries = 0; tries < 10; tries++) {
    int n = conchk();
    if (n < 1) n = 1;
    if (n > KBBUFL) n = KBBUFL;
    if (xbpoll(0, POLLIN, -1) < 0) return -1;
    ssize_t r = read(0, kbbuf, (size_t)n);
    if (r > 0) {
      kbc = (int)r - 1;
      kbp = 1;
      return (unsigned char)kbbuf[0];
    }
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) {
      xbsafepoint();
      continue;
    }
    return -1;  // end of input or a failure
  }
  return -1;
}

// ---- Translation ----

// The second letter that a byte translation makes of one character; it is
// translated in its turn right after the first.
static int xlback[4];
static int nxlback = 0;
static void conputback(int c) {
  if (nxlback < 4) xlback[nxlback++] = c & 0xff;
}

// c through f1 and then f2 (each may be empty) into out (room bytes);
// the number of bytes written.
static int xlthrough(xbxlfn f1, xbxlfn f2, int c, unsigned char *out, int room, int depth = 0) {
  if (room <= 0) return 0;
  int base = nxlback;
  int b = f1 ? f1(c) & 0xff : c;
  int back[4], nb = 0;
  while (nxlback > base && nb < 4) back[nb++] = xlback[--nxlback];
  nxlback = base;
  int n;
  if (f2) {
    n = xlthrough(f2, nullptr, b, out, room, depth + 1);
  } else {
    out[0] = (unsigned char)b;
    n = 1;
  }
  if (depth < 3)
    for (int i = nb - 1; i >= 0 && n < room; i--)
      n += xlthrough(f1, f2, back[i], out + n, room - n, depth + 1);
  return n;
}

// c through the session's translation in one direction, into out (room
// bytes): b2u is the mode in which that direction turns a byte set into
// UTF-8 (in the other it reads UTF-8, which has state: -1), f1 and f2 its
// byte translations. The number of bytes.
static int dirxlate(int c, unsigned char *out, int room, int b2u, xbxlfn f1, xbxlfn f2) {
  if (conunimode == b2u) {
    int n = b_to_u(c, (char *)out, room, contcssize);
    if (n >= 0) return n;
  } else if (conunimode != 0) {
    return -1;
  } else if (f1 || f2) {
    return xlthrough(f1, f2, c, out, room);
  }
  out[0] = (unsigned char)c;
  return 1;
}

// A key for the line; a line byte for the screen.
static int keyxlate(int c, unsigned char *out, int room) { return dirxlate(c, out, room, 1, sxo, rxo); }
static int linexlatechar(int c, unsigned char *out, int room) { return dirxlate(c, out, room, 2, sxi, rxi); }

// Both directions through tables of the 256 bytes, made when the session
// starts, unless a side is UTF-8 whose bytes come in: keys typed in UTF-8,
// or a UTF-8 remote set.
static bytemap keymapxl, linemapxl;
static int keymapok = 0, linemapok = 0;
static int (*xlone)(int, unsigned char *, int);
static int mapone(int b, int (*put)(int)) {
  unsigned char o[CONXBUFL];
  int n = xlone(b, o, CONXBUFL);
  for (int i = 0; i < n; i++) put(o[i]);
  return n;
}

static void conxlmaps(void) {
  xlone = keyxlate;
  keymapok = bytemaps && conunimode != 2 && bytemapbuild(&keymapxl, mapone, 0xFF);
  xlone = linexlatechar;
  linemapok = bytemaps && conunimode != 1 && bytemapbuild(&linemapxl, mapone, 0xFF);
  nxlback = 0;
}

// ---- Sending ----

// The line speaks Telnet (fixed for the life of a session); this side has
// agreed to echo (changes only through a Telnet command).
static int contelnet = 0, conechoes = 0;
static inline int telnetline(void) { return contelnet; }

// One byte to the line with parity; 0, -1 the session ends (message shown).
static int sendbyte(int b) {
  if (ttoc(addpar(b & 0xff)) < 0) {
    conoutflush();
    perrmsg("\r\nCan't send character");
    conactive = 0;
    return -1;
  }
  return 0;
}

// Local echo of a byte that was sent (its printable name under SET
// TERMINAL DEBUG), and into the session log.
static void echobyte(int b, int logit) {
  if (termdebug) conouts(ctlchrname(b));
  else conoutc(b);
  if (logit && seslog) seslogchar(b);
}

// One byte made ready for the line: locking shift, byte mask, the newline
// rules, IAC doubling, parity; echoed when local echo is on (and echo is
// not 0: the key is echoed by its caller).
static int sendkey(int b, int echo = 1) {
  int localecho = duplex && echo;
  b &= 0xff;
  if (termlocksh && cmask == 0x7f) {
    if (b == 14) {
      sosi_out = 1;
    } else if (b == 15) {
      sosi_out = 0;
    } else if ((b & 0x80) && !sosi_out) {
      if (sendbyte(14) < 0) return -1;
      sosi_out = 1;
    } else if (!(b & 0x80) && sosi_out) {
      if (sendbyte(15) < 0) return -1;
      sosi_out = 0;
    }
  }
  b &= cmask;
  if (b == 13) {
    int follower = -1, mode = 0;
    if (termnewline) {
      follower = 10;
    } else if (telnetline()) {
      mode = tnopt(TELOPT_BINARY).me_on ? tnbinnewline : tnnvtnewline;
      if (mode == 1) follower = 0;
      else if (mode == 2) follower = 10;
    }
    if (mode == 3) {  // LF in place of the CR
      if (sendbyte(10) < 0) return -1;
      if (localecho) {
        echobyte(13, 0);
        echobyte(10, 1);
      }
      return 0;
    }
    if (follower >= 0) {
      if (sendbyte(13) < 0) return -1;
      if (localecho) echobyte(13, 0);
      b = follower;
    } else {
      if (sendbyte(13) < 0) return -1;
      if (localecho) {
        echobyte(13, 0);
        if (seslog && seslogtype == 0) seslogchar(10);  // CR as LF in a text log
        else if (seslog) seslogchar(13);
      }
      return 0;
    }
  } else if (telnetline() && addpar(b) == 255) {
    if (sendbyte(255) < 0) return -1;
  }
  if (sendbyte(b) < 0) return -1;
  if (localecho) echobyte(b, 1);
  return 0;
}

// ---- One key ----

static void onekey(void) {
  int c, inmacro = 0;
  if (kmptr) {
    c = (unsigned char)*kmptr++;
    if (!c) {
      kmptr = nullptr;
      return;
    }
    inmacro = 1;
  } else {
    c = kbget();
    if (c < 0) {
      conputc(7);
      conactive = 0;
      return;
    }
  }
  c &= cmdmsk;
  if (!inmacro && macrotab && macrotab[c]) {
    kmptr = macrotab[c];
    return;
  }
  if (keymap) c = keymap[c];
  if (!inmacro && escenab && (c & 0x7f) == escape) {
    int k = kbget();
    if (k < 0) {
      conputc(7);
      conactive = 0;
      return;
    }
    doesc(k & 0x7f);
    return;
  }
  unsigned char *o = (unsigned char *)outxbuf;
  int n = 0;
  if (inesc[1]) {
    o[n++] = (unsigned char)c;
  } else if (keymapok) {
    n = (int)(bytemapput(&keymapxl, c & 0xFF, o) - o);
  } else if (conunimode == 2) {
    int b = u_to_b(c);
    if (b == -1) n = 0;
    else o[n++] = (unsigned char)(b == -2 ? 13 : b);
  } else {
    n = keyxlate(c, o, CONXBUFL);
  }
  if (escseq) chkaes(c, 1);
  // A key that went out as several bytes of UTF-8 is echoed once, as typed.
  int each = conunimode != 1 || n == 1;
  for (int i = 0; i < n && conactive; i++)
    if (sendkey(o[i], each) < 0) return;
  if (!each && duplex && conactive) echobyte(c, 1);
}

// ---- One line byte ----

// Ends the session for a line that failed or closed: the screen is brought
// up to date, the message shown in banner mode, the line hung up.
static void linegone(const char *msg, int hangup) {
  conoutflush();
  if (bannermode && msg) conputs(msg);
  if (hangup) tthang();
  closedby = 2;
  conactive = 0;
}

// The bytes of a line byte after translation, into inxbuf; their number.
static int linexlate(int c) {
  unsigned char *o = (unsigned char *)inxbuf;
  if (inesc[0] || prtopen) {
    o[0] = (unsigned char)c;
    return 1;
  }
  if (linemapok) return (int)(bytemapput(&linemapxl, c & 0xFF, o) - o);
  if (conunimode == 1) {
    int b = u_to_b(c);
    if (b == -1) return 0;
    if (b == -2) {
      o[0] = 13;
      o[1] = 10;
      return 2;
    }
    o[0] = (unsigned char)b;
    return 1;
  }
  return linexlatechar(c, o, CONXBUFL);
}

// A byte for the screen (and a text-mode session log).
static void showbyte(int b) {
  b &= cmdmsk;
  if (b == 13 && crdisp) {
    conoutc(13);
    if (seslog && seslogtype == 0) seslogchar(13);
    b = 10;
  }
  conoutc(b);
  if (seslog && seslogtype == 0) seslogchar(b);
}

static int apccollecting(void) { return apcactive == 1 && (inesc[0] == 4 || inesc[0] == 5); }

static void onelinebyte(void) {
  int c = conlinc(0);
  if (c < 0) {
    linegone("\r\nCommunications disconnect ", 1);
    return;
  }
  if (c == 255 && telnetline()) {
    conoutflush();
    int r = tn_doop(255, duplex, conlinc);
    conechoes = tnremoteecho && tnopt(TELOPT_ECHO).me_on;
    switch (r) {
      case TNR_OK: return;
      case TNR_ECHOON: if (!duplex) duplex = 1; return;
      case TNR_ECHOOFF: if (duplex) duplex = 0; return;
      case TNR_IAC: c = parity ? 127 : 255; break;
      case TNR_XAMBER:
        // The far end's server started: the session ends here, and no
        // byte of the command reaches the screen or the session log.
        if (tnopt(TELOPT_XAMBER).u_start && !tcp_incoming) conactive = 0;
        return;
      case TNR_LOGOUT: linegone("\r\nRemote Logout ", 0); return;
      case TNR_ERROR: linegone("\r\nCommunications disconnect ", 1); return;
      case -2: linegone("\r\nConnection closed by peer", 1); return;
      case TNR_REQUIRE: linegone("\r\nConnection closed due to telnet policy", 0); return;
      default: return;
    }
  }
  if (parity) c &= 0x7f;
  if (contelnet && conechoes) ttoc(c);
  if (termdebug) {
    conouts(ctlchrname(c));
    return;
  }
  c &= cmask;
  if (seslog && seslogtype != 0) seslogchar(c);

  if (autodl || (contelnet && tnopt(TELOPT_XAMBER).me_start)) {
    // The pads ("*") shown just before the last CAN: with the "B0" after
    // it they are what the screen shows of a ZMODEM start (CAN shows nothing).
    static int stars = 0, zpads = 0;
    int k = kstart(c);
    if (k == 0 && zmadl) k = zstart(c);
    // A server-command packet (k < 0) is not acted on: the session goes on.
    if (k > 0 && apcbuf) {
      justone = 0;
      int row = k - 1;
      if (row == PROTO_XAMBER) {
        int shown = (int)strnlen(ksbuf, sizeof ksbuf) - 1;
        for (int i = 0; i < shown; i++) conoutc(8);
      } else if (row == PROTO_ZMODEM) {
        for (int i = 0; i < 3; i++) conoutc(24);
        int shown = zpads + 2;  // erased, so that the screen is as it was
        for (int i = 0; i < shown; i++) conoutc(8);
        for (int i = 0; i < shown; i++) conoutc(' ');
        for (int i = 0; i < shown; i++) conoutc(8);
      }
      stars = zpads = 0;
      int cur = protocol >= 0 && protocol < NPROTOS ? protocol : PROTO_XAMBER;
      snprintf(apcbuf, LINBUFSIZ, "set proto %s, %s, set proto %s",
               row >= 0 && row < NPROTOS ? prototab[row].name : prototab[0].name, "receive",
               prototab[cur].name);
      apclength = (int)strlen(apcbuf);
      apcactive = 2;
      conoutflush();
      conactive = 0;
      return;
    }
    if (c == '*') {
      if (stars < 8) stars++;
    } else {
      if (c == 24) zpads = stars;
      stars = 0;
    }
  }

  if (termlocksh) {
    if (c == 14) {
      sosi_in = 1;
      return;
    }
    if (c == 15) {
      sosi_in = 0;
      return;
    }
    if (sosi_in) c |= 0x80;
  }

  int n = linexlate(c);
  if (n <= 0) return;
  unsigned char *o = (unsigned char *)inxbuf;
  if (escseq) {
    int wasprinting = prtopen;
    int done = chkaes(o[0], 0);
    if (prtopen && !wasprinting) return;  // ESC [ 5 i: printing begins
    if (apcstatus) {
      if (inesc[0] == 1 && oldesc[0] == 0) {  // an ESC: held until we know
        apcheld = 1;
        return;
      }
      if (apcheld) {
        apcheld = 0;
        if (!apccollecting() && !done && !prtopen) showbyte(27);
      }
      if (done) {
        debug(F100, "CONNECT APC complete", "", 0);
        conoutflush();
        conactive = 0;
        return;
      }
    }
  }
  for (int i = 0; i < n; i++) {
    int b = o[i];
    if (!apccollecting() && !prtopen) showbyte(b);
    else if (prtopen && inesc[0] == 0) zchout(ZMISCF, b);
    if (trigger[0]) {
      int t = autoexitchk(b);
      if (t >= 0) {
        makestr(&triggerval, trigger[t]);
        conoutflush();
        conactive = 0;
        return;
      }
    }
  }
}

// ---- The session ----

static int nettype(void) { return mdmtyp < 0 ? -mdmtyp : netkind; }

// Allocates the four buffers once; 0, or -1 after the message.
static int conbufs(void) {
  if (!conibuf && !(conibuf = (char *)malloc(CONIBUFL + 1))) {
    conprintf("Sorry, CONNECT input buffer can't be allocated\n");
    return -1;
  }
  if (!conobuf && !(conobuf = (char *)malloc(CONOBUFL + 1))) {
    conprintf("Sorry, CONNECT output buffer can't be allocated\n");
    return -1;
  }
  if (!kbbuf && !(kbbuf = (char *)malloc(KBBUFL + 1))) {
    conprintf("Sorry, CONNECT keyboard buffer can't be allocated\n");
    return -1;
  }
  if (!contmpbuf && !(contmpbuf = (char *)malloc(CONTMPBUFL + 1))) {
    conprintf("Sorry, CONNECT temporary buffer can't be allocated\n");
    return -1;
  }
  return 0;
}

static void banner(void) {
  if (ttpipe || ttpty) {
    conprintf("Connecting via command \"%s\"", linename);
  } else if (network) {
    conprintf("Connecting to host %s", linename);
  } else {
    conprintf("Connecting to %s", linename);
    if (speed > 0) conprintf(", speed %ld", speed);
  }
  if (escenab) {
    conprintf(".\r\nThe escape character is Ctrl-%c (ASCII %d, %s)\r\n", (escape ^ 64) & 0x7f, escape,
              escape == 127 ? "DEL" : ctlnames[escape & 31]);
    conprintf("Type the escape character followed by C to get back,\r\n");
    conprintf("or followed by ? to see other options.\r\n");
  } else {
    conprintf(".\r\n\nESCAPE CHARACTER IS DISABLED\r\n\n");
  }
  if (seslog) {
    conprintf("(Session logged to %s, ", seslogname);
    conprintf("%s)\r\n", seslogtype == 0 ? "text" : "binary");
  }
  if (termdebug) conprintf("Debugging Display...)\r\n");
}

// The translation of the session from the terminal sets.
static void conxlsetup(void) {
  contcs = 0;
  sxo = rxo = sxi = rxi = nullptr;
  conunimode = 0;
  contcssize = 256;
  int r = termrcs, l = termlcs;
  if (tcsterm || r == l || r < 0 || r >= MAXFCSETS || l < 0 || l >= MAXFCSETS) return;
  if (r == FC_UTF8 || l == FC_UTF8) {
    int o = r == FC_UTF8 ? l : r;
    xuf = xuftab[o];
    xfu = xfutab[o];
    if (xuf && xfu) conunimode = r == FC_UTF8 ? 1 : 2;
    contcssize = filesets[o].size;
    utf8_reset();
    return;
  }
  contcs = pairxlatcs(r, l);
  if (contcs == TC_TRANSP) return;
  sxo = xls[contcs][l];
  rxo = xlr[contcs][r];
  sxi = xls[contcs][r];
  rxi = xlr[contcs][l];
}

// What the session changes and gives back, also when it is left by a
// jump: console modes, SIGQUIT, the translation hooks.
namespace {
struct SessionGuard {
  xbsigfn oldquit = nullptr;
  xbxlfn oldfu = xfu, olduf = xuf;
  void (*oldputback)(int) = xlputback;
  bool armed = false;
  void arm() {
    oldquit = xbsignal(SIGQUIT, SIG_IGN);
    xbsignal(SIGINT, SIG_IGN);
    armed = true;
  }
  ~SessionGuard() {
    xfu = oldfu;
    xuf = olduf;
    xlputback = oldputback;
    if (!armed) return;
    if (oldquit) xbsignal(SIGQUIT, oldquit);
    if (conactive) {  // left by a jump
      conactive = 0;
      conres();
      what = 0;
    }
  }
};
}  // namespace

int conect(void) {
  SessionGuard guard;
  makestr(&triggerval, nullptr);
  chkaesreset();
  alarmoff();
  if (!local) {
    conprintf("Sorry, you must SET LINE or SET HOST first\n");
    return 0;
  }
  if (!network && speed < 0 && !ttfdflg) {
    conprintf("Sorry, you must SET SPEED first\n");
    return 0;
  }
  if (network && !ttpipe && nettype() != NET_CMD && nettype() != NET_TCPB && nettype() != NET_PTY) {
    conprintf("Sorry, network type not supported\n");
    return 0;
  }
  if (conbufs() < 0) return 0;
  kbc = kbp = 0;
  ibc = ibp = 0;
  obc = 0;

  if (ttyfd < 0) {
    int n = le_inbuf();
    if (n > 0) {  // what the connection left behind before it closed
      char ch;
      while (le_getchar(&ch)) conputc((unsigned char)ch);
      return 0;
    }
    if (ttopen(linename, &local, network ? -nettype() : mdmtyp, 0) < 0) {
      snprintf(contmpbuf, CONTMPBUFL, "Sorry, can't open %s", linename);
      perrmsg(contmpbuf);
      return 0;
    }
  }
  if (tnopt(TELOPT_XAMBER).u_start) return 0;
  conhangup = 0;
  conquit = 0;

  bannermode = !quiet && !apcactive;
  if (bannermode) banner();

  if (conbin((char)escape) < 0) {
    conprintf("Sorry, can't condition console terminal\n");
    return 0;
  }
  if (ttvt(speed, flow) < 0) {
    int ok = 0;
    if (!network) {
      tthang();
      ttclos(0);
      if (ttopen(linename, &local, mdmtyp, 0) < 0) {
        conres();
        snprintf(contmpbuf, CONTMPBUFL, "Sorry, can't reopen %s", linename);
        perrmsg(contmpbuf);
        return 0;
      }
      if (tnopt(TELOPT_XAMBER).u_start) {
        conres();
        return 0;
      }
      ok = ttvt(speed, flow) >= 0;
    }
    if (!ok) {
      conres();
      conprintf("Sorry, Can't condition communication line\n");
      return 0;
    }
  }
  guard.arm();

  if (!network && cwatch == 1) {
    int m = ttgmdm();
    if (m >= 0 && !(m & BM_DCD)) {
      conres();
      conprintf("?Carrier required but not detected.\n");
      if (hints) {
        conprintf("***********************************\n");
        conprintf(" Hint: To CONNECT to a serial device that\n");
        conprintf(" is not presenting the Carrier Detect signal,\n");
        conprintf(" first tell Xamber to:\n\n");
        conprintf("   SET CARRIER-WATCH OFF\n\n");
        conprintf("***********************************\n\n");
      }
      return 0;
    }
  }
  if (bannermode || sepshown) conprintf("%s\r\n", sepline);
  fflush(stdout);

  conxlsetup();
  xlputback = conputback;
  nxlback = 0;
  savedlanguage = language;
  if (language != 14) language = 0;  // Russian keeps its rules
  conxlmaps();
  {
    const protorec &z = prototab[PROTO_ZMODEM];
    const char *rc = binary ? z.rcvbincmd : z.rcvtextcmd;
    zmadl = rc && *rc;
  }
  int r = termrcs, l = termlcs;
  int small = (r >= 0 && r < MAXFCSETS && filesets[r].size == 128) ||
              (l >= 0 && l < MAXFCSETS && filesets[l].size == 128);
  escseq = ((contcs != 0 || conunimode != 0) && small && l != FC_USASCII) || apcstatus || termprint;
  apcactive = 0;
  apclength = 0;
  apcheld = 0;
  inesc[0] = inesc[1] = 0;
  sosi_in = sosi_out = 0;
  kmptr = nullptr;
  autoexitreset();

  contelnet = ttspeakstelnet();
  conechoes = contelnet && tnremoteecho && tnopt(TELOPT_ECHO).me_on;
  if (ttyfd >= 0) {
    what = W_CONNECT;
    conactive = 1;
  }
  while (conactive) {
    if (ttyfd < 0) {  // closed under us (a Telnet LOGOUT, a failed read)
      linegone("\r\nCommunications disconnect ", 0);
      break;
    }
    int peek = ttpeek();
    int kbready = 0, lnready = 0;
    struct pollfd p[3];
    int np = 0, ikb = -1, iln = -1;
    if (obc == 0 && !kmptr) {
      ikb = np;
      p[np++] = {0, POLLIN, 0};
    }
    short lev = POLLPRI;
    if (ibc == 0 && peek == 0) lev |= POLLIN;
    if (obc != 0) lev |= POLLOUT;
    iln = np;
    p[np++] = {ttpipe ? ttpiperfd : ttyfd, lev, 0};
    int now = kmptr || ibc > 0 || peek > 0;  // work waiting: only look
    int x = xbpollv(p, np, now ? 0 : -1);
    if (x < 0) {
      if (errno != EINTR) xbpoll(-1, 0, 1000);
      continue;
    }
    if (ikb >= 0) kbready = (p[ikb].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    lnready = (p[iln].revents & (POLLIN | POLLPRI | POLLHUP | POLLERR)) != 0;
    if (x == 0 && !now) continue;

    // Keyboard: a key macro goes out at most 256 keys a round, so that
    // what the far end sends back is read meanwhile.
    if (kbready || kbc > 0 || kmptr) {
      int keys = 0;
      do {
        onekey();
      } while (conactive && (kbc > 0 || kmptr) && ++keys < 256);
    }
    // Line.
    if (conactive && (lnready || ibc > 0 || ttpeek() > 0)) {
      do {
        onelinebyte();
      } while (conactive && ibc > 0);
    }
  }

  // ---- The end ----
  conoutflush();
  conres();
  if (conhangup) {
    if (network) ttclos(0);
    if (mdmhup() < 1) tthang();
  }
  if (conquit) syshooks.exitprog(0, xitsta);
  int pending = apcactive == 1 || apcactive == 2;
  if (bannermode && !pending) conprintf("(Back at %s)", myhost[0] ? myhost : "local UNIX system");
  if (!pending) conprintf("\n");
  what = 0;
  language = savedlanguage;
  if (bannermode) {
    if (apcactive == 2) conprintf("\n");
    conprintf("%s\n", sepline);
    sepshown = 1;
  } else {
    sepshown = 0;
  }
  fflush(stdout);
  return 1;
}
