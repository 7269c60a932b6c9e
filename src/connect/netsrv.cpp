// The listening TCP server of SET HOST "*[:service]": listens on the port,
// waits for one connection, makes it the line and starts Telnet as the
// server. The listening socket stays open between connections, so that the
// next SET HOST "*" on the same port waits again without binding anew.
//
// It listens on 127.0.0.1 unless SET TCP ADDRESS names an address: a
// program left waiting for a call should not take one from the whole
// network unless told to.
#include "connect/connect.h"
#include "connect/telnet.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

unsigned short tcpsrv_port = 0;

// Drops the listener after a failure; the open fails with errno kept.
static int srvfail(void) {
  int e = errno;
  if (tcpsrfd >= 0) close(tcpsrfd);
  tcpsrfd = -1;
  tcpsrv_port = 0;
  ttyfd = -1;
  wasclosed = 1;
  errno = e;
  return -1;
}

// The port of a service name or number; -1 none.
static int srvport(const char *svc) {
  if (*svc >= '0' && *svc <= '9') return atoi(svc);
  struct servent *se = getservbyname(svc, "tcp");
  if (se) return ntohs((unsigned short)se->s_port);
  if (!strcmp(svc, "xamber")) return 1649;
  return -1;
}

int tcpsrv_open(char *name, int *lcl, int nett, int) {
  hostipstr[0] = '\0';
  if (nett != NET_TCPB) return -1;
  netclos();
  strcopyn(namecopy, name, (int)sizeof(namecopy));
  const char *colon = strchr(namecopy, ':');
  std::string svc = colon && colon[1] ? colon + 1 : "xamber";
  int port = srvport(svc.c_str());
  if (port <= 0 || port > 65535) {
    confprintf(stderr, "Cannot find port for service: %s\n", svc.c_str());
    errno = 0;
    return -1;
  }
  if (svc == "login" && port != 513) {
    confprintf(stderr, "  Warning: login service on port %d instead of port 513\n", port);
    confprintf(stderr, "  Edit SERVICES file if RLOGIN fails to connect.\n");
  }
  if (tcpsrfd >= 0 && tcpsrv_port != port) {
    close(tcpsrfd);
    tcpsrfd = -1;
  }
  if (tcpsrfd < 0) {
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons((unsigned short)port);
    sa.sin_addr.s_addr = bindaddr && *bindaddr ? inet_addr(bindaddr) : htonl(INADDR_LOOPBACK);
    tcpsrfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (tcpsrfd < 0) {
      perrmsg("TCP socket error");
      return -1;
    }
    int on = 1;
    setsockopt(tcpsrfd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    conprintf("\nBinding socket to port %d ...\n", port);
    if (bind(tcpsrfd, (struct sockaddr *)&sa, sizeof sa) < 0) {
      int e = errno;
      srvfail();
      conprintf("?Unable to bind to socket (errno = %d)\n", e);
      errno = e;
      return -1;
    }
    conprintf("Listening ...\n");
    if (listen(tcpsrfd, 15) < 0) return srvfail();
    tcpsrv_port = (unsigned short)port;
  }
  conprintf("\nWaiting to Accept a TCP/IP connection on port %d ...\n", port);
  struct sockaddr_in peer;
  socklen_t plen = sizeof peer;
  int fd;
  for (;;) {
    // An interrupt here leaves the listener as it is.
    int r = xbpoll(tcpsrfd, POLLIN, -1);
    if (r < 0 && errno != EINTR) return srvfail();
    if (r <= 0) continue;
    plen = sizeof peer;
    fd = accept4(tcpsrfd, (struct sockaddr *)&peer, &plen, SOCK_CLOEXEC);
    if (fd >= 0) break;
    if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
    return srvfail();
  }
  ttyfd = fd;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
  // As the Internet service's: the server's small writes (a Telnet
  // subnegotiation and the packet after it) go at once, not after the
  // client's delayed acknowledgement of the one before.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  cxnettype = NET_TCPB;
  keepalive(sokeepalive);
  xb_linger(solinger_on, solinger_time);
  sendbuf(sosndbuf);
  recvbuf(sorcvbuf);
  tcp_incoming = 1;
  sstelnet = 1;
  // Telnet on the Telnet port, or when the command asked for it; elsewhere
  // Telnet only once the peer speaks it.
  struct servent *te = getservbyname("telnet", "tcp");
  int telport = te ? ntohs((unsigned short)te->s_port) : 23;
  if (port == telport && ttnproto != NP_RAWSOCKET) ttnproto = NP_TELNET;
  else if (ttnproto == NP_AUTO) ttnproto = NP_NOTELNETINIT;
  struct sockaddr_in me;
  socklen_t mlen = sizeof me;
  if (getsockname(fd, (struct sockaddr *)&me, &mlen) == 0) {
    myipbin = ntohl(me.sin_addr.s_addr);
    inet_ntop(AF_INET, &me.sin_addr, myipaddr, sizeof myipaddr);
  }
  if (tn_ini() < 0 && ttchk() < 0) {
    if (ttyfd >= 0) close(ttyfd);
    ttyfd = -1;
    cxnettype = 0;
    tcp_incoming = sstelnet = 0;
    return srvfail();
  }
  if (*lcl < 0) *lcl = 1;
  inet_ntop(AF_INET, &peer.sin_addr, hostipstr, sizeof hostipstr);
  bool named = false;
  if (revdnsmode) {
    if (!quiet) conprintf(" Reverse DNS Lookup... ");
    char host[1025];
    if (getnameinfo((struct sockaddr *)&peer, plen, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0) {
      if (!quiet) conprintf("(OK)\n");
      host[77] = '\0';
      std::string n = std::string("*") + host + ":" + svc;
      strcopyn(name, n.c_str(), 81);
      if (!quiet && !cxcmd) conprintf("%s connected on port %s\n", host, svc.c_str());
      named = true;
    } else if (!quiet) {
      conprintf("Failed.\n");
    }
  } else if (!quiet) {
    conprintf("(OK)\n");
  }
  if (!named) {
    std::string n = std::string(hostipstr) + ":" + std::to_string(port);
    strcopyn(name, n.c_str(), 81);
    if (!quiet && !cxcmd) conprintf("%s connected on port %d\n", hostipstr, port);
  }
  debug(F111, "tcpsrv_open connected", name, ttyfd);
  return 0;
}
