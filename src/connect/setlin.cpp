// Choosing, opening and closing connections: SET LINE and SET HOST (and
// OPEN LINE and OPEN HOST through them), the connection commands TELNET,
// RLOGIN, IXSD, PIPE and PTY, and the close that returns the line to the
// default device.
//
// setlin reads the rest of the command, looks a host name up in the network
// directories, closes the old connection, opens the new one through ttopen
// (netopen for TCP/IP) and records it: line state, connection log, the
// "on_open" macro, and CONNECT or server mode after it when asked.
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "connect/hooks.h"
#include "connect/telnet.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/files.h"
#include "sys/infodir.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>


char *setlinemsg = nullptr;
int savemdmtyp = -1;
int saveduplex = -1;
char saveduidbuf[256] = "";
int uidonce = 0;
char *hostuserid = nullptr;
char *hostpassword = nullptr;
int hostuseridused = 0;
char loginpass[256] = "";
char loginprompt[256] = "";
int loginpassset = 0;
int loginpassmode = 0;
int savedtnwait = 0;

// The login password state as it was before SET HOST's /PASSWORD, put back
// after the command (setlinpwreset).
static char *g_loginid = nullptr;
static int g_loginidset = 0, g_loginidflag = 0, g_loginsaved = 0;

enum { SVCLEN = 63, UIDMAX = 63, PWDMAX = 255 };

// ---- Switch tables ----

// SET HOST.
enum { SL_CONNECT = 0, SL_SERVER = 1, SL_PIPE = 10, SL_PASSWORD = 11, SL_NETTYPE = 13,
       SL_USERID = 20, SL_WAIT = 22, SL_NOWAIT = 23, SL_PTY = 24 };
static const kwentry sethostsw[] = {
  {"/command", SL_PIPE, KW_INVISIBLE},
  {"/connect", SL_CONNECT, 0},
  {"/network-type", SL_NETTYPE, KW_TAKESARG},
  {"/nowait", SL_NOWAIT, 0},
  {"/password", SL_PASSWORD, KW_TAKESARG | KW_NORECALL},
  {"/pipe", SL_PIPE, 0},
  {"/pty", SL_PTY, 0},
  {"/server", SL_SERVER, 0},
  {"/userid", SL_USERID, KW_TAKESARG},
  {"/wait", SL_WAIT, 0},
};
// TELNET and IXSD.
static const kwentry telnetsw[] = {
  {"/nowait", SL_NOWAIT, 0},
  {"/password", SL_PASSWORD, KW_TAKESARG | KW_NORECALL},
  {"/userid", SL_USERID, KW_TAKESARG},
  {"/wait", SL_WAIT, 0},
};
// SET LINE.
static const kwentry setlinesw[] = {
  {"/connect", SL_CONNECT, 0},
  {"/server", SL_SERVER, 0},
};
// The protocol after host and service.
static const kwentry protosw[] = {
  {"/default", NP_AUTO, KW_INVISIBLE},
  {"/no-telnet-init", NP_NOTELNETINIT, 0},
  {"/none", NP_NOTELNETINIT, KW_INVISIBLE},
  {"/raw-socket", NP_RAWSOCKET, 0},
  {"/rlogin", NP_LOGIN, 0},
  {"/telnet", NP_TELNET, 0},
  {"/xamber", NP_XAMBER, 0},
};
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static void setmsg(const char *s) { makestr(&setlinemsg, s); }

static void wipe(char **p) {
  if (*p) memset(*p, 0, strlen(*p));
  makestr(p, nullptr);
}

// ---- One-connection overrides ----

void setlinrestore(void) {
  if (uidonce) {
    strcopyn(uidbuf, saveduidbuf, (int)sizeof(uidbuf));
    uidonce = 0;
  }
  if (tnwaitonce) {
    tnwait = savedtnwait;
    tnwaitonce = 0;
  }
}

// Makes user the session's user name for this connection only.
static void setuidonce(const char *user) {
  if (!uidonce) {
    strcopyn(saveduidbuf, uidbuf, (int)sizeof(saveduidbuf));
    uidonce = 1;
  }
  strcopyn(uidbuf, user, (int)sizeof(uidbuf));
}

void setlinpwreset(void) {
  if (!g_loginsaved) return;
  strcopyn(loginpass, g_loginid ? g_loginid : "", (int)sizeof(loginpass));
  loginpassset = g_loginidset;
  loginpassmode = g_loginidflag;
  wipe(&g_loginid);
  g_loginsaved = 0;
}

// ---- Closing ----

// The protocol of the connection still open while a connection command
// runs: its caller has already set ttnproto for the next one, and the old
// connection must be drained and closed as what it is. -1 when none.
static int liveproto = -1;
struct LiveProto {  // for the duration of one command, interrupted or not
  explicit LiveProto(int p) { liveproto = p; }
  ~LiveProto() { liveproto = -1; }
};

int clsconnx(int ask) {
  int x = 0;
  if (local && ttyfd > -1) {
    if (ask && !hupok(1)) return -1;
    int next = ttnproto;
    if (liveproto > -1) ttnproto = liveproto;
    ttflui();
    mdmhup();
    if (network) conprintf(" Closing connection\n");
    ttclos(0);
    ttnproto = next;
    x = 1;
    if (wasclosed) {
      closedby = 1;
      wasclosed = 0;
      connecthooks.runmacro("on_close", "1");
      closedby = 0;
      wasclosed = 0;
    }
  }
  dologend();
  haveline = 0;
  if (mdmtyp < 0) {
    mdmtyp = savemdmtyp > -1 ? savemdmtyp : 0;
    savemdmtyp = -1;
  }
  network = 0;
  if (saveduplex > -1) {
    duplex = saveduplex;
    saveduplex = -1;
  }
  strcopyn(linename, defttyname, (int)sizeof(linename));
  local = defttylocal;
  if (local) {
    cxtype = CXT_DIRECT;
    speed = ttgspd();
  } else {
    cxtype = CXT_REMOTE;
    speed = -1;
  }
  if (!reliablefixed) reliable = reliablerestore > -1 ? reliablerestore : 2;
  setflow();
  return x;
}

// ---- Failure texts ----

static void hintbox(void) {
  if (!hints) return;
  conprintf("\n*************************\n");
  conprintf("HINT (Use SET HINTS OFF to suppress future hints):\n");
  conprintf("Please read the installation instructions file, %sxbuins.txt,\n",
            infodir() ? infodir() : "");
  conprintf("or the UNIX appendix of the Xamber manual.\n");
  conprintf("*************************\n\n");
}

// A device that did not open: the message of its ttopen result.
static void devfailure(int r, const char *dev, int err) {
  bool show = !(quiet && cmdsource() != 0);
  switch (r) {
    case -2:
      setmsg("Timed out - no carrier");
      if (show) {
        conprintf("?Timed out, no carrier.\n");
        conprintf("Try SET CARRIER OFF and SET LINE again, or else\n");
        conprintf("SET MODEM, SET LINE, and then DIAL.\n");
      }
      break;
    case -3:
      setmsg("Access to lock denied");
      if (show) {
        conprintf("Sorry, write access to UUCP lockfile directory denied.\n");
        hintbox();
      }
      break;
    case -4:
      setmsg("Access to device denied");
      if (show) {
        conprintf("Sorry, access to device denied: %s\n", dev);
        hintbox();
      }
      break;
    case -5:
      setmsg("Device is in use or unavailable");
      if (show) conprintf("Sorry, device is in use: %s\n", dev);
      break;
    default:
      if (err) {
        const char *why = syserrtext();
        setmsg(*why ? why : "Device open failed");
        if (show) {
          char buf[1100];
          snprintf(buf, sizeof buf, "Sorry, can't open connection: %s", dev);
          errno = err;
          perrmsg(buf);
        }
      } else {
        setmsg("Device open failed");
        if (show) conprintf("Sorry, can't open connection: %s\n", dev);
      }
      break;
  }
}

// ---- Reading the command ----

struct LinCmd {
  int cx, zz, fc;
  int mynet;
  int cafter = 0, safter = 0;  // CONNECT or server mode afterwards
  int wait;                    // this command's tnwait
  bool confirmed = false;
  std::string name;            // host, device or command; "" none
  std::string service;         // as typed, "" none
  std::string dfltsvc;         // the service when none is typed or found
};

// Reads a switch's ":value" (after cmgetbrk() said one follows); the field's
// code, with the value in *s ("" when empty).
static int switchvalue(const char *help, char **s, int secret) {
  if (secret) cmsecret = 1;
  int x = cmfld(help, "", s, xbzzeval);
  cmsecret = 0;
  if (x == -3) {
    static char empty[1] = "";
    *s = empty;
    return 0;
  }
  return x;
}

static int toolong(int max) {
  setmsg("Internal error");
  conprintf("?Sorry, too long - max = %d\n", max);
  return -9;
}

// Step by step through the SET HOST switches up to the name, or the end of
// the command. 0 or a parser code.
static int hostfields(LinCmd &c) {
  const kwentry *swt = nullptr;
  int nsw = 0;
  if (!c.fc) {
    swt = sethostsw;
    nsw = NKW(sethostsw);
  } else if (ttnproto == NP_TELNET || ttnproto == NP_XAMBER) {
    swt = telnetsw;
    nsw = NKW(telnetsw);
  }
  for (;;) {
    fdb sw, nm;
    bool cmd = (c.mynet == NET_CMD || c.mynet == NET_PTY);
    const char *both = (c.mynet == NET_TCPB || c.mynet == 2) ? "Hostname, ip-address, or switch"
                       : cmd ? "Command, or switch" : "Host or switch";
    if (c.mynet == NET_TCPB)
      cmfdbinit(&nm, CMFLD, "Host", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    else
      cmfdbinit(&nm, CMTXT, cmd ? "Command" : "Host", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, both, "", "", nsw, 4, xbzzeval, swt, &nm);
    int x = cmfdb(swt ? &sw : &nm);
    if (x == -3) {
      x = cmcfm();
      if (x < 0) return x;
      c.confirmed = true;
      return 0;
    }
    if (x < 0) return x;
    if (cmresult.fdbhit == &nm) {
      c.name = cmresult.strresult ? cmresult.strresult : "";
      if (cmresult.fcode == CMTXT) c.confirmed = true;
      return 0;
    }
    int v = cmresult.nresult;
    int brk = cmgetbrk();
    bool hasarg = (brk == ':' || brk == '=');
    bool takes = (cmresult.kwflags & KW_TAKESARG) != 0;
    if (hasarg && !takes) {
      conprintf("?This switch does not take arguments\n");
      return -9;
    }
    if (!hasarg && takes) {
      conprintf("?This switch requires an argument\n");
      return -9;
    }
    char *s = nullptr;
    switch (v) {
      case SL_CONNECT: c.cafter = 1; c.safter = 0; break;
      case SL_SERVER: c.safter = 1; c.cafter = 0; break;
      case SL_PIPE:
        savenettype = c.mynet;
        c.mynet = NET_CMD;
        break;
      case SL_PTY:
        savenettype = c.mynet;
        c.mynet = NET_PTY;
        break;
      case SL_NETTYPE: {
        int t = cmkey(nettypetab, nnettypes, "Network type", "", xbzzeval);
        if (t < 0) return t;
        c.mynet = t;
        break;
      }
      case SL_WAIT: c.wait = 1; break;
      case SL_NOWAIT: c.wait = 0; break;
      case SL_PASSWORD: {
        x = switchvalue("Password", &s, 1);
        if (x < 0) return x;
        s = unbrace(s);
        if (strlen(s) > PWDMAX) return toolong(PWDMAX);
        if (hostpassword) wipe(&hostpassword);
        makestr(&hostpassword, s);
        debug(F110, "setlin /pwd", "******", 0);  // never the value itself
        break;
      }
      case SL_USERID: {
        x = switchvalue("Userid", &s, 0);
        if (x < 0) return x;
        s = unbrace(s);
        if (strlen(s) > UIDMAX) return toolong(UIDMAX);
        makestr(&hostuserid, s);
        break;
      }
    }
    if (c.mynet == NET_CMD || c.mynet == NET_PTY) {
      if (nopush) {
        setmsg("Access to external commands is disabled");
        conprintf("?Sorry, access to external commands is disabled\n");
        return -9;
      }
    }
  }
}

// Host, service and protocol of a TCP/IP SET HOST after the host field.
static int tcpfields(LinCmd &c) {
  size_t colon = c.name.find(':');
  if (ttnproto == NP_LOGIN) {
    c.dfltsvc = "login";
    if (colon != std::string::npos) {
      c.service = c.name.substr(colon + 1, SVCLEN);
      c.name.erase(colon);
    }
    char *s = nullptr;
    int x = cmfld("Userid on remote system", uidbuf, &s, xbzzeval);
    if (x < 0 && x != -3) return x;
    if (x != -3 && s) {
      if (strlen(s) > UIDMAX) return toolong(UIDMAX);
      makestr(&hostuserid, s);
    }
  } else if (colon != std::string::npos) {
    c.service = c.name.substr(colon + 1, SVCLEN);
    c.name.erase(colon);
  } else {
    // The service, or at once the protocol switch. A service not typed
    // leaves room for one from the network directory.
    c.dfltsvc = c.name[0] == '*' ? "" : ttnproto == NP_XAMBER ? "xamber" : "telnet";
    fdb sw, sv;
    cmfdbinit(&sv, CMFLD, "TCP service name or number", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "TCP service name or number, or switch", "", "", NKW(protosw), 4,
              xbzzeval, protosw, &sv);
    int x = cmfdb(&sw);
    if (x < 0 && x != -3) return x;
    if (x >= 0 && cmresult.fdbhit == &sw) {
      ttnproto = cmresult.nresult;
      // No service typed: the one the protocol goes with.
      if (ttnproto == NP_XAMBER && c.name[0] != '*') c.dfltsvc = "xamber";
      return cmcfm();
    }
    if (x >= 0 && cmresult.strresult && *cmresult.strresult)
      c.service = std::string(cmresult.strresult).substr(0, SVCLEN);
  }
  const char *dflt = (ttnproto == NP_TELNET || ttnproto == NP_XAMBER) ? "/telnet"
                     : ttnproto == NP_LOGIN ? "/rlogin" : "/default";
  int p = cmkey2(protosw, NKW(protosw), "Switch", dflt, "", xbzzeval, 5);
  if (p < 0 && p != -3) return p;
  int x = cmcfm();
  if (x < 0) return x;
  if (p >= 0) ttnproto = p;
  return 0;
}

// ---- After the open ----

// The line is open: its state, the connection log, "on_open", and CONNECT
// or server mode when asked.
static int opened(LinCmd &c, int lcl, const char *openedname) {
  if (lcl > -1) local = lcl;
  makestr(&setlinemsg, nullptr);
  if (mdmtyp < 0) network = 1;
  strcopyn(linename, openedname, (int)sizeof(linename));
  if (!network) speed = ttgspd();
  if (c.cx == XYHOST && c.mynet == NET_TCPB) {
    prefixtab[255] = 1;
    if (!(reliable == 0 && reliablefixed)) reliable = 1;
  }
  setflow();
  haveline = 1;
  if (network) dolognet();
  else dologline();
  if (local) connecthooks.runmacro("on_open", linename);
  if (local && (c.cafter || c.safter)) {
    if (c.cx == XYLINE && cwatch != 0) {
      for (int i = 0; i < 10; i++) {
        int m = ttgmdm();
        if (m < 0 || (m & BM_DCD)) break;
        xbpoll(-1, 0, 100);
      }
    }
    if (c.cafter) {
      int x = doconect(0);
      success = x;
      if (ttchk() < 0) dologend();
      return x;
    }
    sstate = 'x';
    localxfer = 1;
    success = 1;
    return 1;
  }
  success = 1;
  return 1;
}

static int notopened(void);

// An open interrupted on its way (Ctrl-C while connecting or waiting for a
// call) leaves the line as a failed open does; the jump then goes on.
static int openline(const char *name, int *lcl, int modem, int timo) {
  try {
    return ttopen(name, lcl, modem, timo);
  } catch (...) {
    int e = errno;
    if (ttyfd > -1) ttclos(0);
    setlinrestore();
    setmsg("Interrupted");
    notopened();
    errno = e;
    throw;
  }
}

// The open failed: the default device, the modem type of before.
static int notopened(void) {
  local = defttylocal;
  strcopyn(linename, defttyname, (int)sizeof(linename));
  speed = ttgspd();
  network = 0;
  haveline = 0;
  if (mdmtyp < 0) {
    mdmtyp = savemdmtyp > -1 ? savemdmtyp : 0;
    savemdmtyp = -1;
  }
  success = 0;
  return 0;
}

// ---- SET LINE ----

static int setline(LinCmd &c) {
  if (!c.confirmed) {
    for (;;) {
      fdb sw, nm;
      cmfdbinit(&nm, CMTXT, "Device name", defttyname, "", 0, 0, xbzzeval, nullptr, nullptr);
      cmfdbinit(&sw, CMKEY, "Device name, or switch", "", "", NKW(setlinesw), 4, xbzzeval,
                setlinesw, &nm);
      int x = cmfdb(&sw);
      if (x == -1 || x == -4 || x == -10) return x;
      if (x < 0 && x != -9) {
        setmsg("Internal error");
        conprintf("?Internal parsing error\n");
        return -9;
      }
      if (x < 0) return x;
      if (cmresult.fdbhit == &nm) {
        c.name = cmresult.strresult ? cmresult.strresult : "";
        break;
      }
      if (cmgetbrk() == ':' || cmgetbrk() == '=') {
        conprintf("?This switch does not take arguments\n");
        return -9;
      }
      if (cmresult.nresult == SL_CONNECT) c.cafter = 1, c.safter = 0;
      else c.safter = 1, c.cafter = 0;
    }
  }
  int x = clsconnx(1);
  if (x < 0) {
    success = 0;
    return 0;
  }
  int lcl = -1;
  std::string dev = c.name;
  if (dev.empty() || dev == defttyname) {
    dev = defttyname;
    lcl = defttylocal;
    // Back to the console in remote mode: as at start-up, it is opened
    // when a transfer needs it (without a controlling terminal it cannot
    // be opened at all).
    if (!lcl) {
      setflow();
      success = 1;
      return opened(c, lcl, dev.c_str());
    }
  }
  success = 0;
  if (mdmtyp >= 0) {
    errno = 0;
    int r = openline(dev.c_str(), &lcl, mdmtyp, cwtimeout);
    int err = errno;
    if (r >= 0) {
      cxtype = mdmtyp > 0 ? CXT_MODEM : CXT_DIRECT;
      setflow();
      success = 1;
    } else {
      devfailure(r, dev.c_str(), err);
    }
  }
  if (!success) return notopened();
  return opened(c, lcl, dev.c_str());
}

// ---- SET HOST ----

// The network-directory match list, when there is more than one.
static void listmatches(const char *name) {
  conprintf("%d entr%s found for \"%s\"%s\n", nhcount, nhcount == 1 ? "y" : "ies", name, ":");
  for (int i = 0; i < nhcount; i++) {
    conprintf("%3d. %-12s => %-9s %s", i + 1, nh_name ? nh_name : "", nh_p2[i] ? nh_p2[i] : "",
              nh_p[i] ? nh_p[i] : "");
    for (auto &arg : nh_px)
      if (arg[i]) conprintf(" %s", arg[i]);
    conprintf("\n");
  }
}

// Before each attempt: the password for the next login, the user name and
// the wait for negotiations of this connection.
static void applyoverrides(const LinCmd &c) {
  if (hostpassword) {
    if (*hostpassword) {
      strcopyn(loginpass, hostpassword, (int)sizeof(loginpass));
      loginpassset = 1;
      loginpassmode = 0;
    } else {
      loginpassset = 0;
    }
    wipe(&hostpassword);
  }
  if (hostuserid && *hostuserid) {
    setuidonce(hostuserid);
    makestr(&hostuserid, nullptr);
    hostuseridused = 1;
  }
  if (!tnwaitonce) {
    savedtnwait = tnwait;
    tnwaitonce = 1;
  }
  tnwait = c.wait;
}

static int sethost(LinCmd &c) {
  if ((c.mynet == NET_CMD || c.mynet == NET_PTY) && nopush) {
    setmsg("Access to external commands is disabled");
    conprintf("?Sorry, access to external commands is disabled\n");
    return -9;
  }
  g_loginsaved = 1;
  makestr(&g_loginid, loginpass);
  g_loginidset = loginpassset;
  g_loginidflag = loginpassmode;

  int x = hostfields(c);
  if (x < 0) return x;
  bool cmd = (c.mynet == NET_CMD || c.mynet == NET_PTY);
  if (cmd) {
    char *t = unbrace(c.name.data());
    c.name = std::string(t);
  } else if (c.mynet == NET_TCPB && !c.name.empty() && !c.confirmed) {
    x = tcpfields(c);
    if (x < 0) return x;
  }

  if (c.name.empty()) {
    if (network == 0) {
      setmsg("Hostname or address required");
      conprintf("?%s\n", setlinemsg);
      return -9;
    }
    if (c.zz == 0) {
      dolognet();
      if (c.cafter && local) {
        int r = doconect(0);
        success = r;
        if (ttchk() < 0) dologend();
        return r;
      }
      success = 1;
      return 1;
    }
  }

  // The network directory: a name beginning "=" is taken as it is.
  if (!c.name.empty() && c.name[0] == '=') {
    size_t k = 1;
    while (k < c.name.size() && (c.name[k] == ' ' || c.name[k] == '\t')) k++;
    c.name.erase(0, k);
    lunetfree();
  } else if (!c.name.empty() && c.mynet == NET_TCPB && nnetdir > 0) {
    if (lunet(c.name.c_str()) < 0) {
      setmsg("Network directory lookup error");
      conprintf("?Fatal network directory lookup error - %s\n", c.name.c_str());
      return -9;
    }
  } else {
    lunetfree();
  }
  if (c.name.size() > LINBUFSIZ - 1) c.name.resize(LINBUFSIZ - 1);

  x = clsconnx(1);
  if (x < 0) {
    success = 0;
    return 0;
  }
  if (c.name.empty()) {
    strcopyn(linename, defttyname, (int)sizeof(linename));
    local = defttylocal;
    if (c.zz) {
      setflow();
      haveline = 1;
      dologend();
      success = 1;
      return 1;
    }
  }

  int lcl = 1;
  if (savemdmtyp < 0 && mdmtyp >= 0) savemdmtyp = mdmtyp;
  mdmtyp = -c.mynet;
  if (c.mynet == NET_TCPB) {
    saveduplex = duplex;
    duplex = 0;
  }

  if (nhcount > 1 && !quiet && !backgrd) listmatches(c.name.c_str());

  success = 0;
  std::string opened_name;
  int tries = nhcount > 0 ? nhcount : 1;
  for (int i = 0; i < tries && !success; i++) {
    std::string name = c.name;
    if (nhcount > 0) {
      int idx = -1;
      int t = kwlookup(nettypetab, nh_p2[i] ? nh_p2[i] : "", nnettypes, &idx);
      if (t < 0) {
        setmsg("Network type not supported");
        conprintf("Error - network type \"%s\" not supported\n", nh_p2[i] ? nh_p2[i] : "");
        continue;
      }
      c.mynet = t;
      mdmtyp = -t;
      name = nh_p[i] ? nh_p[i] : "";
      if (t == NET_TCPB) {
        std::string host = name, svc = c.service;
        size_t colon = host.find(':');
        std::string addrsvc;
        if (colon != std::string::npos) {
          addrsvc = host.substr(colon + 1);
          host.erase(colon);
        }
        if (svc.empty()) {
          if (nh_px[0][i]) svc = nh_px[0][i];
          if (!addrsvc.empty()) svc = addrsvc;
        }
        if (svc.empty()) svc = !c.dfltsvc.empty() ? c.dfltsvc : "telnet";
        name = host + ":" + svc;
        if (hostuserid && *hostuserid) {
          setuidonce(hostuserid);
          makestr(&hostuserid, nullptr);
          hostuseridused = 1;
        } else if (nh_px[1][i] && !hostuseridused) {
          setuidonce(nh_px[1][i]);
        }
        if (ttnproto == NP_LOGIN && !uidbuf[0]) {
          setmsg("Username required");
          conprintf("Username required for rlogin\n");
          setlinrestore();
          notopened();
          return -9;
        }
      }
    } else if (c.mynet == NET_TCPB) {
      const std::string &svc = !c.service.empty() ? c.service : c.dfltsvc;
      if (!svc.empty()) name += ":" + svc;
    }

    // A URL's user name serves this connection; its password goes nowhere.
    char user[256] = "";
    if (c.mynet == NET_TCPB && name.size() < 1024) {
      char buf[1024];
      strcopyn(buf, name.c_str(), (int)sizeof(buf));
      if (netstripuser(buf, user, (int)sizeof(user))) name = buf;
    }
    applyoverrides(c);
    if (user[0]) setuidonce(user);
    memset(user, 0, sizeof user);

    errno = 0;
    int r = openline(name.c_str(), &lcl, -c.mynet, 0);
    int err = errno;
    if (r >= 0) {
      success = 1;
      cxtype = c.mynet == NET_TCPB ? CXT_TCPIP : CXT_PIPE;
      opened_name = c.mynet == NET_TCPB ? std::string(ttnmsv) : name;
      break;
    }
    setlinrestore();
    setmsg("Network connection failure");
    if (err) {
      const char *why = syserrtext();
      if (*why) setmsg(why);
      if (ttnproto == NP_LOGIN && hints && cmdsource() == 0) {
        setmsg("RLOGIN failure");
        conprintf("*************************\n");
        conprintf("Hint: The RLOGIN port is privileged in UNIX.\n");
        conprintf("(Use SET HINTS OFF to suppress future hints.)\n");
        conprintf("*************************\n");
      }
    } else {
      conprintf("Can't open connection to %s\n", name.c_str());
    }
  }
  if (!success) return notopened();
  return opened(c, lcl, opened_name.c_str());
}

// ---- The command back end ----

int setlin(int cx, int zz, int fc) {
  LinCmd c;
  c.cx = cx;
  c.zz = zz;
  c.fc = fc;
  c.mynet = netkind;
  if (connsdisabled) {
    setmsg("Making connections is disabled");
    conprintf("?Sorry, making connections is disabled\n");
    return -9;
  }
  if (savenettype > -1) {
    netkind = savenettype;
    savenettype = -1;
  }
  c.cafter = (fc == 1 || zz == 0);
  c.safter = 0;
  c.wait = tnwait;
  if (line) line[0] = '\0';
  makestr(&hostuserid, nullptr);
  hostuseridused = 0;
  autoflow = 1;
  int x = cx == XYLINE ? setline(c) : sethost(c);
  if (hostpassword) wipe(&hostpassword);
  return x;
}

int setlincmd(int cx) {
  if (cx == XYLINE) {
    int x = setlin(XYLINE, 1, 0);
    if (x > -1) cxcount++;
    return x;
  }
  int saved = ttnproto;
  ttnproto = NP_NOTELNETINIT;
  int x;
  {
    LiveProto lp(saved);
    x = setlin(XYHOST, 1, 0);
  }
  if (x < 0) {
    ttnproto = saved;
    success = 0;
  }
  cxcount++;
  return x;
}

int doconncmd(int cx) {
  // The kind a one-shot PIPE or PTY left to put back is the user's kind;
  // put back now, it would otherwise replace this command's own kind
  // inside setlin.
  if (savenettype > -1) {
    netkind = savenettype;
    savenettype = -1;
  }
  int kind = netkind, proto = ttnproto;
  bool cmd = false;
  switch (cx) {
    case XXTELNET: netkind = NET_TCPB; ttnproto = NP_TELNET; break;     // TELNET
    case XXIXSD: netkind = NET_TCPB; ttnproto = NP_XAMBER; break;    // IXSD
    case XXRLOGIN: netkind = NET_TCPB; ttnproto = NP_LOGIN; break;     // RLOGIN
    case XXPIPE: netkind = NET_CMD; cmd = true; break;               // PIPE
    case XXPTY: netkind = NET_PTY; cmd = true; break;               // PTY
    default: return -2;
  }
  int x;
  {
    LiveProto lp(proto);
    x = setlin(XYHOST, 0, 1);
  }
  if (x < 0) {
    netkind = kind;
    if (!cmd) ttnproto = proto;
    success = 0;
  }
  cxcount++;
  if (cmd) savenettype = kind;
  return x;
}

// ---- SET CARRIER-WATCH ----

int cwtimeout = 0;

static const kwentry cwtab[] = {
  {"automatic", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};

// SET CARRIER-WATCH (and SET MODEM CARRIER-WATCH): the mode, and with ON
// the seconds an open waits for carrier.
int setcarrier(void) {
  int y = cmkey(cwtab, (int)(sizeof cwtab / sizeof cwtab[0]), "", "auto", xbzzeval);
  if (y < 0) return y;
  int n = 0, x;
  if (y == 1) {
    if ((x = cmnum("Carrier wait timeout, seconds", "0", 10, &n, xbzzeval)) < 0) return setnum(&n, n, x, -1);
  }
  if ((x = cmcfm()) < 0) return x;
  ttscarr(y);
  cwtimeout = y == 1 ? n : 0;
  success = 1;
  return 1;
}
