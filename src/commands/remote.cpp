// REMOTE commands on the client side, ENABLE and DISABLE.
#include "commands/commands.h"
#include "interp/interp.h"

// The REMOTE subcommands, {name, code, flags}; HELP REMOTE keys its texts
// by these codes.
const kwentry remtab[NREMTAB] = {
  {"as", 21, KW_INVISIBLE | KW_ABBREV},
  {"asg", 21, KW_INVISIBLE},
  {"assign", 21, 0},
  {"cd", 1, 0},
  {"copy", 0, 0},
  {"cwd", 1, KW_INVISIBLE},
  {"delete", 2, 0},
  {"directory", 3, 0},
  {"exit", 24, 0},
  {"help", 4, 0},
  {"host", 5, 0},
  {"l", 7, KW_INVISIBLE | KW_ABBREV},
  {"lo", 7, KW_INVISIBLE | KW_ABBREV},
  {"log", 7, KW_INVISIBLE | KW_ABBREV},
  {"login", 7, 0},
  {"logout", 8, 0},
  {"mkdir", 22, 0},
  {"print", 12, 0},
  {"pwd", 19, 0},
  {"query", 20, 0},
  {"rename", 13, 0},
  {"rmdir", 23, 0},
  {"set", 14, 0},
  {"space", 15, 0},
  {"type", 17, 0},
  {"who", 18, 0},
  {"xamber", 6, 0},
};
const int nremtab = NREMTAB;

int doremotecmd(int) { return xbnotyet("REMOTE"); }
int doenable(int, int) { return xbnotyet("ENABLE"); }
