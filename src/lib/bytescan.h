// Sixteen bytes at a time with GCC's vector extensions (portable, no
// intrinsics): load and store, the lanes equal to a byte, the lanes holding
// a control character, of a lane mask (0xFF in a marked lane, 0 in the
// others) whether any lane is marked and the first marked lane, and the sum
// of a vector of lane counters. Loads and stores go through memcpy: no
// alignment is needed.
#pragma once
#include <cstdint>
#include <cstring>

typedef unsigned char xbvec __attribute__((vector_size(16)));
typedef signed char xbsvec __attribute__((vector_size(16)));

enum { XBVLEN = 16 };

static inline xbvec xbv_load(const void *p) {
  xbvec v;
  memcpy(&v, p, sizeof v);
  return v;
}

static inline void xbv_store(void *p, xbvec v) { memcpy(p, &v, sizeof v); }

// Every lane c.
static inline xbvec xbv_splat(int c) { return xbvec{} + (unsigned char)c; }

// The lanes of v equal to those of k.
static inline xbvec xbv_eq(xbvec v, xbvec k) { return (xbvec)(v == k); }

// The lanes holding a control character: (b & 0x7F) < 32 or (b & 0x7F) ==
// 127, that is ((b + 1) & 0x7F) < 33.
static inline xbvec xbv_ctl(xbvec v) { return (xbvec)((xbsvec)((v + 1) & 0x7F) < 33); }

// Lanes 0 to n-1 (0 <= n <= 16).
static inline xbvec xbv_below(int n) {
  const xbsvec lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return (xbvec)(lane < (xbsvec)xbv_splat(n));
}

static inline bool xbv_any(xbvec m) {
  uint64_t w[2];
  memcpy(w, &m, sizeof w);
  return (w[0] | w[1]) != 0;
}

// The first marked lane of a mask that has one. Both halves are looked at
// and one result chosen, without a branch that random data mispredicts.
static inline int xbv_first(xbvec m) {
  uint64_t w[2];
  memcpy(w, &m, sizeof w);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  int a = __builtin_ctzll(w[0] | (1ull << 63)), b = __builtin_ctzll(w[1] | (1ull << 63));
#else
  int a = __builtin_clzll(w[0] | 1), b = __builtin_clzll(w[1] | 1);
#endif
  return (w[0] ? a : 64 + b) >> 3;
}

// The sum of the lanes (each 0 to 255) of a counter vector.
static inline int xbv_sum(xbvec v) {
  uint64_t w[2];
  memcpy(w, &v, sizeof w);
  const uint64_t lo = 0x00FF00FF00FF00FFull;
  uint64_t s = (w[0] & lo) + ((w[0] >> 8) & lo) + (w[1] & lo) + ((w[1] >> 8) & lo);
  return (int)((s * 0x0001000100010001ull) >> 48);
}
