// Fuzz target: arbitrary data encoded packet by packet at settings chosen
// by the first bytes (prefixing level, repeat counts, 8th-bit prefix,
// locking shifts, text or binary, packet length) and decoded again; what
// comes back must be what went in, and no field may outgrow its room.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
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

static std::string src;
static size_t pos;
static int srcfn(void) { return pos < src.size() ? (unsigned char)src[pos++] : -1; }
static std::vector<char> out(1 << 21);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  static bool init = false;
  if (!init) {
    inibufs(290000, 290000);
    window(1);
    init = true;
  }
  if (n < 3 || n > 200000) return 0;
  int a = d[0], b = d[1], c = d[2];
  d += 3;
  n -= 3;
  setprefix(a & 3);
  rptflg = (a >> 2) & 1;
  ebqflg = (a >> 3) & 1;
  lscapu = ebqflg && ((a >> 4) & 1);
  binary = (a >> 5) & 1;
  feol = 10;
  myctlq = ctlq = '#';
  ebq = '&';
  rptq = myrptq = '~';
  lpcapu = (b & 1);
  spsiz = lpcapu ? 95 + (b >> 1) * 30 : 20 + (b >> 1) % 75;
  bctused = bctl = 1 + c % 3;
  calibrate = 0;
  parity = 0;
  src.assign((const char *)d, n);
  if (!binary)  // a bare CR does not survive text mode by design
    src.erase(std::remove(src.begin(), src.end(), '\r'), src.end());
  pos = 0;
  freesbuf(0);
  getsbuf(0);
  funcstr = 1;
  funcptr = srcfn;
  pktfirst = 1;
  lsshifted = 0;
  std::vector<std::string> pk;
  for (int guard = 0; guard < 1000000; guard++) {
    int k = (c & 8) ? bgetpkt(0) : getpkt(0, 0);
    if (k <= 0) break;
    if (k > maxdata() + 16) abort();
    pk.emplace_back(data, (size_t)k);
  }
  funcstr = 0;
  funcptr = nullptr;
  memptrout = out.data();
  memptrend = out.data() + out.size() - 1;
  lsshifted = lsquote = 0;
  for (auto &p : pk) {
    std::vector<char> buf(p.begin(), p.end());
    buf.push_back(0);
    rcvdatalen = (int)p.size();
    decode(buf.data(), putmem, 0);
  }
  std::string back(out.data(), (size_t)(memptrout - out.data()));
  memptrout = memptrend = nullptr;
  if (back != src) abort();
  return 0;
}
