// Start-up fills the low floors' tables of upward calls, one function a
// table, all run by fillhooks().
#include "startup/hooks.h"
#include "service/hooks.h"
#include "startup/exit.h"

// The service ends the program by start-up's way out.
void fill_service_hooks(void) {
  servicehooks.doexit = doexit;
}

void fillhooks(void) {
  fill_service_hooks();
}
