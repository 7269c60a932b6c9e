// Day numbers and times of day: the Modified Julian Day of a calendar date
// and back, and the seconds since midnight of a time of day "hh:mm:ss".
#include "interp/interp.h"
#include "sys/debuglog.h"
#include <cstdio>
#include <cstring>

// Days in each month of a common year; February gets one more in a leap year.
static const int mdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

static int isleap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysinmonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return mdays[month - 1] + (month == 2 && isleap(year));
}

// The Modified Julian Day of the date in the first eight characters
// ("yyyymmdd"): 0 for an empty text; -1 when they are not eight digits or
// not a date on the calendar (month 13, 30 February, day 0).
long mjd(const char *date) {
  if (!date || !*date) return 0;
  if (strlen(date) < 8) return -1;
  for (int i = 0; i < 8; i++)
    if (date[i] < '0' || date[i] > '9') return -1;
  auto val = [&](int from, int n) {
    int v = 0;
    for (int i = from; i < from + n; i++) v = v * 10 + (date[i] - '0');
    return v;
  };
  long y = val(0, 4), m = val(4, 2), d = val(6, 2);
  if (m < 1 || m > 12 || d < 1 || d > daysinmonth((int)y, (int)m)) return -1;
  long mm, yy;
  if (m > 2) {
    mm = m - 3;
    yy = y - 1900;
  } else {
    mm = m + 9;
    yy = y - 1901;
  }
  return d + (153 * mm + 2) / 5 + (1461 * yy) / 4 + 15078;
}

// The date "yyyymmdd" of a Modified Julian Day (static buffer).
char *mjd2date(long n) {
  static char buf[64];
  long l = n + 2468570;
  long k = 4 * l / 146097;
  l = l - (146097 * k + 3) / 4;
  long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  long j = 80 * l / 2447;
  long day = l - 2447 * j / 80;
  l = j / 11;
  long month = j + 2 - 12 * l;
  long year = 100 * (k - 49) + i + l;
  snprintf(buf, sizeof buf, "%04ld%02ld%02ld", year, month, day);
  return buf;
}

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
