// UUCP lock files for serial devices.
//
// A lock is the file LCK..<device base name> in the lock directory holding
// the holder's process id as "%10d\n" (11 bytes, mode 0444); locks of two
// and four bytes (a binary short or int) are read too. The lock is made by
// writing a temporary file and linking it to the lock name, which fails
// when the name exists (on a file system without links the lock is created
// exclusively instead). The lock is named after the device with its links
// resolved; a device reached through a symbolic link gets a second lock
// under the name it was given. Files are created with O_EXCL and
// O_NOFOLLOW, the temporary one under a name nobody can guess, and a stale
// lock is moved aside and its holder checked again before it is removed.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

char lockdir[256] = "/var/lock";
char flfnam[1024] = "";
char lock2[1024] = "";
int haslock = 0;
int lockholder = 0;
char linkdev[256] = "";
const char *dirlister = "ls -l ";

static int lockpid = 0;  // the process that made the lock

static const char *basenameof(const char *s) {
  const char *p = strrchr(s, '/');
  return p ? p + 1 : s;
}

// Removes our lock when the program exits by any way that runs exit
// handlers, but never in a child that inherited the state. A lock seized
// by another process has been warned about when the line was closed; it is
// left alone here without a second warning.
static void ttexitunlock(void) {
  if (haslock && lockpid == (int)getpid() && ttrpid(flfnam) == lockpid) ttunlck();
}

int ttrpid(const char *name) {
  if (!name || !*name) return -1;
  priv_on();
  int fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  priv_off();
  if (fd <= 0) {
    if (fd == 0) close(fd);
    return -1;
  }
  struct stat st;
  int pid = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && st.st_size <= 31) {
    char buf[32];
    int size = (int)st.st_size;
    int n = (int)read(fd, buf, (size_t)size);
    if (size >= 5 && n > 0) {
      buf[n] = '\0';
      char *p = buf;
      while (*p == ' ' || *p == '\t') p++;
      if (*p >= '0' && *p <= '9') {
        long v = strtol(p, NULL, 10);
        if (v > 0 && v <= 0x7fffffffL) pid = (int)v;
      }
    } else if (size == 4 && n == 4) {
      int v;
      memcpy(&v, buf, 4);
      pid = v;
    } else if (size == 2 && n == 2) {
      short v;
      memcpy(&v, buf, 2);
      pid = v;
    }
  }
  close(fd);
  // No process has a number of 0 or below (kill would take it for a group).
  return pid > 0 ? pid : -1;
}

// Whether process pid is gone (or is ourselves, which can hold no lock it
// does not know of).
static int piddead(int pid) {
  if (pid == (int)getpid()) return 1;
  return kill(pid, 0) < 0 && errno == ESRCH;
}

// A file of our own in the lock directory under a name nobody can guess
// (created exclusively, never through a link; mode 0444), holding our pid
// as "%10d\n" when withpid is set. Its name goes into buf; 0, or -1 with
// errno.
static int ttmkunique(char *buf, size_t size, const char *what, int withpid) {
  if (snprintf(buf, size, "%s/LTMP.%05d.%sXXXXXX", lockdir, (int)getpid(), what) >= (int)size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = mkstemp(buf);
  if (fd < 0) return -1;
  int n = 11;
  if (withpid) {
    char pidbuf[16];
    snprintf(pidbuf, sizeof pidbuf, "%10d\n", (int)getpid());
    n = (int)write(fd, pidbuf, 11);
  }
  int err = errno;
  fchmod(fd, 0444);
  if (close(fd) < 0 && n == 11) {
    err = errno;
    n = -1;
  }
  if (n != 11) {
    unlink(buf);
    errno = n < 0 ? err : ENOSPC;
    return -1;
  }
  return 0;
}

// A stale lock is removed only as the file it was when we found it dead.
// Removers of one lock file take turns on it (an exclusive flock on the
// file itself, so that two of us never judge and remove it at once); the
// one whose turn it is checks that the lock name still is that file, moves
// it aside under a name of its own, checks its holder once more there and
// only then unlinks it. A lock that another program took meanwhile under
// the lock name is thus never the one removed; one that proves live after
// the move is put back.
int ttchkpid(const char *name) {
  int pid = ttrpid(name);
  if (pid < 0) return 1;
  if (!piddead(pid)) return 1;
  priv_on();
  int fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  int err = errno;
  priv_off();
  if (fd < 0) return err == ENOENT ? 0 : 1;  // gone already: the next try may lock
  struct FdClose {
    int fd;
    ~FdClose() { close(fd); }
  } guard{fd};
  int turn = -1;
  for (int i = 0; i < 200 && turn < 0; i++) {  // at most about two seconds
    turn = flock(fd, LOCK_EX | LOCK_NB);
    if (turn < 0 && errno != EWOULDBLOCK) return 1;
    if (turn < 0) msleep(10);
  }
  if (turn < 0) return 1;
  struct stat mine, now;
  if (fstat(fd, &mine) < 0) return 1;
  if (lstat(name, &now) < 0) return errno == ENOENT ? 0 : 1;
  // Another of us removed it while we waited: whatever stands there now is
  // a new lock, for the caller to try again.
  if (now.st_ino != mine.st_ino || now.st_dev != mine.st_dev) return 0;
  if (ttrpid(name) != pid || !piddead(pid)) return 1;
  char aside[1024];
  priv_on();
  int x = ttmkunique(aside, sizeof aside, "stale.", 0);
  err = errno;
  if (x == 0 && rename(name, aside) < 0) {
    err = errno;
    unlink(aside);
    x = -1;
  }
  priv_off();
  if (x < 0) {
    if (err == ENOENT) return 0;
    errno = err;
    if (!backgrd) perrmsg(name);
    return 1;
  }
  struct stat moved;
  if (lstat(aside, &moved) < 0 || moved.st_ino != mine.st_ino || moved.st_dev != mine.st_dev ||
      ttrpid(aside) != pid || !piddead(pid)) {
    // Not the stale lock after all: back under its name (unless the name
    // has been taken again meanwhile, when the moved one can only go).
    priv_on();
    int back = link(aside, name);
    unlink(aside);
    priv_off();
    debug(F111, "ttchkpid live lock put back", name, back);
    return 1;
  }
  if (!backgrd) conprintf("Removing stale lock %s (pid %d terminated)\n", name, pid);
  priv_on();
  x = unlink(aside);
  err = errno;
  priv_off();
  if (x < 0) {
    errno = err;
    if (!backgrd) perrmsg(name);
    return 1;
  }
  return 0;
}

// Creates name exclusively (never through a symbolic link) holding our pid
// as "%10d\n", mode 0444; 0, or -1 with errno (EEXIST when it exists).
static int ttmkpidfile(const char *name) {
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0444);
  if (fd < 0) return -1;
  char pidbuf[16];
  snprintf(pidbuf, sizeof pidbuf, "%10d\n", (int)getpid());
  int n = (int)write(fd, pidbuf, 11);
  int err = errno;
  fchmod(fd, 0444);
  if (close(fd) < 0 && n == 11) {
    err = errno;
    n = -1;
  }
  if (n != 11) {
    unlink(name);
    errno = n < 0 ? err : ENOSPC;
    return -1;
  }
  return 0;
}

// Makes lock name from the temporary file: a hard link, or where the
// directory takes no links, an exclusive file of its own. 0, or -1 with
// errno (EEXIST when the name is taken).
static int ttmklock(const char *tmpnam, const char *name) {
  if (link(tmpnam, name) == 0) return 0;
  if (errno == EEXIST) return -1;
  return ttmkpidfile(name);
}

int ttlock(const char *device) {
  haslock = 0;
  flfnam[0] = '\0';
  lock2[0] = '\0';
  linkdev[0] = '\0';
  if (!device || !*device) return -1;
  struct stat st;
  if (stat(device, &st) < 0) return -1;
  // The lock is named after the device itself, with every link on the way
  // resolved: that is the name other programs lock it by, and two
  // different devices reached through links of one name do not share it.
  // The name given, when it differs, gets the second lock.
  char real[PATH_MAX];
  const char *dev = realpath(device, real) ? real : device;
  if (strcmp(basenameof(dev), basenameof(device)) != 0)
    snprintf(linkdev, sizeof linkdev, "%.255s", basenameof(dev));
  if (snprintf(flfnam, sizeof flfnam, "%s/LCK..%s", lockdir, basenameof(dev)) >= (int)sizeof flfnam) {
    flfnam[0] = '\0';
    return -1;
  }
  if (linkdev[0]) {
    if (snprintf(lock2, sizeof lock2, "%s/LCK..%s", lockdir, basenameof(device)) >= (int)sizeof lock2 ||
        !strcmp(lock2, flfnam))
      lock2[0] = '\0';
  }
  char tmpnam[1024];
  priv_on();
  if (ttmkunique(tmpnam, sizeof tmpnam, "", 1) < 0) {
    int err = errno;
    priv_off();
    errno = err;
    if (err == ENOENT) {
      perrmsg(lockdir);
      conprintf("UUCP not installed or Xamber misconfigured\n");
    } else {
      if (!quiet) perrmsg(lockdir);
    }
    flfnam[0] = lock2[0] = '\0';
    return -1;
  }
  int result = -1;
  for (int round = 0; round < 2; round++) {
    if (ttmklock(tmpnam, flfnam) == 0) {
      haslock = 1;
      lockpid = (int)getpid();
      if (lock2[0] && ttmklock(tmpnam, lock2) < 0) {
        // A stale second lock is cleared once; a live one is left alone
        // and never removed by us.
        priv_off();
        int gone = (errno == EEXIST && ttchkpid(lock2) == 0);
        priv_on();
        if (!gone || ttmklock(tmpnam, lock2) < 0) lock2[0] = '\0';
      }
      result = 0;
      break;
    }
    if (errno != EEXIST) {  // the lock cannot be made at all
      if (!quiet) perrmsg(flfnam);
      break;
    }
    priv_off();
    int valid = ttchkpid(flfnam);
    priv_on();
    if (valid) {
      result = -2;
      break;
    }
  }
  unlink(tmpnam);
  priv_off();
  if (haslock) {
    static int registered = 0;
    if (!registered) registered = (atexit(ttexitunlock) == 0);
  }
  debug(F111, "ttlock", flfnam, result);
  return result;
}

// Unlinks one lock file when it is still ours; 0 removed, 1 not ours, -1 failed.
static int unlinkours(const char *name) {
  int pid = ttrpid(name);
  if (pid != (int)getpid()) return 1;
  priv_on();
  int x = unlink(name);
  int err = errno;
  priv_off();
  errno = err;
  return x < 0 ? -1 : 0;
}

int ttunlck(void) {
  if (!haslock || !flfnam[0]) return 0;
  int pid = ttrpid(flfnam);
  if (pid != (int)getpid()) {
    conprintf("Warning - Lockfile %s seized by pid %d\n", flfnam, pid);
    return 0;
  }
  errno = 0;
  if (unlinkours(flfnam) < 0) {
    if (errno && !quiet) perrmsg(ttnmsv);
    conprintf("Warning - Can't remove lockfile: %s\n", flfnam);
  }
  haslock = 0;
  flfnam[0] = '\0';
  if (lock2[0]) {
    errno = 0;
    if (unlinkours(lock2) < 0) {
      if (errno && !quiet) perrmsg(ttnmsv);
      conprintf("Warning - Can't remove secondary lockfile: %s\n", lock2);
    }
    lock2[0] = '\0';
  }
  return 0;
}
