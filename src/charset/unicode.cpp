// UTF-8 and UCS-2: the incremental UTF-8 decoder, the encoder of one UCS-2
// code, and the byte hooks that turn a byte of a character set into UTF-8
// (b_to_u, through xfu) and UTF-8 into a byte of a set (u_to_b, through
// xuf) for TRANSMIT and CONNECT.
#include "charset/charset.h"
#include "sys/debuglog.h"

// ---- Decoder ----
// One copy for the whole program. A sequence is decoded whole and then
// judged: an overlong form, a surrogate code or a character beyond 16 bits
// is U+FFFD, one for the sequence.

static uint16_t u8out;          // the code *out points at
static unsigned long u8acc;     // bits gathered so far
static int u8need = 0;          // continuation bytes still expected
static int u8len = 0;           // continuation bytes of the open sequence

void utf8_reset(void) { u8need = u8len = 0; }

int utf8_end(void) {
  int open = u8need > 0;
  utf8_reset();
  return open;
}

int utf8_to_ucs2(int byte, uint16_t **out) {
  // Smallest code of a sequence with n continuation bytes.
  static const unsigned long minimum[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  if (out) *out = &u8out;
  int b = byte & 0xFF;
  int broken = u8need > 0;
  if (b < 0x80) {                          // ASCII closes any sequence
    u8need = 0;
    u8out = (uint16_t)b;
    return broken ? UTF8_BROKEN : 0;
  }
  if (b < 0xC0) {                          // continuation
    if (u8need <= 0) {                     // stray: a character of its own
      u8out = 0xFFFD;
      return 0;
    }
    u8acc = (u8acc << 6) | (unsigned long)(b & 0x3F);
    if (--u8need > 0) return u8need;
    unsigned long v = u8acc;
    if (v < minimum[u8len] || v > 0xFFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    u8out = (uint16_t)v;
    return 0;
  }
  if (b >= 0xFE) {                         // never part of UTF-8
    u8need = 0;
    u8out = 0xFFFD;
    return broken ? UTF8_BROKEN : 0;
  }
  int n = b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
  u8acc = (unsigned long)(b & (0x3F >> n));
  u8need = u8len = n;
  u8out = (uint16_t)u8acc;
  return broken ? -n : n;
}

// ---- Encoder ----

int ucs2_to_utf8(uint16_t u, char **out) {
  static char buf[8];
  int n;
  if (u < 0x80) {
    buf[0] = (char)u;
    n = 1;
  } else if (u < 0x800) {
    buf[0] = (char)(0xC0 | (u >> 6));
    buf[1] = (char)(0x80 | (u & 0x3F));
    n = 2;
  } else {
    buf[0] = (char)(0xE0 | (u >> 12));
    buf[1] = (char)(0x80 | ((u >> 6) & 0x3F));
    buf[2] = (char)(0x80 | (u & 0x3F));
    n = 3;
  }
  buf[n] = '\0';
  if (deblog) {
    static const char *const label[4] = {"", "ucs2_to_utf8 X1", "ucs2_to_utf8 X2", "ucs2_to_utf8 X3"};
    debug(F011, label[n], buf, n);
  }
  if (out) *out = buf;
  return n;
}

// ---- Byte hooks ----

int b_to_u(int c, char *buf, int len, int setsize) {
  if (!xfu) {
    debug(F100, "b_to_u no xfu", "", 0);
    return -1;
  }
  if (!buf || len < 1) return -1;
  c &= 0xFF;
  int code = (setsize <= 128 || (c & 0x80)) ? xfu(c) : c;
  if (code < 0 || code > 0xFFFF) code = 0xFFFD;
  char *p = nullptr;
  int n = ucs2_to_utf8((uint16_t)code, &p);
  if (n >= len) {
    debug(F101, "WARNING: UTF8 buffer overflow", "", n);
    n = len - 1;
  }
  for (int i = 0; i < n; i++) buf[i] = p[i];
  buf[n] = '\0';
  return n;
}

// A sequence broken by a whole character (an ASCII byte) gives that
// character: one byte comes out per byte fed, and the data byte matters
// more than the mark for the broken sequence.
int u_to_b(int c) {
  if (!xuf) return c;
  uint16_t *out = nullptr;
  int r = utf8_to_ucs2(c, &out);
  if (r > 0) return -1;
  int code = (r == 0 || r == UTF8_BROKEN) ? *out : 0xFFFD;
  if (r == UTF8_BROKEN) debug(F101, "u_to_b broken sequence before", "", code);
  if (code == 0x2028 || code == 0x2029) return -2;
  int x = xuf(code);
  return x < 0 ? '?' : (x & 0xFF);
}

int u_to_b2(void) { return 0; }
