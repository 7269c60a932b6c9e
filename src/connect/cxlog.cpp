// The connection log: one record per connection, kept from its opening until
// it is ended, "yyyymmdd hh:mm:ss user pid KEY=value ... E=hh:mm:ss"; SHOW
// CONNECTION and the elapsed time of the current or last connection.
#include "connect/connect.h"
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Keeps the text of one connection record in cxlogbuf and works out elapsed time from the stamp at
// its front. dologline and dolognet build the items and go through dologbegin, which ends an open
// record first; dologend adds the elapsed time and hands the record to the connlogwrite hook. The
// text stays in the buffer afterwards, so dologshow can still describe a closed connection, and
// cx_active tells the two states apart.
int dialog = 0;
char dialogname[1024] = "";
char cxlogbuf[CXLOGBUFL] = "";
int cx_active = 0;
// Elapsed seconds of the last ended connection; 0 while a new record is open or when the time
// could not be worked out.
long cx_prev = 0;

// Days since 1970-01-01 of a proleptic Gregorian date.
static long civildays(long y, long m, long d) {
  // Counting years from March puts the leap day last, so the month formula needs no leap test. For
  // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 =
  // 0.
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Seconds from one "yyyymmdd hh:mm:ss" stamp to another; LONG_MIN when
// either is not a stamp.
long stampdiff(const char *from, const char *to) {
  // Only the first 17 characters count, so a whole record can be passed as a stamp. Digits are
  // checked; separators and ranges are not.
  auto parse = [](const char *t, long &days, long &secs) {
    if (!t || strlen(t) < 17) return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16})
      if (t[i] < '0' || t[i] > '9') return false;
    auto num = [t](int at, int n) {
      long v = 0;
      for (int i = 0; i < n; i++) v = v * 10 + (t[at + i] - '0');
      return v;
    };
    days = civildays(num(0, 4), num(4, 2), num(6, 2));
    secs = num(9, 2) * 3600 + num(12, 2) * 60 + num(15, 2);
    return true;
  };
  long d1, s1, d2, s2;
  if (!parse(from, d1, s1) || !parse(to, d2, s2)) return LONG_MIN;
  // The day difference carries the time over midnight: 20240229 23:59:50 to 20240301 00:00:10
  // gives 86400 + (10 - 86390) = 20.
  return (d2 - d1) * 86400 + (s2 - s1);
}

// Begins a record of the given kind: stamp, user, pid, the kind's items;
// the overflow text alone when it would not fit.
static void dologbegin(const char *overflow, std::initializer_list<const char *> vars,
                       const std::string &items) {
  // Must come first: dologend still needs the old text in cxlogbuf and the old cx_active.
  dologend();
  cx_active = 1;
  cx_prev = 0;
  const char *stamp = xbdate();
  size_t len = strlen(stamp) + strlen(uidbuf) + 32;
  for (const char *v : vars) len += strlen(v ? v : "");
  // The overflow text has no stamp, so dologend later finds no elapsed time and writes it without
  // E=.
  if (len > 1022) {
    strcopyn(cxlogbuf, overflow, (int)sizeof(cxlogbuf));
    return;
  }
  snprintf(cxlogbuf, sizeof cxlogbuf, "%s %s %s %s", stamp, uidbuf, getpidstr(), items.c_str());
}

void dologline(void) {
  std::string items = std::string("T=SERIAL H=") + myhost + " D=" + linename + " ";
  dologbegin("LOGLINE BUFFER OVERFLOW", {myhost, linename}, items);
}

void dolognet(void) {
  const char *type = netkind == NET_TCPB ? "TCP" : "NET";
  std::string items = std::string("T=") + type + " N=" + linename + " H=" + myhost + " ";
  dologbegin("LOGNET BUFFER OVERFLOW", {type, linename, myhost}, items);
}

void dologend(void) {
  // A second call finds cx_active 0 and does nothing, so a record is not written twice.
  if (!cx_active || !cxlogbuf[0]) return;
  cx_active = 0;
  long e = stampdiff(cxlogbuf, xbdate());
  // A clock set back gives a negative difference, which is treated like an unreadable stamp.
  if (e == LONG_MIN || e < 0) {
    cx_prev = 0;
  } else {
    cx_prev = e;
    size_t n = strlen(cxlogbuf);
    // The items end in a space, so E= becomes a word of its own.
    snprintf(cxlogbuf + n, sizeof cxlogbuf - n, "E=%s", secstohms(e));
  }
  connecthooks.connlogwrite(cxlogbuf);
}

// SHOW CONNECTION (show 1) and \v(cx_time) (show 0): the elapsed seconds.
long dologshow(int show) {
  if (!cxlogbuf[0]) {
    if (show) conprintf(cxcount > 0 ? " No record.\n" : " No connection.\n");
    return cx_prev;
  }
  const char *status;
  // A local line is asked for its state through ttchk; otherwise cx_active decides.
  if (local) {
    int x = ttchk();
    status = x >= 0 ? "Active" : x == -2 ? "Closed" : "Unknown";
  } else {
    status = cx_active ? "Active" : "Closed";
  }
  bool active = !strcmp(status, "Active");
  if (!active && !show) return cx_prev;
  long result = cx_prev;
  // LONG_MIN, when the record holds the overflow text, is shown as unknown and returned as 0.
  if (active) result = stampdiff(cxlogbuf, xbdate());
  if (show) {
    std::string rec = cxlogbuf;
    std::string stamp = rec.substr(0, 17);
    std::vector<std::string> w;
    if (rec.size() > 18) {
      std::string rest = rec.substr(18), word;
      // The added space flushes the last word; empty words from double spaces are dropped.
      for (char c : rest + " ") {
        if (c == ' ') {
          if (!word.empty()) w.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
    }
    conprintf("\n");
    conprintf(" Status:       %s\n", status);
    conprintf(" Opened:       %s\n", stamp.c_str());
    conprintf(" User:         %s\n", w.size() > 0 ? w[0].c_str() : "");
    conprintf(" PID:          %s\n", w.size() > 1 ? w[1].c_str() : "");
    for (size_t i = 2; i < w.size(); i++) {
      const std::string &it = w[i];
      const char *label = nullptr;
      if (it.size() >= 2 && it[1] == '=') {
        switch (it[0]) {
          case 'D': label = "Device:       "; break;
          case 'H': label = "From:         "; break;
          case 'N': label = "To:           "; break;
          case 'O': label = "Origin:       "; break;
          case 'T': label = "Type:         "; break;
          // Left out here because the elapsed time has its own line below.
          case 'E': continue;
        }
      }
      if (label) conprintf(" %s%s\n", label, it.c_str() + 2);
      else conprintf(" %s\n", it.c_str());
    }
    if (active && result < 0) conprintf(" Elapsed time: (unknown)\n");
    else conprintf(" Elapsed time: %s\n", secstohms(active ? result : cx_prev));
    conprintf(" Encrypted:    No\n");
    conprintf(" Log:          %s\n", dialog ? dialogname : "(none)");
    conprintf("\n");
  }
  return result < 0 ? 0 : result;
}
