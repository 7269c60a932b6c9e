// The Internet service's accounting: syslog.
#include "service/service.h"
#include "startup/options.h"
#include <syslog.h>

void zsyslog(void) {
  if (!xbxsyslog || xbxlogging) return;
  openlog(inserver ? "ixsd" : "xbamber", LOG_PID, LOG_DAEMON);
  xbxlogging = 1;
}
