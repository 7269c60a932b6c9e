// The Internet service's session database: one 4096-byte text record per
// session in a file shared by all sessions, so that an administrator's
// tools can see who is connected, from where, as whom, where and doing
// what.
//
// Record layout (blank-filled text; hexadecimal numbers upper case and
// zero-padded; dates "yyyymmdd hh:mm:ss"):
//    0  4 flags: 1 in use, 2 a real user, 4 logged in
//    4  4 reserved "0000"          8  4 reserved "0000"
//   12  4 activity state code     16 16 process id
//   32 16 this host's address     48 16 the client's address
//   65 17 login time              83 17 last update
//  100  4 user length            104  4 directory length
//  108  4 state-text length     1024 .. user, 2048 .. directory, 3072 .. state
//
// Only the allocation of a record is serialised: by a write lock on the
// database file and by the lock file, which is the session's temporary
// file linked into place (a link never replaces a lock someone holds).
// Each session then writes only its own record, in one write.
#include "service/service.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/sysinit.h"
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

int ixdbopen = 0;
int dbinited = 0;
int myslot = -1;
char dbrecord[DBRECL];

enum { DB_FLAGS = 0, DB_CODE1 = 4, DB_CODE2 = 8, DB_STATE = 12, DB_PID = 16, DB_MYIP = 32,
       DB_PEERIP = 48, DB_LOGIN = 65, DB_UPDATE = 83, DB_ULEN = 100, DB_DLEN = 104,
       DB_SLEN = 108, DB_USER = 1024, DB_DIR = 2048, DB_STEXT = 3072 };
static const size_t DB_TEXTL = 1024;  // each of the three text fields
enum { DBF_INUSE = 1, DBF_REAL = 2, DBF_LOGGED = 4 };

static int ixdbfd = -1;          // the open database
static int dbflags = 0;          // this record's flags
static int dbstatecode = 0;      // its activity state
static long mypid = 0;
static unsigned long myip = 0, peerip = 0;
static char myipstr[9] = "";     // eight hexadecimal digits
static char peeripstr[9] = "";

// ---- Fields ----

static void puthex(int off, int width, unsigned long v) {
  char buf[24];
  int n = snprintf(buf, sizeof buf, "%0*lX", width, v);
  memcpy(dbrecord + off, buf + (n > width ? n - width : 0), (size_t)width);
}

// A text field: blank-padded, every byte up to blank made "_".
static void puttext(int off, int width, const char *s, size_t n) {
  memset(dbrecord + off, ' ', (size_t)width);
  if (n > (size_t)width) n = (size_t)width;
  for (size_t i = 0; i < n; i++) {
    unsigned char c = (unsigned char)s[i];
    dbrecord[off + i] = c < 32 ? '_' : (char)c;
  }
}

static void putdate(int off) {
  const char *d = xbdate();
  size_t n = d ? strlen(d) : 0;
  memset(dbrecord + off, ' ', 17);
  memcpy(dbrecord + off, d, n > 17 ? 17 : n);
}

// ---- Set-up ----

static std::string dbpath(const char *name) {
  std::string d = dbdir ? dbdir : "";
  if (!d.empty() && d.back() != '/') d += '/';
  return d + name;
}

int dbinit(void) {
  if (dbinited) return 0;
  if (!dbdir) makestr(&dbdir, "/var/log/");
  if (!dbfile) makestr(&dbfile, dbpath("ixsd.db").c_str());
  mypid = (long)getpid();
  if (!myipstr[0]) {
    struct in_addr a;
    if (getlocalipaddr() == 0 && inet_aton(myipaddr, &a)) {
      myip = ntohl(a.s_addr);
      snprintf(myipstr, sizeof myipstr, "%08lX", myip);
    } else {
      strcopyn(myipstr, "00000000", (int)sizeof myipstr);
    }
  }
  if (!peeripstr[0]) {
    if (xbgetpeer()) {
      peerip = peeripnum;
      snprintf(peeripstr, sizeof peeripstr, "%08lX", peerip);
    } else {
      strcopyn(peeripstr, "00000000", (int)sizeof peeripstr);
    }
  }
  if (dbenabled && inserver) {
    myslot = getslot();
    if (ixdbopen) dbinited = 1;
  }
  debug(F101, "dbinit myslot", "", myslot);
  return 0;
}

// As root the files may only live where no other user can put anything.
static int dbdirsafe(void) {
  if (geteuid() != 0 && getuid() != 0) return 1;
  std::string d = dbdir && *dbdir ? dbdir : ".";
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  struct stat st;
  if (stat(d.c_str(), &st) < 0 || !S_ISDIR(st.st_mode)) return 0;
  return st.st_uid == 0 && !(st.st_mode & S_IWOTH);
}

static long long monoms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The write lock on the whole database file, without waiting; 1 held.
static int dblock(int fd, short type) {
  struct flock fl;
  memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  return fcntl(fd, F_SETLK, &fl) == 0;
}

// A lock file left by a session of this host that no longer runs is
// removed (only ever under the database's write lock).
static void stalelock(const std::string &lck) {
  int fd = open(lck.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  char buf[64];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return;
  buf[n] = '\0';
  for (char *p = buf; *p; p++) *p = (char)toupper((unsigned char)*p);
  char *colon = strchr(buf, ':');
  if (!colon) return;
  *colon = '\0';
  if (strcasecmp(buf, myipstr) != 0) return;
  long pid = atol(colon + 1);
  if (pid == mypid || !zchkpid(pid)) {
    debug(F111, "getslot stale lock removed", lck.c_str(), pid);
    unlink(lck.c_str());
  }
}

// Opens the database, creating it with mode 0660; a descriptor, -1.
static int dbopen(void) {
  int fd = open(dbfile, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(dbfile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (fd >= 0) fchmod(fd, 0660);
    else if (errno == EEXIST) fd = open(dbfile, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd >= 0 && fd < 3) {  // never on the connection's descriptors
    int d = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    fd = d;
  }
  return fd;
}

// This session's identification in its temporary file; 0, -1.
static int writetemp(const std::string &tmp) {
  char line[40];
  int n = snprintf(line, sizeof line, "%08lx:%010ld\n", myip, mypid);
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left by an earlier process with this process id: nobody owns it now.
    unlink(tmp.c_str());
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) return -1;
  int ok = write(fd, line, (size_t)n) == n;
  if (close(fd) < 0) ok = 0;
  if (!ok) {
    unlink(tmp.c_str());
    return -1;
  }
  return 0;
}

// One pass over the records: the first free one (a record after the last
// when none is free), and the end of the last live one. A short record
// at the end is damage and is cut off.
static int scanslots(int fd, off_t *liveend) {
  char rec[DBRECL];
  int slot = -1, n = 0;
  *liveend = 0;
  for (;; n++) {
    ssize_t got = pread(fd, rec, DBRECL, (off_t)n * DBRECL);
    if (got <= 0) break;
    if (got < DBRECL) {
      debug(F101, "getslot damaged record", "", n);
      if (ftruncate(fd, (off_t)n * DBRECL) < 0) debug(F101, "getslot truncate failed", "", errno);
      break;
    }
    long flags = hexval(rec + DB_FLAGS, 4);
    long pid = hexval(rec + DB_PID, 16);
    long ip = hexval(rec + DB_MYIP, 16);
    int live = 0;
    if (flags > 0 && (flags & DBF_INUSE))
      live = (pid == mypid && (unsigned long)ip == myip) || zchkpid(pid);
    if (live) *liveend = (off_t)(n + 1) * DBRECL;
    else if (slot < 0) slot = n;
  }
  return slot < 0 ? n : slot;
}

int getslot(void) {
  if (!myipstr[0]) strcopyn(myipstr, "7F000001", (int)sizeof myipstr);
  if (!dbfile || !*dbfile) return -1;
  if (!dbdirsafe()) {
    debug(F110, "getslot database directory not safe", dbdir ? dbdir : "", 0);
    return -1;
  }
  char tname[40];
  snprintf(tname, sizeof tname, "%08lx.%lx", myip, mypid);
  std::string tmp = dbpath(tname), lck = dbpath("ixsd.lck");
  if (writetemp(tmp) < 0) return -1;
  int fd = dbopen();
  if (fd < 0) {
    unlink(tmp.c_str());
    return -1;
  }
  // The lock is asked for again every few milliseconds, for 15 seconds
  // at most: sessions that start together take their turns as soon as
  // each is free, and a lock nobody gives back still costs no more than
  // sixteen tries a second apart.
  int locked = 0;
  const long long giveup = monoms() + 15000;
  for (;;) {
    if (dblock(fd, F_WRLCK)) {
      stalelock(lck);
      if (link(tmp.c_str(), lck.c_str()) == 0) {
        locked = 1;
        break;
      }
      dblock(fd, F_UNLCK);
    }
    if (monoms() >= giveup) break;
    msleep(5);
  }
  unlink(tmp.c_str());
  if (!locked) {
    debug(F110, "getslot lock not taken", lck.c_str(), 0);
    close(fd);
    return -1;
  }
  ixdbfd = fd;
  off_t liveend = 0;
  int slot = scanslots(fd, &liveend);
  ixdbopen = 1;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > liveend && ftruncate(fd, liveend) < 0)
    debug(F101, "getslot truncate failed", "", errno);
  if (initslot(slot) < 0) {
    ixdbopen = 0;
    slot = -1;
  }
  if (unlink(lck.c_str()) < 0) slot = -1;
  dblock(fd, F_UNLCK);
  debug(F101, "getslot slot", "", slot);
  return slot;
}

// ---- Writing ----

int initslot(int slot) {
  memset(dbrecord, ' ', DBRECL);
  dbflags = DBF_INUSE;
  dbstatecode = 0;
  puthex(DB_FLAGS, 4, (unsigned long)dbflags);
  puthex(DB_CODE1, 4, 0);
  puthex(DB_CODE2, 4, 0);
  puthex(DB_STATE, 4, 0);
  puthex(DB_PID, 16, (unsigned long)mypid);
  puthex(DB_MYIP, 16, myip);
  if (xbgetpeer()) peerip = peeripnum;
  puthex(DB_PEERIP, 16, peerip);
  putdate(DB_LOGIN);
  puthex(DB_ULEN, 4, 0);
  puthex(DB_DLEN, 4, 0);
  puthex(DB_SLEN, 4, 0);
  memcpy(dbrecord + DB_STEXT, "INIT", 4);
  return updslot(slot);
}

int updslot(int slot) {
  if (!ixdbopen) return 0;
  if (ixdbfd < 0) ixdbfd = dbopen();
  if (ixdbfd < 0 || slot < 0) {
    ixdbopen = 0;
    return -1;
  }
  putdate(DB_UPDATE);
  // One write, seen at once by every reader of the file; a record of
  // sessions needs no trip to the disk for each change (it was one more
  // wait under the allocation lock for every session starting).
  if (pwrite(ixdbfd, dbrecord, DBRECL, (off_t)slot * DBRECL) != DBRECL) {
    debug(F101, "updslot write failed", "", slot);
    ixdbopen = 0;
    return -1;
  }
  return 0;
}

int slotstate(int state, const char *s1, const char *s2, const char *s3) {
  if (!s1) s1 = "";
  if (!s2) s2 = "";
  if (!s3) s3 = "";
  dbstatecode = state;
  if (!ixdbopen) return -1;
  size_t l1 = strlen(s1), l2 = strlen(s2), l3 = strlen(s3);
  size_t total = l1 + l2 + l3 + 2;
  puthex(DB_STATE, 4, (unsigned long)state);
  puthex(DB_SLEN, 4, total > DB_TEXTL ? DB_TEXTL : total);
  char *f = dbrecord + DB_STEXT;
  memset(f, ' ', DB_TEXTL);
  size_t pos = 0;
  if (l1 < DB_TEXTL) {
    memcpy(f, s1, l1);
    pos = l1 + 1;
  }
  if (pos + l2 < DB_TEXTL) {
    memcpy(f + pos, s2, l2);
    pos += l2 + 1;
  }
  if (pos + l3 <= DB_TEXTL) memcpy(f + pos, s3, l3);
  return updslot(myslot);
}

int slotdir(char *s1, char *s2) {
  if (!ixdbopen) return -1;
  std::string d = std::string(s1 ? s1 : "") + (s2 ? s2 : "");
  puthex(DB_DLEN, 4, d.size() > DB_TEXTL ? DB_TEXTL : d.size());
  puttext(DB_DIR, (int)DB_TEXTL, d.data(), d.size());
  return updslot(myslot);
}

int slotlogin(const char *user, const char *dir, int realuser) {
  if (!ixdbopen) return -1;
  dbflags |= DBF_LOGGED;
  if (realuser) dbflags |= DBF_REAL;
  else dbflags &= ~DBF_REAL;
  puthex(DB_FLAGS, 4, (unsigned long)dbflags);
  size_t ul = strlen(user ? user : ""), dl = strlen(dir ? dir : "");
  puthex(DB_ULEN, 4, ul > DB_TEXTL ? DB_TEXTL : ul);
  puttext(DB_USER, (int)DB_TEXTL, user ? user : "", ul);
  puthex(DB_DLEN, 4, dl > DB_TEXTL ? DB_TEXTL : dl);
  puttext(DB_DIR, (int)DB_TEXTL, dir ? dir : "", dl);
  return updslot(myslot);
}

int freeslot(int slot) {
  if (!ixdbopen) return 0;
  if (slot != myslot) {
    // Another session's record: only its flags are touched.
    if (ixdbfd < 0 || slot < 0 || pwrite(ixdbfd, "0000", 4, (off_t)slot * DBRECL) != 4) return -1;
    return 0;
  }
  dbflags &= ~(DBF_INUSE | DBF_LOGGED);
  puthex(DB_FLAGS, 4, (unsigned long)dbflags);
  return updslot(slot);
}

void dbclose(void) {
  if (ixdbfd >= 0) close(ixdbfd);
  ixdbfd = -1;
  ixdbopen = 0;
}
