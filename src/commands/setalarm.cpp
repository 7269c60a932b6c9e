// SET ALARM (the time IF ALARM tests), SET KEY (the key map and key macros
// of CONNECT), SET PROTOCOL (the transfer protocol and its command
// templates), SET DESTINATION and SET PRINTER.
#include "commands/setcmds.h"
#include "commands/xferint.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// ---- SET ALARM ----

// SET ALARM: seconds from now, or a time of day (tomorrow when it has
// passed today).
int doalarm(void) {
  int n = 0, due = 0;
  int x = setquietnum("Seconds from now, or time of day as hh:mm:ss", "0", &n);
  if (x == -2) {
    // The field as a time of day, with its variables and functions
    // expanded as the number's would have been.
    char tbuf[ATMBUFL + 2];
    char *tp = tbuf;
    int room = ATMBUFL;
    tbuf[0] = '\0';
    if (xbzzeval(atmbuf, &tp, &room) < 0) strcopyn(tbuf, atmbuf, (int)sizeof tbuf);
    int when = tod2sec(tbuf);
    if (when < 0) {
      conprintf("?Number, expression, or time of day required\n");
      return -9;
    }
    std::string now = xbdate();
    int tod = now.size() >= 17 ? tod2sec(now.c_str() + 9) : 0;
    if (tod < 0) tod = 0;
    if (when < tod) when += 86400;
    n = when - tod;
    due = n == 0;  // the time of day is now: due at once, not cleared
  } else if (x < 0) {
    return x;
  }
  if (n < 0) {
    conprintf("?Alarm time is in the past.\n");
    return -9;
  }
  if ((x = cmcfm()) < 0) return x;
  if (due) {
    std::string t = xbdate();
    strcopyn(alrm_date, t.c_str(), 9);
    snprintf(alrm_time, sizeof alrm_time, "%05d", t.size() >= 17 ? tod2sec(t.c_str() + 9) : 0);
    xb_alarm = 1;
    success = 1;
    return 1;
  }
  x = setalarm(n);
  if (x > 0) success = 1;
  return x;
}

// ---- SET KEY ----

// The current definition of a key, as SHOW KEY gives it.
static void showkeydef(int c) { shokey(c); }

// Reads the new definition of a key typed at the keyboard at a prompt of
// its own, again until it parses; 0 with the text in *s, or the code.
static int askdef(char **s) {
  char saved[PROMPTL + 1];
  cmsavp(saved, (int)sizeof saved);
  cmsetprompt(" Enter new definition: ");
  int x;
  for (;;) {
    cmini(dpx);
    prompt(nullptr);
    x = cmtxt("key definition,\nor Ctrl-C to cancel this command,\nor Enter to restore default definition",
              "", s, nullptr);
    if (x != -1) break;
  }
  cmsetprompt(saved);
  return x;
}

int setkeydef(void) {
  int n = 0;
  int x = setquietnum("numeric key code, or the word CLEAR,", "", &n);
  int interactive = 0;
  if (x == -2) {
    std::string w = atmbuf ? atmbuf : "";
    if (w.empty() || strncmpc(w.c_str(), "clear", (int)w.size(), 0)) {
      conprintf("?Invalid - %s\n", w.c_str());
      return -9;
    }
    if ((x = cmcfm()) < 0) return x;
    for (int i = 0; i < 256; i++) {
      if (keymap) keymap[i] = (unsigned char)i;
      if (macrotab) makestr(&macrotab[i], nullptr);
    }
    success = 1;
    return 1;
  }
  if (x == -3 && cmdsource() == 0 && !inserver) {
    conprintf(" Press key to be defined: ");
    fflush(stdout);
    conbin((char)escape);
    int c = coninc(0);
    concb((char)escape);
    if (c < 0) {
      conprintf("?Error reading key\n");
      success = 0;
      return 0;
    }
    n = c & cmdmsk;
    conprintf("\n");
    showkeydef(n);
    interactive = 1;
  } else if (x < 0) {
    return x;
  }
  if (n < 0 || n > 255) {
    conprintf("?key code must be between 0 and %d\n", 255);
    return -9;
  }
  if (n == escape) {
    conprintf("Sorry, %d is the CONNECT-mode escape character\n", n);
    return -9;
  }
  char *s;
  if (interactive) x = askdef(&s);
  else x = cmtxt("key definition,\nor Ctrl-C to cancel this command,\nor Enter to restore default definition",
                 "", &s, nullptr);
  if (x < 0) return x;
  std::string def(s);
  if (def.size() >= 2 && def.front() == '{' && def.back() == '}') def = def.substr(1, def.size() - 2);
  // A \K reference is kept for CONNECT: its backslash is doubled so that
  // the expansion below gives it back.
  std::string src;
  for (size_t i = 0; i < def.size(); i++) {
    src += def[i];
    if (def[i] == '\\' && i + 1 < def.size() && (def[i + 1] == 'K' || def[i + 1] == 'k')) src += '\\';
  }
  std::vector<char> buf(LINBUFSIZ);
  char *p = buf.data();
  int room = LINBUFSIZ - 1;
  if (zzstring(src.c_str(), &p, &room) < 0) {
    conprintf("?Key definition too long\n");
    return -9;
  }
  std::string val(buf.data(), (size_t)(p - buf.data()));
  if (!keymap || !macrotab) return -9;
  makestr(&macrotab[n], nullptr);
  if (val.empty()) {
    keymap[n] = (unsigned char)n;
  } else if (val.size() == 1) {
    keymap[n] = (unsigned char)val[0];
  } else {
    keymap[n] = (unsigned char)n;
    makestr(&macrotab[n], val.c_str());
  }
  success = 1;
  return 1;
}

// ---- SET PROTOCOL ----
// Its keywords, also those of the transfer commands' /PROTOCOL.
const kwentry protab[] = {
  {"g", PROTO_YMODEMG, KW_INVISIBLE | KW_ABBREV},
  {"other", PROTO_OTHER, 0},
  {"x", PROTO_XMODEM, KW_INVISIBLE | KW_ABBREV},
  {"xamber", PROTO_XAMBER, 0},
  {"xmodem", PROTO_XMODEM, 0},
  {"xmodem-crc", PROTO_XMODEMCRC, 0},
  {"y", PROTO_YMODEM, KW_INVISIBLE | KW_ABBREV},
  {"ymodem", PROTO_YMODEM, 0},
  {"ymodem-g", PROTO_YMODEMG, 0},
  {"zmodem", PROTO_ZMODEM, 0},
};
const int nprotab = NKW(protab);
enum { PROTOCMDL = 71 };

// One template field: the current template in braces is the default.
// 1 with the text in dst (PROTOCMDL + 1 bytes; "{}" gives an empty one),
// 0 when nothing more was given, or the parser's code.
int getprotocmd(const char *current, const char *help, char *dst) {
  dst[0] = '\0';
  std::string dflt = std::string("{") + (current ? current : "") + "}";
  char *s;
  int x = cmfld(help, dflt.c_str(), &s, nullptr);
  if (x == -3) return 0;
  if (x < 0) return x;
  std::string t(s);
  if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
  if ((int)t.size() > PROTOCMDL) {
    conprintf("?Sorry - maximum length is %d\n", PROTOCMDL);
    return -9;
  }
  strcopyn(dst, t.c_str(), PROTOCMDL + 1);
  return 1;
}

int setprotocol(void) {
  int y = cmkey(protab, NKW(protab), "", "xamber", xbzzeval);
  if (y < 0) return y;
  if (cmflgs == 1) {  // no templates
    protocol = y;
    success = 1;
    return 1;
  }
  const protorec &r = prototab[y];
  const char *helps[6] = {
    "Optional command to send to host prior to uploading in binary mode",
    "Optional command to send to host prior to uploading in text mode",
    "Optional command to send to host to start Xamber server",
    nullptr, nullptr, nullptr};
  const char *cur[6] = {r.hostbincmd, r.hosttextcmd, r.hostsrvcmd, nullptr, nullptr, nullptr};
  int nf = 3;
  if (y != PROTO_XAMBER) {
    helps[2] = "External command to SEND in BINARY mode with this protocol";
    helps[3] = "External command to SEND in TEXT mode with this protocol";
    helps[4] = "External command to RECEIVE in BINARY mode with this protocol";
    helps[5] = "External command to RECEIVE in TEXT mode with this protocol";
    cur[2] = r.sendbincmd;
    cur[3] = r.sendtextcmd;
    cur[4] = r.rcvbincmd;
    cur[5] = r.rcvtextcmd;
    nf = 6;
  }
  char f[6][PROTOCMDL + 1] = {};
  for (int i = 0; i < nf && cmflgs != 1; i++) {
    int x = getprotocmd(cur[i], helps[i], f[i]);
    if (x < 0) return x;
    if (x == 0) break;
  }
  int x = cmcfm();
  if (x < 0) return x;
  if (y == PROTO_XAMBER) initproto(y, f[0], f[1], f[2], "", "", "", "");
  else initproto(y, f[0], f[1], "", f[2], f[3], f[4], f[5]);
  success = 1;
  return 1;
}

// ---- SET DESTINATION ----
static const kwentry desttab[] = {
  {"calibrate", 3, KW_INVISIBLE},
  {"disk", 0, 0},
  {"nowhere", 3, 0},
  {"printer", 2, 0},
  {"screen", 1, 0},
};

int setdest(void) {
  int y = cmkey(desttab, NKW(desttab), "", "disk", xbzzeval);
  if (y < 0) return y;
  int x = cmcfm();
  if (x < 0) return x;
  dest = y;
  success = 1;
  return 1;
}

// ---- SET PRINTER ----

// A name beginning with "|" is a command to pipe into; any other is a file
// that must be creatable. Nothing changes when the name is refused.
int setprinter(void) {
  char *s;
  int x = cmtxt("Printer or file name", "|lpr", &s, xbzzeval);
  if (x < 0) return x;
  std::string name(s);
  size_t b = name.find_first_not_of(" \t");
  name = b == std::string::npos ? "" : name.substr(b);
  int pipe = name.size() > 1 && name[0] == '|';
  if (!pipe && !name.empty() && isdir(name.c_str())) {
    conprintf("?Directory names not allowed\n");
    return -9;
  }
  if (inserver) {
    int bit = (local && !tcp_incoming) ? 1 : 2;
    if (isguest || !(en_print & bit)) {
      conprintf("Sorry, printing disabled\r\n");
      success = 0;
      return 0;
    }
  }
  if (!pipe && !name.empty() && zchko(name.c_str()) < 0) {
    conprintf("?Access denied - %s\n", name.c_str());
    success = 0;
    return -9;
  }
  printpipe = pipe;
  if (!name.empty()) makestr(&printername, name.c_str());
  success = 1;
  return 1;
}
