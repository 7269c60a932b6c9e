// REMOTE commands on the client side, ENABLE and DISABLE.
#include "commands/commands.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/files.h"
#include <initializer_list>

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

// ---- ENABLE and DISABLE ----
int en_enable = 3;

// The server functions, in their stored order ("query" before "print").
const kwentry enatab[NENATAB] = {
  {"all", EN_ALL, 0},
  {"as", EN_ASG, KW_INVISIBLE | KW_ABBREV},
  {"asg", EN_ASG, KW_INVISIBLE},
  {"assign", EN_ASG, 0},
  {"bye", EN_BYE, 0},
  {"cd", EN_CWD, 0},
  {"copy", EN_CPY, 0},
  {"cwd", EN_CWD, KW_INVISIBLE},
  {"delete", EN_DEL, 0},
  {"directory", EN_DIR, 0},
  {"enable", EN_ENA, KW_INVISIBLE},
  {"exit", EN_XIT, 0},
  {"finish", EN_FIN, 0},
  {"get", EN_GET, 0},
  {"host", EN_HOS, 0},
  {"mail", EN_MAI, 0},
  {"mkdir", EN_MKD, 0},
  {"query", EN_QUE, 0},
  {"print", EN_PRI, 0},
  {"rename", EN_REN, 0},
  {"retrieve", EN_RET, KW_INVISIBLE},
  {"rmdir", EN_RMD, 0},
  {"send", EN_SEN, 0},
  {"set", EN_SET, 0},
  {"space", EN_SPA, 0},
  {"type", EN_TYP, 0},
  {"who", EN_WHO, 0},
};
const int nenatab = NENATAB;

const kwentry scopetab[3] = {
  {"both", 3, 0},
  {"local", 1, 0},
  {"remote", 2, 0},
};
const int nscopetab = 3;

// Stores mode (0-3: bit 1 local, bit 2 remote) in the switch of fn; the
// new value replaces the old one.
int doenable(int mode, int fn) {
  switch (fn) {
    case EN_ALL:
      for (int *sw : {&en_get, &en_fin, &en_dir, &en_delete, &en_copy, &en_cd, &en_type,
                      &en_space, &en_set, &en_send, &en_rename})
        *sw = mode;
      if (!inserver) en_print = en_mail = en_who = mode;
      en_rmdir = en_mkdir = en_exit = en_bye = mode;
      if (!nopush && !inserver) en_host = mode;
      en_query = en_assign = mode;
      return 1;
    case EN_CWD:
      en_cd = mode;
      if (inserver && mode == 0) fnspath = fnrpath = 0;
      return 1;
    case EN_HOS:
      if (!nopush) en_host = mode;
      return 1;
    case EN_MAI:
    case EN_PRI:
      if (isguest && mode != 0) {
        conprintf("?Sorry, not valid for guests\n");
        return -9;
      }
      (fn == EN_MAI ? en_mail : en_print) = mode;
      return 1;
    case EN_ENA:
      if (((mode & 1) && !(en_enable & 1)) || ((mode & 2) && !(en_enable & 2))) {
        conprintf("?Sorry, DISABLE ENABLE can not be undone\n");
        return -9;
      }
      en_enable = mode;
      return 1;
    case EN_DEL: case EN_RET: en_delete = mode; return 1;
    case EN_ASG: en_assign = mode; return 1;
    case EN_BYE: en_bye = mode; return 1;
    case EN_CPY: en_copy = mode; return 1;
    case EN_DIR: en_dir = mode; return 1;
    case EN_XIT: en_exit = mode; return 1;
    case EN_FIN: en_fin = mode; return 1;
    case EN_GET: en_get = mode; return 1;
    case EN_MKD: en_mkdir = mode; return 1;
    case EN_QUE: en_query = mode; return 1;
    case EN_REN: en_rename = mode; return 1;
    case EN_RMD: en_rmdir = mode; return 1;
    case EN_SEN: en_send = mode; return 1;
    case EN_SET: en_set = mode; return 1;
    case EN_SPA: en_space = mode; return 1;
    case EN_TYP: en_type = mode; return 1;
    case EN_WHO: en_who = mode; return 1;
    default: return -2;
  }
}
