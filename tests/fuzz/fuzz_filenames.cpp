// Names and patterns that come from a peer: the wildcard matcher with a
// GET pattern, and the conversion of a received file name. A received name
// must never climb out of the current directory (no ".." segment, not
// absolute unless absolute names were asked for) and must fit its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "charset/charset.h"
#include "lib/match.h"
#include "sys/filenames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  int opts = data[0] & 3;
  int casesens = (data[0] >> 2) & 1;
  int convert = (data[0] >> 3) & 1;
  int pathnames = (data[0] >> 4) % 3;
  std::string rest((const char *)data + 1, size - 1);
  std::string pattern = rest.c_str();  // up to the first NUL
  std::string string = rest.size() > pattern.size() ? rest.substr(pattern.size() + 1) : "";
  string = string.c_str();
  xbmatch(pattern.c_str(), string.c_str(), casesens, opts);

  char local[1024];
  int max = 1 + data[1] % 1023;
  nzrtol(pattern.c_str(), local, convert, pathnames, max);
  size_t n = strlen(local);
  if ((int)n >= max) abort();
  if (pattern != "/dev/null") {
    if (pathnames != 2 && local[0] == '/') abort();
    if (local[0] == '~') abort();  // would be expanded by later checks
  }
  for (const char *p = local; *p;) {
    const char *e = strchr(p, '/');
    size_t len = e ? (size_t)(e - p) : strlen(p);
    if (len == 2 && p[0] == '.' && p[1] == '.') abort();
    if (!e) break;
    p = e + 1;
  }
  // Sent names go through the file set's translation to ASCII, which may
  // write a letter as two (the German set, Latin-1 under German rules).
  static const int fsets[] = {FC_USASCII, FC_GEASCII, FC_1LATIN, FC_NOASCII};
  fcharset = fsets[(data[1] >> 4) & 3];
  language = (data[1] >> 6) & 1 ? 5 : 0;
  char remote[1024];
  nzltor(pattern.c_str(), remote, convert, pathnames == 2 ? 1 : pathnames, max);
  if ((int)strlen(remote) >= max) abort();
  if (language != ((data[1] >> 6) & 1 ? 5 : 0)) abort();   // put back as it was
  return 0;
}
