// Starting macros (dodo), splitting words (xwords), copying braced command
// lists for one more expansion (litcmd), SHIFT, and CD and BACK.
#include "cmdparse/cmdparse.h"
#include "connect/dial.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/words.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include <cstdlib>
#include <cstring>
#include <vector>

// Sets up macro levels and their arguments; running the commands is left to a parser call by the
// caller. dodo raises maclvl and cmdlvl together, then has xwords split the argument text into the
// new level. With no macro active, the argument code works on topargs and gvars instead. Arguments
// 1 to 9 are held twice, as single variables and as vector elements, so splitting and shifting
// must update both, along with the count and a_dim[0]. The directory commands share prevdir, and
// the connection helpers at the end start their macros through dodo or domac.
char *prevdir = nullptr;
char *cdpath = nullptr;

// Returns 1 once the level is ready and 0 if none was started. The checks and the text copy come
// before maclvl is raised, so a failure leaves both level counters as they were.
int dodo(int index, char *args, int flags) {
  if (!macrolist || index < 0 || index >= macrocount) return 0;
  if (maclvl + 1 > MACLEVEL - 1) {
    conprintf("Macros nested too deeply\n");
    return 0;
  }
  if (cmdlvl + 1 > CMDSTKL - 1) {
    conprintf("?TAKE files and DO commands nested too deeply\n");
    return 0;
  }
  // The level reads its own copy of the text, so that a macro redefined
  // or undefined while it runs (by itself or by a file it takes) goes on
  // with the text it started with.
  char *text = ip_strdup(macrolist[index].def ? macrolist[index].def : "");
  if (!text) {
    conprintf("?Memory allocation failure\n");
    return 0;
  }
  maclvl++;
  free(macdef[maclvl]);
  macdef[maclvl] = text;
  macptr[maclvl] = text;
  ip_makestr(&macargtext[maclvl], args);
  cmdlvl++;
  newlevel(CMD_MD, maclvl, flags & ~0x10);
  // Without flag 0x10 the slot is emptied, so a value returned by an earlier macro at this level
  // cannot pass for this one's.
  if (!(flags & 0x10)) {
    free(mrval[maclvl]);
    mrval[maclvl] = nullptr;
  }
  // \%0 is the macro's name; the other arguments start out empty. The
  // level fills its own vector, never one that a block body at this level
  // shared with its caller.
  int save = tra_asg;
  tra_asg = 0;
  // A level's vector is made the first time the level is used.
  if (!macxown[maclvl]) macxown[maclvl] = (char **)calloc(MAXARGLIST + 1, sizeof(char *));
  macxargs[maclvl] = macxown[maclvl];
  ip_makestr(&macargs[maclvl][0], macrolist[index].name);
  if (macxargs[maclvl]) {
    for (int i = 0; i <= MAXARGLIST; i++) {
      free(macxargs[maclvl][i]);
      macxargs[maclvl][i] = nullptr;
    }
    macxargs[maclvl][0] = ip_strdup(macrolist[index].name);
  }
  for (int i = 1; i <= 9; i++) {
    free(macargs[maclvl][i]);
    macargs[maclvl][i] = nullptr;
  }
  tra_asg = save;
  macargc[maclvl] = 1;
  a_ptr[0] = macxargs[maclvl];
  a_dim[0] = 0;
  // This has to follow the raising of maclvl, because xwords writes to whichever level is current.
  // It also replaces the provisional count and dimension set just above.
  xwords(args, MAXARGLIST, nullptr, 0);
  if (tra_cmd) conprintf("[%d] +M: \"%s\"\n", cmdlvl, macrolist[index].name);
  return 1;
}

// Sets word n of the current level's arguments.
static void setarg(int n, const char *w, int max) {
  if (n <= 9) {
    char v[3] = {'%', (char)('0' + n), 0};
    addmac(v, w);  // also the vector element n
    return;
  }
  if (n > max) return;
  char **vec = maclvl >= 0 ? macxargs[maclvl] : topargs;
  if (vec) ip_makestr(&vec[n], w);
}

// Given an array, this only splits into it. Without one, the words become the current level's
// arguments and restflag is ignored. Words are numbered from 1, hence the extra element in the
// vector.
int xwords(char *s, int max, char **array, int restflag) {
  if (array) return splitwords(s, max, array, restflag);
  std::vector<char *> words((size_t)(max > 0 ? max : 0) + 1);
  int n = splitwords(s, max, words.data(), 0);
  for (int i = 1; i <= n; i++) setarg(i, words[i], max);
  // Elements left over from an earlier, longer argument list go.
  char **vec = maclvl >= 0 ? macxargs[maclvl] : topargs;
  for (int i = n + 1; vec && i <= MAXARGLIST; i++) {
    if (i <= 9) {
      char v[3] = {'%', (char)('0' + i), 0};
      int save = tra_asg;
      tra_asg = 0;
      delmac(v);
      tra_asg = save;
    } else if (vec[i]) {
      free(vec[i]);
      vec[i] = nullptr;
    }
  }
  if (maclvl >= 0) {
    // The count includes argument 0, while a_dim[0] is the highest subscript: three words give a
    // count of 4 and a dimension of 3.
    macargc[maclvl] = n + 1;
    a_ptr[0] = macxargs[maclvl];
  } else {
    topargc = n + 1;
    a_ptr[0] = topargs;
  }
  a_dim[0] = n;
  return n;
}

// Turns "{ echo hi }" into "{\flit(echo hi )}", so that the next expansion yields the list
// unchanged; text without a leading brace is copied as it is. Returns -1 if room runs out or the
// closing brace is absent, and then *src and *dst have not moved. The final null is not counted in
// room, so the buffer needs one byte more.
int litcmd(char **src, char **dst, int room) {
  char *s = *src, *d = *dst;
  auto put = [&](char c) {
    if (room-- <= 0) return false;
    *d++ = c;
    return true;
  };
  while (*s == ' ') s++;
  if (*s == '{') {
    if (!put('{')) return -1;
    s++;
    while (*s == ' ') s++;
    for (const char *q = "\\flit("; *q; q++)
      if (!put(*q)) return -1;
    int depth = 1, parens = 0;
    for (;;) {
      if (!*s) return -1;
      char c = *s++;
      if (c == '{') depth++;
      else if (c == '}') {
        if (--depth == 0) {
          if (!put(')') || !put('}')) return -1;
          break;
        }
      } else if (c == '(') parens++;
      else if (c == ')') {
        // A ")" with no partner would end the \flit( call early, so it is written as character
        // code 41, which expands back to ")".
        if (parens <= 0) {
          for (const char *q = "\\{41}"; *q; q++)
            if (!put(*q)) return -1;
          continue;
        }
        parens--;
      }
      if (!put(c)) return -1;
    }
  } else {
    while (*s)
      if (!put(*s++)) return -1;
  }
  *d = '\0';
  *src = s;
  *dst = d;
  return 0;
}

// Drops the first n arguments and moves the rest down; argument 0 stays. With three arguments the
// count c is 4, so a shift of 1 moves 2 to 1 and 3 to 2, clears from 3 on, and leaves a count of 3
// and a dimension of 2. A larger n is cut to c - 1, which empties the list.
int doshift(int n) {
  if (n < 0) return 0;
  if (n == 0) return 1;
  int c = maclvl >= 0 ? macargc[maclvl] : topargc;
  char **vec = maclvl >= 0 ? macxargs[maclvl] : topargs;
  if (c <= 0) return 1;
  if (n >= c) n = c - 1;
  int save = tra_asg;
  tra_asg = 0;
  for (int i = 1; i <= n; i++) {
    if (vec) {
      free(vec[i]);
      vec[i] = nullptr;
    }
    if (i <= 9) {
      char v[3] = {'%', (char)('0' + i), 0};
      delmac(v);
    }
  }
  for (int i = 1; i < c - n; i++) {
    char *moved = vec ? vec[i + n] : nullptr;
    if (vec) {
      // The pointer itself moves, so the old element must be nulled or the same string would later
      // be freed twice.
      vec[i] = moved;
      vec[i + n] = nullptr;
    }
    if (i <= 9) {
      char **slot = maclvl >= 0 ? &macargs[maclvl][i] : &gvars['0' + i];
      ip_makestr(slot, moved);
    }
  }
  for (int i = c - n; i <= c && i <= MAXARGLIST; i++) {
    if (i < 1) continue;
    if (vec) {
      free(vec[i]);
      vec[i] = nullptr;
    }
    if (i <= 9) {
      char **slot = maclvl >= 0 ? &macargs[maclvl][i] : &gvars['0' + i];
      free(*slot);
      *slot = nullptr;
    }
  }
  tra_asg = save;
  c -= n;
  if (maclvl >= 0) macargc[maclvl] = c;
  else topargc = c;
  a_dim[0] = c > 0 ? c - 1 : 0;
  return 1;
}

// Shows the first existing, readable directory-message file; 1 shown.
static int cdmessage(void) {
  for (int i = 0; i < 8; i++) {
    if (cdmsgfiles[i] && *cdmsgfiles[i] && zchki(cdmsgfiles[i]) >= 0) {
      dotype(cdmsgfiles[i], moreprompt, 0, 0, nullptr, 0, nullptr);
      return 1;
    }
  }
  return 0;
}

int docd(int cx) {
  if (cx == XXBACK) {
    int x = cmcfm();
    if (x < 0) return x;
    if (!prevdir) return 0;
    // The current directory has to be read before zchdir changes it. It replaces prevdir only on
    // success, so a second BACK returns to where the first one started.
    char *here = ip_strdup(zgtdir());
    if (!zchdir(prevdir)) {
      perrmsg(prevdir);
      free(here);
      return 0;
    }
    free(prevdir);
    prevdir = here;
    return 1;
  }
  // A relative name is looked for along SET CD PATH, else $CDPATH.
  char *s;
  const char *path = cdpath ? cdpath : getenv("CDPATH");
  int x = cmdirpth("Carriage return for home directory,\nor name of directory on this computer",
                   homepath ? homepath : "", &s, path, xbzzeval);
  // -3 means that no name was typed, which selects the home directory.
  if (x == -3) s = homepath ? homepath : (char *)"";
  else if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ);
  x = cmcfm();
  if (x < 0) return x;
  char *here = ip_strdup(zgtdir());
  int result;
  int shown = 0;
  if (!zchdir(line)) {
    perrmsg(line);
    free(here);
    result = 0;
  } else {
    free(prevdir);
    prevdir = here;
    result = 1;
    if (cdmsgflg) shown = cdmessage();
  }
  if (cdmsgflg && !shown && !quiet && cmdsource() == 0) conprintf("%s\n", zgtdir());
  return result;
}

// ---- Macros run for the connection ----

void runhookmacro(const char *name, const char *arg) {
  if (!macrolist || macrocount <= 0) return;
  std::string mname = name ? name : "";
  int m = mlook(macrolist, mname.data(), macrocount);
  if (m < 0) return;
  std::string a = arg ? arg : "";
  // dodo only prepares the level; parser(1) carries out its commands.
  if (dodo(m, a.data(), cmdstk[cmdlvl].flags) > 0) parser(1);
}

void runapctext(const char *text) {
  char name[] = "_apc_commands";
  // The macro's existence serves as the busy mark: it is defined for the run and deleted
  // afterwards, so text arriving meanwhile is dropped.
  if (macrolist && macxmatch(macrolist, name, macrocount) >= 0) {
    debug(F100, "doconect APC in progress", "", 0);
    return;
  }
  std::string t = text ? text : "";
  domac(name, t.data(), cmdstk[cmdlvl].flags | 1);
  delmac(name);
}

char *rundialmacro(const char *number) {
  if (!dialmacro || !*dialmacro || !macrolist) return nullptr;
  int x = mexact(macrolist, dialmacro, macrocount);
  if (x < 0) return nullptr;
  std::string arg = number ? number : "";
  int start = maclvl;
  if (!dodo(x, arg.data(), cmdstk[cmdlvl].flags)) return nullptr;
  if (cmpush() < 0) {
    while (cmpop() >= 0) {
    }
    if (maclvl > start) popclvl();
    return nullptr;
  }
  int savsuccess = success, savcurcmd = curcmd;
  try {
    // A nonzero parser result is a protocol start state. proto() runs the transfer, and the loop
    // then resumes the macro until its level has been popped.
    while (maclvl > start) {
      int c = parser(1);
      if (c) {
        sstate = (char)c;
        proto();
      }
    }
  } catch (...) {
    cmpop();
    throw;
  }
  cmpop();
  // Put back so that the macro's own commands do not alter the status seen by the command that
  // dialled.
  success = savsuccess;
  curcmd = savcurcmd;
  // The macro's level has been popped, so its return value sits one above maclvl. The caller gets
  // its own copy to free, because dodo may free this slot when the level is used again.
  int L = maclvl + 1;
  const char *rv = (L >= 0 && L <= MACLEVEL) ? mrval[L] : nullptr;
  return rv ? strdup(rv) : nullptr;
}
