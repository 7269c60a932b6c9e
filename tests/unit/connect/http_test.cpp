// The HTTP client's pieces that need no server: the reply dates, the
// refusals of httpcmd before anything is sent, and the word splitter of
// PING and FTP.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "connect/connect.h"
#include "interp/interp.h"
#include "startup/options.h"
#include "sys/line.h"

// Reply dates are GMT whatever the local zone; only the RFC 1123 form has
// the comma the date is found after.
TEST(HttpDates, GmtInEveryZone) {
  struct Case {
    const char *in;
    long t;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Tue, 29 Feb 2028 23:59:59 GMT\r\n", 1835481599},
      {"Wed, 01 Jan 2020 00:00:00 GMT", 1577836800},
      {"Sun Nov  6 08:49:37 1994", -1},      // no comma
      {"Sun, garbage", -1},
      {"", -1},
  };
  const char *saved = getenv("TZ");
  std::string keep = saved ? saved : "";
  for (const char *tz : {"UTC", "Asia/Tokyo", "America/New_York"}) {
    setenv("TZ", tz, 1);
    tzset();
    for (const Case &c : cases) EXPECT_EQ(httpdate(c.in), c.t) << c.in << " in " << tz;
  }
  if (saved) setenv("TZ", keep.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// The refusals, each before a byte is sent: the Internet service, no
// connection, a serial line, a connection that is not TCP/IP, a CR or LF
// that would split the request.
TEST(HttpRefusals, BeforeAnythingIsSent) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int svfd = ttyfd, svlocal = local, svnet = netconn, svkind = netkind, svserver = inserver;
  struct Case {
    int server, fd, lcl, net, kind;
    const char *remote, *agent, *msg;
  } cases[] = {
      {1, fds[0], 1, 1, 1, "f", "A", "?The HTTP command may not be used from the IXS\r\n"},
      {0, -1, 1, 1, 1, "f", "A", "?No connection\n"},
      {0, fds[0], 0, 1, 1, "f", "A", "?No connection\n"},
      {0, fds[0], 1, 0, 1, "f", "A", "?The HTTP command is not for serial connections\n"},
      {0, fds[0], 1, 1, NET_CMD, "f", "A", "?The HTTP command only for TCP/IP connections\n"},
      {0, fds[0], 1, 1, 1, "f\r\nX: 1", "A", "?Control character in HTTP request\n"},
      {0, fds[0], 1, 1, 1, "f", "A\nB", "?Control character in HTTP request\n"},
  };
  for (const Case &c : cases) {
    inserver = c.server;
    ttyfd = c.fd;
    local = c.lcl;
    netconn = c.net;
    netkind = c.kind;
    char pw[] = "secret";
    fflush(stdout);
    testing::internal::CaptureStdout();
    int r = httpcmd(HTTP_GET, "", c.remote, c.agent, "", "bob", pw, "", 0);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.msg) << c.fd << c.lcl;
    EXPECT_EQ(r, 0) << c.msg;
    EXPECT_EQ(success, 0) << c.msg;
    EXPECT_EQ(pw[0], '\0') << "the password is cleared: " << c.msg;
  }
  ttyfd = svfd;
  local = svlocal;
  netconn = svnet;
  netkind = svkind;
  inserver = svserver;
  close(fds[0]);
  close(fds[1]);
}

TEST(ExtProg, WordsOfTheText) {
  struct Case {
    const char *in;
    std::vector<std::string> out;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"-n host", {"-n", "host"}},
      {"127.0.0.1;touch x", {"127.0.0.1;touch", "x"}},
      {"{a b}  \"c d\"\te", {"a b", "c d", "e"}},
      {"{a {b} c} {}", {"a {b} c", ""}},
      {"\"unclosed rest", {"unclosed rest"}},
      {"{unclosed", {"unclosed"}},
      {"$(id) `id` |x", {"$(id)", "`id`", "|x"}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> w;
    EXPECT_EQ(xbsplitwords(c.in, w), (int)c.out.size()) << c.in;
    EXPECT_EQ(w, c.out) << c.in;
  }
}
