// Network-directory lookups over directory files written by the test.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "connect/connect.h"

struct NetdirFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/xbnetdir.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    write("a.net",
          "; a comment line\n"
          "alpha tcp/ip alpha.example.com:23\n"
          "alphabet tcp/ip 10.0.0.8 telnet jdoe\n"
          "short tcp/ip\n"
          "shell {pty} {/bin/sh -i} one two three four five\n"
          "cont tcp/ip -\n"
          "host.example.org:2323\n");
    write("b.net", "ALPHA tcp/ip second.example.com\n");
    setenv("X_NET_DIRECTORY", (dir + "/a.net " + dir + "/b.net").c_str(), 1);
    lunetinit();
    netdirinit();
  }
  void TearDown() override {
    unsetenv("X_NET_DIRECTORY");
    std::string cmd = "rm -rf " + dir;
    if (system(cmd.c_str())) {}
  }
  void write(const char *name, const char *text) {
    FILE *f = fopen((dir + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
  }
};

TEST_F(NetdirFixture, Lookups) {
  EXPECT_EQ(nnetdir, 2);
  // An exact name beats the longer one it abbreviates; both files count,
  // in order, and case does not matter.
  ASSERT_EQ(lunet("Alpha"), 2);
  EXPECT_STREQ(nh_p[0], "alpha.example.com:23");
  EXPECT_STREQ(nh_p[1], "second.example.com");
  EXPECT_STREQ(nh_p2[0], "tcp/ip");
  // An abbreviation of two different names matches nothing.
  EXPECT_EQ(lunet("alp"), 0);
  // A unique abbreviation, with its arguments.
  ASSERT_EQ(lunet("alphab"), 1);
  EXPECT_STREQ(nh_p[0], "10.0.0.8");
  EXPECT_STREQ(nh_px[0][0], "telnet");
  EXPECT_STREQ(nh_px[1][0], "jdoe");
  EXPECT_EQ(nh_px[2][0], nullptr);
  // Braced words, at most four arguments.
  ASSERT_EQ(lunet("shell"), 1);
  EXPECT_STREQ(nh_p2[0], "pty");
  EXPECT_STREQ(nh_p[0], "/bin/sh -i");
  EXPECT_STREQ(nh_px[3][0], "four");
  // A continued line; a line of two words is skipped.
  ASSERT_EQ(lunet("cont"), 1);
  EXPECT_STREQ(nh_p[0], "host.example.org:2323");
  EXPECT_EQ(lunet("short"), 0);
  // Addresses are never looked up; nothing to look up is an error.
  EXPECT_EQ(lunet("10.0.0.8"), 0);
  EXPECT_EQ(lunet("*"), 0);
  EXPECT_EQ(lunet(""), -1);
  EXPECT_EQ(lunet(nullptr), -1);
  EXPECT_EQ(lunet("nosuch"), 0);
}
