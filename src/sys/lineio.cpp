// Line input and output.
//
// Input is read in blocks of up to 32768 bytes into lineinbuf and taken
// byte by byte from there; the read-ahead ring (bytes the Telnet layer hands
// back) is read first by every reader but the packet reader ttinl. Time
// limits are deadlines on the monotonic clock checked by the polls that
// precede every read: they expire on time, and they never touch the alarm,
// so an outer limit (alrm_execute) keeps running untouched. A nested limit
// (a Telnet command read inside a packet read) can only shorten the wait.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/lineint.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

enum { LINBUFSIZ = 32768, LEBUFSIZ = LERINGL + 1 };  // one place of the ring always free
enum { TT_TIMEOUT = -5, TT_KEY = -6 };  // inside this file: a deadline passed, a key came

unsigned char lineinbuf[LINBUFSIZ];
int my_count = 0;  // bytes not yet taken
int my_pos = -1;   // index of the byte taken last
int sensepar = 1;
int ttimoflg = 0;

static unsigned char le_buf[LEBUFSIZ];
static int le_start = 0, le_end = 0, le_data = 0;

// ---- Deadlines ----

static long long ttdeadline = 0;  // 0: no limit

// Sets a limit of secs seconds (<= 0: none of its own) for the life of the
// object; an earlier limit still applies when it comes first.
struct Deadline {
  long long saved;
  explicit Deadline(int secs) : saved(ttdeadline) {
    if (secs > 0) {
      long long d = ttnowms() + 1000LL * secs;
      if (!ttdeadline || d < ttdeadline) ttdeadline = d;
    }
  }
  ~Deadline() { ttdeadline = saved; }
};

// Milliseconds left before the deadline: -1 none, 0 passed.
static int msleft(void) {
  if (!ttdeadline) return -1;
  long long left = ttdeadline - ttnowms();
  return left <= 0 ? 0 : (int)(left > 0x7fffffff ? 0x7fffffff : left);
}

int ttspeakstelnet(void) {
  if (ttpipe || ttpty) return 0;
  return (local && netconn && ttnproto == NP_TELNET) || (!local && sstelnet);
}

// ---- Filling the input buffer ----

int ttkeyfd = -1;
static int keywatch = 0;   // this read may end for a key at ttkeyfd
static int lastfill = 0;   // bytes the last read gave
static int readfirst = 0;  // the last read went first and found bytes
static int nbread(int fd);  // the line is in non-blocking mode

int myfillbuf(void) {
  syshooks.winchcheck();  // a window size held back by a write goes out now
  int fd = ttpipe ? ttpiperfd : ttyfd;
  if (fd < 0) return -3;
  // On rlogin the server's control bytes come as urgent data: they are
  // waited for too and taken before the read.
  const int rlog = netconn && cxnettype == NET_TCPB && ttnproto == NP_LOGIN && !ttpipe && !ttpty;
  // While data streams in (the last read found its bytes without a wait,
  // or gave a good part of what the line gives at a time) the next read
  // goes first, without a poll before it: there is more waiting, or the
  // non-blocking read says so at once.
  if ((lastfill >= 2048 || readfirst) && !rlog && nbread(fd) && !xbsigpending()) {
    ssize_t n = read(fd, lineinbuf, sizeof lineinbuf);
    if (n > 0) {
      lastfill = (int)n;
      readfirst = 1;
      return (int)n;
    }
    if (n == 0) {
      errno = 0;  // end of input
      return -3;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -3;
  }
  lastfill = 0;
  readfirst = 0;
  ttolflush();  // nothing we hold back waits while we wait
  for (;;) {
    int ms = msleft();
    if (ms == 0) return TT_TIMEOUT;
    int r;
    if (keywatch && !rlog) {
      r = xbpoll2(fd, POLLIN, ttkeyfd, POLLIN, ms);
      if (r == 2) return TT_KEY;
    } else {
      r = xbpoll(fd, rlog ? (short)(POLLIN | POLLPRI) : (short)POLLIN, ms);
    }
    if (r == 0) return TT_TIMEOUT;
    if (r < 0) {
      if (errno == EINTR) continue;
      return -3;
    }
    if (rlog) {
      int took = syshooks.rlogurgent();
      struct pollfd q = {fd, POLLIN, 0};
      if (poll(&q, 1, 0) <= 0 || !(q.revents & (POLLIN | POLLHUP | POLLERR))) {
        if (!took) xbpoll(-1, 0, 10);
        continue;
      }
    }
    ssize_t n = read(fd, lineinbuf, sizeof lineinbuf);
    if (n > 0) {
      lastfill = (int)n;
      return (int)n;
    }
    if (n == 0) {
      errno = 0;  // end of input
      return -3;
    }
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
      xbsafepoint();
      continue;
    }
    return -3;
  }
}

int mygetbuf(void) {
  errno = 0;
  if (my_count > 0) {  // still holds bytes: take the next
    my_count--;
    return lineinbuf[++my_pos];
  }
  int n = myfillbuf();
  if (n > 0) {
    my_count = n - 1;
    my_pos = 0;
    return lineinbuf[0];
  }
  my_count = 0;
  my_pos = -1;
  if (n == TT_TIMEOUT || n == TT_KEY) return n;
  if (errno && errno != EINTR) {
    int tcp = netconn && cxnettype == NET_TCPB && !ttpipe && !ttpty;
    if (tcp || (!netconn && local)) ttclos(0);
  }
  return -3;
}

// The next byte of lineinbuf, refilled when empty: 0..255, -3 failure,
// TT_TIMEOUT.
static inline int ttgetc(void) {
  if (--my_count < 0) {
    my_count = 0;
    return mygetbuf();
  }
  return lineinbuf[++my_pos];
}

// ---- Single bytes ----

int ttinc(int timo) {
  ttimoflg = 0;
  if (ttyfd < 0) return -2;
  if (le_data) {
    char ch;
    if (le_getchar(&ch)) return (unsigned char)ch;
  }
  int mask = ttspeakstelnet() ? 0xff : ttpmsk;
  int c;
  if (timo <= 0 || my_count > 0) {
    c = ttgetc();
    if (c == TT_TIMEOUT) {  // an enclosing limit passed
      ttimoflg = 1;
      return -1;
    }
    if (c < 0) {
      if (ttpty) ttclos(0);
      return c;
    }
  } else {
    Deadline d(timo);
    c = ttgetc();
    if (c == TT_TIMEOUT) {
      ttimoflg = 1;
      return -1;
    }
    if (c < 0) return -4;
  }
  return c & mask;
}

// ---- The packet reader ----

int ttpktcut = 0;
long ttnoise = 0;
int ttinlgot = 0;

// Puts back the byte taken last from lineinbuf.
static inline void ttunget(void) {
  my_pos--;
  my_count++;
}

static int ttinl1(char *dest, int max, int timo, int eol, int start, int turn, int *got);

// Bytes the Telnet layer handed back to the ring (data that came while it
// waited for answers to its requests) came before anything still unread
// in lineinbuf: they go in front of it, so that the packet reader sees a
// request that arrived in the middle of a negotiation. On a Telnet line a
// data byte 255 is doubled again, as it came.
static void ringtobuf(void) {
  static unsigned char tmp[2 * LEBUFSIZ];
  const int telnet = ttspeakstelnet();
  int room = (int)sizeof lineinbuf - my_count;
  int n = 0;
  char c;
  while (n + 2 <= room && n + 2 <= (int)sizeof tmp && le_getchar(&c)) {
    tmp[n++] = (unsigned char)c;
    if (telnet && (unsigned char)c == 255) tmp[n++] = 255;
  }
  if (n == 0) return;
  if (my_count > 0) memmove(lineinbuf + n, lineinbuf + my_pos + 1, (size_t)my_count);
  memcpy(lineinbuf, tmp, (size_t)n);
  my_pos = -1;
  my_count += n;
}

int ttinl(char *dest, int max, int timo, int eol, int start, int turn) {
  ttinlgot = 0;
  if (le_data) ringtobuf();
  return ttinl1(dest, max, timo, eol, start, turn, &ttinlgot);
}

static int ttinl1(char *dest, int max, int timo, int eol, int start, int turn, int *got) {
  if (ttyfd < 0) return -3;
  if (!dest || max < 1) return -1;
  dest[0] = '\0';
  if (timo < 0) timo = 0;
  Deadline d(timo);
  ttpmsk = lineparity ? 0x7f : 0xff;
  int smask = sensepar ? 0x7f : ttpmsk;
  int telnet = ttspeakstelnet();
  int i = 0, ccn = 0, havestart = 0;
  long pktlen = -1;
  int lenhigh = 0;
  start &= 0xff;
  turn &= 0x7f;
  eol &= 0xff;
  // Characters the sender always prefixes cannot occur inside a packet:
  // meeting one there means bytes were lost. The start character ends the
  // damaged packet and begins the next; the end character ends it.
  const int cutstart = ttpktcut & TT_CUT_START;
  const int cuteol = (ttpktcut & TT_CUT_EOL) && !turn && eol != start;
  // Bytes inside a packet of known length need no look of their own when
  // nothing is unescaped, ignored or masked on the way in.
  const int fastcopy = !telnet && !ignoreflag && ttpmsk == 0xff;
  const int cancelchk = !local && cancelon;

  while (i < max - 1) {
    int c;
    if (havestart || ttkeyfd < 0) {
      c = ttgetc();
    } else {
      keywatch = 1;  // only a wait between packets ends for a key
      c = ttgetc();
      keywatch = 0;
      if (c == TT_KEY) return -5;
    }
    if (c == TT_TIMEOUT) return -1;
    if (c < 0) {
      if (errno == EINTR && i > 0) continue;
      wasclosed = 1;
      ttclos(0);
      return -3;
    }
    if (c == 255 && telnet) {
      int r = syshooks.iac(255, &start);
      if (r < 0) return r;
      if (r != 255) continue;
      c = 255;
    }
    if (ignoreflag && (dblignmap[c] & 1)) continue;
    if (!local && cancelon) {
      if ((c & ttpmsk) == cancelchar) {
        if (++ccn >= cancelcount) {
          if (cancelchar < 32)
            conprintf("^%c...\r\n", (char)(cancelchar + 64));
          else
            conprintf("Canceled...\r\n");
          return -2;
        }
      } else {
        ccn = 0;
      }
    }
    if (!havestart) {
      if ((c & smask) != start) {
        if ((c & 0x7f) > 32 && (c & 0x7f) < 127) ttnoise++;  // not a line end or pad
        continue;
      }
      havestart = 1;
    } else if (pktlen < 0 || i <= pktlen + 1) {
      if (cutstart && (c & smask) == start) {
        if (i == 1) continue;  // a doubled start character: one start
        if (my_pos >= 0 && lineinbuf[my_pos] == c) ttunget();  // the next packet's
        return -1;
      }
      if (cuteol && (c & smask) == eol) return -1;
    }
    dest[i++] = (char)(c & ttpmsk);
    *got = i;
    if (i == 2) {
      int n = (dest[1] & 0x7f) - 32;
      if (n < 0) {
        // A control character is no length. Taken as one (up to 255
        // bytes) it would swallow the packets after it, a whole window
        // of acknowledgements. A start character doubled on the line
        // starts the packet again; anything else is damage.
        if ((c & smask) == start) {
          i = 1;
          continue;
        }
        return -1;
      }
      if (n == 1) return -1;  // no packet has that length
      if (n > 1) pktlen = n;
    } else if (i == 3) {
      // The sequence number is a printable character; while parity is
      // being sensed its eighth bit may be a parity bit.
      int seq = sensepar ? (dest[2] & 0x7f) : (unsigned char)dest[2];
      if ((unsigned char)(seq - 32) > 63) return -1;
    } else if (i == 5 && pktlen < 0) {
      lenhigh = (dest[4] & 0x7f) - 32;
      if (lenhigh < 0) return -1;
    } else if (i == 6 && pktlen < 0) {
      int low = (dest[5] & 0x7f) - 32;
      if (low < 0) return -1;
      pktlen = (long)lenhigh * 95 + low + 5;
    }
    if (pktlen >= 0 && pktlen + 2 > max - 1) return -1;  // cannot fit
    if (pktlen >= 0 && i > pktlen + 1) {
      if (!turn || (dest[i - 1] & 0x7f) == turn) break;
    } else if (pktlen >= 0 && i >= 3 && fastcopy && my_count > 0) {
      // The rest of the packet, up to its last byte (which the loop takes
      // to end it), straight from the input buffer.
      long k = pktlen + 1 - i;
      if (k > my_count) k = my_count;
      if (k > max - 2 - i) k = max - 2 - i;
      // A byte the loop must look at stops the copy: a cancel character
      // (to count it), a start or end character (to end the packet).
      const unsigned char *src = lineinbuf + my_pos + 1;
      if (k > 0 && cancelchk) {
        const void *cc = memchr(src, cancelchar, (size_t)k);
        if (cc) k = (const unsigned char *)cc - src;
      }
      if (k > 0 && cutstart) {
        const void *cc = memchr(src, start, (size_t)k);
        if (cc) k = (const unsigned char *)cc - src;
      }
      if (k > 0 && cuteol) {
        const void *cc = memchr(src, eol, (size_t)k);
        if (cc) k = (const unsigned char *)cc - src;
      }
      if (k > 0) {
        memcpy(dest + i, src, (size_t)k);
        my_pos += (int)k;
        my_count -= (int)k;
        i += (int)k;
        *got = i;
        ccn = 0;
      }
    }
  }
  if (i >= max - 1 && !(pktlen >= 0 && i > pktlen + 1)) return -1;  // full
  dest[i] = '\0';
  if (sensepar) {
    if (lineparity == 0) {
      int p = parchk(dest, start, i);
      if (p > 0) {
        lineparity = p;
        ttpmsk = 0x7f;
        for (int j = 0; j < i; j++) dest[j] &= 0x7f;
      } else {
        lineparity = 0;
      }
    }
    sensepar = 0;
  }
  return i;
}

// ---- Parity ----

// Entry i: i with bit 7 set when the seven low bits hold an odd number of ones.
static constexpr unsigned char evenbit(int i) {
  int ones = 0;
  for (int b = 0; b < 7; b++) ones += (i >> b) & 1;
  return (unsigned char)((ones & 1) ? (i | 0x80) : i);
}
namespace {
struct EvenTable {
  unsigned char v[128];
  constexpr EvenTable() : v() {
    for (int i = 0; i < 128; i++) v[i] = evenbit(i);
  }
};
constexpr EvenTable eventable;
}  // namespace
const unsigned char (&evenpar)[128] = eventable.v;

int parchk(char *pkt, int start, int n) {
  const unsigned char *s = (const unsigned char *)pkt;
  if (n <= 4 || (s[0] & 0x7F) != start) return -1;
  int high = 0;
  for (int i = 0; i < 4; i++) high += (s[i] & 0x80) ? 1 : 0;
  if (high == 0) return 0;
  if (high == 4) return 'm';
  int even = 1, odd = 1;
  for (int i = 0; i < 4; i++)
    if (s[i] != evenpar[s[i] & 0x7F]) even = 0;
  for (int i = 1; i < 4; i++)
    if (s[i] == evenpar[s[i] & 0x7F]) odd = 0;
  if (even) return 'e';
  if (odd) return 'o';
  return -1;
}

// ---- Counts and bulk reads ----

int in_chk(int which, int fd) {
  int n = 0;
  if (which == 0) {
    if (ioctl(fd, FIONREAD, &n) < 0) n = 0;
    return n < 0 ? 0 : n;
  }
  n = le_inbuf();
  if (n > 0) return n;
  if (ttyfd < 0) return -2;
  if (!netconn && local && (ttcarr == 1 || (ttcarr == 2 && linemodem != 0))) {
    int m = ttgmdm();
    if (m >= 0 && !(m & BM_DCD)) {
      if (closeondisc) ttclos(0);
      return -2;
    }
  }
  n = 0;
  if (ioctl(fd, FIONREAD, &n) < 0) n = 0;
  if (my_count > 0) n += my_count;
  return n < 0 ? 0 : n;
}

int ttchk(void) { return in_chk(1, ttpipe ? ttpiperfd : ttyfd); }

int ttchkok(void) {
  if (le_inbuf() > 0) return 0;
  if (ttyfd < 0) return -2;
  if (my_count > 0) return 0;
  if (!netconn && local && (ttcarr == 1 || (ttcarr == 2 && linemodem != 0)))
    return in_chk(1, ttpipe ? ttpiperfd : ttyfd) < 0 ? -2 : 0;
  return 0;
}

int ttpending(void) {
  int n = le_inbuf();
  if (n > 0) return n;
  if (ttyfd < 0) return -2;
  int fd = ttpipe ? ttpiperfd : ttyfd;
  const int rlog = netconn && cxnettype == NET_TCPB && ttnproto == NP_LOGIN && !ttpipe && !ttpty;
  if (!nbread(fd) || rlog) return in_chk(1, fd);
  if (!netconn && local && (ttcarr == 1 || (ttcarr == 2 && linemodem != 0)) && in_chk(1, fd) < 0)
    return -2;
  // What waits is read at once, behind what the buffer still holds (the
  // end character after the last packet, or a packet's first bytes): the
  // read that follows takes it from the buffer. An empty line, its end or
  // a failure are left for that read.
  if (my_count > 0) {
    if (my_count >= LINBUFSIZ / 2) return my_count;
    memmove(lineinbuf, lineinbuf + my_pos + 1, (size_t)my_count);
  } else {
    my_count = 0;
  }
  my_pos = -1;
  ssize_t k = read(fd, lineinbuf + my_count, sizeof lineinbuf - (size_t)my_count);
  if (k > 0) {
    my_count += (int)k;
    lastfill = (int)k;
  }
  return my_count;
}

int ttxin(int n, unsigned char *buf) {
  if (n <= 0 || !buf) return 0;
  int x = 0;
  if (le_data) {
    char ch;
    while (x < n && le_getchar(&ch)) buf[x++] = (unsigned char)ch;
    if (x < n) {
      int more = ttchk();
      if (more > 0) {
        int y = ttxin(more < n - x ? more : n - x, buf + x);
        if (y > 0) x += y;
      }
    }
  } else {
    while (x < n) {
      int c = ttgetc();
      if (c == -3) return -1;
      if (c < 0) break;
      buf[x++] = (unsigned char)(c & ttpmsk);
    }
  }
  if (x > 0) buf[x] = '\0';
  return x;
}

int ttpeek(void) {
  int n = le_inbuf();
  if (n > 0) return n;
  return my_count > 0 ? my_count : 0;
}

// ---- Flushing input ----

void ttflux(void) {
  if (ttspeakstelnet()) {
    // Telnet commands among the dropped bytes are still performed.
    while (my_count > 0) {
      my_count--;
      int c = lineinbuf[++my_pos];
      if (c == 255) syshooks.iac(255, nullptr);
      if (ttyfd < 0) break;
    }
  }
  my_count = 0;
  my_pos = -1;
}

// Drains what a pipe or socket holds now, without waiting.
static void drainnow(int fd) {
  char junk[4096];
  for (int rounds = 0; rounds < 256; rounds++) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    ssize_t n = read(fd, junk, sizeof junk);
    if (n <= 0) return;
  }
}

// Whether the line is a terminal, asked once per line opened (a flush
// comes after every packet of a window of one).
static int ttyfd_asked = -1, ttyfd_istty = 0;

void ttflufor(int fd) {
  if (fd == ttyfd_asked || fd < 0) ttyfd_asked = -1;
}

int ttflui(void) {
  le_init();
  ttflux();
  if ((netconn && !ttpipe && !ttpty) || (inserver && ttyfd >= 0 && !local)) return syshooks.netflush();
  if (ttyfd < 0) return -1;
  int fd = ttpipe ? ttpiperfd : ttyfd;
  if (fd != ttyfd_asked) {
    ttyfd_istty = isatty(fd);
    ttyfd_asked = fd;
  }
  if (ttyfd_istty)
    tcflush(fd, TCIFLUSH);
  else
    drainnow(fd);
  return 0;
}

// ---- Output ----
//
// Writes never block: the line is switched to non-blocking mode for them
// (and put back by ttblocking), and a write that the line does not take
// waits for room a limited time. A line that takes nothing for five waits
// in a row (the receiver stopped or gone, a serial line held by XOFF or a
// low CTS) fails the write, so that the transfer ends through its own
// retry and timeout rules instead of hanging in the kernel. Bytes that
// leave a slow serial line's queue count as progress: only a line that
// stopped moving fails.

static int nbfd = -1;       // descriptor in non-blocking mode for writing
static int nbrestore = 0;   // we set that mode and put it back
static int nbfifo = 0;      // it is a pipe (its fill is FIONREAD, not TIOCOUTQ)
static int nbpty = 0;       // it is either end of a pseudo-terminal
int ttpktmode = 0;          // packet mode is in force (ttpkt until ttres/ttvt)
int ttwstall = 0;           // the last ttol gave up: the line took nothing

enum { TT_WRITE_TRIES = 5, TT_WRITE_WAIT = 200 };

// A pseudo-terminal hands what is written to its other end through the
// kernel's flip buffers. Some kernels keep those of up to 256 bytes on a
// free list and allocate every larger one anew, so that a window of long
// packets crosses in pieces of 256 bytes one and a half to two times as fast
// as in whole packets; others take a whole packet in one write about twice
// as fast as in pieces, and wake the reader a tenth as often. Which kind
// this line is, its writes tell: during a transfer the time a long packet's
// write takes (the write calls and the waits for room, which is where a slow
// reader shows) is summed per byte in epochs. The first four epochs go
// whole, in pieces, in pieces and whole, and the cheaper way is kept; now
// and then a pair of epochs (the other way, then this one) looks again, and
// when the other way wins two pairs in a row by a fifth it is taken. Pairs
// come more seldom while the choice holds, and the clearer the first
// difference was, the later the first pair. Only a transfer's packets are
// measured and go in pieces: other lines, and everything written outside a
// transfer (TRANSMIT's blocks, the terminal session), take each write whole.
enum {
  TT_PTY_PIECE = 256,          // the piece
  TT_PIECE_EPOCH = 128 * 1024, // bytes measured in one epoch
  TT_PIECE_GAP = 8,            // epochs before the first pair, and after a change
  TT_PIECE_GAPMAX = 256        // the longest gap between pairs
};

struct PieceState {
  int epoch = 0;               // epochs finished since the line was opened
  int best = 0;                // 0 whole packets, 1 pieces: the cheaper way
  int next = 4 + TT_PIECE_GAP; // the epoch that begins the next pair
  int gap = TT_PIECE_GAP;      // epochs from one pair to the next
  int doubts = 0;              // pairs in a row that the other way won
  long long bytes = 0, ns = 0; // the running epoch
  double cost[4] = {};         // ns per byte: the first epochs; [0] a pair's first
};
static PieceState ttpc;

void ttpiecereset(void) { ttpc = PieceState(); }

static int ttpieceway(void) {
  if (ttpc.epoch < 4) return ttpc.epoch == 1 || ttpc.epoch == 2;
  return ttpc.epoch == ttpc.next ? !ttpc.best : ttpc.best;
}

int ttpiecesize(void) { return ttpieceway() ? TT_PTY_PIECE : 0; }

void ttpiecetook(long long bytes, long long ns) {
  ttpc.bytes += bytes;
  ttpc.ns += ns;
  if (ttpc.bytes < TT_PIECE_EPOCH) return;
  double c = (double)ttpc.ns / (double)ttpc.bytes;
  ttpc.bytes = ttpc.ns = 0;
  int e = ttpc.epoch++;
  if (e < 4) {
    ttpc.cost[e] = c;
    if (e == 3) {
      // Each way by its cheaper epoch (a pause of the machine only ever
      // makes one dearer); a difference that both epochs of each way
      // show is looked at again later than a close one.
      const double *c4 = ttpc.cost;
      double wlo = std::min(c4[0], c4[3]), whi = std::max(c4[0], c4[3]);
      double plo = std::min(c4[1], c4[2]), phi = std::max(c4[1], c4[2]);
      ttpc.best = plo < wlo;
      double clear = ttpc.best ? wlo / phi : plo / whi;
      ttpc.gap = clear >= 1.5 ? TT_PIECE_GAPMAX / 2 : clear >= 1.2 ? 4 * TT_PIECE_GAP : TT_PIECE_GAP;
      ttpc.next = 4 + ttpc.gap;
    }
  } else if (e == ttpc.next) {
    ttpc.cost[0] = c;
  } else if (e == ttpc.next + 1) {
    if (ttpc.cost[0] < 0.8 * c) {
      if (++ttpc.doubts >= 2) {
        ttpc.best = !ttpc.best;
        ttpc.doubts = 0;
        ttpc.gap = TT_PIECE_GAP;
        debug(F101, "ttol pty pieces now", "", ttpc.best);
      }
    } else {
      ttpc.doubts = 0;
      if (ttpc.gap < TT_PIECE_GAPMAX) ttpc.gap *= 2;
    }
    // A doubt is looked at again at once.
    ttpc.next = ttpc.doubts ? ttpc.epoch : ttpc.epoch + ttpc.gap;
  }
}

static long long ttnowns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Either end of a pty: the multiplexer's masters (5,2), Unix 98 masters
// and slaves (128-143) and the old BSD pairs (2 and 3).
static int devispty(const struct stat &st) {
  if (!S_ISCHR(st.st_mode)) return 0;
  unsigned int ma = major(st.st_rdev), mi = minor(st.st_rdev);
  return (ma == 5 && mi == 2) || (ma >= 128 && ma <= 143) || ma == 2 || ma == 3;
}

void ttblocking(void) {
  if (nbfd >= 0 && nbrestore) {
    int fl = fcntl(nbfd, F_GETFL);
    if (fl >= 0) fcntl(nbfd, F_SETFL, fl & ~O_NONBLOCK);
  }
  nbfd = -1;
  nbrestore = 0;
}

static void ttnonblock(int fd) {
  if (fd == nbfd) return;
  ttblocking();
  int fl = fcntl(fd, F_GETFL);
  if (fl < 0) return;
  if (!(fl & O_NONBLOCK)) {
    if (fcntl(fd, F_SETFL, fl | O_NONBLOCK) < 0) return;
    nbrestore = 1;
  }
  struct stat st;
  int known = fstat(fd, &st) == 0;
  nbfifo = known && S_ISFIFO(st.st_mode);
  nbpty = known && devispty(st);
  nbfd = fd;
}

static int nbread(int fd) { return fd == nbfd; }

// Bytes the line still holds of what we wrote, -1 unknown.
static int ttoutq(int fd) {
  int n = 0;
  if (ioctl(fd, nbfifo ? FIONREAD : TIOCOUTQ, &n) < 0) return -1;
  return n;
}

// How long one wait for room lasts: long enough for a few bytes to leave
// a slow line, so that its progress shows.
static int ttwritewait(void) {
  int ms = TT_WRITE_WAIT;
  if (ttspeed > 0 && !netconn) {
    long bytems = 30000L / ttspeed;  // three characters of ten bits
    if (bytems > ms) ms = (int)bytems;
  }
  return ms;
}

static int ttwatonce = 0;  // bytes the last ttwriteall wrote before its first wait

// Writes len bytes of p to fd; len, or -1 when the line stopped taking
// them (errno EAGAIN) or failed (errno from write).
static int ttwriteall(int fd, const char *p, int len) {
  static int wasstuck = 0;  // the last write gave up and nothing moved since
  ttnonblock(fd);
  int done = 0, stalls = 0, lastq = -1;
  ttwatonce = -1;
  const int tries = wasstuck ? 1 : TT_WRITE_TRIES;
  // A transfer's long packet on a pty: measured, whole or in pieces.
  const int measured = nbpty && kactive && fd == nbfd && len > TT_PTY_PIECE;
  const int chunk = measured ? ttpiecesize() : 0;
  const long long t0 = measured ? ttnowns() : 0;
  while (done < len) {
    if (xbsigpending()) xbsafepoint();
    int piece = len - done;
    if (chunk && piece > chunk) piece = chunk;
    ssize_t w = write(fd, p + done, (size_t)piece);
    if (w > 0) {
      done += (int)w;
      stalls = 0;
      wasstuck = 0;
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (ttwatonce < 0) ttwatonce = done;
    if (fd != nbfd) {  // could not be made non-blocking: the old pause
      if (++stalls >= tries) break;
      msleep(10);
      continue;
    }
    int r = xbpoll(fd, POLLOUT, ttwritewait());
    if (r > 0) {
      if (++stalls >= tries * 4) break;  // ready, but takes nothing
      continue;
    }
    int q = ttoutq(fd);
    if (q >= 0 && lastq >= 0 && q < lastq) stalls = 0;  // the line moves
    else stalls++;
    lastq = q;
    if (stalls >= tries) break;
  }
  if (measured) ttpiecetook(done, ttnowns() - t0);
  if (ttwatonce < 0) ttwatonce = done;
  if (done < len) {
    wasstuck = 1;
    debug(F101, "ttol line takes no data, bytes left", "", len - done);
    errno = EAGAIN;
    return -1;
  }
  return len;
}

// A remote-mode line outside packet mode shares its open file with the
// console: it goes back to blocking mode after each write.
static inline void ttwritedone(void) {
  if (!local && !ttpktmode) ttblocking();
}

int ttolactive = 0;

namespace {
// Marks a write to the line under way, so that nothing (the window size
// after SIGWINCH) is written into the middle of it from a safe point.
struct Writing {
  Writing() { ttolactive++; }
  ~Writing() { ttolactive--; }
};
}  // namespace

// Packets held back, written in one go with what follows them, at the
// latest before the next wait for input, another write or the line's close:
// short acknowledgements while more input already waits in lineinbuf
// (ttolhold), and the data packets of a stream, which follow one another
// without a pause (ttolmore). A stream's packets are held up to what the
// line took at once in the last such write (a pty about 8 to 12 kB, a pipe
// or socket much more), so that one write call carries several packets
// where the line takes them and a full line is not asked again and again.
enum { TT_HOLDACKS = 128, TT_HOLDMAX = 32768 };
static char holdbuf[TT_HOLDMAX];
static int holdlen = 0;
static int holdmore = 8192;  // how much of a stream may wait (adjusted per write)

int ttolhold(const char *s, int n) {
  if (ttyfd < 0) return -3;
  if (n <= 0 || !s) return 0;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  if (ttpktmode && my_count > 0 && !dblflag && fd == nbfd && holdlen + n <= TT_HOLDACKS) {
    memcpy(holdbuf + holdlen, s, (size_t)n);
    holdlen += n;
    return n;
  }
  return ttol(s, n);
}

// What a write's result r (errno e) means to ttol's callers: r; -1 a
// failure, with ttwstall set when the line took nothing; -3 a TCP/IP
// connection that failed and is closed.
static int ttwriteresult(int r, int e) {
  ttwstall = r < 0 && e == EAGAIN;
  if (r >= 0) return r;
  if (!ttwstall) {
    debug(F101, "ttol write error", "", e);
    if (netconn && cxnettype == NET_TCPB && !ttpipe && !ttpty) {
      ttclos(0);
      return -3;
    }
  }
  return -1;
}

// Writes what is held; the result of the write (-1 failed, errno kept).
static int ttolflush1(void) {
  if (holdlen <= 0) return 0;
  int n = holdlen;
  holdlen = 0;
  if (ttyfd < 0) return -1;
  Writing busy;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  int r = ttwriteall(fd, holdbuf, n);
  int e = errno;
  ttwritedone();
  errno = e;
  return r;
}

void ttolflush(void) {
  // The packets held counted as sent: a write that fails costs their
  // sender a retry, as a packet lost on the line would.
  if (ttolflush1() < 0) debug(F101, "ttolflush write failed", "", errno);
}

int ttolheld(void) { return holdlen; }

int ttolmore(const char *s, int n) {
  if (ttyfd < 0) return -3;
  if (n <= 0 || !s) return 0;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  if (!ttpktmode || dblflag || fd != nbfd || holdlen + n > TT_HOLDMAX) return ttol(s, n);
  memcpy(holdbuf + holdlen, s, (size_t)n);
  holdlen += n;
  if (holdlen < holdmore) return n;
  int len = holdlen;
  int r = ttolflush1();
  r = ttwriteresult(r, errno);
  if (r < 0) return r;
  // The line took all of it at once: next time it may take more; else
  // what it took at once is what it takes.
  if (ttwatonce >= len) holdmore = len * 2 < TT_HOLDMAX ? len * 2 : TT_HOLDMAX;
  else holdmore = ttwatonce > n ? ttwatonce : n;
  return n;
}

int ttol(const char *s, int n) {
  if (ttyfd < 0) return -3;
  if (n <= 0 || !s) return 0;
  ttolflush();
  Writing busy;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  static std::vector<char> dbl;
  const char *p = s;
  int len = n;
  if (dblflag) {
    try {
      dbl.resize((size_t)n * 2 + 1);
      int k = 0;
      for (int i = 0; i < n; i++) {
        dbl[k++] = s[i];
        if (dblignmap[(unsigned char)s[i]] & 2) dbl[k++] = s[i];
      }
      p = dbl.data();
      len = k;
    } catch (...) {
      p = s;
      len = n;
    }
  }
  int r = ttwriteall(fd, p, len);
  int e = errno;
  ttwritedone();
  return ttwriteresult(r, e);
}

int ttoc(int c) {
  if (ttyfd < 0) return -1;
  ttolflush();
  Writing busy;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  unsigned char b = (unsigned char)c;
  ttnonblock(fd);
  long long end = ttnowms() + 15000;
  int x = -1;
  for (;;) {
    ssize_t w = write(fd, &b, 1);
    if (w == 1) {
      x = 0;
      break;
    }
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
    long long left = end - ttnowms();
    int r = left > 0 ? xbpoll(fd, POLLOUT, (int)left) : 0;
    if (r == 0) {
      if (!netconn && !ttpipe && !ttpty && lineflow == FLO_XONX) tcflow(fd, TCOON);
      break;
    }
    if (r < 0 && errno != EINTR) break;
  }
  ttwritedone();
  return x;
}

int ttflushout(void) {
  if (ttyfd < 0) return -1;
  int fd = ttpipe ? ttpipewfd : ttyfd;
  return tcflush(fd, TCOFLUSH) < 0 ? -1 : 0;
}

// ---- The read-ahead ring ----

void le_init(void) {
  le_start = le_end = le_data = 0;
}

void ttinreset(void) {
  my_count = 0;
  my_pos = -1;
  le_init();
  ttpiecereset();
}

int le_inbuf(void) {
  return (le_end - le_start + LEBUFSIZ) % LEBUFSIZ;
}

int le_putchar(int c) {
  if ((le_start - le_end + LEBUFSIZ) % LEBUFSIZ == 1) return -1;
  le_buf[le_end] = (unsigned char)c;
  le_end = (le_end + 1) % LEBUFSIZ;
  le_data = 1;
  return 0;
}

int le_puts(const char *s, int n) {
  int r = 0;
  for (int i = 0; i < n; i++) r = le_putchar((unsigned char)s[i]);
  return r;
}

int le_putstr(const char *s) {
  if (!s) return 0;
  for (; *s; s++)
    if (le_putchar((unsigned char)*s) < 0) return -1;
  return 0;
}

int le_getchar(char *c) {
  if (le_start == le_end) {
    le_data = 0;
    *c = 0;
    return 0;
  }
  *c = (char)le_buf[le_start];
  le_start = (le_start + 1) % LEBUFSIZ;
  if (le_start == le_end) le_data = 0;
  return 1;
}
