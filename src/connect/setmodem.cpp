// SET MODEM, SET DIAL and SHOW MODEM.
//
// Every handler reads all of its fields and confirms the end of the command
// before it stores anything, so a bad field leaves the settings as they were.
#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "connect/hooks.h"
#include "lib/kwentry.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---- Settings of SET MODEM and SET DIAL ----
int dialhangup = 1;
int dialdisplay = 0;
// Stored together with mdmwaitd by setdtmo, after the whole SET DIAL TIMEOUT command has been
// confirmed.
int dialtimeout = 0;
int mdmwaitd = 10;
int dialpacing = -1;
// Uses the values of hupmethtab: 1 hangs up with a modem command, 0 with the RS-232 signal. A
// negative escape character also forces it to 0.
int dialmhu = 1;
int mdmspk = 1;
// Uses the values of voltab: 1 low, 2 medium, 3 high.
int mdmvol = 2;
int mdmspoof = 0;
int dialignoredt = 0;
int dialconfirm = 0, dialsort = 1, dialforceld = 0, dialtest = 0;
// dialconnect holds a dconntab value, so it starts as "auto". setdconn writes both variables
// together, and OFF puts dialcon_quiet back to 0.
int dialconnect = 2, dialcon_quiet = 0;
int dialcvtdir = 2;
// 6 is the restrictab value for "none", so no restriction is in force at the start.
int dialrestrict = 6;
int dialretries = -1, dialinterval = 10;
char *dialmacro = nullptr;
// A null pointer means that the user gave no command. SHOW MODEM then prints the string of the
// modem's record and marks the row with a star.
char *mcmd_aaon = nullptr, *mcmd_aaoff = nullptr, *mcmd_spon = nullptr, *mcmd_spoff = nullptr,
     *mcmd_vol1 = nullptr, *mcmd_vol2 = nullptr, *mcmd_vol3 = nullptr,
     *mcmd_ignoredt = nullptr, *mcmd_predial = nullptr;

// Works on real arrays only; given a pointer it would compute a wrong count. The cast matches the
// int counts that the parser calls here take.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// ---- Keyword tables ----
// SET MODEM COMMAND.
enum {
  // cmkey hands these codes back as its result, and the callers treat a negative result as a
  // failure, so each code must be zero or more. The numbers need not be consecutive.
  MCMD_DC = 0, MCMD_EC = 1, MCMD_HUP = 2, MCMD_HWFC = 3, MCMD_INI = 4, MCMD_NOFC = 5,
  MCMD_SWFC = 7, MCMD_TONE = 8, MCMD_PULSE = 9, MCMD_AA = 10, MCMD_DMODE = 12,
  MCMD_DPRMT = 13, MCMD_SPK = 14, MCMD_VOL = 15, MCMD_IGNDT = 16, MCMD_PREDIAL = 17
};
static const kwentry mdmcmdtab[] = {
    {"autoanswer", MCMD_AA, 0},        {"compression", MCMD_DC, 0},
    {"dial-mode-prompt", MCMD_DPRMT, 0}, {"dial-mode-string", MCMD_DMODE, 0},
    {"error-correction", MCMD_EC, 0},  {"hangup-command", MCMD_HUP, 0},
    {"hardware-flow", MCMD_HWFC, 0},   {"ignore-dialtone", MCMD_IGNDT, 0},
    {"init-string", MCMD_INI, 0},      {"no-flow-control", MCMD_NOFC, 0},
    {"predial-init", MCMD_PREDIAL, 0}, {"pulse", MCMD_PULSE, 0},
    {"software-flow", MCMD_SWFC, 0},   {"speaker", MCMD_SPK, 0},
    {"tone", MCMD_TONE, 0},            {"volume", MCMD_VOL, 0},
};

// The values go straight into dialmhu. "v24-signal" is a hidden synonym that stores the same 0 as
// "rs232-signal".
static const kwentry hupmethtab[] = {
    {"modem-command", 1, 0}, {"rs232-signal", 0, 0}, {"v24-signal", 0, KW_INVISIBLE}};
static const kwentry voltab[] = {{"high", 3, 0}, {"low", 1, 0}, {"medium", 2, 0}};
static const kwentry mdmflowtab[] = {
    {"auto", FLO_AUTO, 0}, {"none", FLO_NONE, 0}, {"rts/cts", FLO_RTSC, 0}, {"xon/xoff", FLO_XONX, 0}};
// 9 is a marker for "auto" and never reaches dialmeth; setdmeth turns it into dialmauto = 1 with
// dialmeth = 0. The other values are stored as they stand.
static const kwentry dialmethtab[] = {
    {"auto", 9, 0}, {"default", 0, 0}, {"pulse", 3, 0}, {"tone", 2, 0}};
static const kwentry restrictab[] = {
    {"international", 5, 0}, {"local", 2, 0}, {"long-distance", 4, 0}, {"none", 6, 0}};
static const kwentry cvtdirtab[] = {{"ask", 2, 0}, {"off", 0, 0}, {"on", 1, 0}};
static const kwentry dconntab[] = {{"auto", 2, 0}, {"off", 0, 0}, {"on", 1, 0}};
static const kwentry quiettab[] = {{"quiet", 1, 0}, {"verbose", 0, 0}};

// SET DIAL.
enum {
  // These codes share one number space with the XYDM_ codes below, because setmdmtab mixes both
  // kinds and setmodem dispatches on the bare number. A new code must be unused in both enums.
  XYDHUP = 0, XYDINI = 1, XYDKSP = 2, XYDTMO = 3, XYDDPY = 4, XYDSPD = 5, XYDMNP = 6,
  XYDECC = 7, XYDDCO = 8, XYDDIR = 10, XYDDIA = 11, XYDMHU = 12, XYDNPR = 13, XYDSTR = 14,
  XYDFC = 15, XYDMTH = 16, XYDESC = 17, XYDINT = 21, XYDRTM = 22, XYDLAC = 24, XYDCNF = 26,
  XYDCVT = 27, XYDIXP = 28, XYDIXS = 29, XYDLCC = 30, XYDLDP = 31, XYDLDS = 32, XYDPXX = 33,
  XYDPXI = 34, XYDPXO = 35, XYDSFX = 36, XYDSRT = 37, XYDTFC = 38, XYDTFP = 39, XYDCON = 41,
  XYDRSTR = 42, XYDLLP = 44, XYDLLS = 45, XYDLCP = 46, XYDFLD = 47, XYDIDT = 50,
  XYDPAC = 51, XYDMAC = 52, XYDPUCC = 53, XYDTOCC = 54, XYDTEST = 55
};
// SET MODEM: its own options; the others are SET DIAL's and go to setdialprm.
enum {
  // These numbers fall in the gaps of the enum above. Reusing an XYD number here would make
  // setmodem take the SET DIAL option for one of its own.
  XYDM_MAXSPEED = 18, XYDM_CAPAS = 19, XYDM_TYPE = 20, XYDM_NAME = 23, XYDM_CARRIER = 25,
  XYDM_SPEAKER = 48, XYDM_VOLUME = 49
};
// Entries with an XYD code need no case in setmodem, whose default branch hands them to
// setdialprm. XYDMHU is the exception, since setmodem handles it itself.
static const kwentry setmdmtab[] = {
    {"capabilities", XYDM_CAPAS, 0}, {"carrier-watch", XYDM_CARRIER, 0}, {"command", XYDSTR, 0},
    {"compression", XYDDCO, KW_INVISIBLE}, {"data-compression", XYDDCO, 0},
    {"dial-command", XYDDIA, 0}, {"error-correction", XYDECC, 0}, {"escape-character", XYDESC, 0},
    {"flow-control", XYDFC, 0}, {"hangup-method", XYDMHU, 0}, {"xamber-spoof", XYDKSP, 0},
    {"maximum-speed", XYDM_MAXSPEED, 0}, {"name", XYDM_NAME, 0}, {"speaker", XYDM_SPEAKER, 0},
    {"speed-matching", XYDSPD, 0}, {"type", XYDM_TYPE, 0}, {"volume", XYDM_VOLUME, 0},
};

// Several names may share a code, so old or alternative spellings reach the same case. "in" and
// "m" would each fit several keywords; their KW_ABBREV entries carry the codes of init-string and
// method.
static const kwentry dialtab[] = {
    {"area-code", XYDLAC, 0},
    {"compression", XYDDCO, KW_INVISIBLE},
    {"confirmation", XYDCNF, 0},
    {"connect", XYDCON, 0},
    {"convert-directory", XYDCVT, 0},
    {"country-code", XYDLCC, 0},
    {"dial-command", XYDDIA, KW_INVISIBLE},
    {"directory", XYDDIR, 0},
    {"display", XYDDPY, 0},
    {"error-correction", XYDECC, KW_INVISIBLE},
    {"escape-character", XYDESC, KW_INVISIBLE},
    {"flow-control", XYDFC, KW_INVISIBLE},
    {"force-long-distance", XYDFLD, 0},
    {"hangup", XYDHUP, 0},
    {"ignore-dialtone", XYDIDT, 0},
    {"in", XYDINI, KW_INVISIBLE | KW_ABBREV},
    {"init-string", XYDINI, KW_INVISIBLE},
    {"interval", XYDINT, 0},
    {"intl-prefix", XYDIXP, 0},
    {"intl-suffix", XYDIXS, 0},
    {"lc-area-codes", XYDLCP, 0},
    {"lc-prefix", XYDLLP, 0},
    {"lc-suffix", XYDLLS, 0},
    {"ld-prefix", XYDLDP, 0},
    {"ld-suffix", XYDLDS, 0},
    {"local-area-code", XYDLAC, KW_INVISIBLE},
    {"local-prefix", XYDLLP, KW_INVISIBLE},
    {"local-suffix", XYDLLS, KW_INVISIBLE},
    {"m", XYDMTH, KW_INVISIBLE | KW_ABBREV},
    {"macro", XYDMAC, 0},
    {"me", XYDMTH, KW_INVISIBLE | KW_ABBREV},
    {"method", XYDMTH, 0},
    {"mnp-enable", XYDMNP, KW_INVISIBLE},
    {"modem-hangup", XYDMHU, KW_INVISIBLE},
    {"pacing", XYDPAC, 0},
    {"pbx-exchange", XYDPXX, 0},
    {"pbx-inside-prefix", XYDPXI, 0},
    {"pbx-outside-prefix", XYDPXO, 0},
    {"prefix", XYDNPR, 0},
    {"pulse-countries", XYDPUCC, 0},
    {"restrict", XYDRSTR, 0},
    {"retries", XYDRTM, 0},
    {"sort", XYDSRT, 0},
    {"speed-matching", XYDSPD, KW_INVISIBLE},
    {"string", XYDSTR, KW_INVISIBLE},
    {"suffix", XYDSFX, 0},
    {"test", XYDTEST, 0},
    {"tf-area-code", XYDTFC, KW_INVISIBLE},
    {"tf-prefix", XYDTFP, KW_INVISIBLE},
    {"timeout", XYDTMO, 0},
    {"toll-free-area-code", XYDTFC, 0},
    {"toll-free-prefix", XYDTFP, 0},
    {"tone-countries", XYDTOCC, 0},
    {"xamber-spoof", XYDKSP, KW_INVISIBLE},
};
// Adding or dropping a keyword stops the build until the count here is changed as well.
static_assert(NKW(dialtab) == 54, "SET DIAL has 54 keywords");
static_assert(NKW(setmdmtab) == 17 && NKW(mdmcmdtab) == 16, "SET MODEM tables");

// ---- Small helpers ----

static int done(void) {
  // The handlers end with this on success: the positive result tells the caller that the setting
  // was stored, as the country-code case of setdialprm tests, and success records the outcome for
  // the command language.
  success = 1;
  return 1;
}

int dialstr(char **p, const char *prompt) {
  // The text field takes the rest of the command, so no cmcfm call follows. An empty text is
  // passed on as "" and not as null, which is where this differs from dialtext.
  char *s = nullptr;
  int x = cmtxt(prompt, "", &s, xbzzeval);
  if (x < 0) return x;
  makestr(p, unbrace(s ? s : const_cast<char *>("")));
  return done();
}

// A text setting where an empty text means unset.
static int dialtext(char **p, const char *help) {
  char *s = nullptr;
  int x = cmtxt(help, "", &s, xbzzeval);
  if (x < 0) return x;
  s = unbrace(s ? s : const_cast<char *>(""));
  // Null is what the rest of the code tests for "unset"; ccdefaults, for example, fills in
  // dialldprefix only while it is null.
  makestr(p, *s ? s : nullptr);
  return done();
}

// An on/off setting.
static int dialonoff(int *p) {
  // setonoff gets the address of the setting and does the reading and storing itself; what is left
  // here is to pass on a failure or report success.
  int x = setonoff(p);
  if (x < 0) return x;
  return done();
}

// A keyword of tab into *p (default dflt), then confirmation.
static int dialkw(const kwentry *tab, int n, const char *help, const char *dflt, int *p) {
  // The value waits in y until cmcfm accepts the end of the command, so trailing junk leaves *p
  // unchanged.
  int y = cmkey(tab, n, help, dflt, xbzzeval);
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  *p = y;
  return done();
}

// A number with a default and a maximum into *p.
static int dialnumber(const char *help, const char *dflt, int max, int *p) {
  int n = 0;
  // The result of cmnum is not tested here. It goes to setnum even when negative, because setnum
  // deals with the parse result, the limit and the storing in one step.
  int x = cmnum(help, dflt, 10, &n, xbzzeval);
  x = setnum(p, n, x, max);
  if (x < 0) return x;
  return done();
}

// Up to max fields, the first with help1 and the others with help2, then
// the old list (list, *count) is replaced by them.
static int diallist(char **list, int *count, int max, const char *help1, const char *help2) {
  // Each field is copied into a string of its own, since the next cmfld call may reuse the
  // parser's buffer. The old list also stays intact until the command is confirmed.
  std::vector<std::string> items;
  // The limit keeps the later writes inside the caller's array, so max must not exceed the number
  // of slots in list.
  while ((int)items.size() < max) {
    char *s = nullptr;
    int x = cmfld(items.empty() ? help1 : help2, "", &s, xbzzeval);
    // -3 means that no further field was given, which ends the list normally. If it comes on the
    // first field, the command empties the list.
    if (x == -3) break;
    if (x < 0) return x;
    if (s && *s) items.push_back(s);
    // The field just read ended the command. Another cmfld call would ask for input that the user
    // has already finished giving.
    if (cmflgs == 1) break;
  }
  int x = cmcfm();
  if (x < 0) return x;
  // Old entries are released before the new ones go in, so a shorter list leaves no stale tail.
  // With three old and two new entries, slots 0 and 1 are refilled, slot 2 stays null and *count
  // ends at 2.
  for (int i = 0; i < *count; i++) makestr(&list[i], nullptr);
  *count = 0;
  for (const auto &it : items) makestr(&list[(*count)++], it.c_str());
  return done();
}

// A text that must be all digits, as a location code: empty clears it.
// Refused: the message, the hint for what the text began with, the
// setting cleared, -9.
static int dialcode(char **p, const char *help, const char *what, int plus) {
  char *s = nullptr;
  int x = cmtxt(help, "", &s, xbzzeval);
  if (x < 0) return x;
  s = unbrace(s ? s : const_cast<char *>(""));
  // The empty text is let through here because it is the way to clear the setting.
  if (*s && !alldigits(s)) {
    conprintf("?Sorry, %s must be numeric\n", what);
    // plus is 1 for a country code and 0 for an area code, and it selects which hints apply.
    // Entering "(212)" as area code gives the parentheses hint, and "+49" as country code gives
    // the plus-sign hint.
    if (plus && *s == '+') conprintf("(please omit the plus sign)\n");
    else if (!plus && *s == '(') conprintf("(please omit the parentheses)\n");
    else if (!plus && *s == '/') conprintf("(no slashes, please)\n");
    // A refusal drops the old value too: with area code 212 in force, a mistyped "(212)" leaves no
    // area code at all.
    makestr(p, nullptr);
    success = 0;
    return -9;
  }
  makestr(p, *s ? s : nullptr);
  return done();
}

// The defaults that a country code brings for the settings still unset.
static void ccdefaults(void) {
  // Clearing the country code also counts as success in dialcode, so this can be called with
  // nothing set; strcmp below needs a real string.
  if (!diallcc) return;
  if (!strcmp(diallcc, "1")) {
    // Only null settings are filled, so a user's own prefix survives. Defaults stored earlier
    // count as set too: after country code 1, a change to 49 keeps "1" and "011" instead of taking
    // "0" and "00".
    if (!dialldprefix) makestr(&dialldprefix, "1");
    if (!dialintlprefix) makestr(&dialintlprefix, "011");
    // The list is filled only when it is empty, so the index runs from 0 to 3 and dialtfac needs
    // at least four slots.
    if (ndialtfac == 0) {
      static const char *const tf[] = {"800", "888", "877", "866"};
      for (const char *t : tf) makestr(&dialtfac[ndialtfac++], t);
    }
    if (!dialtfprefix) makestr(&dialtfprefix, "1");
  } else {
    if (!dialldprefix) makestr(&dialldprefix, "0");
    if (!dialintlprefix) makestr(&dialintlprefix, "00");
  }
  // Tested apart from the branches above, as it applies in addition to the "0" and "00" defaults.
  // Another country code does not switch dialforceld off again.
  if (!strcmp(diallcc, "33")) dialforceld = 1;
}

// SET DIAL PBX-INSIDE-PREFIX: read as typed; a backslash expression is
// evaluated now, unless it is a function or the matched exchange, which are
// evaluated at each conversion.
static int setpxi(void) {
  char *s = nullptr;
  // The null evaluator makes cmtxt return the text unexpanded. With xbzzeval, as elsewhere, the
  // backslash expressions meant for later would already have been replaced.
  int x = cmtxt("Internal-call prefix of PBX you are calling from", "", &s, nullptr);
  if (x < 0) return x;
  std::string v = unbrace(s ? s : const_cast<char *>(""));
  if (!v.empty() && v[0] == '\\') {
    // A text starting with \f, or with the six characters \v(d$p, is stored as typed. Expanding it
    // now would freeze one result for all later calls.
    bool later = (v.size() > 1 && (v[1] == 'f' || v[1] == 'F')) ||
                 !strncmpc(v.c_str(), "\\v(d$p", 6, 0);
    if (!later) {
      char buf[1024];
      char *p = buf;
      // One byte is held back for the terminator, so an expansion has at most 1023 characters.
      // expand takes the addresses of p and room because it updates both as it writes.
      int room = (int)sizeof buf - 1;
      buf[0] = '\0';
      // If the expansion fails, v keeps the text as typed and that is stored.
      if (cmdparsehooks.expand(v.c_str(), &p, &room) >= 0) v = buf;
    }
  }
  makestr(&dialpxi, v.empty() ? nullptr : v.c_str());
  return done();
}

// SET DIAL CONNECT {AUTO, OFF, ON} [{QUIET, VERBOSE}].
static int setdconn(void) {
  int y = cmkey(dconntab, NKW(dconntab), "", "auto", xbzzeval);
  if (y < 0) return y;
  // After OFF there is no second keyword to read, so q stays 0 and the quiet setting returns to
  // verbose.
  int q = 0;
  if (y != 0) {
    q = cmkey(quiettab, NKW(quiettab), "", "verbose", xbzzeval);
    if (q < 0) return q;
  }
  int x = cmcfm();
  if (x < 0) return x;
  dialconnect = y;
  dialcon_quiet = q;
  return done();
}

// SET DIAL TIMEOUT seconds [differential].
static int setdtmo(void) {
  // Both numbers are read into locals. "SET DIAL TIMEOUT 60" leaves the differential at its
  // default, so 60 and 10 are stored together.
  int t = 0, d = 10;
  int x = cmnum("Seconds to wait for call completion", "0", 10, &t, xbzzeval);
  // setnum is called here only for a failed read, to turn the parse result into the return value.
  // Its target is the local, so dialtimeout is not touched.
  if (x < 0) return setnum(&t, t, x, -1);
  x = cmnum("Xamber/modem timeout differential", "10", 10, &d, xbzzeval);
  if (x < 0) return setnum(&d, d, x, -1);
  x = cmcfm();
  if (x < 0) return x;
  dialtimeout = t;
  mdmwaitd = d;
  return done();
}

// SET DIAL METHOD.
static int setdmeth(void) {
  int y = cmkey(dialmethtab, NKW(dialmethtab), "", "default", xbzzeval);
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  // "auto" gives dialmauto 1 and dialmeth 0, "tone" gives 0 and 2, and "default" gives 0 and 0.
  // Both must be written each time, or an earlier choice would linger beside the new one.
  if (y == 9) {
    dialmauto = 1;
    dialmeth = 0;
  } else {
    dialmauto = 0;
    dialmeth = y;
  }
  return done();
}

// SET MODEM DIAL-COMMAND: a format that holds "%s"; empty returns to the
// record's command.
static int setdialcmd(void) {
  char *s = nullptr;
  int x = cmtxt("Dialing command for modem,\n include \"%s\" to stand for phone number,\n"
                " for example, \"set dial dial-command ATDT%s\\13\"",
                "", &s, xbzzeval);
  if (x < 0) return x;
  s = unbrace(s ? s : const_cast<char *>(""));
  // The phone number takes the place of "%s", so a non-empty command without it is refused and the
  // old one kept.
  if (*s && !strstr(s, "%s")) {
    // The percent sign is passed as an argument so that the message shows a literal %s.
    conprintf("?Dial-command must contain \"%cs\" for phone number.\n", '%');
    success = 0;
    return -9;
  }
  // Null lets the record's dial_str take over again, as the Dial-command row of SHOW MODEM shows.
  makestr(&dialcmdfmt, *s ? s : nullptr);
  return done();
}

// SET MODEM COMMAND.
static int setmdmcmd(void) {
  // The keyword selects the variable, and for some keywords a second one (on/off or a volume)
  // narrows the choice. dialstr then reads the text and stores it.
  int y = cmkey(mdmcmdtab, NKW(mdmcmdtab), "", "", xbzzeval);
  if (y < 0) return y;
  switch (y) {
    case MCMD_DC:
    case MCMD_EC:
    case MCMD_AA: {
      int on = cmkey(onofftab, NONOFF, "", "on", xbzzeval);
      if (on < 0) return on;
      const char *what = y == MCMD_DC ? "compression" : y == MCMD_EC ? "error-correction" : "autoanswer";
      char help[64];
      // The longest result, "Modem's command to disable error-correction", has 43 characters and
      // fits the buffer.
      snprintf(help, sizeof help, "Modem's command to %sable %s", on ? "en" : "dis", what);
      // Six targets from two keywords: COMPRESSION OFF selects mcmd_compoff, for example, and
      // ERROR-CORRECTION ON selects mcmd_econ.
      char **p = y == MCMD_DC ? (on ? &dialdcon : &mcmd_compoff)
               : y == MCMD_EC ? (on ? &mcmd_econ : &mcmd_ecoff)
                              : (on ? &mcmd_aaon : &mcmd_aaoff);
      return dialstr(p, help);
    }
    case MCMD_SPK: {
      int on = cmkey(onofftab, NONOFF, "", "on", xbzzeval);
      if (on < 0) return on;
      return on ? dialstr(&mcmd_spon, "Command to turn modem speaker on")
                : dialstr(&mcmd_spoff, "Command to turn modem speaker off");
    }
    case MCMD_VOL: {
      int v = cmkey(voltab, NKW(voltab), "", "medium", xbzzeval);
      if (v < 0) return v;
      if (v == 1) return dialstr(&mcmd_vol1, "Command for low modem speaker volume");
      if (v == 2) return dialstr(&mcmd_vol2, "Command for medium modem speaker volume");
      return dialstr(&mcmd_vol3, "Command for high modem speaker volume");
    }
    case MCMD_HUP: return dialstr(&mcmd_hangup, "Modem's hangup command");
    case MCMD_HWFC: return dialstr(&mcmd_hwfc, "Modem's command to enable hardware flow control");
    case MCMD_INI: return dialstr(&dialini, "Modem's initialization string");
    case MCMD_NOFC: return dialstr(&mcmd_nofc, "Modem's command to disable local flow control");
    case MCMD_SWFC:
      return dialstr(&mcmd_swfc, "Modem's command to enable local software flow control");
    case MCMD_TONE: return dialstr(&mcmd_tone, "Command to configure modem for tone dialing");
    case MCMD_PULSE: return dialstr(&mcmd_pulse, "Command to configure modem for pulse dialing");
    case MCMD_DMODE: return dialstr(&dialmstr, "Command to enter dial mode");
    case MCMD_DPRMT: return dialstr(&dialmprmt, "Modem response upon entering dial mode");
    case MCMD_IGNDT: return dialstr(&mcmd_ignoredt, "Command to tell modem to ignore dialtone");
    case MCMD_PREDIAL:
      return dialstr(&mcmd_predial, "Command to send to modem just prior to dialing");
  }
  // Each code of mdmcmdtab has a case above, so this is reached only if the table gains an entry
  // without one.
  return -2;
}

// ---- SET DIAL ----

int setdialprm(int x) {
  // A negative x asks for the keyword to be read here. setmodem instead passes a code it has
  // already parsed, and then only the value is left to read.
  if (x < 0) {
    x = cmkey(dialtab, NKW(dialtab), "", "", xbzzeval);
    if (x < 0) return x;
  }
  switch (x) {
    case XYDHUP: return dialonoff(&dialhangup);
    case XYDINI: return dialstr(&dialini, "Modem initialization string");
    case XYDKSP: return dialonoff(&mdmspoof);
    case XYDTMO: return setdtmo();
    case XYDDPY: return dialonoff(&dialdisplay);
    case XYDSPD: return dialonoff(&mdmspd);
    case XYDMNP:
    case XYDECC: {
      int y = setonoff(&dialec);
      if (y < 0) return y;
      // Compression depends on error correction, so switching the latter off takes dialdc with it.
      // The compression case below does the reverse: from both off, DATA-COMPRESSION ON leaves
      // both at 1.
      if (!dialec) dialdc = 0;
      return done();
    }
    case XYDDCO: {
      int y = setonoff(&dialdc);
      if (y < 0) return y;
      if (dialdc) dialec = 1;
      return done();
    }
    case XYDDIR: {
      int y = connecthooks.readdirlist(0);
      // The hook's own result is returned unchanged, so success has to be set here; zero does not
      // count as success.
      if (y > 0) success = 1;
      return y;
    }
    case XYDDIA: return setdialcmd();
    case XYDMHU: return dialonoff(&dialmhu);
    case XYDNPR: return dialtext(&dialprefix, "Telephone number prefix");
    case XYDSTR: return setmdmcmd();
    case XYDFC: return dialkw(mdmflowtab, NKW(mdmflowtab), "", "auto", &mdmflow);
    case XYDMTH: return setdmeth();
    case XYDESC: {
      int n = 0;
      int y = cmnum("ASCII value of character to escape back to modem", "43", 10, &n, xbzzeval);
      y = setnum(&dialesc, n, y, 128);
      if (y < 0) return y;
      // With no usable escape character the modem cannot be brought back to command mode to
      // receive a hangup command, so the RS-232 signal is chosen instead.
      if (dialesc < 0) dialmhu = 0;
      return done();
    }
    case XYDINT:
      return dialnumber("Seconds to wait between redial attempts", "30", 128, &dialinterval);
    case XYDRTM:
      return dialnumber("Number of times to try dialing a number", "1", 16383, &dialretries);
    case XYDLAC: return dialcode(&dialareacode, "Area code you are calling from", "area code", 0);
    case XYDCNF: return dialonoff(&dialconfirm);
    case XYDCVT: return dialkw(cvtdirtab, NKW(cvtdirtab), "", "ask", &dialcvtdir);
    case XYDIXP: return dialtext(&dialintlprefix, "International dialing prefix");
    case XYDIXS: return dialtext(&dialintlsuffix, "International dialing suffix");
    case XYDLCC: {
      int y = dialcode(&diallcc, "Country code you are calling from", "country code", 1);
      // The defaults are filled in only after an accepted entry; a refused code returns -9 and
      // changes none of them.
      if (y > 0) ccdefaults();
      return y;
    }
    case XYDLDP: return dialtext(&dialldprefix, "Long-distance dialing prefix");
    case XYDLDS: return dialtext(&dialldsuffix, "Long-distance dialing suffix");
    case XYDPXX:
      return diallist(dialpxx, &ndialpxx, MAXPBXX, "Exchange(s) of PBX you are calling from",
                      "Another PBX exchange");
    case XYDPXI: return setpxi();
    case XYDPXO: return dialtext(&dialpxo, "Outside-line prefix of PBX you are calling from");
    case XYDSFX: return dialtext(&dialsuffix, " Telephone number suffix for dialing");
    case XYDSRT: return dialonoff(&dialsort);
    case XYDTFC:
      return diallist(dialtfac, &ndialtfac, MAXTFAC,
                      "Toll-free area code(s) in the country you are calling from",
                      "Another toll-free area code");
    case XYDTFP: return dialtext(&dialtfprefix, " Long-distance prefix for toll-free dialing");
    case XYDCON: return setdconn();
    case XYDRSTR: return dialkw(restrictab, NKW(restrictab), "", "none", &dialrestrict);
    case XYDLLP: return dialtext(&diallocprefix, "Local dialing prefix");
    case XYDLLS: return dialtext(&diallocsuffix, "Local dialing suffix");
    case XYDLCP: {
      const char *h = "Area code to which calls from your area are local";
      return diallist(diallcac, &ndiallcac, MAXLCAC, h, h);
    }
    case XYDFLD: return dialonoff(&dialforceld);
    case XYDIDT: return dialonoff(&dialignoredt);
    case XYDPAC:
      return dialnumber("Milliseconds to pause between each character sent to dialer", "", 9999,
                        &dialpacing);
    case XYDMAC: {
      char *s = nullptr;
      int y = cmfld("Name of macro to execute just prior to dialing", "", &s, xbzzeval);
      // -3 means that no name was given, which is allowed and removes the macro. Other negative
      // results are real failures.
      if (y < 0 && y != -3) return y;
      // The name is copied before cmcfm runs, because s belongs to the parser and may not outlast
      // the next call.
      std::string name = (y == -3 || !s) ? "" : s;
      y = cmcfm();
      if (y < 0) return y;
      makestr(&dialmacro, name.empty() ? nullptr : name.c_str());
      return done();
    }
    case XYDPUCC:
      return diallist(dialpulsecc, &ndialpulsecc, MAXDCC, "Country code where Pulse dialing is required",
                      "Another country code");
    case XYDTOCC:
      return diallist(dialtonecc, &ndialtonecc, MAXDCC, "Country code where Tone dialing is available",
                      "Another country code");
    case XYDTEST: return dialonoff(&dialtest);
  }
  // All codes of dialtab have a case above, so only a code passed in by a caller can get here.
  conprintf("?Unexpected SET DIAL parameter\n");
  success = 0;
  return -9;
}

// ---- SET MODEM ----

int setmodem(void) {
  // Three alternatives are chained for the same field: an option keyword, then a modem type name,
  // then any word at all. This is why a type can be given with or without the keyword TYPE.
  fdb kw, ty, fl;
  cmfdbinit(&kw, CMKEY, "Modem parameter", "", "", NKW(setmdmtab), 0, xbzzeval, setmdmtab, &ty);
  cmfdbinit(&ty, CMKEY, "", "", "", nmdmkw, 0, xbzzeval, mdmkwtab, &fl);
  cmfdbinit(&fl, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  int x = cmfdb(&kw);
  if (x < 0) return x;
  // The address in fdbhit tells which alternative matched. The catch-all field exists so that an
  // unknown word gets this message.
  if (cmresult.fdbhit == &fl) {
    conprintf("?No keywords match: \"%s\"\n", cmresult.strresult ? cmresult.strresult : "");
    return -9;
  }
  if (cmresult.fdbhit == &ty) {
    // Copied out first, because cmcfm may overwrite the shared cmresult.
    int type = cmresult.nresult;
    if ((x = cmcfm()) < 0) return x;
    // This short form offers no base type, so a base left from an earlier command is reset, and
    // that happens before initmdm runs.
    usermdm = 0;
    initmdm(type);
    return done();
  }
  switch (cmresult.nresult) {
    case XYDM_TYPE: {
      int type = cmkey(mdmkwtab, nmdmkw, "modem type", "none", xbzzeval);
      if (type < 0) return type;
      int base = 0;
      // Only the user-defined type asks for a second name, the type it is based on. For other
      // types usermdm becomes 0.
      if (type == userdefmdm) {
        base = cmkey(mdmkwtab, nmdmkw, "based on existing modem type", "unknown", xbzzeval);
        if (base < 0) return base;
      }
      if ((x = cmcfm()) < 0) return x;
      usermdm = type == userdefmdm ? base : 0;
      initmdm(type);
      return done();
    }
    case XYDMHU:
      // SET DIAL MODEM-HANGUP shares this code and variable but takes on or off. Here the same 1
      // and 0 are chosen by method name, so this case must not fall through to setdialprm.
      return dialkw(hupmethtab, NKW(hupmethtab), "how to hang up modem", "modem-command", &dialmhu);
    case XYDM_MAXSPEED: {
      // Without a speed table there is nothing to match, so the field fails with -2 like any other
      // bad keyword.
      int y = speedtab ? cmkey(speedtab, nspeedkw, "Maximum interface speed", "", xbzzeval) : -2;
      if (y == -3) {
        conprintf("?value required\n");
        return -9;
      }
      if (y < 0) return y;
      if ((x = cmcfm()) < 0) return x;
      // Speed keywords carry a tenth of the speed: 960 becomes 9600. 75 does not divide evenly and
      // is stored as 7, which would come out as 70, hence the special case.
      dialmax = y == 7 ? 75 : (long)y * 10;
      return done();
    }
    case XYDM_CAPAS: {
      // Capabilities are collected as bits, so their order and repeats do not matter. With none
      // named the result is 0, which SHOW MODEM takes as "use the record's capabilities".
      int bits = 0;
      for (;;) {
        int y = cmkey(mdmcaptab, nmdmcaptab, "capability of modem", "", xbzzeval);
        if (y == -3) break;
        if (y < 0) return y;
        bits |= y;
        if (cmflgs == 1) break;
      }
      if ((x = cmcfm()) < 0) return x;
      mdmcapas = bits;
      // Called after mdmcapas is stored, so that an automatic flow-control choice can work from
      // the new capabilities.
      if (autoflow) setflow();
      // A modem with speed buffering keeps the interface speed locked, so CKD_SB switches speed
      // matching off.
      mdmspd = (bits & CKD_SB) == 0;
      return done();
    }
    case XYDM_NAME: return dialstr(&modemdescr, "Descriptive name for modem");
    case XYDM_CARRIER: {
      int y = setcarrier();
      // Here zero also counts as success, unlike the result of the directory hook in setdialprm.
      if (y >= 0) success = 1;
      return y;
    }
    case XYDM_SPEAKER: return dialonoff(&mdmspk);
    case XYDM_VOLUME: return dialkw(voltab, NKW(voltab), "", "medium", &mdmvol);
    default: return setdialprm(cmresult.nresult);
  }
}

// ---- SHOW MODEM ----

// A modem command as SHOW MODEM prints it: backslashes doubled, control
// characters as \{n}, "(none)" when empty.
static std::string showstr(const char *s) {
  if (!s || !*s) return "(none)";
  std::string r;
  // The bytes are read as unsigned; with a signed char, those above 127 would be negative and be
  // taken for control characters by the test below 32.
  for (const unsigned char *p = (const unsigned char *)s; *p; p++) {
    if (*p == '\\') r += "\\\\";
    else if (*p < 32 || *p == 127) r += "\\{" + std::to_string(*p) + "}";
    else r += (char)*p;
  }
  return r;
}

int modemshow(void) {
  if (inserver) {
    conprintf("Sorry, command disabled\r\n");
    success = 0;
    return 0;
  }
  sholine();
  conprintf("\n");
  // A negative mdmtyp is not a modem type, so the type kept in oldmdmtyp is shown instead.
  int t = mdmtyp < 0 ? oldmdmtyp : mdmtyp;
  const MDMINF *p = mdmrecord(t);
  // The two early returns below leave t above 0 and p not null, which every later use of p relies
  // on.
  if (t > 0 && !p) {
    conprintf("Modem info for \"%s\" not filled in yet\n", mdmtypname());
    return 1;
  }
  if (t <= 0) {
    conprintf(" No modem selected, so DIAL and most SET MODEM commands have no effect.\n"
              " Use SET MODEM TYPE to select a modem.\n");
    return 1;
  }
  conprintf(" %s\n\n", modemdescr ? modemdescr : p->name);
  conprintf(" Modem carrier-watch:    ");
  switch (cwatch) {
    case 0: conprintf("off\n"); break;
    case 1: conprintf("on\n"); break;
    case 2: conprintf("auto\n"); break;
    default: conprintf("unknown\n"); break;
  }
  conprintf(" Modem capabilities:    ");
  // Zero in a user setting means "not set" and falls back to the record. The maximum speed and the
  // escape character further down follow the same rule.
  int caps = mdmcapas ? mdmcapas : p->capbits;
  static const char *const capnames[] = {"AT", "ITU", "SB", "EC", "DC", "HWFC", "SWFC", "XS", "TB"};
  if (!caps) conprintf(" (none)");
  // Name i belongs to bit i, so capnames must keep the bit order: a mask of 9, bits 0 and 3,
  // prints AT EC.
  for (int i = 0; i < 9; i++)
    if (caps & (1 << i)) conprintf(" %s", capnames[i]);
  conprintf("\n Modem maximum-speed:    ");
  long max = dialmax ? dialmax : p->max_speed;
  if (max > 0) conprintf("%ld bps\n", max);
  else conprintf("(unknown)\n");
  conprintf(" Modem error-correction: %s\n", dialec ? "on" : "off");
  conprintf(" Modem compression:      %s\n", dialdc ? "on" : "off");
  conprintf(" Modem speed-matching:   %s", mdmspd ? "on" : "off");
  conprintf(" (interface speed %s)\n", mdmspd ? "changes" : "is locked");
  conprintf(" Modem flow-control:     ");
  switch (mdmflow) {
    case FLO_NONE: conprintf("none\n"); break;
    case FLO_XONX: conprintf("xon/xoff\n"); break;
    case FLO_RTSC: conprintf("rts/cts\n"); break;
    default: conprintf("auto\n"); break;
  }
  conprintf(" Modem hangup-method:    %s\n", dialmhu ? "modem-command" : "rs232-signal");
  conprintf(" Modem speaker:          %s\n", mdmspk ? "on" : "off");
  conprintf(" Modem volume:           %s\n", mdmvol <= 1 ? "low" : mdmvol == 2 ? "medium" : "high");
  conprintf(" Modem xamber-spoof:     %s\n", mdmspoof ? "on" : "off");
  int esc = dialesc ? dialesc : p->esc_char;
  conprintf(" Modem escape-character: %d", esc);
  // Only visible ASCII characters are shown as themselves: 43 prints as 43 (= "+"), while a space
  // or a control code appears as a number only.
  if (esc > 32 && esc < 127) conprintf(" (= \"%c\")", esc);
  conprintf("\n\nMODEM COMMANDs (* = set automatically by SET MODEM TYPE):\n\n");
  // Each row pairs the user's string with the record's one. The test is for null, so an empty
  // string set by the user still hides the record's.
  struct {
    const char *label;
    const char *user;
    const char *rec;
  } const rows[] = {
      {"Init-string:          ", dialini, p->wake_str},
      {"Dial-mode-string:     ", dialmstr, p->dmode_str},
      {"Dial-mode-prompt:     ", dialmprmt, p->dmode_prompt},
      {"Dial-command:         ", dialcmdfmt, p->dial_str},
      {"Compression on:       ", dialdcon, p->dc_on_str},
      {"Compression off:      ", mcmd_compoff, p->dc_off_str},
      {"Error-correction on:  ", mcmd_econ, p->ec_on_str},
      {"Error-correction off: ", mcmd_ecoff, p->ec_off_str},
      {"Autoanswer on:        ", mcmd_aaon, p->aa_on_str},
      {"Autoanswer off:       ", mcmd_aaoff, p->aa_off_str},
      {"Speaker on:           ", mcmd_spon, p->sp_on_str},
      {"Speaker off:          ", mcmd_spoff, p->sp_off_str},
      {"Volume low:           ", mcmd_vol1, p->vol1_str},
      {"Volume medium:        ", mcmd_vol2, p->vol2_str},
      {"Volume high:          ", mcmd_vol3, p->vol3_str},
      {"Hangup-command:       ", mcmd_hangup, p->hup_str},
      {"Hardware-flow:        ", mcmd_hwfc, p->hwfc_str},
      {"Software-flow:        ", mcmd_swfc, p->swfc_str},
      {"No-flow-control:      ", mcmd_nofc, p->nofc_str},
      {"Pulse:                ", mcmd_pulse, p->pulse},
      {"Tone:                 ", mcmd_tone, p->tone},
      {"Ignore-dialtone:      ", mcmd_ignoredt, p->ignoredt},
      {"Predial-init:         ", mcmd_predial, p->ini2},
  };
  // An estimate of the screen lines already used above the table, so that the first pause comes in
  // time.
  int lines = local ? 19 : 20;
  int first = 1;
  for (const auto &r : rows) {
    if (!first) {
      // Counted before each row except the first. With 24 rows the limit is 21, so starting from
      // 19 three rows appear before the first prompt, and declining it ends the display.
      if (++lines > cmd_rows - 3) {
        if (!askmore()) return 0;
        lines = 0;
      }
    }
    first = 0;
    conprintf(" %c %s%s\n", r.user ? ' ' : '*', r.label, showstr(r.user ? r.user : r.rec).c_str());
  }
  conprintf("\n For more info: SHOW DIAL and SHOW COMMUNICATIONS\n");
  return 1;
}
