// The commands of this floor as the interpreter's dispatcher reaches them:
// the keyword of each has been read; the handler reads the rest. The table
// of handlers by command code is filled here at start-up.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/hooks.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/sysinit.h"

// Reads the remaining fields of a command with the field parser, then does the work or passes it
// on, and reports in two ways: the shared flag success and the return value. Negative parser
// results for which a handler has no message of its own go back to the caller unchanged, while -9
// follows a message already printed. Functions that take cx serve several commands and tell them
// apart by that code. The dispatcher can find them here once fillcmdhandlers has run.
static int refuse(const char *msg) {
  conprintf("%s", msg);
  success = 0;
  return -9;
}

// HELP: the topic is a command keyword, a help-only topic or a command
// token; the rest is DOHELP's.
static int dohelpcmd(void) {
  // A result of -5 means a token from the list stood where a keyword was expected, and cmtoken
  // tells which one. HELP ; and HELP # both become XXCOMMENT; a token without a topic, such as <
  // or @, ends with -2.
  int x = cmkey2(cmdtab, ncmd, "Xamber command", "help", "!#.;:<@^{", xbzzeval, 3);
  if (x == -5) {
    switch (cmtoken("!#.;:<@^{")) {
      case '!': x = XXRUN; break;
      case '#':
      case ';': x = XXCOMMENT; break;
      case '.': x = XXDEFINE; break;
      case ':': x = XXLABEL; break;
      default:
        conprintf("\n?Invalid - %s\n", cmdbuf);
        x = -2;
        break;
    }
  }
  if (x >= 0) success = 1;  // a topic without help says so and fails
  // DOHELP must run after success is set, because its sorry() clears the flag again; in the other
  // order that failure would be reported as success.
  return DOHELP(x);
}

// setcmd reads the fields after the parameter name, so its -3 gets a different message from a bare
// SET. A parameter refused by apcsetrefused ends with 0 before its value is read.
static int dosetcmd(void) {
  int kw = cmkey(settab, nsettab, "Parameter", "", xbzzeval);
  if (kw == -3) return refuse("?You must specify a parameter to set\n");
  if (kw < 0) return kw;
  if (apcsetrefused(kw)) return 0;
  int x = setcmd(kw, 0);
  if (x == -3) return refuse("?More fields required\n");
  return x;
}

// From logcmd, 0 means failure and a positive value success; a negative result leaves the flag as
// it was.
static int dologcmd(void) {
  int y = cmkey(logtab, nlogtab, "What to log", "", xbzzeval);
  if (y == -3) return refuse("?Type of log required\n");
  if (y < 0) return y;
  int x = logcmd(y);
  if (x >= 0) success = x > 0;
  return x;
}

// The line is confirmed before anything is closed, so a line that cmcfm rejects closes nothing.
// The default keyword makes a bare CLOSE act on the connection.
static int doclosecmd(void) {
  int y = cmkey(closetab, nclosetab, "\"CONNECTION\", or log or file to close", "connection",
                xbzzeval);
  if (y == -3) return refuse("?You must say which file or log\n");
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  if (y == CLOSE_CONNECTION) {
    x = clsconnx(0);
    if (x == 0) {
      conprintf("?Connection was not open\n");
      success = 0;
      return 0;
    }
    success = x > 0;
    // closedby changes only after a real close: 0 was answered above as not open, and a negative
    // result counts as failure.
    if (x > 0) closedby = 1;
    return success;
  }
  success = closelog(y) == 1;
  return success;
}

// The result of dochk doubles as the status, except that a negative one is passed up without
// touching success.
static int docheckcmd(void) {
  int x = dochk();
  if (x >= 0) success = x;
  return x;
}

static int doshowcmd(void) {
  int kw = cmkey(shotab, nshotab, "", "parameters", xbzzeval);
  if (kw < 0) return kw;
  return showcmd(kw);
}

// The protocol is tested before any file name is read.
static int domsend(int cx) {  // MSEND, MMOVE
  if (protocol == PROTO_XMODEM || protocol == PROTO_XMODEMCRC)
    return refuse("Sorry, you can only send one file at a time with XMODEM protocol\n");
  return xsend(cx);
}

static int docreceive(int cx) {
  if (protocol != PROTO_XAMBER) return refuse("?Sorry, CRECEIVE works only with Xamber protocol\n");
  return doxget(cx);
}

// ADD and REMOVE: the send list or a list of file-name patterns.
static int doaddremove(int cx) {
  // The values choose the list: 0 goes to addsendlist, while 1 and 2 are handed to addpattern.
  // Rows stand in alphabetical order, not in value order.
  static const kwentry listtab[3] = {
    {"binary-patterns", 1, 0},
    {"send-list", 0, 0},
    {"text-patterns", 2, 0},
  };
  const char *help = cx == XXADD ? "Add to which list?" : "Remove from which list?";
  int x = cmkey(listtab, 3, help, "", xbzzeval);
  if (x == -3) {
    conprintf("?%s\n", help);
    return -9;
  }
  if (x < 0) return x;
  int r = x == 0 ? addsendlist(cx) : addpattern(cx, x);
  if (r >= 0) success = 1;
  return r;
}

// ENABLE and DISABLE of a server function in a scope.
static int doendis(int cx) {
  bool en = cx == XXENABLE;
  int fn = cmkey(enatab, nenatab, en ? "Server function to enable" : "Server function to disable",
                 "", xbzzeval);
  if (fn == -3) {
    conprintf("?Name of server function required\n");
    return -9;
  }
  if (fn < 0) return fn;
  int scope = cmkey(scopetab, nscopetab, "mode", "both", xbzzeval);
  if (scope == -3) {
    conprintf("?Please specify remote, local, or both\n");
    return -9;
  }
  if (scope < 0) return scope;
  int x = cmcfm();
  if (x < 0) return x;
  // While serving, these four functions can be neither enabled nor disabled. The test follows
  // cmcfm, so the line is read to its end before the silent failure.
  if (inserver && (fn == EN_HOS || fn == EN_WHO || fn == EN_MAI || fn == EN_PRI)) {
    success = 0;
    return 0;
  }
  // DISABLE passes what is left of 3: scope 3 becomes 0, 1 becomes 2 and 2 becomes 1.
  x = doenable(en ? scope : 3 - scope, fn);
  success = x > 0;
  return x;
}

// REMOTE, its one-word forms (RCOPY ... REXIT), LOGIN and LOGOUT:
// a request for the server on the far end.
static int doremote(int cx) {
  if (cx == XXLOGIN && inserver) {
    conprintf("?Already logged in\n");
    return -9;
  }
  // While serving, LOGOUT ends this program through exitprog with the status xitsta. Otherwise it
  // needs a connection, and ttchk is asked only when that is a network one.
  if (cx == XXLOGOUT) {
    if (inserver) {
      int x = cmcfm();
      if (x < 0) return x;
      syshooks.exitprog(0, xitsta);
    }
    if (!local || (network && ttchk() < 0)) {
      conprintf("?No connection.\n");
      return -9;
    }
  }
  if (protocol != PROTO_XAMBER) {
    conprintf("Sorry, REMOTE commands only work with Xamber protocol\n");
    return -9;
  }
  // LOGIN and LOGOUT are translated to REMOTE codes; a one-word form such as RCOPY keeps its
  // command code, so doremotecmd has to accept both kinds. For XXREMOTE the keyword read below
  // replaces this value.
  int code = cx == XXLOGIN ? XZLGI : cx == XXLOGOUT ? XZLGO : cx;
  if (cx == XXREMOTE) {
    code = cmkey(remtab, nremtab, "Remote Xamber server command", "", xbzzeval);
    if (code == -3) {
      conprintf("?You must specify a command for the remote server\n");
      return -9;
    }
    if (code < 0) return code;
  }
  return doremotecmd(code);
}

// The command code is used directly as the index into cmdhandlers, with no range check, so each
// code listed must lie inside that table. Entries for codes without a row stay untouched.
void fillcmdhandlers(void) {
  // Each row sets one of the two pointers: the first for a handler without arguments, the second
  // for one that receives the command code, as dotypecmd does to serve both TYPE and MORE.
  static const struct {
    int code;
    cmdhandler h;
  } rows[] = {
    {XXSET, {dosetcmd, nullptr}},
    {XXLOG, {dologcmd, nullptr}},
    {XXCLOSE, {doclosecmd, nullptr}},
    {XXCOPY, {docopy, nullptr}},
    {XXDELETE, {dodel, nullptr}},
    {XXDIR, {nullptr, dodircmd}},
    {XXLS, {nullptr, dodircmd}},
    {XXRENAME, {dorename, nullptr}},
    {XXHELP, {dohelpcmd, nullptr}},
    {XXTYPE, {nullptr, dotypecmd}},
    {XXMORE, {nullptr, dotypecmd}},
    {XXCHECK, {docheckcmd, nullptr}},
    {XXPURGE, {dopurge, nullptr}},
    {XXSHOW, {doshowcmd, nullptr}},
    {XXSTATISTICS, {dostatcmd, nullptr}},
    {XXSAVE, {dosavecmd, nullptr}},
    {XXTERMINAL, {notermtype, nullptr}},
    {XXMSEND, {nullptr, domsend}},
    {XXMMOVE, {nullptr, domsend}},
    {XXMAIL, {nullptr, xsend}},
    {XXSEND, {nullptr, xsend}},
    {XXRESEND, {nullptr, xsend}},
    {XXMOVE, {nullptr, xsend}},
    {XXCSEND, {nullptr, xsend}},
    {XXCRECEIVE, {nullptr, docreceive}},
    {XXGET, {nullptr, doxget}},
    {XXRECEIVE, {nullptr, doxget}},
    {XXREGET, {nullptr, doxget}},
    {XXRETRIEVE, {nullptr, doxget}},
    {XXCGET, {nullptr, doxget}},
    {XXMGET, {nullptr, doxget}},
    {XXPSEND, {dopsend, nullptr}},
    {XXADD, {nullptr, doaddremove}},
    {XXREMOVE, {nullptr, doaddremove}},
    {XXDISABLE, {nullptr, doendis}},
    {XXENABLE, {nullptr, doendis}},
    {XXREMOTE, {nullptr, doremote}},
    {XXLOGIN, {nullptr, doremote}},
    {XXLOGOUT, {nullptr, doremote}},
    {XXRCOPY, {nullptr, doremote}},
    {XXRCD, {nullptr, doremote}},
    {XXRDELETE, {nullptr, doremote}},
    {XXRDIR, {nullptr, doremote}},
    {XXRHELP, {nullptr, doremote}},
    {XXRHOST, {nullptr, doremote}},
    {XXRXAMBER, {nullptr, doremote}},
    {XXRRENAME, {nullptr, doremote}},
    {XXRSET, {nullptr, doremote}},
    {XXRSPACE, {nullptr, doremote}},
    {XXRTYPE, {nullptr, doremote}},
    {XXRWHO, {nullptr, doremote}},
    {XXRPWD, {nullptr, doremote}},
    {XXQUERY, {nullptr, doremote}},
    {XXRASSIGN, {nullptr, doremote}},
    {XXRMKDIR, {nullptr, doremote}},
    {XXRRMDIR, {nullptr, doremote}},
    {XXREXIT, {nullptr, doremote}},
  };
  for (const auto &r : rows) cmdhandlers[r.code] = r.h;
}
