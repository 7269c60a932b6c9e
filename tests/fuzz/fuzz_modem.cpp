// Fuzz target: arbitrary bytes answering the dialer, read by the readers
// of the modem's answers. The line is one end of a socket pair adopted by
// descriptor number; the input is written to the other end, which is then
// shut, so every read ends. The first byte chooses the modem type and the
// state of the call (numeric codes, echo, partial dial, answering); the
// second whether getok reads first.
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "connect/connect.h"
#include "connect/dialint.h"
#include "sys/line.h"

extern int my_count, my_pos;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
  if (n < 2 || n > 20000) return 0;
  static const int types[] = {10, 19, 20, 47, 4, 21, 1, 2, 3, 5, 6, 7, 8,
                              9,  11, 12, 14, 15, 17, 18, 26, 31, 58, 60, 61, 16};
  const int ntypes = (int)(sizeof types / sizeof types[0]);
  int mode = d[0], first = d[1];
  d += 2;
  n -= 2;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) < 0) return 0;
  int big = 1 << 20;
  setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  le_init();
  my_count = 0;
  my_pos = -1;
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
    local = 1;
    dialhangup = 0;  // a partial dial's hang-up would write and wait
    dialdisplay = 0;
    mdmspd = 1;
    mymdmtyp = types[(mode & 0x1f) % ntypes];
    mp = mdmrecord(mymdmtyp);
    dialcapas = mp ? mp->capbits : 0;
    nvmode = (mode >> 5) & 1;
    partial = (mode >> 6) & 1;
    dialanswer = (mode >> 7) & 1;
    mdmecho = first & 1;
    if (first & 2) getok(2, first & 4);
    mdmstat = 0;
    lbuf[0] = '\0';
    modemresp[0] = '\0';
    mdmresponse();
    if (mdmstat < 1 || mdmstat > 3) __builtin_trap();  // the wait always ends settled
    if (strlen(lbuf) > LBUFL || strlen(modemresp) >= sizeof modemresp) __builtin_trap();
  }
  ttclos(0);
  close(sv[0]);
  close(sv[1]);
  return 0;
}
