// The Telnet layer on a socket pair: one end adopted as the Telnet
// connection, the other played by the test. Requests and answers are
// checked byte by byte; the peer's bytes are written ahead, since the
// layer reads them in order whenever they came.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <csignal>

extern int my_count, my_pos;

namespace {

using bytes = std::string;

TEST(TelnetTable, RecordMappingAndNames) {
  struct { int opt, rec; const char *name; } cases[] = {
    {0, 0, "BINARY"}, {47, 47, "xamber"}, {49, 49, "forward-X"},
    {138, 50, "pragma-logon"}, {139, 51, "sspi-logon"}, {140, 52, "pragma-heartbeat"},
    {200, 53, "ibm-sak"}, {50, 54, "UNKNOWN"}, {137, 54, "UNKNOWN"}, {141, 54, "UNKNOWN"},
    {199, 54, "UNKNOWN"}, {201, 54, "UNKNOWN"}, {255, 54, "UNKNOWN"},
  };
  for (auto &c : cases) {
    EXPECT_EQ(tnoptindex(c.opt), c.rec) << c.opt;
    EXPECT_STREQ(tnoptname(c.opt), c.name) << c.opt;
  }
  EXPECT_STREQ(tnoptnames[54], "unknown");
  EXPECT_STREQ(tncmdname(236), "EOF");
  EXPECT_STREQ(tncmdname(246), "AYT");
  EXPECT_STREQ(tncmdname(255), "IAC");
  EXPECT_STREQ(tncmdname(200), "SAK");
  EXPECT_STREQ(tncmdname(235), "UNKNOWN");
  EXPECT_STREQ(tnsbverb(TELOPT_XAMBER, 8), "RESP-START");
  EXPECT_STREQ(tnsbverb(TELOPT_XAMBER, 5), "UNKNOWN");
  EXPECT_STREQ(tnsbverb(TELOPT_ENCRYPT, 7), "ENC-KEYID");
  EXPECT_STREQ(tnsbverb(TELOPT_TTYPE, 1), "SEND");
  EXPECT_STREQ(tnsbverb(TELOPT_TTYPE, 2), "UNKNOWN");
  // The TELOPT keyword tables are in order and name every known option.
  for (int i = 1; i < ntnoptkw; i++)
    EXPECT_LT(strcmp(tnopttabkw[i - 1].kwname, tnopttabkw[i].kwname), 0) << tnopttabkw[i].kwname;
  for (int i = 1; i < ntncmd; i++)
    EXPECT_LT(strcmp(tncmdtab[i - 1].kwname, tncmdtab[i].kwname), 0) << tncmdtab[i].kwname;
  EXPECT_EQ(ntnoptkw, 54);
}

// Both column sets in force: the defaults table row by row.
TEST(TelnetTable, PoliciesInForceAfterReset) {
  int sav = sstelnet;
  char *savloc = tn_location;
  tn_location = strdup("Room 101");
  struct { int opt; int sm, su, cm, cu; } rows[] = {
    {0, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},
    {1, TN_REQUEST, TN_REFUSE, TN_REFUSE, TN_ACCEPT},
    {3, TN_REQUEST, TN_REQUEST, TN_ACCEPT, TN_ACCEPT},
    {18, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},
    {23, TN_REFUSE, TN_REFUSE, TN_REQUEST, TN_REFUSE},
    {24, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
    {31, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
    {39, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
    {47, TN_REQUEST, TN_REQUEST, TN_REQUEST, TN_REQUEST},
    {2, 0, 0, 0, 0}, {35, 0, 0, 0, 0}, {138, 0, 0, 0, 0}, {200, 0, 0, 0, 0}, {60, 0, 0, 0, 0},
  };
  for (int server = 0; server <= 1; server++) {
    sstelnet = server;
    tn_defaults();
    tn_optreset();
    for (auto &r : rows) {
      const tnoptrec &o = tnopt(r.opt);
      EXPECT_EQ(o.me_pol, server ? r.sm : r.cm) << r.opt << " server " << server;
      EXPECT_EQ(o.u_pol, server ? r.su : r.cu) << r.opt << " server " << server;
    }
  }
  // Without a location the client's own SEND-LOCATION column goes to
  // REFUSE, and stays so once a location is set again.
  sstelnet = 0;
  free(tn_location);
  tn_location = nullptr;
  tn_optreset();
  EXPECT_EQ(tnopt(23).cli_me_pol, TN_REFUSE);
  tn_location = strdup("Room 101");
  tn_optreset();
  EXPECT_EQ(tnopt(23).cli_me_pol, TN_REFUSE);
  EXPECT_EQ(tnopt(23).me_pol, TN_REFUSE);
  // ENVIRONMENT OFF refuses NEW-ENVIRONMENT for the connection only.
  tn_env_on = 0;
  tn_optreset();
  EXPECT_EQ(tnopt(39).me_pol, TN_REFUSE);
  EXPECT_EQ(tnopt(39).cli_me_pol, TN_REQUEST);
  tn_env_on = 1;
  free(tn_location);
  tn_location = savloc;
  sstelnet = sav;
  tn_defaults();
}

TEST(TelnetTable, DebugShowsOnlyAtCommandLevelOrConnect) {
  int savwhat = what, savdbg = tndebug;
  tndebug = 1;
  struct { int what; const char *shown; } cases[] = {
    {W_COMMAND, "<x>\r\n"}, {W_CONNECT, "<x>\r\n"}, {W_SEND, ""}, {W_RECV, ""},
  };
  for (auto &c : cases) {
    what = c.what;
    fflush(stdout);
    testing::internal::CaptureStdout();
    tn_debug("<x>");
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.shown) << c.what;
  }
  tndebug = 0;
  what = W_COMMAND;
  fflush(stdout);
  testing::internal::CaptureStdout();
  tn_debug("<x>");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  tndebug = savdbg;
  what = savwhat;
}

// One end of a socket pair adopted as the open Telnet connection.
class Tn : public ::testing::Test {
 protected:
  int sv[2] = {-1, -1};
  int savss = 0, savlocal = 0, savrows = 0, savcols = 0, savttr = 0, savttc = 0;
  char savuid[256] = "";
  std::string savterm;
  bool hadterm = false;
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    le_init();
    my_count = 0;
    my_pos = -1;
    savss = sstelnet;
    savlocal = local;
    savrows = cmd_rows;
    savcols = cmd_cols;
    savttr = tt_rows;
    savttc = tt_cols;
    strcopyn(savuid, uidbuf, (int)sizeof savuid);
    const char *t = getenv("TERM");
    hadterm = t != nullptr;
    if (t) savterm = t;
    telnetfd = 1;
    ttnproto = NP_TELNET;
    int lcl = 0;
    std::string name = std::to_string(sv[0]);
    ASSERT_EQ(ttopen(name.c_str(), &lcl, -1, 0), 1);  // adopted
    sstelnet = 0;
    tn_defaults();
    tn_optreset();
    tn_init = 0;
    closedby = 0;
  }
  void TearDown() override {
    ttyfd = -1;
    ttfdflg = 0;
    netconn = 0;
    telnetfd = 0;
    cxnettype = 0;
    tn_init = 0;
    local = savlocal;
    sstelnet = savss;
    cmd_rows = savrows;
    cmd_cols = savcols;
    tt_rows = savttr;
    tt_cols = savttc;
    tcp_incoming = 0;
    strcopyn(uidbuf, savuid, (int)sizeof uidbuf);
    if (hadterm) setenv("TERM", savterm.c_str(), 1); else unsetenv("TERM");
    le_init();
    my_count = 0;
    my_pos = -1;
    close(sv[0]);
    close(sv[1]);
    tn_defaults();
  }
  void peer(const bytes &b) {
    ASSERT_EQ(write(sv[1], b.data(), b.size()), (ssize_t)b.size());
  }
  // Everything the layer has written so far.
  bytes sent() {
    bytes got;
    struct pollfd p = {sv[1], POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      char b[4096];
      ssize_t n = read(sv[1], b, sizeof b);
      if (n <= 0) break;
      got.append(b, (size_t)n);
    }
    return got;
  }
  // One command (the bytes after IAC) through tn_doop with the line reader.
  int doop(const bytes &rest, int echo = 0) {
    peer(rest);
    return tn_doop(TN_IAC, echo, ttinc);
  }
  // The data bytes the line has for its readers now.
  bytes readable() {
    bytes d;
    while (ttchk() > 0) {
      int c = ttinc(1);
      if (c < 0) break;
      d += (char)c;
    }
    return d;
  }
};

bytes B(std::initializer_list<int> l) {
  bytes b;
  for (int c : l) b += (char)c;
  return b;
}

// Answers to the peer's requests by the client policies, and the results
// the caller acts on.
TEST_F(Tn, AnswersRequestsByPolicy) {
  struct Case {
    const char *what;
    bytes in;
    int echo;
    int result;
    bytes out;
  } cases[] = {
    {"IAC IAC is a data byte", B({255}), 0, 3, ""},
    {"AYT", B({246}), 0, 0, "[Yes]\r\n"},
    {"EC ignored", B({247}), 0, 0, ""},
    {"EL ignored", B({248}), 0, 0, ""},
    {"a byte that is no command", B({100}), 0, 0, ""},
    {"WILL for an unknown option", B({251, 60}), 0, 0, B({255, 254, 60})},
    {"DO for an unknown option", B({253, 60}), 0, 0, B({255, 252, 60})},
    {"WONT for an unknown option: no answer", B({252, 60}), 0, 0, ""},
    {"DONT for an unknown option: no answer", B({254, 99}), 0, 0, ""},
    {"WONT for an option that is off: no answer", B({252, 24}), 0, 0, ""},
    {"WILL ECHO agreed, local echo on", B({251, 1}), 1, 2, B({255, 253, 1})},
    {"a second WILL ECHO: nothing", B({251, 1}), 1, 0, ""},
    {"WONT ECHO, local echo off: echo on", B({252, 1}), 0, 1, B({255, 254, 1})},
    {"DO BINARY with ACCEPT/ACCEPT: WILL only", B({253, 0}), 0, 0, B({255, 251, 0})},
    {"WILL TERMINAL-TYPE refused by a client", B({251, 24}), 0, 0, B({255, 254, 24})},
    {"DO ECHO refused by a client", B({253, 1}), 0, 0, B({255, 252, 1})},
  };
  for (auto &c : cases) {
    EXPECT_EQ(doop(c.in, c.echo), c.result) << c.what;
    EXPECT_EQ(sent(), c.out) << c.what;
  }
  EXPECT_EQ(tnopt(60).u_on, 0);
  EXPECT_EQ(tnopt(60).me_on, 0);
  EXPECT_EQ(tnopt(1).u_on, 0);  // the WONT turned it off again
  EXPECT_EQ(tnopt(0).me_on, 1);
  EXPECT_EQ(tnopt(0).u_on, 0);
  EXPECT_EQ(tnopt(0).pend_do, 0);
  EXPECT_EQ(tn_doop(0, 0, ttinc), -1);  // not after IAC
}

TEST_F(Tn, AnswersToOurOwnRequests) {
  // WILL ECHO answering our DO ECHO: nothing goes back.
  tnopt(1).pend_do = 1;
  EXPECT_EQ(doop(B({251, 1}), 1), 2);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(tnopt(1).u_on, 1);
  EXPECT_EQ(tnopt(1).pend_do, 0);
  // DO BINARY when we want the peer's BINARY too: WILL and DO.
  tnopt(0).u_pol = TN_REQUEST;
  EXPECT_EQ(doop(B({253, 0})), 0);
  EXPECT_EQ(sent(), B({255, 251, 0, 255, 253, 0}));
  EXPECT_EQ(tnopt(0).pend_do, 1);
  // Our WILL refused with DONT: no WONT back.
  tnopt(24).pend_will = 1;
  EXPECT_EQ(doop(B({254, 24})), 0);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(tnopt(24).pend_will, 0);
  // DO LOGOUT: agreed, the line is closed.
  EXPECT_EQ(doop(B({253, 18})), 6);
  EXPECT_EQ(sent(), B({255, 251, 18}));
  EXPECT_EQ(closedby, 2);
}

TEST_F(Tn, RequiredOptionRefusedClosesTheConnection) {
  testing::internal::CaptureStdout();
  tnopt(1).u_pol = TN_REQUIRE;
  tnopt(1).pend_do = 1;
  EXPECT_EQ(doop(B({252, 1}), 1), -3);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(closedby, 2);
  // The same WONT with local echo off only turns echo on.
  closedby = 0;
  tnopt(1).pend_do = 1;
  EXPECT_EQ(doop(B({252, 1}), 0), 1);
  EXPECT_EQ(closedby, 0);
  tnopt(3).me_pol = TN_REQUIRE;
  tnopt(3).me_on = 1;
  EXPECT_EQ(doop(B({254, 3})), -3);
  EXPECT_EQ(sent(), B({255, 252, 3}));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Peer refuses TELNET DO ECHO negotiations - terminating connection\n"), std::string::npos);
  EXPECT_NE(out.find("Peer refuses TELNET WILL SUPPRESS-GO-AHEAD negotiations - terminating connection\n"),
            std::string::npos);
}

TEST_F(Tn, PendingRuleAndLoopGuard) {
  EXPECT_EQ(tn_sopt(TN_DO, 24), 1);
  tnopt(24).pend_do = 1;
  EXPECT_EQ(tn_sopt(TN_DO, 24), 0);  // the first is unanswered
  EXPECT_EQ(tn_sopt(1, 24), -1);     // no command byte
  EXPECT_EQ(sent(), B({255, 253, 24}));
  tnopt(24).pend_do = 0;
  int savloop = tnbugloop;
  tnbugloop = 1;
  memset(tnloopcnt, 0, sizeof tnloopcnt);
  for (int i = 0; i < 4; i++) EXPECT_EQ(tn_sopt(TN_DO, 31), 1) << i;
  EXPECT_EQ(tn_sopt(TN_DO, 31), 1);  // the fifth
  EXPECT_EQ(tn_sopt(TN_DO, 31), 0);  // the sixth is refused
  EXPECT_EQ(tn_sopt(TN_DONT, 31), 1);
  EXPECT_EQ(tn_sopt(TN_DO, 31), 1);  // the DONT reset the count
  tnbugloop = savloop;
  bytes dos;
  for (int i = 0; i < 5; i++) dos += B({255, 253, 31});
  EXPECT_EQ(sent(), dos + B({255, 254, 31, 255, 253, 31}));
  int savcx = cxnettype;
  cxnettype = 0;
  EXPECT_EQ(tn_sopt(TN_DO, 24), -1);  // not a Telnet connection
  EXPECT_EQ(tn_doop(TN_IAC, 0, ttinc), 0);
  cxnettype = savcx;
}

// Subnegotiations: complete with SE or DONT, broken off at 1024 bytes (the
// rest dropped up to its end), SB implying the option it belongs to.
TEST_F(Tn, Subnegotiations) {
  // Our WILL TERMINAL-TYPE is pending when SEND arrives: it counts as
  // agreed, and the type is sent.
  setenv("TERM", "vt100", 1);
  tnopt(24).pend_will = 1;
  tn_init = 1;
  EXPECT_EQ(doop(B({250, 24, 1, 255, 254})), 0);  // ended with DONT
  EXPECT_EQ(tnopt(24).me_on, 1);
  EXPECT_EQ(sent(), B({255, 250, 24, 0}) + "VT100" + B({255, 240}));
  // 1023 data bytes: broken off; what follows the end is data again.
  peer(B({250, 24}) + bytes(1023, 'x') + B({255, 240}) + "after");
  EXPECT_EQ(tn_doop(TN_IAC, 0, ttinc), 0);
  EXPECT_EQ(readable(), "after");
  // 1022 data bytes fit.
  peer(B({250, 24, 0}) + bytes(1021, 'y') + B({255, 240}));
  EXPECT_EQ(tn_doop(TN_IAC, 0, ttinc), 0);
  EXPECT_EQ(sent(), "");
  // Far more without an end in the first 1024: all of it dropped.
  peer(B({250, 24}) + bytes(20000, 'z') + B({255, 240}) + "tail");
  EXPECT_EQ(tn_doop(TN_IAC, 0, ttinc), 0);
  EXPECT_EQ(readable(), "tail");
  // Doubled 255 inside is stored once.
  auto feed = B({0, 'a', 255, 255, 'b', 255, 240});
  peer(feed);
  int len = 0;
  ASSERT_EQ(tn_sb(24, &len, ttinc), 1);
  EXPECT_EQ(len, 6);
  EXPECT_EQ(bytes((char *)tnsbbuf, 6), B({0, 'a', 255, 'b', 255, 240}));
}

// A reader that fails: its value comes back, and a -1 for the command is
// not waited on for ever.
int failing(int) { return -1; }
int closed(int) { return -2; }
TEST_F(Tn, ReaderFailures) {
  EXPECT_EQ(tn_doop(TN_IAC, 0, failing), -1);
  EXPECT_EQ(tn_doop(TN_IAC, 0, closed), -2);
}

// The client's start: the requests in their order, the answers read with
// the banner that came before them.
TEST_F(Tn, ClientStartKeepsEarlyDataInOrder) {
  tt_rows = tt_cols = 0;  // no terminal size: no NAWS
  setenv("TERM", "vt100", 1);
  strcopyn(uidbuf, "alice", (int)sizeof uidbuf);
  tnopt(47).cli_me_pol = tnopt(47).cli_u_pol = TN_REFUSE;
  tn_optreset();
  peer("Welcome\r\n");
  peer(B({255, 253, 24, 255, 253, 39}));                 // DO TTYPE, DO NEW-ENV
  peer(B({255, 250, 24, 1, 255, 240}));                  // TTYPE SEND
  peer(B({255, 250, 39, 1, 0, 'U', 'S', 'E', 'R', 255, 240}));  // SEND VAR USER
  peer("login: ");
  EXPECT_EQ(tn_ini(), 1);
  bytes want = B({255, 251, 24, 255, 251, 39});
  want += B({255, 250, 24, 0}) + "VT100" + B({255, 240});
  want += B({255, 250, 39, 0, 0}) + "USER" + B({1}) + "alice" + B({255, 240});
  EXPECT_EQ(sent(), want);
  EXPECT_EQ(readable(), "Welcome\r\nlogin: ");
  EXPECT_EQ(tn_init, 1);
  EXPECT_EQ(tn_ini(), 0);  // once per connection
}

// More data before the answers than the wait keeps: the wait ends with a
// full buffer, and every byte is read afterwards, in order, by a reader
// that performs the commands among them.
TEST_F(Tn, ClientStartWithMoreDataThanTheWaitHolds) {
  tt_rows = tt_cols = 0;
  setenv("TERM", "vt100", 1);
  tnopt(47).cli_me_pol = tnopt(47).cli_u_pol = TN_REFUSE;
  tn_optreset();
  bytes banner(5000, 0);
  for (size_t i = 0; i < banner.size(); i++) banner[i] = (char)('a' + i % 26);
  peer(banner);
  peer(B({255, 253, 24, 255, 250, 24, 1, 255, 240}));    // DO TTYPE, SEND
  peer("more data");
  EXPECT_EQ(tn_ini(), 1);
  EXPECT_EQ(sent(), B({255, 251, 24, 255, 251, 39}));
  bytes data;
  while (ttchk() > 0) {
    int c = ttinc(1);
    ASSERT_GE(c, 0);
    if (c == 255) {
      int r = tn_doop(255, 0, ttinc);
      if (r == 3) data += (char)255;
      continue;
    }
    data += (char)c;
  }
  EXPECT_EQ(data, banner + "more data");
  EXPECT_EQ(sent(), B({255, 250, 24, 0}) + "VT100" + B({255, 240}));
  EXPECT_EQ(tnopt(24).pend_will, 0);
  EXPECT_EQ(tnopt(39).pend_will, 1);  // never answered
}

// The server's start: DO NAWS first, TTYPE and NEW-ENV asked for once
// agreed; the client's answers set TERM, the size and the user name.
TEST_F(Tn, ServerStartTakesTheClientsAnswers) {
  sstelnet = 1;
  tcp_incoming = 1;
  setenv("TERM", "dumb", 1);
  strcopyn(uidbuf, "nobody", (int)sizeof uidbuf);
  peer(B({255, 251, 31, 255, 250, 31, 0, 132, 0, 50, 255, 240}));  // WILL NAWS, 132x50
  peer(B({255, 253, 3, 255, 251, 3, 255, 253, 1}));                 // SGA both ways, DO ECHO
  peer(B({255, 251, 24, 255, 251, 39}));                            // WILL TTYPE, NEW-ENV
  peer(B({255, 250, 24, 0}) + "XTERM" + B({255, 240}));
  peer(B({255, 250, 39, 0, 0}) + "USER" + B({1}) + "bob" + B({255, 240}));
  peer(B({255, 246}));                                              // AYT
  peer(B({255, 251, 47, 255, 253, 47}));
  peer(B({255, 250, 47, 4, 30, 255, 240}));                         // the client's SOP
  char savsop = pktstart[1];
  EXPECT_EQ(tn_ini(), 1);
  bytes out = sent();
  bytes want = B({255, 253, 31, 255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 253, 24, 255, 253, 39});
  want += B({255, 250, 24, 1, 255, 240});
  want += B({255, 250, 39, 1, 0, 'U', 'S', 'E', 'R', 255, 240});
  want += "[Yes]\r\n";
  // The client's WILL 47 came with the first answers: agreed, our SOP,
  // and our own WILL 47; its DO 47 then answers that.
  want += B({255, 253, 47, 255, 250, 47, 4, (unsigned char)pktstart[0], 255, 240, 255, 251, 47});
  EXPECT_EQ(out, want);
  EXPECT_STREQ(getenv("TERM"), "xterm");
  EXPECT_STREQ(getenv("LINES"), "50");
  EXPECT_STREQ(getenv("COLUMNS"), "132");
  EXPECT_EQ(tt_cols, 132);
  EXPECT_EQ(tt_rows, 50);
  EXPECT_STREQ(uidbuf, "bob");
  EXPECT_EQ(pktstart[1], 30);
  EXPECT_EQ(tnopt(47).sop_rcvd, 1);
  pktstart[1] = savsop;
}

// What a client tells the server is checked before it is used.
TEST_F(Tn, ServerChecksWhatTheClientSends) {
  sstelnet = 1;
  tn_optreset();
  for (int opt : {24, 31, 39, 47}) tnopt(opt).u_on = 1;
  setenv("TERM", "vt220", 1);
  cmd_cols = 77;
  cmd_rows = 33;
  strcopyn(uidbuf, "carol", (int)sizeof uidbuf);
  char savsop = pktstart[1];
  struct { const char *what; bytes sb; } bad[] = {
    {"TTYPE IS of 200 bytes", B({250, 24, 0}) + bytes(200, 'A') + B({255, 240})},
    {"TTYPE IS with an escape", B({250, 24, 0}) + "x\x1b[2J" + B({255, 240})},
    {"TTYPE IS with a path", B({250, 24, 0}) + "../x" + B({255, 240})},
    {"TTYPE IS empty", B({250, 24, 0, 255, 240})},
    {"NAWS of 2 bytes", B({250, 31, 0, 90, 255, 240})},
    {"NAWS of 5 bytes", B({250, 31, 0, 90, 0, 40, 1, 255, 240})},
    {"USER beginning with -", B({250, 39, 0, 0}) + "USER" + B({1}) + "-f root" + B({255, 240})},
    {"USER of 70 characters", B({250, 39, 0, 0}) + "USER" + B({1}) + bytes(70, 'u') + B({255, 240})},
    {"USER with a slash", B({250, 39, 0, 0}) + "USER" + B({1}) + "a/b" + B({255, 240})},
    {"SOP without a byte", B({250, 47, 4, 255, 240})},
    {"SOP not a control character", B({250, 47, 4, 'A', 255, 240})},
  };
  for (auto &c : bad) {
    EXPECT_EQ(doop(c.sb), 0) << c.what;
    EXPECT_STREQ(getenv("TERM"), "vt220") << c.what;
    EXPECT_EQ(cmd_cols, 77) << c.what;
    EXPECT_EQ(cmd_rows, 33) << c.what;
    EXPECT_STREQ(uidbuf, "carol") << c.what;
    EXPECT_EQ(pktstart[1], savsop) << c.what;
  }
  EXPECT_EQ(sent(), "");
  // Sizes: 0 by 0 means 80 by 24; 255 comes doubled.
  EXPECT_EQ(doop(B({250, 31, 0, 0, 0, 0, 255, 240})), 0);
  EXPECT_EQ(cmd_cols, 80);
  EXPECT_EQ(cmd_rows, 24);
  EXPECT_EQ(doop(B({250, 31, 0, 255, 255, 0, 24, 255, 240})), 0);
  EXPECT_EQ(cmd_cols, 255);
  EXPECT_EQ(cmd_rows, 24);
  // A user name of 64 characters is taken; USER as a user variable is not.
  EXPECT_EQ(doop(B({250, 39, 0, 3}) + "USER" + B({1}) + "mallory" + B({255, 240})), 0);
  EXPECT_STREQ(uidbuf, "carol");
  EXPECT_EQ(doop(B({250, 39, 2, 0}) + "USER" + B({1}) + bytes(64, 'v') + B({255, 240})), 0);
  EXPECT_EQ(std::string(uidbuf), bytes(64, 'v'));
  // WONT NAWS: the size becomes 80 by 24.
  cmd_cols = 100;
  EXPECT_EQ(doop(B({252, 31})), 0);
  EXPECT_EQ(cmd_cols, 80);
  pktstart[1] = savsop;
}

// Bad input on either side: nothing is answered that should not be, and
// the data after it reaches the reader whole, the bad bytes never.
TEST_F(Tn, BadInputKeepsTheDataAfterIt) {
  bytes storm;
  for (int i = 0; i < 10000; i++) storm += B({255, i % 2 ? 252 : 254, 60 + i % 40});
  struct { const char *what; bytes in; bytes data; } cases[] = {
    {"IAC EC, IAC EL", B({255, 247, 255, 248}), ""},
    {"SB TERMINAL-TYPE without SE for 20000 bytes", B({255, 250, 24}) + bytes(20000, 'A') + B({255, 240}), ""},
    {"SB NAWS of 2 bytes, SB 47 4 alone", B({255, 250, 31, 0, 80, 255, 240, 255, 250, 47, 4, 255, 240}), ""},
    {"TTYPE IS of 200 bytes", B({255, 250, 24, 0}) + bytes(200, 'B') + B({255, 240}), ""},
    {"TTYPE IS with an escape", B({255, 250, 24, 0}) + "x\x1b[2J" + B({255, 240}), ""},
    {"USER -f root", B({255, 250, 39, 0, 0}) + "USER" + B({1}) + "-f root" + B({255, 240}), ""},
    {"WONT and DONT for options 60 to 99", storm, ""},
    {"5000 data bytes", bytes(5000, 'x'), bytes(5000, 'x')},
  };
  for (int server = 0; server <= 1; server++) {
    for (auto &c : cases) {
      sstelnet = server;
      tn_optreset();
      tn_init = 1;
      for (int opt : {24, 31, 39, 47}) tnopt(opt).u_on = tnopt(opt).me_on = 1;
      peer(c.in + "after");
      bytes data;
      while (ttchk() > 0) {
        int ch = ttinc(1);
        ASSERT_GE(ch, 0);
        if (ch == 255) {
          int r = tn_doop(255, 0, ttinc);
          ASSERT_GE(r, 0) << c.what;
          if (r == 3) data += (char)255;
          continue;
        }
        data += (char)ch;
      }
      EXPECT_EQ(data, c.data + "after") << c.what << " server " << server;
      EXPECT_EQ(sent(), "") << c.what << " server " << server;
    }
  }
}

// The client's NEW-ENVIRONMENT answers and its DISPLAY.
TEST_F(Tn, ClientEnvironment) {
  tnopt(39).me_on = 1;
  tn_init = 1;
  strcopyn(uidbuf, "alice", (int)sizeof uidbuf);
  char savjob[64], savdisp[64], savacct[64], savprn[64];
  strcopyn(savjob, tn_env_jobname, 64);
  strcopyn(savdisp, tn_env_disp, 64);
  strcopyn(savacct, tn_env_account, 64);
  strcopyn(savprn, tn_env_printer, 64);
  char savip[20];
  strcopyn(savip, myipaddr, 20);
  strcopyn(myipaddr, "10.1.2.3", 20);
  strcopyn(tn_env_jobname, "build", 64);
  strcopyn(tn_env_account, "", 64);
  strcopyn(tn_env_printer, "", 64);
  strcopyn(tn_env_disp, "localhost:0.0", 64);
  char savsys[64];
  strcopyn(savsys, tn_env_sys, 64);
  strcopyn(tn_env_sys, "UNIX", 64);
  auto is = [](std::initializer_list<std::pair<const char *, const char *>> vars) {
    bytes b = B({255, 250, 39, 0});
    for (auto &v : vars) b += B({0}) + v.first + B({1}) + v.second;
    return b + B({255, 240});
  };
  struct { const char *what; bytes req; bytes reply; } cases[] = {
    {"VAR USER only", B({250, 39, 1, 0}) + "USER" + B({255, 240}), is({{"USER", "alice"}})},
    {"SEND alone: every variable that is set", B({250, 39, 1, 255, 240}),
     is({{"USER", "alice"}, {"JOB", "build"}, {"SYSTEMTYPE", "UNIX"}, {"DISPLAY", "10.1.2.3:0.0"}})},
    {"user in lower case", B({250, 39, 1, 0}) + "user" + B({255, 240}), B({255, 250, 39, 0, 255, 240})},
    {"VALUE in a SEND: no answer", B({250, 39, 1, 0}) + "USER" + B({1, 255, 240}), ""},
    {"a USERVAR is passed over", B({250, 39, 1, 3}) + "JOB" + B({0}) + "JOB" + B({255, 240}),
     is({{"JOB", "build"}})},
  };
  for (auto &c : cases) {
    EXPECT_EQ(doop(c.req), 0) << c.what;
    EXPECT_EQ(sent(), c.reply) << c.what;
  }
  strcopyn(tn_env_disp, "otherhost:1", 64);
  EXPECT_EQ(doop(B({250, 39, 1, 0}) + "DISPLAY" + B({255, 240})), 0);
  EXPECT_EQ(sent(), is({{"DISPLAY", "otherhost:1"}}));
  // A 255 in a value is doubled.
  strcopyn(tn_env_jobname, "a\xff" "b", 64);
  EXPECT_EQ(doop(B({250, 39, 1, 0}) + "JOB" + B({255, 240})), 0);
  EXPECT_EQ(sent(), B({255, 250, 39, 0, 0}) + "JOB" + B({1, 'a', 255, 255, 'b', 255, 240}));
  strcopyn(tn_env_jobname, savjob, 64);
  strcopyn(tn_env_disp, savdisp, 64);
  strcopyn(tn_env_account, savacct, 64);
  strcopyn(tn_env_printer, savprn, 64);
  strcopyn(tn_env_sys, savsys, 64);
  strcopyn(myipaddr, savip, 20);
}

TEST_F(Tn, ClientTerminalTypeAndWindowSize) {
  tnopt(24).me_on = 1;
  tnopt(31).me_on = 1;
  tn_init = 1;
  char *savtt = ttypetext;
  ttypetext = (char *)"vt320-lower";
  EXPECT_EQ(tn_sttyp(), 1);
  EXPECT_EQ(sent(), B({255, 250, 24, 0}) + "vt320-lower" + B({255, 240}));
  ttypetext = nullptr;
  setenv("TERM", "xterm-256color", 1);
  EXPECT_EQ(tn_sttyp(), 1);
  EXPECT_EQ(sent(), B({255, 250, 24, 0}) + "XTERM-256COLOR" + B({255, 240}));
  setenv("TERM", bytes(300, 'q').c_str(), 1);  // cannot go out whole
  EXPECT_EQ(tn_sttyp(), 1);
  EXPECT_EQ(sent(), B({255, 250, 24, 0}) + "UNKNOWN" + B({255, 240}));
  ttypetext = savtt;
  // 255 columns by 24 lines; the same size again sends nothing.
  tt_cols = 255;
  tt_rows = 24;
  EXPECT_EQ(tn_sendnaws(), 0);
  EXPECT_EQ(sent(), B({255, 250, 31, 0, 255, 255, 0, 24, 255, 240}));
  EXPECT_EQ(tn_sendnaws(), 0);
  EXPECT_EQ(sent(), "");
  tt_cols = 300;
  EXPECT_EQ(tn_sendnaws(), 0);
  EXPECT_EQ(sent(), B({255, 250, 31, 1, 44, 0, 24, 255, 240}));
}

// A terminal type the terminal database does not know: the server asks for
// the client's next name until a known one comes or the last repeats.
TEST_F(Tn, ServerWalksTheClientsTerminalTypes) {
  sstelnet = 1;
  tnopt(24).u_on = 1;
  char *savtrm = trmbuf;
  static char area[64];
  trmbuf = area;
  setenv("TERM", "dumb", 1);
  auto is = [](const char *name) { return B({250, 24, 0}) + name + B({255, 240}); };
  EXPECT_EQ(doop(is("NO-SUCH-TERM-1")), 0);
  EXPECT_EQ(sent(), B({255, 250, 24, 1, 255, 240}));
  EXPECT_EQ(tnopt(24).pend_sb, 1);
  EXPECT_EQ(doop(is("NO-SUCH-TERM-1")), 0);  // the same again: the list is at its end
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(tnopt(24).pend_sb, 0);
  if (xb_tgetent("vt100") > 0) {
    EXPECT_EQ(doop(is("VT100")), 0);
    EXPECT_EQ(sent(), "");
    EXPECT_STREQ(getenv("TERM"), "vt100");
  }
  trmbuf = savtrm;
}

// SIGWINCH only records the change; the size goes out at the next safe
// point, or after the write that was under way.
TEST_F(Tn, WindowChangeSendsTheNewSize) {
  if (isatty(0)) GTEST_SKIP() << "the size would come from this terminal";
  tnopt(31).me_on = 1;
  tn_armwinch();
  tt_cols = 80;
  tt_rows = 24;
  EXPECT_EQ(tn_sendnaws(), 0);
  EXPECT_EQ(sent(), B({255, 250, 31, 0, 80, 0, 24, 255, 240}));
  setenv("COLUMNS", "100", 1);
  setenv("LINES", "40", 1);
  ttolactive++;  // as inside a write to the line
  raise(SIGWINCH);
  xbsafepoint();
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(tnwinchpend, 1);
  ttolactive--;
  tn_winchcheck();
  EXPECT_EQ(sent(), B({255, 250, 31, 0, 100, 0, 40, 255, 240}));
  setenv("COLUMNS", "120", 1);
  raise(SIGWINCH);
  xbsafepoint();
  EXPECT_EQ(sent(), B({255, 250, 31, 0, 120, 0, 40, 255, 240}));
  unsetenv("COLUMNS");
  unsetenv("LINES");
}

// The Xamber option's subnegotiations and the wait for the peer's server.
TEST_F(Tn, XamberOption) {
  tnoptrec &x = tnopt(47);
  int savlocal = local, savsrv = server, savfin = en_fin, savin = inautodl;
  char savsop = pktstart[1];
  local = 1;
  inautodl = 0;
  server = 0;
  struct { const char *what; bytes sb; int result; bytes reply; } cases[] = {
    {"START", B({0, 255, 240}), 4, ""},
    {"REQ-START, nothing running", B({2, 255, 240}), 4, B({255, 250, 47, 9, 255, 240})},
    {"SOP 30", B({4, 30, 255, 240}), 4, ""},
    {"type 5", B({5, 255, 240}), 0, ""},
    {"RESP-STOP", B({9, 255, 240}), 4, ""},
  };
  for (auto &c : cases) {
    EXPECT_EQ(tn_xsbrcv((const unsigned char *)c.sb.data(), (int)c.sb.size()), c.result) << c.what;
    EXPECT_EQ(sent(), c.reply) << c.what;
  }
  EXPECT_EQ(pktstart[1], 30);
  EXPECT_EQ(x.u_start, 0);
  // A server that may not finish answers REQ-STOP with RESP-START.
  server = 1;
  en_fin = 0;
  auto rs = B({3, 255, 240});
  EXPECT_EQ(tn_xsbrcv((const unsigned char *)rs.data(), 3), 4);
  EXPECT_EQ(sent(), B({255, 250, 47, 8, 255, 240}));
  EXPECT_EQ(x.me_start, 1);
  // A peer that never agreed the option: nothing is asked.
  x.u_on = 0;
  EXPECT_EQ(ixs_wait(XA_REQ_START, 1), 1);
  EXPECT_EQ(sent(), "");
  // With the option agreed: asked, and the answer decides; data that came
  // meanwhile is thrown away with flag 1.
  x.u_on = 1;
  x.sop_rcvd = 1;
  peer("noise" + B({255, 250, 47, 8, 255, 240}));
  EXPECT_EQ(ixs_wait(XA_REQ_START, 1), 1);
  EXPECT_EQ(sent(), B({255, 250, 47, 2, 255, 240}));
  EXPECT_EQ(x.u_start, 1);
  EXPECT_EQ(readable(), "");
  peer(B({255, 250, 47, 9, 255, 240}) + "kept");
  EXPECT_EQ(ixs_wait(XA_REQ_STOP, 0), 1);
  EXPECT_EQ(x.u_start, 0);
  EXPECT_EQ(readable(), "kept");
  local = savlocal;
  server = savsrv;
  en_fin = savfin;
  inautodl = savin;
  pktstart[1] = savsop;
}

// A connection opened without initial negotiation sends nothing and is
// Telnet afterwards; with WAIT-FOR-NEGOTIATIONS off and no Xamber option
// there is nothing to wait for.
TEST_F(Tn, NoInitialNegotiationAndNoWait) {
  ttnproto = NP_NOTELNETINIT;
  EXPECT_EQ(tn_ini(), 0);
  EXPECT_EQ(ttnproto, NP_TELNET);
  EXPECT_EQ(tn_init, 1);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(tn_sopt(TN_WILL, 0), 1);
  EXPECT_EQ(sent(), B({255, 251, 0}));
  int sav = tnwait;
  tnwait = 0;
  tnopt(0).pend_will = 1;  // not waited for with the setting off
  EXPECT_EQ(tn_wait("test"), 1);
  tnwait = sav;
}

// The wait hands back what it kept in front of what the ring still held.
TEST_F(Tn, PushKeepsOrder) {
  le_puts("later", 5);
  memcpy(tnwaitbuf, "first", 5);
  tnwaitcnt = 5;
  tn_push();
  EXPECT_EQ(tnwaitcnt, 0);
  EXPECT_EQ(readable(), "firstlater");
}

}  // namespace

TEST(ConnectNames, ControlCharacters) {
  EXPECT_STREQ(ctlnames[0], "NUL");
  EXPECT_STREQ(ctlnames[28], "FS");
  EXPECT_STREQ(ctlnames[31], "US");
  EXPECT_EQ(escape, 28);
}
