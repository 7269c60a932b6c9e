// Integer expressions: a table of expressions and their values, including
// the precedence, base-suffix, 64-bit wrap-around and error cases.
#include <gtest/gtest.h>

#include <string>

#include "interp/interp.h"

namespace {

// Feeds expression strings to evalexpr() and compares the text it returns, where an empty string
// stands for an error. Most of the checking is table-driven: a Case pairs an expression with its
// expected text, and one loop runs them all. The remaining tests cover a null argument, evalq()
// and a number far too long for 64 bits. The global evalquiet is shared between the tests, so they
// set it themselves.
struct Case {
  const char *expr;
  const char *value;  // "" = error
};

// Unary minus binds tighter than ^, so -2^2 is 4, and ^ groups from the right, so 2^3^2 is 2^9 =
// 512. Shift counts are taken modulo 64: 1<64 is 1. 65! holds 63 factors of two, so only the top
// bit survives, and 66! holds 64 and wraps to 0. Dividing by zero yields -1, not an error.
const Case cases[] = {
    {"10", "10"},          {"10h", "16"},        {"ffh", "255"},       {"FFx", "255"},
    {"FF", ""},            {"17o", "15"},        {"17q", "15"},        {"101t", "5"},
    {"9o", ""},            {"0x10", ""},         {"7/2", "3"},         {"-7/2", "-3"},
    {"-7%2", "-1"},        {"7/0", "-1"},        {"7%0", "-1"},        {"2^-1", "0"},
    {"(-2)^3", "-8"},      {"-2^2", "4"},        {"2^3^2", "512"},     {"1+2*3", "7"},
    {"1<4", "16"},         {"1<31", "2147483648"}, {"1<32", "4294967296"}, {"-16>2", "-4"},
    {"1<63", "-9223372036854775808"},            {"1<64", "1"},        {"-1>70", "-1"},
    {"!0", "1"},           {"!5", "0"},          {"3!", "6"},          {"0!", "1"},
    {"12!", "479001600"},  {"13!", "6227020800"}, {"20!", "2432902008176640000"},
    {"21!", "-4249290049419214848"},             {"65!", "-9223372036854775808"},
    {"66!", "0"},          {"200!", "0"},        {"--3", ""},
    {"12@18", "6"},        {"0@5", "5"},         {"-12@18", "6"},      {"!1&0|1", "1"},
    {"5#3", "6"},          {"5|2", "7"},         {"6&3", "2"},         {"~0", "-1"},
    {"(1+2", ""},          {"1 2", ""},          {"", ""},             {"1+", ""},
    {"2147483647+1", "2147483648"},              {"65536*65536", "4294967296"},
    {"9223372036854775807+1", "-9223372036854775808"}, {"4294967296*4294967296", "0"},
    {"(0-9223372036854775807-1)/-1", "-9223372036854775808"},
    {"(0-9223372036854775807-1)%-1", "0"},       {"18446744073709551617", "1"},
    {"ffffffffffffffffh", "-1"},                 {"4294967296@6442450944", "2147483648"},
    {"  3 +\t4 ", "7"},    {"3 $ 4", ""},        {"3 ? 4", ""},        {"+5", "5"},
    {"2^31", "2147483648"}, {"2^63", "-9223372036854775808"}, {"2^64", "0"},
    {"(-3)^2", "9"},       {"1-2-3", "-4"},      {"24/4/2", "3"},
};

TEST(InterpExpr, Table) {
  evalquiet = 1;
  for (const Case &c : cases) {
    const char *r = evalexpr(c.expr);
    // Stops the test on a null result, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r), c.value) << "expression: " << c.expr;
  }
  evalquiet = 0;
}

TEST(InterpExpr, NullAndQuiet) {
  EXPECT_EQ(std::string(evalexpr(nullptr)), "");
  evalquiet = 0;
  EXPECT_EQ(std::string(evalq("2+2")), "4");
  // evalq() must leave the flag as it found it.
  EXPECT_EQ(evalquiet, 0);
}

TEST(InterpExpr, LongNumberDoesNotOverflow) {
  std::string big(5000, '9');
  evalquiet = 1;
  const char *r = evalexpr(big.c_str());
  // Reset before the check, so the flag is back at 0 whatever the outcome.
  evalquiet = 0;
  EXPECT_NE(r, nullptr);  // wraps; the value is not checked
}

}  // namespace
