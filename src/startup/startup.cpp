// The start-up sequence: modes by name, the version text, the start-up
// routines, and xbmain(), which sets everything up in a fixed order and
// runs the four protected phases.
#include "charset/charset.h"
#include "commands/commands.h"
#include "commands/helptext.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/sinit.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "service/service.h"
#include "startup/exit.h"
#include "startup/hooks.h"
#include "startup/options.h"
#include "protocol/tables.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int howcalled = I_AM_XAMBER;

int modefromname(const char *name) {
  if (strncmpc(name, "telnet", 6, 0) == 0) return I_AM_TELNET;
  if (strncmpc(name, "rlogin", 6, 0) == 0) return I_AM_RLOGIN;
  if (strncmpc(name, "ixsd", 4, 0) == 0) return I_AM_IXSD;
  return I_AM_XAMBER;
}

int getiobs(void) {
  if (!finbuf) finbuf = (char *)malloc(ZINBUFSIZE);
  if (!finbuf) return -1;
  if (!zoutbuffer) zoutbuffer = (char *)malloc((size_t)zobufsize);
  if (!zoutbuffer) return -1;
  zobufptr = zoutbuffer;
  zoutcnt = 0;
  return 0;
}

int xisatty(int fd) {
  if (inserver) return 1;
  return isatty(fd);
}

void xbhost(char *buf, int size) {
  if (!buf || size < 1) return;
  if (getenv("XB_NOPUSH")) {
    nopush = 1;
    en_host = 0;
  }
  buf[0] = '\0';
  struct utsname u;
  if (uname(&u) == 0) strcopyn(buf, u.nodename, size);
  if (!buf[0]) strcopyn(buf, getenv("HOST"), size);
  buf[size - 1] = '\0';
}

// The server side of a connection on descriptor 0: the Internet service
// or a Telnet server.
static void serverside(void) {
  reliablerestore = 1;
  reliable = 1;
  flow = FLO_NONE;
  bgmode = 0;
  nopush = 1;
  parity = 0;
  cmdmsk = 0xff;
  cmask = 0xff;
  if (inserver) {
    doixsdinit();
    while (tlevel > -1) parser(1);
    ixsdlock = 1;
  }
  setbuf(stdout, nullptr);
  strcopyn(linename, "0", (int)sizeof(linename));
  local = 0;
  conecho = 1;
  if (ttopen("0", &local, mdmtyp, 0) < 0) fatal("can't initialize i/o");
  ixsloginclock();
  network = 0;
  sstelnet = 1;
  cxnettype = NET_TCPB;
  ttnproto = NP_TELNET;
  dbinit();
  int on = 1;
  setsockopt(0, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
  // The service writes its greeting, prompts and echo in small pieces;
  // held back until the client acknowledges the one before (which it
  // delays in turn), each would reach the client tens of milliseconds late.
  setsockopt(0, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  keepalive(sokeepalive);
  xb_linger(solinger_on, solinger_time);
  dontroute(sodontroute);
  sendbuf(sosndbuf);
  recvbuf(sorcvbuf);
  // A login asks for its user; the name of whoever started the server is
  // not the client's.
  if (!inserver && ixsneedlogin()) uidbuf[0] = '\0';
  tn_ini();
}

// Step 27: the command-line action, then whether the program ends.
static void cmdlineaction(void) {
  int action = cmdlin();
  sstate = (char)action;
  if (connbefore) {
    doconect(0);
    if (ttchk() < 0) dologend();
    connbefore = 0;
  }
  if (sstate) {
    if (localxfer) concb((char)escape);
    setint();
    // An action cut short by an interrupt did not succeed: its bit goes
    // into the exit status.
    if (cc_execute(&cmdjmp, runaction, intraction) < 0) xitsta |= startbits((char)action);
  }
  if ((connafter || action) && !stayflag) doexit(0, xitsta);
  if (local) {
    if (connafter && cmdlexit && ttchk() < 0) doexit(0, xitsta);
    if (exitondisc) {
      int modem = network ? 0 : ttgmdm();
      if (!network && cwatch && modem >= 0 && !(modem & BM_DCD)) doexit(0, xitsta);
      if (network && ttchk() < 0) doexit(0, xitsta);
    }
  }
}

int xbmain(int argc, char **argv) {
  fillhooks();
  // 1-3: arguments, mode by name, byte order.
  progargc = xargc = argc;
  xargv = argv;
  char *base = nullptr;
  zstrip(argv && argv[0] ? argv[0] : "", &base);
  makestr(&myname, base ? base : "");
  howcalled = modefromname(myname);
  byteorder = probebyteorder();

  // 4-6
  cmdini();
  prescan(0);
  buildversion();

  // 7: key map and key macros.
  keymap = (unsigned char *)malloc(256);
  if (!keymap) fatal("main: no memory for keymap");
  macrotab = (char **)malloc(256 * sizeof(char *));
  if (!macrotab) fatal("main: no memory for macrotab");
  for (int i = 0; i < 256; i++) {
    keymap[i] = (unsigned char)i;
    macrotab[i] = nullptr;
  }

  // 8-11: system, syslog, Telnet policies, screen size.
  if (sysinit() < 0) fatal("Can't initialize!");
  sysinited = 1;
  if (inserver) zsyslog();
  tn_defaults();
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }

  // 12-13: transfer defaults.
  initflow();
  initfloat();
  initproto(PROTO_XMODEM, "rx %s", "rx %s", nullptr, "sx %s", "sx -a %s", "rx %s", "rx %s");
  initproto(PROTO_XMODEMCRC, "rc %s", "rc %s", nullptr, "sx %s", "sx -a %s", "rc %s", "rc %s");
  initproto(PROTO_YMODEM, "rb", "rb", nullptr, "sb %s", "sb -a %s", "rb", "rb");
  initproto(PROTO_YMODEMG, "rb", "rb", nullptr, "sb %s", "sb -a %s", "rb", "rb");
  initproto(PROTO_ZMODEM, "rz", "rz", nullptr, "sz %s", "sz -a %s", "rz", "rz");
  initproto(PROTO_XAMBER, "xamber -ir", "xamber -r", "xamber -x", nullptr, nullptr, nullptr, nullptr);
  initpatterns();
  initcsets();
  makestr(&cdmessages, "{{./.readme}{README.TXT}{READ.ME}}");
  makelist(cdmessages, cdmsgfiles, 8);

  // 14-17
  connoi();
  sstate = 0;
  if (getiobs() < 0) fatal("Can't allocate i/o buffers!");
  srand((unsigned)time(nullptr));
  xbhost(myhost, MYHOSTL);

  // 18: the default line.
  if (!inserver) {
    strcopyn(linename, defttyname, (int)sizeof(linename));
    local = connsdisabled ? 0 : defttylocal;
    parity = 0;
    myindex = sysidindex(mysysid);
    if (local) {
      if (ttopen(linename, &local, 0, 0) < 0) {
        conputs("Can't open device: ");
        conputline(linename);
        local = 0;
        strcopyn(linename, "/dev/tty", (int)sizeof(linename));
      }
    }
    setflow();
    speed = ttgspd();
  }

  // 19-24: packet buffers, prefixing, server side, dialing, fast settings,
  // the login loop.
  if (inibufs(290000, 290000) < 0) fatal("Can't allocate packet buffers!");
  setprefix(prefixlevel);
  if (sstelnet || inserver) serverside();
  dialenv();
  lunetinit();
  netdirinit();
  dofast();
  ixslogin();

  // 25-26: the initialisation file and the command file.
  setint();
  cc_execute(&cmdjmp, dotakeini, intrtakeini);
  if (cmdfil && *cmdfil) {
    setint();
    cc_execute(&cmdjmp, runcmdfile, intrcmdfile);
  }
  if (cmdfil) *cmdfil = '\0';
  what = W_NOTHING;

  // 27: the command-line action.
  optdescinit();
  if (argc > 1) cmdlineaction();

  // 28-29: the herald and the command loop, for ever.
  if (!clcmds) herald();
  for (;;) {
    setint();
    cc_execute(&cmdjmp, cmdloop, intrcmdloop);
  }
}
