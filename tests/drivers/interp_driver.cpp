// A stand-in for the program's start-up while its option scanner is being
// built: runs the interpreter the way the start-up sequence does.
//
//   interp_driver [-Y] [-y file] [command-file] [= script arguments...]
//
// The initialisation file (or none with -Y, or the one given with -y), then
// the command file, then the command loop at the prompt; an interrupt at the
// prompt pops every level and the loop starts again.
#include <cstdio>
#include <cstring>

#include "interp/interp.h"
#include "protocol/engine.h"
#include "startup/hooks.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/signals.h"

static void loopfn(void *) {
  for (;;) {
    sstate = (char)parser(0);
    if (sstate) proto();
  }
}

static void intrfn(void *) {
  conprintf("^C...\n");
  popall();
}

static void runlevels(void) {
  while (cmdlvl > 0) {
    sstate = (char)parser(1);
    if (sstate) proto();
  }
}

int main(int argc, char **argv) {
  fillhooks();  // the program's routines behind the low floors' upward calls
  progargc = argc;
  xargv = argv;
  static char rcname[257] = ".xambrc";
  xambrc = rcname;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1]; i++) {
    if (!strcmp(argv[i], "-Y")) noinitfile = 1;
    else if (!strcmp(argv[i], "-y") && i + 1 < argc) {
      rcflag = 1;
      snprintf(rcname, sizeof rcname, "%s", argv[++i]);
    }
  }
  static char cfile[1024];
  if (i < argc && strcmp(argv[i], "=") && strcmp(argv[i], "--") && strcmp(argv[i], "+")) {
    snprintf(cfile, sizeof cfile, "%s", argv[i]);
    cmdfil = cfile;
    cfilef = 1;
  }
  cmdini();
  setint();
  doinit();
  runlevels();
  if (cfilef) {
    cfilef = 0;
    if (dotake(cmdfil)) runlevels();
  }
  for (;;) cc_execute(&cmjbuf, loopfn, intrfn);
}
