// The Internet service's login.
#include "service/service.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "sys/console.h"

// The prompt of a logged-in user of the service.
char *ixsdprompt = const_cast<char *>("(\\v(dir)) IXSD>");

// The login loop is not built yet. Nobody may use the service without
// logging in, so the service refuses and ends.
void ixslogin(void) {
  if (!inserver && !sstelnet) return;
  conprintf("\r\n?Sorry, logins are not available yet\r\n");
  doexit(1, -1);
}
