// File channels 0 to 12: opening, closing, reading and writing, the input
// buffer of the file being sent and the output buffer of the file being
// received, the transfer-log line written when a transferred file closes,
// and zgetfs.
//
// Closing a channel touches only that channel: another channel's command
// pipe is never closed or killed on the way.
#include "sys/filechan.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/hooks.h"
#include "sys/procs.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

FILE *fp[ZNFILS];
int fppipe[ZNFILS];

char *finbuf = NULL;
char *finptr = NULL;
int fincnt = 0;
char *zoutbuffer = NULL;
int zobufsize = ZOBUFSIZE;
char *zobufptr = NULL;
int zoutcnt = 0;
char feol = 10;
int outblocking = 1, outbuffered = 1;
int srvkeepalive = 1;
int xferlog = 0;
char xfername[1024] = "";

int lastislink = 0;
char linkname[1024] = "";
long zgfs_mtime = 0;
int zgfs_mode = 0;
int itsadir = 0;

int guestmode = 040;

static int zineof = 0;  // channel 2 met the end of a stream read by read(2)

int zbufinit(void) {
  if (!finbuf) finbuf = (char *)malloc(ZINBUFSIZE);
  if (!zoutbuffer) {
    if (zobufsize <= 0) zobufsize = ZOBUFSIZE;
    zoutbuffer = (char *)malloc((size_t)zobufsize);
    zobufptr = zoutbuffer;
    zoutcnt = 0;
  }
  return (finbuf && zoutbuffer) ? 0 : -1;
}

int chkfn(int n) {
  if (n < 0 || n >= ZNFILS) return -1;
  return fp[n] ? 1 : 0;
}

// The console channels are the network connection (Internet service in
// remote mode).
static int ixsconsole(int n) {
  return inserver && !local && (n == ZSCREEN || n == ZSTDSTRM);
}

static int syslogging(int level) { return xbxlogging && xbxsyslog > level; }

// ---- Opening ----

// Whether channel 2's stream is a regular file: -1 not asked yet since it
// was opened (once per file, not once per buffer).
static int finregular = -1;

void zinreset(void) {
  fincnt = 0;
  zineof = 0;
  finregular = -1;
}

int zfifotimo = 0;
static char zierr[64];  // why the last zopeni failed

const char *zierrtext(void) { return zierr; }

// A FIFO opened for reading waits for a writer: it is opened without
// waiting, and the writer is waited for at a safe point, so that an
// interrupt ends the wait, and at most zfifotimo seconds when that is
// set. The descriptor, made blocking again, or -1 (errno set; fifolate
// when nobody wrote in time).
static int fifolate;
static int zfifoopen(const char *name) {
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) close(fd);
    }
  } c{fd};
  int r = xbpoll(fd, POLLIN, zfifotimo > 0 ? zfifotimo * 1000 : -1);
  if (r <= 0) {
    fifolate = r == 0;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  c.fd = -1;
  return fd;
}

int zopeni(int n, const char *name) {
  zierr[0] = '\0';
  if (chkfn(n) != 0) return 0;
  if (n == ZINPUTF || n == ZSTDSTRM) zinreset();
  if (n == ZSYSFN) return 0;
  if (n == ZSTDSTRM) {
    if (chkfn(ZINPUTF) != 0) return 0;
    if (isatty(0)) {
      fputs("Terminal input not allowed", stderr);
      return 0;
    }
    fp[ZINPUTF] = stdin;
    fppipe[ZINPUTF] = 0;
    return 1;
  }
  if (!name || !*name) return 0;
  if (n == ZINPUTF) zbufinit();
  if (xferlog || syslogging(5)) setxfername((char *)name);
  struct stat st;
  fifolate = 0;
  if (stat(name, &st) == 0 && S_ISFIFO(st.st_mode)) {
    int fd = zfifoopen(name);
    fp[n] = fd >= 0 ? fdopen(fd, "r") : NULL;
    if (fd >= 0 && !fp[n]) close(fd);
  } else {
    fp[n] = fopen(name, "r");
  }
  fppipe[n] = 0;
  if (!fp[n]) {
    int e = errno;
    if (syslogging(5)) syslog(LOG_INFO, "file[%d] %s: open failed (%m)", n, xfername);
    snprintf(zierr, sizeof zierr, "%s", fifolate ? "Nothing was written to the FIFO" : strerror(e));
    if (fifolate) {
      conprintf("%s: %s\n", name, zierr);
    } else {
      errno = e;
      perrmsg(name);
    }
    return 0;
  }
  if (syslogging(5)) syslog(LOG_INFO, "file[%d] %s: open read ok", n, xfername);
  // Channel 2 is read a whole buffer at a time into its own buffer: a
  // second one in the C library would only copy it again.
  if (n == ZINPUTF) setvbuf(fp[n], NULL, _IONBF, 0);
  clearerr(fp[n]);
  debug(F111, "zopeni", name, n);
  return 1;
}

static void zoutreset(void) {
  zoutcnt = 0;
  zobufptr = zoutbuffer;
}

// errno of the last failed open for writing, or of the last failed write
// or close of channel 3 (the received file): the cause a message names.
static int zoerrno = 0;

const char *zoerrtext(void) { return zoerrno ? strerror(zoerrno) : ""; }
int zoerr(void) { return zoerrno; }

int zopeno(int n, const char *name, fileattr *, filecb *fcb) {
  zoerrno = 0;
  if (chkfn(n) != 0) return 0;
  zbufinit();
  if (n < 2) {
    if (chkfn(ZOFILE) != 0) return 0;
    fp[ZOFILE] = stdout;
    fppipe[ZOFILE] = 0;
    zoutreset();
    return 1;
  }
  if (!name || !*name) return 0;
  // A log given as "|command" writes into the command. Only log channels:
  // a received file's name comes from the peer.
  if (name[0] == '|' && (n == ZDEBUGL || n == ZTRANSL || n == ZPACKETL || n == ZSESSL ||
                         n == ZDIALL)) {
    int x = zxcmd(n, name + 1);
    zoutreset();
    return x > 0 && fp[n] ? 1 : 0;
  }
  int append = fcb && fcb->dsp == XYFZ_A;
  const char *mode = append ? "a" : "w";
  const char *what = append ? "append" : "create";
  if (xferlog || syslogging(4)) setxfername((char *)name);
  int os = fcb && n == ZOFILE ? fcb->os : 0;
  if ((os & ZO_EXCL) && !append) {
    // A new file: the exclusive create never follows a link in the last
    // segment either.
    fp[n] = fopen(name, "wxe");
    if (!fp[n]) zoerrno = errno;
  } else if (os & (ZO_NOFOLLOW | ZO_EXCL)) {
    int fl = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    if (os & ZO_NOFOLLOW) fl |= O_NOFOLLOW;
    if (os & ZO_EXCL) fl |= O_EXCL;
    int fd = open(name, fl, 0666);
    int err = errno;
    fp[n] = fd >= 0 ? fdopen(fd, mode) : NULL;
    if (fd >= 0 && !fp[n]) {
      err = errno;
      close(fd);
    }
    if (!fp[n]) zoerrno = err;
  } else {
    fp[n] = fopen(name, mode);
    if (!fp[n]) zoerrno = errno;
  }
  fppipe[n] = 0;
  if (fp[n]) {
    if (n == ZDEBUGL || n == ZTRANSL) setvbuf(fp[n], NULL, _IONBF, 0);
    if (n == ZOFILE) {
      if (!outblocking) {
        int fl = fcntl(fileno(fp[n]), F_GETFL);
        if (fl >= 0) fcntl(fileno(fp[n]), F_SETFL, fl | O_NONBLOCK);
      } else if (!outbuffered) {
        setvbuf(fp[n], NULL, _IONBF, 0);
      }
    }
    if (inserver && isguest && ((n >= ZOFILE && n <= ZSESSL) || n == ZWRITEF || n == ZMISCF))
      fchmod(fileno(fp[n]), (mode_t)guestmode);
    if (syslogging(4)) syslog(LOG_INFO, "file[%d] %s: %s ok", n, xfername, what);
  } else {
    if (syslogging(4)) syslog(LOG_INFO, "file[%d] %s: %s failed (%m)", n, xfername, what);
  }
  zoutreset();
  debug(F111, "zopeno", name, fp[n] ? 1 : 0);
  return fp[n] ? 1 : 0;
}

// ---- Closing ----

int zclose(int n) {
  if (chkfn(n) < 1) return 0;
  int x = 1;
  if (n == ZOFILE && zoutcnt > 0 && zoutdump() < 0) x = -1;
  if (fppipe[n]) {
    if (zclosf(n) < 0) x = -1;
    fp[n] = NULL;
    fppipe[n] = 0;
  } else if (fp[n] == stdin || fp[n] == stdout || fp[n] == stderr) {
    if (fp[n] != stdin && fflush(fp[n]) == EOF) x = -1;
    fp[n] = NULL;
  } else {
    if (fclose(fp[n]) == EOF) {
      if (n == ZOFILE && x > 0) zoerrno = errno;
      x = -1;
    }
    fp[n] = NULL;
  }
  zchkisize = -1;
  if (n == ZINPUTF) zinreset();
  if (xferlog && (n == ZINPUTF || n == ZOFILE)) syshooks.xferclosed(n);
  debug(F101, "zclose", "", n);
  return x;
}

// ---- Reading ----

// Reads what is available from a stream that is not a regular file (a
// pipe, standard input) into finbuf with read(2), waiting at a safe point;
// the count, 0 at the end, -1 error.
static int zreadnow(int fd) {
  for (;;) {
    int r = xbpoll(fd, POLLIN, -1);
    if (r < 0 && errno != EINTR) return -1;
    ssize_t k = read(fd, finbuf, ZINBUFSIZE);
    if (k >= 0) return (int)k;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    return -1;
  }
}

int zinfill(void) {
  errno = 0;
  if (zbufinit() < 0) return -2;
  FILE *f = fp[ZINPUTF];
  if (inserver && !local && f == stdin) {
    int n = ttchk();
    if (n < 0) return -2;
    int k = 0;
    while (k < n && k < ZINBUFSIZE) {
      int c = coninc(0);
      if (c < 0) break;
      finbuf[k++] = (char)c;
    }
    if (k == 0) return -1;
    finptr = finbuf + 1;
    fincnt = k - 1;
    return (unsigned char)finbuf[0];
  }
  if (!f) return -1;
  int cmdpipe = kactive && fppipe[ZINPUTF];
  if (!cmdpipe && (feof(f) || zineof)) return -1;
  clearerr(f);
  int fd = fileno(f);
  if (cmdpipe && srvkeepalive) {
    // Waiting at most a second lets the transfer send keep-alive packets
    // while the command is silent.
    if (!ttwait(fd, 1)) return -3;
  }
  if (finregular < 0) {
    struct stat st;
    finregular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  int k;
  if (finregular) {
    k = (int)fread(finbuf, 1, ZINBUFSIZE, f);
    if (k == 0) {
      if (ferror(f)) return errno == EAGAIN ? -3 : -2;
      return feof(f) ? -1 : -2;
    }
  } else {
    k = zreadnow(fd);
    if (k < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? -3 : -2;
    if (k == 0) {
      zineof = 1;
      return -1;
    }
  }
  fincnt = k - 1;
  finptr = finbuf + 1;
  return (unsigned char)finbuf[0];
}

long zinpos(void) {
  FILE *f = fp[ZINPUTF];
  if (!f || fppipe[ZINPUTF] || f == stdin) return -1;
  struct stat st;
  if (fstat(fileno(f), &st) < 0 || !S_ISREG(st.st_mode)) return -1;
  off_t o = lseek(fileno(f), 0, SEEK_CUR);
  return o < 0 ? -1 : (long)o - (fincnt > 0 ? fincnt : 0);
}

// The next byte of channel 2's buffer: 0..255 or zinfill's code.
static int zbufbyte(void) {
  if (--fincnt < 0) {
    fincnt = 0;
    int c = zinfill();
    if (c < 0) fincnt = 0;
    return c;
  }
  return (unsigned char)*finptr++;
}

// The next byte of any input channel: 0..255, or -1 at end of file (channel
// 2: zinfill's negative code).
static int zgetbyte(int n) {
  if (n == ZINPUTF) return zbufbyte();
  if (!fp[n]) return -1;
  int c = getc(fp[n]);
  return c == EOF ? -1 : c;
}

int zchin(int n, int *c) {
  if (n < 0 || n >= ZNFILS) return -1;
  if (ixsconsole(n)) {
    int a = coninc(0);
    if (a < 0) return -1;
    *c = a;
    return 0;
  }
  if (n == ZINPUTF) {
    int a;
    if (!syshooks.fromarray(&a)) a = zbufbyte();
    *c = a;
    return a;
  }
  int a = zgetbyte(n);
  if (a < 0) return -1;
  *c = a;
  return 0;
}

int zsinl(int n, char *buf, int max) {
  if (!buf || chkfn(n) < 1) return -1;
  if (max < 1) return -1;
  int i = 0, got = 0, heldcr = 0;
  buf[0] = '\0';
  while (i < max - 1) {
    // From channel 2's buffer the run of bytes up to the next line end is
    // taken at once (up to the next CR or LF without a line-end byte).
    if (n == ZINPUTF && fincnt > 0 && !heldcr) {
      int take = fincnt < max - 1 - i ? fincnt : max - 1 - i;
      if (feol) {
        const char *e = (const char *)memchr(finptr, (unsigned char)feol, (size_t)take);
        int run = e ? (int)(e - finptr) : take;
        memcpy(buf + i, finptr, (size_t)run);
        i += run;
        got = 1;
        if (e) run++;  // the line end is read, not kept
        finptr += run;
        fincnt -= run;
        if (e) break;
        continue;
      }
      const char *nl = (const char *)memchr(finptr, '\n', (size_t)take);
      int run = nl ? (int)(nl - finptr) : take;
      const char *cr = (const char *)memchr(finptr, '\r', (size_t)run);
      if (cr) run = (int)(cr - finptr);
      if (run > 0) {
        memcpy(buf + i, finptr, (size_t)run);
        i += run;
        finptr += run;
        fincnt -= run;
        got = 1;
        continue;
      }
    }
    int c = zgetbyte(n);
    if (c < 0) break;
    got = 1;
    if (feol) {
      if (c == (unsigned char)feol) break;
      buf[i++] = (char)c;
      continue;
    }
    if (heldcr) {
      heldcr = 0;
      if (c == '\n') break;  // CR LF ends the line
      buf[i++] = '\r';
      if (i >= max - 1) {
        // No room for c: give it back for the next line when we can.
        if (n == ZINPUTF) {
          finptr--;
          fincnt++;
        } else {
          ungetc(c, fp[n]);
        }
        break;
      }
    }
    if (c == '\r') {
      heldcr = 1;
      continue;
    }
    buf[i++] = (char)c;
  }
  if (heldcr && i < max - 1) buf[i++] = '\r';
  buf[i] = '\0';
  return got ? 0 : -1;
}

int zxin(int n, char *buf, int len) {
  if (!buf || len <= 0 || chkfn(n) < 1) return -1;
  if (n == ZINPUTF) {
    int k = 0;
    while (k < len) {
      if (fincnt > 0) {  // what the buffer holds, at once
        int take = fincnt < len - k ? fincnt : len - k;
        memcpy(buf + k, finptr, (size_t)take);
        finptr += take;
        fincnt -= take;
        k += take;
        continue;
      }
      int c = zbufbyte();
      if (c < 0) {
        if (k == 0 && c < -1) return -1;
        break;
      }
      buf[k++] = (char)c;
    }
    return k;
  }
  size_t k = fread(buf, 1, (size_t)len, fp[n]);
  if (k == 0 && ferror(fp[n])) return -1;
  return (int)k;
}

// ---- Writing ----

// write(2) of all of buf on fd, over partial writes; len or -1.
static int zwriteall(int fd, const char *buf, int len) {
  int done = 0;
  while (done < len) {
    ssize_t w = write(fd, buf + done, (size_t)(len - done));
    if (w > 0) {
      done += (int)w;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      xbpoll(fd, POLLOUT, -1);
    } else if (w < 0 && errno == EINTR) {
      xbsafepoint();
    } else {
      return -1;
    }
  }
  return len;
}

int zputs(int n, const char *s) {
  if (chkfn(n) < 1) return -1;
  if (!s || !*s || ixsconsole(n)) return 0;
  if (n == ZSESSL) return (int)write(fileno(fp[n]), s, strlen(s));
  if (fputs(s, fp[n]) == EOF) return -1;
  if (n == ZWRITEF) fflush(fp[n]);
  return 0;
}

int zsout(int n, const char *s) { return zputs(n, s); }

int zsoutl(int n, const char *s) {
  if (chkfn(n) < 1) return -1;
  if (ixsconsole(n)) return 0;
  if (n == ZSESSL) {
    if (s && *s && write(fileno(fp[n]), s, strlen(s)) < 0) return -1;
    return (int)write(fileno(fp[n]), "\n", 1);
  }
  if (zputs(n, s) < 0) return -1;
  if (putc('\n', fp[n]) == EOF) return -1;
  if (n == ZWRITEF || n == ZDIALL) fflush(fp[n]);
  return 0;
}

int zsoutx(int n, const char *s, int len) {
  if (chkfn(n) < 1 || !s || len < 0) return -1;
  if (ixsconsole(n)) return len;
  if (n == ZSESSL) return zwriteall(fileno(fp[n]), s, len);
  if ((int)fwrite(s, 1, (size_t)len, fp[n]) != len) return -1;
  if (n == ZWRITEF) fflush(fp[n]);
  return len;
}

int zchout(int n, int c) {
  if (ixsconsole(n)) return 0;
  if (chkfn(n) < 1) return -1;
  if (n == ZSESSL) {
    char b = (char)c;
    return write(fileno(fp[n]), &b, 1) == 1 ? 0 : -1;
  }
  if (putc(c, fp[n]) == EOF && ferror(fp[n])) {
    if (n == ZOFILE) zoerrno = errno;
    return -1;
  }
  if (n == ZWRITEF) fflush(fp[n]);
  return 0;
}

int zwrite(int n, const char *buf, int len) {
  if (ixsconsole(n)) return len;
  if (chkfn(n) < 1 || !buf || len < 0) return -1;
  fflush(fp[n]);  // keep the order with what stdio holds
  return zwriteall(fileno(fp[n]), buf, len);
}

int zoutdump(void) {
  zobufptr = zoutbuffer;
  if (zoutcnt <= 0) {
    zoutcnt = 0;
    return 0;
  }
  if (inserver && !local && fp[ZOFILE] == stdout) {
    zoutcnt = 0;
    return 0;
  }
  if (!fp[ZOFILE] || !zoutbuffer) {
    zoutcnt = 0;
    return -1;
  }
  fflush(fp[ZOFILE]);
  int x = zwriteall(fileno(fp[ZOFILE]), zoutbuffer, zoutcnt);
  if (x < 0) zoerrno = errno;
  zoutcnt = 0;
  return x < 0 ? -1 : 0;
}

// ---- File size and link information ----

long zgetfs(const char *name) {
  if (!name) return -1;
  if (!strcmp(name, "/dev/null")) return 0;
  char path[1024];
  const char *s = name;
  if (*s == '~') {
    const char *t = tilde_expand(s);
    if (t && *t) s = t;
  }
  snprintf(path, sizeof path, "%s", s);
  size_t len = strlen(path);
  if (len > 1 && path[len - 1] == '/') path[len - 1] = '\0';
  lastislink = 0;
  zgfs_mtime = 0;
  zgfs_mode = 0;
  itsadir = 0;
  struct stat st;
  if (lstat(path, &st) < 0) return -1;
  long size = (long)st.st_size;
  if (S_ISLNK(st.st_mode)) {
    lastislink = 1;
    ssize_t k = readlink(path, linkname, sizeof linkname - 1);
    if (k < 0)
      snprintf(linkname, sizeof linkname, "%s", "(lookup failed)");
    else
      linkname[k] = '\0';
    if (stat(path, &st) < 0) return -1;
  }
  zgfs_mtime = (long)st.st_mtime;
  zgfs_mode = (int)st.st_mode;
  itsadir = S_ISDIR(st.st_mode) ? 1 : 0;
  return size;
}

void setxfername(char *name) {
  char buf[1024];
  if (!name) name = const_cast<char *>("");
  zfnqfpres *r = zfnqfp(name, (int)sizeof buf, buf);
  if (r && r->fpath) {
    strcopyn(xfername, r->fpath, (int)sizeof xfername);
  } else if (name[0] != '/' && zgtdir()) {
    // A file that does not exist yet (one being received) has no real
    // path: its directory gives the full name.
    const char *d = zgtdir();
    snprintf(xfername, sizeof xfername, "%s%s%s", d, d[0] && d[strlen(d) - 1] == '/' ? "" : "/", name);
  } else {
    strcopyn(xfername, name, (int)sizeof xfername);
  }
  for (char *p = xfername; *p; p++)
    if ((unsigned char)*p <= 32) *p = '_';
}
