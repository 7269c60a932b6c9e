// Debug log (grown by the process-frame work).
#include "sys/debuglog.h"

int deblog = 0;

int dodebug(int, const char *, const char *, long) { return 0; }
