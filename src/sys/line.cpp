// Opening, closing, hanging up and restoring the communication line.
//
// Every kind of line goes through ttopen: a serial device (locked with a
// UUCP lock file in local mode, see locks.cpp), a descriptor given by
// number, a shell command on two pipes, a command on a pseudo-terminal, or
// a network connection (netopen). Nothing here blocks without a way out: a
// device is opened non-blocking and a carrier wait polls the modem signals;
// output drains are bounded by polls of the output queue.
#include "sys/line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/lineint.h"
#include "sys/procs.h"
#include "sys/pty.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

// ---- Line state ----
int ttyfd = -1;
int local = 0;
int &xlocal = local;
int netconn = 0;
int &network = netconn;
int ttpipe = 0, ttpty = 0, ttfdflg = 0, fdflag = 0;
int linemodem = 0;
int &ttmdm = linemodem;
long ttspeed = -1;
int lineparity = 0;
int ttpmsk = 0xff;
int lineflow = -9;
int ttcarr = 2;
int &cwatch = ttcarr;
int tvtflg = 0;
int tvtcarr = -2;
char ttnmsv[256] = "";
struct termios ttold, ttraw, tttvt;
int wasclosed = 0;
int telnetfd = 0;
int ttpipepid = 0, ttpiperfd = -1, ttpipewfd = -1;
int ttpipestatus = -1;
int closestep = 0;
const char *closesteps[4] = {"setup", "hangup", "reset", "close"};

// ---- Settings ----
long speed = -1;
int parity = 0;
int flow = FLO_NONE;
int mdmtyp = 0;
int duplex = 0;
int cancelon = 1;
int cancelchar = 3;
int cancelcount = 3;
int closeondisc = 0;
int dblflag = 0;
int ignoreflag = 0;
short dblignmap[256];
int hardparity = 0;
int stopbits = -1;
int connsdisabled = 0;
int cxnettype = 0;
int ttnproto = NP_AUTO;
int tcp_incoming = 0;
int kactive = 0;

// ---- Small helpers of the line layer ----

long long ttnowms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Sleeps ms milliseconds at a safe point (an interrupt still gets through).
void ttpause(int ms) {
  long long end = ttnowms() + ms;
  for (;;) {
    long long left = end - ttnowms();
    if (left <= 0) return;
    xbpoll(-1, 0, (int)left);
  }
}

// Waits until the line's output queue is empty, at most ms milliseconds
// (-1: no limit). 0 drained (or the queue cannot be read), -1 time limit.
int ttdrainwait(int fd, int ms) {
  long long end = ms < 0 ? 0 : ttnowms() + ms;
  for (;;) {
    int n = 0;
    if (ioctl(fd, TIOCOUTQ, &n) < 0 || n <= 0) return 0;
    if (ms >= 0 && ttnowms() >= end) return -1;
    xbpoll(-1, 0, 10);
  }
}

// Applies t to fd once output has drained (the drain itself is waited for
// here, interruptibly, so that a line held by flow control cannot hang the
// program inside tcsetattr). 0 or -1.
int ttsetdrain(int fd, const struct termios *t) {
  ttdrainwait(fd, -1);
  for (;;) {
    if (tcsetattr(fd, TCSADRAIN, t) == 0) return 0;
    if (errno != EINTR) return -1;
    xbsafepoint();
  }
}

// A name made of decimal digits only (the empty name too) is a descriptor.
static int alldigits(const char *s) {
  for (; *s; s++)
    if (*s < '0' || *s > '9') return 0;
  return 1;
}

// The descriptor number of a digits-only name, -1 when out of range.
static int fdnumber(const char *s) {
  if (!*s) return 0;
  if (strlen(s) > 9) return -1;
  return atoi(s);
}

static void setname(const char *name) {
  snprintf(ttnmsv, sizeof ttnmsv, "%s", name);
}

static void setcloexec(int fd) {
  int f = fcntl(fd, F_GETFD);
  if (f >= 0) fcntl(fd, F_SETFD, f | FD_CLOEXEC);
}

// ---- Pipe command ----

// Starts name as a shell command whose standard output we read and whose
// standard input we write. 0 or -1.
static int ttpipeopen(const char *name, int *lcl) {
  int out[2], in[2];  // out: command -> us; in: us -> command
  if (pipe(out) < 0) {
    perrmsg("Pipe error");
    return -1;
  }
  if (pipe(in) < 0) {
    perrmsg("Pipe error");
    close(out[0]);
    close(out[1]);
    return -1;
  }
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    perrmsg("Fork error");
    close(out[0]);
    close(out[1]);
    close(in[0]);
    close(in[1]);
    return -1;
  }
  if (pid == 0) {
    close(out[0]);
    close(in[1]);
    if (out[1] != 1) {
      dup2(out[1], 1);
      close(out[1]);
    }
    if (in[0] != 0) {
      dup2(in[0], 0);
      close(in[0]);
    }
    if (zchildsetup() < 0) _exit(1);
    // A group of its own, so that closing the line ends a whole pipeline.
    setpgid(0, 0);
    // The shell's exit status is the command's, so that it can be kept.
    execl("/bin/sh", "sh", "-c", name, (char *)NULL);
    _exit(127);
  }
  setpgid(pid, pid);  // also here: whichever runs first
  close(out[1]);
  close(in[0]);
  // Other children must not inherit our ends: the command would never see
  // the end of its input when we close ours.
  setcloexec(out[0]);
  setcloexec(in[1]);
  ttpiperfd = out[0];
  ttpipewfd = in[1];
  ttpipepid = (int)pid;
  setname(name);
  *lcl = local = 1;
  netconn = 1;
  linemodem = 11;
  ttyfd = ttpiperfd;
  ttpipe = 1;
  debug(F101, "ttopen pipe pid", "", ttpipepid);
  return 0;
}

// Ends the pipe command: both ends closed, SIGHUP to its process group, and
// its status kept in ttpipestatus and pexitstat. A command that ignores
// SIGHUP gets SIGKILL after five seconds.
static void ttpipeclose(void) {
  if (ttpiperfd >= 0) close(ttpiperfd);
  if (ttpipewfd >= 0) close(ttpipewfd);
  ttpiperfd = ttpipewfd = -1;
  if (ttpipepid > 0) {
    pid_t pid = (pid_t)ttpipepid;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // Its group, when it has one (a pipeline's other members too).
    pid_t target = (getpgid(pid) == pid) ? -pid : pid;
    if (r == 0) {
      kill(target, SIGHUP);
      long long end = ttnowms() + 5000;
      while ((r = waitpid(pid, &status, WNOHANG)) == 0 && ttnowms() < end) {
        struct timespec ts = {0, 10 * 1000 * 1000};
        nanosleep(&ts, NULL);
      }
      if (r == 0) {
        kill(target, SIGKILL);
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
      }
    }
    if (r == pid && target < 0) kill(target, SIGKILL);  // members left behind
    if (r == pid) {
      ttpipestatus = status;
      pexitstat = WIFEXITED(status) ? WEXITSTATUS(status) : status;
      debug(F101, "ttclos pipe status", "", pexitstat);
    }
  }
  ttpipepid = 0;
}

// ---- Serial devices ----

// Puts the SIGINT disposition back on every way out of a device open.
struct IntGuard {
  xbsigfn old;
  IntGuard() {
    opnintflag = 0;
    old = xbsignal(SIGINT, opnintr);
    intignored = (old == SIG_IGN);
  }
  ~IntGuard() { xbsignal(SIGINT, old); }
};

// Waits for carrier detect on fd, at most timo seconds (0 no limit). 0 when
// carrier is up or the signals cannot be read; -2 time limit; -1 interrupted.
static int ttcdwait(int fd, int timo) {
  long long end = timo > 0 ? ttnowms() + 1000LL * timo : 0;
  for (;;) {
    int bits = 0;
    if (ttmdmsig(fd, &bits) < 0 || (bits & TIOCM_CD)) return 0;
    if (opnintflag) {
      errno = EINTR;
      return -1;
    }
    if (timo > 0 && ttnowms() >= end) {
      errno = ETIMEDOUT;
      return -2;
    }
    xbpoll(-1, 0, 100);
  }
}

// Holds a serial open's descriptor and lock until the open has succeeded,
// so that an interrupt at any point leaves neither behind.
struct OpenGuard {
  int fd = -1;
  bool locked = false;
  bool done = false;
  int savedlocal = local;
  ~OpenGuard() {
    if (done) return;
    if (locked) ttunlck();
    if (fd >= 0) close(fd);
    ttyfd = -1;
    if (local < 0) local = savedlocal;  // the mode was never decided
  }
};

static int ttopenserial(const char *name, int *lcl, int modem, int timo) {
  netconn = 0;
  IntGuard ig;
  tvtflg = 0;
  fdflag = !(isatty(0) && isatty(1));
  linemodem = modem;
  OpenGuard g;
  local = *lcl;

  priv_on();
  g.fd = open(name, O_RDWR | O_NONBLOCK | O_NOCTTY);
  int err = errno;
  priv_off();
  int timedout = 0;
  if (g.fd >= 0 && ttcarr == 1 && isatty(g.fd)) {
    // Watching carrier: the open is not complete until carrier is up.
    int x = ttcdwait(g.fd, timo);
    if (x < 0) {
      err = errno;
      timedout = (x == -2);
      close(g.fd);
      g.fd = -1;
    }
  }
  if (g.fd < 0) {
    errno = err;
    if (errno && !quiet) perrmsg(name);
    if (err == EACCES) return -4;
    return timedout ? -2 : -1;
  }
  ttyfd = g.fd;
  if (!isatty(g.fd) && strcmp(name, "/dev/null") != 0) {
    confprintf(stderr, "%s is not a terminal device\n", name);
    wasclosed = 1;
    return -1;
  }
  setname(name);
  if (*lcl < 0) {
    if (!strcmp(name, "/dev/tty") || (cttnam[0] && !strcmp(name, cttnam))) {
      local = 0;
    } else if (cttnam[0]) {
      const char *tn = ttyname(g.fd);
      local = (!tn || strcmp(tn, cttnam) != 0) ? 1 : 0;
    } else {
      local = 1;  // not our terminal as far as we can tell
    }
  }
  if (local == 0) {
    if (!fdflag) {
      close(g.fd);
      g.fd = -1;  // descriptor 0 is the console's, never closed here
      ttyfd = 0;
    }
  } else {
    int x = ttlock(name);
    if (x < 0) {
      close(g.fd);
      g.fd = -1;
      ttyfd = -1;
      ttnmsv[0] = '\0';
      wasclosed = 1;
      if (x == -2) {
        int pid = ttrpid(flfnam);
        if (pid > 0) lockholder = pid;
        if (pid > 0) {
          conprintf("Locked by process %d\n", pid);
        } else if (flfnam[0]) {
          char cmd[2200];
          std::string q = zshquote(flfnam);
          snprintf(cmd, sizeof cmd, "%s %s", dirlister, q.c_str());
          shellcmd(cmd);
        }
        return -5;
      }
      return -3;
    }
    g.locked = true;
  }
  if (*lcl != 0) *lcl = local;
  if (tcgetattr(ttyfd, &ttold) == 0) {
    ttraw = ttold;
    tttvt = ttold;
  }
  int fl = fcntl(ttyfd, F_GETFL);
  if (fl >= 0 && (fl & O_NONBLOCK)) {
    if (fcntl(ttyfd, F_SETFL, fl & ~O_NONBLOCK) < 0) perrmsg("Can't unset O_NDELAY");
  }
  if (local > 0 && isatty(ttyfd)) {
    tvtcarr = -2;
    carrctl(&ttraw, ttcarr == 1);
    ttraw.c_lflag &= ~ECHO;
    ttold.c_lflag &= ~ECHO;
    ttsetdrain(ttyfd, &ttraw);
  }
  ttspeed = ttgspd();
  g.done = true;
  debug(F111, "ttopen serial", ttnmsv, ttyfd);
  return 0;
}

// ---- Network kinds ----

static int ttopennet(const char *name, int *lcl, int modem) {
  linemodem = modem;
  int type = -modem;
  fdflag = 0;
  netconn = 1;
  if (alldigits(name) && telnetfd) {
    int fd = fdnumber(name);
    if (fd < 0 || fcntl(fd, F_GETFL) < 0) {
      if (!quiet) perrmsg(name);
      netconn = 0;
      return -1;
    }
    ttyfd = fd;
    ttfdflg = 1;
    setname(name);
    cxnettype = NET_TCPB;
    if (ttnproto != NP_RAWSOCKET) ttnproto = NP_TELNET;
    *lcl = local = 1;
    return 1;
  }
  if (type == NET_PTY) {
    if (nopush) {
      netconn = 0;
      return -1;
    }
    cxnettype = NET_PTY;
    ttnproto = NP_NOTELNETINIT;
    netconn = ttpty = 1;
    int x = do_pty(name);
    if (x >= 0 && ttyfd >= 0) {
      setname(name);
      *lcl = local = 1;
    } else {
      ttpty = netconn = 0;
      ttyfd = -1;
      if (x >= 0) x = -1;
    }
    return x;
  }
  if (type == NET_CMD) {
    if (nopush) {
      netconn = 0;
      return -1;
    }
    int x = ttpipeopen(name, lcl);
    if (x < 0) netconn = 0;
    return x;
  }
  // netopen may rewrite the name (the host's full name after a reverse
  // lookup); the line's name is the rewritten one.
  char nbuf[256];
  snprintf(nbuf, sizeof nbuf, "%s", name);
  // This side drives the connection from now on, also in the Telnet
  // negotiation inside netopen: a program started without a terminal must
  // not tell the peer that its command-mode server is started.
  *lcl = local = 1;
  int x = syshooks.netconnect(nbuf, lcl, type);
  if (x >= 0)
    setname(nbuf);
  else
    netconn = 0;
  *lcl = local = 1;
  return x;
}

int ttopen(const char *name, int *lcl, int modem, int timo) {
  if (!name) name = "";
  int dummy = 1;
  if (!lcl) lcl = &dummy;
  debug(F111, "ttopen entry", name, modem);
  ttpmsk = 0xff;
  if (ttyfd > -1 && strncmp(name, ttnmsv, sizeof ttnmsv) == 0) return 0;
  // No new connections while they are disabled (NOLOCAL, and the Internet
  // service after its start): only the controlling terminal outside it.
  if (connsdisabled && (inserver || strcmp(name, "/dev/tty") != 0)) {
    debug(F110, "ttopen connections disabled", name, 0);
    return -1;
  }
  if (ttyfd > -1) {
    ttclos(0);
    if (ttfdflg) {  // an adopted descriptor stays open; we only forget it
      ttyfd = -1;
      ttfdflg = 0;
    }
  }
  ttinreset();  // bytes the last line left unread are not this one's
  wasclosed = 0;
  ttpipe = 0;
  ttpty = 0;
  ttfdflg = 0;
  lockholder = 0;
  if (modem < 0) return ttopennet(name, lcl, modem);
  if (alldigits(name)) {
    int fd = fdnumber(name);
    int fl = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (fl < 0) {
      if (!quiet) perrmsg(name);
      return -1;
    }
    // The line is read and written: a descriptor open one way only (the
    // shell's "<dev >dev") would take every packet into a void. Standard
    // output may be the line itself, so the reason goes to standard error.
    if ((fl & O_ACCMODE) != O_RDWR) {
      confprintf(stderr, "?Descriptor %d is open for %s only; the line must be open both ways\n",
                 fd, (fl & O_ACCMODE) == O_RDONLY ? "reading" : "writing");
      return -1;
    }
    ttyfd = fd;
    setname(name);
    *lcl = local = (fd != 0);
    netconn = 0;
    tvtflg = 0;
    linemodem = modem;
    fdflag = 0;
    ttfdflg = 1;
    // The modes are not changed here; they are read so that the mode
    // functions start from the terminal's own settings.
    if (isatty(fd) && tcgetattr(fd, &ttold) == 0) {
      ttraw = ttold;
      tttvt = ttold;
    }
    return 0;
  }
  return ttopenserial(name, lcl, modem, timo);
}

// ---- Closing ----

// Hang-up, restore, close of a local serial line; a step whose output does
// not drain within 8 seconds is cut off (the output is dropped) and the
// next one runs. The result of the last step, or -1 after a cut.
static int ttclosesteps(void) {
  int x = 0;
  closestep = 0;
  for (int step = 1; step <= 3; step++) {
    closestep = step;
    if (ttdrainwait(ttyfd, 8000) < 0) {
      conprintf("ttclos() timeout: %s\n", closesteps[step]);
      tcflush(ttyfd, TCOFLUSH);
      x = -1;
    }
    int r = 0;
    switch (step) {
      case 1: r = tthang(); break;
      case 2: r = ttres(); break;
      case 3: r = close(ttyfd); break;
    }
    if (step == 3 && r < 0) x = r;
  }
  return x;
}

int ttclos(int) {
  if (ttyfd < 0) return 0;
  ttolflush();
  ttblocking();
  ttflufor(ttyfd);
  ttpktmode = 0;
  if (ttfdflg) return 0;
  debug(F111, "ttclos", ttnmsv, ttyfd);
  tvtflg = 0;
  if (inserver) syshooks.tnlogout();
  if (ttpipe) {
    ttpipeclose();
    netconn = 0;
    wasclosed = 1;
    ttyfd = -1;
    return 0;
  }
  if (ttpty) {
    pty_finish();
    close(ttyfd);
    netconn = 0;
    wasclosed = 1;
    ttpty = 0;
    ttyfd = -1;
    return 0;
  }
  if (netconn) {
    syshooks.netclose();
    netconn = 0;
    ttyfd = -1;
    wasclosed = 1;
    return 0;
  }
  if (local) ttunlck();
  if (local && ttyfd > 0) {
    int fl = fcntl(ttyfd, F_GETFL);
    if (fl < 0 || fcntl(ttyfd, F_SETFL, fl | O_NONBLOCK) < 0) {
      if (deblog) perrmsg("Warning - Can't set O_NDELAY");
    }
  }
  if (local) {
    int x;
    try {
      x = ttclosesteps();
    } catch (...) {
      // Interrupted: the line is closed all the same, then the jump goes on.
      if (closestep < 3) {
        tcflush(ttyfd, TCOFLUSH);
        close(ttyfd);
      }
      ttyfd = -1;
      wasclosed = 1;
      throw;
    }
    if (x < 0) {
      conprintf("?WARNING - close failed: %s\n", ttnmsv);
      if (deblog) conprintf("errno = %d\n", errno);
    }
  } else if (ttyfd > 2) {
    close(ttyfd);  // a device opened for a redirected remote mode
  }
  ttyfd = -1;
  wasclosed = 1;
  return 0;
}

int tthang(void) {
  if (ttyfd < 0 || !local) return 0;
  if (ttpipe || ttpty) {
    ttclos(0);
    return 1;
  }
  if (netconn) return syshooks.netclose() < 0 ? -1 : 1;
  if (ttfdflg && !isatty(ttyfd)) return 0;
  struct termios t;
  if (tcgetattr(ttyfd, &t) < 0) return -1;
  speed_t os = cfgetospeed(&t), is = cfgetispeed(&t);
  cfsetospeed(&t, B0);
  cfsetispeed(&t, B0);
  if (ttsetdrain(ttyfd, &t) < 0) return -1;
  ttpause(500);
  cfsetospeed(&t, os);
  cfsetispeed(&t, is);
  if (ttsetdrain(ttyfd, &t) < 0) return -1;
  return 1;
}

int ttres(void) {
  if (ttyfd < 0) return -1;
  ttolflush();
  ttblocking();
  ttpktmode = 0;
  if (ttfdflg) return 0;
  if (ttpipe || ttpty) return 0;
  if (netconn) {
    tvtflg = 0;
    return 0;
  }
  if (!isatty(ttyfd)) return 0;  // /dev/null
  int x = ttsetdrain(ttyfd, &ttold);
  tvtflg = 0;
  return x;
}

char linename[LINNAMLEN] = "/dev/tty";
const char *defttyname = "/dev/tty";
int defttylocal = 0;
int tcpsrfd = -1;
