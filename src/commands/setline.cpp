// The SET parameters that shape the serial line and the packets: SPEED,
// PARITY, SERIAL, FLOW-CONTROL, HANDSHAKE, CONTROL-CHARACTER, REPEAT
// PREFIX, WINDOW-SIZE and BUFFERS.
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/sinit.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstring>
#include <string>

// Reads the values of one SET command, checks them and stores them in globals for the line and the
// packets. The handlers do not call one another but meet in shared state. The flow value from
// setflowctl and the parity from setparity or setserial decide which control characters
// setctlchars keeps prefixed under ALL; the window size from setwindow is used again when
// setbuffers fits the packet lengths. XON and XOFF end up prefixed under FLO_XONX whichever of the
// flow and control-character commands comes first. Handlers return 1 through ok, or a code for the
// failure.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static int ok(void) {
  success = 1;
  return 1;
}

// ---- SET SPEED ----
int setspeed(void) {
  // The fixed words of the help text take 41 characters, so the extra 64 leave room for a line
  // name of LINNAMLEN.
  char help[LINNAMLEN + 64];
  snprintf(help, sizeof help, "Transmission rate for %s in bits per second", linename);
  // Without a speed table there is nothing to match against, and -2 is returned as for a failed
  // parse.
  int y = speedtab ? cmkey(speedtab, nspeedkw, help, "", xbzzeval) : -2;
  if (y == -3) {
    conprintf("?value required\n");
    return -9;
  }
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  // The refusals wait until the command is confirmed, so the whole line has been parsed before one
  // is reported.
  if (inserver) return setdisabled();
  if (ttyfd < 0) return setrefused("?Sorry, you must SET LINE first\n");
  if (network) return setrefused("\n?Speed cannot be set for network connections\n");
  // The keyword value is a tenth of the speed: 960 means 9600. Two speeds lose their last digit
  // that way and are put right: 13 gives 130 and becomes 134, 7 gives 70 and becomes 75. ttsspd
  // still takes the tenth, y.
  long want = (long)y * 10;
  if (want == 130) want = 134;
  else if (want == 70) want = 75;
  if (ttsspd(y) < 0) {
    conprintf("?Unsupported line speed - %ld\n", want);
    return setrefused(nullptr);
  }
  // The speed is read back from the line rather than assumed. The global then holds what the line
  // reports, even when that differs from want and the command is refused.
  speed = ttgspd();
  if (speed != want) {
    conprintf("?SET SPEED fails, speed is %ld\n", speed);
    return setrefused(nullptr);
  }
  if (pflag && cmdsource() == 0) {
    // Two values need their own wording: 8880 stands for the split speed 75/1200, and 134 for
    // 134.5.
    if (speed == 8880) conprintf("%s, 75/1200 bps\n", linename);
    else if (speed == 134) conprintf("%s, 134.5 bps\n", linename);
    else conprintf("%s, %ld bps\n", linename, speed);
  }
  return ok();
}

// ---- SET PARITY, SET SERIAL ----
static const kwentry partab[] = {
  {"even", 'e', 0},
  {"hardware", 72, 0},
  {"mark", 'm', 0},
  {"none", 0, 0},
  {"odd", 'o', 0},
  {"space", 's', 0},
};
static const kwentry hwpartab[] = {
  {"even", 'e', 0},
  {"odd", 'o', 0},
};

// Hardware parity takes a second keyword, even or odd. At most one of parity and hardparity is
// nonzero afterwards, and ebqflg is on only with a software parity.
int setparity(void) {
  int y = cmkey(partab, NKW(partab), "", "none", xbzzeval);
  if (y < 0) return y;
  int hw = 0;
  if (y == 72 && (hw = cmkey(hwpartab, NKW(hwpartab), "", "even", xbzzeval)) < 0) return hw;
  int x = cmcfm();
  if (x < 0) return x;
  if (y == 72) {
    parity = 0;
    ebqflg = 0;
    hardparity = hw;
  } else {
    hardparity = 0;
    parity = y;
    ebqflg = y != 0;
  }
  return ok();
}

// The values are mere labels and do not follow the row order (8N1 is 8 but comes after 8E2);
// setserial takes the settings from the letters and digits of the name. A new row therefore needs
// a unique value and a name of the same three-character form.
static const kwentry sertab[] = {
  {"7E1", 0, 0},  {"7E2", 1, 0},  {"7M1", 2, 0},  {"7M2", 3, 0},  {"7O1", 4, 0},
  {"7O2", 5, 0},  {"7S1", 6, 0},  {"7S2", 7, 0},  {"8E1", 9, 0},  {"8E2", 10, 0},
  {"8N1", 8, 0},  {"8N2", 11, 0}, {"8O1", 12, 0}, {"8O2", 13, 0},
};

int setserial(void) {
  int y = cmkey(sertab, NKW(sertab), "Serial device character size, parity, and stop bits", "8N1", xbzzeval);
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  const char *w = nullptr;
  // cmkey returned just the number, so the name is looked up again by value.
  for (const kwentry &k : sertab)
    if (k.kwvalue == y) w = k.kwname;
  if (!w || (w[0] != '7' && w[0] != '8') || (w[2] != '1' && w[2] != '2')) return -2;
  // Setting bit 0x20 lowers an ASCII letter: 'E' (0x45) becomes 'e' (0x65). 7E1 thus gives parity
  // 'e', hardparity 0, one stop bit and mask 0x7f; 8O2 gives parity 0, hardparity 'o', two stop
  // bits and mask 0xff; 8N1 gives no parity of either kind.
  int p = w[1] | 0x20;  // the parity letter, lowered; 'n' none
  int letter = p == 'n' ? 0 : p;
  stopbits = w[2] - '0';
  if (w[0] == '8') {
    parity = 0;
    hardparity = letter;
    cmask = 0xff;
  } else {
    parity = letter;
    hardparity = 0;
    cmask = 0x7f;
  }
  return ok();
}

// ---- SET FLOW-CONTROL ----
const int FSW = 100;  // the connection-type switches, offset from the flow values
// The offset lets one parse return either a connection type or a flow value. The FLO_ values must
// stay below FSW, or setflowctl would take them for switches.
static const kwentry flowtab[] = {
  {"/direct-serial", FSW + CXT_DIRECT, 0},
  {"/modem", FSW + CXT_MODEM, 0},
  {"/remote", FSW + CXT_REMOTE, 0},
  {"/tcpip", FSW + CXT_TCPIP, 0},
  {"automatic", FLO_AUTO, KW_INVISIBLE},
  {"keep", FLO_KEEP, 0},
  {"none", FLO_NONE, 0},
  {"rts/cts", FLO_RTSC, 0},
  {"xon/xoff", FLO_XONX, 0},
};
static const kwentry flowkwtab[] = {
  {"automatic", FLO_AUTO, KW_INVISIBLE},
  {"keep", FLO_KEEP, 0},
  {"none", FLO_NONE, 0},
  {"rts/cts", FLO_RTSC, 0},
  {"xon/xoff", FLO_XONX, 0},
};

int setflowctl(void) {
  int y = cmkeyq(flowtab, NKW(flowtab),
                 "Flow control type, one of the following:\n   keep   none    rts/cts   xon/xoff\n"
                 " or connection type",
                 "", xbzzeval);
  // Both codes get one message here, which quotes the word that failed to match.
  if (y == -9 || y == -2) {
    conprintf("?No keywords or switches match: \"%s\"\n", atmbuf);
    return -9;
  }
  if (y < 0) return y;
  int x;
  if (y >= FSW) {
    int f = cmkey(flowkwtab, NKW(flowkwtab), "Flow control type", "none", xbzzeval);
    if (f < 0) return f;
    if ((x = cmcfm()) < 0) return x;
    // After a switch the value becomes the default for that connection type; the current flow
    // setting is not touched.
    flowdefs[y - FSW] = f;
    return ok();
  }
  if ((x = cmcfm()) < 0) return x;
  flow = y;
  if (y == FLO_XONX) {
    // With XON/XOFF in force these characters must not travel bare as data, or they would act as
    // flow control. 145 and 147 are 17 and 19 with the high bit set (plus 128).
    prefixtab[17] = prefixtab[19] = 1;
    prefixtab[145] = prefixtab[147] = 1;
  }
  // Naming a definite flow type also turns automatic choice off.
  autoflow = (y == FLO_AUTO);
  return ok();
}

// ---- SET HANDSHAKE ----
static const kwentry hshtab[] = {
  {"bell", 7, 0},
  {"code", 998, 0},
  {"cr", 13, 0},
  {"esc", 27, 0},
  {"lf", 10, 0},
  {"none", 999, 0},
  {"xoff", 19, 0},
  {"xon", 17, 0},
};

int sethandshake(void) {
  int y = cmkey(hshtab, NKW(hshtab), "", "none", xbzzeval);
  if (y < 0) return y;
  int x;
  if (y == 998) {
    int n = 0;
    if ((x = cmnum("ASCII value", "", 10, &n, xbzzeval)) < 0) return setnum(&n, n, x, -1);
    // 1 to 31 and 127 pass; 0 is refused, as are printable characters such as 65.
    if (n < 1 || (n > 31 && n != 127)) {
      conprintf("?Character must be in ASCII control range\n");
      return -9;
    }
    y = n;
  }
  if ((x = cmcfm()) < 0) return x;
  // With none, hshakech holds 999, which is no character, so hshake has to be tested before it is
  // used.
  hshakech = y;
  hshake = y != 999;
  return ok();
}

// ---- SET CONTROL-CHARACTER ----
static const kwentry ctltab[] = {
  {"prefixed", 1, 0},
  {"unprefixed", 0, 0},
};

static int ctlcode(int c) { return (c >= 0 && c <= 31) || (c >= 127 && c <= 159) || c == 255; }
static int ontelnet(void) { return network && ttnproto == NP_TELNET; }

// The numbers listed are marked in a copy of the prefixing table that
// replaces it once the whole list was read; ALL acts on the table at once.
int setctlchars(void) {
  int y = cmkey(ctltab, NKW(ctltab), "control-character prefixing option", "", xbzzeval);
  if (y < 0) return y;
  // An error in the middle of the list returns without touching prefixtab, since the marks go into
  // this copy. An empty list copies the table back unchanged.
  short work[256];
  memcpy(work, prefixtab, sizeof work);
  const char *help = y ? "numeric ASCII value of a control character that must be prefixed,\n"
                         "or the word ALL, or carriage return to complete the list"
                       : "numeric ASCII value of a control character that needs no prefix,\n"
                         "or the word ALL, or carriage return to complete the list";
  int given = 0;
  for (;;) {
    int n = 0;
    int x = setquietnum(help, "", &n);
    if (x == -3) break;
    if (x == -2) {
      std::string w = atmbuf ? atmbuf : "";
      // ALL counts only as the first item, and may be shortened: the comparison covers as many
      // characters as were typed, so "a" and "al" match too.
      if (given || w.empty() || strncmpc(w.c_str(), "all", (int)w.size(), 0)) {
        conprintf("?Please specify a number or the word ALL\n");
        return -9;
      }
      if ((x = cmcfm()) < 0) return x;
      if (y) prefixlevel = 0;
      for (int i = 0; i < 256; i++)
        if (ctlcode(i)) prefixtab[i] = (short)y;
      // Unprefixing everything has just cleared characters the connection still needs prefixed, so
      // these are set back to 1 afterwards.
      if (!y) {
        if (flow == FLO_XONX) {
          conprintf(" XON/XOFF characters 17, 19, 145, 147 not affected.\n");
          conprintf(" SET FLOW NONE or RTS/CTS to transmit these characters unprefixed.\n");
          prefixtab[17] = prefixtab[19] = prefixtab[145] = prefixtab[147] = 1;
        }
        if (ontelnet()) {
          conprintf(" TELNET IAC = 255, CR = 13, not affected.\n");
          prefixtab[255] = prefixtab[13] = 1;
          // With the high bit added, 127 goes out as 255, the TELNET IAC. Mark parity sets that
          // bit always; even parity sets it because 127 has seven one bits. Odd and space parity
          // leave 127 as it is.
          if (parity == 'e' || parity == 'm') prefixtab[127] = 1;
        }
      }
      return ok();
    }
    if (x < 0) return x;
    if (!ctlcode(n)) {
      conprintf("?Values allowed are: %d-31, 127-159, 255\n", 0);
      return -9;
    }
    // In a list, a character in use by the connection refuses the whole command, where ALL would
    // merely keep it prefixed.
    if (!y) {
      if (flow == FLO_XONX && (n == 17 || n == 19 || n == 145 || n == 147)) {
        conprintf("Sorry, not while Xon/Xoff is in effect.\n");
        return -9;
      }
      if (ontelnet() && (n == 13 || n == 255)) {
        conprintf("Sorry, not on a TELNET connection.\n");
        return -9;
      }
    }
    work[n] = (short)y;
    given++;
  }
  int x = cmcfm();
  if (x < 0) return x;
  memcpy(prefixtab, work, sizeof work);
  return ok();
}

// ---- SET REPEAT PREFIX ----
int setrptprefix(void) {
  int n = 0;
  int x = cmnum("ASCII value", "", 10, &n, xbzzeval);
  if ((x = setnum(&n, n, x, -1)) < 0) return x;
  // Accepts printable characters from 33 to 62 and 96 to 126. Space, the range 63 to 95 and 127
  // are refused, so '~' (126) passes and 'A' (65) does not.
  if (!((n >= 33 && n <= 62) || (n >= 96 && n <= 126))) {
    conprintf("?Illegal value for prefix character\n");
    return -9;
  }
  myrptq = n;
  return ok();
}

// ---- SET WINDOW-SIZE ----
int setwindow(int remote) {
  int n = 0, x, v = 0;
  if (protocol == PROTO_XAMBER) {
    x = cmnum("Window size for Xamber protocol, 1 to 32", "1", 10, &n, xbzzeval);
    // A number below the range is raised to its lower end before setnum sees it, so 0 becomes 1
    // here; the upper end is passed to setnum.
    if (x >= 0 && n < 1) n = 1;
    if ((x = setnum(&v, n, x, 32)) < 0) return x;
  } else if (protocol == PROTO_ZMODEM) {
    x = cmnum("Window size for ZMODEM protocol, 0 to 65535", "0", 10, &n, xbzzeval);
    if (x >= 0 && n < 0) n = 0;
    if ((x = setnum(&v, n, x, 65535)) < 0) return x;
  } else {
    x = cmnum("Window size for current protocol", "", 10, &n, xbzzeval);
    if ((x = setnum(&v, n, x, 65472)) < 0) return x;
    conprintf("?SET WINDOW does not apply to %s protocol\n", prototab[protocol].name);
  }
  // The local window is set along with the request, but the function returns before swcapr and the
  // receive packet length are touched.
  if (remote && protocol == PROTO_XAMBER) {
    wslotr = v;
    prototab[PROTO_XAMBER].window = v;
    return setremote(RSET_WINDOW, intstr(v));
  }
  wslotr = v;
  prototab[protocol].window = v;
  if (protocol == PROTO_XAMBER) {
    // One slot means no sliding window. With more, adjpkl fits the receive packet length to the
    // slot count and the buffer size, and the user is told if it changed.
    swcapr = v > 1;
    if (v > 1) {
      int m = adjpkl(urpsiz, v, bigrbsiz);
      if (m != urpsiz) {
        urpsiz = m;
        conprintf(" Adjusting receive packet-length to %d for %d window slots\n", m, v);
      }
    }
  }
  return ok();
}

// ---- SET BUFFERS ----

// One size field; 0 with *n set, or the code after a message.
static int bufsize(const char *help, const char *dflt, int *n) {
  int x = cmnum(help, dflt, 10, n, xbzzeval);
  if (x == -3) {
    conprintf("?Buffer size required\n");
    return -9;
  }
  if (x < 0) return setnum(n, *n, x, -1);
  if (*n < 0) {
    // A negative result has two causes, told apart by the text typed: a leading minus sign, or a
    // number too big that wrapped round.
    if (atmbuf && atmbuf[0] == '-') conprintf("?Negative numbers can't be used here\n");
    else conprintf("?Integer overflow, use a smaller number please\n");
    return -9;
  }
  if (*n < 80) {
    conprintf("?Too small\n");
    return -9;
  }
  return 0;
}

// The packet buffers are made anew; when that fails the old ones stay.
int setbuffers(void) {
  int s = 0, r = 0, x;
  if ((x = bufsize("Send buffer size", "", &s)) < 0) return x;
  // The send size just read is the default for the receive size, so giving one number makes both
  // the same.
  if ((x = bufsize("Receive buffer size", intstr(s), &r)) < 0) return x;
  if ((x = cmcfm()) < 0) return x;
  if (inibufs(s, r) < 0) {
    conprintf("?Memory allocation failure\n");
    success = 0;
    return -9;
  }
  // The packet lengths are fitted again after the buffers were made, using the current window
  // size: receive against bigrbsiz, send against bigsbsiz. When the send length changes, its three
  // copies are set together so that they agree.
  int m = adjpkl(urpsiz, wslotr, bigrbsiz);
  if (m != urpsiz) urpsiz = m;
  m = adjpkl(spsiz, wslotr, bigsbsiz);
  if (m != spsiz) spsiz = spmax = spsizr = m;
  return ok();
}
