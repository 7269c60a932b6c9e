// Fuzz target: arbitrary bytes from the line through the packet reader
// (rpack_parse directly, and rpack with a line that returns them) and the
// send-init parser. The first byte chooses the block-check type and the
// state; the rest is the packet.
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

static const uint8_t *fz_data;
static size_t fz_size;
static int fz_read(char *dest, int max, int, int, int, int) {
  int n = (int)fz_size < max - 1 ? (int)fz_size : max - 1;
  memcpy(dest, fz_data, (size_t)n);
  dest[n] = 0;
  return n;
}
static int fz_write(const char *, int n) { return n; }
static int fz_chk(void) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  static bool init = false;
  if (!init) {
    inibufs(290000, 290000);
    pkt_readfn = fz_read;
    pkt_writefn = fz_write;
    pkt_chkfn = fz_chk;
    local = 0;
    init = true;
  }
  if (n < 1) return 0;
  int mode = d[0];
  d++;
  n--;
  bctused = (mode & 3) + 1;
  bctl = bctused == 4 ? 2 : bctused;
  nakstate = (mode >> 2) & 1;
  sndtyp = (mode & 8) ? 'Y' : 0;
  // The parser on a buffer exactly as large as the bytes: any read or
  // write outside it is caught.
  std::vector<char> buf(d, d + n);
  pktparse r;
  if (n > 0) {
    int t = rpack_parse(buf.data(), (int)n, (int)n, &r);
    if (t != 'Q' && t != 'e') {
      if (r.dataoff + r.datalen >= (int)n) abort();
      rcvdatalen = r.datalen;
      spar(buf.data() + r.dataoff);
    }
  }
  // The same bytes through rpack and a window of the size the mode picks.
  window(1 + ((mode >> 4) & 7));
  fz_data = d;
  fz_size = n;
  timint = 0;
  int t = rpack();
  if (t > 0 && t != 'Q' && t != 'T' && t != 'e') {
    if (rcvdatalen < 0) abort();
    freerpkt(rsn);
  }
  // spar on the raw bytes as a parameter string.
  std::vector<char> s(d, d + n);
  s.push_back(0);
  rcvdatalen = (int)n;
  xfersave sv;
  xfer_save(&sv);
  spar(s.data());
  xfer_restore(&sv);
  return 0;
}
