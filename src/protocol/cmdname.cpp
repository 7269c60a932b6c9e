// A file's name in a command template, quoted for the shell.
#include "protocol/cmdname.h"
#include "sys/procs.h"
#include <cstring>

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
    if ((how & CMDNAME_VAR) && strncmp(p, "\\v(filename)", 12) == 0) {
      out += q;
      p += 12;
    } else if ((how & CMDNAME_PCT) && p[0] == '%' && p[1] == 's') {
      out += q;
      p += 2;
    } else {
      out += *p++;
    }
  }
  return out;
}
