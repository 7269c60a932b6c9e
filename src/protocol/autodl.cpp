// Autodownload detection: the packet-start detector, the ZMODEM start
// matcher and the detector that INPUT and CONNECT feed.
#include "protocol/autodl.h"
#include "protocol/engine_int.h"
#include "protocol/packet.h"
#include <cstring>

enum { KSMAX = 94 };  // the most characters a collected packet may hold

char ksbuf[96];
int ksactive = 0;
int autodl = 1;
int inautodl = 0;
int termdebug = 0;
static char kscoll[KSMAX + 2];  // the packet being collected
static int ksn = -1;            // characters in kscoll, -1 not collecting

int chkspkt(const char *buf) {
  if (!buf) return 0;
  int n = (int)strlen(buf);
  if (n <= 4) return 0;
  if ((buf[0] & 0x7F) != (pktstart[1] & 0x7F)) return 0;
  if (buf[2] != ' ') return 0;  // sequence 0
  if (buf[3] != 'S' && buf[3] != 'I') return 0;
  int len = (unsigned char)buf[1] - 32;
  // LEN counts SEQ, TYPE, the data and the check: at least three.
  if (len < 3 || n < len + 2) return 0;
  if ((unsigned char)buf[len + 1] != tochar(chk1(buf + 1, len))) return 0;
  return buf[3] == 'S' ? 1 : 2;
}

int kstart(int c) {
  c &= 0x7F;
  if (c == '\n' && (what == W_COMMAND || what == W_INIT || what == W_NOTHING) && eol == '\r')
    c = '\r';
  if (c == (pktstart[1] & 0x7F)) {
    if (what == W_COMMAND) ksactive = 1;
    ksn = 0;
    kscoll[ksn++] = (char)c;
    kscoll[ksn] = '\0';
    return 0;
  }
  if (c == (eol & 0x7F)) {
    ksactive = 0;
    if (ksn < 0) return 0;
    int r = 0;
    if (ksn < KSMAX) {
      kscoll[ksn++] = (char)c;
      kscoll[ksn] = '\0';
      r = chkspkt(kscoll);
      if (r) memcpy(ksbuf, kscoll, (size_t)ksn + 1);
    }
    ksn = -1;
    return r == 1 ? 1 : r == 2 ? -1 : 0;
  }
  if (ksn >= 0) {
    if (c < 32) ksactive = 0;
    if (ksn + 1 > KSMAX) {  // too long for a packet of these kinds
      ksn = -1;
      ksactive = 0;
      return 0;
    }
    kscoll[ksn++] = (char)c;
    kscoll[ksn] = '\0';
  }
  return 0;
}

int kpktbegin(int k) {
  if (g_protocol < 0) g_protocol = protocol;
  protocol = 0;
  justone = (k == -1);
  sstate = (k == -1) ? 'x' : 'v';
  return sstate;
}

int zstart(int c) {
  static const unsigned char seq[4] = {24, 'B', '0', '0'};
  static int zpos = 0;
  if (inserver || c == 0) return 0;
  c &= 0xFF;
  if (c == seq[zpos]) {
    if (++zpos == 4) {
      zpos = 0;
      return 6;
    }
    return 0;
  }
  zpos = c == seq[0] ? 1 : 0;
  return 0;
}
