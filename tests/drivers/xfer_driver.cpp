// The xamber program with a few transfer settings preset from the
// environment, for tests that need settings the command line cannot give:
// XBD_FNCACT (collision action), XBD_KEEPINC (incomplete files),
// XBD_DNLOADDIR (download directory), XBD_XFERPIPES, XBD_RCVFILTER,
// XBD_EN_SEND (server may receive files), XBD_MOVING (SEND /DELETE),
// XBD_SRVIDLE (server idle limit in seconds), XBD_SRVDISPLAY (the server
// shows its transfers). With XBD_PROTOCOL (1 XMODEM ... 5
// ZMODEM) the command-line action runs once with that protocol's
// templates, after the least start-up it needs; XBD_FLOW then sets the
// flow control (0 none: XMODEM and YMODEM do not escape Xon/Xoff).
#include <cstdlib>
#include "commands/commands.h"
#include "interp/interp.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/xfersets.h"
#include "startup/exit.h"
#include "startup/hooks.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "protocol/tables.h"
#include "sys/line.h"
#include "sys/sysinit.h"

extern int srvdisplay;

int main(int argc, char **argv) {
  fillhooks();
  // The protocol row gives the collision action at start-up.
  if (const char *v = getenv("XBD_FNCACT")) prototab[PROTO_XAMBER].collision = atoi(v);
  if (const char *v = getenv("XBD_KEEPINC")) keepinc = atoi(v);
  if (const char *v = getenv("XBD_DNLOADDIR")) dnloaddir = const_cast<char *>(v);
  if (const char *v = getenv("XBD_XFERPIPES")) xferpipes = atoi(v);
  if (const char *v = getenv("XBD_RCVFILTER")) rcvfilter = const_cast<char *>(v);
  if (const char *v = getenv("XBD_EN_SEND")) en_send = atoi(v);
  if (const char *v = getenv("XBD_MOVING")) moving = atoi(v);
  if (const char *v = getenv("XBD_SRVIDLE")) srvidle = atoi(v);
  if (const char *v = getenv("XBD_SRVDISPLAY")) srvdisplay = atoi(v);
  if (const char *v = getenv("XBD_PROTOCOL")) {
    xargc = argc;
    xargv = argv;
    sysinit();
    getiobs();
    // The external protocols' templates as the start-up installs them.
    static const struct { int p; const char *t[7]; } rows[] = {
        {PROTO_XMODEM, {"rx %s", "rx %s", nullptr, "sx %s", "sx -a %s", "rx %s", "rx %s"}},
        {PROTO_XMODEMCRC, {"rc %s", "rc %s", nullptr, "sx %s", "sx -a %s", "rc %s", "rc %s"}},
        {PROTO_YMODEM, {"rb", "rb", nullptr, "sb %s", "sb -a %s", "rb", "rb"}},
        {PROTO_YMODEMG, {"rb", "rb", nullptr, "sb %s", "sb -a %s", "rb", "rb"}},
        {PROTO_ZMODEM, {"rz", "rz", nullptr, "sz %s", "sz -a %s", "rz", "rz"}},
    };
    int want = atoi(v);
    if (const char *f = getenv("XBD_FLOW")) flow = atoi(f);
    for (auto &r : rows)
      if (r.p == want) initproto(r.p, r.t[0], r.t[1], r.t[2], r.t[3], r.t[4], r.t[5], r.t[6]);
    prescan(0);
    what = W_NOTHING;
    sstate = (char)cmdlin();
    if (sstate) proto();
    doexit(0, xitsta);
  }
  return xbmain(argc, argv);
}
