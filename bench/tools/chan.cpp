/*
 * Creates two-ended byte channels, runs shell commands on them and collects what each child used.
 * chan_make fills both ends with close-on-exec descriptors, chan_spawn copies one end onto a
 * child's low descriptors, and chan_reap later turns the pid into a status, CPU times and I/O
 * counts. The parent keeps its own descriptors after a spawn, so it must call chan_close itself
 * before a reader can see end of input.
 */
#include "chan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

int chan_kind(const char *name) {
  if (!strcmp(name, "socketpair") || !strcmp(name, "socket")) return CH_SOCKET;
  if (!strcmp(name, "pipe")) return CH_PIPE;
  if (!strcmp(name, "pty")) return CH_PTY;
  return -1;
}

const char *chan_name(int kind) {
  return kind == CH_SOCKET ? "socketpair" : kind == CH_PIPE ? "pipe" : "pty";
}

static void make_raw(int fd) {
  struct termios t;
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
}

int chan_make(int kind, ChanEnd &a, ChanEnd &b) {
  if (kind == CH_SOCKET) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) < 0) return -1;
    a.rfd = a.wfd = sv[0];
    b.rfd = b.wfd = sv[1];
    return 0;
  }
  if (kind == CH_PIPE) {
    int ab[2], ba[2];
    if (pipe2(ab, O_CLOEXEC) < 0) return -1;
    if (pipe2(ba, O_CLOEXEC) < 0) { close(ab[0]); close(ab[1]); return -1; }
    // The pipes cross: what a writes into ab is read by b, and ba carries the answers back.
    a.wfd = ab[1]; b.rfd = ab[0];
    b.wfd = ba[1]; a.rfd = ba[0];
    return 0;
  }
  int m, s;
  if (openpty(&m, &s, nullptr, nullptr, nullptr) < 0) return -1;
  make_raw(m);
  make_raw(s);
  fcntl(m, F_SETFD, FD_CLOEXEC);
  fcntl(s, F_SETFD, FD_CLOEXEC);
  a.rfd = a.wfd = m;
  b.rfd = b.wfd = s;
  return 0;
}

void chan_close(ChanEnd &e) {
  if (e.rfd >= 0) close(e.rfd);
  // A socket or pty end holds one descriptor twice, so it is closed only once.
  if (e.wfd >= 0 && e.wfd != e.rfd) close(e.wfd);
  e.rfd = e.wfd = -1;
}

static bool simple_command(const std::string &cmd) {
  return cmd.find_first_of("|&;<>()$`\\\"'*?[]#~=%{}\n") == std::string::npos;
}

pid_t chan_spawn(const std::string &cmd, const ChanEnd &e) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The new session makes the child a process group leader, which lets callers kill the command
  // and its descendants with kill(-pid).
  setsid();
  int r = dup(e.rfd), w = dup(e.wfd);  // above 2, whatever e's numbers are
  dup2(r, 0);
  dup2(w, 1);
  if (e.rfd == e.wfd) dup2(r, 3);
  for (int fd = 4; fd < 1024; fd++) close(fd);
  if (e.rfd != e.wfd) close(3);
  // With exec the shell is replaced, so "cat -u" runs as "exec cat -u" and the pid, CPU times and
  // I/O counters belong to the command itself.
  std::string line = simple_command(cmd) && cmd.compare(0, 5, "exec ") != 0 ? "exec " + cmd : cmd;
  execl("/bin/sh", "sh", "-c", line.c_str(), (char *)nullptr);
  _exit(127);
}

static void read_io(pid_t pid, ChildResult &res) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/io", (int)pid);
  FILE *f = fopen(path, "r");
  if (!f) return;
  char key[32];
  long long v;
  while (fscanf(f, "%31[^:]: %lld\n", key, &v) == 2) {
    if (!strcmp(key, "rchar")) res.rchar = v;
    if (!strcmp(key, "wchar")) res.wchar = v;
  }
  fclose(f);
}

int chan_reap(pid_t pid, ChildResult &res, bool block) {
  siginfo_t si;
  memset(&si, 0, sizeof si);
  // Look first without reaping, so that the counters of the ended process
  // can still be read.
  if (waitid(P_PID, pid, &si, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) < 0) return -1;
  // With WNOHANG and no ended child, waitid succeeds and si_pid keeps the zero set above.
  if (si.si_pid != pid) return 0;
  read_io(pid, res);
  int st;
  struct rusage ru;
  if (wait4(pid, &st, 0, &ru) < 0) return -1;
  // A child killed by SIGKILL (9) reports 137.
  res.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  res.user = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6;
  res.sys = ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
  return 1;
}

int chan_pending(int fd) {
  int n = 0;
  if (fd < 0 || ioctl(fd, FIONREAD, &n) < 0) return 0;
  return n;
}

double now_seconds(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}
