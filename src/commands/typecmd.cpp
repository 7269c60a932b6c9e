// TYPE (and CAT, REPLAY, MORE) and SET and SHOW OPTIONS TYPE: the command's
// switches and fields; the file is shown by dotype (interp/typefile.cpp).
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
// Zero or less makes TYPE start with no width, while SHOW prints the switch for zero and up;
// settypeopts stores only 1 to TYPWIDMAX, or the screen's column count.
int typewidth = -1;

namespace {

enum { TYP_NOP = 0, TYP_PAG = 1, TYP_HEA = 2, TYP_TAI = 3, TYP_PAT = 4, TYP_WID = 5,
       TYP_COU = 6, TYP_PFX = 8 };

// Both TYPE and SET OPTIONS TYPE parse with this table, so a switch added here must be handled in
// the two switch statements; in settypeopts an unlisted value falls into the default case and
// counts as paging.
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

}  // namespace

// TYPE switches... file: the command's fields, then dotype.
int dotypecmd(int cx) {
  // The SET OPTIONS value comes first, then the general moreprompt setting. MORE forces paging on,
  // but the switches are read afterwards, so a /NOPAGE still wins.
  int paging = typepage >= 0 ? typepage : moreprompt;
  if (cx == XXMORE) paging = 1;
  bool counting = false;
  int count = 0;
  int width = typewidth > 0 ? typewidth : 0;
  std::string match, prefix, file;
  for (;;) {
    fdb sw, fl;
    cmfdbinit(&fl, CMIFI, "Filename", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    // The file parse is chained behind the switch table, and fdbhit tells which of the two
    // matched. A file name ends the loop, so switches have to come before it.
    cmfdbinit(&sw, CMKEY, "Filename or switch", "", "", NKW(typeswtab), 4, nullptr, typeswtab,
              &fl);
    int x = cmfdb(&sw);
    if (x == -3) {
      conprintf("?Name of an existing file required\n");
      return -9;
    }
    if (x < 0) return x;
    if (cmresult.fdbhit == &fl) {
      // For a file match, a nonzero nresult means a wildcard specification, which is refused
      // because dotype is given one name.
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
        // Clamping to the largest 32-bit int keeps both the cast and the negation for /TAIL in
        // range.
        if (n > 0x7fffffffL) n = 0x7fffffffL;
        // The sign carries the direction to dotype: /HEAD:5 gives 5, /TAIL:5 gives -5, and 0 is
        // the value when neither is given.
        count = v == TYP_HEA ? (int)n : -(int)n;
        break;
      }
      case TYP_WID: {
        long n = typewidth > 0 ? typewidth : cmd_cols;
        char dflt[16];
        snprintf(dflt, sizeof dflt, "%ld", n);
        if (hasarg && (x = fsnum("Column at which to truncate", dflt, &n)) < 0) return x;
        // A width outside 1 to TYPWIDMAX is not an error here: it becomes 0, the same as no width
        // at all. SET OPTIONS TYPE refuses such a number instead.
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
        // One pair of outer braces goes, so that a prefix can end in a blank: "{> }" becomes "> ".
        // The size test keeps a lone brace from being taken for a pair.
        if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
        if (t.size() > TYPPFX) t.resize(TYPPFX);
        prefix = t;
        break;
      }
    }
  }
  int x = cmcfm();
  if (x < 0) return x;
  // /COUNT takes the place of any paging choice by passing -1, and an empty pattern or prefix is
  // passed as NULL.
  int r = dotype(file.c_str(), counting ? -1 : paging, 0, count,
                 match.empty() ? nullptr : match.c_str(), width,
                 prefix.empty() ? nullptr : prefix.c_str());
  success = r > 0;
  return r;
}

// SET OPTIONS TYPE: the paging and width defaults.
int settypeopts(void) {
  // The choices are gathered in locals, with -1 for not mentioned, and stored only after the
  // confirmation. A command that fails halfway therefore leaves both defaults as they were.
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
          // Without a value the present screen width is stored as a fixed number; a later change
          // of screen size does not alter it.
          width = cmd_cols;
        }
        break;
      default:
        if (fshasarg()) {
          conprintf("?This switch does not take an argument\n");
          return -9;
        }
        // Only the paging switches get this far: /NOPAGE gives 0, /PAGE and its hidden synonym
        // /MORE give 1.
        page = v == TYP_NOP ? 0 : 1;
        break;
    }
  }
  // -1 means the switch was not given, so setting only the width leaves the paging default alone,
  // and the reverse.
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
