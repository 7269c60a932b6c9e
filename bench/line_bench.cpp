// Line reader throughput: long packets written into one end of a socket
// pair and read back by ttinl from the other end adopted as the line; and
// the same bytes taken one at a time with ttinc.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "sys/line.h"

namespace {

struct Pair {
  int sv[2] = {-1, -1};
  Pair() {
    socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
    int big = 1 << 20;
    setsockopt(sv[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    setsockopt(sv[0], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    int lcl = 1;
    std::string name = std::to_string(sv[0]);
    ttopen(name.c_str(), &lcl, 0, 0);
    sensepar = 0;
    lineparity = 0;
  }
  ~Pair() {
    ttyfd = -1;
    ttfdflg = 0;
    local = 0;
    close(sv[0]);
    close(sv[1]);
  }
};

// A long packet of n data bytes (extended length), framing only.
std::string longpacket(int n) {
  int len = n + 3;  // data, check bytes counted as the reader counts them
  std::string p = "\x01 ";
  p += ' ';  // SEQ
  p += 'D';  // TYPE
  p += (char)(32 + (len - 5) / 95);
  p += (char)(32 + (len - 5) % 95);
  p += 'H';  // HCHECK
  p.append((size_t)(len + 2 - (int)p.size()), 'x');
  return p;
}

void BM_ttinl_long_packets(benchmark::State &state) {
  Pair pr;
  std::string pkt = longpacket((int)state.range(0));
  std::string burst;
  for (int i = 0; i < 16; i++) burst += pkt;
  static char buf[20000];
  for (auto _ : state) {
    if (write(pr.sv[1], burst.data(), burst.size()) != (ssize_t)burst.size()) state.SkipWithError("write");
    for (int i = 0; i < 16; i++) {
      int x = ttinl(buf, (int)sizeof buf, 5, 13, 1, 0);
      if (x != (int)pkt.size()) state.SkipWithError("short packet");
    }
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)burst.size());
}
BENCHMARK(BM_ttinl_long_packets)->Arg(1000)->Arg(9000);

void BM_ttinc_bytes(benchmark::State &state) {
  Pair pr;
  std::string data(32768, 'y');
  for (auto _ : state) {
    if (write(pr.sv[1], data.data(), data.size()) != (ssize_t)data.size()) state.SkipWithError("write");
    for (size_t i = 0; i < data.size(); i++) benchmark::DoNotOptimize(ttinc(5));
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_ttinc_bytes);

}  // namespace
