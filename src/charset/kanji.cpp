// Japanese codings: EUC-JP, Shift-JIS and JIS-7.
#include "charset/charset.h"

// EUC-JP and Shift-JIS code the same JIS X 0208 rows; the two forms are
// computed from each other. Half-width katakana are SS2 (0x8E) + byte in
// EUC and the byte alone in Shift-JIS.
int eu_to_sj(int c) {
  int hi = (c >> 8) & 0xFF, lo = c & 0xFF;
  if (c < 0x80) return c;
  if (hi == 0x8E && lo >= 0xA1 && lo <= 0xDF) return lo;
  if (hi < 0xA1 || hi > 0xFE || lo < 0xA1 || lo > 0xFE) return 0xFFFF;
  int j1 = hi - 0x80, j2 = lo - 0x80;          // JIS row and cell, 0x21..0x7E
  int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
  return (s1 << 8) | s2;
}

int sj_to_eu(int c) {
  int hi = (c >> 8) & 0xFF, lo = c & 0xFF;
  if (c < 0x80) return c;
  if (c >= 0xA1 && c <= 0xDF) return 0x8E00 | c;
  if (!((hi >= 0x81 && hi <= 0x9F) || (hi >= 0xE0 && hi <= 0xEF))) return 0xFFFF;
  if (lo < 0x40 || lo > 0xFC || lo == 0x7F) return 0xFFFF;
  int j1 = (hi - (hi <= 0x9F ? 0x70 : 0xB0)) << 1;
  int j2;
  if (lo < 0x9F) {
    j1 -= 1;
    j2 = lo - (lo >= 0x80 ? 0x20 : 0x1F);
  } else {
    j2 = lo - 0x7E;
  }
  return ((j1 | 0x80) << 8) | (j2 | 0x80);
}

// Only ASCII and the half-width katakana are mapped so far; the kanji need
// the JIS X 0208 table.
int sjis_to_ucs2(int c) {
  if (c >= 0 && c < 0x80) return c;
  if (c >= 0xA1 && c <= 0xDF) return 0xFF61 + (c - 0xA1);
  return 0xFFFF;
}

int ucs2_to_sjis(int c) {
  if (c >= 0 && c < 0x80) return c;
  if (c >= 0xFF61 && c <= 0xFF9F) return 0xA1 + (c - 0xFF61);
  return 0xFFFF;
}

// The Kanji reader and writer pass EUC bytes through unchanged for now.
void kj_inreset(void) {}

static int (*kjsrc)(void) = nullptr;

int kj_getc(int (*getc)(void)) {
  kjsrc = getc;
  if (!getc) return -2;
  int c = getc();
  return c < 0 ? -1 : c;
}

int kj_getc2(void) {
  if (!kjsrc) return -1;
  int c = kjsrc();
  return c < 0 ? -1 : c;
}

void kj_outreset(void) {}

int kj_euc_out(int c, int (*out)(char)) {
  if (!out) return -1;
  return out((char)c) < 0 ? -1 : 0;
}
