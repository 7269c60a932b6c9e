// TCP connections without the command layer: URL user names, the protocol
// a service implies, the SRV answer reader on hand-made answers, socket
// options, BREAK and draining on a loopback connection, and the refusals of
// the connection commands. SrvLive runs only inside the namespace that
// tests/e2e/net_srv.sh makes, with a DNS server of its own.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "connect/connect.h"
#include "interp/interp.h"
#include "sys/line.h"

TEST(NetNames, UrlUserTakenOut) {
  struct Case {
    const char *in, *out, *user;
    int taken;
  } cases[] = {
      {"telnet://bob:secret@h.example:2323/", "telnet://h.example:2323/", "bob", 1},
      {"telnet://bob@h.example", "telnet://h.example", "bob", 1},
      {"rlogin://carol:pw@10.1.2.3", "rlogin://10.1.2.3", "carol", 1},
      {"telnet://a:b@c@h.example:23", "telnet://h.example:23", "a", 1},  // the last "@" ends it
      {"telnet://h.example:2323/", "telnet://h.example:2323/", "", 0},
      {"www:8080", "www:8080", "", 0},        // a host and a port
      {"ftp:telnet", "ftp:telnet", "", 0},    // a host and a service
      {"host.example:bob@x", "host.example:bob@x", "", 0},  // no scheme
      {"plainhost", "plainhost", "", 0},
  };
  for (const Case &c : cases) {
    char buf[256], user[64] = "";
    strcpy(buf, c.in);
    EXPECT_EQ(netstripuser(buf, user, sizeof user), c.taken) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
    EXPECT_STREQ(user, c.user) << c.in;
  }
}

TEST(NetNames, ProtocolByService) {
  struct Case {
    const char *svc;
    int proto;
  } cases[] = {
      {"23", NP_TELNET}, {"80", NP_RAWSOCKET}, {"513", NP_LOGIN}, {"1649", NP_XAMBER},
      {"2323", NP_NOTELNETINIT}, {"telnet", NP_TELNET}, {"http", NP_RAWSOCKET},
      {"login", NP_LOGIN}, {"xamber", NP_XAMBER}, {"Telnet", NP_NOTELNETINIT},
      {"smtp", NP_NOTELNETINIT}, {"", NP_NOTELNETINIT},
  };
  int saved = ttnproto;
  for (const Case &c : cases) {
    ttnproto = NP_AUTO;
    net_svcproto(c.svc);
    EXPECT_EQ(ttnproto, c.proto) << c.svc;
  }
  ttnproto = saved;
}

// ---- SRV answers made by hand ----

namespace {
struct Answer {
  std::vector<unsigned char> b;
  void u16(int v) {
    b.push_back((unsigned char)(v >> 8));
    b.push_back((unsigned char)v);
  }
  void name(const char *n) {
    while (*n) {
      const char *dot = strchr(n, '.');
      size_t len = dot ? (size_t)(dot - n) : strlen(n);
      b.push_back((unsigned char)len);
      b.insert(b.end(), n, n + len);
      n += len;
      if (*n == '.') n++;
    }
    b.push_back(0);
  }
  explicit Answer(int answers) {
    u16(0x1234);
    u16(0x8180);
    u16(1);
    u16(answers);
    u16(0);
    u16(0);
    name("_telnet._tcp.example.test");
    u16(33);
    u16(1);
  }
  // One answer record; the owner is a pointer to the question's name.
  void record(int type, int prio, int port, const char *target) {
    u16(0xc00c);
    u16(type);
    u16(1);
    u16(0);
    u16(300);
    size_t lenat = b.size();
    u16(0);
    size_t start = b.size();
    if (type == 33) {
      u16(prio);
      u16(5);
      u16(port);
      name(target);
    } else {
      b.insert(b.end(), {127, 0, 0, 9});
    }
    size_t len = b.size() - start;
    b[lenat] = (unsigned char)(len >> 8);
    b[lenat + 1] = (unsigned char)len;
  }
};

std::vector<std::string> parse(const std::vector<unsigned char> &a, int len = -1) {
  srvrec *r = nullptr;
  int n = 0;
  std::vector<std::string> out;
  if (!srv_parse(a.data(), len < 0 ? (int)a.size() : len, &r, &n)) return out;
  for (int i = 0; i < n; i++)
    out.push_back(std::to_string(r[i].priority) + " " + r[i].target + ":" + std::to_string(r[i].port));
  free(r);
  return out;
}
}  // namespace

TEST(SrvAnswers, PriorityOrder) {
  Answer a(4);
  a.record(33, 20, 2001, "far.example.test");
  a.record(1, 0, 0, "");  // an A record among them is stepped over
  a.record(33, 10, 2000, "near.example.test");
  a.record(33, 20, 2002, "other.example.test");
  std::vector<std::string> want = {"10 near.example.test:2000", "20 far.example.test:2001",
                                   "20 other.example.test:2002"};
  EXPECT_EQ(parse(a.b), want);
}

TEST(SrvAnswers, MalformedGivesNothing) {
  Answer good(2);
  good.record(33, 10, 2000, "near.example.test");
  good.record(33, 20, 2001, "far.example.test");
  ASSERT_EQ(parse(good.b).size(), 2u);
  // Cut anywhere inside the records: nothing.
  for (size_t cut = 12; cut < good.b.size(); cut += 3)
    EXPECT_TRUE(parse(good.b, (int)cut).empty()) << cut;
  // Header only, or less.
  EXPECT_TRUE(parse(good.b, 11).empty());
  // A record length past the end.
  Answer len(1);
  len.record(33, 10, 2000, "near.example.test");
  len.b[len.b.size() - 26] = 0x7f;  // the low byte of its length: 127, 25 there
  EXPECT_TRUE(parse(len.b).empty());
  // A name pointer past the end of the answer.
  Answer ptr(1);
  ptr.record(33, 10, 2000, "xy");
  ptr.b.resize(ptr.b.size() - 4);  // the target's four bytes...
  for (int byte : {0xc0, 0xff, 0, 0}) ptr.b.push_back((unsigned char)byte);  // ...a pointer beyond
  EXPECT_TRUE(parse(ptr.b).empty());
  // Two answers announced, one there.
  Answer shortn(2);
  shortn.record(33, 10, 2000, "near.example.test");
  EXPECT_TRUE(parse(shortn.b).empty());
}

TEST(SrvAnswers, LongAnswerClamped) {
  // More records than 2048 bytes hold: read as the first 2048 bytes, which
  // end inside a record.
  Answer a(120);
  for (int i = 0; i < 120; i++) a.record(33, i, 3000 + i, "a-rather-long-target-name.example.test");
  ASSERT_GT(a.b.size(), 2048u);
  EXPECT_TRUE(parse(a.b).empty());
}

// ---- Socket options ----

namespace {
// A connected loopback pair; the client end is made the line.
struct LoopLine : ::testing::Test {
  int lfd = -1, cfd = -1, afd = -1;
  int savfd, savmodem, savnet, savkind;
  void SetUp() override {
    savfd = ttyfd;
    savmodem = linemodem;
    savnet = cxnettype;
    savkind = netkind;
    lfd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(lfd, (sockaddr *)&sa, sizeof sa), 0);
    ASSERT_EQ(listen(lfd, 1), 0);
    socklen_t len = sizeof sa;
    getsockname(lfd, (sockaddr *)&sa, &len);
    cfd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(cfd, (sockaddr *)&sa, sizeof sa), 0);
    afd = accept(lfd, nullptr, nullptr);
    ttyfd = cfd;
    linemodem = -NET_TCPB;
    cxnettype = NET_TCPB;
    netkind = NET_TCPB;
  }
  void TearDown() override {
    ttyfd = savfd;
    linemodem = savmodem;
    cxnettype = savnet;
    netkind = savkind;
    for (int fd : {lfd, cfd, afd})
      if (fd >= 0) close(fd);
  }
  int get(int name) {
    int v = -1;
    socklen_t len = sizeof v;
    getsockopt(cfd, SOL_SOCKET, name, &v, &len);
    return v;
  }
};
}  // namespace

TEST_F(LoopLine, OptionsAppliedAndRecorded) {
  EXPECT_EQ(keepalive(0), 1);
  EXPECT_EQ(sokeepalive, 0);
  EXPECT_EQ(get(SO_KEEPALIVE), 0);
  EXPECT_EQ(keepalive(1), 1);
  EXPECT_EQ(get(SO_KEEPALIVE), 1);
  EXPECT_EQ(dontroute(1), 1);
  EXPECT_NE(get(SO_DONTROUTE), 0);
  dontroute(0);
  // A size of 0 only reads: the size the system uses is recorded.
  EXPECT_EQ(sendbuf(0), 1);
  EXPECT_EQ(sosndbuf, get(SO_SNDBUF));
  EXPECT_GT(sosndbuf, 0);
  EXPECT_EQ(recvbuf(-1), 1);
  EXPECT_EQ(sorcvbuf, get(SO_RCVBUF));
  EXPECT_EQ(sendbuf(65536), 1);
  EXPECT_EQ(sosndbuf, 65536);
  EXPECT_GE(get(SO_SNDBUF), 65536);
  EXPECT_EQ(xb_linger(1, 5), 1);
  linger l{};
  socklen_t len = sizeof l;
  getsockopt(cfd, SOL_SOCKET, SO_LINGER, &l, &len);
  EXPECT_EQ(l.l_onoff, 1);
  EXPECT_EQ(l.l_linger, 5);
  EXPECT_EQ(solinger_on, 1);
  EXPECT_EQ(solinger_time, 5);
  xb_linger(0, 0);
  EXPECT_EQ(no_delay(1), 0);
  sosndbuf = sorcvbuf = -1;
}

TEST_F(LoopLine, RecordedOnlyWithoutASocketLine) {
  // No line; a line that is no network line (a pipe command): the values
  // are recorded and the socket is not touched.
  for (int kind : {0, 1}) {
    if (kind == 0) ttyfd = -1;
    else ttpipe = 1;
    EXPECT_EQ(keepalive(0), 1);
    EXPECT_EQ(sokeepalive, 0);
    EXPECT_EQ(sendbuf(12345), 1);
    EXPECT_EQ(sosndbuf, 12345);
    ttpipe = 0;
    ttyfd = cfd;
  }
  EXPECT_EQ(get(SO_KEEPALIVE), 0);  // nor set here
  EXPECT_EQ(keepalive(1), 1);        // but at the next chance
  EXPECT_EQ(get(SO_KEEPALIVE), 1);
  sosndbuf = -1;
}

// ---- Refusals of the connection commands ----

TEST(ConnectRefusals, CommandsAndDisabled) {
  extern int nopush;
  int savpush = nopush, savkind = netkind, savtype = savenettype;
  struct Case {
    int cx, push, disabled;
    const char *msg, *setmsg;
  } cases[] = {
      {XXPIPE, 1, 0, "?Sorry, access to external commands is disabled\n",
       "Access to external commands is disabled"},
      {XXPTY, 1, 0, "?Sorry, access to external commands is disabled\n",
       "Access to external commands is disabled"},
      {XXTELNET, 0, 1, "?Sorry, making connections is disabled\n", "Making connections is disabled"},
  };
  for (const Case &c : cases) {
    nopush = c.push;
    connsdisabled = c.disabled;
    int kind = netkind, count = cxcount;
    success = 1;
    fflush(stdout);
    testing::internal::CaptureStdout();
    int r = doconncmd(c.cx);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.msg);
    EXPECT_EQ(r, -9) << c.cx;
    EXPECT_EQ(success, 0) << c.cx;
    EXPECT_EQ(netkind, kind) << c.cx;        // the kind of before is put back
    EXPECT_EQ(cxcount, count + 1) << c.cx;   // the attempt counts
    ASSERT_NE(setlinemsg, nullptr);
    EXPECT_STREQ(setlinemsg, c.setmsg);
  }
  nopush = savpush;
  connsdisabled = 0;
  netkind = savkind;
  savenettype = savtype;
}

// ---- Live lookups (inside net_srv.sh's namespace) ----

TEST(SrvLive, LookupAndConnect) {
  const char *p1 = getenv("XB_SRV_NEAR"), *p2 = getenv("XB_SRV_FAR");
  if (!getenv("XB_SRV_LIVE") || !p1 || !p2) GTEST_SKIP() << "needs the DNS server of net_srv.sh";
  int near = atoi(p1), far = atoi(p2);
  sockaddr_in *list = nullptr;
  int n = 0;
  ASSERT_EQ(dns_srv("example.test", "telnet", "tcp", &list, &n), 1);
  ASSERT_EQ(n, 4);
  // The priority-10 target first, with its three addresses and its port.
  std::set<std::string> first;
  char d[INET_ADDRSTRLEN];
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(ntohs(list[i].sin_port), near);
    first.insert(inet_ntop(AF_INET, &list[i].sin_addr, d, sizeof d));
  }
  EXPECT_EQ(first, (std::set<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
  EXPECT_EQ(ntohs(list[3].sin_port), far);
  EXPECT_STREQ(inet_ntop(AF_INET, &list[3].sin_addr, d, sizeof d), "127.0.0.4");
  free(list);
  list = nullptr;
  EXPECT_EQ(dns_srv("nosrv.example.test", "telnet", "tcp", &list, &n), 0);
  EXPECT_EQ(list, nullptr);

  // SET HOST through the SRV record: the connection goes to its port.
  int lfd = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons((unsigned short)near);
  ASSERT_EQ(bind(lfd, (sockaddr *)&sa, sizeof sa), 0);
  ASSERT_EQ(listen(lfd, 1), 0);
  int savsrv = srvlookup, savproto = ttnproto;
  srvlookup = 1;
  ttnproto = NP_RAWSOCKET;
  int l = 1;
  ASSERT_EQ(ttopen("example.test", &l, -NET_TCPB, 0), 0);
  sockaddr_in peer{};
  socklen_t len = sizeof peer;
  ASSERT_EQ(getpeername(ttyfd, (sockaddr *)&peer, &len), 0);
  EXPECT_EQ(ntohs(peer.sin_port), near);
  ttclos(0);
  close(lfd);
  srvlookup = savsrv;
  ttnproto = savproto;
}

TEST_F(LoopLine, BreakAndDrain) {
  int savproto = ttnproto;
  // BREAK is IAC BRK on Telnet, nothing on a raw socket.
  ttnproto = NP_RAWSOCKET;
  EXPECT_EQ(net_sendbreak(), 0);
  ttnproto = NP_TELNET;
  EXPECT_EQ(net_sendbreak(), 1);
  unsigned char b[8] = {0};
  ASSERT_EQ(read(afd, b, sizeof b), 2);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[1], 243);
  // Waiting input is dropped.
  ttnproto = NP_RAWSOCKET;
  ASSERT_EQ(write(afd, "junk to drop", 12), 12);
  for (int i = 0; i < 100 && ttchk() < 12; i++) usleep(10000);
  EXPECT_EQ(netflui(), 0);
  EXPECT_EQ(ttchk(), 0);
  ttnproto = savproto;
}

TEST(NetNames, FullNameKeepsThePort) {
  EXPECT_STREQ(xbgetfqhn("localhost:2323"), "localhost:2323");
  EXPECT_STREQ(xbgetfqhn("127.0.0.1"), "localhost");
  EXPECT_STREQ(xbgetfqhn(""), "");
}
