// SHOW: the dispatcher over the SHOW table, the small displays it prints
// itself, and what the displays share (on/off words, the line counter of
// long displays, key texts).
//
//   showtab.cpp   the SHOW keyword table (data)
//   showvars.cpp  KEY, MACROS, ARRAYS, VARIABLES, FUNCTIONS, GLOBALS, ARGUMENTS
//   showcomm.cpp  communications, flow, protocol, file, transfer, network,
//                 Telnet, dial and character-set displays
//   showset.cpp   scripts, command, server, transmit, terminal, patterns,
//                 logs, streaming, versions and the other settings displays
//   showfea.cpp   SHOW FEATURES
#include "commands/commands.h"
#include "charset/charset.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstring>

// ---- What the displays share ----

const char *showoff(int x) { return x ? "on" : "off"; }

const char *onoffauto(int x) {
  switch (x) {
    case 0: return "off";
    case 1: return "on";
    case 2: return "automatic";
  }
  return "(unknown)";
}

int showline(int *lines) {
  if (++*lines > cmd_rows - 3) {
    if (!askmore()) return 0;
    *lines = 0;
  }
  return 1;
}

int showprintf(int *lines, const char *fmt, ...) {
  char buf[4096];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  // Each line is written and counted by itself, so that a "no" leaves no
  // further line on the screen.
  const char *p = buf;
  while (*p) {
    const char *nl = strchr(p, '\n');
    if (!nl) {
      conprintf("%s", p);
      break;
    }
    conprintf("%.*s", (int)(nl - p + 1), p);
    if (!showline(lines)) return 0;
    p = nl + 1;
  }
  return 1;
}

void shokeystr(const char *s) {
  for (const unsigned char *p = (const unsigned char *)(s ? s : ""); *p; p++) {
    int c = *p;
    if ((c >= 32 && c <= 126) || (c >= 160 && c <= 254)) conprintf("%c", c);
    else conprintf("\\{%d}", c);
  }
}

char *xstrchr(char *s, int c) {
  if (!s) return nullptr;
  for (;; s++) {
    if (*s == (char)c) return s;
    if (!*s) return nullptr;
  }
}

// The escape character and its enabled state, as SHOW ESCAPE and SHOW
// TERMINAL give them.
const char *escname(void) {
  return escape >= 0 && escape < 32 ? ctlnames[escape] : "DEL";
}
const char *escstate(void) { return escenab ? "enabled" : "disabled"; }

// The option displays of SHOW OPTIONS count their lines here.
int optlines = 0;

// ---- The small displays ----

static const char *const xitwarnwords[] = {"off", "on", "always"};

static void shoexit(void) {
  conprintf("\n Exit warning %s\n", xitwarn >= 0 && xitwarn <= 2 ? xitwarnwords[xitwarn] : "on");
  conprintf(" Exit on-disconnect: %s\n", showoff(exitondisc));
  conprintf(" Current exit status: %d\n\n", xitsta);
}

// The printer: a command is shown after a bar, without the bar it was
// given with.
static void shoprinter(void) {
  const char *name = printername;
  if (name && printpipe && *name == '|') name++;
  conprintf("Printer: %s%s\n", printpipe ? "| " : "", name && *name ? name : "(default)");
  conprintf("\n");
}

static void shoalarm(void) {
  if (!xb_alarm) {
    conprintf("(no alarm set)\n");
    return;
  }
  long t = atol(alrm_time);
  char tod[64];
  snprintf(tod, sizeof tod, "%02ld:%02ld:%02ld", t / 3600, t / 60 % 60, t % 60);
  conprintf("Alarm at %s %s\n", alrm_date, tod);
}

static void shosendlist(void) {
  if (!sendlist) {
    conprintf("send-list is empty\n");
    return;
  }
  int lines = 0;
  for (sendlistent *e = sendlist; e; e = e->next)
    if (!showprintf(&lines, "%s, mode: %s, alias: %s\n", e->name ? e->name : "",
                    gfmode(e->mode, 0), e->asname ? e->asname : "(none)"))
      return;
}

// SHOW COMMUNICATIONS: the line, then its modem signals when it is a
// serial line.
static void shocomm(void) {
  conprintf("\n");
  shoparp();
  conprintf("\n");
  if (!network && !inserver) {
    showmdmsig();
    conprintf("\n");
  }
  if (!inserver) {
    conprintf("Type SHOW DIAL to see DIAL-related items.\n");
    conprintf("Type SHOW MODEM to see modem-related items.\n");
    conprintf("\n");
  }
}

// The displays refused as the Internet service, and to its guests.
static int refused(int x) {
  if (!inserver) return 0;
  switch (x) {
    case SHKEY: case SHTER: case SHMOD: case SHESC: case SHDIA: case SHOFTP:
      return 1;
    case SHPRT: case SHLOG: case SHXOPT:
      return isguest;
  }
  return 0;
}

// SHOW with the value of the SHOW table: 1 after a display (with success
// 1; KEY and MACROS leave success alone), 0 when refused, the key could not
// be read or a macro was not found, -2 for a value that has no display, or
// the parser's code.
int showcmd(int x) {
  switch (x) {  // the displays that read arguments of their own
    case SHMAC: return shomacros();
    case SHARR: return shoarray();
    case SHBUI: return shovariables();
  }
  int y = cmcfm();
  if (y < 0) return y;
  if (refused(x)) {
    conprintf("Sorry, command disabled.\r\n");
    success = 0;
    return 0;
  }
  switch (x) {
    case SHKEY: return shokeycmd();
    case SHSTA:  // asked again and again, it must not change what it shows
      conprintf(" %s\n", success ? "SUCCESS" : "FAILURE");
      return 0;
  }
  switch (x) {
    case SHPAR: noshow(); break;
    case SHVER: shover(); break;
    case SHCOM: shocomm(); break;
    case SHPRO: shoprot(); conprintf("\n"); break;
    case SHFIL: shofil(); break;
    case SHLNG: sholang(); break;
    case SHCOU: conprintf(" %d\n", count[cmdlvl]); break;
    case SHSCR: shoscripts(); break;
    case SHSER: shoserver(); break;
    case SHXMI: shoxmit(); break;
    case SHATT: shoatt(); break;
    case SHMOD: modemshow(); break;
    case SHDFLT: conprintf("%s\n", zgtdir() ? zgtdir() : ""); break;
    case SHVAR: shoglobals(); break;
    case SHARG: shoargs(); break;
    case SHFUN: shofunctions(); break;
    case SHTER: shotrm(); break;
    case SHESC:
      conprintf(" Escape character: Ctrl-%c (ASCII %d, %s): %s\r\n", escape ^ 64, escape, escname(),
                escstate());
      break;
    case SHDIA: shodialcmd(); break;
    case SHNET: shonet(); break;
    case SHSTK: showstack(); break;
    case SHCSE:
      shofcs();
      conprintf("\n Unknown-Char-Set: %s\n", unknowncs ? "Keep" : "Discard");
      shotcs(termlcs, termrcs);
      conprintf("\n");
      break;
    case SHFEA: shofea(); break;
    case SHCTL: shoctlp(); break;
    case SHEXI: shoexit(); break;
    case SHPRT: shoprinter(); break;
    case SHCMD: shocommand(); break;
    case SHALRM: shoalarm(); break;
    case SHSLS: shosendlist(); break;
    case SHDBL: shodblign(); break;
    case SHEDIT: shoprogram(0); break;
    case SHBROWSE: shoprogram(1); break;
    case SHTEL:
      conprintf("\n");
      shotel(0);
      conprintf("\n");
      break;
    case SHINP: shoinput(); break;
    case SHTRIG: shotrigger(); break;
    case SHLOG: shologs(); break;
    case SHOUTP: shooutput(); break;
    case SHOPAT: shopat(); break;
    case SHOSTR: shostreaming(); break;
    case SHOFTP: shoprogram(2); break;
    case SHTOPT:
      conprintf("\n");
      shotopt(0);
      conprintf("\n");
      break;
    case SHXOPT: shoxopts(); break;
    case SHCD: shocd(); break;
    case SHASSOC: shoassoc(); break;
    case SHCONNX: dologshow(1); break;
    case SHOPTS:
      optlines = 0;
      showdelopts();
      showdiropts();
      showpurgeopts();
      showtypeopts();
      break;
    case SHOFLO: shoflow(); break;
    case SHOXFER: shoxfer(); break;
    default:
      conprintf("\nNothing to show...\n");
      return -2;
  }
  success = 1;
  return 1;
}
