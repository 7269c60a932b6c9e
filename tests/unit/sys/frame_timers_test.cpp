// Sleeps and timers against the clock (generous bounds), the time texts,
// the start-up directory and the privilege switch without privileges.
#include "sys/sysinit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <unistd.h>

namespace {
// Returns the seconds f(arg) took and ignores its result. The steady clock keeps a change of the
// system time from disturbing the measurement.
double timed(int (*f)(int), int arg) {
  auto t0 = std::chrono::steady_clock::now();
  f(arg);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

TEST(FrameTimers, MillisecondSleep) {
  EXPECT_LT(timed(msleep, 0), 0.05);
  EXPECT_LT(timed(msleep, -5), 0.05);
  // The lower bound is under one second because only 1000 of the 1005 ms are slept; the 1050 ms
  // case below must keep its last 50.
  double a = timed(msleep, 1005);  // the 5 ms remainder is dropped
  EXPECT_GE(a, 0.99);
  EXPECT_LT(a, 1.5);
  double b = timed(msleep, 1050);
  EXPECT_GE(b, 1.045);
  EXPECT_LT(b, 3.0);
  double c = timed(msleep, 120);
  EXPECT_GE(c, 0.115);
  EXPECT_LT(c, 1.0);
}

TEST(FrameTimers, WaitForInput) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(ttwait(p[0], 1), 0);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.9);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  EXPECT_EQ(ttwait(p[0], 5), 1);
  close(p[0]);
  close(p[1]);
  // An invalid descriptor gives 0, the same answer as a wait that ran out.
  EXPECT_EQ(ttwait(-1, 1), 0);
}

TEST(FrameTimers, ElapsedTimers) {
  long base = timerreset();
  EXPECT_GT(base, 0);
  EXPECT_GE(gtimer(), 0);
  // The timer counts whole seconds, so 1 is possible right after the reset if a second has just
  // turned over.
  EXPECT_LE(gtimer(), 1);
  ftimerreset();
  EXPECT_DOUBLE_EQ(gftimer(), 0.005);  // never below 5 ms
  msleep(200);
  double g = gftimer();
  EXPECT_GE(g, 0.19);
  EXPECT_LT(g, 2.0);
  sleep(1);
  // Still measured from timerreset(): the two sleeps add up to about 1.2 s, so at least one full
  // second has passed.
  EXPECT_GE(gtimer(), 1);
}

TEST(FrameTimers, TimeTexts) {
  char *s = nullptr;
  ztime(&s);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(strlen(s), 25u);  // "Www Mmm dd hh:mm:ss yyyy\n"
  EXPECT_EQ(s[3], ' ');
  EXPECT_EQ(s[13], ':');
  EXPECT_EQ(s[16], ':');
  EXPECT_EQ(s[24], '\n');
  EXPECT_GE(ztusec, 0);
  EXPECT_LT(ztusec, 1000000);
  // Milliseconds are cut, not rounded: 1999 microseconds give 1.
  EXPECT_EQ(ztmsec, ztusec / 1000);
  char *h = hhmmssnow();
  ASSERT_EQ(strlen(h), 8u);
  EXPECT_EQ(h[2], ':');
  EXPECT_EQ(h[5], ':');
}

TEST(FrameTimers, StartupDirectoryEndsInSlash) {
  struct { const char *in, *out; } cases[] = {
      {"/home/u", "/home/u/"}, {"/", "/"}, {"", "/"}, {nullptr, "/"}, {"/tmp/", "/tmp/"},
  };
  for (auto &c : cases) {
    setstartupdir(c.in);
    EXPECT_STREQ(startupdir, c.out);
  }
  // Of these 2001 characters 1022 are kept and the slash takes index 1022, so even a shortened
  // path ends in one.
  std::string longdir = "/" + std::string(2000, 'd');
  setstartupdir(longdir.c_str());
  EXPECT_EQ(strlen(startupdir), 1023u);
  EXPECT_EQ(startupdir[1022], '/');
}

// Without set-id privileges there is nothing to switch.
TEST(FrameTimers, NoPrivilegesNothingToSwitch) {
  // The -1 and 0 results below hold only when real and effective ids agree.
  if (getuid() != geteuid() || getgid() != getegid()) GTEST_SKIP() << "running set-id";
  EXPECT_EQ(priv_ini(), 0);
  EXPECT_EQ(privuid, -1);
  EXPECT_EQ(privgid, -1);
  EXPECT_EQ(priv_on(), 0);
  EXPECT_EQ(priv_off(), 0);
  EXPECT_EQ(priv_verify(), 0);
  EXPECT_EQ(getrealuid(), (int)getuid());
  // With nothing to switch, priv_open() must still work as a plain open; mode 0 is read-only.
  int fd = priv_open("/dev/null", 0);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
}
