// Console input and output.
#include "sys/console.h"

#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// congm fills all three with the same settings. ccold stays as read so that conres can put it
// back, while concb edits cccbrk and conbin edits ccraw.
struct termios ccold, cccbrk, ccraw;
int cgmf = 0;
int conecho = 0;
char conesc = 28;
int contyp = 0;
int tt_rows = -1, tt_cols = -1;
int cmd_rows = 24, cmd_cols = 80;
int quiet = 0;
int moreprompt = 1;
int savmoreprompt = -1;
int escape = 28;

enum { NVTBUFL = 1024 };

// ---- Modes -------------------------------------------------------------------

// The console is put back however the program ends, also by an exit() that
// does not pass through doexit; a child process leaves it alone.
static pid_t conpid = 0;
// A child made by fork inherits the exit handler, so the process id tells it apart from the
// process that saved the modes.
static void conatexit(void) {
  if (getpid() == conpid) conres();
}

int congm(void) {
  if (backgrd || !isatty(0)) {
    cgmf = -1;
    return -1;
  }
  // A second read after concb or conbin would take the changed modes for the original ones. Only a
  // success ends here; after -1 the next call tries again.
  if (cgmf > 0) return 0;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY);
  int use = fd >= 0 ? fd : 0;
  int r = 1;
  if (tcgetattr(use, &ccold) < 0 || tcgetattr(use, &cccbrk) < 0 ||
      tcgetattr(use, &ccraw) < 0)
    r = -1;
  if (fd >= 0) close(fd);
  if (r > 0) {
    cgmf = 1;
    static bool registered = false;
    if (!registered) {
      registered = true;
      conpid = getpid();
      atexit(conatexit);
    }
  }
  debug(F101, "congm", "", r);
  return r;
}

int concb(char esc) {
  if (cgmf <= 0 && !backgrd) congm();
  if (cgmf <= 0) return 0;
  if (!isatty(0) || backgrd) return 0;
  conesc = esc;
  conecho = 1;
  // Without ICANON a key arrives at once instead of after a whole line, and without ECHO the
  // program must show it itself, hence conecho. ISIG stays on, so Ctrl-C and esc still raise
  // signals.
  cccbrk.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  cccbrk.c_lflag |= ISIG;
  cccbrk.c_iflag |= IGNBRK;
  cccbrk.c_iflag &= ~BRKINT;
  cccbrk.c_cc[VINTR] = 3;
  cccbrk.c_cc[VQUIT] = (cc_t)esc;
  // A read waits without limit for its first byte; the timer of a tenth of a second runs only
  // between bytes after that.
  cccbrk.c_cc[VMIN] = 1;
  cccbrk.c_cc[VTIME] = 1;
  int r = tcsetattr(0, TCSADRAIN, &cccbrk);
  debug(F101, "concb", "", r);
  return r;
}

int conbin(char esc) {
  if (!isatty(0)) return 0;
  congm();
  if (cgmf <= 0) return 0;  // nothing saved: never apply unread modes
  conesc = esc;
  conecho = 1;
  // With ISIG off, Ctrl-C is read as the plain byte 3 and the VINTR and VQUIT entries below have
  // no effect.
  ccraw.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
  ccraw.c_iflag |= IGNPAR;
  // Clearing ICRNL and INLCR keeps CR and LF distinct, and clearing IXON lets Ctrl-S and Ctrl-Q
  // through as data.
  ccraw.c_iflag &= ~(IGNBRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // The terminal no longer turns LF into CR LF, so text written in this mode must carry its own
  // CR.
  ccraw.c_oflag &= ~OPOST;
  ccraw.c_cc[VINTR] = 3;
  ccraw.c_cc[VQUIT] = (cc_t)esc;
  ccraw.c_cc[VMIN] = 1;
  ccraw.c_cc[VTIME] = 1;
  int r = tcsetattr(0, TCSADRAIN, &ccraw);
  debug(F101, "conbin", "", r);
  return r;
}

int conres(void) {
  if (cgmf <= 0 || !isatty(0)) return 0;
  conecho = 0;
  // Held text goes out before the modes change, and TCSADRAIN then waits until the terminal has
  // taken it.
  conblockflush();
  fflush(stdout);
  return tcsetattr(0, TCSADRAIN, &ccold);
}

// ---- Input ---------------------------------------------------------------------

int conchk(void) {
  if (inserver && !local) {
    int n = ttchk();
    return n > 0 ? n : 0;
  }
  // The terminal test is made once and kept in contyp, shared with conkeyfd.
  if (contyp == 0) contyp = isatty(0) ? 1 : -1;
  if (backgrd || contyp < 0) return 0;
  int n = 0;
  if (ioctl(0, FIONREAD, &n) < 0) return 0;
  return n > 0 ? n : 0;
}

int conkeyfd(void) {
  if (inserver && !local) return -1;
  if (contyp == 0) contyp = isatty(0) ? 1 : -1;
  return backgrd || contyp < 0 ? -1 : 0;
}

// One byte of descriptor 0, waiting at most ms milliseconds (-1 no limit).
static int conread(int ms) {
  for (;;) {
    int r = xbpoll(0, POLLIN, ms);
    if (r == 0) return -2;
    if (r < 0) return -1;
    unsigned char c;
    ssize_t n = read(0, &c, 1);
    if (n == 1) return c;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      xbsafepoint();
      continue;
    }
    return -1;  // end of file or a failure
  }
}

int coninc(int timo) {
  errno = 0;
  if (inserver && !local) {
    int c = ttinc(timo);
    if (c >= 0) return c;
    return ttimoflg ? -2 : -1;
  }
  conblockflush();
  fflush(stdout);
  // timo is in seconds: 5 gives a wait of 5000 ms, and zero or less waits without limit.
  return conread(timo > 0 ? timo * 1000 : -1);
}

// ---- Output --------------------------------------------------------------------

static bool online(void) { return inserver && !local; }

// Writes n bytes to standard output as they are; n or -1.
static int rawwrite(const char *s, int n) {
  if (n <= 0) return 0;
  size_t w = fwrite(s, 1, (size_t)n, stdout);
  if (fflush(stdout) != 0 || w != (size_t)n) return -1;
  return n;
}

// ---- Block output ----
// A long listing (TYPE) gathers its text here and writes it a block at a
// time. Every other console writer, and every console read, sends what is
// held first, so that the screen shows everything in the order written.
enum { CONBLOCKL = 65536 };
static char conblk[CONBLOCKL];
static int conblkn = 0;

// A block in one write where the descriptor takes it (stdout's own buffer
// would cut it in two).
static int blockwrite(const char *s, int n) {
  // The writes below bypass stdio, so text still in its buffer must leave first to keep the order.
  fflush(stdout);
  int done = 0;
  while (done < n) {
    ssize_t w = write(1, s + done, (size_t)(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor that is full is polled for up to a second, then the rest is
      // tried again from done.
      struct pollfd p = {1, POLLOUT, 0};
      poll(&p, 1, 1000);
      continue;
    }
    if (w <= 0) return -1;
    done += (int)w;
  }
  return n;
}

int conblockflush(void) {
  if (conblkn == 0) return 0;
  int n = conblkn;
  // The block counts as empty before it is written, so text from a failed write is dropped and not
  // sent again by the next flush.
  conblkn = 0;
  return blockwrite(conblk, n) < 0 ? -1 : 0;
}

int conblock(const char *s, int n) {
  if (!s || n <= 0) return 0;
  if (n >= CONBLOCKL) {
    if (conblockflush() < 0) return -1;
    return blockwrite(s, n);
  }
  // With 65000 bytes held and 1000 more to come, the sum passes 65536, so the 65000 are written
  // first and the 1000 start a new block.
  if (conblkn + n > CONBLOCKL && conblockflush() < 0) return -1;
  memcpy(conblk + conblkn, s, (size_t)n);
  conblkn += n;
  return n;
}

// Writes n bytes to standard output after what the block holds; n or -1.
static int stdwrite(const char *s, int n) {
  if (n <= 0) return 0;
  if (conblockflush() < 0) return -1;
  return rawwrite(s, n);
}

int conputc(int c) {
  char b = (char)c;
  if (online()) return ttoc(c & 0xff) < 0 ? -1 : 1;
  return stdwrite(&b, 1);
}

int conwrite(int n, const char *s) {
  if (!s || n <= 0) return 0;
  if (online()) return ttol(s, n);
  return stdwrite(s, n);
}

int conputs(const char *s) {
  if (!s) s = "";
  int n = (int)strlen(s);
  if (n == 0) return 0;
  return conwrite(n, s) < 0 ? -1 : 0;
}

int conputline(const char *s) {
  if (conputs(s) < 0) return -1;
  return conwrite(2, "\r\n") < 0 ? -1 : 0;
}

int conputarray(const char *lines[]) {
  if (!lines) return 0;
  // An empty string ends the list just as NULL does, so a blank line in the array has to be given
  // as "\r\n".
  for (int i = 0; lines[i] && lines[i][0]; i++)
    if (conputs(lines[i]) < 0) return -1;
  return 0;
}

int conoc(char c) { return conputc((unsigned char)c); }
int conxo(int n, const char *s) { return conwrite(n, s); }
int conol(const char *s) { return conputs(s); }
int conola(const char *s[]) { return conputarray(s); }
int conoll(const char *s) { return conputline(s); }

// The flag cr remembers that the last byte was a CR, whose follower decides whether a NUL is
// needed. For example "a\nb\r" becomes a CR LF b CR NUL. With binary set the NULs are left out,
// but LF still gains a CR and 255 is still doubled.
int nvtconvert(const char *in, int n, char *out, int room, int binary) {
  int o = 0;
  bool cr = false;
  // One input byte can add three output bytes, a NUL owed to an earlier CR and a doubled 255, so
  // the loop stops while fewer than three are free. Input left at that point is not converted.
  for (int i = 0; i < n && o <= room - 3; i++) {
    unsigned char c = (unsigned char)in[i];
    if (c == 255) {
      if (cr && !binary) out[o++] = 0;
      out[o++] = (char)255;
      out[o++] = (char)255;
    } else if (c == '\n') {
      if (!cr) out[o++] = '\r';
      out[o++] = '\n';
    } else if (c == '\r') {
      if (cr && !binary) out[o++] = 0;
      out[o++] = '\r';
      cr = true;
      // Skips the reset of cr at the end of the loop, so the next byte sees this CR.
      continue;
    } else {
      if (cr && !binary) out[o++] = 0;
      out[o++] = (char)c;
    }
    cr = false;
  }
  if (cr && !binary && o < room) out[o++] = 0;
  return o;
}

static int binaryon(void) { return syshooks.nvtbinary() ? 1 : 0; }

// Formats into the NVT formatting buffer, converts and writes to standard
// output in one write; the count written, or -1.
static int nvtvprintf(const char *fmt, va_list ap, int *flen) {
  static char fbuf[NVTBUFL];
  static char obuf[NVTBUFL];
  int len = vsnprintf(fbuf, sizeof fbuf, fmt, ap);
  if (len < 0) return -1;
  if (flen) *flen = len;
  // vsnprintf returns the full length even when it cuts the text: 1500 characters leave 1023 in
  // fbuf, while flen still reports 1500.
  if (len > NVTBUFL - 1) len = NVTBUFL - 1;
  int o = nvtconvert(fbuf, len, obuf, NVTBUFL, binaryon());
  return stdwrite(obuf, o);
}

int vconprintf(const char *fmt, va_list ap) {
  if (!fmt) fmt = "";
  conblockflush();
  // Only inserver is tested here, not local, so the formatted writers use standard output where
  // conwrite would use the line.
  if (inserver) return nvtvprintf(fmt, ap, nullptr);
  int n = vfprintf(stdout, fmt, ap);
  fflush(stdout);
  return n;
}

int conprintf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vconprintf(fmt, ap);
  va_end(ap);
  return n;
}

int confprintf(FILE *f, const char *fmt, ...) {
  if (!fmt) fmt = "";
  va_list ap;
  va_start(ap, fmt);
  int n;
  if (f == stdin || f == stdout || f == stderr) conblockflush();
  if (inserver && (f == stdin || f == stdout || f == stderr)) {
    int len = 0;
    nvtvprintf(fmt, ap, &len);
    n = len;
  } else {
    // stdout is emptied first so that an error message appears after the text printed before it.
    if (f == stderr) fflush(stdout);
    n = vfprintf(f, fmt, ap);
    if (f == stdout || f == stderr) fflush(f);
  }
  va_end(ap);
  return n;
}

void perrmsg(const char *s) {
  // Printing can change errno, so it is saved here and put back at the end for the caller.
  int e = errno;
  const char *why = e ? strerror(e) : "";
  if (!s) s = "";
  if (*why)
    conprintf("%s: %s\n", s, why);
  else
    conprintf("%s\n", s);
  errno = e;
}

// ---- Screen size, paging, names --------------------------------------------

int ttgwsiz(void) {
  if (!inserver) {
    struct winsize w;
    if (ioctl(0, TIOCGWINSZ, &w) >= 0 && w.ws_row && w.ws_col) {
      tt_rows = w.ws_row;
      tt_cols = w.ws_col;
      return 1;
    }
  }
  return xttgwsiz();
}

// Returns -1 when LINES is missing or not positive or COLUMNS is missing, and 0 when COLUMNS is
// not positive. tt_rows and tt_cols change only when both values are good.
int xttgwsiz(void) {
  const char *l = getenv("LINES");
  const char *c = getenv("COLUMNS");
  int rows = l ? atoi(l) : 0;
  if (rows <= 0) return -1;
  if (!c) return -1;
  int cols = atoi(c);
  if (cols <= 0) return 0;
  tt_rows = rows;
  tt_cols = cols;
  return 1;
}

int askmore(void) {
  if (!moreprompt || backgrd) return 1;
  conblockflush();
  // Character mode lets a single key answer the prompt without Enter.
  concb((char)escape);
  for (;;) {
    conprintf("more? ");
    int c = syshooks.morekey();
    if (c < 0) {  // no more input: stop the listing rather than ask forever
      conprintf("\r\n");
      return 0;
    }
    switch (c) {
      case '\r': case '\n': case ' ': case 'y': case 'Y':
        // Six spaces cover the six characters of "more? ", and the last CR leaves the cursor at
        // the start of the line.
        conprintf("\r      \r");
        return 1;
      case 'n': case 'N': case 'q': case 'Q':
        conprintf("\r\n");
        return 0;
      default:
        conprintf("Y or space-bar for yes, N for no\n");
    }
  }
}

// A byte with the top bit set gets "~" and is then shown as its low seven bits: 0x83 becomes 3,
// and 3 ^ 0x40 is 'C', giving "~^C". The next call overwrites the result.
char *ctlchrname(int c) {
  static char buf[8];
  char *p = buf;
  c &= 0xff;
  if (c & 0x80) {
    *p++ = '~';
    c &= 0x7f;
  }
  if (c < 32) {
    *p++ = '^';
    *p++ = (char)(c ^ 0x40);
  } else if (c == 127) {
    *p++ = '^';
    *p++ = '?';
  } else {
    *p++ = (char)c;
  }
  *p = '\0';
  return buf;
}

const char *syserrtext(void) { return ""; }
