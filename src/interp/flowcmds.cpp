// The script-flow commands that the dispatcher runs itself: comments,
// labels, DO and command blocks, FAST/CAUTIOUS/ROBUST, END, POP, STOP,
// RETURN, GOTO, TAKE, SHIFT, EXIT, QUIT, EVALUATE, SUCCEED, FAIL, STATUS,
// REDO and TRACE.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/hooks.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/hooks.h"
#include <cstdlib>
#include <cstring>

// When nonzero, EVALUATE reads no variable name and prints its result instead of storing it.
int evalold = 0;  // SET EVALUATE OLD

// doevaluate fills this in both modes; a result longer than 31 characters is cut to fit.
char evalbuf[32];

// Leaves success alone, so a comment between a command and a test of its outcome does not change
// that outcome.
int docomment(void) {
  char *s;
  int x = cmtxt("Text of comment line", "", &s, nullptr);
  return x < 0 ? x : 0;
}

// A label met in normal flow does nothing and keeps success as it was; dogotocmd finds labels by
// searching the text itself, not through this parse.
int dolabel(void) {
  char *s;
  int x = cmfld("label", "", &s, nullptr);
  if (x == -3) {
    conprintf("?Label name required\n");
    return -9;
  }
  if (x < 0) return x;
  x = cmcfm();
  return x < 0 ? x : 0;
}

// Rebuilds the keyword view of the macro table.
static int buildmackwtab(void) {
  // The entries share the name pointers of macrolist and carry its indexes as values, so the view
  // is stale once a macro is added or removed. dodocmd therefore rebuilds it before each parse.
  free(mackwtab);
  mackwtab = (kwentry *)calloc((size_t)macrocount + 1, sizeof(kwentry));
  if (!mackwtab) return -1;
  for (int i = 0; i < macrocount; i++)
    mackwtab[i] = {macrolist[i].name, i, macrolist[i].flags};
  return 0;
}

// Defines a braced command list as this level's temporary macro and runs it.
static int runbraced(char *text) {
  // A list without both of its braces would run itself as a block again
  // and again.
  size_t n = strlen(text);
  if (text[0] != '{') {
    conprintf("?Not a command or macro name: \"%s\"\n", text);
    success = 0;
    return -9;
  }
  if (n < 2 || text[n - 1] != '}') {
    conprintf("?Unbalanced braces\n");
    success = 0;
    return -9;
  }
  ip_unbrace(text);
  char name[32];
  // The command level is part of the name, so a block nested in a running block gets a macro of
  // its own instead of redefining the outer one. At level 2 the name is " ..tmp:002".
  snprintf(name, sizeof name, " ..tmp:%03d", cmdlvl);
  int x = addmac(name, text);
  if (x < 0) {
    success = 0;
    return 0;
  }
  if (!*text) {  // an empty block: nothing to run
    success = 1;
    return 1;
  }
  char nm[32];
  strcpy(nm, name);
  // Looked up only after addmac, because dodo takes an index into macrolist and an insertion can
  // move the entries.
  x = mexact(macrolist, nm, macrocount);
  if (x < 0 || !dodo(x, nullptr, cmdstk[cmdlvl].flags)) {
    success = 0;
    return 0;
  }
  success = 1;
  return 1;
}

int dodocmd(void) {
  if (macrocount < 1) {
    conprintf("\n?No macros defined\n");
    return -9;
  }
  if (buildmackwtab() < 0) return -9;
  fdb kw, fl;
  // The macro keyword is tried first and chained to a plain field, so a word that is no macro
  // name, such as a braced list, still parses and is sorted out below.
  cmfdbinit(&kw, CMKEY, "Macro", "", "", macrocount, 0, xbzzeval, mackwtab, &fl);
  cmfdbinit(&fl, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  int x = cmfdb(&kw);
  if (x == -3) {
    conprintf("?Macro name required\n");
    return -9;
  }
  if (x < 0) return x;
  if (cmresult.fcode == CMKEY) {
    // Taken out before cmtxt runs, since a further parse may overwrite cmresult.
    int idx = cmresult.nresult;
    char *s;
    x = cmtxt("optional arguments", "", &s, xbzzeval);
    if (x < 0) return x;
    if (dodo(idx, s, cmdstk[cmdlvl].flags)) {
      success = 1;
      return 1;
    }
    success = 0;
    return 0;
  }
  char *w = cmresult.strresult ? cmresult.strresult : (char *)"";
  ip_strncpy(line, w, LINBUFSIZ);
  // An ambiguous abbreviation also ends up in the field branch. The -2 from mlook tells it from an
  // unknown word, so that it gets its own message.
  char probe[256];
  ip_strncpy(probe, line, sizeof probe);
  if (line[0] && line[0] != '{' && mlook(macrolist, probe, macrocount) == -2) {
    conprintf("?Ambiguous - %s\n", line);
    return -9;
  }
  if (line[0] == '{') {
    x = cmcfm();
    if (x < 0) return x;
  }
  size_t n = strlen(line);
  // One brace at either end is enough to go on, as runbraced makes the exact check: "{a" is
  // reported there as unbalanced, "a}" as no command or macro name.
  if (!(line[0] == '{' || (n > 0 && line[n - 1] == '}'))) {
    if (line[0]) conprintf("?Not a command or macro name: \"%s\"\n", line);
    else conprintf("?Not a command or macro name.\n");
    return -9;
  }
  return runbraced(line);
}

int doblock(void) {
  char *s;
  int x = cmtxt("braced list of commands", "", &s, xbzzeval);
  if (x < 0) return x;
  // The text arrives without its opening brace, which runbraced insists on, so it is put back:
  // "echo a, echo b }" becomes "{ echo a, echo b }".
  snprintf(line, LINBUFSIZ, "{ %s", s);
  return runbraced(line);
}

int dobuiltin(const char *name) {
  int x = cmcfm();
  if (x < 0) return x;
  char nm[16];
  ip_strncpy(nm, name, sizeof nm);
  int idx = mlook(macrolist, nm, macrocount);
  // A negative index covers both an unknown and an ambiguous name; either way nothing is run.
  if (idx < 0) {
    success = 0;
    return 0;
  }
  success = dodo(idx, nullptr, cmdstk[cmdlvl].flags);
  return success;
}

int doendstop(int cx) {
  int n = 0;
  int x = cmnum("exit status code", "0", 10, &n, xbzzeval);
  if (x < 0) return x;
  char *s;
  x = cmtxt("Message to print", "", &s, xbzzeval);
  if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ);
  ip_unbrace(line);
  if (line[0]) conprintf("%s\n", line);
  if (cx == XXSTOP) {
    popall();
  } else {
    // A block macro and its body take two levels, with the body at maclvl and the built-in at
    // maclvl - 1. END must leave the user's macro and not just the block, so each pair is popped
    // first, handing its arguments back. With a macro at 0, _xif at 1 and its body at 2, one
    // popblock brings maclvl back to 0.
    while (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_MD && maclvl > 0 && macargs[maclvl - 1][0] &&
           (!strncmp(macargs[maclvl - 1][0], "_xif", 4) || !strncmp(macargs[maclvl - 1][0], "_for", 4) ||
            !strncmp(macargs[maclvl - 1][0], "_whi", 4) || !strncmp(macargs[maclvl - 1][0], "_swi", 4)))
      popblock();
    // The status code becomes the macro's return value, stored before the pop while maclvl still
    // names the ending level. It is the same slot doreturncmd addresses as maclvl + 1 after its
    // pop.
    if (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_MD && maclvl >= 0) {
      char num[16];
      snprintf(num, sizeof num, "%d", n);
      ip_makestr(&mrval[maclvl], num);
    }
    popclvl();
  }
  success = n == 0;
  return success;
}

int doreturn(void) {
  char *s;
  // No evaluation function is given: doreturncmd expands the value itself, before it pops the
  // level, so the macro's own arguments still apply.
  int x = cmtxt("optional return value", "", &s, nullptr);
  if (x < 0) return x;
  ip_strncpy(tmpbuf, s, LINBUFSIZ);
  ip_unbrace(tmpbuf);
  switch (cmdsource()) {
    case 0:
      success = 1;
      return 1;
    case CMD_TF:
      // A command file has no return value to set, so the text is dropped.
      popclvl();
      success = 1;
      return 1;
    case CMD_MD: {
      // Expanding the value can run commands that overwrite tmpbuf, so a private copy is passed;
      // tmpbuf itself serves only when the allocation fails.
      char *v = ip_strdup(tmpbuf);
      x = doreturncmd(v ? v : tmpbuf);
      free(v);
      return x;
    }
    default:
      return -2;
  }
}

int dogoto(int cx) {
  char *s;
  // Evaluated, so a variable can choose the target; dogotocmd adds the leading colon when it is
  // absent.
  int x = cmfld("label", "", &s, xbzzeval);
  if (x == -3) {
    conprintf("?Label name required\n");
    return -9;
  }
  if (x < 0) return x;
  char label[50];
  ip_strncpy(label, s, sizeof label);
  x = cmcfm();
  if (x < 0) return x;
  return dogotocmd(label, cx);
}

int dotakecmd(void) {
  // The same limit as in dotake, tested here before the user is asked for a file name.
  if (tlevel >= MAXTAKE - 1) {
    conprintf("?Take files nested too deeply\n");
    return -9;
  }
  // A relative name not found here is looked for in the home directory.
  char home[1024];
  char *hp = home;
  int room = (int)sizeof home - 1;
  home[0] = '\0';
  if (zzstring("\\v(home)", &hp, &room) < 0) home[0] = '\0';
  char *s;
  int wild = 0;
  int x = cmifip("Xamber command file", "", &s, &wild, 0, home, xbzzeval);
  if (x == -3) {
    conprintf("?A file name is required\n");
    return -9;
  }
  if (x < 0) return x;
  if (wild) {
    conprintf("?Wildcards not allowed in command file name\n");
    return -9;
  }
  ip_strncpy(line, s, LINBUFSIZ);
  if (isdir(line)) {
    conprintf("?Can't execute a directory - \"%s\"\n", line);
    return -9;
  }
  x = cmtxt("Optional arguments", "", &s, xbzzeval);
  if (x < 0) return x;
  // Only a TAKE with arguments touches %0 to %9; without any, the current values stay visible to
  // the file.
  if (*s) {
    zfnqfpres *r = zfnqfp(line, LINBUFSIZ, tmpbuf);
    int save = tra_asg;
    tra_asg = 0;
    addmac("%0", r ? tmpbuf : line);
    // Old values are removed first, so that a shorter argument list leaves none behind. The new
    // text was already evaluated by cmtxt, so an argument that refers to an old value has been
    // expanded by now.
    for (int i = 1; i <= 9; i++) {
      char v[3] = {'%', (char)('0' + i), 0};
      delmac(v);
    }
    tra_asg = save;
    xwords(s, MAXARGLIST, nullptr, 0);
  }
  success = dotake(line);
  return success;
}

int doshiftcmd(void) {
  int n = 1;
  int x = cmnum("Number of arguments to shift", "1", 10, &n, xbzzeval);
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  success = doshift(n);
  return success;
}

int doexitcmd(void) {
  int n = xitsta;
  int x = cmnum("exit status code", "", 10, &n, xbzzeval);
  // With no default given, -3 means that no number was typed, and the current xitsta is used.
  if (x == -3) n = xitsta;
  else if (x < 0) return x;
  char *s;
  x = cmtxt("Optional EXIT message", "", &s, xbzzeval);
  if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ);
  ip_unbrace(line);
  // Asked before the message is printed: a refusal fails the command and the program goes on.
  if (!hupok(0)) {
    success = 0;
    return 0;
  }
  if (line[0]) conprintf("%s\n", line);
  // This call must not return, as no value is given after it.
  syshooks.exitprog(n, -1);
}

int doevaluate(int cx) {
  char name[4097];
  name[0] = '\0';
  char *s;
  int x;
  if (!evalold) {
    // Only the XX_EVALUATE form evaluates the name as well, so there the target variable can
    // itself be computed.
    if ((x = cmvarname(name, sizeof name, cx == XX_EVALUATE ? xbzzeval : nullptr)) < 0) return x;
  }
  x = cmtxt("Integer arithmetic expression", "", &s, xbzzeval);
  if (x < 0) return x;
  char *r = evalexpr(s);
  ip_strncpy(evalbuf, r, sizeof evalbuf);
  if (evalold) {
    if (*r) conprintf("%s\n", r);
    success = *r != '\0';
    return success;
  }
  int y = addmac(name, evalbuf);
  // Success needs both a nonempty result and a stored variable; an empty result means that the
  // expression failed.
  success = (evalbuf[0] && y >= 0);
  return success;
}

int dosucceed(int cx) {
  int x = cmcfm();
  if (x < 0) return x;
  if (cx == XXSUCCEED) {
    success = 1;
    return 1;
  }
  if (cx == XXFAIL) {
    success = 0;
    return 0;
  }
  // STATUS only reports, so asking twice gives the same answer.
  conprintf(" %s\n", success ? "SUCCESS" : "FAILURE");
  return 0;
}

int doredo(void) {
  char *s;
  int x = cmtxt("pattern, or first few characters of a previous command", "*", &s, xbzzeval);
  if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ - 2);
  size_t n = strlen(line);
  if (n >= 2 && line[0] == '{' && line[n - 1] == '}') ip_unbrace(line);
  else strcat(line, "*");
  // Trailing stars are reduced to one: the default "*" has just become "**" and goes back to "*",
  // while "tak" stays "tak*".
  n = strlen(line);
  while (n >= 2 && line[n - 1] == '*' && line[n - 2] == '*') line[--n] = '\0';
  if (!recallon || !recallok) {
    conprintf("?Sorry, command recall can't be used now.\n");
    return -9;
  }
  char *p = cmrecallfind(line);
  if (!p) {
    conprintf("?Sorry - \"%s\" not found\n", line);
    return -9;
  }
  char *copy = ip_strdup(p);
  if (!copy) return -9;
  // The command is not run here. It is placed in cmdbuf with a carriage return, as if typed, and
  // the -1 sends the caller back to parse it.
  snprintf(cmdbuf, CMDBUFL + 1, "%s\r", copy);
  free(copy);
  cmrecallforce();
  cmflgs = -1;
  return -1;
}

int dotrace(void) {
  static kwentry swtab[] = {{"/off", 0, 0}, {"/on", 1, 0}};
  static kwentry objtab[] = {{"all", 999, 0}, {"assignments", 0, 0}, {"command-level", 1, 0}};
  fdb sw, obj;
  // The switch is optional: its descriptor is chained to the object's, so "trace assignments"
  // matches the object at once and keeps on at 1.
  cmfdbinit(&sw, CMKEY, "", "", "", 2, 4, xbzzeval, swtab, &obj);
  cmfdbinit(&obj, CMKEY, "Trace object", "all", "", 3, 0, xbzzeval, objtab, nullptr);
  int on = 1;
  int x = cmfdb(&sw);
  if (x < 0) return x;
  int what;
  if (cmresult.fdbhit == &sw) {
    on = cmresult.nresult;
    what = cmkey(objtab, 3, "Trace object", "all", xbzzeval);
    if (what < 0) return what;
  } else {
    what = cmresult.nresult;
  }
  x = cmcfm();
  if (x < 0) return x;
  // The flags change only after confirmation, and 999 selects both of them.
  if (what == 0 || what == 999) tra_asg = on;
  if (what == 1 || what == 999) tra_cmd = on;
  conprintf("TRACE %s\n", on ? "ON" : "OFF");
  success = 1;
  return 1;
}
