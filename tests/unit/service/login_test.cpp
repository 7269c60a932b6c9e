// The password prompt reads one line literally from the keyboard, and no
// new line is opened while connections are disabled.
#include <gtest/gtest.h>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "service/service.h"
#include "startup/options.h"
#include "sys/line.h"

namespace {

// Runs promptpasswd with typed as the keyboard's input (descriptor 0).
std::string typed(const std::string &keys, int size) {
  int p[2];
  if (pipe(p) < 0) return "?pipe";
  int saved = dup(0);
  dup2(p[0], 0);
  close(p[0]);
  if (write(p[1], keys.data(), keys.size()) != (ssize_t)keys.size()) return "?write";
  close(p[1]);
  inserver = 0;
  sstelnet = 0;
  pushc = 0;
  char buf[64];
  memset(buf, 'z', sizeof buf);
  int r = promptpasswd("Password: ", buf, size);
  dup2(saved, 0);
  close(saved);
  return r == 0 ? std::string(buf) : "?result";
}

}  // namespace

TEST(PromptPasswd, ReadsTheLineAsTyped) {
  struct {
    const char *keys;
    int size;
    const char *want;
  } cases[] = {
      {" a\\v(b) ;? -\n", 64, " a\\v(b) ;? -"},   // nothing evaluated, trimmed or continued
      {"{x\r", 64, "{x"},
      {"abX\bc\x7f\x7f" "d\n", 64, "ad"}, // erased characters go
      {"wrong\x15right\n", 64, "right"},        // Ctrl-U erases the line
      {"0123456789\n", 5, "0123"},              // at most size-1 characters
      {"no end", 64, ""},                       // the input ended: nothing
      {"ab\x04" "cd\n", 64, ""},                // Ctrl-D cancels
  };
  int level = xbxsyslog, recall = recallon;
  for (auto &c : cases) EXPECT_EQ(typed(c.keys, c.size), c.want) << c.keys;
  EXPECT_EQ(xbxsyslog, level);  // put back afterwards
  EXPECT_EQ(recallon, recall);
}

TEST(Connections, NoNewLineWhileDisabled) {
  int lcl = 1;
  connsdisabled = 1;
  inserver = 1;
  EXPECT_EQ(ttopen("/dev/null", &lcl, 0, 0), -1);
  EXPECT_EQ(ttyfd, -1);
  inserver = 0;
  EXPECT_EQ(ttopen("/dev/null", &lcl, 0, 0), -1);
  connsdisabled = 0;
}
