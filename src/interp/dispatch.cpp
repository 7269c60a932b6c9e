// The dispatcher: runs one top-level command whose keyword the command loop
// has read. It applies the access rules of the Internet-service mode, of APC
// command texts and of NOPUSH, turns a word that is no command into DO of a
// macro of that name, runs the short commands itself and hands the others to
// their handlers.
#include "interp/interp.h"
#include "interp/icmds.h"
#include "interp/iutil.h"
#include "interp/outside.h"
#include "protocol/display.h"
#include "startup/tables.h"
#include <cctype>
#include <cstring>
#include <string>

int cxcmd = 0;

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
    case 10:   // ECHO
    case 131:  // XECHO
    case 30:   // SET: its parameter is checked once read
      return 1;
    case 25:   // RECEIVE
      return restwords(rcvswitch);
  }
  return 0;
}

static int apcsetallowed(int kw) {
  switch (kw) {
    case 33: case 7: case 31: case 32: case 37:  // TERMINAL FILE SEND RECEIVE TRANSFER
      return 1;
    case 76:  // PROTOCOL: its name alone, no templates
      restcount = 0;
      return restwords(protoname) && restcount <= 1;
  }
  return 0;
}

// Access checks; 0 = go ahead, else the result to return.
static int access(int cx, int *res) {
  *res = 0;
  if (apcrefused() && !apcallowed(cx)) return *res = apcrefuse(), 1;
  switch (cx) {
    case 4:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_copy)) return *res = denied("?Sorry, COPY is disabled\n"), 1;
      break;
    case 5:
    case 147:
      if (!svcallowed(en_cd)) return *res = denied("?Sorry, changing directories is disabled\n"), 1;
      break;
    case 6:
    case 55:
    case 88:
    case 89:
    case 122:
    case 71:
    case 197:
    case 208:
      if (!svcallowed(en_assign)) return *res = denied("?Sorry, DEFINE/ASSIGN disabled\n"), 1;
      break;
    case 7:
    case 198:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_delete) || (inserver && isguest))
        return *res = denied("?Sorry, DELETE is disabled\n"), 1;
      break;
    case 8:
    case 196:
      if (!svcallowed(en_dir)) return *res = denied("?Sorry, DIRECTORY is disabled\n"), 1;
      break;
    case 27:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (!svcallowed(en_rename) || (inserver && isguest))
        return *res = denied("?Sorry, renaming of files is disabled\n"), 1;
      break;
    case 13:
    case 146:
    case 110:
    case 134:
      if (!svcallowed(en_send)) return *res = denied("?Sorry, reception of files is disabled\n"), 1;
      break;
    case 28:
    case 137:
    case 108:
    case 18:
    case 101:
    case 102:
      if (!svcallowed(en_get)) return *res = denied("?Sorry, sending files is disabled\n"), 1;
      break;
    case 23:
      if (!svcallowed(en_print) || (inserver && isguest))
        return *res = denied("?Sorry, printing is disabled\n"), 1;
      break;
    case 38:
    case 189:
      if (!svcallowed(en_type)) return *res = denied("?Sorry, TYPE command disabled\n"), 1;
      break;
    case 118:
      if (!svcallowed(en_mkdir)) return *res = denied("?Sorry, directory creation is disabled\n"), 1;
      break;
    case 119:
      if (!svcallowed(en_rmdir)) return *res = denied("?Sorry, directory removal is disabled\n"), 1;
      break;
    case 33:
      if (!svcallowed(en_space)) return *res = denied("?Sorry, SPACE command disabled\n"), 1;
      break;
    case 39:
      if (!svcallowed(en_who)) return *res = denied("?Sorry, WHO command disabled\n"), 1;
      break;
    case 31:
    case 222:
      if (apcrefused()) return *res = apcrefuse(), 1;
      if (inserver && (nopush || !svcallowed(en_host)))
        return *res = denied("?Sorry, host command access is disabled\n"), 1;
      break;
    case 126:
      // The command-line options could open lines or start actions.
      if (inserver) return *res = denied("?Sorry, command disabled.\r\n"), 1;
      break;
    case 96:
    case 37:
    case 41:
    case 21:
    case 204:
    case 95:
    case 9:
    case 64:
      if (apcrefused()) return *res = apcrefuse(), 1;
      break;
  }
  return 0;
}

int docmd(int cx) {
  cxcmd = (cx == 3 || cx == 87 || cx == 121 || cx == 155 || cx == 191 || cx == 225);
  if (cx < 0) {
    switch (cx) {
      case -9:
      case -1:
        return cx;
      case -3:
        return 0;
      case -4:
        conprintf("\r\n");
        doexit(0, xitsta);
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
        cx = 50;
        break;
      default:
        return -2;
    }
  }
  int res;
  if (access(cx, &res)) return res;

  switch (cx) {
    // Script flow.
    case 42: return docomment();
    case 46: return dolabel();
    case 50: return dodocmd();
    case 202: return doblock();
    case 199: return dobuiltin("fast");
    case 200: return dobuiltin("cautious");
    case 201: return dobuiltin("robust");
    case 48:
    case 49: return doendstop(cx);
    case 67: return doreturn();
    case 47:
    case 105:
    case 129: return dogoto(cx);
    case 36: return dotakecmd();
    case 194: return doshiftcmd();
    case 11:
    case 24: return doexitcmd();
    case 104:
    case 207: return doevaluate(cx);
    case 161:
    case 162:
    case 158: return dosucceed(cx);
    case 149: return doredo();
    case 223: return dotrace();
    case 84:
    case 85: return dogta(cx);
    case 45:
    case 73:
    case 74:
    case 160: return doif(cx);
    case 60: return doelse();
    case 128: return doswitchcmd();
    case 72: return dofor();

    // Information.
    case 14: return dohelpcmd();
    case 63: return doversion();
    case 159: return docopyright();
    case 91: return dointro();
    case 94: return donews();

    // Text output.
    case 10:
    case 131: return doecho(cx);
    case 65:
    case 97: return dowrite(cx);
    case 21:
    case 204: return dooutputcmd(cx);
    case 125: {
      int x = dolocal();
      if (x >= 0) success = x;
      return x;
    }
    case 95: return doapc();
    case 15:
    case 56:
    case 100: return doinputcmd(cx);

    // Information, settings and the system.
    case 51: return dopwd();
    case 148: return dowhere();
    case 107: return dobeep();
    case 115:
    case 116:
    case 123:
    case 135:
    case 165: return dosetword(cx);
    case 193: return doassociate();
    case 1: return doclear();
    case 23: return doprint();
    case 118:
    case 119: return domkdir(cx);
    case 33: return dospace();
    case 39: return dowho();
    case 31: return doruncmd();
    case 222: return doexec();
    case 96: return doredirect();
    case 78: return dosuspend();
    case 136: return doedit();
    case 145: return dobrowse();
    case 195: return domanual();

    // Variables and directories.
    case 5:
    case 147: {
      int x = docd(cx);
      if (x >= 0) success = x > 0;
      return x;
    }
    case 6:
    case 55:
    case 88:
    case 89:
    case 122: return dodef(cx);
    case 57:
    case 59:
    case 205:
    case 206: return doincr(cx);
    case 71: return dodcl();
    case 208: return doarray();
    case 197: return dosortcmd();
    case 68: return doopencmd();
    case 211:
    case 212:
    case 213:
    case 214:
    case 215:
    case 216:
    case 217:
    case 218:
    case 219:
    case 220:
    case 221: return dofilecmd(cx);
    case 53:
    case 54:
    case 69:
    case 132:
    case 86:
    case 103: {
      int x = doask(cx);
      if (cx == 86 && x >= 0) success = x;
      return x;
    }

    // Handed to the settings, file and connection commands.
    case 30: {
      int kw = cmkey(settab, nsettab, "Parameter", "", xbzzeval);
      if (kw == -3) return refuse("?You must specify a parameter to set\n");
      if (kw < 0) return kw;
      if (apcrefused() && !apcsetallowed(kw)) return apcrefuse();
      int x = setcmd(kw, 0);
      if (x == -3) return refuse("?More fields required\n");
      return x;
    }
    case 3:
    case 139: return doxconn(cx);
    case 17: {  // LOG
      int y = cmkey(logtab, nlogtab, "What to log", "", xbzzeval);
      if (y == -3) return refuse("?Type of log required\n");
      if (y < 0) return y;
      int x = logcmd(y);
      if (x >= 0) success = x > 0;
      return x;
    }
    case 2: {  // CLOSE
      int y = cmkey(closetab, nclosetab, "\"CONNECTION\", or log or file to close", "connection",
                    xbzzeval);
      if (y == -3) return refuse("?You must say which file or log\n");
      if (y < 0) return y;
      int x = cmcfm();
      if (x < 0) return x;
      if (y == 9999) {
        x = clsconnx(0);
        if (x == 0) {
          conprintf("?Connection was not open\n");
          success = 0;
          return 0;
        }
        success = x > 0;
        if (x > 0) closedby = 1;
        return success;
      }
      success = closelog(y) == 1;
      return success;
    }
    case 87:
    case 121:
    case 155:
    case 191:
    case 225: return doconncmd(cx);
    case 37: return doxmitcmd();
    case 44: return doxlatecmd();
    case 40:
    case 83:
    case 111:
    case 113:
    case 114: return dodialcmd(cx);
    case 43: return dohangup();
    case 210: return dohttpcmd();
    case 41: return doscriptcmd();
    case 90: return runping();
    case 117: return runftp();
    case 4: return docopy();
    case 7: return dodel();
    case 8:
    case 196: return dodircmd(cx);
    case 27: return dorename();
    case 38:
    case 189: return dotypecmd(cx);
    case 92: {
      int x = dochk();
      if (x >= 0) success = x;
      return x;
    }
    case 32: {
      int kw = cmkey(shotab, nshotab, "", "parameters", xbzzeval);
      if (kw < 0) return kw;
      return showcmd(kw);
    }
    case 34: return dostatcmd();
    case 130: return dosavecmd();
    case 157: return notermtype();
    case 198: return dopurge();
    case 80:
    case 109:
      if (protocol == PROTO_XMODEM || protocol == PROTO_XMODEMCRC)
        return refuse("Sorry, you can only send one file at a time with XMODEM protocol\n");
      return xsend(cx);
    case 18:
    case 28:
    case 101:
    case 108:
    case 137: return xsend(cx);
    case 138:
      if (protocol != PROTO_XAMBER) return refuse("?Sorry, CRECEIVE works only with Xamber protocol\n");
      return doxget(cx);
    case 13:
    case 25:
    case 110:
    case 134:
    case 142:
    case 146: return doxget(cx);
    case 102: return dopsend();
    case 0:
    case 12: return dobyefin(cx);
    case 29: return doservercmd();
    case 79: return doepacket();
    case 124:
    case 151: return doaddremove(cx);
    case 126: return doxambercmd();
    case 9:
    case 64: return doendis(cx);
    case 26:
    case 163:
    case 164:
    case 167: case 168: case 169: case 170: case 171: case 172: case 173:
    case 176: case 177: case 178: case 180: case 181: case 182: case 183:
    case 184: case 185: case 186: case 187: return doremote(cx);

    // The screen.
    case 203: return doscreen();
    case 66: {
      int x = cmcfm();
      if (x < 0) return x;
      success = xb_cls() == 0;
      return success;
    }

    case 120: return dotelopt();

    case 22:
    case 62:
    case 93: return dopausecmd(cx);
    case 81: {
      int x = cmcfm();
      if (x < 0) return x;
      return dosupport();
    }
    case 192: {  // RESET: logs and files closed, the connection kept
      int x = cmcfm();
      if (x < 0) return x;
      doclean(0);
      success = 1;
      return 0;
    }

    case 127: {  // DATE
      char *s;
      int x = cmtxt("date and/or time, or carriage return for current", "", &s, xbzzeval);
      if (x < 0) return x;
      const char *d = cmdatestr(s, 1);
      conprintf("%s\n", d);
      success = d[0] != '<';
      return success;
    }

    case 224: {  // TAPI
      char *s;
      int x = cmtxt("", "", &s, nullptr);
      if (x < 0) return x;
      conprintf("Sorry, \"%s\" not configured in this version of Xamber.\n", "tapi");
      success = 0;
      return 0;
    }
  }
  // The help topics ("function", "wildcards", ...) are no commands at all.
  return -2;
}
