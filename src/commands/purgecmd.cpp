// PURGE: deletes backup files (name.~N~), keeping the /KEEP:n highest
// numbered backups of each name.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// SET OPTIONS PURGE (-1 = not set).
int purgekeep = 0;
int purgelist = 0;
// Zero counts as set here: dopurge then turns matchdot off, and only a negative value would leave
// matchdot as it was.
int purgedotf = 0;
int purgeask = 0;
int purgeheading = 0;
// While this is negative and no paging switch is given, dopurge takes the current moreprompt
// instead.
int purgepage = -1;

// Gives the number in a backup name, or -1 when the name is not of that form or the number does
// not fit a long. On success pos receives the index of the dot, which is also the length of the
// base name; on failure it stays 0. For "a.~10~" the scan back over the digits stops at index 2,
// so pos is 1 and the result 10. The shortest name accepted is five characters, as in "a.~1~".
long bkupnum(const char *name, int *pos) {
  if (pos) *pos = 0;
  if (!name) return -1;
  int len = (int)strlen(name);
  if (len < 5 || name[len - 1] != '~') return -1;
  int i = len - 2;
  while (i >= 0 && name[i] >= '0' && name[i] <= '9') i--;
  // name[i] is the tilde before the digits, name[i - 1] the dot.
  if (i == len - 2 || i < 2 || name[i] != '~' || name[i - 1] != '.') return -1;
  long n = 0;
  for (int k = i + 1; k < len - 1; k++) {
    int d = name[k] - '0';
    // Tested before multiplying, since signed overflow is undefined: n * 10 + d fits exactly when
    // n is at most (LONG_MAX - d) / 10.
    if (n > (LONG_MAX - d) / 10) return -1;
    n = n * 10 + d;
  }
  if (pos) *pos = i - 1;
  return n;
}

namespace {

enum { PURGEKEEPMAX = 32 };

enum {
  PU_KEEP = 0, PU_LIST = 1, PU_PAGE = 2, PU_NOPA = 3, PU_SIMU = 4, PU_DELE = 5, PU_NOLI = 6,
  PU_QUIE = 7, PU_VERB = 8, PU_ASK = 9, PU_NOAS = 10, PU_LARG = 11, PU_SMAL = 12, PU_AFTE = 13,
  PU_NAFT = 14, PU_BEFO = 15, PU_NBEF = 16, PU_EXCE = 17, PU_RECU = 18, PU_DOTF = 19,
  PU_NODO = 20, PU_HDG = 21, PU_NOH = 22
};

// Several keywords may share one code, so "/since" acts as "/after". "/nol" begins both "/nolist"
// and "/nolog", and its own entry gives it the code that those two share.
const kwentry purgetab[] = {
  {"/after", PU_AFTE, KW_TAKESARG},
  {"/ask", PU_ASK, 0},
  {"/before", PU_BEFO, KW_TAKESARG},
  {"/delete", PU_DELE, KW_INVISIBLE},
  {"/dotfiles", PU_DOTF, 0},
  {"/except", PU_EXCE, KW_TAKESARG},
  {"/heading", PU_HDG, 0},
  {"/keep", PU_KEEP, KW_TAKESARG},
  {"/larger-than", PU_LARG, KW_TAKESARG},
  {"/list", PU_LIST, 0},
  {"/log", PU_LIST, KW_INVISIBLE},
  {"/noask", PU_NOAS, 0},
  {"/nodelete", PU_SIMU, KW_INVISIBLE},
  {"/nodotfiles", PU_NODO, 0},
  {"/noheading", PU_NOH, 0},
  {"/nol", PU_NOLI, KW_INVISIBLE | KW_ABBREV},
  {"/nolist", PU_NOLI, 0},
  {"/nolog", PU_NOLI, KW_INVISIBLE},
  {"/nopage", PU_NOPA, 0},
  {"/not-after", PU_NAFT, KW_TAKESARG},
  {"/not-before", PU_NBEF, KW_TAKESARG},
  {"/not-since", PU_NAFT, KW_INVISIBLE | KW_TAKESARG},
  {"/page", PU_PAGE, 0},
  {"/quiet", PU_QUIE, KW_INVISIBLE},
  {"/recursive", PU_RECU, 0},
  {"/simulate", PU_SIMU, 0},
  {"/since", PU_AFTE, KW_INVISIBLE | KW_TAKESARG},
  {"/smaller-than", PU_SMAL, KW_TAKESARG},
  {"/verbose", PU_VERB, KW_INVISIBLE},
};

// /KEEP's number, 0 to 32.
int keepvalue(int *keep) {
  // The caller's value is written only after the range check, so a failed parse or a number such
  // as 33 leaves the earlier setting alone. Both PURGE and SET OPTIONS PURGE read the number
  // through here.
  long n = 1;
  int x = fsnum("How many backup files to keep", "1", &n);
  if (x < 0) return x;
  if (n < 0 || n > PURGEKEEPMAX) {
    conprintf("?Please specify a number between 0 and %d\n", PURGEKEEPMAX);
    return -9;
  }
  *keep = (int)n;
  return 0;
}

// The listing of one PURGE: its lines counted for the "more?" question.
struct PurgeOut {
  int list = 0, paging = 0, lines = 0;
  // Once set, this ends the purge as well as the listing, because dopurge's loops test it before
  // they go on to another file.
  bool stopped = false;
  // One listed line; false once the user declined to see more.
  bool put(const char *fmt, const char *a, const char *b = "") {
    // With listing off nothing is counted, so the question never comes up and the purge runs to
    // its end.
    if (!list || stopped) return !stopped;
    conprintf(fmt, a, b);
    // With 24 rows the limit is 21, so the question follows the 22nd line and the count starts
    // again from 0.
    if (paging && ++lines > cmd_rows - 3) {
      if (!askmore()) stopped = true;
      lines = 0;
    }
    return !stopped;
  }
};

// One backup file of a group, with its number.
struct Backup {
  std::string name;
  long num;
};

// Asks " Delete %s? " when asking: 1 go ahead, 0 skip, -1 quit.
int confirmdel(int ask, const char *name) {
  if (!ask) return 1;
  // Names come from a 1024-byte buffer in dopurge, so the longest one and the ten characters
  // around it fit.
  char q[1100];
  snprintf(q, sizeof q, " Delete %s? ", name);
  int a = getyesno(q, 1);
  return a == 1 ? 1 : a == 0 ? 0 : -1;
}

}  // namespace

// Parses the switches and an optional file name, expands the name to its backups, sorts them, then
// deletes or, in a simulation, only lists them. With keep at 0 each match is handled on its own;
// otherwise the matches are grouped by base name and the highest numbers of each group stay.
// Returns a negative parse code, or the value left in success.
int dopurge(void) {
  fsoverride saved;
  int keep = purgekeep >= 0 ? purgekeep : 0;
  int ask = purgeask > 0, heading = purgeheading > 0;
  int paging = purgepage;
  int really = 1, simulate = 0;
  PurgeOut out;
  out.list = purgelist > 0;
  if (purgedotf >= 0) matchdot = purgedotf > 0;
  fsselect sel;
  std::string spec;
  // Cleared first, so that each early return below leaves the command marked as failed.
  success = 0;
  // Each pass accepts a switch, a file name or the end of the command. A file name must be
  // followed by the confirmation, so switches have to come before it. They act in the order typed,
  // and a later one overrides an earlier opposite.
  for (;;) {
    fdb sw, fl, cfm;
    cmfdbinit(&cfm, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&fl, CMIFI, "", "", "", 0, 0, xbzzeval, nullptr, &cfm);
    cmfdbinit(&sw, CMKEY, "Filename or switch", "", "", NKW(purgetab), 4, nullptr, purgetab,
              &fl);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &cfm) break;
    if (cmresult.fdbhit == &fl) {
      spec = cmresult.strresult ? cmresult.strresult : "";
      if ((x = cmcfm()) < 0) return x;
      break;
    }
    int v = cmresult.nresult;
    if (v == PU_NOH || v == PU_QUIE || v == PU_VERB) {
      conprintf("?Not implemented yet - \"%s\"\n", fsswname(purgetab, NKW(purgetab), v));
      return -9;
    }
    if ((x = fsargcheck()) < 0) return x;
    switch (v) {
      case PU_KEEP: x = keepvalue(&keep); break;
      case PU_PAGE: paging = 1; break;
      case PU_NOPA: paging = 0; break;
      // Listing is turned on because it is what a simulation has to show; a later /NOLIST still
      // turns it off.
      case PU_SIMU: really = 0; simulate = 1; out.list = 1; break;
      case PU_DELE: really = 1; simulate = 0; break;
      case PU_LIST: out.list = 1; break;
      case PU_NOLI: out.list = 0; break;
      case PU_ASK: ask = 1; break;
      case PU_NOAS: ask = 0; break;
      case PU_HDG: heading = 1; break;
      case PU_RECU: recursive = 2; break;
      case PU_DOTF: matchdot = 1; break;
      case PU_NODO: matchdot = 0; break;
      case PU_AFTE: x = fsselswitch(sel, 'a'); break;
      case PU_BEFO: x = fsselswitch(sel, 'b'); break;
      case PU_NAFT: x = fsselswitch(sel, 'A'); break;
      case PU_NBEF: x = fsselswitch(sel, 'B'); break;
      case PU_SMAL: x = fsselswitch(sel, 's'); break;
      case PU_LARG: x = fsselswitch(sel, 'l'); break;
      case PU_EXCE: x = fsselswitch(sel, 'x'); break;
    }
    if (x < 0) return x;
  }
  // "notes.txt" becomes "notes.txt.~[1-9]*~", and no name at all becomes "*.~[1-9]*~", the backups
  // of every base name.
  std::string pattern = (spec.empty() ? std::string("*") : spec) + ".~[1-9]*~";
  if (inserver && isguest) {
    conprintf("?File deletion by guests not permitted.\n");
    return -9;
  }
  if (paging < 0) paging = moreprompt;
  moreprompt = paging;
  out.paging = paging;
  if (heading) {
    conprintf("Purging %s, keeping %d...%s\n", pattern.c_str(), keep,
              simulate ? " (SIMULATION)" : "");
    // The count starts at 2 after a heading, so with 24 rows the first question comes after 20
    // listed files.
    out.lines = 2;
  }
  int flags = ZX_FILONLY | (recursive ? ZX_RECURSE : 0) | (matchdot ? ZX_MATCHDOT : 0);
  int n = nzxpand(pattern.c_str(), flags);
  // All names are copied out before the first deletion, so removing files cannot disturb the walk
  // through the matches.
  std::vector<std::string> names;
  {
    char buf[1024];
    for (int i = 0; i < n && znext(buf) > 0 && buf[0]; i++) names.push_back(buf);
  }
  // In sorted order (case as file names compare), whichever way the
  // directory gave them.
  {
    std::vector<char *> p(names.size());
    for (size_t i = 0; i < names.size(); i++) p[i] = names[i].data();
    sortstrings(p.data(), nullptr, (int)p.size(), 0, 0, filecase ? 1 : 0);
    // The sort reorders only the pointers, which still point into the strings of names. The sorted
    // copies must therefore be made before names is replaced.
    std::vector<std::string> sorted(p.begin(), p.end());
    names.swap(sorted);
  }
  int purged = 0, errors = 0;
  bool quit = false;  // the user answered quit: no summary
  const char *done = simulate ? "SELECTED" : "DELETED";
  if (keep == 0) {
    for (const std::string &nm : names) {
      if (out.stopped) break;
      if (xbsigpending()) xbsafepoint();
      const char *name = nm.c_str();
      if (!sel.take(name, 0)) {
        out.put(" %s (SKIPPED)\n", name);
        continue;
      }
      int a = confirmdel(ask, name);
      if (a < 0) {
        quit = true;
        break;
      }
      if (a == 0) continue;
      // In a simulation zdelet is not called, and the file still counts as purged, for the summary
      // and for success.
      if (really && zdelet(name) < 0) {
        errors++;
        out.put(" %s (FAILED)\n", name);
        continue;
      }
      purged++;
      out.put(" %s (%s)\n", name, simulate ? "SELECTED" : "OK");
    }
  } else if ((int)names.size() < keep) {
    // With fewer matches in total than the number to keep, no single group can hold more than
    // that, so grouping is not needed.
    if (out.list) conprintf(" Matches = %d: Not enough to purge.\n", (int)names.size());
  } else {
    // Groups by base name, in sorted order of the names; within a group
    // the numbers compare as numbers, so a.~10~ is newer than a.~9~.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Backup>> groups;
    for (const std::string &nm : names) {
      const char *s = nm.c_str();
      int pos = 0;
      // The pattern's "*" also matches names such as "a.~1x~", for which the result is -1.
      long num = bkupnum(s, &pos);
      if (num < 0) continue;  // not a backup name after all
      // Files the selection turns down never enter a group, so they do not count toward the number
      // kept. With keep at 2 and a.~4~ skipped out of a.~1~ to a.~4~, the group is 1, 2, 3 and
      // only a.~1~ goes.
      if (!sel.take(s, 0)) {
        // Leaving here with groups half built is harmless: stopped is set, so the loop over the
        // groups ends before it deletes anything.
        if (!out.put(" %s (SKIPPED)\n", s)) break;
        continue;
      }
      std::string base(s, (size_t)pos);
      auto it = groups.find(base);
      if (it == groups.end()) {
        order.push_back(base);
        it = groups.emplace(base, std::vector<Backup>()).first;
      }
      it->second.push_back(Backup{s, num});
    }
    for (const std::string &base : order) {
      if (out.stopped || quit) break;
      std::vector<Backup> &g = groups[base];
      if ((int)g.size() <= keep) {
        out.put(" %s.~*~ (KEPT)\n", base.c_str());
        continue;
      }
      std::stable_sort(g.begin(), g.end(),
                       [](const Backup &a, const Backup &b) { return a.num < b.num; });
      // The group is larger than keep at this point, so the subtraction cannot wrap. Five backups
      // with keep at 2 give 3: indexes 0 to 2, the lowest numbers, are purged and 3 and 4 stay.
      size_t firstkept = g.size() - (size_t)keep;
      for (size_t i = 0; i < g.size() && !out.stopped; i++) {
        if (xbsigpending()) xbsafepoint();
        const char *name = g[i].name.c_str();
        if (i >= firstkept) {
          out.put(" %s (KEPT)\n", name);
          continue;
        }
        if (g[i].num <= 0) continue;
        int a = confirmdel(ask, name);
        if (a < 0) {
          quit = true;
          break;
        }
        // A declined file simply stays; firstkept is not moved, so the newer ones are still kept
        // as well.
        if (a == 0) continue;
        if (really && zdelet(name) < 0) {
          errors++;
          out.put(" %s (%s)\n", name, "ERROR");
          continue;
        }
        purged++;
        out.put(" %s (%s)\n", name, done);
      }
    }
  }
  if (heading && !quit) conprintf("Files purged: %d%s\n", purged, simulate ? " (not really)" : "");
  // Finding nothing to purge is a success, and so is a partial one: three deleted and one failed
  // gives 1. Only errors without a single purged file give 0.
  success = (purged > 0 || errors == 0) ? 1 : 0;
  return success;
}

// SET OPTIONS PURGE: the defaults of PURGE's switches.
int setpurgeopts(void) {
  // Each row ties a switch to the variable it sets and the value stored, so opposites such as
  // PU_ASK and PU_NOAS share a variable. /KEEP names keepvalue instead of a fixed value, which
  // holds the default to the same range as the switch.
  static const fsoptrow rows[] = {
    {PU_KEEP, &purgekeep, 0, keepvalue},  {PU_LIST, &purgelist, 1, nullptr},
    {PU_VERB, &purgelist, 1, nullptr},    {PU_NOLI, &purgelist, 0, nullptr},
    {PU_QUIE, &purgelist, 0, nullptr},    {PU_PAGE, &purgepage, 1, nullptr},
    {PU_NOPA, &purgepage, 0, nullptr},    {PU_ASK, &purgeask, 1, nullptr},
    {PU_NOAS, &purgeask, 0, nullptr},     {PU_DOTF, &purgedotf, 1, nullptr},
    {PU_NODO, &purgedotf, 0, nullptr},    {PU_HDG, &purgeheading, 1, nullptr},
    {PU_NOH, &purgeheading, 0, nullptr},
  };
  return fssetopts(purgetab, NKW(purgetab), rows, NKW(rows));
}

void showpurgeopts(void) {
  static const fsshowrow rows[] = {
    {&purgeask, "/ASK", "/NOASK"},
    {&purgedotf, "/DOTFILES", "/NODOTFILES"},
    {&purgekeep, "/KEEP", nullptr},
    {&purgelist, "/LIST", "/NOLIST"},
    {&purgeheading, "/HEADING", "/NOHEADING"},
    {&purgepage, "/PAGE", "/NOPAGE"},
  };
  fsshowopts("PURGE", rows, NKW(rows));
}
