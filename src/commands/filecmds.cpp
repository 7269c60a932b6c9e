// What the file commands (TYPE, DIRECTORY, DELETE, PURGE, COPY, RENAME)
// share: the readers of switch values, the selection of files by date,
// size and name, and the guard of the settings a command overrides.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// moreprompt kept by a command that overrides it, -1 when none.

// Lines read and lines that matched in the last TYPE.

int fshasarg(void) {
  int brk = cmgetbrk();
  return brk == ':' || brk == '=';
}

// Works from what the last parse left behind (cmresult and the break character), so it must run
// before another field is read; fssetopts calls it ahead of the row's reader.
int fsargcheck(void) {
  bool takes = (cmresult.kwflags & KW_TAKESARG) != 0;
  bool has = fshasarg();
  if (has && !takes) {
    conprintf("?This switch does not take an argument\n");
    return -9;
  }
  if (!has && takes) {
    conprintf("?This switch requires an argument\n");
    return -9;
  }
  return 0;
}

int fsdate(std::string &date) {
  char *s = nullptr;
  int x = cmdate("File-time", "", &s, 0, xbzzeval);
  // A code of -3 counts as an empty field here; other negative codes go back to the caller
  // unchanged. Past both tests s points to real text, which the assignment to date needs.
  if (x == -3 || (x >= 0 && (!s || !*s))) {
    conprintf("?Date-time required\n");
    return -9;
  }
  if (x < 0) return x;
  date = s;
  return 0;
}

// *n is written only after the checks have passed, so a refused value leaves the caller's number
// as it was.
int fsnum(const char *help, const char *dflt, long *n) {
  char *s = nullptr;
  int x = cmfld(help, dflt, &s, xbzzeval);
  if (x < 0) return x;
  std::string t = s ? s : "";
  // Plain digits skip the evaluator; anything else, such as 2*512, goes through evalq, and its
  // result is tested again below.
  if (!alldigits(t.c_str())) {
    const char *e = evalq(t.c_str());
    t = e ? e : "";
  }
  if (!alldigits(t.c_str())) {
    // A sign is accepted only with digits after it: "-5" passes, while a lone "-" or a result like
    // "1.5" gives -2.
    bool neg = t.size() > 1 && t[0] == '-' && alldigits(t.c_str() + 1);
    if (!neg) return -2;
  }
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  long v = strtol(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return -2;
  *n = v;
  return 0;
}

int fspattern(std::string &pat) {
  char *s = nullptr;
  int x = cmfld("Pattern", "", &s, xbzzeval);
  if (x == -3 || (x >= 0 && (!s || !*s))) {
    conprintf("?Pattern required\n");
    return -9;
  }
  if (x < 0) return x;
  pat = s;
  return 0;
}

const char *fsswname(const kwentry *tab, int n, int v) {
  // Two passes, so that a visible name wins even when an invisible synonym stands earlier in the
  // table; the second pass serves values that have only invisible names.
  for (int i = 0; i < n; i++)
    if (tab[i].kwvalue == v && !(tab[i].flgs & KW_INVISIBLE)) return tab[i].kwname;
  for (int i = 0; i < n; i++)
    if (tab[i].kwvalue == v) return tab[i].kwname;
  return "";
}

fsselect::~fsselect() {
  for (char *&p : except) {
    free(p);
    p = nullptr;
  }
}

void fsselect::setexcept(const std::string &list) {
  // The old patterns are released first, so a second /EXCEPT replaces the first list instead of
  // adding to it.
  for (char *&p : except) {
    free(p);
    p = nullptr;
  }
  makelist(list.c_str(), except, NEXCEPT);
  nexcept = 0;
  while (nexcept < NEXCEPT && except[nexcept]) nexcept++;
}

int fsselect::take(const char *name, int nobackup) const {
  if (!on) return 1;
  return fileselect(name, after.c_str(), before.c_str(), notafter.c_str(), notbefore.c_str(),
                    smaller, larger, nobackup, nexcept, const_cast<char **>(except));
}

int fsselswitch(fsselect &sel, int code) {
  int x = 0;
  switch (code) {
    case 'a': x = fsdate(sel.after); break;
    case 'b': x = fsdate(sel.before); break;
    case 'A': x = fsdate(sel.notafter); break;
    case 'B': x = fsdate(sel.notbefore); break;
    case 's': x = fsnum("File size in bytes", "0", &sel.smaller); break;
    case 'l': x = fsnum("File size in bytes", "0", &sel.larger); break;
    case 'x': {
      std::string pat;
      x = fspattern(pat);
      // Stored only after a good read, so a refused pattern leaves the earlier list in place.
      if (x >= 0) sel.setexcept(pat);
      break;
    }
  }
  if (x < 0) return x;
  sel.on = true;
  return 0;
}

int fssetopts(const kwentry *tab, int ntab, const fsoptrow *rows, int nrows) {
  // Settings wait here until the command is confirmed; each early return below drops them with the
  // defaults untouched.
  std::vector<std::pair<int *, int>> set;
  for (;;) {
    fdb sw, cfm;
    // cfm is the alternative chained behind sw, so one cmfdb call accepts either a switch or the
    // end of the command.
    cmfdbinit(&cfm, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Switch", "", "", ntab, 4, nullptr, tab, &cfm);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &cfm) break;
    const fsoptrow *r = nullptr;
    for (int i = 0; i < nrows && !r; i++)
      if (rows[i].sw == cmresult.nresult) r = &rows[i];
    if (!r) {
      conprintf("?Sorry, this option can not be set\n");
      return -9;
    }
    if ((x = fsargcheck()) < 0) return x;
    // Starts as the row's fixed value; a reader, where there is one, overwrites it.
    int val = r->val;
    if (r->read && (x = r->read(&val)) < 0) return x;
    set.emplace_back(r->dflt, val);
  }
  for (auto &d : set) *d.first = d.second;
  success = 1;
  return 1;
}

void fsshowopts(const char *name, const fsshowrow *rows, int nrows) {
  int *l = &optlines;
  prtopt(l, name);
  bool any = false;
  for (int i = 0; i < nrows; i++) {
    int v = *rows[i].dflt;
    if (v < 0) continue;
    // With off set, 0 prints off and a positive value prints on; without it, on = "/x" and v = 5
    // print "/x:5".
    if (rows[i].off) {
      prtopt(l, v ? rows[i].on : rows[i].off);
    } else {
      char buf[48];
      snprintf(buf, sizeof buf, "%s:%d", rows[i].on, v);
      prtopt(l, buf);
    }
    any = true;
  }
  if (!any) prtopt(l, "(no options set)");
  prtopt(l, "");
}

fsoverride::fsoverride() : dot(matchdot), more(moreprompt) {
  savdotfiles = matchdot;
  savmoreprompt = moreprompt;
}

fsoverride::~fsoverride() {
  // Restored from the object's own members, not from the global copies, so changes to those during
  // the run do not matter.
  matchdot = dot;
  moreprompt = more;
  savdotfiles = -1;
  savmoreprompt = -1;
}

// The null and empty tests come first, so haswild and isdir only see a real name.
bool fsplaindir(const char *name) { return name && *name && !haswild(name) && isdir(name); }
