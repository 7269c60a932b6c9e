// The xamber program with a few transfer settings preset from the
// environment, for tests that need settings the command line cannot give:
// XBD_FNCACT (collision action), XBD_KEEPINC (incomplete files),
// XBD_DNLOADDIR (download directory), XBD_XFERPIPES, XBD_RCVFILTER,
// XBD_EN_SEND (server may receive files), XBD_MOVING (SEND /DELETE),
// XBD_SRVIDLE (server idle limit in seconds). With XBD_PROTOCOL set the command-line
// action runs once with the ZMODEM templates, after the least start-up it
// needs.
#include <cstdlib>
#include "protocol/engine.h"
#include "startup/startup.h"
#include "startup/tables.h"
#include "startup/options.h"
#include "startup/exit.h"
#include "sys/sysinit.h"

extern int xferpipes;
extern char *rcvfilter;

int main(int argc, char **argv) {
  // The protocol row gives the collision action at start-up.
  if (const char *v = getenv("XBD_FNCACT")) prototab[PROTO_XAMBER].collision = atoi(v);
  if (const char *v = getenv("XBD_KEEPINC")) keepinc = atoi(v);
  if (const char *v = getenv("XBD_DNLOADDIR")) dnloaddir = const_cast<char *>(v);
  if (const char *v = getenv("XBD_XFERPIPES")) xferpipes = atoi(v);
  if (const char *v = getenv("XBD_RCVFILTER")) rcvfilter = const_cast<char *>(v);
  if (const char *v = getenv("XBD_EN_SEND")) en_send = atoi(v);
  if (const char *v = getenv("XBD_MOVING")) moving = atoi(v);
  if (const char *v = getenv("XBD_SRVIDLE")) srvidle = atoi(v);
  if (const char *v = getenv("XBD_PROTOCOL")) {
    xargc = argc;
    xargv = argv;
    sysinit();
    getiobs();
    (void)v;
    initproto(PROTO_ZMODEM, "rz", "rz", nullptr, "sz %s", "sz -a %s", "rz", "rz");
    prescan(0);
    what = W_NOTHING;
    sstate = (char)cmdlin();
    if (sstate) proto();
    doexit(0, xitsta);
  }
  return xbmain(argc, argv);
}
