// Front ends of the dispatcher for the commands that start transfers or
// talk to a server: BYE, FINISH, SERVER, E-PACKET and XAMBER. A transfer
// command only sets the start letter (sstate); the command loop hands it
// to the transfer engine.
#include "cmdparse/cmdparse.h"
#include "connect/telnet.h"
#include "interp/hooks.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/tables.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/line.h"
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
  int action = interphooks.readoptions();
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

