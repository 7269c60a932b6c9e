// TCP client connections: turning a name into a host and a port, finding
// the address, connecting (from a reserved local port for rlogin), starting
// Telnet or rlogin on the new socket; closing it, discarding its input,
// BREAK, and the peer's and this host's names and addresses.
//
// Once open the socket is the line: every byte goes through the line layer
// on ttyfd. Waits go through xbpoll, so an interrupt always gets through.
#include "connect/connect.h"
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
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

char namecopy[100] = "";
char hostipstr[20] = "";
unsigned long myipbin = 0;
unsigned long peeripnum = 0;
int srvlookup = 0;
int revdnsmode = 2;
char *bindaddr = nullptr;

kwentry nettypetab[] = {
  {"command", NET_CMD, KW_INVISIBLE},
  {"pipe", NET_CMD, 0},
  {"pseudoterminal", NET_PTY, 0},
  {"pty", NET_PTY, KW_INVISIBLE},
  {"tcp/ip", NET_TCPB, 0},
};
int nnettypes = (int)(sizeof(nettypetab) / sizeof(nettypetab[0]));

enum { HOSTLEN = 78, SVCLEN = 78 };

// ---- Services ----

// The ports the program knows without the services database.
static int builtinport(const char *svc) {
  if (!strcmp(svc, "xamber")) return 1649;
  if (!strcmp(svc, "telnet")) return 23;
  if (!strcmp(svc, "http")) return 80;
  if (!strcmp(svc, "login")) return 513;
  return -1;
}

// A TCP service the system or the program knows by that name.
static bool knownsvc(const char *svc) {
  if (!*svc) return false;
  return getservbyname(svc, "tcp") != nullptr || builtinport(svc) > 0;
}

static bool isnumber(const char *s) {
  if (!*s) return false;
  for (; *s; s++)
    if (*s < '0' || *s > '9') return false;
  return true;
}

void net_svcproto(const char *svc) {
  if (!svc) svc = "";
  int p = 0;
  if (*svc >= '0' && *svc <= '9') {
    switch (atoi(svc)) {
      case 23: p = NP_TELNET; break;
      case 80: p = NP_RAWSOCKET; break;
      case 513: p = NP_LOGIN; break;
      case 1649: p = NP_XAMBER; break;
    }
  } else if (!strcmp(svc, "xamber")) {
    p = NP_XAMBER;
  } else if (!strcmp(svc, "telnet")) {
    p = NP_TELNET;
  } else if (!strcmp(svc, "http")) {
    p = NP_RAWSOCKET;
  } else if (!strcmp(svc, "login")) {
    p = NP_LOGIN;
  }
  ttnproto = p;
}

// ---- Names ----

// A name taken apart: host and service, and for a URL the user name and
// where the "user[:password]@" part lies in the name.
struct NetName {
  std::string host, service, user;
  bool url = false;
  size_t authfrom = 0, authto = 0;  // [authfrom, authto) of the name, when url
};

// "host", "host:service", "host::service", or "scheme://[user[:pw]@]host[:port][/]".
// A first part is a scheme only when it names a service (or rlogin) and the
// rest begins with "//" or is neither a number nor a service: so "www:8080"
// is host www on port 8080 and "ftp:telnet" host ftp on the Telnet port.
static void netsplit(const char *name, NetName &n) {
  std::string s = name;
  size_t colon = s.find(':');
  if (colon == std::string::npos) {
    n.host = s;
    n.service = "telnet";
    return;
  }
  std::string first = s.substr(0, colon);
  size_t r = colon + 1;
  if (r < s.size() && s[r] == ':') r++;
  bool slashes = s.compare(r, 2, "//") == 0;
  while (r < s.size() && s[r] == '/') r++;
  size_t end = s.size();
  if (end > r && s[end - 1] == '/') end--;
  std::string rest = s.substr(r, end - r);
  bool scheme = (knownsvc(first.c_str()) || strncmpc(first.c_str(), "rlogin", -1, 0) == 0) &&
                (slashes || !(isnumber(rest.c_str()) || knownsvc(rest.c_str())));
  if (!scheme) {
    n.host = first;
    n.service = rest;
    return;
  }
  n.url = true;
  size_t at = rest.rfind('@');
  if (at != std::string::npos) {
    std::string auth = rest.substr(0, at);
    size_t pc = auth.find(':');
    n.user = pc == std::string::npos ? auth : auth.substr(0, pc);
    n.authfrom = r;
    n.authto = r + at + 1;
    rest.erase(0, at + 1);
  }
  size_t c2 = rest.find(':');
  if (c2 != std::string::npos) {
    n.host = rest.substr(0, c2);
    n.service = rest.substr(c2 + 1);
  } else if (knownsvc(rest.c_str())) {
    n.host = first;
    n.service = rest;
  } else {
    n.host = rest;
    n.service = strncmpc(first.c_str(), "rlogin", 6, 0) == 0 ? "login" : first;
  }
}

int netstripuser(char *name, char *user, int usize) {
  if (!name) return 0;
  NetName n;
  netsplit(name, n);
  if (!n.url || n.authto <= n.authfrom) return 0;
  if (user) strcopyn(user, n.user.c_str(), usize);
  // The text after the part moves over it; what is left behind is cleared.
  size_t len = strlen(name), cut = n.authto - n.authfrom;
  memmove(name + n.authfrom, name + n.authto, len - n.authto + 1);
  memset(name + len - cut, 0, cut);
  return 1;
}

// ---- Connecting ----

// Holds a socket until the open has succeeded, so that an interrupt or a
// failure on the way leaves no descriptor behind.
struct SockGuard {
  int fd = -1;
  ~SockGuard() {
    if (fd >= 0) {
      close(fd);
      if (ttyfd == fd) ttyfd = -1;
      wasclosed = 1;
    }
  }
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// connect() that waits at a safe point; 0, or -1 with errno.
static int netconnect(int fd, const struct sockaddr_in *sa) {
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl | O_NONBLOCK);
  int r = connect(fd, (const struct sockaddr *)sa, sizeof *sa);
  if (r < 0 && errno == EINPROGRESS) {
    for (;;) {
      int p = xbpoll(fd, POLLOUT, 1000);
      if (p > 0) break;
      if (p < 0 && errno != EINTR) {
        int e = errno;
        if (fl >= 0) fcntl(fd, F_SETFL, fl);
        errno = e;
        return -1;
      }
    }
    int err = 0;
    socklen_t el = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) < 0) err = errno;
    r = err ? -1 : 0;
    if (err) errno = err;
  }
  int e = errno;
  if (fl >= 0) fcntl(fd, F_SETFL, fl);
  errno = e;
  return r;
}

static void dotted(unsigned long addr_net, char *buf, int size) {
  struct in_addr a;
  a.s_addr = (in_addr_t)addr_net;
  char t[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &a, t, sizeof t);
  strcopyn(buf, t, size);
}

// The socket's local address into myipaddr and myipbin.
static void getmyaddr(int fd) {
  struct sockaddr_in me;
  socklen_t len = sizeof me;
  if (getsockname(fd, (struct sockaddr *)&me, &len) == 0 && me.sin_family == AF_INET) {
    myipbin = ntohl(me.sin_addr.s_addr);
    dotted(me.sin_addr.s_addr, myipaddr, (int)sizeof(myipaddr));
  }
}

// The reserved local port rlogin connects from; counts down from 1023.
static unsigned short rlogport = 1024;

// Binds fd to a reserved port for rlogin; 0, -1 after a message.
static int bindreserved(int fd) {
  struct sockaddr_in me;
  memset(&me, 0, sizeof me);
  me.sin_family = AF_INET;
  me.sin_addr.s_addr = bindaddr ? inet_addr(bindaddr) : htonl(INADDR_ANY);
  if (--rlogport <= 512) rlogport = 1023;
  for (;;) {
    me.sin_port = htons(rlogport);
    if (bind(fd, (struct sockaddr *)&me, sizeof me) == 0) return 0;
    if (errno == EADDRINUSE) {
      if (--rlogport <= 512) {
        conprintf("\nNo reserved ports available.\n");
        return -1;
      }
      continue;
    }
    int e = errno;
    conprintf("\nBind failed with errno %d  for port %d.\n", e, rlogport);
    errno = e;
    perrmsg("rlogin bind");
    return -1;
  }
}

// The addresses of host (dotted or looked up), in the order found; false
// with a message when there are none.
static bool hostaddrs(const std::string &host, std::vector<in_addr_t> &addrs, bool &byname) {
  struct in_addr a;
  byname = false;
  if (inet_aton(host.c_str(), &a)) {
    addrs.push_back(a.s_addr);
    return true;
  }
  byname = true;
  if (!quiet) conprintf(" DNS Lookup... ");
  struct addrinfo hints, *res = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
  if (rc != 0 || !res) {
    confprintf(stderr, "Can't get address for %s\n", host.c_str());
    errno = 0;
    return false;
  }
  for (struct addrinfo *p = res; p; p = p->ai_next) {
    in_addr_t x = ((struct sockaddr_in *)p->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    for (in_addr_t y : addrs) seen = seen || y == x;
    if (!seen) addrs.push_back(x);
  }
  freeaddrinfo(res);
  if (addrs.empty()) errno = 0;
  return !addrs.empty();
}

// After a successful reverse lookup the name becomes "fullname:service".
static void reverselookup(char *name, const struct sockaddr_in *sa, const std::string &svc) {
  if (!quiet) conprintf(" Reverse DNS Lookup... ");
  char full[1025] = "";
  if (getnameinfo((const struct sockaddr *)sa, sizeof *sa, full, sizeof full, nullptr, 0,
                  NI_NAMEREQD) != 0) {
    if (!quiet) conprintf("Failed.\n");
    return;
  }
  if (!quiet) conprintf("(OK)\n");
  const char *h = full[0] ? full : hostipstr[0] ? hostipstr : namecopy;
  std::string n = std::string(h) + ":" + svc;
  strcopyn(name, n.c_str(), 81);
  if (!quiet && !cxcmd) conprintf(" %s connected on port %s\n", name, svc.c_str());
}

int netopen(char *name, int *lcl, int nett) {
  hostipstr[0] = '\0';
  if (nett != NET_TCPB) return -1;
  netclos();
  strcopyn(namecopy, name, (int)sizeof(namecopy));
  if (namecopy[0] == '*') return tcpsrv_open(name, lcl, nett, 0);

  NetName nn;
  netsplit(namecopy, nn);
  std::string host = nn.host.substr(0, HOSTLEN), svc = nn.service.substr(0, SVCLEN);
  if (!nn.user.empty()) strcopyn(uidbuf, nn.user.c_str(), (int)sizeof(uidbuf));
  debug(F110, "netopen host", host.c_str(), 0);
  debug(F110, "netopen service", svc.c_str(), 0);

  // The port.
  int port = -1;
  if (svc[0] >= '0' && svc[0] <= '9') {
    port = atoi(svc.c_str());
  } else {
    if (srvlookup) {
      if (!quiet) conprintf(" DNS SRV Lookup... ");
      struct sockaddr_in *list = nullptr;
      int n = 0;
      if (dns_srv(host.c_str(), svc.c_str(), "tcp", &list, &n) && n > 0) {
        if (ttnproto == NP_AUTO) net_svcproto(svc.c_str());
        char d[20];
        dotted(list[0].sin_addr.s_addr, d, (int)sizeof d);
        host = d;
        port = ntohs(list[0].sin_port);
        svc = std::to_string(port);
      }
      free(list);
    }
    if (port < 0) {
      struct servent *se = getservbyname(svc.c_str(), "tcp");
      port = se ? ntohs((unsigned short)se->s_port) : builtinport(svc.c_str());
    }
  }
  if (port <= 0 || port > 65535) {
    confprintf(stderr, "Can't find port for service %s\n", svc.c_str());
    errno = 0;
    return -1;
  }
  if (ttnproto == NP_AUTO) net_svcproto(svc.c_str());
  if (svc == "login" && port != 513) {
    confprintf(stderr, "  Warning: login service on port %d instead of port 513\n", port);
    confprintf(stderr, "  Edit SERVICES file if RLOGIN fails to connect.\n");
  }

  // The addresses, each tried in turn.
  std::vector<in_addr_t> addrs;
  bool byname = false;
  if (!hostaddrs(host, addrs, byname)) return -1;
  size_t ai = 0;
  struct sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons((unsigned short)port);
  sa.sin_addr.s_addr = addrs[0];
  dotted(addrs[0], hostipstr, (int)sizeof(hostipstr));
  if (!quiet) conprintf(" Trying %s... ", hostipstr);

  SockGuard g;
  for (;;) {
    g.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (g.fd < 0) {
      perrmsg("TCP socket error");
      return -1;
    }
    ttyfd = g.fd;
    if (port == 513) {
      if (bindreserved(g.fd) < 0) return -1;
      ttnproto = NP_LOGIN;
    } else if (bindaddr && *bindaddr) {
      struct sockaddr_in me;
      memset(&me, 0, sizeof me);
      me.sin_family = AF_INET;
      me.sin_addr.s_addr = inet_addr(bindaddr);
      if (bind(g.fd, (struct sockaddr *)&me, sizeof me) < 0) {
        debug(F111, "netopen bind failed", bindaddr, errno);
        return -1;
      }
    }
    if (netconnect(g.fd, &sa) == 0) break;
    int err = errno;
    if (port == 513 && err == EADDRINUSE) {
      close(g.release());
      ttyfd = -1;
      continue;
    }
    if (ai + 1 < addrs.size()) {
      errno = err;
      perrmsg("");
      close(g.release());
      ttyfd = -1;
      sa.sin_addr.s_addr = addrs[++ai];
      dotted(addrs[ai], hostipstr, (int)sizeof(hostipstr));
      if (!quiet) conprintf(" Trying %s... ", hostipstr);
      continue;
    }
    close(g.release());
    ttyfd = -1;
    wasclosed = 1;
    ttnproto = NP_NOTELNETINIT;
    errno = err;
    perrmsg("Failed");
    return -1;
  }

  // Connected: the protocol follows the port.
  if (port == 23 && ttnproto != NP_RAWSOCKET) ttnproto = NP_TELNET;
  else if (port == 513) ttnproto = NP_LOGIN;
  else if (port == 1649 && ttnproto == NP_NOTELNETINIT) ttnproto = NP_XAMBER;
  cxnettype = NET_TCPB;
  int on = 1, off = 0;
  if (ttnproto == NP_LOGIN) {
    xbsignal(SIGURG, rlogoobh);
    fcntl(g.fd, F_SETOWN, getpid());
    setsockopt(g.fd, SOL_SOCKET, SO_OOBINLINE, &off, sizeof off);
  } else {
    xbsignal(SIGURG, SIG_DFL);
    setsockopt(g.fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
  }
  // A packet, or a request, that follows the acknowledgement just written
  // goes at once: held back for the peer's delayed acknowledgement, each
  // request after a text reply waited tens of milliseconds.
  setsockopt(g.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  keepalive(sokeepalive);
  xb_linger(solinger_on, solinger_time);
  sendbuf(sosndbuf);
  recvbuf(sorcvbuf);
  getmyaddr(g.fd);

  if (revdnsmode == 1 || (revdnsmode == 2 && byname))
    reverselookup(name, &sa, svc);
  else if (!quiet)
    conprintf("(OK)\n");
  dotted(sa.sin_addr.s_addr, hostipstr, (int)sizeof(hostipstr));
  g.release();

  if (ttnproto == NP_LOGIN) {
    if (rlog_ini() < 0) {
      netclos();
      return -1;
    }
  } else if (tn_ini() < 0) {
    if (ttyfd >= 0) netclos();
    return -1;
  }
  if (*lcl < 0) *lcl = 1;
  return 0;
}

// ---- Closing and draining ----

static int netclosing = 0;

int netclos(void) {
  if (ttyfd < 0 || netclosing) return 0;
  netclosing = 1;
  setlinrestore();
  tn_push();
  // Tell a Telnet peer that we are leaving (nothing on other protocols).
  if (tn_sopt(TN_DO, TELOPT_LOGOUT) > 0) tnopttab[tnoptindex(TELOPT_LOGOUT)].pend_do = 1;
  tn_optreset();
  if (ttnproto == NP_LOGIN) xbsignal(SIGURG, SIG_DFL);
  int x = close(ttyfd);
  ttyfd = -1;
  wasclosed = 1;
  tn_init = 0;
  sstelnet = 0;
  hostipstr[0] = '\0';
  tcp_incoming = 0;
  cxnettype = 0;
  netclosing = 0;
  return x;
}

// The byte reader tn_doop() is given while input is discarded.
static int fluireadc(int timo) { return ttinc(timo); }

int netflui(void) {
  if (ttyfd < 0) return 0;
  if (ttnproto == NP_TELNET) {
    int n = ttchk();
    while (n > 0) {
      int c = ttinc(1);
      if (c < 0) break;
      n--;
      if (c == TN_IAC) {
        int r = tn_doop(TN_IAC, duplex, fluireadc);
        if (r == 1) duplex = 1;
        else if (r == 2) duplex = 0;
        if (ttyfd < 0) break;
        n = ttchk();
      }
    }
  } else {
    int n = ttchk();
    while (n-- > 0)
      if (ttinc(1) < 0) break;
  }
  return 0;
}

int net_sendbreak(void) {
  if (cxnettype != NET_TCPB || ttnproto != NP_TELNET) return 0;
  static const char brk[2] = {(char)TN_IAC, (char)TN_BRK};
  if (ttol(brk, 2) != 2) return -1;
  if (tn_tracing()) tn_trace("TELNET SENT %s", tncmdname(TN_BRK));
  return 1;
}

// ---- Names and addresses ----

char *xbgetpeer(void) {
  static char name[80];
  if (ttyfd < 0) return nullptr;
  struct sockaddr_in sa;
  socklen_t len = sizeof sa;
  if (getpeername(ttyfd, (struct sockaddr *)&sa, &len) < 0 || sa.sin_family != AF_INET)
    return nullptr;
  peeripnum = ntohl(sa.sin_addr.s_addr);
  char host[1025];
  if (getnameinfo((struct sockaddr *)&sa, len, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
    dotted(sa.sin_addr.s_addr, host, (int)sizeof host);
  strcopyn(name, host, (int)sizeof name);
  return name;
}

char *xbgetfqhn(const char *hostport) {
  static char buf[256];
  strcopyn(buf, hostport ? hostport : "", (int)sizeof buf);
  char *colon = strchr(buf, ':');
  std::string port = colon ? colon : "";
  if (colon) *colon = '\0';
  struct addrinfo hints, *res = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  if (buf[0] && getaddrinfo(buf, nullptr, &hints, &res) == 0 && res) {
    char full[1025];
    if (getnameinfo(res->ai_addr, res->ai_addrlen, full, sizeof full, nullptr, 0, NI_NAMEREQD) == 0)
      strcopyn(buf, full, (int)sizeof buf);
    freeaddrinfo(res);
  }
  size_t n = strlen(buf);
  strcopyn(buf + n, port.c_str(), (int)(sizeof buf - n));
  return buf;
}

int getlocalipaddr(void) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(7);
    sa.sin_addr.s_addr = inet_addr("192.0.2.1");  // any routable address; nothing is sent
    struct sockaddr_in me;
    socklen_t len = sizeof me;
    if (connect(fd, (struct sockaddr *)&sa, sizeof sa) == 0 &&
        getsockname(fd, (struct sockaddr *)&me, &len) == 0 && me.sin_addr.s_addr != 0) {
      myipbin = ntohl(me.sin_addr.s_addr);
      dotted(me.sin_addr.s_addr, myipaddr, (int)sizeof(myipaddr));
      close(fd);
      return 0;
    }
    close(fd);
  }
  return getlocalipaddrs(myipaddr, (int)sizeof(myipaddr), 0);
}

int getlocalipaddrs(char *buf, int len, int index) {
  char host[256];
  if (!buf || len <= 0) return -1;
  if (gethostname(host, sizeof host) < 0) return -1;
  host[sizeof host - 1] = '\0';
  struct addrinfo hints, *res = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) return -1;
  buf[0] = '\0';
  int i = 0, found = -1;
  if (index >= 0 && index <= 63) {
    for (struct addrinfo *p = res; p; p = p->ai_next, i++) {
      if (i != index) continue;
      char d[20];
      dotted(((struct sockaddr_in *)p->ai_addr)->sin_addr.s_addr, d, (int)sizeof d);
      strcopyn(buf, d, len < 20 ? len : 20);
      found = 0;
      break;
    }
  }
  freeaddrinfo(res);
  return found;
}
