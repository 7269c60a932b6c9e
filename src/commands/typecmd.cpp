// TYPE (and CAT, REPLAY, MORE): a text file on the screen, page by page if
// wanted, only its first or last lines, only the lines that match a
// pattern, cut to a width, with a prefix, or only counted. dotype is also
// the worker of HELP from a file and of the directory-message files.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// SET OPTIONS TYPE: -1 not set; paging 0 or 1, the width a column count.
int typepage = -1;
int typewidth = -1;

namespace {

enum { TYP_NOP = 0, TYP_PAG = 1, TYP_HEA = 2, TYP_TAI = 3, TYP_PAT = 4, TYP_WID = 5,
       TYP_COU = 6, TYP_PFX = 8 };

const kwentry typeswtab[] = {
  {"/count", TYP_COU, 0},
  {"/head", TYP_HEA, KW_TAKESARG},
  {"/match", TYP_PAT, KW_TAKESARG},
  {"/more", TYP_PAG, KW_INVISIBLE},
  {"/nopage", TYP_NOP, 0},
  {"/page", TYP_PAG, 0},
  {"/prefix", TYP_PFX, KW_TAKESARG},
  {"/tail", TYP_TAI, KW_TAKESARG},
  {"/width", TYP_WID, KW_TAKESARG},
};

enum { TYPLINE = 16384,   // longest line read, with its NUL
       TYPPFX = 63,       // longest prefix
       TYPWIDMAX = 16384  // widest cut
};

// The prefix for the next line: expanded anew each time, at most TYPPFX
// characters.
std::string prefixfor(const char *prefix) {
  std::string p;
  if (!strchr(prefix, '\\')) {
    p = prefix;
  } else {
    char buf[4096];
    char *dst = buf;
    int room = (int)sizeof buf - 1;
    buf[0] = '\0';
    if (zzstring(prefix, &dst, &room) >= 0) p = buf;
  }
  if (p.size() > TYPPFX) p.resize(TYPPFX);
  return p;
}

// Tabs out to the next multiple of 8 columns, the line cut at width.
std::string cutline(const std::string &s, int width) {
  std::string out;
  out.reserve((size_t)width);
  for (char c : s) {
    if ((int)out.size() >= width) break;
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  if ((int)out.size() > width) out.resize((size_t)width);
  return out;
}

// What dotype overrides while it shows a file, put back however it ends.
struct TypeGuard {
  int more = moreprompt, bin = binary;
  bool ownsave = false, opened = false;
  ~TypeGuard() {
    conblockflush();
    if (opened) zclose(ZINPUTF);
    binary = bin;
    moreprompt = more;
    if (ownsave) savmoreprompt = -1;
  }
};

// Shows one line (len bytes, no NUL among them) and counts the screen lines
// it takes; false when the user declined to see more. The lines go out a
// block at a time, all of them before the question (askmore sends them);
// the Internet service's console converts each line on its own.
bool showline(const char *s, size_t len, int paging, int *sum) {
  if (inserver) {
    conprintf("%s\n", s);
  } else {
    conblock(s, (int)len);
    conblock("\n", 1);
  }
  if (paging == 0 || cmd_rows <= 0 || cmd_cols <= 0) return true;
  *sum += (int)len / cmd_cols + 1;
  if (paging > 0 && *sum > cmd_rows - 3) {
    if (!askmore()) return false;
    *sum = 0;
  }
  return true;
}
bool showline(const std::string &s, int paging, int *sum) {
  return showline(s.c_str(), s.size(), paging, sum);
}

}  // namespace

int dotype(const char *file, int paging, int lines_already, int count,
           const char *match, int width, const char *prefix) {
  TypeGuard g;
  if (savmoreprompt == -1) {
    savmoreprompt = moreprompt;
    g.ownsave = true;
  }
  bool counting = paging < 0;
  if (counting) {
    width = 0;
    prefix = nullptr;
  }
  if (match && !*match) match = nullptr;
  if (prefix && !*prefix) prefix = nullptr;
  bool quietfail = cmdsource() != 0;
  success = 0;
  if (!file) file = "";
  long size = zchki(file);
  if (size == -2) {
    if (quietfail) return 0;
    conprintf("?Not a regular file: \"%s\"\n", file);
    return -9;
  }
  // A file that is missing or unreadable is not handed to the opener,
  // which would say why on its own.
  if (size < 0 || !zopeni(ZINPUTF, file)) {
    if (quietfail) return 0;
    conprintf("?Can't open file: \"%s\"\n", file);
    return -9;
  }
  g.opened = true;
  moreprompt = paging > 0;
  binary = 0;
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  // The last n lines (or matches) go round a ring of n slots, made as it
  // fills, so a large n costs only the lines there are.
  size_t ringsize = (count < 0 && !counting) ? (size_t)(-(long)count) : 0;
  std::vector<std::string> ring;
  typ_lines = typ_mtchs = 0;
  int sum = lines_already;
  bool stopped = false;
  std::vector<char> buf(TYPLINE);
  while (!stopped) {
    if (xbsigpending()) xbsafepoint();
    if (zsinl(ZINPUTF, buf.data(), TYPLINE) < 0) break;
    typ_lines++;
    if (match && !xbmatch(match, buf.data(), 1, XBM_DOT)) continue;
    typ_mtchs++;
    if (!counting && !prefix && !(width >= 1 && width <= TYPWIDMAX) && !ringsize) {
      // The line as read, without a copy.
      if (!showline(buf.data(), strlen(buf.data()), paging, &sum)) stopped = true;
    } else if (!counting) {
      std::string ln = buf.data();
      if (prefix) {
        std::string p = prefixfor(prefix);
        if (p.size() + ln.size() < TYPLINE - 1) ln = p + ln;
      }
      if (width >= 1 && width <= TYPWIDMAX) ln = cutline(ln, width);
      if (ringsize) {
        size_t slot = (size_t)(typ_mtchs - 1) % ringsize;
        if (slot < ring.size())
          ring[slot].swap(ln);
        else
          ring.push_back(std::move(ln));
      } else if (!showline(ln, paging, &sum)) {
        stopped = true;
      }
    }
    // The first count lines shown (with a pattern: the first count matches).
    if (count > 0 && typ_mtchs >= count) break;
  }
  conblockflush();
  zclose(ZINPUTF);
  g.opened = false;
  if (counting) {
    conprintf("%s: %d line%s\n", file, typ_lines, typ_lines == 1 ? "" : "s");
    if (match) conprintf("%s: %d match%s\n", match, typ_mtchs, typ_mtchs == 1 ? "" : "es");
  }
  if (ringsize && !stopped && !ring.empty()) {
    size_t start = ring.size() < ringsize ? 0 : (size_t)typ_mtchs % ringsize;
    for (size_t i = 0; i < ring.size(); i++) {
      if (!showline(ring[(start + i) % ring.size()], paging, &sum)) break;
    }
  }
  success = 1;
  return 1;
}

// TYPE switches... file: the command's fields, then dotype.
int dotypecmd(int cx) {
  int paging = typepage >= 0 ? typepage : moreprompt;
  if (cx == XXMORE) paging = 1;
  bool counting = false;
  int count = 0;
  int width = typewidth > 0 ? typewidth : 0;
  std::string match, prefix, file;
  for (;;) {
    fdb sw, fl;
    cmfdbinit(&fl, CMIFI, "Filename", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Filename or switch", "", "", NKW(typeswtab), 4, nullptr, typeswtab,
              &fl);
    int x = cmfdb(&sw);
    if (x == -3) {
      conprintf("?Name of an existing file required\n");
      return -9;
    }
    if (x < 0) return x;
    if (cmresult.fdbhit == &fl) {
      if (cmresult.nresult) {
        conprintf("?A single file please\n");
        return -9;
      }
      file = cmresult.strresult ? cmresult.strresult : "";
      break;
    }
    // A value switch given without its value takes its default (/HEAD
    // alone shows 10 lines).
    int v = cmresult.nresult;
    bool hasarg = fshasarg();
    if (hasarg && !(cmresult.kwflags & KW_TAKESARG)) {
      conprintf("?This switch does not take an argument\n");
      return -9;
    }
    switch (v) {
      case TYP_PAG: paging = 1; break;
      case TYP_NOP: paging = 0; break;
      case TYP_COU: counting = true; break;
      case TYP_HEA:
      case TYP_TAI: {
        long n = 10;
        if (hasarg && (x = fsnum("Number of lines", "10", &n)) < 0) return x;
        if (n < 0) {
          conprintf("?A positive number, please\n");
          return -9;
        }
        if (n > 0x7fffffffL) n = 0x7fffffffL;
        count = v == TYP_HEA ? (int)n : -(int)n;
        break;
      }
      case TYP_WID: {
        long n = typewidth > 0 ? typewidth : cmd_cols;
        char dflt[16];
        snprintf(dflt, sizeof dflt, "%ld", n);
        if (hasarg && (x = fsnum("Column at which to truncate", dflt, &n)) < 0) return x;
        width = (n > 0 && n <= TYPWIDMAX) ? (int)n : 0;
        break;
      }
      case TYP_PAT: {
        if (!hasarg) break;
        char *s = nullptr;
        x = cmfld("pattern", "", &s, xbzzeval);
        if (x < 0 && x != -3) return x;
        match = (x == -3 || !s) ? "" : s;
        break;
      }
      case TYP_PFX: {
        // Kept as typed: the prefix is expanded anew for each line.
        if (!hasarg) break;
        char *s = nullptr;
        x = cmfld("prefix for each line", "", &s, nullptr);
        if (x < 0 && x != -3) return x;
        std::string t = (x == -3 || !s) ? "" : s;
        if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
        if (t.size() > TYPPFX) t.resize(TYPPFX);
        prefix = t;
        break;
      }
    }
  }
  int x = cmcfm();
  if (x < 0) return x;
  int r = dotype(file.c_str(), counting ? -1 : paging, 0, count,
                 match.empty() ? nullptr : match.c_str(), width,
                 prefix.empty() ? nullptr : prefix.c_str());
  success = r > 0;
  return r;
}

// SET OPTIONS TYPE: the paging and width defaults.
int settypeopts(void) {
  int page = -1, width = -1;
  for (;;) {
    fdb sw, cfm;
    cmfdbinit(&cfm, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Switch", "", "", NKW(typeswtab), 4, nullptr, typeswtab, &cfm);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &cfm) break;
    int v = cmresult.nresult;
    switch (v) {
      case TYP_COU:
      case TYP_HEA:
      case TYP_PAT:
      case TYP_PFX:
      case TYP_TAI:
        conprintf("?Sorry, this option can not be set\n");
        return -9;
      case TYP_WID:
        if (fshasarg()) {
          long n = 0;
          char dflt[16];
          snprintf(dflt, sizeof dflt, "%d", cmd_cols);
          x = fsnum("Column at which to truncate", dflt, &n);
          if (x < 0) return x;
          if (n < 1 || n > TYPWIDMAX) {
            conprintf("?A positive number, please\n");
            return -9;
          }
          width = (int)n;
        } else {
          width = cmd_cols;
        }
        break;
      default:
        if (fshasarg()) {
          conprintf("?This switch does not take an argument\n");
          return -9;
        }
        page = v == TYP_NOP ? 0 : 1;
        break;
    }
  }
  if (page >= 0) typepage = page;
  if (width >= 0) typewidth = width;
  success = 1;
  return 1;
}

void showtypeopts(void) {
  conprintf(" TYPE ");
  if (typepage >= 0) prtopt(&optlines, typepage ? "/PAGE" : "/NOPAGE");
  if (typewidth >= 0) {
    char buf[32];
    snprintf(buf, sizeof buf, "/WIDTH:%d", typewidth);
    prtopt(&optlines, buf);
  }
  if (typepage < 0 && typewidth < 0) prtopt(&optlines, "(no options set)");
  prtopt(&optlines, "");
}
