// Fuzz target: arbitrary file bytes through the Japanese and Unicode
// readers (the Kanji reader of each coding, whole characters, the Unicode
// reader through UCS-2) and what they deliver through the writers again.
// The first byte chooses the sets; nothing may be read past the data or
// written past the sink, and every character read must be a UCS-2 code.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "charset/charset.h"
#include "protocol/codec.h"

static const uint8_t *src;
static size_t srcn, pos;
static int srcfn(void) { return pos < srcn ? src[pos++] : -1; }

static size_t sunk;
static int sinkc(char) {
  sunk++;
  return 0;
}
static char out[1 << 16];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 1 || n > 60000) return 0;
  static const int sets[] = {FC_JIS7, FC_SHJIS, FC_JEUC, FC_JDEC};
  int a = d[0], from = sets[a & 3], to = sets[(a >> 2) & 3];
  src = d + 1;
  srcn = n - 1;

  // The Kanji reader, then its EUC into the Kanji writer.
  pos = 0;
  sunk = 0;
  kj_inreset();
  kj_outreset();
  for (int c; (c = kj_getcset(from, srcfn)) >= 0;) {
    if (c > 255) abort();
    kj_euc_outset(c, to, sinkc);
  }
  kj_outendset(to, sinkc);
  if (pos > srcn) abort();

  // Whole characters, and back out.
  pos = 0;
  kj_ucs2_inreset();
  kj_outreset();
  for (int u; (u = kj_ucs2_in(from, srcfn)) >= 0;) {
    if (u > 0xFFFF) abort();
    kj_ucs2_out(u, to, sinkc);
  }
  if (pos > srcn) abort();

  // The UTF-8 decoder on the same bytes.
  utf8_reset();
  for (size_t i = 0; i < srcn; i++) {
    uint16_t *o = nullptr;
    int r = utf8_to_ucs2(src[i], &o);
    if (!o || r < -6 || r > 5) abort();
    if (r == 0) {
      char *p = nullptr;
      int k = ucs2_to_utf8(*o, &p);
      if (k < 1 || k > 3 || (int)strlen(p) > k) abort();
    }
  }
  utf8_end();

  // The Unicode reader and writer, as TRANSLATE drives them.
  static const int ucs[] = {FC_UTF8, FC_UCS2, FC_JIS7, FC_SHJIS, FC_JEUC, FC_JDEC, FC_1LATIN, FC_USASCII};
  int cs1 = ucs[(a >> 4) & 7], cs2 = ucs[((a >> 4) + 3) & 7];
  pos = 0;
  funcstr = 1;
  funcptr = srcfn;
  xgnreset();
  xpnbyte(-1, 0, 0, nullptr);
  memptrout = out;
  memptrend = out + sizeof out - 1;
  for (int c; (c = xgnbyte(FC_UCS2, cs1)) >= 0;) xpnbyte(c, TC_UCS2, cs2, putmem);
  xpnend(TC_UCS2, cs2, putmem);
  funcstr = 0;
  funcptr = nullptr;
  if (memptrout < out || memptrout > memptrend || pos > srcn) abort();
  memptrout = memptrend = nullptr;
  return 0;
}
