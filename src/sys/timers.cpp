// Sleeps, waits for input, elapsed-time timers and the time-of-day texts.
#include "sys/signals.h"
#include "sys/sysinit.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/time.h>

// Waits go through xbpoll(), and two separate stopwatches read the wall clock, one in whole
// seconds from timerbase and one with fractions from ftimerbase. Both bases start at 0, so a reset
// must come before a reading means elapsed time. hhmmssnow() cuts its text out of the one ztime()
// makes; ztime() also leaves the fraction of the second in ztusec and ztmsec, or -1 when it fails.
int ztusec = -1, ztmsec = -1;

static time_t timerbase = 0;
static struct timeval ftimerbase = {0, 0};

// Sleeps are waits on nothing: signals that arrive meanwhile are handled,
// and an interrupt ends the sleep by its jump.
int msleep(int ms) {
  if (ms <= 0) return 0;
  int secs = ms / 1000;
  int rest = ms % 1000;
  if (secs) xbpoll(-1, 0, secs * 1000);
  // A remainder under 10 ms is not waited for: 2345 waits 2000 and then 345, but 1005 waits only
  // 1000.
  if (rest >= 10) xbpoll(-1, 0, rest);
  return 0;
}

int ttwait(int fd, int secs) {
  if (fd < 0) return 0;
  return xbpoll(fd, POLLIN, secs > 0 ? secs * 1000 : 0) == 1 ? 1 : 0;
}

long timerreset(void) {
  timerbase = time(nullptr);
  return (long)timerbase;
}

long rtimer(void) { return timerreset(); }

int gtimer(void) {
  time_t now = time(nullptr);
  long d = (long)(now - timerbase);
  return d < 0 ? 0 : (int)d;
}

void ftimerreset(void) { gettimeofday(&ftimerbase, nullptr); }

void rftimer(void) { ftimerreset(); }

double gftimer(void) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // The microsecond part may be negative and the sum still holds: from 10.9 to 12.1 it is 2 - 0.8
  // = 1.2.
  double d = (double)(now.tv_sec - ftimerbase.tv_sec) +
             (double)(now.tv_usec - ftimerbase.tv_usec) / 1000000.0;
  return d < 0.005 ? 0.005 : d;
}

void ztime(char **s) {
  static char buf[32];
  ztusec = ztmsec = -1;
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) < 0) return;
  time_t t = tv.tv_sec;
  struct tm tm;
  if (!localtime_r(&t, &tm)) return;
  if (!asctime_r(&tm, buf)) return;
  ztusec = (int)tv.tv_usec;
  ztmsec = ztusec / 1000;
  if (s) *s = buf;
}

char *hhmmssnow(void) {
  static char buf[9];
  char *tp = nullptr;
  ztime(&tp);
  // asctime_r() puts the time of day at offset 11, 8 characters long, hence the least length of
  // 19.
  if (!tp || strlen(tp) < 19) {
    buf[0] = '\0';
  } else {
    memcpy(buf, tp + 11, 8);
    buf[8] = '\0';
  }
  return buf;
}
