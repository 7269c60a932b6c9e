// Send-init negotiation: the parameter string we send (rpar), the values we
// take from the peer's (spar), like-system detection (whoarewe), fitting
// a packet length to the window buffer (adjpkl) and the fast settings.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/sinit.h"

#include <cstring>

#include "protocol/codec.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/timeout.h"
#include "protocol/tlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

char myrpar[101];

// Leaves out 63 to 95, the range quoted control characters fall into. 'Y' (89) and 'N' (78) lie
// there too, so spar can't mistake those answers for a prefix.
static inline int isprefixch(int c) { return (c >= 33 && c <= 62) || (c >= 96 && c <= 126); }

// Clear channel is offered on TCP/IP connections other than rlogin and the
// kinds 15 to 18, and always by the Internet service.
static int clearok(void) {
  if (clearrq == 1) return 1;
  if (clearrq != 2) return 0;
  if (inserver) return 1;
  return network && cxnettype == 1 && ttnproto != NP_LOGIN && !(ttnproto >= 15 && ttnproto <= 18);
}

// Field order is fixed, so the string can be shortened only at its end. Where a limit stops it, a
// break leaves the do block, often after resetting the settings whose fields are dropped. A call
// therefore changes negotiation globals, and the next call overwrites the returned buffer.
char *rpar(void) {
  static char buf[128];
  int a = maxdata();
  if (sprmlen > 1 && sprmlen < a) a = sprmlen;
  int i = 0;
  // One character carries at most 94, as '~'. A longer length goes out in the two-character field
  // further down.
  buf[i++] = (char)(rpsiz > 94 ? '~' : tochar(rpsiz));
  buf[i++] = (char)tochar(chktimo(peertimo, 0));
  buf[i++] = (char)tochar(mypadn);
  buf[i++] = (char)ctl(mypadc);
  buf[i++] = (char)tochar(eol);
  buf[i++] = (char)myctlq;
  do {
    if (a <= 5) {
      rqf = 0;
      sq = 0;
      ebq = 0;
      break;
    }
    // With parity the eighth bit can't carry data, so '&' is proposed; otherwise a prefix the peer
    // named may be confirmed.
    if ((rqf == -1 || rqf == 1) && parity) sq = ebq = '&';
    else if (rqf == 2 && q8flag) sq = ebq;
    // Remembered because spar must know what was proposed when the peer answers just 'Y'.
    sentqbin = lscapu == 2 ? 'N' : sq;
    buf[i++] = (char)sentqbin;
    if (a <= 6) {
      bctr = 1;
      break;
    }
    buf[i++] = (char)(bctr == 4 ? 'B' : '0' + bctr);
    if (a <= 7) {
      rptflg = 0;
      break;
    }
    // A blank declines repeat counts. With rptflg set, the prefix already agreed goes back;
    // otherwise our own is proposed.
    if (!rptena) buf[i++] = ' ';
    else if (rptflg) buf[i++] = (char)rptq;
    else buf[i++] = (char)(rptq = myrptq);
    if (a <= 8) {
      atcapr = lpcapr = swcapr = rscapr = 0;
      break;
    }
    capas = (lscapr ? CAP_LS : 0) | (atcapr ? CAP_AT : 0) | (lpcapr ? CAP_LP : 0) |
            (swcapr ? CAP_SW : 0) | (rscapr ? CAP_RS : 0);
    buf[i++] = (char)tochar(capas);
    if (a <= 9) {
      wslotr = 1;
      break;
    }
    buf[i++] = (char)(swcapr ? tochar(wslotr) : '!');
    if (a <= 11) {
      rpsiz = 80;
      break;
    }
    if (urpsiz > 94) rpsiz = urpsiz - 1;
    // Base 95 in two characters: urpsiz 4000 gives rpsiz 3999, sent as 42 and 9, and spar rebuilds
    // 42 * 95 + 9.
    buf[i++] = (char)tochar(rpsiz / 95);
    buf[i++] = (char)tochar(rpsiz % 95);
    if (a <= 15) break;
    // These four positions keep the flags at index 17, where spar reads them as p + 7 with p at
    // 10.
    buf[i++] = '0';
    buf[i++] = '_';
    buf[i++] = '_';
    buf[i++] = '_';
    if (a <= 16) break;
    int w = WMI_FLAG;
    if (server) w |= WMI_SERVER;
    if (binary) w |= WMI_FMODE;
    if (fncnv) w |= WMI_NAMES;
    if (streamopt == 1 || (streamopt == 2 && reliable == 1) ||
        (!local && streamopt == 2 && reliable != 0))
      w |= WMI_STREAM;
    if (clearok()) w |= WMI_CLEAR;
    buf[i++] = (char)tochar(w);
    int idlen = mysysid ? (int)strlen(mysysid) : 0;
    if (idlen > 15) idlen = 15;
    // 18 characters are out by now. Without room for the length character and the whole system ID,
    // both the ID and the second flags are dropped.
    if (a - 18 < idlen + 1) break;
    if (idlen > 0) {
      buf[i++] = (char)tochar(idlen);
      memcpy(buf + i, mysysid, (size_t)idlen);
      i += idlen;
    }
    if (i < a) {
      int w2 = WMI2_FLAG;
      if (xfermode) w2 |= WMI2_XMODE;
      if (recursive > 0) w2 |= WMI2_RECURS;
      buf[i++] = (char)tochar(w2);
    }
  } while (0);
  buf[i] = 0;
  memcpy(myrpar, buf, (size_t)(i < 100 ? i : 100));
  myrpar[i < 100 ? i : 100] = 0;
  return buf;
}

// Every field is tested against n before it is read, and a missing one mostly gets a default. The
// order matters: eighth-bit prefixing is settled before locking shifts, and lengths before the
// window.
int spar(char *s) {
  int n = rcvdatalen;
  if (!s) s = (char *)"";
  int have = (int)strnlen(s, 1024);
  // The length is cut at the terminating NUL, so a wrong rcvdatalen can't lead reads past the
  // string.
  if (n > have || n < 0) n = have;
  if (rprmlen > 1 && rprmlen < n) n = rprmlen;
  const unsigned char *u = (const unsigned char *)s;

  whatru = 0;
  whoareu[0] = 0;
  streamok = 0;
  streaming = 0;

  int x = n > 0 ? unchar(u[0]) : 80;
  // With spsizf set, spsizr is a ceiling that the peer can lower but not raise.
  if (!spsizf) spsiz = x > 9 ? x : 80;
  else spsiz = x < spsizr ? x : spsizr;
  spmax = spsiz;

  if (stimoset) timint = rtimo;
  else timint = n > 1 ? unchar(u[1]) : rtimo;
  timint = chktimo(timint, stimoset);

  npad = n > 2 ? unchar(u[2]) : 0;
  if (npad > (int)sizeof padbuf) npad = (int)sizeof padbuf;
  padch = n > 3 ? ctl(u[3]) : 0;
  for (int i = 0; i < npad; i++) padbuf[i] = (char)addpar(padch);

  seol = n > 4 ? unchar(u[4]) : 13;
  if (seol < 1 || seol > 31) seol = 13;

  ctlq = (n > 5 && isprefixch(u[5])) ? u[5] : '#';

  rq = n > 6 ? u[6] : 0;
  rqf = rq == 'Y' ? 1 : isprefixch(rq) ? 2 : 0;
  if (rqf == 0) {
    ebqflg = 0;
  } else if (rqf == 1) {
    if (parity && (sentqbin == 0 || sentqbin == '&')) {
      ebqflg = 1;
      ebq = '&';
    }
  } else {
    // Agreement needs the same character we sent, or our 'Y', which accepts the peer's choice.
    ebqflg = (ebq == sq || sq == 'Y');
    if (ebqflg) {
      ebq = rq;
      if (!parity) parity = 's';
    }
  }
  if (lscapu == 2) {
    ebqflg = 0;
    ebq = 'N';
  }

  int ct = 1;
  if (n > 7) ct = u[7] == 'B' ? 4 : u[7] - '0';
  if (ct < 1 || ct > 4) ct = 1;
  bctr = ct;

  rptflg = 0;
  if (n > 8 && rptena) {
    // In a reply the peer must echo our prefix; in a request its own proposal is adopted, and rpar
    // then sends it back.
    if (lastrtype == 'Y') {
      rptflg = (u[8] == myrptq);
      if (rptflg) rptq = myrptq;
    } else if (isprefixch(u[8])) {
      rptflg = 1;
      rptq = u[8];
    }
  }

  rscapu = swcapu = lpcapu = atcapu = 0;
  if (lscapu != 2) lscapu = 0;
  int p = 11;
  if (n > 9) {
    int t = unchar(u[9]);
    if (lscapu != 2) lscapu = ((t & CAP_LS) && lscapr && ebqflg) ? 1 : 0;
    rscapu = (t & CAP_RS) && rscapr;
    atcapu = (t & CAP_AT) && atcapr;
    swcapu = (t & CAP_SW) && swcapr;
    lpcapu = (t & CAP_LP) && lpcapr;
    p = 10;
    while (p <= n && (unchar(u[p - 1]) & CAP_CONT)) p++;
  }

  if (lpcapu && n > p + 2) {
    x = unchar(u[p + 1]) * 95 + unchar(u[p + 2]);
    if (!spsizf) spsiz = x < maxsndpkt ? x : maxsndpkt;
    else spsiz = x < spsizr ? x : spsizr;
    if (spsiz <= 9) spsiz = 80;
  }
  spmax = spsizneg = spsiz;
  // Slow start begins at 244, while spsizneg keeps the negotiated length.
  if (slowstart && spsiz >= 500) spsiz = 244;
  timint = chktimo(timint, stimoset);

  if (swcapr) {
    if (n > p) {
      int w = unchar(u[p]);
      if (w > MAXWS) w = MAXWS;
      if (w > wslotr) w = wslotr;
      if (w < 1) w = 1;
      wslotn = w;
      if (wslotn > 1) {
        swcapu = 1;
        if (retrylimit < wslotn) retrylimit = wslotn + 1;
      }
    } else {
      wslotn = 1;
      swcapu = 0;
    }
  } else {
    wslotn = 1;
  }
  if (wslotn > 1) {
    // The window is now known, so the length is cut again to let all slots share the send buffer.
    int y = adjpkl(spmax, wslotn, bigsbsiz);
    if (y < spmax) {
      spmax = y;
      spsizneg = spsiz;
      if (slowstart && spsiz >= 500) spsiz = 244;
    }
  }
  if (spsiz > spmax) spsiz = spmax;  // a packet must fit its window slot

  if (n > p + 7) whatru = unchar(u[p + 7]);
  if (whatru & WMI_FLAG) {
    if ((whatru & WMI_STREAM) &&
        (streamopt == 1 ||
         (streamopt == 2 && (reliable == 1 || (reliable == 2 && !local) || inserver)))) {
      streamok = 1;
      // Streaming drops slow start and goes straight back to the negotiated length, still bounded
      // by spmax.
      slowstart = 0;
      spsiz = spsizneg;
      if (spsiz > spmax) spsiz = spmax;
    }
    xferstreamed = streamok;
    if (clearok()) {
      urclear = whatru & WMI_CLEAR;
      if (urclear) setprefix(3);
    }
    clearneg = urclear;
  }

  if (n > p + 8) {
    int len = unchar(u[p + 8]);
    // q is the index just past the ID. With p at 10 and a two-character ID, the text is at 19 and
    // 20 and the second flags at 21.
    int q = p + 9 + len;
    if (len >= 1 && len <= 15 && n >= q) {
      memcpy(whoareu, s + p + 9, (size_t)len);
      whoareu[len] = 0;
      if (whoareu[0]) sysindex = sysidindex(whoareu);
    }
    if (n >= q + 1) {
      whatru2 = unchar(u[q]);
      if (whatru2 & WMI2_FLAG) {
        if (server) xfermode = whatru2 & WMI2_XMODE;
        if ((whatru2 & WMI2_RECURS) && fnrpath == 4) {
          fnrpath = 1;
          fnrpathsw = 1;
        }
      }
    }
  }

  if (sysindex >= 0) {
    if (tralog && tlogfmt)
      tlog(6, (char *)"Remote system type:", (char *)sysidname(whoareu), 0);
    if (sysindex > 0) {
      whoarewe();
      if (!strcmp(whoareu, "D7")) {
        static const int vms[] = {3, 14, 15, 17, 19, 24, 25, 141, 145, 147};
        // Done after the setprefix(3) above, so that call can't undo these entries.
        for (int c : vms) prefixtab[c] = 1;
      }
    }
  }
  if (patterns == 2 && !atcapu) patterns = 0;
  return 0;
}

// Alike systems need no file name conversion, and binary mode is chosen unless xfermode is
// nonzero.
void whoarewe(void) {
  wearealike = 0;
  if (!whoareu[0]) return;
  if ((mysysid && !strcmp(whoareu, mysysid)) || !strcmp(whoareu, "L3") || !strcmp(whoareu, "N3")) {
    wearealike = 1;
    fncnv = 0;
    if (xfermode == 0) {
      binary = 1;
      whoarewebin = 1;
    }
  }
}

int adjpkl(int len, int slots, int bufsize) {
  // Each slot needs 6 bytes beyond the packet length. With 4 slots and 9000 bytes, a length of
  // 4000 would need 16024, so 9000 / 4 - 6 = 2244 is returned.
  if (protocol == PROTO_XAMBER && slots > 0 && (long)bufsize < (long)slots * (len + 6))
    return bufsize / slots - 6;
  return len;
}

int dofast(void) {
  // Gives 72, which the limits below bring down to 30 slots; 30 * 4006 fits in 290000, so the
  // length stays 4000.
  int w = 290000 / 4000;
  if (w > 32) w = 32;
  if (w > 30) w = 30;
  if (w < 1) w = 1;
  wslotr = w;
  urpsiz = adjpkl(4000, wslotr, 290000);
  prototab[PROTO_XAMBER].rcvsize = urpsiz;
  rpsiz = urpsiz > 94 ? 94 : urpsiz;
  setprefix(1);
  return 0;
}
