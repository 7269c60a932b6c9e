// Running other programs: command pipes on channels, shell commands,
// REDIRECT, external transfer programs, and the argument-vector runner.
#include "sys/procs.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int pexitstat = -2;
int nopush = 0;  // external commands refused (NOPUSH, guests, the service)
int zxcmdpid = 0;

namespace {

const int EXEC_FAILED = 127;  // exit status of a child whose exec failed

pid_t chanpid[ZNFILS];  // the child of each command-pipe channel

// Waits for pid, retrying interrupted waits; the wait status, -1 when the
// child cannot be waited for.
int reap(pid_t pid) {
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, 0);
    if (r == pid) return status;
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The status as pexitstat keeps it: the exit code, else the raw status.
int exitcode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : status; }

void setcloexec(int fd) {
  int f = fcntl(fd, F_GETFD);
  if (f >= 0) fcntl(fd, F_SETFD, f | FD_CLOEXEC);
}

const char *basename_of(const char *path) {
  const char *s = std::strrchr(path, '/');
  return s ? s + 1 : path;
}

// The parent's SIGINT and SIGQUIT are ignored while it waits for a command
// that owns the terminal, and put back afterwards.
struct IgnoreInterrupts {
  xbsigfn oldint, oldquit;
  IgnoreInterrupts() {
    oldint = xbsignal(SIGINT, SIG_IGN);
    oldquit = xbsignal(SIGQUIT, SIG_IGN);
  }
  ~IgnoreInterrupts() {
    conbgtforget();  // the command may have moved the terminal's foreground
    xbsignal(SIGINT, oldint);
    xbsignal(SIGQUIT, oldquit);
  }
};

// Makes the line the child's standard input and output.
void linetostdio() {
  if (ttyfd < 0) return;
  ttblocking();
  if (ttyfd != 0) dup2(ttyfd, 0);
  if (ttyfd != 1) dup2(ttyfd, 1);
  if (ttyfd > 2) close(ttyfd);
}

// A line opened non-blocking (the master of a pseudo-terminal) is made
// blocking for a program that gets it as its standard input and output:
// the flag belongs to the open file, which the child shares, and a program
// such as rz takes EAGAIN for a timeout. The flags to put back afterwards,
// -1 when nothing was changed.
static int lineforchild(void) {
  if (ttyfd < 0) return -1;
  int fl = fcntl(ttyfd, F_GETFL);
  if (fl < 0 || !(fl & O_NONBLOCK)) return -1;
  return fcntl(ttyfd, F_SETFL, fl & ~O_NONBLOCK) < 0 ? -1 : fl;
}
static void lineafterchild(int fl) {
  if (fl >= 0 && ttyfd >= 0) fcntl(ttyfd, F_SETFL, fl);
}

// Opens channel n as a pipe to or from a child that runs argv (argv[0]
// found with the search path). For a shell command argv is the shell's.
int openpipe(int n, const char *prog, char *const argv[]) {
  bool input = (n == ZINPUTF || n == ZREADF);
  int fds[2];
  if (pipe(fds) < 0) {
    debug(F100, "zxcmd pipe failure", "", 0);
    return 0;
  }
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  if (pid == 0) {
    if (zchildsetup() < 0) _exit(1);
    if (input) {
      close(fds[0]);
      int nul = open("/dev/null", O_RDONLY);
      if (nul < 0 || dup2(nul, 0) < 0) _exit(1);
      if (nul > 2) close(nul);
      if (dup2(fds[1], 1) < 0 || dup2(fds[1], 2) < 0) _exit(1);
      if (fds[1] > 2) close(fds[1]);
    } else {
      close(fds[1]);
      if (dup2(fds[0], 0) < 0) _exit(1);
      if (fds[0] > 2) close(fds[0]);
    }
    execvp(prog, argv);
    _exit(EXEC_FAILED);
  }
  int mine = input ? fds[0] : fds[1];
  close(input ? fds[1] : fds[0]);
  setcloexec(mine);
  FILE *f = fdopen(mine, input ? "r" : "w");
  if (!f) {
    close(mine);
    kill(pid, SIGKILL);
    reap(pid);
    return 0;
  }
  fp[n] = f;
  fppipe[n] = 1;
  chanpid[n] = pid;
  if (input) {
    zxcmdpid = pid;
    if (n == ZINPUTF && kactive) fcntl(mine, F_SETFL, fcntl(mine, F_GETFL) | O_NONBLOCK);
    fp[ZSYSFN] = f;
    if (n == ZINPUTF) zinreset();
  } else {
    zoutcnt = 0;
    zobufptr = zoutbuffer;
  }
  return 1;
}

int pipechecks(int n) {
  if (nopush) return -1;
  if (n < 0 || n >= ZNFILS) return -1;
  if (n == ZSCREEN || n == ZSTDSTRM) return 0;
  if (fp[n]) return 0;  // the channel is in use
  return 1;
}

}  // namespace

namespace {
bool ttousaved = false;
struct sigaction ttouact;  // SIGTTOU as it was before zignorettou()
}  // namespace

void zignorettou(void) {
  struct sigaction ign;
  std::memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  if (ttousaved) {
    sigaction(SIGTTOU, &ign, NULL);
  } else if (sigaction(SIGTTOU, &ign, &ttouact) == 0) {
    ttousaved = true;
  }
}

int zchildsetup(void) {
  if (priv_verify() != 0) return -1;
  xbsigchild();
  if (ttousaved) sigaction(SIGTTOU, &ttouact, NULL);
  return 0;
}

const char *zgetshell(void) {
  const char *s = getenv("SHELL");
  if (s && *s) return s;
  struct passwd *pw = getpwuid(getuid());
  if (pw && pw->pw_shell && *pw->pw_shell) return pw->pw_shell;
  return "/bin/sh";
}

std::string zshquote(const char *s) {
  std::string out = "'";
  for (const char *p = s ? s : ""; *p; p++) {
    if (*p == '\'')
      out += "'\\''";
    else
      out += *p;
  }
  out += '\'';
  return out;
}

int zquote(const char *s, char *buf, int size) {
  std::string q = zshquote(s);
  if (!buf || size <= 0 || (int)q.size() >= size) return -1;
  std::memcpy(buf, q.c_str(), q.size() + 1);
  return (int)q.size();
}

int zxcmd(int n, const char *cmd) {
  int r = pipechecks(n);
  if (r <= 0) return r;
  if (!cmd) cmd = "";
  bool input = (n == ZINPUTF || n == ZREADF);
  // Input commands run with the user's shell, output commands with /bin/sh.
  const char *shell = input ? zgetshell() : "/bin/sh";
  char *argv[] = {const_cast<char *>(basename_of(shell)), const_cast<char *>("-c"),
                  const_cast<char *>(cmd), NULL};
  return openpipe(n, shell, argv);
}

int zxcmdv(int n, char *const argv[]) {
  int r = pipechecks(n);
  if (r <= 0) return r;
  if (!argv || !argv[0]) return 0;
  return openpipe(n, argv[0], argv);
}

// Closes a command pipe. An input command that is still running when its
// output is abandoned is killed (its status then shows the signal); one
// whose output was read to the end is given a moment to exit by itself.
// A channel that is not a pipe is just closed; an input command open on
// another channel is left alone.
int zclosf(int n) {
  if (n < 0 || n >= ZNFILS) return -1;
  if (!fppipe[n]) {
    if (fp[n] && fp[n] != stdin && fp[n] != stdout) fclose(fp[n]);
    fp[n] = NULL;
    return 1;
  }
  FILE *f = fp[n];
  pid_t pid = chanpid[n];
  bool input = (n == ZINPUTF || n == ZREADF);
  int status = -1;
  if (input) {
    if (pid > 0) {
      bool done = false;
      // The command has finished its output when the stream met its end,
      // or when every writer has closed the pipe (the stream is read with
      // read(2), which stdio's end flag does not see): it is given time to
      // exit rather than killed.
      bool ended = f && feof(f);
      if (f && !ended) {
        struct pollfd pf = {fileno(f), POLLIN, 0};
        ended = poll(&pf, 1, 0) > 0 && (pf.revents & POLLHUP);  // no wait: only asks
      }
      if (ended) {
        for (int i = 0; i < 200 && !done; i++) {  // up to 2 seconds
          pid_t r = waitpid(pid, &status, WNOHANG);
          if (r == pid) {
            done = true;
          } else if (r < 0 && errno != EINTR) {
            done = true;
            status = -1;
          } else {
            usleep(10000);
          }
        }
      }
      if (!done) {
        kill(pid, SIGKILL);
        status = reap(pid);
      }
    }
    if (zxcmdpid == pid) zxcmdpid = 0;
    if (f) fclose(f);
    if (fp[ZSYSFN] == f) fp[ZSYSFN] = NULL;
  } else {
    if (f) fclose(f);  // the command sees the end of its input
    if (pid > 0) status = reap(pid);
  }
  chanpid[n] = 0;
  fp[n] = NULL;
  fppipe[n] = 0;
  pexitstat = status < 0 ? status : exitcode(status);
  return status == 0 ? 1 : -1;
}

int shellcmd(const char *cmd) {
  if (nopush) return -1;
  if (!cmd) cmd = "";
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (priv_verify() != 0) {
      fputs("?Privilege cancellation failure\n", stderr);
      _exit(255);
    }
    xbsigchild();
    execl("/bin/sh", "sh", "-c", cmd, (char *)NULL);
    perrmsg("/bin/sh");
    _exit(EXEC_FAILED);
  }
  int status = reap(pid);
  if (status >= 0) pexitstat = exitcode(status);
  return status;
}

int zshcmd(const char *cmd) {
  if (nopush) return -1;
  if (!cmd) cmd = "";
  const char *shell = zgetshell();
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) return 0;
  if (pid == 0) {
    if (zchildsetup() < 0) _exit(1);
    if (*cmd)
      execl(shell, basename_of(shell), "-c", cmd, (char *)NULL);
    else
      execl(shell, basename_of(shell), "-i", (char *)NULL);
    _exit(EXEC_FAILED);
  }
  int status;
  {
    IgnoreInterrupts quiet;
    status = reap(pid);
  }
  pexitstat = status < 0 ? status : exitcode(status);
  return status == 0 ? 1 : 0;
}

int ttruncmd(const char *cmd) {
  if (ttyfd == -1) {
    conprintf("?Sorry, device is not open\n");
    return 0;
  }
  if (nopush) return 0;
  if (!cmd) cmd = "";
  conres();
  ttblocking();  // the program gets the line as it was
  int fl = lineforchild();
  pexitstat = -4;
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) {
    lineafterchild(fl);
    return 0;
  }
  if (pid == 0) {
    if (zchildsetup() < 0) _exit(1);
    linetostdio();
    execl("/bin/sh", "sh", "-c", cmd, (char *)NULL);
    _exit(EXEC_FAILED);
  }
  int status;
  {
    IgnoreInterrupts quiet;
    status = reap(pid);
  }
  lineafterchild(fl);
  pexitstat = status < 0 ? status : exitcode(status);
  concb(conesc);
  return status == 0 ? 1 : 0;
}

int z_exec(const char *prog, char **argv, int redirect) {
  errno = 0;
  if (zchildsetup() != 0) return -1;
  if (redirect && ttyfd > 2) linetostdio();
  execvp(prog, argv);
  debug(F101, "z_exec errno", "", errno);
  return -1;
}

int zrunv(char *const argv[], int redirect) {
  if (nopush) return -1;
  if (!argv || !argv[0]) return 0;
  int fl = -1;
  if (redirect) {
    ttblocking();
    fl = lineforchild();
  }
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) {
    lineafterchild(fl);
    return -1;
  }
  if (pid == 0) {
    if (zchildsetup() < 0) _exit(1);
    if (redirect) linetostdio();
    if (redirect == 2) {  // and its messages go nowhere
      int nul = open("/dev/null", O_WRONLY);
      if (nul > 2) {
        dup2(nul, 2);
        close(nul);
      }
    }
    execvp(argv[0], argv);
    _exit(EXEC_FAILED);
  }
  int status;
  {
    IgnoreInterrupts quiet;
    status = reap(pid);
  }
  lineafterchild(fl);
  pexitstat = status < 0 ? status : exitcode(status);
  return status == 0 ? 1 : 0;
}

char *getpidstr(void) {
  static char buf[24];
  snprintf(buf, sizeof buf, "%ld", (long)getpid());
  return buf;
}
