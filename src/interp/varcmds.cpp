// Variable commands: DEFINE, ASSIGN, their internal forms and the "." form,
// UNDEFINE, INCREMENT and DECREMENT, and the questions ASK, ASKQ, GETOK
// and GETC with the ask timer.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/signals.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

int asktimer = 0;
int asktimedout = 0;

static kwentry deftab[] = {{"::=", 2, 0}, {":=", 1, 0}, {"=", 0, 0}};

int dodef(int cx) {
  char name[4098];
  char *s;
  int x;
  int wasdot = dotdef;
  dotdef = 0;
  bool havename = false;
  if (wasdot && cmkwtext[0] == '.' && cmkwtext[1]) {
    // ".name": the keyword field kept at most 23 characters of it.
    size_t kl = strlen(cmkwtext);
    if (kl >= 23) {
      conprintf("?Variable name too long for the \".\" form - use DEFINE\n");
      return -9;
    }
    ip_strncpy(name, cmkwtext + 1, sizeof name);
    unungw();
    havename = true;
  }
  if (!havename) {
    x = cmfld("Macro or variable name", "", &s, (cx == XX_ASSIGN || cx == XX_DEFINE) ? xbzzeval : nullptr);
    if (x == -3) {
      conprintf("?Variable name required\n");
      return -9;
    }
    if (x < 0) return x;
    if (strlen(s) > 4096) {
      conprintf("?Name too long: \"%s\"\n", s);
      return -9;
    }
    ip_strncpy(name, s, sizeof name);
  }
  const char *nm = name;
  if (nm[0] == '\\' && (nm[1] == '%' || nm[1] == '&')) nm++;
  int isvar = (nm[0] == '%' || nm[0] == '&');
  if (isvar) {
    int l, sub;
    x = parsevar(nm, &l, &sub);
    if (x < 0) return x;
  }
  if (cx == XXUNDEFINE) {
    x = cmtxt("Text to be ignored", "", &s, nullptr);
    if (x < 0) return x;
    delmac(nm);
    success = 1;
    return 1;
  }
  int assign = (cx == XXASSIGN || cx == XX_ASSIGN);
  int expr = 0;
  if (wasdot) {
    int op = cmkey(deftab, 3, "operator", "=", nullptr);
    if (op < 0) return op;
    if (op >= 1) assign = 1;
    if (op == 2) expr = 1;
  }
  if (nm[0] == '&') {
    int letter, sub;
    if (arraynam(nm, &letter, &sub) < 0) return -2;
    if (letter == '`') {
      conprintf("?Argument vector array is read-only\n");
      return -9;
    }
    if (chkarray(letter, sub) < 0) return -2;
    x = cmtxt("Definition of array element", "", &s, nullptr);
    if (x < 0) return x;
  } else {
    x = cmtxt(nm[0] == '%' ? "Definition of variable" : "Definition of macro", "", &s, nullptr);
    if (x < 0) return x;
    ip_unbrace(s);
  }
  if (!*s) {
    delmac(nm);
    success = 1;
    return 1;
  }
  const char *def = s;
  // The value is expanded into a buffer of this command's own: a function
  // in it (\fexecute) can run other commands that use the shared ones.
  std::vector<char> val(LINBUFSIZ);
  if (assign) {
    char *p = val.data();
    int room = LINBUFSIZ - 2;
    if (zzstring(s, &p, &room) < 0) {  // too long, or circular
      conprintf("?ASSIGN failed\n");
      success = 0;
      return 0;
    }
    def = val.data();
    if (expr) {
      char *v = evalexpr(val.data());
      ip_strncpy(val.data(), v, LINBUFSIZ);
    }
  }
  if (!*def) {
    delmac(nm);
    if (cx == XX_ASSIGN || cx == XX_DEFINE) return 1;
    success = 1;
    return 1;
  }
  if (addmac(nm, def) < 0) {
    conprintf("?%s failed\n", assign ? "ASSIGN" : "DEFINE");
    success = 0;
    return 0;
  }
  if (cx == XX_ASSIGN || cx == XX_DEFINE) return 1;
  success = 1;
  return 1;
}

int varval(const char *name, long *value) {
  char ref[260];
  if (!name) return -1;
  if (name[0] != '\\') {
    if (strlen(name) > 251) return -1;
    snprintf(ref, sizeof ref, "\\m(%s)", name);
  } else {
    ip_strncpy(ref, name, sizeof ref);
  }
  char buf[32];
  char *p = buf;
  int room = 31;
  if (zzstring(ref, &p, &room) < 0) return -1;
  const char *v = buf;
  while (*v == ' ') v++;
  if (!*v) {
    *value = 0;
    return 0;
  }
  // A decimal value wraps to 64 bits as the expression evaluator reads it.
  char *e = evalq(v);
  if (!e || !*e || !ip_chknum(e)) return -1;
  *value = strtol(e, nullptr, 10);
  return 0;
}

int incvar(const char *name, long amount, int up) {
  long v;
  if (varval(name, &v) < 0) return -1;
  uint64_t r = up ? (uint64_t)v + (uint64_t)amount : (uint64_t)v - (uint64_t)amount;
  char buf[24];
  snprintf(buf, sizeof buf, "%ld", (long)r);
  return addmac(name, buf) < 0 ? -1 : 0;
}

// An element of \&@[], the program's arguments, which no command may
// change ("@" and "`" name the same array): says so and gives 1.
static int readonlyelem(const char *nm) {
  if (nm[0] == '\\') nm++;
  if (nm[0] != '&' || (nm[1] != '@' && nm[1] != '`')) return 0;
  conprintf("?Argument vector array is read-only\n");
  return 1;
}

int doincr(int cx) {
  char *s;
  int x = cmfld("Variable name", "", &s, (cx == XX_INCREMENT || cx == XX_DECREMENT) ? xbzzeval : nullptr);
  if (x == -3) {
    conprintf("?Variable name required\n");
    return -9;
  }
  if (x < 0) return x;
  if (readonlyelem(s)) return -9;
  char name[4096];
  ip_strncpy(name, s, sizeof name);
  long n = 1;
  x = cmnuml("by amount", "1", 10, &n, xbzzeval);
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  if (incvar(name, n, cx == XXINCREMENT || cx == XX_INCREMENT) < 0) {
    conprintf("?Variable %s not defined or not numeric\n", name);
    success = 0;
    return 0;
  }
  success = 1;
  return 1;
}

// Reads a variable-name field into name (n bytes): "\\%x" and "\\&a[]" are
// taken without their backslash, and a variable reference must be valid
// and writable. 0, or the parser's code (-9 after its message).
int cmvarname(char *name, size_t n, xx_strp f) {
  char *s;
  int x = cmfld("Variable name", "", &s, f);
  if (x == -3) {
    conprintf("?Variable name required\n");
    return -9;
  }
  if (x < 0) return x;
  const char *nm = s;
  if (nm[0] == '\\' && (nm[1] == '%' || nm[1] == '&')) nm++;
  ip_strncpy(name, nm, (int)n);
  if (name[0] == '%' || name[0] == '&') {
    int l, sub;
    x = parsevar(name, &l, &sub);
    if (x < 0) return x;
    if (readonlyelem(name)) return -9;
  }
  return 0;
}

static kwentry yesnotab[] = {{"no", 0, 0}, {"ok", 1, 0}, {"yes", 1, 0}};

int doask(int cx) {
  char name[4096];
  name[0] = '\0';
  char *s;
  int x;
  if (cx == XXREAD || cx == XXREAD2) return doreadcmd();
  if (cx != XXGETOK) {
    if ((x = cmvarname(name, sizeof name, nullptr)) < 0) return x;
  }
  x = cmtxt("Prompt, enclose in { braces } to preserve\nleading and trailing spaces, precede question mark with backslash (\\).",
            "", &s, xbzzeval);
  if (x < 0) return x;
  char *ptext = ip_strdup(s);
  if (!ptext) return -9;
  ip_unbrace(ptext);
  concb((char)escape);
  char saved[1024];
  saved[0] = '\0';
  cmsaveprompt(saved, sizeof saved);
  cmsetprompt(ptext);
  free(ptext);
  int result = 0;
  int saverecall = recallon;
  // An interrupt while the question is up leaves through an exception; the
  // command prompt, recall, quoting and the time limit come back then too.
  struct AskRestore {
    const char *prompt;
    int recall, quote;
    ~AskRestore() {
      cmsetprompt(prompt);
      recallon = recall;
      cmsetquote(quote);
      timelimit = 0;
      askflag = 0;
    }
  } restore{saved, saverecall, cmgetquote()};
  int ask = 1;      // show the question (0: read the answer again without it)
  int reparse = 0;  // the answer was edited: parse what is typed again
  for (;;) {
    if (!reparse) {
      cmini(cx == XXASKQ ? 0 : conecho);
      askflag = 1;
      if (pflag && ask) prompt(xbzzeval);
      ask = 1;
      asktimedout = 0;
      if (asktimer > 0) timelimit = asktimer;
    }
    reparse = 0;
    cmreset();
    if (cx == XXGETOK) {  // GETOK
      recallon = 0;
      int y = cmkey(yesnotab, 3, "", "", xbzzeval);
      if (y >= 0) {
        int z = cmcfm();
        if (z == -1) {
          reparse = 1;
          continue;
        }
        if (z < 0) {
          ask = 0;  // the message is out; the answer is read again
          continue;
        }
        result = y;
      } else if (y == -10) {
        conprintf("?Timed out, assuming \"No\"\n");
        asktimedout = 1;
        result = 0;
      } else if (y == -3) {
        conprintf("Please respond Yes or No\n");
        continue;
      } else if (y == -4) {
        result = y;
      } else {
        reparse = (y == -1);
        continue;
      }
      askflag = 0;
      cmsetprompt(saved);
      recallon = saverecall;
      timelimit = 0;
      return result;
    }
    if (cx == XXGETC) {  // GETC
      conbin((char)escape);
      int c = coninc(asktimer > 0 ? asktimer : 0);
      concb((char)escape);
      int ok = 0;
      if (c >= 0) {
        if (cmdsource() == 0) conprintf("\r\n");
        char v[2] = {(char)c, 0};
        ok = addmac(name, v) >= 0;
      } else if (c == -2) {
        asktimedout = 1;
        if (!quiet) conprintf("?Timed out\n");
      }
      cmsetprompt(saved);
      timelimit = 0;
      askflag = 0;
      success = ok;
      return success;
    }
    // ASK and ASKQ
    recallon = 0;
    int q = cmgetquote();
    cmsetquote(0);
    char *ans;
    int y;
    do {
      y = cmtxt("Please respond.", "", &ans, nullptr);
    } while (y == -1);
    cmsetquote(q);
    recallon = saverecall;
    askflag = 0;
    if (cx == XXASKQ) conprintf("\r\n");
    if (y < 0) {
      cmsetprompt(saved);
      if (y == -10) {
        conprintf("?Timed out\n");
        asktimedout = 1;
        y = -9;
      }
      timelimit = 0;
      return y;
    }
    cmsetprompt(saved);
    timelimit = 0;
    if (!*ans) {
      delmac(name);
      success = 1;
      return 1;
    }
    success = addmac(name, ans) >= 0;
    return success;
  }
}
