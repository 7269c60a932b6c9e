// Fuzz target: arbitrary bytes as the reply of an HTTP server. The line is
// one end of a socket pair adopted as a raw connection; the reply is
// written to the other end, which is then shut for writing, so that every
// read ends. The first byte chooses the request (GET into a file, HEAD into
// a file, INDEX, DELETE) and whether the header array is asked for. A file
// may only be left behind by a request that succeeded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "connect/connect.h"
#include "interp/interp.h"
#include "sys/line.h"

extern int my_count, my_pos;

static std::string dir;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char t[] = "/tmp/fuzz_http.XXXXXX";
  if (!mkdtemp(t)) abort();
  dir = t;
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 1);  // the replies shown on the screen
  return 0;
}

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
  ttnproto = NP_RAWSOCKET;
  int lcl = 1;
  std::string name = std::to_string(sv[0]);
  std::string file = dir + "/got";
  if (ttopen(name.c_str(), &lcl, -1, 0) == 1) {
    size_t off = 0;
    while (off < n) {
      ssize_t w = write(sv[1], d + off, n - off);
      if (w <= 0) break;
      off += (size_t)w;
    }
    shutdown(sv[1], SHUT_WR);
    int array = (mode & 4) ? 'h' : 0;
    char *hdrs[9] = {};
    int r = 0;
    switch (mode & 3) {
      case 0: r = hreq_get("T", hdrs, nullptr, nullptr, array, file.c_str(), "/f"); break;
      case 1: r = hreq_head("T", hdrs, nullptr, nullptr, array, file.c_str(), "/f"); break;
      case 2: r = hreq_index("T", hdrs, nullptr, nullptr, array, file.c_str(), "/d/"); break;
      case 3: r = hreq_delete("T", hdrs, nullptr, nullptr, array, "/f"); break;
    }
    if (r != 0 && r != -1) __builtin_trap();
    if (r < 0 && (mode & 3) == 0 && access(file.c_str(), F_OK) == 0) __builtin_trap();
    unlink(file.c_str());
    if (array) dclarray('h', 0);
  }
  ttyfd = -1;
  ttfdflg = 0;
  netconn = 0;
  telnetfd = 0;
  local = 0;
  le_init();
  close(sv[0]);
  close(sv[1]);
  return 0;
}
