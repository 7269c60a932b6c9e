// INPUT's matchers against the definitions they stand for: a literal target
// against a search of the text received, a pattern target against xbmatch
// tried on every suffix from the oldest, over tables of cases and random
// streams.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "interp/inpmatch.h"
#include "lib/match.h"

namespace {

// Where the literal first completes in stream (the index of its last
// character), or -1.
long litfirst(const std::string &target, const std::string &stream) {
  inlit t;
  EXPECT_EQ(inlit_init(&t, target.c_str()), 0);
  long at = -1;
  for (size_t i = 0; i < stream.size() && at < 0; i++)
    if (inlit_feed(&t, (unsigned char)stream[i])) at = (long)i;
  inlit_free(&t);
  return at;
}

long findfirst(const std::string &target, const std::string &stream) {
  size_t p = stream.find(target);
  return p == std::string::npos ? -1 : (long)(p + target.size() - 1);
}

// The first position where some suffix of the window matches, and the
// start of the oldest such suffix, by the definition.
std::pair<long, long> patdef(const std::string &pat, const std::string &stream, int cs) {
  for (long pos = 0; pos < (long)stream.size(); pos++) {
    long oldest = pos + 1 - INMATCHWIN;
    if (oldest < 0) oldest = 0;
    for (long st = oldest; st <= pos; st++)
      if (xbmatch(pat.c_str(), stream.substr((size_t)st, (size_t)(pos - st + 1)).c_str(), cs, 0))
        return {pos, st};
  }
  return {-1, -1};
}

std::pair<long, long> patrun(const std::string &pat, const std::string &stream, int cs) {
  inpat *p = inpat_compile(pat.c_str(), cs);
  EXPECT_NE(p, nullptr);
  for (long pos = 0; pos < (long)stream.size(); pos++) {
    long st = inpat_feed(p, (unsigned char)stream[(size_t)pos], pos, stream.data(), 0);
    if (st >= 0) {
      inpat_free(p);
      return {pos, st};
    }
  }
  inpat_free(p);
  return {-1, -1};
}

TEST(InputLiteral, PrefixRuleFindsEveryOccurrence) {
  struct {
    const char *target, *stream;
  } cases[] = {
      {"abab", "abaabab"}, {"aab", "aaab"},   {"login:", "xlogilogin:"}, {"a", "bba"},
      {"abcabd", "abcabcabd"}, {"xyz", "xyxyxz"}, {"aaaa", "aaabaaaa"},
  };
  for (auto &c : cases) EXPECT_EQ(litfirst(c.target, c.stream), findfirst(c.target, c.stream)) << c.target;
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; round++) {
    std::string t, s;
    int tl = 1 + (int)(rng() % 6), sl = (int)(rng() % 40);
    for (int i = 0; i < tl; i++) t += (char)('a' + rng() % 2);
    for (int i = 0; i < sl; i++) s += (char)('a' + rng() % 3);
    ASSERT_EQ(litfirst(t, s), findfirst(t, s)) << t << " in " << s;
  }
}

TEST(InputPattern, OldestMatchingSuffix) {
  struct {
    const char *pat, *stream;
    int cs;
  } cases[] = {
      {"*ogin:", "Login:", 1},
      {"*ogin:", "welcome\r\nlogin:", 1},
      {"ogin:", "xxlogin:", 1},
      {"l?gin:", "xlogin:", 1},
      {"[Ll]ogin:", "Login:", 1},
      {"*LOGIN:", "login:", 0},
      {"{yes,no}!", "say no!", 1},
      {"a*b*c", "xxaxxbxxc", 1},
      {"a*b*c", "cba", 1},
      {"*.txt", "name.txt", 1},
      {".txt", "a.txt", 1},
      {"{a,{b,c}}d", "cd", 1},
      {"{[x;}]", "x", 1},      // the class closes past the brace
      {"{[ab],c}d", "bd", 1},
      {"[a-", "a-", 1},
      {"x\\*", "x*", 1},
      {"\\", "\\", 1},
      {"*", "q", 1},
      {"p*", "a.p", 1},
      // A text that runs out leaves nothing or exactly one "*" of the
      // pattern, never a group or a run of stars that could match nothing.
      {"a{*}", "ab", 1},
      {"a{x,*}", "ab", 1},
      {"a*{x,*}", "abc", 1},
      {"a{b*}", "ab", 1},
      {"a**", "ab", 1},
      {"**", "q", 1},
      {"]{*\x02[\xec\n-,*}", "]\x12\xec\x02\\\xf5*\xff\xfe", 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(patrun(c.pat, c.stream, c.cs), patdef(c.pat, c.stream, c.cs)) << c.pat << " / " << c.stream;
}

TEST(InputPattern, RandomStreamsAgreeWithXbmatch) {
  std::mt19937 rng(11);
  const char *atoms[] = {"a", "b", ".", "?", "*", "[ab]", "[b-c]", "{a,bb}", "\\*", "c",
                         "**", "{*,a}", "{b*}", "{,*}"};
  int matched = 0;
  for (int round = 0; round < 1500; round++) {
    std::string pat, s;
    int pl = 1 + (int)(rng() % 5), sl = (int)(rng() % 24);
    for (int i = 0; i < pl; i++) pat += atoms[rng() % 14];
    for (int i = 0; i < sl; i++) s += "ab.c*"[rng() % 5];
    int cs = (int)(rng() % 2);
    auto r = patrun(pat, s, cs);
    ASSERT_EQ(r, patdef(pat, s, cs)) << pat << " / " << s;
    matched += r.first >= 0;
  }
  EXPECT_GT(matched, 300);  // the streams do reach matches
}

// A prompt after a long banner: the window holds the newest characters,
// and only a start inside it counts.
TEST(InputPattern, WindowKeepsTheNewest) {
  std::string banner(20000, 'x');
  EXPECT_EQ(patrun("*ogin:", banner + "login:", 1).second, (long)(banner.size() + 6 - INMATCHWIN));
  // "a" long ago, outside the window: no match until an "a" inside it.
  std::string s = "a" + std::string(9000, 'x') + "b";
  EXPECT_EQ(patrun("a*b", s, 1).first, -1);
  std::string t = "a" + std::string(9000, 'x') + "ayyyb";
  EXPECT_EQ(patrun("a*b", t, 1), std::make_pair((long)t.size() - 1, (long)t.size() - 5));
  // Both an old start (outside) and a newer one (inside) reach the match.
  std::string u = "a" + std::string(8500, 'x') + "a" + std::string(10, 'x') + "b";
  EXPECT_EQ(patrun("a*b", u, 1).second, (long)(u.size() - 12));
}

}  // namespace
