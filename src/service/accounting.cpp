// The Internet service's accounting: login and logout records in the
// system's wtmp file and one ftpd-style line per transferred file in the
// transfer log (the system log itself is sys/debuglog's).
#include "service/service.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

int wtmpfd = 0;
int xferlogopen = 0;

// A descriptor above the standard three, close-on-exec: a log must never
// land on descriptor 0 (the service's connection, or "off" to xferlog).
static int highfd(int fd) {
  if (fd < 0 || fd > 2) return fd;
  int d = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return d;
}

// ---- wtmp ----

// The system's utmp record, as its own writers lay it out.
enum { UT_SIZE = 384, UT_LINE = 8, UT_LINESZ = 32, UT_USER = 44, UT_USERSZ = 32,
       UT_HOST = 76, UT_HOSTSZ = 256, UT_TIME = 340 };

static void putfield(unsigned char *rec, int off, int size, const char *s) {
  size_t n = s ? strlen(s) : 0;
  if (n > (size_t)size - 1) n = (size_t)size - 1;
  if (n) memcpy(rec + off, s, n);
}

// The whole-file write lock the system's wtmp writers take, tried for
// about a second; 1 held, 0 not.
static int wtmplock(int fd, short type) {
  struct flock fl;
  memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  for (int i = 0; i < 10; i++) {
    if (fcntl(fd, F_SETLK, &fl) == 0) return 1;
    if (type == F_UNLCK || (errno != EACCES && errno != EAGAIN)) return 0;
    msleep(100);
  }
  return 0;
}

void wtmpwrite(const char *line, const char *user, const char *host) {
  if (!wtmplog) return;
  if (!wtmpfile || !*wtmpfile) makestr(&wtmpfile, "/var/log/wtmp");
  if (wtmpfd == 0) {
    int fd = highfd(open(wtmpfile, O_WRONLY | O_APPEND | O_CLOEXEC));
    if (fd < 0) {
      wtmplog = 0;
      debug(F110, "WTMP open failed", wtmpfile, 0);
      return;
    }
    wtmpfd = fd;
  }
  if (!wtmplock(wtmpfd, F_WRLCK)) {
    debug(F110, "WTMP lock failed", wtmpfile, 0);
    return;
  }
  struct stat st;
  if (fstat(wtmpfd, &st) == 0) {
    unsigned char rec[UT_SIZE];
    memset(rec, 0, sizeof rec);
    putfield(rec, UT_LINE, UT_LINESZ, line);
    putfield(rec, UT_USER, UT_USERSZ, user);
    putfield(rec, UT_HOST, UT_HOSTSZ, host);
    int32_t now = (int32_t)time(nullptr);
    memcpy(rec + UT_TIME, &now, sizeof now);
    ssize_t w = write(wtmpfd, rec, sizeof rec);
    if (w != (ssize_t)sizeof rec) {
      // Under the lock nobody else wrote meanwhile: cutting back to the
      // old size removes only what we wrote.
      if (ftruncate(wtmpfd, st.st_size) < 0) debug(F101, "WTMP truncate failed", "", errno);
      debug(F101, "WTMP write error", "", (long)w);
    } else {
      debug(F110, "WTMP record OK", line ? line : "", 0);
    }
  }
  wtmplock(wtmpfd, F_UNLCK);
}

// ---- The transfer log ----

int doixlog(void) {
  if (xferlogopen || !xferlog) return 0;
  if (!xferfile) makestr(&xferfile, "/var/log/ixsd.log");
  if (!*xferfile) {
    xferlog = 0;
    return 0;
  }
  int fd = highfd(open(xferfile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0660));
  if (fd < 0) {
    syslog(LOG_ERR, "xferlog open failure %s: %m", xferfile);
    xferlog = 0;
    return 0;
  }
  xferlog = fd;
  xferlogopen = 1;
  if (xbxlogging) syslog(LOG_INFO, "xferlog: %s open ok", xferfile);
  return 0;
}

// Every byte up to blank becomes "_": one field stays one field.
static void blanks(std::string &s) {
  for (char &c : s)
    if ((unsigned char)c <= 32) c = '_';
}

void xferlogline(int n) {
  if (!xferlogopen) doixlog();
  if (!xferlogopen || xferlog <= 0) return;
  time_t now = time(nullptr);
  char tbuf[32];
  const char *ct = ctime_r(&now, tbuf);
  std::string host = zvlogged ? (clienthost ? clienthost : "") : linename;
  if (host.empty()) host = "*";
  std::string user;
  if (zvlogged) user = isguest ? "anonymous" : guestpass;
  else user = whoami() ? whoami() : "";
  if (user.empty()) user = "*";
  blanks(host);
  blanks(user);
  // One write on an append descriptor: lines of concurrent sessions never
  // mix, and nothing is cut short.
  std::string line = std::string(ct ? ct : "").substr(0, 24);
  line += " " + std::to_string(gtimer()) + " " + host + " " + std::to_string(ffc) + " " +
          xfername + " " + (binary ? "b" : "a") + " _ " + (n == ZINPUTF ? "o" : "i") + " " +
          (isguest ? "a" : "r") + " " + user + " " + (zvlogged ? "ixs" : "xamber") + " 0 *\n";
  if (write(xferlog, line.data(), line.size()) < 0) {
    // Write errors on the transfer log are ignored.
  }
}
