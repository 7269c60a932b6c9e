// Start-up fills the low floors' tables of upward calls, one function a
// table, all run by fillhooks().
#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "connect/connect.h"
#include "connect/hooks.h"
#include "connect/telnet.h"
#include "interp/hooks.h"
#include "interp/interp.h"
#include "lib/hooks.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/hooks.h"
#include "protocol/xfer.h"
#include "service/service.h"
#include "startup/exit.h"
#include "startup/hooks.h"
#include "startup/options.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

// ---- lib ----

static void makestrfailed(const char *s) { debug(F110, "MAKESTR MALLOC FAILURE ", s, 0); }

void fill_lib_hooks(void) {
  libhooks.nomemory = makestrfailed;
}

// ---- sys ----

// What an interruption at command level leaves half done, put back by the
// layers that own it. A terminal session only notes the interruption.
static int intrreset(void) {
  timelimit = 0;
  interrupted = 1;
  if (what == W_CONNECT) return 0;
  if (conintflg) {
    conintflg = 0;
    instatus = 2;
  }
  // An interrupted transfer's files are failures: a received one is kept
  // or discarded by the incomplete-file setting, not closed as if whole.
  xferabandon(0);
  ftreset();
  binary = sv_binary;
  fncnv = sv_fncnv;
  byeclose = 0;
  cmsetquote(cmdquote);
  if (savmoreprompt > -1) {
    moreprompt = savmoreprompt;
    savmoreprompt = -1;
  }
  delmac("_apc_commands");
  apcactive = 0;
  // The form goes first: what is printed while it is up goes with it, and
  // the line must stay above the prompt that comes next.
  if (fxd_active && local && !backgrd && fxdstyle) screen(15, 0, 0L, (char *)"");
  return 1;
}

// A small evaluator for the prompt shown again after Ctrl-Z.
static int prompteval(char *in, char **out, int *room) { return zzstring(in, out, room); }

static void retype(void) {
  prompt(prompteval);
  if (cmflgs == 0 && cmdbuf) conprintf("%s", cmdbuf);
}

static void reprompt(void) {
  if (what == W_COMMAND) retype();
}

static void resume(void) {
  switch (what) {
    case W_CONNECT: conbin((char)escape); break;
    case W_COMMAND:
      concb((char)escape);
      if (pflag) retype();
      break;
    default: concb((char)escape); break;
  }
}

// Whether this side sends in Telnet binary mode (both tables ask).
static int tnmebinary(void) { return tnopttab[tnoptindex(TELOPT_BINARY)].me_on ? 1 : 0; }

static int morekey(void) {
  int c = cmdgetc(inserver ? timelimit : 0);
  if (inserver && c < -1 && timelimit) {
    conprintf("\n?IXS idle timeout - Goodbye.\n");
    doexit(0, 0);
  }
  return c;
}

// An Xamber-option subnegotiation may have changed the peer's start of
// packet.
static int lineiac(int c, int *start) {
  int r = tt_iac(c);
  if (r == 1 && start) *start = (unsigned char)pktstart[1];
  return r;
}

// The session database takes records only while it is open.
static int sessionrecord(int state, const char *s1, const char *s2, const char *s3) {
  return ixdbopen ? slotstate(state, s1, s2, s3) : 0;
}

static void tnlogout(void) {
  tn_push();
  tn_sopt(253, 18);  // DO LOGOUT
  tn_optreset();
}

static int fromarray(int *c) {
  if (!sendarray) return 0;
  *c = gnarray();
  return 1;
}

static void newdir(const char *root, const char *dir) {
  if (ixdbopen) slotdir(const_cast<char *>(root), const_cast<char *>(dir));
}

static int mkdirok(void) {
  return !(server || inserver) || (allowed(en_mkdir) && allowed(en_cd));
}

void fill_sys_hooks(void) {
  syshooks.exitprog = doexit;
  syshooks.abandonxfer = xferabandon;
  syshooks.intrreset = intrreset;
  syshooks.reprompt = reprompt;
  syshooks.resume = resume;
  syshooks.cmdsrc = cmdlevelsource;
  syshooks.nvtbinary = tnmebinary;
  syshooks.morekey = morekey;
  syshooks.netconnect = netopen;
  syshooks.netclose = netclos;
  syshooks.netflush = netflui;
  syshooks.netbreak = net_sendbreak;
  syshooks.rlogurgent = rlog_urgent;
  syshooks.winchcheck = tn_winchcheck;
  syshooks.iac = lineiac;
  syshooks.tnlogout = tnlogout;
  syshooks.sessionrecord = sessionrecord;
  syshooks.fromarray = fromarray;
  syshooks.xferclosed = xferlogline;
  syshooks.newdir = newdir;
  syshooks.mkdirok = mkdirok;
}

// ---- cmdparse ----

static int pktcollecting(void) { return ksactive; }
static int consoleiac(void) { return tn_doop(255, conecho, coninc); }
static int xamberstarted(void) { return tnopttab[tnoptindex(TELOPT_XAMBER)].me_start; }

void fill_cmdparse_hooks(void) {
  cmdparsehooks.evaluate = evalexpr;
  cmdparsehooks.expand = zzstring;
  cmdparsehooks.pktdetect = kstart;
  cmdparsehooks.pktcollecting = pktcollecting;
  cmdparsehooks.pktbegin = kpktbegin;
  cmdparsehooks.consoleiac = consoleiac;
  cmdparsehooks.xamberstarted = xamberstarted;
  cmdparsehooks.readpassword = promptpasswd;
  cmdparsehooks.cls = xb_cls;
  cmdparsehooks.fatalexit = fatal;
}

// ---- protocol ----

static const char *nettypename(int type) {
  for (int i = 0; i < nnettypes; i++)
    if (nettypetab[i].kwvalue == type) return nettypetab[i].kwname;
  return nullptr;
}

static const char *varname(const char *name) {
  int idx = -1;
  if (kwlookup(vvarkwtab, name, nvvarkw, &idx) < 0 || idx < 0) return nullptr;
  return vvarkwtab[idx].kwname;
}

static const char *varvalue(const char *name) { return nvlook(name); }

static const char *macrovalue(const char *name) {
  if (!macrolist) return nullptr;
  int x = mexact(macrolist, name, macrocount);
  return x >= 0 ? macrolist[x].def : nullptr;
}

static int idchanged(void) { return zvidchanged; }

static int peerserving(void) {
  const tnoptrec &xo = tnopttab[tnoptindex(TELOPT_XAMBER)];
  return xo.u_on && xo.u_start;
}
static int xamberon(void) { return tnopttab[tnoptindex(TELOPT_XAMBER)].me_on; }
static int autodownload(void) { return apcactive == 2; }

void fill_protocol_hooks(void) {
  protocolhooks.connlogend = dologend;
  protocolhooks.tnmebinary = tnmebinary;
  protocolhooks.peerserving = peerserving;
  protocolhooks.xamberon = xamberon;
  protocolhooks.autodownload = autodownload;
  protocolhooks.telnetbegin = tn_xferbegin;
  protocolhooks.telnetend = tn_xferend;
  protocolhooks.linpwreset = setlinpwreset;
  protocolhooks.nettypename = nettypename;
  protocolhooks.cleanup = doclean;
  protocolhooks.varname = varname;
  protocolhooks.varvalue = varvalue;
  protocolhooks.macrovalue = macrovalue;
  protocolhooks.assign = addmac;
  protocolhooks.login = xbxlogin;
  protocolhooks.idchanged = idchanged;
}

// ---- connect ----

// The connection runs the user's macros and commands through the
// interpreter and leaves the log files to the LOG command's module.
void fill_connect_hooks(void) {
  connecthooks.runmacro = runhookmacro;
  connecthooks.runapc = runapctext;
  connecthooks.dialmacro = rundialmacro;
  connecthooks.echoing = levelecho;
  connecthooks.fillarray = storearray;
  connecthooks.readdirlist = parsdir;
  connecthooks.connlogwrite = cxlogsave;
}

// The interpreter cleans up and fails by start-up's routines, reads the
// command line with start-up's option parser, and hands the commands of
// the floor above to the handlers that floor registers.
void fill_interp_hooks(void) {
  interphooks.cleanup = doclean;
  interphooks.fatalexit = fatal;
  interphooks.readoptions = cmdlin;
  interphooks.showarray = shoarray;
  interphooks.secretecho = setsecretecho;
  fillcmdhandlers();
}

void fillhooks(void) {
  fill_lib_hooks();
  fill_sys_hooks();
  fill_cmdparse_hooks();
  fill_protocol_hooks();
  fill_connect_hooks();
  fill_interp_hooks();
}
