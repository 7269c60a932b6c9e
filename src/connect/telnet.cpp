// Telnet: the option table, its start-up policies and per-connection reset,
// the Telnet settings, and the trace of negotiations.
#include "protocol/autodl.h"
#include "connect/connect.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps one record per Telnet option and decides which policies apply to the current connection.
// tn_defaults fills the configured server and client columns, and tn_optreset clears the
// negotiation state and copies the column for the current role into force, so a changed column
// takes effect at the next reset. Both reach records through tnoptindex, which folds the scattered
// option numbers into a small array. The tracing functions share one buffer and write to the debug
// log and, in some activities, the screen.
tnoptrec tnopttab[TNOPT_COUNT];
unsigned char tnloopcnt[TNOPT_COUNT][4];

// Settings.
int tnecholocal = 1;
int tnremoteecho = 1;
int tndebug = 0;
char *ttypetext = nullptr;
int tnnoencxfer = 0;
int tnbugbinme = 0;
int tnbugbinu = 0;
int tnbugloop = 0;
int tnbugsbwill = 1;
int tn_env_on = 1;
int &tnenvon = tn_env_on;
int tnwait = 1;
int tnwaitonce = 0;
char *tnuidprompt = nullptr;

char tndbgbuf[TNDBGBUFL];

// The result is a valid index for any int, negative ones included; 139, for example, gives 50 +
// 139 - 138 = 51.
int tnoptindex(int opt) {
  if (opt >= 0 && opt <= 49) return opt;
  if (opt >= 138 && opt <= 140) return 50 + opt - 138;
  if (opt == 200) return 53;
  return TNOPT_UNKNOWN;
}

int tnknown(int opt) {
  return tnoptindex(opt) != TNOPT_UNKNOWN;
}

int tn_istelnet(void) {
  return ttyfd >= 0 && cxnettype == NET_TCPB && !ttpipe && !ttpty &&
         (netconn || sstelnet || inserver) && ttnproto == NP_TELNET;
}

int tn_tracing(void) {
  return deblog || tndebug || termdebug;
}

int tn_debug(const char *s) {
  if (!tndebug && !termdebug) return 0;
  if (!s) s = "";
  debug(F111, "tn_debug", s, what);
  int w = what & ~64;  // dialing adds 64 to the activity it runs in
  if (w == W_CONNECT || w == W_COMMAND) conputline(s);
  return 0;
}

// Returns before formatting when nobody would see the line. Longer text is cut to the buffer, and
// each call overwrites the last, so tndbgbuf must not be passed as an argument.
void tn_trace(const char *fmt, ...) {
  if (!tn_tracing()) return;
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(tndbgbuf, sizeof tndbgbuf, fmt, ap);
  va_end(ap);
  debug(F100, tndbgbuf, "", 0);
  tn_debug(tndbgbuf);
}

// The role is read at the moment of the call, so sstelnet must be set before the table is reset
// for a connection.
static void inforce(tnoptrec &r) {
  r.me_pol = sstelnet ? r.srv_me_pol : r.cli_me_pol;
  r.u_pol = sstelnet ? r.srv_u_pol : r.cli_u_pol;
}

// The configured policies every option starts with; the options not listed
// are refused in all four columns.
static const struct {
  // In the ECHO row, for example, the server asks to echo and refuses echo from the client, while
  // the client accepts the server's echo and refuses to do it itself.
  int opt;
  telpolicy srv_me, srv_u, cli_me, cli_u;
} tndefaulttab[] = {
  {TELOPT_BINARY, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},
  {TELOPT_ECHO, TN_REQUEST, TN_REFUSE, TN_REFUSE, TN_ACCEPT},
  {TELOPT_SGA, TN_REQUEST, TN_REQUEST, TN_ACCEPT, TN_ACCEPT},
  {TELOPT_LOGOUT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT, TN_ACCEPT},
  {TELOPT_SNDLOC, TN_REFUSE, TN_REFUSE, TN_REQUEST, TN_REFUSE},
  {TELOPT_TTYPE, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
  {TELOPT_NAWS, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
  {TELOPT_NEWENV, TN_REFUSE, TN_REQUEST, TN_REQUEST, TN_REFUSE},
  {TELOPT_XAMBER, TN_REQUEST, TN_REQUEST, TN_REQUEST, TN_REQUEST},
};

int tn_defaults(void) {
  for (auto &r : tnopttab) {
    // The saved request belongs to the record and must be freed before memset wipes the pointer.
    // The zeros that memset leaves are TN_REFUSE, which covers the options not in the table.
    free(r.env_request);
    memset(&r, 0, sizeof r);
  }
  memset(tnloopcnt, 0, sizeof tnloopcnt);
  for (const auto &d : tndefaulttab) {
    tnoptrec &r = tnopt(d.opt);
    r.srv_me_pol = d.srv_me;
    r.srv_u_pol = d.srv_u;
    r.cli_me_pol = d.cli_me;
    r.cli_u_pol = d.cli_u;
  }
  for (int opt = 0; opt <= 200; opt++)
    if (tnknown(opt)) inforce(tnopt(opt));
  return 1;
}

// Indexed by policy value, so the order must follow TN_REFUSE 0 to TN_REQUIRE 3.
static const char *const melabels[4] = {"tn_ini ME REFUSE ", "tn_ini ME ACCEPT ",
                                        "tn_ini ME REQUEST", "tn_ini ME REQUIRE"};
static const char *const ulabels[4] = {"tn_ini U  REFUSE ", "tn_ini U  ACCEPT ",
                                       "tn_ini U  REQUEST", "tn_ini U  REQUIRE"};

int tn_optreset(void) {
  tnwaitcnt = 0;
  tnwaittimo = 120;
  tnwaitdots = 0;
  for (int opt = 0; opt <= 200; opt++) {
    if (!tnknown(opt)) continue;
    int x = tnoptindex(opt);
    tnoptrec &r = tnopttab[x];
    r.me_on = r.u_on = 0;
    r.pend_will = r.pend_do = r.pend_wont = r.pend_dont = r.pend_sb = 0;
    memset(tnloopcnt[x], 0, sizeof tnloopcnt[x]);
    inforce(r);
    if (deblog) {
      debug(F110, melabels[r.me_pol & 3], tnoptnames[x], 0);
      debug(F110, ulabels[r.u_pol & 3], tnoptnames[x], 0);
    }
  }
  if (!tn_env_on) {
    tnoptrec &e = tnopt(TELOPT_NEWENV);
    // Only the policies in force change, so the configured columns return once the setting is on
    // again. This has to follow the loop, where inforce would overwrite it.
    e.me_pol = e.u_pol = TN_REFUSE;
  }
  // Without a location the client column itself becomes REFUSE, so it
  // stays so for later connections until SET TELOPT sets it again.
  if (!tn_location) tnopt(TELOPT_SNDLOC).cli_me_pol = TN_REFUSE;
  tnoptrec &xa = tnopt(TELOPT_XAMBER);
  xa.me_start = xa.req_start_sent = xa.req_stop_sent = xa.u_start = xa.sop_rcvd = 0;
  tnoptrec &nw = tnopt(TELOPT_NAWS);
  nw.sb_deferred = 0;
  nw.naws_width = nw.naws_height = 0;
  for (int opt : {TELOPT_TTYPE, TELOPT_NEWENV, TELOPT_XDISPLOC, TELOPT_SNDLOC})
    tnopt(opt).sb_deferred = 0;
  tnoptrec &ne = tnopt(TELOPT_NEWENV);
  free(ne.env_request);
  // Clearing the pointer keeps the next reset or tn_defaults from freeing the same block twice.
  ne.env_request = nullptr;
  ne.env_reqlen = 0;
  return 0;
}
