// The Telnet option table: record mapping and start-up policies.
#include <gtest/gtest.h>
#include "connect/connect.h"
#include "startup/options.h"
#include "interp/interp.h"

TEST(TelnetTable, RecordMapping) {
  EXPECT_EQ(tnoptindex(0), 0);
  EXPECT_EQ(tnoptindex(49), 49);
  EXPECT_EQ(tnoptindex(138), 50);
  EXPECT_EQ(tnoptindex(140), 52);
  EXPECT_EQ(tnoptindex(200), 53);
  for (int opt : {50, 137, 141, 199, 201, 255}) EXPECT_EQ(tnoptindex(opt), 54) << opt;
}

TEST(TelnetTable, StartupPolicies) {
  int sav = sstelnet;
  sstelnet = 0;
  tn_defaults();
  EXPECT_EQ(tnopttab[1].me_pol, TN_REFUSE);   // ECHO as client
  EXPECT_EQ(tnopttab[1].u_pol, TN_ACCEPT);
  EXPECT_EQ(tnopttab[54].me_pol, TN_REFUSE);  // unknown options
  EXPECT_EQ(tnopttab[TELOPT_XAMBER].me_pol, TN_REQUEST);
  sstelnet = 1;
  tn_optreset();
  EXPECT_EQ(tnopttab[1].me_pol, TN_REQUEST);  // ECHO as server
  EXPECT_EQ(tnopttab[1].u_pol, TN_REFUSE);
  EXPECT_EQ(tnopttab[24].u_pol, TN_REQUEST);  // TERMINAL-TYPE asked of the client
  sstelnet = sav;
  tn_defaults();
}

TEST(ConnectNames, ControlCharacters) {
  EXPECT_STREQ(ctlnames[0], "NUL");
  EXPECT_STREQ(ctlnames[28], "FS");
  EXPECT_STREQ(ctlnames[31], "US");
  EXPECT_EQ(escape, 28);
}

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "sys/console.h"
#include "sys/line.h"

// NAWS goes out once agreed, with 255 doubled, and only when the size
// changed.
TEST(TelnetNaws, SendsChangedSize) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int savfd = ttyfd, savnet = network, savproto = ttnproto;
  ttyfd = sv[0];
  network = 1;
  ttnproto = NP_TELNET;
  tn_defaults();
  tnopttab[tnoptindex(31)].me_on = 1;
  setenv("COLUMNS", "300", 1);
  setenv("LINES", "255", 1);
  ASSERT_EQ(tn_sendnaws(), 0);
  char buf[64];
  ssize_t n = read(sv[1], buf, sizeof buf);
  std::string got(buf, n > 0 ? (size_t)n : 0);
  ASSERT_EQ(tt_cols, 300);
  ASSERT_EQ(tt_rows, 255);
  EXPECT_EQ(got, std::string("\xff\xfa\x1f\x01\x2c\x00\xff\xff\xff\xf0", 10));
  EXPECT_EQ(tn_sendnaws(), 0);  // unchanged: nothing more is sent
  struct pollfd p = {sv[1], POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);
  ttyfd = savfd;
  network = savnet;
  ttnproto = savproto;
  close(sv[0]);
  close(sv[1]);
  tn_defaults();
}

static std::string feed;
static size_t feedpos;
static int readfeed(int) {
  return feedpos < feed.size() ? (unsigned char)feed[feedpos++] : -1;
}

// Requests are agreed or refused by the policies in force; the answers go
// out on the line.
TEST(TelnetDoop, AnswersByPolicy) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int savfd = ttyfd, savnet = network, savproto = ttnproto, savss = sstelnet;
  ttyfd = sv[0];
  network = 1;
  ttnproto = NP_TELNET;
  sstelnet = 0;
  tn_defaults();
  struct { std::string in; int result; std::string out; } cases[] = {
    {"\xfb\x01", 0, "\xff\xfd\x01"},      // WILL ECHO: a client accepts
    {"\xfd\x63", 0, "\xff\xfc\x63"},      // DO 99: unknown, refused
    {"\xfb\x18", 0, "\xff\xfe\x18"},      // WILL TERMINAL-TYPE from a server: refused
    {"\xff", 3, ""},                      // IAC IAC: a data byte
    {"\xfa\x18\x01\xff\xff\xff\xf0", 0, ""},  // a subnegotiation is read whole
    {"", -2, ""},                         // the reader fails
  };
  for (auto &c : cases) {
    feed = c.in;
    feedpos = 0;
    EXPECT_EQ(tn_doop(255, 0, readfeed), c.result);
    EXPECT_EQ(feedpos, feed.size());
    std::string got;
    struct pollfd p = {sv[1], POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      char b[64];
      ssize_t n = read(sv[1], b, sizeof b);
      if (n <= 0) break;
      got.append(b, (size_t)n);
    }
    EXPECT_EQ(got, c.out);
  }
  EXPECT_EQ(tnopttab[1].u_on, 1);
  EXPECT_EQ(tn_doop(0, 0, readfeed), -1);  // not after IAC
  ttyfd = savfd;
  network = savnet;
  ttnproto = savproto;
  sstelnet = savss;
  close(sv[0]);
  close(sv[1]);
  tn_defaults();
}

// Under NOPUSH the commands that run other programs refuse with their own
// messages, before anything else happens.
TEST(ConnectRefusals, Nopush) {
  extern int nopush;
  int savpush = nopush, savkind = netkind;
  nopush = 1;
  struct Case {
    int (*fn)();
    const char *msg;
  };
  const Case cases[] = {
      {runping, "?Sorry, PING command disabled\n"},
      {runftp, "?Sorry, FTP command disabled\n"},
      {[] { netkind = NET_CMD; return setlin(44, 0, 1); }, "?Sorry, access to external commands is disabled\n"},
      {[] { netkind = NET_PTY; return setlin(44, 0, 1); }, "?Sorry, access to external commands is disabled\n"},
  };
  for (const Case &c : cases) {
    success = 1;
    fflush(stdout);
    testing::internal::CaptureStdout();
    int r = c.fn();
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.msg);
    EXPECT_EQ(r, 0) << c.msg;
    EXPECT_EQ(success, 0) << c.msg;
  }
  nopush = savpush;
  netkind = savkind;
}
