// A scripted line for the packet-engine tests: packets queued for rpack to
// read, and every write kept, one entry per ttol call.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "interp/interp.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/sinit.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

namespace pkttest {

inline std::deque<std::string> inq;     // what the line will deliver, a packet a read
inline std::vector<std::string> outq;   // what was written, one entry a write
inline int waiting = 0;                 // what pkt_chkfn reports

inline int fakeread(char *dest, int max, int, int, int, int) {
  if (inq.empty()) return -1;  // timeout
  std::string p = inq.front();
  inq.pop_front();
  if (p == "<timeout>") return -1;
  if (p.rfind("<partial>", 0) == 0) {  // a packet begun, then the reader gave up
    std::string part = p.substr(9);
    memcpy(dest, part.data(), part.size());
    dest[part.size()] = 0;
    return -1;
  }
  if (p == "<cancel>") return -2;
  if (p == "<fail>") return -3;
  int n = (int)p.size() < max - 1 ? (int)p.size() : max - 1;
  memcpy(dest, p.data(), (size_t)n);
  dest[n] = 0;
  return n;
}
inline int fakewrite(const char *s, int n) {
  outq.emplace_back(s, (size_t)n);
  return n;
}
inline int fakechk(void) { return waiting; }
inline int fakeflush(void) { return 0; }

// Builds a packet the way the peer would (with our own spack), and takes it
// back off the output queue.
inline std::string mkpkt(char type, int seq, const std::string &d) {
  size_t before = outq.size();
  int svs = spackets;
  char buf[10000];
  char *sv = data;
  int svsize = datasize;
  data = buf + 7;
  datasize = (int)sizeof buf - 7;
  memcpy(data, d.data(), d.size());
  int st = sndtyp, ms = maxsend, slot = sseqtbl[seq & 63];
  sseqtbl[seq & 63] = -1;  // the peer's packet is no slot of ours
  spack(type, seq, (int)d.size(), data);
  sseqtbl[seq & 63] = slot;
  sndtyp = st;
  maxsend = ms;
  data = sv;
  datasize = svsize;
  spackets = svs;
  std::string p = outq.back();
  outq.resize(before);
  // The end-of-packet character is not part of what ttinl returns.
  while (!p.empty() && (p.back() == '\r' || p.back() == '\0' || p.back() == '\n')) p.pop_back();
  return p;
}

// Packet type and sequence of a written packet.
inline char wtype(const std::string &p) { return p.size() > 3 ? p[3] : 0; }
inline int wseq(const std::string &p) { return p.size() > 2 ? (unsigned char)p[2] - 32 : -1; }

class PacketEnv : public ::testing::Test {
 protected:
  // The activity is put back when the test ends, whatever its own TearDown
  // does, so that tests after it see the program's value.
  struct KeepWhat {
    int v = what;
    ~KeepWhat() { what = v; }
  } keepwhat;
  void SetUp() override {
    static bool bufs = false;
    if (!bufs) {
      ASSERT_EQ(inibufs(290000, 290000), 0);
      bufs = true;
    }
    pkt_readfn = fakeread;
    pkt_writefn = fakewrite;
    pkt_chkfn = fakechk;
    pkt_flushfn = fakeflush;
    inq.clear();
    outq.clear();
    waiting = 0;
    local = 0;
    parity = 0;
    npad = 0;
    pktpause = 0;
    bctused = bctl = 1;
    sndtyp = 0;
    nakstate = 0;
    streaming = 0;
    timint = 0;
    spackskip = 0;
    pktnum = winlo = 0;
    spackets = rpackets = retrans = crunched = timeouts = pkterrs = 0;
    retrylimit = 10;
    sstate = 0;
    what = W_SEND;
    server = 0;
    xitsta = 0;
    seol = eol = 13;
    pktstart[0] = pktstart[1] = 1;
    rptflg = 0;
    ebqflg = 0;
    lscapu = 0;
    myctlq = ctlq = '#';
    spsiz = 90;
    spmax = 90;
    slowstart = 0;
    lpcapu = 0;
    dyntimo = 0;
    ASSERT_EQ(window(1), 0);
  }
};

// For the encoding and decoding tests: a send buffer, the usual prefix
// characters, and the user's transfer settings put back afterwards.
class CodecEnv : public PacketEnv {
 protected:
  xfersave sv{};
  int svbinary = 0, svfeol = 10, svlevel = 0, svcrc = 0;
  void SetUp() override {
    PacketEnv::SetUp();
    xfer_save(&sv);
    svbinary = binary;
    svfeol = feol;
    svlevel = prefixlevel;
    svcrc = crcflg;
    ASSERT_GE(getsbuf(0), 0);
    feol = 10;
    rptq = myrptq = '~';
    ebq = '&';
    lsshifted = lsquote = 0;
    calibrate = 0;
  }
  void TearDown() override {
    freesbuf(0);
    binary = svbinary;
    feol = svfeol;
    crcflg = svcrc;
    setprefix(svlevel);
    xfer_restore(&sv);
  }
};

}  // namespace pkttest
