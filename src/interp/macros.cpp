// The macro table, the global variables \%x, the macro arguments of each
// level and the operations that define, look up and undefine them.
//
// The table is an array of MAC_MAX records kept sorted by name (byte
// order); indexes stay valid until the next change, since DO passes an
// index to dodo.
#include "interp/interp.h"
#include "interp/iutil.h"
#include "sys/console.h"
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

macent *macrolist = nullptr;
int macrocount = 0;
kwentry *mackwtab = nullptr;
char *gvars[128];

char *macptr[MACLEVEL];
char *macdef[MACLEVEL];
char *macargs[MACLEVEL][10];
char **macxargs[MACLEVEL];
char **macxown[MACLEVEL];
int macargc[MACLEVEL];
char *macargtext[MACLEVEL];
char *mrval[MACLEVEL + 1];
char **topargs = nullptr;
int topargc = 0;

int tra_asg = 0;

static void lowerit(char *s) {
  for (; s && *s; s++) *s = (char)tolower((unsigned char)*s);
}

static void watchdef(const char *name, const char *def) {
  if (!tra_asg) return;
  if (def)
    conprintf(">>> %s: \"%s\"\n", name, def);
  else
    conprintf(">>> %s: (undef)\n", name);
}

int isaa(const char *s) {
  if (!s || !*s) return 0;
  size_t n = strlen(s);
  if (s[n - 1] != '>') return 0;
  const char *lt = strchr(s + 1, '<');
  return lt != nullptr && lt < s + n - 1;
}

// Index of name among the first n records: the equal one, else the only one
// that begins with it; -2 ambiguous, -1 none, -3 empty name or n <= 0.
static int lookup(macent *table, const char *name, int n, int exactonly) {
  if (!name || !*name || n <= 0 || !table) return -3;
  size_t len = strlen(name);
  int first = -1, count = 0;
  for (int i = 0; i < n && table[i].name; i++) {
    int c = strncmp(table[i].name, name, len);
    if (c == 0) {
      if (table[i].name[len] == '\0') return i;
      if (first < 0) first = i;
      count++;
    } else if (c > 0 && first >= 0) {
      break;  // sorted: no further candidates
    }
  }
  if (exactonly || count == 0) return -1;
  return count == 1 ? first : -2;
}

int mlook(macent *table, char *name, int n) {
  if (!name || !*name || n <= 0) return -3;
  if (isaa(name)) {
    int x = lookup(table, name, n, 0);
    return x;
  }
  lowerit(name);
  return lookup(table, name, n, 0);
}

int macxmatch(macent *table, char *name, int n) {
  if (!name || !*name || n <= 0) return -3;
  lowerit(name);
  return lookup(table, name, n, 1);
}

int mexact(macent *table, const char *name, int n) {
  if (!name || !*name || n <= 0) return -3;
  return lookup(table, name, n, 1);
}

const char *gfmode(int mode, int upper) {
  switch (mode) {
    case 0: return upper ? "TEXT" : "text";
    case 1: return upper ? "BINARY" : "binary";
    default: return "";
  }
}

// Removes record i.
static void rmrecord(int i) {
  free(macrolist[i].name);
  free(macrolist[i].def);
  for (int j = i; j < macrocount - 1; j++) macrolist[j] = macrolist[j + 1];
  macrocount--;
  macrolist[macrocount] = {nullptr, nullptr, 0};
}

// Variable slot for \%c: the address of the text pointer, and of the
// mirroring vector element (or NULL).
static char **varslot(int c, char ***mirror) {
  *mirror = nullptr;
  if (c >= '0' && c <= '9') {
    int d = c - '0';
    if (maclvl < 0) {
      if (topargs) *mirror = &topargs[d];
      return &gvars[c];
    }
    if (macxargs[maclvl]) *mirror = &macxargs[maclvl][d];
    return &macargs[maclvl][d];
  }
  if (c < '!' || c > '~') return nullptr;
  if (isupper(c)) c = tolower(c);
  return &gvars[c];
}

// Array element \&x[i]: the element's address, or a negative code.
static char **elemslot(const char *name, int *code) {
  int letter = 0, sub = 0;
  int x = arraynam(name, &letter, &sub);
  if (x < 0) {
    *code = -1;
    return nullptr;
  }
  int slot = arraytoslot(letter);
  int d = chkarray(letter, sub);
  if (slot < 0 || d < 0 || sub > d) {
    *code = -2;
    return nullptr;
  }
  if (!a_ptr[slot]) {
    *code = -3;
    return nullptr;
  }
  *code = 0;
  return &a_ptr[slot][sub];
}

int delmac(const char *name0) {
  if (!name0) return -1;
  if (*name0 == '\\') name0++;
  if (name0[0] == '%') {
    char **mirror;
    char **v = varslot((unsigned char)name0[1], &mirror);
    if (!v) return -1;
    free(*v);
    *v = nullptr;
    if (mirror) {
      free(*mirror);
      *mirror = nullptr;
    }
    watchdef(name0, nullptr);
    return 0;
  }
  if (name0[0] == '&') {
    if (name0[1] == '@' || name0[1] == '`') return -2;  // read-only
    int code;
    char **e = elemslot(name0, &code);
    if (!e) return code == -3 ? -2 : code;
    int letter = tolower((unsigned char)name0[1]);
    if (letter != '_') free(*e);  // the argument vector owns its elements
    *e = nullptr;
    watchdef(name0, nullptr);
    return 0;
  }
  if (!macrolist) return -1;
  char nbuf[4097];
  ip_strncpy(nbuf, name0, sizeof nbuf);
  int x = isaa(nbuf) ? mexact(macrolist, nbuf, macrocount)
                     : mlook(macrolist, nbuf, macrocount);
  if (x < 0) return x;
  char shown[4097];
  ip_strncpy(shown, macrolist[x].name, sizeof shown);
  rmrecord(x);
  watchdef(shown, nullptr);
  return 0;
}

// A new value that is no longer than the old one, and no part of it, is
// written over it (the common case of a counter): no allocation.
static bool inplace(const char *old, const char *def) {
  if (!old) return false;
  size_t o = strlen(old), d = strlen(def);
  uintptr_t a = (uintptr_t)old, b = (uintptr_t)def;
  if (b + d >= a && b <= a + o) return false;
  return d <= o;
}

int addmac(const char *name0, const char *def) {
  if (!name0) return -1;
  if (*name0 == '\\') name0++;
  if (def && !*def) def = nullptr;

  if (name0[0] == '%') {
    char **mirror;
    char **v = varslot(name0[1] ? (unsigned char)name0[1] : 0, &mirror);
    if (!v) return -1;
    if (def && inplace(*v, def) && (!mirror || inplace(*mirror, def))) {
      size_t n = strlen(def) + 1;
      memcpy(*v, def, n);
      if (mirror) memcpy(*mirror, def, n);
      watchdef(name0, def);
      return 0;
    }
    char *nv = nullptr, *nm = nullptr;
    if (def) {
      nv = ip_strdup(def);
      if (mirror) nm = ip_strdup(def);
      if (!nv || (mirror && !nm)) {
        free(nv);
        free(nm);
        return -1;
      }
    }
    free(*v);
    *v = nv;
    if (mirror) {
      free(*mirror);
      *mirror = nm;
    }
    watchdef(name0, def);
    return 0;
  }
  if (name0[0] == '&') {
    if (name0[1] == '@' || name0[1] == '`') return -2;  // the program's arguments are read-only
    int code;
    char **e = elemslot(name0, &code);
    if (!e) return code;
    char *nv = nullptr;
    if (def && !(nv = ip_strdup(def))) {
      conprintf("addmac macro error 7: %s\n", name0);
      return -4;
    }
    int letter = tolower((unsigned char)name0[1]);
    if (letter != '_') free(*e);
    *e = nv;
    watchdef(name0, def);
    return 0;
  }

  // A macro.
  if (!macrolist) return -1;
  char *name = ip_strdup(name0);
  if (!name) {
    conprintf("?addmac malloc error 3: %s\n", name0);
    return -1;
  }
  int aa = isaa(name);
  if (!aa) lowerit(name);
  int x = aa ? mexact(macrolist, name, macrocount) : macxmatch(macrolist, name, macrocount);
  if (x >= 0) {
    int save = tra_asg;
    tra_asg = 0;
    rmrecord(x);
    tra_asg = save;
  }
  if (!def) {
    watchdef(name, nullptr);
    free(name);
    return 0;
  }
  if (macrocount >= MAC_MAX) {
    conprintf("?Macro table overflow\n");
    free(name);
    return -1;
  }
  int pos = 0;
  while (pos < macrocount && strcmp(macrolist[pos].name, name) < 0) pos++;
  char *d = ip_strdup(def);
  if (!d) {
    conprintf("?addmac malloc error 5: %s\n", name);
    free(name);
    return -1;
  }
  for (int j = macrocount; j > pos; j--) macrolist[j] = macrolist[j - 1];
  macrolist[pos] = {name, d, 0};
  macrocount++;
  if (macrocount < MAC_MAX) macrolist[macrocount] = {nullptr, nullptr, 0};
  watchdef(name, def);
  return pos;
}

int addmmac(const char *name, const char **pieces) {
  size_t n = 0;
  for (int i = 0; pieces[i] && *pieces[i]; i++) n += strlen(pieces[i]);
  char *buf = (char *)malloc(n + 1);
  if (!buf) {
    conprintf("?addmmac malloc error: %s\n", name);
    return -1;
  }
  buf[0] = '\0';
  for (int i = 0; pieces[i] && *pieces[i]; i++) strcat(buf, pieces[i]);
  int x = addmac(name, buf);
  free(buf);
  return x;
}

// Clears the macro table, the variables and the arrays.
void initmac(void) {
  if (macrolist) {
    // Records past the count are empty already (rmrecord clears the one
    // it gives up): only those in use are cleared, so that the pages of a
    // new table stay untouched.
    for (int i = 0; i < macrocount; i++) {
      free(macrolist[i].name);
      free(macrolist[i].def);
    }
    memset(macrolist, 0, sizeof(macent) * (size_t)macrocount);
  }
  macrocount = 0;
  for (auto &g : gvars) {
    free(g);
    g = nullptr;
  }
  for (int s = 2; s < NARRAYS; s++) {
    if (a_ptr[s]) dclarray(s == 1 ? '@' : s + 95, 0);
  }
}
