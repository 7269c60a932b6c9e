// Packet timeouts: a requested timeout raised so that a whole packet can
// arrive at the line speed, and the round-trip estimate that sets the read
// timeout of the next packet when dynamic timeouts are on.
#include "protocol/timeout.h"

#include "protocol/outside.h"
#include "protocol/xfer.h"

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
  rttvar = 0;
  rttraw = rttavg = rttdev = (long)timint * 1000;
  for (int i = 0; i < 64; i++) rtimsend[i] = rtimrecv[i] = -1;
  rcvtimo = timint;
}

int rtt(int receiving, int n) {
  rcvtimo = timint;
  if (timint == 0) return 0;
  if (!dyntimo) return -1;
  if (spackets <= 3) return 0;
  if (n < 0 || n > 63) return -1;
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
    rttavg = gap;
  } else {
    long k = rttcount > 30 ? 30 : rttcount;
    long old = rttavg;
    rttavg += (gap - rttavg) / k;
    rttvar += ((gap - old) * (gap - old) - rttvar) / k;
    if (rttdev <= 0) rttdev = 333;
    rttdev = (rttvar / rttdev + rttdev) / 2;
  }
  if (rttcount > 30) rttcount = 30;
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
  rcvtimo = (int)t;
  return 0;
}
