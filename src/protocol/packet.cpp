// Packet framing: building and writing packets (spack), reading and
// checking them (rpack, rpack_parse), the block checks and parity.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/hooks.h"
#include "protocol/packet.h"

#include <cstring>
#include <ctime>

#include "protocol/pktlog.h"
#include "protocol/request.h"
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

// The transfer failed at the line (a write that failed, a lost line); the
// connection is gone.
int xferfailed = 0, fatalio = 0;

// ---- Block checks ----

// The CRC register after shifting v through eight reflected steps of the
// CCITT polynomial 0x8408.
static constexpr unsigned short crcstep8(unsigned v) {
  for (int i = 0; i < 8; i++) v = (v & 1) ? (v >> 1) ^ 0x8408 : v >> 1;
  return (unsigned short)v;
}
static constexpr unsigned short crchi(int i) { return crcstep8((unsigned)i << 4); }
static constexpr unsigned short crclo(int i) { return crcstep8((unsigned)i); }

#define X16(f) {f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), \
                f(10), f(11), f(12), f(13), f(14), f(15)}
const unsigned short crcta[16] = X16(crchi);
const unsigned short crctb[16] = X16(crclo);
#undef X16

// The two nibble tables combined: entry q is high[q >> 4] XOR low[q & 15],
// so that one look-up per byte does what the pair does.
static constexpr unsigned short crcboth(int q) { return crchi((q >> 4) & 15) ^ crclo(q & 15); }
#define B4(i) crcboth(i), crcboth(i + 1), crcboth(i + 2), crcboth(i + 3)
#define B16(i) B4(i), B4(i + 4), B4(i + 8), B4(i + 12)
#define B64(i) B16(i), B16(i + 16), B16(i + 32), B16(i + 48)
static const unsigned short crcbyte[256] = {B64(0), B64(64), B64(128), B64(192)};
#undef B4
#undef B16
#undef B64

// crcslice[k][b]: the register after byte b and k zero bytes, so that
// eight bytes are folded in with eight independent look-ups.
static unsigned short crcslice[8][256];
static const bool crcslice_ready = [] {
  for (int b = 0; b < 256; b++) crcslice[0][b] = crcbyte[b];
  for (int k = 1; k < 8; k++)
    for (int b = 0; b < 256; b++) {
      unsigned v = crcslice[k - 1][b];
      crcslice[k][b] = (unsigned short)((v >> 8) ^ crcbyte[v & 0xFF]);
    }
  return true;
}();

unsigned crc3tab(unsigned crc, const unsigned char *p, long len) {
  crc &= 0xFFFF;
  (void)crcslice_ready;
  while (len >= 8) {
    crc = crcslice[7][p[0] ^ (crc & 0xFF)] ^ crcslice[6][p[1] ^ (crc >> 8)] ^ crcslice[5][p[2]] ^
          crcslice[4][p[3]] ^ crcslice[3][p[4]] ^ crcslice[2][p[5]] ^ crcslice[1][p[6]] ^
          crcslice[0][p[7]];
    p += 8;
    len -= 8;
  }
  for (long i = 0; i < len; i++) crc = (crc >> 8) ^ crcbyte[(crc ^ p[i]) & 0xFF];
  return crc;
}

unsigned int crc3upd(unsigned int crc, const char *s, long len) {
  return crc3long(crc & 0xFFFF, (const unsigned char *)s, len);
}

int chk3(const char *s, int len) { return (int)crc3upd(0, s, len); }

static long bytesum(const char *s, int len) {
  const unsigned char *p = (const unsigned char *)s;
  long sum = 0;
  for (int i = 0; i < len; i++) sum += p[i];
  return sum;
}

int chk1(const char *s, int len) {
  long t = bytesum(s, len);
  return (int)((t + ((t & 0xC0) >> 6)) & 0x3F);
}

int chk2(const char *s, int len) { return (int)(bytesum(s, len) & 0xFFF); }

// Writes the block-check characters of type t over s[0 .. len-1] to out;
// returns how many (0 for an unknown type).
static int putcheck(int t, const char *s, int len, char *out) {
  switch (t) {
    case 1:
      out[0] = (char)tochar(chk1(s, len));
      return 1;
    case 2: {
      int v = chk2(s, len);
      out[0] = (char)tochar((v >> 6) & 0x3F);
      out[1] = (char)tochar(v & 0x3F);
      return 2;
    }
    case 3: {
      int c = chk3(s, len);
      out[0] = (char)tochar((c >> 12) & 0x0F);
      out[1] = (char)tochar((c >> 6) & 0x3F);
      out[2] = (char)tochar(c & 0x3F);
      return 3;
    }
    case 4: {
      int v = chk2(s, len);
      out[0] = (char)(((v >> 6) & 0x3F) + 33);
      out[1] = (char)((v & 0x3F) + 33);
      return 2;
    }
  }
  return 0;
}

// ---- Parity ----

static inline int withpar(int c, int p) {
  c &= 0xFF;
  switch (p) {
    case 'e': return evenpar[c & 0x7F];
    case 'o': return evenpar[c & 0x7F] ^ 0x80;
    case 'm': return (c & 0x7F) | 0x80;
    case 's': return c & 0x7F;
  }
  return c;
}

void parbuf(char *s, int n, int p) {
  if (!p) return;
  for (int i = 0; i < n; i++) s[i] = (char)withpar((unsigned char)s[i], p);
}

// The line speaks Telnet and our side's BINARY option is on: no parity.
static int telnetbin(void) {
  return (network && ttnproto == NP_TELNET && protocolhooks.tnmebinary()) || (!local && sstelnet);
}

int addpar(int c) {
  if (!parity || telnetbin()) return c & 0xFF;
  return withpar(c, parity);
}

int (*pkt_readfn)(char *, int, int, int, int, int) = ttinl;
int (*pkt_writefn)(const char *, int) = ttol;
int (*pkt_chkfn)(void) = ttchk;
int (*pkt_flushfn)(void) = ttflui;

static inline int havedisplay(void) { return local && !backgrd && fxdstyle != XYFD_N; }

// ---- Sending ----

long stallsince = 0;

long monosecs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long)ts.tv_sec + 1;  // never 0
}

int spack(char type, int n, int len, char *d) {
  if (!data || len < 0) {
    debug(F101, "spack no data buffer or bad length", "", len);
    return -1;
  }
  // Room: the data, a check of up to 3, end-of-packet, NUL or LF, and a NUL.
  if (datasize > 0 && len + 3 + 3 > datasize) {
    debug(F101, "spack data too long for its slot", "", len);
    return -1;
  }
  int islong = (len + bctl + 2 > 94);
  char *p = islong ? data - 7 : data - 4;
  int k = (n >= 0 && n < 64) ? sseqtbl[n] : -1;
  if (k >= 0) {
    s_pkt[k].pk_adr = p;
    s_pkt[k].pk_seq = n;
    s_pkt[k].pk_typ = (unsigned char)type;
  } else if (!streaming) {
    debug(F101, "spack sequence has no slot", "", n);
  }
  spktl = 0;
  p[0] = pktstart[0];
  p[2] = (char)tochar(n & 63);
  p[3] = type;
  if (islong) {
    int x = len + bctl;
    p[1] = (char)tochar(0);
    p[4] = (char)tochar(x / 95);
    p[5] = (char)tochar(x % 95);
    long s = bytesum(p + 1, 5);
    p[6] = (char)tochar((int)((s + ((s & 0xC0) >> 6)) & 0x3F));
  } else {
    p[1] = (char)tochar(len + bctl + 2);
  }
  if (d && d != data && len > 0) memmove(data, d, (size_t)len);
  int i = (int)(data - p) + len;            // end of the data
  i += putcheck(bctused, p + 1, i - 1, p + i);
  int logged = i;
  p[i++] = (char)seol;
  if (!spackskip && seol == 13 &&
      ((network && ttnproto == NP_TELNET) || (!local && sstelnet))) {
    int mode = protocolhooks.tnmebinary() ? tnbinnewline : tnnvtnewline;
    if (mode == 1) p[i++] = 0;
    else if (mode == 2) p[i++] = 10;
  }
  p[i] = 0;
  if (!spackskip) logpkt('s', n, p, logged);
  if (parity) parbuf(p, i, parity);
  if (pktpause > 0) msleep(pktpause);
  int x = 0;
  if (npad > 0 && !spackskip) x = pkt_writefn(padbuf, npad < (int)sizeof padbuf ? npad : (int)sizeof padbuf);
  if (x >= 0) {
    if (timint > 0) rtimsend[type == 'N' ? (n > 0 ? n - 1 : 63) : (n & 63)] = gtimer();
    spktl = i;
    if (k >= 0) s_pkt[k].pk_len = spktl;
    // The acknowledgement of a data packet may wait for the next write
    // while more of the window is already read; a stream's data packet for
    // the ones that follow it.
    if (spackskip) x = 0;
    else if (type == 'Y' && len == 0 && lastrtype == 'D' && pkt_writefn == ttol) x = ttolhold(p, spktl);
    else if (type == 'D' && streaming && pkt_writefn == ttol) x = ttolmore(p, spktl);
    else x = pkt_writefn(p, spktl);
    if (x == -1 && ttwstall) {
      // The line takes nothing now (a stopped or vanished receiver, a
      // line held by XOFF): the packet counts as sent and waits in its
      // slot, so that the retry and timeout rules end the transfer.
      debug(F101, "spack line stalled, packet kept", "", n);
      ttwstall = 0;
      x = spktl;
      if (!stallsince) stallsince = monosecs();
    } else if (x >= 0 && !ttolheld()) {
      stallsince = 0;  // it went out (one only held has not yet)
    }
  }
  if (x < 0) {
    if (!local || x == -1) return x;
    if (havedisplay()) screen(SCR_ST, 4, 0, (char *)"FAILED: Connection lost");
    xferfailed = 1;
    fatalio = 1;
    protocolhooks.connlogend();
    strncpy(epktmsg, "Connection lost", sizeof epktmsg - 1);
    lostreason();
    return x;
  }
  if (spktl > maxsend) maxsend = spktl;
  sndtyp = (unsigned char)type;
  if (!spackskip) {
    spackets++;
    filsndbytes += spktl;
    linebytesout += spktl;
  }
  if (havedisplay() && !(fxdstyle == XYFD_B && (type == 'D' || type == 'Y')))
    screen(SCR_PT, type, n, p);
  return spktl;
}

// ---- Checking ----

int rpack_parse(char *pkt, int n, int size, pktparse *r) {
  r->type = 0;
  r->seq = -1;
  r->datalen = -1;
  r->dataoff = 0;
  r->hdrext = 0;
  r->reason = PKT_OK;
  if (n > size) n = size;
  if (!pkt || n < 4) {
    r->reason = PKT_SHORT;
    return 'Q';
  }
  unsigned char *s = (unsigned char *)pkt;
  int ext, datalen;
  if (s[1] == ' ') {  // long packet
    if (n < 7) {
      r->reason = PKT_SHORT;
      return 'Q';
    }
    long sum = bytesum(pkt + 1, 5);
    if ((int)((sum + ((sum & 0xC0) >> 6)) & 0x3F) != unchar(s[6])) {
      r->reason = PKT_BADHDR;
      return 'Q';
    }
    datalen = unchar(s[4]) * 95 + unchar(s[5]) - bctl;
    ext = 3;
  } else {
    int d = unchar(s[1]);
    if (d <= 2) {
      r->reason = PKT_BADLEN;
      return 'Q';
    }
    datalen = d - bctl - 2;
    ext = 0;
  }
  r->hdrext = ext;
  r->seq = unchar(s[2]);
  r->type = s[3];
  r->datalen = datalen;
  if (r->seq > 63) {
    r->reason = PKT_BADSEQ;
    return 'Q';
  }
  int type = s[3];
  if (type == sndtyp || (nakstate && type == 'N')) {
    r->reason = PKT_ECHO;
    return 'e';
  }
  int chklen;
  if (type == 'S' || type == 'I') {
    chklen = 1;
    datalen += bctl - 1;
  } else if (type == 'N') {
    chklen = ext ? bctl : unchar(s[1]) - 2;
    datalen = ext ? datalen : 0;
  } else {
    chklen = bctl;
  }
  r->datalen = datalen;
  if (datalen < 0) {
    r->reason = PKT_BADLEN;
    return 'Q';
  }
  int chkpos = 4 + ext + datalen;
  if (chkpos >= size) {
    r->reason = PKT_OVERFLOW;
    return 'Q';
  }
  if (chklen < 1 || chklen > 3) {
    r->reason = PKT_CHKX;
    return 'Q';
  }
  if (chkpos + chklen > n) {  // LEN promises more than arrived
    r->reason = PKT_SHORT;
    return 'Q';
  }
  char got[3], want[3];
  memcpy(got, pkt + chkpos, (size_t)chklen);
  int t = chklen;
  if (chklen == 2 && bctused == 4) t = 4;
  int ok = putcheck(t, pkt + 1, chkpos - 1, want) == chklen && memcmp(got, want, (size_t)chklen) == 0;
  if (!ok && type == 'E' && chklen > 1) {
    // An error packet may come with a type-1 check whatever was agreed.
    int pos2 = chkpos + chklen - 1;
    char w1[3];
    putcheck(1, pkt + 1, pos2 - 1, w1);
    if (w1[0] == pkt[pos2]) {
      ok = 1;
      datalen += chklen - 1;
      chkpos = pos2;
    }
  }
  if (!ok) {
    r->reason = t == 1 ? PKT_CHK1 : t == 2 ? PKT_CHK2 : t == 3 ? PKT_CHK3 : PKT_CHKB;
    return 'Q';
  }
  pkt[chkpos] = 0;
  r->datalen = datalen;
  r->dataoff = 4 + ext;
  return type;
}

// ---- Reading ----

// The sequence number in the first n bytes of a packet when they hold a
// long packet's header whose check holds, else -1.
static int hdrseq(const char *pkt, int n) {
  const unsigned char *s = (const unsigned char *)pkt;
  if (n < 7 || s[1] != ' ') return -1;
  long sum = bytesum(pkt + 1, 5);
  if ((int)((sum + ((sum & 0xC0) >> 6)) & 0x3F) != unchar(s[6])) return -1;
  int seq = unchar(s[2]);
  return seq >= 0 && seq <= 63 ? seq : -1;
}

static const char *const crunchnote[] = {
  "", "<crunched:len>", "<crunched:hdr>", "<crunched:len>", "<crunched:seq>",
  "<echo:ignored>", "<overflow>", "<crunched:chk1>", "<crunched:chk2>",
  "<crunched:chk3>", "<crunched:chkb>", "<crunched:chkx>"
};

// X or Z typed while a request still waits for its answer (no file has
// begun, so there is nothing smaller to cancel) ends the request, as E
// does.
static int reqcancelled(void) {
  return interrupted && (cxseen || czseen) && !server &&
         (pstate == ST_IPKT || pstate == ST_RGEN || pstate == ST_SSOPKT || pstate == ST_GET);
}

// The packet reader with the transfer keys awake: a key typed while the
// peer is silent is acted on at once instead of after the timeout (never,
// while streaming). The time limit holds over the whole wait.
static int readwithkeys(char *buf, int size, int eolch) {
  const int start = (unsigned char)pktstart[1], turn = hshake ? hshakech : 0;
  int keyfd = xferintr && local && !quiet ? conkeyfd() : -1;
  if (keyfd < 0 || keyfd == ttyfd || pkt_readfn != ttinl)
    return pkt_readfn(buf, size - 1, rcvtimo, eolch, start, turn);
  const double end = rcvtimo > 0 ? gftimer() + rcvtimo : 0.0;
  for (;;) {
    int timo = rcvtimo;
    if (end > 0.0) {
      double left = end - gftimer();
      if (left <= 0.0) return -1;
      timo = (int)left + (left > (int)left ? 1 : 0);
    }
    ttkeyfd = keyfd;
    int n = ttinl(buf, size - 1, timo, eolch, start, turn);
    ttkeyfd = -1;
    if (n != -5) return n;
    if (chkint() < 0 || reqcancelled()) return -6;
  }
}

int rpack(void) {
  if (chkint() < 0 || reqcancelled()) return 'z';
  int k = getrbuf();
  if (k < 0) return -1;
  char *buf = r_pkt[k].bf_adr;
  int size = r_pkt[k].bf_len;
  buf[0] = 0;
  rsn = -1;
  rcvdatalen = -1;
  int eolch = hshake ? hshakech : eol;
  int n;
  if (ksbuf[0]) {
    n = (int)strnlen(ksbuf, sizeof ksbuf);
    if (n > size - 1) n = size - 1;
    memcpy(buf, ksbuf, (size_t)n);
    buf[n] = 0;
    int x = parchk(buf, (unsigned char)pktstart[1], n);
    if (x >= 0 && x != parity) {
      parity = x;
      parauto = 1;
    }
    ksbuf[0] = 0;
    if (parity) parbuf(buf, n, 's');
  } else {
    // Nothing is timed while streaming, except the receiver's wait for a
    // sender that may have gone.
    if (timint == 0 || streaming) rcvtimo = streaming && nakstate ? streamtimo : 0;
    // What the sender always prefixes cannot occur inside a packet: the
    // line reader may then end a damaged packet at once.
    ttpktcut = (prefixtab[(unsigned char)pktstart[1]] ? TT_CUT_START : 0) |
               (!hshake && prefixtab[eolch & 0xff] ? TT_CUT_EOL : 0);
    n = readwithkeys(buf, size, eolch);
    if (n == -6) {  // cancelled by a key during the wait
      freerbuf(k);
      return 'z';
    }
    // The line reader tells what parity the peer's packet came with; a 7-bit
    // line is then driven with that parity from here on, also when none was
    // set (that is what sensing is for).
    if (parity != 's' && lineparity && parity != lineparity) {
      parity = lineparity;
      parauto = 1;
    }
    if (ttnoise) {  // bytes that were no packet: one was lost
      ttnoise = 0;
      rttbroken = 1;
    }
    if (n < 0) {
      int begun = buf[0] != 0;
      rttbroken = 1;
      freerbuf(k);
      if (n == -2) {
        interrupted = 1;
        return -2;
      }
      if (n == -3) {
        fatalio = 1;
        return -3;
      }
      if (n < -3) return n;
      if (begun) {
        // A packet had begun: too long for the slot, a bad sequence number
        // or cut off. That is a damaged packet, not a timeout. A long
        // packet whose header check holds tells which one it was.
        rsn = hdrseq(buf, ttinlgot);
        logpkt('r', -1, "<crunched:len>", 0);
        if (havedisplay()) screen(SCR_PT, '%', pktnum, (char *)"Bad packet length");
        return 'Q';
      }
      if (nakstate && havedisplay()) screen(SCR_PT, 'T', winlo, (char *)"");
      debug(F101, "rpack timeout after seconds", "", rcvtimo);
      logpkt('r', -1, "<timeout>", 0);
      if (flow == FLO_XONX) ttoc(17);
      return 'T';
    }
    if (n > size - 1) n = size - 1;
  }
  rcvpktlen = n;
  linebytesin += n;
  filrcvbytes += n;
  rpackets++;

  pktparse r;
  int type = rpack_parse(buf, n, size, &r);
  if (r.reason != PKT_BADHDR && r.reason != PKT_BADLEN && !(r.reason == PKT_SHORT && r.seq < 0)) {
    int loglen = 4 + r.hdrext + (r.datalen > 0 ? r.datalen : 0) + bctl;
    if (loglen > n) loglen = n;
    logpkt('r', r.seq > 63 ? -1 : r.seq, buf, loglen);
  }
  if (r.reason != PKT_OK) {
    if (r.reason != PKT_ECHO) rttbroken = 1;
    freerbuf(k);
    // The sequence number of a damaged packet only when a header check
    // vouches for it (a long packet); an echo's as it stands.
    rsn = r.reason == PKT_ECHO || (r.hdrext && r.reason != PKT_BADHDR) ? r.seq : -1;
    if (rsn > 63) rsn = -1;
    logpkt(r.reason == PKT_ECHO ? '#' : 'r', -1, crunchnote[r.reason], 0);
    if (r.reason == PKT_ECHO) return 'e';
    const char *msg = nullptr;
    switch (r.reason) {
      case PKT_BADHDR: msg = "Bad packet header"; break;
      case PKT_BADLEN: case PKT_SHORT: msg = "Bad packet length"; break;
      case PKT_BADSEQ: msg = "Bad sequence number"; break;
      case PKT_CHK3: msg = "CRC error"; break;
      case PKT_CHK1: case PKT_CHK2: case PKT_CHKB: msg = "Checksum error"; break;
      case PKT_CHKX: msg = "(crunched)"; break;
    }
    if (msg && havedisplay()) screen(SCR_PT, '%', pktnum, (char *)msg);
    return 'Q';
  }
  if (type == 'N') rttbroken = 1;
  rsn = r.seq;
  rcvdatalen = r.datalen;
  rdatap = buf + r.dataoff;
  int old = rseqtbl[rsn];
  if (old >= 0 && old != k) {
    retrans++;
    logpkt('#', rsn, "<duplicate>", 0);
    int tries = r_pkt[old].pk_rtr;
    freerbuf(old);
    r_pkt[k].pk_rtr = tries + 1;
  }
  if (timint > 0) rtimrecv[rsn] = gtimer();
  r_pkt[k].pk_seq = rsn;
  r_pkt[k].pk_typ = type;
  r_pkt[k].pk_adr = rdatap;
  r_pkt[k].pk_len = rcvdatalen;
  rseqtbl[rsn] = k;
  if (havedisplay() && !(fxdstyle == XYFD_B && (type == 'D' || sndtyp == 'D')))
    screen(SCR_PT, (char)type, rsn, buf);
  return type;
}
