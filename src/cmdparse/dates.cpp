// Dates and times in free form: now, today, tomorrow, yesterday, signed
// offsets in days, weeks, months or years, eight-digit dates, dates of three
// fields with a month number or name, a time of day alone, each optionally
// followed by a time. cmcvtdate turns such a text into "yyyymmdd hh:mm:ss";
// cmdate is the field parser built on it, cmdatestr the form for functions.
//
// A date that is not on the calendar (month 13, 30 February, day 0) is no
// date in any form; an offset of months or years that lands past the end of
// a month gives that month's last day.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/sysinit.h"

char cmdatebuf[20] = "";

const kwentry monthtab[] = {
    {"april", 4, 0},   {"august", 8, 0},   {"december", 12, 0}, {"february", 2, 0},
    {"january", 1, 0}, {"july", 7, 0},     {"june", 6, 0},      {"march", 3, 0},
    {"may", 5, 0},     {"november", 11, 0}, {"october", 10, 0}, {"september", 9, 0}};
const int nmonthtab = (int)(sizeof monthtab / sizeof monthtab[0]);

// From the system's date text "Www Mmm dd hh:mm:ss yyyy": the month is
// looked up among the English month names.
char *xbdate(void) {
  static char buf[32];
  char *t = nullptr;
  ztime(&t);
  char d[32];
  strcopyn(d, t ? t : "", (int)sizeof(d));
  if (strlen(d) < 24) {
    strcopyn(buf, "<BAD_MONTH>", (int)sizeof(buf));
    return buf;
  }
  char mon[4] = {d[4], d[5], d[6], '\0'};
  int idx = -1;
  int m = kwlookup(monthtab, mon, nmonthtab, &idx);
  if (m < 1 || m > 12) {
    strcopyn(buf, "<BAD_MONTH>", (int)sizeof(buf));
    return buf;
  }
  snprintf(buf, sizeof buf, "%.4s%02d%c%c %.8s", d + 20, m, d[8] == ' ' ? '0' : d[8], d[9], d + 11);
  return buf;
}

const kwentry unittab[] = {{"days", 0, 0},  {"months", 2, 0}, {"weeks", 1, 0},
                           {"wks", 1, 0},   {"years", 3, 0},  {"yrs", 3, 0}};
const int nunittab = (int)(sizeof unittab / sizeof unittab[0]);

static int isdatesep(int c) { return c == ' ' || c == '-' || c == '/' || c == '.' || c == '_'; }

static int alldigits(const std::string &s) {
  if (s.empty()) return 0;
  for (char c : s)
    if (!isdigit((unsigned char)c)) return 0;
  return 1;
}

// A field of at most 9 digits as a number; -1 when it is not one.
static long fieldnum(const std::string &s) {
  if (!alldigits(s) || s.size() > 9) return -1;
  return atol(s.c_str());
}

// Today's local date; 0, or -1 when the clock cannot be read.
static int today(int *y, int *m, int *d) {
  const char *now = xbdate();  // "yyyymmdd hh:mm:ss"
  if (!now || strlen(now) < 8) return -1;
  for (int i = 0; i < 8; i++)
    if (!isdigit((unsigned char)now[i])) return -1;
  *y = (now[0] - '0') * 1000 + (now[1] - '0') * 100 + (now[2] - '0') * 10 + (now[3] - '0');
  *m = (now[4] - '0') * 10 + (now[5] - '0');
  *d = (now[6] - '0') * 10 + (now[7] - '0');
  return 0;
}

static int validdate(long y, long m, long d) {
  return y >= 0 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysinmonth((int)y, (int)m);
}

// The date of a relative form ("+3 days", "today", "y 12:00"), as
// "yyyymmdd" and the time text that follows it. 1 done, 0 not a relative
// form (the text is parsed as a date of fields), -1 failure.
static int relative(const std::string &s, char *date, std::string &timetext) {
  int y, m, d;
  char c = s[0];
  if (c == '+' || c == '-') {
    if (today(&y, &m, &d) < 0) return -1;
    size_t i = 1;
    while (i < s.size() && s[i] == ' ') i++;
    size_t nb = i;
    while (i < s.size() && isdigit((unsigned char)s[i])) i++;
    if (i == nb || i - nb > 9) return -1;
    long n = atol(s.substr(nb, i - nb).c_str());
    if (c == '-') n = -n;
    while (i < s.size() && s[i] == ' ') i++;
    size_t ub = i;
    while (i < s.size() && isalpha((unsigned char)s[i])) i++;
    if (i == ub) return -1;  // a number without a unit
    std::string unit = s.substr(ub, i - ub);
    if (i < s.size()) {
      if (!isdatesep((unsigned char)s[i])) return -1;
      timetext = s.substr(i + 1);
    }
    int u = kwlookup(unittab, unit.c_str(), nunittab, nullptr);
    if (u < 0) return -1;
    if (u == 0 || u == 1) {
      char ymd[16];
      snprintf(ymd, sizeof ymd, "%04d%02d%02d", y, m, d);
      long day = mjd(ymd) + (u == 1 ? 7 * n : n);
      const char *r = mjd2date(day);
      if (strlen(r) != 8 || r[0] == '-') return -1;
      strcpy(date, r);
      return 1;
    }
    long yy = y, mm = m;
    if (u == 2) {
      long t = (mm - 1) + n;  // months since January of the year
      yy += t >= 0 ? t / 12 : -((-t + 11) / 12);
      mm = t - (yy - y) * 12 + 1;
    } else {
      yy += n;
    }
    long last = (yy >= 0 && yy <= 9999) ? daysinmonth((int)yy, (int)mm) : 0;
    long dd = d > last ? last : d;
    if (!validdate(yy, mm, dd)) return -1;
    char tmp[64];
    snprintf(tmp, sizeof tmp, "%04ld%02ld%02ld", yy, mm, dd);
    memcpy(date, tmp, 9);  // valid: exactly 8 digits
    return 1;
  }
  if (c != 't' && c != 'T' && c != 'y' && c != 'Y') return 0;
  size_t i = 0;
  while (i < s.size() && !isdatesep((unsigned char)s[i])) i++;
  std::string word = s.substr(0, i);
  size_t wl = word.size();
  int offset;
  if (wl >= 3 && !strncasecmp(word.c_str(), "today", wl) && wl <= 5) offset = 0;
  else if (wl >= 3 && !strncasecmp(word.c_str(), "tomorrow", wl) && wl <= 8) offset = 1;
  else if (wl >= 1 && !strncasecmp(word.c_str(), "yesterday", wl) && wl <= 9) offset = -1;
  else return 0;
  if (today(&y, &m, &d) < 0) return -1;
  if (i < s.size()) timetext = s.substr(i + 1);
  char ymd[16];
  snprintf(ymd, sizeof ymd, "%04d%02d%02d", y, m, d);
  const char *r = mjd2date(mjd(ymd) + offset);
  strcpy(date, r);
  return 1;
}

// The time text: "hh[:mm[:ss]]" with an optional "am" or "pm" at its end.
// 0 with the three numbers, -1 when it is no time (t as for cmcvtdate).
static int parsetime(std::string tt, int t, long *hh, long *mm, long *ss) {
  size_t lead = 0;
  while (lead < tt.size() && tt[lead] == ' ') lead++;
  tt.erase(0, lead);
  if (tt.empty()) tt = "00";
  int ampm = 0;
  for (size_t i = 0; i < tt.size(); i++) {
    int c = tolower((unsigned char)tt[i]);
    if (c == 'a' || c == 'p') {
      if (i + 2 != tt.size() || tolower((unsigned char)tt[i + 1]) != 'm') return -1;
      ampm = c;
      tt.erase(i);
      break;
    }
  }
  std::string f[3];
  int nf = 0;
  size_t i = 0;
  for (;;) {
    size_t j = tt.find(':', i);
    if (nf == 2 || j == std::string::npos) {
      f[nf++] = tt.substr(i);
      break;
    }
    f[nf++] = tt.substr(i, j - i);
    i = j + 1;
    while (i < tt.size() && tt[i] == ' ') i++;
  }
  for (int k = nf; k < 3; k++) f[k] = "00";
  *hh = fieldnum(f[0]);
  *mm = fieldnum(f[1]);
  *ss = fieldnum(f[2]);
  if (*hh < 0 || *mm < 0 || *ss < 0) return -1;
  if (ampm == 'p' && *hh < 12) *hh += 12;
  else if (ampm == 'a' && *hh == 12) *hh = 0;
  if (*mm > 59 || *ss > 59) return -1;
  if (t != 2) {
    if (*hh > 24) return -1;
    if (*hh == 24 && (*mm || *ss)) return -1;
  }
  return 0;
}

int cmcvtdate(const char *text, int t) {
  std::string s = text ? text : "";
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') b++;
  s.erase(0, b);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) {
    snprintf(cmdatebuf, sizeof cmdatebuf, "%s", xbdate());
    return 0;
  }
  if (s.size() > 30) return -1;

  std::string timetext;
  int havetime = 0;  // a time text follows the date
  long y = 0, m = 0, d = 0;
  char rel[16];
  int r = relative(s, rel, timetext);
  if (r < 0) return -1;
  if (r > 0) s = std::string(rel) + " " + (timetext.empty() ? std::string("00:00:00") : timetext);

  int eight = s.size() >= 8;
  for (int i = 0; eight && i < 8; i++)
    if (!isdigit((unsigned char)s[i])) eight = 0;
  if (eight) {
    y = atol(s.substr(0, 4).c_str());
    m = atol(s.substr(4, 2).c_str());
    d = atol(s.substr(6, 2).c_str());
    if (!validdate(y, m, d)) return -1;
    if (s.size() == 17 && (s[8] == ' ' || s[8] == '-' || s[8] == '_') && s[11] == ':' &&
        s[14] == ':' && isdigit((unsigned char)s[9]) && isdigit((unsigned char)s[10]) &&
        isdigit((unsigned char)s[12]) && isdigit((unsigned char)s[13]) &&
        isdigit((unsigned char)s[15]) && isdigit((unsigned char)s[16])) {
      int h = (s[9] - '0') * 10 + (s[10] - '0');
      int mi = (s[12] - '0') * 10 + (s[13] - '0');
      int se = (s[15] - '0') * 10 + (s[16] - '0');
      if (mi <= 59 && se <= 59 && (h < 24 || (h == 24 && !mi && !se) || t == 2)) {
        snprintf(cmdatebuf, sizeof cmdatebuf, "%s", s.c_str());
        return 0;
      }
    }
    if (s.size() > 8) {
      timetext = s.substr(9);
      havetime = 1;
    }
  } else {
    // Where the date part ends (the first separator after the third
    // field begins) and whether a time mark comes before any separator.
    size_t firstsep = std::string::npos;
    for (size_t i = 0; i < s.size(); i++)
      if (isdatesep((unsigned char)s[i])) {
        firstsep = i;
        break;
      }
    std::string fields[3];
    int nf = 0;
    size_t i = 0, dateend = s.size();
    while (i < s.size()) {
      if (nf == 3) {
        dateend = i - 1;
        break;
      }
      size_t j = i;
      while (j < s.size() && !isdatesep((unsigned char)s[j])) j++;
      fields[nf++] = s.substr(i, j - i);
      if (j >= s.size()) {
        i = j;
        break;
      }
      // Runs of blanks are one separator.
      i = j + 1;
      if (s[j] == ' ')
        while (i < s.size() && s[i] == ' ') i++;
      if (i >= s.size()) break;
    }
    size_t mark = std::string::npos;
    for (size_t k = 0; k < dateend && k < s.size(); k++) {
      int c = (unsigned char)s[k];
      if (c == ':' || (k > 0 && isdigit((unsigned char)s[k - 1]) && strchr("aApP", c))) {
        mark = k;
        break;
      }
    }
    if (firstsep == std::string::npos || (mark != std::string::npos && mark < firstsep)) {
      // A time of today.
      int ty, tm, td;
      if (today(&ty, &tm, &td) < 0) return -1;
      y = ty, m = tm, d = td;
      timetext = s;
      havetime = 1;
    } else {
      if (mark != std::string::npos) return -1;
      if (nf != 3) return -1;
      if (dateend < s.size()) {
        timetext = s.substr(dateend + 1);
        havetime = 1;
      }
      if (!alldigits(fields[0])) return -1;
      long monthname = -1;
      if (!alldigits(fields[1])) {
        monthname = kwlookup(monthtab, fields[1].c_str(), nmonthtab, nullptr);
        if (monthname < 1) return -1;
      }
      long a = fieldnum(fields[0]), c3 = fieldnum(fields[2]);
      long bnum = monthname > 0 ? monthname : fieldnum(fields[1]);
      if (a < 0 || c3 < 0 || bnum < 0) return -1;
      if (fields[0].size() == 4) {
        y = a, m = bnum, d = c3;
      } else if (fields[2].size() == 4) {
        y = c3;
        if (monthname > 0) {
          d = a, m = monthname;
        } else if (a > 12 && bnum <= 12) {
          d = a, m = bnum;
        } else if (bnum > 12 && a <= 12) {
          m = a, d = bnum;
        } else {
          return -1;
        }
      } else {
        return -1;
      }
      if (!validdate(y, m, d)) return -1;
    }
  }

  if (!havetime && t == 0) {
    char tmp[64];
    snprintf(tmp, sizeof tmp, "%04ld%02ld%02ld", y, m, d);
    memcpy(cmdatebuf, tmp, 9);  // valid: exactly 8 digits
    return 0;
  }
  long hh, mm, ss;
  if (parsetime(havetime ? timetext : std::string(), t, &hh, &mm, &ss) < 0) return -1;
  char out[64];
  snprintf(out, sizeof out, "%04ld%02ld%02ld %02ld:%02ld:%02ld", y, m, d, hh, mm, ss);
  if (strlen(out) >= sizeof cmdatebuf) return -1;
  strcpy(cmdatebuf, out);
  return 0;
}

char *cmdatestr(const char *s, int t) {
  static char bad[] = "<BAD_DATE_OR_TIME>";
  return cmcvtdate(s, t) < 0 ? bad : cmdatebuf;
}

int cmdate(const char *help, const char *dflt, char **s, int quiet, xx_strp f) {
  char *w;
  int x = cmfld(help && *help ? help : "Date and/or time", dflt, &w, nullptr);
  if (x < 0) return x;
  std::string typed(w);
  std::string text(typed);
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, text.size() - 2);
  if (f) {
    if (cmexpand(f, text.c_str()) < 0) return -2;
    if (strlen(atxbuf) > 255) {
      if (!quiet) conprintf("?Evaluated date too long\n");
      return -9;
    }
    text = atxbuf[0] ? atxbuf : (dflt ? dflt : "");
  }
  if (cmcvtdate(text.c_str(), 1) < 0) {
    if (!quiet) conprintf("Invalid date or time - \"%s\"\n", typed.c_str());
    return -9;
  }
  *s = cmdatebuf;
  return x;
}

// ---- Day numbers ----

// Days in each month of a common year; February gets one more in a leap year.
static const int mdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int isleap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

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
