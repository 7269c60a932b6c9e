// The current modem: making a type current (initmdm), its name, its record,
// the settings that SET MODEM and SET MODEM COMMAND change afterwards, the
// dial-modifier strings and the \v values of the modem and the dialer.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include <cstdio>
#include <cstring>

// ---- Current-modem settings ----
int &oldmdmtyp = savemdmtyp;
int usermdm = 0;
int mdmcapas = 0;
int dialec = 0, dialdc = 0;
int mdmspd = 1;
int mdmflow = FLO_AUTO;
long dialmax = 0;
int dialesc = 0;
char *modemdescr = nullptr;
// Null means no override is set, and mdmcmd then falls back to the record; an empty string is an
// override in itself and yields "".
char *dialini = nullptr, *dialmstr = nullptr, *dialmprmt = nullptr, *dialcmdfmt = nullptr,
     *dialdcon = nullptr, *mcmd_compoff = nullptr, *mcmd_econ = nullptr,
     *mcmd_ecoff = nullptr, *mcmd_hangup = nullptr, *mcmd_hwfc = nullptr,
     *mcmd_swfc = nullptr, *mcmd_nofc = nullptr, *mcmd_tone = nullptr,
     *mcmd_pulse = nullptr;

const MDMINF *mdmrecord(int type) {
  // Types count from 1 and the table from 0, so type 19 reads modemtab[18]. A type in range can
  // still give null, as 29 and 30 do, so callers must test the result.
  if (type < 1 || type > NMODEMTYPES) return nullptr;
  return modemtab[type - 1];
}

// The type that stands for the modem: mdmtyp, or the one saved before a
// network connection while that is in force.
static int curtype(void) {
  return mdmtyp < 0 ? oldmdmtyp : mdmtyp;
}

const MDMINF *curmdmrec(void) {
  return mdmrecord(curtype());
}

const char *mdmtypname(void) {
  int t = curtype();
  if (t <= 0) return "none";
  // The first visible keyword wins: type 61 has three and gives "3com-usr-megahertz-56k".
  // Reordering mdmkwtab can therefore change the name reported.
  for (int i = 0; i < nmdmkw; i++)
    if (mdmkwtab[i].kwvalue == t && mdmkwtab[i].flgs == 0) return mdmkwtab[i].kwname;
  return "none";
}

void initmdm(int type) {
  debug(F101, "initmdm type", "", type);
  mdmtyp = type;
  // Without a modem there is no record to copy. The settings of the previous type stay as they
  // were, and setflow is not called.
  if (type <= 0) return;
  // For a user-defined type, usermdm is the number of its base type: the base's record supplies
  // the values while mdmtyp keeps the type itself.
  const MDMINF *p = mdmrecord(usermdm ? usermdm : type);
  if (p) {
    dialec = (p->capbits & CKD_EC) != 0;
    dialdc = (p->capbits & CKD_DC) != 0;
    // Inverted: a record with the speed-buffering bit gives 0, one without it gives 1.
    mdmspd = (p->capbits & CKD_SB) == 0;
    mdmflow = FLO_AUTO;
    dialmax = p->max_speed;
    mdmcapas = p->capbits;
    dialesc = p->esc_char;
  } else {
    // mdmtyp is already set, so the name printed is the new type's. The numeric settings above
    // keep their earlier values.
    conprintf("WARNING: modem info for \"%s\" not filled in yet\n", mdmtypname());
  }
  struct {
    char **setting;
    const char *MDMINF::*field;
  } const copied[] = {
      {&dialini, &MDMINF::wake_str},      {&dialmstr, &MDMINF::dmode_str},
      {&dialmprmt, &MDMINF::dmode_prompt}, {&dialcmdfmt, &MDMINF::dial_str},
      {&dialdcon, &MDMINF::dc_on_str},    {&mcmd_compoff, &MDMINF::dc_off_str},
      {&mcmd_econ, &MDMINF::ec_on_str},   {&mcmd_ecoff, &MDMINF::ec_off_str},
      {&mcmd_hangup, &MDMINF::hup_str},   {&mcmd_hwfc, &MDMINF::hwfc_str},
      {&mcmd_swfc, &MDMINF::swfc_str},    {&mcmd_nofc, &MDMINF::nofc_str},
      {&mcmd_tone, &MDMINF::tone},        {&mcmd_pulse, &MDMINF::pulse},
  };
  if (usermdm && p) {
    // The user-defined type starts from its base type's commands, which
    // are now settings of its own.
    for (const auto &c : copied) {
      const char *v = p->*(c.field);
      // mdmcmd falls back to the current type's record, not the base's, so a field the base lacks
      // is stored as "" to keep that fallback from being used.
      makestr(c.setting, v ? v : "");
    }
    makestr(&modemdescr, "This space available (use SET MODEM NAME)");
  } else {
    for (const auto &c : copied) makestr(c.setting, nullptr);
    makestr(&modemdescr, nullptr);
  }
  if (autoflow) setflow();
}

// ---- Dial modifiers ----

const char *dialmodstr(int code) {
  int t = curtype();
  // Decided by type number alone, before the record is looked up; 19 is the USR record.
  if (code == dm_sp) return t == 19 ? "/" : "";
  const MDMINF *p = mdmrecord(t);
  if (t <= 0 || !p || !(p->capbits & CKD_AT)) return "";
  switch (code) {
    case dm_lp: return ",";
    case dm_pd: return "P";
    case dm_td: return "T";
    case dm_wa: return "@";
    case dm_wd: return "W";
    case dm_rc: return ";";
  }
  return "";
}

// ---- \v values ----

const char *mdmname(void) {
  if (modemdescr) return modemdescr;
  const MDMINF *p = curmdmrec();
  return p && p->name ? p->name : "";
}

const char *mdmcmd(int which) {
  static const struct {
    char **user;
    const char *MDMINF::*field;
  } cmds[] = {
      {&dialini, &MDMINF::wake_str},     {&dialcmdfmt, &MDMINF::dial_str},
      {&dialdcon, &MDMINF::dc_on_str},   {&mcmd_compoff, &MDMINF::dc_off_str},
      {&mcmd_econ, &MDMINF::ec_on_str},  {&mcmd_ecoff, &MDMINF::ec_off_str},
      {&mcmd_aaon, &MDMINF::aa_on_str},  {&mcmd_aaoff, &MDMINF::aa_off_str},
      {&mcmd_hangup, &MDMINF::hup_str},  {&mcmd_hwfc, &MDMINF::hwfc_str},
      {&mcmd_swfc, &MDMINF::swfc_str},   {&mcmd_nofc, &MDMINF::nofc_str},
      {&mcmd_pulse, &MDMINF::pulse},     {&mcmd_tone, &MDMINF::tone},
  };
  // The argument is a position in cmds, so the order of its rows must match the codes callers
  // pass.
  if (which < 0 || which >= (int)(sizeof cmds / sizeof cmds[0])) return "";
  if (*cmds[which].user) return *cmds[which].user;
  const MDMINF *p = curmdmrec();
  const char *s = p ? p->*(cmds[which].field) : nullptr;
  return s ? s : "";
}
