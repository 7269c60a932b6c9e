// The name a local file is sent under: its base name or path, in the
// common form when names are converted, through the file character set
// into ASCII.
#include "charset/charset.h"

#include "lib/xbstring.h"
#include "sys/filenames.h"

#include <cstring>
#include <string>

// The name being converted by nzltor, into which a file-set translation
// that writes one character as two puts the second back.
static std::string *nzname = nullptr;
static size_t nzpos = 0;
static void nzputback(int c) {
  if (nzname) nzname->insert(nzpos, 1, (char)c);
}

void nzltor(const char *local, char *remote, int convert, int pathnames, int max) {
  if (!remote || max <= 0) return;
  if (!local) local = "";
  int (*xlate)(int) = (fcharset >= 0 && fcharset < MAXFCSETS) ? xls[TC_USASCII][fcharset] : NULL;

  std::string name;
  if (pathnames == 0) {
    char *b;
    zstrip(local, &b);
    name = b;
  } else {
    const char *p = local;
    for (;;) {
      if (std::strncmp(p, "../", 3) == 0)
        p += 3;
      else if (std::strncmp(p, "./", 2) == 0)
        p += 2;
      else
        break;
    }
    name = p;
    if (pathnames == 2) {
      char full[MAXPATHTEXT];
      zfnqfpres *r = zfnqfp(local, sizeof full, full);
      if (r) name = r->fpath;
    }
  }
  if (name.size() > MAXPATHTEXT - 1) name.resize(MAXPATHTEXT - 1);

  if (!convert) {
    strcopyn(remote, name.c_str(), max);
    return;
  }
  // The language rules are for the file's text, not its name: off while
  // the name is converted, then put back.
  int savedlang = language;
  void (*savedput)(int) = xlputback;
  language = 0;
  nzname = &name;
  xlputback = nzputback;
  std::string out;
  size_t lastdot = std::string::npos;
  for (size_t i = 0; i < name.size() && (int)out.size() < max - 1; i++) {
    int c = (unsigned char)name[i];
    nzpos = i + 1;
    if (xlate) c = xlate(c) & 0xff;
    if (c >= 'a' && c <= 'z')
      c = c - 'a' + 'A';
    else if (c < 32 || c == '#' || c == '*' || c == '?')
      c = 'X';
    else if (c == ' ')
      c = '_';
    else if (c == '~')
      c = '-';
    else if (c == '.') {
      lastdot = out.size();
      c = '_';
    } else if (c == '/') {
      lastdot = std::string::npos;  // only a dot after the last '/' counts
    }
    out += (char)c;
  }
  nzname = nullptr;
  xlputback = savedput;
  language = savedlang;
  if (lastdot != std::string::npos) out[lastdot] = '.';
  if (!out.empty() && out[0] == '.') out.insert(out.begin(), 'X');
  strcopyn(remote, out.c_str(), max);
}
