// The connection's calls up: running the user's macros and commands around
// a connection, the program's exit, a password prompt, the logs kept above.
// Start-up fills the table (startup/hooks.cpp); the defaults below stand on
// their own, so that code run without start-up still works.
#pragma once

struct connect_hooks {
  // Runs the macro name (on_open, on_close) with one argument to its end,
  // when one is defined (default: nothing runs).
  void (*runmacro)(const char *name, const char *arg);
  // Runs the command text of an APC string from the far end (default:
  // nothing runs).
  void (*runapc)(const char *text);
  // SET DIAL MACRO's result for a number, owned by the caller (default:
  // NULL, no macro).
  char *(*dialmacro)(const char *number);
  // Whether the commands of the present command level are echoed: TAKE
  // ECHO in a command file, MACRO ECHO in a macro, else dflt (default:
  // dflt).
  int (*echoing)(int dflt);
  // Declares array letter with n = count elements and stores items 1 to
  // n-1 in it; 0, -1 when it cannot be declared (default: -1).
  int (*fillarray)(int letter, const char *const *items, int count);
  // SET DIAL DIRECTORY's list of directory files (kind 0; 1 the network
  // directories): 1 stored, -9 after a message, or the parser's code
  // (default: -9 with "?Not available").
  int (*readdirlist)(int kind);
  // A finished connection-log record goes to the log file and the system
  // log when they are kept (default: nowhere).
  void (*connlogwrite)(const char *record);
};
extern connect_hooks connecthooks;
