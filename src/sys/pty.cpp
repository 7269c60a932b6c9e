// Pseudo-terminals: a local command on a new pty, its master as the line.
#include "sys/pty.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"

int pty_fork_pid = -1;

namespace {

char slavename[20] = "";  // the slave's device name, "" when none
int failcount = 0;        // "?Initialization failure" is shown once
int termfd = -1;          // descriptor whose modes init_termbuf reads
struct termios termbuf, termbuf2;  // working copy and its reference

}  // namespace

int pty_getpty(int *fd, char *slave, int size) {
  *fd = -1;
  int m = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (m < 0) return PTY_ERR_NOPTY;
  if (grantpt(m) < 0 || unlockpt(m) < 0) {
    close(m);
    return PTY_ERR_NOPTY;
  }
  const char *name = ptsname(m);
  if (!name || !*name) {
    close(m);
    return PTY_ERR_NOSLAVE;
  }
  if ((int)std::strlen(name) > size - 1) {
    close(m);
    return PTY_ERR_NAMELEN;
  }
  strcopyn(slave, name, size);
  *fd = m;
  return 0;
}

int ptyint_void_association(void) {
  setsid();
  int t = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (t >= 0) {
    ioctl(t, TIOCNOTTY, 0);
    close(t);
  }
  return 0;
}

int pty_open_ctty(const char *slave, int *fd) {
  ptyint_void_association();
  int s = open(slave, O_RDWR);
  if (s < 0) {
    *fd = -1;
    return PTY_ERR_CTTY;
  }
  ioctl(s, TIOCSCTTY, 0);
  *fd = s;
  return 0;
}

int pty_initialize_slave(int fd) {
  pid_t me = getpid();
  ioctl(fd, TIOCSPGRP, &me);
  tcsetpgrp(fd, me);
  struct termios t;
  if (tcgetattr(fd, &t) == 0) {
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
  }
  int tty = open("/dev/tty", O_RDWR | O_NONBLOCK);
  if (tty < 0) return PTY_ERR_DEVTTY;
  close(tty);
  return 0;
}

int pty_open_slave(const char *slave, int *fd) {
  if (!slave || !*slave) return PTY_ERR_NOSLAVE;
  ptyint_void_association();
  int r = pty_open_ctty(slave, fd);
  if (r) return r;
  r = pty_initialize_slave(*fd);
  if (r) {
    close(*fd);
    *fd = -1;
  }
  return r;
}

void init_termbuf(void) {
  if (termfd < 0) return;
  tcgetattr(termfd, &termbuf);
  termbuf2 = termbuf;
}

void set_termbuf(void) {
  if (termfd < 0) return;
  if (std::memcmp(&termbuf, &termbuf2, sizeof termbuf) != 0) tcsetattr(termfd, TCSANOW, &termbuf);
}

int getptyslave(void) {
  int s = -1;
  if (pty_open_slave(slavename, &s) != 0) {
    perrmsg(slavename);
    failcount++;
    return -1;
  }
  termfd = s;
  init_termbuf();
  if (cmd_rows || cmd_cols) {
    struct winsize ws;
    std::memset(&ws, 0, sizeof ws);
    ws.ws_row = (unsigned short)cmd_rows;
    ws.ws_col = (unsigned short)cmd_cols;
    ioctl(s, TIOCSWINSZ, &ws);
  }
  termbuf.c_lflag |= ISIG | ICANON | ECHO | IEXTEN;
  termbuf.c_oflag |= OPOST | ONLCR;
  termbuf.c_iflag |= ICRNL | IGNPAR;
  termbuf.c_cflag |= HUPCL;
  termbuf.c_iflag &= ~IXOFF;
  set_termbuf();
  termfd = -1;
  for (int d = 0; d <= 2; d++)
    if (s != d) dup2(s, d);
  if (s > 2) close(s);
  if (ttyfd > 2) close(ttyfd);
  ttyfd = -1;
  return 0;
}

// Splits cmd into at most 49 words: white space separates them; a double
// quote groups (with \" for a quote inside), and so does a single quote
// (everything up to the next one taken as it is); the quotes are removed.
void exec_cmd(const char *cmd) {
  std::vector<std::string> words;
  std::string cur;
  bool inword = false;
  char quote = 0;
  for (const char *p = cmd ? cmd : ""; *p; p++) {
    char c = *p;
    if (quote == '"') {
      if (c == '\\' && p[1] == '"') {
        cur += '"';
        p++;
      } else if (c == '"') {
        quote = 0;
      } else {
        cur += c;
      }
    } else if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        cur += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inword = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (inword) {
        words.push_back(cur);
        cur.clear();
        inword = false;
      }
    } else {
      cur += c;
      inword = true;
    }
  }
  if (inword) words.push_back(cur);
  if (words.size() > 49) words.resize(49);
  if (words.empty()) return;
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(&w[0]);
  argv.push_back(NULL);
  execvp(argv[0], argv.data());
}

int do_pty(const char *cmd) {
  failcount = 0;
  int m;
  if (pty_getpty(&m, slavename, sizeof slavename) != 0) return -1;
  ttyfd = m;
  zignorettou();
  int sync[2];
  if (pipe(sync) < 0) {
    close(m);
    ttyfd = -1;
    return -1;
  }
  fflush(NULL);
  pid_t pid = fork();
  if (pid < 0) {
    perrmsg("Fork failure");
    failcount++;
    close(sync[0]);
    close(sync[1]);
    close(m);
    ttyfd = -1;
    return -1;
  }
  if (pid == 0) {
    close(sync[0]);
    if (zchildsetup() == 0 && getptyslave() == 0) {
      if (write(sync[1], "y", 1) < 0) _exit(1);
      close(sync[1]);
      exec_cmd(cmd);
      _exit(127);  // the command could not be run
    }
    _exit(1);
  }
  close(sync[1]);
  char c;
  ssize_t n;
  do {
    n = read(sync[0], &c, 1);
  } while (n < 0 && errno == EINTR);
  close(sync[0]);
  if (n == 0) {
    if (failcount == 0) conprintf("?Initialization failure\r\n");
    failcount++;
    waitpid(pid, NULL, 0);
    close(m);
    ttyfd = -1;
    slavename[0] = '\0';
    return -1;
  }
  fcntl(m, F_SETFD, fcntl(m, F_GETFD) | FD_CLOEXEC);
  pty_fork_pid = pid;
  return 0;
}

// Forgets the pty. The command is hung up (as closing the master would do)
// and reaped, so that no child is left behind: SIGHUP to its process
// group, a second to end, then SIGKILL.
void pty_finish(void) {
  failcount = 0;
  pid_t pid = pty_fork_pid;
  slavename[0] = '\0';
  pty_fork_pid = -1;
  if (pid <= 0) return;
  pid_t r = waitpid(pid, NULL, WNOHANG);
  if (r == pid || (r < 0 && errno == ECHILD)) return;  // already ended
  kill(-pid, SIGHUP);
  kill(pid, SIGHUP);
  for (int i = 0; i < 100; i++) {
    r = waitpid(pid, NULL, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return;
    usleep(10000);
  }
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
  }
}
