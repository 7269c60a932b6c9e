// Command-line options: prescan acts before the initialisation file on the
// few options that must (which init file, the service mode, the user name,
// debug log, stay, remote-only, the service's extended options); cmdlin
// reads the rest afterwards so that they override it, and returns the
// action letter for the transfer driver.
#include "protocol/autodl.h"
#include "protocol/xfersets.h"
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/helptext.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/sinit.h"
#include "protocol/xfer.h"
#include "service/service.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Walks the words of xargv in two passes and turns them into global settings the rest of the
// program reads. In the first pass prescan sets a few options itself and hands extended ones to
// doxarg with flag 1. In the second, cmdlin gives each option word to doarg, which walks its
// letters and calls doxarg with flag 0, so each pass must step over what the other owns. The
// second pass keeps its place in xi, which the helpers move past the arguments they take. Errors
// go through optfail, so a helper's -1 is seen only at command level.
int connbefore = 0, connafter = 0, stayflag = 0;
// The text of -C, a heap copy that doarg frees before it stores a new one.
char *clcmds = nullptr;
// Set by prescan's first call; while it is set, further calls return at once.
int prescanned = 0;



static int prescanning = 0;
// Holds pointers to the argument words, not copies. It must outlive optsend, because cmlist points
// into its storage while the transfer runs.
static std::vector<char *> sendwords;   // the files of -s

// ---- errors -----------------------------------------------------------------

// At start-up an option error ends the program; at command level it is
// only printed.
static int optfail(const char *msg) {
  if (what == W_COMMAND) {
    conprintf("%s\n", msg);
    return -1;
  }
  conputline(msg);
  // doexit does not return, so no value follows. The status is 1 joined with the bits of xitsta:
  // with xitsta 2 the program exits with 3.
  doexit(1, xitsta);
}

static int badletter(const char *word, const char *name) {
  char buf[300];
  // The limits of 100 and 60 characters keep the whole message well below the 300 bytes of buf,
  // however long the word is.
  snprintf(buf, sizeof buf, "\"%.100s\" - invalid command-line option, type \"%.60s -h\" for help",
           word, name);
  return optfail(buf);
}

// ---- extended options ---------------------------------------------------------

enum { XA_ANON = 1, XA_BANNER, XA_CDFILE, XA_CDMSG, XA_DB, XA_DBFILE, XA_HELP, XA_HELPFILE,
       XA_INITFILE, XA_NOINTR, XA_PRIVID, XA_ROOT, XA_SYSLOG, XA_TIMEOUT, XA_USERFILE,
       XA_WTMPFILE, XA_WTMPLOG, XA_XFERFILE, XA_XFERLOG };
// XF_SERVICE puts an option in prescan's pass. XF_VALUE demands a value that is not empty,
// XF_NOVALUE refuses one, and XF_ONOFF has the value turned into a number before the switch in
// doxarg.
enum { XF_SERVICE = 1, XF_VALUE = 2, XF_INVIS = 4, XF_FILE = 8, XF_ONOFF = 16, XF_NOVALUE = 32 };

// Two rows may share a code, as cdmessage and cdmsg do; the lookup then treats them as one option
// and not as an ambiguity.
struct xoptrec {
  const char *name;
  int code;
  int flags;
};
// The lookup gives up at the second partial match with another code, so a full name that also
// begins other names must not stand after two of them; help comes before helpfile. A row with
// XF_ONOFF needs XF_VALUE too, or onoff would be handed a null value.
static const xoptrec xopttab[] = {
    {"anonymous", XA_ANON, XF_SERVICE | XF_VALUE | XF_ONOFF},
    {"bannerfile", XA_BANNER, XF_VALUE | XF_FILE},
    {"cdfile", XA_CDFILE, XF_VALUE},
    {"cdmessage", XA_CDMSG, XF_VALUE | XF_ONOFF},
    {"cdmsg", XA_CDMSG, XF_VALUE | XF_ONOFF | XF_INVIS},
    {"database", XA_DB, XF_SERVICE | XF_VALUE | XF_ONOFF},
    {"dbfile", XA_DBFILE, XF_SERVICE | XF_VALUE | XF_FILE},
    {"help", XA_HELP, XF_NOVALUE},
    {"helpfile", XA_HELPFILE, XF_VALUE | XF_FILE},
    {"initfile", XA_INITFILE, XF_SERVICE | XF_VALUE | XF_FILE},
    {"nointerrupts", XA_NOINTR, XF_SERVICE | XF_NOVALUE},
    {"privid", XA_PRIVID, XF_SERVICE | XF_VALUE | XF_ONOFF},
    {"root", XA_ROOT, XF_SERVICE | XF_VALUE | XF_FILE},
    {"syslog", XA_SYSLOG, XF_SERVICE | XF_VALUE},
    {"timeout", XA_TIMEOUT, XF_SERVICE | XF_VALUE},
    {"userfile", XA_USERFILE, XF_SERVICE | XF_VALUE | XF_FILE},
    {"wtmpfile", XA_WTMPFILE, XF_SERVICE | XF_VALUE | XF_FILE},
    {"wtmplog", XA_WTMPLOG, XF_SERVICE | XF_VALUE | XF_ONOFF},
    {"xferfile", XA_XFERFILE, XF_SERVICE | XF_VALUE | XF_FILE},
    {"xferlog", XA_XFERLOG, XF_SERVICE | XF_VALUE | XF_ONOFF},
};
static const int nxopts = (int)(sizeof xopttab / sizeof xopttab[0]);

// Digits keep their own value, so cdmessage:2 stores 2, while the words give only 0 or 1.
static const kwentry xoptonoff[] = {
    {"0", 0, 0}, {"1", 1, 0}, {"2", 2, 0}, {"3", 3, 0}, {"4", 4, 0}, {"5", 5, 0},
    {"6", 6, 0}, {"7", 7, 0}, {"8", 8, 0}, {"9", 9, 0}, {"false", 0, 0}, {"no", 0, 0},
    {"off", 0, 0}, {"ok", 1, 0}, {"on", 1, 0}, {"true", 1, 0}, {"yes", 1, 0}};
static const int nxoptonoff = (int)(sizeof xoptonoff / sizeof xoptonoff[0]);

// Unique-prefix lookup in xopttab; the row, -1 unknown, -2 ambiguous.
static int xoptlookup(const char *name) {
  int found = -1;
  size_t n = strlen(name);
  for (int i = 0; i < nxopts; i++) {
    if (!strcasecmp(xopttab[i].name, name)) return i;
    if (!strncasecmp(xopttab[i].name, name, n)) {
      // Examples: "init" finds initfile; "xfer" fits xferfile and xferlog and gives -2; "cdm" fits
      // cdmessage and cdmsg, which share a code, and gives the first row. An empty name, as in
      // "--=x", fits every row and so is ambiguous.
      if (found >= 0 && xopttab[found].code != xopttab[i].code) return -2;
      if (found < 0) found = i;
    }
  }
  return found;
}

// The result is a heap copy, so that a later call may reuse the static buffer while the option
// keeps its path. When no full path can be made, the text is copied as given.
static char *fullpath(const char *v) {
  static char buf[1024];
  zfnqfpres *r = zfnqfp(v, sizeof buf, buf);
  return strdup(r && r->fpath ? r->fpath : v);
}

// Every failure of the lookup becomes -1, so the caller needs one test only.
static int onoff(const char *v) {
  int idx = 0;
  int r = kwlookup(xoptonoff, v, nxoptonoff, &idx);
  return r < 0 ? -1 : r;
}

static void xopthelpprint(void) {
  // The texts are prepared before the loop reads them; it ends at the first null name or after 32
  // entries.
  xoptdescinit();
  for (int i = 0; i < 32 && xopthelp[i]; i++) conprintf("%s\n   %s\n\n", xopthelp[i], xoptdesc[i]);
}

// Takes one word such as "--name", "--name:value" or "--name=value". It returns -1 for an error
// and 0 both when the option was applied and when it belongs to the other pass, so a caller cannot
// tell these two apart.
int doxarg(char **argp, int prescan_) {
  const char *w = *argp;
  if (!w || strlen(w) < 3) return -1;
  int plus = w[1] == '+';
  char name[32];
  int n = 0;
  const char *p = w + 2;
  while (*p && *p != ':' && *p != '=' && (unsigned char)*p >= 32) {
    // A name of more than 31 characters is refused, which leaves room for the closing null in
    // name.
    if (n >= 31) return -1;
    name[n++] = *p++;
  }
  name[n] = '\0';
  const char *val = nullptr;
  if (*p == ':' || *p == '=') val = p + 1;
  int row = xoptlookup(name);
  if (row < 0) return -1;
  const xoptrec &x = xopttab[row];
  // "--timeout:60" is a service option, applied in prescan and passed over in cmdlin; "--cdfile:x"
  // is the reverse. Writing "-+cdfile:x" moves it to the early pass. This test comes before the
  // value checks, so a missing value is reported only by the pass that owns the option, while an
  // unknown name already fails in the first.
  int forprescan = (x.flags & XF_SERVICE) || plus;
  if (forprescan != (prescan_ != 0)) return 0;
  if ((x.flags & XF_VALUE) && (!val || !*val)) return -1;
  if ((x.flags & XF_NOVALUE) && val) return -1;
  int b = -1;
  if (x.flags & XF_ONOFF) {
    b = onoff(val);
    if (b < 0) return -1;
  }
  switch (x.code) {
    case XA_ANON: xbxanon = b; break;
    case XA_BANNER: heraldfile = fullpath(val); break;
    case XA_CDFILE:
      makelist(val, cdmsgfiles, 8);
      cdmessages = strdup(val);
      break;
    case XA_CDMSG: cdmsgflg = b; break;
    case XA_DB: dbenabled = b; break;
    case XA_DBFILE: {
      dbfile = fullpath(val);
      std::string d(dbfile);
      // dbdir keeps its final slash: /data/users.db gives /data/. Naming a database also enables
      // it, so a --database:off must come later on the line to have effect.
      size_t sl = d.rfind('/');
      dbdir = strdup(sl == std::string::npos ? "" : d.substr(0, sl + 1).c_str());
      dbenabled = 1;
      break;
    }
    case XA_HELP:
      xopthelpprint();
      // For the usual "--help", handled in the second pass, prescan has already seen any -S, so
      // its place on the line does not matter. The code -1 makes the exit status a plain 0.
      if (!stayflag && what != W_COMMAND) doexit(0, -1);
      break;
    case XA_HELPFILE: helpfile = fullpath(val); break;
    case XA_INITFILE: anoninifile = fullpath(val); break;
    case XA_NOINTR:
      cmdint = 0;
      suspend = 0;
      break;
    case XA_PRIVID: privoption = b; break;
    case XA_ROOT: anonroot = fullpath(val); break;
    case XA_SYSLOG: {
      int lvl;
      // A single digit is the level itself; other values go through onoff, so "on" gives 6 and
      // "off" gives 0.
      if (val[0] >= '0' && val[0] <= '9' && !val[1]) lvl = val[0] - '0';
      else {
        lvl = onoff(val);
        if (lvl < 0) return -1;
        lvl = lvl ? 6 : 0;
      }
      // Levels above 6 are kept only when inserver is already set: "-A --syslog:9" gives 9 and
      // opens the debug log, while "--syslog:9 -A" gives 6.
      if (!inserver && lvl > 6) lvl = 6;
      if (lvl >= 9 && !deblog) debopn("debug.log", 0);
      xbxsyslog = lvl;
      break;
    }
    case XA_TIMEOUT:
      // Only digits pass, so "60" is taken but "-5" and "5m" are refused before atoi sees them.
      for (const char *q = val; *q; q++)
        if (*q < '0' || *q > '9') return -1;
      logintimeout = atoi(val);
      break;
    case XA_USERFILE: userfile = fullpath(val); break;
    case XA_WTMPFILE: wtmpfile = fullpath(val); break;
    case XA_WTMPLOG: wtmplog = b; break;
    case XA_XFERFILE:
      xferfile = fullpath(val);
      xferlog = 1;
      break;
    case XA_XFERLOG: xferlog = b; break;
  }
  return 0;
}

// ---- command files -----------------------------------------------------------

char *lookcmdfile(char *name) {
  // The result lies in this buffer and lasts only until the next call; setcmdfile makes its own
  // copy.
  static char buf[1024];
  if (!name || !*name) return nullptr;
  if (zchki(name) >= 0) {
    strcopyn(buf, name, sizeof buf);
    return buf;
  }
  // The name as given has precedence over the one in the home directory. The slash is added only
  // when the home path lacks one, so /home/u and job give /home/u/job.
  const char *h = homedir();
  if (h && *h) {
    snprintf(buf, sizeof buf, "%s%s%s", h, h[strlen(h) - 1] == '/' ? "" : "/", name);
    if (zchki(buf) >= 0) return buf;
  }
  return nullptr;
}

// A command file named on the command line that cannot be run ends the
// program with status 1, saying why.
static void nocmdfile(const char *name) {
  // Cleared first, so that an error left by an earlier call is not given as the reason. If the
  // check fails and sets no error, the message falls back to "not found".
  errno = 0;
  long r = zchki(name);  // errno is its stat's or access's
  int e = errno;
  const char *why = r == -2 ? "not a regular file" : e ? strerror(e) : "not found";
  conprintf("?Can't open command file %s: %s\n", name, why);
  doexit(1, xitsta);
}

static void setcmdfile(const char *path) {
  char buf[1024];
  zfnqfpres *r = zfnqfp(path, sizeof buf, buf);
  // cmdfil owns its text; the old path is released and the new one copied, because path may lie in
  // the static buffer of lookcmdfile.
  free(cmdfil);
  cmdfil = strdup(r && r->fpath ? r->fpath : path);
}

// ---- prescan -------------------------------------------------------------------

void prescan(int) {
  if (prescanned) return;
  prescanned = 1;
  prescanning = 1;
  if (!xambrc) {
    // The -y case below copies up to 257 bytes into this memory, so an xambrc allocated elsewhere
    // must be at least as large.
    xambrc = (char *)malloc(257);
    if (!xambrc) fatal("prescan: no memory for xambrc");
    strcopyn(xambrc, ".xambrc", 257);
  }
  if (howcalled == I_AM_IXSD) inserver = 1;
  // Under these names the words are not scanned here. For the Telnet name, cmdlin reads them as a
  // host and a port.
  if (howcalled == I_AM_TELNET || howcalled == I_AM_RLOGIN) {
    prescanning = 0;
    return;
  }
  int ac = xargc;
  char **av = xargv;
  int i = 1;
  // A first word that is no option, nor a lone "=" or "+", names a command file. An absolute path
  // is taken as it is, another name is sought by lookcmdfile, and the scan then begins at word 2.
  if (ac > 1 && av[1][0] != '-' && strcmp(av[1], "=") && strcmp(av[1], "+")) {
    char *path = isabsolute(av[1]) ? av[1] : lookcmdfile(av[1]);
    if (!path || zchki(path) < 0) nocmdfile(av[1]);
    setcmdfile(path);  // cfilef is set once the file has run
    i = 2;
  }
  for (; i < ac; i++) {
    char *w = av[i];
    // A word that begins with "=" ends the options, as "--" does below. cmdlin makes the same
    // tests, so both passes stop at the same place.
    if (w[0] == '=') break;
    if (!strcmp(w, "+")) {
      // The word after "+" is the command file, and whatever follows it is not scanned for
      // options. The initialisation file is left out.
      noinitfile = 1;
      if (i + 1 < ac) {
        cfilef = 1;
        char *path = lookcmdfile(av[i + 1]);
        if (!path) nocmdfile(av[i + 1]);
        setcmdfile(path);
      }
      break;
    }
    if (!strcmp(w, "--")) break;
    if (w[0] != '-') continue;
    const char *p = w + 1;
    for (; *p; p++) {
      char c = *p;
      if (c == '-' || c == '+') {
        char *ww = w;
        // doxarg gets the whole word, and the rest of it is a name and not bundled letters, so the
        // letter loop must end here.
        if (doxarg(&ww, 1) < 0) fatal("Extended argument error");
        break;
      }
      switch (c) {
        case '7': sstelnet = 1; break;
        case 'A':
          // Takes effect for the words after it: a later -M name is checked but not stored, and a
          // later --syslog may go above 6.
          inserver = 1;
          cdmsgflg = 2;
          break;
        case 'M':
          if (p[1]) fatal("invalid argument bundling");
          if (i + 1 >= ac || av[i + 1][0] == '-') fatal("missing username");
          if (strlen(av[i + 1]) > 256) fatal("username too long");
          if (!inserver) strcopyn(uidbuf, av[i + 1], sizeof uidbuf);
          // Steps over the name so that it is not scanned as a word of its own. The jump leaves
          // the letter loop, which a break inside the switch would not do.
          i++;
          goto nextword;
        case 'R': remonly = 1; break;
        case 'S': stayflag = 1; break;
        case 'Y':
        case 'h': noinitfile = 1; break;
        case 'd':
          if (!deblog) debopn("debug.log", 0);
          break;
        case 'y':
          if (i + 1 >= ac) fatal("missing name in -y");
          strcopyn(xambrc, av[i + 1], 257);
          rcflag = 1;
          i++;
          goto nextword;
        case 'z': bgmode = 0; break;
        // Other letters are passed over in silence; doarg handles them later and reports the ones
        // it does not know.
        default: break;
      }
    }
  nextword:;
  }
  prescanning = 0;
}

// ---- single-letter options -------------------------------------------------------

static int xi;            // index of the word being read
// cmdlin sets these from xargc and xargv before any option is read; doarg takes its word from
// xav[xi].
static int xac;
static char **xav;

// The argument of the option letter at *p: it must end its word and the
// next word must exist (and not begin with '-' unless dashok).
static const char *optword(const char *p, const char *bundlemsg, const char *missing, int dashok = 0) {
  if (p[1]) {
    optfail(bundlemsg);
    return nullptr;
  }
  if (xi + 1 >= xac || (!dashok && xav[xi + 1][0] == '-')) {
    optfail(missing);
    return nullptr;
  }
  // xi now stands on the argument, so the loop in cmdlin goes on after it: for "-e 1000" at words
  // 3 and 4, xi becomes 4 here and 5 there. "-qe 1000" works because e ends its word; "-eq 1000"
  // is refused.
  return xav[++xi];
}

static int setaction(int a) {
  // One command line can ask for one action only, so -s with -x fails. cmdlin clears action before
  // it reads the words.
  if (action) return optfail("conflicting actions");
  action = a;
  return 0;
}

static void runonopen(const char *arg);

// Opens the line of -l or the host of -j and sets the connection's globals to match. At command
// level it returns -1 when the argument is missing or the open fails.
static int optline(char c, const char *p) {
  if (c == 'j') reliable = reliablerestore = reliablefixed = 1;
  network = 0;
  const char *w = optword(p, "invalid argument bundling after -l or -j",
                          "communication line device name missing");
  if (!w) return -1;
  strcopyn(linename, w, 514);
  // Nine characters include the closing null, so only /dev/tty itself, or "0", means the program's
  // own terminal; /dev/ttyS0 counts as local.
  local = !(strncmp(linename, "/dev/tty", 9) == 0 || !strcmp(linename, "0"));
  if (c == 'l') {
    int l = local;
    if (ttopen(linename, &l, mdmtyp, 0) < 0) return optfail("can't open device");
    // ttopen may settle the question itself through l; a negative value leaves the guess made from
    // the name.
    if (l >= 0) local = l;
    dologline();
    cxtype = mdmtyp < 1 ? 1 : 2;
    speed = ttgspd();
  } else {
    std::string host = linename;
    std::string port;
    // A following word that does not begin with "-" is taken as the port, so whatever comes next
    // after the host must be an option.
    if (xi + 1 < xac && xav[xi + 1][0] != '-') port = xav[++xi];
    netkind = NET_TCPB;
    mdmtyp = -NET_TCPB;
    telnetfd = 1;
    // A leading "=" keeps the host out of the network directory; it and the blanks after it are
    // removed.
    bool literal = !host.empty() && host[0] == '=';
    if (literal) {
      size_t k = 1;
      while (k < host.size() && host[k] == ' ') k++;
      host = host.substr(k);
    }
    std::vector<std::string> names;  // what to try, in order
    std::vector<int> types;
    // A host that begins with a digit is taken as a numeric address and is not looked up.
    // Otherwise the part before the colon is the key: "bbs:2000" is sought as "bbs".
    if (!literal && nnetdir > 0 && !host.empty() && !(host[0] >= '0' && host[0] <= '9')) {
      std::string h = host.substr(0, host.find(':'));
      if (lunet(h.c_str()) < 0) {
        conprintf("?Fatal network directory lookup error - %s\n", h.c_str());
        return optfail("can't open host connection");
      }
      if (nhcount > 1 && !quiet && !backgrd) {
        conprintf("%d entr%s found for \"%s\"%s\n", nhcount, nhcount == 1 ? "y" : "ies",
                  h.c_str(), nhcount ? ":" : ".");
        for (int i = 0; i < nhcount; i++)
          conprintf("%3d. %s %-12s => %s\n", i + 1, nh_name ? nh_name : "", nh_p2[i], nh_p[i]);
      }
      for (int i = 0; i < nhcount; i++) {
        int idx = -1, t = kwlookup(nettypetab, nh_p2[i], nnettypes, &idx);
        if (t < 0) {
          conprintf("Error - network type \"%s\" not supported\n", nh_p2[i]);
          continue;
        }
        std::string a = nh_p[i];
        // A port from the command line is added only to an entry without its own: with port 2000,
        // "bbs" becomes "bbs:2000" and "bbs:23" stays.
        if (t == NET_TCPB && a.find(':') == std::string::npos && !port.empty()) a += ":" + port;
        names.push_back(a);
        types.push_back(t);
      }
    }
    // When the directory gave entries but none of a supported type, the name is not tried as it
    // stands: the list stays empty and the open below fails.
    if (names.empty() && !nhcount) {
      if (!port.empty()) host += ":" + port;
      if (host.find(':') != std::string::npos) {
        ttnproto = NP_AUTO;
      } else {
        // Without a port, "bbs" becomes "bbs:telnet" and the Telnet protocol is fixed; with one,
        // "bbs:2000" leaves the protocol to NP_AUTO.
        host += ":telnet";
        ttnproto = NP_TELNET;
      }
      names.push_back(host);
      types.push_back(NET_TCPB);
    } else {
      ttnproto = NP_AUTO;
    }
    cxtype = 3;
    setflow();
    int ok = -1;
    // The candidates are tried in order until one opens. linename and mdmtyp are set for each
    // attempt, so afterwards they describe the one that succeeded.
    for (size_t i = 0; i < names.size() && ok < 0; i++) {
      // A URL's password goes nowhere; its user name serves the session.
      char nm[1024], user[256] = "";
      strcopyn(nm, names[i].c_str(), (int)sizeof nm);
      if (types[i] == NET_TCPB && netstripuser(nm, user, (int)sizeof user))
        strcopyn(uidbuf, user, (int)sizeof uidbuf);
      strcopyn(linename, nm, 514);
      mdmtyp = -types[i];
      int l = 1;
      ok = ttopen(linename, &l, mdmtyp, 0);
    }
    if (ok < 0) return optfail("can't open host connection");
    if (mdmtyp == -NET_TCPB) strcopyn(linename, ttnmsv, 514);
    network = 1;
    dolognet();
  }
  setflow();
  if (local) runonopen(linename);
  haveline = 1;
  return 0;
}

static int optsend(const char *p) {
  if (p[1]) return optfail("invalid argument bundling after -s");
  nfils = 0;
  sendwords.clear();
  int files = 0, dashes = 0;
  // Takes every word up to the next one that begins with "-", except a lone "-", which stands for
  // standard input.
  while (xi + 1 < xac) {
    char *w = xav[xi + 1];
    if (w[0] == '-' && strcmp(w, "-")) break;
    xi++;
    if (xferpipes && protocol == 0 && w[0] == '!') {
      // The text after "!" is a command whose output is sent. It is counted with the dashes, so
      // that it can be neither mixed with file names nor given twice.
      cmarg = w + 1;
      nfils = -1;
      pipesend = 1;
      dashes++;
      continue;
    }
    if (!strcmp(w, "-")) {
      dashes++;
      continue;
    }
    if (!strcmp(w, ".")) {
      recursive = 1;
      sendwords.push_back(w);
      files++;
      continue;
    }
    if (zchki(w) >= 0 || (haswild(w) && nzxpand(w, 0) > 0)) {
      sendwords.push_back(w);
      files++;
    } else if (!haswild(w)) {
      // A name that cannot be sent stays in the list, so that the
      // transfer says so and does not count as a success.
      sendwords.push_back(w);
    }
  }
  // Names that cannot be read are not counted in files: "-s missing" alone fails here, while "-s
  // good missing" goes on with both names in the list. A pattern without a match is dropped.
  if (!files && !dashes) return optfail("No files for -s");
  if (dashes > 1) return optfail("-s: too many -'s");
  if (dashes == 1 && files) return optfail("invalid mixture of filenames and '-' in -s");
  // nfils is -1 when the one source is a command, so this branch is for standard input only.
  if (dashes == 1 && nfils != -1) {
    if (xisatty(0)) return optfail("sending from terminal not allowed");
    stdinf = 1;
    nfils = 0;
    cmarg = const_cast<char *>("");
  } else if (files) {
    nfils = (int)sendwords.size();
    // The closing null comes after the count, so nfils leaves it out, and before data() is taken,
    // because growing the vector may move its storage.
    sendwords.push_back(nullptr);
    cmlist = sendwords.data();
  }
  return setaction('s');
}

static int numarg(const char *w, long *v) {
  char *e;
  *v = strtol(w, &e, 10);
  // The whole word must be a number: "12k" and an empty word fail. *v is written even then, so
  // callers test the result first.
  return *w && !*e;
}

// Works through the letters of the word at xi; the value passed in c is overwritten at once.
// Letters without an argument may be bundled, while one with an argument must end the word and
// returns from its case. The result is 0, or -1 after an error at command level.
int doarg(char c) {
  if (inserver) dofast();
  const char *word = xav[xi];
  for (const char *p = word + 1; *p; p++) {
    c = *p;
    if (c == '-') {
      char *ww = xav[xi];
      if (doxarg(&ww, 0) < 0) return optfail("Extended option error");
      return 0;
    }
    // The Internet service opens no lines of its own at command level.
    if (inserver && what == W_COMMAND && strchr("FJjl", c)) {
      conprintf("?Sorry, command disabled.\r\n");
      return -1;
    }
    const char *w;
    long n;
    switch (c) {
      case '0':
        escenab = 0; flow = 0; lscapr = 0; apcstatus = 0; autodl = 0; termrcs = termlcs = 0;
        {
          tnoptrec *x = &tnopttab[tnoptindex(TELOPT_XAMBER)];
          x->srv_me_pol = x->srv_u_pol = x->cli_me_pol = x->cli_u_pol = TN_REFUSE;
        }
        [[fallthrough]];
      // -0 falls through to here as well: no parity, and masks of 0xff keep all eight bits of a
      // character.
      case '8':
        parity = 0;
        cmdmsk = cmask = 0xff;
        break;
      // prescan has already acted on these; they are accepted here so that they are not reported
      // as invalid.
      case '7': case 'R': case 'd': case 'Y':
        break;
      // The name was dealt with by prescan, but it must be stepped over again, or cmdlin would
      // take it for an invalid word. The same holds for -y.
      case 'M':
        if (!optword(p, "invalid argument bundling", "missing username")) return -1;
        return 0;
      case 'y':
        if (!optword(p, "invalid argument bundling after -y", "missing filename in -y")) return -1;
        return 0;
      case 'A': case 'Q':
        dofast();
        break;
      case 'B':
        bgmode = 1;
        backgrd = 1;
        break;
      case 'C': {
        if (p[1]) return optfail("invalid argument bundling");
        if (xi + 1 >= xac || xav[xi + 1][0] == '-') return optfail("No commands given for -C");
        free(clcmds);
        clcmds = strdup(xav[++xi]);
        for (char *q = clcmds; *q; q++)
          if (*q == '\t') *q = ' ';
        return 0;
      }
      case 'D':
        if (!(w = optword(p, "invalid argument bundling", "missing delay value"))) return -1;
        if (!numarg(w, &n) || n < 0) return optfail("bad delay value");
        senddelay = (int)n;
        return 0;
      case 'E':
        cmdlexit = 1;
        exitondisc = 1;
        break;
      case 'F':
        // The argument is stored as the line's name without a call to ttopen here, since it stands
        // for a connection that is already open.
        if (!(w = optword(p, "invalid argument bundling after -F", "network file descriptor missing"))) return -1;
        network = 1;
        strcopyn(linename, w, 514);
        netkind = NET_TCPB;
        mdmtyp = -1;
        telnetfd = 1;
        local = 1;
        return 0;
      case 'G':
      case 'g':
        if (!(w = optword(p, "invalid argument bundling after -g", "missing filename for -g"))) return -1;
        // Action r asks a server for files, while v, set by -r and -k, waits for files to be sent.
        // cmdlin tests the two letters separately.
        if (setaction('r') < 0) return -1;
        cmarg = const_cast<char *>(w);
        if (c == 'G') stdouf = 1;
        return 0;
      case 'H': noherald = 1; break;
      case 'I':
        reliable = reliablerestore = reliablefixed = clearrq = 1;
        flow = 0;
        break;
      case 'J':
        // -j with the behaviour of a Telnet client: connect at once, and leave when the connection
        // ends.
        connbefore = stayflag = cmdlexit = exitondisc = 1;
        return optline('j', p);
      case 'j':
        return optline('j', p);
      case 'l':
        return optline('l', p);
      case 'L':
        recursive = 2;
        fnspath = 1;
        break;
      case 'O':
        if (setaction('x') < 0) return -1;
        justone = 1;
        srvexit = 1;
        break;
      case 'P':
        fncnv = 0;
        sv_fncnv = 0;
        break;
      case 'S':
        stayflag = 1;
        srvexit = 0;
        break;
      case 'T':
        binary = 0;
        xfermode = 1;
        patterns = 0;
        break;
      case 'V':
        patterns = 0;
        xfermode = 1;
        break;
      case 'a':
        if (!(w = optword(p, "invalid argument bundling after -a", "missing name in -a"))) return -1;
        cmarg2 = const_cast<char *>(w);
        return 0;
      case 'b':
        if (!(w = optword(p, "invalid argument bundling", "missing bps"))) return -1;
        // ttsspd takes a tenth of the bit rate, so 19200 is passed as 1920. speed is then read
        // back from the line and not copied from the word.
        if (!numarg(w, &n) || ttsspd((int)(n / 10)) < 0) return optfail("unsupported transmission rate");
        speed = ttgspd();
        return 0;
      case 'c': connbefore = 1; break;
      case 'e':
        if (!(w = optword(p, "invalid argument bundling after -e", "missing length"))) return -1;
        if (!numarg(w, &n) || n <= 10 || n > maxrcvpkt) return optfail("Unsupported packet length");
        urpsiz = (int)n;
        // urpsiz keeps the length asked for and rpsiz is held to 94: "-e 1000" gives 1000 and 94,
        // "-e 80" gives 80 for both.
        rpsiz = n > 94 ? 94 : (int)n;
        return 0;
      case 'f':
        if (setaction(setgen('F', "", "", "")) < 0) return -1;
        break;
      case 'h':
        usage();
        if (!stayflag && what != W_COMMAND) doexit(0, -1);
        break;
      case 'i':
        binary = 1;
        xfermode = 1;
        patterns = 0;
        break;
      case 'k':
        if (setaction('v') < 0) return -1;
        stdouf = 1;
        break;
      case 'm':
        if (!(w = optword(p, "invalid argument bundling after -m", "modem type missing"))) return -1;
        {
          int idx = 0;
          int r = kwlookup(mdmkwtab, w, nmdmkw, &idx);
          if (r < 0) return optfail("unknown modem type");
          usermdm = (r == userdefmdm) ? r : 0;
          initmdm(r);
        }
        return 0;
      case 'n': connafter = 1; break;
      case 'p':
        if (!(w = optword(p, "invalid argument bundling", "missing parity"))) return -1;
        // Only the first letter counts, so "even" is the same as "e".
        switch (w[0]) {
          case 'e': case 'm': case 'o': case 's': parity = w[0]; break;
          case 'n': parity = 0; break;
          default: return optfail("invalid parity");
        }
        return 0;
      case 'q': quiet = 1; break;
      case 'r':
        if (setaction('v') < 0) return -1;
        break;
      case 's':
        return optsend(p);
      case 't':
        hshake = 1;
        // 17 is the XON character. XON/XOFF flow control is switched off below, since it would use
        // the same character.
        hshakech = 17;
        duplex = 1;
        flow = 0;
        break;
      case 'v':
        if (!(w = optword(p, "invalid argument bundling", "missing or bad window size"))) return -1;
        if (!numarg(w, &n) || n < 1 || n > 31) return optfail("missing or bad window size");
        wslotr = (int)n;
        // A window of 1 leaves swcapr as it was; it does not switch it off.
        if (n > 1) swcapr = 1;
        return 0;
      case 'w':
        fwarn = 0;
        fncact = 1;
        break;
      case 'x':
        if (setaction('x') < 0) return -1;
        srvexit = 1;
        break;
      case 'z':
        bgmode = 0;
        backgrd = 0;
        break;
      // An extended option written with "+" was applied by prescan, so the rest of the word is a
      // name and must not be read as letters.
      case '+':
        return 0;
      default:
        return badletter(word, "xamber");
    }
  }
  return 0;
}

// The code -1 keeps the exit status at 1, whatever failure bits xitsta holds.
static void intrexit(int) { doexit(1, -1); }

// The user's "on_open" macro, when there is one, after a line was opened
// from the command line: it runs to its end with the line's name (or the
// host) as its argument, a transfer it starts included; then the options
// go on as they were read (errors fatal at start-up, Ctrl-C ends it).
static void runonopen(const char *arg) {
  if (!macrolist || macrocount <= 0) return;
  int m = mexact(macrolist, "on_open", macrocount);
  if (m < 0) return;
  // Both are kept because the macro runs through the ordinary command parser, which may change
  // them; lvl tells the loop below when the macro has ended.
  int w = what, lvl = cmdlvl;
  char a[1100];
  // Braces hold a name with blanks together as one macro argument: "my host" becomes "{my host}".
  snprintf(a, sizeof a, strpbrk(arg, " \t") ? "{%s}" : "%s", arg);
  if (dodo(m, a, 0) > 0) {
    // parser returns a nonzero action when the macro asks for a transfer; proto runs it and the
    // loop then resumes the macro, until the command level is back where it was.
    while (cmdlvl > lvl) {
      sstate = (char)parser(1);
      if (sstate) proto();
    }
  }
  // Cleared so that the macro's last action is not started again once the options have been read.
  sstate = 0;
  what = w;
  if (w != W_COMMAND) xbsignal(SIGINT, intrexit);
}

// The result is the letter set by setaction, or 0 when there is nothing to transfer or an error
// was printed at command level.
int cmdlin(void) {
  cmarg = const_cast<char *>("");
  cmarg2 = const_cast<char *>("");
  action = 0;
  connbefore = 0;
  xac = xargc;
  xav = xargv;
  if (xac > 0 && xav[0]) progname = xav[0];
  // An interrupt while the options are read at start-up ends the program;
  // the handler runs at the next safe point, like every other one.
  xbsigfn oldint = nullptr;
  if (what != W_COMMAND) oldint = xbsignal(SIGINT, intrexit);
  xi = 1;
  if (howcalled == I_AM_TELNET) {
    if (xac < 2) return 0;
    std::string host = xav[1];
    std::string port = xac > 2 ? xav[2] : "";
    if (nnetdir > 0 && lunet(host.c_str()) == 1) {
      // A single directory match stands for the name, with its port.
      std::string a = nh_p[0] ? nh_p[0] : "";
      // The entry's port serves only when none was typed: for the entry "bbs:2000", "telnet bbs"
      // uses 2000 and "telnet bbs 23" uses 23. An entry without a colon is taken whole.
      size_t c = a.find(':');
      if (port.empty() && c != std::string::npos) port = a.substr(c + 1);
      host = a.substr(0, c);
    }
    if (!port.empty()) host += ":" + port;
    char nm[1024], user[256] = "";
    strcopyn(nm, host.c_str(), (int)sizeof nm);
    if (netstripuser(nm, user, (int)sizeof user)) strcopyn(uidbuf, user, (int)sizeof uidbuf);
    strcopyn(linename, nm, 514);
    local = 1;
    netkind = NET_TCPB;
    ttnproto = NP_TELNET;  // a Telnet client by name, whatever the port
    mdmtyp = -1;
    int l = 1;
    if (ttopen(linename, &l, -NET_TCPB, 0) < 0) {
      optfail("can't open host connection");
      return 0;
    }
    strcopyn(linename, ttnmsv, 514);
    network = 1;
    dolognet();
    reliable = reliablerestore = reliablefixed = connbefore = stayflag = cmdlexit = quiet = exitondisc = 1;
    runonopen(linename);
    return 0;
  }
  if (xac > 1 && xav[1][0] != '-') {
    if (!strcmp(xav[1], "+")) return 0;
    // cfilef says that word 1 was a command file and has been run, so reading starts at word 2.
    // The flag is cleared because it has served its purpose.
    if (cfilef) {
      xi = 2;
      cfilef = 0;
    }
  }
  for (; xi < xac; xi++) {
    char *w = xav[xi];
    if (w[0] == '=' || !strcmp(w, "--")) return 0;
    if (w[0] != '-') {
      // At start-up this ends the program; at command level the message is printed and the
      // remaining words are still read.
      badletter(w, myname ? myname : "xamber");
      continue;
    }
    if (doarg(w[1]) < 0) {
      if (what == W_COMMAND) return 0;
      doexit(1, -1);
    }
  }
  // Checks.
  if (inserver && what != W_COMMAND && (local || (action && action != 'x'))) {
    if (local) conprintf("local\r\n");
    if (action) conprintf("action=%c\r\n", action);
    optfail("No actions or connections allowed with -A");
    return 0;
  }
  if (connbefore && !local) {
    optfail("-l or -j or -X required");
    return 0;
  }
  if (cmarg2 && *cmarg2) {
    if (action != 's' && action != 'v' && action != 'r') {
      optfail("-a without -s, -r, or -g");
      return 0;
    }
    if (action == 'v' || action == 'r') {
      // For a receive, -a may name a directory: the program changes to it and clears the alternate
      // name, so the files keep their own names. Any other name is checked for write access before
      // the transfer starts.
      if (isdir(cmarg2)) {
        if (!zchdir(cmarg2)) {
          optfail("can't change to '-a' directory");
          return 0;
        }
        cmarg2 = const_cast<char *>("");
      } else if (zchko(cmarg2) < 0) {
        optfail("write access to -a file denied");
        return 0;
      }
    }
  }
  // When the transfer is not local, the packets travel over the terminal itself, and file data
  // printed there would mix with them.
  if (action == 'v' && stdouf && !local && isatty(1)) {
    optfail("unredirected -k can only be used in local mode");
    return 0;
  }
  if (action == 's' || action == 'v' || action == 'r' || action == 'x') {
    if (local) localxfer = 1;
    // File data goes to standard output, so the transfer display and messages are turned off to
    // keep them out of it.
    if (stdouf) {
      localxfer = 0;
      quiet = 1;
    }
  }
  if (quiet) localxfer = 0;
  // The options have been read, so the interrupt handler that was in force before is put back.
  if (what != W_COMMAND) xbsignal(SIGINT, oldint);
  return action;
}

// ---- usage and help texts ---------------------------------------------------------

static const char *usagetext[] = {
    " [cmdfile] [-x arg [-x arg]...[-yyy]..] [ = text ] ]\n",
    "  -x is an option requiring an argument, -y an option with no argument.\n",
    "actions:\n",
    "  -s files  send files                  -r  receive files\n",
    "  -s -      send from stdin             -k  receive files to stdout\n",
    "  -x        enter server mode           -f  finish remote server\n",
    "  -g files  get remote files from server (quote wildcards)\n",
    "  -a name   alternate file name, used with -s, -r, -g\n",
    "  -c        connect (before file transfer), used with -l and -b\n",
    "  -n        connect (after file transfer), used with -l and -b\n",
    "settings:\n",
    "  -l dev    communication line device   -q  quiet during file transfer\n",
    "  -j host   network host name[:port]    -i  binary transfer (-T = text)\n",
    "  -b bps    line speed, e.g. 19200      -t  half duplex, xon handshake\n",
    "  -p x      parity, x = e,o,m,s, or n   -d  log debug info to debug.log\n",
    "  -y name   alternate init file name    -Y  no init file\n",
    "  -e n      receive packet length       -w  write over files\n",
    "  -v n      sliding window slots        -z  force foreground\n",
    "  -m name   modem type                  -R  remote-only advisory\n",
    "  -A        Internet service, started by inetd for each connection; its\n",
    "            options: xamber --help; setting it up: README.md, section\n",
    "            \"Running the Internet service\"\n",
    "If no action command is included, or -S is, enter interactive dialog.\n",
    "Type HELP OPTIONS at the prompt for further info.\n",
    nullptr};

void usage(void) {
  conprintf("Usage: %s", progname ? progname : "xamber");
  // The first text continues the line begun above, hence its leading blank; the null entry ends
  // the list.
  for (int i = 0; usagetext[i]; i++) conprintf("%s", usagetext[i]);
}
