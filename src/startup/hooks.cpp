// Start-up fills the low floors' tables of upward calls, one function a
// table, all run by fillhooks().
#include "startup/hooks.h"
#include "lib/hooks.h"
#include "service/hooks.h"
#include "startup/exit.h"
#include "sys/debuglog.h"

// ---- lib ----

static void makestrfailed(const char *s) { debug(F110, "MAKESTR MALLOC FAILURE ", s, 0); }

void fill_lib_hooks(void) {
  libhooks.nomemory = makestrfailed;
}

// ---- service ----

// The service ends the program by start-up's way out.
void fill_service_hooks(void) {
  servicehooks.doexit = doexit;
}

void fillhooks(void) {
  fill_lib_hooks();
  fill_service_hooks();
}
