// Packet timeouts: a requested timeout raised so that a whole packet can
// arrive at the line speed, and the round-trip estimate that sets the read
// timeout of the next packet when dynamic timeouts are on.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "protocol/timeout.h"

#include "protocol/tlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int chktimo(int timo, int flag) {
  if (streaming) return 0;
  if (flag) return timo;
  long spd = ttgspd();
  if (spd <= 0 || network) return timo;
  long cps = spd / 10;
  if (cps == 0) return timo;
  long plen = spmax > urpsiz ? spmax : urpsiz;
  if ((long)timo * cps - ((long)timo * cps) / 10 >= plen) return timo;
  long x = plen / cps;
  long t = x + (x / 10 > 1 ? x / 10 : 2);
  return (int)(t > timo ? t : timo);
}

void rttinit(void) {
  if (timint == 0) return;
  rttcount = 0;
  rttbroken = 0;
  rttvar = 0;
  rttraw = rttavg = rttdev = (long)timint * 1000;
  for (int i = 0; i < 64; i++) rtimsend[i] = rtimrecv[i] = -1;
  rcvtimo = timint;
}

// The read timeout the round-trip estimate gives, within its bounds.
static int rtttimo(void) {
  long e = (3 * rttdev + rttavg) / 1000;
  long t = e + 1;
  if (rpackets <= 31) t = 2 * e + 4;
  else if (rpackets <= 63) t = (e + 1) / 2 + e + 2;
  if (reliable == 1 && !(server && what == W_NOTHING) && t > 0) t += 15;
  if (t < mintimo) t = mintimo;
  if (maxtimo > 0) {
    if (t > maxtimo) t = maxtimo;
  } else if (maxtimo == 0) {
    if (t > 6L * timint) t = 6L * timint;
  }
  return (int)t;
}

// Whether packet n was answered only after something was sent again: the
// packet itself resent or NAKed (its send slot counts the tries), or
// received more than once. Such an answer cannot be told from the answer
// to the first sending, and the wait before the retry is no round trip.
static int afterretry(int receiving, int n) {
  int k = sseqtbl[n];
  if (k >= 0 && s_pkt[k].pk_rtr > 0) return 1;
  if (receiving) {
    k = rseqtbl[n];
    if (k >= 0 && r_pkt[k].pk_rtr > 0) return 1;
  }
  return 0;
}

int rttbroken = 0;

int rtt(int receiving, int n) {
  int broken = rttbroken;
  rttbroken = 0;
  rcvtimo = timint;
  if (timint == 0) return 0;
  if (!dyntimo) return -1;
  if (spackets <= 3) return 0;
  if (n < 0 || n > 63) return -1;
  if (broken || afterretry(receiving, n)) {
    // No sample: the timeout stays what the estimate says.
    if (rttcount > 0) rcvtimo = rtttimo();
    debug(F101, "rtt no sample after an error, timeout", "", rcvtimo);
    return 0;
  }
  int p = n > 0 ? n - 1 : 63;
  if (rtimrecv[n] < 0 || rtimrecv[p] < 0) {
    debug(F101, receiving ? "RTT RECV ERROR" : "RTT SEND ERROR", "", n);
    return -1;
  }
  long gap = rtimrecv[n] - rtimrecv[p];
  long trip;
  if (receiving) {
    if (rtimsend[p] < 0) return -1;
    trip = rtimrecv[n] - rtimsend[p];
  } else {
    if (rtimsend[n] < 0) return -1;
    trip = rtimrecv[n] - rtimsend[n];
  }
  gap = gap > 0 ? gap * 1000 : 500;
  rttraw = trip > 0 ? trip * 1000 : 500;
  rttcount++;
  if (rttcount == 1) {
    // The first sample also sets the deviation: the start value (the whole
    // timeout) would keep the timeout near six times the packet timeout
    // for the next several packets, each loss among them costing that.
    rttavg = gap;
    rttdev = gap / 2;
  } else {
    long k = rttcount > 30 ? 30 : rttcount;
    long old = rttavg;
    rttavg += (gap - rttavg) / k;
    rttvar += ((gap - old) * (gap - old) - rttvar) / k;
    if (rttdev <= 0) rttdev = 333;
    rttdev = (rttvar / rttdev + rttdev) / 2;
  }
  if (rttcount > 30) rttcount = 30;
  static int logged = -1;  // the timeout last written to the debug log
  int t = rtttimo();
  if (t != logged) debug(F101, "rtt timeout", "", t);
  logged = t;
  rcvtimo = t;
  return 0;
}
