// Front ends of the dispatcher for the commands that start transfers or
// talk to a server: BYE, FINISH, SERVER, E-PACKET, PSEND, ADD and REMOVE,
// XAMBER, ENABLE and DISABLE, REMOTE with its one-word forms, LOGIN and
// LOGOUT. A transfer command only sets the start
// letter (sstate); the command loop hands it to the transfer engine.
#include "interp/interp.h"
#include "interp/icmds.h"
#include "interp/outside.h"
#include "protocol/genreq.h"
#include "protocol/tables.h"
#include <cstdio>
#include <cstring>

// The far end is asked through the Xamber Telnet option to start its
// server; 0 when it says none is ready (always 1 without the option).
static int serverready(void) { return ixs_wait(XA_REQ_START, 1); }

// BYE and FINISH: the generic command L or F for the server.
int dobyefin(int cx) {
  bool bye = cx == XXBYE;
  if (bye) byeclose = 1;
  if (protocol != PROTO_XAMBER) {
    conprintf("Sorry, %s only works with Xamber protocol\n", bye ? "BYE" : "FINISH");
    return -9;
  }
  int x = cmcfm();
  if (x < 0) return x;
  if (!serverready()) {
    conprintf("?A Xamber Server is unavailable to process this command\n");
    return -9;
  }
  x = setgen(bye ? 'L' : 'F', "", "", "");
  if (x < 0) return -9;
  sstate = (char)x;
  if (local) ttflui();
  return 0;
}

// SERVER: this side becomes the server.
int doservercmd(void) {
  if (protocol != PROTO_XAMBER) {
    conprintf("Sorry, SERVER only works with Xamber protocol\n");
    return -9;
  }
  int x = cmcfm();
  if (x < 0) return x;
  sstate = 'x';
  if (local) localxfer = 1;
  return 0;
}

// E-PACKET: an error packet goes to the far end.
int doepacket(void) {
  if (protocol != PROTO_XAMBER) {
    conprintf("Sorry, E-PACKET only works with Xamber protocol\n");
    return -9;
  }
  int x = cmcfm();
  if (x < 0) return x;
  ttflui();
  epktsent = 1;
  sstate = 'a';
  return 0;
}

// ADD and REMOVE: the send list or a list of file-name patterns.
int doaddremove(int cx) {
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

// XAMBER: command-line options given at the prompt. A transfer option runs
// its transfer at once.
int doxambercmd(void) {
  char *s = nullptr;
  int x = cmtxt("xamber command-line arguments, -h for help", "", &s, xbzzeval);
  if (x < 0) return x;
  snprintf(line, LINBUFSIZ, "xamber %.32765s", s ? s : "");
  char *words[66];
  int n = xwords(line, 64, words, 0);
  int savargc = xargc;
  char **savargv = xargv;
  char *savprog = progname;
  xargc = n;
  xargv = &words[1];
  success = 1;
  int action = cmdlin();
  xargc = savargc;
  xargv = savargv;
  progname = savprog;
  if (action) {
    sstate = (char)action;
    justone = 1;
    proto();
    sstate = 0;
    ftreset();
    return success;
  }
  return 1;
}

// ENABLE and DISABLE of a server function in a scope.
int doendis(int cx) {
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
  if (inserver && (fn == EN_HOS || fn == EN_WHO || fn == EN_MAI || fn == EN_PRI)) {
    success = 0;
    return 0;
  }
  x = doenable(en ? scope : 3 - scope, fn);
  success = x > 0;
  return x;
}

// REMOTE, its one-word forms (RCOPY ... REXIT), LOGIN and LOGOUT:
// a request for the server on the far end.
int doremote(int cx) {
  if (cx == XXLOGIN && inserver) {
    conprintf("?Already logged in\n");
    return -9;
  }
  if (cx == XXLOGOUT) {
    if (inserver) {
      int x = cmcfm();
      if (x < 0) return x;
      doexit(0, xitsta);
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
