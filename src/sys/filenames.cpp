// File names, paths and checks.
#include "sys/filenames.h"

#include <climits>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

#include "lib/xbstring.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/sysinit.h"

long zchkisize = -1;
char zchkiname[1024] = "";
long zchkimtime = 0;
int zchkimode = -1;
int zchki_dirok = 0;
int zchko_dirok = 0;
int longestname = 255;
int isguest = 0;
char *anonroot = nullptr;

namespace {

bool isdevnull(const char *s) { return std::strcmp(s, "/dev/null") == 0; }

// A name the user typed: "~" expanded when that gives a non-empty text.
const char *expandtyped(const char *name) {
  if (name[0] != '~') return name;
  const char *x = tilde_expand(name);
  return (x && *x) ? x : name;
}

}  // namespace

long zchki(const char *name) {
  if (!name || !*name) return -1;
  if (isdevnull(name)) return 0;
  name = expandtyped(name);
  struct stat st;
  if (stat(name, &st) < 0) return -1;
  if (S_ISDIR(st.st_mode)) {
    if (!zchki_dirok) return -2;
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return -2;
  }
  if (access(name, R_OK) < 0) return -3;
  zchkisize = st.st_size;
  strcopyn(zchkiname, name, sizeof zchkiname);
  zchkimtime = (long)st.st_mtime;
  zchkimode = (int)(st.st_mode & 07777);
  return st.st_size < 0 ? 0 : (long)st.st_size;
}

// The directory in which the file would be created must be writable. For
// an absolute name whose parents do not exist the root is tested.
int zchko(const char *name) { return zchkoknown(name, -1); }

int zchkoknown(const char *name, int isd) {
  if (!name || !*name) return -1;
  if (isdevnull(name)) return 0;
  if (name[0] == '~') isd = -1;  // the caller looked at another name
  name = expandtyped(name);
  if (isd < 0) isd = isdir(name);
  if (isd && !zchko_dirok) return -1;
  std::string dir = name;
  bool absolute = dir[0] == '/';
  size_t slash = dir.find_last_of('/');
  if (slash == std::string::npos || slash == 0) {
    dir.assign(1, slash == 0 ? '/' : '.');
  } else {
    dir.resize(slash);
    while (!dir.empty() && !isdir(dir.c_str())) {
      size_t s = dir.find_last_of('/');
      if (s == std::string::npos) {
        dir.clear();
      } else {
        dir.resize(s);
      }
    }
    if (dir.empty()) dir.assign(1, absolute ? '/' : '.');
  }
  return access(dir.c_str(), W_OK) == 0 ? 0 : -1;
}

int zdelet(const char *name) {
  if (isguest) return -1;
  if (!name) return -1;
  if (!xbxlogging || xbxsyslog <= 4) return unlink(name);
  char full[PATH_MAX + 1];
  const char *shown = realpath(name, full) ? full : name;  // while it exists
  int r = unlink(name);
  if (r == 0)
    syslog(LOG_INFO, "file[] %s: delete ok", shown);
  else
    syslog(LOG_INFO, "file[] %s: delete failed (%m)", shown);
  return r;
}

void zstrip(const char *path, char **result) {
  static char buf[MAXPATHTEXT + 1];
  if (!path) path = "";
  if (*path == '~') path++;
  const char *base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  strcopyn(buf, base, sizeof buf);
  *result = buf;
}

// A name received from the peer becomes a local name. The peer chooses the
// text, so it is never "~"-expanded, ".." segments are dropped, and unless
// the user asked for absolute names on receipt (pathnames 2) the result
// always lies under the current directory.
void nzrtol(const char *remote, char *local, int convert, int pathnames, int max) {
  if (!local || max <= 0) return;
  if (!remote) remote = "";
  if (isdevnull(remote)) {
    strcopyn(local, remote, max);
    return;
  }
  std::string name;
  if (pathnames == 0) {
    const char *base = std::strrchr(remote, '/');
    name = base ? base + 1 : remote;
  } else {
    name = remote;
  }

  // Cut each segment to 255 characters and the whole to 1022.
  auto cutsegments = [](const std::string &in) {
    std::string out;
    size_t seg = 0;
    for (char c : in) {
      if (c == '/') {
        seg = 0;
        out += c;
      } else if (seg < 255) {
        seg++;
        out += c;
      }
    }
    if (out.size() > 1022) out.resize(1022);
    return out;
  };
  name = cutsegments(name);

  if (convert) {
    size_t i = 0;
    while (i < name.size() && (unsigned char)name[i] < '!') i++;
    name.erase(0, i);
    if ((int)name.size() > longestname && longestname >= 0) name.resize(longestname);
    while (!name.empty() && (unsigned char)name.back() < '!') name.pop_back();
    bool upper = false, lower = false;
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') upper = true;
      if (c >= 'a' && c <= 'z') lower = true;
    }
    if (upper && !lower)
      for (char &c : name)
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  }

  // Drop ".." segments (and the empty ones they leave).
  auto dropdotdot = [](const std::string &in) {
    std::string out;
    size_t pos = 0;
    while (pos <= in.size()) {
      size_t e = in.find('/', pos);
      if (e == std::string::npos) e = in.size();
      std::string seg = in.substr(pos, e - pos);
      if (seg != ".." && !seg.empty()) {
        if (!out.empty()) out += '/';
        out += seg;
      }
      pos = e + 1;
    }
    if (!in.empty() && in.back() == '/' && !out.empty()) out += '/';
    return out;
  };
  bool absolute = !name.empty() && name[0] == '/';
  std::string safe = dropdotdot(name);
  if (absolute) {
    // pathnames 2 keeps the absolute name; otherwise it is taken relative.
    safe = (pathnames == 2 ? "/" : "./") + safe;
  }
  // A leading '~' is a literal character of the peer's name: "./" in front
  // keeps every later check and open from expanding it.
  if (!safe.empty() && safe[0] == '~') safe = "./" + safe;
  if (safe.empty() || safe == "." || safe == "./" || safe == "/") {
    if (convert || safe.empty()) safe = "NONAME";
  }
  // Cutting to the caller's size can leave a ".." at the end: drop it too.
  if ((int)safe.size() > max - 1) {
    bool lead = safe[0] == '/';
    safe.resize(max - 1);
    if (safe.size() >= 2 && safe.compare(safe.size() - 2, 2, "..") == 0 &&
        (safe.size() == 2 || safe[safe.size() - 3] == '/')) {
      safe.resize(safe.size() - 2);
      if (lead && safe.empty()) safe.assign(1, '/');
    }
  }
  strcopyn(local, safe.c_str(), max);
}

int zchdir(const char *dir) {
  if (!dir) dir = "";
  if (!*dir) dir = homedir();
  dir = expandtyped(dir);
  if (chdir(dir) < 0) return 0;
  if (inserver) syshooks.newdir(isguest && anonroot ? anonroot : "", zgtdir());
  return 1;
}

char *zgtdir(void) {
  static char buf[MAXPATHTEXT];
  static char dot[] = "./";
  if (!getcwd(buf, sizeof buf)) return dot;
  return buf;
}

char *homedir(void) {
  static char dot[] = ".";
  char *h = getenv("HOME");
  return h ? h : dot;
}

char *zhome(void) { return homedir(); }

// A process that exists but belongs to someone else answers EPERM; it
// exists all the same (a lock file held by it is not stale).
int zchkpid(long pid) {
  if (pid <= 0) return 0;
  if (kill((pid_t)pid, 0) == 0) return 1;
  return errno == EPERM ? 1 : 0;
}

char *whoami(void) {
  static char name[256];
  static bool found = false;
  if (found) return name;
  uid_t uid = getuid();
  const char *ln = getenv("LOGNAME");
  if (ln && *ln) {
    struct passwd *pw = getpwnam(ln);
    if (pw && pw->pw_uid == uid) {
      strcopyn(name, ln, sizeof name);
      found = true;
      return name;
    }
  }
  struct passwd *pw = getpwuid(uid);
  if (!pw || !pw->pw_name) return NULL;
  strcopyn(name, pw->pw_name, sizeof name);
  found = true;
  return name;
}

char *tilde_expand(const char *path) {
  static char lastarg[MAXPATHTEXT];
  static char lastres[MAXPATHTEXT];
  static bool have = false;
  if (!path) return NULL;
  if (path[0] != '~') return const_cast<char *>(path);
  if (have && std::strcmp(path, lastarg) == 0) return lastres;
  const char *slash = std::strchr(path, '/');
  std::string user = slash ? std::string(path + 1, slash - path - 1) : std::string(path + 1);
  if (user.empty()) {
    const char *me = inserver ? uidbuf : whoami();
    if (me) user = me;
  }
  struct passwd *pw = user.empty() ? NULL : getpwnam(user.c_str());
  if (!pw || !pw->pw_dir) return const_cast<char *>(path);
  std::string res = pw->pw_dir;
  if (slash) res += slash;
  if (res.size() >= sizeof lastres || std::strlen(path) >= sizeof lastarg)
    return const_cast<char *>(path);  // does not fit: better unchanged than cut
  strcopyn(lastres, res.c_str(), sizeof lastres);
  strcopyn(lastarg, path, sizeof lastarg);
  have = true;
  return lastres;
}

// The internal wildcard test: an unquoted '*', '?', '[' or '{'.
int xbhaswild(const char *s) {
  if (!s) return 0;
  for (; *s; s++) {
    if (*s == '\\') {
      if (!*++s) break;
    } else if (*s == '*' || *s == '?' || *s == '[' || *s == '{') {
      return 1;
    }
  }
  return 0;
}

int haswild(const char *s) {
  if (!s) return 0;
  if (!wildshell) return xbhaswild(s);
  std::string copy = s;  // the expansion reuses buffers s may point into
  int n = nzxpand(copy.c_str(), 0);
  if (n > 1) return 1;
  if (n < 1) return 0;
  char buf[MAXPATHTEXT];
  znext(buf);
  zxrewind();
  return std::strcmp(buf, copy.c_str()) != 0;
}

int isdir(const char *path) {
  if (!path || !*path) return 0;
  struct stat st;
  if (stat(path, &st) < 0) return 0;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

int zmkdir(const char *path) {
  if (!path || !*path || std::strlen(path) > 4095) return -1;
  std::string p = expandtyped(path);
  int count = 0;
  for (size_t i = 1; i < p.size(); i++) {
    if (p[i] != '/') continue;
    if (isguest) return -1;
    if (!syshooks.mkdirok()) return -1;
    std::string d = p.substr(0, i);
    struct stat st;
    if (stat(d.c_str(), &st) == 0) continue;
    if (mkdir(d.c_str(), 0777) < 0) return -1;
    count++;
  }
  return count;
}

int removedir(const char *path) {
  if (isguest) return -1;
  if (!path) return -1;
  return rmdir(path);
}

int zfseek(long pos) {
  fincnt = -1;
  if (!fp[ZINPUTF]) return -1;
  return fseek(fp[ZINPUTF], pos, SEEK_SET) == 0 ? 0 : -1;
}

zfnqfpres *zfnqfp(const char *name, int size, char *buf) {
  static zfnqfpres res;
  if (!name || !*name || !buf || size <= 0) return NULL;
  strcopyn(buf, name, size);
  res.len = (int)std::strlen(buf);
  res.fpath = buf;
  res.fname = NULL;
  name = expandtyped(name);
  char full[PATH_MAX + 1];
  if (!realpath(name, full)) return NULL;
  size_t n = std::strlen(full);
  if ((int)n >= size) return NULL;  // a cut path would name another file
  std::memcpy(buf, full, n + 1);
  res.len = (int)n;
  char *slash = std::strrchr(buf, '/');
  res.fname = slash ? slash + 1 : NULL;
  return &res;
}

int zfullname(const char *name, int size, char *buf) {
  if (!buf || size <= 0) return -1;
  buf[0] = '\0';
  if (!name || !*name) return -1;
  strcopyn(buf, name, size);
  const char *slash = std::strrchr(name, '/');
  const char *base = slash ? slash + 1 : name;
  if (!*base || !std::strcmp(base, ".") || !std::strcmp(base, "..")) {
    char full[PATH_MAX + 1];
    if (!realpath(name, full) || (int)std::strlen(full) >= size) return -1;
    strcopyn(buf, full, size);
    return 0;
  }
  std::string dir = !slash ? "." : (slash == name ? "/" : std::string(name, (size_t)(slash - name)));
  char full[PATH_MAX + 1];
  if (!realpath(dir.c_str(), full)) return -1;
  std::string r = full;
  if (r.back() != '/') r += '/';
  r += base;
  if ((int)r.size() >= size) return -1;  // a cut path would name another file
  strcopyn(buf, r.c_str(), size);
  return 0;
}

int zislink(const char *name) {
  struct stat st;
  return name && *name && lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
}

int zlinkpath(const char *name) {
  if (!name) return 0;
  std::string n = name;
  for (size_t i = n.find('/', 1); i != std::string::npos; i = n.find('/', i + 1)) {
    std::string seg = n.substr(0, i);
    if (zislink(seg.c_str())) return 1;
  }
  return 0;
}

int isabsolute(const char *path) {
  return path && (path[0] == '/' || path[0] == '~');
}
