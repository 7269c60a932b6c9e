// The SHOW displays of the script language's own state: a key's mapping,
// macros, arrays, the built-in \v variables, the \f functions, the global
// variables and the arguments of the current level.
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include <cstring>
#include <string>
#include <vector>

// ---- SHOW KEY ----

void shokey(int c) {
  c &= 0xff;
  conprintf(" Key code \\%d => ", c);
  if (macrotab && macrotab[c]) {
    conprintf("String: ");
    shokeystr(macrotab[c]);
    conprintf("\n");
    return;
  }
  unsigned int m = keymap ? keymap[c] : (unsigned)c;
  conprintf("Character: ");
  if (m < 32 || m == 127 || (m >= 128 && m < 160)) conprintf("\\%u", m);
  else conprintf("%c \\%u", (int)m, m);
  conprintf("%s", (int)m == c ? " (self, no translation)\n" : "\n");
}

// Reads one key in binary mode and shows what it sends (the command has
// been confirmed). 1, or 0 when the key could not be read; success stays.
int shokeycmd(void) {
  conprintf(" Press key: ");
  fflush(stdout);
  conbin((char)escape);
  int c = coninc(0);
  concb((char)escape);
  if (c < 0) {
    conprintf("?Error reading key\n");
    return 0;
  }
  c &= cmdmsk;
  conprintf("\n");
  shokey(c);
  return 1;
}

// ---- SHOW MACROS and SHOW GLOBALS ----

static int maclines = 0;  // lines of the display so far

// One line of a definition is done: 1 go on, 0 the user said no.
static int macline(void) { return showline(&maclines); }

// Shows one definition, broken after each comma outside parentheses (the
// next line begins with a blank) and before the screen's edge. 0 when the
// user stopped the display, else 1.
int shomac(const char *name, const char *def) {
  conprintf("\n");
  if (!macline()) return 0;
  conprintf("%s = ", name);
  if (!def) {
    conprintf("(null definition)\n");
    return macline();
  }
  int col = (int)strlen(name) + 3;
  int depth = 0;
  int width = cmd_cols > 2 ? cmd_cols : 80;
  for (const char *p = def; *p; p++) {
    char c = *p;
    if (c == '(') depth++;
    else if (c == ')' && depth > 0) depth--;
    if (c == ',' && depth == 0) {
      conprintf(",-\n");
      if (!macline()) return 0;
      conprintf(" ");
      col = 1;
      while (p[1] == ' ') p++;
      continue;
    }
    if (col >= width - 2) {
      conprintf("-\n");
      if (!macline()) return 0;
      col = 0;
    }
    conprintf("%c", c);
    col++;
  }
  conprintf("\n");
  return macline();
}

// SHOW MACROS [name or pattern]: one macro, those a word begins, or all.
// 1, or 0 when a named macro does not exist; success is not touched.
int shomacros(void) {
  std::vector<kwentry> names((size_t)(macrocount > 0 ? macrocount : 1));
  for (int i = 0; i < macrocount; i++)
    names[(size_t)i] = {macrolist[i].name, i, macrolist[i].flags};
  fdb kw, pat, cfm;
  cmfdbinit(&kw, CMKEY, "Macro name", "", "", macrocount, 0, xbzzeval, names.data(), &pat);
  cmfdbinit(&pat, CMFLD, "Pattern", "", "", 0, 0, xbzzeval, nullptr, &cfm);
  cmfdbinit(&cfm, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  int x = cmfdb(&kw);
  if (x < 0) return x;
  maclines = 0;
  if (cmresult.fcode == CMCFM) {
    conprintf("Macros:\n");
    for (int i = 0; i < macrocount; i++)
      if (!shomac(macrolist[i].name, macrolist[i].def)) break;
    return 1;
  }
  std::string word = atmbuf ? atmbuf : "";
  if ((x = cmcfm()) < 0) return x;
  std::vector<char> w(word.begin(), word.end());
  w.push_back('\0');
  int y = mlook(macrolist, w.data(), macrocount);
  if (y >= 0) {
    shomac(macrolist[y].name, macrolist[y].def);
  } else if (y == -2) {
    for (int i = 0; i < macrocount; i++)
      if (!strncmpc(w.data(), macrolist[i].name, (int)strlen(w.data()), 0) &&
          !shomac(macrolist[i].name, macrolist[i].def))
        break;
  } else if (y == -1) {
    conprintf("%s - not found\n", word.c_str());
    return 0;
  } else {
    return 0;
  }
  return 1;
}

// SHOW GLOBALS: the defined \% variables, in code order.
void shoglobals(void) {
  int any = 0;
  maclines = 0;
  for (int c = '!'; c <= '}'; c++) {
    if (!gvars[c]) continue;
    if (!any) conprintf("Global variables:\n");
    any = 1;
    char name[8];
    snprintf(name, sizeof name, " \\%%%c", c);
    if (!shomac(name, gvars[c])) return;
  }
  if (!any) conprintf(" No variables defined\n");
}

// ---- SHOW ARGUMENTS ----

void shoargs(void) {
  int lines = 0;
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return; \
  } while (0)
  if (maclvl >= 0) {
    int n = macargc[maclvl];
    OUT("Macro arguments at level %d (\\v(argc) = %d):\n", maclvl, n);
    for (int i = 0; i < n; i++) {
      const char *v = nullptr;
      if (i <= 9) {
        v = macargs[maclvl][i];
        OUT(" \\%%%d = %s\n", i, v ? v : "(NULL)");
      } else {
        v = macxargs[maclvl] && i <= MAXARGLIST ? macxargs[maclvl][i] : nullptr;
        OUT(" \\&_[%d] = %s\n", i, v ? v : "(NULL)");
      }
    }
    return;
  }
  OUT("Top-level arguments (\\v(argc) = %d):\n", topargc);
  for (int i = 0; i < topargc; i++) {
    if (i <= 9 && gvars['0' + i]) OUT(" \\%%%d = %s\n", i, gvars['0' + i]);
    if (topargs && i <= MAXARGLIST && topargs[i]) OUT(" \\&_[%d] = %s\n", i, topargs[i]);
  }
#undef OUT
}

// ---- SHOW ARRAYS ----

int shoarray(void) {
  char *s = nullptr;
  int x = cmfld("Array name", "", &s, nullptr);
  if (x == -3) s = nullptr;
  else if (x < 0) return x;
  strcopyn(line, s ? s : "", LINBUFSIZ);
  if ((x = cmcfm()) < 0) return x;
  if (!line[0]) {
    int any = 0;
    for (int i = 0; i < NARRAYS; i++) {
      if (!a_ptr[i]) continue;
      if (!any) conprintf("Declared arrays:\n");
      any = 1;
      conprintf(" \\&%c[%d]\n", arrayletter(i), a_dim[i]);
    }
    if (!any) conprintf(" No arrays declared\n");
    success = 1;
    return 1;
  }
  std::string name = line;
  int lo, hi;
  int slot = arrayrange(name.c_str(), &lo, &hi);
  if (slot < 0) {
    conprintf("?Bad array: %s\n", name.c_str());
    return -9;
  }
  success = 1;
  if (!a_ptr[slot]) {
    conprintf("Array not declared: %s\n", name.c_str());
    return 1;
  }
  int dim = a_dim[slot];
  conprintf("Dimension = %d\n", dim);
  // [m:n] shows m to n (either end may be left out), [m] only m, no index
  // the whole array; never beyond the dimension.
  int range = strchr(name.c_str(), ':') != nullptr;
  int from = lo >= 0 ? lo : 0;
  int to = range ? (hi >= 0 ? hi : dim) : (lo >= 0 ? lo : dim);
  if (to > dim) to = dim;
  int lines = 1;
  int width = cmd_cols > 0 ? cmd_cols : 80;
  for (int i = from; i <= to; i++) {
    const char *v = a_ptr[slot][i];
    if (!v || !*v) continue;
    conprintf("%3d. %s\n", i, v);
    if (!moreprompt) continue;
    // A long element takes several lines of the screen.
    int n = ((int)strlen(v) + 5) / width + 1;
    while (n-- > 0)
      if (!showline(&lines)) return 1;
  }
  return 1;
}

// ---- SHOW VARIABLES ----

// The variables whose values are shown with their control characters as
// codes, wrapped at the screen's edge.
static int codedvalue(const char *name) {
  static const char *const names[] = {
    "input", "query", "m_aa_off", "m_aa_on", "m_dc_off", "m_dc_on", "m_dial", "m_ec_off",
    "m_ec_on", "m_fc_hw", "m_fc_no", "m_fc_sw", "m_hup", "m_init", "m_name", "m_pulse",
    "m_sig_cd", "m_sig_cts", "m_sig_dsr", "m_sig_dtr", "m_sig_ri", "m_sig_rts", "m_tone"};
  for (const char *n : names)
    if (!strcmp(n, name)) return 1;
  return 0;
}

int shovariables(void) {
  char *s = nullptr;
  int x = cmtxt("Variable name or pattern", "", &s, xbzzeval);
  if (x < 0) return x;
  std::string pat = s ? s : "";
  if (!pat.empty()) pat += "*";
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  int width = cmd_cols > 12 ? cmd_cols : 80;
  int lines = 0;
  int pending = 0;  // a line is counted but the question not yet asked
  for (int i = 0; i < nvvarkw; i++) {
    const kwentry &k = vvarkwtab[i];
    if (k.flgs & KW_INVISIBLE) continue;
    if (!pat.empty() && !xbmatch(pat.c_str(), k.kwname, 0, 0)) continue;
    // The question for the lines before this variable.
    if (pending && lines > cmd_rows - 3) {
      if (!askmore()) break;
      lines = 0;
    }
    conprintf(" \\v(%s) = ", k.kwname);
    std::string name = k.kwname;
    const char *v = nvlook(name.c_str());
    std::string val = v ? v : "";
    if (name == "newline") {
      for (unsigned char c : val) conprintf("\\{%d}", c);
      conprintf("\n");
      lines++;
    } else if (codedvalue(name.c_str())) {
      int col = 12;
      for (unsigned char c : val) {
        char t[16];
        if (c >= 32 && c < 127) snprintf(t, sizeof t, "%c", c);
        else snprintf(t, sizeof t, "\\{%d}", c);
        int len = (int)strlen(t);
        if (col + len >= width - 1) {
          conprintf("\n");
          lines++;
          col = 0;
        }
        conprintf("%s", t);
        col += len;
      }
      conprintf("\n");
      lines++;
    } else {
      conprintf("%s\n", val.c_str());
      lines++;
    }
    pending = 1;
  }
  success = 1;
  return 1;
}

// ---- SHOW FUNCTIONS ----

void shofunctions(void) {
  conprintf("\nThe following functions are available:\n\n");
  cmkwlist(fnkeys, nfnkeys, "", "\\F", "()", 0, 0);
  conprintf("\n");
  conprintf("HELP FUNCTION <name> gives the calling conventions of the given function.\n\n");
}
