// The dialer, modem types and phone-number conversion.
#include "connect/connect.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/line.h"

int dialconnect = 0, dialcon_quiet = 0, dialstatus = -1;
int userdefmdm = 1;
char *dialdir[MAXDDIR];
int ndialdir = 0;

// Modem types known so far: none, and the user-defined type.
kwentry mdmkwtab[] = {
  {"none", 0, 0},
  {"user-defined", 1, 0},
};
int nmdmkw = (int)(sizeof(mdmkwtab) / sizeof(mdmkwtab[0]));

// Dialing is not built yet: the command is refused.
int dodial(int) {
  conprintf("?Sorry, dialing is not available yet\n");
  success = 0;
  return -9;
}

// Without a dialing directory a number is dialed as it stands.
char *dialcvtnum(const char *number) {
  static char buf[128];
  strcopyn(buf, number ? number : "", (int)sizeof(buf));
  return buf;
}

void dialenv(void) {}

const char *dialmodstr(int) {
  return "";
}

void initmdm(int type) {
  mdmtyp = type;
}

// No modem type has a hang-up command yet: nothing to do.
int mdmhup(void) {
  return 0;
}

const char *mdmtypname(void) {
  if (mdmtyp <= 0) return "none";
  for (int i = 0; i < nmdmkw; i++)
    if (mdmkwtab[i].kwvalue == mdmtyp) return mdmkwtab[i].kwname;
  return "unknown";
}
