// Fuzz target: arbitrary data fields through the decoders. The first two
// bytes choose the settings (repeat counts, 8th-bit prefix, locking
// shifts, text or binary, line end, character sets); the rest is the field.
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
#include "protocol/tables.h"
#include "protocol/tlog.h"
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

static char out[1 << 16];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 2) return 0;
  int a = d[0], b = d[1];
  d += 2;
  n -= 2;
  rptflg = a & 1;
  ebqflg = (a >> 1) & 1;
  lscapu = (a >> 2) & 1;
  binary = (a >> 3) & 1;
  feol = (a & 16) ? 10 : (a & 32) ? 13 : 0;
  ctlq = '#';
  ebq = '&';
  rptq = '~';
  lsshifted = lsquote = 0;
  calibrate = 0;
  cxseen = czseen = discard = 0;
  // A byte translation of the received text, with the language rules that
  // write one character as two (Danish, Dutch, German, Icelandic, Russian).
  static const int xt[] = {TC_USASCII, TC_1LATIN, TC_CYRILL, TC_GREEK};
  static const int xf[] = {FC_USASCII, FC_1LATIN, FC_KOI8, FC_ELOT, FC_HE7, FC_CP850, FC_UTF8, FC_KOI7};
  static const int langs[] = {0, 1, 2, 5, 9, 14, 4, 0};
  tcharset = xt[b & 3];
  fcharset = xf[(b >> 2) & 7];
  language = langs[(b >> 5) & 7];
  setxlatype(tcharset, fcharset);
  std::vector<char> buf(d, d + n);
  buf.push_back(0);
  rcvdatalen = (int)n;
  memptrout = out;
  memptrend = out + sizeof out - 1;
  decode(buf.data(), putmem, 1);
  if (memptrout < out || memptrout > memptrend) abort();
  // The binary fast path into the file output buffer (no file is open, so
  // a full buffer fails to be written out; that must be reported, not
  // overrun).
  rcvdatalen = (int)n;
  bdecode(buf.data(), putfil);
  // The Unicode writer, byte by byte.
  static const int tcs[] = {TC_UTF8, TC_UCS2, TC_JEUC, TC_1LATIN};
  static const int fcs[] = {FC_UTF8, FC_UCS2, FC_JIS7, FC_SHJIS, FC_JEUC, FC_1LATIN};
  int t = tcs[b & 3], f = fcs[(b >> 2) % 6];
  memptrout = out;
  setxlatype(t, f);
  xpnbyte(-1, 0, 0, nullptr);
  for (size_t i = 0; i < n; i++) xpnbyte(d[i], t, f, putmem);
  memptrout = memptrend = nullptr;
  return 0;
}
