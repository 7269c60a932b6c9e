// The HELP command: DOHELP, given the code of the topic keyword the
// dispatcher read, reads what further field the topic needs (a SET
// parameter, a REMOTE command, a FILE operation, a function name, an option
// letter or word), confirms the command and prints the topic's text, paging
// long ones with "more?" (the field parser's printers hmsgone, hmsglines
// and hmsgtext). With --helpfile a file of the user's is typed instead.
#include <cstdio>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/helptext.h"
#include "connect/connect.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "sys/console.h"
#include "sys/procs.h"
#include "sys/version.h"

char *helpfile = nullptr;  // --helpfile: typed instead of any built-in text


namespace {

// The command line without its line end and trailing blanks.
std::string wholeline(void) {
  std::string s(cmdbuf ? cmdbuf : "");
  while (!s.empty() && strchr(" \t\r\n", s.back())) s.pop_back();
  return s;
}

// Its last word (the whole line when it holds no blank).
std::string lastword(void) {
  std::string s = wholeline();
  size_t b = s.find_last_of(' ');
  return b == std::string::npos ? s : s.substr(b + 1);
}

int sorry(const std::string &what) {
  conprintf("Sorry, help not available for \"%s\"\n", what.c_str());
  success = 0;
  return 0;
}

// A topic's text after the command is confirmed.
int showtopic(const hlptopic *t) {
  if (t->kind == HT_ONE) return hmsgone(t->text);
  int x = cmcfm();
  if (x < 0) return x;
  return hmsgtext(t->text);
}

// HELP CONNECT: the text, then the escape character in force.
int helpconnect(const hlptopic *t) {
  int x = showtopic(t);
  if (x < 0) return x;
  int e = escape & 0xff;
  const char *name = e == 127 ? "DEL" : e < 32 ? ctlnames[e] : "";
  conprintf("Your escape character is Ctrl-%c (ASCII %d, %s)\r\n", (e ^ 64) & 0x7f, e, name);
  return 0;
}

// The usage line of each extended option (from xoptdescinit) found by its
// keyword: the word after "--" up to ":" or a blank.
int xoptrow(const char *name) {
  xoptdescinit();
  size_t n = strlen(name);
  for (int i = 0; i < 32 && xopthelp[i]; i++) {
    const char *u = xopthelp[i];
    if (!strncmp(u, "--", 2) && !strncmp(u + 2, name, n) &&
        (u[2 + n] == '\0' || u[2 + n] == ':' || u[2 + n] == ' '))
      return i;
  }
  return -1;
}

// The extended options as keywords: the value is the option's row of the
// usage lines (filled on first use).
kwentry xoptkw[] = {
    {"anonymous", -1, 0},  {"bannerfile", -1, 0}, {"cdfile", -1, 0},   {"cdmessage", -1, 0},
    {"cdmsg", -1, KW_INVISIBLE}, {"database", -1, 0}, {"dbfile", -1, 0}, {"help", -1, 0},
    {"helpfile", -1, 0},   {"initfile", -1, 0},   {"nointerrupts", -1, 0}, {"privid", -1, 0},
    {"root", -1, 0},       {"syslog", -1, 0},     {"timeout", -1, 0},  {"userfile", -1, 0},
    {"wtmpfile", -1, 0},   {"wtmplog", -1, 0},    {"xferfile", -1, 0}, {"xferlog", -1, 0},
};
const int nxoptkw = (int)(sizeof xoptkw / sizeof xoptkw[0]);

void xoptkwinit(void) {
  for (kwentry &k : xoptkw) k.kwvalue = xoptrow(strcmp(k.kwname, "cdmsg") ? k.kwname : "cdmessage");
}

// One option letter of HELP OPTIONS; the number of lines it took (0 when
// the letter has no description).
int optentry(int c) {
  if (c < 0 || c > 127 || !optdesc[c]) return 0;
  const char *act = optisaction[c] ? " (action option)" : "";
  if (optarg_desc[c]) {
    conprintf(" -%c <arg>%s\n", c, act);
    conprintf("     %s\n", optdesc[c]);
    conprintf("     Argument: %s\n\n", optarg_desc[c]);
    return 4;
  }
  conprintf(" -%c  %s%s\n", c, optdesc[c], act);
  conprintf("     Argument: (none)\n\n");
  return 3;
}

}  // namespace

const hlptopic *hlpfind(const hlptopic *tab, int n, int code) {
  for (int i = 0; i < n; i++)
    if (tab[i].code == code) return &tab[i];
  return nullptr;
}

const hlptopic *hlpcmd(int code) {
  const hlptopic *t = hlpfind(hlpcmds1, nhlpcmds1, code);
  return t ? t : hlpfind(hlpcmds2, nhlpcmds2, code);
}

const hlptopic *hlpset(int code) {
  const hlptopic *t = hlpfind(hlpsets1, nhlpsets1, code);
  return t ? t : hlpfind(hlpsets2, nhlpsets2, code);
}

int helpset(int code) {
  if (code == -3) return hmsglines(hlpsetintro);
  if (code < 0) return code;
  int x = cmcfm();
  if (x < 0) return x;
  if (code == XYLINE) {
    // Built here: it names the default device.
    const char *dev = defttyname ? defttyname : "/dev/tty";
    conprintf("\nSyntax: SET LINE (or SET PORT) [ switches ] [ devicename ]\n"
              "  Selects communication device to use.  Default is %s.\n", dev);
    if (!defttylocal) {
      conprintf("  If you SET LINE to other than %s, then Xamber\n", dev);
      conprintf("  will be in local mode; use SET MODEM TYPE, SET LINE, SET SPEED and then\n"
                "  DIAL (or CONNECT) to reach the other computer through that device.\n\n");
    }
    conprintf("Switches:\n  /CONNECT - Enter CONNECT mode automatically if SET LINE succeeds.\n");
    conprintf("  /SERVER  - Enter server mode automatically if SET LINE succeeds.\n");
    conprintf("\n");
    return 0;
  }
  const hlptopic *t = hlpset(code);
  if (!t) {
    conprintf("Not available - \"%s\"\n", wholeline().c_str());
    return 0;
  }
  if (t->kind == HT_ONE) {
    conprintf("\n%s\n\n", t->text);
    return 0;
  }
  return hmsgtext(t->text);
}

int helpremote(int code) {
  if (code == -3) return hmsglines(hlpremintro);
  if (code < 0) return code;
  int x = cmcfm();
  if (x < 0) return x;
  const hlptopic *t = code == XZPWD ? nullptr : hlpfind(hlpremotes, nhlpremotes, code);
  if (!t) {
    conprintf("not working yet - %s\n", wholeline().c_str());
    return -2;
  }
  if (t->kind == HT_ONE) {
    conprintf("\n%s\n\n", t->text);
    return 0;
  }
  return hmsgtext(t->text);
}

int helpfilecmd(int code) {
  if (code == XXFILE) {
    int op = cmkey(fileoptab, nfileoptab, "Operation", "", xbzzeval);
    if (op == -3) {
      int x = cmcfm();
      if (x < 0) return x;
    } else if (op < 0) {
      return op;
    } else {
      int x = cmcfm();
      if (x < 0) return x;
      static const int fcode[11] = {215, 212, 216, -1, 219, 220, 214, 213, 217, 218, 221};
      code = (op >= 0 && op <= 10) ? fcode[op] : -1;
    }
  }
  const hlptopic *t = hlpfind(hlpfiles, nhlpfiles, code);
  if (!t) return -2;
  int x = cmcfm();
  if (x < 0) return x;
  return hmsgtext(t->text);
}

int helpfunc(int code) {
  if (code == -3) {
    conprintf("\n Type SHOW FUNCTIONS to see a list of available functions.\n");
    conprintf(" Type HELP FUNCTION <name> for help on a particular function.\n");
    conprintf(" For function settings use HELP SET FUNCTION and SHOW SCRIPTS.\n\n");
    return 0;
  }
  conprintf("\n");
  const hlpfunc *h = nullptr;
  for (int i = 0; i < nhlpfuncs && !h; i++)
    if (hlpfuncs[i].code == code) h = &hlpfuncs[i];
  if (!h) {
    conprintf("Sorry, help not available for \"%s\"\n", wholeline().c_str());
  } else {
    // The shared texts get their words where "%s" stands.
    std::string out;
    int k = 0;
    for (const char *p = h->text; *p; p++) {
      if (p[0] == '%' && p[1] == 's' && k < 2 && h->fill[k]) {
        out += h->fill[k++];
        p++;
      } else {
        out += *p;
      }
    }
    conprintf("%s", out.c_str());
  }
  conprintf("\n");
  return 0;
}

int helpopts(void) {
  char *s;
  int x = cmtxt("A command-line option character,\nor the word ALL, or carriage return for an overview",
                "", &s, xbzzeval);
  if (x < 0) return x;
  std::string t(s ? s : "");
  optdescinit();  // a command file may run before start-up has filled them
  int lo = 0, hi = -1, heading = 0;
  bool overview = t.empty();
  if (!overview) {
    if (t == "all" || t == "ALL") {
      lo = 33, hi = 127, heading = 1;
    } else {
      if (t[0] == '-') t.erase(0, 1);
      if (t.size() > 1) {
        conprintf("?A single character, please, or carriage to list them all.\n");
        return -9;
      }
      if (t.empty()) lo = 33, hi = 127;
      else lo = hi = (unsigned char)t[0];
    }
  }
  hmsgsize();
  conprintf("\n");
  int count = 1;
  if (overview) {
    for (const char *const *l = hlpoptintro; *l && **l; l++) {
      conprintf("%s\n", *l);
      if (++count > cmd_rows - 3) {
        if (!askmore()) return 0;
        count = 0;
      }
    }
    return 0;
  }
  if (heading) {
    conprintf("The following command-line options are available:\n\n");
    count += 2;
  }
  for (int c = lo; c <= hi; c++) {
    int n = optentry(c);
    if (!n) continue;
    count += n;
    if (count > cmd_rows - n - 1) {
      if (!askmore()) return 0;
      count = 0;
    }
  }
  return 0;
}

int helpxopts(void) {
  hmsgsize();
  xoptkwinit();
  int x = cmkey(xoptkw, nxoptkw, "Extended argument without the \"--\" prefix", "", xbzzeval);
  if (x == -3) {
    conprintf("\n");
    int count = 1;
    for (int i = 0; i < 32 && xopthelp[i]; i++) {
      conprintf("%s\n", xopthelp[i]);
      conprintf("   %s\n", xoptdesc[i]);
      conprintf("\n");
      count += 3;
      if (count > cmd_rows - 6) {
        if (!askmore()) return 1;
        count = 0;
      }
    }
    return 1;
  }
  if (x < 0) return x;
  int y = cmcfm();
  if (y < 0) return y;
  if (x < 32 && xopthelp[x]) {
    conprintf("\n%s\n", xopthelp[x]);
    conprintf("   %s\n\n", xoptdesc[x]);
  }
  return 1;
}

int DOHELP(int code) {
  if (code < 0) return code;
  if (helpfile) return dotype(helpfile, moreprompt, 0, 0, nullptr, 0, nullptr);
  if (code == XXFILE || (code >= XXFCLOSE && code <= XXFCOUNT)) return helpfilecmd(code);
  switch (code) {
    case XXHELP: {
      int x = cmcfm();
      if (x < 0) return x;
      conprintf("\n%s\n", version ? version : "Xamber");
      int n = 2;
      for (const char *const *l = xbnotice; *l && **l; l++, n++) conprintf("%s\n", *l);
      hmsgstart = n;
      x = hmsglines(hlptop);
      hmsgstart = 0;
      return x;
    }
    case XXCONNECT:
    case XXCQ: {
      const hlptopic *t = hlpcmd(XXCONNECT);
      return t ? helpconnect(t) : sorry(lastword());
    }
    case XXREMOTE:
      return helpremote(cmkey(remtab, nremtab, "Remote command", "", xbzzeval));
    case XXSET:
      return helpset(cmkey(settab, nsettab, "Parameter", "", xbzzeval));
    case XXRUN:
      if (nopush) {
        int x = cmcfm();
        if (x < 0) return x;
        return sorry(wholeline());
      }
      break;
    case XXFUNCTION: {
      int y = cmkeyq(fnkeys, nfnkeys, "Name of function", "", nullptr);
      if (y == -1) return y;
      if (y < 0 && y != -3) {
        // Not a name as it stands: without its "(" and its \f prefix.
        std::string f(atmbuf ? atmbuf : "");
        size_t par = f.find('(');
        if (par != std::string::npos) f.erase(par);
        std::string name = f;
        if (name.size() >= 3 && name[0] == '\\' && name[1] == '\\' && (name[2] == 'f' || name[2] == 'F'))
          name.erase(0, 3);
        else if (!name.empty() && name[0] == '\\') {
          name.erase(0, 1);
          if (!name.empty() && (name[0] == 'f' || name[0] == 'F')) name.erase(0, 1);
        } else if (!name.empty() && (name[0] == 'f' || name[0] == 'F'))
          name.erase(0, 1);
        int idx;
        y = name.empty() ? -1 : kwlookup(fnkeys, name.c_str(), nfnkeys, &idx);
        if (y < 0) {
          conprintf("?No such function - \"%s\"\n", f.c_str());
          return -9;
        }
        int brk = cmgetbrk();
        if (brk == '\n' || brk == '\r' || crflag) cmflgs = 1;
      }
      int x = cmcfm();
      if (x < 0) return x;
      return helpfunc(y);
    }
    case XXOPTIONS:
      return helpopts();
    case XXEXTOPTIONS:
      return helpxopts();
  }
  const hlptopic *t = code <= 224 ? hlpcmd(code) : nullptr;
  if (!t) {
    int x = cmcfm();
    if (x < 0) return x;
    return sorry(lastword());
  }
  return showtopic(t);
}
