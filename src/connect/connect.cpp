// Connection state, the CONNECT command and its sessions, trigger strings,
// the modem-signal display.
#include "charset/charset.h"
#include "cmdparse/cmdcodes.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/hooks.h"
#include "sys/signals.h"
#include <cstring>
#include <string>
#include <vector>
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/sysinit.h"

int cxtype = 0;
int netkind = NET_TCPB;
int savenettype = -1;
int cxcount = 0;
int apcactive = 0;
int apcstatus = 0;  // APC strings are not run unless the user says so
int escenab = 1;
int termlocksh = 0;
int termprint = 0;
int crdisp = 0;
int tt_unicode = 0;
char *trigger[8];
char *triggerval = nullptr;
int cxcmd = 0;
int hints = 1;
int cmask = 0xff;
int exitondisc = 0;
int cmdlexit = 0;
int reliablefixed = 0;
int closedby = 0;
int haveline = 0;
unsigned char *keymap = nullptr;
char **macrotab = nullptr;
char seslogname[1024] = "";

const char *ctlnames[32] = {
  "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
  "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
  "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"
};


// ---- Trigger strings ----
// Each trigger is matched wherever it occurs in the session's output:
// after a mismatch the match goes on from the longest part already seen
// that can still begin it.
const char *trigptr[8];
static std::vector<int> trigfail[8];  // longest proper border of each prefix

void autoexitreset(void) {
  for (int i = 0; i < 8; i++) {
    trigptr[i] = nullptr;
    trigfail[i].clear();
    const char *t = trigger[i];
    if (!t) break;
    size_t n = strlen(t);
    trigfail[i].assign(n + 1, 0);
    for (size_t m = 2; m <= n; m++) {
      int k = trigfail[i][m - 1];
      while (k > 0 && t[k] != t[m - 1]) k = trigfail[i][k];
      if (t[k] == t[m - 1]) k++;
      trigfail[i][m] = k;
    }
  }
}

int autoexitchk(int c) {
  for (int i = 0; i < 8 && trigger[i]; i++) {
    const char *t = trigger[i];
    if (!*t) continue;
    size_t n = strlen(t);
    if (trigfail[i].size() != n + 1) return -1;  // not prepared (autoexitreset)
    int m = trigptr[i] ? (int)(trigptr[i] - t) : 0;
    while (m > 0 && (unsigned char)t[m] != (c & 0xff)) m = trigfail[i][m];
    if ((unsigned char)t[m] == (c & 0xff)) m++;
    if (t[m] == '\0') {
      trigptr[i] = nullptr;
      debug(F111, "autoexitchk", t, i);
      return i;
    }
    trigptr[i] = t + m;
  }
  return -1;
}

// ---- The modem signals ----

void showmdmsig(void) {
  int m = ttgmdm();
  if (m == -2) {
    conprintf("No modem control for this device\r\n");
    return;
  }
  if (m < 0) {
    conprintf("Modem signals unavailable\r\n");
    return;
  }
  auto on = [m](int bit) { return (m & bit) ? "On" : "Off"; };
  conprintf(" Carrier Detect      (CD):  %s\r\n", on(BM_DCD));
  conprintf(" Dataset Ready       (DSR): %s\r\n", on(BM_DSR));
  conprintf(" Clear To Send       (CTS): %s\r\n", on(BM_CTS));
  conprintf(" Ring Indicator      (RI):  %s\r\n", on(BM_RNG));
  conprintf(" Data Terminal Ready (DTR): %s\r\n", on(BM_DTR));
  conprintf(" Request To Send     (RTS): %s\r\n", on(BM_RTS));
}

// ---- doconect: the sessions of one CONNECT ----

static void clienthelp(void) {
  conprintf("\r\nEnter Client/Server Mode...  Use:\r\n\r\n");
  conprintf(" REMOTE LOGIN <user> <password> to log in to the server if necessary.\r\n");
  conprintf(" SEND and GET for file transfer.\r\n");
  conprintf(" REMOTE commands for file management.\r\n");
  conprintf(" FINISH to terminate Client/Server mode.\r\n");
  conprintf(" BYE to terminate and close connection.\r\n");
  conprintf(" REMOTE HELP for additional information.\r\n\r\n");
}

// The program ends when the connection is gone and the user asked for
// that (-E on the command line for a network connection, or SET EXIT
// ON-DISCONNECT).
static void exitifgone(void) {
  if (ttchk() >= 0) return;
  if ((network && cmdlexit) || exitondisc) syshooks.exitprog(0, xitsta);
}

int doconect(int q) {
  if (inserver) {
    if (!quiet) conprintf("?Sorry, IXSD cannot CONNECT.\r\n");
    success = 0;
    return 0;
  }
  int tnx = (local && network && ttnproto == NP_TELNET && !ttpipe && !ttpty) || (!local && sstelnet);
  tnoptrec &xo = tnopt(TELOPT_XAMBER);
  int savequiet = quiet;
  int entryapc = apcactive;  // the APC state of whoever called us
  auto setquiet = [&]() {
    if (!quiet && q >= 0) quiet = q;
  };
  setquiet();
  conres();
  ksbuf[0] = '\0';
  if (tnx && xo.u_on && ttchk() >= 0) {
    // A far end whose file-transfer server runs is asked to stop it.
    if (ixs_wait(XA_REQ_STOP, 0) == 0 && !tcp_incoming) {
      if (!quiet) clienthelp();
      quiet = savequiet;
      return 0;
    }
  }
  if (tnx && xo.me_on) {
    if (autodl && !xo.me_start) tn_sxsb(XA_START);
    else if (!autodl && xo.me_start) tn_sxsb(XA_STOP);
  }
  int result = conect();
  if (xo.u_on && xo.u_start && !tcp_incoming && !quiet && ttchk() >= 0) clienthelp();
  quiet = savequiet;
  exitifgone();
  concb((char)escape);
  setint();
  while (result > 0 && (apcactive == 2 || (apcactive == 1 && apcstatus))) {
    connecthooks.runapc(apcbuf ? apcbuf : "");
    if (apcactive == 0) break;
    if (apcactive == 2 && xferstat == 0) {
      apcactive = 0;
      break;
    }
    setquiet();
    ksbuf[0] = '\0';
    result = conect();
    quiet = savequiet;
    if (ttchk() < 0) {
      if (network) {
        exitifgone();
        break;
      }
      concb((char)escape);
      if (exitondisc) syshooks.exitprog(0, xitsta);
      break;
    }
  }
  concb((char)escape);
  setint();
  what = W_COMMAND;
  // A command text that ran (or was left unrun) keeps no restriction on
  // what comes after at the prompt.
  apcactive = entryapc;
  return result;
}

// ---- The CONNECT and CQ commands ----

enum { CONN_QUIETLY = 3, CONN_TRIGGER = 5 };
static const kwentry conntab[] = {
  {"/quietly", CONN_QUIETLY, 0},
  {"/trigger", CONN_TRIGGER, KW_TAKESARG},
};

int doxconn(int cx) {
  if (!trigger[0])
    for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
  makestr(&triggerval, nullptr);
  int quietly = cx == XXCQ;
  std::string trig;
  for (;;) {
    fdb sw, cf;
    cmfdbinit(&cf, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Switch", "", "", 2, 4, xbzzeval, conntab, &cf);
    int x = cmfdb(&sw);
    if (x < 0) {
      // A -9 from the field chain has had its message already.
      if (x == -2) conprintf("?No switches match - \"%s\"\n", atmbuf);
      return x;
    }
    if (cmresult.fcode == CMCFM) break;
    if (cmresult.fcode != CMKEY) {
      conprintf("?Unexpected function code: %d\n", cmresult.fcode);
      return -9;
    }
    int brk = cmgetbrk();
    bool hasarg = brk == ':' || brk == '=';
    bool takes = (cmresult.kwflags & KW_TAKESARG) != 0;
    if (hasarg && !takes) {
      conprintf("?This switch does not take arguments\n");
      return -9;
    }
    if (!hasarg && takes) {
      conprintf("?This switch requires an argument\n");
      return -9;
    }
    switch (cmresult.nresult) {
      case CONN_QUIETLY:
        quietly = 1;
        break;
      case CONN_TRIGGER: {
        char *s = nullptr;
        x = cmfld("String (enclose in braces if it contains spaces)", "", &s, xbzzeval);
        if (x == -3) {
          conprintf("?String required\n");
          return -9;
        }
        if (x < 0) return x;
        if (s && *s) trig = s;
        break;
      }
      default:
        conprintf("?Unexpected switch value - %d\n", cmresult.nresult);
        return -9;
    }
  }
  // A /TRIGGER list is in force for this command only.
  char *saved[8];
  bool mine = !trig.empty();
  for (int i = 0; i < 8; i++) {
    saved[i] = trigger[i];
    if (mine) trigger[i] = nullptr;
  }
  if (mine) makelist(trig.c_str(), trigger, 8);
  autoexitreset();
  makestr(&triggerval, nullptr);
  int r = doconect(quietly ? 1 : 0);
  int t = ttchk();
  if (t < 0) dologend();
  debug(F101, "doxconn doconect returns", "", r);
  debug(F101, "doxconn ttchk returns", "", t);
  debug(F110, "doxconn doconect triggerval", triggerval ? triggerval : "", 0);
  if (mine) {
    for (int i = 0; i < 8; i++) {
      makestr(&trigger[i], nullptr);
      trigger[i] = saved[i];
    }
  }
  success = r > 0;
  return r;
}

// The line and modem type, as SHOW COMMUNICATIONS and SET MODEM show them.
void sholine(void) {
  if (local) conprintf(" Line: %s, Modem type: ", linename);
  else conprintf(" Communication device not yet selected with SET LINE\n Modem type: ");
  conprintf("%s", mdmtypname());
}

// ---- Line speeds ----

kwentry *speedtab = nullptr;
int nspeedkw = 0;

void buildspeedtab(void) {
  if (speedtab) return;
  long *sl = speedlist();
  if (!sl || sl[0] <= 0) return;
  int n = (int)sl[0];
  speedtab = (kwentry *)calloc((size_t)n + 1, sizeof(kwentry));
  if (!speedtab) return;
  nspeedkw = 0;
  for (int i = 1; i <= n; i++) {
    long s = sl[i];
    if (s <= 0) continue;
    char buf[32];
    if (s == 8880) strcpy(buf, "75/1200");
    else if (s == 134) strcpy(buf, "134.5");
    else snprintf(buf, sizeof buf, "%ld", s);
    char *name = strdup(buf);
    if (!name) continue;
    int pos = nspeedkw;
    while (pos > 0 && strcmp(speedtab[pos - 1].kwname, name) > 0) {
      speedtab[pos] = speedtab[pos - 1];
      pos--;
    }
    speedtab[pos] = {name, (int)(s / 10), 0};
    nspeedkw++;
  }
}
