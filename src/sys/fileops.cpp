// File operations: backup names, rename, copy, permissions as text, the
// attributes of a file to send and applying received ones, the
// "yyyymmdd hh:mm:ss" dates, printing, the file filters of the file commands.
#include "sys/fileops.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>
#include <utime.h>

#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/signals.h"

int diractive = 0;
char *printername = nullptr;
int printpipe = 0;
char *printcmd = const_cast<char *>("lp");

// The file-creation mask, read once without changing it (only zsetumask
// changes it here).
static int umaskknown = 0;
static mode_t umaskval = 022;

mode_t zumask(void) {
  if (!umaskknown) {
    umaskval = umask(022);
    umask(umaskval);
    umaskknown = 1;
  }
  return umaskval;
}

void zsetumask(mode_t m) {
  umask(m);
  umaskval = m;
  umaskknown = 1;
}

// The zone for local times: set when first needed and again when TZ
// changes, so that converting a time does not look at the zone file each
// time (localtime_r, unlike localtime, does not).
static void ztzset(void) {
  static int done = 0;
  static std::string lasttz;
  const char *tz = getenv("TZ");
  std::string now = tz ? std::string("=") + tz : std::string();
  if (done && now == lasttz) return;
  tzset();
  lasttz = now;
  done = 1;
}

namespace {

const int NAMELIMIT = 255;  // longest file name (backup names stay within it)

void logop(const char *fmt, const char *a, const char *b) {
  if (!xbxlogging || xbxsyslog <= 4) return;
  char fa[PATH_MAX + 1], fb[PATH_MAX + 1];
  syslog(LOG_INFO, fmt, realpath(a, fa) ? fa : a, realpath(b, fb) ? fb : b);
}

// Full path of a name that need not exist: its directory made absolute,
// the name itself as given (a symbolic link there is not followed: the
// backup of a link lives beside it, not beside what it points to).
std::string fullname(const char *name) {
  char buf[PATH_MAX + 1];
  if (zfullname(name, sizeof buf, buf) < 0) return "";
  return buf;
}

// A name quoted for the wildcard matcher, so that it matches only itself.
std::string wildquote(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '{' || c == '}' || c == '\\' || c == ',')
      out += '\\';
    out += c;
  }
  return out;
}

// The largest backup number among the names of the current expansion,
// which all have the form <name>.~<text>~ (0 when there is none).
long highestbackup() {
  long m = 0;
  char buf[1024];
  while (znext(buf) > 0) {
    const char *s = buf;
    // Names come back as given or relative; compare the tails.
    size_t bl = std::strlen(s);
    const char *tilde = std::strrchr(s, '~');
    if (!tilde || tilde != s + bl - 1) continue;
    const char *q = tilde;
    while (q > s && q[-1] >= '0' && q[-1] <= '9') q--;
    if (q == tilde || q < s + 2 || q[-1] != '~' || q[-2] != '.') continue;
    long v = std::strtol(q, NULL, 10);
    if (v > m) m = v;
  }
  return m;
}

struct FdCloser {
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

int openerr(int e) {
  switch (e) {
    case ENOENT: return -3;
    case EIO: return -6;
    case EACCES: return -4;
    default: return -1;
  }
}

}  // namespace

void znewn(const char *name, char **result) {
  static char buf[PATH_MAX + 16];
  *result = NULL;
  if (!name) name = "";
  std::string n = name;
  // A backup name itself: back to the name it is a backup of.
  if (!n.empty() && (int)n.size() <= NAMELIMIT && n.back() == '~') {
    size_t i = n.size() - 1;
    while (i > 0 && n[i - 1] >= '0' && n[i - 1] <= '9') i--;
    if (i >= 2 && n[i - 1] == '~' && n[i - 2] == '.') n.resize(i - 2);
  }
  if (n.empty()) return;
  std::string p = fullname(n.c_str());
  if (p.empty() || p.size() > 1023) return;
  int len = (int)n.size();
  std::string out;
  if (len + 8 < NAMELIMIT) {
    nzxpand((wildquote(p) + ".~*~").c_str(), ZX_FILONLY);
    long m = highestbackup();
    out = p + ".~" + std::to_string(m + 1) + "~";
  } else {
    // Too long to take a suffix: cut the name so the result stays in bounds.
    int d = NAMELIMIT - len;
    int plen = (int)p.size();
    auto cutat = [&](int k) {
      int c = plen - k + d - 3;
      if (c < 0) c = 0;
      if (c > plen) c = plen;
      return c;
    };
    // k is the number of digits the backup number will need.
    int cut = cutat(1);
    for (int k = 5; k >= 1; k--) {
      int c = cutat(k);
      if (nzxpand((wildquote(p.substr(0, c)) + ".~*~").c_str(), ZX_FILONLY) > 0) {
        cut = c;
        break;
      }
    }
    nzxpand((wildquote(p.substr(0, cut)) + ".~*~").c_str(), ZX_FILONLY);
    long m = highestbackup();
    if (m > 0 && m % 10 == 9 && cut > 0) cut--;
    out = p.substr(0, cut) + ".~" + std::to_string(m + 1) + "~";
  }
  strcopyn(buf, out.c_str(), sizeof buf);
  *result = buf;
}

int zrename(const char *oldname, const char *newname) {
  if (isguest || !oldname || !newname) return -1;
  std::string target = newname;
  if (isdir(newname)) {
    if (target.empty() || target.back() != '/') target += '/';
    char *base;
    zstrip(oldname, &base);
    target += base;
  }
  if (rename(oldname, target.c_str()) < 0) {
    logop("file[] %s: rename to %s failed (%m)", oldname, target.c_str());
    return -1;
  }
  logop("file[] %s: renamed to %s ok", oldname, target.c_str());
  return 0;
}

int zcopy(const char *src, const char *dst) {
  if (isguest) return -4;
  if (!src || !dst || !*src || !*dst) return -1;
  struct stat ss, ds;
  if (stat(src, &ss) < 0) return -3;
  if (stat(dst, &ds) == 0 && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return -3;
  char fs[PATH_MAX + 1], fd[PATH_MAX + 1];
  std::string srcfull = zfnqfp(src, sizeof fs, fs) ? fs : src;
  std::string dstfull = zfnqfp(dst, sizeof fd, fd) ? fd : dst;
  if (srcfull == dstfull) return -5;
  if (S_ISDIR(ss.st_mode)) return -2;
  std::string target = dst;
  if (isdir(dst)) {
    if (target.back() != '/') target += '/';
    char *base;
    zstrip(src, &base);
    target += base;
    if (stat(target.c_str(), &ds) == 0 && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino)
      return -3;
  }
  mode_t mode = (0666 & ~zumask()) | (ss.st_mode & 0111);
  FdCloser in, out;
  in.fd = open(src, O_RDONLY);
  if (in.fd < 0) return openerr(errno);
  out.fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (out.fd < 0) return openerr(errno);
  static char block[65536];
  // A long copy can be interrupted between blocks; the copy made so far
  // is removed.
  for (;;) {
    try {
      xbsafepoint();
    } catch (XbJump &) {
      close(out.fd);
      out.fd = -1;
      unlink(target.c_str());
      throw;
    }
    ssize_t n = read(in.fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -6;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out.fd, block + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        return -6;
      }
      done += w;
    }
  }
  int r = close(out.fd);
  out.fd = -1;
  if (r < 0) return -6;
  logop("file[] %s: copy to %s ok", src, target.c_str());
  return 0;
}

char *zgperm(const char *name) {
  static char buf[32];
  static char none[] = "----------";
  if (!name || !*name) return none;
  struct stat st;
  if ((diractive ? lstat(name, &st) : stat(name, &st)) < 0) return none;
  snprintf(buf, sizeof buf, "%o", (unsigned)st.st_mode);
  return buf;
}

char *ziperm(const char *name) {
  static char buf[11];
  static char none[] = "----------";
  if (!name || !*name) return NULL;
  unsigned mode;
  struct stat st;
  if (diractive && zgfs_mode != 0) {
    mode = (unsigned)zgfs_mode;
  } else if ((diractive ? lstat(name, &st) : stat(name, &st)) == 0) {
    mode = st.st_mode;
  } else {
    return none;
  }
  char t;
  switch (mode & S_IFMT) {
    case S_IFBLK: t = 'b'; break;
    case S_IFCHR: t = 'c'; break;
    case S_IFDIR: t = 'd'; break;
    case S_IFLNK: t = 'l'; break;
    case S_IFSOCK: t = 's'; break;
    case S_IFIFO: t = 'p'; break;
    case S_IFREG: t = '-'; break;
    default: t = '?'; break;
  }
  auto xplace = [](bool x, bool special, char lower, char upper) {
    return special ? (x ? lower : upper) : (x ? 'x' : '-');
  };
  buf[0] = t;
  buf[1] = (mode & S_IRUSR) ? 'r' : '-';
  buf[2] = (mode & S_IWUSR) ? 'w' : '-';
  buf[3] = xplace(mode & S_IXUSR, mode & S_ISUID, 's', 'S');
  buf[4] = (mode & S_IRGRP) ? 'r' : '-';
  buf[5] = (mode & S_IWGRP) ? 'w' : '-';
  buf[6] = xplace(mode & S_IXGRP, mode & S_ISGID, 's', 'S');
  buf[7] = (mode & S_IROTH) ? 'r' : '-';
  buf[8] = (mode & S_IWOTH) ? 'w' : '-';
  buf[9] = xplace(mode & S_IXOTH, mode & S_ISVTX, 't', 'T');
  buf[10] = '\0';
  return buf;
}

int zsattr(fileattr *a) {
  static char empty[1] = "";
  static char date[32];
  static char lprot[16];
  static char gprot[2];
  static char sysid[] = "U1";
  if (!a) return 0;
  long size = zchkisize;
  if (size >= 0) {
    a->lengthk = size / 1024 + (size % 1024 ? 1 : 0);
    a->length = size;
  } else {
    a->lengthk = -1;
    a->length = -1;
  }
  date[0] = '\0';
  lprot[0] = gprot[0] = gprot[1] = '\0';
  // Date and permissions as zchki saw the file when it chose it (a
  // directory listing's dates are its own).
  bool known = zchkiname[0] && zchkimode >= 0;
  if (zchkiname[0])
    strcopyn(date, diractive || !known ? zfcdat(zchkiname) : zdtstr(zchkimtime), sizeof date);
  a->date.val = date;
  a->date.len = (int)std::strlen(date);
  if (known) {
    unsigned m = (unsigned)zchkimode;
    snprintf(lprot, sizeof lprot, "%o", m & 0777);
    int g = 32;
    if (m & S_IRUSR) g += 1;
    if (m & S_IWUSR) g += 2 + 16;
    if (m & S_IXUSR) g += 4;
    gprot[0] = (char)g;
  }
  a->lprotection.val = lprot;
  a->lprotection.len = (int)std::strlen(lprot);
  a->gprotection.val = gprot;
  a->gprotection.len = (int)std::strlen(gprot);
  a->systemid.val = sysid;
  a->systemid.len = 2;
  a->blksize = -1;
  xbpair *emptyones[] = {&a->type, &a->creator, &a->account, &a->area, &a->password,
                         &a->access, &a->disposition, &a->recfm, &a->sysparam};
  for (xbpair *p : emptyones) {
    p->val = empty;
    p->len = 0;
  }
  a->encoding.val = empty;
  a->encoding.len = 0;
  return 0;
}

// Applies or compares a received attribute record. Received permissions
// never carry set-id or sticky bits: the peer may not make a program run
// with our identity.
int zstime(const char *name, fileattr *a, int mode) {
  if (!name || !a) return -1;
  bool havedate = a->date.len > 0 && a->date.val && *a->date.val;
  bool haveprot = a->lprotection.len != 0 && a->lprotection.val && *a->lprotection.val;
  bool havegprot = a->gprotection.len > 0 && a->gprotection.val && *a->gprotection.val;
  if (!havedate && !haveprot && !havegprot) return 0;
  // Dates and permissions go to the file itself, never through a link.
  struct stat st;
  bool known = lstat(name, &st) == 0;
  if (known && S_ISLNK(st.st_mode)) return mode == 1 ? 0 : -1;
  long t = -1;
  if (havedate) {
    t = zstrdt(a->date.val, a->date.len);
    if (t < 0) return -1;
    if (!known) return -1;
  }
  if (mode == 1) {
    if (!havedate) return 0;
    return (long)st.st_mtime >= t ? 1 : 0;
  }
  if (mode != 0) return -1;

  bool setperms = false;
  mode_t perms = 0;
  if (!isguest) {
    bool native = haveprot && (a->lprotection.len < 0 ||  // the replaced file's own
                               (a->systemid.val && std::strcmp(a->systemid.val, "U1") == 0));
    if (native) {
      const char *s = a->lprotection.val;
      bool ok = *s != 0;
      unsigned v = 0;
      for (; *s; s++) {
        if (*s < '0' || *s > '7' || v > 077777777) {
          ok = false;
          break;
        }
        v = v * 8 + (*s - '0');
      }
      if (ok) {
        perms = v & 0777;
        setperms = true;
      }
    } else if (havegprot) {
      int g = (unsigned char)a->gprotection.val[0] - 32;
      mode_t m = 0;
      if (g & 1) m |= 0400;
      if (g & (2 | 16)) m |= 0200;
      if (g & 4) m |= 0100;
      m |= 0777 & ~zumask();
      if (!(g & 4)) m &= ~(mode_t)0111;
      perms = m;
      setperms = true;
    }
  }
  if (setperms && !(known && (st.st_mode & 07777) == perms)) chmod(name, perms);
  if (!havedate) return 0;
  struct utimbuf ut;
  ut.actime = st.st_atime;
  ut.modtime = (time_t)t;
  return utime(name, &ut) == 0 ? 0 : -1;
}

char *zdtstr(long t) {
  static char buf[80];
  buf[0] = '\0';
  if (t < 0) return buf;
  time_t tt = (time_t)t;
  ztzset();
  struct tm tmb;
  struct tm *tm = localtime_r(&tt, &tmb);
  if (!tm || tm->tm_mon > 11 || tm->tm_mday > 31 || tm->tm_hour > 23 || tm->tm_min > 59)
    return buf;
  int sec = tm->tm_sec >= 60 ? 0 : tm->tm_sec;
  snprintf(buf, sizeof buf, "%04d%02d%02d %02d:%02d:%02d", tm->tm_year + 1900,
           tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, sec);
  return buf;
}

char *zfcdat(const char *name) {
  static char empty[1];
  empty[0] = '\0';
  if (!name || !*name) return empty;
  if (name[0] == '~') {
    const char *x = tilde_expand(name);
    if (x && *x) name = x;
  }
  struct stat st;
  if (diractive) {
    if (zgfs_mtime != 0) return zdtstr(zgfs_mtime);
    if (lstat(name, &st) < 0) return empty;
  } else if (stat(name, &st) < 0) {
    return empty;
  }
  return zdtstr((long)st.st_mtime);
}

long zstrdt(const char *date, int len) {
  if (!date || len != 17 || (int)std::strlen(date) < 17) return -1;
  if (date[8] != ' ' || date[11] != ':' || date[14] != ':') return -1;
  static const int digits[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16};
  for (int i : digits)
    if (date[i] < '0' || date[i] > '9') return -1;
  auto num = [&](int at, int n) {
    int v = 0;
    for (int i = 0; i < n; i++) v = v * 10 + (date[at + i] - '0');
    return v;
  };
  int yy = num(0, 4), mo = num(4, 2), dd = num(6, 2);
  int hh = num(9, 2), mi = num(12, 2), ss = num(15, 2);
  if (yy < 1970 || mo < 1 || mo > 12 || dd < 1 || dd > 31 || hh > 23 || mi > 59 || ss > 59)
    return -1;
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  long days = 365L * (yy - 1970) + (yy - 1969) / 4 - (yy - 1901) / 100 + (yy - 1601) / 400;
  days += before[mo - 1];
  bool leap = (yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0;
  if (leap && mo > 2) days++;
  days += dd - 1;
  long t = days * 86400L + hh * 3600L + mi * 60L + ss;
  ztzset();
  t += timezone;
  time_t tt = (time_t)t;
  struct tm tmb;
  struct tm *tm = localtime_r(&tt, &tmb);
  if (tm && tm->tm_isdst > 0) t -= 3600;
  return t;
}

struct tm *datetotm(const char *date, int gmt) {
  static struct tm result;
  if (!date || std::strlen(date) != 17) return NULL;
  if (date[8] != ' ' || date[11] != ':' || date[14] != ':') return NULL;
  time_t now = time(NULL);
  struct tm *cur = gmt ? gmtime(&now) : localtime(&now);
  if (cur) result = *cur;
  auto num = [&](int at, int n) { return std::atoi(std::string(date + at, n).c_str()); };
  result.tm_year = num(0, 4) - 1900;
  result.tm_mon = num(4, 2) - 1;
  result.tm_mday = num(6, 2);
  result.tm_hour = num(9, 2);
  result.tm_min = num(12, 2);
  result.tm_sec = num(15, 2);
  result.tm_wday = 0;
  result.tm_yday = 0;
  return &result;
}

// Prints file through the printer settings. The file name and the options
// (which may come from a peer's print disposition) are quoted word by word;
// the printer command itself is the user's setting and runs as given.
int zprint(const char *options, const char *file) {
  if (isguest) return -2;
  if (!file || !*file) return -1;
  std::string qfile = zshquote(file);
  std::string cmd;
  if (printername && *printername) {
    if (printpipe)
      cmd = "cat " + qfile + " | " + printername;
    else
      cmd = "cat " + qfile + " >> " + zshquote(printername);
  } else {
    std::string opts;
    if (options) {
      const char *s = options;
      while (*s) {
        while (*s == ' ' || *s == '\t') s++;
        const char *e = s;
        while (*e && *e != ' ' && *e != '\t') e++;
        if (e > s) {
          opts += ' ';
          opts += zshquote(std::string(s, e - s).c_str());
        }
        s = e;
      }
    }
    cmd = std::string(printcmd ? printcmd : "lp") + opts + " < " + qfile;
  }
  debug(F110, "zprint", cmd.c_str(), 0);
  int status = shellcmd(cmd.c_str());
  if (status < 0) return -1;
  return status == 0 ? 0 : -1;
}

int fileselect(const char *name, const char *after, const char *before,
               const char *notafter, const char *notbefore, long smaller,
               long larger, int nobackup, int nexcept, char **except) {
  if (!after) after = "";
  if (!before) before = "";
  if (!notafter) notafter = "";
  if (!notbefore) notbefore = "";
  if (*after || *before || *notafter || *notbefore) {
    const char *d = zfcdat(name);
    if (!d || std::strlen(d) != 17) return 1;
    if (*after && std::strcmp(d, after) <= 0) return 0;
    if (*before && std::strcmp(d, before) >= 0) return 0;
    if (*notafter && std::strcmp(d, notafter) > 0) return 0;
    if (*notbefore && std::strcmp(d, notbefore) < 0) return 0;
  }
  if (smaller >= 0 || larger >= 0) {
    long size = zchki(name);
    if (size < 0) return 1;
    if (smaller >= 0 && size >= smaller) return 0;
    if (larger >= 0 && size <= larger) return 0;
  }
  // A pattern without "/" is a pattern of names: it is matched against the
  // last part of a name that has a directory in front of it.
  const char *slash = std::strrchr(name, '/');
  const char *base = slash ? slash + 1 : name;
  if (nobackup && xbmatch("*.~[0-9]*~", base, filecase, XBM_DOT | XBM_PATH)) return 0;
  if (except) {
    for (int i = 0; i < nexcept && except[i]; i++) {
      const char *target = std::strchr(except[i], '/') ? name : base;
      if (xbmatch(except[i], target, filecase, XBM_DOT | XBM_PATH)) return 0;
    }
  }
  return 1;
}
