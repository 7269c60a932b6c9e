// The 16-bit CRC over long stretches by carry-less multiplication, on
// processors that have it: sixty-four bytes at a time in four 128-bit
// accumulators, each folded forward by multiplying its two halves with
// x^n mod P (P = x^16 + x^12 + x^5 + 1, bits taken low bit first), then the
// four folded into one, and the last sixteen bytes and any tail finished
// with the byte table. The register stays congruent to the message modulo
// P throughout, so the result is the table's result bit for bit.
#include "protocol/packet.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// x^n mod P, in the reflected 64-bit form a carry-less multiply takes:
// the coefficient of x^d is bit 63 - d.
uint64_t xpowmod(int n) {
  unsigned r = 1;
  for (int i = 0; i < n; i++) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x11021;
  }
  uint64_t q = 0;
  for (int d = 0; d < 16; d++)
    if (r & (1u << d)) q |= 1ULL << (63 - d);
  return q;
}

// The product of two reflected 64-bit values comes out as the reflected
// 128-bit product times x, so each constant is one power lower than the
// distance it folds over: a block moved forward by D bits has its high
// powers (the low half) multiplied by x^(D+63) and its low powers (the
// high half) by x^(D-1).
struct foldk {
  __m128i k512, k128;
};

foldk mkconsts(void) {
  foldk k;
  k.k512 = _mm_set_epi64x((long long)xpowmod(511), (long long)xpowmod(575));
  k.k128 = _mm_set_epi64x((long long)xpowmod(127), (long long)xpowmod(191));
  return k;
}

__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i x, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul,sse2"))) unsigned foldcrc(unsigned crc, const unsigned char *p,
                                                         long len) {
  static const foldk k = mkconsts();
  __m128i a0 = _mm_loadu_si128((const __m128i *)p);
  __m128i a1 = _mm_loadu_si128((const __m128i *)(p + 16));
  __m128i a2 = _mm_loadu_si128((const __m128i *)(p + 32));
  __m128i a3 = _mm_loadu_si128((const __m128i *)(p + 48));
  a0 = _mm_xor_si128(a0, _mm_cvtsi32_si128((int)(crc & 0xFFFF)));  // the register so far
  p += 64;
  len -= 64;
  while (len >= 64) {
    a0 = _mm_xor_si128(fold(a0, k.k512), _mm_loadu_si128((const __m128i *)p));
    a1 = _mm_xor_si128(fold(a1, k.k512), _mm_loadu_si128((const __m128i *)(p + 16)));
    a2 = _mm_xor_si128(fold(a2, k.k512), _mm_loadu_si128((const __m128i *)(p + 32)));
    a3 = _mm_xor_si128(fold(a3, k.k512), _mm_loadu_si128((const __m128i *)(p + 48)));
    p += 64;
    len -= 64;
  }
  __m128i x = _mm_xor_si128(fold(a0, k.k128), a1);
  x = _mm_xor_si128(fold(x, k.k128), a2);
  x = _mm_xor_si128(fold(x, k.k128), a3);
  while (len >= 16) {
    x = _mm_xor_si128(fold(x, k.k128), _mm_loadu_si128((const __m128i *)p));
    p += 16;
    len -= 16;
  }
  unsigned char last[16];
  _mm_storeu_si128((__m128i *)last, x);
  unsigned r = crc3tab(0, last, 16);
  return crc3tab(r, p, len);
}

bool haveclmul(void) {
  static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return yes;
}

}  // namespace

unsigned crc3long(unsigned crc, const unsigned char *p, long len) {
  if (len < 64 || !haveclmul()) return crc3tab(crc, p, len);
  return foldcrc(crc, p, len);
}

#else

unsigned crc3long(unsigned crc, const unsigned char *p, long len) { return crc3tab(crc, p, len); }

#endif
