// Encoding and decoding speed at the fast settings (packets of 4000, CRC
// checks, cautious control prefixing, repeat counts) and on a clear
// channel: 64 MiB of random and of text data through bgetpkt/getpkt and
// bdecode/decode, reported in MB/s; and the framing of one packet.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "protocol/codec.h"
#include "protocol/packet.h"
#include "protocol/outside.h"
#include "protocol/sinit.h"
#include "protocol/window.h"
#include "protocol/xfer.h"

namespace {

const size_t kSize = 64u << 20;

const std::string &randomdata() {
  static std::string s;
  if (s.empty()) {
    s.resize(kSize);
    std::mt19937_64 rng(1);
    for (size_t i = 0; i < kSize; i += 8) {
      uint64_t v = rng();
      memcpy(&s[i], &v, 8);
    }
  }
  return s;
}

const std::string &textdata() {
  static std::string s;
  if (s.empty()) {
    static const char *words[] = {"the ", "packet ", "window ", "of ", "and ", "transfer ",
                                  "file ", "a ", "is ", "with ", "prefix ", "line "};
    std::mt19937 rng(2);
    s.reserve(kSize + 64);
    size_t col = 0;
    while (s.size() < kSize) {
      const char *w = words[rng() % 12];
      s += w;
      col += strlen(w);
      if (col > 60 + rng() % 12) {
        s += '\n';
        col = 0;
      }
    }
    s.resize(kSize);
  }
  return s;
}

void fastsettings(int bin) {
  static bool once = false;
  if (!once) {
    inibufs(290000, 290000);
    once = true;
  }
  protocol = PROTO_XAMBER;
  dofast();
  window(wslotr);
  spsiz = spmax = urpsiz;  // what a peer with the same settings offers
  lpcapu = 1;
  bctused = bctl = 3;
  rptflg = 1;
  rptq = myrptq = '~';
  ctlq = myctlq = '#';
  ebqflg = 0;
  lscapu = 0;
  parity = 0;
  binary = bin;
  feol = 10;
  calibrate = 0;
  crcflg = 0;
  what = W_SEND;
  getsbuf(0);
}

// Encodes all of src into packets; returns the encoded byte count.
long encodeall(const std::string &src, int bin) {
  finptr = const_cast<char *>(src.data());
  fincnt = (int)src.size();
  pktfirst = 1;
  long total = 0;
  for (;;) {
    int n = bin ? bgetpkt(0) : getpkt(0, 0);
    if (n <= 0) break;
    total += n;
  }
  return total;
}

// Prefixing for a case: -1 as the fast settings have it; 3 a clear
// channel, where only the packet start, CR, 255 and the prefix and repeat
// characters themselves need more than themselves, so that most of the
// data is plain stretches.
struct Prefixing {
  int saved;
  explicit Prefixing(int level) : saved(prefixlevel) {
    if (level >= 0) setprefix(level);
  }
  ~Prefixing() { setprefix(saved); }
};

std::vector<std::string> packets(const std::string &src, int bin, int level) {
  fastsettings(bin);
  Prefixing pf(level);
  finptr = const_cast<char *>(src.data());
  fincnt = (int)src.size();
  pktfirst = 1;
  std::vector<std::string> v;
  for (;;) {
    int n = bin ? bgetpkt(0) : getpkt(0, 0);
    if (n <= 0) break;
    v.emplace_back(data, (size_t)n);
  }
  return v;
}

void encodebench(benchmark::State &st, const std::string &src, int bin, int level) {
  fastsettings(bin);
  Prefixing pf(level);
  for (auto _ : st) benchmark::DoNotOptimize(encodeall(src, bin));
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)src.size());
}

void decodeall(const std::vector<std::string> &pk, int bin) {
  for (const auto &p : pk) {
    rcvdatalen = (int)p.size();
    if (bin) bdecode(const_cast<char *>(p.data()), putfil);
    else decode(const_cast<char *>(p.data()), putfil, 0);
  }
}

void decodebench(benchmark::State &st, const std::string &src, int bin, int level) {
  std::vector<std::string> pk = packets(src, bin, level);
  what = W_RECV;
  cxseen = czseen = discard = 0;
  if (zopeno(ZOFILE, "/dev/null", nullptr, nullptr) != 1) {
    st.SkipWithError("cannot open /dev/null");
    return;
  }
  for (auto _ : st) decodeall(pk, bin);
  zclose(ZOFILE);
  st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)src.size());
}

void BM_EncodeRandom(benchmark::State &st) { encodebench(st, randomdata(), 1, -1); }
void BM_EncodeText(benchmark::State &st) { encodebench(st, textdata(), 0, -1); }
void BM_DecodeRandom(benchmark::State &st) { decodebench(st, randomdata(), 1, -1); }
void BM_DecodeText(benchmark::State &st) { decodebench(st, textdata(), 0, -1); }
void BM_EncodeRandomClear(benchmark::State &st) { encodebench(st, randomdata(), 1, 3); }
void BM_EncodeTextClear(benchmark::State &st) { encodebench(st, textdata(), 0, 3); }
void BM_DecodeRandomClear(benchmark::State &st) { decodebench(st, randomdata(), 1, 3); }
void BM_DecodeTextClear(benchmark::State &st) { decodebench(st, textdata(), 0, 3); }

int nullwrite(const char *, int n) { return n; }

// Framing one 4000-byte data field: spack (header, CRC, one write) and
// rpack_parse of the result (header check, CRC), per byte of data.
void BM_FrameAndCheck(benchmark::State &st) {
  fastsettings(1);
  int (*svw)(const char *, int) = pkt_writefn;
  pkt_writefn = nullwrite;
  const std::string &src = randomdata();
  std::vector<char> pkt(9100);
  long bytes = 0;
  int n = 3990;
  for (auto _ : st) {
    memcpy(data, src.data(), (size_t)n);
    for (int i = 0; i < n; i++) data[i] = (char)(33 + ((unsigned char)data[i] % 90));
    int len = spack('D', 0, n, data);
    memcpy(pkt.data(), data - 7, (size_t)len);
    pktparse r;
    benchmark::DoNotOptimize(rpack_parse(pkt.data(), len - 1, (int)pkt.size(), &r));
    bytes += n;
  }
  pkt_writefn = svw;
  st.SetBytesProcessed(bytes);
}

}  // namespace

BENCHMARK(BM_EncodeRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRandomClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTextClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRandomClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTextClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndCheck);
