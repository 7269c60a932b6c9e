// INPUT's matchers over what a far end sends: a pattern target and a
// literal target fed a stream byte by byte. The pattern's answer (the
// oldest suffix of the window that matches) must be the one that trying
// xbmatch on every suffix gives, and the literal must complete exactly
// where the text first contains it. Input: a length byte, the target, then
// the stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interp/inpmatch.h"
#include "lib/match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  size_t tl = data[0] % 16;
  if (tl + 1 > size) return 0;
  std::string target((const char *)data + 1, tl);
  std::string stream((const char *)data + 1 + tl, size - 1 - tl);
  if (target.find('\0') != std::string::npos || stream.find('\0') != std::string::npos) return 0;
  // The definition tries every suffix at every position, and xbmatch may
  // take time quadratic in a suffix ("*{[,*}x"): a short stream keeps one
  // input well inside the time limit.
  if (stream.size() > 128) stream.resize(128);
  int cs = data[0] & 16 ? 1 : 0;

  inpat *p = inpat_compile(target.c_str(), cs);
  if (!p) return 0;
  inlit lit;
  if (inlit_init(&lit, target.c_str()) < 0) {
    inpat_free(p);
    return 0;
  }
  bool patdone = false, litdone = false;
  for (size_t pos = 0; pos < stream.size() && !(patdone && litdone); pos++) {
    int c = (unsigned char)stream[pos];
    if (!patdone) {
      long got = inpat_feed(p, c, (long)pos, stream.data(), 0);
      long want = -1;
      for (size_t st = 0; st <= pos && want < 0; st++)
        if (xbmatch(target.c_str(), stream.substr(st, pos - st + 1).c_str(), cs, 0)) want = (long)st;
      if (got != want) abort();
      if (got >= 0) patdone = true;
    }
    if (!litdone && inlit_feed(&lit, c)) {
      std::string upto = stream.substr(0, pos + 1);
      if (upto.find(target) != pos + 1 - target.size() || upto.substr(0, pos).find(target) != std::string::npos)
        abort();
      litdone = true;
    }
  }
  inpat_free(p);
  inlit_free(&lit);
  return 0;
}
