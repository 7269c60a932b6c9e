// The Telnet command interpreter: every reader of the line that meets IAC
// hands the rest of the command to tn_doop with its own byte reader. It
// answers option requests by the policies in force, keeps the agreed state,
// reads subnegotiations and hands them to their handlers.
#include "cmdparse/cmdparse.h"
#include "protocol/autodl.h"
#include "connect/connect.h"
#include "connect/hooks.h"
#include "connect/telnet.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

unsigned char tnsbbuf[TNSBBUFL + 2];

typedef int (*tnreader)(int);

// A reader called with 0 has no limit of its own; -1 then means an outer
// limit passed or a read was interrupted. The command byte is asked for
// again a few times, never for ever (an expired outer limit or the end of
// input would give -1 at once each time).
static int readcmd(tnreader readc) {
  int c = -1;
  for (int tries = 0; tries < 5 && c == -1; tries++) c = readc(0);
  return c;
}

static void seslogdebug(int c) {
  if (seslog && seslogtype == 99) seslogchar(c);
}

// The peer refused an option we require: the connection ends.
static int required(const char *verb, int opt) {
  snprintf(tndbgbuf, sizeof tndbgbuf, "Peer refuses TELNET %s %s negotiations - terminating connection",
           verb, tnoptname(opt));
  debug(F100, tndbgbuf, "", 0);
  tn_debug(tndbgbuf);
  conprintf("%s\n", tndbgbuf);
  ttclos(0);
  closedby = 2;
  return TNR_REQUIRE;
}

static int requirecheck_u(int opt) {
  return tnopt(opt).u_pol == TN_REQUIRE ? required("DO", opt) : TNR_OK;
}

static int requirecheck_me(int opt) {
  return tnopt(opt).me_pol == TN_REQUIRE ? required("WILL", opt) : TNR_OK;
}

// Sends a request as an answer; 0 sent or suppressed, -1 write failure.
static int answer(int cmd, int opt) {
  return tn_sopt(cmd, opt) < 0 ? -1 : 0;
}

// A subnegotiation asked of us is answered now when nothing is outstanding
// or the initial negotiation is over, else held back for tn_senddeferred.
static int sendnow(void) {
  return !tn_outst(0) || tn_init;
}

static int dowill(int opt, int echo) {
  tnoptrec &r = tnopt(opt);
  if (!tnknown(opt) || r.u_pol == TN_REFUSE) {
    if (answer(TN_DONT, opt) < 0) return TNR_ERROR;
    r.pend_do = 0;
    return TNR_OK;
  }
  if (r.u_on) {
    r.pend_do = 0;
    return TNR_OK;
  }
  if (!r.pend_do && answer(TN_DO, opt) < 0) return TNR_ERROR;
  r.pend_do = 0;
  r.u_on = 1;
  switch (opt) {
    case TELOPT_BINARY: {
      if (!r.me_on && !r.pend_will && r.me_pol >= TN_REQUEST) {
        int x = tn_sopt(TN_WILL, opt);
        if (x < 0) return TNR_ERROR;
        if (x > 0) r.pend_will = 1;
      }
      return TNR_OK;
    }
    case TELOPT_ECHO:
      return echo ? TNR_ECHOOFF : TNR_OK;
    case TELOPT_TTYPE: {
      int x = tn_sbsend(TELOPT_TTYPE, TNQ_SEND, nullptr, 0);
      if (x < 0) return TNR_ERROR;
      if (x > 0) r.pend_sb = 1;
      return TNR_OK;
    }
    case TELOPT_NEWENV: {
      static const unsigned char user[5] = {TNENV_VAR, 'U', 'S', 'E', 'R'};
      int x = tn_sbsend(TELOPT_NEWENV, TNQ_SEND, user, 5);
      if (x < 0) return TNR_ERROR;
      if (x > 0) r.pend_sb = 1;
      return TNR_OK;
    }
    case TELOPT_XAMBER: {
      // Our WILL went out already when it was asked for (dodo) or is on
      // its way: once is enough, a second one is never answered.
      if (!r.me_on && tn_sxsb(XA_SOP) < 0) return TNR_ERROR;
      if (!r.me_on && !r.pend_will && r.me_pol != TN_REFUSE) {
        int x = tn_sopt(TN_WILL, opt);
        if (x < 0) return TNR_ERROR;
        if (x > 0) r.pend_will = 1;
      }
      return TNR_OK;
    }
  }
  return TNR_OK;
}

static int dowont(int opt, int echo) {
  tnoptrec &r = tnopt(opt);
  // An option that is off and not awaited, or one we do not know, gets no
  // answer: answering refusals is how two sides loop.
  if (!tnknown(opt) || (!r.u_on && !r.pend_do)) {
    r.pend_dont = r.pend_do = 0;
    return requirecheck_u(opt);
  }
  if (!r.pend_do && !r.pend_dont && answer(TN_DONT, opt) < 0) return TNR_ERROR;
  r.pend_dont = r.pend_do = r.u_on = 0;
  switch (opt) {
    case TELOPT_ECHO:
      if (!echo) return TNR_ECHOON;
      break;
    case TELOPT_NAWS:
      if (sstelnet || inserver) tn_nawsdefault();
      break;
    case TELOPT_XAMBER:
      r.u_start = r.req_start_sent = r.req_stop_sent = 0;
      break;
  }
  return requirecheck_u(opt);
}

static int dodo(int opt) {
  tnoptrec &r = tnopt(opt);
  if (!tnknown(opt) || r.me_pol == TN_REFUSE) {
    if (answer(TN_WONT, opt) < 0) return TNR_ERROR;
    r.pend_will = 0;
    return TNR_OK;
  }
  if (r.me_on) {
    r.pend_will = 0;
    return TNR_OK;
  }
  if (!r.pend_will && answer(TN_WILL, opt) < 0) return TNR_ERROR;
  r.pend_will = 0;
  r.me_on = 1;
  switch (opt) {
    case TELOPT_BINARY:
      if (!r.u_on && !r.pend_do && r.u_pol >= TN_REQUEST) {
        int x = tn_sopt(TN_DO, opt);
        if (x < 0) return TNR_ERROR;
        if (x > 0) r.pend_do = 1;
      }
      return TNR_OK;
    case TELOPT_LOGOUT:
      ttclos(0);
      closedby = 2;
      if (inserver && !local) syshooks.exitprog(0, -1);
      r.pend_will = 0;
      return TNR_LOGOUT;
    case TELOPT_SNDLOC:
      if (sendnow()) {
        if (tn_sndloc() < 0) return TNR_ERROR;
      } else {
        r.sb_deferred = 1;
      }
      return TNR_OK;
    case TELOPT_NAWS:
      tn_armwinch();
      if (sendnow()) {
        if (tn_sendnaws() < 0) return TNR_ERROR;
      } else {
        r.sb_deferred = 1;
      }
      return TNR_OK;
    case TELOPT_XAMBER: {
      debug(F101, "tn_doop what", "", what);
      debug(F101, "tn_doop server", "", server);
      debug(F101, "tn_doop autodl", "", autodl);
      debug(F101, "tn_doop inautodl", "", inautodl);
      debug(F101, "tn_doop cmdadl", "", cmdadl);
      int inconnect = (what & ~64) == W_CONNECT;
      if (server || (local && inconnect && autodl) || (local && !inconnect && inautodl) ||
          (!local && cmdadl)) {
        if (tn_sxsb(XA_START) < 0) return TNR_ERROR;
      }
      if (!r.u_on) {
        if (tn_sxsb(XA_SOP) < 0) return TNR_ERROR;
        if (!r.pend_do && r.u_pol != TN_REFUSE) {
          int x = tn_sopt(TN_DO, opt);
          if (x < 0) return TNR_ERROR;
          if (x > 0) r.pend_do = 1;
        }
      }
      return TNR_OK;
    }
  }
  return TNR_OK;
}

static int dodont(int opt) {
  tnoptrec &r = tnopt(opt);
  if (!tnknown(opt) || (!r.me_on && !r.pend_will)) {
    r.pend_will = r.pend_wont = 0;
    return requirecheck_me(opt);
  }
  if (!r.pend_will && !r.pend_wont && answer(TN_WONT, opt) < 0) return TNR_ERROR;
  r.pend_will = r.pend_wont = r.me_on = 0;
  if (opt == TELOPT_XAMBER) r.me_start = 0;
  return requirecheck_me(opt);
}

static int dosb(int opt, tnreader readc) {
  int len = 0;
  int x = tn_sb(opt, &len, readc);
  if (x <= 0) return x;
  if (!tnknown(opt)) {
    hexdump("unknown telnet subnegotiation", (const char *)tnsbbuf, len);
    return TNR_OK;
  }
  tnoptrec &r = tnopt(opt);
  if (!r.me_on && !r.u_on) {
    hexdump("telnet option not negotiated", (const char *)tnsbbuf, len);
    if (!tnbugsbwill) return TNR_OK;
    if (r.pend_will) {
      r.pend_will = 0;
      r.me_on = 1;
      tn_trace("TELNET DO %s (implied by receipt of SB - protocol error ignored)", tnoptname(opt));
    }
    if (r.pend_do) {
      r.pend_do = 0;
      r.u_on = 1;
      tn_trace("TELNET WILL %s (implied by receipt of SB - protocol error ignored)", tnoptname(opt));
    }
  }
  r.pend_sb = 0;
  switch (opt) {
    case TELOPT_SNDLOC: return tn_rcvsndloc(len);
    case TELOPT_TTYPE: return tn_rcvttype(len);
    case TELOPT_NAWS: return tn_rcvnaws(len);
    case TELOPT_XDISPLOC: return tn_rcvxdisploc(len);
    case TELOPT_NEWENV: return tn_rcvnewenv(len);
    case TELOPT_XAMBER: return tn_xsbrcv(tnsbbuf, len);
  }
  return TNR_OK;
}

int tn_doop(int c, int echo, tnreader readc) {
  if (c != TN_IAC || !readc) {
    debug(F101, "tn_doop bad call", "", c);
    return TNR_ERROR;
  }
  if (cxnettype != NET_TCPB || (ttnproto != NP_TELNET && ttnproto != NP_NOTELNETINIT))
    return TNR_OK;
  int cmd = readcmd(readc);
  if (cmd < 0) return cmd;
  if (!(cmd == TN_SAK || cmd >= 236)) {
    tn_trace("TELNET RCVD UNKNOWN (%d)", cmd);
    return TNR_OK;
  }
  if (ttnproto == NP_NOTELNETINIT) {
    ttnproto = NP_TELNET;
    debug(F100, "tn_doop discovered a Telnet command", "", 0);
  }
  seslogdebug(TN_IAC);
  seslogdebug(cmd);
  if (cmd == TN_IAC) return TNR_IAC;
  if (cmd == TN_SAK || cmd < TN_SB) {
    tn_trace("TELNET RCVD %s", tncmdname(cmd));
    if (cmd == TN_AYT && ttol("[Yes]\r\n", 7) < 7) return TNR_ERROR;
    return TNR_OK;
  }
  int opt = readc(0);
  if (opt < 0) return opt;
  seslogdebug(opt);
  if (cmd != TN_SB) tn_trace("TELNET RCVD %s %s", tncmdname(cmd), tnoptname(opt));
  switch (cmd) {
    case TN_WILL: return dowill(opt, echo);
    case TN_WONT: return dowont(opt, echo);
    case TN_DO: return dodo(opt);
    case TN_DONT: return dodont(opt);
  }
  return dosb(opt, readc);
}

// ---- Subnegotiations ----

// The trace of a received subnegotiation: the option, the verb of its
// first byte, then the data, runs of printable characters quoted.
static void sbtrace(int opt, int len, int dontend) {
  std::string t = "TELNET RCVD SB ";
  t += tnoptname(opt);
  int n = len - 2;  // without the closing IAC SE
  int i = 0;
  char hex[8];
  if (opt != TELOPT_NAWS && n > 0) {
    t += " ";
    t += tnsbverb(opt, tnsbbuf[0]);
    i = 1;
    if (opt == TELOPT_AUTH && (tnsbbuf[0] == 0 || tnsbbuf[0] == 1 || tnsbbuf[0] == 2)) {
      // IS and REPLY carry one type and modifier; SEND lists pairs.
      int pairs = tnsbbuf[0] == 1 ? n : 3;
      while (i + 1 < n && i < pairs) {
        int m = tnsbbuf[i + 1];
        t += " ";
        t += tnauthtype(tnsbbuf[i]);
        t += (m & 1) ? " SERVER_TO_CLIENT" : " CLIENT_TO_SERVER";
        t += (m & 2) ? "|MUTUAL" : "|ONE_WAY";
        if ((m & 20) == 4) t += "|ENCRYPT_USING_TELOPT";
        else if ((m & 20) == 16) t += "|ENCRYPT_AFTER_EXCHANGE";
        else if ((m & 20) == 20) t += "|ENCRYPT_RESERVED";
        t += (m & 8) ? "|INI_CRED_FWD_ON" : "|INI_CRED_FWD_OFF";
        i += 2;
      }
    } else if (opt == TELOPT_ENCRYPT && tnsbbuf[0] <= 2) {
      // SUPPORT lists types; IS and REPLY carry one.
      int last = tnsbbuf[0] == 1 ? n : 2;
      while (i < n && i < last) {
        t += " ";
        t += tnenctype(tnsbbuf[i++]);
      }
    }
  }
  bool quoted = false;
  for (; i < n; i++) {
    unsigned char b = tnsbbuf[i];
    if (b >= 32 && b < 127 && b != '"' && opt != TELOPT_NAWS) {
      if (!quoted) t += " \"";
      quoted = true;
      t += (char)b;
      continue;
    }
    if (quoted) t += "\"";
    quoted = false;
    snprintf(hex, sizeof hex, " %02X", b);
    t += hex;
  }
  if (quoted) t += "\"";
  t += dontend ? " IAC DONT" : " IAC SE";
  snprintf(tndbgbuf, sizeof tndbgbuf, "%s", t.c_str());
  debug(F100, tndbgbuf, "", 0);
  tn_debug(tndbgbuf);
}

int tn_sb(int opt, int *len, tnreader readc) {
  debug(F100, "Entering tn_sb()", "", 0);
  *len = 0;
  int n = 0, afteriac = 0, ended = 0, done = 0, dontend = 0;
  while (n < TNSBBUFL) {
    int c = readc(0);
    if (c < 0) return c;
    tnsbbuf[n++] = (unsigned char)c;
    seslogdebug(c);
    if (!afteriac) {
      if (c == TN_IAC) afteriac = 1;
      continue;
    }
    afteriac = 0;
    if (c == TN_IAC) {  // a doubled IAC is stored once
      n--;
      continue;
    }
    ended = 1;
    if (c == TN_SE) {
      done = 1;
    } else if (c == TN_DONT) {
      done = dontend = 1;
      tn_trace("TELNET Subnegotiation error - used DONT instead of SE!");
    }
    break;
  }
  debug(F100, "tn_sb end of while loop", "", 0);
  if (!done) {
    debug(F101, "TELNET Subnegotiation prematurely broken", "", opt);
    tn_trace("TELNET Subnegotiation prematurely broken");
    if (!ended) {
      // Broken off for length: the rest of it, up to its end, is dropped,
      // never taken for data.
      for (;;) {
        int c = readc(0);
        if (c < 0) return c;
        if (!afteriac) {
          if (c == TN_IAC) afteriac = 1;
          continue;
        }
        afteriac = 0;
        if (c != TN_IAC) break;
      }
    }
    return 0;
  }
  tnsbbuf[n] = 0;
  if (tn_tracing()) sbtrace(opt, n, dontend);
  *len = n;
  return 1;
}

// ---- Telnet commands in line input ----

// The line layer meets IAC in what it reads (through sys_hooks.iac).
int tt_iac(int c) {
  if (c != 255 || !ttspeakstelnet()) return 0;
  int r = tn_doop(255, duplex, ttinc);
  switch (r) {
    case 0: return 0;
    case 1: duplex = 1; return 0;
    case 2: duplex = 0; return 0;
    case 3: return 255;
    case 4: {
      // An Xamber-option subnegotiation: a server whose peer's server
      // started, or whose own was stopped, cancels; else the start of
      // packet may have changed (the peer's SOP).
      tnoptrec &x = tnopt(TELOPT_XAMBER);
      if ((x.u_start && server && !inserver) || (!x.me_start && server)) return -2;
      return 1;
    }
    case 6: return -2;   // DO LOGOUT: the Telnet layer has closed the line
    case -1: return -3;
    case -2:
      ttclos(0);
      return -3;
    case -3: return -3;  // closed (a required option was refused, or a read error)
    default: return 0;
  }
}
