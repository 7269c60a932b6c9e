// The GET and RECEIVE front end (doxget): GET, MGET, REGET, RETRIEVE and
// CGET ask the far end's server for files; RECEIVE and CRECEIVE wait for a
// sender. Like SEND it reads the switches and names, leaves what the
// transfer engine needs in its globals (overridden settings kept in their
// twins for ftreset) and sets the start letter.
#include "commands/commands.h"
#include "commands/xferint.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/genreq.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include <cstring>
#include <string>

enum { ARG = KW_TAKESARG, INV = KW_INVISIBLE };

// GET, REGET, RETRIEVE, CGET and MGET.
static const kwentry getswtab[] = {
  {"/as-name", SW_ASN, ARG},
  {"/binary", SW_BIN, 0},
  {"/calibrate", SW_CAL, INV},
  {"/command", SW_CMD, 0},
  {"/delete", SW_DEL, 0},
  {"/except", SW_EXC, ARG},
  {"/filenames", SW_NAM, ARG},
  {"/filter", SW_FLT, ARG},
  {"/image", SW_BIN, INV},
  {"/move-to", SW_MOV, ARG},
  {"/pathnames", SW_PTH, ARG},
  {"/quiet", SW_QUI, 0},
  {"/recover", SW_RES, 0},
  {"/recursive", SW_REC, 0},
  {"/rename-to", SW_REN, ARG},
  {"/text", SW_TXT, 0},
};

// RECEIVE and CRECEIVE.
static const kwentry rcvswtab[] = {
  {"/as-name", SW_ASN, ARG},
  {"/binary", SW_BIN, 0},
  {"/calibrate", SW_CAL, INV},
  {"/command", SW_CMD, 0},
  {"/except", SW_EXC, ARG},
  {"/filenames", SW_NAM, ARG},
  {"/filter", SW_FLT, ARG},
  {"/image", SW_BIN, INV},
  {"/move-to", SW_MOV, ARG},
  {"/pathnames", SW_PTH, ARG},
  {"/protocol", SW_PRO, ARG},
  {"/quiet", SW_QUI, 0},
  {"/recursive", SW_REC, 0},
  {"/rename-to", SW_REN, ARG},
  {"/text", SW_TXT, 0},
};

// Path names in the names received.
static const kwentry rcvpathtab[] = {
  {"absolute", 2, 0},
  {"auto", 4, 0},
  {"none", 0, KW_INVISIBLE},
  {"off", 0, 0},
  {"on", 2, KW_INVISIBLE},
  {"relative", 1, 0},
};

static const char *getname(int cx) {
  switch (cx) {
    case XXREGET: return "REGET";
    case XXRETRIEVE: return "RETRIEVE";
    case XXCGET: return "CGET";
    case XXMGET: return "MGET";
    default: return "GET";
  }
}

static bool xmodemproto(int p) { return p == PROTO_XMODEM || p == PROTO_XMODEMCRC; }

// One switch. 0, -9 after a message, or the parser's code.
static int getswitch(int cx, bool rcving, swslots &sl, int v) {
  int x = xfswarg("an argument");
  if (x < 0) return x;
  switch (v) {
    case SW_BIN:
    case SW_TXT:
      xfswmode(sl, v);
      return 0;
    case SW_CMD:
      x = xfswcommand(rcvfilter, "?Sorry, no GET /COMMAND when RECEIVE FILTER selected");
      if (x < 0) return x;
      sl.set(SW_CMD, 1);
      sl.set(SW_PTH, 1);
      return 0;
    case SW_REC:
      xfswrecursive(sl);
      return 0;
    case SW_RES:
      xfswrecover(sl);
      return 0;
    case SW_CAL:
    case SW_DEL:
    case SW_QUI:
      sl.set(v, 1);
      return 0;
    case SW_PRO:
      x = cmkey(protab, nprotab, "File-transfer protocol", "", xbzzeval);
      if (x == -3) x = PROTO_XAMBER;
      if (x < 0) return x;
      if (cx == XXCRECEIVE && x != PROTO_XAMBER) {
        conprintf("?Sorry, this command works only with Xamber protocol\n");
        return -9;
      }
      sl.set(SW_PRO, x);
      return 0;
    case SW_ASN:
      if (cx == XXMGET) {
        conprintf("?Sorry, as-name not allowed with MGET\n");
        return -9;
      }
      return xfswname(sl, SW_ASN, "Name to store it under");
    case SW_EXC:
      return xfswexcept(sl);
    case SW_FLT:
      return xfswfilter(sl, "Filter program to receive through");
    case SW_MOV:
    case SW_REN:
      return xfswname(sl, v, nullptr);
    case SW_NAM:
      return xfswnames(sl);
    case SW_PTH:
      return xfswpaths(sl, rcvpathtab, 6, "on");
  }
  (void)rcving;
  return 0;
}

// The download directory of a local name that ends in "/" or names a
// directory: made when missing and entered, the current directory kept so
// that the engine comes back to it. 1 entered, 0 not such a name, -9
// after a message (nothing left changed).
static int getdlddir(const char *name) {
  size_t n = strlen(name);
  if (!n || (name[n - 1] != '/' && !isdir(name))) return 0;
  if (tmpdirset) return 0;
  strcopyn(savedcwd, zgtdir(), sizeof savedcwd);
  if (zchki(name) == -1 && !isdir(name)) {
    std::string p = std::string(name) + "x.x";
    if (zmkdir(p.c_str()) < 0) {
      conprintf("?Can't create %s\n", name);
      return -9;
    }
  }
  if (!zchdir(name)) {
    conprintf("?Can't access %s\n", name);
    return -9;
  }
  tmpdirset = 1;
  return 1;
}

// After the switches and the names: checks and settings. 0 with the start
// letter set, -9 after a message, or the parser's code.
static int getsetup(int cx, bool rcving, swslots &sl) {
  int proto = sl.given(SW_PRO) ? (int)sl.num[SW_PRO] : protocol;
  if (!rcving && cx != XXRETRIEVE && !*cmarg) {
    conprintf("?A remote file specification is required\n");
    return -9;
  }
  if (sl.given(SW_CMD)) {
    if (!*cmarg2) {
      conprintf("?Command required\n");
      return -9;
    }
    int x = xfswcommand(rcvfilter, "?Sorry, no GET /COMMAND while RECEIVE FILTER selected");
    if (x < 0) return x;
    pipesend = 1;
  }
  bool opkt = sl.given(SW_RES) && (sl.given(SW_REC) || sl.given(SW_DEL));
  if (sl.text[SW_EXC]) xfexcept(rcvexcept, sl.str(SW_EXC));
  if (!rcving && !ixs_wait(XA_REQ_START, 1)) {
    conprintf("?A Xamber Server is unavailable to process this command\n");
    return -9;
  }
  if (rcving && xmodemproto(proto) && !*cmarg2) {
    conprintf("Sorry, you must specify a name when receiving a file with XMODEM protocol\n");
    return -9;
  }
  // A /PATHNAMES typed after /RECURSIVE has replaced its slot already.
  if (sl.given(SW_REC)) recursive = 1;
  xfproto(sl.given(SW_PRO) ? proto : -1);
  g_xfermode = xfermode;
  g_binary = binary;
  if (sl.given(SW_BIN)) {
    xfermode = binary = omode = 1;
  } else if (sl.given(SW_TXT)) {
    xfermode = 1;
    binary = omode = 0;
  }
  if (sl.given(SW_FLT)) xffilter(&rcvfilter, &g_rcvfilter, sl.str(SW_FLT));
  int x = xfsetmoveto(sl, &recv_moveto);
  if (x == 0) x = xfsetrenameto(sl, &recv_renameto, 0);
  if (x < 0) return x;
  if (sl.given(SW_CAL)) calibrate = 1;
  g_fxdstyle = fxdstyle;
  if (sl.given(SW_QUI)) fxdstyle = 0;
  xfsetnames(sl, &fnrpath, &g_fnrpath2, g_fnrpath);
  // A download directory that cannot be made or entered stops the command
  // here: nothing may arrive in the wrong place.
  if (!pipesend) {
    int d = getdlddir(cmarg2);
    if (d < 0) return d;
    if (d > 0) cmarg2 = const_cast<char *>("");
  }
  if (opkt) {
    sstate = 'o';
    oopts = (sl.given(SW_DEL) ? 1 : 0) | (sl.given(SW_RES) ? 4 : 0) | (sl.given(SW_REC) ? 2 : 0);
  } else {
    sstate = rcving ? 'v' : sl.given(SW_DEL) ? 'h' : sl.given(SW_RES) ? 'j' : 'r';
  }
  hintpending = 1;
  if (local) {
    localxfer = 1;
    ttflui();
  }
  strcopyn(fspec, cmarg, 1023 < fspeclen ? 1023 : fspeclen);
  return 0;
}

// Reads the command. 0, -9 after a message, or the parser's code.
static int getfields(int cx, bool rcving, swslots &sl) {
  const kwentry *tab = rcving ? rcvswtab : getswtab;
  int ntab = rcving ? (int)(sizeof rcvswtab / sizeof rcvswtab[0])
                    : (int)(sizeof getswtab / sizeof getswtab[0]);
  for (;;) {
    fdb sw, nm, cf;
    cmfdbinit(&cf, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    if (rcving) {
      int p = sl.given(SW_PRO) ? (int)sl.num[SW_PRO] : protocol;
      cmfdbinit(&nm, CMTXT, "Output filename or Command", "", "", 0, 0,
                xmodemproto(p) ? xbzzeval : nullptr, nullptr, &cf);
    } else if (cx == XXMGET) {
      cmfdbinit(&nm, CMTXT, "File(s) to GET", "", "", 0, 0, xbzzeval, nullptr, &cf);
    } else {
      cmfdbinit(&nm, CMFLD, "Remote filename", "", "", 0, 0, xbzzeval, nullptr, &cf);
    }
    const char *help = !rcving ? "Remote filename, or switch"
                       : sl.given(SW_CMD) ? "Command, or switch"
                                          : "Optional name/template to store incoming files under, or switch";
    cmfdbinit(&sw, CMKEY, help, "", "", ntab, 4, xbzzeval, tab, &nm);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &sw) {
      x = getswitch(cx, rcving, sl, cmresult.nresult);
      if (x < 0) return x;
      continue;
    }
    cmarg = line;
    cmarg2 = tmpbuf;
    line[0] = tmpbuf[0] = '\0';
    if (cmresult.fdbhit == &nm) {
      const char *s = cmresult.strresult ? cmresult.strresult : "";
      strcopyn(rcving ? tmpbuf : line, s, LINBUFSIZ - 1);
    }
    if (cmresult.fdbhit == &nm && cmresult.fcode == CMFLD) {
      // A remote name was read: the local name or command follows.
      char *s = nullptr;
      if (sl.given(SW_CMD)) {
        x = cmtxt("Local command to pipe into", "", &s, nullptr);
        if (x < 0) return x;
      } else {
        x = cmofi("Name or directory for incoming file", "", &s, nullptr);
        if (x < 0 && x != -3) return x;
        std::string keep = (x == -3 || !s) ? "" : s;
        if ((x = cmcfm()) < 0) return x;
        strcopyn(tmpbuf, keep.c_str(), LINBUFSIZ - 1);
        s = nullptr;
      }
      if (s) strcopyn(tmpbuf, s, LINBUFSIZ - 1);
    }
    if (!*tmpbuf && sl.text[SW_ASN]) strcopyn(tmpbuf, sl.str(SW_ASN), LINBUFSIZ - 1);
    cmarg = unbrace(line);
    cmarg2 = unbrace(tmpbuf);
    return 0;
  }
}

int doxget(int cx) {
  swslots sl;
  oopts = omode = -1;
  bool rcving = cx == XXRECEIVE || cx == XXCRECEIVE;
  switch (cx) {
    case XXREGET:
      sl.set(SW_BIN, 1);
      sl.set(SW_RES, 1);
      break;
    case XXRETRIEVE: sl.set(SW_DEL, 1); break;
    case XXCRECEIVE:
    case XXCGET: sl.set(SW_CMD, 1); break;
  }
  int x = 0;
  if (!rcving && protocol != PROTO_XAMBER) {
    // The rest of the command goes unread.
    conprintf("?Sorry, %s works only with Xamber protocol\n", getname(cx));
    x = -9;
  }
  if (x == 0) x = getfields(cx, rcving, sl);
  if (x == 0) x = getsetup(cx, rcving, sl);
  if (x < 0) {
    // Nothing starts: what the command changed is put back now.
    sstate = 0;
    hintpending = 0;
    pipesend = 0;
    ftreset();
    success = 0;
  }
  return x;
}
