// The interpreter's calls up: the program's exit and clean-up, the
// command-line options of the XAMBER command, the displays of the commands
// floor, and the table of the commands that floor runs. Start-up fills
// them (startup/hooks.cpp); the defaults stand on their own, so that code
// run without start-up still works.
#pragma once
#include "interp/interp.h"

struct interp_hooks {
  // Closes the logs and files (full > 0: the connection too) (default:
  // nothing to close).
  void (*cleanup)(int full);
  // A fatal error: the message, then the exit (default: the message on
  // the standard error, exit status 1).
  void (*fatalexit)(const char *msg) __attribute__((noreturn));
  // Reads the command-line options in xargc and xargv; the action they
  // ask for, 0 none (default: 0, no options are known).
  int (*readoptions)(void);
  // ARRAY SHOW: reads the rest and shows the array (default: -9 with
  // "?Not available").
  int (*showarray)(void);
  // A command line as TAKE and MACRO ECHO show it, secrets replaced by
  // asterisks (default: the line itself).
  const char *(*secretecho)(const char *cmd);
};
extern interp_hooks interphooks;

// The commands that the commands floor runs, by command code (cmdcode of
// interp.h): the dispatcher hands a code it does not run itself to its
// entry here, the keyword already read. run reads the rest of the command
// itself; runcx serves a family of keywords and is told which one was
// given. An entry left empty is no command here: the dispatcher answers as
// for a word that is none.
struct cmdhandler {
  int (*run)(void);
  int (*runcx)(int cx);
};
enum { NCMDCODES = XXPTY + 1 };
extern cmdhandler cmdhandlers[NCMDCODES];
