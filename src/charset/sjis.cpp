// Shift-JIS and UCS-2: JIS X 0201 (Roman and half-width katakana) and
// JIS X 0208 in their Shift-JIS codes, with a user-defined area in the
// private use area. The double-byte codes go through the tables of
// data_sjis.h; everything else is a rule.
#include "charset/charset.h"
#include "charset/data_sjis.h"

// Index of a trail byte among the 188 (0x40-0x7E, 0x80-0xFC), -1 none.
static inline int trailidx(int t) {
  if (t >= 0x40 && t <= 0x7E) return t - 0x40;
  if (t >= 0x80 && t <= 0xFC) return t - 0x41;
  return -1;
}

int sjis_to_ucs2(int s) {
  if (s < 0) return SJ_NONE;
  if (s <= 0x9F) {                    // JIS X 0201 Roman (and C1 as is)
    if (s == 0x5C) return 0x00A5;     // yen sign
    if (s == 0x7E) return 0x203E;     // overline
    return s;
  }
  if (s >= 0xA1 && s <= 0xDF) return s + 0xFEC0;  // half-width katakana
  if (s < 0x8140 || s > 0xFFFF) return SJ_NONE;
  int lead = s >> 8, t = trailidx(s & 0xFF);
  if (t < 0) return SJ_NONE;
  if (lead <= 0x9F) return sj_fwd1[(lead - 0x81) * SJ_TRAILS + t];
  if (lead >= 0xE0 && lead <= 0xEA) return sj_fwd2[(lead - 0xE0) * SJ_TRAILS + t];
  if (lead >= 0xF0 && lead <= 0xF9) return 0xE000 + (lead - 0xF0) * SJ_TRAILS + t;
  return SJ_NONE;
}

int ucs2_to_sjis(int u) {
  if (u < 0) return SJ_NONE;
  if (u <= 0x9F) {
    if (u == 0x5C) return 0x815F;     // the JIS X 0208 reverse solidus
    if (u == 0x7E) return SJ_NONE;    // Roman 0x7E is the overline
    return u;
  }
  if (u == 0x00A5) return 0x5C;
  if (u == 0x203E) return 0x7E;
  if (u >= 0xFF61 && u <= 0xFF9F) return u - 0xFEC0;
  if (u >= 0xE000 && u <= 0xE757) {   // user-defined area
    int n = u - 0xE000;
    int t = n % SJ_TRAILS;
    return (0xF0 + n / SJ_TRAILS) << 8 | (t <= 0x3E ? t + 0x40 : t + 0x41);
  }
  // The first block that can hold u, by its high byte (built once).
  static const int nblocks = (int)(sizeof sj_revblocks / sizeof sj_revblocks[0]);
  static unsigned char first[256];
  static bool ready = false;
  if (!ready) {
    for (int h = 0; h < 256; h++) {
      int b = 0;
      while (b < nblocks && sj_revblocks[b].last < (h << 8)) b++;
      first[h] = (unsigned char)b;
    }
    ready = true;
  }
  if (u > 0xFFFF) return SJ_NONE;
  for (int b = first[u >> 8]; b < nblocks && sj_revblocks[b].first <= u; b++)
    if (u <= sj_revblocks[b].last) return sj_revblocks[b].code[u - sj_revblocks[b].first];
  return SJ_NONE;
}
