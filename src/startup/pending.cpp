// Placeholders for routines whose modules are not built yet. Each is weak,
// so the real definition replaces it as soon as its module exists; whoever
// writes the real one deletes the placeholder here.

// ---- Needed by the field parser (cmdparse/) ----
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fnmatch.h>
#include <sys/stat.h>
#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/filenames.h"

__attribute__((weak)) int ksactive = 0;
__attribute__((weak)) int kstart(int) { return 0; }  // no packet detection yet
__attribute__((weak)) int zstart(int) { return 0; }  // no ZMODEM detection yet
// Autodownload (server complete): nothing is detected yet.
__attribute__((weak)) void autodown(int) {}

// ---- Needed by the process frame (signals, console, debug log, exit) ----
#include "commands/commands.h"
#include "connect/connect.h"
#include "sys/filechan.h"
#include "sys/frame_outside.h"
#include "sys/line.h"
#include "sys/procs.h"


// ---- Needed by the transfer engine (protocol/) ----
#include "protocol/server.h"
#include "sys/console.h"
// Server commands and replies not built yet.
__attribute__((weak)) int remset(char *) { return 0; }
__attribute__((weak)) int cwd(char *) { return 0; }
__attribute__((weak)) int srv_query(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_copy(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_rename(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_login(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int syscmd(char *, char *) { return 0; }
__attribute__((weak)) int snddir(char *) { return 0; }
__attribute__((weak)) int srvdelete(char *) { return 0; }
__attribute__((weak)) int sendhelp(int) { return 0; }
__attribute__((weak)) int sendtype(char *) { return 0; }
__attribute__((weak)) int sendstr(char *) { return 0; }
extern char *rdatap;
// The short reply to a request: shown as it came, then the end.
__attribute__((weak)) int rcv_shortreply(void) {
  if (rdatap && *rdatap) conputline(rdatap);
  success = 1;
  return quog_end();
}
// Settings of the transfer commands not built yet (their initial values).
__attribute__((weak)) int fblksize = 0;
__attribute__((weak)) int nopush = 0;
__attribute__((weak)) int remfile = 0;
__attribute__((weak)) int rempipe = 0;
__attribute__((weak)) int remappd = 0;
__attribute__((weak)) char *remdest = nullptr;
__attribute__((weak)) char *printcmd = const_cast<char *>("lp");
__attribute__((weak)) int usrcancel = 0;
__attribute__((weak)) int xferfailed = 0;
__attribute__((weak)) int fatalio = 0;
// Settings written by command-line options, owned by modules not built yet.

// ---- Needed by the interpreter (interp/) ----
#include "startup/exit.h"
#include "startup/startup.h"
__attribute__((weak)) char *dfprompt = nullptr;
__attribute__((weak)) char *savprompt = nullptr;

// ---- Read by the packet engine (protocol/); owners complete ----
__attribute__((weak)) char ksbuf[96];              // autodownload detector's packet

