// Start-up fills the low floors' tables of upward calls, one function a
// table, all run by fillhooks().
#include "startup/hooks.h"

void fillhooks(void) {
}
