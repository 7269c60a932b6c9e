// SET TCP (socket options and name lookups), SET SERVER (server-mode
// behaviour), SET TRANSFER (transfer-wide switches), SET COMMAND (the
// command reader) and SET EDITOR, BROWSER and FTP-CLIENT (the programs the
// EDIT, BROWSE and FTP commands start).
#include "commands/setcmds.h"
#include "charset/charset.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <string>

#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static int ok(void) {
  success = 1;
  return 1;
}

static int onoff(int *var) {
  int x = setonoff(var);
  return x < 0 ? x : ok();
}

// A number taken as typed once the command is confirmed.
static int plainnum(const char *help, const char *dflt, int *n) {
  // No range is checked here, so callers test n themselves: SET SERVER TIMEOUT refuses a negative
  // number and IDLE-TIMEOUT turns it into 0. The confirmation comes last, and a negative result
  // from either step must stop the caller before it uses n.
  int x = cmnum(help, dflt, 10, n, xbzzeval);
  if (x < 0) return x;
  return cmcfm();
}

// ---- SET TCP ----
// The SET TCP options.
enum {
  XYTCP_SENDBUF = 2, XYTCP_LINGER = 3, XYTCP_RECVBUF = 4, XYTCP_KEEPALIVE = 5, XYTCP_REVDNS = 8,
  XYTCP_ADDRESS = 9, XYTCP_DNSSRV = 10, XYTCP_DONTROUTE = 11
};
static const kwentry tcptab[] = {
  {"address", XYTCP_ADDRESS, 0},
  {"dns-service-records", XYTCP_DNSSRV, 0},
  {"dontroute", XYTCP_DONTROUTE, 0},
  {"keepalive", XYTCP_KEEPALIVE, 0},
  {"linger", XYTCP_LINGER, 0},
  {"recvbuf", XYTCP_RECVBUF, 0},
  {"reverse-dns-lookup", XYTCP_REVDNS, 0},
  {"sendbuf", XYTCP_SENDBUF, 0},
};

// The socket routine's result is the command's.
static int tcpresult(int r) {
  // Just 1 counts as success. Other results, negative ones included, come back as 0, so a failed
  // socket call is not mistaken for a parse code below zero.
  success = r == 1;
  return success;
}

int settcp(void) {
  int y = cmkey(tcptab, NKW(tcptab), "TCP option", "", xbzzeval);
  if (y < 0) return y;
  int x, v = 0, n = 0;
  switch (y) {
    case XYTCP_ADDRESS: {
      char *s;
      // cmtxt takes the rest of the line, so no cmcfm follows. The old address is freed after this
      // step, which means a parse error keeps it.
      if ((x = cmtxt("preferred IP Address for TCP connections", "", &s, xbzzeval)) < 0) return x;
      free(bindaddr);
      // The pointer is cleared before strdup is tried, so an empty address or a failed copy leaves
      // null and not a pointer to freed memory. bindaddr must hold heap memory or null, since the
      // next SET TCP ADDRESS frees it.
      bindaddr = nullptr;
      if (*s) {
        bindaddr = strdup(s);
        if (!bindaddr) return setrefused(nullptr);
      }
      return ok();
    }
    case XYTCP_KEEPALIVE:
      if ((x = setonoffd(&v, "on")) < 0) return x;
      return tcpresult(keepalive(v));
    case XYTCP_DONTROUTE:
      if ((x = setonoffd(&v, "off")) < 0) return x;
      return tcpresult(dontroute(v));
    case XYTCP_LINGER:
      if ((x = cmkey(onofftab, NONOFF, "", "on", xbzzeval)) < 0) return x;
      v = x;
      // The timeout is asked for only after ON; OFF goes straight to the confirmation. LINGER ON
      // 50 calls xb_linger(1, 50), while LINGER OFF calls xb_linger(0, 0).
      if (v && (x = cmnum("Linger timeout in 10th of a millisecond", "0", 10, &n, xbzzeval)) < 0) return x;
      if ((x = cmcfm()) < 0) return x;
      return tcpresult(xb_linger(v, v ? n : 0));
    case XYTCP_SENDBUF:
      if ((x = plainnum("Send buffer size, bytes", "8192", &n)) < 0) return x;
      return tcpresult(sendbuf(n));
    case XYTCP_RECVBUF:
      if ((x = plainnum("Receive buffer size, bytes", "8192", &n)) < 0) return x;
      if (n > 52248) {
        conprintf("?Warning: receive buffers larger than 52248 bytes\n");
        conprintf(" may not be understood by all hosts.  Performance\n");
        conprintf(" may suffer.\n");
        return -9;
      }
      return tcpresult(recvbuf(n));
    case XYTCP_REVDNS:
      if ((x = setonauto(&revdnsmode)) < 0) return x;
      return ok();
    case XYTCP_DNSSRV:
      if ((x = setonauto(&srvlookup)) < 0) return x;
      return ok();
  }
  return -2;
}

// ---- SET SERVER ----
const kwentry srvkwtab[NSRVKW] = {
  {"cd-message", XYSRV_CDMSG, 0},
  {"display", XYSRV_DISPLAY, 0},
  {"get-path", XYSRV_GETPATH, 0},
  {"idle-timeout", XYSRV_IDLE, 0},
  {"keepalive", XYSRV_KEEPALIVE, 0},
  {"login", XYSRV_LOGIN, 0},
  {"timeout", XYSRV_TIMEOUT, 0},
};
// The REMOTE SET form has no file row: the branch that uses this table sends the server just "1"
// or "0".
static const kwentry rcdmtab[] = {
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry cdmtab[] = {
  {"file", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};

// The server's NAK interval and its idle timeout exclude each other.
int setserver(int remote) {
  int y = cmkey(srvkwtab, NSRVKW, "", "", xbzzeval);
  if (y < 0) return y;
  int x, n = 0;
  switch (y) {
    case XYSRV_TIMEOUT:
      if ((x = plainnum("Interval for server NAKs, 0 = none", "0", &n)) < 0) return x;
      // A negative interval is refused with 0 and success cleared, before the local and remote
      // paths part, so neither the settings here nor the server get to see it.
      if (n < 0) {
        conprintf("\n?Specify a positive number, or 0 for no server NAKs\n");
        return setrefused(nullptr);
      }
      if (remote) return setremote(RSET_SERVER_TIMEOUT, intstr(n));
      srvidle = 0;
      srvtimeout = n;
      return ok();
    case XYSRV_IDLE:
      if ((x = plainnum("Number of seconds, or 0 for no idle timeout", "0", &n)) < 0) return x;
      // Setting either timer clears the other, even when the new value is 0. After TIMEOUT 30,
      // IDLE-TIMEOUT 60 leaves srvtimeout at 0 and srvidle at 60.
      srvtimeout = 0;
      srvidle = n < 0 ? 0 : n;
      return ok();
    case XYSRV_DISPLAY: return onoff(&srvdisplay);
    case XYSRV_GETPATH: return parsdir(2);
    case XYSRV_LOGIN: return setsrvlogin();
    case XYSRV_KEEPALIVE: return onoff(&srvkeepalive);
    case XYSRV_CDMSG:
      if (remote) {
        if ((x = cmkey(rcdmtab, NKW(rcdmtab), "", "", xbzzeval)) < 0) return x;
        if ((n = cmcfm()) < 0) return n;
        return setremote(RSET_SERVER_CDMSG, x ? "1" : "0");
      }
      if ((x = cmkey(cdmtab, NKW(cdmtab), "", "", xbzzeval)) < 0) return x;
      if (x == 2) return setcdmsgfile();
      if ((n = cmcfm()) < 0) return n;
      // Bit 1 holds on or off and bit 2 is kept through both: with 2 set, ON gives 3 and OFF
      // brings 3 back to 2. Assigning 0 or 1 outright would lose that bit.
      if (x == 1) cdmsgflg |= 1;
      else cdmsgflg &= 2;
      return ok();
  }
  return -2;
}

// ---- SET TRANSFER ----
enum { XYX_CAN = 0, XYX_CSE = 1, XYX_LSH = 2, XYX_PRO = 3, XYX_MOD = 4, XYX_DIS = 5,
       XYX_SLO = 6, XYX_CRC = 7, XYX_BEL = 8, XYX_PIP = 9, XYX_INT = 10 };
static const kwentry xfrtab[] = {
  {"bell", XYX_BEL, 0},
  {"cancellation", XYX_CAN, 0},
  {"character-set", XYX_CSE, 0},
  {"crc-calculation", XYX_CRC, 0},
  {"display", XYX_DIS, 0},
  {"interruption", XYX_INT, 0},
  {"locking-shift", XYX_LSH, 0},
  {"mode", XYX_MOD, 0},
  {"pipes", XYX_PIP, 0},
  {"protocol", XYX_PRO, 0},
  {"slow-start", XYX_SLO, 0},
};
static const kwentry rxfrtab[] = {
  {"character-set", XYX_CSE, 0},
  {"mode", XYX_MOD, 0},
};
static const kwentry lshtab[] = {
  {"forced", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry xmodtab[] = {
  {"automatic", 0, 0},
  {"manual", 1, 0},
};

// Reads everything into locals first and stores it after the confirmation, so a bad character or
// count leaves the present cancellation settings whole. After OFF no numbers are asked for.
static int setcancel(void) {
  int y = cmkey(onofftab, NONOFF, "", "", xbzzeval);
  if (y < 0) return y;
  int x, c = 3, n = 2;
  if (y) {
    if ((x = cmnum("ASCII code for cancellation character", "3", 10, &c, xbzzeval)) < 0)
      return setnum(&c, c, x, -1);
    if (c < 0 || (c > 31 && c != 127)) {
      conprintf("Cancel character must be in ASCII control range\n");
      return -9;
    }
    if ((x = cmnum("How many required to cause cancellation", "2", 10, &n, xbzzeval)) < 0)
      return setnum(&n, n, x, -1);
    if (n < 2) {
      conprintf("Number must be 2 or greater\n");
      return -9;
    }
  }
  if ((x = cmcfm()) < 0) return x;
  cancelon = y;
  // OFF leaves the stored character and count alone. A later ON still replaces them, with 3 and 2
  // when no numbers are typed.
  if (y) {
    cancelchar = c;
    cancelcount = n;
  }
  return ok();
}

static int setxfercs(int remote) {
  int y = cmkey(tcskwtab, ntcs, "", "transparent", xbzzeval);
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  // y came from the keyword table but indexes xfersets and autofcs next, so it is held below
  // MAXTCSETS first.
  if (y < 0 || y >= MAXTCSETS) return -2;
  if (remote)
    return setremote(RSET_XFER_CHARSET, xfersets[y].designator ? xfersets[y].designator : "");
  tcharset = y;
  // The file character set follows the transfer set unless SET SEND CHARACTER-SET-SELECTION MANUAL
  // has set tcs_fixed. An autofcs entry of 0 or out of range leaves fcharset alone. setxlatype
  // must run after this, as it takes both final values.
  if (!tcs_fixed && autofcs[y] >= 1 && autofcs[y] < MAXFCSETS) fcharset = autofcs[y];
  setxlatype(tcharset, fcharset);
  return ok();
}

int setxfer(int remote) {
  int y = remote ? cmkey(rxfrtab, NKW(rxfrtab), "", "character-set", xbzzeval)
                 : cmkey(xfrtab, NKW(xfrtab), "", "character-set", xbzzeval);
  if (y < 0) return y;
  int x, n;
  switch (y) {
    case XYX_CAN: return setcancel();
    case XYX_CSE: return setxfercs(remote);
    case XYX_LSH:
      if ((x = cmkey(lshtab, NKW(lshtab), "", "on", xbzzeval)) < 0) return x;
      if ((n = cmcfm()) < 0) return n;
      // Both flags are written for every choice, so nothing is left from an earlier one: ON gives
      // 1 and 0, OFF gives 0 and 0, FORCED gives 0 and 2.
      lscapr = (x == 1);
      lscapu = (x == 2) ? 2 : 0;
      return ok();
    case XYX_MOD:
      if ((x = cmkey(xmodtab, NKW(xmodtab), "", "automatic", xbzzeval)) < 0) return x;
      if ((n = cmcfm()) < 0) return n;
      if (remote) return setremote(RSET_XFER_MODE, intstr(x));
      xfermode = g_xfermode = x;
      return ok();
    case XYX_PRO:
      if (inserver) {
        conprintf("?Sorry, only Xamber protocol is available\n");
        return -9;
      }
      return setprotocol();
    case XYX_DIS: return setxferdisplay();
    case XYX_SLO: return onoff(&slowstart);
    case XYX_CRC: return onoff(&crcflg);
    case XYX_BEL: return onoff(&xferbell);
    case XYX_PIP:
      // With nopush set the option is refused before its argument is read, so even OFF gets this
      // answer.
      if (nopush) {
        conprintf("Sorry, access to pipes is disabled\n");
        return -9;
      }
      return onoff(&xferpipes);
    case XYX_INT: return onoff(&xferintr);
  }
  return -2;
}

// ---- SET COMMAND ----
// The SET COMMAND options.
enum {
  XYCMD_BYTESIZE = 0, XYCMD_RECALL = 1, XYCMD_RETRY = 2, XYCMD_QUOTING = 3, XYCMD_HEIGHT = 5,
  XYCMD_WIDTH = 6, XYCMD_MORE = 9, XYCMD_INTERRUPT = 10, XYCMD_AUTODOWNLOAD = 11,
  XYCMD_CBREAK = 876
};
static const kwentry cmdtabk[] = {
  {"autodownload", XYCMD_AUTODOWNLOAD, 0},
  {"bytesize", XYCMD_BYTESIZE, 0},
  {"cbreak", XYCMD_CBREAK, KW_INVISIBLE},
  {"height", XYCMD_HEIGHT, 0},
  {"interruption", XYCMD_INTERRUPT, 0},
  {"more-prompting", XYCMD_MORE, 0},
  {"quoting", XYCMD_QUOTING, 0},
  {"recall-buffer-size", XYCMD_RECALL, 0},
  {"retry", XYCMD_RETRY, 0},
  {"width", XYCMD_WIDTH, 0},
};

int setcommand(void) {
  int y = cmkey(cmdtabk, NKW(cmdtabk), "", "", xbzzeval);
  if (y < 0) return y;
  int x, n = 0;
  switch (y) {
    case XYCMD_BYTESIZE:
      x = cmnum("bytesize for command characters, 7 or 8", "7", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      if (n != 7 && n != 8) {
        conprintf("\n?The choices are 7 and 8\n");
        return setrefused(nullptr);
      }
      // The mask keeps the low seven bits or all eight: 0xE9 ANDed with 0x7f becomes 0x69, with
      // 0xff it stays the same.
      cmdmsk = n == 7 ? 0x7f : 0xff;
      return ok();
    case XYCMD_RECALL:
      x = cmnum("maximum number of commands in recall buffer", "10", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      // cmrecallsize gives 0 when the store was made.
      success = cmrecallsize(n) == 0;
      return success;
    case XYCMD_RETRY: return onoff(&cmdretry);
    case XYCMD_MORE: return onoff(&moreprompt);
    case XYCMD_QUOTING: {
      int v;
      if ((x = setonoff(&v)) < 0) return x;
      // cmsetquote and cmdquote must get the same value, so it is read into a local and handed to
      // both after the parse succeeded.
      cmsetquote(v);
      cmdquote = v;
      return ok();
    }
    case XYCMD_WIDTH:
      x = cmnum("Command screen width, characters", "80", 10, &n, xbzzeval);
      if ((x = setnum(&cmd_cols, n, x, 1024)) < 0) return x;
      return ok();
    case XYCMD_HEIGHT:
      x = cmnum("Command screen height, rows", "24", 10, &n, xbzzeval);
      if ((x = setnum(&cmd_rows, n, x, 1024)) < 0) return x;
      return ok();
    case XYCMD_INTERRUPT: return onoff(&cmdint);
    case XYCMD_AUTODOWNLOAD: return onoff(&cmdadl);
    case XYCMD_CBREAK:
      if ((x = cmcfm()) < 0) return x;
      concb((char)escape);
      return ok();
  }
  return -2;
}

// ---- SET EDITOR, BROWSER, FTP-CLIENT ----

// The program is looked for along PATH when there is one; a full name is
// needed otherwise. An empty name clears the program and its options.
int setextprog(int which) {
  const char *what = which == XYEDITOR ? "editor" : which == XYBROWSER ? "browser" : "ftp client";
  // The rest of the line is read even though the command is refused, and a parse error there takes
  // precedence. A server answers with the SET_DISABLED text; the restricted case fails without a
  // message.
  if (inserver || apcrestricted()) {
    char *rest;
    int x = cmtxt("", "", &rest, nullptr);
    if (x < 0) return x;
    return inserver ? setdisabled() : setrefused(nullptr);
  }
  std::string dflt;
  if (which == XYEDITOR) {
    const char *e = getenv("EDITOR");
    dflt = editor && *editor ? editor : (e ? e : "");
  } else if (which == XYFTPCLIENT) {
    dflt = "ftp";
  }
  const char *path = getenv("PATH");
  std::string help = std::string(path ? "Name of preferred " : "Full path of preferred ") + what;
  char *s = nullptr;
  int wild = 0, x;
  if (path) x = cmifip(help.c_str(), dflt.c_str(), &s, &wild, 0, path, xbzzeval);
  else x = cmifi(help.c_str(), dflt.c_str(), &s, &wild, xbzzeval);
  // -3 means nothing was entered: name stays empty and the clearing path below is taken.
  if (x == -3) s = nullptr;
  else if (x < 0) return x;
  if (wild) {
    conprintf("?A single file please\n");
    return -2;
  }
  std::string name(s ? s : "");
  // A relative name is made absolute; links are kept as named, since a
  // program may act by the name it is started under.
  if (!name.empty() && name[0] != '/' && zchki(name.c_str()) >= 0) {
    std::string dir = zgtdir() ? zgtdir() : "";
    // A slash is added only when the directory lacks one, and one leading "./" is dropped: "./ed"
    // in /usr/me becomes /usr/me/ed, and "ed" in / becomes /ed, not //ed.
    if (dir.empty() || dir.back() != '/') dir += '/';
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    name = dir + name;
  }
  char *o;
  std::string ohelp = std::string(what) + " command-line options";
  if ((x = cmtxt(ohelp.c_str(), "", &o, xbzzeval)) < 0) return x;
  std::string opts(o);
  if (name.size() > 1023) name.resize(1023);
  if (opts.size() > 127) opts.resize(127);
  // nv and ov point into name and opts, so neither string may change from here on. With an empty
  // name ov is null too, and options that were typed are dropped.
  const char *nv = name.empty() ? nullptr : name.c_str();
  const char *ov = name.empty() ? nullptr : opts.c_str();
  switch (which) {
    case XYEDITOR:
      makestr(&editor, nv);
      makestr(&editopts, ov);
      break;
    case XYBROWSER:
      makestr(&browser, nv);
      makestr(&browsopts, ov);
      break;
    default:
      // These two are fixed arrays and not makestr strings, so clearing them means copying an
      // empty string, with the array size as the bound.
      strcopyn(ftpapp, nv ? nv : "", (int)sizeof ftpapp);
      strcopyn(ftpopts, ov ? ov : "", (int)sizeof ftpopts);
      break;
  }
  return ok();
}
