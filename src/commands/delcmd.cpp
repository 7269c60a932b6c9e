// DELETE (and RM): removes the files a specification names, optionally only
// those selected by date, size and name, asking about each, listing each
// with its outcome, or only showing what it would do.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

// SET OPTIONS DELETE (-1 = not set).
int dellist = 0;
// With -1 here DELETE would keep the matchdot it finds; 0 turns dot files off until a switch says
// otherwise. The other three defaults are tested with > 0, so for them -1 and 0 come to the same.
int deldotf = 0;
int delheading = 0;
int delask = 0;

namespace {

enum {
  DEL_AFT = 1, DEL_ASK, DEL_BEF, DEL_DOT, DEL_EXC, DEL_HDG, DEL_LIS, DEL_LAR, DEL_NAS, DEL_NOD,
  DEL_NOH, DEL_NOL, DEL_NAF, DEL_NBF, DEL_QUI, DEL_SIM, DEL_SMA
};

// Several names share one code: /since is /after, /not-since is /not-after, and /log and /verbose
// are /list. SET OPTIONS DELETE parses with the same table, so a new switch becomes visible to
// both commands.
const kwentry deltab[] = {
  {"/after", DEL_AFT, KW_TAKESARG},
  {"/ask", DEL_ASK, 0},
  {"/before", DEL_BEF, KW_TAKESARG},
  {"/dotfiles", DEL_DOT, 0},
  {"/except", DEL_EXC, KW_TAKESARG},
  {"/heading", DEL_HDG, 0},
  {"/l", DEL_LIS, KW_INVISIBLE | KW_ABBREV},
  {"/larger-than", DEL_LAR, KW_TAKESARG},
  {"/list", DEL_LIS, 0},
  {"/log", DEL_LIS, KW_INVISIBLE},
  {"/noask", DEL_NAS, 0},
  {"/nodotfiles", DEL_NOD, 0},
  {"/noheading", DEL_NOH, 0},
  {"/nol", DEL_NOL, KW_INVISIBLE | KW_ABBREV},
  {"/nolist", DEL_NOL, 0},
  {"/nolog", DEL_NOL, KW_INVISIBLE},
  {"/not-after", DEL_NAF, KW_TAKESARG},
  {"/not-before", DEL_NBF, KW_TAKESARG},
  {"/not-since", DEL_NAF, KW_INVISIBLE | KW_TAKESARG},
  {"/quiet", DEL_QUI, KW_INVISIBLE},
  {"/simulate", DEL_SIM, 0},
  {"/since", DEL_AFT, KW_INVISIBLE | KW_TAKESARG},
  {"/smaller-than", DEL_SMA, KW_TAKESARG},
  {"/verbose", DEL_LIS, KW_INVISIBLE},
};

// What a name is to DELETE: its size when it is a regular file that may be
// removed (readable or not), else -1 for a directory, -2 for anything else.
long deletable(const char *name) {
  long r = zchki(name);
  if (r >= 0) return r;
  if (r == -3) {
    struct stat st;
    // lstat looks at the name itself, so a symbolic link reaching this test is not taken for the
    // regular file it points to.
    if (lstat(name, &st) == 0 && S_ISREG(st.st_mode)) return (long)st.st_size;
  }
  return isdir(name) ? -1 : -2;
}

bool gone(const char *name) {
  struct stat st;
  // Only ENOENT counts as gone. If lstat fails for another reason, such as a directory that may
  // not be searched, the file is reported as not deleted.
  return lstat(name, &st) < 0 && errno == ENOENT;
}

}  // namespace

int dodel(void) {
  fsoverride saved;
  int list = dellist > 0, heading = delheading > 0, ask = delask > 0;
  // The defaults go in before parsing because the file field expands the pattern while it is
  // parsed. For the same reason a switch works only ahead of the file name, which ends the loop.
  if (deldotf >= 0) matchdot = deldotf > 0;
  moreprompt = 0;
  int simulate = 0, quietcmd = 0;
  fsselect sel;
  std::string spec;
  success = 0;
  for (;;) {
    fdb sw, fl, wd;
    // The three fields are chained: a switch first, then an existing file, then any word. The last
    // one catches a name that matched nothing, so that the message, or the silence of /QUIET, is
    // decided here.
    cmfdbinit(&wd, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&fl, CMIFI, "File(s) to delete", "", "", 0, 0, xbzzeval, nullptr, &wd);
    cmfdbinit(&sw, CMKEY, "File specification;\n or switch", "", "", NKW(deltab), 4, nullptr,
              deltab, &fl);
    int x = cmfdb(&sw);
    if (x == -2) {
      conprintf("?Does not match switch or filename: \"%s\"\n", atmbuf ? atmbuf : "");
      return x;
    }
    if (x == -3) {
      conprintf("?A file specification is required\n");
      return -9;
    }
    if (x < 0) return x;
    if (cmresult.fdbhit == &wd) {
      std::string t = cmresult.strresult ? cmresult.strresult : "";
      // After /QUIET an unmatched name is no error: the command is still confirmed, then ends with
      // 0 and without a message, leaving success at 0.
      if (quietcmd) {
        if ((x = cmcfm()) < 0) return x;
        return 0;
      }
      if (t.empty())
        conprintf("?A file specification is required\n");
      else
        conprintf("?Not a deletable file: %s\n", t.c_str());
      return -9;
    }
    if (cmresult.fdbhit == &fl) {
      spec = cmresult.strresult ? cmresult.strresult : "";
      break;
    }
    int v = cmresult.nresult;
    if ((x = fsargcheck()) < 0) return x;
    switch (v) {
      case DEL_ASK: ask = 1; break;
      case DEL_NAS: ask = 0; break;
      case DEL_DOT: matchdot = 1; break;
      case DEL_NOD: matchdot = 0; break;
      case DEL_HDG: heading = 1; break;
      case DEL_NOH: heading = 0; break;
      case DEL_LIS: list = 1; break;
      case DEL_NOL: list = 0; break;
      case DEL_QUI: list = 0; quietcmd = 1; break;
      // Switches act from left to right, so a /NOLIST after /SIMULATE hides the names again.
      case DEL_SIM: simulate = 1; list = 1; break;
      case DEL_AFT: x = fsselswitch(sel, 'a'); break;
      case DEL_BEF: x = fsselswitch(sel, 'b'); break;
      case DEL_NAF: x = fsselswitch(sel, 'A'); break;
      case DEL_NBF: x = fsselswitch(sel, 'B'); break;
      case DEL_SMA: x = fsselswitch(sel, 's'); break;
      case DEL_LAR: x = fsselswitch(sel, 'l'); break;
      case DEL_EXC: x = fsselswitch(sel, 'x'); break;
    }
    if (x < 0) return x;
  }
  // The names, before anything else can expand: a directory named as it is
  // stands for itself, never for what it holds.
  std::vector<std::string> names;
  if (fsplaindir(spec.c_str())) {
    names.push_back(spec);
  } else {
    int n = zxrewind();
    char buf[1024];
    for (int i = 0; i < n && znext(buf) > 0 && buf[0]; i++) names.push_back(buf);
  }
  // Nothing is removed before the whole command is confirmed; a bad ending leaves the disk
  // untouched.
  int x = cmcfm();
  if (x < 0) return x;
  if (inserver && isguest) {
    conprintf("?Sorry, DELETE unavailable to guests\n");
    return -9;
  }
  const char *wouldbe = simulate ? "would be " : "";
  if (heading) conprintf("Deleting %s...%s\n", spec.c_str(), simulate ? " (SIMULATION)" : "");
  if (names.empty()) {
    if (list) conprintf("?Can't delete: %s\n", spec.c_str());
    return success;
  }
  {
    // The sort works on pointers into the strings of names. The sorted copies must therefore be
    // complete before the swap, while those strings still stand where p points.
    std::vector<char *> p(names.size());
    for (size_t i = 0; i < names.size(); i++) p[i] = names[i].data();
    sortstrings(p.data(), nullptr, (int)p.size(), 0, 0, filecase ? 1 : 0);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (char *s : p) sorted.emplace_back(s);
    names.swap(sorted);
  }
  // From here only a removal that leaves the file in place clears success. Names that are skipped,
  // declined or refused as a directory or other non-regular file leave it set.
  success = 1;
  if (heading) conprintf("\n");
  long count = 0, bytes = 0;
  bool listed = false;
  for (const std::string &nm : names) {
    if (xbsigpending()) xbsafepoint();
    const char *name = nm.c_str();
    // Selection comes before the question, so the user is never asked about a file the switches
    // have ruled out.
    if (!sel.take(name, 0)) {
      if (list) {
        conprintf(" %s (SKIPPED)\n", name);
        listed = true;
      }
      continue;
    }
    if (ask) {
      char q[1100];
      snprintf(q, sizeof q, " Delete %s? ", name);
      int a = getyesno(q, 1);
      if (a == 0) continue;
      // Files removed so far stay removed, and the totals line is not printed on this way out.
      if (a != 1) return success;  // quit, or no more input
    }
    // The size has to be taken before the removal, since the totals need it and the file is gone
    // afterwards.
    long size = deletable(name);
    if (size < 0) {
      if (list) {
        conprintf(" %s (FAILED: %s)\n", name, size == -1 ? "directory" : "not regular file");
        listed = true;
      }
      continue;
    }
    if (simulate) {
      count++;
      bytes += size;
      if (list) {
        conprintf(" %s (SELECTED)\n", name);
        listed = true;
      }
      continue;
    }
    // The outcome is judged by looking for the name again, not by what zdelet returns.
    zdelet(name);
    if (gone(name)) {
      count++;
      bytes += size;
      if (list) {
        conprintf(" %s (OK)\n", name);
        listed = true;
      }
    } else {
      success = 0;
      if (list) {
        conprintf(" %s (FAILED)\n", name);
        listed = true;
      }
    }
  }
  // One file of 2048 bytes gives "1 file deleted, 2048 bytes freed"; simulated, it gives "1 file
  // would be deleted, 2048 bytes would be freed (maybe)".
  if (heading) {
    if (listed) conprintf("\n");
    conprintf("%ld file%s %sdeleted, %ld byte%s %sfreed%s\n", count, count == 1 ? "" : "s",
              wouldbe, bytes, bytes == 1 ? "" : "s", wouldbe, simulate ? " (maybe)" : "");
  }
  return success;
}

// SET OPTIONS DELETE: the list, heading, dot-file and ask defaults.
int setdelopts(void) {
  // Each row ties a switch code to a variable and the value it stores. /QUIET is kept only as
  // /NOLIST; its silence about unmatched names belongs to the DELETE command it is typed on.
  static const fsoptrow rows[] = {
    {DEL_LIS, &dellist, 1, nullptr},     {DEL_NOL, &dellist, 0, nullptr},
    {DEL_QUI, &dellist, 0, nullptr},     {DEL_HDG, &delheading, 1, nullptr},
    {DEL_NOH, &delheading, 0, nullptr},  {DEL_DOT, &deldotf, 1, nullptr},
    {DEL_NOD, &deldotf, 0, nullptr},     {DEL_ASK, &delask, 1, nullptr},
    {DEL_NAS, &delask, 0, nullptr},
  };
  return fssetopts(deltab, NKW(deltab), rows, NKW(rows));
}

void showdelopts(void) {
  static const fsshowrow rows[] = {
    {&delask, "/ASK", "/NOASK"},
    {&deldotf, "/DOTFILES", "/NODOTFILES"},
    {&dellist, "/LIST", "/NOLIST"},
    {&delheading, "/HEADING", "/NOHEADING"},
  };
  prtopt(&optlines, "");
  fsshowopts("DELETE", rows, NKW(rows));
}
