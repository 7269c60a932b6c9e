// Flow control chosen by the connection: the defaults of each connection
// type, and the automatic choice made whenever a connection opens or closes.
#include "connect/connect.h"
#include "sys/debuglog.h"
#include "sys/line.h"

int autoflow = 1;

int flowdefs[NCXTYPES];

void initflow(void) {
  for (int i = 0; i < NCXTYPES; i++) flowdefs[i] = FLO_NONE;
  flowdefs[CXT_MODEM] = FLO_RTSC;
  flowdefs[CXT_DECNET] = FLO_XONX;
  flowdefs[CXT_LAT] = FLO_XONX;
  if (cxtype >= 0 && cxtype < NCXTYPES) flow = flowdefs[cxtype];
}

// Automatic flow control follows the connection type; on a modem line the
// modem's capabilities choose (RTS/CTS when it has hardware flow control).
void setflow(void) {
  debug(F101, "setflow autoflow", "", autoflow);
  if (!autoflow) return;
  debug(F101, "setflow local", "", local);
  debug(F101, "setflow network", "", network);
  debug(F101, "setflow cxtype", "", cxtype);
  if (network || !local || cxtype == CXT_DIRECT) {
    if (cxtype >= 0 && cxtype < NCXTYPES) flow = flowdefs[cxtype];
    debug(F101, "setflow flow", "", flow);
  } else if (cxtype == CXT_MODEM) {
    const MDMINF *p = curmdmrec();
    int caps = mdmcapas ? mdmcapas : p ? p->capbits : 0;
    if (mdmflow == FLO_AUTO) flow = (caps & CKD_HW) ? FLO_RTSC : FLO_XONX;
    debug(F101, "setflow modem flow", "", flow);
  }
}
