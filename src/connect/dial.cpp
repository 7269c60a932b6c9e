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

// The current modem's settings of SET MODEM NAME and SET MODEM COMMAND
// (NULL: the modem type's own applies).
char *modemdescr = nullptr;
char *dialini = nullptr, *dialmstr = nullptr, *dialmprmt = nullptr, *dialcmdfmt = nullptr;
char *dialdcon = nullptr, *mcmd_compoff = nullptr, *mcmd_econ = nullptr, *mcmd_ecoff = nullptr;
char *mcmd_hangup = nullptr, *mcmd_hwfc = nullptr, *mcmd_swfc = nullptr, *mcmd_nofc = nullptr;
char *mcmd_tone = nullptr, *mcmd_pulse = nullptr;
char *mcmd_aaon = nullptr, *mcmd_aaoff = nullptr, *mcmd_spon = nullptr, *mcmd_spoff = nullptr;
char *mcmd_vol1 = nullptr, *mcmd_vol2 = nullptr, *mcmd_vol3 = nullptr;
char *mcmd_ignoredt = nullptr, *mcmd_predial = nullptr;

// The dialing location (SET DIAL), NULL unset.
char *diallcc = nullptr, *dialareacode = nullptr, *dialintlprefix = nullptr;
char *dialldprefix = nullptr, *diallocprefix = nullptr;

// Results of the last dial and of the last number converted.
char *dialnum = nullptr;     // the last number given to DIAL or LOOKUP
int dialcount = 0;           // the number of the current or last attempt
char modemresp[200] = "";    // the last modem response line
int dialtype = -1;           // call type of the last conversion, -1 none
char *dialsfxstr = nullptr;  // the suffix it appended
char *matchpxx = nullptr;    // the PBX exchange it matched

const char *mdmcmd(int which) {
  static char *const *const user[] = {
      &dialini,  &dialcmdfmt, &dialdcon,  &mcmd_compoff, &mcmd_econ, &mcmd_ecoff, &mcmd_aaon,
      &mcmd_aaoff, &mcmd_hangup, &mcmd_hwfc, &mcmd_swfc, &mcmd_nofc, &mcmd_pulse, &mcmd_tone};
  if (which < 0 || which >= (int)(sizeof user / sizeof user[0])) return "";
  if (*user[which]) return *user[which];
  return "";  // no modem type has commands of its own in this table yet
}

const char *mdmname(void) {
  if (modemdescr && *modemdescr) return modemdescr;
  return "";  // no modem type has a record in this table yet
}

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
