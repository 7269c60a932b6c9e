// The protocol settings and counters, with their initial values, and the
// save and restore of what a transfer may change.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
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

#include <cstring>

// Gives the transfer engine's shared globals their storage and starting values, and copies a
// chosen subset of them to and from a caller's xfersave. xfer_save() has to run before negotiation
// alters that subset, and xfer_restore() then writes the same fields back. Packet results,
// counters and round-trip figures are not in the snapshot, so they keep their latest values after
// a restore.
char pktstart[2] = {1, 1};
int seol = 13, eol = 13;
int bctused = 1, bctl = 1;
int npad = 0, padch = 0;
char padbuf[96];
int pktpause = 0, hshake = 0, hshakech = 0;
int spackskip = 0;
// Points into a send slot rather than owning memory, so it is null until a slot is in use and must
// not be freed through this name.
char *data = nullptr;
int datasize = 0;

int sndtyp = 0, spktl = 0, maxsend = 0, rcvpktlen = 0;
// Both start at -1 because 0 is a valid sequence number and also the length of an empty data
// field.
int rsn = -1, rcvdatalen = -1;
char *rdatap = nullptr;
int parauto = 0, lastrtype = 0;

int spsiz = 90, spmax = 90, spsizneg = 90, spsizr = 90, spsizf = 0;
int rpsiz = 90, urpsiz = 90;
int maxrcvpkt = 9024, maxsndpkt = 9024;
int slowstart = 1;
int peertimo = 15, rtimo = 8, stimoset = 0, timint = 8;
int mypadn = 0, mypadc = 0;
int myctlq = '#', ctlq = '#';
int sq = 'Y', ebq = '&', ebqflg = 0, rq = 0, rqf = -1, sentqbin = 0, q8flag = 0;
int rptena = 1, rptflg = 0, myrptq = '~', rptq = '~';
int bctr = 3;
// Only the lscapu to lpcapu group below is saved and restored; a change to this group outlasts the
// transfer.
int lscapr = 1, rscapr = 1, atcapr = 1, swcapr = 1, lpcapr = 1;
int lscapu = 0, rscapu = 0, atcapu = 0, swcapu = 0, lpcapu = 0;
int capas = 0;
int wslotr = 1, wslotn = 1, retrylimit = 10;
int streamopt = 2, reliable = 2, streamok = 0, streaming = 0, xferstreamed = 0;
int streamtimo = 0;
int clearrq = 2, urclear = 0, clearneg = 0;
int sprmlen = -1, rprmlen = -1;
int whatru = 0, whatru2 = 0;
char whoareu[16];
int sysindex = -1, wearealike = 0;
int fnrpathsw = 0, whoarewebin = 0;

int rcvtimo = 8, dyntimo = 1, mintimo = 1, maxtimo = 0;
int rtimsend[64], rtimrecv[64];
long rttavg = 0, rttvar = 0, rttdev = 0, rttraw = 0;
int rttcount = 0;

// wslots is not in the snapshot, although wslotr and wslotn are, so a restore leaves the window
// size in use as it was.
int pktnum = 0, winlo = 0, wslots = 1, nakstate = 0;
int spackets = 0, rpackets = 0, retrans = 0, crunched = 0, timeouts = 0, pkterrs = 0;
int wslotcur = 0, wslotsused = 0, bestlen = 0;
long linebytesin = 0, linebytesout = 0;

long tfc = 0;
long ccprefixed = 0, ccunprefixed = 0, rptsaved = 0;
long filrcvbytes = 0, filsndbytes = 0;
unsigned int crc16 = 0;
int crcflg = 1;

// Each call overwrites the previous snapshot, so a second save into the same struct after
// negotiation would lose the user's values. A new setting needs a field in xfersave and a line
// both here and in xfer_restore().
void xfer_save(xfersave *s) {
  s->spsiz = spsiz; s->spmax = spmax; s->spsizneg = spsizneg;
  s->rpsiz = rpsiz; s->urpsiz = urpsiz; s->slowstart = slowstart;
  s->timint = timint; s->rcvtimo = rcvtimo; s->rtimo = rtimo;
  s->npad = npad; s->padch = padch; s->seol = seol; s->eol = eol;
  s->ctlq = ctlq; s->ebq = ebq; s->ebqflg = ebqflg; s->sq = sq;
  s->rq = rq; s->rqf = rqf; s->sentqbin = sentqbin;
  s->rptflg = rptflg; s->rptq = rptq; s->bctr = bctr;
  s->bctused = bctused; s->bctl = bctl;
  s->lscapu = lscapu; s->rscapu = rscapu; s->atcapu = atcapu;
  s->swcapu = swcapu; s->lpcapu = lpcapu;
  s->wslotr = wslotr; s->wslotn = wslotn; s->retrylimit = retrylimit;
  s->streamok = streamok; s->streaming = streaming; s->urclear = urclear;
  s->parity = parity;
  s->patterns = patterns;
  s->xfermode = xfermode;
  s->fnrpath = fnrpath;
  s->fnrpathsw = fnrpathsw;
  s->prefixlevel = prefixlevel;
  // Copies all 256 entries by value, so later edits to the live table do not reach the snapshot.
  memcpy(s->prefixtab, prefixtab, sizeof s->prefixtab);
  s->valid = 1;
}

void xfer_restore(const xfersave *s) {
  // The caller must zero valid in a struct that may never be saved into; otherwise this test reads
  // an indeterminate value. The flag is not cleared here, so one snapshot can be restored
  // repeatedly.
  if (!s->valid) return;
  spsiz = s->spsiz; spmax = s->spmax; spsizneg = s->spsizneg;
  rpsiz = s->rpsiz; urpsiz = s->urpsiz; slowstart = s->slowstart;
  timint = s->timint; rcvtimo = s->rcvtimo; rtimo = s->rtimo;
  npad = s->npad; padch = s->padch; seol = s->seol; eol = s->eol;
  ctlq = s->ctlq; ebq = s->ebq; ebqflg = s->ebqflg; sq = s->sq;
  rq = s->rq; rqf = s->rqf; sentqbin = s->sentqbin;
  rptflg = s->rptflg; rptq = s->rptq; bctr = s->bctr;
  bctused = s->bctused; bctl = s->bctl;
  lscapu = s->lscapu; rscapu = s->rscapu; atcapu = s->atcapu;
  swcapu = s->swcapu; lpcapu = s->lpcapu;
  wslotr = s->wslotr; wslotn = s->wslotn; retrylimit = s->retrylimit;
  streamok = s->streamok; streaming = s->streaming; urclear = s->urclear;
  parity = s->parity;
  patterns = s->patterns;
  xfermode = s->xfermode;
  fnrpath = s->fnrpath;
  fnrpathsw = s->fnrpathsw;
  prefixlevel = s->prefixlevel;
  memcpy(prefixtab, s->prefixtab, sizeof prefixtab);
}
