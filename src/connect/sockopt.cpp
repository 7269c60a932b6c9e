// Socket options of the connection: keepalive, linger, dontroute and the
// buffer sizes. Each routine reads the option, sets it when it differs and
// records the value in force, so that SHOW NETWORK and the next connection
// see it; without a socket the value is only recorded. Failures go to the
// debug log only: the command that asked keeps going.
#include "connect/connect.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include <cerrno>
#include <sys/socket.h>

int sokeepalive = 1;
int solinger_on = 0, solinger_time = 0;
int sodontroute = 0;
int sosndbuf = -1, sorcvbuf = -1;

// The line is a TCP socket: one this program opened or accepted, or the
// Internet service's descriptor 0.
static bool sockline(void) {
  if (ttyfd < 0 || ttpipe || ttpty) return false;
  if (netkind != NET_TCPB && netkind != 2) return false;
  return linemodem < 0 || cxnettype == NET_TCPB;
}

// The int option name: read, compare, set, record in *setting. want < 0
// (the buffer sizes) only reads.
static int intopt(int name, int want, int *setting, const char *what) {
  if (!sockline()) {
    *setting = want;
    return 1;
  }
  int cur = 0;
  socklen_t len = sizeof cur;
  if (getsockopt(ttyfd, SOL_SOCKET, name, &cur, &len) < 0 || len != sizeof cur) {
    debug(F111, what, "can't get", errno);
    return 0;
  }
  if (want < 0) {
    *setting = cur;
    return 1;
  }
  bool boolean = (name == SO_KEEPALIVE || name == SO_DONTROUTE);
  bool same = boolean ? ((cur != 0) == (want != 0)) : cur == want;
  if (!same && setsockopt(ttyfd, SOL_SOCKET, name, &want, sizeof want) < 0) {
    debug(F111, what, "can't set", errno);
    *setting = cur;
    return 0;
  }
  *setting = want;
  return 1;
}

int keepalive(int on) {
  return intopt(SO_KEEPALIVE, on ? 1 : 0, &sokeepalive, "TCP keepalive SO_KEEPALIVE");
}

int dontroute(int on) {
  return intopt(SO_DONTROUTE, on ? 1 : 0, &sodontroute, "TCP dontroute SO_DONTROUTE");
}

int sendbuf(int size) {
  if (!sockline()) {
    sosndbuf = size;
    return 1;
  }
  return intopt(SO_SNDBUF, size > 0 ? size : -1, &sosndbuf, "TCP sendbuf SO_SNDBUF");
}

int recvbuf(int size) {
  if (!sockline()) {
    sorcvbuf = size;
    return 1;
  }
  return intopt(SO_RCVBUF, size > 0 ? size : -1, &sorcvbuf, "TCP recvbuf SO_RCVBUF");
}

int xb_linger(int on, int timo) {
  if (!sockline()) {
    solinger_on = on;
    solinger_time = timo;
    return 1;
  }
  struct linger cur;
  socklen_t len = sizeof cur;
  if (getsockopt(ttyfd, SOL_SOCKET, SO_LINGER, &cur, &len) < 0 || len != sizeof cur) {
    debug(F101, "TCP linger can't get SO_LINGER", "", errno);
    return 0;
  }
  struct linger want;
  want.l_onoff = on;
  want.l_linger = timo;
  if ((cur.l_onoff != want.l_onoff || cur.l_linger != want.l_linger) &&
      setsockopt(ttyfd, SOL_SOCKET, SO_LINGER, &want, sizeof want) < 0) {
    debug(F101, "TCP linger can't set SO_LINGER", "", errno);
    solinger_on = cur.l_onoff;
    solinger_time = cur.l_linger;
    return 0;
  }
  solinger_on = on;
  solinger_time = timo;
  return 1;
}

// TCP_NODELAY is not offered.
int no_delay(int) { return 0; }
