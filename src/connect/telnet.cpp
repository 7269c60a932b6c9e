// Telnet: the option table with its policies, and option negotiation.
#include "connect/connect.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>

enum { IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240 };

tnoptrec tnopttab[TNOPT_COUNT];
int tnnvtnewline = 1;   // CR NUL
int tnbinnewline = 0;
int termnewline = 0;
int tn_binxfer = 0;
int tn_init = 0;

// Options 0-49 have records of their own, 138-140 records 50-52, 200
// record 53; every other option shares record 54.
int tnoptindex(int opt) {
  if (opt >= 0 && opt <= 49) return opt;
  if (opt >= 138 && opt <= 140) return 50 + opt - 138;
  if (opt == 200) return 53;
  return 54;
}

static bool knownopt(int opt) {
  return tnoptindex(opt) != 54;
}

static void inforce(tnoptrec &r) {
  r.me_pol = sstelnet ? r.srv_me_pol : r.cli_me_pol;
  r.u_pol = sstelnet ? r.srv_u_pol : r.cli_u_pol;
}

int tn_defaults(void) {
  for (auto &r : tnopttab) {
    free(r.env_request);
    memset(&r, 0, sizeof r);
  }
  struct { int opt, sm, su, cm, cu; } defs[] = {
    {0, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},      // BINARY
    {1, TN_REQUEST, TN_REFUSE, TN_REFUSE, TN_ACCEPT},     // ECHO
    {3, TN_REQUEST, TN_REQUEST, TN_ACCEPT, TN_ACCEPT},    // SUPPRESS-GO-AHEAD
    {18, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},     // LOGOUT
    {23, TN_REFUSE, TN_REFUSE, TN_REQUEST, TN_REFUSE},    // SEND-LOCATION
    {24, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},   // TERMINAL-TYPE
    {31, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},   // NAWS
    {39, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},   // NEW-ENVIRONMENT
    {TELOPT_XAMBER, TN_REQUEST, TN_REQUEST, TN_REQUEST, TN_REQUEST},
  };
  for (auto &d : defs) {
    tnoptrec &r = tnopttab[tnoptindex(d.opt)];
    r.srv_me_pol = (unsigned char)d.sm;
    r.srv_u_pol = (unsigned char)d.su;
    r.cli_me_pol = (unsigned char)d.cm;
    r.cli_u_pol = (unsigned char)d.cu;
  }
  for (int i = 0; i < TNOPT_COUNT - 1; i++) inforce(tnopttab[i]);
  return 1;
}

int tn_optreset(void) {
  for (int i = 0; i < TNOPT_COUNT - 1; i++) {
    tnoptrec &r = tnopttab[i];
    r.me_on = r.u_on = 0;
    r.pend_will = r.pend_do = r.pend_wont = r.pend_dont = r.pend_sb = 0;
    inforce(r);
    r.sb_deferred = 0;
    r.naws_width = r.naws_height = 0;
    free(r.env_request);
    r.env_request = nullptr;
    r.env_reqlen = 0;
    r.me_start = r.req_start_sent = r.req_stop_sent = r.u_start = r.sop_rcvd = 0;
  }
  return 0;
}

static bool istelnet(void) {
  return ttyfd > -1 && (network || sstelnet) &&
         (ttnproto == NP_TELNET || ttnproto == NP_NOTELNETINIT);
}

static int sendcmd(int cmd, int opt) {
  char b[3] = {(char)IAC, (char)cmd, (char)opt};
  return ttol(b, 3) == 3 ? 1 : -1;
}

int tn_sopt(int cmd, int opt) {
  if (!istelnet()) return -1;
  if (cmd < WILL || cmd > DONT) return -1;
  tnoptrec &r = tnopttab[tnoptindex(opt)];
  unsigned char *pend = cmd == WILL ? &r.pend_will : cmd == WONT ? &r.pend_wont
                        : cmd == DO ? &r.pend_do : &r.pend_dont;
  if (*pend) return 0;
  return sendcmd(cmd, opt);
}

// Sends the requests of the policies in force. Answers are taken by
// tn_doop() as they arrive with the line's input.
int tn_ini(void) {
  if (!istelnet() || ttnproto != NP_TELNET) return 0;
  if (tn_init) return 1;
  tn_optreset();
  tn_init = 1;
  for (int opt = 0; opt <= 200; opt++) {
    if (!knownopt(opt)) continue;
    tnoptrec &r = tnopttab[tnoptindex(opt)];
    if (r.me_pol >= TN_REQUEST && tn_sopt(WILL, opt) > 0) r.pend_will = 1;
    if (r.u_pol >= TN_REQUEST && tn_sopt(DO, opt) > 0) r.pend_do = 1;
  }
  return 1;
}

// A small negotiator: WILL and DO are agreed when the policy in force
// allows them, refused otherwise; subnegotiations are read and dropped.
int tn_doop(int c, int echo, int (*readc)(int timo)) {
  (void)echo;
  if (c != IAC || !readc) return -1;
  int cmd = readc(5);
  if (cmd < 0) return -2;
  if (cmd == IAC) return 3;
  if (cmd >= WILL && cmd <= DONT) {
    int opt = readc(5);
    if (opt < 0) return -2;
    tnoptrec &r = tnopttab[tnoptindex(opt)];
    bool known = knownopt(opt);
    switch (cmd) {
      case WILL:
        if (r.pend_do) { r.pend_do = 0; r.u_on = known; break; }
        if (known && r.u_pol >= TN_ACCEPT) { r.u_on = 1; sendcmd(DO, opt); }
        else sendcmd(DONT, opt);
        break;
      case WONT:
        r.pend_do = r.pend_dont = 0;
        if (r.u_on) { r.u_on = 0; sendcmd(DONT, opt); }
        break;
      case DO:
        if (r.pend_will) { r.pend_will = 0; r.me_on = known; break; }
        if (known && r.me_pol >= TN_ACCEPT) { r.me_on = 1; sendcmd(WILL, opt); }
        else sendcmd(WONT, opt);
        if (known && opt == 18) return 6;  // LOGOUT
        if (known && opt == 1 && r.me_on) return 1;   // we echo
        break;
      case DONT:
        r.pend_will = r.pend_wont = 0;
        if (r.me_on) {
          r.me_on = 0;
          sendcmd(WONT, opt);
          if (opt == 1) return 2;
        }
        break;
    }
    return 0;
  }
  if (cmd == SB) {
    int prev = 0;
    for (int n = 0; n < 4096; n++) {
      int b = readc(5);
      if (b < 0) return -2;
      if (prev == IAC && b == SE) return 0;
      prev = (prev == IAC && b == IAC) ? 0 : b;
    }
    return -1;
  }
  return 0;
}

int tn_push(void) {
  return 1;
}

// IAC SB NAWS width height IAC SE, each a 16-bit value high byte first,
// a 255 byte doubled; only when the size changed since it was last sent.
int tn_sendnaws(void) {
  if (!istelnet()) return 0;
  tnoptrec &r = tnopttab[tnoptindex(31)];
  if (!r.me_on) return 0;
  ttgwsiz();
  int w = tt_cols > 0 ? tt_cols : 80, h = tt_rows > 0 ? tt_rows : 24;
  if (w == r.naws_width && h == r.naws_height) return 0;
  char b[16];
  int n = 0;
  b[n++] = (char)IAC;
  b[n++] = (char)SB;
  b[n++] = 31;
  for (int v : {w, h}) {
    for (int byte : {(v >> 8) & 0xff, v & 0xff}) {
      b[n++] = (char)byte;
      if (byte == IAC) b[n++] = (char)IAC;
    }
  }
  b[n++] = (char)IAC;
  b[n++] = (char)SE;
  if (ttol(b, n) != n) return -1;
  r.naws_width = w;
  r.naws_height = h;
  return 0;
}

int tn_sxsb(int type) {
  if (!istelnet()) return 0;
  switch (type) {
    case XA_START: case XA_STOP: case XA_REQ_START: case XA_REQ_STOP:
    case XA_SOP: case XA_RESP_START: case XA_RESP_STOP: break;
    default: return -1;
  }
  tnoptrec &r = tnopttab[tnoptindex(TELOPT_XAMBER)];
  if (!r.me_on) return 0;
  char b[6] = {(char)IAC, (char)SB, (char)TELOPT_XAMBER, (char)type, (char)IAC, (char)SE};
  if (ttol(b, 6) != 6) return -1;
  if (type == XA_START) r.me_start = 1;
  if (type == XA_STOP) r.me_start = 0;
  return 0;
}

int tn_wait(const char *where) {
  debug(F110, "tn_wait", where, 0);
  return 0;
}

int ixs_wait(int type, int flag) {
  (void)flag;
  tnoptrec &r = tnopttab[tnoptindex(TELOPT_XAMBER)];
  if (!r.me_on && !r.u_on) return 1;
  if (type == XA_REQ_START) return r.u_start;
  if (type == XA_REQ_STOP) return !r.u_start;
  return 1;
}
