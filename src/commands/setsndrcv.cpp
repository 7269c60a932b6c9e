// SET SEND and SET RECEIVE: the packet parameters this side uses for the
// packets it sends and those it asks the peer to use, and what happens to
// files after a transfer in each direction. REMOTE SET RECEIVE sends the
// packet length or the timeout to the server.
#include "commands/setcmds.h"
#include "charset/charset.h"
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
#include <cstring>
#include <string>

enum {
  XYS_EOP = 5, XYS_PKL = 14, XYS_SOP = 17, XYS_NPD = 18, XYS_PDC = 19, XYS_PAU = 21,
  XYS_QTE = 24, XYS_TMO = 29, XYS_DBL = 53, XYS_PTH = 71, XYS_IGN = 88, XYS_FLT = 90,
  XYS_NSM = 96, XYS_CSS = 108, XYS_BKP = 116, XYS_MOV = 117, XYS_REN = 118
};

// control-prefix and the invisible quote share one value, so both reach the same case in
// setsendrecv.
static const kwentry srtab[] = {
  {"backup", XYS_BKP, 0},
  {"character-set-selection", XYS_CSS, 0},
  {"control-prefix", XYS_QTE, 0},
  {"double-character", XYS_DBL, 0},
  {"end-of-packet", XYS_EOP, 0},
  {"filter", XYS_FLT, 0},
  {"ignore-character", XYS_IGN, 0},
  {"move-to", XYS_MOV, 0},
  {"negotiation-string-max-length", XYS_NSM, KW_INVISIBLE},
  {"packet-length", XYS_PKL, 0},
  {"pad-character", XYS_PDC, 0},
  {"padding", XYS_NPD, 0},
  {"pathnames", XYS_PTH, 0},
  {"pause", XYS_PAU, 0},
  {"quote", XYS_QTE, KW_INVISIBLE},
  {"rename-to", XYS_REN, 0},
  {"start-of-packet", XYS_SOP, 0},
  {"timeout", XYS_TMO, 0},
};
static const kwentry rsrtab[] = {
  {"packet-length", XYS_PKL, 0},
  {"timeout", XYS_TMO, 0},
};
// ABSOLUTE and the hidden ON both give 2, OFF and the hidden NONE both give 0. The receive table
// below uses the same numbers and adds 4 for AUTO.
static const kwentry spthtab[] = {
  {"absolute", 2, 0},
  {"none", 0, KW_INVISIBLE},
  {"off", 0, 0},
  {"on", 2, KW_INVISIBLE},
  {"relative", 1, 0},
};
static const kwentry rpthtab[] = {
  {"absolute", 2, 0},
  {"auto", 4, 0},
  {"none", 0, KW_INVISIBLE},
  {"off", 0, 0},
  {"on", 2, KW_INVISIBLE},
  {"relative", 1, 0},
};
static const kwentry csstab[] = {
  {"automatic", 0, 0},
  {"manual", 1, 0},
};
static const kwentry timotab[] = {
  {"dynamic", 1, 0},
  {"fixed", 0, 0},
};
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// Informational messages are shown: typed at the keyboard, in the
// foreground and not quiet.
static int msgsshown(void) { return cmdsource() == 0 && pflag && !quiet; }

static int ok(void) {
  success = 1;
  return 1;
}

static int setsendlen(void) {
  int n = 0;
  int x = cmnum("Maximum number of characters in a packet", "90", 10, &n, xbzzeval);
  if ((x = setnum(&n, n, x, maxsndpkt)) < 0) return x;
  if (n < 10) {
    conprintf("Sorry, 10 is the minimum\n");
    return -9;
  }
  if (protocol == PROTO_XAMBER) {
    // The cap at 9024 comes before adjpkl, and the message compares against the capped number:
    // 9500 becomes 9024 without a word, and only a further change for the window slots is
    // reported.
    if (n > 9024) n = 9024;
    int m = adjpkl(n, wslotr, bigsbsiz);
    if (m != n && msgsshown())
      conprintf("Adjusting packet size to %d for %d window slots\n", m, wslotr);
    n = m;
  } else if ((protocol == PROTO_XMODEM || protocol == PROTO_XMODEMCRC) && n != 128 && n != 1024) {
    conprintf("Sorry, bad packet length for XMODEM.\n");
    conprintf("Please use 128 or 1024.\n");
    return -9;
  }
  // The length is kept twice, in the running values and in the table row of the current protocol,
  // each with its flag set to 1. Both places must be changed together.
  spsiz = spmax = spsizr = n;
  spsizf = 1;
  prototab[protocol].sndsize = n;
  prototab[protocol].sndforced = 1;
  return n;
}

static int setrecvlen(int remote) {
  int n = 0;
  int x = cmnum("Maximum number of characters in a packet", "90", 10, &n, xbzzeval);
  if ((x = setnum(&n, n, x, maxrcvpkt)) < 0) return x;
  if (protocol != PROTO_XAMBER) {
    conprintf("?Sorry, this command does not apply to %s protocol.\n", prototab[protocol].name);
    conprintf("Use SET SEND PACKET-LENGTH for XYZMODEM\n");
    return -9;
  }
  if (n < 10) {
    conprintf("Sorry, 10 is the minimum\n");
    return -9;
  }
  // The server gets the number before the 9024 cap and the window adjustment, and urpsiz and rpsiz
  // on this side stay as they were.
  if (remote) return setremote(RSET_RECV_PACKETLEN, intstr(n));
  if (n > 9024) n = 9024;
  int m = adjpkl(n, wslotr, bigrbsiz);
  if (m != n && msgsshown())
    conprintf(" Adjusting receive packet-length to %d for %d window slots\n", m, wslotr);
  urpsiz = m;
  prototab[protocol].rcvsize = m;
  // urpsiz holds the full length, rpsiz at most 94: 1000 gives 1000 and 94, while 80 gives 80 in
  // both.
  rpsiz = m > 94 ? 94 : m;
  return m;
}

static int setpktlen(int which, int remote) {
  int len = which == XYSEND ? setsendlen() : setrecvlen(remote);
  // The value from setremote goes back unchanged; running on to ok() would replace its state code
  // with 1 and mark the command done.
  if (len < 0 || (remote && which == XYRECEIVE)) return len;
  if (msgsshown() && protocol == PROTO_XAMBER) {
    if (len > 200 && bctr == 1 && reliable != 1)
      conprintf("Remember to SET BLOCK 2 or 3 for long packets.\n");
    if (speed < 1) speed = ttgspd();
  }
  return ok();
}

static int setsendtimo(void) {
  int n = 0;
  int x = cmnum("Packet timeout interval", "", 10, &n, xbzzeval);
  int given = 1;
  // Without a number the interval is 8 and stimoset becomes 0. A typed 0 is accepted and still
  // counts as given.
  if (x == -3) {
    n = 8;
    given = 0;
  } else if (x < 0) {
    return setnum(&n, n, x, -1);
  }
  if (n < 0) {
    conprintf("?Out of range - %d\n", n);
    return -9;
  }
  // DYNAMIC, the default, goes on to ask for the limits; FIXED skips them and leaves mintimo and
  // maxtimo unchanged. 15 FIXED thus sets rtimo and timint to 15 and dyntimo to 0.
  int dyn = cmkey(timotab, NKW(timotab), "", "dynamic", xbzzeval);
  if (dyn < 0) return dyn;
  int lo = 1, hi = 0;
  if (dyn) {
    if ((x = cmnum("Minimum timeout to allow", "1", 10, &lo, xbzzeval)) < 0) return setnum(&lo, lo, x, -1);
    if (lo < 1) {
      conprintf("?Out of range - %d\n", lo);
      return -9;
    }
    if ((x = cmnum("Maximum timeout to allow", "0", 10, &hi, xbzzeval)) < 0) return setnum(&hi, hi, x, -1);
  }
  if ((x = cmcfm()) < 0) return x;
  // Nothing is stored until this point, after the confirmation, so a bad limit late in the line
  // cannot leave half of the command in force.
  dyntimo = dyn;
  stimoset = given;
  rtimo = timint = n;
  if (dyn) {
    mintimo = lo;
    maxtimo = hi;
  }
  return ok();
}

// SET SEND/RECEIVE DOUBLE-CHARACTER and IGNORE-CHARACTER work on a copy of
// the table that replaces it only once the whole list was read.
static int setdblign(int bit) {
  const char *help = bit == 2 ? "Character to double" : "Character to ignore";
  // Must match dblignmap in element type and length, since both copies move sizeof work bytes.
  short work[256];
  memcpy(work, dblignmap, sizeof work);
  int given = 0;
  for (;;) {
    int n = 0;
    int x = setquietnum(help, "", &n);
    if (x == -3) break;
    if (x == -2 && !given) {
      std::string w = atmbuf ? atmbuf : "";
      // The comparison runs over the length typed, so a shorter n or no matches too. It is tried
      // only before the first number: after 65, NONE is refused.
      if (!w.empty() && !strncmpc(w.c_str(), "none", (int)w.size(), 0)) {
        if ((x = cmcfm()) < 0) return x;
        // NONE clears this bit in all 256 entries and leaves the other option's bit: an entry of 3
        // ANDed with ~2 becomes 1.
        for (int i = 0; i < 256; i++) dblignmap[i] &= (short)~bit;
        if (bit == 2) dblflag = 0;
        else ignoreflag = 0;
        return ok();
      }
    }
    if (x == -2) {
      conprintf("?Please specify a number or the word NONE\n");
      return -9;
    }
    if (x < 0) return x;
    if (n < 0 || n > 255) {
      conprintf("?Please enter a character code in range 0-255\n");
      return -9;
    }
    // Doubling is bit 2 and ignoring bit 1 of the same entry. The bit is added to what the table
    // held, so codes from earlier commands stay marked: an entry of 1 becomes 3 under
    // DOUBLE-CHARACTER.
    work[n] |= (short)bit;
    given++;
  }
  int x = cmcfm();
  if (x < 0) return x;
  memcpy(dblignmap, work, sizeof work);
  if (given) {
    if (bit == 2) dblflag = 1;
    else ignoreflag = 1;
  }
  return ok();
}

static int setfilter(int send) {
  char *s;
  int x = cmtxt(send ? "Filter program for sending files -\n use \\v(filename) to substitute filename"
                     : "Filter program for receiving files -\n use \\v(filename) to substitute filename",
                "", &s, nullptr);
  if (x < 0) return x;
  std::string t(s);
  // One outer pair of braces is removed; "{}" becomes empty and so clears the filter. The size
  // test comes first because front() and back() need a string that is not empty.
  if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
  if (send && !t.empty()) {
    bool var = false;
    // The text was read with no evaluator, so a \v is still in it to be found. Stopping at i + 1 <
    // size keeps t[i + 1] inside the string.
    for (size_t i = 0; i + 1 < t.size() && !var; i++)
      var = t[i] == '\\' && (t[i + 1] == 'v' || t[i + 1] == 'V');
    if (!var) {
      conprintf("?Filter must contain a replacement variable for filename.\n");
      return -9;
    }
  }
  makestr(send ? &sndfilter : &rcvfilter, t.empty() ? nullptr : t.c_str());
  return ok();
}

static int setmoveto(int send) {
  char *s = nullptr;
  int x = cmdirnam("Directory to move file(s) to after successful transfer", "", &s, xbzzeval);
  if (x == -3) s = nullptr;
  else if (x < 0) return x;
  std::string t(s ? s : "");
  if ((x = cmcfm()) < 0) return x;
  const char *v = t.empty() ? nullptr : t.c_str();
  if (send) {
    makestr(&send_moveto, v);
    makestr(&dfsndmoveto, v);
  } else {
    makestr(&recv_moveto, v);
    makestr(&dfrcvmoveto, v);
  }
  return ok();
}

static int setrenameto(int send) {
  char *s;
  // Read without an evaluator, unlike the directory in setmoveto, and cmtxt takes the whole rest
  // of the line, so no cmcfm follows.
  int x = cmtxt("Template to rename file(s) to after successful transfer", "", &s, nullptr);
  if (x < 0) return x;
  const char *v = *s ? s : nullptr;
  if (send) {
    makestr(&sndrenameto, v);
    makestr(&dfsndrenameto, v);
  } else {
    makestr(&recv_renameto, v);
    makestr(&dfrcvrenameto, v);
  }
  return ok();
}

int setsendrecv(int which, int remote) {
  const int send = which == XYSEND;
  int y;
  if (remote && !send) {
    y = cmkey(rsrtab, NKW(rsrtab), "Parameter for inbound packets", "", xbzzeval);
    if (y == -3) {
      conprintf("?Remote receive parameter required\n");
      return -9;
    }
  } else {
    y = cmkey(srtab, NKW(srtab), send ? "Parameter for outbound packets" : "Parameter for inbound packets",
              "", xbzzeval);
  }
  if (y < 0) return y;
  int x, n = 0;
  switch (y) {
    case XYS_EOP:
      if ((x = setcc("13", &n)) < 0) return x;
      if (n > 31) {
        conprintf("Sorry, the legal values are 0-31\n");
        return -9;
      }
      if (send) seol = n;
      else eol = n;
      return ok();
    case XYS_PKL: return setpktlen(which, remote);
    case XYS_SOP:
      x = setquietnum("Code for packet-start character", "1", &n);
      if ((x = setnum(&n, n, x, 126)) < 0) return x;
      // Entry 0 is the send side and entry 1 the receive side. The character is stored before
      // tn_sxsb runs, and that call is made when the Telnet option is on in at least one
      // direction.
      if (send) {
        pktstart[0] = (char)n;
        const tnoptrec &xo = tnopttab[tnoptindex(TELOPT_XAMBER)];
        if (xo.me_on || xo.u_on) tn_sxsb(XA_SOP);
      } else {
        pktstart[1] = (char)n;
      }
      return ok();
    case XYS_NPD:
      x = cmnum("How many padding characters for inbound packets", "0", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, 94)) < 0) return x;
      if (send) npad = n;
      else mypadn = n;
      return ok();
    case XYS_PDC:
      if ((x = setcc("0", &n)) < 0) return x;
      if (send) padch = n;
      else mypadc = n;
      return ok();
    case XYS_PAU:
      x = cmnum("Milliseconds to pause between packets", "0", 10, &n, xbzzeval);
      if ((x = setnum(&pktpause, n, x, 15000)) < 0) return x;
      return ok();
    case XYS_QTE:
      x = cmnum("ASCII value of control prefix", "", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      // Allowed are 33 to 62 and 96 to 126: 35 (#) passes, 65 (A) is refused.
      if (!((n >= 33 && n <= 62) || (n >= 96 && n <= 126))) {
        conprintf("?Illegal value for prefix character\n");
        return -9;
      }
      if (send) myctlq = n;
      else ctlq = n;
      return ok();
    case XYS_TMO:
      if (send) return setsendtimo();
      x = cmnum("Packet timeout interval", "15", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, 94)) < 0) return x;
      if (remote) return setremote(RSET_RECV_TIMEOUT, intstr(n));
      peertimo = n;
      return ok();
    case XYS_DBL: return setdblign(2);
    case XYS_IGN: return setdblign(1);
    case XYS_PTH:
      if (send) x = cmkey(spthtab, NKW(spthtab), "", "off", xbzzeval);
      else x = cmkey(rpthtab, NKW(rpthtab), "", "auto", xbzzeval);
      if (x < 0) return x;
      if ((n = cmcfm()) < 0) return n;
      // The running value and the row of the current protocol are set in one go; the rows of the
      // other protocols keep their own path settings.
      if (send) fnspath = prototab[protocol].sendpaths = x;
      else fnrpath = prototab[protocol].rcvpaths = x;
      return ok();
    case XYS_FLT: return setfilter(send);
    case XYS_NSM:
      x = cmnum("Max length for protocol init string", "-1", 10, &n, xbzzeval);
      if ((x = setnum(send ? &sprmlen : &rprmlen, n, x, -1)) < 0) return x;
      return ok();
    case XYS_CSS:
      if ((x = cmkey(csstab, NKW(csstab), "", "automatic", xbzzeval)) < 0) return x;
      if ((n = cmcfm()) < 0) return n;
      // MANUAL gives 1. For SEND that stops SET TRANSFER CHARACTER-SET from choosing the file
      // character set.
      if (send) tcs_fixed = x;
      else fcs_fixed = x;
      return ok();
    case XYS_BKP: {
      int v;
      if ((x = setonoffd(&v, "on")) < 0) return x;
      // The argument is read in both directions, but RECEIVE is then refused. sndnobackup holds
      // the inverse, so BACKUP ON stores 0.
      if (!send) {
        conprintf("?Please use SET FILE COLLISION to choose the desired action\n");
        return -9;
      }
      sndnobackup = !v;
      return ok();
    }
    case XYS_MOV: return setmoveto(send);
    case XYS_REN: return setrenameto(send);
  }
  return -2;
}
