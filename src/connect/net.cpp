// TCP connections: opening and closing, socket options, the peer's name
// and this host's address.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/line.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

int ttnproto = NP_TELNET;
int sokeepalive = 1, solinger_on = 0, solinger_time = 0, sodontroute = 0;
int sosndbuf = 0, sorcvbuf = 0;
unsigned long peeripnum = 0;
char myipaddr[20] = "";

kwentry nettypetab[] = {
  {"command", NET_CMD, KW_INVISIBLE},
  {"pipe", NET_CMD, 0},
  {"pseudoterminal", NET_PTY, 0},
  {"pty", NET_PTY, KW_INVISIBLE},
  {"tcp/ip", NET_TCPB, 0},
};
int nnettypes = (int)(sizeof(nettypetab) / sizeof(nettypetab[0]));

// Outgoing TCP connections are not built yet.
int netopen(const char *, int *, int) {
  return -1;
}

static int netclosing = 0;

int netclos(void) {
  if (netclosing || ttyfd < 0) return 0;
  netclosing = 1;
  tn_push();
  tn_optreset();
  int x = close(ttyfd);
  ttyfd = -1;
  wasclosed = 1;
  tn_init = 0;
  tcp_incoming = 0;
  peeripnum = 0;
  netclosing = 0;
  return x;
}

int netflui(void) {
  if (ttyfd < 0) return -1;
  char buf[512];
  struct pollfd p = {ttyfd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    if (read(ttyfd, buf, sizeof buf) <= 0) break;
  }
  return 0;
}

int net_sendbreak(void) {
  if (ttyfd < 0 || !network || ttnproto != NP_TELNET) return 0;
  static const char brk[2] = {(char)255, (char)243};
  return ttol(brk, 2) == 2 ? 1 : -1;
}

// Each socket option is recorded even when no socket is open, so that it
// applies to the next connection.
static int setopt(int level, int name, const void *val, socklen_t len) {
  if (ttyfd < 0 || !network) return 0;
  return setsockopt(ttyfd, level, name, val, len) < 0 ? -1 : 1;
}

int keepalive(int on) {
  sokeepalive = on;
  int v = on ? 1 : 0;
  return setopt(SOL_SOCKET, SO_KEEPALIVE, &v, sizeof v);
}

int xb_linger(int on, int timo) {
  solinger_on = on;
  solinger_time = timo;
  struct linger l;
  l.l_onoff = on ? 1 : 0;
  l.l_linger = timo;
  return setopt(SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

int dontroute(int on) {
  sodontroute = on;
  int v = on ? 1 : 0;
  return setopt(SOL_SOCKET, SO_DONTROUTE, &v, sizeof v);
}

int sendbuf(int size) {
  sosndbuf = size;
  if (size <= 0) return 0;
  return setopt(SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

int recvbuf(int size) {
  sorcvbuf = size;
  if (size <= 0) return 0;
  return setopt(SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

char *xbgetpeer(void) {
  static char name[1025];
  if (ttyfd < 0) return nullptr;
  struct sockaddr_storage ss;
  socklen_t len = sizeof ss;
  if (getpeername(ttyfd, (struct sockaddr *)&ss, &len) < 0) return nullptr;
  if (ss.ss_family == AF_INET)
    peeripnum = ntohl(((struct sockaddr_in *)&ss)->sin_addr.s_addr);
  if (getnameinfo((struct sockaddr *)&ss, len, name, sizeof name, nullptr, 0, 0) == 0)
    return name;
  if (getnameinfo((struct sockaddr *)&ss, len, name, sizeof name, nullptr, 0, NI_NUMERICHOST) == 0)
    return name;
  return nullptr;
}

int getlocalipaddr(void) {
  char host[256];
  if (gethostname(host, sizeof host) < 0) return -1;
  host[sizeof host - 1] = '\0';
  struct addrinfo hints, *res = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return -1;
  const char *found = nullptr;
  char buf[INET_ADDRSTRLEN];
  for (struct addrinfo *a = res; a; a = a->ai_next) {
    auto *sin = (struct sockaddr_in *)a->ai_addr;
    if (!inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf)) continue;
    found = buf;
    if (strncmp(buf, "127.", 4) != 0) break;  // prefer a real interface
  }
  if (found) strcopyn(myipaddr, found, (int)sizeof(myipaddr));
  freeaddrinfo(res);
  return found ? 0 : -1;
}
