// Byte functions of the Cyrillic, Hebrew and Greek sets, with the Russian
// rule that makes a 7-bit transfer carry Short KOI (KOI-7).
#include "charset/bytes.h"

// ---- Cyrillic ----

int tr_cyrillic_cp866(int c) { return trt_cyrillic_cp866[c & 0xFF]; }
int tr_cp866_cyrillic(int c) { return trt_cp866_cyrillic[c & 0xFF]; }
int tr_cyrillic_cp855(int c) { return trt_cyrillic_cp855[c & 0xFF]; }
int tr_cp855_cyrillic(int c) { return trt_cp855_cyrillic[c & 0xFF]; }
int tr_cyrillic_cp1251(int c) { return trt_cyrillic_cp1251[c & 0xFF]; }
int tr_cp1251_cyrillic(int c) { return trt_cp1251_cyrillic[c & 0xFF]; }
int tr_cyrillic_bulgaria(int c) { return trt_cyrillic_bulgaria[c & 0xFF]; }
int tr_bulgaria_cyrillic(int c) { return trt_bulgaria_cyrillic[c & 0xFF]; }
int tr_cyrillic_koi8(int c) { return trt_cyrillic_koi8[c & 0xFF]; }
int tr_koi8_cyrillic(int c) { return trt_koi8_cyrillic[c & 0xFF]; }
int tr_cyrillic_shortkoi(int c) { return trt_cyrillic_shortkoi[c & 0xFF]; }
int tr_shortkoi_cyrillic(int c) { return trt_shortkoi_cyrillic[c & 0x7F]; }

// KOI8-R and KOI8-U keep the old KOI-8 letters and add Io (and the
// Ukrainian letters) in the upper block, where the rest is box drawing.
int tr_cyrillic_koi8r(int c) {
  c &= 0xFF;
  if (c == 0xA1) return 0xB3;   // Io
  if (c == 0xF1) return 0xA3;
  if (isin(c, 0x80, 0xAF)) return '?';
  return trt_cyrillic_koi8[c];
}
int tr_cyrillic_koi8u(int c) {
  switch (c & 0xFF) {
    case 0xA4: return 0xB4;   // Ie
    case 0xA6: return 0xB6;   // I
    case 0xA7: return 0xB7;   // Yi
    case 0xF4: return 0xA4;
    case 0xF6: return 0xA6;
    case 0xF7: return 0xA7;
    case 0xA3: return 0xBD;   // Gje to Ghe with upturn
    case 0xF3: return 0xAD;
  }
  return tr_cyrillic_koi8r(c);
}
int tr_koi8r_cyrillic(int c) {
  c &= 0xFF;
  if (c == 0xB3) return 0xA1;
  if (c == 0xA3) return 0xF1;
  if (isin(c, 0x80, 0xBF)) return '?';
  return trt_koi8_cyrillic[c];
}
int tr_koi8u_cyrillic(int c) {
  switch (c & 0xFF) {
    case 0xB4: return 0xA4;
    case 0xB6: return 0xA6;
    case 0xB7: return 0xA7;
    case 0xA4: return 0xF4;
    case 0xA6: return 0xF6;
    case 0xA7: return 0xF7;
    case 0xBD: return 0xA3;
    case 0xAD: return 0xF3;
  }
  return tr_koi8r_cyrillic(c);
}

// Between ASCII and the Cyrillic sets. Under the Russian rule ASCII is
// Short KOI: its bytes 0x60-0x7E are the Cyrillic capitals, and a Cyrillic
// letter leaves as its Short KOI letter; without the rule the 7-bit bytes
// pass and every other becomes "?".
static inline int koi7in(int c, const unsigned char *isoto) {
  c &= 0x7F;
  if (xllang() == L_RUSSIAN && isin(c, 0x60, 0x7E)) {
    int iso = trt_shortkoi_cyrillic[c];
    return isoto ? isoto[iso] : iso;
  }
  return c;
}
static inline int koi7out(int c, const unsigned char *toiso) {
  c &= 0xFF;
  if (xllang() != L_RUSSIAN) return c >= 0x80 ? '?' : c;
  return trt_cyrillic_shortkoi[toiso ? toiso[c] : c];
}

int tr_ascii_cyrillic(int c) { return koi7in(c, nullptr); }
int tr_ascii_cp866(int c) { return koi7in(c, trt_cyrillic_cp866); }
int tr_ascii_cp855(int c) { return koi7in(c, trt_cyrillic_cp855); }
int tr_ascii_cp1251(int c) { return koi7in(c, trt_cyrillic_cp1251); }
int tr_ascii_koi8(int c) { return koi7in(c, trt_cyrillic_koi8); }
int tr_cyrillic_ascii(int c) { return koi7out(c, nullptr); }
int tr_cp866_ascii(int c) { return koi7out(c, trt_cp866_cyrillic); }
int tr_cp855_ascii(int c) { return koi7out(c, trt_cp855_cyrillic); }
int tr_cp1251_ascii(int c) { return koi7out(c, trt_cp1251_cyrillic); }
int tr_koi8_ascii(int c) { return koi7out(c, trt_koi8_cyrillic); }

int tr_shortkoi_ascii(int c) { return (c & 0xFF) < 0x60 ? (c & 0xFF) : '?'; }
// Into Short KOI: bit 7 removed, the small letters folded to capitals.
int tr_ascii_shortkoi(int c) {
  c &= 0x7F;
  return c >= 0x60 ? c - 0x20 : c;
}
int tr_latin1_shortkoi(int c) { return tr_ascii_shortkoi(l1reduce(c, 0)); }
int tr_hebrew_shortkoi(int c) { return tr_ascii_shortkoi(tr_hebrew_ascii(c)); }

// ---- Hebrew ----

int tr_hebrew_ascii(int c) { return (c & 0xFF) < 0x80 ? (c & 0xFF) : '?'; }
int tr_hebrew_latin1(int c) {
  c &= 0xFF;
  if (c == 0xAA) return 0xD7;   // multiplication sign
  if (c == 0xBA) return 0xF7;   // division sign
  return c >= 0xBF ? '?' : c;
}
int tr_latin1_hebrew(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xAA: return 'a';
    case 0xBA: return 'o';
    case 0xD7: return 0xAA;
    case 0xF7: return 0xBA;
    case 0xBF: return '?';
  }
  return c >= 0xC0 ? l1reduce(c, 1) : c;
}
int tr_hebrew_cp862(int c) { return trt_hebrew_cp862[c & 0xFF]; }
int tr_cp862_hebrew(int c) { return trt_cp862_hebrew[c & 0xFF]; }
int tr_cp862_ascii(int c) { return tr_hebrew_ascii(trt_cp862_hebrew[c & 0xFF]); }
int tr_cp862_latin1(int c) { return tr_hebrew_latin1(trt_cp862_hebrew[c & 0xFF]); }
int tr_latin1_cp862(int c) { return trt_hebrew_cp862[tr_latin1_hebrew(c)]; }

// Hebrew-7: the letters at 0x60-0x7A, where ASCII has its small letters.
int tr_hebrew_hebrew7(int c) {
  c &= 0xFF;
  if (isin(c, 0xE0, 0xFA)) return c - 0x80;
  if (isin(c, 0x60, 0x7A)) return c - 0x20;
  return c >= 0x80 ? '?' : c;
}
int tr_hebrew7_hebrew(int c) {
  c &= 0xFF;
  return isin(c, 0x60, 0x7A) ? c + 0x80 : c;
}
int tr_hebrew7_ascii(int c) {
  c &= 0xFF;
  return isin(c, 0x60, 0x7A) ? '?' : c;
}
int tr_ascii_hebrew7(int c) {
  c &= 0xFF;
  if (c == 0x60) return '?';
  return isin(c, 'a', 'z') ? c - 0x20 : c;
}
int tr_latin1_hebrew7(int c) { return tr_ascii_hebrew7(l1reduce(c, 1)); }
int tr_latin2_hebrew7(int c) { return tr_ascii_hebrew7(trt_latin2_ascii[c & 0xFF]); }
int tr_cyrillic_hebrew7(int c) { return tr_ascii_hebrew7(tr_cyrillic_ascii(c)); }
int tr_greek_hebrew7(int c) { return tr_ascii_hebrew7(tr_greek_ascii(c)); }

// ---- Greek ----

int tr_greek_ascii(int c) { return (c & 0xFF) < 0x80 ? (c & 0xFF) : '?'; }
// The signs that Latin-1 and ISO Greek have at the same places pass.
int tr_latin1_greek(int c) {
  c &= 0xFF;
  if (c <= 0xA0 || c == 0xA4 || isin(c, 0xA6, 0xA9) || isin(c, 0xAB, 0xAD) || isin(c, 0xB0, 0xB4) ||
      c == 0xBD)
    return c;
  return c == 0xB5 ? 0xEC : '?';   // micro sign to small mu
}
int tr_greek_latin1(int c) {
  c &= 0xFF;
  if (c == 0xEC) return 0xB5;   // small mu to the micro sign
  if (c == 0xB5) return '?';    // dialytika tonos: no Latin-1 character
  return tr_latin1_greek(c);
}
int tr_greek_latin2(int c) {
  c &= 0xFF;
  return (c <= 0xA0 || c == 0xA8 || c == 0xAD || c == 0xAE) ? c : '?';
}
int tr_greek_cp869(int c) { return trt_greek_cp869[c & 0xFF]; }
int tr_cp869_greek(int c) { return trt_cp869_greek[c & 0xFF]; }
int tr_cp869_ascii(int c) { return tr_greek_ascii(trt_cp869_greek[c & 0xFF]); }
int tr_latin1_cp869(int c) { return trt_greek_cp869[tr_latin1_greek(c)]; }

// ELOT 927: the Greek capitals at 0x61-0x78, where ASCII has its small
// letters.
int tr_greek_elot927(int c) { return trt_greek_elot927[c & 0xFF]; }
int tr_elot927_greek(int c) { return trt_elot927_greek[c & 0x7F]; }
int tr_elot927_ascii(int c) {
  c &= 0xFF;
  return isin(c, 0x61, 0x7A) ? '?' : c;
}
int tr_ascii_elot927(int c) {
  c &= 0xFF;
  return isin(c, 'a', 'z') ? c - 0x20 : c;
}
int tr_latin1_elot927(int c) { return tr_ascii_elot927(l1reduce(c, 1)); }
int tr_hebrew_elot927(int c) { return tr_ascii_elot927(tr_hebrew_ascii(c)); }
