// The information commands of the dispatcher: VERSION and ABOUT,
// COPYRIGHT, INTRO and INTRODUCTION, NEWS (HELP is the commands floor's,
// beside its texts).
#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "sys/console.h"
#include "sys/infodir.h"
#include "sys/version.h"
#include <cstring>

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
