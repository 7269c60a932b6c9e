// Data decoding on receipt: undoes repeat counts, the 8th-bit prefix,
// locking shifts and the control prefix, converts text line ends and the
// character set, and hands the bytes to a sink (the received file, the
// screen, a memory buffer, the TRANSLATE output). bdecode is the fast path
// for binary files, straight into the file output buffer.
//
// A data field is never read past its length: a prefix left dangling at
// its end is dropped.
#include <cstring>

#include "charset/charset.h"
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "lib/bytescan.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

char *memptrout = nullptr;
char *memptrend = nullptr;
int querycap = 0;
char querybuf[QUERYBUFSIZ + 1];
char *querybufp = querybuf;
int querybufn = 0;

// Characters that a receiving translation put back (pushdec): the decoder
// writes them, translated, right after the character that made them.
static int pushed[4];
static int npushed = 0;

void pushdec(int c) {
  if (npushed < 4) pushed[npushed++] = c & 0xFF;
}

// ---- Sinks ----

int putfil(int c) {
  if (zchout(ZOFILE, c & filemask) < 0) {
    czseen = 1;
    debug(F101, "putfil zchout write error, setting czseen", "", 1);
    return -1;
  }
  return 0;
}

int putfil11(int c) {
  if (zchout(ZMISCF, c & filemask) < 0) {
    czseen = 1;
    debug(F101, "putfil11 zchout write error, setting czseen", "", 1);
    return -1;
  }
  return 0;
}

int putfilx(int c) { return putfil(c); }

int putscrmid = 0;

int putscr(int c) {
  if (querycap) {
    if (querybufn < QUERYBUFSIZ) {
      querybuf[querybufn++] = (char)c;
      querybuf[querybufn] = 0;
      querybufp = querybuf + querybufn;
    }
    if (cmdsource() != 0) return 0;
  }
  conputc(c);
  putscrmid = c != '\n';
  return 0;
}

int putmem(int c) {
  if (!memptrout) return -1;
  char *end = memptrend;
  if (!end && srvcmd && memptrout >= srvcmd && memptrout < srvcmd + srvcmdlen) end = srvcmd + srvcmdlen - 1;
  if (end && memptrout >= end) return -1;  // full: the rest is dropped
  *memptrout++ = (char)c;
  *memptrout = 0;
  return 0;
}

// ---- The file output buffer ----

static inline void crcbyte(int c) {
  unsigned q = (crc16 ^ (unsigned)c) & 0xFF;
  crc16 = ((crc16 >> 8) ^ crcta[(q >> 4) & 15] ^ crctb[q & 15]) & 0xFFFF;
}

static inline int keepcrc(void) { return crcflg && !xflg && !remfile; }

// Stores one byte in the file output buffer, writing it out when full.
static inline int zbufput(int c) {
  if (!zoutbuffer && zbufinit() < 0) return -1;
  if (zoutcnt >= zobufsize || zobufptr < zoutbuffer || zobufptr >= zoutbuffer + zobufsize) {
    if (zoutdump() < 0) return -1;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
  }
  *zobufptr++ = (char)c;
  zoutcnt++;
  if (zoutcnt >= zobufsize) {
    if (zoutdump() < 0) return -1;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
  }
  return 0;
}

// ---- The Unicode path ----

static int xp_first = -1;      // first byte of a UCS-2 pair or EUC pair, -1 none
static int xp_started = 0;     // a character has been written since the reset
static int (*xp_fn)(int);      // the sink of the Japanese coder

static int xpout(int c, int (*fn)(int)) {
  c &= 0xFF;
  int x;
  if (fn == putfil) x = zbufput(c);
  else x = fn ? fn(c) : 0;
  if (x < 0) return -1;
  ffc++;
  if (keepcrc()) crcbyte(c);
  return 1;
}

static int xpkj(char c) { return xpout((unsigned char)c, xp_fn) < 0 ? -1 : 0; }

static int xpstr(const unsigned char *b, int n, int (*fn)(int)) {
  for (int i = 0; i < n; i++)
    if (xpout(b[i], fn) < 0) return -1;
  return n;
}

static inline int japanese(int fcs) {
  return fcs == FC_JIS7 || fcs == FC_JDEC || fcs == FC_SHJIS || fcs == FC_JEUC;
}

// Writes the character u into the file set fcs.
static int xpchar(int u, int fcs, int (*fn)(int)) {
  unsigned char b[8];
  int n = 0;
  if (fcs == FC_UCS2) {
    int le = (ucs2order < 0 ? (byteorder ? 1 : 0) : ucs2order) == 1;
    if ((!xp_started || ffc == 0) && ucs2bom) {
      if (le) { b[n++] = 0xFF; b[n++] = 0xFE; }
      else { b[n++] = 0xFE; b[n++] = 0xFF; }
    }
    if (le) { b[n++] = (unsigned char)u; b[n++] = (unsigned char)(u >> 8); }
    else { b[n++] = (unsigned char)(u >> 8); b[n++] = (unsigned char)u; }
  } else if (fcs == FC_UTF8) {
    char *p = nullptr;
    int k = ucs2_to_utf8((uint16_t)u, &p);
    if (k < 1 || !p) b[n++] = '?';
    else for (int j = 0; j < k && j < 3; j++) b[n++] = (unsigned char)p[j];
  } else if (u == 0x2028 || u == 0x2029) {
    if (japanese(fcs)) {   // a line end leaves any shift first
      xp_fn = fn;
      if (kj_outendset(fcs, xpkj) < 0) return -1;
    }
    if (feol) b[n++] = (unsigned char)feol;
    else { b[n++] = 13; b[n++] = 10; }
  } else if (japanese(fcs)) {
    xp_fn = fn;
    xp_started = 1;
    return kj_ucs2_out(u, fcs, xpkj);
  } else {
    int x = xuf ? xuf(u) : (u < 256 ? u : -1);
    b[n++] = (unsigned char)(x < 0 ? '?' : x);
  }
  xp_started = 1;
  return xpstr(b, n, fn);
}

int xpnbyte(int c, int tcs, int fcs, int (*fn)(int)) {
  if (c == -1 && tcs == 0 && fcs == 0) {
    xp_first = -1;
    xp_started = 0;
    utf8_reset();
    kj_outreset();
    return 0;
  }
  c &= 0xFF;
  int u, err = 0;
  if (tcs == TC_UTF8) {
    uint16_t *out = nullptr;
    int r = utf8_to_ucs2(c, &out);
    if (r > 0) return 0;
    if (r == UTF8_BROKEN) {   // the broken sequence, then this character
      err = 1;
      u = *out;
    } else {
      u = r < 0 ? 0xFFFD : *out;
    }
  } else if (tcs == TC_UCS2) {
    if (xp_first < 0) {
      xp_first = c;
      return 0;
    }
    u = (xp_first << 8) | c;
    xp_first = -1;
  } else if (tcs == TC_JEUC) {
    if (xp_first < 0 && (c == 142 || (c >= 0xA1 && c <= 0xFE))) {
      xp_first = c;
      return 0;
    }
    if (xp_first >= 0) {
      int f = xp_first;
      xp_first = -1;
      if (f == 142) u = (c >= 0xA1 && c <= 0xDF) ? c + 0xFEC0 : 0xFFFD;
      else if (c >= 0xA1 && c <= 0xFE) u = sjis_to_ucs2(eu_to_sj((f << 8) | c));
      else u = 0xFFFD;
    } else {
      u = c;
    }
  } else {
    // As on the way out: a 7-bit transfer set's function reads every byte,
    // a larger set's only those from 0x80.
    int small = (unsigned)tcs < (unsigned)MAXTCSETS && xfersets[tcs].size <= 128;
    u = (xtu && (small || c >= 0x80)) ? xtu(c) : c;
    if (u < 0) u = 0xFFFD;
  }
  if (err && xpnchar(0xFFFD, fcs, fn) < 0) return -1;
  return xpnchar(u, fcs, fn);
}

int xpnchar(int u, int fcs, int (*fn)(int)) {
  if (feol) {
    if (u == 13) return 0;
    if (u == 10) u = (unsigned char)feol;
  }
  return xpchar(u, fcs, fn);
}

int xpnend(int tcs, int fcs, int (*fn)(int)) {
  if (tcs == TC_UTF8 && utf8_end() && xpchar(0xFFFD, fcs, fn) < 0) return -1;
  if (tcs == TC_UCS2 && xp_first >= 0) {
    xp_first = -1;
    if (xpchar(0xFFFD, fcs, fn) < 0) return -1;
  }
  if (fcs == FC_JIS7) {
    xp_fn = fn;
    if (kj_outendset(fcs, xpkj) < 0) return -1;
  }
  return 0;
}

// ---- The byte table ----
// Between byte sets, and from a byte transfer set into a UTF-8 file, each
// decoded byte gives the same file bytes wherever it stands (through rxfn
// and what it puts back, or through UCS-2): the table of the 256 is made
// on the first data with settings other than the last table's, and read in
// place of the per-character path.
static bytemap decmap;
static int decmapw = 1;  // the longest entry
static intptr_t decmapkey[9];
static int decmapkeyok = 0;

// Byte c through rxfn, as decode passes it and then what the translation
// puts back.
static int decbyteone(int c, int (*put)(int)) {
  npushed = 0;
  xlputback = pushdec;
  int x = rxfn(c) & 0xFF;
  for (;;) {
    put(x);
    if (!npushed) break;
    x = rxfn(pushed[--npushed]) & 0xFF;
  }
  return 0;
}

// Byte c through UCS-2, as xpnbyte writes it.
static int decunione(int c, int (*put)(int)) { return xpnbyte(c, tcharset, fcharset, put) < 0 ? -1 : 0; }

// The table for this data, or NULL when it goes through the per-character
// path: unicode or bytexl tells which translation decode applies.
static const bytemap *decmapfor(int unicode, int bytexl) {
  if (!bytemaps || calibrate || (!unicode && !bytexl)) return nullptr;
  if (unicode && (tcharset == TC_UTF8 || tcharset == TC_UCS2 || tcharset == TC_JEUC || fcharset == FC_UCS2 ||
                  japanese(fcharset)))
    return nullptr;
  const intptr_t key[9] = {unicode, tcharset, fcharset, language, filemask, (unsigned char)feol,
                           (intptr_t)rxfn, (intptr_t)xtu, (intptr_t)xuf};
  if (decmapkeyok && !memcmp(key, decmapkey, sizeof key)) return &decmap;
  decmapkeyok = 0;
  // Tabling writes nothing: what the writer counts and keeps is put back.
  long svffc = ffc;
  unsigned svcrc = crc16;
  int svstarted = xp_started;
  bool ok = bytemapbuild(&decmap, unicode ? decunione : decbyteone, unicode ? 0xFF : filemask);
  ffc = svffc;
  crc16 = svcrc;
  xp_started = svstarted;
  npushed = 0;
  if (!ok) return nullptr;
  decmapw = 1;
  for (int b = 0; b < 256; b++)
    if (decmap.len[b] > decmapw) decmapw = decmap.len[b];
  memcpy(decmapkey, key, sizeof key);
  decmapkeyok = 1;
  return &decmap;
}

// ---- decode ----

static int fastdecode(const unsigned char *p, const unsigned char *end, int text, const bytemap *map);

static int kjout(char c) { return zbufput((unsigned char)c) < 0 ? -1 : 0; }

int decstart(void) {
  xpnbyte(-1, 0, 0, nullptr);
  return kj_outreset();
}

int decfinish(void) {
  if (binary) return 0;
  if (xlatype == XLA_UNICODE) return xpnend(tcharset, fcharset, putfil);
  if (xlatype == XLA_JAPAN && tcharset == TC_JEUC && fcharset != FC_JEUC) return kj_outend(kjout);
  return 0;
}

// Writes one decoded (and translated) byte to the sink; -1 on a failure.
static inline int decput(int c, int (*fn)(int), int unicode, int japan, int crcnow) {
  if (fn != putfil) {
    if (calibrate) {
      ffc++;
      return 0;
    }
    return (fn && fn(c & filemask) < 0) ? -1 : 0;
  }
  if (calibrate) {
    ffc++;
    return 0;
  }
  if (unicode) return xpnbyte(c, tcharset, fcharset, fn) < 0 ? -1 : 0;
  if (japan) {
    if (kj_euc_out(c, kjout) < 0) {
      debug(F101, "decode write errno", "", 0);
      return -1;
    }
    ffc++;
    if (crcnow) crcbyte(c);
    return 0;
  }
  int b = c & filemask;
  if (zbufput(b) < 0) {
    debug(F101, "decode write errno", "", 0);
    return -1;
  }
  ffc++;
  if (crcnow) crcbyte(b);
  return 0;
}

int decode(char *s, int (*fn)(int), int xlate) {
  if (fn == putfil && (cxseen || czseen || discard)) return 0;
  if (!s) return 0;
  const unsigned char *p = (const unsigned char *)s;
  int len = rcvdatalen >= 0 ? rcvdatalen : (int)strlen(s);
  const unsigned char *end = p + len;
  const int text = !binary;
  const int unicode = text && xlatype == XLA_UNICODE && fn == putfil;
  const int japan = text && tcharset == TC_JEUC && fcharset != FC_JEUC && xlate &&
                    xlatype == XLA_JAPAN && fn == putfil;
  const int bytexl = text && xlate && xlatype == XLA_BYTE && rxfn;
  const int crcnow = keepcrc();
  if (fn == putfil && !lscapu && !calibrate && !npushed &&
      (binary || (!unicode && !japan && !bytexl && tcharset != TC_UCS2)))
    return fastdecode(p, end, text, nullptr);
  const bytemap *map = fn == putfil && !npushed ? decmapfor(unicode, bytexl) : nullptr;
  if (map && !lscapu) return fastdecode(p, end, text, map);
#define NEXT(v)                               \
  do {                                        \
    if (p < end) (v) = *p++;                  \
    else goto done;                           \
  } while (0)
  for (;;) {
    int c, count = 1;
    NEXT(c);
    if (rptflg && c == rptq) {
      int n;
      NEXT(n);
      count = unchar(n);
      rptsaved += count;
      NEXT(c);
    }
    int b8 = lsshifted ? 0x80 : 0;
    int marked = 0;
    if (ebqflg && c == ebq) {
      NEXT(c);
      b8 ^= 0x80;
      marked = 1;
    }
    int prefixed = 0;
    if (c == ctlq) {
      NEXT(c);
      if ((c & 0x7F) >= 63 && (c & 0x7F) <= 95) {
        c = ctl(c);
        ccprefixed++;
        prefixed = 1;
      }
    }
    int c7 = c & 0x7F;
    if (!prefixed && (c7 < 32 || c7 == 127)) ccunprefixed++;
    if (lscapu) {
      if (lsquote || (marked && lsshifted)) {
        lsquote = 0;
      } else if (c7 == 16 && (c & 0x80) == 0) {
        lsquote = 1;
        continue;
      } else if (c7 == 14 && (c & 0x80) == 0) {
        lsshifted = 1;
        continue;
      } else if (c7 == 15 && (c & 0x80) == 0) {
        lsshifted = 0;
        continue;
      }
      c = c7 | b8;
    } else if (b8) {
      c = (marked ? c7 : c) | 0x80;
    } else if (marked) {
      c = c7;
    }
    if (count == 0) count = 1;
    if (text && tcharset != TC_UCS2 && feol) {
      if (c == 13) continue;
      if (c == 10) c = (unsigned char)feol;
    }
    if (map) {
      const unsigned char *e = map->out[c];
      int n = map->len[c];
      for (int k = 0; k < count; k++) {
        for (int j = 0; j < n; j++) {
          if (zbufput(e[j]) < 0) {
            debug(F101, "decode write errno", "", 0);
            return -1;
          }
          ffc++;
          if (crcnow) crcbyte(e[j]);
        }
      }
      continue;
    }
    for (int k = 0; k < count; k++) {
      int x = c;
      if (bytexl) {
        xlputback = pushdec;
        x = rxfn(c) & 0xFF;
      }
      // A character that the translation wrote as two is written whole for
      // each repetition: its second half, put back, follows at once and is
      // translated in its turn.
      for (;;) {
        if (decput(x, fn, unicode, japan, crcnow) < 0) return -1;
        if (!npushed) break;
        x = pushed[--npushed];
        if (bytexl) x = rxfn(x) & 0xFF;
      }
    }
  }
done:
#undef NEXT
  npushed = 0;
  return 0;
}

// The path into the file output buffer without locking shifts: repeat
// counts, the 8th-bit and control prefixes, for text the line ends (CR
// dropped, LF stored as feol), and with MAP the translation through the
// byte table. The count and the file CRC are taken over each stretch of
// the buffer at once.

// special[b]: b starts a prefixed form or is a line end to convert; every
// other byte is stored as it is. Built again only when the settings it
// follows change.
static unsigned char special[256];
static int specialkey[4] = {-2, -2, -2, -2};

static void setspecial(int lines, int rq, int cq, int eb) {
  const int key[4] = {lines, rq, cq, eb};
  if (!memcmp(key, specialkey, sizeof key)) return;
  memcpy(specialkey, key, sizeof key);
  memset(special, 0, sizeof special);
  if (lines) special[13] = special[10] = 1;
  if (rq >= 0) special[rq] = 1;
  special[cq & 0xFF] = 1;
  if (eb >= 0) special[eb] = 1;
}

static inline int isctlbyte(int b) { return ((b + 1) & 0x7F) < 33; }

// Writes out the full buffer that ends at o, after flush counted what was
// stored since seg; o and seg start the emptied buffer. -1 on a failure.
template <class F>
static inline int bufout(char *&o, char *&seg, F &flush) {
  flush();
  zobufptr = o;
  zoutcnt = zobufsize;
  if (zoutdump() < 0) {
    debug(F101, "bdecode write error - errno", "", 0);
    return -1;
  }
  seg = zobufptr = o = zoutbuffer;
  zoutcnt = 0;
  return 0;
}

template <bool LINES, bool MAP>
static int fastdecode_t(const unsigned char *p, const unsigned char *end, const bytemap *map) {
  const int rpt = rptflg, rq = rptq & 0xFF, cq = ctlq & 0xFF, eb = ebqflg ? ebq & 0xFF : -1;
  const int lf = LINES ? 10 : -1, cr = LINES ? 13 : -1;
  const int eolc = (unsigned char)feol;
  const int mask = filemask & 0xFF;
  const int crc = keepcrc();
  setspecial(LINES, rpt ? rq : -1, cq, eb);
  // The bytes the plain-stretch scan stops at; an unused one repeats cq.
  const xbvec kcq = xbv_splat(cq), krq = xbv_splat(rpt ? rq : cq), keb = xbv_splat(eb >= 0 ? eb : cq);
  const xbvec kcr = xbv_splat(13), klf = xbv_splat(10);
  const xbvec vmask = xbv_splat(mask);
  // A control prefix that is neither the repeat nor the 8th-bit prefix
  // always starts a two-byte form, decoded in the scan itself.
  const bool cqform = cq != (rpt ? rq : -1) && cq != eb;
  char *o = zobufptr;
  char *oend = zoutbuffer + zobufsize;
  char *seg = o;
  long ccp = 0, ccu = 0, rs = 0;
  xbvec ctlsum = {};  // control characters of whole blocks, per lane
  int nsum = 0;       // blocks added to ctlsum (a lane holds at most 255)
  auto flush = [&]() {
    long n = o - seg;
    ffc += n;
    if (crc && n > 0) crc16 = crc3upd(crc16, seg, n);
  };
  int status = 0;
  while (p < end) {
    if (MAP) {
      // The plain stretch a byte at a time through the table, as far as
      // the room allows for the longest entry and a whole entry stored at
      // once (and one byte kept, as below).
      long n = end - p, fit = (oend - o - 1 - BYTEMAPW) / decmapw;
      const unsigned char *lim = p + (n < fit ? n : fit > 0 ? fit : 0);
      while (p < lim && !special[*p]) {
        int b = *p++;
        ccu += isctlbyte(b);
        o = (char *)bytemapput(map, b, (unsigned char *)o);
      }
      goto form;
    }
    {
    // The plain stretch up to the next special byte, 16 bytes at a time:
    // each block is stored whole (the room allows it) and the output
    // advanced only over the lanes before the first special one. One byte
    // of room is kept, so that the buffer is filled and written out below.
    long n = end - p, room = oend - o - 1;
    const unsigned char *lim = p + (n < room ? n : room);
    while (lim - p >= XBVLEN) {
      if (nsum == 255) {
        ccu += xbv_sum(ctlsum);
        ctlsum = xbvec{};
        nsum = 0;
      }
      nsum++;
      xbvec v = xbv_load(p);
      xbvec sp = xbv_eq(v, kcq) | xbv_eq(v, krq) | xbv_eq(v, keb);
      if (LINES) sp |= xbv_eq(v, kcr) | xbv_eq(v, klf);
      xbvec cc = xbv_ctl(v);
      xbv_store(o, v & vmask);
      if (xbv_any(sp)) {
        int i = xbv_first(sp);
        ctlsum -= cc & xbv_below(i);
        p += i;
        o += i;
        if (cqform && *p == cq && end - p >= 2) {
          // Input advances faster than output here: the room still holds.
          int c = p[1];
          p += 2;
          int t = (unsigned)((c & 0x7F) - 63) <= 32;
          c ^= t << 6;
          ccp += t;
          if (LINES) {
            if (c == cr) continue;
            if (c == lf) c = eolc;
          }
          *o++ = (char)(c & mask);
          continue;
        }
        lim = p;
        break;
      }
      ctlsum -= cc;
      p += XBVLEN;
      o += XBVLEN;
    }
    while (p < lim && !special[*p]) {
      ccu += isctlbyte(*p);
      *o++ = (char)(*p++ & mask);
    }
    }
  form:
    if (p >= end) break;
    // A prefixed form, or a byte the stretch left for want of room.
    int c = *p++;
    int count = 1;
    if (rpt && c == rq) {
      if (end - p < 2) break;
      count = unchar(*p++);
      rs += count;
      c = *p++;
      if (count == 0) count = 1;
    }
    int hi = 0;
    if (c == eb) {
      if (p >= end) break;
      c = *p++;
      hi = 0x80;
    }
    if (c == cq) {
      if (p >= end) break;
      c = *p++;
      int t = (unsigned)((c & 0x7F) - 63) <= 32;  // '?' to '_' stand for controls
      c ^= t << 6;
      ccp += t;
    } else {
      ccu += isctlbyte(c);
    }
    if (hi) c = (c & 0x7F) | 0x80;
    if (LINES) {
      if (c == cr) continue;
      if (c == lf) c = eolc;
    }
    if (MAP) {
      const unsigned char *e = map->out[c];
      const int k = map->len[c];
      if (oend - o > (long)count * k) {
        for (int i = 0; i < count; i++, o += k) memcpy(o, e, (size_t)k);
        continue;
      }
      for (int i = 0; i < count && status == 0; i++)
        for (int j = 0; j < k; j++) {
          *o++ = (char)e[j];
          if (o >= oend && bufout(o, seg, flush) < 0) {
            status = -1;
            break;
          }
        }
      if (status < 0) break;
      continue;
    }
    c &= mask;
    if (oend - o > count) {
      if (count == 1) *o++ = (char)c;
      else {
        memset(o, c, (size_t)count);
        o += count;
      }
      continue;
    }
    while (count-- > 0) {
      *o++ = (char)c;
      if (o >= oend && bufout(o, seg, flush) < 0) {
        status = -1;
        break;
      }
    }
    if (status < 0) break;
  }
  if (status < 0) {
    seg = o = zobufptr = zoutbuffer;
    zoutcnt = 0;
  } else {
    flush();
    zobufptr = o;
    zoutcnt = (int)(o - zoutbuffer);
  }
  ccprefixed += ccp;
  ccunprefixed += ccu + xbv_sum(ctlsum);
  rptsaved += rs;
  return status;
}

static int fastdecode(const unsigned char *p, const unsigned char *end, int text, const bytemap *map) {
  if (!zoutbuffer && zbufinit() < 0) return -1;
  if (zoutcnt >= zobufsize || zobufptr < zoutbuffer || zobufptr >= zoutbuffer + zobufsize) {
    if (zoutdump() < 0) return -1;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
  }
  if (map) return text && feol ? fastdecode_t<true, true>(p, end, map) : fastdecode_t<false, true>(p, end, map);
  return text && feol ? fastdecode_t<true, false>(p, end, nullptr) : fastdecode_t<false, false>(p, end, nullptr);
}

int bdecode(char *s, int (*fn)(int)) {
  if (!binary || parity || fn != putfil || lscapu || ebqflg || calibrate)
    return decode(s, fn, 1);
  if (cxseen || czseen || discard) return 0;
  if (!s) return 0;
  const unsigned char *p = (const unsigned char *)s;
  return fastdecode(p, p + (rcvdatalen >= 0 ? rcvdatalen : (int)strlen(s)), 0, nullptr);
}
