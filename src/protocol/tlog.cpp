// The transaction log: verbose lines (tlog) and brief records (doxlog),
// both written to file channel 5. A failed write switches the log off.
#include "protocol/tlog.h"

#include <cstdio>
#include <cstring>

#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "protocol/pktlog.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/sysinit.h"

int tralog = 0;
char tralogname[1024] = "";
int tlogfmt = 1;
char tlogsep = ',';

enum { TLBUFL = 300 };

// Writes one line to the log. A failed write is said once, with the log's
// name and the system's reason, and closes the log: what it still holds
// cannot be written either.
static int tlwrite(const char *line) {
  if (zsoutl(ZTRANSL, line) < 0) {
    logfailed(ZTRANSL, "transaction", tralogname, &tralog);
    return -1;
  }
  return 0;
}

// Copies s into out with control characters shown as ^X (DEL ^?), so that
// a name or message from the peer cannot start a line of its own.
static void tlvisible(const char *s, char *out, size_t room) {
  size_t o = 0;
  for (; *s && o + 3 < room; s++) {
    unsigned char c = (unsigned char)*s;
    if (c < 32 || c == 127) {
      out[o++] = '^';
      out[o++] = (char)(c == 127 ? '?' : c + 64);
    } else {
      out[o++] = (char)c;
    }
  }
  out[o] = '\0';
}

int tlog(int f, char *s1, char *s2, long n) {
  if (!tralog) return 0;
  if (tlogfmt == 2) return 0;  // the FTP format is written as files close
  const char *a = s1 ? s1 : "";
  const char *b = s2 ? s2 : "";
  static char b2[TLBUFL + 2];
  if (f == 2 || f == 3 || f == 6 || f == 7) {
    size_t len = strlen(b);
    if (len && b[len - 1] == '\n') {
      if (len - 1 <= TLBUFL) {
        memcpy(b2, b, len - 1);
        b2[len - 1] = '\0';
        b = b2;
      }
    }
  }
  size_t la = strlen(a), lb = strlen(b);
  // Room the format needs beyond its strings, 10 for a number.
  static const int own[8] = {2 + 10, 1 + 10, 2, 3 + 10, 0, 2 + 10, 1, 3 + 10};
  char line[TLBUFL + 16];
  if (f < 0 || f > 7) {
    snprintf(line, sizeof line, "?Invalid format for tlog() - %ld", n);
    return tlwrite(line);
  }
  size_t need = (size_t)own[f];
  if (f == 0 || f == 4 || f == 5 || f == 6 || f == 7) need += la;
  if (f == 0 || f == 2 || f == 3 || f == 6 || f == 7) need += lb;
  if (need > TLBUFL) return tlwrite(f == 0 ? "?T-Log string too long" : "?String too long");
  char va[2 * TLBUFL + 2], vb[2 * TLBUFL + 2];
  tlvisible(a, va, sizeof va);
  tlvisible(b, vb, sizeof vb);
  char out[4 * TLBUFL + 64];
  switch (f) {
    case 0: snprintf(out, sizeof out, *vb ? "%s %ld %s" : "%s %ld", va, n, vb); break;
    case 1: snprintf(out, sizeof out, " %ld", n); break;
    case 2: snprintf(out, sizeof out, "[%s]", vb); break;
    case 3: snprintf(out, sizeof out, "[%s] %ld", vb, n); break;
    case 4: snprintf(out, sizeof out, "%s", va); break;
    case 5: snprintf(out, sizeof out, "%s: %ld", va, n); break;
    case 6: snprintf(out, sizeof out, *vb ? "%s %s" : "%s", va, vb); break;
    default: snprintf(out, sizeof out, "%s %s: %ld", va, vb, n); break;
  }
  return tlwrite(out);
}

void tlogcharsets(const char *filelabel, const char *xferlabel) {
  if (!tralog || !tlogfmt) return;
  const char *f = fcharset >= 0 && fcharset < MAXFCSETS ? filesets[fcharset].name : "";
  const char *t = tcharset > TC_TRANSP && tcharset < MAXTCSETS ? xfersets[tcharset].name : "transparent";
  tlog(6, const_cast<char *>(filelabel), const_cast<char *>(f ? f : ""), 0);
  tlog(6, const_cast<char *>(xferlabel), const_cast<char *>(t ? t : ""), 0);
}

// ---- Brief records ----

static const char *tltype(int type) {
  switch (type) {
    case 0: return "text";
    case 1: return "binary";
    case 2: return "image";
    case 3: return "labeled";
    case 4: return "binary undefined";
  }
  return "unknown";
}

// Appends one field to buf at *pos: as it is when it is harmless, else in
// double quotes with quotes doubled and control characters and backslashes
// escaped. always: quote even a harmless field.
static void tlfield(char *buf, int size, int *pos, const char *s, char sep, bool always) {
  bool quote = always;
  for (const char *p = s; *p && !quote; p++) {
    unsigned char c = (unsigned char)*p;
    if (c == (unsigned char)sep || c == '"' || c < 32 || c == 127) quote = true;
  }
  auto put = [&](char c) {
    if (*pos < size - 1) buf[(*pos)++] = c;
  };
  if (!quote) {
    for (const char *p = s; *p; p++) put(*p);
    buf[*pos] = '\0';
    return;
  }
  put('"');
  for (const char *p = s; *p; p++) {
    unsigned char c = (unsigned char)*p;
    char esc[8];
    if (c == '"') {
      put('"');
      put('"');
    } else if (c == '\\') {
      put('\\');
      put('\\');
    } else if (c < 32 || c == 127) {
      if (c == '\n') snprintf(esc, sizeof esc, "\\n");
      else if (c == '\r') snprintf(esc, sizeof esc, "\\r");
      else if (c == '\t') snprintf(esc, sizeof esc, "\\t");
      else snprintf(esc, sizeof esc, "\\%03o", c);
      for (char *e = esc; *e; e++) put(*e);
    } else {
      put((char)c);
    }
  }
  put('"');
  buf[*pos] = '\0';
}

int xlogrecord(char *buf, int size, const char *date, const char *hms, int what,
               const char *name, long size_, int type, int failed, const char *msg,
               double secs) {
  if (size < 1) return 0;
  char sep = tlogsep ? tlogsep : ',';
  char sepstr[2] = {sep, 0};
  char num[64];
  int pos = 0;
  buf[0] = '\0';
  auto plain = [&](const char *s) {
    for (; *s && pos < size - 1; s++) buf[pos++] = *s;
    buf[pos] = '\0';
  };
  plain(date && strlen(date) == 8 ? date : "00000000");
  plain(sepstr);
  plain(hms ? hms : "");
  plain(sepstr);
  plain(what == 2 ? "SEND" : "RECV");
  plain(sepstr);
  tlfield(buf, size, &pos, name ? name : "", sep, false);
  plain(sepstr);
  snprintf(num, sizeof num, "%ld", size_);
  plain(num);
  plain(sepstr);
  tlfield(buf, size, &pos, tltype(type), sep, false);
  plain(sepstr);
  plain(failed ? "FAILED" : "OK");
  plain(sepstr);
  if (failed) {
    tlfield(buf, size, &pos, msg ? msg : "", sep, true);
  } else {
    if (secs < 0.005) secs = 0.005;
    double r = (double)size_ / secs;
    if (r > CPSMAX) r = CPSMAX;
    snprintf(num, sizeof num, "%0.3fsec %ldcps", secs, (long)r);
    tlfield(buf, size, &pos, num, sep, true);
  }
  return pos;
}

void doxlog(int what, char *name, long size, int type, int failed, char *msg) {
  if (!tralog || tlogfmt == 2) return;
  char date[16] = "";
  const char *now = xbdate();  // "yyyymmdd hh:mm:ss", or "<BAD_MONTH>"
  if (now[0] != '<') snprintf(date, sizeof date, "%.8s", now);
  if (!failed) filestats();  // the file's time and rate, as it ends
  const char *t = hhmmssnow();
  static char rec[4 * 1024 + 3 * 300 + 256];
  xlogrecord(rec, (int)sizeof rec, date, t && *t ? t : "00:00:00", what, name, size, type,
             failed, msg, fsecs);
  tlwrite(rec);
}
