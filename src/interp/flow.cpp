// Flow control that unwinds or pushes command levels: TAKE (dotake), the
// label search of GOTO and FORWARD (dogotocmd), RETURN from a macro
// (doreturncmd) and the argument hand-over of block macros (_GETARGS and
// _PUTARGS, dogta).
#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The built-in block macros whose levels come in pairs.
static int isblockname(const char *nm) {
  return nm && (!strncmp(nm, "_xif", 4) || !strncmp(nm, "_for", 4) || !strncmp(nm, "_swi", 4) ||
                !strncmp(nm, "_whi", 4));
}

int dotake(char *file) {
  FILE *fp = fopen(file, "r");
  if (!fp) {
    perrmsg(file);
    success = 0;
    return 0;
  }
  if (tlevel + 1 > MAXTAKE - 1) {
    fclose(fp);
    conprintf("?Take files nested too deeply\n");
    success = 0;
    return 0;
  }
  tlevel++;
  takefp[tlevel] = fp;
  takelnum[tlevel] = 0;
  cmdlvl++;
  if (cmdlvl > CMDSTKL - 1) {
    cmdlvl--;
    fclose(fp);
    takefp[tlevel] = nullptr;
    tlevel--;
    conprintf("?TAKE files and/or DO commands nested too deeply\n");
    success = 0;
    return 0;
  }
  ip_makestr(&takename[tlevel], file);
  newlevel(CMD_TF, tlevel, cmdstk[cmdlvl - 1].flags);
  if (tra_cmd) conprintf("[%d] +F: \"%s\"\n", cmdlvl, file);
  return 1;
}

static int gta(int cx) {
  if (cx != XX_GETARGS && cx != XX_PUTARGS) return -2;
  if (maclvl <= 0) {
    success = 0;
    return 0;
  }
  int m = maclvl;
  int save = tra_asg;
  tra_asg = 0;
  if (cx == XX_GETARGS) {
    for (int i = 0; i <= 9; i++) {
      const char *v = m == 1 ? gvars['0' + i] : macargs[m - 2][i];
      ip_makestr(&macargs[m][i], v);
    }
    if (m > 1) ip_makestr(&macargtext[m], macargtext[m - 2]);
    // The block level takes the caller's argument vector itself as its
    // own, so that \&_[] stays the caller's when a macro the block runs
    // returns to it. dodo and popclvl give the level back its own vector.
    if (m == 1) {
      macxargs[m] = topargs;
      macargc[m] = topargc;
    } else {
      macxargs[m] = macxargs[m - 2];
      macargc[m] = macargc[m - 2];
    }
    a_ptr[0] = macxargs[m];
    a_dim[0] = macargc[m] > 0 ? macargc[m] - 1 : 0;
    ip_makestr(&mrval[m + 1 <= MACLEVEL ? m + 1 : MACLEVEL], mrval[m - 1]);
  } else {
    for (int i = 0; i <= 9; i++) {
      const char *v = macargs[m][i];
      if (m == 1) {
        ip_makestr(&gvars['0' + i], v);
        if (topargs) ip_makestr(&topargs[i], v);
      } else {
        ip_makestr(&macargs[m - 2][i], v);
        if (macxargs[m - 2]) ip_makestr(&macxargs[m - 2][i], v);
      }
    }
    // The vector is the caller's own, so a SHIFT in the block changed its
    // length too.
    if (macxargs[m] == (m == 1 ? topargs : macxargs[m - 2])) {
      if (m == 1) topargc = macargc[m];
      else macargc[m - 2] = macargc[m];
    }
    if (cmdlvl >= 2) {
      count[cmdlvl - 2] = count[cmdlvl];
      intime[cmdlvl - 2] = intime[cmdlvl];
      inpcas[cmdlvl - 2] = inpcas[cmdlvl];
      takerr[cmdlvl - 2] = takerr[cmdlvl];
      merror[cmdlvl - 2] = merror[cmdlvl];
      xquiet[cmdlvl - 2] = xquiet[cmdlvl];
    }
  }
  tra_asg = save;
  return 1;
}

int dogta(int cx) {
  int x = cmcfm();
  if (x < 0) return x;
  return gta(cx);
}

// _PUTARGS and pop of a block body and its built-in macro.
void popblock(void) {
  gta(XX_PUTARGS);
  popclvl();
  popclvl();
}

// Finds a label in a macro text: GOTO from the definition's start, FORWARD
// and _FORWARD from the read cursor. Returns the position of its ":" or NULL.
static char *findmaclabel(char *text, const char *label, int cx) {
  size_t ll = strlen(label);
  int depth = 0;
  bool atstart = true;
  for (char *p = text; *p; p++) {
    if (atstart && (*p == ' ' || *p == '\t')) continue;  // blanks before a command
    if (cx == XX_FORWARD) {
      if (*p == '{') depth++;
      else if (*p == '}') depth--;
    }
    if (atstart && (cx != XX_FORWARD || depth <= 0) && *p == ':' && strlen(p) >= (cx == XX_FORWARD ? 1 : ll)) {
      char cand[257];
      int k = 0;
      for (char *q = p; *q && *q != ',' && (unsigned char)*q > ' ' && k < 256; q++) cand[k++] = *q;
      cand[k] = '\0';
      if (cx == XX_FORWARD) {
        char ex[257];
        char *op = ex;
        int room = 256;
        if (zzstring(cand, &op, &room) < 0) ip_strncpy(ex, cand, sizeof ex);
        if (xbmatch(ex, label, inpcas[cmdlvl], 0) || !strcasecmp(ex, ":default")) return p;
      } else if (!strcasecmp(cand, label)) {
        return p;
      }
    }
    if (*p == ',') {
      atstart = true;
    } else {
      atstart = false;
    }
  }
  return nullptr;
}

// Searches the current command file for a label; 1 found.
static int findfilelabel(const char *label, int cx) {
  int t = cmdstk[cmdlvl].lvl;
  FILE *fp = takefp[t];
  if (!fp) return 0;
  if (cx == XXGOTO) {
    rewind(fp);
    takelnum[t] = 0;
  }
  char *buf = (char *)malloc(LINBUFSIZ);
  if (!buf) return 0;
  int found = 0;
  while (fgets(buf, LINBUFSIZ - 1, fp)) {
    takelnum[t]++;
    char *s = buf;
    while (*s == ' ' || *s == '\t') s++;
    if (*s != ':') continue;
    char *e = s;
    while (*e && (unsigned char)*e > ' ') e++;
    *e = '\0';
    if (!strcasecmp(s, label) || (cx == XX_FORWARD && !strcasecmp(s, ":default"))) {
      found = 1;
      break;
    }
  }
  free(buf);
  return found;
}

int dogotocmd(char *label0, int cx) {
  const char *what = cx == XXGOTO ? "GOTO" : cx == XXFORWARD ? "FORWARD" : "_FORWARD";
  char label[256];
  if (label0[0] == ':') ip_strncpy(label, label0, 254);
  else {
    label[0] = ':';
    ip_strncpy(label + 1, label0, 253);
  }
  if (!label[1] || label[1] == '.' || label[1] == ' ') {
    conprintf("?Bad label syntax - '%s'\n", label);
    success = 0;
    return 0;
  }
  if (cmdlvl == 0) {
    conprintf("?Sorry, %s only works in a command file or macro\n", what);
    success = 0;
    return 0;
  }
  for (;;) {
    if (cmdlvl <= 0) {
      conprintf("?Stack problem in GOTO %s\n", label);
      return 0;
    }
    if (cmdstk[cmdlvl].src == CMD_MD) {
      int L = cmdstk[cmdlvl].lvl;
      char *text = cx == XXGOTO ? macdef[L] : macptr[L];
      char *hit = text ? findmaclabel(text, label, cx) : nullptr;
      if (hit) {
        macptr[L] = hit;
        return 1;
      }
      if (cx == XX_FORWARD) return 0;
      if (L > 0 && isblockname(macargs[L - 1][0])) {
        gta(XX_PUTARGS);
        popclvl();
      }
      if (popclvl() == 0) {
        conprintf("?Label '%s' not found\n", label);
        return 0;
      }
      continue;
    }
    if (cmdstk[cmdlvl].src == CMD_TF) {
      if (findfilelabel(label, cx)) return 1;
      if (cx == XX_FORWARD) return 0;
      if (popclvl() == 0) {
        conprintf("?Label '%s' not found\n", label);
        return 0;
      }
      continue;
    }
    return 0;
  }
}

int doreturncmd(char *value) {
  if (maclvl < 0) {
    conprintf("\n?Can't return from level %d\n", maclvl);
    success = 0;
    return 0;
  }
  // Expanded into a buffer of its own: a function in the value
  // (\fexecute) can run commands that use the shared ones.
  char *val = (char *)malloc(LINBUFSIZ);
  if (!val) {
    conprintf("?Memory allocation failure\n");
    success = 0;
    return 0;
  }
  char *p = val;
  int room = LINBUFSIZ - 2;
  const char *v = value ? value : "";
  if (zzstring(v, &p, &room) < 0) ip_strncpy(val, v, LINBUFSIZ);
  char *shrunk = (char *)realloc(val, strlen(val) + 1);
  if (shrunk) val = shrunk;
  while (maclvl > 0 && cmdstk[cmdlvl].src == CMD_MD && isblockname(macargs[maclvl - 1][0])) {
    popblock();
  }
  if (tra_asg) {
    const char *nm = (maclvl >= 0 && macargs[maclvl][0]) ? macargs[maclvl][0] : "";
    if (val && *val) conprintf("<<< %s: \"%s\"\n", nm, val);
    else conprintf("<<< %s: (null)\n", nm);
  }
  popclvl();
  int L = maclvl + 1;
  if (L >= 0 && L <= MACLEVEL) {
    free(mrval[L]);
    mrval[L] = (val && *val) ? val : nullptr;
    if (!mrval[L]) free(val);
  } else {
    free(val);
  }
  return 0;
}
