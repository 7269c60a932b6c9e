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
// Settings of the transfer commands not built yet (their initial values).
__attribute__((weak)) int nopush = 0;
__attribute__((weak)) char *printcmd = const_cast<char *>("lp");
// Settings written by command-line options, owned by modules not built yet.

// ---- Needed by the interpreter (interp/) ----
#include "startup/exit.h"
#include "startup/startup.h"
__attribute__((weak)) char *dfprompt = nullptr;
__attribute__((weak)) char *savprompt = nullptr;

