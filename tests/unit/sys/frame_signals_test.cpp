// Interrupt-protected execution, time limits and the signal dispositions.
#include "startup/hooks.h"
#include "sys/signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/time.h>
#include <unistd.h>

extern int what;

namespace {

xbjmp_buf jb1, jb2, jb3;
int ran, failed;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void waitlong(void *) {
  ran++;
  xbpoll(-1, 0, 20000);
  ran += 100;  // not reached when the wait is cut short
}
void countfail(void *) { failed++; }
void noop(void *) { ran++; }

// A program handler that goes back to jb1 (as the dialer's do).
void jumpjb1(int sig) { throw XbJump{&jb1, sig}; }

struct FrameSignals : ::testing::Test {
  void SetUp() override {
    ran = failed = 0;
    fillhooks();  // an interruption puts back the layers above the frame
    xbsignal(SIGALRM, SIG_IGN);
    xbsignal(SIGUSR1, SIG_DFL);
    xbsignal(SIGINT, SIG_DFL);
    struct itimerval z = {};
    setitimer(ITIMER_REAL, &z, nullptr);
  }
};

long long alarm_left_ms() {
  struct itimerval it;
  getitimer(ITIMER_REAL, &it);
  return (long long)it.it_value.tv_sec * 1000 + it.it_value.tv_usec / 1000;
}

}  // namespace

TEST_F(FrameSignals, NormalReturnNeverRunsTheFailRoutine) {
  EXPECT_EQ(cc_execute(&jb1, noop, countfail), 0);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(alrm_execute(&jb1, 5, alrmjump, noop, countfail), 0);
  EXPECT_EQ(dial_alrm_execute(&jb1, 5, alrmjump, noop, countfail), 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(alarm_left_ms(), 0);  // no alarm left behind
}

// A signal during a slow routine: the handler runs at the wait, its jump
// comes back to the buffer's owner, which runs the fail routine.
TEST_F(FrameSignals, SignalDuringSlowRoutineRunsFailRoutine) {
  xbsignal(SIGUSR1, jumpjb1);
  auto t0 = std::chrono::steady_clock::now();
  int r = cc_execute(&jb1, [](void *) {
    ran++;
    raise(SIGUSR1);
    xbpoll(-1, 0, 20000);
    ran += 100;
  }, countfail);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_LT(seconds_since(t0), 5.0);
  xbsignal(SIGUSR1, SIG_DFL);
}

// A jump for an outer buffer passes through an inner cc_execute untouched.
TEST_F(FrameSignals, JumpForOuterBufferPassesInnerOne) {
  xbsignal(SIGUSR1, jumpjb1);
  static int innerfail;
  innerfail = 0;
  int r = cc_execute(&jb1, [](void *) {
    int ri = cc_execute(&jb2, [](void *) {
      raise(SIGUSR1);
      xbsafepoint();
    }, [](void *) { innerfail++; });
    (void)ri;
    ran += 100;
  }, countfail);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(innerfail, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(ran, 0);
  xbsignal(SIGUSR1, SIG_DFL);
}

TEST_F(FrameSignals, TimeLimitExpires) {
  auto t0 = std::chrono::steady_clock::now();
  int r = alrm_execute(&jb1, 1, alrmjump, waitlong, countfail);
  double el = seconds_since(t0);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_GE(el, 0.9);
  EXPECT_LT(el, 10.0);
}

// The outer limit (4 s) keeps running while an inner one (2 s) expires: it
// goes off about 4 s after it was set, not 2 + 4.
TEST_F(FrameSignals, NestedLimitLeavesOuterIntact) {
  static int innerfail;
  innerfail = 0;
  auto t0 = std::chrono::steady_clock::now();
  int r = alrm_execute(&jb1, 4, alrmjump, [](void *) {
    int ri = alrm_execute(&jb2, 2, alrmjump, waitlong, [](void *) { innerfail++; });
    EXPECT_EQ(ri, -1);
    xbpoll(-1, 0, 20000);
    ran += 100;
  }, countfail);
  double el = seconds_since(t0);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(innerfail, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_GE(el, 3.5);
  EXPECT_LT(el, 5.5);
}

// An earlier alarm is re-armed with the time it had left.
TEST_F(FrameSignals, EarlierAlarmGetsTheTimeItHadLeft) {
  xbsignal(SIGALRM, SIG_IGN);
  struct itimerval it = {};
  it.it_value.tv_sec = 10;
  setitimer(ITIMER_REAL, &it, nullptr);
  alrm_execute(&jb1, 1, alrmjump, [](void *) { xbpoll(-1, 0, 1500); }, countfail);
  long long left = alarm_left_ms();
  EXPECT_EQ(failed, 1);
  EXPECT_GT(left, 7000);
  EXPECT_LE(left, 9100);
  struct itimerval z = {};
  setitimer(ITIMER_REAL, &z, nullptr);
}

// The handler given to alrm_execute runs when the alarm goes off, and may
// jump to its own buffer; the earlier handler is back afterwards.
TEST_F(FrameSignals, AlarmHandlerIsPutBack) {
  static int seen;
  seen = 0;
  xbsignal(SIGALRM, alrmjump2);
  int r = alrm_execute(&jb3, 1, [](int) { seen++; }, waitlong, countfail);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(seen, 1);
  xbsigfn now = xbsignal(SIGALRM, SIG_IGN);
  EXPECT_EQ(now, (xbsigfn)alrmjump2);
}

TEST_F(FrameSignals, PollSeesReadyDescriptorAndTimeLimit) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(xbpoll(p[0], POLLIN, 50), 0);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  EXPECT_EQ(xbpoll(p[0], POLLIN, 1000), 1);
  EXPECT_EQ(xbpoll2(p[1], POLLOUT, p[0], POLLIN, 1000), 3);
  close(p[1]);
  char c;
  ASSERT_EQ(read(p[0], &c, 1), 1);
  EXPECT_EQ(xbpoll(p[0], POLLIN, 1000), 1);  // end of file counts as ready
  close(p[0]);
}

namespace {
bool ignored(int sig) {
  struct sigaction sa;
  sigaction(sig, nullptr, &sa);
  return sa.sa_handler == SIG_IGN;
}
}  // namespace

TEST_F(FrameSignals, NoInterruptsAndNoSuspendIgnoresAllFour) {
  int sv1 = cmdint, sv2 = suspend;
  cmdint = 0;
  suspend = 0;
  setint();
  EXPECT_TRUE(ignored(SIGINT));
  EXPECT_TRUE(ignored(SIGTSTP));
  EXPECT_TRUE(ignored(SIGQUIT));
  EXPECT_TRUE(ignored(SIGTERM));
  EXPECT_EQ(intignored, 1);
  cmdint = 1;
  suspend = 0;
  setint();
  EXPECT_EQ(intignored, 0);
  EXPECT_FALSE(ignored(SIGTERM));
  cmdint = sv1;
  suspend = sv2;
  xbsignal(SIGINT, SIG_DFL);
  xbsignal(SIGTERM, SIG_DFL);
  xbsignal(SIGTSTP, SIG_DFL);
}

TEST_F(FrameSignals, SaveAndRestoreFourDispositions) {
  xbsignal(SIGUSR2, SIG_DFL);
  sigsave();
  EXPECT_TRUE(ignored(SIGQUIT));
  EXPECT_TRUE(ignored(SIGPIPE));
  EXPECT_TRUE(ignored(SIGUSR1));
  EXPECT_TRUE(ignored(SIGUSR2));
  sigrestore();
  EXPECT_FALSE(ignored(SIGUSR2));
}

// Ctrl-C during CONNECT only sets the flags; the session goes on.
TEST_F(FrameSignals, InterruptDuringConnectOnlySetsFlags) {
  extern int interrupted;
  int svwhat = what;
  what = 16;
  interrupted = 0;
  xbsignal(SIGINT, trap);
  int r = cc_execute(&cmjbuf, [](void *) {
    raise(SIGINT);
    xbpoll(-1, 0, 10);
    ran++;
  }, countfail);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(interrupted, 1);
  what = svwhat;
  xbsignal(SIGINT, SIG_DFL);
}

TEST_F(FrameSignals, InterruptAtCommandLevelComesBack) {
  int svwhat = what;
  what = 32;
  xbsignal(SIGINT, trap);
  testing::internal::CaptureStdout();
  int r = cc_execute(&cmjbuf, [](void *) {
    raise(SIGINT);
    xbpoll(-1, 0, 20000);
    ran++;
  }, countfail);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, -1);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_NE(out.find("^C...\n"), std::string::npos);
  what = svwhat;
  xbsignal(SIGINT, SIG_DFL);
}

// With nobody to jump back to, an interrupt is handled and dropped.
TEST_F(FrameSignals, InterruptWithoutTargetDoesNotThrow) {
  int svwhat = what;
  what = 32;
  xbsignal(SIGINT, trap);
  testing::internal::CaptureStdout();
  raise(SIGINT);
  EXPECT_NO_THROW(xbsafepoint());
  testing::internal::GetCapturedStdout();
  what = svwhat;
  xbsignal(SIGINT, SIG_DFL);
}

TEST_F(FrameSignals, SuspendRefusedWhenNotAllowed) { EXPECT_EQ(psuspend(0), -1); }

TEST_F(FrameSignals, ForegroundFlags) {
  int sv = bgmode, svb = backgrd;
  backgrd = 1;
  bgmode = -1;
  setpflags();
  EXPECT_EQ(pflag, 0);
  EXPECT_EQ(showmsgs, 0);
  bgmode = 0;
  setpflags();
  EXPECT_EQ(pflag, 1);
  bgmode = 1;
  setpflags();
  EXPECT_EQ(pflag, 0);
  bgmode = sv;
  backgrd = svb;
  setpflags();
}

// A handler that jumps to a buffer nobody runs on does not end the program.
TEST_F(FrameSignals, JumpToInactiveBufferIsDropped) {
  xbsignal(SIGUSR1, jumpjb1);
  raise(SIGUSR1);
  EXPECT_NO_THROW(xbsafepoint());
  EXPECT_EQ(xbpoll(-1, 0, 10), 0);
  xbsignal(SIGUSR1, SIG_DFL);
}

// In the background without job control the handlers are not installed.
TEST_F(FrameSignals, BackgroundWithoutJobControlIgnoresInterrupts) {
  int svjcs = jcshell;
  jcshell = 0;  // SIGTSTP was ignored at start: no job control
  int svin = dup(0);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  dup2(p[0], 0);  // not a terminal: background
  setint();
  EXPECT_EQ(backgrd, 1);
  EXPECT_EQ(jc, 0);
  EXPECT_TRUE(ignored(SIGINT));
  EXPECT_TRUE(ignored(SIGQUIT));
  EXPECT_TRUE(ignored(SIGTSTP));
  EXPECT_EQ(intignored, 1);
  dup2(svin, 0);
  close(svin);
  close(p[0]);
  close(p[1]);
  jcshell = svjcs;
  xbsignal(SIGINT, SIG_DFL);
  xbsignal(SIGTERM, SIG_DFL);
  xbsignal(SIGTSTP, SIG_DFL);
}
