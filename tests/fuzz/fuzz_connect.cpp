// Fuzz target: arbitrary bytes from the far end of a CONNECT session. The
// line is one end of a socket pair adopted as a network connection (Telnet
// or a raw socket); the input is written to the other end, which is then
// shut for writing, so the session ends with the connection. The keyboard
// is a pipe nobody writes to, the screen /dev/null. The first two bytes
// choose the settings: Telnet, APC handling, transparent printing, locking
// shifts, CR display, the debug display, the session log, triggers, the
// terminal character sets.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/debuglog.h"
#include "sys/line.h"

extern int my_count, my_pos;

static int kbpipe[2] = {-1, -1};

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (pipe(kbpipe) == 0) dup2(kbpipe[0], 0);
  int nul = open("/dev/null", O_WRONLY);
  if (nul >= 0) dup2(nul, 1);
  if (!apcbuf) apcbuf = new char[LINBUFSIZ]();
  makestr(&printername, "/dev/null");
  printpipe = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 2 || n > 20000) return 0;
  int mode = d[0], more = d[1];
  d += 2;
  n -= 2;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) < 0) return 0;
  int big = 1 << 20;
  setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  le_init();
  my_count = 0;
  my_pos = -1;
  telnetfd = 1;
  ttnproto = (mode & 1) ? NP_TELNET : NP_RAWSOCKET;
  int lcl = 1;
  std::string name = std::to_string(sv[0]);
  if (ttopen(name.c_str(), &lcl, -1, 0) == 1) {
    size_t off = 0;
    while (off < n) {
      ssize_t w = write(sv[1], d + off, n - off);
      if (w <= 0) break;
      off += (size_t)w;
    }
    shutdown(sv[1], SHUT_WR);
    ttnproto = (mode & 1) ? NP_TELNET : NP_RAWSOCKET;
    local = 1;
    quiet = 1;
    tn_defaults();
    tn_optreset();
    apcstatus = (mode >> 1) & 3;
    if (apcstatus == 3) apcstatus = 1;
    termprint = (mode >> 3) & 1;
    termlocksh = (mode >> 4) & 1;
    crdisp = (mode >> 5) & 1;
    termdebug = (mode >> 6) & 1;
    parity = (mode & 128) ? 'e' : 0;
    static const int sets[8] = {FC_USASCII, FC_UTF8, FC_CP850, FC_KOI8, FC_GREEK, FC_HEBREW, FC_CP437, FC_SHJIS};
    termrcs = sets[more & 7];
    termlcs = (more & 8) ? FC_1LATIN : FC_USASCII;
    cmask = (more & 16) ? 0x7f : 0xff;
    if (more & 32) {
      makestr(&trigger[0], "aab");
      makestr(&trigger[1], "\033]");
    }
    if (more & 64) sesopn("/dev/null", 0);
    seslogtype = (more & 128) ? 1 : 0;
    // The session ends with the connection; a completed APC string ends
    // it too, and the next one goes on reading.
    for (int round = 0; round < 64 && ttyfd >= 0; round++) {
      conect();
      if (apcactive == 1 && apclength > APCBUFLEN) __builtin_trap();
      apcactive = 0;
    }
  }
  bool lineopen = ttyfd == sv[0];  // a session that ended closed it
  if (seslog) closelog(2);
  if (prtopen) prt_close();
  for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
  ttyfd = -1;
  ttfdflg = 0;
  netconn = 0;
  telnetfd = 0;
  cxnettype = 0;
  local = 0;
  termrcs = termlcs = FC_USASCII;
  le_init();
  if (lineopen) close(sv[0]);
  close(sv[1]);
  return 0;
}
