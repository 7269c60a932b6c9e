// Start-up tables that are not the transfer engine's: flow control by
// connection type, and the absolute-path test.
#include "startup/tables.h"
#include "connect/connect.h"
#include "sys/line.h"

// ---- Flow control by connection type ----
int flowdefs[NCXTYPES];

void initflow(void) {
  for (int i = 0; i < NCXTYPES; i++) flowdefs[i] = FLO_NONE;
  flowdefs[CXT_MODEM] = FLO_RTSC;
  flowdefs[CXT_DECNET] = FLO_XONX;
  flowdefs[CXT_LAT] = FLO_XONX;
  if (cxtype >= 0 && cxtype < NCXTYPES) flow = flowdefs[cxtype];
}

int isabsolute(const char *path) {
  return path && (path[0] == '/' || path[0] == '~');
}
