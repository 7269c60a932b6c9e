// The FILE channels of scripts: numbered C-library streams, each with its
// mode, line count and full path, and the error codes and texts that the
// FILE command, the \f_ functions and \v(f_error) report.
//
// A channel is reached only through its number, and the number is checked
// against the limit (negative numbers too) before any record is touched.
#include "interp/interp.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int z_maxchan = 238;   // channels FILE OPEN may use
int z_nopen = 0;       // channels open
long z_fcount = 0;     // the count of the last FILE COUNT

namespace {

struct zchan {
  FILE *fp;       // NULL: the channel is free
  int mode;       // 1 read, 2 write, 4 append, 8 binary
  long line;      // current line (0 after opening or rewinding), -1 unknown
  int lastop;     // 1 read, 2 write: a switch between them repositions first
  char name[1028];
};

zchan *zchantab = nullptr;

// The C-library mode of each mode value; "" is refused.
const char *const fopnargs[16] = {"", "r", "w", "r+", "a", "", "a", "", "", "r", "w", "r+", "a",
                                  "", "a", ""};

int err(int code) {
  z_lasterr = code;
  return code;
}

int ok(int value) {
  z_lasterr = 0;
  return value;
}

// The open-file limit of the process.
long openlimit(void) {
  if (xbmaxfiles > 0) return xbmaxfiles;
  long n = sysconf(_SC_OPEN_MAX);
  return n > 0 ? n : 256;
}

// The channel's record, or NULL with the code in *code.
zchan *chan(int ch, int *code) {
  if (ch < 0 || ch >= z_maxchan) {
    *code = -4;
    return nullptr;
  }
  if (!zchantab || !zchantab[ch].fp) {
    *code = -3;
    return nullptr;
  }
  return &zchantab[ch];
}

// A read after a write (or the other way round) on an update stream needs
// a positioning call in between.
void switchto(zchan *c, int op) {
  if (c->lastop && c->lastop != op) fseek(c->fp, 0L, SEEK_CUR);
  c->lastop = op;
}

int syserr(void) { return err(errno ? -1 : -999); }

}  // namespace

long z_openlimit(void) { return openlimit(); }

int z_open(const char *name, int mode) {
  if (!name || !*name) return err(-7);
  if (mode & 16) return err(-99);
  if (mode < 0 || mode > 15) return err(-5);
  if (!*fopnargs[mode]) return err(-11);
  if (!zchantab) {
    long m = openlimit() - 18;
    if (m < 16) m = 16;
    if (m > 4096) m = 4096;
    zchantab = (zchan *)calloc((size_t)m + 1, sizeof(zchan));
    if (!zchantab) return err(-8);
    z_maxchan = (int)m;
  }
  int ch = -1;
  for (int i = 0; i < z_maxchan; i++)
    if (!zchantab[i].fp) {
      ch = i;
      break;
    }
  if (ch < 0) return err(-8);
  errno = 0;
  FILE *f = fopen(name, fopnargs[mode]);
  if (!f) return syserr();
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {  // a directory is no channel's file
    fclose(f);
    errno = EISDIR;
    return syserr();
  }
  zchan &c = zchantab[ch];
  c.fp = f;
  c.mode = mode;
  c.line = 0;
  c.lastop = 0;
  static char full[1024];
  zfnqfpres *q = zfnqfp(name, (int)sizeof full, full);
  snprintf(c.name, 1024, "%s", (q && q->fpath && *q->fpath) ? q->fpath : name);
  z_nopen++;
  return ok(ch);
}

int z_close(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  errno = 0;
  int r = fclose(c->fp);
  memset(c, 0, sizeof *c);
  z_nopen--;
  return r != 0 ? syserr() : ok(0);
}

int z_out(int ch, const char *s, int len, int flags) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  if (!(c->mode & (2 | 4))) return err(-9);
  if (!s) s = "";
  if (len < 0) {
    if (flags < 0) return err(-5);
    len = (int)strlen(s);
  }
  switchto(c, 2);
  errno = 0;
  int n = 0;
  if (flags < 0) {
    for (; n < len; n++)
      if (putc(0, c->fp) == EOF) break;
  } else if (len == 1 && !*s) {
    n = putc(0, c->fp) == EOF ? 0 : 1;
  } else {
    n = (int)fwrite(s, 1, (size_t)len, c->fp);
  }
  if (n < len) return syserr();
  if (flags == 0) {
    if (putc('\n', c->fp) == EOF) return syserr();
    n++;
    if (c->line >= 0) c->line++;
  } else {
    c->line = -1;
  }
  return ok(n);
}

int z_in(int ch, char *buf, int buflen, int len, int block) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  if (!(c->mode & 1)) return err(-9);
  if (!buf || len < 0 || buflen < 0 || len >= buflen) return err(-5);
  if (len == 0) {
    buf[0] = '\0';
    return ok(0);
  }
  switchto(c, 1);
  errno = 0;
  int n = 0;
  if (block) {
    n = (int)fread(buf, 1, (size_t)len, c->fp);
    c->line = -1;
  } else {
    int ended = 0;
    while (n < len) {
      int b = getc(c->fp);
      if (b == EOF) break;
      if (b == '\n') {
        ended = 1;
        break;
      }
      buf[n++] = (char)b;
    }
    // The line count moves on when a line was read to its end; a line cut
    // by the length leaves the position inside it, and the count unknown.
    if (ended || (n > 0 && feof(c->fp))) {
      if (c->line >= 0) c->line++;
    } else if (n == len) {
      c->line = -1;
    }
    if (ended && n == 0) {
      buf[0] = '\0';
      return ok(0);  // an empty line
    }
  }
  buf[n] = '\0';
  if (n >= 1) return ok(n);
  if (ferror(c->fp)) {
    clearerr(c->fp);
    return syserr();
  }
  return err(-2);
}

int z_flush(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  if (!(c->mode & (2 | 4))) return err(-9);
  errno = 0;
  return fflush(c->fp) != 0 ? syserr() : ok(0);
}

int z_seek(int ch, long pos) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  errno = 0;
  int r;
  if (pos >= 0) r = fseek(c->fp, pos, SEEK_SET);
  else if (pos == -2) r = fseek(c->fp, -1L, SEEK_END);
  else r = fseek(c->fp, 0L, SEEK_END);
  c->lastop = 0;
  if (r != 0) {
    c->line = -1;
    return err(-1);
  }
  c->line = (pos == 0) ? 0 : -1;
  return ok(0);
}

int z_line(int ch, long n) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  if (n < -2) return err(-5);
  c->lastop = 0;
  errno = 0;
  if (n == 0) {
    rewind(c->fp);
    c->line = 0;
    return ok(0);
  }
  if (n > 0) {
    if (c->line < 0 || c->line > n) {
      rewind(c->fp);
      c->line = 0;
    }
    while (c->line < n) {
      int b;
      while ((b = getc(c->fp)) != EOF && b != '\n') {
      }
      if (b == EOF) {
        c->line = -1;
        return err(ferror(c->fp) ? -1 : -2);
      }
      c->line++;
    }
    return ok((int)n);
  }
  // To the end of the file (-1), or to the start of its last line (-2),
  // counting the lines from the start.
  rewind(c->fp);
  long count = 0, pos = 0;
  long lastnl = 0, prevnl = 0;  // positions just after the last two newlines
  int b, last = -1;
  while ((b = getc(c->fp)) != EOF) {
    pos++;
    last = b;
    if (b == '\n') {
      count++;
      prevnl = lastnl;
      lastnl = pos;
    }
  }
  if (ferror(c->fp)) {
    clearerr(c->fp);
    c->line = -1;
    return err(-1);
  }
  if (n == -2) {
    long start = 0;
    if (last == '\n') {  // the last line ends with the file's last newline
      start = prevnl;
      count--;
    } else if (last >= 0) {  // a last line without a newline
      start = lastnl;
    }
    if (fseek(c->fp, start, SEEK_SET) != 0) {
      c->line = -1;
      return err(-1);
    }
  }
  c->line = count;
  return ok(0);
}

long z_getline(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  if (c->line < 0) return err(-13);
  z_lasterr = 0;
  return c->line;
}

long z_getpos(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  long p = ftell(c->fp);
  if (p < 0) return err(-1);
  z_lasterr = 0;
  return p;
}

int z_getfd(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  return ok(fileno(c->fp));
}

const char *z_getfnm(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return nullptr;
  return c->name;
}

int z_getfa(int ch) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return 0;
  int m = c->mode;
  if (feof(c->fp)) {
    m |= 64;
  } else {
    struct stat st;
    long p = ftell(c->fp);
    if (p >= 0 && fstat(fileno(c->fp), &st) == 0 && S_ISREG(st.st_mode)) {
      fflush(c->fp);
      if (fstat(fileno(c->fp), &st) == 0 && p == (long)st.st_size) m |= 64;
    }
  }
  return m;
}

long z_count(int ch, int bytes) {
  int code;
  zchan *c = chan(ch, &code);
  if (!c) return err(code);
  errno = 0;
  long here = ftell(c->fp);
  if (here < 0) return err(-1);
  if (bytes == 1) {
    if (fseek(c->fp, 0L, SEEK_END) != 0) return err(-1);
    long size = ftell(c->fp);
    fseek(c->fp, here, SEEK_SET);
    c->lastop = 0;
    if (size < 0) return err(-1);
    z_lasterr = 0;
    return size;
  }
  long count = 0;
  if (c->mode & 1) {
    rewind(c->fp);
    int b;
    while ((b = getc(c->fp)) != EOF)
      if (b == '\n') count++;
    int bad = ferror(c->fp);
    clearerr(c->fp);
    fseek(c->fp, here, SEEK_SET);
    c->lastop = 0;
    if (bad) return err(-1);
  } else {
    // A stream open only for writing is counted through a reader of its own.
    fflush(c->fp);
    FILE *r = fopen(c->name, "r");
    if (!r) return syserr();
    int b;
    while ((b = getc(r)) != EOF)
      if (b == '\n') count++;
    fclose(r);
  }
  z_lasterr = 0;
  return count;
}

const char *z_errmsg(int code) {
  switch (code) {
    case 0: return "No error";
    case -1: return strerror(errno);
    case -2: return "End of file";
    case -3: return "File not open";
    case -4: return "Channel out of range";
    case -5: return "Parameter out of range";
    case -6: return "File not found";
    case -7: return "Error number out of range";
    case -8: return "Too many files open";
    case -9: return "Operation conflicts with OPEN mode";
    case -10: return "Access denied";
    case -11: return "Illegal combination of OPEN modes";
    case -12: return "Buffer overflow";
    case -13: return "Current line number unknown";
    case -99: return "OPEN mode not supported";
    case -999: return "Operation fails - reason unknown";
  }
  return "Error number out of range";
}
