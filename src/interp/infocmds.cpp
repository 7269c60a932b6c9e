// The information commands of the dispatcher: HELP (its front end; the
// texts are the help layer's), VERSION and ABOUT, COPYRIGHT, INTRO and
// INTRODUCTION, NEWS.
#include "interp/interp.h"
#include "interp/icmds.h"
#include "interp/outside.h"
#include "startup/startup.h"
#include "sys/version.h"
#include <cstring>

// HELP: the topic is a command keyword, a help-only topic or a command
// token; the rest is DOHELP's.
int dohelpcmd(void) {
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
  return DOHELP(x);
}

// VERSION and ABOUT: the version, then the ownership notice paged as a
// continuation of what is on the screen already.
int doversion(void) {
  int x = cmcfm();
  if (x < 0) return x;
  conprintf("\n%s, for%s\n Numeric: %ld", version ? version : "Xamber", platname ? platname : "",
            numversion);
  conprintf("\n");
  int lines = 3;
  if (xbtestword && *xbtestword) {
    conprintf("\n THIS IS A TEST VERSION, NOT FOR PRODUCTION USE.\n");
    lines += 2;
  }
  hmsgstart = lines;
  hmsglines(xbnotice);
  hmsgstart = 0;
  success = 1;
  return 1;
}

// COPYRIGHT: the ownership notice.
int docopyright(void) {
  int x = cmcfm();
  if (x < 0) return x;
  hmsglines(xbnotice);
  success = 1;
  return 1;
}

// INTRO and INTRODUCTION.
int dointro(void) {
  int x = hmsglines(xbintro);
  if (x >= 0) success = 1;
  return x;
}

// NEWS: the news, and where the documentation is.
int donews(void) {
  int x = hmsglines(xbnews);
  if (x < 0) return x;
  if (infodir() && *infodir()) conprintf("The xbamber2.txt file can be found in %s.\n", infodir());
  conprintf("Type \"man xamber\" at the shell prompt to view the Xamber man page.\n\n");
  success = 1;
  return x;
}
