// Window slots and packet input: the send and receive slot pools carved
// from one big buffer, the sequence maps, acknowledgements, NAKs, resends,
// and input(), which turns the packets from the line into the events of
// the protocol state machine.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/hooks.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/packet.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/sinit.h"
#include "protocol/timeout.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

pktinfo s_pkt[MAXWS], r_pkt[MAXWS];
int usrcancel = 0;  // the user cancelled the transfer (or the peer sent an error)
int sseqtbl[64], rseqtbl[64];
int sinuse[MAXWS], rinuse[MAXWS];
int sbufnum = 0, rbufnum = 0;
int sacked[64];
char *bigsbuf = nullptr, *bigrbuf = nullptr;
int bigsbsiz = 0, bigrbsiz = 0;
char *srvcmd = nullptr;
int srvcmdlen = 0;

static char *bigbuf = nullptr;

static inline int havedisplay(void) { return local && !backgrd && fxdstyle != XYFD_N; }

int userretries(void) {
  const xfersave *b = xferbaseline();
  return b->valid ? b->retrylimit : retrylimit;
}

// The new buffers are made before the old ones go: when they cannot be
// made, the old ones stay in use.
int inibufs(int ssize, int rsize) {
  if (ssize < 80 || rsize < 80) return -1;
  if (!srvcmd || srvcmdlen < rsize + 100) {
    char *p = (char *)realloc(srvcmd, (size_t)rsize + 100);
    if (!p) return -1;
    srvcmd = p;
    srvcmdlen = rsize + 100;
    srvcmd[0] = 0;
  }
  long size = (long)ssize + rsize + 40;
  char *nb;
  while (!(nb = (char *)malloc((size_t)size))) {
    size = size * 2 / 3;
    if (size < 200) return -1;
  }
  free(bigbuf);
  bigbuf = nb;
  for (int i = 0; i < MAXWS; i++) s_pkt[i].pk_adr = r_pkt[i].pk_adr = nullptr;
  long s = ((long)ssize * 20 / ((long)ssize + rsize)) * (size / 20);
  bigsbuf = bigbuf;
  bigsbsiz = (int)(s - 5);
  bigrbuf = bigbuf + s;
  bigrbsiz = (int)(size - s - 5);
  data = nullptr;
  datasize = 0;
  return 0;
}

int makebuf(int n, int size, char *buf, pktinfo *xx) {
  if (n < 1 || n > MAXWS) return -1;
  if (!buf || size < 10 * n) return -2;
  int each = size / n;
  for (int i = 0; i < n; i++) {
    xx[i].bf_adr = buf + (long)i * each;
    xx[i].bf_len = each;
    xx[i].bf_adr[0] = 0;
    xx[i].pk_adr = nullptr;
    xx[i].pk_len = 0;
    xx[i].pk_typ = ' ';
    xx[i].pk_seq = -1;
    xx[i].pk_rtr = 0;
  }
  for (int i = n; i < MAXWS; i++) {
    xx[i].bf_adr = nullptr;
    xx[i].bf_len = 0;
    xx[i].pk_adr = nullptr;
    xx[i].pk_typ = ' ';
    xx[i].pk_seq = -1;
    xx[i].pk_rtr = 0;
  }
  return each;
}

int mksbuf(int n) {
  int x = makebuf(n, bigsbsiz, bigsbuf, s_pkt);
  if (x < 0) return x;
  for (int i = 0; i < 64; i++) sseqtbl[i] = -1, sacked[i] = 0;
  for (int i = 0; i < MAXWS; i++) sinuse[i] = 0;
  sbufnum = n;
  wslotcur = 0;
  return x;
}

int mkrbuf(int n) {
  int x = makebuf(n, bigrbsiz, bigrbuf, r_pkt);
  if (x < 0) return x;
  for (int i = 0; i < 64; i++) rseqtbl[i] = -1;
  for (int i = 0; i < MAXWS; i++) rinuse[i] = 0;
  rbufnum = n;
  wslotcur = 0;
  return x;
}

int window(int n) {
  if (n < 1 || n > MAXWS) return -1;
  if (mksbuf(n) < 0 || mkrbuf(n) < 0) return -1;
  wslots = n;
  return 0;
}

int getsbuf(int n) {
  if (n < 0 || n > 63) return -4;
  if (sbufnum <= 0 && streaming) {
    // Nothing is sent again while streaming: the oldest packet's slot
    // (or the one that held this sequence number before) is reused.
    if (sseqtbl[n] >= 0) freesbuf(n);
    for (int back = 1; sbufnum <= 0 && back < 64; back++) {
      int m = (n - back + 64) & 63;
      if (sseqtbl[m] >= 0) freesbuf(m);
    }
  }
  if (sbufnum == 0) return -1;
  if (sbufnum < 0) return -2;
  for (int i = 0; i < wslots && i < MAXWS; i++) {
    if (sinuse[i]) continue;
    if (!s_pkt[i].bf_adr) return -3;
    sinuse[i] = 1;
    sbufnum--;
    s_pkt[i].bf_adr[0] = 0;
    s_pkt[i].pk_seq = n;
    s_pkt[i].pk_typ = ' ';
    s_pkt[i].pk_len = 0;
    s_pkt[i].pk_rtr = 0;
    s_pkt[i].pk_adr = nullptr;
    sseqtbl[n] = i;
    sacked[n] = 0;
    data = s_pkt[i].bf_adr + 7;
    datasize = s_pkt[i].bf_len - 7;
    if (what == W_SEND || server) {
      wslotcur++;
      if (wslotcur > wslotsused) wslotsused = wslotcur;
    }
    return n;
  }
  sbufnum = 0;
  return -3;
}

int getrbuf(void) {
  if (rbufnum == 0) return -1;
  if (rbufnum < 0) return -2;
  for (int i = 0; i < wslots && i < MAXWS; i++) {
    if (rinuse[i]) continue;
    if (!r_pkt[i].bf_adr) return -3;
    rinuse[i] = 1;
    rbufnum--;
    r_pkt[i].bf_adr[0] = 0;
    r_pkt[i].pk_seq = -1;
    r_pkt[i].pk_typ = ' ';
    r_pkt[i].pk_len = 0;
    r_pkt[i].pk_rtr = 0;
    r_pkt[i].pk_adr = nullptr;
    if (what == W_RECV) {
      wslotcur++;
      if (wslotcur > wslotsused) wslotsused = wslotcur;
    }
    return i;
  }
  rbufnum = 0;
  return -3;
}

int freesbuf(int n) {
  if (n < 0 || n > 63) return -1;
  int i = sseqtbl[n];
  if (i < 0 || i >= MAXWS) return -1;
  sseqtbl[n] = -1;
  if (sinuse[i]) {
    sinuse[i] = 0;
    sbufnum++;
    if ((what == W_SEND || server) && wslotcur > 0) wslotcur--;
  }
  s_pkt[i].pk_seq = -1;
  s_pkt[i].pk_typ = ' ';
  s_pkt[i].pk_len = 0;
  s_pkt[i].pk_rtr = 0;
  s_pkt[i].pk_adr = nullptr;
  if (s_pkt[i].bf_adr) s_pkt[i].bf_adr[0] = 0;
  return sbufnum;
}

int freerbuf(int i) {
  if (i < 0 || i >= MAXWS) return -1;
  int n = r_pkt[i].pk_seq;
  if (n >= 0 && n < 64 && rseqtbl[n] == i) rseqtbl[n] = -1;
  if (rinuse[i]) {
    rinuse[i] = 0;
    rbufnum++;
    if (what == W_RECV && wslotcur > 0) wslotcur--;
  }
  r_pkt[i].pk_seq = -1;
  r_pkt[i].pk_typ = ' ';
  r_pkt[i].pk_len = 0;
  r_pkt[i].pk_rtr = 0;
  if (r_pkt[i].bf_adr) r_pkt[i].bf_adr[0] = 0;
  return rbufnum;
}

void freerpkt(int n) {
  if (n < 0 || n > 63) return;
  if (rseqtbl[n] >= 0) freerbuf(rseqtbl[n]);
}

int chkwin(int n, int lo, int size) {
  if (n < 0 || n > 63 || lo < 0 || lo > 63) return -2;
  if (size < 1) size = 1;
  if (((n - lo + 64) & 63) < size) return 0;
  int back = (lo - n + 64) & 63;
  if (back > 0 && back <= size) return 1;
  return -1;
}

int nxtpkt(void) {
  int n = (pktnum + 1) & 63;
  if (!streaming) {
    if (chkwin(n, winlo, wslots)) return -2;
    if (getsbuf(n) < 0) return -1;
  } else if (sseqtbl[n] < 0) {
    getsbuf(n);  // while streaming the oldest slots are already free
  }
  pktnum = n;
  return 0;
}

// ---- Acknowledgements, NAKs and resends ----

int ackns(int n, char *s) {
  if (n < 0 || n > 63) return -1;
  if (!s) s = (char *)"";
  int len = (int)strlen(s);
  int k = rseqtbl[n];
  freesbuf(n);
  if (getsbuf(n) < 0) {
    debug(F101, "ackns no send slot", "", n);
    return -1;
  }
  int x = spack('Y', n, len, s);
  if (n == winlo) {
    if (k >= 0) freerbuf(k);
    freesbuf(n);
    winlo = (winlo + 1) & 63;
  }
  return x;
}

int ackn(int n) { return ackns(n, (char *)""); }
int ack1(char *s) { return ackns(winlo, s); }
int ack(void) { return ackns(winlo, (char *)""); }

int fastack(void) {
  spackskip = 1;
  int x = ackns(winlo, (char *)"");
  spackskip = 0;
  return x;
}

// A packet outside the window's slots (an acknowledgement sent again) is
// built here, so that no slot of the window is disturbed.
static char scratch[256];

static int spackscratch(char type, int n, const char *s) {
  char *sv = data;
  int svsize = datasize;
  data = scratch + 7;
  datasize = (int)sizeof scratch - 7;
  int len = (int)strlen(s);
  if (len > datasize - 8) len = datasize - 8;
  int x = spack(type, n, len, (char *)s);
  data = sv;
  datasize = svsize;
  return x;
}

int nack(int n) {
  if (n < 0 || n > 63) return 0;
  if (sseqtbl[n] < 0 && getsbuf(n) < 0) return 0;
  int i = sseqtbl[n];
  if (s_pkt[i].pk_rtr++ > retrylimit) return -1;
  data = s_pkt[i].bf_adr + 7;
  datasize = s_pkt[i].bf_len - 7;
  return spack('N', n, 0, (char *)"");
}

int resend(int n) {
  if (n < 0 || n > 63) return 0;
  int x = chkwin(n, winlo, wslots);
  int i = sseqtbl[n];
  if (x == 0 && i >= 0) {
    if (s_pkt[i].pk_rtr++ > retrylimit) {
      xitsta |= what;
      return -1;
    }
    if (s_pkt[i].pk_typ == ' ' || !s_pkt[i].pk_adr) {
      if (nakstate) {
        data = s_pkt[i].bf_adr + 7;
        datasize = s_pkt[i].bf_len - 7;
        spack('N', n, 0, (char *)"");
      }
    } else {
      if (timint > 0) rtimsend[n] = gtimer();
      pkt_writefn(s_pkt[i].pk_adr, s_pkt[i].pk_len);
      logpkt('S', n, s_pkt[i].pk_adr, s_pkt[i].pk_len > 1 ? s_pkt[i].pk_len - 1 : s_pkt[i].pk_len);
    }
    retrans++;
    if (havedisplay()) screen(SCR_PT, '%', pktnum, (char *)"(resend)");
    return s_pkt[i].pk_rtr;
  }
  if (x == 0 && nakstate) return nack(n) < 0 ? -1 : 1;
  if (!nakstate || x != 1) {
    debug(F101, "RESEND PKT NOT IN WINDOW", "", n);
    return 0;
  }
  // A packet of the previous window came again: acknowledge it again.
  if (n == 0 && spackets < 63 && myrpar[0]) {
    int sv1 = bctused, sv2 = bctl;
    bctused = bctl = 1;
    spackscratch('Y', 0, myrpar);
    bctused = sv1;
    bctl = sv2;
    logpkt('#', n, "<reconstructed>", 0);
  } else {
    spackscratch('Y', n, "");
  }
  retrans++;
  if (havedisplay()) screen(SCR_PT, '%', pktnum, (char *)"Retransmission");
  return 0;
}

// ---- Buffer dumps for the debug log ----

static int dumpslots(const char *title, pktinfo *t, int *inuse, int nfree) {
  if (!deblog) return 0;
  char line[256];
  debug(F100, title, "", 0);
  debug(F100, "buffer inuse address length data type seq flag retries", "", 0);
  for (int i = 0; i < wslots && i < MAXWS; i++) {
    snprintf(line, sizeof line, "%4d%6d%10lu%5d%6d%4c%5d%6d\n", i, inuse[i],
             (unsigned long)(t[i].bf_adr - (t == s_pkt ? bigsbuf : bigrbuf)), t[i].bf_len,
             t[i].pk_len, t[i].pk_typ ? t[i].pk_typ : ' ', t[i].pk_seq, t[i].pk_rtr);
    debug(F100, line, "", 0);
    if (!t[i].pk_adr) snprintf(line, sizeof line, "[(null pointer)]\n");
    else if (!*t[i].pk_adr) snprintf(line, sizeof line, "[(empty string)]\n");
    else {
      int len = (int)strnlen(t[i].pk_adr, 73);
      snprintf(line, sizeof line, "[%.72s%s]\n", t[i].pk_adr, len > 72 ? "..." : "");
    }
    debug(F100, line, "", 0);
  }
  snprintf(line, sizeof line, "free: %d, winlo: %d\n", nfree, winlo);
  debug(F100, line, "", 0);
  return 0;
}

int dumpsbuf(void) { return dumpslots("SEND BUFFERS:", s_pkt, sinuse, sbufnum); }
int dumprbuf(void) { return dumpslots("RECEIVE BUFFERS:", r_pkt, rinuse, rbufnum); }

// ---- input ----

static void shrinkto(int k) {
  if (k < 0 || s_pkt[k].pk_typ != 'D') return;
  int x = (s_pkt[k].pk_len + 8) / 2;
  spsiz = x < 20 ? 20 : x;
}

// Send-length tuning after an acknowledged D packet in slot k.
static void tunelen(int k) {
  if (spsiz > bestlen) bestlen = spsiz;
  if (s_pkt[k].pk_rtr == 0 && s_pkt[k].pk_len + 8 > bestlen) bestlen = s_pkt[k].pk_len + 8;
  if (bestlen > spmax) bestlen = spmax;
  if (slowstart && maxsend <= spmax && rpackets <= 10 && pkterrs == 0) {
    spsiz *= 2;
  } else if (spackets > 5 && spsiz < bestlen - 8) {
    spsiz += (bestlen - spsiz) / 3;
  } else if (wslots + 1 > 0 && spackets % (wslots + 1) == 0 && spackets > 6 &&
             bestlen < spmax - 8 && spsiz < spmax) {
    spsiz += (spmax - bestlen) / 3;
  }
  if (spsiz > spmax) spsiz = spmax;
}

static int letterinput = 0;  // the last event was a start or command letter

static int inputend(int x) {
  // Stale input is flushed, except after the acknowledgement of our end of
  // transaction: what follows it in the same read is the peer's next
  // request (a client that goes on at once), which must not be lost. A
  // letter is no packet: what waits then came before anything was read
  // (a client's request that arrived while this side was still busy
  // getting ready), and it is the first thing to answer.
  if (wslots == 1 && !streaming && !letterinput && !(x == 'Y' && pstate == ST_SSEOT)) pkt_flushfn();
  letterinput = 0;
  if (x == 'E') xitsta |= what ? what : 1;
  lastrtype = x;
  return x;
}

static int failerr(const char *msg) {
  errpkt(msg);
  return 'E';
}

// The first sequence from winlo (up to and including last) without a
// stored packet that has not been NAKed yet, or -1.
static int firstgap(int last) {
  for (int i = 0; i < wslots; i++) {
    int n = (winlo + i) & 63;
    if (rseqtbl[n] < 0 && (sseqtbl[n] < 0 || s_pkt[sseqtbl[n]].pk_rtr == 0)) return n;
    if (n == last) break;
  }
  return -1;
}

// The line is gone: the transfer ends at once, and in the background the
// user still learns why.
static int linelost(void) {
  lostreason();
  return 'q';
}

static int readfail(int x, int receiving) {
  if (x == 'z') {
    usrcancel = 1;
    return failerr("User cancelled.");
  }
  if (x < -1) {
    if (havedisplay())
      screen(SCR_PT, 'q', 0, (char *)(x == -2 ? "FAILED - Interrupted" : "FAILED - Connection lost"));
    if (x == -2) return 'q';
    protocolhooks.connlogend();
    return linelost();
  }
  if (receiving) {
    dumpsbuf();
    dumprbuf();
    return failerr("Receive window full.");
  }
  return failerr("Receive window full");
}

// What every round of input looks at first: a broken connection, and a
// start letter left for the state machine. 0 when neither.
static int inputfirst(void) {
  // The line's own test needs no count of what waits (a system call for
  // every packet); a replaced one (tests) is asked as it is.
  if ((pkt_chkfn == ttchk ? ttchkok() : pkt_chkfn()) < 0) {
    debug(F100, "input CONNECTION BROKEN", "", 0);
    fatalio = 1;
    return linelost();
  }
  if (sstate) {
    int x = (unsigned char)sstate;
    sstate = 0;
    pkterrs = 0;
    letterinput = 1;
    return x;
  }
  return 0;
}

int silentto = 0;

// A timeout with nothing at all heard since the last one: a peer that
// has gone quiet this long is gone, as long as one packet's retries would
// have taken without a window (the retry limit as set, whatever the window
// raised it to). The server waiting for a command is only idle.
static int silentlimit(void) {
  if (pstate == ST_SERVE) return 0;
  return ++silentto > userretries() + 1;
}

static int input_send(void) {
  for (;;) {
    if (int x = inputfirst()) return x;
    if (streaming && sndtyp == 'D') {
      // Nothing waits for acknowledgements: the event is a Y for winlo
      // unless something worth a packet has arrived. A line that has
      // taken nothing for as long as the retry limit's timeouts leads
      // nowhere.
      if (chkint() < 0) return readfail('z', 0);
      if (stallsince && streamtimo > 0 && monosecs() - stallsince > (long)userretries() * streamtimo)
        return failerr("Too many retries");
      if (pkt_chkfn() <= bctl + 4) {
        freesbuf(winlo);
        rsn = winlo;
        rcvdatalen = 0;
        rdatap = (char *)"";
        return 'Y';
      }
    }
    if (wslots > 1 && sacked[winlo]) {
      int old = winlo;
      sacked[winlo] = 0;
      freesbuf(old);
      winlo = (winlo + 1) & 63;
      rsn = old;
      rcvdatalen = 0;
      rdatap = (char *)"";
      return 'Y';
    }
    // Nothing the sender reads is kept past this call.
    for (int i = 0; i < MAXWS; i++)
      if (rinuse[i]) freerbuf(i);
    int type = rpack();
    if (type == 'e') continue;
    if (type != 'T') silentto = 0;
    if (type == 'z' || type < 0) return readfail(type, 0);
    if (streaming && (type == 'Q' || type == 'T')) {
      crunched++;
      return failerr("Transmission error on reliable link.");
    }
    if (type == 'E') return 'E';
    if (type == 'Q' || type == 'T') {
      pkterrs++;
      if (type == 'Q') crunched++;
      else timeouts++;
      if ((type == 'T' && silentlimit()) || resend(winlo) < 0) return failerr("Too many retries");
      if (type == 'T') shrinkto(sseqtbl[winlo]);
      continue;
    }
    int x = chkwin(rsn, winlo, wslots);
    if (type == 'Y') {
      if (x == 0) {
        if (spackets <= 3) pkterrs = 0;
        sacked[rsn] = 1;
        int k = sseqtbl[rsn];
        if (k >= 0 && s_pkt[k].pk_typ == 'D') tunelen(k);
        if (dyntimo && timint > 0) rtt(0, rsn);
        freerpkt(rsn);
        freesbuf(rsn);
        if (rsn == winlo) {
          sacked[winlo] = 0;
          winlo = (winlo + 1) & 63;
          return 'Y';
        }
        continue;
      }
      if (x == 1 && wslots == 1) {
        pkterrs++;
        if (resend(winlo) < 0) return failerr("Too many retries");
      }
      continue;
    }
    if (type == 'N') {
      pkterrs++;
      if (streaming) return failerr("NAK received on reliable link.");
      for (int again = 0; again < 2; again++) {
        if (x == 0) {
          shrinkto(sseqtbl[rsn]);
          int k = sseqtbl[rsn];
          int which = (k >= 0 && s_pkt[k].pk_adr && s_pkt[k].pk_typ != ' ') ? rsn : winlo;
          if (resend(which) < 0) return failerr("Too many retries");
          break;
        }
        if (rsn == ((pktnum + 1) & 63) && again == 0) {
          if (wslots > 1) {
            if (resend(winlo) < 0) return failerr("Too many retries");
            break;
          }
          rsn = (rsn + 63) & 63;
          if (rsn == 0 && (sndtyp == 'S' || sndtyp == 'I')) {
            if (resend(0) < 0) return failerr("Too many retries");
            break;
          }
          x = chkwin(rsn, winlo, wslots);
          continue;
        }
        if (x == 1) break;
        // With windows the receiver's window runs ahead of ours when our
        // acknowledgements were lost: it may NAK a packet we cannot send
        // yet. Sending the oldest again gets it acknowledged again and
        // the windows back in step; its retry count bounds this.
        if (wslots > 1) {
          if (resend(winlo) < 0) return failerr("Too many retries");
          break;
        }
        return failerr("NAK out of window");
      }
      continue;
    }
    if (rsn == winlo) return type;
  }
}

// Type of the packet stored for sequence n.
static int lasttype(int n) {
  int k = (n >= 0 && n < 64) ? rseqtbl[n] : -1;
  return k >= 0 ? r_pkt[k].pk_typ : 0;
}

static int input_recv(void) {
  for (;;) {
    if (int x = inputfirst()) return x;
    if (wslots > 1 && rseqtbl[winlo] >= 0) {
      int k = rseqtbl[winlo];
      rsn = winlo;
      rdatap = r_pkt[k].pk_adr;
      rcvdatalen = r_pkt[k].pk_len;
      return r_pkt[k].pk_typ;
    }
    int type = rpack();
    if (type == 'e') continue;
    if (type != 'T') silentto = 0;
    if (type == 'z' || type < 0) return readfail(type, 1);
    // A well-formed packet whose type is no event of the state machine
    // (blank, above 127) or reads as a damaged packet or a timeout (Q, T)
    // is never delivered: its slot goes back at once, or the window fills
    // with packets nobody will take.
    if (rsn >= 0 && rseqtbl[rsn] >= 0 && r_pkt[rseqtbl[rsn]].pk_typ == type &&
        (type == ' ' || type > 127 || type == 'Q' || type == 'T')) {
      freerpkt(rsn);
      if (type == ' ' || type > 127) continue;
    }
    if (streaming && type == 'T') {
      // A reliable link loses nothing: a sender that stops for a while
      // is waited for, not asked for anything.
      timeouts++;
      if (silentlimit()) return failerr("Too many retries.");
      continue;
    }
    if (streaming && type == 'Q') {
      crunched++;
      return failerr("Transmission error on reliable link.");
    }
    if (type == 'E') return 'E';
    if (type == 'Q') {
      // A damaged packet says the line is noisy, not slow: the timeout
      // stays (only a timeout raises it). When its header was whole (rsn
      // set), that packet is the one to send again, also when it had been
      // NAKed before (this was its resend); else the first gap not NAKed
      // yet.
      crunched++;
      pkterrs++;
      int n = -1;
      if (rsn >= 0 && chkwin(rsn, winlo, wslots) == 0 && rseqtbl[rsn] < 0) n = rsn;
      if (n < 0) n = firstgap((winlo + wslots - 1) & 63);
      if (nack(n < 0 ? winlo : n) < 0) return failerr("Too many retries.");
      continue;
    }
    if (type == 'T') {
      if (server && srvidle > 0) {
        srvidleto = 1;
        return 'q';
      }
      rcvtimo++;
      timeouts++;
      int w = pkt_chkfn();
      if (w > 0) {
        silentto = 0;
        continue;
      }
      if (w < 0) {
        protocolhooks.connlogend();
        fatalio = 1;
        return linelost();
      }
      if (silentlimit() || nack(winlo) < 0) return failerr("Too many retries.");
      continue;
    }
    if (rsn == winlo) {
      if (dyntimo && timint > 0) rtt(1, rsn);
      return type;
    }
    if (rseqtbl[rsn] < 0) return failerr("Sliding windows protocol error.");
    // While streaming no data packet is ever sent twice: one out of
    // sequence, even one that looks like a repeat of an earlier one, means
    // a gap. (A send-init sent again before streaming began is only a
    // repeat, and is dropped below.)
    if (streaming && lasttype(rsn) == 'D') return failerr("Sequence error on reliable link.");
    int x = chkwin(rsn, winlo, wslots);
    if (x == 1) {
      if (!streaming) resend(rsn);
      freerpkt(rsn);
      continue;
    }
    if (x != 0) {
      freerpkt(rsn);
      continue;
    }
    if (streaming) return failerr("Sequence error on reliable link.");
    if (rbufnum <= 0) {
      if (nack(winlo) < 0) return failerr("Too many retries.");
      continue;
    }
    int n = firstgap(rsn);
    if (n >= 0 && n != rsn && nack(n) < 0) return failerr("Too many retries.");
  }
}

int input(void) {
  return inputend(nakstate ? input_recv() : input_send());
}
