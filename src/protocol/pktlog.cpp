// The packet log, one line per packet sent, received or noted, and the
// figures of a file and of a transaction when they end.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"

#include <cstdio>
#include <cstring>

#include "protocol/packet.h"
#include "protocol/request.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int pktlog = 0;  // the packet log is open
char pktlogname[1024] = "";

double fsecs = 0.0;
long fsecsw = 0;
long filecps = 0;
double tsecs = 0.0;
long tsecsw = 0;
long xfercps = 0;
static double fstartsec = 0.0;

// In a generic login request (G packet whose data begins with I), the
// password and account fields are replaced by asterisks: the text of a
// user's password never reaches the log.
static void maskpass(char *t, int len) {
  if (len < 6 || t[3] != 'G') return;
  int d = t[1] == ' ' ? 7 : 4;
  int end = len - bctl;
  if (end > len) end = len;
  if (d >= end || t[d] != 'I') return;
  int pos = d + 1;
  if (pos < end) {
    // The user name is kept when its encoded form is its plain text;
    // a prefix or a repeat count in it would move the password, so then
    // everything from the name on is masked.
    int n = unchar(t[pos]);
    bool plain = n >= 0 && n <= 94 && pos + 1 + n <= end;
    for (int i = pos + 1; plain && i < pos + 1 + n; i++) {
      int c = (unsigned char)t[i];
      if (c == ctlq || c == myctlq || c == ebq || c == rptq || c == myrptq) plain = false;
    }
    if (plain) pos += 1 + n;
  }
  for (int i = pos; i < end; i++) t[i] = '*';
}

void logpkt(int dir, int seq, const char *text, int len) {
  if (!pktlog) return;
  static char line[MAXPKTDATA + 64];
  if (!text) text = "";
  if (len <= 0) len = (int)strnlen(text, MAXPKTDATA + 16);
  if (len > MAXPKTDATA + 16) len = MAXPKTDATA + 16;
  int sec = gtimer() % 60;
  int h;
  if (seq >= 0) h = snprintf(line, sizeof line, "%c-%02d-%02d-", dir, seq, sec);
  else h = snprintf(line, sizeof line, "%c-xx-%02d-", dir, sec);
  memcpy(line + h, text, (size_t)len);
  if (dir == 's' || dir == 'r' || dir == 'S') maskpass(line + h, len);
  line[h + len] = '\n';
  line[h + len + 1] = 0;
  if (zsoutx(ZPACKETL, line, h + len + 1) < 0) logfailed(ZPACKETL, "packet", pktlogname, &pktlog);
}

void fstart(void) { fstartsec = gftimer(); }
void tstart(void) { fstartsec = 0.0; }

void filestats(void) {
  fsecs = gftimer() - fstartsec;
  if (fsecs < 0.005) fsecs = 0.005;
  double r = (double)ffc / fsecs;
  if (r <= CPSMAX) filecps = (long)r;
  fsecsw = (long)fsecs;
}

void fcount(void) {
  filestats();
  tfc += ffc;
}

void fstats(void) {
  fcount();
  if (!cxseen && !czseen && !discard && what && !epktmsg[0] && tralog && tlogfmt)
    tlog(5, (char *)" complete, size", (char *)"", ffc);
}

void statzero(void) {
  fsecs = tsecs = 0.0;
  fsecsw = tsecsw = 0;
  filecps = xfercps = 0;
}

void tfigures(void) {
  if (filcnt == 1) {
    tsecs = fsecs;
  } else {
    tsecs = gftimer();
  }
  if (tsecs < 0.005) tsecs = 0.005;
  tsecsw = (long)tsecs;
  double r = (double)tfc / tsecs;
  xfercps = r > CPSMAX ? (long)CPSMAX : (long)r;
}

void tstats(void) {
  tfigures();
  if (!tralog || !tlogfmt) return;
  char *now = nullptr;
  ztime(&now);
  char date[64] = "";
  if (now) {
    snprintf(date, sizeof date, "%s", now);
    date[strcspn(date, "\n")] = 0;
  }
  tlog(4, (char *)"", nullptr, 0);
  tlog(6, (char *)"Transaction complete", date, 0);
  if (filcnt > 1) {
    tlog(5, (char *)" files transferred       ", nullptr, filcnt);
    tlog(5, (char *)" total file characters   ", nullptr, tfc);
    tlog(5, (char *)" communication line in   ", nullptr, linebytesin);
    tlog(5, (char *)" communication line out  ", nullptr, linebytesout);
  }
  char secs[32];
  int one = filcnt == 1;
  snprintf(secs, sizeof secs, "%0.3f", one ? fsecs : tsecs);
  tlog(6, (char *)" elapsed time (seconds)  :", secs, 0);  // lined up with the ": n" lines
  tlog(5, (char *)" effective data rate     ", nullptr, one ? filecps : xfercps);
  tlog(4, (char *)"", nullptr, 0);
}
