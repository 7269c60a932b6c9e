// Connection state, opening and closing connections, CONNECT mode.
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

const char *ctlnames[32] = {
  "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
  "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
  "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"
};

// Closes whatever connection is open. The modem is hung up and the line
// closed only in local mode; the connection-log record is ended and the
// line state goes back to the default line in every case.
int clsconnx(int ask) {
  int closed = 0;
  if (ttyfd > -1) {
    if (local) {
      if (ask && !hupok(1)) return -1;
      mdmhup();
    }
    ttclos(0);
    closed = 1;
  }
  dologend();
  haveline = 0;
  network = 0;
  if (mdmtyp < 0) mdmtyp = 0;
  strcopyn(linename, defttyname, (int)sizeof(linename));
  local = defttylocal;
  return closed;
}

// Opening connections from SET LINE, SET HOST and the connection commands
// is not built yet: the command is refused. A connection to a command
// (PIPE, PTY) is refused under NOPUSH in any case.
int setlin(int code, int, int) {
  if (nopush && (netkind == NET_CMD || netkind == NET_PTY)) {
    conprintf("?Sorry, access to external commands is disabled\n");
    success = 0;
    return 0;
  }
  conprintf("?Sorry, SET %s is not available yet\n", code == 44 ? "HOST" : "LINE");
  success = 0;
  return -9;
}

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
