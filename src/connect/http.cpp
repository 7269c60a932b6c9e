// The HTTP/1.0 client: one request over the TCP connection that SET HOST
// opened, its reply read, stored or shown, and the connection closed.
//
// The reply is read through the line layer a byte at a time for the header
// part (lines of at most 1024 characters) and in the blocks the line layer
// already holds for the body. A reply that stays silent for a minute, one
// cut short (before the end of the headers, or before the Content-Length it
// announced) and one sent in a transfer encoding a 1.0 client cannot take
// all fail. GET writes into a temporary file beside the local name and
// renames it into place only when the whole body came, so that a failed
// request leaves nothing under that name (and an older file as it was).
//
// The password of a request never reaches a log: the request is traced with
// the Authorization line masked, and every copy of the password and of its
// Base64 form is cleared on every way out, Ctrl-C included.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "connect/connect.h"
#include "connect/dialint.h"
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "protocol/display.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

enum {
  HTTPLINE = 1024,   // longest reply line, line feed included
  HTTPKEEP = 64,     // reply lines kept for the header array
  HTTPHDRS = 8,      // extra request header lines
  HTTPAUTHL = 256,   // room for the Base64 of user:password
  HTTPPWL = 64,      // a password typed at the prompt (63 characters)
  HTTPSILENCE = 60,  // seconds a reply may stay silent
  HTTPBLOCK = 1024   // the body of PUT and POST goes in blocks of this
};

// Overwrites a secret so that the compiler cannot drop the stores.
static void wipe(void *p, size_t n) {
  volatile unsigned char *v = (volatile unsigned char *)p;
  while (n--) *v++ = 0;
}

static void wipe(std::string &s) {
  if (!s.empty()) wipe(&s[0], s.size());
  s.clear();
}

// ---- The local file ----

// Where GET, HEAD and INDEX put what they receive. A regular file (or a
// new name) is written as a temporary file in the same directory and
// renamed into place by commit(); a device or other special file is
// written directly. Whatever was not committed is removed when the object
// goes, also when Ctrl-C unwinds through it.
struct HttpOut {
  int fd = -1;
  bool direct = false;
  std::string final, temp;

  // 0 open, -1 it cannot be made.
  int open(const char *name) {
    if (!name || !*name) return -1;
    struct stat st;
    int exists = stat(name, &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) return -1;
      fd = ::open(name, O_WRONLY | O_TRUNC | O_NOCTTY);
      direct = true;
      return fd < 0 ? -1 : 0;
    }
    final = name;
    struct stat lst;
    if (lstat(name, &lst) == 0 && S_ISLNK(lst.st_mode)) {
      // Replace what the link points at, not the link.
      char *real = realpath(name, nullptr);
      if (!real) return -1;
      final = real;
      free(real);
    }
    std::string dir = ".", base = final;
    size_t slash = final.rfind('/');
    if (slash != std::string::npos) {
      dir = slash ? final.substr(0, slash) : "/";
      base = final.substr(slash + 1);
    }
    temp = dir + "/." + base + ".XXXXXX";
    std::vector<char> t(temp.begin(), temp.end());
    t.push_back('\0');
    fd = mkstemp(t.data());
    if (fd < 0) {
      temp.clear();
      return -1;
    }
    temp = t.data();
    mode_t mode;
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      mode_t um = umask(0);
      umask(um);
      mode = 0666 & ~um;
    }
    fchmod(fd, mode);
    return 0;
  }

  // Writes n bytes; 0, -1 failure.
  int put(const char *s, size_t n) {
    while (n > 0) {
      ssize_t w = write(fd, s, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      s += w;
      n -= (size_t)w;
    }
    return 0;
  }

  // Modification and access times of a regular file (before the rename:
  // the rename keeps them).
  void times(time_t mtime, time_t atime) {
    if (direct || fd < 0) return;
    struct timespec ts[2];
    ts[0].tv_sec = atime;
    ts[0].tv_nsec = 0;
    ts[1].tv_sec = mtime;
    ts[1].tv_nsec = 0;
    futimens(fd, ts);
  }

  // Puts the file in place; 0, -1 failure (nothing left behind).
  int commit(void) {
    if (fd < 0) return -1;
    int bad = close(fd) < 0;
    fd = -1;
    if (direct) return bad ? -1 : 0;
    if (!bad && rename(temp.c_str(), final.c_str()) == 0) {
      temp.clear();
      return 0;
    }
    unlink(temp.c_str());
    temp.clear();
    return -1;
  }

  ~HttpOut() {
    if (fd >= 0) close(fd);
    if (!temp.empty()) unlink(temp.c_str());
  }
};

// ---- Reading the reply ----

// Result of a reply read that did not give a line or a byte.
enum { HR_TOOLONG = -1, HR_SILENT = -2, HR_CLOSED = -3 };

// One reply line, its line feed included, into buf (HTTPLINE + 1 bytes):
// its length, or HR_TOOLONG, HR_SILENT (nothing came for a minute) or
// HR_CLOSED (the connection ended before the line did).
static int hgetline(char *buf) {
  int n = 0;
  for (;;) {
    int c = ttinc(HTTPSILENCE);
    if (c == -1) return HR_SILENT;
    if (c < 0) return HR_CLOSED;
    if (n >= HTTPLINE) return HR_TOOLONG;
    buf[n++] = (char)c;
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return n;
}

// The line without its CR LF.
static std::string bare(const char *s) {
  std::string t(s);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

// The value of a header line whose name is name (caseless), NULL when the
// line is another header; blanks after the colon skipped.
static const char *hvalue(const char *line, const char *name) {
  size_t n = strlen(name);
  if (strncmpc(line, name, (int)n, 0) != 0 || line[n] != ':') return nullptr;
  const char *v = line + n + 1;
  while (*v == ' ' || *v == '\t') v++;
  return v;
}

// The time of a reply date ("Wdy, DD Mon YYYY HH:MM:SS GMT"): the 20
// characters after the first comma and blank, read by the date parser, as
// GMT. -1 when there is none.
long httpdate(const char *value) {
  const char *p = value ? strchr(value, ',') : nullptr;
  if (!p) return -1;
  p++;
  if (*p == ' ') p++;
  char buf[21];
  strcopyn(buf, p, (int)sizeof buf);
  char *e = buf + strlen(buf);
  while (e > buf && (e[-1] == '\r' || e[-1] == '\n' || e[-1] == ' ')) *--e = '\0';
  if (!buf[0] || cmcvtdate(buf, 1) < 0) return -1;
  struct tm tm;
  memset(&tm, 0, sizeof tm);
  if (sscanf(cmdatebuf, "%4d%2d%2d %2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
             &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
    return -1;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return (long)timegm(&tm);
}

// A Content-Length value: the size, or -1 when it is no plain number.
static long long hsize(const char *v) {
  if (!v || *v < '0' || *v > '9') return -1;
  long long n = 0;
  for (; *v >= '0' && *v <= '9'; v++) {
    if (n > (0x7fffffffffffffffLL - 9) / 10) return -1;
    n = n * 10 + (*v - '0');
  }
  while (*v == ' ' || *v == '\t' || *v == '\r' || *v == '\n') v++;
  return *v ? -1 : n;
}

// 1 when the text holds a CR or LF, which would split the request.
static int hasbreak(const char *s) { return s && strpbrk(s, "\r\n") != nullptr; }

// ---- The request ----

// Everything one request needs, filled by the six request routines.
struct HttpReq {
  int op;
  const char *agent, *user, *mime, *local, *path;
  char **hdrs;
  char *pwd;   // cleared here
  int array;
};

static const char *const methodname[] = {"GET", "PUT", "POST", "INDEX", "HEAD", "DELETE"};

// The current time for the Date line.
static std::string httpnow(time_t now) {
  char buf[64];
  struct tm tm;
  gmtime_r(&now, &tm);
  static const char *const wd[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const mo[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  snprintf(buf, sizeof buf, "%s, %02d %s %d %02d:%02d:%02d GMT", wd[tm.tm_wday], tm.tm_mday,
           mo[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Secrets made for one request, cleared however the request ends.
struct HttpSecrets {
  char pw[HTTPPWL];
  char plain[HTTPAUTHL];
  char auth[HTTPAUTHL + 1];
  std::string request;
  char *given;   // the caller's password buffer
  HttpSecrets(char *g) : given(g) {
    pw[0] = plain[0] = auth[0] = '\0';
  }
  ~HttpSecrets() {
    wipe(pw, sizeof pw);
    wipe(plain, sizeof plain);
    wipe(auth, sizeof auth);
    wipe(request);
    if (given) wipe(given, strlen(given));
  }
};

// Reads the body into out (or to the screen without one, or nowhere for
// an INDEX whose file could not be made) until len bytes (-1: until the
// connection closes). 0 complete, -1 failed.
static int hbody(HttpOut *out, int screen, long long len) {
  static unsigned char buf[32768];
  long long got = 0;
  while (len < 0 || got < len) {
    int c = ttinc(HTTPSILENCE);
    if (c == -1) {
      conprintf("?HTTP reply timed out\n");
      return -1;
    }
    if (c < 0) {
      if (len < 0) return 0;  // the end of the body
      conprintf("?HTTP reply cut short: %lld of %lld bytes\n", got, len);
      return -1;
    }
    buf[0] = (unsigned char)c;
    int n = 1;
    int more = ttpeek();
    if (more > (int)sizeof buf - 2) more = (int)sizeof buf - 2;  // ttxin adds a NUL
    if (len >= 0 && more > len - got - 1) more = (int)(len - got - 1);
    if (more > 0) {
      int x = ttxin(more, buf + 1);
      if (x > 0) n += x;
    }
    got += n;
    if (out) {
      if (out->put((const char *)buf, (size_t)n) < 0) return -1;
    } else if (screen) {
      conwrite(n, (const char *)buf);
    }
  }
  return 0;
}

// Sends the local file's bytes after the request; 0, -1.
static int hsendfile(int fd, long long size) {
  char buf[HTTPBLOCK];
  long long sent = 0;
  while (sent < size) {
    size_t want = size - sent < HTTPBLOCK ? (size_t)(size - sent) : (size_t)HTTPBLOCK;
    ssize_t n = read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;  // the file shrank: the length sent would be wrong
    if (ttol(buf, (int)n) != (int)n) return -1;
    sent += n;
  }
  return 0;
}

struct FdGuard {
  int fd = -1;
  ~FdGuard() {
    if (fd >= 0) close(fd);
  }
};

// The common steps of the six request routines; 0 ok, -1 failed.
static int hreq(HttpReq &r) {
  if (ttyfd < 0) return -1;
  HttpSecrets sec(r.pwd);
  std::vector<std::string> kept;
  const int op = r.op;

  if (r.user && *r.user) {
    const char *pw = r.pwd;
    if (!pw || !*pw) {
      cmdparsehooks.readpassword("Password: ", sec.pw, (int)sizeof sec.pw);
      pw = sec.pw;
    }
    int n = snprintf(sec.plain, sizeof sec.plain, "%s:%s", r.user, pw);
    if (r.pwd) wipe(r.pwd, strlen(r.pwd));
    wipe(sec.pw, sizeof sec.pw);
    if (n < 0 || n >= (int)sizeof sec.plain) return -1;
    int x = b64encode(sec.plain, n, sec.auth, (int)sizeof sec.auth);
    wipe(sec.plain, sizeof sec.plain);
    if (x < 0 || x > HTTPAUTHL) return -1;
  }

  FdGuard in;
  long long size = 0;
  if (op == HTTP_PUT || op == HTTP_POST) {
    long sz = zchki(r.local);
    if (sz < 0) return -1;
    size = sz;
    in.fd = open(r.local, O_RDONLY | O_NOCTTY);
    if (in.fd < 0) {
      ttclos(0);
      return -1;
    }
  }
  HttpOut file;
  HttpOut *out = nullptr;
  if ((op == HTTP_HEAD || op == HTTP_GET || op == HTTP_INDEX) && r.local && *r.local) {
    if (file.open(r.local) == 0) out = &file;
    else if (op != HTTP_INDEX) return -1;  // INDEX goes on without its file
  }

  // The request, and its trace with the Authorization masked.
  time_t now = time(nullptr);
  std::string &q = sec.request;
  std::string trace;
  auto add = [&](const std::string &l, bool secret) {
    q += l;
    q += "\r\n";
    if (deblog) debug(F110, "HTTP request", secret ? "Authorization: Basic ****" : l.c_str(), 0);
  };
  add(std::string(methodname[op]) + " " + r.path + " HTTP/1.0", false);
  if (op == HTTP_PUT || op == HTTP_POST || op == HTTP_DELETE) add("Date: " + httpnow(now), false);
  if (r.agent && *r.agent) add(std::string("User-Agent: ") + r.agent, false);
  if (sec.auth[0]) add(std::string("Authorization: Basic ") + sec.auth, true);
  for (int i = 0; i < HTTPHDRS && r.hdrs && r.hdrs[i]; i++)
    if (*r.hdrs[i]) add(r.hdrs[i], false);
  if (op == HTTP_PUT || op == HTTP_POST) {
    add(std::string("Content-type: ") + (r.mime ? r.mime : ""), false);
    char cl[48];
    snprintf(cl, sizeof cl, "Content-length: %lld", size);
    add(cl, false);
  }
  q += "\r\n";
  wipe(sec.auth, sizeof sec.auth);
  if (ttol(q.data(), (int)q.size()) != (int)q.size()) return -1;
  wipe(q);
  if ((op == HTTP_PUT || op == HTTP_POST) && hsendfile(in.fd, size) < 0) return -1;

  // The header part.
  char lbuf[HTTPLINE + 1];
  int first = 1;
  long long clen = -1;
  time_t lastmod = -1, date = -1;
  std::string encoding;
  for (;;) {
    int n = hgetline(lbuf);
    if (n == HR_SILENT) {
      conprintf("?HTTP reply timed out\n");
      return -1;
    }
    if (n == HR_TOOLONG) {
      conprintf("?HTTP reply line too long\n");
      return -1;
    }
    if (n < 0) {
      conprintf("?HTTP reply cut short\n");
      return -1;
    }
    int end = n <= 2 && (n == 1 || lbuf[0] == '\r');  // an empty line or a lone CR
    if (first) {
      first = 0;
      if (strncmp(lbuf, "HTTP", 4) != 0 || end) {
        conprintf("?No HTTP status line in the reply\n");
        return -1;
      }
      const char *s = strchr(lbuf, ' ');
      s = s ? s + 1 : "";
      // Any 2xx is success, for every method (201 Created, 204 No Content).
      if (s[0] != '2' || !isdigit((unsigned char)s[1]) || !isdigit((unsigned char)s[2])) {
        conprintf("Failure: Server reports %s", s);
        return -1;
      }
      if (r.array) kept.push_back(bare(lbuf));
      continue;
    }
    if (end) {
      if (op == HTTP_HEAD && out && out->put(lbuf, (size_t)n) < 0) return -1;
      if (op == HTTP_PUT || op == HTTP_POST || op == HTTP_DELETE) conprintf("%s", lbuf);
      break;
    }
    if (r.array && kept.size() < HTTPKEEP) kept.push_back(bare(lbuf));
    const char *v;
    if ((v = hvalue(lbuf, "Content-Length"))) clen = hsize(v);
    else if ((v = hvalue(lbuf, "Transfer-Encoding"))) encoding = bare(v);
    else if ((v = hvalue(lbuf, "Last-Modified"))) lastmod = httpdate(v);
    else if ((v = hvalue(lbuf, "Date"))) date = httpdate(v);
    switch (op) {
      case HTTP_HEAD:
        if (out && out->put(lbuf, (size_t)n) < 0) return -1;
        break;
      case HTTP_INDEX:
      case HTTP_PUT:
      case HTTP_POST:
      case HTTP_DELETE:
        conprintf("%s", lbuf);
        break;
    }
  }

  // The body.
  if (op == HTTP_GET || op == HTTP_INDEX) {
    if (!encoding.empty() && strncmpc(encoding.c_str(), "identity", -1, 0) != 0) {
      conprintf("?Unsupported HTTP transfer encoding: %s\n", encoding.c_str());
      return -1;
    }
    if (hbody(out, !(r.local && *r.local), clen) < 0) return -1;
  }
  if (out) {
    if (op == HTTP_GET) out->times(lastmod >= 0 ? lastmod : now, date >= 0 ? date : now);
    if (out->commit() < 0) return -1;
  }

  if (r.array) {
    std::vector<const char *> items;
    for (const auto &k : kept) items.push_back(k.c_str());
    if (connecthooks.fillarray(r.array, items.data(), (int)items.size()) < 0)
      conprintf("?Array declaration failure\n");
  }
  return 0;
}

static int hrun(int op, const char *agent, char **hdrs, const char *mime, const char *user,
                char *pwd, int array, const char *local, const char *path) {
  HttpReq r{op, agent, user, mime, local, path, hdrs, pwd, array};
  return hreq(r);
}

int hreq_get(const char *agent, char **hdrs, const char *user, char *pwd, int array,
             const char *local, const char *path) {
  return hrun(HTTP_GET, agent, hdrs, nullptr, user, pwd, array, local, path);
}

int hreq_head(const char *agent, char **hdrs, const char *user, char *pwd, int array,
              const char *local, const char *path) {
  return hrun(HTTP_HEAD, agent, hdrs, nullptr, user, pwd, array, local, path);
}

int hreq_index(const char *agent, char **hdrs, const char *user, char *pwd, int array,
               const char *local, const char *path) {
  return hrun(HTTP_INDEX, agent, hdrs, nullptr, user, pwd, array, local, path);
}

int hreq_put(const char *agent, char **hdrs, const char *mime, const char *user, char *pwd,
             int array, const char *local, const char *path) {
  return hrun(HTTP_PUT, agent, hdrs, mime, user, pwd, array, local, path);
}

int hreq_post(const char *agent, char **hdrs, const char *mime, const char *user, char *pwd,
              int array, const char *local, const char *path) {
  return hrun(HTTP_POST, agent, hdrs, mime, user, pwd, array, local, path);
}

int hreq_delete(const char *agent, char **hdrs, const char *user, char *pwd, int array,
                const char *path) {
  return hrun(HTTP_DELETE, agent, hdrs, nullptr, user, pwd, array, nullptr, path);
}

// ---- httpcmd ----

// The split header list, freed however the command ends.
struct HttpHdrs {
  char *v[HTTPHDRS + 1] = {};
  ~HttpHdrs() {
    for (char *&p : v) {
      free(p);
      p = nullptr;
    }
  }
};

// The line closed after every request, also when Ctrl-C ends it.
struct HttpClose {
  ~HttpClose() {
    try {
      if (ttyfd >= 0) ttclos(0);
    } catch (...) {
    }
  }
};

int httpcmd(int op, const char *lfile, const char *remote, const char *agent,
            const char *headers, const char *user, char *pwd, const char *mime, int array) {
  struct PwClear {  // the caller's password, cleared on every way out
    char *p;
    ~PwClear() {
      if (p) wipe(p, strlen(p));
    }
  } pwclear{pwd};
  success = 0;
  if (inserver) {
    conprintf("?The HTTP command may not be used from the IXS\r\n");
    return 0;
  }
  if (!local || ttchk() < 0) {
    conprintf("?No connection\n");
    return 0;
  }
  if (!network) {
    conprintf("?The HTTP command is not for serial connections\n");
    return 0;
  }
  if (netkind != 1 && netkind != 2) {
    conprintf("?The HTTP command only for TCP/IP connections\n");
    return 0;
  }
  if (op < HTTP_GET || op > HTTP_DELETE) return 0;
  HttpHdrs h;
  if (headers && *headers) makelist(headers, h.v, HTTPHDRS);
  int bad = hasbreak(remote) || hasbreak(agent) || hasbreak(user) || hasbreak(mime);
  for (int i = 0; i < HTTPHDRS; i++) bad |= hasbreak(h.v[i]);
  if (bad) {
    conprintf("?Control character in HTTP request\n");
    return 0;
  }
  char path[HTTPLINE];
  const char *rem = remote ? remote : "";
  if (snprintf(path, sizeof path, "%s%s", *rem == '/' ? "" : "/", rem) >= (int)sizeof path) {
    conprintf("?Remote name too long - max = %d\n", (int)sizeof path - 1);
    return 0;
  }
  HttpClose closer;
  int x = -1;
  switch (op) {
    case HTTP_GET: x = hreq_get(agent, h.v, user, pwd, array, lfile, path); break;
    case HTTP_PUT: x = hreq_put(agent, h.v, mime, user, pwd, array, lfile, path); break;
    case HTTP_POST: x = hreq_post(agent, h.v, mime, user, pwd, array, lfile, path); break;
    case HTTP_INDEX: x = hreq_index(agent, h.v, user, pwd, array, lfile, path); break;
    case HTTP_HEAD: x = hreq_head(agent, h.v, user, pwd, array, lfile, path); break;
    case HTTP_DELETE: x = hreq_delete(agent, h.v, user, pwd, array, path); break;
  }
  success = x == 0;
  return success;
}
