// Commands on a pseudo-terminal read through the master, as the line.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "sys/filechan.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/pty.h"

namespace {

// Everything the command writes until it ends (EOF or EIO on the master).
std::string readall(int fd, int ms = 10000) {
  std::string out;
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r <= 0) break;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, n);
    } else if (n < 0 && errno == EAGAIN) {
      continue;
    } else {
      break;
    }
  }
  return out;
}

void finish() {
  pty_finish();
  if (ttyfd >= 0) close(ttyfd);
  ttyfd = -1;
}

TEST(PtyCommand, TerminalAndWindowSize) {
  cmd_rows = 33;
  cmd_cols = 101;
  ASSERT_EQ(do_pty("sh -c 'tty; stty size'"), 0);
  ASSERT_GE(ttyfd, 0);
  EXPECT_GT(pty_fork_pid, 0);
  std::string out = readall(ttyfd);
  EXPECT_NE(out.find("/dev/pts/"), std::string::npos) << out;
  EXPECT_NE(out.find("33 101\r\n"), std::string::npos) << out;  // ONLCR is on
  finish();
  EXPECT_EQ(pty_fork_pid, -1);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // no child left
  cmd_rows = 24;
  cmd_cols = 80;
}

TEST(PtyCommand, WordsAndQuotes) {
  ASSERT_EQ(do_pty("printf \"%s|\" one \"two  words\" 'it is' \"q\\\"x\""), 0);
  std::string out = readall(ttyfd);
  EXPECT_EQ(out, "one|two  words|it is|q\"x|");
  finish();
}

TEST(PtyCommand, InputReachesTheCommand) {
  ASSERT_EQ(do_pty("sh -c \"read x; echo got-$x\""), 0);
  ASSERT_EQ(write(ttyfd, "abc\r", 4), 4);  // ICRNL turns CR into LF
  std::string out = readall(ttyfd);
  EXPECT_NE(out.find("got-abc"), std::string::npos) << out;
  finish();
}

TEST(PtyCommand, CommandThatCannotRunEndsTheConnection) {
  ASSERT_EQ(do_pty("/nonexistent/program arg"), 0);  // the start itself succeeds
  std::string out = readall(ttyfd, 5000);
  EXPECT_EQ(out, "");
  int pid = pty_fork_pid;
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  finish();
}

// The program ignores SIGTTOU while it runs pty commands; the commands and
// later children do not inherit that.
TEST(PtyCommand, CommandsDoNotInheritIgnoredSignals) {
  ASSERT_EQ(do_pty("grep SigIgn /proc/self/status"), 0);
  std::string out = readall(ttyfd);
  finish();
  size_t at = out.find("SigIgn:");
  ASSERT_NE(at, std::string::npos) << out;
  unsigned long long mask = std::stoull(out.substr(at + 7), nullptr, 16);
  EXPECT_EQ(mask & (1ULL << (SIGTTOU - 1)), 0u) << out;
  ASSERT_EQ(zxcmd(2, "grep SigIgn /proc/self/status"), 1);
  char line[128] = "";
  ASSERT_NE(fgets(line, sizeof line, fp[2]), nullptr);
  zclosf(2);
  mask = std::stoull(std::string(line).substr(7), nullptr, 16);
  EXPECT_EQ(mask & (1ULL << (SIGTTOU - 1)), 0u) << line;
}

TEST(PtyCommand, FinishEndsARunningCommand) {
  ASSERT_EQ(do_pty("sleep 60"), 0);
  int pid = pty_fork_pid;
  finish();
  EXPECT_EQ(kill(pid, 0), -1);  // gone and reaped
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  pty_finish();  // again: nothing to do
}

}  // namespace
