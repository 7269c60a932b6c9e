// The refusals by run-time mode that the SET rows share, and the sending
// of a parameter to the server for REMOTE SET.
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include <cstdio>
#include <cstring>
#include <string>

// ---- Refusals by run-time mode ----

int apcrestricted(void) { return apcactive == 2 || (apcactive == 1 && apcstatus != 2); }

int setrefused(const char *msg) {
  if (msg) conprintf("%s", msg);
  success = 0;
  return 0;
}

int setdisabled(void) { return setrefused(SET_DISABLED); }

// ---- REMOTE SET ----

int setremote(int code, const char *value) {
  char cbuf[8];
  snprintf(cbuf, sizeof cbuf, "%03d", code);
  int x = setgen('S', cbuf, value ? value : "", "");
  if (x < 0) {
    conprintf("?Too long\n");
    success = 0;
    return -9;
  }
  sstate = (char)x;
  return x;
}
