// The four phases that xbmain() runs under interrupt protection, each with
// the routine that runs instead when an interrupt comes back to cmdjmp.
#include "startup/startup.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/line.h"

// Runs the command source just pushed until its level is popped, starting
// a transfer whenever a command leaves a start letter.
static void runlevel(void) {
  while (tlevel > -1) {
    sstate = (char)parser(1);
    if (sstate) proto();
  }
}

// An interrupt during the initialisation file or the command file ends
// the program.
static void quitting(void) {
  if (!cfilef) {
    conprintf("Interrupt during initialization or command-line processing.\n");
    conprintf("Xamber quitting...\n");
  }
  doexit(1, -1);
}

void dotakeini(void *) {
  cmdini();
  doinit();
  runlevel();
}

void intrtakeini(void *) {
  quitting();
}

void runcmdfile(void *) {
  addmac("%0", cmdfil);
  dotake(cmdfil);
  runlevel();
  cfilef = 1;
}

void intrcmdfile(void *) {
  quitting();
}

void runaction(void *) {
  proto();
  if (!quiet) conprintf("\n");
  if (connafter) {
    connafter = 0;
    doconect(0);
    if (ttchk() < 0) dologend();
  }
}

void intraction(void *) {
  if (connafter) doconect(0);
  if (ttchk() < 0) dologend();
}

void cmdloop(void *) {
  if (clcmds) {
    if (addmac("cl_commands", clcmds) > -1) {
      int x = mexact(macrolist, "cl_commands", macrocount);
      if (x > -1 && dodo(x, nullptr, 4) > 0) {
        while (maclvl > -1) {
          sstate = (char)parser(1);
          if (sstate) proto();
        }
      }
    }
    herald();
  }
  for (;;) {
    sstate = (char)parser(0);
    if (sstate) proto();
  }
}

// The -C commands are not run again after an interrupt.
void intrcmdloop(void *) {
  cmdfin();
  makestr(&clcmds, nullptr);
}
