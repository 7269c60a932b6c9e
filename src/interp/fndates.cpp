// Built-in functions of dates and times: \fcvtdate, \ftime, \fntime
// (\ftod2secs), \fn2time, \fdayofyear (\fdoy, \fjdate), \fdoy2date, \fmjd,
// \fmjd2date, \fday and \fnday. Free-form dates are read by the date reader
// (cmdatestr), whose error texts begin with "<".
#include "cmdparse/cmdparse.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The argument read as a date and time (mode t), the current date and time
// when there is none; NULL when it is no date.
static const char *readdate(fncall *f, int t, const char *dflt) {
  const char *a = f->argn > 0 ? f->arg[0] : dflt;
  const char *r = cmdatestr(a, t);
  return r[0] == '<' ? nullptr : r;
}

// The weekday 0-6 (Sunday 0) of a day number.
static int weekday(long n) {
  long r = n % 7;
  if (r < 0) r += 7;
  return (int)((r + 3) % 7);
}

// A numeric argument: one leading "-" and digits. 1 with *n, 0 otherwise.
static int signednum(const char *arg, long *n) {
  char v[32];
  fnevalnum(arg, v);
  const char *p = v;
  if (*p == '-') p++;
  if (!*p) return 0;
  for (const char *q = p; *q; q++)
    if (*q < '0' || *q > '9') return 0;
  *n = atol(v);
  return 1;
}

int fn_dates(fncall *f) {
  static const char *const days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  switch (f->code) {
    case FN_CVTDATE:
    case FN_TIME:
    case FN_NTIME: {
      const char *r = readdate(f, 2, xbdate());
      if (!r) return fnerror(f, "ARG_BAD_DATE_OR_TIME");
      if (f->code == FN_CVTDATE) return fnset(f, r);
      const char *tm = strlen(r) > 9 ? r + 9 : "00:00:00";
      if (f->code == FN_TIME) return fnset(f, tm);
      long h = atol(tm), m = 0, s = 0;
      const char *c = strchr(tm, ':');
      if (c) {
        m = atol(c + 1);
        c = strchr(c + 1, ':');
        if (c) s = atol(c + 1);
      }
      return fnsetnum(f, h * 3600 + m * 60 + s);
    }
    case FN_DAYOFYEAR: {
      const char *r = readdate(f, 0, xbdate());
      const char *j = julian(r ? r : "");
      if (!r || j[0] == '-' || strlen(j) < 7) return fnerror(f, "ARG_BAD_DATE");
      char v[8];
      memcpy(v, j, 7);
      v[7] = '\0';
      return fnset(f, v);
    }
    case FN_MJD:
    case FN_DAY:
    case FN_NDAY: {
      const char *r = readdate(f, 0, ndate());
      if (!r) return fnerror(f, "ARG_BAD_DATE");
      long n = mjd(r);
      if (f->code == FN_MJD) return fnsetnum(f, n);
      if (f->code == FN_DAY) return fnset(f, days[weekday(n)]);
      return fnsetnum(f, weekday(n));
    }
    case FN_DOY2DATE: {
      const char *r = jzdate(f->arg[0]);
      // The date reader's error text is no date either.
      if (r[0] == '-' || r[0] == '<' || !strcmp(r, "0")) return fnerror(f, "ARG_BAD_DATE");
      return fnset(f, r);
    }
    case FN_MJD2DATE: {
      long n;
      if (!signednum(f->arg[0], &n)) return fnerror(f, "ARG_NOT_NUMERIC");
      // Far beyond the years of four digits a day number is refused at
      // once: the date arithmetic would not hold it.
      if (n < -100000000L || n > 100000000L) return fnerror(f, "ARG_OUT_OF_RANGE");
      const char *r = mjd2date(n);
      // Only years of four digits make a date.
      if (strlen(r) != 8 || r[0] == '-') return fnerror(f, "ARG_OUT_OF_RANGE");
      return fnset(f, r);
    }
    case FN_N2TIME: {
      long n;
      if (!signednum(f->arg[0], &n)) return fnerror(f, "ARG_NOT_NUMERIC");
      if (n < 0) return fnerror(f, "ARG_OUT_OF_RANGE");
      char v[40];
      snprintf(v, sizeof v, "%02ld:%02ld:%02ld", n / 3600, (n % 3600) / 60, n % 60);
      return fnset(f, v);
    }
  }
  return FN_NOTMINE;
}
