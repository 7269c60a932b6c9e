// REMOTE commands on the client side, ENABLE and DISABLE.
#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/kwentry.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

// The REMOTE subcommands, {name, code, flags}; HELP REMOTE keys its texts
// by these codes.
const kwentry remtab[NREMTAB] = {
  {"as", XZASG, KW_INVISIBLE | KW_ABBREV},
  {"asg", XZASG, KW_INVISIBLE},
  {"assign", XZASG, 0},
  {"cd", XZCWD, 0},
  {"copy", XZCPY, 0},
  {"cwd", XZCWD, KW_INVISIBLE},
  {"delete", XZDEL, 0},
  {"directory", XZDIR, 0},
  {"exit", XZXIT, 0},
  {"help", XZHLP, 0},
  {"host", XZHOS, 0},
  {"l", XZLGI, KW_INVISIBLE | KW_ABBREV},
  {"lo", XZLGI, KW_INVISIBLE | KW_ABBREV},
  {"log", XZLGI, KW_INVISIBLE | KW_ABBREV},
  {"login", XZLGI, 0},
  {"logout", XZLGO, 0},
  {"mkdir", XZMKD, 0},
  {"print", XZPRI, 0},
  {"pwd", XZPWD, 0},
  {"query", XZQUE, 0},
  {"rename", XZREN, 0},
  {"rmdir", XZRMD, 0},
  {"set", XZSET, 0},
  {"space", XZSPA, 0},
  {"type", XZTYP, 0},
  {"who", XZWHO, 0},
  {"xamber", XZXAM, 0},
};
const int nremtab = NREMTAB;

// ---- REMOTE: the client's requests ----

// Where the reply of the REMOTE command goes instead of the screen.

// REMOTE SET: its parameters, valued as in the SET table.
static const kwentry rmsettab[10] = {
  {"attributes", XYATTRIBUTES, 0},
  {"block-check", XYBLOCKCHECK, 0},
  {"file", XYFILE, 0},
  {"incomplete", XYINCOMPLETE, KW_INVISIBLE},
  {"receive", XYRECEIVE, 0},
  {"retry", XYRETRY, 0},
  {"server", XYSERVER, 0},
  {"transfer", XYTRANSFER, 0},
  {"window", XYWINDOW, 0},
  {"xfer", XYTRANSFER, KW_INVISIBLE},
};

// REMOTE QUERY: the kind of variable (the letter sent).
static const kwentry rmqtab[4] = {
  {"global", 'G', KW_INVISIBLE},
  {"system", 'S', 0},
  {"user", 'G', 0},
  {"xamber", 'K', 0},
};

// The REMOTE subcommand of a one-word form (RCD, RDIRECTORY ... REXIT,
// QUERY); the code itself when it is one already.
static int remcode(int cx) {
  static const struct {
    int top, sub;
  } forms[] = {
    {XXRCOPY, XZCPY}, {XXRCD, XZCWD}, {XXRDELETE, XZDEL}, {XXRDIR, XZDIR}, {XXRHELP, XZHLP}, {XXRHOST, XZHOS},
    {XXRXAMBER, XZXAM}, {XXRRENAME, XZREN}, {XXRSET, XZSET}, {XXRSPACE, XZSPA}, {XXRTYPE, XZTYP}, {XXRWHO, XZWHO},
    {XXRPWD, XZPWD}, {XXQUERY, XZQUE}, {XXRASSIGN, XZASG}, {XXRMKDIR, XZMKD}, {XXRRMDIR, XZRMD}, {XXREXIT, XZXIT},
  };
  for (auto &f : forms)
    if (f.top == cx) return f.sub;
  return cx;
}

// Subcommands whose reply is text for the screen: in remote mode the
// screen is the connection, so they need a redirection.
static int screenreply(int cx) {
  switch (cx) {
    case XZDIR: case XZTYP: case XZXIT: case XZSPA: case XZHLP: case XZPWD: case XZLGI:
    case XZLGO: case XZWHO: case XZHOS:
      return 1;
  }
  return 0;
}

static int remfail(const char *fmt, const char *arg = nullptr) {
  conprintf(fmt, arg ? arg : "");
  success = 0;
  return -9;
}

// The command as typed, for messages (without its line end).
static std::string cmdline(void) {
  std::string t = cmdbuf ? cmdbuf : "";
  while (!t.empty() && (t.back() == '\r' || t.back() == '\n' || t.back() == ' ')) t.pop_back();
  return t;
}

static int noeffect(void) {
  conprintf("?\"%s\" has no effect in remote mode\n", cmdline().c_str());
  success = 0;
  return -9;
}

static void remclear(void) {
  remfile = rempipe = remappd = 0;
  makestr(&remdest, nullptr);
}

// Takes the target after a '>', ">>" or '|' marker at t.
static int remtarget(const char *t, int pipe) {
  while (*t == ' ' || *t == '\t') t++;
  if (!*t) return remfail("?%s missing\n", pipe ? "Command" : "Filename");
  if (!pipe && zchko(t) < 0) return remfail("?Access denied - %s\n", t);
  remfile = 1;
  rempipe = pipe;
  makestr(&remdest, t);
  return 1;
}

// Confirms a subcommand with no other argument, taking an optional
// redirection of its reply.
static int remcfm(int cx) {
  remclear();
  char *s = nullptr;
  int x = cmtxt("> filename, | command,\nor type carriage return to confirm the command", "", &s,
                xbzzeval);
  if (x < 0) return x;
  if (!s || !*s) {
    if (local || !screenreply(cx)) return 1;
    return noeffect();
  }
  if (*s != '>' && *s != '|') return remfail("?Not confirmed\n");
  int pipe = *s == '|';
  const char *t = s + 1;
  if (!pipe && *t == '>') {
    remappd = 1;
    t++;
  }
  if (pipe && nopush) return remfail("?Sorry, access to external commands is disabled.\n");
  return remtarget(t, pipe);
}

// Splits a redirection off the end of an argument text; *text is then the
// argument without it and without outer braces. Markers inside braces do
// not count; a '|' before the '>' wins.
static int remtxt(int cx, char **text, int keepbraces = 0) {
  remclear();
  char *s = *text ? *text : const_cast<char *>("");
  char *from = strrchr(s, '}');
  from = from ? from + 1 : s;
  char *gt = strchr(from, '>');
  char *bar = strchr(from, '|');
  if (!gt && !bar) {
    if (!local && screenreply(cx)) {
      conprintf("?\"%s\" has no effect in remote mode\n", cmdline().c_str());
      if (hints) conprintf("Hint: try again with an output redirector.\n");
      success = 0;
      return -9;
    }
    *text = keepbraces ? s : unbrace(s);
    return 1;
  }
  int pipe = bar && (!gt || bar < gt);
  char *mark = pipe ? bar : gt;
  const char *t = mark + 1;
  if (!pipe && *t == '>') {
    remappd = 1;
    t++;
  }
  int x = remtarget(t, pipe);
  if (x < 0) return x;
  *mark = '\0';
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = '\0';
  *text = keepbraces ? s : unbrace(s);
  return 1;
}

static void remnotice(void) {
  if (pflag) conprintf(" Press the X or E key to cancel.\n");
}

// A request made: its start letter is the one the engine runs. Pending
// input on the line is discarded in local mode.
static int remgo(int letter) {
  if (letter < 0) return remfail("?Too long\n");
  sstate = (char)letter;
  if (local) ttflui();
  return 0;
}

static int gen(int type, const char *a1 = "", const char *a2 = "", const char *a3 = "") {
  return remgo(setgen(type, a1, a2, a3));
}

// A generic file operation with one argument.
static int rfilop(const char *name, int letter) {
  if (!name || !*name) {
    conprintf("?File specification required\n");
    return 0;
  }
  return setgen(letter, name, "", "");
}

static int remfileop(char *s, int letter) {
  int x = rfilop(s, letter);
  if (x == 0) {
    success = 0;
    return -9;
  }
  return remgo(x);
}

// The rest of the command as text, with its redirection taken off.
static int remrest(int cx, const char *help, char **s, xx_strp f = xbzzeval) {
  int x = cmtxt(help, "", s, f);
  if (x < 0) return x;
  return remtxt(cx, s);
}

// Two words for COPY and RENAME, then the end of the command.
static int remtwo(int cx, const char *h1, const char *h2, const char *e1, const char *e2,
                  int letter) {
  char *s = nullptr;
  int x = cmfld(h1, "", &s, xbzzeval);
  if (x == -3 || (x >= 0 && (!s || !*s))) return remfail(e1);
  if (x < 0) return x;
  char a[256];
  strcopyn(a, s, sizeof a);
  x = cmfld(h2, "", &s, xbzzeval);
  if (x == -3 || (x >= 0 && (!s || !*s))) return remfail(e2);
  if (x < 0) return x;
  std::string b = s;
  if ((x = remcfm(cx)) < 0) return x;
  return gen(letter, a, b.c_str());
}

// A word that may be typed in braces (a password with blanks), from *p.
static std::string nextword(const char **p) {
  const char *s = *p;
  while (*s == ' ' || *s == '\t') s++;
  std::string w;
  if (*s == '{') {
    int depth = 0;
    const char *q = s;
    for (; *q; q++) {
      if (*q == '{') depth++;
      else if (*q == '}' && --depth == 0) break;
    }
    if (*q == '}') {
      w.assign(s + 1, (size_t)(q - s - 1));
      *p = q + 1;
      return w;
    }
  }
  while (*s && *s != ' ' && *s != '\t') w += *s++;
  *p = s;
  return w;
}

// REMOTE LOGIN: the user ID, password and account, or asked for.
static int plogin(void) {
  if (!local || (network && ttchk() < 0)) return remfail("?No connection\n");
  char *s = nullptr;
  int x = cmfld("User ID", "", &s, xbzzeval);
  if (x < 0 && x != -3) return x;
  std::string user = x == -3 || !s ? "" : s;
  std::string pass, acct;
  if (!user.empty()) {
    // Password and account (each optional) and a redirection of the reply;
    // nothing of it reaches command recall.
    cmsecret = 1;
    x = cmtxt("Password", "", &s, xbzzeval);
    cmsecret = 0;
    if (x < 0) return x;
    if ((x = remtxt(XZLGI, &s, 1)) < 0) return x;
    const char *p = s ? s : "";
    pass = nextword(&p);
    if (!pass.empty()) acct = nextword(&p);
    int letter = setgen('I', user.c_str(), pass.c_str(), acct.c_str());
    std::fill(pass.begin(), pass.end(), '\0');
    return remgo(letter);
  }
  if (x != -3 && (x = remtxt(XZLGI, &s)) < 0) return x;
  // Nothing given: asked for, the password without echo.
  char savp[1024];
  cmsavp(savp, (int)sizeof savp);
  int savrecall = recallon;
  recallon = 0;
  char name[256], pw[256];
  name[0] = pw[0] = '\0';
  cmsetp("Username: ");
  for (;;) {
    cmini(1);
    prompt(nullptr);
    char *t = nullptr;
    x = cmtxt("", "", &t, nullptr);
    if (x == -1) continue;
    if (x < 0) break;
    strcopyn(name, t ? t : "", sizeof name);
    break;
  }
  int r;
  if (!name[0]) {
    r = remfail("?Canceled\n");
  } else {
    cmdparsehooks.readpassword("Password: ", pw, (int)sizeof pw);
    r = remgo(setgen('I', name, pw, ""));
    memset(pw, 0, sizeof pw);
  }
  cmsetp(savp);
  recallon = savrecall;
  cmini(conecho);
  return r;
}

static int remprint(void) {
  if (!atdispout || !atcapr) return remfail("?Disposition Attribute is Off\n");
  cmarg = cmarg2 = const_cast<char *>("");
  char *s = nullptr;
  int wild = 0;
  int x = cmifi("Local file(s) to print on remote printer", "", &s, &wild, xbzzeval);
  if (x == -3) return remfail("?Name of local file(s) required\n");
  if (x < 0) return x;
  strcopyn(line, s, LINBUFSIZ);
  dispopts[0] = '\0';
  x = cmtxt("Options for remote print command", "", &s, xbzzeval);
  if (x < 0) return x;
  if (strlen(s ? s : "") > 94) return remfail("?Option string too long\n");
  strcopyn(dispopts, s ? s : "", 96);
  nfils = -1;
  cmarg = line;
  sndprint = 1;
  if (local) localxfer = 1;
  return remgo('s');
}

int doremotecmd(int cx) {
  if (cx < 0) return cx;
  cx = remcode(cx);
  char *s = nullptr;
  int x;
  switch (cx) {
    case XZCPY:
      return remtwo(cx, "Name of remote file to copy", "Name of remote destination file or directory",
                    "?Name of remote file required\n",
                    "?Name of remote file or directory required\n", 'K');
    case XZREN:
      return remtwo(cx, "Name of remote file to rename", "New name of remote file",
                    "?Name of remote file required\n", "?Name of remote file required\n", 'R');
    case XZCWD:
      if ((x = remrest(cx, "Remote directory name", &s)) < 0) return x;
      return gen('C', s, "");
    case XZDEL:
      if ((x = remrest(cx, "Name of remote file(s) to delete", &s)) < 0) return x;
      return remfileop(s, 'E');
    case XZDIR:
      if ((x = remrest(cx, "Remote directory or file specification", &s)) < 0) return x;
      remnotice();
      return gen('D', s);
    case XZHLP:
    case XZPWD:
    case XZXIT:
      if ((x = remcfm(cx)) < 0) return x;
      return gen(cx == XZHLP ? 'H' : cx == XZPWD ? 'A' : 'X');
    case XZHOS:
    case XZXAM: {
      int host = cx == XZHOS;
      if ((x = remrest(cx, host ? "Command for remote system" : "Command for remote Xamber", &s)) < 0)
        return x;
      if (!s || !*s) {
        if (host) return 1;
        return remfail("?Remote Xamber command required\n");
      }
      strcopyn(line, s, LINBUFSIZ);
      cmarg = line;
      remnotice();
      remgo(host ? 'c' : 'k');
      return sstate;
    }
    case XZLGI: return plogin();
    case XZLGO:
      if ((x = remcfm(cx)) < 0) return x;
      byeclose = 1;
      return gen('I');
    case XZPRI: return remprint();
    case XZSET: {
      int y = cmkey(rmsettab, 10, "", "", xbzzeval);
      if (y == -3) return remfail("?Parameter name required\n");
      if (y < 0) return y;
      x = setcmd(y, 1);
      if (x > 0 && local) ttflui();
      return x;
    }
    case XZSPA:
      if ((x = remrest(cx, "Confirm, or remote directory name", &s)) < 0) return x;
      return gen('U', s);
    case XZTYP:
      if ((x = remrest(cx, "Remote file specification", &s)) < 0) return x;
      if (!s || !*s) return remfail("?Remote filename required\n");
      remnotice();
      return remfileop(s, 'T');
    case XZWHO:
      if ((x = remrest(cx, "Remote user name, or carriage return", &s)) < 0) return x;
      return gen('W', s);
    case XZQUE: {
      int y = cmkey(rmqtab, 4, "", "", xbzzeval);
      if (y == -3) return -2;
      if (y < 0) return y;
      // Only a name of this program's own variables or functions is
      // expanded here; the others go as typed.
      if ((x = remrest(cx, "Remote variable name or function", &s, y == 'K' ? xbzzeval : nullptr)) < 0)
        return x;
      querycap = 1;
      querybufp = querybuf;
      querybufn = 0;
      querybuf[0] = '\0';
      char kind[2] = {(char)y, '\0'};
      if ((x = gen('V', "Q", kind, s)) < 0) return x;
      return sstate;
    }
    case XZASG: {
      x = cmfld("Remote variable name", "", &s, nullptr);
      if (x < 0) return x;
      std::string name = s ? s : "";
      if ((x = remrest(cx, "Assignment for remote variable", &s)) < 0) return x;
      return gen('V', "S", name.c_str(), s);
    }
    case XZMKD:
    case XZRMD:
      if ((x = remrest(cx, cx == XZMKD ? "Name of remote directory to create"
                                       : "Name of remote directory to delete", &s)) < 0)
        return x;
      return remfileop(s, cx == XZMKD ? 'm' : 'd');
  }
  return -2;
}

// ---- ENABLE and DISABLE ----
int en_enable = 3;

// The server functions, in their stored order ("query" before "print").
const kwentry enatab[NENATAB] = {
  {"all", EN_ALL, 0},
  {"as", EN_ASG, KW_INVISIBLE | KW_ABBREV},
  {"asg", EN_ASG, KW_INVISIBLE},
  {"assign", EN_ASG, 0},
  {"bye", EN_BYE, 0},
  {"cd", EN_CWD, 0},
  {"copy", EN_CPY, 0},
  {"cwd", EN_CWD, KW_INVISIBLE},
  {"delete", EN_DEL, 0},
  {"directory", EN_DIR, 0},
  {"enable", EN_ENA, KW_INVISIBLE},
  {"exit", EN_XIT, 0},
  {"finish", EN_FIN, 0},
  {"get", EN_GET, 0},
  {"host", EN_HOS, 0},
  {"mail", EN_MAI, 0},
  {"mkdir", EN_MKD, 0},
  {"query", EN_QUE, 0},
  {"print", EN_PRI, 0},
  {"rename", EN_REN, 0},
  {"retrieve", EN_RET, KW_INVISIBLE},
  {"rmdir", EN_RMD, 0},
  {"send", EN_SEN, 0},
  {"set", EN_SET, 0},
  {"space", EN_SPA, 0},
  {"type", EN_TYP, 0},
  {"who", EN_WHO, 0},
};
const int nenatab = NENATAB;

const kwentry scopetab[3] = {
  {"both", 3, 0},
  {"local", 1, 0},
  {"remote", 2, 0},
};
const int nscopetab = 3;

// Stores mode (0-3: bit 1 local, bit 2 remote) in the switch of fn; the
// new value replaces the old one.
int doenable(int mode, int fn) {
  switch (fn) {
    case EN_ALL:
      for (int *sw : {&en_get, &en_fin, &en_dir, &en_delete, &en_copy, &en_cd, &en_type,
                      &en_space, &en_set, &en_send, &en_rename})
        *sw = mode;
      if (!inserver) en_print = en_mail = en_who = mode;
      en_rmdir = en_mkdir = en_exit = en_bye = mode;
      if (!nopush && !inserver) en_host = mode;
      en_query = en_assign = mode;
      return 1;
    case EN_CWD:
      en_cd = mode;
      if (inserver && mode == 0) fnspath = fnrpath = 0;
      return 1;
    case EN_HOS:
      if (!nopush) en_host = mode;
      return 1;
    case EN_MAI:
    case EN_PRI:
      if (isguest && mode != 0) {
        conprintf("?Sorry, not valid for guests\n");
        return -9;
      }
      (fn == EN_MAI ? en_mail : en_print) = mode;
      return 1;
    case EN_ENA:
      if (((mode & 1) && !(en_enable & 1)) || ((mode & 2) && !(en_enable & 2))) {
        conprintf("?Sorry, DISABLE ENABLE can not be undone\n");
        return -9;
      }
      en_enable = mode;
      return 1;
    case EN_DEL: case EN_RET: en_delete = mode; return 1;
    case EN_ASG: en_assign = mode; return 1;
    case EN_BYE: en_bye = mode; return 1;
    case EN_CPY: en_copy = mode; return 1;
    case EN_DIR: en_dir = mode; return 1;
    case EN_XIT: en_exit = mode; return 1;
    case EN_FIN: en_fin = mode; return 1;
    case EN_GET: en_get = mode; return 1;
    case EN_MKD: en_mkdir = mode; return 1;
    case EN_QUE: en_query = mode; return 1;
    case EN_REN: en_rename = mode; return 1;
    case EN_RMD: en_rmdir = mode; return 1;
    case EN_SEN: en_send = mode; return 1;
    case EN_SET: en_set = mode; return 1;
    case EN_SPA: en_space = mode; return 1;
    case EN_TYP: en_type = mode; return 1;
    case EN_WHO: en_who = mode; return 1;
    default: return -2;
  }
}
