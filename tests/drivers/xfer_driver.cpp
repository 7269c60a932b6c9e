// The xamber program with a few transfer settings preset from the
// environment, for tests that need settings the command line cannot give:
// XBD_FNCACT (collision action), XBD_KEEPINC (incomplete files),
// XBD_DNLOADDIR (download directory), XBD_XFERPIPES, XBD_RCVFILTER,
// XBD_EN_SEND (server may receive files).
#include <cstdlib>
#include "protocol/engine.h"
#include "startup/startup.h"
#include "startup/tables.h"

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
  return xbmain(argc, argv);
}
