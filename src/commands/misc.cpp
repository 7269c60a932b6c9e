// Settings owned by the settings commands, and the small commands.
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "startup/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/filenames.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstring>
#include <ctime>

int binary = 0;
int fncnv = 1;
int evalold = 0;
int indeftmo = 1;
int hints = 1;
char *cdmessages = nullptr;
char *editor = nullptr, *editopts = nullptr, *editfile = nullptr;
char *browser = nullptr, *browsopts = nullptr, *browsurl = nullptr;
int sleepcancel = 1;
int autoflow = 1;
int cmask = 0xff;
int exitondisc = 0;
int cmdlexit = 0;
int DeleteStartupFile = 0;
int xb_alarm = 0;
char alrm_date[9] = "";
char alrm_time[7] = "";
int userflag = 0;
char *tempdir = nullptr;
int fastlookups = 1;
int reliablefixed = 0;

char *xbnowtext(void) {
  static char buf[32];
  char *now = nullptr;
  ztime(&now);
  strcopyn(buf, now ? now : "", (int)sizeof(buf));
  size_t n = strlen(buf);
  while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = '\0';
  return buf;
}

int notermtype(void) {
  conprintf("\n Sorry, this version of Xamber does not support the SET TERMINAL TYPE\n");
  conprintf(" command.  Type \"help set terminal\" for further information.\n");
  success = 0;
  return 0;
}

// Automatic flow control follows the connection type; on a modem line the
// modem's capabilities choose (RTS/CTS when it has hardware flow control).
void setflow(void) {
  debug(F101, "setflow autoflow", "", autoflow);
  if (!autoflow) return;
  debug(F101, "setflow local", "", local);
  debug(F101, "setflow network", "", network);
  debug(F101, "setflow cxtype", "", cxtype);
  if (network || !local || cxtype == CXT_DIRECT) {
    if (cxtype >= 0 && cxtype < NCXTYPES) flow = flowdefs[cxtype];
    debug(F101, "setflow flow", "", flow);
  } else if (cxtype == CXT_MODEM) {
    const MDMINF *p = curmdmrec();
    int caps = mdmcapas ? mdmcapas : p ? p->capbits : 0;
    if (mdmflow == FLO_AUTO) flow = (caps & CKD_HW) ? FLO_RTSC : FLO_XONX;
    debug(F101, "setflow modem flow", "", flow);
  }
}

int xitwarn = 1;

const kwentry disptab[NDISPTAB] = {
  {"append", 1, 0},
  {"new", 0, 0},
};

int cmoutfile(const char *help, const char *dflt, char *name, int size, int pipes) {
  char *s = nullptr;
  int x = cmofi(help, dflt, &s, xbzzeval);
  if (x < 0) return x;
  if (isdir(s)) {
    conprintf("?Sorry, %s is a directory name\n", s);
    return -9;
  }
  name[0] = '\0';
  if (!pipes || *s != '|') {
    static char full[1024];
    zfnqfpres *fq = zfnqfp(s, (int)sizeof(full), full);
    if (fq && fq->fpath && *fq->fpath) strcopyn(name, fq->fpath, size);
    else if (zfullname(s, (int)sizeof(full), full) == 0) strcopyn(name, full, size);  // a new file
  }
  if (!name[0]) strcopyn(name, s, size);
  return x;
}

