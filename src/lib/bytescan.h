// Sixteen bytes at a time with GCC's vector extensions (portable, no
// intrinsics): load and store, the lanes equal to a byte, the lanes holding
// a control character, and of a lane mask (0xFF in a marked lane, 0 in the
// others) whether any lane is marked, the first marked lane and how many
// are. Loads and stores go through memcpy: no alignment is needed.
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

// The first marked lane of a mask that has one.
static inline int xbv_first(xbvec m) {
  uint64_t w[2];
  memcpy(w, &m, sizeof w);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return w[0] ? __builtin_ctzll(w[0]) >> 3 : 8 + (__builtin_ctzll(w[1]) >> 3);
#else
  return w[0] ? __builtin_clzll(w[0]) >> 3 : 8 + (__builtin_clzll(w[1]) >> 3);
#endif
}

// How many lanes of a mask are marked.
static inline int xbv_count(xbvec m) {
  uint64_t w[2];
  memcpy(w, &m, sizeof w);
  const uint64_t ones = 0x0101010101010101ull;
  return (int)((((w[0] & ones) + (w[1] & ones)) * ones) >> 56);
}

// The sum of the lanes (each 0 to 255) of a counter vector.
static inline int xbv_sum(xbvec v) {
  uint64_t w[2];
  memcpy(w, &v, sizeof w);
  const uint64_t lo = 0x00FF00FF00FF00FFull;
  uint64_t s = (w[0] & lo) + ((w[0] >> 8) & lo) + (w[1] & lo) + ((w[1] >> 8) & lo);
  return (int)((s * 0x0001000100010001ull) >> 48);
}
