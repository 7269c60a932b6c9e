// Telnet negotiation: the requests at the start of a connection, sending
// one request, waiting for the answers while keeping the data that arrives
// meanwhile, and handing that data back to the line.
#include "connect/connect.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstring>

int tn_init = 0;
unsigned char tnwaitbuf[TNWAITBUFL];
int tnwaitcnt = 0;
int tnwaittimo = 120;
int tnwaitdots = 0;

// Index of a request in the loop counters; its opposite is index ^ 1.
static int loopslot(int cmd) {
  switch (cmd) {
    case TN_WILL: return 0;
    case TN_WONT: return 1;
    case TN_DO: return 2;
    case TN_DONT: return 3;
  }
  return -1;
}

int tn_sopt(int cmd, int opt) {
  if (!tn_istelnet()) return -1;
  if (!(cmd == TN_SAK || (cmd >= 236 && cmd <= 255))) return -1;
  int known = tnknown(opt);
  tnoptrec &r = tnopt(opt);
  if (known) {
    if ((cmd == TN_DO && r.pend_do) || (cmd == TN_WILL && r.pend_will) ||
        (cmd == TN_DONT && r.pend_dont) || (cmd == TN_WONT && r.pend_wont))
      return 0;
  }
  int slot = loopslot(cmd);
  if (tnbugloop && known && slot >= 0) {
    unsigned char *cnt = tnloopcnt[tnoptindex(opt)];
    if (cnt[slot] > 4) {
      tn_trace("TELNET negotiation loop %s %s", tncmdname(cmd), tnoptname(opt));
      return 0;
    }
    cnt[slot]++;
    cnt[slot ^ 1] = 0;
  }
  int trace = tn_tracing() && cmd != TN_SB;
  if (trace) {
    snprintf(tndbgbuf, sizeof tndbgbuf, "TELNET SENT %s %s", tncmdname(cmd), tnoptname(opt));
    debug(F100, tndbgbuf, "", 0);
  }
  char b[3] = {(char)TN_IAC, (char)cmd, (char)opt};
  int n = ttol(b, 3);
  if (trace) tn_debug(tndbgbuf);
  if (n < 3) return -1;
  if (known) {
    if (cmd == TN_DONT) r.pend_do = 0;
    if (cmd == TN_WONT) r.pend_will = 0;
    if (cmd == TN_DO) r.pend_dont = 0;
    if (cmd == TN_WILL) r.pend_wont = 0;
  }
  return 1;
}

// WILL when this side's option is off and its policy asks for it; DO the
// same for the peer. 0 on success (sent or not needed), -1 write failure;
// every request sent is counted in nsent.
static int nsent;

static int askwill(int opt) {
  tnoptrec &r = tnopt(opt);
  if (r.me_on || r.me_pol < TN_REQUEST) return 0;
  int x = tn_sopt(TN_WILL, opt);
  if (x < 0) return -1;
  if (x > 0) {
    r.pend_will = 1;
    nsent++;
  }
  return 0;
}

static int askdo(int opt) {
  tnoptrec &r = tnopt(opt);
  if (r.u_on || r.u_pol < TN_REQUEST) return 0;
  int x = tn_sopt(TN_DO, opt);
  if (x < 0) return -1;
  if (x > 0) {
    r.pend_do = 1;
    nsent++;
  }
  return 0;
}

int tn_ini(void) {
  debug(F101, "tn_ini ttnproto", "", ttnproto);
  debug(F101, "tn_ini tn_init", "", tn_init);
  if (cxnettype != NET_TCPB || tn_init) return 0;
  tn_optreset();
  switch (ttnproto) {
    case NP_LOGIN:
      tn_init = 1;
      return 0;
    case NP_NOTELNETINIT:
      ttnproto = NP_TELNET;
      tn_init = 1;
      debug(F100, "tn_ini skipping telnet negotiations", "", 0);
      return 0;
    case NP_RAWSOCKET:
      return 0;
    case NP_XAMBER:
      debug(F100, "tn_start switching from Xamber to Telnet", "", 0);
      ttnproto = NP_TELNET;
      break;
  }

  // The initial requests, in their fixed order.
  nsent = 0;
  if (sstelnet) {
    if (askdo(TELOPT_NAWS) < 0) return -1;
  } else {
    if (tt_rows < 0 || tt_cols < 0) ttgwsiz();
    if (tt_rows > 0 && tt_cols > 0 && askwill(TELOPT_NAWS) < 0) return -1;
  }
  if (askwill(TELOPT_SGA) < 0 || askdo(TELOPT_SGA) < 0) return -1;
  if (!tnecholocal && askdo(TELOPT_ECHO) < 0) return -1;
  if (askwill(TELOPT_ECHO) < 0) return -1;
  debug(F100, "tn_ini about to send WILL TTYPE if requested", "", 0);
  if (askwill(TELOPT_TTYPE) < 0) {
    debug(F100, "tn_ini tn_sopt WILL TTYPE failed", "", 0);
    return -1;
  }
  debug(F100, "tn_ini sent WILL TTYPE ok", "", 0);
  if (askdo(TELOPT_TTYPE) < 0) {
    debug(F100, "tn_ini tn_sopt DO TTYPE failed", "", 0);
    return -1;
  }
  debug(F100, "tn_ini sent DO TTYPE ok", "", 0);
  if (askwill(TELOPT_BINARY) < 0 || askdo(TELOPT_BINARY) < 0) return -1;
  if (tn_location && askwill(TELOPT_SNDLOC) < 0) return -1;
  if (askwill(TELOPT_XDISPLOC) < 0) return -1;
  if (askwill(TELOPT_NEWENV) < 0 || askdo(TELOPT_NEWENV) < 0) return -1;
  for (int opt = 0; opt <= 200; opt++) {
    if (!tnknown(opt)) continue;
    switch (opt) {
      case TELOPT_NAWS: case TELOPT_SGA: case TELOPT_ECHO: case TELOPT_TTYPE:
      case TELOPT_BINARY: case TELOPT_SNDLOC: case TELOPT_XDISPLOC:
      case TELOPT_NEWENV: case TELOPT_AUTH: case TELOPT_ENCRYPT:
      case TELOPT_STARTTLS: case TELOPT_XAMBER:
        continue;
    }
    if (askwill(opt) < 0 || askdo(opt) < 0) return -1;
  }
  if (nsent > 0 && tn_wait("pre-encrypt") < 0) {
    tn_push();
    return -1;
  }
  tn_senddeferred();

  // The Xamber option last, once the others are settled.
  nsent = 0;
  if (askdo(TELOPT_XAMBER) < 0 || askwill(TELOPT_XAMBER) < 0) return -1;
  if (nsent > 0 && tn_wait("end of telnet negotiations") < 0) {
    tn_push();
    return -1;
  }
  tn_senddeferred();
  tn_push();
  tn_init = 1;
  debug(F101, "tn_ini duplex", "", duplex);
  debug(F101, "tn_ini done, tn_init", "", tn_init);
  return 1;
}

static const char *const pendnames[5] = {"WILL", "DO", "WONT", "DONT", "SB"};

int tn_outst(int print) {
  int n = 0;
  if (tnwait) {
    for (int opt = 0; opt <= 200; opt++) {
      if (!tnknown(opt)) continue;
      const tnoptrec &r = tnopt(opt);
      const unsigned char flags[5] = {r.pend_will, r.pend_do, r.pend_wont, r.pend_dont, r.pend_sb};
      for (int i = 0; i < 5; i++) {
        if (!flags[i]) continue;
        n++;
        if (!print) return 1;
        conprintf("?Telnet waiting for response to %s %s\r\n", pendnames[i], tnoptname(opt));
        if (deblog) {
          char what[16];
          snprintf(what, sizeof what, "unanswered %s", pendnames[i]);
          debug(F111, "tn_outst", what, opt);
        }
      }
    }
  }
  const tnoptrec &xa = tnopt(TELOPT_XAMBER);
  if (n == 0 && xa.u_on && (xa.req_start_sent || xa.req_stop_sent || !xa.sop_rcvd)) {
    n++;
    if (print) conprintf("?Telnet waiting for DO %s subnegotiation\r\n", tnoptname(TELOPT_XAMBER));
  }
  return n > 0 ? 1 : 0;
}

// One second without a byte during a wait: the progress display of a
// client that is not quiet.
static void waitdot(void) {
  if (sstelnet || quiet || tnwaitdots < 0) return;
  if (tnwaitdots == 0) conprintf(" Negotiations.");
  tnwaitdots++;
  conprintf(".");
  fflush(stdout);
}

// The peer has closed the connection: it is closed on this side too, as
// CONNECT closes it when the peer leaves, so that no later wait finds it
// gone again (and says so again).
static void peergone(void) {
  if (local) tthang();
  closedby = 2;
}

// Performs one command met during a wait or a flush; 0 go on, else the
// wait's result.
static int waitcmd(void) {
  int echo = inserver ? conecho : duplex;
  int r = tn_doop(TN_IAC, echo, ttinc);
  debug(F101, "tn_wait tn_doop", "", r);
  switch (r) {
    case TNR_ECHOON:
      duplex = 1;
      if (inserver) conecho = 1;
      return 0;
    case TNR_ECHOOFF:
      duplex = 0;
      if (inserver) conecho = 0;
      return 0;
    case TNR_IAC:
      tnwaitbuf[tnwaitcnt++] = TN_IAC;
      return 0;
    case TNR_OK:
    case TNR_XAMBER:
    case TNR_LOGOUT:
      return 0;
    case -2:
      conprintf("?Connection closed by peer.\n");
      tn_debug("<Connection closed by peer>");
      peergone();
      return -2;
    case TNR_ERROR:
      conprintf("?Telnet Option negotiation error.\n");
      tn_debug("<Telnet Option negotiation error>");
      return -1;
  }
  if (r < 0) {
    tn_debug("<Unknown connection error>");
    return r;
  }
  return 0;
}

int tn_wait(const char *where) {
  debug(F110, "tn_wait waiting for", where ? where : "", 0);
  tnwaittimo = 120;
  int outst = tn_outst(0);
  if (!outst && !tnwait) return 1;
  tn_debug("<wait for outstanding negotiations>");
  // Only an answer still to come is waited for: with nothing outstanding
  // and nothing waiting there is nothing to read (a peer that answered
  // everything at once is not kept waiting a second).
  int secs = 0;
  int waiting = ttchk();
  while (tnwaitcnt < TNWAITBUFL && (waiting > 0 || (outst && waiting >= 0))) {
    int c = ttinc(1);
    if (c == -1) {
      secs++;
      waitdot();
      if (secs > tnwaittimo) {
        if (!sstelnet) {
          conprintf("\r\n?Telnet Protocol Timeout - connection closed\r\n");
          tn_debug("<telnet protocol timeout - connection closed>");
          tn_outst(1);
        }
        ttclos(0);
        closedby = 2;
        return -1;
      }
    } else if (c < -1) {
      conprintf("\r\n?Connection closed by peer.\r\n");
      tn_debug("<connection closed by peer>");
      peergone();
      return -1;
    } else if (c == TN_IAC) {
      int r = waitcmd();
      if (r < 0) return r;
    } else {
      tnwaitbuf[tnwaitcnt++] = (unsigned char)c;
    }
    outst = tn_outst(0);
    waiting = ttchk();
  }
  if (tnwaitcnt >= TNWAITBUFL) {
    tn_debug("<Telnet Wait Buffer filled>");
  } else {
    if (tnwaitdots > 0 && !sstelnet && !quiet) {
      conprintf(" (OK)\n");
      tnwaitdots = -1;
    }
    tn_debug("<no outstanding negotiations>");
  }
  return 0;
}

int tn_flui(void) {
  while (tnwaitcnt < TNWAITBUFL && ttchk() > 0) {
    int c = ttinc(1);
    if (c < 0) break;
    if (c == TN_IAC) {
      if (waitcmd() < 0) break;
    } else {
      tnwaitbuf[tnwaitcnt++] = (unsigned char)c;
    }
  }
  return 1;
}

int tn_push(void) {
  if (tnwaitcnt > 0) {
    hexdump("tn_push", (const char *)tnwaitbuf, tnwaitcnt);
    // Whatever the ring still holds came after these bytes (every reader
    // takes the ring first): they go in front of it.
    static char rest[LERINGL];
    int n = 0;
    char c;
    while (n < (int)sizeof rest && le_getchar(&c)) rest[n++] = c;
    le_puts((const char *)tnwaitbuf, tnwaitcnt);
    le_puts(rest, n);
    tnwaitcnt = 0;
  }
  tnwaittimo = 120;
  return 1;
}

void tn_senddeferred(void) {
  tnoptrec &tt = tnopt(TELOPT_TTYPE);
  if (tt.sb_deferred) {
    tt.sb_deferred = 0;
    tn_sttyp();
  }
  tnoptrec &ne = tnopt(TELOPT_NEWENV);
  if (ne.sb_deferred) {
    ne.sb_deferred = 0;
    if (ne.env_request) tn_snenv((const unsigned char *)ne.env_request, ne.env_reqlen);
    free(ne.env_request);
    ne.env_request = nullptr;
    ne.env_reqlen = 0;
  }
  tnoptrec &xd = tnopt(TELOPT_XDISPLOC);
  if (xd.sb_deferred) {
    xd.sb_deferred = 0;
    tn_sxdisploc();
  }
  tnoptrec &nw = tnopt(TELOPT_NAWS);
  if (nw.sb_deferred) {
    nw.sb_deferred = 0;
    tn_sendnaws();
  }
  tnoptrec &sl = tnopt(TELOPT_SNDLOC);
  if (sl.sb_deferred) {
    sl.sb_deferred = 0;
    tn_sndloc();
  }
}
