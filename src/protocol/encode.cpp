// Data encoding for sending: fills the data field of the next packet from
// the current source (a string, a function, a script array or the file),
// with text line ends, character-set translation, control and 8th-bit
// prefixes, locking shifts and repeat counts.
//
// Without locking shifts the encoded form of a byte depends only on the
// settings in force, so it is looked up in a table rebuilt when they
// change; the file paths are a tight loop over the file buffer that copies
// stretches of bytes needing no encoding 16 or 32 at a time where the
// processor can test them so (x86-64 with SSSE3, AVX2).
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define XB_BLOCKSCAN 1
#endif

#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int pktfirst = 1;
int rt = -1;
char leftover[32];
int nleft = 0;
static long nleftsrc = 0;  // file characters the carried encoding stands for
int lsshifted = 0, lsquote = 0;
int rptcount = 0;
int uflag = 0;
int memstr = 0;
const char *memptr = nullptr;
int funcstr = 0;
int (*funcptr)(void) = nullptr;
int sendarrayn = 0;
int sendarrayi = 0;

// Pseudo-random bytes for calibration transfers (a fixed permutation-like
// sequence; any receiver can reproduce it).
static constexpr unsigned char calibbyte(int i) {
  unsigned x = (unsigned)i * 2654435761u + 0x9E3779B9u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (unsigned char)x;
}
#define C4(i) calibbyte(i), calibbyte(i + 1), calibbyte(i + 2), calibbyte(i + 3)
#define C16(i) C4(i), C4(i + 4), C4(i + 8), C4(i + 12)
#define C64(i) C16(i), C16(i + 16), C16(i + 32), C16(i + 48)
const unsigned char calibtab[256] = {C64(0), C64(64), C64(128), C64(192)};
#undef C4
#undef C16
#undef C64

// ---- The encoding table ----

// A set of byte values in the form the block scan tests sixteen bytes at a
// time: for low nibble l, bit h of lo[l] is value h*16+l (h < 8) and bit h
// of hi[l] is value (h+8)*16+l.
struct byteset_t {
  unsigned char lo[16], hi[16];
};

struct enctab_t {
  unsigned char len[256];
  unsigned char code[256][4];
  unsigned char cp[256];    // 1: a control character sent prefixed
  unsigned char cu[256];    // 1: a control character sent as it is
  // The settings it was built for.
  int kctlq, kebq, kebqflg, krptq, krptflg;
  short kprefix[256];
  int valid;
  // plain[b]: b goes out as itself (a control character counted as such)
  // and is no line end; built for the line end plaineol (-1 none).
  unsigned char plain[256];
  int plaineol;
  int plainvalid;
  byteset_t stopset;  // the values that are not plain
};
static enctab_t et;

static void setadd(byteset_t &s, int b) {
  int h = b >> 4, l = b & 15;
  if (h < 8) s.lo[l] |= (unsigned char)(1 << h);
  else s.hi[l] |= (unsigned char)(1 << (h - 8));
}

static void mkenctab(void) {
  if (et.valid && et.kctlq == myctlq && et.kebq == ebq && et.kebqflg == ebqflg && et.krptq == rptq &&
      et.krptflg == rptflg && !memcmp(et.kprefix, prefixtab, sizeof et.kprefix))
    return;
  for (int b = 0; b < 256; b++) {
    int c = b, n = 0;
    unsigned char *o = et.code[b];
    if (ebqflg && (c & 0x80)) {
      o[n++] = (unsigned char)ebq;
      c &= 0x7F;
    }
    int c7 = c & 0x7F;
    int isctl = c7 < 32 || c7 == 127;
    et.cp[b] = et.cu[b] = 0;
    if (prefixtab[c]) {
      o[n++] = (unsigned char)myctlq;
      o[n++] = (unsigned char)ctl(c);
      if (isctl) et.cp[b] = 1;
    } else {
      if (isctl) et.cu[b] = 1;
      if (c7 == myctlq || (rptflg && c7 == rptq) || (ebqflg && c7 == ebq)) o[n++] = (unsigned char)myctlq;
      o[n++] = (unsigned char)c;
    }
    et.len[b] = (unsigned char)n;
  }
  et.kctlq = myctlq;
  et.kebq = ebq;
  et.kebqflg = ebqflg;
  et.krptq = rptq;
  et.krptflg = rptflg;
  memcpy(et.kprefix, prefixtab, sizeof et.kprefix);
  et.valid = 1;
  et.plainvalid = 0;
}

// The plain table for line end eolc, and its sets (after mkenctab).
static void mkplain(int eolc) {
  if (et.plainvalid && et.plaineol == eolc) return;
  memset(&et.stopset, 0, sizeof et.stopset);
  for (int b = 0; b < 256; b++) {
    et.plain[b] = et.len[b] == 1 && b != eolc;
    if (!et.plain[b]) setadd(et.stopset, b);
  }
  et.plaineol = eolc;
  et.plainvalid = 1;
}

int maxdata(void) {
  if (spsiz < 0) spsiz = 90;
  int a = spsiz - 5;
  if (spsiz >= 98 && spsiz <= 100) a = 92;
  if (a > 92 && !lpcapu) a = 92;
  int r = a - bctl;
  if (a > 92) r -= 3;
  if (r < 0) r = 10;
  return r;
}

// ---- Sources ----

int memchar(void) {
  if (!memptr || !*memptr) return -1;
  return (unsigned char)*memptr++;
}

// The array source: sendarray holds sendarrayn elements, or, when that
// count is 0, elements up to a NULL one.
static const char *garp = nullptr;
static int gareol = 0;

static void gnarrayreset(void) {
  garp = nullptr;
  gareol = 0;
  sendarrayi = 0;
}

int gnarray(void) {
  const char *&p = garp;
  int &eolpend = gareol;
  for (;;) {
    if (eolpend) {
      int c = eolpend == 2 ? 13 : 10;
      eolpend = (eolpend == 2) ? 1 : 0;
      return c;
    }
    if (p && *p) return (unsigned char)*p++;
    if (p) {  // end of an element
      p = nullptr;
      if (!binary) {
        if (feol) return (unsigned char)feol;
        eolpend = 1;
        return 13;
      }
    }
    if (!sendarray || (sendarrayn > 0 && sendarrayi >= sendarrayn) ||
        (sendarrayn <= 0 && !sendarray[sendarrayi])) {
      p = nullptr;
      return -1;
    }
    p = sendarray[sendarrayi++];
    if (!p) p = "";
    if (!*p) {  // an empty element is still a line
      p = "";
      if (!binary) {
        p = nullptr;
        if (feol) return (unsigned char)feol;
        eolpend = 1;
        return 13;
      }
    }
  }
}

// Next byte of the file input buffer: the byte, -1 end, -2 error, -3 none yet.
static inline int filebyte(void) {
  if (--fincnt < 0) return zinfill();
  return (unsigned char)*finptr++;
}

// Next byte from the function, array or file source.
static inline int srcbyte(void) {
  if (funcstr) return funcptr ? funcptr() : -1;
  if (sendarray) return gnarray();
  return filebyte();
}

int samehibit(int bit) {
  if (fincnt < 3 || !finptr) return 1;
  const unsigned char *p = (const unsigned char *)finptr;
  if ((p[-1] & 0x80) != bit) return 0;
  for (int i = 0; i < 3; i++)
    if ((p[i] & 0x80) != bit) return 0;
  return 1;
}

// ---- The Unicode path ----

static unsigned char xgbuf[16];
static int xgn = 0, xgpos = 0;
static int xgfirst = 1, xgswap = 0;
static const unsigned char *mapout = nullptr;  // bytes of a table entry still to come
static int mapleft = 0;

static void xgreset(void) {
  xgn = xgpos = 0;
  mapleft = 0;
  xgfirst = 1;
  xgswap = 0;
  utf8_reset();
  kj_ucs2_inreset();
}

void xgnreset(void) { xgreset(); }

static inline void countbyte(int c) {
  ffc++;
  if (crcflg && what == W_SEND) {
    unsigned q = (crc16 ^ (unsigned)c) & 0xFF;
    crc16 = ((crc16 >> 8) ^ crcta[(q >> 4) & 15] ^ crctb[q & 15]) & 0xFFFF;
  }
}

// The next source byte, counted.
static int srccounted(void) {
  int a = srcbyte();
  if (a >= 0) countbyte(a);
  return a;
}

// Appends character u in the delivered set tfs to xgbuf at n; the new n.
static int xgput(int u, int tfs, int n) {
  if (u == 0x2028 || u == 0x2029 || (feol && u == (unsigned char)feol)) {
    if (tfs == FC_UCS2) {
      xgbuf[n++] = 0; xgbuf[n++] = 13; xgbuf[n++] = 0; xgbuf[n++] = 10;
    } else {
      xgbuf[n++] = 13; xgbuf[n++] = 10;
    }
  } else if (tfs == FC_UCS2) {
    xgbuf[n++] = (unsigned char)(u >> 8);
    xgbuf[n++] = (unsigned char)u;
  } else if (tfs == FC_UTF8) {
    char *p = nullptr;
    int k = ucs2_to_utf8((uint16_t)u, &p);
    if (k < 1 || !p) { xgbuf[n++] = '?'; }
    else for (int i = 0; i < k && i < 3; i++) xgbuf[n++] = (unsigned char)p[i];
  } else if (tfs == FC_JEUC) {
    int sj = u < 0x80 ? u : ucs2_to_sjis(u);
    int e = '?';
    if (sj > 0xFF && sj != 0xFFFD) e = sj_to_eu(sj);
    else if (sj >= 0xA1 && sj <= 0xDF) e = 0x8E00 | sj;
    else if (sj < 0x80 && sj == u) e = sj;
    if (e == 0xFFFF || e < 0) e = '?';
    if (e > 0xFF) { xgbuf[n++] = (unsigned char)(e >> 8); xgbuf[n++] = (unsigned char)e; }
    else xgbuf[n++] = (unsigned char)e;
  } else {
    int c = xut ? xut(u) : (u < 256 ? u : -1);
    xgbuf[n++] = (unsigned char)(c < 0 ? '?' : c);
  }
  return n;
}

int xgnchar(int fcs, int *broken) {
  int u, err = 0;
  if (fcs == FC_UCS2) {
    for (;;) {
      int a = srcbyte();
      if (a < 0) return a == -1 ? -1 : -2;
      countbyte(a);
      int b = srcbyte();
      if (b == -1) {           // half a character at the end
        u = 0xFFFD;
        break;
      }
      if (b < 0) return -2;
      countbyte(b);
      u = (a << 8) | b;
      if (xgfirst) {
        xgfirst = 0;
        if (u == 0xFEFF) continue;
        if (u == 0xFFFE) {
          xgswap = 1;
          continue;
        }
        // No mark: the file is in the byte order set for UCS-2 files
        // (this computer's when none is set); pairs are read big-endian.
        int order = ucs2order < 0 ? (byteorder ? 1 : 0) : ucs2order;
        xgswap = order == 1;
      }
      if (xgswap) u = ((u & 0xFF) << 8) | (u >> 8);
      break;
    }
  } else if (fcs == FC_UTF8) {
    uint16_t *out = nullptr;
    for (;;) {
      int a = srcbyte();
      if (a < 0) {
        if (a == -1 && utf8_end()) {   // a sequence open at the end
          u = 0xFFFD;
          break;
        }
        return a == -1 ? -1 : -2;
      }
      countbyte(a);
      int r = utf8_to_ucs2(a, &out);
      if (r > 0) continue;
      if (r == UTF8_BROKEN) {   // the broken sequence, then this character
        err = 1;
        u = *out;
      } else {                  // broken by a new lead byte: that goes on
        u = r < 0 ? 0xFFFD : *out;
      }
      break;
    }
  } else if (fcs == FC_JIS7 || fcs == FC_SHJIS || fcs == FC_JEUC || fcs == FC_JDEC) {
    u = kj_ucs2_in(fcs, srccounted);
    if (u < 0) return u == -1 ? -1 : -2;
  } else {
    int a = srcbyte();
    if (a < 0) return a == -1 ? -1 : -2;
    countbyte(a);
    u = xgnbytechar(fcs, a);
  }
  if (broken) *broken = err;
  return u;
}

int xgnbytechar(int fcs, int a) {
  // A 7-bit set's function reads all its bytes; a larger set keeps its
  // lower half as ASCII and has only the bytes from 0x80 read.
  int small = (unsigned)fcs < (unsigned)MAXFCSETS && filesets[fcs].size <= 128;
  int u = (xfu && (small || a >= 0x80)) ? xfu(a) : a;
  return u < 0 ? '?' : u;
}

int xgnbyte(int tfs, int fcs) {
  if (xgpos < xgn) return xgbuf[xgpos++];
  xgn = xgpos = 0;
  int err = 0;
  int u = xgnchar(fcs, &err);
  if (u < 0) return u;
  int n = 0;
  if (err) n = xgput(0xFFFD, tfs, n);
  n = xgput(u, tfs, n);
  xgn = n;
  xgpos = 1;
  return xgbuf[0];
}

// ---- Filling the data field ----

// Second characters that sxfn puts back, read before the source's next
// byte and translated in their turn. They stand in front of whichever
// source is being read (file, string, array or function), never inside
// its buffer, and are not counted as the file's bytes.
static int xlpend[8];
static int nxlpend = 0;
static int lastraw = -1, lastpend = 0, lastpushes = 0;  // the last byte translated

void encreset(void) {
  gnarrayreset();
  pktfirst = 1;
  rt = -1;
  nleft = 0;
  lsshifted = 0;
  rptcount = 0;
  uflag = 0;
  nxlpend = 0;
  xgreset();
}

// How the next byte is taken for the current source and settings.
enum { SRC_STR, SRC_OTHER, SRC_UNICODE, SRC_JAPAN };
static int srckind = SRC_OTHER;
static int xlatenow = 0;   // translate through sxfn
static int tfsnow = 0;

static void sendputback(int c) {
  if (nxlpend < (int)(sizeof xlpend / sizeof *xlpend)) xlpend[nxlpend++] = c & 0xFF;
}

// ---- The byte table ----
// From a byte set, the file's bytes each give the same bytes of the
// transfer set wherever they stand (through sxfn and what it puts back, or
// through UCS-2): the table of the 256 is made when a source starts with
// settings other than the last one's, and read in place of the
// per-character path.
static bytemap encmap;
static int encmapnow = 0;    // the source is read through encmap
static intptr_t encmapkey[9];
static int encmapkeyok = 0;

// Byte b of the file through sxfn, as nextsrc passes it and then what the
// translation puts back.
static int encbyteone(int b, int (*put)(int)) {
  nxlpend = 0;
  xlputback = sendputback;
  put(sxfn(b & filemask) & 0xFF);
  while (nxlpend > 0) put(sxfn(xlpend[--nxlpend]) & 0xFF);
  return 0;
}

// Byte b of the file through UCS-2, as xgnbyte passes it.
static int encunione(int b, int (*put)(int)) {
  int n = xgput(xgnbytechar(fcharset, b), tfsnow, 0);
  for (int i = 0; i < n; i++) put(xgbuf[i]);
  return 0;
}

// Whether this source is read through the table (made now if need be).
static int encmapstart(void) {
  int uni = srckind == SRC_UNICODE;
  if (!bytemaps || memstr || calibrate) return 0;
  if (uni ? (fcharset == FC_UCS2 || fcharset == FC_UTF8 || !((unsigned)fcharset < (unsigned)MAXFCSETS) ||
             filesets[fcharset].alphabet == AL_JAPAN)
          : !(xlatenow && srckind == SRC_OTHER))
    return 0;
  const intptr_t key[9] = {uni, fcharset, tfsnow, language, filemask, (unsigned char)feol,
                           (intptr_t)sxfn, (intptr_t)xfu, (intptr_t)xut};
  if (encmapkeyok && !memcmp(key, encmapkey, sizeof key)) return 1;
  encmapkeyok = 0;
  bool ok = bytemapbuild(&encmap, uni ? encunione : encbyteone, 0xFF);
  nxlpend = 0;
  xgn = xgpos = 0;
  if (!ok) return 0;
  memcpy(encmapkey, key, sizeof key);
  encmapkeyok = 1;
  return 1;
}

// The next byte through the table: the rest of an entry, else the entry of
// the source's next byte. A source's end, error or pause as the path the
// table stands for gives them (through UCS-2 a pause counts as an error).
static inline int mapsrc(void) {
  if (mapleft > 0) {
    mapleft--;
    return *mapout++;
  }
  for (;;) {
    int a = srcbyte();
    if (a < 0) return (srckind == SRC_UNICODE && a != -1) ? -2 : a;
    countbyte(a);
    int n = encmap.len[a];
    if (n == 0) continue;
    mapout = encmap.out[a] + 1;
    mapleft = n - 1;
    return encmap.out[a][0];
  }
}

static inline int rawsrc(void) {
  int a;
  switch (srckind) {
    case SRC_STR:
      return memchar();
    case SRC_UNICODE:
      return encmapnow ? mapsrc() : xgnbyte(tfsnow, fcharset);
    case SRC_JAPAN:
      a = kj_getc(memstr ? memchar : srcbyte);
      if (a >= 0) countbyte(a);
      return a;
    default:
      a = srcbyte();
      if (a >= 0) countbyte(a);
      return a;
  }
}

static inline int nextsrc(void) {
  if (!xlatenow) return rawsrc();
  if (encmapnow) return mapsrc();
  int a;
  lastpend = nxlpend > 0;
  if (lastpend) {
    a = xlpend[--nxlpend];
  } else {
    a = rawsrc();
    if (a < 0) return a;
    a &= filemask;
  }
  int before = nxlpend;
  lastraw = a;
  xlputback = sendputback;
  a = sxfn(a) & 0xFF;
  lastpushes = nxlpend - before;
  return a;
}

// Appends the encoded form of c (already translated) to p, with locking
// shifts. Returns the new end.
static char *encls(char *p, int c, int count) {
  int c7 = c & 0x7F;
  int ebqmark = 0;
  char *q;
  if (c & 0x80) {
    if (!lsshifted) {
      if (samehibit(0x80) || !ebqflg) {
        *p++ = (char)myctlq;
        *p++ = 'N';
        lsshifted = 1;
      } else {
        ebqmark = 1;
      }
    }
  } else if (lsshifted) {
    if (samehibit(0) || !ebqflg) {
      *p++ = (char)myctlq;
      *p++ = 'O';
      lsshifted = 0;
    } else {
      ebqmark = 1;
    }
  }
  q = p;  // what may be written twice starts here
  if (c7 == 14 || c7 == 15 || c7 == 16) {
    *p++ = (char)myctlq;
    *p++ = 'P';
  }
  if (count >= 3) {
    *p++ = (char)rptq;
    *p++ = (char)tochar(count);
  }
  if (ebqmark) *p++ = (char)ebq;
  if (prefixtab[c7]) {
    *p++ = (char)myctlq;
    *p++ = (char)ctl(c7);
    ccprefixed++;
  } else {
    if (c7 < 32 || c7 == 127) ccunprefixed++;
    if (c7 == myctlq || (rptflg && c7 == rptq) || (ebqflg && c7 == ebq)) *p++ = (char)myctlq;
    *p++ = (char)c7;
  }
  if (count == 2) {
    long n = p - q;
    memmove(p, q, (size_t)n);
    p += n;
  }
  return p;
}

// Appends the encoded form of byte c repeated count times (1 to 94).
// pair2 receives where the second copy of a doubled pair starts, else 0.
// The counters are the caller's locals, so that the stores through p
// cannot make the compiler reload them.
static inline char *enconec(char *p, int c, int count, char **pair2, int binpath, long &cp,
                            long &cu, long &rs) {
  const unsigned char *code = et.code[c];
  int n = et.len[c];
  cp += et.cp[c];
  cu += et.cu[c];
  if (count >= 3 || (binpath && count == 2 && prefixtab[c])) {
    *p++ = (char)rptq;
    *p++ = (char)tochar(count);
    rs += count;
    count = 1;
  }
  memcpy(p, code, 4);
  p += n;
  if (count == 2) {
    *pair2 = p;
    memcpy(p, code, 4);
    p += n;
  }
  return p;
}

static inline char *encone(char *p, int c, int count, char **pair2, int binpath) {
  long cp = 0, cu = 0, rs = 0;
  p = enconec(p, c, count, pair2, binpath, cp, cu, rs);
  ccprefixed += cp;
  ccunprefixed += cu;
  rptsaved += rs;
  return p;
}

// The next byte of the file input buffer for a loop that keeps its place
// in it in locals: in and left, and seg, where the stretch not yet counted
// begins (flush counts it). The buffer is refilled when it is used up; a
// negative result (end, error, nothing yet) leaves in and seg at its place
// and nothing left.
template <class F>
static inline int bufbyte(const unsigned char *&in, int &left, const unsigned char *&seg, F &flush) {
  if (left > 0) {
    left--;
    return *in++;
  }
  flush();
  finptr = (char *)in;
  fincnt = -1;
  int a = zinfill();
  in = seg = (const unsigned char *)finptr;
  if (a < 0) {
    left = 0;
    return a;
  }
  left = fincnt;
  seg = in - 1;
  return a;
}

// The sources of encloop: the current source as nextsrc reads it, or a
// file through the byte table straight from its input buffer (what mapsrc
// gives; the file's count and CRC are taken over each stretch of the
// buffer at once). done() is called when the loop leaves.
struct anysrc {
  int next() { return nextsrc(); }
  void done() {}
};

struct mapfile {
  const unsigned char *in = (const unsigned char *)finptr, *seg = in;
  int left = fincnt > 0 ? fincnt : 0;
  const unsigned char *mp = mapout;
  int ml = mapleft;
  const bool crc = crcflg && what == W_SEND, uni = srckind == SRC_UNICODE;
  void flush() {
    long n = in - seg;
    ffc += n;
    if (crc && n > 0) crc16 = crc3upd(crc16, (const char *)seg, n);
    seg = in;
  }
  int next() {
    if (ml > 0) {
      ml--;
      return *mp++;
    }
    auto counted = [this]() { flush(); };
    for (;;) {
      int a = bufbyte(in, left, seg, counted);
      if (a < 0) return uni && a != -1 ? -2 : a;
      int n = encmap.len[a];
      if (n == 0) continue;
      mp = encmap.out[a] + 1;
      ml = n - 1;
      return encmap.out[a][0];
    }
  }
  void done() {
    flush();
    finptr = (char *)in;
    fincnt = left;
    mapout = mp;
    mapleft = ml;
  }
};

// The common loop of getpkt and bgetpkt. c is the current character (rt),
// the field is filled at data + size up to room.
template <class S>
static int encloopt(int size, int room, int binpath, int textmode, S &src) {
  char *field = data;
  char *p = field + size;
  char *end = field + room;
  int c = rt;
  const int mask = xlatenow ? 0xFF : filemask;  // translation masked the file's bytes
  // Settings the loop does not change, kept out of memory that the stores
  // into the field could overwrite.
  const bool runs = rptflg && !uflag, shifts = lscapu;
  const int eolc = textmode ? (unsigned char)feol : -1;
  long cp = 0, cu = 0, rs = 0;
  auto leave = [&]() {
    src.done();
    ccprefixed += cp;
    ccunprefixed += cu;
    rptsaved += rs;
  };
  for (;;) {
    if (c < 0) {  // no current character: take one
      if (pktfirst == -1) break;
      c = src.next();
      if (c < 0) {
        if (c == -3) {
          leave();
          rt = -1;
          long n = p - field;
          return n ? (int)n : -3;
        }
        if (c == -2) cxseen = 1;
        pktfirst = -1;
        break;
      }
      c &= mask;
    }
    // Count the run of c.
    int count = 1, a;
    int lineend = c == eolc;
    if (runs && !lineend) {
      for (;;) {
        a = src.next();
        if (a >= 0) a &= mask;
        if (a != c || count >= 94) break;
        count++;
      }
    } else {
      a = src.next();
      if (a >= 0) a &= mask;
    }
    if (a < 0) {
      if (a == -2) cxseen = 1;
      if (a != -3) pktfirst = -1;
      a = -1;
    }
    int x = c;
    char *unit = p, *pair2 = nullptr;
    if (lineend) {
      if (shifts && lsshifted) {
        if (ebqflg) *p++ = (char)ebq;
        else {
          *p++ = (char)myctlq;
          *p++ = 'O';
          lsshifted = 0;
        }
      }
      if (prefixtab[13]) {
        *p++ = (char)myctlq;
        *p++ = 'M';
        cp++;
      } else {
        *p++ = 13;
        cu++;
      }
      x = 10;
    }
    if (shifts) p = encls(p, x, count);
    else p = enconec(p, x, count, &pair2, binpath, cp, cu, rs);
    if (shifts && count >= 3) rs += count;
    c = a;
    if (p >= end) {
      if (p > end && !memstr) {
        char *cut = (pair2 && pair2 <= end) ? pair2 : unit;
        nleft = (int)(p - cut);
        if (nleft > (int)sizeof leftover) nleft = (int)sizeof leftover;
        memcpy(leftover, cut, (size_t)nleft);
        nleftsrc = cut == unit ? count : 1;
        p = cut;
      } else if (memstr && c >= 0) {
        // Give the look-ahead back to the string; a translated one takes
        // back what its translation put back and returns where it came from.
        if (xlatenow) {
          nxlpend -= lastpushes;
          if (lastpend) xlpend[nxlpend++] = lastraw;
          else memptr--;
        } else {
          memptr--;
        }
        c = -1;
      }
      break;
    }
  }
  leave();
  rt = c;
  *p = 0;
  return (int)(p - field);
}

static int encloop(int size, int room, int binpath, int textmode) {
  anysrc src;
  return encloopt(size, room, binpath, textmode, src);
}

// ---- Plain stretches sixteen or thirty-two bytes at a time ----
//
// With the current character in in[-1], a block is it and the bytes after
// it, written at once while all are plain and none equals the next (a run
// wants a repeat count), with a block's worth of bytes left and of room
// before stop. A block with a character that stops the stretch is kept up
// to it; that character, when it is a single one needing more than itself
// (a prefix) and no line end, is encoded too from the table and the blocks
// go on after it. Otherwise the general path takes over at it.
#ifdef XB_BLOCKSCAN
// Where the last block of width bytes may start.
static inline const unsigned char *lastblock(const unsigned char *in, const unsigned char *inend,
                                             const char *p, const char *stop, int width) {
  const unsigned char *l = inend - width;
  if (stop - width - p < l - in) l = in + (stop - width - p);
  return l;
}

// After a block of width bytes was stored at p: m marks its lanes that
// stop the stretch, ctl its control characters (which a plain byte, never
// prefixed, counts in cu). Moves p and in on; 0 past a whole block, 1
// past a prefixed character, 2 when the general path is to take the
// character in in[-1].
__attribute__((always_inline)) static inline int afterblock(char *&p, const unsigned char *&in, unsigned m,
                                                            unsigned ctl, int width, const char *stop,
                                                            int rpt, int eolc, long &cp, long &cu) {
  if (!m) {
    cu += __builtin_popcount(ctl);
    p += width;
    in += width;
    return 0;
  }
  int k = __builtin_ctz(m);
  cu += __builtin_popcount(ctl & ((1u << k) - 1));
  p += k;
  in += k;
  int c = in[-1];  // the character that stopped the block; in[0] follows it
  if (c == eolc || (rpt && in[0] == c) || stop - p < 4) return 2;
  memcpy(p, et.code[c], 4);
  p += et.len[c];
  cp += et.cp[c];
  cu += et.cu[c];
  in++;
  return 1;
}

// The lanes of v whose values are in the set lo, hi (byteset_t) as 0xFF,
// the others 0: the low nibble picks a bit row from each half of the set,
// the high bit the half, the rest of the high nibble the bit.
__attribute__((target("ssse3"))) static inline __m128i inset(__m128i v, __m128i lo, __m128i hi) {
  const __m128i nib = _mm_set1_epi8(0x0F);
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, (char)128, 1, 2, 4, 8, 16, 32, 64, (char)128);
  __m128i l = _mm_and_si128(v, nib);
  __m128i h = _mm_and_si128(_mm_srli_epi16(v, 4), nib);
  __m128i upper = _mm_cmpgt_epi8(_mm_setzero_si128(), v);  // values 128 to 255
  __m128i row = _mm_or_si128(_mm_and_si128(upper, _mm_shuffle_epi8(hi, l)),
                             _mm_andnot_si128(upper, _mm_shuffle_epi8(lo, l)));
  __m128i hit = _mm_and_si128(row, _mm_shuffle_epi8(bits, h));
  return _mm_xor_si128(_mm_cmpeq_epi8(hit, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// The same on both halves of a 32-byte vector (lo and hi in each half).
__attribute__((target("avx2"))) static inline __m256i inset32(__m256i v, __m256i lo, __m256i hi) {
  const __m256i nib = _mm256_set1_epi8(0x0F);
  const __m256i bits = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, (char)128, 1, 2, 4, 8, 16, 32, 64, (char)128));
  __m256i l = _mm256_and_si256(v, nib);
  __m256i h = _mm256_and_si256(_mm256_srli_epi16(v, 4), nib);
  __m256i upper = _mm256_cmpgt_epi8(_mm256_setzero_si256(), v);
  __m256i row = _mm256_or_si256(_mm256_and_si256(upper, _mm256_shuffle_epi8(hi, l)),
                                _mm256_andnot_si256(upper, _mm256_shuffle_epi8(lo, l)));
  __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(bits, h));
  return _mm256_xor_si256(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256()), _mm256_set1_epi8(-1));
}

// Blocks of 16 bytes; 1 when stopped for the general path, 0 when out of
// bytes or room for a block.
__attribute__((target("ssse3,popcnt"))) static int plainblocks(char *&pp, const unsigned char *&inp,
                                                               int &leftp, const char *stop, int rpt,
                                                               int eolc, long &cp, long &cu) {
  const __m128i slo = _mm_loadu_si128((const __m128i *)et.stopset.lo);
  const __m128i shi = _mm_loadu_si128((const __m128i *)et.stopset.hi);
  const __m128i runmask = rpt ? _mm_set1_epi8(-1) : _mm_setzero_si128();
  char *p = pp;
  const unsigned char *in = inp, *inend = in + leftp;
  int stopped = 0;
  long ncp = 0, ncu = 0;
  const unsigned char *last = lastblock(in, inend, p, stop, 16);
  while (in <= last) {
    __m128i w = _mm_loadu_si128((const __m128i *)(in - 1));  // what is written
    __m128i n = _mm_loadu_si128((const __m128i *)in);        // the byte after each
    __m128i bad = _mm_or_si128(inset(w, slo, shi), _mm_and_si128(runmask, _mm_cmpeq_epi8(w, n)));
    // controls: (b & 0x7F) < 32 or == 127, that is ((b + 1) & 0x7F) < 33
    __m128i c7 = _mm_and_si128(_mm_add_epi8(w, _mm_set1_epi8(1)), _mm_set1_epi8(0x7F));
    __m128i ctl = _mm_cmpgt_epi8(_mm_set1_epi8(33), c7);
    _mm_storeu_si128((__m128i *)p, w);
    int r = afterblock(p, in, (unsigned)_mm_movemask_epi8(bad), (unsigned)_mm_movemask_epi8(ctl), 16, stop,
                       rpt, eolc, ncp, ncu);
    if (r == 2) {
      stopped = 1;
      break;
    }
    if (r) last = lastblock(in, inend, p, stop, 16);  // p moved on more than in
  }
  cp += ncp;
  cu += ncu;
  leftp -= (int)(in - inp);
  pp = p;
  inp = in;
  return stopped;
}

// Blocks of 32 bytes, the same way, except that every marked lane of a
// block is taken in turn (as long as room remains) before the next block
// is tested.
__attribute__((target("avx2,popcnt"))) static int plainblocks32(char *&pp, const unsigned char *&inp,
                                                               int &leftp, const char *stop, int rpt,
                                                               int eolc, long &cp, long &cu) {
  const __m256i slo = _mm256_broadcastsi128_si256(_mm_loadu_si128((const __m128i *)et.stopset.lo));
  const __m256i shi = _mm256_broadcastsi128_si256(_mm_loadu_si128((const __m128i *)et.stopset.hi));
  const __m256i runmask = rpt ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
  char *p = pp;
  const unsigned char *in = inp, *inend = in + leftp;
  int stopped = 0;
  long ncp = 0, ncu = 0;
  const unsigned char *last = lastblock(in, inend, p, stop, 32);
  while (in <= last) {
    const unsigned char *base = in - 1;  // lane 0, the current character
    __m256i w = _mm256_loadu_si256((const __m256i *)base);
    __m256i n = _mm256_loadu_si256((const __m256i *)in);
    unsigned runs = (unsigned)_mm256_movemask_epi8(_mm256_and_si256(runmask, _mm256_cmpeq_epi8(w, n)));
    unsigned m = (unsigned)_mm256_movemask_epi8(inset32(w, slo, shi)) | runs;
    __m256i c7 = _mm256_and_si256(_mm256_add_epi8(w, _mm256_set1_epi8(1)), _mm256_set1_epi8(0x7F));
    unsigned ctl = (unsigned)_mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(33), c7));
    _mm256_storeu_si256((__m256i *)p, w);
    if (!m) {
      ncu += __builtin_popcount(ctl);
      p += 32;
      in += 32;
      continue;
    }
    // Each marked lane in turn: the plain piece before it, then it. Pieces
    // after the first are copied again from the buffer, which needs 64
    // bytes there.
    const int walk = inend - base >= 64;
    int pos = 0;  // the first lane not written yet
    for (;;) {
      int k = __builtin_ctz(m);
      ncu += __builtin_popcount((ctl >> pos) & ((1u << (k - pos)) - 1));
      p += k - pos;
      int c = base[k];
      if (c == eolc || ((runs >> k) & 1) || stop - p < 4) {
        in = base + k + 1;
        stopped = 1;
        goto done;
      }
      memcpy(p, et.code[c], 4);
      p += et.len[c];
      ncp += et.cp[c];
      ncu += et.cu[c];
      pos = k + 1;
      m &= m - 1;
      if (!m || !walk || stop - p < 36) break;
      _mm256_storeu_si256((__m256i *)p, _mm256_loadu_si256((const __m256i *)(base + pos)));
    }
    in = base + pos + 1;
    last = lastblock(in, inend, p, stop, 32);
  }
done:
  cp += ncp;
  cu += ncu;
  leftp -= (int)(in - inp);
  pp = p;
  inp = in;
  return stopped;
}

static int cpublocks(void) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("ssse3") || !__builtin_cpu_supports("popcnt")) return 0;
  return __builtin_cpu_supports("avx2") ? 2 : 1;
}
#endif

// The block path in use: 0 none, 1 blocks of 16, 2 blocks of 32 as well;
// what this processor can do (the tests lower it to try the others).
#ifdef XB_BLOCKSCAN
int encblocks = cpublocks();
#else
int encblocks = 0;
#endif

// The file path without translation, locking shifts or a function source:
// bytes straight from the input buffer, whose count and file CRC are taken
// over each stretch of the buffer at once. text: LF (feol) goes out as
// CR LF; binpath: the pair rule of bgetpkt.
static int fastfill(int size, int room, int binpath, int text) {
  char *field = data;
  char *p = field + size;
  char *end = field + room;
  int c = rt;
  const int rpt = rptflg;
  const int eolc = text ? (unsigned char)feol : -1;
  const int crc = crcflg && what == W_SEND;
  const unsigned char *in = (const unsigned char *)finptr;
  int left = fincnt;
  const unsigned char *seg = in;
  long cp = 0, cu = 0, rs = 0;
  auto flush = [&]() {
    long n = in - seg;
    ffc += n;
    if (crc && n > 0) crc16 = crc3upd(crc16, (const char *)seg, n);
  };
  mkplain(eolc);
  const unsigned char *plain = et.plain;
  for (;;) {
    // A stretch of plain characters, none repeated: copied as they are.
    if (plain[c] && left > 0) {
      char *stop = end - 1;
      while (p < stop && left > 0) {
        int a = *in;
        if (!plain[c] || (rpt && a == c)) break;
        cu += et.cu[c];
        *p++ = (char)c;
        c = a;
        in++;
        left--;
#ifdef XB_BLOCKSCAN
        // c is now in[-1]: go on a block at a time where one fits.
        if (encblocks && left >= 16 && stop - p >= 16) {
          int stopped = encblocks == 2 && plainblocks32(p, in, left, stop, rpt, eolc, cp, cu);
          if (!stopped && left >= 16 && stop - p >= 16) stopped = plainblocks(p, in, left, stop, rpt, eolc, cp, cu);
          c = in[-1];
          if (stopped) break;
        }
#endif
      }
      if (p >= end) break;
    }
    int count = 1, a;
    const int lineend = c == eolc;
    for (;;) {
      a = bufbyte(in, left, seg, flush);
      if (a < 0) break;
      if (!rpt || lineend || a != c || count >= 94) break;
      count++;
    }
    if (a < 0) {
      if (a == -2) cxseen = 1;
      if (a != -3) pktfirst = -1;
      a = -1;
    }
    char *unit = p, *pair2 = nullptr;
    if (lineend) {
      if (prefixtab[13]) {
        *p++ = (char)myctlq;
        *p++ = 'M';
        cp++;
      } else {
        *p++ = 13;
        cu++;
      }
      c = 10;
    }
    p = enconec(p, c, count, &pair2, binpath, cp, cu, rs);
    c = a;
    if (p >= end || c < 0) {
      if (p > end) {
        char *cut = (pair2 && pair2 <= end) ? pair2 : unit;
        nleft = (int)(p - cut);
        memcpy(leftover, cut, (size_t)nleft);
        nleftsrc = cut == unit ? count : 1;
        p = cut;
      }
      break;
    }
  }
  flush();
  ccprefixed += cp;
  ccunprefixed += cu;
  rptsaved += rs;
  finptr = (char *)in;
  fincnt = left;
  rt = c;
  *p = 0;
  return (int)(p - field);
}

// Room in the field, kept clear of the end of the slot.
static int fieldroom(void) {
  int room = maxdata();
  if (datasize > 0 && room > datasize - 40) room = datasize - 40;
  if (room < 1) room = 1;
  return room;
}

// Starts a new source: the first character is read into rt.
static int encstart(int xlate) {
  uflag = (tcharset == TC_UCS2 || tcharset == TC_UTF8) && !binary;
  if (!memstr && !funcstr) ffc = 0;
  nleft = 0;
  lsshifted = 0;
  nxlpend = 0;
  xgreset();
  if (!memstr) gnarrayreset();
  setxlatype(tcharset, fcharset);
  xlatenow = xlate && !binary && sxfn && xlatype == XLA_BYTE;
  tfsnow = (tcharset >= 0 && tcharset < MAXTCSETS) ? xfer2file[tcharset] : -1;
  if (memstr) srckind = SRC_STR;
  else if (xlate && !binary && tcharset == TC_JEUC && xlatype == XLA_JAPAN) srckind = SRC_JAPAN;
  else if (xlate && !binary && xlatype == XLA_UNICODE) srckind = SRC_UNICODE;
  else srckind = SRC_OTHER;
  if (srckind == SRC_JAPAN) kj_inreset();
  if (srckind != SRC_UNICODE) uflag = 0;
  encmapnow = encmapstart();
  pktfirst = 0;
  int c;
  if (calibrate > 0 && !memstr) {
    c = calibtab[(unsigned)(gtimer() * 131 + 7) & 255];
    ffc = 1;
  } else {
    c = nextsrc();
  }
  if (c < 0) {
    if (c == -2) cxseen = 1;
    if (c == -3) {
      pktfirst = 1;
      return -3;
    }
    pktfirst = -1;
    rt = -1;
    return 0;
  }
  rt = xlatenow ? c : c & filemask;
  return 1;
}

int getpkt(int bufmax, int xlate) {
  (void)bufmax;
  if (binary) xlate = 0;
  if (!data) {
    debug(F100, "SERIOUS ERROR: getpkt data == NULL", "", 0);
    return -1;
  }
  mkenctab();
  int size = 0;
  int room = fieldroom();
  if (pktfirst == 1) {
    int x = encstart(xlate);
    if (x == -3) return -3;
    if (x == 0) {
      debug(F100, memstr ? "getpkt: empty string" : cxseen ? "getpkt: input error" : "getpkt empty file", "", 0);
      return 0;
    }
  } else {
    if (pktfirst == -1 && nleft == 0 && rt < 0) return 0;
    if (nleft) {
      memcpy(data, leftover, (size_t)nleft);
      size = nleft;
      nleft = 0;
    }
    if (pktfirst == -1 && rt < 0) {
      data[size] = 0;
      return size;
    }
  }
  rptcount = 0;
  int textmode = !uflag && !binary && feol && srckind != SRC_UNICODE;
  if (srckind == SRC_OTHER && !funcstr && !sendarray && !xlatenow && !lscapu && filemask == 0xFF &&
      rt >= 0 && !calibrate)
    return fastfill(size, room, 0, textmode);
  int x;
  if (encmapnow && (xlatenow || srckind == SRC_UNICODE) && !funcstr && !sendarray && !lscapu) {
    mapfile src;
    x = encloopt(size, room, 0, textmode, src);
  } else {
    x = encloop(size, room, 0, textmode);
  }
  if (x == 0 && cxseen) debug(F100, "getpkt: input error", "", 0);
  return x;
}

// Calibration source for bgetpkt: calibrate bytes of the table, no runs.
static long calibk = 0;
static int calibidx = 0, caliblast = -1;
static int calibsrc(void) {
  if (calibk >= calibrate) return -1;
  int c = calibtab[calibidx & 255];
  if (c == caliblast) c ^= 2;
  caliblast = c;
  long k = calibk++;
  if (k * 253 < calibidx) calibidx = calibtab[k & 255];
  calibidx += (int)k + 4;
  return c;
}

int bgetpkt(int bufmax) {
  if (!binary || parity || memstr || lscapu) return getpkt(bufmax, 0);
  if (!data) {
    debug(F100, "SERIOUS ERROR: bgetpkt data == NULL", "", 0);
    return -1;
  }
  mkenctab();
  int room = fieldroom();
  int size = 0;
  if (pktfirst == 1) {
    uflag = 0;
    nleft = 0;
    xlatenow = 0;
    gnarrayreset();
    srckind = SRC_OTHER;
    if (!funcstr) ffc = 0;
    pktfirst = 0;
    if (calibrate > 0) {
      calibk = 0;
      calibidx = 0;
      caliblast = -1;
      funcstr = 1;
      funcptr = calibsrc;
    }
    int c = nextsrc();
    if (c < 0) {
      if (c == -3) {
        pktfirst = 1;
        return -3;
      }
      if (c == -2) cxseen = 1;
      pktfirst = -1;
      rt = -1;
      debug(F100, c == -2 ? "bgetpkt: input error" : "bgetpkt empty file", "", 0);
      return 0;
    }
    rt = c;
  } else {
    if (pktfirst == -1 && nleft == 0 && rt < 0) return 0;
    if (nleft) {
      memcpy(data, leftover, (size_t)nleft);
      size = nleft;
      nleft = 0;
    }
    if (pktfirst == -1 && rt < 0) {
      data[size] = 0;
      return size;
    }
  }
  // Without a character in hand (the input had nothing for a while) the
  // general loop takes the next one.
  if (!funcstr && filemask == 0xFF && !sendarray && rt >= 0) return fastfill(size, room, 1, 0);
  int x = encloop(size, room, 1, 0);
  if (funcptr == calibsrc && pktfirst == -1) {
    funcstr = 0;
    funcptr = nullptr;
  }
  return x;
}

int encstr(const char *s) {
  if (!data) {
    debug(F100, "SERIOUS ERROR: encstr data == NULL", "", 0);
    return -1;
  }
  int svmem = memstr;
  const char *svptr = memptr;
  int svfirst = pktfirst, svrt = rt, svnleft = nleft, svkind = srckind, svxl = xlatenow;
  char svleft[sizeof leftover];
  memcpy(svleft, leftover, sizeof leftover);
  long svffc = ffc;
  memstr = 1;
  memptr = s ? s : "";
  pktfirst = 1;
  mkenctab();
  int len = 0;
  int room = fieldroom();
  int fits = 1;
  srckind = SRC_STR;
  xlatenow = 0;
  int c = memchar();
  if (c >= 0) {
    rt = c;
    pktfirst = 0;
    nleft = 0;
    int svls = lsshifted;
    lsshifted = 0;
    len = encloop(0, room, 0, 0);
    if (lsshifted && len + 2 <= room + 8) {  // end a string unshifted
      data[len++] = (char)myctlq;
      data[len++] = 'O';
      data[len] = 0;
    }
    lsshifted = svls;
    if (rt >= 0 || (memptr && *memptr)) fits = 0;
  } else {
    data[0] = 0;
  }
  memstr = svmem;
  memptr = svptr;
  pktfirst = 1;
  (void)svfirst;
  rt = svrt;
  nleft = svnleft;
  memcpy(leftover, svleft, sizeof leftover);
  srckind = svkind;
  xlatenow = svxl;
  ffc = svffc;
  if (!fits) {
    debug(F100, "encstr string too big", "", 0);
    return -1;
  }
  return len;
}

long encheld(void) {
  if (pktfirst == 1) return 0;
  return (nleft > 0 ? nleftsrc : 0) + (rt >= 0 ? 1 : 0);
}
