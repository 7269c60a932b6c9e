// Array storage and references: slots, declaring, ranges, element parsing
// and the variable-name checks.
#include <gtest/gtest.h>

#include <string>

#include "interp/interp.h"

namespace {

// Calls the interpreter's array and variable functions directly and checks their return codes, the
// values they pass back through pointers and, in one test, the messages they print. Each test
// first calls setup(), whose static flag lets cmdini() run only once, so a test also works when
// run alone. Arrays and macros live in global tables that outlast a test, so an array declared
// here is dropped again by declaring it with size 0.
void setup() {
  static bool done = false;
  if (!done) {
    cmdini();
    done = true;
  }
}

TEST(InterpArrays, SlotsAndDeclare) {
  setup();
  EXPECT_EQ(arraytoslot('_'), 0);
  EXPECT_EQ(arraytoslot('@'), 1);
  EXPECT_EQ(arraytoslot('a'), 2);
  EXPECT_EQ(arraytoslot('Z'), 27);
  EXPECT_EQ(arraytoslot('{'), -1);
  EXPECT_EQ(arrayslot("\\&b[3]"), 3);
  EXPECT_EQ(arrayslot("&b"), 3);
  EXPECT_EQ(arrayslot("b"), 3);
  EXPECT_EQ(arrayslot("\\&bx"), -1);
  // A successful declaration returns the slot, and c is 4 because a is 2. chkarray() then gives
  // the declared size for a subscript within it, -2 for one beyond it and -1 for an array that
  // does not exist.
  ASSERT_EQ(dclarray('c', 5), 4);
  EXPECT_EQ(chkarray('c', 5), 5);
  EXPECT_EQ(chkarray('c', 6), -2);
  EXPECT_EQ(chkarray('d', 1), -1);
  EXPECT_EQ(dclarray('c', 0), 0);
  EXPECT_EQ(chkarray('c', 1), -1);
}

// The return value is the slot, and -1 in lo or hi means that bound was not given. Bounds are
// expressions, so [2:1+4] gives 2 and 5. Nothing here declares the array, so parsing a range does
// not depend on its existence.
TEST(InterpArrays, Ranges) {
  setup();
  int lo, hi;
  EXPECT_EQ(arrayrange("\\&a", &lo, &hi), 2);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, -1);
  EXPECT_EQ(arrayrange("\\&a[]", &lo, &hi), 2);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(arrayrange("\\&a[3]", &lo, &hi), 2);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, -1);
  EXPECT_EQ(arrayrange("\\&a[2:1+4]", &lo, &hi), 2);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 5);
  EXPECT_EQ(arrayrange("\\&a[:7]", &lo, &hi), 2);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(arrayrange("\\&a[x]", &lo, &hi), -1);
}

TEST(InterpArrays, ElementReferences) {
  setup();
  int l, s;
  testing::internal::CaptureStdout();
  EXPECT_EQ(arraynam("\\&a[2]", &l, &s), 0);
  EXPECT_EQ(l, 'a');
  EXPECT_EQ(s, 2);
  EXPECT_EQ(arraynam("\\&A[ 1+1 ]", &l, &s), 0);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(arraynam("\\&@[0]", &l, &s), 0);
  // The letter comes back in lower case by ASCII offset: A (65) becomes a (97), and likewise @
  // (64) becomes ` (96).
  EXPECT_EQ(l, '`');
  // Empty brackets have a return code of their own, -2, apart from the -9 of malformed references.
  EXPECT_EQ(arraynam("\\&a[]", &l, &s), -2);
  EXPECT_EQ(s, -17);
  EXPECT_EQ(arraynam("\\%a", &l, &s), -9);
  EXPECT_EQ(arraynam("\\&a[1", &l, &s), -9);
  EXPECT_EQ(arraynam("\\&a(1)", &l, &s), -9);
  EXPECT_EQ(arraynam("\\&a[x]", &l, &s), -9);
  // The subscript is evaluated before its sign is checked: 0-1 gives -1, which is refused as
  // negative, not as malformed.
  EXPECT_EQ(arraynam("\\&a[0-1]", &l, &s), -9);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("?Not an array - \\%a"), std::string::npos);
  EXPECT_NE(out.find("?No closing bracket on array dimension - \\&a[1"), std::string::npos);
  EXPECT_NE(out.find("?Invalid format for array name - \\&a(1)"), std::string::npos);
  EXPECT_NE(out.find("?Array dimension or subscript missing or not numeric"), std::string::npos);
  EXPECT_NE(out.find("?Array dimension or subscript not positive or zero"), std::string::npos);
}

TEST(InterpArrays, VariableNames) {
  setup();
  int l, s;
  testing::internal::CaptureStdout();
  // The result tells the kind of name: 1 for a one-character variable, with or without the
  // backslash, 2 for an element of a declared array, and -9 for anything refused.
  EXPECT_EQ(parsevar("\\%x", &l, &s), 1);
  EXPECT_EQ(l, 'x');
  EXPECT_EQ(parsevar("%x", &l, &s), 1);
  EXPECT_EQ(parsevar("\\%xy", &l, &s), -9);
  EXPECT_EQ(parsevar("\\%", &l, &s), -9);
  EXPECT_EQ(parsevar("foo", &l, &s), -9);
  EXPECT_EQ(parsevar("\\&e[1]", &l, &s), -9);  // not declared
  ASSERT_GE(dclarray('e', 2), 0);
  EXPECT_EQ(parsevar("\\&e[1]", &l, &s), 2);
  EXPECT_EQ(parsevar("\\&e[3]", &l, &s), -9);
  dclarray('e', 0);
  testing::internal::GetCapturedStdout();
}

TEST(InterpArrays, ArgumentVectorIsReadOnly) {
  setup();
  EXPECT_LT(addmac("\\&@[0]", "x"), 0);
  EXPECT_LT(delmac("\\&@[0]"), 0);
  // "`" names the same array.
  ASSERT_EQ(a_ptr[1], nullptr);
  // With the array declared, element 1 exists, so the refusals below cannot come from a missing
  // array.
  ASSERT_GE(dclarray('@', 1), 0);
  EXPECT_LT(addmac("&`[1]", "x"), 0);
  EXPECT_LT(delmac("&`[1]"), 0);
  EXPECT_EQ(a_ptr[1][1], nullptr);
  dclarray('@', 0);
}

TEST(InterpVars, NumericValues) {
  setup();
  long v = 0;
  addmac("\\%n", "41");
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, 41);
  // The last argument picks the direction: 1 adds and 0 subtracts, so 41 becomes 42 here, and
  // counter below goes from 7 to 4.
  EXPECT_EQ(incvar("\\%n", 1, 1), 0);
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, 42);
  addmac("\\%n", "2147483647");
  EXPECT_EQ(incvar("\\%n", 1, 1), 0);  // 64 bits wide
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, 2147483648L);
  addmac("\\%n", "9223372036854775807");
  EXPECT_EQ(incvar("\\%n", 1, 1), 0);  // wraps
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, INT64_MIN);
  EXPECT_EQ(incvar("\\%n", 1, 0), 0);
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, INT64_MAX);
  addmac("\\%n", "abc");
  EXPECT_EQ(varval("\\%n", &v), -1);
  delmac("\\%n");
  // An undefined variable counts as 0 and is no error, unlike the non-numeric value above or the
  // 300-character name below.
  EXPECT_EQ(varval("\\%n", &v), 0);
  EXPECT_EQ(v, 0);
  addmac("counter", "7");
  EXPECT_EQ(incvar("counter", 3, 0), 0);
  EXPECT_EQ(varval("counter", &v), 0);
  EXPECT_EQ(v, 4);
  std::string longname(300, 'q');
  EXPECT_EQ(varval(longname.c_str(), &v), -1);
}

}  // namespace
