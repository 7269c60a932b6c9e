// Character-set translation speed: 100 MB of Latin-1 text through a table
// member (Latin-1 to CP850), a language member (Latin-1 to ASCII under the
// German rules, which writes two letters for some), the Unicode path from
// Latin-1 to UTF-8, and UTF-8 to Mazovia, whose from-Unicode member has
// the deepest chain of fallbacks; beside a plain copy. Reported in MB/s
// of input.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "charset/charset.h"

namespace {

const size_t kSize = 100u << 20;

// Text with about one letter in eight from the upper half of Latin-1.
const std::string &latin1text() {
  static std::string s;
  if (s.empty()) {
    std::mt19937 rng(3);
    s.resize(kSize);
    for (size_t i = 0; i < kSize; i++) {
      unsigned r = rng();
      s[i] = (r & 7) == 0 ? (char)(0xC0 + (r >> 8) % 64) : (r & 63) == 1 ? '\n' : (char)('a' + (r >> 8) % 26);
    }
  }
  return s;
}

const std::string &utf8text() {
  static std::string s;
  if (s.empty()) {
    const std::string &in = latin1text();
    s.reserve(kSize + kSize / 8);
    for (unsigned char c : in) {
      char *p;
      int n = ucs2_to_utf8(c < 0x80 ? c : (uint16_t)latin1_u(c), &p);
      s.append(p, (size_t)n);
    }
  }
  return s;
}

std::vector<int> pending;

void BM_Copy(benchmark::State &state) {
  const std::string &in = latin1text();
  std::string out(in.size(), 0);
  for (auto _ : state) {
    memcpy(&out[0], in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}

void BM_TableMember(benchmark::State &state) {
  const std::string &in = latin1text();
  std::string out(in.size(), 0);
  for (auto _ : state) {
    char *o = &out[0];
    for (unsigned char c : in) *o++ = (char)tr_latin1_cp850(c);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}

void BM_LanguageMember(benchmark::State &state) {
  const std::string &in = latin1text();
  for (int i = 0; i < NLANGS; i++)
    if (languages[i].id == 4) language = i;   // German
  xlputback = [](int c) { pending.push_back(c); };
  std::string out;
  out.reserve(in.size() * 2);
  for (auto _ : state) {
    out.clear();
    for (unsigned char c : in) {
      out += (char)tr_latin1_ascii_s(c);
      while (!pending.empty()) {
        int p = pending.back();
        pending.pop_back();
        out += (char)tr_latin1_ascii_s(p);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  xlputback = nullptr;
  language = 0;
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}

void BM_Latin1ToUtf8(benchmark::State &state) {
  const std::string &in = latin1text();
  std::string out;
  out.reserve(in.size() * 2);
  for (auto _ : state) {
    out.clear();
    for (unsigned char c : in) {
      int u = c < 0x80 ? c : latin1_u(c);
      char *p;
      int n = ucs2_to_utf8((uint16_t)u, &p);
      out.append(p, (size_t)n);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}

void BM_Utf8ToMazovia(benchmark::State &state) {
  const std::string &in = utf8text();
  std::string out(in.size(), 0);
  for (auto _ : state) {
    char *o = &out[0];
    uint16_t *u;
    for (unsigned char c : in)
      if (utf8_to_ucs2(c, &u) == 0) {
        int b = u_mazovia(*u);
        *o++ = (char)(b < 0 ? '?' : b);
      }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}

}  // namespace

BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Latin1ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToMazovia)->Unit(benchmark::kMillisecond);
