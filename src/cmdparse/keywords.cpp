// Keyword tables and the keyword field: lookup by unique abbreviation,
// ESC completion, "?" listings, one-character command tokens and switches.
#include <cstdio>
#include <cstring>
#include <new>

#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"

int lastkwflags = 0;
char cmkwtext[24];

// 1 when word (of length len) begins name, without regard to case.
static int isprefix(const char *word, size_t len, const char *name) {
  if (!name) return 0;
  for (size_t k = 0; k < len; k++) {
    int a = (unsigned char)word[k], b = (unsigned char)name[k];
    if (a == b) continue;
    if (a >= 'A' && a <= 'Z') a += 32;
    if (b >= 'A' && b <= 'Z') b += 32;
    if (a != b) return 0;  // also where name ends first
  }
  return 1;
}

// Looks word up in the n entries of tab, walking them in table order (no
// search that assumes byte order: several tables are not in it, and their
// order is part of their data, e.g. "co" after "connect" leaves "co"
// ambiguous in the command table). Returns
// the entry's value with *idx its index; -2 ambiguous (*idx = the first
// candidate); -1 no match; -3 empty word or table.
// The tables read at every command (the command table, the conditions of
// IF and WHILE) get an index by first letter, built at their first lookup:
// the walk then visits, still in table order, only the entries that can
// match. A table is registered with kwindexed(); its entries must not
// change afterwards.
namespace {
enum { MAXINDEXED = 8 };
struct KwIndex {
  const kwentry *tab;
  int n;
  bool built;
  int first[257];  // entries beginning with folded byte c: order[first[c] .. first[c+1])
  short *order;
};
KwIndex kwindex[MAXINDEXED];
int nkwindex;

inline int foldc(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

const KwIndex *findindex(const kwentry *tab, int n) {
  for (int k = 0; k < nkwindex; k++) {
    KwIndex &x = kwindex[k];
    if (x.tab != tab || x.n != n) continue;
    if (!x.built) {
      x.order = new (std::nothrow) short[(size_t)n];
      if (!x.order || n > 32767) return nullptr;
      int count[257] = {};
      for (int i = 0; i < n; i++) count[foldc((unsigned char)(tab[i].kwname ? tab[i].kwname[0] : 0)) + 1]++;
      x.first[0] = 0;
      for (int c = 1; c < 257; c++) x.first[c] = x.first[c - 1] + count[c];
      int fill[256];
      for (int c = 0; c < 256; c++) fill[c] = x.first[c];
      for (int i = 0; i < n; i++)
        x.order[fill[foldc((unsigned char)(tab[i].kwname ? tab[i].kwname[0] : 0))]++] = (short)i;
      x.built = true;
    }
    return &x;
  }
  return nullptr;
}
}  // namespace

void kwindexed(const kwentry *tab, int n) {
  for (int k = 0; k < nkwindex; k++)
    if (kwindex[k].tab == tab && kwindex[k].n == n) return;
  if (nkwindex < MAXINDEXED) kwindex[nkwindex++] = KwIndex{tab, n, false, {}, nullptr};
}

// Entry i matched: it is the answer unless the word also begins entry i+1.
static int kwfound(const kwentry *tab, const char *word, size_t len, int n, int i, int *idx) {
  if (idx) *idx = i;
  if (tab[i].kwname[len] == '\0' || i == n - 1 || !isprefix(word, len, tab[i + 1].kwname))
    return tab[i].kwvalue;
  return -2;
}

int kwlookup(const kwentry *tab, const char *word, int n, int *idx) {
  if (!tab || !word || !*word || n <= 0) return -3;
  size_t len = strlen(word);
  if (const KwIndex *x = nkwindex ? findindex(tab, n) : nullptr) {
    int c = foldc((unsigned char)word[0]);
    for (int k = x->first[c]; k < x->first[c + 1]; k++) {
      int i = x->order[k];
      if (isprefix(word, len, tab[i].kwname)) return kwfound(tab, word, len, n, i, idx);
    }
    return -1;
  }
  // One walk in table order; the order is part of each table's data. A word
  // that begins entry i is that entry unless it also begins entry i+1.
  for (int i = 0; i < n; i++) {
    if (isprefix(word, len, tab[i].kwname)) return kwfound(tab, word, len, n, i, idx);
  }
  return -1;
}

int cmtoken(const char *tokens) {
  if (!tokens || !*tokens || !atmbuf || !atmbuf[0]) return 0;
  return strchr(tokens, atmbuf[0]) ? (unsigned char)atmbuf[0] : 0;
}

// Expands the field through f: the expansion becomes the field (mode m).
// 0, -2 evaluator failure, -9 too long (message msg printed).
static int kwexpand(xx_strp f, const char *dflt, int m, const char *msg) {
  if (!f) return 0;
  cmcopy(cmkwtext, atmbuf, sizeof cmkwtext - 1);
  if (cmexpand(f, atmbuf) < 0) return -2;
  const char *v = atxbuf[0] ? atxbuf : dflt;
  if (cmsetatom(v, m) < 0) {
    conol(msg);
    return -9;
  }
  return 0;
}

// Appends the characters s[from..to) to the field, the command and the screen.
static void extendfield(const char *s, int from, int to) {
  for (int k = from; k < to && s[k] && bp < cmdbuf + CMDBUFL && cc < ATMBUFL; k++) {
    *bp++ = s[k];
    atmbuf[cc++] = s[k];
    conoc(s[k]);
  }
  *bp = '\0';
  atmbuf[cc] = '\0';
}

// ESC on an ambiguous prefix: extend the field to the longest common prefix
// of the candidates that may be completed.
static void kwpartial(const kwentry *tab, int n, int i, int flags) {
  size_t len = (size_t)cc;
  int j = i;
  if (!(flags & 2))
    while (j < n && ((tab[j].flgs & KW_NOCOMPLETE) || !isprefix(atmbuf, len, tab[j].kwname))) j++;
  if (j >= n || !isprefix(atmbuf, len, tab[j].kwname)) return;
  int minlen = 9999;
  for (int k = 0; k < n; k++) {
    if (k == j || !isprefix(atmbuf, len, tab[k].kwname)) continue;
    if (tab[k].flgs & KW_ABBREV) continue;
    if (!(flags & 2) && (tab[k].flgs & KW_NOCOMPLETE)) continue;
    int m = prefixmatch(tab[j].kwname, tab[k].kwname);
    if (m < minlen) minlen = m;
  }
  if (minlen != 9999 && minlen > cc) extendfield(tab[j].kwname, cc, minlen);
}

int cmkey2(const kwentry *tab, int n, const char *help, const char *dflt,
           const char *tokens, xx_strp f, int flags) {
  cmparen = 0;
  cc = 0;
  infield = 0;
  cmkwtext[0] = '\0';
  if (!tab) {
    conol("?Keyword table missing\n");
    return -9;
  }
  if (!help) help = "";
  if (!dflt) dflt = "";
  if (!tokens) tokens = "";
  const int sw = flags & 4;
  const int brk = (flags == 4);
  const char *secret = cmsecret ? np : nullptr;
  timerreset();

  int zz;
  if (cmflgs == 1) {
    if (cmsetatom(dflt, 0) < 0) {
      conol("?Default too long\n");
      return -9;
    }
    zz = 1;
  } else {
    zz = gtword(brk);
  }

  for (;;) {
    int y, i = 0;
    switch (zz) {
      case -10:
        if (gtimer() < timelimit) {
          zz = gtword(brk);
          continue;
        }
        if (inserver) {
          conprintf("\r\nIXSD IDLE TIMEOUT: %d sec\r\n", timelimit);
          syshooks.exitprog(0, -1);
        }
        return -10;
      case -9:
        conol("Command or field too long\n");
        cmflgs = -9;
        return -9;
      case -5:
        cmflgs = 0;
        return 0;
      case -4:
      case -3:
      case -2:
      case -1:
        cmflgs = zz;
        return zz;

      case 0:
      case 1:
      case 4: {  // a complete word
        if (cc == 0 && cmsetatom(dflt, zz == 4 ? 2 : 0) < 0) {
          conol("?Default too long\n");
          return -9;
        }
        if (zz == 1 && cc == 0) return -3;
        int r = kwexpand(f, dflt, zz == 4 ? 2 : 0, "Evaluated keyword too long\n");
        if (r < 0) return r;
        if (secret) { cmsecretmark(secret); cmsecret = 0; }
        if (sw) {
          if (atmbuf[0] != '/') {
            if (flags & 1) {
              cmbell();
              conprintf("?Not a switch - %s\n", atmbuf);
            }
            cmflgs = -2;
            return -6;
          }
          char *cut = strpbrk(atmbuf, ":=");
          if (cut) {
            *cut = '\0';
            cc = (int)(cut - atmbuf);
          }
        }
        y = kwlookup(tab, atmbuf, n, &i);
        switch (y) {
          case -2:
            cmflgs = -2;
            if (!(flags & 1)) return -2;
            cmbell();
            conprintf("?Ambiguous - %s\n", atmbuf);
            return -9;
          case -3:
            return -3;
          case -1:
            if (*tokens) {
              if (atmbuf[0] && strchr(tokens, atmbuf[0])) {
                ungword();
                return -5;
              }
              if (zz == 1 || sw) {
                cmflgs = -6;
                return -6;
              }
              cmflgs = -2;
              return -2;
            }
            if ((flags & 1) && !quiet) {
              cmbell();
              conprintf("?No keywords match - %s\n", atmbuf);
            }
            cmflgs = -9;
            return -9;
          default:
            if (tab[i].flgs & KW_NORECALL) norecall = cmkwnorecall = 1;
            if (zz == 4) swarg = 1;
            lastkwflags = tab[i].flgs;
            return y;
        }
      }

      case 2: {  // ESC: completion
        if (cc == 0) {
          if (!*dflt) {
            if (flags & 5) cmbell();
            zz = gtword(brk);
            continue;
          }
          conprintf("%s ", dflt);
          addbuf(dflt);
          if (cmsetatom(dflt, 0) < 0) {
            conol("?Default too long\n");
            return -9;
          }
          cmflgs = 0;
          infield = 0;
        }
        int r = kwexpand(f, dflt, 0, "Evaluated keyword too long\n");
        if (r < 0) return r;
        y = kwlookup(tab, atmbuf, n, &i);
        if (y == -2) {
          kwpartial(tab, n, i, flags);
          cmbell();
          fflush(stdout);
          zz = gtword(brk);
          continue;
        }
        if (y == -3) {
          cmbell();
          zz = gtword(brk);
          continue;
        }
        if (y == -1) {
          if ((flags & 1) && !quiet) {
            cmbell();
            conprintf("?No keywords match - \"%s\"\n", atmbuf);
          }
          cmflgs = -2;
          return -9;
        }
        if ((tab[i].flgs & KW_NOCOMPLETE) && !(flags & 2)) {
          if ((flags & 1) && !quiet) {
            cmbell();
            conprintf("?No keywords match - %s\n", atmbuf);
          }
          cmflgs = -2;
          return -9;
        }
        if (tab[i].flgs & KW_ABBREV) {
          for (int k = i + 1; k < n; k++) {
            if (tab[k].kwvalue == y && !(tab[k].flgs & (KW_ABBREV | KW_INVISIBLE))) {
              i = k;
              break;
            }
          }
        }
        const char *name = tab[i].kwname;
        size_t nl = strlen(name);
        const char *rest = name + ((size_t)cc < nl ? (size_t)cc : nl);
        const int takesarg = sw && (tab[i].flgs & KW_TAKESARG);
        conol(rest);
        conoc(takesarg ? ':' : ' ');
        brkchar = takesarg ? ':' : ' ';
        fflush(stdout);
        if (tab[i].flgs & KW_NORECALL) norecall = cmkwnorecall = 1;
        lastkwflags = tab[i].flgs;
        addbuf(rest);
        cmcopy(atmbuf, name, ATMBUFL);
        cc = (int)strlen(atmbuf);
        if (takesarg && bp > cmdbuf) {
          bp[-1] = ':';
          swarg = 1;
        }
        if (secret) { cmsecretmark(secret); cmsecret = 0; }
        infield = 0;
        cmflgs = 0;
        return y;
      }

      case 3: {  // "?": list the choices (an empty field lists them all, not the default)
        int r = atmbuf[0] ? kwexpand(f, dflt, 0, "?Evaluated keyword too long\n") : 0;
        if (r < 0) return r;
        y = kwlookup(tab, atmbuf, n, &i);
        if (y == -1) {
          cmflgs = -2;
          if (!(flags & 1) || quiet) return -2;
          cmbell();
          conol(" No keywords match\n");
          return -9;
        }
        if (*help) conprintf(" %s, one of the following:\n", help);
        else conol(" One of the following:\n");
        cmkwlist(tab, n, atmbuf, "", "", 1, (flags & 6) | (atmbuf[0] ? 1 : 0));
        if (*tokens) {
          if (curcmd != XXHELP) conol("or the name of a macro (\"do ?\" for a list)\n");
          if (!atmbuf[0]) {
            if (strlen(tokens) == 1) {
              conprintf("or the token %c\n", tokens[0]);
            } else {
              conol("or one of the tokens: ");
              for (const char *t = tokens; *t; t++) conprintf("%c ", *t);
              conol("\n");
            }
          }
        }
        conprintf("%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
        fflush(stdout);
        zz = gtword(brk);
        continue;
      }

      default:
        conprintf("\n%d - Unexpected return code from gtword\n", zz);
        cmflgs = -2;
        return -2;
    }
  }
}

int cmkey(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f) {
  return cmkey2(tab, n, help, dflt, "", f, 1);
}
int cmkeyq(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f) {
  return cmkey2(tab, n, help, dflt, "", f, 0);
}
int cmswitch(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f) {
  return cmkey2(tab, n, help, dflt, "", f, 4);
}
