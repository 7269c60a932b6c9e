// The translation in force: initcsets, setxlatype, the hooks and the
// translation matrices.
#include "charset/charset.h"
#include "startup/startup.h"
#include "sys/debuglog.h"

int tcharset = TC_TRANSP;
int fcharset = FC_USASCII;
int language = 0;
int xlatype = XLA_NONE;
int tcs_fixed = 0, fcs_fixed = 0;
int termlcs = FC_USASCII, termrcs = FC_USASCII;
int ucs2bom = 1;
int ucs2order = -1;
int autofcs[MAXTCSETS];
int autotcs[MAXFCSETS];
const int xfer2file[MAXTCSETS] = {-1, 0, 14, 15, 24, 30, 33, 36, 38, 45, 46};

xbxlfn sxfn = nullptr, rxfn = nullptr;
xbxlfn xfu = nullptr, xuf = nullptr, xtu = nullptr, xut = nullptr;

// The byte translations are not built yet: every cell copies.
xbxlfn xls[MAXTCSETS][MAXFCSETS];
xbxlfn xlr[MAXTCSETS][MAXFCSETS];
static const int nxls = (int)MAXTCSETS * (int)MAXFCSETS, nxlr = nxls;

// The Unicode functions of each set (none are built yet).
static xbxlfn xfutab[MAXFCSETS], xuftab[MAXFCSETS];
static xbxlfn xtutab[MAXTCSETS], xuttab[MAXTCSETS];

void initcsets(void) {
  if (ucs2order < 0) ucs2order = byteorder;
  if (ucs2order < 0) ucs2order = 0;
  debug(F101, "initcsets nxls", "", nxls);
  debug(F101, "initcsets nxlr", "", nxlr);
  debug(F101, "initcsets termlcs", "", termlcs);
  debug(F101, "initcsets termrcs", "", termrcs);
  for (auto &e : autotcs) e = -1;
  for (auto &e : autofcs) e = -1;
  xlatype = XLA_NONE;
  static const int fcsfor[MAXTCSETS] = {254, 0, 14, 15, 24, 30, 33, 36, 38, 46, 46};
  for (int t = 0; t < MAXTCSETS; t++) autofcs[t] = fcsfor[t];
  static const int tcsfor[MAXFCSETS] = {
    1,                                   // ascii
    2, 2, 2, 2, 2, 2,                    // british .. german
    3,                                   // hungarian
    2, 2, 2, 2, 2, 2,                    // italian .. swiss
    2,                                   // latin1-iso
    3,                                   // latin2-iso
    2, 2, 2, 2,                          // dec-mcs, next, cp437, cp850
    3,                                   // cp852
    2, 2, 2,                             // macintosh, dg, hp-roman8
    4, 4, 4, 4,                          // cyrillic-iso, cp866, short-koi, koi8
    5, 5, 5, 5,                          // the Japanese sets
    6, 6, 6,                             // hebrew-7, hebrew-iso, cp862
    7, 7, 7,                             // elot927, greek-iso, cp869
    8, 8,                                // latin9-iso, cp858
    4, 4, 4,                             // cp855, cp1251, bulgaria-pc
    3, 3,                                // cp1250, mazovia-pc
    -1, -1, -1, -1,                      // ucs2, utf8, koi8r, koi8u
  };
  for (int f = 0; f < MAXFCSETS; f++) autotcs[f] = tcsfor[f];
}

void setxlatype(int tcs, int fcs) {
  xfu = xtu = xuf = xut = sxfn = rxfn = nullptr;
  debug(F101, "setxlatype fcs", "", fcs);
  debug(F101, "setxlatype tcs", "", tcs);
  if ((unsigned)tcs >= (unsigned)MAXTCSETS) {
    debug(F101, "setxlatype bad tcs", "", tcs);
    return;
  }
  if ((unsigned)fcs >= (unsigned)MAXFCSETS) {
    debug(F101, "setxlatype bad fcs", "", fcs);
    return;
  }
  if (tcs == TC_TRANSP) {
    xlatype = XLA_NONE;
    debug(F100, "setxlatype transparent because TCS==Transparent", "", 0);
  } else if (tcs == TC_UCS2 || tcs == TC_UTF8 || fcs == FC_UCS2 || fcs == FC_UTF8) {
    xlatype = XLA_UNICODE;
    xfu = xfutab[fcs];
    xuf = xuftab[fcs];
    xtu = xtutab[tcs];
    xut = xuttab[tcs];
  } else if (fcs == xfer2file[tcs]) {
    xlatype = XLA_NONE;
    debug(F100, "setxlatype transparent because TCS==FCS", "", 0);
  } else if (tcs == TC_JEUC || filesets[fcs].alphabet == AL_JAPAN) {
    xlatype = XLA_JAPAN;
  } else {
    xlatype = XLA_BYTE;
    rxfn = xlr[tcs][fcs];
    sxfn = xls[tcs][fcs];
  }
  debug(F101, "setxlatype xlatype", "", xlatype);
}
