// The engine's ways out: a fatal error (told on the console and in the
// transaction log, then the exit with the fatal bit), a protocol error
// shown and logged, BYE's exit and the hang-up of a login shell's parent.
#include <csignal>
#include <unistd.h>

#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/tlog.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

void fatal(const char *msg) {
  if (!msg) msg = "";
  if (!sysinited) sysinit();
  conputline(msg);
  if (tralog && tlogfmt) tlog(F110, (char *)"Fatal:", (char *)msg, 0);
  syshooks.exitprog(1, xitsta | 1);
}

void ermsg(const char *msg) {
  if (!msg) msg = "";
  if (local && !backgrd && fxdstyle) screen(9, 0, 0L, (char *)msg);
  if (tralog && tlogfmt) tlog(F110, (char *)"Protocol Error:", (char *)msg, 0);
}

void byeexit(void) { syshooks.exitprog(0, 0); }

void killparent(void) {
  int r = kill(getppid(), SIGHUP);
  exit(r);
}
