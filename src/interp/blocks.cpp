// The block commands: IF, XIF, WHILE and ASSERT (doif), ELSE (doelse),
// SWITCH (doswitchcmd) and FOR (dofor).
//
// A block is not compiled: the handler turns the command into an argument
// text and starts one of the built-in macros _xif, _while, _forx or _switx,
// which defines a temporary macro made of the block's commands, labels and
// GOTOs, runs it and undefines it. The temporary macro begins with
// _getargs and ends with _putargs, so the block sees and changes the
// arguments of the level that gave the command. litcmd carries each braced
// body through the expansions as \flit(...) text.
#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/signals.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// The built-in macro of that name, defined again from its text when it has
// been undefined; its index, or -1.
static int blockmacro(const char *name) {
  char nm[16];
  ip_strncpy(nm, name, sizeof nm);
  int x = macrolist ? mlook(macrolist, nm, macrocount) : -1;
  if (x >= 0) return x;
  defblockmacro(name);
  ip_strncpy(nm, name, sizeof nm);
  return macrolist ? mlook(macrolist, nm, macrocount) : -1;
}

static const char *skipblanks(const char *s) {
  while (*s == ' ' || *s == '\t') s++;
  return s;
}

int doif(int cx) {
  if (cx != XXIF && cx != XXWHILE && cx != XXXIF && cx != XXASSERT) return -2;
  int cond = ifcondition(cx);
  if (cond < 0) return cond;
  if (cx == XXIF && *skipblanks(cmgetrest()) == '{') cx = XXXIF;
  int x;
  char *s;

  if (cx == XXASSERT) {  // ASSERT
    if ((x = cmcfm()) < 0) return x;
    success = cond;
    return cond;
  }

  if (cx == XXIF) {  // IF with an object command
    ifcmd[cmdlvl] = 1;
    if (cond) {
      iftest[cmdlvl] = 1;
      if (maclvl > -1 || tlevel > -1) {
        pushcmd(nullptr);
      } else {
        cmini(conecho);
        conprintf("\n");
        if (pflag) prompt(xbzzeval);
      }
      return 0;
    }
    // The object is read and dropped with the IF itself, so the next
    // command is the one an ELSE must be.
    iftest[cmdlvl] = 0;
    ifcmd[cmdlvl] = 2;
    x = cmtxt("command to be ignored", "", &s, nullptr);
    return x < 0 ? x : 0;
  }

  if (cx == XXXIF) {  // XIF, IF with a braced object
    if ((x = cmtxt("Object command", "", &s, nullptr)) < 0) return x;
    std::string obj(s);
    char *src = obj.data(), *dst = line;
    line[0] = '\0';
    if (litcmd(&src, &dst, LINBUFSIZ - 2) < 0) return -2;
    const char *rest = skipblanks(src);
    ifcmd[cmdlvl] = 0;
    iftest[cmdlvl] = cond;
    if (!*rest) {
      if (!cond) line[0] = '\0';
      ifcmd[cmdlvl] = 2;  // an ELSE is accepted as the next command
    } else if (!cond) {
      if (strncasecmp(rest, "else", 4)) return -2;
      std::string alt(skipblanks(rest + 4));
      if (alt.empty() || alt[0] != '{') alt = "{ " + alt + " }";
      char *a = alt.data();
      dst = line;
      line[0] = '\0';
      if (litcmd(&a, &dst, LINBUFSIZ - 3) < 0) return -2;
      if (*skipblanks(a)) return -2;
    }
    if (!line[0]) return 0;
    int m = blockmacro("_xif");
    if (m < 0) {
      conprintf("?XIF macro gone!\n");
      success = 0;
      return 0;
    }
    dodo(m, line, cmdstk[cmdlvl].flags | 0x10);
    return 0;
  }

  // WHILE: the condition as typed goes into the loop, to be tested afresh
  // before every pass.
  const char *c = skipblanks(cmdbuf);
  while (*c && *c != ' ' && *c != '\t') c++;
  if (!cmfldend || cmfldend < c) {
    conprintf("?Internal error parsing WHILE condition\n");
    return -9;
  }
  std::string condtext(c, (size_t)(cmfldend - c));
  std::string block = "{ \\flit(if ( not " + condtext + " ) goto _..bot) } ";
  if (block.size() > CMDBUFL - 64) {
    conprintf("?Boolean expression too long");
    return -9;
  }
  if ((x = cmtxt("Object command", "", &s, nullptr)) < 0) return x;
  std::string body(s);
  char *src = body.data(), *dst = line;
  line[0] = '\0';
  if (litcmd(&src, &dst, LINBUFSIZ - 3) < 0) return -2;
  if (!line[0]) return 0;
  int m = blockmacro("_while");
  if (m < 0) {
    conprintf("?WHILE macro definition gone!\n");
    success = 0;
    return 0;
  }
  std::string args = block + line;
  dodo(m, args.data(), cmdstk[cmdlvl].flags | 0x10);
  return 0;
}

int doelse(void) {
  if (!ifcmd[cmdlvl]) {
    conprintf("?ELSE doesn't follow IF\n");
    return -2;
  }
  char *s;
  if (iftest[cmdlvl]) {
    int x = cmtxt("command to be ignored", "", &s, nullptr);
    return x < 0 ? x : 0;
  }
  if (maclvl > -1 || tlevel > -1) {
    pushqcmd(nullptr);
  } else {
    cmini(conecho);
    conprintf("\n");
    if (pflag) prompt(xbzzeval);
  }
  return 0;
}

// Appends the braced block of text (wrapped in braces when it has none) to
// args through litcmd; -1 when its braces do not balance.
static int appendblock(std::string &args, const char *text) {
  std::string t(text);
  if (t.empty() || (t.front() != '{' && t.back() != '}')) t = "{ " + t + " }";
  int room = LINBUFSIZ - 3 - (int)args.size();
  if (room <= 0) return -1;
  std::string out((size_t)room + 1, '\0');
  char *src = t.data(), *dst = out.data();
  if (litcmd(&src, &dst, room) < 0) return -1;
  args.append(out.c_str());
  return 0;
}

int doswitchcmd(void) {
  char *s;
  int x = cmfld("Variable name", "", &s, xbzzeval);
  if (x < 0) return x == -3 ? -2 : x;
  int paren = 0;
  if (!strcmp(s, "(")) {
    paren = 1;
    if ((x = cmfld("Variable name", "", &s, xbzzeval)) < 0) return x == -3 ? -2 : x;
  }
  if (s[0] == '\\' && !isvarref(s)) {
    conprintf("?Variable name required\n");
    return -9;
  }
  std::string value(s);
  if (value.size() > LINBUFSIZ - 2) value.resize(LINBUFSIZ - 2);
  if (paren) {
    if ((x = cmfld("Closing parenthesis", "", &s, nullptr)) < 0 || strcmp(s, ")")) {
      conprintf("?Closing parenthesis required\n");
      return -9;
    }
  }
  std::string args = value + " ";
  if ((x = cmtxt("series of cases", "", &s, nullptr)) < 0) return x;
  if (!*s) return -2;
  if (appendblock(args, s) < 0) {
    conprintf("?Unbalanced braces\n");
    success = 0;
    return 0;
  }
  int m = blockmacro("_switx");
  if (m < 0) {
    conprintf("?SWITCH macro definition gone!\n");
    success = 0;
    return 0;
  }
  success = dodo(m, args.data(), cmdstk[cmdlvl].flags | 0x10);
  return success;
}

// A number field of FOR into *n: 0, 1 when the field was the closing
// parenthesis, 2 when it was the body's brace (both only where allowed), or
// a code.
static int fornum(const char *help, const char *dflt, long *n, int optional) {
  char *start = bp;
  int x = cmnuml(help, dflt, 10, n, xbzzeval);
  if (x == -3) return -2;
  if (x == -2 && optional) {
    if (!strcmp(atmbuf, ")")) return 1;
    if (atmbuf[0] == '{') {
      // The body follows at once: read it again as the body.
      bp = pp = np = start;
      cmflgs = -1;
      if (!askflag) pushc = crflag ? '\n' : qmflag ? '?' : esflag ? 27 : 0;
      return 2;
    }
  }
  if (x == -2) {
    // A field that is empty once expanded.
    std::string t(atmbuf);
    if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
    std::string v(LINBUFSIZ, '\0');
    char *p = v.data();
    int room = LINBUFSIZ - 2;
    if (zzstring(t.c_str(), &p, &room) >= 0 && *skipblanks(v.c_str()) == '\0') {
      conprintf("?Incomplete FOR command\n");
      return -2;
    }
  }
  return x < 0 ? x : 0;
}

int dofor(void) {
  char *s;
  int x = cmfld("Variable name", "", &s, nullptr);
  if (x == -3) {
    conprintf("?Variable name required\n");
    return -9;
  }
  if (x < 0) return x;
  int paren = 0;
  if (!strcmp(s, "(")) {
    paren = 1;
    x = cmfld("Variable name", "", &s, nullptr);
    if (x == -3) {
      conprintf("?Variable name required\n");
      return -9;
    }
    if (x < 0) return x;
  }
  std::string name(s);
  int letter, sub;
  if ((x = parsevar(name.c_str(), &letter, &sub)) < 0) return x;
  std::string args = (name[0] == '\\' ? name.substr(1) : name) + " ";

  long lo, hi, inc;
  if ((x = fornum("initial value", "", &lo, 0)) < 0) return x;
  if ((x = fornum("final value", "", &hi, 0)) < 0) return x;
  const char *dflt = lo < hi ? "1" : "-1";
  int save = evalquiet;
  evalquiet = 1;
  x = fornum("increment", dflt, &inc, 1);
  evalquiet = save;
  if (x < 0) return x;
  if (x == 1) paren = 0;  // the ")" stood for the increment
  if (x) inc = lo < hi ? 1 : -1;
  char nums[96];
  snprintf(nums, sizeof nums, "%ld %ld %ld %s ", lo, hi, inc, inc < 0 ? "<" : ">");
  args += nums;
  if (paren) {
    if ((x = cmfld("Closing parenthesis", "", &s, nullptr)) < 0 || strcmp(s, ")")) {
      conprintf("?Closing parenthesis required\n");
      return -9;
    }
  }
  if ((x = cmtxt("Command to execute", "", &s, nullptr)) < 0) return x;
  if (!*s) return -2;
  if (appendblock(args, s) < 0) {
    conprintf("?Unbalanced braces\n");
    success = 0;
    return 0;
  }
  int m = blockmacro("_forx");
  if (m < 0) {
    conprintf("?FOR macro definition gone!\n");
    success = 0;
    return 0;
  }
  success = dodo(m, args.data(), cmdstk[cmdlvl].flags | 0x10);
  return success;
}
