// SET TERMINAL: how CONNECT treats the terminal session. The character-set
// choices take effect at the next CONNECT.
#include "commands/setcmds.h"
#include "charset/charset.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstring>
#include <string>

enum {
  XYT_BSZ = 0, XYT_TYP = 1, XYT_CS = 2, XYT_LSH = 3, XYT_NL = 4, XYT_ECHO = 6, XYT_CRD = 11,
  XYT_APC = 14, XYT_DBG = 16, XYT_HGT = 23, XYT_WID = 24, XYT_ADL = 28, XYT_ESC = 32,
  XYT_LCS = 36, XYT_RCS = 37, XYT_UNI = 38, XYT_TRG = 48, XYT_PRN = 52
};

static const kwentry trmtab[] = {
  {"apc", XYT_APC, 0},
  {"autodownload", XYT_ADL, 0},
  {"bytesize", XYT_BSZ, 0},
  {"character-set", XYT_CS, 0},
  {"cr-display", XYT_CRD, 0},
  {"debug", XYT_DBG, 0},
  {"echo", XYT_ECHO, 0},
  {"escape-character", XYT_ESC, 0},
  {"height", XYT_HGT, 0},
  {"local-character-set", XYT_LCS, KW_INVISIBLE},
  {"locking-shift", XYT_LSH, 0},
  {"newline-mode", XYT_NL, 0},
  {"print", XYT_PRN, 0},
  {"remote-character-set", XYT_RCS, KW_INVISIBLE},
  {"trigger", XYT_TRG, 0},
  {"type", XYT_TYP, KW_INVISIBLE},
  {"unicode", XYT_UNI, KW_INVISIBLE},
  {"width", XYT_WID, 0},
};
static const kwentry echotab[] = {
  {"local", 1, 0},
  {"off", 0, KW_INVISIBLE},
  {"on", 1, KW_INVISIBLE},
  {"remote", 0, 0},
};
static const kwentry crdtab[] = {
  {"crlf", 1, 0},
  {"normal", 0, 0},
};
static const kwentry apctab[] = {
  {"off", 0, 0},
  {"on", 1, 0},
  {"unchecked", 2, 0},
};
static const kwentry esctab[] = {
  {"disabled", 0, 0},
  {"enabled", 1, 0},
  {"off", 0, KW_INVISIBLE},
  {"on", 1, KW_INVISIBLE},
};
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))
enum { TT_TRANSPARENT = 254 };

// Reads a keyword and the end of the command, and returns the keyword's value only if both
// succeed. Callers can therefore store any result that is not negative without a further check.
static int keycfm(const kwentry *t, int n, const char *help, const char *dflt) {
  int y = cmkey(t, n, help, dflt, xbzzeval);
  if (y < 0) return y;
  int z = cmcfm();
  return z < 0 ? z : y;
}

// Turns every good result into 1. Unlike the helper of the same name in setxmit.cpp, it does not
// set success.
static int onoff(int *var) {
  int x = setonoff(var);
  return x < 0 ? x : 1;
}

// The keyword of the file character set in force, for a default.
static const char *fcsname(void) {
  // Several keywords can stand for one character set. The first pass looks for one that is listed
  // in help, and the second accepts a hidden one if there is no other; with no match at all the
  // default is empty.
  for (int i = 0; i < nfilc; i++)
    if (fcskwtab[i].kwvalue == fcharset && !(fcskwtab[i].flgs & KW_INVISIBLE)) return fcskwtab[i].kwname;
  for (int i = 0; i < nfilc; i++)
    if (fcskwtab[i].kwvalue == fcharset) return fcskwtab[i].kwname;
  return "";
}

// The local set of the terminal; UTF-8 cannot be one.
static int localcs(void) {
  // Reads the keyword without confirming the command, because termcs and the LOCAL-CHARACTER-SET
  // case each do that themselves. The file character set in force is offered as the default.
  std::string dflt = fcsname();
  int y = cmkey(ttcstab, ntermc, "local character-set", dflt.c_str(), xbzzeval);
  if (y < 0) return y;
  if (y == FC_UTF8) {
    conprintf("?UTF8 may not be used as a local character set.\r\n");
    return -9;
  }
  return y;
}

static int termcs(void) {
  int r = cmkey(ttcstab, ntermc, "remote terminal character-set", "", xbzzeval);
  if (r < 0) return r;
  int x;
  // Transparent means no translation, so no local set is asked for. Both sets are zeroed and
  // tcsterm is raised.
  if (r == TT_TRANSPARENT) {
    if ((x = cmcfm()) < 0) return x;
    termlcs = termrcs = 0;
    tcsterm = 1;
    return 1;
  }
  int l = localcs();
  if (l < 0) return l;
  if ((x = cmcfm()) < 0) return x;
  // A real pair of sets lowers tcsterm again. Nothing is stored until the line is confirmed, so a
  // mistake in the local set also leaves the remote one unchanged.
  tcsterm = 0;
  termrcs = r;
  termlcs = l;
  return 1;
}

static int termnum(int *var, const char *help, const char *dflt) {
  int n = 0;
  // The parser's result is not tested here but handed to setnum along with the number, so setnum
  // has to receive x even when no number was read. The last argument is -1 where a caller with a
  // limit would give its maximum.
  int x = cmnum(help, dflt, 10, &n, xbzzeval);
  return setnum(var, n, x, -1);
}

int settermparm(void) {
  int y = cmkey(trmtab, NKW(trmtab), "", "", xbzzeval);
  if (y < 0) return y;
  // In server mode every parameter is turned down in this one place, before any value is read, so
  // the cases below need no such test of their own.
  if (inserver) {
    int z = cmcfm();
    if (z < 0) return z;
    return setdisabled();
  }
  int x, n = 0;
  switch (y) {
    case XYT_BSZ:
      x = cmnum("bytesize for terminal connection", "8", 10, &n, xbzzeval);
      // The number goes into the local n first, so that a size such as 6 is refused before cmask
      // or parity changes.
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      if (n != 7 && n != 8) {
        conprintf("\n?The choices are 7 and 8\n");
        return 0;
      }
      // The mask keeps the low seven bits or all eight: with 7, the byte 0xE9 would be reduced to
      // 0x69. Eight data bits leave no room for a parity bit, so parity is cleared then; choosing
      // 7 leaves it as it was.
      cmask = n == 7 ? 0x7f : 0xff;
      if (n == 8) parity = 0;
      return 1;
    case XYT_TYP: return notermtype();
    case XYT_CS: return termcs();
    // Sets only the remote half of the pair. Unlike termcs, it changes neither termlcs nor
    // tcsterm, and the same holds for LOCAL-CHARACTER-SET with its own half.
    case XYT_RCS:
      if ((x = keycfm(ttcstab, ntermc, "remote terminal character-set", "")) < 0) return x;
      termrcs = x;
      return 1;
    case XYT_LCS: {
      int l = localcs();
      if (l < 0) return l;
      if ((x = cmcfm()) < 0) return x;
      termlcs = l;
      return 1;
    }
    case XYT_LSH: return onoff(&termlocksh);
    case XYT_NL: return onoff(&termnewline);
    case XYT_ECHO:
      if ((x = keycfm(echotab, NKW(echotab), "which side echos during CONNECT", "remote")) < 0) return x;
      duplex = x;
      return 1;
    case XYT_CRD:
      if ((x = keycfm(crdtab, NKW(crdtab), "", "normal")) < 0) return x;
      crdisp = x;
      return 1;
    case XYT_APC:
      if ((x = keycfm(apctab, NKW(apctab), "application program command execution", "")) < 0) return x;
      // Tested once the command has been read in full; when restricted, apcstatus keeps its value
      // and the result is 0 rather than 1.
      if (apcrestricted()) return 0;
      apcstatus = x;
      return 1;
    case XYT_DBG: return onoff(&termdebug);
    case XYT_HGT: return termnum(&tt_rows, "number of rows on your screen", "24");
    case XYT_WID: return termnum(&tt_cols, "number of columns on your screen", "80");
    case XYT_ADL: return onoff(&autodl);
    case XYT_ESC:
      if ((x = keycfm(esctab, NKW(esctab), "", "enabled")) < 0) return x;
      escenab = x;
      return 1;
    case XYT_UNI: return onoff(&tt_unicode);
    case XYT_TRG: {
      char *s;
      if ((x = cmtxt("String to trigger automatic return to command mode", "", &s, xbzzeval)) < 0)
        return x;
      std::string t(s);
      // All eight slots are emptied before the new list goes in, so a shorter list cannot leave
      // old triggers behind it. An empty text therefore just removes every trigger.
      for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
      if (!t.empty()) makelist(t.c_str(), trigger, 8);
      return 1;
    }
    case XYT_PRN: return onoff(&termprint);
  }
  // Reached only if a keyword in trmtab has no case above.
  return -2;
}
