// Debug log, session-log writers, the system log and the log warning.
//
// debug() line formats, by format code f (n is printed as a signed long):
//   0 F000  one character: "s1[s2]=c" (or "s1=c" when s2 is empty), c as
//           itself for 32-126 and 160-255, "^X" for n <= 31 and 127
//           ((n+64) & 0x7f), "~^X" for 128-159 ((n-64) & 0x7f), else 0x%lX
//   1 F001  "s1s2=0x%lX"
//   2 F010  "[s2]"
//   3 F011  counted dump of n characters of s2 (below)
//   4 F100  s1 alone
//   5 F101  "s1=%ld"
//   6 F110  "s1[s2]"
//   7 F111  "s1[s2]=%ld"
// A label over 100 characters, and a second string too long for the line
// buffer, are replaced by "(string too long)"; NULL counts as "(NULL)".
#include "sys/debuglog.h"

#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include "sys/version.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

int deblog = 0;
char *debbuf = nullptr;
int debugstamp = 0;
int seslog = 0;
int seslogtype = 0;
char deblogname[1024] = "";
int xbxsyslog = 6;
int xbxlogging = 0;

enum { DEBBUFL = 2301, DEBMAXS1 = 100, DEBMAXLINE = 2299 };

static const char toolong[] = "(string too long)";

const char *debugmask(const char *secret) {
  return (secret && *secret) ? "****" : "";
}

// A label that names a password: its second string is never written.
static bool secretlabel(const char *s1) {
  for (const char *p = s1; *p; p++)
    if (strncasecmp(p, "passw", 5) == 0) return true;
  return false;
}

// Closes the log after a failure; it stays closed.
static void debfail(void) {
  deblog = 0;
  zclose(ZDEBUGL);
  deblogname[0] = '\0';
}

// A write failed: the user hears of it once, and the log is closed.
static void debwritefail(void) { logfailed(ZDEBUGL, "debug", deblogname, &deblog); }

static bool debbufok(void) {
  if (!debbuf) debbuf = (char *)malloc(DEBBUFL);
  return debbuf != nullptr;
}

// Writes the time stamp "hh:mm:ss " or "hh:mm:ss.mmm "; false on failure.
static bool debstamp(void) {
  char *tp = nullptr;
  ztime(&tp);
  if (!tp || strlen(tp) < 19) return true;
  char st[32];
  memcpy(st, tp + 11, 8);
  st[8] = '\0';
  if (ztmsec >= 0)
    snprintf(st + 8, sizeof st - 8, ".%03ld ", (long)ztmsec);
  else
    snprintf(st + 8, sizeof st - 8, " ");
  return zputs(ZDEBUGL, st) >= 0;
}

// The bracketed counted dump of format 3 into buf (room bytes).
static void dumptext(char *buf, size_t room, const char *s2, long n, size_t avail) {
  long cnt = n < 0 ? -n : n;
  size_t o = 0;
  buf[o++] = '[';
  long pos = 1;
  for (size_t i = 0; pos <= cnt && i < avail; i++) {
    unsigned char c = (unsigned char)s2[i];
    const char *x = nullptr;
    if (c == '\n') x = "<LF>";
    else if (c == '\0') x = "<NUL>";
    if (x) {
      size_t l = strlen(x);
      memcpy(buf + o, x, l);
      o += l;
      pos += (long)l;
    } else {
      buf[o++] = (char)c;
      pos++;
    }
  }
  if (n < 0) {
    buf[o++] = '.';
    buf[o++] = '.';
  }
  snprintf(buf + o, room - o, "]=%ld", cnt);
}

int dodebug(int f, const char *s1, const char *s2, long n) {
  if (!deblog) return 0;
  deblog = 0;  // a debug call made while this one writes is dropped
  if (!debbufok()) {
    debfail();
    return 0;
  }
  bool s2null = (s2 == nullptr);
  if (!s1) s1 = "(NULL)";
  if (!s2) s2 = "(NULL)";
  if (secretlabel(s1) && *s2 && f != F011) s2 = "****";
  if (debugstamp && !debstamp()) {
    debwritefail();
    return 0;
  }
  bool ok = true;
  bool syslogit = xbxsyslog >= 9 && xbxlogging;
  if (f == F011) {
    if (n != 0) {
      long cnt = n < 0 ? -n : n;
      size_t room = (size_t)cnt + 33;
      char *b = (char *)malloc(room);
      if (!b) {
        deblog = 1;
        return 0;
      }
      size_t avail = s2null ? strlen(s2) : (size_t)cnt;
      if (secretlabel(s1)) {
        s2 = "****";
        avail = 4;
      }
      dumptext(b, room, s2, n, avail);
      if (*s1 && zputs(ZDEBUGL, s1) < 0) ok = false;
      if (ok && zsoutl(ZDEBUGL, b) < 0) ok = false;
      if (ok && syslogit) xbsyslog(9, 1, (char *)"debug", (char *)s1, b);
      free(b);
    }
  } else if (f == F100) {
    if (zsoutl(ZDEBUGL, s1) < 0) ok = false;
    if (ok && syslogit) xbsyslog(9, 1, (char *)"debug", (char *)s1, nullptr);
  } else {
    if (strlen(s1) > DEBMAXS1) s1 = toolong;
    size_t l2 = strlen(s2);
    if (f == F010 ? l2 + 2 > DEBMAXLINE : l2 + 101 > DEBMAXLINE) s2 = toolong;
    char *b = debbuf;
    const size_t room = DEBBUFL;
    int len;
    switch (f) {
      case F000: {
        const char *br1 = *s2 ? "[" : "", *br2 = *s2 ? "]" : "";
        const char *m = *s2 ? s2 : "";
        if ((n >= 32 && n <= 126) || (n >= 160 && n <= 255))
          len = snprintf(b, room, "%s%s%s%s=%c\n", s1, br1, m, br2, (int)n);
        else if (n <= 31 || n == 127)
          len = snprintf(b, room, "%s%s%s%s=^%c\n", s1, br1, m, br2, (int)((n + 64) & 0x7f));
        else if (n >= 128 && n <= 159)
          len = snprintf(b, room, "%s%s%s%s=~^%c\n", s1, br1, m, br2, (int)((n - 64) & 0x7f));
        else
          len = snprintf(b, room, "%s%s%s%s=0x%lX\n", s1, br1, m, br2, n);
        break;
      }
      case F001: len = snprintf(b, room, "%s%s=0x%lX\n", s1, s2, n); break;
      case F010: len = snprintf(b, room, "[%s]\n", s2); break;
      case F101: len = snprintf(b, room, "%s=%ld\n", s1, n); break;
      case F110: len = snprintf(b, room, "%s[%s]\n", s1, s2); break;
      case F111: len = snprintf(b, room, "%s[%s]=%ld\n", s1, s2, n); break;
      default: len = snprintf(b, room, "\n?Invalid format for debug() - %d\n", f); break;
    }
    if (len >= (int)room) b[room - 2] = '\n';  // cut short: keep the line end
    if (zputs(ZDEBUGL, b) < 0) ok = false;
    if (ok && syslogit) xbsyslog(9, 1, (char *)"debug", b, nullptr);
  }
  if (!ok) {
    debwritefail();
    return 0;
  }
  deblog = 1;
  return 0;
}

void hexdump(const char *msg, const char *buf, int len) {
  if (!deblog) return;
  deblog = 0;
  if (!debbufok()) {
    debfail();
    return;
  }
  if (len < 0) len = 0;
  if (msg)
    snprintf(debbuf, DEBBUFL, "HEXDUMP: %s (%d bytes)\n", msg, len);
  else
    snprintf(debbuf, DEBBUFL, "HEXDUMP: (%d bytes)\n", len);
  if (zputs(ZDEBUGL, debbuf) < 0) {
    debwritefail();
    return;
  }
  for (int i = 0; i < len && buf; i += 16) {
    char *p = debbuf;
    for (int j = 0; j < 16 && i + j < len; j++) {
      if (j == 8) {
        memcpy(p, "| ", 2);
        p += 2;
      }
      p += snprintf(p, 5, "%02x  ", (unsigned char)buf[i + j]);
    }
    *p++ = '\n';
    *p = '\0';
    if (zputs(ZDEBUGL, debbuf) < 0) {
      debwritefail();
      return;
    }
  }
  deblog = 1;
}

// ---- Session log -----------------------------------------------------------

static int seswrite(int c) {
  int r = zchout(ZSESSL, c);
  if (r < 0) {
    conputline("");
    conputline("ERROR WRITING SESSION LOG, LOG CLOSED!");
    seslog = 0;
    zclose(ZSESSL);
  }
  return r;
}

static bool sesdropped(int c) {
  return seslogtype == 0 && (c == 0 || c == 13 || c == 17 || c == 19);
}

int seslogchar(int c) {
  c &= 0xff;
  if (!seslog || sesdropped(c)) return c;
  return seswrite(c);
}

void seslogstr(const char *s, int n) {
  if (!s) return;
  for (int i = 0; i < n && seslog; i++) {
    int c = (unsigned char)s[i];
    if (sesdropped(c)) continue;
    if (seswrite(c) < 0) return;
  }
}

// ---- Opening and closing -----------------------------------------------------

// The header of a new debug log.
static void debheader(void) {
  if (!version || !*version) buildversion();  // -d is read before it is built
  debug(F110, "Debug Log ", version ? version : "", 0);
  debug(F100, platname ? platname : "", "", 0);
  if (uname_machine[0]) {
    debug(F110, "uname machine", uname_machine, 0);
    debug(F110, "uname sysname", uname_sysname, 0);
    debug(F110, "uname release", uname_release, 0);
    debug(F110, "uname version", uname_version, 0);
  }
  debug(F110, "build target", "linux", 0);
  int was = deblog;
  deblog = 0;  // nothing ztime() logs comes before the date
  char *tp = nullptr;
  ztime(&tp);
  deblog = was;
  if (tp) {
    char d[32];
    snprintf(d, sizeof d, "%s", tp);
    size_t l = strlen(d);
    if (l && d[l - 1] == '\n') d[l - 1] = '\0';
    debug(F100, d, "", 0);
  }
  debug(F101, "byteorder", "", byteorder);
}

// Weak: the LOG command's module may bring its own opener of the same
// behaviour; this one serves -d and --syslog until then.
__attribute__((weak)) int debopn(const char *name, int append) {
  if (!name) name = "";
  if (!*name) return 0;
  zclose(ZDEBUGL);
  deblog = 0;
  int flag;
  if (*name == '|') {
    const char *cmd = name + 1;
    while (*cmd == ' ') cmd++;
    flag = zxcmd(ZDEBUGL, cmd) > 0 ? 1 : 0;
  } else {
    filecb fcb = {};
    fcb.dsp = append ? XYFZ_A : XYFZ_N;
    errno = 0;
    flag = zopeno(ZDEBUGL, name, nullptr, append ? &fcb : nullptr);
    if (flag <= 0) {
      const char *why = errno ? strerror(errno) : "";
      if (*why)
        conprintf("?%s - %s\n", name, why);
      else
        conprintf("?%s\n", name);
    }
  }
  if (flag < 1) {
    flag = 0;
    deblogname[0] = '\0';
  } else {
    snprintf(deblogname, sizeof deblogname, "%s", name);
  }
  deblog = flag;
  if (deblog) debheader();
  return flag;
}

int debclose(void) {
  if (!deblog) return 0;
  deblog = 0;
  deblogname[0] = '\0';
  return zclose(ZDEBUGL);
}

void logwarning(const char *kind, const char *name) {
  int e = errno;
  conprintf("WARNING - %s log %s: %s - log closed\n", kind, name, e ? strerror(e) : "write failed");
  errno = e;
}

void logfailed(int channel, const char *kind, char *name, int *open) {
  int e = errno;
  logwarning(kind, name);
  *open = 0;
  zclose(channel);
  name[0] = '\0';
  errno = e;
}

// ---- The system log ----

void zsyslog(void) {
  if (!xbxsyslog || xbxlogging) return;
  openlog(inserver ? "ixsd" : "xbamber", LOG_PID, LOG_DAEMON);
  xbxlogging = 1;
}

void xbsyslog(int what, int ok, char *s1, char *s2, char *s3) {
  if (!xbxlogging) return;
  int prio = what == 9 ? LOG_DEBUG : ok ? LOG_INFO : LOG_ERR;
  syslog(prio, "%s: %s %s", s1 ? s1 : "", s2 ? s2 : "", s3 ? s3 : "");
}
