// Names from other modules that the interpreter reads or calls. Where the
// owner's header exists it is included; the rest are declared here as their
// owners define them.
#pragma once
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

// Settings of the settings commands and the process frame.
extern int quiet;           // SET QUIET
extern int cmdretry;        // SET COMMAND RETRY
extern int savmoreprompt;   // moreprompt saved by a command, -1 none
extern int savdotfiles;     // matchdot saved by a command, -1 none
extern int byeclose;
extern int recursive;
extern int tcp_incoming;
extern int usrcancel, fatalio;
extern int prefixlevel;     // control-prefixing level
extern char *send_moveto, *sndrenameto;
extern char *dfsndmoveto, *dfrcvmoveto, *dfsndrenameto, *dfrcvrenameto;
extern int remfile, rempipe, remappd;  // a REMOTE reply goes to a file or command
extern int ixdbopen;        // the session database is open
int slotstate(int state, const char *s1, const char *s2, const char *s3);
extern const char *platname; // platform text
extern char *dfprompt;      // the default prompt
extern char *savprompt;     // a prompt saved to be put back at exit
extern int noherald;        // an option suppressed the herald
extern int instatus;         // the last INPUT's result
