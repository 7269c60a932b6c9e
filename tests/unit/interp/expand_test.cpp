// Backslash expansion: bounds, the escape forms and nesting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/interp.h"

namespace {

// Runs strings through zzstring() with a set amount of room and compares what comes out. The tests
// go through ex(), which also checks the output pointer and the remaining room after each call.
// Macros, arrays and the environment are process-wide, so tests define what they need and delete
// the macros and arrays afterwards. Each test calls setup() first, since expansion relies on the
// state cmdini() prepares.
void setup() {
  static bool done = false;
  if (!done) {
    cmdini();
    done = true;
  }
}

// Expands s with the given room; returns the result or "<FAIL>".
std::string ex(const char *s, int room = 1000) {
  static char buf[40000];
  // The filler makes a missing terminator visible, since the check for a NUL at p would find a Z
  // instead.
  memset(buf, 'Z', sizeof buf);
  char *p = buf;
  int r = room;
  if (zzstring(s, &p, &r) < 0) {
    // A failed expansion must leave the caller's pointer and room as they were, even if it fails
    // deep inside a nested value.
    EXPECT_EQ(p, buf);
    EXPECT_EQ(r, room);
    return "<FAIL>";
  }
  EXPECT_EQ(*p, '\0');
  // This is a bound and not an equality because an escape may cost more room than it yields: \Q
  // costs two and writes one character.
  EXPECT_LE(r, room - (int)(p - buf)) << s;
  return std::string(buf, (size_t)(p - buf));
}

TEST(InterpExpand, RoomBounds) {
  setup();
  EXPECT_EQ(ex("abc", 3), "abc");
  EXPECT_EQ(ex("abc", 2), "<FAIL>");
  EXPECT_EQ(ex("", 0), "");
  EXPECT_EQ(ex("\\Q", 1), "<FAIL>");  // an unrecognised escape costs two
  EXPECT_EQ(ex("\\Q", 2), "q");
  // A second call appends where the first stopped.
  char buf[16];
  char *p = buf;
  // Room does not count the terminator, so 15 is the most a 16-byte buffer allows. The calls cost
  // 3 and 4, leaving 8, though only six characters are written.
  int room = 15;
  ASSERT_EQ(zzstring("abc", &p, &room), 0);
  ASSERT_EQ(zzstring("de\\Q", &p, &room), 0);
  EXPECT_EQ(std::string(buf), "abcdeq");
  EXPECT_EQ(room, 15 - 3 - 4);
  EXPECT_EQ(p, buf + 6);
}

TEST(InterpExpand, CharacterCodes) {
  setup();
  EXPECT_EQ(ex("\\x41\\{65}\\o101\\d65\\65"), "AAAAA");
  EXPECT_EQ(ex("\\xZZ"), "xZZ");
  EXPECT_EQ(ex("\\256"), "256");
  // 300 does not fit a byte, so only 30 is taken as the code (octal 036) and the last 0 stays as
  // text.
  EXPECT_EQ(ex("\\300"), std::string("\036") + "0");
  EXPECT_EQ(ex("\\\\"), "\\");
  EXPECT_EQ(ex("a\\,b"), "a,b");
  EXPECT_EQ(ex("\\,"), ",");
  EXPECT_EQ(ex("\\{"), "{");
  EXPECT_EQ(ex("end\\"), "end\\");
  EXPECT_EQ(ex("\\v"), "\\v");
  EXPECT_EQ(ex("\\vx"), "\\vx");
}

TEST(InterpExpand, Variables) {
  setup();
  addmac("\\%a", "\\%b");
  addmac("\\%b", "x");
  EXPECT_EQ(ex("[\\%a]"), "[x]");
  EXPECT_EQ(ex("[\\%A]"), "[x]");
  EXPECT_EQ(ex("[\\%z]"), "[]");
  EXPECT_EQ(ex("end\\%"), "end");
  // A variable that refers to itself must end in an error and not in endless recursion.
  addmac("\\%a", "\\%a");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ex("\\%a"), "<FAIL>");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "?definition is circular or too deep\n");
  delmac("\\%a");
  delmac("\\%b");
}

// A new value replaces the old one whole, whether it is shorter, longer,
// or a piece of the old value itself; a macro argument and its mirror in
// the argument vector change together.
TEST(InterpExpand, NewValuesOverOldOnes) {
  setup();
  addmac("\\%c", "123456");
  addmac("\\%c", "78");
  EXPECT_EQ(ex("[\\%c]"), "[78]");
  addmac("\\%c", "9abcdefgh");
  EXPECT_EQ(ex("[\\%c]"), "[9abcdefgh]");
  // v points into the stored value itself, so addmac() must not free or overwrite the old text
  // before it has taken the new.
  char *v = gvars['c'];
  addmac("\\%c", v + 3);  // its own tail
  EXPECT_EQ(ex("[\\%c]"), "[cdefgh]");
  addmac("\\%c", gvars['c']);  // itself
  EXPECT_EQ(ex("[\\%c]"), "[cdefgh]");
  delmac("\\%c");
  EXPECT_EQ(ex("[\\%c]"), "[]");
}

TEST(InterpExpand, Substrings) {
  setup();
  // Positions count from 1 and the second number is a length, so [2:3] of hello is ell. Without a
  // length, or with a negative one, the rest of the string is taken; a start of 0 acts as 1, and a
  // start past the end gives nothing.
  EXPECT_EQ(ex("\\:(hello[2:3])"), "ell");
  EXPECT_EQ(ex("\\:(hello[4])"), "lo");
  EXPECT_EQ(ex("[\\:(hello[6])]"), "[]");
  EXPECT_EQ(ex("[\\:(hello[7])]"), "[]");
  EXPECT_EQ(ex("[\\:(hello[2:0])]"), "[]");
  EXPECT_EQ(ex("\\:(hello[0:2])"), "he");
  EXPECT_EQ(ex("\\:(hello[3:-1])"), "llo");
  addmac("greet", "hello world");
  EXPECT_EQ(ex("\\s(greet[7])"), "world");
  EXPECT_EQ(ex("\\m(greet)"), "hello world");
  EXPECT_EQ(ex("\\m(gre)"), "hello world");
  delmac("greet");
  EXPECT_EQ(ex("[\\m(greet)]"), "[]");
}

TEST(InterpExpand, ArraysAndEnvironment) {
  setup();
  ASSERT_GE(dclarray('a', 3), 0);
  addmac("\\&a[2]", "two");
  EXPECT_EQ(ex("[\\&a[2]]"), "[two]");
  EXPECT_EQ(ex("[\\&A[1+1]]"), "[two]");
  // A subscript out of range or an undeclared array expands to nothing and does not make the
  // expansion fail.
  EXPECT_EQ(ex("[\\&a[9]]"), "[]");
  EXPECT_EQ(ex("[\\&q[1]]"), "[]");
  dclarray('a', 0);
  setenv("XB_TEST_ENV", "envval", 1);
  EXPECT_EQ(ex("\\$(XB_TEST_ENV)"), "envval");
}

TEST(InterpExpand, FunctionArgumentsMustClose) {
  setup();
  EXPECT_EQ(ex("\\fupper(abc"), "<FAIL>");
  EXPECT_EQ(ex("\\fupper"), "<FAIL>");
}

TEST(InterpExpand, ValueBoundChargedPerCharacter) {
  setup();
  addmac("\\%v", "0123456789");
  // The charge is for the ten characters of the value, not the three of the reference, so nine is
  // one too few.
  EXPECT_EQ(ex("\\%v", 9), "<FAIL>");
  EXPECT_EQ(ex("\\%v", 10), "0123456789");
  delmac("\\%v");
}

}  // namespace
