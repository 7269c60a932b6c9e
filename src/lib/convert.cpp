// Number texts, number tests, radix and Base64 conversion, fixed-width
// fields and the names of control characters and parities.
#include "lib/xbstring.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

// ---- The number-text pool ----
// Each intstr() text goes at the current offset, which then moves on by
// 31 minus the text's length but never less than the text with its NUL, so
// that no later text overwrites an earlier one's terminator (a 64-bit long
// can be 20 characters). Past offset 1023 it starts again at 0.
enum { NUMPOOL = 1056, NUMDIGITS = 30 };
static char numpool[NUMPOOL];
static int numoff = 0;

char *intstr(long n) {
  char tmp[NUMDIGITS + 2];
  int i = (int)sizeof(tmp) - 1;
  tmp[i] = '\0';
  // Work in unsigned so that LONG_MIN has a magnitude.
  unsigned long u = n < 0 ? 0UL - (unsigned long)n : (unsigned long)n;
  do {
    tmp[--i] = (char)('0' + u % 10);
    u /= 10;
  } while (u && i > 1);
  if (n < 0) tmp[--i] = '-';
  int len = (int)sizeof(tmp) - 1 - i;
  if (numoff > 1023 || numoff + len + 1 > NUMPOOL) numoff = 0;
  char *r = numpool + numoff;
  memcpy(r, tmp + i, (size_t)len + 1);
  int step = 31 - len;
  if (step < 20) step = 20;
  if (step < len + 1) step = len + 1;
  numoff += step;
  return r;
}

int chknum(const char *s) {
  if (!s) return 0;
  while (*s == ' ' || *s == '\t') s++;
  if (*s == '+' || *s == '-') s++;
  if (!(*s >= '0' && *s <= '9')) return 0;
  while (*s >= '0' && *s <= '9') s++;
  return *s == '\0';
}

int alldigits(const char *s) {
  if (!s || !*s) return 0;
  for (; *s; s++)
    if (*s < '0' || *s > '9') return 0;
  return 1;
}

static const char radixdigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A digit must be below the source base. The accumulator is kept to 63
// bits: a value that reaches 2^63 gives the text "-1".
char *radixconv(const char *s, int from, int to) {
  static char buf[128];
  if (from < 2 || from > 36 || to < 2 || to > 36) return nullptr;
  if (!s) s = "";
  bool neg = false;
  if (*s == '+') s++;
  else if (*s == '-') {
    neg = true;
    s++;
  }
  while (*s == ' ' || *s == '0') s++;
  uint64_t value = 0;
  for (; *s; s++) {
    int c = (unsigned char)*s;
    if (c >= 'a' && c <= 'z') c -= 32;
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else return nullptr;
    if (d >= from) return nullptr;
    if (value > (uint64_t)INT64_MAX / (uint64_t)from ||
        value * (uint64_t)from + (uint64_t)d > (uint64_t)INT64_MAX) {  // 2^63 or more
      strcopyn(buf, "-1", (int)sizeof(buf));
      return buf;
    }
    value = value * (uint64_t)from + (uint64_t)d;
  }
  if (value == 0) {
    strcopyn(buf, "0", (int)sizeof(buf));
    return buf;
  }
  int i = (int)sizeof(buf) - 1;
  buf[i] = '\0';
  while (value && i > 1) {
    buf[--i] = radixdigits[value % (uint64_t)to];
    value /= (uint64_t)to;
  }
  if (neg) buf[--i] = '-';
  return buf + i;
}

char *hexfield(unsigned long v, int width) {
  static char buf[24];
  if (width > 16) width = 16;
  if (width < 0) width = 0;
  snprintf(buf, sizeof(buf), "%0*lX", width, v);
  return buf;
}

long hexval(const char *s, int len) {
  if (!s || !*s || len < 1) return 0;
  if (len > 63) len = 63;
  int i = 0;
  while (i < len && s[i] && (s[i] == '0' || s[i] == ' ')) i++;
  long v = 0;
  int digits = 0;
  for (; i < len && s[i]; i++) {
    int c = (unsigned char)s[i], d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    if (++digits > 8) return -1;
    v = v * 16 + d;
  }
  return v;
}

char *secstohms(long secs) {
  static char buf[48];
  if (secs < 0) {
    buf[0] = '\0';
    return buf;
  }
  snprintf(buf, sizeof(buf), "%02ld:%02ld:%02ld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}

const char *parityname(int p) {
  switch (p) {
    case 0: return "none";
    case 'e': return "even";
    case 'm': return "mark";
    case 'o': return "odd";
    case 's': return "space";
    default: return "invalid";
  }
}

static const char *const c0names[32] = {
  "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
  "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
  "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"
};
static const char *const c1names[33] = {
  "XXX", "XXX", "BPH", "NBH", "IND", "NEL", "SSA", "ESA", "HTS", "HTJ",
  "VTS", "PLD", "PLU", "RI", "SS2", "SS3", "DCS", "PU1", "PU2", "STS",
  "CCH", "MW", "SPA", "EPA", "SOS", "XXX", "SCI", "CSI", "ST", "OSC",
  "PM", "APC", "NBS"
};

const char *ctlname(int c) {
  static char one[2];
  if (c >= 0 && c < 32) return c0names[c];
  if (c >= 128 && c <= 160) return c1names[c - 128];
  if (c == 127) return "DEL";
  if (c == 173) return "SHY";
  one[0] = (char)c;
  one[1] = '\0';
  return one;
}

// ---- Base64 ----
static const char b64chars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
enum { B64SKIP = -1, B64BAD = -2 };

static int b64value(int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if ((c >= 0 && c <= 32) || c == '=') return B64SKIP;
  return B64BAD;
}

int b64encode(const char *in, int inlen, char *out, int outlen) {
  if (!in) in = "";
  if (inlen < 0) inlen = (int)strlen(in);
  if (!out) return -1;
  const unsigned char *p = (const unsigned char *)in;
  int k = 0;
  for (int i = 0; i < inlen; i += 3) {
    if (k + 4 > outlen) return -1;
    unsigned v = (unsigned)p[i] << 16;
    if (i + 1 < inlen) v |= (unsigned)p[i + 1] << 8;
    if (i + 2 < inlen) v |= p[i + 2];
    out[k++] = b64chars[(v >> 18) & 63];
    out[k++] = b64chars[(v >> 12) & 63];
    out[k++] = i + 1 < inlen ? b64chars[(v >> 6) & 63] : '=';
    out[k++] = i + 2 < inlen ? b64chars[v & 63] : '=';
  }
  if (k < outlen) out[k] = '\0';
  return k;
}

// The decoder's state lives between calls so that a text can be decoded in
// pieces; inlen 0 resets it. Padding ends a group, so the bits it leaves
// over are dropped rather than carried into the next text.
static int b64bits = 0;
static unsigned long b64acc = 0;

int b64decode(const char *in, int inlen, char *out, int outlen) {
  if (inlen == 0) {
    b64bits = 0;
    b64acc = 0;
    return 0;
  }
  if (!in) in = "";
  if (inlen < 0) inlen = (int)strlen(in);
  if (inlen == 0) {
    if (out && outlen > 0) out[0] = '\0';
    return 0;
  }
  int need = (inlen + 3) / 4 * 3;
  if (in[inlen - 1] == '=') need--;
  if (inlen > 1 && in[inlen - 2] == '=') need--;
  if (!out || outlen < need) return -1;
  // The state is worked on in locals (a table gives each character's
  // value) and stored back however the loop ends.
  static signed char values[256];
  static bool ready = false;
  if (!ready) {
    for (int c = 0; c < 256; c++) values[c] = (signed char)b64value(c);
    ready = true;
  }
  int bits = b64bits;
  unsigned long acc = b64acc;
  int k = 0, result = 0;
  for (int i = 0; i < inlen; i++) {
    int c = (unsigned char)in[i];
    int v = values[c];
    if (v < 0) {
      if (c == '=') {
        bits = 0;
        acc = 0;
        continue;
      }
      if (v == B64SKIP) continue;
      result = -2;
      break;
    }
    acc = ((acc << 6) | (unsigned long)v) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      if (k >= outlen) {
        result = -1;
        break;
      }
      out[k++] = (char)((acc >> bits) & 0xff);
    }
  }
  b64bits = bits;
  b64acc = acc;
  if (result < 0) return result;
  if (k < outlen) out[k] = '\0';
  return k;
}
