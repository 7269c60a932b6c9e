// Interrupt-protected execution, signals and timeouts.
//
// The operating system's handler for every signal the program catches is
// sigrecord(): it notes the signal and writes a byte to a self-pipe. The
// program's own handlers (xbsignal) run at the next safe point, where they
// may do anything, including throwing XbJump back to the cc_execute or
// alrm_execute that owns the named jump buffer.
#include "sys/signals.h"

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/sysinit.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

xbjmp_buf cmjbuf;
xbjmp_buf alarmjmp;

xbsigfn savedalrm = nullptr;
int backgrd = 0;
int jc = 0;
xbsigfn jchdlr = SIG_DFL;
int jcshell = 1;
int intignored = 0;
int cmdint = 1;
int suspend = 1;
int bgmode = -1;
int pflag = 1;
int showmsgs = 1;
int opnintflag = 0;

// ---- Recording -------------------------------------------------------------

enum { XB_NSIG = 65 };

static volatile sig_atomic_t sigseen[XB_NSIG];  // recorded, not yet handled
static volatile sig_atomic_t anyseen;           // some sigseen[] is set
static int sigpipefd[2] = {-1, -1};             // the self-pipe

static xbsigfn logical[XB_NSIG];       // the program's handler per signal
static bool known[XB_NSIG];            // logical[] and startact[] are filled
static struct sigaction startact[XB_NSIG];  // disposition found at start

// What the kernel has for a known signal, so that installing the same
// disposition again costs no system call (the command loop installs the
// console handlers before every command).
enum { K_OTHER, K_IGN, K_DFL, K_RECORD };
static unsigned char kernel[XB_NSIG];
static unsigned long sigchanges;  // counts the changes of logical[]
static void sigrecord(int sig);

static unsigned char kindof(const struct sigaction &a) {
  if (a.sa_flags & SA_SIGINFO) return K_OTHER;
  if (a.sa_handler == SIG_IGN) return K_IGN;
  if (a.sa_handler == SIG_DFL) return K_DFL;
  return a.sa_handler == sigrecord ? K_RECORD : K_OTHER;
}

// Signals are handled in this order when several are waiting: the end of
// the program first, then interruption, then the rest.
static const int sigorder[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP,
                               SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGWINCH, SIGURG};

static void sigrecord(int sig) {
  int e = errno;
  if (sig > 0 && sig < XB_NSIG) sigseen[sig] = 1;
  anyseen = 1;
  if (sigpipefd[1] >= 0) {
    char c = (char)sig;
    ssize_t r = write(sigpipefd[1], &c, 1);  // a full pipe is awake anyway
    (void)r;
  }
  errno = e;
}

static void mkpipe(void) {
  if (sigpipefd[0] >= 0) return;
  int p[2];
  if (pipe(p) < 0) return;
  for (int i = 0; i < 2; i++) {
    // Never on 0, 1 or 2: with standard input closed the pipe would
    // otherwise become the console.
    if (p[i] < 3) {
      int d = fcntl(p[i], F_DUPFD_CLOEXEC, 3);
      if (d >= 0) {
        close(p[i]);
        p[i] = d;
      }
    }
    fcntl(p[i], F_SETFL, fcntl(p[i], F_GETFL) | O_NONBLOCK);
    fcntl(p[i], F_SETFD, FD_CLOEXEC);
  }
  sigpipefd[0] = p[0];
  sigpipefd[1] = p[1];
}

static void drainpipe(void) {
  if (sigpipefd[0] < 0) return;
  char buf[64];
  while (read(sigpipefd[0], buf, sizeof buf) > 0) {
  }
}

int xbsigfd(void) {
  mkpipe();
  return sigpipefd[0];
}

int xbsigpending(void) { return anyseen != 0; }

static void learn(int sig) {
  if (known[sig]) return;
  sigaction(sig, nullptr, &startact[sig]);
  logical[sig] = (startact[sig].sa_flags & SA_SIGINFO) ? SIG_DFL : startact[sig].sa_handler;
  kernel[sig] = kindof(startact[sig]);
  known[sig] = true;
}

xbsigfn xbsignal(int sig, xbsigfn h) {
  if (sig <= 0 || sig >= XB_NSIG) return SIG_ERR;
  learn(sig);
  xbsigfn prev = logical[sig];
  logical[sig] = h;
  if (prev != h) sigchanges++;
  unsigned char want;
  if (h == SIG_IGN || h == SIG_DFL) {
    sigseen[sig] = 0;
    want = h == SIG_IGN ? K_IGN : K_DFL;
  } else {
    mkpipe();
    want = K_RECORD;
  }
  if (kernel[sig] == want) return prev;
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = want == K_RECORD ? sigrecord : h;
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR
  if (sigaction(sig, &sa, nullptr) == 0) kernel[sig] = want;
  return prev;
}

void xbsigchild(void) {
  for (int s = 1; s < XB_NSIG; s++)
    if (known[s]) {
      sigaction(s, &startact[s], nullptr);
      kernel[s] = kindof(startact[s]);
    }
  if (sigpipefd[0] >= 0) close(sigpipefd[0]);
  if (sigpipefd[1] >= 0) close(sigpipefd[1]);
  sigpipefd[0] = sigpipefd[1] = -1;
  for (int s = 0; s < XB_NSIG; s++) sigseen[s] = 0;
  anyseen = 0;
}

// ---- Jump targets ------------------------------------------------------------

// The buffers of the cc_execute and alrm_execute calls now running, and
// apart the alarm frames, innermost last.
enum { MAXFRAMES = 128 };
static xbjmp_buf *targets[MAXFRAMES];
static int ntargets;
static xbjmp_buf *alarmframes[MAXFRAMES];
static int nalarms;

static bool isactive(xbjmp_buf *b) {
  for (int i = ntargets - 1; i >= 0; i--)
    if (targets[i] == b) return true;
  return false;
}

namespace {
struct TargetGuard {
  bool pushed;
  explicit TargetGuard(xbjmp_buf *b) : pushed(ntargets < MAXFRAMES) {
    if (pushed) targets[ntargets++] = b;
  }
  void pop() {
    if (pushed) ntargets--;
    pushed = false;
  }
  ~TargetGuard() { pop(); }
};
}  // namespace

// ---- Safe points ---------------------------------------------------------

static void dispatch(int sig) {
  xbsigfn h = logical[sig];
  if (h != SIG_IGN && h != SIG_DFL && h != nullptr) h(sig);
  if (sig == SIGALRM && nalarms > 0 && h != SIG_IGN)
    throw XbJump{alarmframes[nalarms - 1], SIGALRM};
}

void xbsafepoint(void) {
  if (!anyseen) return;
  drainpipe();
  anyseen = 0;
  for (int sig : sigorder) {
    if (!sigseen[sig]) continue;
    sigseen[sig] = 0;
    try {
      try {
        dispatch(sig);
      } catch (XbJump &j) {
        // A jump to a buffer nobody runs on would end the program: the
        // signal has been handled, and the wait goes on.
        if (!isactive(j.target)) {
          debug(F101, "xbsafepoint jump without a target, signal", "", j.sig);
          continue;
        }
        throw;
      }
    } catch (...) {
      // Whatever is still recorded waits for the next safe point.
      for (int s : sigorder)
        if (sigseen[s]) anyseen = 1;
      if (anyseen && sigpipefd[1] >= 0) {
        char c = 0;
        ssize_t r = write(sigpipefd[1], &c, 1);
        (void)r;
      }
      throw;
    }
  }
}

static long long nowms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

int xbpoll2(int fd1, short ev1, int fd2, short ev2, int ms) {
  long long deadline = ms >= 0 ? nowms() + ms : -1;
  mkpipe();
  for (;;) {
    xbsafepoint();
    struct pollfd p[3];
    int n = 0, i1 = -1, i2 = -1;
    if (fd1 >= 0) { p[n] = {fd1, ev1, 0}; i1 = n++; }
    if (fd2 >= 0) { p[n] = {fd2, ev2, 0}; i2 = n++; }
    int ip = -1;
    if (sigpipefd[0] >= 0) { p[n] = {sigpipefd[0], POLLIN, 0}; ip = n++; }
    int wait = -1;
    if (deadline >= 0) {
      long long left = deadline - nowms();
      wait = left > 0 ? (int)(left > 0x7fffffff ? 0x7fffffff : left) : 0;
    }
    if (ip < 0 && (wait < 0 || wait > 100)) wait = 100;  // no pipe: look at the records often
    int r = poll(p, (nfds_t)n, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (ip >= 0 && p[ip].revents) drainpipe();
    xbsafepoint();
    int res = 0;
    if (i1 >= 0 && p[i1].revents) res |= 1;
    if (i2 >= 0 && p[i2].revents) res |= 2;
    if (res) return res;
    if (deadline >= 0 && nowms() >= deadline) return 0;
  }
}

int xbpollv(struct pollfd *fds, int n, int ms) {
  enum { MAXV = 8 };
  if (n < 0 || n > MAXV) return -1;
  long long deadline = ms >= 0 ? nowms() + ms : -1;
  mkpipe();
  for (;;) {
    xbsafepoint();
    struct pollfd p[MAXV + 1];
    for (int i = 0; i < n; i++) p[i] = {fds[i].fd, fds[i].events, 0};
    int np = n, ip = -1;
    if (sigpipefd[0] >= 0) { p[np] = {sigpipefd[0], POLLIN, 0}; ip = np++; }
    int wait = -1;
    if (deadline >= 0) {
      long long left = deadline - nowms();
      wait = left > 0 ? (int)(left > 0x7fffffff ? 0x7fffffff : left) : 0;
    }
    if (ip < 0 && (wait < 0 || wait > 100)) wait = 100;
    int r = poll(p, (nfds_t)np, wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (ip >= 0 && p[ip].revents) drainpipe();
    xbsafepoint();
    int ready = 0;
    for (int i = 0; i < n; i++) {
      fds[i].revents = p[i].revents;
      if (p[i].revents) ready++;
    }
    if (ready) return ready;
    if (deadline >= 0 && nowms() >= deadline) return 0;
  }
}

int xbpoll(int fd, short events, int ms) {
  int r = xbpoll2(fd, events, -1, 0, ms);
  return r < 0 ? -1 : (r ? 1 : 0);
}

// ---- Protected execution ---------------------------------------------------

int cc_execute(xbjmp_buf *buf, xbfunc dofn, xbfunc failfn) {
  TargetGuard g(buf);
  try {
    dofn(nullptr);
  } catch (XbJump &j) {
    if (j.target != buf) throw;
    g.pop();
    if (failfn) failfn(nullptr);
    return -1;
  }
  return 0;
}

// Microseconds left on the interval timer (the alarm), 0 when none.
static long long alarmleft(void) {
  struct itimerval it;
  if (getitimer(ITIMER_REAL, &it) < 0) return 0;
  return (long long)it.it_value.tv_sec * 1000000 + it.it_value.tv_usec;
}

static void setalarmus(long long us) {
  struct itimerval it = {};
  if (us > 0) {
    it.it_value.tv_sec = (time_t)(us / 1000000);
    it.it_value.tv_usec = (suseconds_t)(us % 1000000);
  }
  setitimer(ITIMER_REAL, &it, nullptr);
}

namespace {
// One alrm_execute: its alarm and handler, and what it puts back.
struct AlarmFrame {
  long long outerleft;   // microseconds the outer alarm had left, 0 none
  long long started;     // when (ms, monotonic)
  xbsigfn oldh;
  xbsigfn handler;
  bool pushed;
  bool done = false;
  AlarmFrame(xbjmp_buf *buf, int secs, xbsigfn h)
      : outerleft(alarmleft()), started(nowms()), handler(h),
        pushed(nalarms < MAXFRAMES) {
    setalarmus(0);
    oldh = xbsignal(SIGALRM, h);
    if (pushed) alarmframes[nalarms++] = buf;
    if (secs > 0) setalarmus((long long)secs * 1000000);
  }
  // The alarm off, an alarm of ours that was not yet handled forgotten,
  // the earlier handler back (unless it was SIG_DFL) and the outer alarm
  // re-armed with the time it has left (at once when that ran out).
  void end() {
    if (done) return;
    done = true;
    setalarmus(0);
    sigseen[SIGALRM] = 0;
    if (pushed) nalarms--;
    if (oldh != SIG_DFL) xbsignal(SIGALRM, oldh);
    if (outerleft > 0) {
      long long left = outerleft - (nowms() - started) * 1000;
      setalarmus(left > 0 ? left : 1);
    }
  }
  ~AlarmFrame() { end(); }
};
}  // namespace

static int alrmexec(xbjmp_buf *buf, int secs, xbsigfn handler, xbfunc dofn,
                    xbfunc failfn) {
  TargetGuard g(buf);
  AlarmFrame a(buf, secs, handler);
  try {
    dofn(nullptr);
  } catch (XbJump &j) {
    if (j.target != buf) throw;
    a.end();
    g.pop();
    if (failfn) failfn(nullptr);
    return -1;
  }
  return 0;
}

int alrm_execute(xbjmp_buf *buf, int secs, xbsigfn handler, xbfunc dofn, xbfunc failfn) {
  return alrmexec(buf, secs, handler, dofn, failfn);
}

// The dialer's own copy, so that its alarm and the modem-response wait's
// can be told apart in a debugger and a trace.
int dial_alrm_execute(xbjmp_buf *buf, int secs, xbsigfn handler, xbfunc dofn,
                      xbfunc failfn) {
  return alrmexec(buf, secs, handler, dofn, failfn);
}

// ---- Handlers ----------------------------------------------------------------

void alarmoff(void) {
  setalarmus(0);
  sigseen[SIGALRM] = 0;
  if (savedalrm) {
    xbsignal(SIGALRM, savedalrm);
    savedalrm = nullptr;
  } else {
    xbsignal(SIGALRM, SIG_IGN);
  }
}

void xbtimelimit(long ms, xbsigfn h) {
  setalarmus(0);
  sigseen[SIGALRM] = 0;
  if (ms > 0 && h) {
    xbsignal(SIGALRM, h);
    setalarmus((long long)ms * 1000);
  } else {
    xbsignal(SIGALRM, SIG_IGN);
  }
}

// The jump back to the alarm's buffer follows when the handler returns
// (see dispatch).
void alrmjump(int) { alarmoff(); }
void alrmjump2(int) {}

void opnintr(int) { opnintflag = 1; }

void hupcatch(int) {
  backgrd = 1;
  debug(F100, "***************", "", 0);
  debug(F100, "SIGHUP received", "", 0);
  debug(F100, "***************", "", 0);
  // A hang-up in the middle of a transfer ends it as an interrupt would:
  // the far end hears of it at once.
  syshooks.abandonxfer(1);
  syshooks.exitprog(1, -1);
}

void trap(int sig) {
  zchko_dirok = 0;
  zchki_dirok = 0;
  debug(F101, "trap signal", "", sig);
  // The layers above put their state back (an interrupted transfer's files
  // are failures: a received one is kept or discarded by the
  // incomplete-file setting, not closed as if whole); a terminal session
  // only notes the interruption and goes on.
  if (!syshooks.intrreset()) return;
  zclose(ZINPUTF);
  zclose(ZOFILE);
  conprintf("^C...\n");
  alarmoff();
  if (isactive(&cmjbuf)) throw XbJump{&cmjbuf, sig};
}

void stptrap(int) {
  if (!suspend) {
    conprintf("\r\nsuspend disabled\r\n");
    syshooks.reprompt();
    return;
  }
  conres();
  fflush(stdout);
  if (psuspend(suspend) < 0) conprintf("Job control not supported\r\n");
  conbgtforget();
  conint(trap, stptrap);
  syshooks.resume();
}

int psuspend(int allowed) {
  if (!allowed) return -1;
  if (kill(0, SIGSTOP) < 0) {
    perrmsg("suspend");
    return -1;
  }
  return 0;
}

// ---- Dispositions ----------------------------------------------------------

static xbsigfn savquit = SIG_DFL, savpipe = SIG_DFL, savusr1 = SIG_DFL, savusr2 = SIG_DFL;
static bool saved4 = false;

void sigsave(void) {
  savquit = xbsignal(SIGQUIT, SIG_IGN);
  savpipe = xbsignal(SIGPIPE, SIG_IGN);
  savusr1 = xbsignal(SIGUSR1, SIG_IGN);
  savusr2 = xbsignal(SIGUSR2, SIG_IGN);
  saved4 = true;
}

void sigrestore(void) {
  if (!saved4) return;
  xbsignal(SIGQUIT, savquit);
  xbsignal(SIGPIPE, savpipe);
  xbsignal(SIGUSR1, savusr1);
  xbsignal(SIGUSR2, savusr2);
}

// The facts conbgt decides from: the process group beside the terminal's
// foreground group, job control, whether descriptors 0 and 1 are terminals.
// They change by job control (a suspension, the shell's fg or bg) or while a
// command owns the terminal: they are read again after those
// (conbgtforget), and otherwise when they are half a second old, so that the
// commands of a script cost no system calls for them.
namespace {
struct BgFacts {
  bool valid = false;
  long long when = 0;  // ms, monotonic
  int x = -1;          // 1 background, 0 foreground, -1 cannot tell
  long jobctl = 0;     // sysconf's answer
  bool jobfail = false;
  bool tty = false;    // 0 and 1 are both terminals
};
BgFacts bgfacts;
unsigned long bgreads;  // counts the times the facts were read
}  // namespace

void conbgtforget(void) { bgfacts.valid = false; }

static const BgFacts &bgread(void) {
  long long now = nowms();
  if (bgfacts.valid && now - bgfacts.when < 500 && now >= bgfacts.when) return bgfacts;
  BgFacts f;
  pid_t g = getpgrp();
  pid_t t = tcgetpgrp(1);
  if (g > 0 && t > 0) f.x = (g != t) ? 1 : 0;
  errno = 0;
  f.jobctl = sysconf(_SC_JOB_CONTROL);
  f.jobfail = f.jobctl < 0 && errno;
  f.tty = isatty(0) && isatty(1);
  f.valid = true;
  f.when = now;
  bgfacts = f;
  bgreads++;
  return bgfacts;
}

// intset: the caller installs SIGINT right afterwards, so the probe of its
// disposition need not ignore it first.
static int bgtest(int quietly, bool intset) {
  const BgFacts &f = bgread();
  int x = f.x;
  if (f.jobfail) {
    jc = (jchdlr == SIG_DFL) ? 1 : 0;
  } else {
    jc = (int)f.jobctl;
  }
  if (jc < 0) jc = 0;
  if (jc > 0 && jcshell == 0) jc = 0;

  if (x < 0 && !quietly && !intignored) {
    xbsigfn old;
    if (intset) {
      learn(SIGINT);
      old = logical[SIGINT];
    } else {
      old = xbsignal(SIGINT, SIG_IGN);
    }
    intignored = 1;
    x = (old == SIG_IGN) ? 1 : 0;
  }
  if (inserver) {
    backgrd = 0;
  } else {
    if (x < 0)
      backgrd = !f.tty;
    else
      backgrd = (x == 1 || !f.tty) ? 1 : 0;
  }
  debug(F101, "conbgt backgrd", "", backgrd);
  debug(F101, "conbgt jc", "", jc);
  return 0;
}

int conbgt(int quietly) { return bgtest(quietly, false); }

void conint(xbsigfn intr, xbsigfn susp) {
  bgtest(0, true);
  xbsignal(SIGTERM, intr);
  if (!backgrd || jc) {
    xbsignal(SIGINT, intr);
    intignored = (intr == SIG_IGN);
    xbsignal(SIGTSTP, jc ? susp : SIG_IGN);
  } else {
    xbsignal(SIGTSTP, SIG_IGN);
    xbsignal(SIGQUIT, SIG_IGN);
    xbsignal(SIGINT, SIG_IGN);
    intignored = 1;
  }
}

void connoi(void) {
  xbsignal(SIGTSTP, SIG_IGN);
  conint(SIG_IGN, SIG_IGN);
  intignored = 1;
  xbsignal(SIGQUIT, SIG_IGN);
  xbsignal(SIGTERM, SIG_IGN);
}

// What the last setint found and left, so that the next one, before every
// command, can tell that it would change nothing.
namespace {
struct SetintState {
  bool valid = false;
  int code, inserver, backgrd, jc, intignored, jcshell;
  unsigned long changes, reads;
  xbsigfn jchdlr;
};
SetintState lastint;
}  // namespace

void setint(void) {
  int code = (suspend ? 2 : 0) + (cmdint ? 1 : 0);
  bgread();
  const SetintState &l = lastint;
  if (l.valid && l.code == code && l.changes == sigchanges && l.reads == bgreads &&
      l.inserver == inserver && l.backgrd == backgrd && l.jc == jc &&
      l.intignored == intignored && l.jcshell == jcshell && l.jchdlr == jchdlr) {
    setpflags();
    return;
  }
  switch (code) {
    case 0: connoi(); break;
    case 1: conint(trap, SIG_IGN); break;
    case 2: conint(SIG_IGN, stptrap); break;
    default: conint(trap, stptrap); break;
  }
  lastint = {true, code, inserver, backgrd, jc, intignored, jcshell, sigchanges, bgreads, jchdlr};
  setpflags();
}

void setpflags(void) {
  pflag = (bgmode < 0) ? !backgrd : (bgmode == 0);
  showmsgs = (syshooks.cmdsrc() == 0 && pflag && !quiet) ? 1 : 0;
}
