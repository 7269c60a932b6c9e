// Connection state and CONNECT mode.
#include "connect/connect.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"

char linename[LINNAMLEN] = "/dev/tty";
int connsdisabled = 0;
int cxtype = 0;
int cxnettype = 0;
int netkind = NET_TCPB;
int savenettype = -1;
int cxcount = 0;
int escape = 28;
int apcactive = 0;
int apcstatus = 1;
int tcp_incoming = 0;
int tcpsrfd = -1;
int escenab = 1;
int termlocksh = 0;
int termprint = 0;
int crdisp = 0;
int tt_unicode = 0;
char *trigger[8];
char *triggerval = nullptr;

const char *ctlnames[32] = {
  "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
  "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
  "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"
};

// The terminal session is not built yet: CONNECT returns at once, failed.
int doconect(int q) {
  if (inserver) {
    if (!quiet && q >= 0) conprintf("?Sorry, IXSD cannot CONNECT.\r\n");
    success = 0;
    return 0;
  }
  success = 0;
  return 0;
}
