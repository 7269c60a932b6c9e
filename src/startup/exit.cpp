// Exit, clean-up and fatal errors.
#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "startup/exit.h"

#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/tlog.h"
#include "service/service.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Runs the macro name (when defined) to its end with the argument arg. Its
// name in the table is cleared first, so that it runs only once however
// often the clean-up is entered. An interrupt ends the macro, not the exit.
static void runexitmacro(const char *name, const char *arg) {
  if (!macrolist || macrocount <= 0) return;
  int i = mexact(macrolist, name, macrocount);
  if (i < 0 || !macrolist[i].name) return;
  macrolist[i].name[0] = '\0';
  char a[32];
  snprintf(a, sizeof a, "%s", arg);
  try {
    if (dodo(i, a, 0) > 0) parser(1);
  } catch (XbJump &) {
    debug(F110, "doclean interrupted", name, 0);
  }
}

void doclean(int full) {
  debug(F101, "doclean full", "", full);
  if (full > 0) {
    try {
      popall();
    } catch (XbJump &) {
    }
  }
  if (pktlog) closelog(LOGP);
  if (seslog) closelog(LOGS);
  if (tralog) closelog(LOGT);
  dologend();
  if (dialog) closelog(LOGX);
  zclose(ZREADF);
  zclose(ZWRITEF);
  zclose(ZINPUTF);
  zclose(ZOFILE);
  zclose(ZSYSFN);
  zclose(ZMISCF);
  if (full <= 0) {
    if (deblog) debclose();
    return;
  }
  if (local) {
    bool gone = ttchk() < 0 && !haslock && (netconn || ttyfd < 0);
    if (!gone) {
      if (!quiet) conprintf("Closing %s...", linename);
      ttclos(0);
      if (!quiet) conprintf("OK\n");
    }
    if (wasclosed) {
      closedby = 1;
      wasclosed = 0;
      char arg[16];
      snprintf(arg, sizeof arg, "%d", closedby);
      runexitmacro("on_close", arg);
      wasclosed = 0;
    }
    snprintf(linename, sizeof linename, "%s", defttyname ? defttyname : "/dev/tty");
    local = defttylocal;
  }
  runexitmacro("on_exit", "");
  conres();
  if (DeleteStartupFile && cmdfil && *cmdfil) zdelet(cmdfil);
  sysclean();
}

void doexit(int status, int code) {
  // An EXIT inside on_exit enters here again, and that is fine; a clean-up
  // that keeps failing back into doexit must still end.
  static int depth = 0;
  if (++depth > 4) {
    fflush(stdout);
    _exit(code == -1 ? status : (status | code));
  }
  debug(F101, "doexit status", "", status);
  debug(F101, "doexit code", "", code);
  debug(F101, "doexit xitsta", "", xitsta);
  screen(15, 0, 0L, (char *)"");  // the full-screen form, if it is up, goes first
  try {
    doclean(1);  // an interrupt during the clean-up does not stop the exit
  } catch (XbJump &) {
    debug(F100, "doexit clean-up interrupted", "", 0);
    conres();
  }
  if (code != -1) status |= code;
  if ((inserver && x_logged) || zvlogged) userlogout();
  if (ixdbopen) {
    freeslot(myslot);
    dbclose();
  }
  if (deblog) {
    debug(F101, "Xamber EXIT status", "", status);
    debclose();
  }
  fflush(stdout);
  exit(status);
}

int sysclean(void) {
  if (stdinflags != -1) fcntl(0, F_SETFL, stdinflags);
  if (ttpipepid > 0) kill((pid_t)ttpipepid, SIGKILL);
  return 0;
}
