// The wildcard matcher, the decimal-number test and the string sort.
#include <cmath>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/match.h"

namespace {

// Checks xbmatch, chkfloat and sortstrings, mostly with tables whose rows hold the arguments of
// one call and the result it must give. Two globals take part: matchdot changes how xbmatch treats
// a leading dot, and chkfloat leaves the number it read in floatval. A test that changes matchdot
// has to set it back to 0, because rows of the match table depend on that value.
struct MatchCase {
  const char *pattern;
  const char *string;
  int casesens;
  int opts;
  int want;
};

// In "*a?" against "aa" the star has to match nothing, so that "a" takes the first letter and "?"
// the second. An unquoted "-" at either edge of a class does not stand for itself, so "[-a]"
// refuses "-" while "[\\-a]" accepts it. An empty alternative does not match either: "{,x}y" takes
// "xy" but not "y".
const MatchCase kMatchCases[] = {
    // Backtracking: the star must give back what the rest needs.
    {"*a?", "aa", 1, 0, 1},
    {"*a??", "xaab", 1, 0, 1},
    {"*ab*ab", "abxabyab", 1, 0, 1},
    {"*a*b", "qqaqqb", 1, 0, 1},
    {"*.c", "q.c.c", 1, 0, 1},
    {"*.c", "q.c.h", 1, 0, 0},
    {"a*", "a", 1, 0, 1},
    {"a**", "a", 1, 0, 0},  // the rest is not exactly one "*"
    {"a**", "ab", 1, 0, 1},
    {"", "anything", 1, 0, 1},
    {"abc", "abc", 1, 0, 1},
    {"abc", "abcd", 1, 0, 0},
    {"abcd", "abc", 1, 0, 0},
    {"?", "/", 1, 0, 1},
    {"ABC", "abc", 0, 0, 1},
    {"ABC", "abc", 1, 0, 0},
    // Leading dots.
    {"*.txt", ".profile.txt", 1, 0, 0},
    {"*.txt", ".profile.txt", 1, XBM_DOT, 1},
    {".*", ".profile", 1, 0, 1},
    {"?profile", ".profile", 1, 0, 0},
    {"[.]profile", ".profile", 1, 0, 1},
    {"{.p,x}rofile", ".profile", 1, 0, 1},
    // Path mode.
    {"*.c", "dir/x.c", 1, XBM_PATH, 0},
    {"*/*.c", "dir/x.c", 1, XBM_PATH, 1},
    {"*", "dir/x.c", 1, XBM_PATH, 0},
    {"*", "dir/x.c", 1, 0, 1},
    {"d*/x*", "dir/x.c", 1, XBM_PATH, 1},
    // Classes.
    {"[a-c]x", "bx", 1, 0, 1},
    {"[a-c]x", "Bx", 0, 0, 1},
    {"[a-c]x", "Bx", 1, 0, 0},
    {"[A-C]x", "bx", 0, 0, 1},
    {"[-a]", "a", 1, 0, 1},
    {"[-a]", "-", 1, 0, 0},
    {"[\\-a]", "-", 1, 0, 1},
    {"[a-]", "a", 1, 0, 1},
    {"[a-]", "-", 1, 0, 0},
    {"[abc", "a", 1, 0, 0},
    {"[0-9][0-9]", "42", 1, 0, 1},
    {"[0-9][0-9]", "4x", 1, 0, 0},
    {"x[]]", "x]", 1, 0, 0},
    // Alternatives.
    {"{foo,bar}.c", "bar.c", 1, 0, 1},
    {"{foo,bar}.c", "baz.c", 1, 0, 0},
    {"{,x}y", "y", 1, 0, 0},
    {"{,x}y", "xy", 1, 0, 1},
    {"{a,b", "a", 1, 0, 0},
    {"{a,b", "{a,b", 1, 0, 0},
    {"*.{c,h}", "x.h", 1, 0, 1},
    {"{a*,b}x", "aqqx", 1, 0, 1},
    {"x{a,{b,c}}y", "xcy", 1, 0, 0},  // the split ignores nesting: "{b" and "c}"
    // Quoting.
    {"\\*", "*", 1, 0, 1},
    {"\\*", "a", 1, 0, 0},
    {"a\\?b", "a?b", 1, 0, 1},
    {"a\\?b", "axb", 1, 0, 0},
    // Backup names.
    {"*.~[0-9]*~", "file.~12~", 1, 3, 1},
    {"*.~[0-9]*~", "file.~x~", 1, 3, 0},
};

TEST(MatchPatterns, Table) {
  for (const MatchCase &c : kMatchCases)
    EXPECT_EQ(xbmatch(c.pattern, c.string, c.casesens, c.opts), c.want)
        << "pattern '" << c.pattern << "' string '" << c.string << "' casesens " << c.casesens
        << " opts " << c.opts;
}

// A null pattern acts like "", which matches any string. A null string acts like an empty text,
// which "*" accepts and "x" does not.
TEST(MatchPatterns, NullCountsAsEmpty) {
  EXPECT_EQ(xbmatch(nullptr, "x", 1, 0), 1);
  EXPECT_EQ(xbmatch("x", nullptr, 1, 0), 0);
  EXPECT_EQ(xbmatch("*", nullptr, 1, 0), 1);
}

TEST(MatchPatterns, MatchdotSetting) {
  // With matchdot set, opts 0 gives the result that otherwise needs XBM_DOT.
  matchdot = 1;
  EXPECT_EQ(xbmatch("*.txt", ".a.txt", 1, 0), 1);
  matchdot = 0;
  EXPECT_EQ(xbmatch("*.txt", ".a.txt", 1, 0), 0);
}

// Hostile patterns must end quickly (they can come from a peer).
TEST(MatchPatterns, PathologicalPatternsEnd) {
  // No "b" ever comes, so a matcher that tried every way to share 200 letters among eleven stars
  // would practically never finish. Nothing here measures time; such a matcher would show up as a
  // test that hangs.
  std::string s(200, 'a');
  EXPECT_EQ(xbmatch("*a*a*a*a*a*a*a*a*a*a*b", s.c_str(), 1, 0), 0);
  std::string alts;
  // Both alternatives are equal, so 24 groups offer 2^24, about 16.8 million, paths that all fail
  // at the final "b".
  for (int i = 0; i < 24; i++) alts += "{a,a}";
  alts += "b";
  EXPECT_EQ(xbmatch(alts.c_str(), std::string(24, 'a').c_str(), 1, 0), 0);
  std::string ok(5000, 'x');
  EXPECT_EQ(xbmatch("*x*x*x", ok.c_str(), 1, 0), 1);
}

// A nonzero partial accepts text after the number, so "1.2.3" fails with 0 but gives 1.2 with 1.
// The value is compared only where want is nonzero.
struct FloatCase {
  const char *s;
  int partial;
  int want;
  double value;
};

TEST(MatchChkfloat, Table) {
  const FloatCase cases[] = {
      {" -1.5", 0, 1, -1.5}, {"1.2.3", 0, 0, 0},  {"1.2.3", 1, 1, 1.2}, {"-", 0, 1, 0},
      {"+7", 0, 1, 7},       {"12x", 1, 1, 12},   {"12x", 0, 0, 0},     {"", 0, 0, 0},
      {".5", 0, 1, 0.5},     {"3.", 0, 1, 3},     {"x", 1, 1, 0},
  };
  for (const FloatCase &c : cases) {
    // No row expects -999, so a call that reports success without storing a number is noticed.
    floatval = -999;
    EXPECT_EQ(chkfloat(c.s, c.partial), c.want) << c.s;
    if (c.want) {
      EXPECT_DOUBLE_EQ(floatval, c.value) << c.s;
    }
  }
  EXPECT_EQ(chkfloat(nullptr, 1), 0);
  // A sign without digits is zero, and prints as "0", not "-0".
  ASSERT_EQ(chkfloat("-", 0), 1);
  // Needs its own check, since -0.0 and 0.0 compare equal in the table test above.
  EXPECT_FALSE(std::signbit(floatval));
}

std::vector<std::string> sorted(std::vector<std::string> in, int keycol, int reverse, int how,
                                std::vector<std::string> *follow = nullptr) {
  // Only pointers are sorted, and the texts stay in place. They point into in, a by-value copy
  // that lives until out has been built from them.
  std::vector<char *> a, b;
  for (auto &s : in) a.push_back(&s[0]);
  // follow must have as many entries as in, because sortstrings gets a single count for both
  // arrays.
  if (follow)
    for (auto &s : *follow) b.push_back(&s[0]);
  sortstrings(a.data(), follow ? b.data() : nullptr, (int)a.size(), keycol, reverse, how);
  std::vector<std::string> out(a.begin(), a.end());
  // The pointers in b refer to the strings of follow itself, so a complete new vector is built
  // from them before the old one is replaced.
  if (follow) *follow = std::vector<std::string>(b.begin(), b.end());
  return out;
}

TEST(MatchSort, Orders) {
  using V = std::vector<std::string>;
  // Mode 2 compares by number, which puts "9" before "10"; "x" has no number and comes first, as
  // zero would.
  EXPECT_EQ(sorted({"10", "9", "x", "1.5"}, 0, 0, 2), (V{"x", "1.5", "9", "10"}));
  EXPECT_EQ(sorted({"b", "A", "c"}, 0, 0, 0), (V{"A", "b", "c"}));
  EXPECT_EQ(sorted({"b", "A", "c"}, 0, 0, 1), (V{"A", "b", "c"}));
  // Mode 1 goes by byte value, where capitals precede small letters, hence "C" before "a".
  EXPECT_EQ(sorted({"b", "a", "C"}, 0, 0, 1), (V{"C", "a", "b"}));
  EXPECT_EQ(sorted({"b", "a", "c"}, 0, 1, 0), (V{"c", "b", "a"}));
  // With key column 2 the leading digits play no part, and the letters a, m, z decide the order.
  EXPECT_EQ(sorted({"1 z", "2 a", "3 m"}, 2, 0, 0), (V{"2 a", "3 m", "1 z"}));
  EXPECT_EQ(sorted({"3", "20", "100"}, 0, 1, 2), (V{"100", "20", "3"}));
  V follow{"one", "two", "three"};
  EXPECT_EQ(sorted({"c", "a", "b"}, 0, 0, 0, &follow), (V{"a", "b", "c"}));
  // The second array moves along with the first: "a" was second, "b" third and "c" first.
  EXPECT_EQ(follow, (V{"two", "three", "one"}));
  sortstrings(nullptr, nullptr, 5, 0, 0, 0);  // nothing happens
}

}  // namespace
