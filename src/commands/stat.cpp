// STATISTICS (the report on the last transfer) and inpflush, which writes
// out what INPUT collected for the screen and the session log.
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"

// The effective rate as a share of a serial line's capacity: ten bits a
// character, in integers, each division truncating.
int statpercent(long cps, long bps) {
  // Below 100 the divisor bps / 100 would be zero, so such a speed yields 0 instead of a division
  // by zero.
  if (bps < 100) return 0;
  // The first quotient is the share in tenths of a percent, and adding 5 before dividing by 10
  // rounds it to the nearest whole percent. For 875 cps at 9600 bps: 87500 / 96 = 911, then 916 /
  // 10 = 91.
  return (int)(((cps * 100) / (bps / 100) + 5) / 10);
}

// STATISTICS: the outcome of the last transfer and, verbose, its counts,
// negotiated options and rates. Always 1; a long report pauses every
// screenful, and "no" ends it.
int dostat(int brief) {
  // The screen size is taken over only when the query succeeds and both dimensions are positive;
  // otherwise the previous cmd_rows and cmd_cols stay in force.
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  // xferstat has three states here: negative for nothing to report, zero for failure, positive for
  // success.
  if (xferstat < 0) {
    conprintf(" No file transfers yet.\n");
    return 1;
  }
  int lines = 0;
  bool stop = false;
  // Once showprintf returns 0, stop makes each later call do nothing. The function still runs to
  // its end, so side effects such as the speed lookup below happen even after the user has ended
  // the report.
  auto out = [&](const char *fmt, auto... args) {
    if (stop) return;
    if (!showprintf(&lines, fmt, args...)) stop = true;
  };
  if (brief) out("\n");
  out(" status                 : ");
  // The order of the tests matters: a transfer that was interrupted and also had an i/o error is
  // reported as interrupted.
  if (xferstat > 0) out("SUCCESS\n");
  else if (xferinterrupted) out("FAILURE (interrupted)\n");
  else if (fatalio) out("FAILURE (i/o error)\n");
  else out("FAILURE\n");
  if (xferstat > 0) {
    if (crcflg) out(" crc-16 of file(s)      : %ld\n", (long)crc16);
    else out(" crc-16 of file(s)      : (disabled)\n");
  } else if (epktmsg[0]) {
    out(" reason                 : %s\n", epktmsg);
  }
  if (!brief) {
    if (whoareu[0]) out(" remote system type     : %s\n", sysidname(whoareu));
    out(" files transferred      : %ld\n", (long)(filcnt - filskipped));
    out(" files not transferred  : %ld\n", (long)filskipped);
    out(" characters last file   : %ld\n", ffc);
    out(" total file characters  : %ld\n", tfc);
    out(" communication line in  : %ld\n", linebytesin);
    out(" communication line out : %ld\n", linebytesout);
    out(" packets sent           : %d\n", spackets);
    out(" packets received       : %d\n", rpackets);
  }
  out(" damaged packets rec'd  : %d\n", crunched);
  out(" timeouts               : %d\n", timeouts);
  out(" retransmissions        : %d\n", retrans);
  if (!brief && filcnt > 0) {
    out(" parity                 : %s", parityname(parity));
    if (parauto) out(" (detected automatically)");
    out("\n control characters     : %ld prefixed, %ld unprefixed\n", ccprefixed, ccunprefixed);
    out(" 8th bit prefixing      : ");
    if (ebqflg) out("yes [%c]\n", ebq);
    else out("no\n");
    out(" locking shifts         : %s\n", lscapu ? "yes" : "no");
  }
  if (xferstreamed) out(" window slots used      : (streaming)\n");
  else out(" window slots used      : %d of %d\n", wslotsused, wslotr);
  out(" reliable:              : %s%s\n", streamok ? "" : "not ", "negotiated");
  out(" clearchannel:          : %s%s\n", clearneg ? "" : "not ", "negotiated");
  if (!brief) {
    out(" packet length          : %d (send), %d (receive)\n", spsizneg, urpsiz);
    out(" compression            : ");
    if (rptflg) out("yes [%c] (%ld)\n", rptq, rptsaved);
    else out("no\n");
    if (bctused == 4) out(" block check type used  : blank-free-2\n");
    else out(" block check type used  : %d\n", bctused);
  }
  // Adding 0.5 rounds to whole seconds for the h:m:s form: 12.6 seconds is passed as 13, while the
  // parentheses show 12.600.
  out(" elapsed time           : %s (%0.3f sec)\n", secstohms((long)(tsecs + 0.5)), tsecs);
  if (local && !brief && !network) {
    // A speed not yet known is asked of the line and kept in the global, so the percentage test
    // below sees it too.
    if (speed <= 0) speed = ttgspd();
    if (speed == 8880) out(" transmission rate      : 75/1200 bps\n");
    else if (speed > 0) out(" transmission rate      : %ld bps\n", speed);
  }
  // 8880 is the code for the split 75/1200 speed, not a real rate, so no percentage can be worked
  // out from it.
  if (local && !network && mdmtyp == 0 && speed >= 100 && speed != 8880)
    out(" effective data rate    : %ld cps (%d%%)\n", xfercps, statpercent(xfercps, speed));
  else
    out(" effective data rate    : %ld cps\n", xfercps);
  if (peakcps > 0 && peakcps > xfercps) out(" peak data rate         : %ld cps\n", peakcps);
  if (brief) out("\nUse STATISTICS /VERBOSE for greater detail.\n\n");
  return 1;
}

// The keyword values are passed on unchanged as dostat's brief argument, so /brief must stay
// nonzero and /verbose zero.
static const kwentry stattab[] = {
  {"/brief", 1, 0},
  {"/verbose", 0, 0},
};

// The STATISTICS command: an optional switch, confirmation, the report.
int dostatcmd(void) {
  int brief = cmswitch(stattab, 2, "Carriage return, or option", "/brief", xbzzeval);
  if (brief < 0) return brief;
  int x = cmcfm();
  if (x < 0) return x;
  success = dostat(brief);
  return success;
}

