// Byte tables: a translation in which each byte gives the same bytes
// wherever it stands, run once for each of the 256 bytes (see charset.h).
#include <cstring>

#include "charset/charset.h"

int bytemaps = 1;

namespace {
// What the per-character path sent for the byte being tabled.
unsigned char capbuf[BYTEMAPW];
int capn = 0;
bool capover = false;

int capture(int c) {
  if (capn < BYTEMAPW) capbuf[capn++] = (unsigned char)c;
  else capover = true;
  return 0;
}
}  // namespace

bool bytemapbuild(bytemap *m, int (*one)(int b, int (*put)(int)), int mask) {
  m->short4 = true;
  for (int b = 0; b < 256; b++) {
    capn = 0;
    capover = false;
    if (one(b, capture) < 0 || capover) return false;
    m->len[b] = (unsigned char)capn;
    memset(m->out[b], 0, BYTEMAPW);
    for (int j = 0; j < capn; j++) m->out[b][j] = (unsigned char)(capbuf[j] & mask);
    memcpy(&m->word[b], m->out[b], 4);
    if (capn > 4) m->short4 = false;
  }
  return true;
}

int bytemaprun(const bytemap *m, const unsigned char *in, int n, unsigned char *out) {
  int o = 0;
  if (m->short4) {
    for (int i = 0; i < n; i++) {
      unsigned b = in[i];
      memcpy(out + o, &m->word[b], 4);  // out has room for the overhang
      o += m->len[b];
    }
  } else {
    for (int i = 0; i < n; i++) {
      unsigned b = in[i];
      memcpy(out + o, m->out[b], BYTEMAPW);
      o += m->len[b];
    }
  }
  return o;
}
