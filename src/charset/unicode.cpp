// UTF-8 and UCS-2 conversion.
#include "charset/charset.h"

int ucs2_to_utf8(uint16_t u, char **out) {
  static char buf[4];
  if (!out) return -1;
  *out = buf;
  if (u < 0x80) {
    buf[0] = (char)u;
    buf[1] = '\0';
    return 1;
  }
  if (u < 0x800) {
    buf[0] = (char)(0xC0 | (u >> 6));
    buf[1] = (char)(0x80 | (u & 0x3F));
    buf[2] = '\0';
    return 2;
  }
  buf[0] = (char)(0xE0 | (u >> 12));
  buf[1] = (char)(0x80 | ((u >> 6) & 0x3F));
  buf[2] = (char)(0x80 | (u & 0x3F));
  buf[3] = '\0';
  return 3;
}

// The decoder keeps the character being assembled between calls. A byte
// that cannot stand where it comes gives U+FFFD and an error; characters
// beyond the 16-bit range and overlong forms are errors as well.
int utf8_to_ucs2(int byte, uint16_t **out) {
  static uint16_t result;
  static unsigned long acc = 0;
  static int need = 0, total = 0;
  if (!out) return -1;
  *out = &result;
  int c = byte & 0xFF;
  if (need == 0) {
    if (c < 0x80) {
      result = (uint16_t)c;
      return 0;
    }
    if ((c & 0xE0) == 0xC0) { acc = c & 0x1F; need = total = 1; return need; }
    if ((c & 0xF0) == 0xE0) { acc = c & 0x0F; need = total = 2; return need; }
    result = 0xFFFD;
    return -1;
  }
  if ((c & 0xC0) != 0x80) {
    need = 0;
    result = 0xFFFD;
    return -1;
  }
  acc = (acc << 6) | (unsigned long)(c & 0x3F);
  if (--need > 0) return need;
  if ((total == 1 && acc < 0x80) || (total == 2 && acc < 0x800)) {
    result = 0xFFFD;
    return -1;
  }
  result = (uint16_t)acc;
  return 0;
}
