// Line modes: packet mode for file transfer (ttpkt), terminal mode for
// CONNECT and scripts (ttvt), the speed table, flow control, carrier watch,
// the modem signals and BREAK. Network, pipe and pty lines have no modes;
// an adopted descriptor is touched only when it is a terminal.
#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/lineint.h"
#include "sys/signals.h"

#ifndef CRTSCTS
#define CRTSCTS 0
#endif

// ---- The speed table ----

struct spdrec {
  int cps;       // bits per second / 10, the argument of ttsspd
  long bps;      // what ttgspd reports
  speed_t code;  // the termios code (output; input too except for 888)
};

static const spdrec spdtab[] = {
    {0, 0, B0},
    {5, 50, B50},
    {7, 75, B75},
    {11, 110, B110},
    {13, 134, B134},
    {15, 150, B150},
    {20, 200, B200},
    {30, 300, B300},
    {60, 600, B600},
    {120, 1200, B1200},
    {180, 1800, B1800},
    {240, 2400, B2400},
    {480, 4800, B4800},
    {960, 9600, B9600},
    {1920, 19200, B19200},
    {3840, 38400, B38400},
    {5760, 57600, B57600},
    {11520, 115200, B115200},
    {23040, 230400, B230400},
    {46080, 460800, B460800},
    {92160, 921600, B921600},
    {888, 8880, B75},  // 75 out, 1200 in
};
static const int nspdtab = (int)(sizeof spdtab / sizeof spdtab[0]);

long *speedlist(void) {
  static long list[64];
  int n = 0;
  for (int i = 0; i < nspdtab; i++)
    if (spdtab[i].bps > 0 && spdtab[i].cps != 888) list[++n] = spdtab[i].bps;
  list[0] = n;
  for (int i = n + 1; i < 64; i++) list[i] = -1;
  return list;
}

// The line has modes of its own that this layer sets.
static int hasmodes(void) {
  if (ttyfd < 0 || netconn || ttpipe || ttpty) return 0;
  if (ttfdflg && !isatty(ttyfd)) return 0;
  return 1;
}

int carrctl(struct termios *t, int watch) {
  if (watch)
    t->c_cflag &= ~CLOCAL;
  else
    t->c_cflag |= CLOCAL;
  return 0;
}

int ttscarr(int mode) {
  ttcarr = mode;
  return ttcarr;
}

// Carrier is watched for flow code xflow: never while dialing, else when
// carrier watch is on, or automatic on a line with a modem.
static int watchcarrier(int xflow) {
  if (xflow == FLO_DIAL) return 0;
  return ttcarr == 1 || (ttcarr == 2 && linemodem != 0);
}

// Flow control from the flow code f into t (and RTS/CTS on the line).
static void setflowbits(struct termios *t, int f) {
  switch (f) {
    case FLO_XONX:
      t->c_iflag |= (IXON | IXOFF);
      tthflow(f, 0, t);
      break;
    case FLO_NONE:
      t->c_iflag &= ~(IXON | IXOFF);
      tthflow(f, 0, t);
      break;
    case FLO_KEEP:
      t->c_iflag = (t->c_iflag & ~(IXON | IXOFF)) | (ttold.c_iflag & (IXON | IXOFF));
      t->c_cflag = (t->c_cflag & ~CRTSCTS) | (ttold.c_cflag & CRTSCTS);
      break;
    case FLO_RTSC:
    case FLO_DTRC:
    case FLO_HARD:
      t->c_iflag &= ~(IXON | IXOFF);
      tthflow(f, 1, t);
      break;
    default:
      break;
  }
}

// Character size, parity and stop bits of step "control flags".
static void setcontrol(struct termios *t) {
  t->c_cflag &= ~CSIZE;
  t->c_cflag |= (CS8 | CREAD | HUPCL);
  if (hardparity && local) {
    if (stopbits == 2)
      t->c_cflag |= CSTOPB;
    else if (stopbits == 1)
      t->c_cflag &= ~CSTOPB;
    t->c_cflag |= PARENB;
    if (hardparity == 'e')
      t->c_cflag &= ~PARODD;
    else if (hardparity == 'o')
      t->c_cflag |= PARODD;
  } else {
    t->c_cflag &= ~PARENB;
  }
}

int ttpkt(long spd, int xflow, int par) {
  if (ttyfd < 0) return -1;
  ttpktmode = 1;
  lineparity = par;
  ttspeed = spd;
  ttpmsk = par ? 0x7f : 0xff;
  sensepar = (par == 0);
  if (!hasmodes()) return 0;
  if (xflow != FLO_DIAL && xflow != FLO_DIAX) lineflow = xflow;
  if (local) {
    if (spd >= 0) ttsspd((int)(spd / 10));
    carrctl(&ttraw, watchcarrier(xflow));
    tvtflg = 0;
  }
  setflowbits(&ttraw, flow);
  ttraw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  ttraw.c_lflag |= NOFLSH;
  ttraw.c_iflag |= IGNPAR;
  ttraw.c_iflag &= ~(IGNBRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL);
  ttraw.c_oflag &= ~OPOST;
  setcontrol(&ttraw);
  ttraw.c_cc[VMIN] = 1;
  ttraw.c_cc[VTIME] = 0;
  if (!local) ttraw.c_cc[VINTR] = 0;
  if (ttsetdrain(ttyfd, &ttraw) < 0) {
    debug(F101, "ttpkt tcsetattr failed", "", errno);
    return -1;
  }
  tvtflg = 0;
  return 0;
}

int ttvt(long spd, int flo) {
  ttpmsk = 0xff;
  if (ttyfd < 0) return ttchk() > 0 ? 0 : -1;
  ttpktmode = 0;
  if (!local) ttblocking();
  if (ttpipe || ttpty) return 0;
  if (netconn) {
    tvtflg = 1;
    return 0;
  }
  if (tvtflg && spd == ttspeed && flo == lineflow && ttcarr == tvtcarr) return 0;
  if (ttfdflg && !isatty(ttyfd)) return 0;
  if (local) {
    if (spd >= 0) ttsspd((int)(spd / 10));
    carrctl(&tttvt, watchcarrier(flo));
  }
  setflowbits(&tttvt, flo);
  tttvt.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);
  tttvt.c_iflag |= (IGNBRK | IGNPAR);
  tttvt.c_iflag &= ~(INPCK | ISTRIP | INLCR | IGNCR | ICRNL);
  setcontrol(&tttvt);
  tttvt.c_oflag &= ~OPOST;
  tttvt.c_cc[VMIN] = 1;
  tttvt.c_cc[VTIME] = 0;
  if (ttsetdrain(ttyfd, &tttvt) < 0) return -1;
  ttspeed = spd;
  lineflow = flo;
  tvtcarr = ttcarr;
  tvtflg = 1;
  return 0;
}

int tthflow(int, int status, struct termios *t) {
  if (ttpipe || ttpty) return 0;
  if (ttyfd < 0) return -1;
  struct termios cur;
  if (tcgetattr(ttyfd, &cur) < 0) return -1;
  if (status) {
    if (cur.c_cflag & CRTSCTS) return 0;
    cur.c_cflag |= CRTSCTS;
    cur.c_iflag &= ~(IXON | IXANY | IXOFF);
    if (t) {
      t->c_cflag |= CRTSCTS;
      t->c_iflag &= ~(IXON | IXANY | IXOFF);
    }
  } else {
    if (!(cur.c_cflag & CRTSCTS)) return 0;
    cur.c_cflag &= ~CRTSCTS;
    if (t) t->c_cflag &= ~CRTSCTS;
  }
  return tcsetattr(ttyfd, TCSANOW, &cur) < 0 ? -1 : 0;
}

int ttsetflow(int f) {
  if (ttyfd < 0) return -1;
  if (ttpipe || ttpty || netconn) return 0;
  switch (f) {
    case FLO_RTSC:
    case FLO_DTRC:
    case FLO_HARD:
      tthflow(f, 1, &ttraw);
      ttraw.c_iflag &= ~(IXON | IXOFF);
      break;
    case FLO_XONX:
      ttraw.c_iflag |= (IXON | IXOFF);
      tthflow(f, 0, &ttraw);
      break;
    case FLO_NONE:
      ttraw.c_iflag &= ~(IXON | IXOFF);
      tthflow(f, 0, &ttraw);
      break;
    default:
      break;
  }
  return ttsetdrain(ttyfd, &ttraw) < 0 ? -1 : 0;
}

int ttsspd(int cps) {
  if (ttyfd < 0 || !local || netconn || ttpipe || ttpty) return 0;
  if (cps < 0) return -1;
  const spdrec *r = NULL;
  for (int i = 0; i < nspdtab; i++)
    if (spdtab[i].cps == cps) r = &spdtab[i];
  if (!r) return -1;
  struct termios t;
  if (tcgetattr(ttyfd, &t) < 0) return -1;
  speed_t in = (cps == 888) ? B1200 : r->code;
  struct termios *all[] = {&t, &ttraw, &tttvt, &ttold};
  for (struct termios *p : all) {
    cfsetospeed(p, r->code);
    cfsetispeed(p, in);
  }
  if (ttsetdrain(ttyfd, &t) < 0) return -1;
  return 1;
}

// The bps of a termios setting, -1 outside the table.
static long modespeed(const struct termios *t) {
  speed_t o = cfgetospeed(t);
  if (o == B75 && cfgetispeed(t) == B1200) return 8880;
  for (int i = 0; i < nspdtab; i++)
    if (spdtab[i].cps != 888 && spdtab[i].code == o) return spdtab[i].bps;
  return -1;
}

long ttgspd(void) {
  if (netconn || ttpipe || ttpty) return -1;
  struct termios t;
  if (ttyfd >= 0) {
    if (tcgetattr(ttyfd, &t) < 0) return -1;
  } else if (cgmf == 1) {
    t = ccold;
  } else if (tcgetattr(0, &t) < 0) {
    return -1;
  }
  return modespeed(&t);
}

long congspd(void) {
  int savenet = netconn, savefd = ttyfd;
  netconn = 0;
  ttyfd = -1;
  long s = ttgspd();
  netconn = savenet;
  ttyfd = savefd;
  return s;
}

// ---- Modem signals ----

int ttmdmsig_ioctl(int fd, int *bits) {
  return ioctl(fd, TIOCMGET, bits) < 0 ? -1 : 0;
}
int (*ttmdmsig)(int fd, int *bits) = ttmdmsig_ioctl;

int ttgmdm(void) {
  if (netconn || ttpipe || ttpty) return -2;
  int fd = local ? ttyfd : 0;
  if (fd < 0) return -1;
  int y = 0;
  if (ttmdmsig(fd, &y) < 0) return -1;
  int z = 0;
  if (y & TIOCM_CTS) z |= BM_CTS;
  if (y & TIOCM_DSR) z |= BM_DSR;
  if (y & TIOCM_CD) z |= BM_DCD;
  if (y & TIOCM_RI) z |= BM_RNG;
  if (y & TIOCM_DTR) z |= BM_DTR;
  if (y & TIOCM_RTS) z |= BM_RTS;
  return z;
}

// ---- BREAK ----

// Raises the break condition, sleeps ms milliseconds and clears it again,
// also when the sleep is interrupted.
int sndbrk(int ms) {
  if (ttyfd < 0) return -1;
  if (ttpipe || ttpty) return ttoc(0);
  if (netconn) return syshooks.netbreak();
  if (ms < 1 || ms > 5000) return -1;
  ttdrainwait(ttyfd, 8000);
  if (ioctl(ttyfd, TIOCSBRK, 0) < 0) return -1;
  try {
    ttpause(ms);
  } catch (...) {
    ioctl(ttyfd, TIOCCBRK, 0);
    throw;
  }
  return ioctl(ttyfd, TIOCCBRK, 0) < 0 ? -1 : 0;
}

int ttsndb(void) { return sndbrk(275); }
int ttlongbrk(void) { return sndbrk(1500); }
