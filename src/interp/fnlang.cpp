// The functions of the language itself: \fcontents (a variable's value
// without expanding it), \fevaluate, \fdefinition, \fexecute (a macro run
// as a function, its RETURN text the value) and \fpattern (marks an INPUT
// target as a wildcard pattern). \fliteral is answered by fneval itself.
#include "cmdparse/cmdparse.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// \fcontents(variable): \%x, \&x[n] as stored, not expanded again.
static int fcontents(fncall *f) {
  if (f->argn < 1 || !*f->arg[0]) return fnerror(f, "MISSING_ARG");
  std::string v(f->arg[0]);
  size_t n = v.size();
  if (n >= 2 && v[0] == '{' && v[n - 1] == '}') {
    v = v.substr(1, n - 2);
  } else {
    size_t a = v.find_first_not_of(" \t");
    size_t b = v.find_last_not_of(" \t");
    v = a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
  }
  const char *s = v.c_str();
  if (*s == '\\') s++;
  if (*s == '%') {
    int c = (unsigned char)s[1];
    if (!c) {
      f->val = fnval;
      snprintf(fnval, sizeof fnval, "<ERROR:ARG_BAD_VARIABLE:\\fcontents()>");
      return -1;
    }
    const char *val;
    if (c >= '0' && c <= '9') val = maclvl >= 0 ? macargs[maclvl][c - '0'] : gvars[c];
    else if (c == '*') val = maclvl >= 0 ? macargtext[maclvl] : gvars['*'];
    else if (c > ' ' && c < 127) val = gvars[tolower(c)];
    else val = nullptr;
    return fnset(f, val ? val : "");
  }
  if (*s == '&') {
    int letter = 0, sub = 0;
    if (arraynam(s, &letter, &sub) < 0) {
      f->val = fnval;
      snprintf(fnval, sizeof fnval, "<ERROR:ARG_BAD_ARRAY:\\fcontents()>");
      return -1;
    }
    int slot = arraytoslot(letter);
    if (slot < 0 || chkarray(letter, sub) < 0 || !a_ptr[slot]) {
      f->val = fnval;
      snprintf(fnval, sizeof fnval, "<ERROR:ARG_NOT_ARRAY:\\fcontents()>");
      return -1;
    }
    f->val = a_ptr[slot][sub];  // NULL: nothing is inserted
    if (f->val) fnset(f, f->val);
    return 0;
  }
  f->val = fnval;
  snprintf(fnval, sizeof fnval, "<ERROR:ARG_NOT_VARIABLE:\\fcontents()>");
  return -1;
}

// \fevaluate(expression)
static int fevaluate(fncall *f) {
  char v[32];
  fnevalnum(f->arg[0], v);
  if (!*v) {
    if (fnshowdiag) return fnerror(f, "ARG_NOT_NUMERIC");
    return fnset(f, "");
  }
  return fnset(f, v);
}

// \fdefinition(name): a macro's definition, unexpanded.
static int fdefinition(fncall *f) {
  char name[FNARGSIZ];
  ip_strncpy(name, f->arg[0], sizeof name);
  int x = macrolist ? mlook(macrolist, name, macrocount) : -1;
  if (x < 0) return fnset(f, "");
  return fnset(f, macrolist[x].def ? macrolist[x].def : "");
}

// \fexecute(macro arguments) or \fexecute(macro,arg,arg...): runs the macro
// through the command loop and gives its RETURN text.
static int fexecute(fncall *f) {
  const char *s = f->arg[0];
  while (*s == ' ') s++;
  if (!*s) return fnset(f, "");
  std::string name, args;
  const char *e = s;
  while (*e && *e != ' ') e++;
  name.assign(s, (size_t)(e - s));
  while (*e == ' ') e++;
  args = e;
  if (f->argn > 1) {
    args.clear();
    for (int i = 1; i < f->argn; i++) {
      args += f->arg[i];
      args += ' ';
    }
    if (args.size() > FNARGSIZ - 1) args.resize(FNARGSIZ - 1);
  }
  char nbuf[FNARGSIZ];
  ip_strncpy(nbuf, name.c_str(), sizeof nbuf);
  int x = macrolist ? mlook(macrolist, nbuf, macrocount) : -1;
  if (x < 0) return fnerror(f, "NO_SUCH_MACRO");

  std::string argcopy(args);
  int start = maclvl;
  if (!dodo(x, argcopy.data(), cmdstk[cmdlvl].flags)) return fnset(f, "");
  if (cmpush() < 0) {
    conprintf("\n?\\fexec() too deeply nested\n");
    while (cmpop() >= 0) {
    }
    if (maclvl > start) popclvl();  // the macro must not run later by itself
    return fnset(f, "");
  }
  // The command that called us goes on after the macro: its own failure
  // flag, its IF state and its code are kept apart from the macro's.
  int savfnsuccess = fnsuccess, savcurcmd = curcmd;
  int lvl = cmdlvl - 1;
  int savifcmd = ifcmd[lvl], saviftest = iftest[lvl];
  int ended = 0;
  try {
    while (maclvl > start) {
      sstate = (char)parser(1);
      if (sstate) {
        proto();
        ended = 1;
      }
    }
  } catch (...) {
    cmpop();
    throw;
  }
  ifcmd[lvl] = savifcmd;
  iftest[lvl] = saviftest;
  fnsuccess = savfnsuccess;
  curcmd = savcurcmd;
  cmpop();
  if (ended) return fnset(f, "");
  int L = maclvl + 1;
  const char *rv = (L >= 0 && L <= MACLEVEL) ? mrval[L] : nullptr;
  return fnset(f, rv ? rv : "");
}

// \fpattern(text)
static int fpatternfn(fncall *f) {
  fnpattern = 1;
  return fnset(f, f->argn > 0 ? f->arg[0] : "");
}

int fn_language(fncall *f) {
  switch (f->code) {
    case FN_CONTENTS: return fcontents(f);
    case FN_EVALUATE: return fevaluate(f);
    case FN_DEFINITION: return fdefinition(f);
    case FN_EXECUTE: return fexecute(f);
    case FN_PATTERN: return fpatternfn(f);
  }
  return FN_NOTMINE;
}
