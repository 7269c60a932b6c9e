// A file's name in a command template, quoted for the shell.
#include "protocol/cmdname.h"
#include "sys/procs.h"
#include <cctype>
#include <cstring>

// The length of the reference to the file name variable at p, 0 when
// there is none: \v(filename) as the interpreter reads it, in either case
// and abbreviated as far as it stays unique ("filena"; "filen" is also
// \v(filenumber)), so that no spelling of it reaches the shell unquoted.
static size_t namevarat(const char *p) {
  static const char var[] = "filename";
  if (p[0] != '\\' || (p[1] != 'v' && p[1] != 'V') || p[2] != '(') return 0;
  size_t n = 0;
  while (var[n] && tolower((unsigned char)p[3 + n]) == var[n]) n++;
  if (n < 6 || p[3 + n] != ')') return 0;
  return n + 4;
}

std::string cmdwithname(const char *tmpl, const char *name, int how) {
  if (!name) name = "";
  std::string word = zshquote(name[0] == '-' ? (std::string("./") + name).c_str() : name);
  std::string q;
  for (char c : word) {
    if (c == '\\' && (how & CMDNAME_EXPAND)) q += '\\';
    q += c;
  }
  std::string out;
  for (const char *p = tmpl ? tmpl : ""; *p;) {
    size_t at = (how & CMDNAME_VAR) ? namevarat(p) : 0;
    if (at) {
      out += q;
      p += at;
    } else if ((how & CMDNAME_PCT) && p[0] == '%' && p[1] == 's') {
      out += q;
      p += 2;
    } else {
      out += *p++;
    }
  }
  return out;
}
