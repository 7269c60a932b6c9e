// The UTF-8 decoder and encoder and the byte hooks b_to_u and u_to_b.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "charset/charset.h"

namespace {

// Decodes a buffer the way the readers do: a broken sequence gives U+FFFD
// before what broke it, and one still open at the end gives U+FFFD. The
// bytes are read from a heap block of exactly their size, so a read past
// the end shows under AddressSanitizer.
std::vector<int> decode(const std::string &in) {
  utf8_reset();
  size_t n = in.size();
  unsigned char *buf = (unsigned char *)malloc(n ? n : 1);
  memcpy(buf, in.data(), n);
  std::vector<int> codes;
  for (size_t i = 0; i < n; i++) {
    uint16_t *out = nullptr;
    int r = utf8_to_ucs2(buf[i], &out);
    if (r > 0) continue;
    if (r < 0) codes.push_back(0xFFFD);
    if (r == 0 || r == UTF8_BROKEN) codes.push_back(*out);
  }
  free(buf);
  if (utf8_end()) codes.push_back(0xFFFD);
  return codes;
}

int latin1_fake(int c) { return c & 0xFF; }
int to_ascii_fake(int u) { return u < 0x80 ? u : -1; }
int upper_fake(int c) { return 0x400 + (c & 0x7F); }

}  // namespace

TEST(Utf8Decoder, ResultsByteByByte) {
  struct Case {
    std::vector<int> bytes, results;
    int code;  // *out after the last byte
  } cases[] = {
    {{0xC3, 0xA9}, {1, 0}, 0xE9},
    {{0xE2, 0x82, 0xAC}, {2, 1, 0}, 0x20AC},
    {{0xEF, 0xBF, 0xBF}, {2, 1, 0}, 0xFFFF},
    {{0xF0, 0x90, 0x80, 0x80}, {3, 2, 1, 0}, 0xFFFD},   // beyond 16 bits
    {{0xF8, 0x88, 0x80, 0x80, 0x80}, {4, 3, 2, 1, 0}, 0xFFFD},
    {{0x80}, {0}, 0xFFFD},                              // stray continuation
    {{0xFF}, {0}, 0xFFFD},
    {{0xC0, 0xAF}, {1, 0}, 0xFFFD},                     // overlong "/"
    {{0xE0, 0x80, 0xAF}, {2, 1, 0}, 0xFFFD},
    {{0xF0, 0x80, 0x80, 0xAF}, {3, 2, 1, 0}, 0xFFFD},
    {{0xED, 0xA0, 0x80}, {2, 1, 0}, 0xFFFD},            // a surrogate
    {{0xED, 0x9F, 0xBF}, {2, 1, 0}, 0xD7FF},
    {{0xC3, 0x41}, {1, UTF8_BROKEN}, 0x41},             // broken by ASCII
    {{0xE2, 0x82, 0xFE}, {2, 1, UTF8_BROKEN}, 0xFFFD},
    {{0xC3, 0xE2, 0x82, 0xAC}, {1, -2, 1, 0}, 0x20AC},  // broken by a lead byte
  };
  for (auto &c : cases) {
    utf8_reset();
    uint16_t *out = nullptr;
    for (size_t i = 0; i < c.bytes.size(); i++)
      EXPECT_EQ(utf8_to_ucs2(c.bytes[i], &out), c.results[i]) << "case " << std::hex << c.bytes[0] << " byte " << i;
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, c.code) << std::hex << c.bytes[0];
  }
}

TEST(Utf8Decoder, BrokenSequencesAtTheEndOfTheBuffer) {
  const int R = 0xFFFD;
  struct Case {
    std::string in;
    std::vector<int> codes;
  } cases[] = {
    {"\xC3", {R}},
    {"a\xE2\x82", {'a', R}},
    {"\xF0\x90\x80", {R}},
    {"\xC0\xAF", {R}},
    {"x\xE0\x80\xAF", {'x', R}},
    {"\xED\xA0\x80", {R}},
    {"\xC3" "A", {R, 'A'}},
    {"\xC3\xC3\xA9", {R, 0xE9}},
    {"a\x80" "b\xF0\x90\x80\x80" "c\xFE" "d\xFF" "e", {'a', R, 'b', R, 'c', R, 'd', R, 'e'}},
  };
  for (auto &c : cases) EXPECT_EQ(decode(c.in), c.codes) << c.in;
  // The decoder starts afresh after a reset.
  uint16_t *out;
  utf8_to_ucs2(0xE2, &out);
  utf8_reset();
  EXPECT_EQ(utf8_to_ucs2('A', &out), 0);
  EXPECT_FALSE(utf8_end());
}

TEST(Utf8Encoder, EveryCodeRoundTrips) {
  char *s = nullptr;
  EXPECT_EQ(ucs2_to_utf8(0x41, &s), 1);
  EXPECT_STREQ(s, "A");
  EXPECT_EQ(ucs2_to_utf8(0xE9, &s), 2);
  EXPECT_STREQ(s, "\xC3\xA9");
  EXPECT_EQ(ucs2_to_utf8(0x20AC, &s), 3);
  EXPECT_STREQ(s, "\xE2\x82\xAC");
  EXPECT_EQ(ucs2_to_utf8(0xFFFF, &s), 3);
  EXPECT_STREQ(s, "\xEF\xBF\xBF");
  for (unsigned u = 1; u <= 0xFFFF; u++) {
    int n = ucs2_to_utf8((uint16_t)u, &s);
    ASSERT_EQ((int)strlen(s), n);
    std::vector<int> want{(u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : (int)u};
    ASSERT_EQ(decode(std::string(s, (size_t)n)), want) << std::hex << u;
  }
}

TEST(ByteHooks, ByteToUtf8) {
  char buf[15];
  xfu = nullptr;
  EXPECT_EQ(b_to_u(0xE9, buf, sizeof buf, 256), -1);
  xfu = latin1_fake;
  EXPECT_EQ(b_to_u(0x41, buf, sizeof buf, 256), 1);
  EXPECT_STREQ(buf, "A");
  EXPECT_EQ(b_to_u(0xE9, buf, sizeof buf, 256), 2);
  EXPECT_STREQ(buf, "\xC3\xA9");
  EXPECT_EQ(b_to_u(0xE9, buf, 2, 256), 1);     // cut to the room
  EXPECT_STREQ(buf, "\xC3");
  // The lower half of an 8-bit set is ASCII; a 7-bit set's every byte goes
  // through its function.
  xfu = upper_fake;
  EXPECT_EQ(b_to_u(0x41, buf, sizeof buf, 256), 1);
  EXPECT_EQ(b_to_u(0x41, buf, sizeof buf, 128), 2);
  EXPECT_STREQ(buf, "\xD1\x81");
  xfu = nullptr;
}

TEST(ByteHooks, Utf8ToByte) {
  utf8_reset();
  xuf = nullptr;
  EXPECT_EQ(u_to_b(0xC3), 0xC3);   // no hook: unchanged
  xuf = to_ascii_fake;
  utf8_reset();
  struct Case {
    std::vector<int> in, out;
  } cases[] = {
    {{0xC3, 0xA9}, {-1, '?'}},
    {{0xE2, 0x80, 0xA8}, {-1, -1, -2}},
    {{0xE2, 0x80, 0xA9}, {-1, -1, -2}},
    {{'A', 0xC3, 'B'}, {'A', -1, 'B'}},     // the data byte wins
    {{0xC3, 0xE2, 0x82, 0xAC}, {-1, '?', -1, '?'}},
  };
  for (auto &c : cases)
    for (size_t i = 0; i < c.in.size(); i++) EXPECT_EQ(u_to_b(c.in[i]), c.out[i]) << std::hex << c.in[0] << " " << i;
  EXPECT_EQ(u_to_b2(), 0);
  xuf = nullptr;
}
