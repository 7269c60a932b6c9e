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
#include "startup/options.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/signals.h"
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
  int x = cmnum(help, dflt, 10, n, xbzzeval);
  if (x < 0) return x;
  return cmcfm();
}

// ---- SET TCP ----
static const kwentry tcptab[] = {
  {"address", 9, 0},
  {"dns-service-records", 10, 0},
  {"dontroute", 11, 0},
  {"keepalive", 5, 0},
  {"linger", 3, 0},
  {"recvbuf", 4, 0},
  {"reverse-dns-lookup", 8, 0},
  {"sendbuf", 2, 0},
};

// The socket routine's result is the command's.
static int tcpresult(int r) {
  success = r == 1;
  return success;
}

int settcp(void) {
  int y = cmkey(tcptab, NKW(tcptab), "TCP option", "", xbzzeval);
  if (y < 0) return y;
  int x, v = 0, n = 0;
  switch (y) {
    case 9: {
      char *s;
      if ((x = cmtxt("preferred IP Address for TCP connections", "", &s, xbzzeval)) < 0) return x;
      free(bindaddr);
      bindaddr = nullptr;
      if (*s) {
        bindaddr = strdup(s);
        if (!bindaddr) return setrefused(nullptr);
      }
      return ok();
    }
    case 5:
      if ((x = setonoffd(&v, "on")) < 0) return x;
      return tcpresult(keepalive(v));
    case 11:
      if ((x = setonoffd(&v, "off")) < 0) return x;
      return tcpresult(dontroute(v));
    case 3:
      if ((x = cmkey(onofftab, NONOFF, "", "on", xbzzeval)) < 0) return x;
      v = x;
      if (v && (x = cmnum("Linger timeout in 10th of a millisecond", "0", 10, &n, xbzzeval)) < 0) return x;
      if ((x = cmcfm()) < 0) return x;
      return tcpresult(xb_linger(v, v ? n : 0));
    case 2:
      if ((x = plainnum("Send buffer size, bytes", "8192", &n)) < 0) return x;
      return tcpresult(sendbuf(n));
    case 4:
      if ((x = plainnum("Receive buffer size, bytes", "8192", &n)) < 0) return x;
      if (n > 52248) {
        conprintf("?Warning: receive buffers larger than 52248 bytes\n");
        conprintf(" may not be understood by all hosts.  Performance\n");
        conprintf(" may suffer.\n");
        return -9;
      }
      return tcpresult(recvbuf(n));
    case 8:
      if ((x = setonauto(&revdnsmode)) < 0) return x;
      return ok();
    case 10:
      if ((x = setonauto(&srvlookup)) < 0) return x;
      return ok();
  }
  return -2;
}

// ---- SET SERVER ----
const kwentry srvkwtab[NSRVKW] = {
  {"cd-message", 5, 0},
  {"display", 1, 0},
  {"get-path", 3, 0},
  {"idle-timeout", 2, 0},
  {"keepalive", 6, 0},
  {"login", 4, 0},
  {"timeout", 0, 0},
};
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
    case 0:
      if ((x = plainnum("Interval for server NAKs, 0 = none", "0", &n)) < 0) return x;
      if (n < 0) {
        conprintf("\n?Specify a positive number, or 0 for no server NAKs\n");
        return setrefused(nullptr);
      }
      if (remote) return setremote(404, intstr(n));
      srvidle = 0;
      srvtimeout = n;
      return ok();
    case 2:
      if ((x = plainnum("Number of seconds, or 0 for no idle timeout", "0", &n)) < 0) return x;
      srvtimeout = 0;
      srvidle = n < 0 ? 0 : n;
      return ok();
    case 1: return onoff(&srvdisplay);
    case 3: return parsdir(2);
    case 4: return setsrvlogin();
    case 6: return onoff(&srvkeepalive);
    case 5:
      if (remote) {
        if ((x = cmkey(rcdmtab, NKW(rcdmtab), "", "", xbzzeval)) < 0) return x;
        if ((n = cmcfm()) < 0) return n;
        return setremote(420, x ? "1" : "0");
      }
      if ((x = cmkey(cdmtab, NKW(cdmtab), "", "", xbzzeval)) < 0) return x;
      if (x == 2) return setcdmsgfile();
      if ((n = cmcfm()) < 0) return n;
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
  if (y < 0 || y >= MAXTCSETS) return -2;
  if (remote) return setremote(405, xfersets[y].designator ? xfersets[y].designator : "");
  tcharset = y;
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
      lscapr = (x == 1);
      lscapu = (x == 2) ? 2 : 0;
      return ok();
    case XYX_MOD:
      if ((x = cmkey(xmodtab, NKW(xmodtab), "", "automatic", xbzzeval)) < 0) return x;
      if ((n = cmcfm()) < 0) return n;
      if (remote) return setremote(410, intstr(x));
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
static const kwentry cmdtabk[] = {
  {"autodownload", 11, 0},
  {"bytesize", 0, 0},
  {"cbreak", 876, KW_INVISIBLE},
  {"height", 5, 0},
  {"interruption", 10, 0},
  {"more-prompting", 9, 0},
  {"quoting", 3, 0},
  {"recall-buffer-size", 1, 0},
  {"retry", 2, 0},
  {"width", 6, 0},
};

int setcommand(void) {
  int y = cmkey(cmdtabk, NKW(cmdtabk), "", "", xbzzeval);
  if (y < 0) return y;
  int x, n = 0;
  switch (y) {
    case 0:
      x = cmnum("bytesize for command characters, 7 or 8", "7", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      if (n != 7 && n != 8) {
        conprintf("\n?The choices are 7 and 8\n");
        return setrefused(nullptr);
      }
      cmdmsk = n == 7 ? 0x7f : 0xff;
      return ok();
    case 1:
      x = cmnum("maximum number of commands in recall buffer", "10", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      // cmrecallsize gives 0 when the store was made.
      success = cmrecallsize(n) == 0;
      return success;
    case 2: return onoff(&cmdretry);
    case 9: return onoff(&moreprompt);
    case 3: {
      int v;
      if ((x = setonoff(&v)) < 0) return x;
      cmsetquote(v);
      cmdquote = v;
      return ok();
    }
    case 6:
      x = cmnum("Command screen width, characters", "80", 10, &n, xbzzeval);
      if ((x = setnum(&cmd_cols, n, x, 1024)) < 0) return x;
      return ok();
    case 5:
      x = cmnum("Command screen height, rows", "24", 10, &n, xbzzeval);
      if ((x = setnum(&cmd_rows, n, x, 1024)) < 0) return x;
      return ok();
    case 10: return onoff(&cmdint);
    case 11: return onoff(&cmdadl);
    case 876:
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
  const char *nv = name.empty() ? nullptr : name.c_str();
  const char *ov = name.empty() ? nullptr : opts.c_str();
  switch (which) {
    case 89:
      makestr(&editor, nv);
      makestr(&editopts, ov);
      break;
    case 91:
      makestr(&browser, nv);
      makestr(&browsopts, ov);
      break;
    default:
      strcopyn(ftpapp, nv ? nv : "", (int)sizeof ftpapp);
      strcopyn(ftpopts, ov ? ov : "", (int)sizeof ftpopts);
      break;
  }
  return ok();
}
