// The file layer in one include: names and checks (filenames.h), wildcard
// expansion (expand.h), file operations (fileops.h), commands and pipes
// (procs.h); with the headers of the other modules whose names it reads,
// and declarations of those names whose owners' headers do not declare
// them (each as its owner defines it).
#pragma once
#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/procs.h"

// Internet service: login, accounting and session database.
extern int isguest;         // the logged-in user is an anonymous guest
extern char *anonroot;      // the guests' root directory
extern int xbxlogging;      // the system log is open
extern int xbxsyslog;       // syslog level
extern int ixdbopen;        // the session database is open
int slotdir(char *s1, char *s2);  // records the current directory

// External commands are disabled (NOPUSH, guests, the service).
extern int nopush;
