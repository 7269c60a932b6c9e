// The initialisation files (the user's ".xambrc", the Internet service's
// configuration file) and the built-in macros.
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include <cerrno>
#include <cstdio>
#include <cstring>

// The command line as start-up read it, and the choices of the
// initialisation file and the command file that it made.
int xargc = 0;
char **xargv = nullptr;
int progargc = 0;
char *progname = const_cast<char *>("xamber");
char *myname = nullptr;
int action = 0;
char *xambrc = nullptr;
int rcflag = 0, noinitfile = 0, cfilef = 0;
char *cmdfil = nullptr;
int remonly = 0;

char *anoninifile = nullptr;
char inidir[1024] = "";
char *svcconffile = (char *)"/etc/ixsd.conf";

// The internal macros from which FOR, XIF, WHILE and SWITCH are built; each
// is the join of its pieces. The block commands rely on these texts.
static const char *forx[] = {
    "_assign _for\\v(cmdlevel) { _getargs,",
    "define \\\\\\%1 \\feval(\\%2),:_..top,if \\%5 \\\\\\%1 \\%3 goto _..bot,",
    "\\%6,:_..inc,incr \\\\\\%1 \\%4,goto _..top,:_..bot,_putargs},",
    "def break goto _..bot, def continue goto _..inc,",
    "do _for\\v(cmdlevel) \\%1 \\%2 \\%3 \\%4 { \\%5 },_assign _for\\v(cmdlevel)",
    ""};
static const char *xif[] = {
    "_assign _if\\v(cmdlevel) {_getargs,\\%1,_putargs},",
    "do _if\\v(cmdlevel),_assign _if\\v(cmdlevel)",
    ""};
static const char *whil[] = {
    "_assign _whi\\v(cmdlevel) {_getargs,",
    ":_..inc,\\%1,\\%2,goto _..inc,:_..bot,_putargs},",
    "_def break goto _..bot, _def continue goto _..inc,",
    "do _whi\\v(cmdlevel),_assign _whi\\v(cmdlevel)",
    ""};
static const char *swit[] = {
    "_assign _sw_\\v(cmdlevel) {_getargs,",
    "_forward \\%1,\\%2,:default,:_..bot,_putargs},_def break goto _..bot,",
    "do _sw_\\v(cmdlevel),_assign _sw_\\v(cmdlevel)",
    ""};
static const struct {
  const char *name;
  const char **pieces;
} internal[] = {{"_forx", forx}, {"_xif", xif}, {"_while", whil}, {"_switx", swit}};

int defblockmacro(const char *name) {
  for (auto &m : internal) {
    if (name && strcmp(name, m.name)) continue;
    int x = addmmac(m.name, m.pieces);
    if (x >= 0 && x < macrocount) macrolist[x].flags = 1;
    if (name) return x;
  }
  return name ? -1 : 0;
}

// The built-in macros, defined in this order.
void definebuiltins(void) {
  addmac("ibm-linemode", "set parity mark, set dupl half, set handsh xon, set flow none");
  addmac("fatal", "if def \\%1 echo \\%1, if not = \\v(local) 0 hangup, stop 1");
  addmac("fast", "set win 30, set rec pack 4000, set prefix cautious");
  addmac("cautious", "set win 4, set rec pack 1000, set prefixing cautious");
  addmac("robust", "set win 1, set rec pack 90, set prefixing all, set reliable off, set clearchannel off");
  defblockmacro(nullptr);
}

// Makes the open file TAKE level 0 and pushes its command level.
static void pushinit(FILE *fp, const char *path) {
  tlevel = 0;
  takefp[0] = fp;
  takelnum[0] = 0;
  ip_makestr(&takename[0], path);
  cmdlvl++;
  newlevel(CMD_TF, 0, 0);
}

void doinit(void) {
  cmdini();
  if (noinitfile) {
    if (xambrc) xambrc[0] = '\0';
    inidir[0] = '\0';
    return;
  }
  if (isguest && anoninifile) {
    ip_strncpy(line, anoninifile, LINBUFSIZ);
  } else if (isguest || rcflag) {
    ip_strncpy(line, xambrc, LINBUFSIZ);
  } else {
    const char *h = homepath ? homepath : "";
    size_t hl = strlen(h);
    snprintf(line, LINBUFSIZ, "%s%s%s", h, (hl && h[hl - 1] == '/') ? "" : "/", xambrc);
  }
  FILE *fp = fopen(line, "r");
  if (!fp) {
    if (rcflag) {
      // The system's own reason, when the error text gives none.
      const char *why = syserrtext();
      conprintf("?%s - %s\n", line, (why && *why) ? why : strerror(errno));
    }
    inidir[0] = '\0';
    return;
  }
  if (tlevel >= 0 || cmdlvl + 1 >= CMDSTKL) {
    fclose(fp);
    return;
  }
  pushinit(fp, line);
  ip_strncpy(xambrc, line, 257);
  ip_strncpy(inidir, line, sizeof inidir);
  for (int i = (int)strlen(inidir) - 1; i >= 1; i--) {
    if (inidir[i] == '/') {
      inidir[i + 1] = '\0';
      break;
    }
  }
}

void doixsdinit(void) {
  cmdini();
  if (!svcconffile) return;
  FILE *fp = fopen(svcconffile, "r");
  if (!fp) return;
  if (tlevel >= 0 || cmdlvl + 1 >= CMDSTKL) {
    fclose(fp);
    return;
  }
  pushinit(fp, svcconffile);
}
