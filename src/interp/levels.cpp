// Command levels and command sources: the level stack, the interpreter's
// start-up (cmdini), the readers of the next command from a macro (getncm)
// or a command file (getnct), popping levels, the stack listing, running a
// macro to completion from outside the loop (domac) and the clean-up.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/hooks.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/infodir.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int cmdlvl = 0;
int tlevel = -1;
int maclvl = -1;
cmdstkent *cmdstk = nullptr;
int *ifcmd, *count, *iftest, *intime, *inpcas, *takerr, *merror, *xquiet;

FILE *takefp[MAXTAKE];
char *takename[MAXTAKE];
int takelnum[MAXTAKE];
int dirlineno = 0;

char *dfprompt = const_cast<char *>("(\\v(dir)) Xamber>");  // the default prompt
char *savprompt = nullptr;  // a prompt to put back at exit
char *inputbuf = nullptr;
char *inputptr = nullptr;
int inbufsize = 0;
char **mp_target = nullptr;

int take_echo = 0;
int mac_echo = 0;
// SET INPUT and SET OUTPUT settings read by INPUT and OUTPUT.
int inputecho = 1;
int incancel = 1;
int insilence = 0;
int pacing = 0;
int outputesc = 1;
int tra_cmd = 0;

char *homepath = nullptr;
static int cmdinited = 0;

int cmdlevelsource(void) {
  if (cmdlvl == 0) return 0;
  if (!cmdstk) return -1;
  int s = cmdstk[cmdlvl].src;
  return (s == CMD_TF || s == CMD_MD) ? s : -1;
}

// ---- cmdini ---------------------------------------------------------------

static void *xalloc(size_t n, const char *msg) {
  void *p = calloc(1, n);
  if (!p) interphooks.fatalexit(msg);
  return p;
}

void definebuiltins(void);   // init.cpp

static void setprogargs(void) {
  if (inserver) {
    progargc = 0;
    return;
  }
  if (progargc > 0 && xargv) {
    if (dclarray('@', progargc) >= 0) {
      for (int i = 0; i < progargc; i++) a_ptr[1][i] = ip_strdup(xargv[i]);
    }
  }
  if (!topargs) topargs = (char **)calloc(MAXARGLIST + 1, sizeof(char *));
  int n = 0;
  int i = cfilef ? 2 : 1;
  bool started = false;
  for (; xargv && i < progargc; i++) {
    const char *w = xargv[i];
    if (!started) {
      if (!strcmp(w, "=") || !strcmp(w, "--")) started = true;
      else if (!strcmp(w, "+")) {
        started = true;
        i++;
      }
      continue;
    }
    n++;
    if (n <= 9) {
      char v[4] = {'%', (char)('0' + n), 0};
      addmac(v, w);  // at the top level this also sets topargs[n]
    } else if (topargs && n <= MAXARGLIST) {
      ip_makestr(&topargs[n], w);
    }
  }
  const char *z = (cfilef && cmdfil && *cmdfil) ? cmdfil : (xargv && progargc > 0 ? xargv[0] : "xamber");
  addmac("%0", z);
  if (topargs) {
    topargc = n + 1;
    a_ptr[0] = topargs;
    a_dim[0] = topargc - 1;
  } else {
    topargc = 0;
  }
}

void cmdini(void) {
  if (cmdinited) return;
  infodirinit();
  buildspeedtab();
  kwindexed(cmdtab, ncmd);  // read at every command
  kwindexed(iftab, niftab);

  inputbuf = (char *)calloc(1, INPBUFSIZ + 1);
  if (!inputbuf) interphooks.fatalexit("cmdini: no memory for INPUT buffer");
  inputptr = inputbuf;
  inbufsize = INPBUFSIZ;
  if (cmallocbufs() < 0) interphooks.fatalexit("Can't allocate command buffers!");
  cmdstk = (cmdstkent *)xalloc(sizeof(cmdstkent) * CMDSTKL, "cmdini: no memory for cmdstk");
  ifcmd = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for ifcmd");
  count = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for count");
  iftest = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for iftest");
  intime = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for intime");
  inpcas = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for inpcas");
  takerr = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for takerr");
  merror = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for merror");
  xquiet = (int *)xalloc(sizeof(int) * CMDSTKL, "cmdini: no memory for xquiet");
  if (!xambrc) {
    xambrc = (char *)calloc(1, 257);
    if (!xambrc) interphooks.fatalexit("cmdini: no memory for xambrc");
    strcpy(xambrc, ".xambrc");
  }
  apcbuf = (char *)xalloc(LINBUFSIZ, "cmdini: no memory for apcbuf");
  line = (char *)xalloc(LINBUFSIZ, "cmdini: no memory for line");
  tmpbuf = (char *)xalloc(LINBUFSIZ, "cmdini: no memory for tmpbuf");
  mp_target = (char **)calloc(96, sizeof(char *));
  macrolist = (macent *)calloc(MAC_MAX + 1, sizeof(macent));
  if (!macrolist) interphooks.fatalexit("Can't allocate macro buffers!");

  xquiet[0] = quiet;
  cmdlvl = 0;
  cmdstk[0] = {CMD_KB, 0, 0};
  tlevel = -1;
  maclvl = -1;
  for (auto &t : takename) t = nullptr;

  cmsetprompt(dfprompt);
  initmac();
  definebuiltins();
  setprogargs();
  ip_makestr(&homepath, homedir());
  cmdinited = 1;
}

// ---- Readers ----------------------------------------------------------------

int getncm(char *buf, int n) {
  buf[0] = '\0';
  if (maclvl < 0 || !macptr[maclvl]) return -1;
  char *s = macptr[maclvl];
  int k = 0, braces = 0, parens = 0;
  bool took = false;
  while (*s && k < n) {
    took = true;
    // The characters up to the next bracket or comma go as they are.
    size_t run = strcspn(s, "{}(),");
    if (run > 0) {
      if (run > (size_t)(n - k)) run = (size_t)(n - k);
      memcpy(buf + k, s, run);
      k += (int)run;
      s += run;
      continue;
    }
    int c = (unsigned char)*s;
    if (c == '{') braces++;
    else if (c == '}') braces--;
    else if (c == '(') parens++;
    else if (c == ')') parens--;
    else if (c == ',' && braces <= 0 && parens <= 0) {
      s++;
      break;
    }
    buf[k++] = (char)c;
    s++;
  }
  if (!took) {
    popclvl();
    return -1;
  }
  // A command longer than the buffer is refused; its tail is not run as a
  // command of its own.
  if (k >= n && *s) {
    int depthb = braces, depthp = parens;
    while (*s) {
      int c = (unsigned char)*s++;
      if (c == '{') depthb++;
      else if (c == '}') depthb--;
      else if (c == '(') depthp++;
      else if (c == ')') depthp--;
      else if (c == ',' && depthb <= 0 && depthp <= 0) break;
    }
    macptr[maclvl] = s;
    conprintf("?Command too long in macro, maximum length: %d.\n", n);
    buf[0] = '\0';
    success = 0;
    return 0;
  }
  macptr[maclvl] = s;
  buf[k] = '\r';
  buf[k + 1] = '\0';
  if (mac_echo && pflag) conprintf("%s\n", interphooks.secretecho(std::string(buf, (size_t)k).c_str()));
  return 0;
}

static int isterm(int c) { return c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int getnct(char *buf, int n, FILE *fp, int dirfile) {
  if (n < 0) return -2;
  char *work = (char *)malloc((size_t)n + 2);
  if (!work) {
    conprintf("?Memory allocation failure [getnct]\n");
    return -2;
  }
  buf[0] = '\0';
  int used = 0;        // characters in buf
  int depth = 0;
  std::vector<int> opened;  // the line where each open block began
  int lastcomma = -1;  // the last comma joined in inside a block
  bool first = true;
  char lastterm = '\n';
  int rc = 0;
  for (;;) {
    char *lp = work + 1;
    int *lno = dirfile ? &dirlineno : (tlevel >= 0 ? &takelnum[tlevel] : &dirlineno);
    if (!fgets(lp, n > 1 ? n : 2, fp)) {
      // End of file, also inside a continuation or an open block: the
      // unfinished command is dropped, never run half-read.
      if (!opened.empty())
        conprintf("?Unclosed \"{\" at line %d of %s\n", opened.back(),
                  tlevel >= 0 && takename[tlevel] ? takename[tlevel] : "command file");
      buf[0] = '\0';
      rc = -1;
      break;
    }
    (*lno)++;
    if (take_echo && pflag && !dirfile) conprintf("%3d. %s", *lno, interphooks.secretecho(lp));
    char *s = lp;
    while (*s == ' ' || *s == '\t') s++;
    int len = (int)strlen(lp);
    if (len > 0 && isterm((unsigned char)lp[len - 1])) {
      lastterm = lp[len - 1];
    } else if (feof(fp) && len > 0 && len < n - 1) {
      if (!quiet)
        conprintf("WARNING: Last line of %s lacks terminator\n",
                  buf == cmdbuf ? "command file" : "directory file");
      lp[len++] = '\n';
      lp[len] = '\0';
      lastterm = '\n';
    } else if (len > 0) {
      // An over-long physical line.
      free(work);
      return -3;
    }
    if (!*s || isterm((unsigned char)*s)) {
      if (depth > 0) continue;  // blank line inside a block
    }
    // Terminator and trailing bytes <= blank.
    while (len > 0 && (unsigned char)lp[len - 1] <= ' ') lp[--len] = '\0';
    // Comments: ";" or "#" at the start or after a blank or tab.
    for (char *q = lp; *q; q++) {
      if ((*q == ';' || *q == '#') && (q == lp || q[-1] == ' ' || q[-1] == '\t')) {
        if (q > lp) q--;
        *q = '\0';
        break;
      }
    }
    len = (int)strlen(lp);
    while (len > 0 && (lp[len - 1] == ' ' || lp[len - 1] == '\t')) lp[--len] = '\0';
    if (n - used - len <= 1) {
      conprintf("?Line too long, maximum length: %d.\n", n);
      free(work);
      return -4;
    }
    int lastc = len > 0 ? (unsigned char)lp[len - 1] : 0;
    int prevc = len > 1 ? (unsigned char)lp[len - 2] : 0;
    s = lp;
    while (*s == ' ' || *s == '\t') s++;
    if (first && !dirfile && *s && strchr("!#.;:<@^{", *s) && s[1] != ' ') {
      // Token character: a blank after it (!ls becomes ! ls).
      memmove(s + 2, s + 1, strlen(s + 1) + 1);
      s[1] = ' ';
      len++;
      if (n - used - len <= 1) {
        conprintf("?Line too long, maximum length: %d.\n", n);
        free(work);
        return -4;
      }
    }
    memcpy(buf + used, lp, (size_t)len + 1);
    used += len;
    first = false;
    if (dirfile) break;
    if (*s == '}' && depth > 0) {
      depth--;
      opened.pop_back();
    }
    if (depth == 0 && lastc != '-' && lastc != '{') break;
    if ((lastc == '-' || lastc == '{') && prevc == '\\') {
      // The backslash quotes the character: the line is not continued. But
      // inside a block that spans lines, the block is not yet closed, so it
      // stays open and the next line joins it after a comma.
      if (depth == 0) break;
      lastcomma = used;
      buf[used++] = ',';
      buf[used] = '\0';
      continue;
    }
    if (lastc == '{') {
      depth++;
      opened.push_back(*lno);
      continue;
    }
    if (lastc == '-') {
      buf[--used] = '\0';
      // "{ ... ,-": everything after the "{" goes, as for a line ending in "{".
      int k = used;
      while (k > 0 && buf[k - 1] == ' ') k--;
      int commas = k;
      while (k > 0 && buf[k - 1] == ',') k--;
      if (k < commas && k > 0 && buf[k - 1] == '{') {
        used = k;
        buf[used] = '\0';
        depth++;
        opened.push_back(*lno);
      }
      continue;
    }
    // Inside a block: a comma joins the next line.
    lastcomma = used;
    buf[used++] = ',';
    buf[used] = '\0';
  }
  if (rc == 0) {
    // The last comma added inside a block becomes a blank.
    if (lastcomma >= 0 && lastcomma < used && buf[lastcomma] == ',') buf[lastcomma] = ' ';
    if (!dirfile && used < n) {
      buf[used++] = lastterm;
      buf[used] = '\0';
    }
    cmuntab(buf);
  }
  free(work);
  return rc;
}

// ---- Popping --------------------------------------------------------------


static void restoreargview(void) {
  if (maclvl >= 0) {
    a_ptr[0] = macxargs[maclvl];
    a_dim[0] = macargc[maclvl] > 0 ? macargc[maclvl] - 1 : 0;
  } else {
    a_ptr[0] = topargs;
    a_dim[0] = topargc > 0 ? topargc - 1 : 0;
  }
}

// Sets up the new level cmdlvl: its per-level settings come from the level
// below it, and it records where its commands come from.
void newlevel(int src, int lvl, int flags) {
  ifcmd[cmdlvl] = 0;
  iftest[cmdlvl] = 0;
  count[cmdlvl] = count[cmdlvl - 1];
  intime[cmdlvl] = intime[cmdlvl - 1];
  inpcas[cmdlvl] = inpcas[cmdlvl - 1];
  takerr[cmdlvl] = takerr[cmdlvl - 1];
  merror[cmdlvl] = merror[cmdlvl - 1];
  xquiet[cmdlvl] = quiet;
  cmdstk[cmdlvl] = {src, lvl, flags};
}

int popclvl(void) {
  if (cmdlvl <= 0) {
    cmdlvl = 0;
    tlevel = -1;
    maclvl = -1;
  } else {
    poplocal(cmdlvl);  // what LOCAL saved at this level comes back
    for (int s = 0; s < NARRAYS; s++) {
      if (savaptr[cmdlvl][s]) {
        int letter = s == 1 ? '@' : s + 95;
        dclarray(letter, 0);
        a_ptr[s] = savaptr[cmdlvl][s];
        a_dim[s] = savadim[cmdlvl][s];
      } else if (savadim[cmdlvl][s] == -23) {
        int letter = s == 1 ? '@' : s + 95;
        dclarray(letter, 0);
      }
      savaptr[cmdlvl][s] = nullptr;
      savadim[cmdlvl][s] = 0;
    }
    if (cmdstk[cmdlvl].src == CMD_TF) {
      int t = cmdstk[cmdlvl].lvl;
      if (t >= 0 && t < MAXTAKE) {
        if (takefp[t]) fclose(takefp[t]);
        takefp[t] = nullptr;
        free(takename[t]);
        takename[t] = nullptr;
      }
      tlevel--;
      cmdlvl--;
      quiet = xquiet[cmdlvl];
    } else if (cmdstk[cmdlvl].src == CMD_MD) {
      int L = maclvl;
      if (L >= 0) {
        static char empty[] = "";
        macptr[L] = empty;
        free(macdef[L]);
        macdef[L] = nullptr;
        if (cmdbuf) cmdbuf[0] = '\0';
        if (L > 0 && L + 1 <= MACLEVEL && mrval[L + 1]) {
          const char *nm = macargs[L - 1][0];
          if (nm && (!strncmp(nm, "_xif", 4) || !strncmp(nm, "_for", 4) ||
                     !strncmp(nm, "_swi", 4) || !strncmp(nm, "_whi", 4)))
            ip_makestr(&mrval[L - 1], mrval[L + 1]);
        }
        if (L + 1 <= MACLEVEL - 1) {
          free(mrval[L + 1]);
          mrval[L + 1] = nullptr;
        }
        macxargs[L] = macxown[L];  // a block body let go of its caller's vector
        maclvl--;
      }
      cmdlvl--;
      quiet = xquiet[cmdlvl];
      restoreargview();
    } else {
      cmdlvl--;
    }
  }
  if (cmdlvl == 0) {
    setint();
    concb((char)escape);
  }
  if (tra_cmd && cmdlvl > 0) {
    if (cmdstk[cmdlvl].src == CMD_TF) {
      int t = cmdstk[cmdlvl].lvl;
      conprintf("[%d] -F: \"%s\"\n", cmdlvl, (t >= 0 && takename[t]) ? takename[t] : "");
    } else if (cmdstk[cmdlvl].src == CMD_MD) {
      int L = cmdstk[cmdlvl].lvl;
      conprintf("[%d] -M: \"%s\"\n", cmdlvl, (L >= 0 && macargs[L][0]) ? macargs[L][0] : "");
    }
  }
  return cmdlvl;
}

int popall(void) {
  while (popclvl() > 0) {
  }
  while (cmpop() >= 0) {
  }
  cmini(conecho);
  return 0;
}

void showstack(void) {
  for (int i = cmdlvl; i > 0; i--) {
    int src = cmdstk[i].src;
    if (src == CMD_TF) {
      int t = cmdstk[i].lvl;
      const char *nm = (t >= 0 && t < MAXTAKE && takename[t]) ? takename[t] : "";
      zfnqfpres *r = zfnqfp(nm, LINBUFSIZ, tmpbuf);
      conprintf(" %2d. File  : %s (line %d)\n", i, r ? tmpbuf : nm,
                (t >= 0 && t < MAXTAKE) ? takelnum[t] : 0);
    } else if (src == CMD_MD) {
      int L = cmdstk[i].lvl;
      const char *nm = (L >= 0 && macargs[L][0]) ? macargs[L][0] : "";
      if (i > 1 && cmdstk[i - 1].src == CMD_MD) {
        int L2 = cmdstk[i - 1].lvl;
        const char *below = (L2 >= 0 && macargs[L2][0]) ? macargs[L2][0] : "";
        if (!strcmp(below, "_forx")) nm = "FOR";
        else if (!strcmp(below, "_xif")) nm = "XIF";
        else if (!strcmp(below, "_while")) nm = "WHILE";
        else if (!strcmp(below, "_switx")) nm = "SWITCH";
      }
      conprintf(" %2d. Macro : %s\n", i, nm);
    } else {
      conprintf(" 00. ERROR : Command source unknown\n");
    }
  }
  conprintf(" %2d. Prompt: (top level)\n", 0);
}

int domac(char *name, char *def, int flags) {
  int x = addmac(name, def);
  if (x < 0) return success;
  int start = maclvl;
  char nm[256];
  ip_strncpy(nm, name, sizeof nm);
  int idx = mlook(macrolist, nm, macrocount);
  if (idx < 0) return success;
  if (dodo(idx, nullptr, flags) > 0) {
    while (maclvl > start) {
      sstate = (char)parser(1);
      if (sstate) proto();
    }
  }
  return success;
}

void cmdfin(void) {
  popall();
  setpflags();
  if (savprompt && *savprompt) {
    cmsetprompt(savprompt);
    savprompt[0] = '\0';
  }
  success = 0;
}

int levelecho(int dflt) {
  if (cmdlvl > 1) {
    int src = cmdstk[cmdlvl].src;
    if (src == CMD_TF) return take_echo;
    if (src == CMD_MD) return mac_echo;
  }
  return dflt;
}
