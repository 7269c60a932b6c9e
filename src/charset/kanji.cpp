// Japanese codings: JIS-7 (ISO-2022-JP style escapes with SO and SI for
// katakana), Shift-JIS, EUC-JP and DEC Kanji. Japanese text travels as
// EUC-JP: the Kanji reader turns a file's bytes into EUC, the Kanji writer
// turns EUC into the file's coding; the Unicode reader and writer take
// whole characters through kj_ucs2_in and kj_ucs2_out, which go through
// Shift-JIS codes (sjis.cpp).
//
// Bytes below 0x80 are ASCII in EUC-JP, JIS-7 and DEC Kanji both ways
// (ESC ( J selects Roman, read as ASCII too); only Shift-JIS single bytes
// are JIS X 0201 Roman (0x5C yen sign, 0x7E overline).
#include "charset/charset.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"

enum { SO = 0x0E, SI = 0x0F, ESC = 0x1B, SS2 = 0x8E, SS3 = 0x8F };
enum { ST_ROMAN = 0, ST_KANA = 1, ST_KANJI = 2 };

static inline int sjlead(int c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
static inline int sjtrail(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
static inline int euc94(int c) { return c >= 0xA1 && c <= 0xFE; }
static inline int kana(int c) { return c >= 0xA1 && c <= 0xDF; }

// ---- Code arithmetic ----

int eu_to_sj(int j) {
  int j1 = (j >> 8) & 0x7F, j2 = j & 0x7F;
  int trail = j2 + ((j1 & 1) ? 0x1F : 0x7D);
  if (trail > 0x7E) trail++;
  int lead = ((j1 - 0x21) >> 1) + 0x81;
  if (lead > 0x9F) lead += 0x40;
  return (lead << 8) | trail;
}

// Lead bytes 0xF0-0xFC (the user-defined area) have no EUC form, nor has a
// pair whose trail byte cannot follow a lead.
int sj_to_eu(int s) {
  int lead = (s >> 8) & 0xFF, t = s & 0xFF;
  if (lead == 0) return kana(t) ? (SS2 << 8) | t : t;
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) || !sjtrail(t)) {
    debug(F101, "sj_to_eu bad sj", "", s);
    return 0xFFFF;
  }
  int j1 = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) << 1, j2;
  if (t < 0x9F) {
    j1--;
    j2 = t - (t >= 0x80 ? 0x20 : 0x1F);
  } else {
    j2 = t - 0x7E;
  }
  return ((j1 | 0x80) << 8) | (j2 | 0x80);
}

// ---- Writer ----
// The set being written is passed down by kj_euc_outset; the coders below
// read it from here.

static int kj_oset = FC_JEUC;       // file set being written
static int kj_ostate = ST_ROMAN;    // what the last character written was
static int kj_opend = 0;            // a lead byte or SS2 waits for its partner
static int kj_opbyte = 0;

int kj_outreset(void) {
  kj_ostate = ST_ROMAN;
  kj_opend = 0;
  return 0;
}

int kj_sbout(int c, unsigned char *s) {
  int n = 0;
  if (kj_oset == FC_JIS7) {
    if (kj_ostate == ST_KANA) {
      s[n++] = SI;
    } else if (kj_ostate == ST_KANJI) {
      s[n++] = ESC; s[n++] = '('; s[n++] = 'J';
    }
  }
  s[n++] = (unsigned char)c;
  return n;
}

int kj_kanaout(int c, unsigned char *s) {
  int n = 0;
  switch (kj_oset) {
    case FC_JIS7:
      if (kj_ostate == ST_KANJI) {
        s[n++] = ESC; s[n++] = '('; s[n++] = 'J';
      }
      if (kj_ostate != ST_KANA) s[n++] = SO;
      s[n++] = (unsigned char)(c & 0x7F);
      break;
    case FC_JEUC:
    case FC_JDEC:   // DEC Kanji has no half-width katakana of its own
      s[n++] = SS2;
      s[n++] = (unsigned char)(c | 0x80);
      break;
    default:
      s[n++] = (unsigned char)(c | 0x80);
  }
  return n;
}

int kj_dbout(int pair, unsigned char *s) {
  int j1 = (pair >> 8) & 0x7F, j2 = pair & 0x7F, n = 0;
  switch (kj_oset) {
    case FC_SHJIS: {
      int sj = eu_to_sj(pair);
      s[n++] = (unsigned char)(sj >> 8);
      s[n++] = (unsigned char)sj;
      break;
    }
    case FC_JIS7:
      if (kj_ostate == ST_KANA) s[n++] = SI;
      if (kj_ostate != ST_KANJI) {
        s[n++] = ESC; s[n++] = '$'; s[n++] = 'B';
      }
      s[n++] = (unsigned char)j1;
      s[n++] = (unsigned char)j2;
      break;
    default:
      s[n++] = (unsigned char)(j1 | 0x80);
      s[n++] = (unsigned char)(j2 | 0x80);
  }
  return n;
}

static int kjwrite(const unsigned char *s, int n, int (*out)(char)) {
  for (int i = 0; i < n; i++)
    if (out((char)s[i]) < 0) return -1;
  return 0;
}

int kj_euc_outset(int c, int fcs, int (*out)(char)) {
  if (!out) return -1;
  kj_oset = fcs;
  c &= 0xFF;
  unsigned char s[8];
  int n, state;
  if (kj_opend) {
    kj_opend = 0;
    int ok = kj_opbyte == SS2 ? kana(c) : euc94(c);
    if (ok) {
      if (kj_opbyte == SS2) {
        n = kj_kanaout(c, s);
        state = ST_KANA;
      } else {
        n = kj_dbout((kj_opbyte << 8) | c, s);
        state = ST_KANJI;
      }
      if (kjwrite(s, n, out) < 0) return -1;
      kj_ostate = state;
      return 0;
    }
    // A broken pair: a question mark for it, then c on its own.
    n = kj_sbout('?', s);
    if (kjwrite(s, n, out) < 0) return -1;
    kj_ostate = ST_ROMAN;
  }
  if (c == SS2 || euc94(c)) {
    kj_opend = 1;
    kj_opbyte = c;
    return 0;
  }
  n = kj_sbout(c, s);
  if (kjwrite(s, n, out) < 0) return -1;
  kj_ostate = ST_ROMAN;
  return 0;
}

int kj_euc_out(int c, int (*out)(char)) { return kj_euc_outset(c, fcharset, out); }

// The shift back to Roman that a Roman character would get, without it; a
// pair still waiting for its partner is written as a question mark.
int kj_outendset(int fcs, int (*out)(char)) {
  if (!out) return -1;
  kj_oset = fcs;
  unsigned char s[8];
  if (kj_opend) {
    kj_opend = 0;
    int n = kj_sbout('?', s);
    if (kjwrite(s, n, out) < 0) return -1;
    kj_ostate = ST_ROMAN;
  }
  if (fcs != FC_JIS7) return 0;
  int n = kj_sbout('A', s);
  if (kjwrite(s, n - 1, out) < 0) return -1;
  kj_ostate = ST_ROMAN;
  return 0;
}

int kj_outend(int (*out)(char)) { return kj_outendset(fcharset, out); }

// ---- Readers ----
// One state for both readers: the JIS-7 shift, the EUC bytes made and not
// yet delivered, and a file byte read ahead and given back.

static int kj_istate = ST_ROMAN;
static int kj_ibuf[4];
static int kj_icnt = 0, kj_iidx = 0;
static int kj_iback = -1;           // file byte to read again, -1 none

int kj_inreset(void) {
  kj_istate = ST_ROMAN;
  kj_icnt = kj_iidx = 0;
  kj_iback = -1;
  return 0;
}

int kj_inreset2(void) { return kj_inreset(); }

static inline int kjread(int (*rd)(void)) {
  if (kj_iback >= 0) {
    int c = kj_iback;
    kj_iback = -1;
    return c;
  }
  return rd();
}

static inline void kjbuf(int c) {
  if (kj_icnt < (int)(sizeof kj_ibuf / sizeof kj_ibuf[0])) kj_ibuf[kj_icnt++] = c;
}

static inline int kjdeliver(void) {
  int c = kj_ibuf[kj_iidx++];
  if (kj_iidx >= kj_icnt) kj_icnt = kj_iidx = 0;
  return c;
}

// The next EUC byte of a JIS-7 file read through rd.
static int kj_jis7(int (*rd)(void)) {
  if (kj_iidx < kj_icnt) return kjdeliver();
  kj_icnt = kj_iidx = 0;
  while (kj_icnt == 0) {
    int c = kjread(rd);
    if (c < 0) return c;
    if (c >= 0x21 && c <= 0x7E) {
      if (kj_istate == ST_ROMAN) {
        kjbuf(c);
      } else if (kj_istate == ST_KANA) {
        kjbuf(SS2);
        kjbuf(c | 0x80);
      } else {
        int d = kjread(rd);
        if (d < 0) return d;
        if (d >= 0x21 && d <= 0x7E) {
          kjbuf(c | 0x80);
          kjbuf(d | 0x80);
        } else {             // half a character: "?", then d as it is
          kjbuf('?');
          kj_iback = d;
        }
      }
    } else if (c == SO) {
      kj_istate = ST_KANA;
    } else if (c == SI) {
      kj_istate = ST_ROMAN;
    } else if (c == ESC) {
      int d = kjread(rd);
      if (d < 0) return d;
      if (d == ESC) continue;
      if (d != '$' && d != '(') {
        kjbuf(ESC);
        kjbuf(d);
        continue;
      }
      int e = kjread(rd);
      if (e < 0) return e;
      if (d == '$' && (e == '@' || e == 'B')) {
        kj_istate = ST_KANJI;
      } else if (d == '(' && (e == 'B' || e == 'J')) {
        kj_istate = ST_ROMAN;
      } else {
        kjbuf(ESC);
        kjbuf(d);
        kjbuf(e);
      }
    } else {
      kjbuf(c);
    }
  }
  return kjdeliver();
}

// The next EUC byte of a Shift-JIS file read through rd.
static int kj_sjis(int (*rd)(void)) {
  if (kj_iidx < kj_icnt) return kjdeliver();
  kj_icnt = kj_iidx = 0;
  int c = kjread(rd);
  if (c < 0) return c;
  if (sjlead(c)) {
    int t = kjread(rd);
    if (t < 0) return t;
    if (!sjtrail(t)) {
      kj_iback = t;
      return '?';
    }
    int e = sj_to_eu((c << 8) | t);
    if (e == 0xFFFF) return '?';
    kjbuf(e & 0xFF);
    return (e >> 8) & 0xFF;
  }
  if (kana(c)) {
    kjbuf(c);
    return SS2;
  }
  if (c >= 0xFD) return '?';   // no Shift-JIS byte, and an EUC lead
  return c;
}

int kj_getcset(int fcs, int (*rd)(void)) {
  if (!rd) return -2;
  if (fcs == FC_SHJIS) return kj_sjis(rd);
  if (fcs == FC_JIS7) return kj_jis7(rd);
  return kjread(rd);
}

int kj_getc(int (*rd)(void)) { return kj_getcset(fcharset, rd); }

// The file-input buffer of channel 2.
static int kjfilebyte(void) {
  if (--fincnt < 0) return zinfill();
  return (unsigned char)*finptr++;
}

int kj_getc2(void) { return kj_jis7(kjfilebyte); }

// ---- Whole characters for the Unicode reader and writer ----

static int (*kjucsrd)(void);   // the byte source of kj_ucs2_in
static int kj_eback = -1;      // EUC byte to read again, -1 none

static int kjucsbyte(void) { return kj_getcset(FC_JIS7, kjucsrd); }

static inline int eucread(int jis7, int (*rd)(void)) {
  if (kj_eback >= 0) {
    int c = kj_eback;
    kj_eback = -1;
    return c;
  }
  return jis7 ? kjucsbyte() : kjread(rd);
}

int kj_ucs2_in(int fcs, int (*rd)(void)) {
  if (!rd) return -2;
  int jis7 = fcs == FC_JIS7;
  kjucsrd = rd;
  int a = eucread(jis7, rd);
  if (a < 0) return a;
  if (fcs == FC_SHJIS) {
    if (!sjlead(a)) return sjis_to_ucs2(a);
    int b = kjread(rd);
    if (b < 0) return 0xFFFD;
    if (!sjtrail(b)) {
      kj_iback = b;
      return 0xFFFD;
    }
    return sjis_to_ucs2((a << 8) | b);
  }
  if (a < 0x80) return a;
  if (a == SS2) {
    int b = eucread(jis7, rd);
    if (b < 0) return 0xFFFD;
    if (kana(b)) return b + 0xFEC0;
    if (b < 0xA1) kj_eback = b;
    return 0xFFFD;
  }
  if (a == SS3) {        // JIS X 0212: read over it
    for (int i = 0; i < 2; i++) {
      int b = eucread(jis7, rd);
      if (b < 0) break;
      if (!euc94(b)) {
        kj_eback = b;
        break;
      }
    }
    return 0xFFFD;
  }
  if (!euc94(a)) return a <= 0x9F ? a : 0xFFFD;   // C1 as it is
  int b = eucread(jis7, rd);
  if (b < 0) return 0xFFFD;
  if (!euc94(b)) {
    kj_eback = b;
    return 0xFFFD;
  }
  return sjis_to_ucs2(eu_to_sj((a << 8) | b));
}

int kj_ucs2_inreset(void) {
  kj_eback = -1;
  return kj_inreset2();
}

int kj_ucs2_out(int u, int fcs, int (*out)(char)) {
  if (!out) return -1;
  if (fcs == FC_SHJIS) {
    int sj = ucs2_to_sjis(u);
    if (sj == 0xFFFD) sj = '?';
    if (sj > 0xFF && out((char)(sj >> 8)) < 0) return -1;
    return out((char)sj) < 0 ? -1 : 0;
  }
  int e = '?';
  if (u >= 0 && u < 0x80) {
    e = u;
  } else {
    int sj = ucs2_to_sjis(u);
    if (sj > 0xFF && sj != 0xFFFD) {
      int x = sj_to_eu(sj);
      if (x != 0xFFFF) e = x;
    } else if (kana(sj)) {
      e = (SS2 << 8) | sj;
    } else if (sj >= 0x80 && sj <= 0x9F && sj != SS2 && sj != SS3) {
      e = sj;   // C1 controls
    }
  }
  if (e > 0xFF && kj_euc_outset(e >> 8, fcs, out) < 0) return -1;
  return kj_euc_outset(e & 0xFF, fcs, out);
}
