// Fuzz target: arbitrary bytes arriving on the line, read by the line
// layer's packet reader and byte reader. The line is one end of a socket
// pair adopted by descriptor number; the input is written to the other end,
// which is then shut, so every read ends. The first byte chooses the
// reader's settings: buffer size, parity sensing, remote mode (cancel
// characters), ignored bytes, a turnaround character, another start.
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "commands/commands.h"
#include "sys/line.h"

extern int my_count, my_pos;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 1 || n > 60000) return 0;
  int mode = d[0];
  d++;
  n--;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) < 0) return 0;
  int big = 1 << 20;
  setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  le_init();
  my_count = 0;
  my_pos = -1;
  lineparity = 0;
  int lcl = 1;
  std::string name = std::to_string(sv[0]);
  if (ttopen(name.c_str(), &lcl, 0, 0) == 0) {
    size_t off = 0;
    while (off < n) {
      ssize_t w = write(sv[1], d + off, n - off);
      if (w <= 0) break;
      off += (size_t)w;
    }
    shutdown(sv[1], SHUT_WR);
    sensepar = (mode & 1) ? 1 : 0;
    local = (mode & 2) ? 0 : 1;
    ignoreflag = (mode & 4) ? 1 : 0;
    dblignmap['~'] = 1;
    int turn = (mode & 8) ? 17 : 0;
    int start = (mode & 16) ? 0x1e : 1;
    int max = (mode & 32) ? 8 : ((mode & 64) ? 100 : 9100);
    static char buf[9200];
    for (int i = 0; i < 2000; i++) {
      int x = ttinl(buf, max, 0, 13, start, turn);
      if (x > max - 1) __builtin_trap();  // never longer than the buffer
      if (x > 0 && (int)strlen(buf) > x) __builtin_trap();  // NUL-terminated at the length
      if (x == -3 || ttyfd < 0) break;
    }
    if (mode & 128) {
      le_puts("ab", 2);
      while (ttyfd >= 0 && ttinc(0) >= 0) {
      }
    }
  }
  ttyfd = -1;
  ttfdflg = 0;
  local = 0;
  ignoreflag = 0;
  dblignmap['~'] = 0;
  close(sv[0]);
  close(sv[1]);
  return 0;
}
