// Number texts and tests, radix and Base64 conversion, fields and names.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "lib/xbstring.h"

TEST(Intstr, TextsStayValid) {
  EXPECT_STREQ(intstr(0), "0");
  EXPECT_STREQ(intstr(-42), "-42");
  EXPECT_STREQ(intstr(LONG_MAX), "9223372036854775807");
  EXPECT_STREQ(intstr(LONG_MIN), "-9223372036854775808");
  // A text stays intact for at least 34 further calls, also when every
  // call is a 20-character 64-bit number.
  for (long first : {7L, LONG_MIN, 123456789L}) {
    char *p = intstr(first);
    std::string want = std::to_string(first);
    std::vector<std::pair<char *, std::string>> later;
    for (int i = 0; i < 34; i++) {
      long v = (i % 2) ? LONG_MIN + i : i;
      later.push_back({intstr(v), std::to_string(v)});
    }
    EXPECT_EQ(std::string(p), want);
    for (auto &l : later) EXPECT_EQ(std::string(l.first), l.second);
  }
}

TEST(Intstr, NeverLeavesThePool) {
  // Many calls of every length: each result must read back correctly.
  for (int i = 0; i < 2000; i++) {
    long v = (i * 7919L) * ((i % 3) ? 1000000007L : -1L);
    EXPECT_EQ(std::string(intstr(v)), std::to_string(v));
  }
}

TEST(NumberTests, ChknumAndAlldigits) {
  struct { const char *s; int num, digits; } cases[] = {
    {" -12", 1, 0}, {"12 ", 0, 0}, {"1-2", 0, 0}, {"+", 0, 0},   {"\t+7", 1, 0},
    {"007", 1, 1},  {"", 0, 0},    {"-", 0, 0},   {"12a", 0, 0}, {"9", 1, 1},
  };
  for (auto &c : cases) {
    EXPECT_EQ(chknum(c.s), c.num) << "'" << c.s << "'";
    EXPECT_EQ(alldigits(c.s), c.digits) << "'" << c.s << "'";
  }
  EXPECT_EQ(chknum(nullptr), 0);
  EXPECT_EQ(alldigits(nullptr), 0);
}

TEST(Radixconv, Conversions) {
  struct { const char *s; int from, to; const char *want; } cases[] = {
    {"-ff", 16, 10, "-255"},       {"0", 10, 16, "0"},           {"255", 10, 16, "FF"},
    {"255", 10, 2, "11111111"},    {"+  0012", 10, 10, "12"},    {"zz", 36, 10, "1295"},
    {"7fffffff", 16, 10, "2147483647"}, {"80000000", 16, 10, "2147483648"},
    {"4294967296", 10, 16, "100000000"}, {"7fffffffffffffff", 16, 10, "9223372036854775807"},
    {"8000000000000000", 16, 10, "-1"},  {"9223372036854775808", 10, 16, "-1"},
    {"1010", 2, 8, "12"},          {"", 10, 10, "0"},
    {"-0", 10, 10, "0"},
  };
  for (auto &c : cases) {
    const char *r = radixconv(c.s, c.from, c.to);
    ASSERT_NE(r, nullptr) << c.s;
    EXPECT_STREQ(r, c.want) << c.s << " " << c.from << "->" << c.to;
  }
  // A digit not below the base, a bad character, a bad base: NULL.
  EXPECT_EQ(radixconv("G", 16, 10), nullptr);
  EXPECT_EQ(radixconv("2", 2, 10), nullptr);
  EXPECT_EQ(radixconv("1.5", 10, 10), nullptr);
  EXPECT_EQ(radixconv("12 ", 10, 10), nullptr);
  EXPECT_EQ(radixconv("1", 1, 10), nullptr);
  EXPECT_EQ(radixconv("1", 10, 37), nullptr);
}

TEST(Fields, HexAndTime) {
  EXPECT_STREQ(hexfield(255, 4), "00FF");
  EXPECT_STREQ(hexfield(0xABCDEF, 2), "ABCDEF");
  EXPECT_STREQ(hexfield(1, 20), "0000000000000001");
  EXPECT_EQ(hexval("00ff", 4), 255);
  EXPECT_EQ(hexval("  1A", 4), 26);
  EXPECT_EQ(hexval("1 2", 3), -1);
  EXPECT_EQ(hexval("123456789", 9), -1);   // nine significant digits
  EXPECT_EQ(hexval("0012345678", 10), 0x12345678);
  EXPECT_EQ(hexval("ffzz", 2), 255);       // only the first len characters
  EXPECT_EQ(hexval("", 4), 0);
  EXPECT_EQ(hexval("12", 0), 0);
  EXPECT_EQ(hexval("g", 1), -1);
  EXPECT_STREQ(secstohms(3661), "01:01:01");
  EXPECT_STREQ(secstohms(360000), "100:00:00");
  EXPECT_STREQ(secstohms(0), "00:00:00");
  EXPECT_STREQ(secstohms(-1), "");
}

TEST(Names, ParityAndControl) {
  EXPECT_STREQ(parityname(0), "none");
  EXPECT_STREQ(parityname('e'), "even");
  EXPECT_STREQ(parityname('m'), "mark");
  EXPECT_STREQ(parityname('o'), "odd");
  EXPECT_STREQ(parityname('s'), "space");
  EXPECT_STREQ(parityname('x'), "invalid");
  EXPECT_STREQ(ctlname(0), "NUL");
  EXPECT_STREQ(ctlname(28), "FS");
  EXPECT_STREQ(ctlname(31), "US");
  EXPECT_STREQ(ctlname(155), "CSI");
  EXPECT_STREQ(ctlname(128), "XXX");
  EXPECT_STREQ(ctlname(160), "NBS");
  EXPECT_STREQ(ctlname(127), "DEL");
  EXPECT_STREQ(ctlname(173), "SHY");
  EXPECT_STREQ(ctlname(65), "A");
}

// RFC 4648 section 10 test vectors.
static const struct { const char *plain, *coded; } rfc4648[] = {
  {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, Rfc4648Vectors) {
  for (auto &v : rfc4648) {
    char out[32];
    EXPECT_EQ(b64encode(v.plain, -1, out, sizeof out), (int)strlen(v.coded));
    EXPECT_STREQ(out, v.coded);
    char back[32];
    b64decode(nullptr, 0, nullptr, 0);
    int n = b64decode(v.coded, -1, back, sizeof back);
    EXPECT_EQ(n, (int)strlen(v.plain)) << v.coded;
    EXPECT_STREQ(back, v.plain);
  }
}

TEST(Base64, LimitsAndSkips) {
  char out[16];
  // "foobar" needs exactly 8 characters: room for 8 works (no NUL), 7 fails.
  memset(out, '#', sizeof out);
  EXPECT_EQ(b64encode("foobar", 6, out, 8), 8);
  EXPECT_EQ(out[8], '#');
  EXPECT_EQ(b64encode("foobar", 6, out, 7), -1);
  // Binary input with NULs and high bytes round-trips.
  const char bin[] = {'\0', '\xff', '\x80', '\x01', '\0'};
  char coded[16], plain[16];
  int n = b64encode(bin, 5, coded, sizeof coded);
  ASSERT_EQ(n, 8);
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode(coded, n, plain, sizeof plain), 5);
  EXPECT_EQ(memcmp(plain, bin, 5), 0);
  // Blanks and line ends inside the text are skipped.
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode("Zm9v\r\nYm Fy", -1, plain, sizeof plain), 6);
  EXPECT_STREQ(plain, "foobar");
  // An invalid character.
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode("Zm9*", -1, plain, sizeof plain), -2);
  // An output buffer one byte too small.
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode("Zm9vYmFy", -1, plain, 5), -1);
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode("Zm9vYmFy", -1, plain, 6), 6);
}

TEST(Base64, PaddingEndsAGroupAcrossCalls) {
  // Two padded texts decoded one after the other without a reset: the
  // bits left over by the first must not spill into the second.
  char a[8], b[8];
  b64decode(nullptr, 0, nullptr, 0);
  EXPECT_EQ(b64decode("Zg==", -1, a, sizeof a), 1);
  EXPECT_EQ(b64decode("Zm8=", -1, b, sizeof b), 2);
  EXPECT_STREQ(a, "f");
  EXPECT_STREQ(b, "fo");
  // A text split in the middle of a group decodes in pieces.
  b64decode(nullptr, 0, nullptr, 0);
  char p1[8], p2[8];
  int n1 = b64decode("Zm9vY", -1, p1, sizeof p1);
  int n2 = b64decode("mFy", -1, p2, sizeof p2);
  EXPECT_EQ(std::string(p1, n1) + std::string(p2, n2), "foobar");
}
