// The transfer driver: proto runs one operation named by sstate (Telnet
// binary mode around it, every setting it may change saved and put back),
// xxproto opens and conditions the line, starts the far end in local mode,
// runs an external protocol program or the state machine; sgetinit reads a
// GET request on the server; ftreset puts back one command's overrides.
#include "protocol/engine_int.h"
#include "protocol/hooks.h"
#include "protocol/server.h"
#include "protocol/display.h"
#include "protocol/cmdname.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

char sstate = 0;
int what = W_INIT;
int xferwhat = 0;
int xferstat = -1;
int xferinterrupted = 0;
int server = 0;
int xfertelnet = 0;
int xitsta = 0;
int tnnvtnewline = 2;  // CR LF
int tnbinnewline = 0;
int termnewline = 0;
int tn_binxfer = 0;
int sv_binary = -1, sv_fncnv = -1, sv_bctr = -1, sv_slowstart = -1,
    sv_tcharset = -1, sv_fcharset = -1;
char *cmarg = const_cast<char *>("");
char *cmarg2 = const_cast<char *>("");

static xfersave peerlowered;  // negotiable settings kept over one transfer
static int quogran;           // the operation got as far as the state machine

// ---- external protocols -------------------------------------------------------

// Runs an external protocol template with the line as the program's standard
// input and output. The template is split into words at blanks; a word "%s"
// becomes one argument per file name (a "%s" inside a word takes the first
// name), so that no shell ever sees a name. With quiet its messages are not
// shown.
static int xbrunproto(const char *tmpl, const std::vector<std::string> &names, int quiet) {
  std::vector<std::string> words;
  std::string w;
  for (const char *p = tmpl;; p++) {
    if (*p == '\0' || *p == ' ' || *p == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
      if (!*p) break;
      continue;
    }
    w += *p;
  }
  std::vector<std::string> args;
  for (auto &x : words) {
    if (x == "%s") {
      for (auto &n : names) args.push_back(n);
      continue;
    }
    size_t at = x.find("%s");
    if (at != std::string::npos) x.replace(at, 2, names.empty() ? "" : names[0]);
    args.push_back(x);
  }
  if (args.empty()) return 0;
  std::vector<char *> argv;
  for (auto &x : args) argv.push_back(const_cast<char *>(x.c_str()));
  argv.push_back(nullptr);
  return zrunv(argv.data(), quiet ? 2 : 1) == 1 ? 1 : 0;
}

// The names an external sender gets: the list of the command, wildcards
// expanded here, or the one name pattern.
static std::vector<std::string> extnames(void) {
  std::vector<std::string> v;
  auto add = [&v](const char *spec) {
    if (!spec || !*spec) return;
    if (haswild(spec)) {
      int n = nzxpand(spec, ZX_FILONLY | (matchdot ? ZX_MATCHDOT : 0));
      char buf[1024];
      for (int i = 0; i < n && znext(buf) > 0 && buf[0]; i++) v.push_back(buf);
      return;
    }
    v.push_back(spec);
  };
  if (nfils > 0 && cmlist) {
    for (int i = 0; i < nfils && cmlist[i]; i++) add(cmlist[i]);
  } else if (cmarg && *cmarg) {
    add(cmarg);
  } else {
    add(fspec);
  }
  return v;
}

// ---- proto -----------------------------------------------------------------------


// The exit-status bit of an operation by its start letter.
int startbits(char x) {
  switch (x) {
    case 's': return W_SEND;
    case 'v': case 'r': case 'h': case 'j': case 'o': return W_RECV;
    case 'c': case 'k': case 'g': case 'x': return W_REMOTE;
    default: return W_INIT;
  }
}

void xferputback(void) { xfer_restore(&peerlowered); }
xfersave *xferbaseline(void) { return &peerlowered; }

// Puts back what one transfer may have changed: what the peer's send-init
// lowered and the settings the transfer saved.
static void putback(int savpatterns) {
  patterns = savpatterns;
  streaming = 0;
  urclear = 0;
  xfer_restore(&peerlowered);
  slowstart = sv_slowstart;
  if (sv_timint != -1) {
    timint = sv_timint;
    sv_timint = -1;
  }
  recursive = sv_recursive;
  fnspath = sv_fnspath;
  if (sv_bctr != -1) {
    bctr = sv_bctr;
    sv_bctr = -1;
  }
  fncnv = sv_fncnv;
  binary = sv_binary;
  pipesend = 0;
}

// A request (REMOTE, BYE, FINISH, the login) that failed says why in one
// line, whatever the display: its answer was to be text on the screen, and
// nothing else told the user.
static void reqfailure(char letter, const char *why) {
  if (!local || !letter || !strchr("cgk", letter) || xfailshown || reasontold) return;
  if (!why || !*why)
    why = epktmsg[0] ? epktmsg
          : fatalio  ? "Connection lost"
          : filefails ? "Incomplete answer"  // cut off or dropped on the way
                     : "Failed";
  char v[1100];
  conprintf("%s?%s\n", putscrmid ? "\n" : "", xbvisible(why, v, sizeof v));
  putscrmid = 0;
  xfailshown = 1;
}

void xfertellpeer(void) {
  if (ttyfd >= 0 && data && (what & (W_SEND | W_RECV | W_REMOTE))) {
    int len = encstr("User cancelled.");
    if (len >= 0) spack('E', pktnum, len, data);
  }
}

void xferabandon(int tell) {
  if (!kactive) return;
  kactive = 0;  // once: a second signal finds the transfer over
  if (tell) xfertellpeer();
  int q = quiet;
  quiet = 1;
  xferfailed = interrupted = 1;
  clsif();
  clsof(1);
  quiet = q;
}

void proto(void) {
  char letter = sstate;
  epktmsg[0] = '\0';  // the reason of this operation's failure, none yet
  int savpatterns = patterns;
  if (isguest) en_print = en_mail = en_delete = 0;
  sv_binary = binary;
  sv_fncnv = fncnv;
  sv_bctr = bctr;
  sv_fnspath = fnspath;
  sv_recursive = recursive;
  sv_timint = timint;
  sv_slowstart = slowstart;
  sv_fcharset = fcharset;
  sv_tcharset = tcharset;
  if (reliable == 1) slowstart = 0;
  xfer_save(&peerlowered);

  xfertelnet = local ? (network && ttnproto == NP_TELNET) : sstelnet;
  int skip = 0;
  if (xfertelnet && !protocolhooks.telnetbegin(sstate)) {
    success = 0;
    if (local) conprintf("A Xamber server is not available\r\n");
    tl(6, "IXS client/server failure", "A Xamber Server is not available", 0);
    skip = 1;
  }
  quogran = 0;
  fxdopen();
  putscrmid = 0;
  reqactive = letter && strchr("cgk", letter);
  if (skip) xfailshown = 1;  // said above
  if (!skip) {
    if (xferintr == 0) connoi();
    try {
      xxproto();
    } catch (XbJump &j) {
      // Ctrl-C (or SIGTERM) abandons the transfer: the peer is told at
      // once instead of finding out through its retries.
      fxdclose();
      if (j.sig == SIGINT || j.sig == SIGTERM) xfertellpeer();
      success = 0;
      reqfailure(letter, "Interrupted");
      reqactive = 0;
      putback(savpatterns);  // an interrupted transfer leaves no setting behind
      xferstat = 0;          // STATISTICS reports it as interrupted
      xferinterrupted = interrupted || j.sig == SIGINT || j.sig == SIGTERM;
      throw;
    }
  }
  fxdclose();  // whatever way the operation ended, the terminal is as it was
  xferstat = success;
  xferinterrupted = interrupted;
  kactive = 0;
  reqactive = 0;
  if (!success) reqfailure(letter, nullptr);
  if (xfertelnet) protocolhooks.telnetend();
  if (!success) {
    // An operation that failed before it got going (no line, no server)
    // still shows in the exit status by its kind.
    int w = what;
    if (!quogran && w <= W_INIT) w = startbits(letter);
    xitsta |= w;
    tl(6, " failed:", epktmsg, 0);
  }
  putback(savpatterns);
}

// The line could not be made ready: said on the display, and kept as the
// reason of the operation (a request reports it when it ends).
static void linefail(const char *msg) {
  if (displayon()) scr(9, 0, 0, msg);
  if (!epktmsg[0]) snprintf(epktmsg, sizeof epktmsg, "%s", msg);
}

// The command that starts the far end's side, with its line end.
static void sendstartcmd(char x) {
  if (!local) return;
  if (!strchr("srgcjhk", x)) return;
  if (protocolhooks.peerserving()) return;
  const protorec *pr = &prototab[protocol >= 0 && protocol < NPROTOS ? protocol : 0];
  char buf[1100];
  buf[0] = '\0';
  if (x == 's') {
    const char *t = binary ? pr->hostbincmd : pr->hosttextcmd;
    const char *arg = (cmarg2 && *cmarg2) ? cmarg2 : (cmarg ? cmarg : "");
    if (t && *t) {
      // The name is the far end's command argument; it is quoted for its shell.
      strcopyn(buf, cmdwithname(t, arg, CMDNAME_PCT).c_str(), (int)sizeof buf - 4);
    }
  } else if (protocol == 0 && pr->hostsrvcmd && *pr->hostsrvcmd) {
    strcopyn(buf, pr->hostsrvcmd, (int)sizeof buf - 4);
  }
  if (!buf[0]) return;
  size_t n = strlen(buf);
  buf[n++] = '\r';
  char nl = 0;
  int havenl = 0;
  if (termnewline) {
    nl = '\n';
    havenl = 1;
  }
  int binme = protocolhooks.tnmebinary();
  if (network && ttnproto == NP_TELNET && (binme ? tnbinnewline : tnnvtnewline) == 2) {
    buf[n++] = '\n';
  } else if (network && ttnproto == NP_LOGIN) {
    if (tnbinnewline == 1) buf[n++] = '\0';
    else if (tnbinnewline == 2) buf[n++] = '\n';
  }
  if (havenl) buf[n++] = nl;
  ttol(buf, (int)n);
  if (protocol == 0) msleep(400);
}

static void remotemsg(char x) {
  if (quiet || backgrd) return;
  const char *first = nullptr, *ready = nullptr;
  switch (x) {
    case 'v':
      first = "Return to your local Xamber and give a SEND command.";
      ready = "XAMBER READY TO RECEIVE...";
      break;
    case 's':
      first = "Return to your local Xamber and give a RECEIVE command.";
      ready = "XAMBER READY TO SEND...";
      break;
    case 'g': case 'r': case 'h': case 'j': case 'c':
      first = "Return to your local Xamber and give a SERVER command.";
      ready = (x == 'r' || x == 'j' || x == 'h') ? "XAMBER READY TO GET..."
                                                  : "XAMBER READY TO SEND SERVER COMMAND...";
      break;
    default:
      return;
  }
  conputline(first);
  conputline("");
  conputline(ready);
}

void xxproto(void) {
  char x = sstate;
  sv_timint = timint;
  success = 0;
  reqreget = reqretrieve = reqopkt = 0;

  if (local && ttchk() < 0) {
    if (byeclose) {
      ttclos(0);
      success = 1;
      return;
    }
    if (x == 'g' && cmarg && *cmarg) {
      if (*cmarg == 'L' || *cmarg == 'F' || *cmarg == 'X') {
        success = 1;
        return;
      }
      conprintf("?No connection\r\n");
      xfailshown = 1;
      return;
    }
  }
  if (local && !network && speed < 0) {
    linefail("Sorry, you must 'set speed' first");
    return;
  }
  int l = local;
  if (ttopen(linename, &l, mdmtyp, 0) < 0) {
    linefail("Can't open line");
    return;
  }
  if (l >= 0) local = l;
  if (xfertelnet) {
    prefixtab[13] = 1;
    prefixtab[255] = 1;
    if (parity == 'e' || parity == 'm') prefixtab[127] = 1;
    if (flow == FLO_XONX) prefixtab[17] = prefixtab[19] = prefixtab[145] = prefixtab[147] = 1;
  }
  if (ttpkt((local && !network) ? speed : -1, flow, parity) < 0) {
    linefail("Can't condition line");
    return;
  }
  if (local && !network && cwatch) {
    int m = ttgmdm();
    if (m >= 0 && !(m & BM_DCD)) {
      linefail("Carrier required but not detected");
      return;
    }
  }
  sendstartcmd(x);

  if (protocol != 0) {
    const protorec *pr = &prototab[protocol >= 0 && protocol < NPROTOS ? protocol : 0];
    const char *t = nullptr;
    std::vector<std::string> names;
    if (x == 's') {
      t = binary ? pr->sendbincmd : pr->sendtextcmd;
      names = extnames();
    } else if (x == 'v') {
      t = binary ? pr->rcvbincmd : pr->rcvtextcmd;
      if (cmarg2 && *cmarg2) names.push_back(cmarg2);
    }
    if (t && *t) {
      // A receive that CONNECT started by itself shows one line with its
      // result in place of the program's own progress display.
      int adl = x == 'v' && protocolhooks.autodownload();
      success = xbrunproto(t, names, adl);
      if (adl && success) conprintf("%s receive complete\r\n", pr->name ? pr->name : "");
      else if (adl) conprintf("?%s receive failed, exit status %d\r\n", pr->name ? pr->name : "", pexitstat);
      return;
    }
    conprintf("?Sorry, no external protocol defined for %s\r\n", pr->name ? pr->name : "");
    return;
  }

  if (!local) connoi();
  kactive = 1;
  server = x == 'x';
  if (x == 'x') {
    if (local) {
      conprintf("Entering server mode on ");
      conputline(linename);
      conputline("Type Ctrl-C to quit.");
      if (srvdisplay && displayon()) srvdisplayinit();
      if (network && tcpsrfd > 0) ttol(const_cast<char *>("XAMBER READY TO SERVE...\r\n"), 26);
    } else if (!quiet && !backgrd && !protocolhooks.xamberon()) {
      conprintf(
          "\r\nEntering server mode.  If your local Xamber software is menu driven, use\r\n"
          "the menus to send commands to the server.  Otherwise, enter the escape\r\n"
          "sequence to return to your local Xamber prompt and issue commands from\r\n"
          "there.  Use SEND and GET for file transfer.  Use REMOTE HELP for a list of\r\n"
          "other available services.  Use BYE or FINISH to end server mode.\r\n");
      conputline("XAMBER READY TO SERVE...");
    }
  } else if (!local) {
    remotemsg(x);
  }
  timerreset();
  ftimerreset();
  resetc();
  quogran = 1;
  quog();
  // A file that was cancelled or did not arrive leaves its bit in the exit
  // status: the operation as a whole did not succeed, whatever the last
  // file did.
  if (x != 'x' && filefails) success = 0;
  if (!local) {
    setint();
    // The pause lets the last packet leave a terminal before its modes
    // are put back; a socket or a pipe (the inet daemon's connection) has
    // none, and a client that goes on at once must not wait for nothing.
    if (ttyfd >= 0 && isatty(ttyfd)) msleep(500);
    ttres();
  } else if (displayon()) {
    scr(8, 0, 0, "");
  }
  int q = quiet;
  quiet = 1;
  clsif();
  clsof(1);
  quiet = q;
  if (server) {
    if (!quiet && !backgrd && !inserver) {
      conputline("");
      conputline("Xamber server done");
    }
    server = 0;
  }
}

// ---- sgetinit ---------------------------------------------------------------------

// Reads one length field of an O-packet item at *p: -1 when malformed.
static int olen(const char *&p, int letter) {
  int c = (unsigned char)*p;
  if (!c) return -1;
  p++;
  if (c > 31) return c - 32;
  if (letter == '@') return 0;
  if (!p[0] || !p[1]) return -1;
  int n = ((unsigned char)p[0] - 32) * 95 + ((unsigned char)p[1] - 32);
  p += 2;
  return n;
}

int oparse(const char *data, oitems *r) {
  r->fspec[0] = '\0';
  r->havef = r->nopatterns = r->opts = r->done = 0;
  r->mode = -1;
  const char *p = data ? data : "";
  while (*p) {
    int letter = (unsigned char)*p++;
    int n = olen(p, letter);
    if (n < 0 || strnlen(p, (size_t)n) < (size_t)n) return -1;
    std::string val(p, (size_t)n);
    p += n;
    switch (letter) {
      case '@':
        r->done = 1;
        return 0;
      case 'F':
        strcopyn(r->fspec, val.c_str(), sizeof r->fspec);
        r->havef = 1;
        break;
      case 'M': {
        int m = atoi(val.c_str());
        if (m > 0) r->nopatterns = 1;
        if (m == 1 || m == 3) r->mode = m;
        break;
      }
      case 'O':
        r->opts |= atoi(val.c_str());
        break;
      default:
        return -1;
    }
  }
  return 0;
}

static char getspec[1024];   // the file names the GET asked for
static int opktdone = 0;

int sgetinit(int reget, int xget) {
  if (!allowed(en_get)) {
    errpkt("GET disabled");
    return -1;
  }
  if (whatru & WMI_FLAG) {
    binary = (whatru & WMI_FMODE) ? 1 : 0;
    if (!wearealike) fncnv = (whatru & WMI_NAMES) ? 1 : 0;
  }
  decodesrv();
  // A new request starts empty; the items of an extended GET accumulate
  // over its O packets.
  if (!xget || pstate == ST_SERVE) getspec[0] = '\0';
  cmarg = const_cast<char *>("");
  cmarg2 = const_cast<char *>("");
  if (!xget) {
    strcopyn(getspec, srvcmd, sizeof getspec);
    opktdone = 1;
  } else {
    oitems o;
    if (oparse(srvcmd, &o) < 0) {
      errpkt("Unknown GET Parameter");
      return -1;
    }
    if (o.havef) strcopyn(getspec, o.fspec, sizeof getspec);
    if (o.nopatterns) patterns = 0;
    if (o.mode > 0) binary = o.mode;
    if (o.opts & 1) {
      // GET with deletion, as the H and W requests: the DELETE permission.
      if (!allowed(en_delete) || srvunproven()) {
        errpkt("Deleting files is disabled");
        return -1;
      }
      moving = 1;
    }
    if (o.opts & 4) reget = 1;
    if (o.opts & 2) {
      recursive = 1;
      if (fnspath == 0) fnspath = 1;
    }
    opktdone = o.done;
  }
  if (getspec[0]) havefs = 1;
  if (xget && !opktdone) return 1;
  if (!havefs) {
    errpkt("GET without filename");
    return -1;
  }
  size_t n = strlen(getspec);
  int quoted = 0;
  if (n > 1 && ((getspec[0] == '{' && getspec[n - 1] == '}') ||
                (getspec[0] == '"' && getspec[n - 1] == '"'))) {
    getspec[n - 1] = '\0';
    memmove(getspec, getspec + 1, n - 1);
    quoted = 1;
  }
  if (xferpipes && allowed(en_host) && !srvunproven() && getspec[0] == '!') {
    cmarg = getspec + 1;
    nfils = -1;
    pipesend = 1;
  } else if (quoted) {
    int fl = 0;
    if (matchdot) fl |= ZX_MATCHDOT;
    if (recursive) fl |= ZX_RECURSE;
    nfils = -nzxpand(getspec, fl);
    cmarg = getspec;
  } else {
    int k = fnparse(getspec);
    if (k < 0) {
      errpkt("Too many files in GET request");
      return -1;
    }
    nfils = k;
  }
  freerpkt(winlo);
  winlo = 0;
  nakstate = 0;
  if (reget) sendmode = 2;
  if (sinit() <= 0) return -1;
  if (!streaming) timint = chktimo(rtimo, stimoset);
  return 0;
}

// ---- ftreset ---------------------------------------------------------------------

static void dupstr(char **dst, const char *src) {
  free(*dst);
  *dst = src ? strdup(src) : nullptr;
}

#define RESTORE(var, twin) \
  do {                     \
    if ((twin) != -1) {    \
      (var) = (twin);      \
      (twin) = -1;         \
    }                      \
  } while (0)

void ftreset(void) {
  dupstr(&send_moveto, dfsndmoveto);
  dupstr(&recv_moveto, dfrcvmoveto);
  dupstr(&sndrenameto, dfsndrenameto);
  dupstr(&recv_renameto, dfrcvrenameto);
  kactive = 0;
  oopts = -1;
  omode = -1;
  calibrate = 0;
  if (reliablerestore != -1) reliable = reliablerestore;
  urclear = 0;
  if (fnrpathsw) {
    fnrpath = 4;
    fnrpathsw = 0;
  }
  if (filefile) {
    zclose(ZMISCF);
    dupstr(&filefile, nullptr);
  }
  RESTORE(bctr, sv_bctr);
  RESTORE(slowstart, sv_slowstart);
  RESTORE(tcharset, sv_tcharset);
  RESTORE(fcharset, sv_fcharset);
  setxlatype(tcharset, fcharset);
  protocolhooks.linpwreset();  // the login password as it was before SET HOST /PASSWORD
  RESTORE(binary, g_binary);
  RESTORE(xfermode, g_xfermode);
  RESTORE(patterns, g_patterns);
  RESTORE(matchdot, savdotfiles);
  RESTORE(moreprompt, savmoreprompt);
  RESTORE(protocol, g_protocol);
  RESTORE(urpsiz, g_urpsiz);
  RESTORE(spsizf, g_spsizf);
  RESTORE(spsiz, g_spsiz);
  RESTORE(spsizr, g_spsizr);
  RESTORE(spmax, g_spmax);
  RESTORE(wslotr, g_wslotr);
  RESTORE(prefixlevel, g_prefixlevel);
  RESTORE(fncact, g_fncact);
  RESTORE(fncnv, g_fncnv);
  RESTORE(fnspath, g_fnspath);
  RESTORE(fnrpath, g_fnrpath);
  RESTORE(sndnobackup, g_sndnobackup);
  RESTORE(fnspath, g_fnspath2);
  RESTORE(fnrpath, g_fnrpath2);
  // A filter given for one command goes; the setting comes back.
  if (g_sndfilter) {
    free(sndfilter);
    sndfilter = g_sndfilter;
    g_sndfilter = nullptr;
  }
  if (g_rcvfilter) {
    free(rcvfilter);
    rcvfilter = g_rcvfilter;
    g_rcvfilter = nullptr;
  }
  recursive = 0;
  RESTORE(fxdstyle, g_fxdstyle);
  moving = 0;
  sndprint = sndmail = 0;
  if (dispopts) dispopts[0] = '\0';
  dupstr(&sendafter, nullptr);
  dupstr(&sendbefore, nullptr);
  dupstr(&sendnotafter, nullptr);
  dupstr(&sendnotbefore, nullptr);
  for (int i = 0; i < 8; i++) {
    dupstr(&sndexcept[i], nullptr);
    dupstr(&rcvexcept[i], nullptr);
  }
  sndsmaller = sndlarger = -1;
  // The sources of one SEND: a later send (a server's answer to a GET, the
  // command line's -s) must not find them.
  sendarray = nullptr;
  addlist = 0;
  addlistp = nullptr;
}
