// Fuzz target: arbitrary bytes from a Telnet peer. The line is one end of a
// socket pair adopted as a Telnet connection; the input is written to the
// other end, which is then shut for writing, so every read ends. The first
// byte chooses the side and the settings: server or client, the initial
// negotiation first or not, local echo, every option agreed beforehand,
// required policies, the loop guard, SB-implies-WILL/DO off, tracing.
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "commands/commands.h"
#include "connect/connect.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/line.h"

extern int my_count, my_pos;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 1 || n > 20000) return 0;
  int mode = d[0];
  d++;
  n--;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) < 0) return 0;
  int big = 1 << 20;
  setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  le_init();
  my_count = 0;
  my_pos = -1;
  telnetfd = 1;
  ttnproto = NP_TELNET;
  int lcl = 0;
  std::string name = std::to_string(sv[0]);
  if (ttopen(name.c_str(), &lcl, -1, 0) == 1) {
    size_t off = 0;
    while (off < n) {
      ssize_t w = write(sv[1], d + off, n - off);
      if (w <= 0) break;
      off += (size_t)w;
    }
    shutdown(sv[1], SHUT_WR);
    sstelnet = mode & 1;
    tcp_incoming = sstelnet;
    what = 0;
    tn_defaults();
    tn_optreset();
    tn_init = 0;
    if (mode & 8) {
      for (int opt = 0; opt <= 200; opt++) {
        if (!tnknown(opt)) continue;
        tnopt(opt).me_on = tnopt(opt).u_on = 1;
      }
    }
    if (mode & 16) {
      for (int opt : {0, 1, 3, 24, 31, 39, 47}) tnopt(opt).me_pol = tnopt(opt).u_pol = TN_REQUIRE;
    }
    tnbugloop = (mode & 32) ? 1 : 0;
    tnbugsbwill = (mode & 64) ? 0 : 1;
    tndebug = (mode & 128) ? 1 : 0;
    if (mode & 2) tn_ini();
    int echo = (mode & 4) ? 1 : 0;
    for (int i = 0; i < 100000 && ttyfd >= 0; i++) {
      int c = ttinc(0);
      if (c < 0) break;
      if (c != 255) continue;
      int r = tn_doop(255, echo, ttinc);
      if (r == 1) echo = 1;
      if (r == 2) echo = 0;
      if (r < -3 || r > 6) __builtin_trap();  // no result outside the table
      if (r == -2) break;
    }
  }
  ttyfd = -1;
  ttfdflg = 0;
  netconn = 0;
  telnetfd = 0;
  cxnettype = 0;
  local = 0;
  sstelnet = 0;
  tcp_incoming = 0;
  tndebug = 0;
  tn_init = 0;
  le_init();
  close(sv[0]);
  close(sv[1]);
  return 0;
}
