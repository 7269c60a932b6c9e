// The front ends of TRANSMIT and TRANSLATE: their fields, then the back
// ends of connect/transmit.cpp.
#include <string>
#include "interp/interp.h"
#include "interp/icmds.h"
#include "charset/charset.h"
#include "connect/connect.h"
#include "protocol/engine.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/files.h"

// Parses the fields of two commands, checks them and passes them on to xmit and xlate. doxmitcmd
// loops over switches until it has a file name or a command, whereas doxlatecmd reads its fields
// in a fixed order. Parser codes below zero go back to the caller as they are, except for -3, a
// missing field, which xmitfail turns into a message.
enum { XS_BINARY, XS_COMMAND, XS_NOWAIT, XS_TEXT, XS_TRANSPARENT };

static const kwentry xmitswtab[] = {
  {"/binary", XS_BINARY, 0},
  {"/command", XS_COMMAND, KW_INVISIBLE},
  {"/nowait", XS_NOWAIT, 0},
  {"/pipe", XS_COMMAND, 0},
  {"/text", XS_TEXT, 0},
  {"/transparent", XS_TRANSPARENT, 0},
};
static const int nxmitsw = (int)(sizeof xmitswtab / sizeof xmitswtab[0]);

// Reports a parse failure in one step, so that callers can return its -9 directly.
static int xmitfail(const char *msg) {
  conprintf("%s", msg);
  success = 0;
  return -9;
}

// TRANSMIT [switches] file, or TRANSMIT /PIPE command.
int doxmitcmd(void) {
  int bin = binary, xlt = 1, nowait = 0, pipe = 0;
  fdb sw, src;
  std::string name;
  for (;;) {
    // Both descriptors are rebuilt on each turn, because once /PIPE has been given the field after
    // the switches is command text and no longer an existing file.
    cmfdbinit(&sw, CMKEY, "Filename, or switch", "", "", nxmitsw, 4, xbzzeval, xmitswtab, &src);
    if (pipe) cmfdbinit(&src, CMTXT, "Command", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    else cmfdbinit(&src, CMIFI, "File to transmit", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    int x = cmfdb(&sw);
    if (x == -3 && !pipe) return xmitfail("?Name of an existing file\n");
    if (x == -3 && pipe) return xmitfail("?Sorry, a command to send from is required\n");
    if (x < 0) return x;
    if (cmresult.fcode != CMKEY) {
      name = cmresult.strresult ? cmresult.strresult : "";
      if (cmresult.fcode == CMIFI && (cmresult.nresult || haswild(name.c_str())))
        return xmitfail("?Only a single file may be transmitted\n");
      break;
    }
    // Switches may be repeated and the last one wins: /BINARY followed by /TEXT sends as text.
    switch (cmresult.nresult) {
      case XS_BINARY: bin = 1; xlt = 0; break;
      case XS_TEXT: bin = 0; xlt = 1; break;
      case XS_TRANSPARENT: bin = 0; xlt = 0; break;
      case XS_NOWAIT: nowait = 1; break;
      case XS_COMMAND:
        if (nopush) return xmitfail("?Sorry, system command access is disabled\n");
        pipe = 1;
        break;
    }
  }
  if (!pipe) {
    int x = cmcfm();
    if (x < 0) return x;
  }
  if (pipe && name.empty()) return xmitfail("?Sorry, a command to send from is required\n");
  // Needed when bin comes from the global binary setting with no switch given, since xlt still
  // starts at 1 then.
  if (bin) xlt = 0;
  // pipesend is shared state, so the earlier value is put back after xmit whatever its result.
  int svpipe = pipesend;
  pipesend = pipe;
  int r = xmit(name.c_str(), nowait ? 0 : xmitprompt, xlt, bin);
  pipesend = svpipe;
  success = r > 0;
  return success;
}

// TRANSLATE file from-set to-set [output-file].
int doxlatecmd(void) {
  char *s = nullptr;
  int wild = 0;
  int x = cmifi2("File to translate", "", &s, &wild, 0, nullptr, xbzzeval, 0);
  if (x == -3) return xmitfail("?Name of an existing file\n");
  if (x < 0) return x;
  // Copied because s is reused for the output file below.
  std::string in(s ? s : "");
  if (wild || haswild(in.c_str())) return xmitfail("?A single file please\n");
  int cs1 = cmkey(fcskwtab, nfilc, "from character-set", "", xbzzeval);
  if (cs1 == -3) return xmitfail("?More fields required\n");
  if (cs1 < 0) return cs1;
  int cs2 = cmkey(fcskwtab, nfilc, "to character-set", "", xbzzeval);
  if (cs2 == -3) return xmitfail("?More fields required\n");
  if (cs2 < 0) return cs2;
  // Without a name the translation goes to the terminal.
  x = cmofi("output file", "/dev/tty", &s, xbzzeval);
  if (x < 0) return x;
  if (x == 2) return xmitfail("?Directory name not allowed\n");
  std::string out(s ? s : "");
  x = cmcfm();
  if (x < 0) return x;
  return xlate(in.c_str(), out.c_str(), cs1, cs2);
}
