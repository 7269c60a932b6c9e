// The service's calls up into start-up, as a table of function pointers
// that start-up fills (fill_service_hooks, src/startup/hooks.cpp). The
// defaults stand on their own, so that a program or a test that does not
// fill the table still links and behaves plainly.
#pragma once

struct service_hooks {
  // Ends the program with exit status status|code, or status alone when
  // code is -1 (doexit: the logs, files and connection closed first).
  // Must not return. The default exits at once with that status.
  void (*doexit)(int status, int code);
};
extern service_hooks servicehooks;
