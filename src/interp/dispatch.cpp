// The dispatcher: runs one top-level command whose keyword the command loop
// has read. It applies the access rules of the Internet-service mode, of APC
// command texts and of NOPUSH, turns a word that is no command into DO of a
// macro of that name, runs the short commands itself and hands the others to
// their handlers.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "connect/telnet.h"
#include "interp/hooks.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/display.h"
#include "protocol/tables.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cstring>
#include <string>

// Internet-service ENABLE switch for a function: 1 allowed.
static int svcallowed(int sw) {
  if (!inserver) return 1;
  int bit = (local && !tcp_incoming) ? 1 : 2;
  return (sw & bit) != 0;
}

static int refuse(const char *msg) {
  conprintf("%s", msg);
  success = 0;
  return -9;
}

// A command the access rules refuse: the rest of its text is read first,
// unexpanded, so that none of it runs afterwards as a command of its own.
static int denied(const char *msg) {
  char *s;
  int x = cmtxt("", "", &s, nullptr);
  if (x < 0 && x != -3) return x;
  return refuse(msg);
}

// APC rule: commands refused while an APC text executes.
static int apcrefused(void) {
  return apcactive == 2 || (apcactive == 1 && apcstatus != 2);
}

// A refused command ends the command text from the far end that it came
// in: nothing after it runs either.
static int apcrefuse(void) {
  success = 0;
  if (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_MD && (cmdstk[cmdlvl].flags & 1)) popclvl();
  return 0;
}

// The words of the rest of the command, each a switch or a name made of
// letters, digits and "-", none of them expanded later: 1 when every word
// passes ok.
static int restwords(int (*ok)(const char *w, size_t n)) {
  const char *p = cmgetrest();
  if (!p) return 1;
  for (;;) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p || *p == '\r' || *p == '\n') return 1;
    const char *w = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') p++;
    if (!ok(w, (size_t)(p - w))) return 0;
  }
}

static int plainword(const char *w, size_t n) {
  if (!n) return 0;
  for (size_t i = 0; i < n; i++)
    if (!isalnum((unsigned char)w[i]) && w[i] != '-') return 0;
  return 1;
}

// RECEIVE stores into the current or the download directory: no name of
// its own, no switch that sends the file elsewhere.
static int rcvswitch(const char *w, size_t n) {
  std::string s(w, n);
  for (char &c : s) c = (char)tolower((unsigned char)c);
  if (s == "/binary" || s == "/text" || s == "/quiet") return 1;
  if (s.compare(0, 10, "/protocol:") == 0) return plainword(w + 10, n - 10);
  return 0;
}

static int restcount = 0;
static int protoname(const char *w, size_t n) {
  restcount++;
  return plainword(w, n);
}

// What an APC or autodownload command text may do while it runs
// restricted: ECHO and XECHO, SET TERMINAL, FILE, SEND, RECEIVE, TRANSFER
// and PROTOCOL (a protocol name only), RECEIVE into the current or the
// download directory. Everything else is refused without a message.
static int apcallowed(int cx) {
  switch (cx) {
    case XXECHO:
    case XXXECHO:
    case XXSET:  // its parameter is checked once read
      return 1;
    case XXRECEIVE:
      return restwords(rcvswitch);
  }
  return 0;
}

static int apcsetallowed(int kw) {
  switch (kw) {
    case XYTERMINAL:
    case XYFILE:
    case XYSEND:
    case XYRECEIVE:
    case XYTRANSFER:
      return 1;
    case XYPROTOCOL:  // its name alone, no templates
      restcount = 0;
      return restwords(protoname) && restcount <= 1;
  }
  return 0;
}

int apcsetrefused(int kw) {
  if (!apcrefused() || apcsetallowed(kw)) return 0;
  apcrefuse();
  return 1;
}

// Access checks; 0 = go ahead, else the result to return.
static int access(int cx, int *res) {
  *res = 0;
  if (apcrefused() && !apcallowed(cx)) return *res = apcrefuse(), 1;
  switch (cx) {
    case XXCOPY:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_copy)) return *res = denied("?Sorry, COPY is disabled\n"), 1;
      break;
    case XXCD:
    case XXBACK:
      if (!svcallowed(en_cd)) return *res = denied("?Sorry, changing directories is disabled\n"), 1;
      break;
    case XXDEFINE:
    case XXASSIGN:
    case XX_ASSIGN:
    case XX_DEFINE:
    case XXUNDEFINE:
    case XXDECLARE:
    case XXSORT:
    case XXARRAY:
      if (!svcallowed(en_assign)) return *res = denied("?Sorry, DEFINE/ASSIGN disabled\n"), 1;
      break;
    case XXDELETE:
    case XXPURGE:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_delete) || (inserver && isguest))
        return *res = denied("?Sorry, DELETE is disabled\n"), 1;
      break;
    case XXDIR:
    case XXLS:
      if (!svcallowed(en_dir)) return *res = denied("?Sorry, DIRECTORY is disabled\n"), 1;
      break;
    case XXRENAME:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_rename) || (inserver && isguest))
        return *res = denied("?Sorry, renaming of files is disabled\n"), 1;
      break;
    case XXGET:
    case XXMGET:
    case XXREGET:
    case XXRETRIEVE:
      if (!svcallowed(en_send)) return *res = denied("?Sorry, reception of files is disabled\n"), 1;
      break;
    case XXSEND:
    case XXCSEND:
    case XXMOVE:
    case XXMAIL:
    case XXRESEND:
    case XXPSEND:
      if (!svcallowed(en_get)) return *res = denied("?Sorry, sending files is disabled\n"), 1;
      break;
    case XXPRINT:
      if (!svcallowed(en_print) || (inserver && isguest))
        return *res = denied("?Sorry, printing is disabled\n"), 1;
      break;
    case XXTYPE:
    case XXMORE:
      if (!svcallowed(en_type)) return *res = denied("?Sorry, TYPE command disabled\n"), 1;
      break;
    case XXMKDIR:
      if (!svcallowed(en_mkdir)) return *res = denied("?Sorry, directory creation is disabled\n"), 1;
      break;
    case XXRMDIR:
      if (!svcallowed(en_rmdir)) return *res = denied("?Sorry, directory removal is disabled\n"), 1;
      break;
    case XXSPACE:
      if (!svcallowed(en_space)) return *res = denied("?Sorry, SPACE command disabled\n"), 1;
      break;
    case XXWHO:
      if (!svcallowed(en_who)) return *res = denied("?Sorry, WHO command disabled\n"), 1;
      break;
    case XXRUN:
    case XXEXEC:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (inserver && (nopush || !svcallowed(en_host)))
        return *res = denied("?Sorry, host command access is disabled\n"), 1;
      break;
    case XXXAMBER:
      // The command-line options could open lines or start actions.
      if (inserver) return *res = denied("?Sorry, command disabled.\r\n"), 1;
      break;
    case XXREDIRECT:
    case XXTRANSMIT:
    case XXSCRIPT:
    case XXOUTPUT:
    case XXLINEOUT:
    case XXAPC:
    case XXDISABLE:
    case XXENABLE:
      if (apcrefused()) return *res = apcrefuse(), 1;
      break;
  }
  return 0;
}

// ---- Handlers of the commands the dispatcher runs itself ------------------

static int dobuiltincmd(int cx) {
  return dobuiltin(cx == XXFAST ? "fast" : cx == XXCAUTIOUS ? "cautious" : "robust");
}

static int dolocalcmd(void) {
  int x = dolocal();
  if (x >= 0) success = x;
  return x;
}

static int docdcmd(int cx) {  // CD, BACK
  int x = docd(cx);
  if (x >= 0) success = x > 0;
  return x;
}

static int doaskcmd(int cx) {  // ASK, ASKQ, READ, GETOK, GETC
  int x = doask(cx);
  if (cx == XXGETOK && x >= 0) success = x;
  return x;
}

static int doclscmd(void) {
  int x = cmcfm();
  if (x < 0) return x;
  success = xb_cls() == 0;
  return success;
}

static int dosupportcmd(void) {
  int x = cmcfm();
  if (x < 0) return x;
  return dosupport();
}

static int doresetcmd(void) {  // logs and files closed, the connection kept
  int x = cmcfm();
  if (x < 0) return x;
  interphooks.cleanup(0);
  success = 1;
  return 0;
}

static int dodatecmd(void) {
  char *s;
  int x = cmtxt("date and/or time, or carriage return for current", "", &s, xbzzeval);
  if (x < 0) return x;
  const char *d = cmdatestr(s, 1);
  conprintf("%s\n", d);
  success = d[0] != '<';
  return success;
}

static int dotapicmd(void) {
  char *s;
  int x = cmtxt("", "", &s, nullptr);
  if (x < 0) return x;
  conprintf("Sorry, \"%s\" not configured in this version of Xamber.\n", "tapi");
  success = 0;
  return 0;
}

// ---- The table of handlers --------------------------------------------------

// Who runs a command code: run reads the rest of the command itself, runcx
// serves a family of keywords and is told which one was given.
struct cmdrun {
  int code;
  int (*run)(void);
  int (*runcx)(int cx);
};

static const cmdrun cmdruns[] = {
    // Script flow.
    {XXCOMMENT, docomment, nullptr},
    {XXLABEL, dolabel, nullptr},
    {XXDO, dodocmd, nullptr},
    {XXBLOCK, doblock, nullptr},
    {XXFAST, nullptr, dobuiltincmd},
    {XXCAUTIOUS, nullptr, dobuiltincmd},
    {XXROBUST, nullptr, dobuiltincmd},
    {XXEND, nullptr, doendstop},
    {XXSTOP, nullptr, doendstop},
    {XXRETURN, doreturn, nullptr},
    {XXGOTO, nullptr, dogoto},
    {XXFORWARD, nullptr, dogoto},
    {XX_FORWARD, nullptr, dogoto},
    {XXTAKE, dotakecmd, nullptr},
    {XXSHIFT, doshiftcmd, nullptr},
    {XXEXIT, doexitcmd, nullptr},
    {XXQUIT, doexitcmd, nullptr},
    {XXEVALUATE, nullptr, doevaluate},
    {XX_EVALUATE, nullptr, doevaluate},
    {XXSUCCEED, nullptr, dosucceed},
    {XXFAIL, nullptr, dosucceed},
    {XXSTATUS, nullptr, dosucceed},
    {XXREDO, doredo, nullptr},
    {XXTRACE, dotrace, nullptr},
    {XX_GETARGS, nullptr, dogta},
    {XX_PUTARGS, nullptr, dogta},
    {XXIF, nullptr, doif},
    {XXWHILE, nullptr, doif},
    {XXXIF, nullptr, doif},
    {XXASSERT, nullptr, doif},
    {XXELSE, doelse, nullptr},
    {XXSWITCH, doswitchcmd, nullptr},
    {XXFOR, dofor, nullptr},

    // Information.
    {XXVERSION, doversion, nullptr},
    {XXCOPYRIGHT, docopyright, nullptr},
    {XXINTRO, dointro, nullptr},
    {XXNEWS, donews, nullptr},

    // Text output and input.
    {XXECHO, nullptr, doecho},
    {XXXECHO, nullptr, doecho},
    {XXWRITE, nullptr, dowrite},
    {XXWRITELN, nullptr, dowrite},
    {XXOUTPUT, nullptr, dooutputcmd},
    {XXLINEOUT, nullptr, dooutputcmd},
    {XXLOCAL, dolocalcmd, nullptr},
    {XXAPC, doapc, nullptr},
    {XXINPUT, nullptr, doinputcmd},
    {XXREINPUT, nullptr, doinputcmd},
    {XXMINPUT, nullptr, doinputcmd},

    // Information, settings and the system.
    {XXPWD, dopwd, nullptr},
    {XXWHERE, dowhere, nullptr},
    {XXBEEP, dobeep, nullptr},
    {XXTEXT, nullptr, dosetword},
    {XXBINARY, nullptr, dosetword},
    {XXNOPUSH, nullptr, dosetword},
    {XXEIGHTBIT, nullptr, dosetword},
    {XXNOLOCAL, nullptr, dosetword},
    {XXASSOCIATE, doassociate, nullptr},
    {XXCLEAR, doclear, nullptr},
    {XXPRINT, doprint, nullptr},
    {XXMKDIR, nullptr, domkdir},
    {XXRMDIR, nullptr, domkdir},
    {XXSPACE, dospace, nullptr},
    {XXWHO, dowho, nullptr},
    {XXRUN, doruncmd, nullptr},
    {XXEXEC, doexec, nullptr},
    {XXREDIRECT, doredirect, nullptr},
    {XXSUSPEND, dosuspend, nullptr},
    {XXEDIT, doedit, nullptr},
    {XXBROWSE, dobrowse, nullptr},
    {XXMANUAL, domanual, nullptr},

    // Variables and directories.
    {XXCD, nullptr, docdcmd},
    {XXBACK, nullptr, docdcmd},
    {XXDEFINE, nullptr, dodef},
    {XXASSIGN, nullptr, dodef},
    {XX_ASSIGN, nullptr, dodef},
    {XX_DEFINE, nullptr, dodef},
    {XXUNDEFINE, nullptr, dodef},
    {XXINCREMENT, nullptr, doincr},
    {XXDECREMENT, nullptr, doincr},
    {XX_INCREMENT, nullptr, doincr},
    {XX_DECREMENT, nullptr, doincr},
    {XXDECLARE, dodcl, nullptr},
    {XXARRAY, doarray, nullptr},
    {XXSORT, dosortcmd, nullptr},
    {XXOPEN, doopencmd, nullptr},
    {XXFILE, nullptr, dofilecmd},
    {XXFCLOSE, nullptr, dofilecmd},
    {XXFFLUSH, nullptr, dofilecmd},
    {XXFLIST, nullptr, dofilecmd},
    {XXFOPEN, nullptr, dofilecmd},
    {XXFREAD, nullptr, dofilecmd},
    {XXFSEEK, nullptr, dofilecmd},
    {XXFSTATUS, nullptr, dofilecmd},
    {XXFWRITE, nullptr, dofilecmd},
    {XXFREWIND, nullptr, dofilecmd},
    {XXFCOUNT, nullptr, dofilecmd},
    {XXASK, nullptr, doaskcmd},
    {XXASKQ, nullptr, doaskcmd},
    {XXREAD, nullptr, doaskcmd},
    {XXREAD2, nullptr, doaskcmd},
    {XXGETOK, nullptr, doaskcmd},
    {XXGETC, nullptr, doaskcmd},

    // Connections.
    {XXCONNECT, nullptr, doxconn},
    {XXCQ, nullptr, doxconn},
    {XXTELNET, nullptr, doconncmd},
    {XXRLOGIN, nullptr, doconncmd},
    {XXPIPE, nullptr, doconncmd},
    {XXIXSD, nullptr, doconncmd},
    {XXPTY, nullptr, doconncmd},
    {XXTRANSMIT, doxmitcmd, nullptr},
    {XXTRANSLATE, doxlatecmd, nullptr},
    {XXDIAL, nullptr, dodialcmd},
    {XXREDIAL, nullptr, dodialcmd},
    {XXLOOKUP, nullptr, dodialcmd},
    {XXANSWER, nullptr, dodialcmd},
    {XXPDIAL, nullptr, dodialcmd},
    {XXHANGUP, dohangup, nullptr},
    {XXHTTP, dohttpcmd, nullptr},
    {XXSCRIPT, doscriptcmd, nullptr},
    {XXPING, runping, nullptr},
    {XXFTP, runftp, nullptr},
    {XXTELOPT, dotelopt, nullptr},

    // File transfer and the far end.
    {XXBYE, nullptr, dobyefin},
    {XXFINISH, nullptr, dobyefin},
    {XXSERVER, doservercmd, nullptr},
    {XXEPACKET, doepacket, nullptr},
    {XXXAMBER, doxambercmd, nullptr},

    // The screen, waiting and the rest.
    {XXSCREEN, doscreen, nullptr},
    {XXCLS, doclscmd, nullptr},
    {XXPAUSE, nullptr, dopausecmd},
    {XXWAIT, nullptr, dopausecmd},
    {XXMSLEEP, nullptr, dopausecmd},
    {XXSUPPORT, dosupportcmd, nullptr},
    {XXRESET, doresetcmd, nullptr},
    {XXDATE, dodatecmd, nullptr},
    {XXTAPI, dotapicmd, nullptr},
};

int docmd(int cx) {
  cxcmd = (cx == XXCONNECT || cx == XXTELNET || cx == XXRLOGIN || cx == XXPIPE || cx == XXIXSD ||
           cx == XXPTY);
  if (cx < 0) {
    switch (cx) {
      case -9:
      case -1:
        return cx;
      case -3:
        return 0;
      case -4:
        conprintf("\r\n");
        syshooks.exitprog(0, xitsta);
      case -2:
      case -6:
        if (cx == -6) {
          size_t n = strlen(cmdbuf);
          if (n < CMDBUFL) {
            cmdbuf[n] = '\r';
            cmdbuf[n + 1] = '\0';
          }
        }
        if (ifcmd[cmdlvl] == 2) ifcmd[cmdlvl] = 1;
        cmreset();
        cx = XXDO;
        break;
      default:
        return -2;
    }
  }
  int res;
  if (access(cx, &res)) return res;

  for (const cmdrun &r : cmdruns)
    if (r.code == cx) return r.run ? r.run() : r.runcx(cx);
  // The settings, file, transfer and REMOTE commands run on the commands
  // floor; the help topics ("function", "wildcards", ...) are no commands.
  if (cx < NCMDCODES) {
    const cmdhandler &h = cmdhandlers[cx];
    if (h.run) return h.run();
    if (h.runcx) return h.runcx(cx);
  }
  return -2;
}
