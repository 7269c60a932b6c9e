// The Xamber Telnet option (47): two copies of the program tell each other
// whether their file-transfer servers run, ask each other to start or stop
// them, and tell each other their start-of-packet characters.
//
// Wire form: IAC SB 47 type IAC SE; SOP carries one more byte, the start of
// packet (a control character, never doubled).
#include "cmdparse/cmdparse.h"
#include "protocol/autodl.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/sysinit.h"

// Returns 1 when sent, 0 when the line does not speak Telnet, -1 for a bad type or a short write.
// Sending also keeps this side's record: START and RESP_START set me_start, STOP and RESP_STOP
// clear it, and requests are marked open until tn_xsbrcv() sees an answer.
int tn_sxsb(int type) {
  if (!tn_istelnet()) return 0;
  if (type < 0 || type > 9) return -1;
  tnoptrec &x = tnopt(TELOPT_XAMBER);
  switch (type) {
    case XA_START: case XA_RESP_START: x.me_start = 1; break;
    case XA_STOP: case XA_RESP_STOP: x.me_start = 0; break;
    case XA_REQ_START: x.req_start_sent = 1; break;
    case XA_REQ_STOP: x.req_stop_sent = 1; break;
  }
  unsigned char b[7] = {TN_IAC, TN_SB, TELOPT_XAMBER, (unsigned char)type, TN_IAC, TN_SE, 0};
  int n = 6;
  if (type == XA_SOP) {
    // The extra byte moves IAC SE one place along, making seven bytes. Element 0 of pktstart is
    // the one this side announces; tn_xsbrcv() stores the peer's in element 1.
    unsigned char sop = (unsigned char)pktstart[0];
    b[4] = sop;
    b[5] = TN_IAC;
    b[6] = TN_SE;
    n = 7;
    tn_trace("TELNET SENT SB XAMBER SOP %02X IAC SE", sop);
  } else {
    tn_trace("TELNET SENT SB %s %s IAC SE", tnoptname(TELOPT_XAMBER), tnsbverb(TELOPT_XAMBER, type));
  }
  return ttol((const char *)b, n) == n ? 1 : -1;
}

// len counts the type byte and the closing IAC SE, so a plain message is 3 and an SOP is 4.
// Returns TNR_XAMBER for a message acted on, 0 for one ignored.
int tn_xsbrcv(const unsigned char *sb, int len) {
  if (!sb || len < 3) return 0;
  tnoptrec &x = tnopt(TELOPT_XAMBER);
  // Bit 64 is masked out so that it cannot hide connect mode from the comparison.
  int inconnect = (what & ~64) == W_CONNECT;
  switch (sb[0]) {
    case XA_START:
      x.u_start = 1;
      return TNR_XAMBER;
    case XA_STOP:
      x.u_start = 0;
      return TNR_XAMBER;
    case XA_REQ_START:
      if (inserver) {
        cmdadl = 1;
        tn_sxsb(XA_RESP_START);
      } else if (x.me_start || (local && ((inconnect && autodl) || (!inconnect && inautodl)))) {
        tn_sxsb(XA_RESP_START);
      } else {
        tn_sxsb(XA_RESP_STOP);
      }
      return TNR_XAMBER;
    case XA_REQ_STOP:
      if (inserver || (!local && cmdadl)) {
        cmdadl = 0;
        tn_sxsb(XA_RESP_STOP);
      } else if (server && !en_fin) {
        tn_sxsb(XA_RESP_START);  // a server that may not finish goes on
      } else {
        tn_sxsb(XA_RESP_STOP);
      }
      return TNR_XAMBER;
    case XA_SOP:
      // Exactly one start character, a control character.
      if (len != 4 || sb[1] >= 32) {
        // Subtracting 3 leaves the bytes between the type and IAC SE: a len of 5 is reported as 2.
        tn_trace("TELNET RCVD SB %s SOP ignored: %d bytes", tnoptname(TELOPT_XAMBER), len - 3);
        return 0;
      }
      pktstart[1] = (char)sb[1];
      x.sop_rcvd = 1;
      return TNR_XAMBER;
    case XA_RESP_START:
    case XA_RESP_STOP:
      // The peer's state follows the answer, not the question, so a refused start leaves u_start
      // at 0. One answer closes one request, the start request first if both are open.
      x.u_start = sb[0] == XA_RESP_START;
      if (x.req_start_sent)
        x.req_start_sent = 0;
      else if (x.req_stop_sent)
        x.req_stop_sent = 0;
      return TNR_XAMBER;
  }
  return 0;
}

// Sends a request and waits; 1 means the peer ended in the wanted state or the question was passed
// over, 0 that it did not.
int ixs_wait(int type, int flag) {
  tnoptrec &x = tnopt(TELOPT_XAMBER);
  // With the option off nothing is sent, and callers go on as if the request had been granted.
  if (!x.u_on) return 1;
  if (type != XA_REQ_START && type != XA_REQ_STOP) {
    tn_push();
    return 1;
  }
  int savwait = tnwait;
  tnwait = 1;
  if (type == XA_REQ_START) {
    debug(F101, "ixs_wait XAMBER_REQ_START u_start", "", x.u_start);
  } else {
    debug(F101, "ixs_wait XAMBER_REQ_STOP u_start", "", x.u_start);
  }
  tn_sxsb(type);
  const char *where = type == XA_REQ_START ? "ixs_wait() me_ixs_req_start" : "ixs_wait() me_ixs_req_stop";
  if (flag) tnwaitcnt = 0;
  int r;
  do {
    // With flag set, a wait that ended because the count reached TNWAITBUFL is not final: the
    // count starts afresh and the wait is repeated.
    if (flag) tnwaitcnt = 0;
    r = tn_wait(where);
  } while (flag && r == 0 && tnwaitcnt >= TNWAITBUFL);
  tnwait = savwait;
  if (flag) tnwaitcnt = 0;
  // Reached with a full count only when flag is 0; the outcome is then taken as success without
  // looking at u_start.
  if (tnwaitcnt >= TNWAITBUFL) {
    tn_push();
    return 1;
  }
  tn_push();
  return type == XA_REQ_START ? x.u_start : !x.u_start;
}

// ---- Around a transfer over Telnet ----

namespace {
// What tn_xferbegin did, for tn_xferend to undo.
int xfbinhandled = 0, xfuwas = 0, xfmewas = 0, xfsentstop = 0;
}  // namespace

// Returns 0 only when the peer's server did not start and letter is not 's'; otherwise the
// transfer may go on.
int tn_xferbegin(int letter) {
  tnoptrec *xo = &tnopttab[tnoptindex(TELOPT_XAMBER)];
  tnoptrec *bo = &tnopttab[tnoptindex(TELOPT_BINARY)];
  xfbinhandled = xfuwas = xfmewas = xfsentstop = 0;
  if (tn_binxfer && !sstelnet && !inserver) {
    xfbinhandled = 1;
    // Saved before any request goes out, since the negotiation can change both flags and
    // tn_xferend() needs the earlier values.
    xfuwas = bo->u_on;
    xfmewas = bo->me_on;
    // Each direction is asked for on its own, 253 being DO and 251 WILL, and one wait below serves
    // both.
    if (!xfuwas && bo->u_pol != TN_REFUSE) {
      tn_sopt(253, TELOPT_BINARY);
      bo->pend_do = 1;
    }
    if (!xfmewas && bo->me_pol != TN_REFUSE) {
      tn_sopt(251, TELOPT_BINARY);
      bo->pend_will = 1;
    }
    if (!xfuwas || !xfmewas) tn_wait("proto set binary mode");
  }
  if (letter == 'x' || letter == 'v') {
    if (!inserver && xo->u_on && xo->u_start) ixs_wait(XA_REQ_STOP, 0);
    if (xo->me_on && !xo->me_start) {
      tn_sxsb(XA_START);
      xo->me_start = 1;
    }
  } else {
    // This side's server is declared stopped before the peer's is asked to start, so the two are
    // not both announced as running.
    if (xo->me_on && xo->me_start) {
      tn_sxsb(XA_STOP);
      xo->me_start = 0;
      xfsentstop = 1;
    }
    if (xo->u_on && !xo->u_start) {
      if (ixs_wait(XA_REQ_START, 0) == 0 && letter != 's') return 0;
    }
  }
  return 1;
}

void tn_xferend(void) {
  tnoptrec *xo = &tnopttab[tnoptindex(TELOPT_XAMBER)];
  tnoptrec *bo = &tnopttab[tnoptindex(TELOPT_BINARY)];
  if (xo->me_on && xo->me_start && !xfsentstop) {
    tn_sxsb(XA_STOP);
    xo->me_start = 0;
  }
  if (xfbinhandled) {
    int sent = 0;
    // Only a direction that was off before and is on now is turned back, with DONT (254) or WONT
    // (252). If the peer refused binary, there is nothing to undo and no wait.
    if (!xfuwas && bo->u_on) {
      tn_sopt(254, TELOPT_BINARY);
      bo->pend_dont = 1;
      sent = 1;
    }
    if (!xfmewas && bo->me_on) {
      tn_sopt(252, TELOPT_BINARY);
      bo->pend_wont = 1;
      sent = 1;
    }
    if (sent) tn_wait("proto reset binary mode");
  }
}
