// Texts that can come from outside through the support library: Base64
// (decoded from a peer or a script), radix and hex numbers, brace lists.
// Base64 must round-trip and respect its output bound; the others must stay
// inside their buffers and keep their contracts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/xbstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  int sel = data[0];
  std::string text((const char *)data + 1, size - 1);
  const char *s = text.c_str();

  // Base64: encode the raw bytes, decode them back.
  std::string enc(text.size() * 4 / 3 + 8, '\0');
  int n = b64encode(text.data(), (int)text.size(), enc.data(), (int)enc.size());
  if (n < 0 || n % 4) abort();
  std::string dec(text.size() + 4, '\0');
  b64decode(nullptr, 0, nullptr, 0);
  int m = b64decode(enc.data(), n, dec.data(), (int)dec.size());
  if (m != (int)text.size() || memcmp(dec.data(), text.data(), text.size())) abort();
  // Decoding arbitrary text into a buffer of any size stays inside it.
  int room = sel % 64;
  std::string out((size_t)room + 1, '\x5a');
  b64decode(nullptr, 0, nullptr, 0);
  int r = b64decode(s, -1, out.data(), room);
  if (r > room || out[(size_t)room] != '\x5a') abort();

  // Radix conversion: a result is a number text in the target base.
  int from = 2 + sel % 35, to = 2 + (sel / 35) % 35;
  if (const char *v = radixconv(s, from, to)) {
    if (!*v) abort();
    for (const char *p = (*v == '-') ? v + 1 : v; *p; p++)
      if (!((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z'))) abort();
  }
  long hv = hexval(s, (int)text.size());
  if (hv < -1 || hv > 0xffffffffL) abort();

  // Brace lists: every element is a copy no longer than the text.
  char *slots[8] = {};
  makelist(s, slots, 8);
  for (char *e : slots) {
    if (e && strlen(e) > text.size()) abort();
    free(e);
  }
  chknum(s);
  strsearch(s + (text.size() > 3 ? 3 : 0), s, sel % 7 - 2, sel & 1, sel & 2);
  return 0;
}
