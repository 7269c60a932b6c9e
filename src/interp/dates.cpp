// Day numbers and times of day: the Modified Julian Day of a calendar date
// and back, and the seconds since midnight of a time of day "hh:mm:ss".
#include "interp/interp.h"
#include "sys/debuglog.h"
#include <cstdio>
#include <cstring>

// Seconds since midnight of "h[h][:m[m][:s[s]]]": -3 for an empty text, -1
// when malformed. Hours are not bounded; minutes and seconds may be 60.
// After the seconds a blank or control character ends the text; without
// seconds nothing may follow.
int tod2sec(const char *t) {
  if (!t || !*t) return -3;
  debug(F110, "tod2sec", t, 0);
  const char *p = t;
  auto digits = [&](int *v) {
    if (*p < '0' || *p > '9') return 0;
    *v = *p++ - '0';
    if (*p >= '0' && *p <= '9') *v = *v * 10 + (*p++ - '0');
    return 1;
  };
  int h = 0, m = 0, s = 0;
  if (!digits(&h)) return -1;
  if (*p == ':') {
    p++;
    if (!digits(&m) || m > 60) return -1;
    if (*p == ':') {
      p++;
      if (!digits(&s) || s > 60) return -1;
      if (*p && (unsigned char)*p > 32) return -1;
    } else if (*p) {
      return -1;
    }
  } else if (*p) {
    return -1;
  }
  int r = h * 3600 + m * 60 + s;
  debug(F101, "tod2sec t2", "", r);
  return r;
}

// Days before each month in a common year and in a leap year.
static const int cumdays[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

static int digitsat(const char *s, int n) {
  for (int i = 0; i < n; i++)
    if (s[i] < '0' || s[i] > '9') return 0;
  return 1;
}

static int numat(const char *s, int from, int n) {
  int v = 0;
  for (int i = from; i < from + n; i++) v = v * 10 + (s[i] - '0');
  return v;
}

// The day-of-year form "yyyyddd" of a date "yyyymmdd", followed by a blank
// and the rest when the date has one after its separator (static). "0" for
// an empty text, "-1" when it does not begin with a date.
char *julian(const char *date) {
  static char buf[64];
  if (!date || !*date) return strcpy(buf, "0");
  size_t n = strlen(date);
  if (n <= 7 || !digitsat(date, 8)) return strcpy(buf, "-1");
  int y = numat(date, 0, 4), m = numat(date, 4, 2), d = numat(date, 6, 2);
  if (m < 1 || m > 12) return strcpy(buf, "-1");
  int doy = d + cumdays[0][m - 1] + (m >= 3 && isleap(y));
  const char *rest = (n >= 10) ? date + 9 : nullptr;
  if (rest) snprintf(buf, sizeof buf, "%04d%03d %.40s", y, doy, rest);
  else snprintf(buf, sizeof buf, "%04d%03d", y, doy);
  return buf;
}

// The date "yyyymmdd" of a day-of-year date "yyyyddd", with the normalised
// time when one follows (static). "0" for an empty text, "-1" when it is no
// day-of-year date; a day that is not in its year gives the date reader's
// error text.
char *jzdate(const char *date) {
  static char buf[32];
  if (!date || !*date) return strcpy(buf, "0");
  size_t n = strlen(date);
  if (n <= 6 || !digitsat(date, 7)) return strcpy(buf, "-1");
  int y = numat(date, 0, 4), doy = numat(date, 4, 3);
  if (doy > 366) return strcpy(buf, "-1");
  const int *cum = cumdays[isleap(y)];
  int m = 12;
  for (int i = 0; i < 11; i++) {
    if (cum[i] < doy && cum[i + 1] >= doy) {
      m = i + 1;
      break;
    }
  }
  int d = doy - cum[m - 1];
  char text[96];
  const char *rest = n > 8 ? date + 8 : nullptr;
  if (rest) snprintf(text, sizeof text, "%04d%02d%02d %.60s", y, m, d, rest);
  else snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
  snprintf(buf, sizeof buf, "%s", cmdatestr(text, 0));
  if (!rest && buf[0] != '<') buf[8] = '\0';
  return buf;
}
