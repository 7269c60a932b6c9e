// DIRECTORY: the program's own lister. One line per file with permissions,
// size, date and name, selected by date, size and name, sorted, with a
// heading and totals; or the names alone in columns; or the names into an
// array. LS runs the external listing program instead, unless external
// commands are disabled. SET OPTIONS DIRECTORY keeps the defaults, which
// the server's directory listing reads too.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/tables.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

// SET OPTIONS DIRECTORY (-1 = not set).
int dirfiles = -1;      // 1 files, 2 directories, 3 both
// Most of these may be -1, and domydir then puts in a fixed value of its own; dirpage instead
// falls back to moreprompt. The values are read afresh for each run and are not changed by it.
int dirverbose = 1;     // 1 full lines, 0 names only
int dirpage = -1;
int dirdatefmt = -1;    // 0 ISO, 1 English
int dirrecursive = -1;
int dirxfermode = -1;
int dirsort = 1;
int dirsortby = 0;      // 0 name, 1 date, 2 size
int dirreverse = 0;
int dirmsgflag = -1;
// Owned through makestr and used only while dirmsgflag is positive, so the text can outlast a
// /NOMESSAGE.
char *dirmsg = nullptr;

namespace {

enum {
  DIR_BRF = 1, DIR_VRB = 2, DIR_PAG = 3, DIR_NOP = 4, DIR_ISO = 5, DIR_DAT = 6, DIR_HDG = 7,
  DIR_NOH = 8, DIR_SORT = 9, DIR_NOS = 10, DIR_ASC = 11, DIR_DSC = 12, DIR_REC = 13,
  DIR_NOR = 14, DIR_DOT = 15, DIR_NOD = 16, DIR_DIR = 17, DIR_FIL = 18, DIR_ALL = 19,
  DIR_TYP = 21, DIR_NOT = 22, DIR_BUP = 23, DIR_NOB = 24, DIR_MSG = 25, DIR_NOM = 26,
  DIR_ARR = 27, DIR_EXC = 29, DIR_LAR = 30, DIR_SMA = 31, DIR_AFT = 32, DIR_NAF = 33,
  DIR_BEF = 34, DIR_NBF = 35
};

const kwentry dirswtab[] = {
  {"/after", DIR_AFT, KW_TAKESARG},
  {"/all", DIR_ALL, 0},
  {"/array", DIR_ARR, KW_TAKESARG},
  {"/ascending", DIR_ASC, 0},
  {"/backup", DIR_BUP, 0},
  {"/before", DIR_BEF, KW_TAKESARG},
  {"/brief", DIR_BRF, 0},
  {"/descending", DIR_DSC, KW_INVISIBLE},
  {"/directories", DIR_DIR, 0},
  {"/dotfiles", DIR_DOT, 0},
  {"/englishdate", DIR_DAT, 0},
  {"/except", DIR_EXC, KW_TAKESARG},
  {"/files", DIR_FIL, 0},
  {"/heading", DIR_HDG, 0},
  {"/isodate", DIR_ISO, 0},
  {"/larger-than", DIR_LAR, KW_TAKESARG},
  {"/message", DIR_MSG, KW_TAKESARG},
  {"/nobackup", DIR_NOB, 0},
  {"/nodotfiles", DIR_NOD, 0},
  {"/noheading", DIR_NOH, 0},
  {"/nomessage", DIR_NOM, 0},
  {"/nopage", DIR_NOP, 0},
  {"/norecursive", DIR_NOR, 0},
  {"/nosort", DIR_NOS, 0},
  {"/not-after", DIR_NAF, KW_TAKESARG},
  {"/not-before", DIR_NBF, KW_TAKESARG},
  {"/not-since", DIR_NAF, KW_INVISIBLE | KW_TAKESARG},
  {"/noxfermode", DIR_NOT, 0},
  {"/page", DIR_PAG, 0},
  {"/recursive", DIR_REC, 0},
  {"/reverse", DIR_DSC, 0},
  {"/since", DIR_AFT, KW_INVISIBLE | KW_TAKESARG},
  {"/smaller-than", DIR_SMA, KW_TAKESARG},
  {"/sort", DIR_SORT, KW_TAKESARG},
  {"/xfermode", DIR_TYP, 0},
  {"/verbose", DIR_VRB, 0},
};

// The codes are the values of dirsortby itself, so what cmkey returns is stored without
// translation.
const kwentry sorttab[] = {
  {"date", 1, 0},
  {"name", 0, 0},
  {"size", 2, 0},
};

const char *const monthnames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A name is cut to fit LINEMAX, but a link's target or a transfer mark that would pass SUFFIXMAX
// is left out whole. The gap of 116 characters leaves room for the /MESSAGE text, which may run up
// to LINEMAX.
enum { LINEMAX = 1080, SUFFIXMAX = 964 };  // a listing line; what suffixes may reach

// The working values of one DIRECTORY.
struct DirRun {
  int paging = 0, datefmt = 0, verbose = 1, heading = 0, sort = 0, sortby = 0, reverse = 0;
  int msgflag = 0, xfermode = 0, backup = 1, files = 3;
  std::string msg;
  int arrayletter = 0;   // /ARRAY: the array's letter, 0 none
  int nomatch = 0;       // /ARRAY and a specification that named nothing
  fsselect sel;
  int lines = 0;         // screen lines used
};

// Everything DIRECTORY changes for its run, put back however it ends.
struct DirGuard {
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so the settings are saved before diractive goes up and put back after it has come down.
  fsoverride saved;
  DirGuard() { diractive = 1; }
  ~DirGuard() { diractive = 0; }
};

// The date of a "yyyymmdd hh:mm:ss" text in the listing's form.
std::string dirdate(const char *d, int english) {
  char buf[64];
  // A missing or short date becomes all zeros instead of an empty text, which keeps the width of
  // the column: 19 characters in ISO form, 20 in English. The sort columns in domydir depend on
  // that.
  if (!d || strlen(d) < 17) d = "00000000 00:00:00";
  int yy = 0, mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
  // The widths in the format split the digits that have no separator. "20240305 14:07:09" becomes
  // "2024-03-05 14:07:09", or " 5-Mar-2024 14:07:09" in English form.
  sscanf(d, "%4d%2d%2d %2d:%2d:%2d", &yy, &mo, &dd, &hh, &mi, &ss);
  if (english) {
    const char *m = (mo >= 1 && mo <= 12) ? monthnames[mo - 1] : "xxx";
    snprintf(buf, sizeof buf, "%2d-%s-%4d %02d:%02d:%02d", dd, m, yy, hh, mi, ss);
  } else {
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", yy, mo, dd, hh, mi, ss);
  }
  return buf;
}

// The first pattern of list that matches name.
bool patmatches(char **list, const char *name) {
  // The list ends at its first null pointer or after FTPSIZ entries, so a full table needs no
  // terminator.
  for (int i = 0; i < FTPSIZ && list[i]; i++)
    if (xbmatch(list[i], name, filecase, XBM_DOT)) return true;
  return false;
}

// One verbose line for name (zgetfs has just examined it).
std::string dirline(const char *name, long size, bool isdirectory, const DirRun &w,
                    bool *haveperms) {
  char buf[LINEMAX + 64];
  const char *perms = ziperm(name);
  std::string date = dirdate(zfcdat(name), w.datefmt);
  *haveperms = perms != nullptr;
  // The widths here are fixed for the sorting in domydir: permissions 10, size or <DIR> 10, two
  // blanks, the date, two blanks, the name. Without permissions everything moves 10 to the left. A
  // change to a format must be matched in the key columns there.
  if (perms) {
    if (isdirectory)
      snprintf(buf, sizeof buf, "%10s%-10s  %s  ", perms, "<DIR>", date.c_str());
    else
      snprintf(buf, sizeof buf, "%10s%10ld  %s  ", perms, size, date.c_str());
  } else {
    if (isdirectory)
      snprintf(buf, sizeof buf, "%-10s  %s  ", "<DIR>", date.c_str());
    else
      snprintf(buf, sizeof buf, "%10ld  %s  ", size, date.c_str());
  }
  std::string ln = buf;
  ln.append(name, strnlen(name, LINEMAX - ln.size()));
  // A link shows its target and never a transfer mark. On a very long line the arrow may still fit
  // where the target does not.
  if (lastislink) {
    if (ln.size() + 4 <= LINEMAX) ln += " -> ";
    size_t t = strlen(linkname);
    if (ln.size() + t <= SUFFIXMAX) ln += linkname;
  } else if (w.xfermode) {
    const char *mark = nullptr;
    // Binary patterns are tried last and win, so a name that matches both lists is marked (B); one
    // that matches neither gets no mark.
    if (patmatches(textpat, name)) mark = " (T)";
    if (patmatches(binpat, name)) mark = " (B)";
    if (mark && ln.size() + 4 <= SUFFIXMAX) ln += mark;
  }
  if (w.msgflag && !w.msg.empty() && ln.size() + 1 + w.msg.size() <= LINEMAX) {
    ln += ' ';
    ln += w.msg;
  }
  return ln;
}

// Counts the screen lines of one printed line; false when the user said
// no at the "more?" question.
bool dirpaged(DirRun &w, size_t len, bool more) {
  // After the last line there is no need to ask, unless a heading was asked for: then the totals
  // are still to come.
  if (!w.paging || !(more || w.heading)) return true;
  // Rounded up to whole screen lines: 100 characters on 80 columns make (100 + 79) / 80 = 2. An
  // empty line or an unknown width counts as one.
  int n = cmd_cols > 0 ? (int)((len + (size_t)cmd_cols - 1) / (size_t)cmd_cols) : 1;
  w.lines += n > 0 ? n : 1;
  // On a screen of 24 rows the question comes once the count passes 21. After a yes the count
  // starts again from 0.
  if (w.lines > cmd_rows - 3) {
    if (!askmore()) return false;
    w.lines = 0;
  }
  return true;
}

// The /ARRAY value: [\][&]letter[[]]; the letter, or 0 after a message.
int arrayletter(const char *s) {
  std::string t = s ? s : "";
  const char *p = t.c_str();
  if (*p == '\\') p++;
  if (*p == '&') p++;
  int c = (unsigned char)*p;
  // "\&a[]", "&A" and "a" all give 'a', while "a[5]" or "ab" is refused because only an empty pair
  // of brackets may follow the letter.
  bool ok = (isalpha(c) || c == '@') && (!p[1] || !strcmp(p + 1, "[]"));
  if (!ok) {
    conprintf("?Bad array name - \"%s\"\n", t.c_str());
    return 0;
  }
  return tolower(c);
}

// Reads the switches and the file specification. 0 with spec set, or the
// result to return.
int dirfields(DirRun &w, std::string &spec) {
  for (;;) {
    fdb sw, fl, wd;
    // Worked out anew on each pass, since a /FILES or /DIRECTORIES just read changes which names
    // the file field accepts.
    int dok = w.files != 1;       // directories are acceptable names
    int dirfield = w.files == 2;  // only directories
    cmfdbinit(&wd, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&fl, CMIFI, "File specification", "*", "", dok, dirfield, xbzzeval, nullptr, &wd);
    cmfdbinit(&sw, CMKEY, "File specification;\n or switch", "", "", NKW(dirswtab), 4, nullptr,
              dirswtab, &fl);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &wd) {
      std::string t = cmresult.strresult ? cmresult.strresult : "";
      // With /ARRAY a name that matches nothing is a valid, empty result. A word starting with a
      // slash is still an error, since it is more likely a mistyped switch.
      if (w.arrayletter && t[0] != '/') {
        // Nothing to store: the array is declared empty.
        spec = t;
        w.nomatch = 1;
        return 0;
      }
      conprintf("\"%s\" - %s\n", t.c_str(),
                t[0] == '/' ? "does not match switch or name of accessible file"
                            : "not found or not accessible");
      return -9;
    }
    if (cmresult.fdbhit == &fl) {
      spec = cmresult.strresult ? cmresult.strresult : "";
      return 0;
    }
    int v = cmresult.nresult;
    if ((x = fsargcheck()) < 0) return x;
    switch (v) {
      case DIR_BRF: w.verbose = 0; break;
      case DIR_VRB: w.verbose = 1; break;
      case DIR_PAG: w.paging = 1; break;
      case DIR_NOP: w.paging = 0; break;
      case DIR_ISO: w.datefmt = 0; break;
      case DIR_DAT: w.datefmt = 1; break;
      case DIR_HDG: w.heading = 1; break;
      case DIR_NOH: w.heading = 0; break;
      case DIR_NOS: w.sort = 0; break;
      case DIR_ASC: w.reverse = 0; break;
      case DIR_DSC: w.reverse = 1; break;
      // These go straight into the globals and not into w, because the file field expands names by
      // them while it is parsed. DirGuard puts the old values back.
      case DIR_REC: recursive = 1; break;
      case DIR_NOR: recursive = 0; break;
      case DIR_DOT: matchdot = 1; break;
      case DIR_NOD: matchdot = 0; break;
      case DIR_DIR: w.files = 2; break;
      case DIR_FIL: w.files = 1; break;
      case DIR_ALL: w.files = 3; break;
      case DIR_TYP: w.xfermode = 1; break;
      case DIR_NOT: w.xfermode = 0; break;
      // The backup choice reaches the selection only as the second argument of take, so the
      // selection is marked as in force even without a date, size or pattern.
      case DIR_BUP: w.backup = 1; w.sel.on = true; break;
      case DIR_NOB: w.backup = 0; w.sel.on = true; break;
      case DIR_NOM: w.msgflag = 0; break;
      case DIR_SORT: {
        int k = cmkey(sorttab, NKW(sorttab), "Sort key", "name", xbzzeval);
        if (k < 0) return k;
        w.sort = 1;
        w.sortby = k;
        break;
      }
      case DIR_MSG: {
        char *s = nullptr;
        x = cmfld("Message to append to each line", "", &s, xbzzeval);
        // No text is accepted as an empty message. It sets the flag too, but dirline then adds
        // nothing, so this also silences a stored message for one run.
        if (x < 0 && x != -3) return x;
        std::string t = (x == -3 || !s) ? "" : s;
        w.msg = unbrace(t.data());
        w.msgflag = 1;
        break;
      }
      case DIR_ARR: {
        char *s = nullptr;
        // No evaluation function is given here, unlike for the other fields, so that a name such
        // as \&a[] arrives as it was typed.
        x = cmfld("Array name (a single letter will do)", "", &s, nullptr);
        if (x < 0 && x != -3) return x;
        if (x == -3 || !s || !*s) {
          conprintf("?Array name required\n");
          return -9;
        }
        w.arrayletter = arrayletter(s);
        if (!w.arrayletter) return -9;
        break;
      }
      case DIR_AFT: x = fsselswitch(w.sel, 'a'); break;
      case DIR_BEF: x = fsselswitch(w.sel, 'b'); break;
      case DIR_NAF: x = fsselswitch(w.sel, 'A'); break;
      case DIR_NBF: x = fsselswitch(w.sel, 'B'); break;
      case DIR_EXC: x = fsselswitch(w.sel, 'x'); break;
      case DIR_SMA:
      case DIR_LAR:
        x = fsselswitch(w.sel, v == DIR_SMA ? 's' : 'l');
        // A size limit implies plain files and overrides an earlier /DIRECTORIES or /ALL; a later
        // one of those takes effect again.
        w.files = 1;
        break;
    }
    if (x < 0) return x;
  }
}

// The full path of a specification whose last part may be a pattern.
std::string fullspec(const std::string &spec) {
  std::vector<char> full(LINBUFSIZ);
  zfnqfpres *fq = zfnqfp(spec.c_str(), (int)full.size(), full.data());
  // The path is copied into the returned string before the buffer goes out of scope.
  if (fq && fq->fpath) return fq->fpath;
  size_t slash = spec.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : spec.substr(0, slash + 1);
  std::string last = slash == std::string::npos ? spec : spec.substr(slash + 1);
  fq = zfnqfp(dir.c_str(), (int)full.size(), full.data());
  if (!fq || !fq->fpath) return spec;
  std::string r = fq->fpath;
  if (r.empty() || r.back() != '/') r += '/';
  return r + last;
}

// The totals line of the heading.
void dirtotals(long ndirs, long nfiles, long nbytes) {
  conprintf("\n%ld director%s, %ld file%s, %ld byte%s", ndirs, ndirs == 1 ? "y" : "ies", nfiles,
            nfiles == 1 ? "" : "s", nbytes, nbytes == 1 ? "" : "s");
  // The units are decimal: 2500000 bytes add "(2.50MB)" and 1234567890 add "(1.23GB)". Below 10000
  // bytes the plain count is enough.
  if (nbytes > 1000000000L)
    conprintf(" (%0.2fGB)", (double)nbytes / 1000000000.0);
  else if (nbytes >= 10000L)
    conprintf(" (%0.2fMB)", (double)nbytes / 1000000.0);
  conprintf("\n\n");
}

}  // namespace

// Returns 1 when the listing ran to its end, 0 when the user stopped it or an /ARRAY run found no
// names, and a negative value on failure. success is set apart from this: stopping at the question
// still counts as success.
int domydir(void) {
  DirGuard guard;
  DirRun w;
  w.paging = dirpage >= 0 ? dirpage : moreprompt;
  w.datefmt = dirdatefmt >= 0 ? dirdatefmt : 0;
  w.verbose = dirverbose >= 0 ? dirverbose : 1;
  w.heading = dirheading >= 0 ? dirheading : 0;
  w.sort = dirsort >= 0 ? dirsort : 0;
  w.sortby = dirsortby >= 0 ? dirsortby : 0;
  w.reverse = dirreverse >= 0 ? dirreverse : 0;
  w.msgflag = dirmsgflag >= 0 ? dirmsgflag : 0;
  if (w.msgflag && dirmsg) w.msg = dirmsg;
  // matchdot and recursive must be set before dirfields, which expands the names. The guard above
  // has to exist before either is touched.
  matchdot = dirdotf >= 0 ? dirdotf : 0;
  w.xfermode = dirxfermode >= 0 ? dirxfermode : 0;
  w.backup = dirbkup >= 0 ? dirbkup : 1;
  if (!w.backup) w.sel.on = true;
  recursive = dirrecursive >= 0 ? dirrecursive : 0;
  w.files = dirfiles >= 1 && dirfiles <= 3 ? dirfiles : 3;
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  success = 0;
  std::string spec;
  int x = dirfields(w, spec);
  if (x < 0) return x;
  if ((x = cmcfm()) < 0) return x;
  // cmnamelist is not passed the paging choice, so the global has to carry it.
  moreprompt = w.paging;

  // After an unmatched /ARRAY name there is no expansion to rewind. Otherwise the list restarts at
  // its first name, and a negative count means that there were too many.
  int n = w.nomatch ? 0 : zxrewind();
  int slot = -1;
  if (w.arrayletter) {
    // No names leave the array declared empty (dimension 0).
    slot = dclarray(w.arrayletter, n > 0 ? n : 0);
    if (slot < 0) {
      conprintf("?Array declaration failure\n");
      return -9;
    }
    if (n <= 0) return 0;
    // An array run prints neither heading nor totals, even if /HEADING was given.
    w.heading = 0;
  } else if (n < 1) {
    if (n == 0 && isdir(spec.c_str()))
      conprintf("?Empty directory - \"%s\"\n", spec.c_str());
    else
      conprintf("?%s %s match - \"%s\"\n", n == 0 ? "No" : "Too many",
                w.files == 2 ? "directories" : "files", spec.c_str());
    return -9;
  }

  // With sorting, the lines (and for /ARRAY the names beside them) are
  // kept and sorted by their key column before they go out.
  std::vector<std::string> kept, keptnames;
  if (w.sort && (w.verbose || w.arrayletter)) {
    try {
      // Room for all the names is reserved before anything is printed, so that a shortage can
      // still fall back to an unsorted listing.
      kept.reserve((size_t)n);
      if (w.arrayletter) keptnames.reserve((size_t)n);
    } catch (const std::bad_alloc &) {
      if (!quiet) {
        conprintf("* Warning: Failure to allocate memory for sorting.\n");
        conprintf("* Will proceed without sorting...\n");
      }
      w.sort = 0;
    }
  }

  if (w.heading) {
    conprintf("\nDirectory of %s\n\n", fullspec(spec).c_str());
    // The blank line, the title and the blank line after it already take up three lines of the
    // first screen.
    w.lines = 3;
  }

  if (!w.verbose && !w.arrayletter) {
    // A result of 1 means that all names were shown and 0 that the user stopped; only the first is
    // followed by the count of files.
    int r = cmnamelist(n, "", "", w.lines, 0);
    if (r < 0) return r;
    if (r == 1 && w.heading) conprintf("Files: %d\n\n", n);
    success = 1;
    return r == 1 ? 1 : 0;
  }

  long ndirs = 0, nfiles = 0, nbytes = 0;
  int stored = 0;
  bool haveperms = true;
  char name[1024];
  for (;;) {
    int left = znext(name);
    if (left <= 0 || !name[0]) break;
    if (xbsigpending()) xbsafepoint();
    // zgetfs first: the dates of the selection and of the line are the
    // ones it records.
    long size = zgetfs(name);
    if (size < 0) {
      struct stat st;  // a link that points nowhere: the link itself
      // A name that has vanished since the expansion is passed over without a message and is not
      // counted.
      if (lstat(name, &st) < 0) continue;
      size = (long)st.st_size;
    }
    if (!w.sel.take(name, !w.backup)) continue;
    bool isd = itsadir != 0;
    if (isd && w.files == 1) continue;
    if (!isd && w.files == 2) continue;
    // Only entries that passed both the selection and the type test are counted, and directories
    // add nothing to the bytes.
    if (isd) {
      ndirs++;
    } else {
      nfiles++;
      nbytes += size;
    }
    if (w.arrayletter && !w.sort) {
      // Names go into elements 1 upward, as element 0 is kept for the count. Testing before the
      // increment lets the index reach the dimension but not pass it.
      if (stored < a_dim[slot]) makestr(&a_ptr[slot][++stored], name);
      continue;
    }
    bool perms = true;
    std::string ln = dirline(name, size, isd, w, &perms);
    // One line without permissions is enough to clear this for the whole run, because a single key
    // column has to serve all lines.
    haveperms = haveperms && perms;
    if (w.sort) {
      try {
        // Only n entries were reserved; one more is treated like a shortage of memory.
        if ((int)kept.size() >= n) throw std::bad_alloc();
        kept.push_back(std::move(ln));
        if (w.arrayletter) keptnames.emplace_back(name);
      } catch (const std::bad_alloc &) {
        conprintf("?Memory allocation error - try /NOSORT\n");
        return -9;
      }
      continue;
    }
    conprintf("%s\n", ln.c_str());
    if (!dirpaged(w, ln.size(), left > 1)) {
      // The user has seen enough: the totals are left out, but the command did not fail.
      success = 1;
      return 0;
    }
  }

  if (w.sort && !kept.empty()) {
    size_t datelen = dirdate(nullptr, w.datefmt).size();
    int key;
    // With permissions the size starts at 10, the date at 10 + 10 + 2 = 22 and the name at 22 + 19
    // + 2 = 43 for an ISO date, which is datelen + 24. Without them each column lies 10 further
    // left, and the size is at 0.
    if (haveperms)
      key = w.sortby == 1 ? 22 : w.sortby == 2 ? 10 : (int)datelen + 24;
    else
      key = w.sortby == 1 ? 12 : w.sortby == 2 ? 0 : (int)datelen + 14;
    // The pointers lead into kept and keptnames, so neither may grow or change from here on.
    std::vector<char *> p(kept.size()), q(keptnames.size());
    for (size_t i = 0; i < kept.size(); i++) p[i] = kept[i].data();
    for (size_t i = 0; i < keptnames.size(); i++) q[i] = keptnames[i].data();
    // For /ARRAY the names are moved along with their lines: the lines decide the order, but the
    // bare names are stored.
    sortstrings(p.data(), w.arrayletter ? q.data() : nullptr, (int)p.size(), key, w.reverse,
                filecase ? 1 : 0);
    for (size_t i = 0; w.arrayletter && i < q.size(); i++)
      if (stored < a_dim[slot]) makestr(&a_ptr[slot][++stored], q[i]);
    for (size_t i = 0; !w.arrayletter && i < p.size(); i++) {
      if (xbsigpending()) xbsafepoint();
      conprintf("%s\n", p[i]);
      if (!dirpaged(w, strlen(p[i]), i + 1 < p.size())) {
        success = 1;
        return 0;
      }
    }
  }

  if (w.heading) dirtotals(ndirs, nfiles, nbytes);
  // Written last, since selection may have dropped names: if 3 of 5 were stored, element 0 holds
  // "3" although the dimension is 5.
  if (w.arrayletter) makestr(&a_ptr[slot][0], intstr(stored));
  success = 1;
  return 1;
}

int dodircmd(int cx) {
  // With external commands disabled LS falls back to the built-in lister and takes its switches.
  if (cx != XXLS || nopush) return domydir();
  char *s = nullptr;
  int x = cmtxt("Arguments for ls", "", &s, xbzzeval);
  if (x < 0) return x;
  const char *lister = getenv("XB_DIR");
  // An XB_DIR that is set but empty counts as not set.
  if (!lister || !*lister) lister = dirlister;
  std::string cmd = std::string(lister) + " " + (s ? s : "");
  success = zshcmd(cmd.c_str()) > 0;
  return success;
}

// SET OPTIONS DIRECTORY: the defaults of DIRECTORY's switches, stored once
// the command is confirmed.
int setdiropts(void) {
  // -2 marks a switch that was not given. It has to differ from -1, which the stored defaults use
  // for "not set".
  int files = -2, verbose = -2, page = -2, datefmt = -2, heading = -2, sort = -2, sortby = -2;
  int reverse = -2, recurse = -2, dotf = -2, xfer = -2, bkup = -2, msgflag = -2;
  std::string msg;
  for (;;) {
    fdb sw, cfm;
    cmfdbinit(&cfm, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Switch", "", "", NKW(dirswtab), 4, nullptr, dirswtab, &cfm);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &cfm) break;
    int v = cmresult.nresult;
    switch (v) {
      // These describe a single listing and have no stored default. They are refused before their
      // argument is parsed.
      case DIR_ARR: case DIR_EXC: case DIR_LAR: case DIR_SMA:
      case DIR_AFT: case DIR_NAF: case DIR_BEF: case DIR_NBF:
        conprintf("?This option can not be set\n");
        return -9;
    }
    if ((x = fsargcheck()) < 0) return x;
    switch (v) {
      case DIR_BRF: verbose = 0; break;
      case DIR_VRB: verbose = 1; break;
      case DIR_PAG: page = 1; break;
      case DIR_NOP: page = 0; break;
      case DIR_ISO: datefmt = 0; break;
      case DIR_DAT: datefmt = 1; break;
      case DIR_HDG: heading = 1; break;
      case DIR_NOH: heading = 0; break;
      // The sort key is left alone, so a stored /SORT:DATE keeps its key while sorting is off.
      case DIR_NOS: sort = 0; break;
      case DIR_ASC: reverse = 0; break;
      case DIR_DSC: reverse = 1; break;
      case DIR_REC: recurse = 1; break;
      case DIR_NOR: recurse = 0; break;
      case DIR_DOT: dotf = 1; break;
      case DIR_NOD: dotf = 0; break;
      case DIR_FIL: files = 1; break;
      case DIR_DIR: files = 2; break;
      case DIR_ALL: files = 3; break;
      case DIR_TYP: xfer = 1; break;
      case DIR_NOT: xfer = 0; break;
      case DIR_BUP: bkup = 1; break;
      case DIR_NOB: bkup = 0; break;
      case DIR_NOM: msgflag = 0; break;
      case DIR_SORT: {
        int k = cmkey(sorttab, NKW(sorttab), "Sort key", "name", xbzzeval);
        if (k < 0) return k;
        sort = 1;
        sortby = k;
        break;
      }
      case DIR_MSG: {
        char *s = nullptr;
        x = cmfld("Message to append to each line", "", &s, xbzzeval);
        if (x < 0 && x != -3) return x;
        std::string t = (x == -3 || !s) ? "" : s;
        msg = unbrace(t.data());
        msgflag = 1;
        break;
      }
    }
  }
  auto put = [](int &dst, int v) {
    if (v != -2) dst = v;
  };
  // Reached only after confirmation, so an error anywhere in the command leaves all the defaults
  // as they were.
  put(dirfiles, files);
  put(dirverbose, verbose);
  put(dirpage, page);
  put(dirdatefmt, datefmt);
  put(dirheading, heading);
  put(dirsort, sort);
  put(dirsortby, sortby);
  put(dirreverse, reverse);
  put(dirrecursive, recurse);
  put(dirdotf, dotf);
  put(dirxfermode, xfer);
  put(dirbkup, bkup);
  put(dirmsgflag, msgflag);
  // The last of /MESSAGE and /NOMESSAGE decides. /NOMESSAGE only clears the flag, and the old text
  // stays stored.
  if (msgflag == 1) makestr(&dirmsg, msg.c_str());
  success = 1;
  return 1;
}

void showdiropts(void) {
  int *l = &optlines;
  auto pair = [l](int v, const char *on, const char *off) {
    // A default that is not set is not shown at all.
    if (v >= 0) prtopt(l, v ? on : off);
  };
  prtopt(l, "DIRECTORY");
  // An unset value is shown as /ALL, which is also what domydir makes of it.
  prtopt(l, dirfiles == 1 ? "/FILES" : dirfiles == 2 ? "/DIRECTORIES" : "/ALL");
  pair(dirverbose, "/VERBOSE", "/BRIEF");
  pair(dirpage, "/PAGE", "/NOPAGE");
  pair(dirdatefmt, "/ENGLISHDATE", "/ISODATE");
  pair(dirdotf, "/DOTFILES", "/NODOTFILES");
  pair(dirbkup, "/BACKUP", "/NOBACKUP");
  pair(dirheading, "/HEADING", "/NOHEADING");
  pair(dirrecursive, "/RECURSIVE", "/NORECURSIVE");
  pair(dirxfermode, "/XFERMODE", "/NOXFERMODE");
  if (dirsort == 0)
    prtopt(l, "/NOSORT ");
  else
    prtopt(l, dirsortby == 1 ? "/SORT:DATE" : dirsortby == 2 ? "/SORT:SIZE" : "/SORT:NAME");
  pair(dirreverse, "/REVERSE", "/ASCENDING");
  if (dirmsgflag == 1) {
    std::string m = std::string("/MESSAGE:{") + (dirmsg ? dirmsg : "") + "}";
    prtopt(l, m.c_str());
  } else if (dirmsgflag == 0) {
    prtopt(l, "/NOMESSAGE");
  }
  prtopt(l, "");
}
