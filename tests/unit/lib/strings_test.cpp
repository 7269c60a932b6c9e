// Bounded copies, owned strings, brace lists, comparison and search.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "lib/xbstring.h"

TEST(Strcopyn, BoundsAtExactLimits) {
  char buf[8];
  // The fill leaves no old NUL in the buffer, so the string comparison also shows that strcopyn
  // wrote its own.
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(strcopyn(buf, "abcdefg", 8), 7);  // fits exactly with its NUL
  EXPECT_STREQ(buf, "abcdefg");
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(strcopyn(buf, "abcdefgh", 8), 7);  // one too long: cut
  EXPECT_STREQ(buf, "abcdefg");
  // A size of 1 has room for the NUL alone, so the result is 0 and the buffer becomes empty.
  EXPECT_EQ(strcopyn(buf, "abc", 1), 0);
  EXPECT_STREQ(buf, "");
  strcpy(buf, "old");
  // A null source counts as an empty string and clears the old text, unlike a size of 0, which
  // leaves it.
  EXPECT_EQ(strcopyn(buf, nullptr, 8), 0);
  EXPECT_STREQ(buf, "");
  strcpy(buf, "old");
  EXPECT_EQ(strcopyn(buf, "abc", 0), 0);  // no room: nothing written
  EXPECT_STREQ(buf, "old");
  EXPECT_EQ(strcopyn(nullptr, "abc", 8), 0);
}

TEST(Makestr, OwnsCopies) {
  char *p = nullptr;
  makestr(&p, "");
  ASSERT_NE(p, nullptr);  // an empty string is a copy, not NULL
  EXPECT_STREQ(p, "");
  makestr(&p, "hello");
  char *kept = p;
  makestr(&p, p);  // the stored pointer itself: nothing happens
  EXPECT_EQ(p, kept);
  EXPECT_STREQ(p, "hello");
  makestrnn(&p, nullptr);
  EXPECT_STREQ(p, "hello");
  // A null source clears the pointer here, whereas makestrnn just above ignores it and keeps the
  // old string.
  makestr(&p, nullptr);
  EXPECT_EQ(p, nullptr);
}

TEST(Unbrace, RemovesOnePair) {
  // Only a matching outer pair comes off, and just one per call, so {{x}} still has braces; a lone
  // brace has no partner and stays.
  char a[] = "{abc}", b[] = "{abc", c[] = "{{x}}", d[] = "{";
  EXPECT_STREQ(unbrace(a), "abc");
  EXPECT_STREQ(unbrace(b), "{abc");
  EXPECT_STREQ(unbrace(c), "{x}");
  EXPECT_STREQ(unbrace(d), "{");
  EXPECT_STREQ(unbrace(nullptr), "");
}

// Runs makelist on n slots and returns the elements up to the first null slot. One more slot past
// the n holds a guard string, which shows an overrun.
static std::vector<std::string> split(const char *s, int n = 8) {
  std::vector<char *> slots(n + 1, nullptr);
  makestr(&slots[n], "guard");
  makelist(s, slots.data(), n);
  std::vector<std::string> r;
  for (int i = 0; i < n && slots[i]; i++) r.push_back(slots[i]);
  EXPECT_STREQ(slots[n], "guard");  // never writes past n
  // The caller owns the strings in the slots, the guard included; free accepts the slots still
  // null.
  for (auto *p : slots) free(p);
  return r;
}

TEST(Makelist, BraceLists) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split("{{a}{b c}{d}}"), (V{"a", "b c", "d"}));
  // The last character is not a brace, so no outer pair comes off, and the text after the last
  // group becomes an element of its own.
  EXPECT_EQ(split("{a} {b}x"), (V{"a", "b", "x"}));
  EXPECT_EQ(split("plain"), (V{"plain"}));
  // Once the outer pair is off, the escaped brace opens no group, and its backslash stays in the
  // element.
  EXPECT_EQ(split("{a\\{b}"), (V{"a\\{b"}));
  EXPECT_EQ(split("{{./.readme}{README.TXT}{READ.ME}}"), (V{"./.readme", "README.TXT", "READ.ME"}));
  // Nesting: inner braces belong to the element.
  EXPECT_EQ(split("{{a{b}c}{d}}"), (V{"a{b}c", "d"}));
  // An escaped closing brace does not end the element.
  EXPECT_EQ(split("{{a\\}b}{c}}"), (V{"a\\}b", "c"}));
  // Text between groups is dropped.
  EXPECT_EQ(split("{a} junk {b} "), (V{"a", "b"}));
  // One outer pair is taken off first, so two bare groups are one text.
  EXPECT_EQ(split("{a}{b}"), (V{"a}{b"}));
  EXPECT_EQ(split(""), V{});
  EXPECT_EQ(split(nullptr), V{});
  // At most n elements.
  EXPECT_EQ(split("{{a}{b}{c}{d}}", 2), (V{"a", "b"}));
}

TEST(Makelist, LaterSlotsKeepTheirValues) {
  char *slots[4] = {nullptr, nullptr, nullptr, nullptr};
  makestr(&slots[2], "keep");
  // Two elements fill slots 0 and 1 and no null is written after them, so a caller that looks for
  // a null end must clear the slots beforehand.
  makelist("{{x}{y}}", slots, 4);
  EXPECT_STREQ(slots[0], "x");
  EXPECT_STREQ(slots[1], "y");
  EXPECT_STREQ(slots[2], "keep");
  // An empty list does store a null in the first slot.
  makelist("", slots, 4);
  EXPECT_EQ(slots[0], nullptr);
  for (auto *p : slots) free(p);
}

TEST(Movebytes, Overlaps) {
  char a[] = "abcdefgh";
  // The destination lies above the source, so a plain forward copy would reread bytes it had just
  // changed and give "abababgh".
  movebytes(a + 2, a, 4);
  EXPECT_STREQ(a, "ababcdgh");
  char b[] = "abcdefgh";
  // With the destination below the source the danger is reversed: copying from the end backwards
  // would give "efefefgh".
  movebytes(b, b + 2, 4);
  EXPECT_STREQ(b, "cdefefgh");
  movebytes(b, nullptr, 3);
  movebytes(b, b, 3);
  movebytes(b, "zz", 0);
  EXPECT_STREQ(b, "cdefefgh");
}

TEST(SmallHelpers, CharactersAndPadding) {
  EXPECT_EQ(lastchar("abc"), 'c');
  EXPECT_EQ(lastchar(""), 0);
  EXPECT_EQ(lastchar(nullptr), 0);
  const char *s = "a.b.c";
  EXPECT_EQ(findchar(s, '.'), s + 1);
  EXPECT_EQ(findlastchar(s, '.'), s + 3);
  EXPECT_EQ(findchar(s, 'z'), nullptr);
  EXPECT_EQ(findlastchar(nullptr, 'z'), nullptr);
  char low[] = "MiXeD 1-Z";
  // The result is the length of the whole string, not the number of letters changed.
  EXPECT_EQ(lowercase(low), 9);
  EXPECT_STREQ(low, "mixed 1-z");
  // The padding functions write exactly the given width and no NUL, so the marks beyond it must
  // survive.
  char f[7] = "######";
  padright(f, "ab", 4, '.');
  EXPECT_STREQ(f, "ab..##");
  padleft(f, "ab", 4, '0');
  EXPECT_STREQ(f, "00ab##");
  // Text longer than the width is cut to its first 3 characters; the b after them is left from the
  // previous call.
  padright(f, "abcdefgh", 3, ' ');
  EXPECT_STREQ(f, "abcb##");
  padleft(f, "xyz123", 3, ' ');
  EXPECT_STREQ(f, "xyzb##");
}

TEST(Strncmpc, Cases) {
  // A negative n compares whole strings, cs set makes case count, and null compares as empty.
  // "ABC" and "abd" are equal over 2 characters, but over 3 the c sorts before the d, giving -1.
  struct { const char *a, *b; int n, cs, want; } cases[] = {
    {"ABC", "abd", 2, 0, 0},  {"ABC", "abd", 3, 0, -1}, {"B", "a", -1, 1, -1},
    {"b", "A", -1, 0, 1},     {"", "x", 5, 0, -1},      {"", "", 5, 0, 0},
    {"x", "", 5, 0, 1},       {"ab", "abc", -1, 0, -1}, {"abc", "ab", -1, 0, 1},
    {"abc", "xyz", 0, 0, 0},  {nullptr, "", -1, 0, 0},  {"Hello", "HELLO", -1, 1, 1},
  };
  for (auto &c : cases)
    EXPECT_EQ(strncmpc(c.a, c.b, c.n, c.cs), c.want) << c.a << " / " << c.b << " n=" << c.n;
  // Counts the leading characters that agree without regard to case: T, E and L match, then N
  // meets E.
  EXPECT_EQ(prefixmatch("Telnet", "TELEPHONE"), 3);
  EXPECT_EQ(prefixmatch("", "x"), 0);
}

TEST(Strsearch, ForwardAndBackward) {
  // Results are positions from 1, with 0 for no match, while start is a number of characters to
  // skip. Backwards, they are skipped at the right end: start 1 leaves "abcab", whose last "bc" is
  // at 2. A start of -1 begins at the last character.
  struct { const char *p, *s; int start, back, cs, want; } cases[] = {
    {"b", "abcabc", 0, 0, 0, 2},   {"b", "abcabc", 2, 0, 0, 5},
    {"B", "abcabc", 0, 0, 1, 0},   {"B", "abcabc", 0, 0, 0, 2},
    {"c", "abcabc", -1, 0, 0, 6},  {"x", "abc", 0, 0, 0, 0},
    {"abcd", "abc", 0, 0, 0, 0},   {"", "abc", 1, 0, 0, 2},
    {"b", "abcabc", 0, 1, 0, 5},   {"b", "abcabc", 2, 1, 0, 2},
    {"bc", "abcabc", 1, 1, 0, 2},  {"a", "abcabc", 6, 1, 0, 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(strsearch(c.p, c.s, c.start, c.back, c.cs), c.want)
        << c.p << " in " << c.s << " start " << c.start << " back " << c.back;
  EXPECT_EQ(strsearch(nullptr, "abc", 0, 0, 0), 0);
}
