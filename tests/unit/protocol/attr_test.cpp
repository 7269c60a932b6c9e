// Attribute packets on receipt: refusals, saturated numbers, masked
// permissions, and the reason texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <climits>
#include <cstring>
#include <string>
#include "protocol/attributes.h"
#include "protocol/engine.h"
#include "sys/fileops.h"

extern int binary;

namespace {

// One item: letter, tochar(length), value.
std::string item(char letter, const std::string &v) {
  // The length travels as a character 32 higher, so the two bytes of "B8" are announced by
  // character 34, a double quote.
  return std::string(1, letter) + (char)(v.size() + 32) + v;
}

// gattr reads and sets globals as well as the structure, so both are put back to a known state
// before each test.
struct AttrTest : ::testing::Test {
  fileattr a;
  void SetUp() override {
    fncact = 1;
    discard = 0;
    en_mail = 3;
    en_print = 3;
    strcpy(filnam, "/nonexistent/attr-test-file");
    ofn1[0] = '\0';
    initattr(&a);
    lastrefusal = -1;
  }
  int parse(const std::string &s) {
    // gattr takes a writable pointer and no length, so it gets a private copy, which ends in a
    // NUL.
    std::string buf = s;
    return gattr(buf.data(), &a);
  }
};

TEST_F(AttrTest, AcceptedFileGivesEmptyReplyAndSizes) {
  // The final "@ " is an item of length 0, since a space is 32, and closes the list.
  EXPECT_EQ(parse(item('"', "B8") + item('1', "12345") + item('!', "13") + "@ "), 0);
  EXPECT_STREQ(a.reply.val, "");
  EXPECT_EQ(a.length, 12345);
  EXPECT_EQ(a.lengthk, 13);
  EXPECT_EQ(fsize, 12345);
  EXPECT_EQ(binary, 1);
}

TEST_F(AttrTest, HugeSizesSaturate) {
  // Forty digits are far beyond a long; the value must stop at the maximum and not wrap round to a
  // small or negative size.
  std::string forty(40, '9');
  EXPECT_EQ(parse(item('1', forty) + item('!', forty)), 0);
  EXPECT_EQ(a.length, LONG_MAX);
  EXPECT_EQ(a.lengthk, LONG_MAX);
  EXPECT_EQ(attrnum("99999999999999999999999", 23, 40), LONG_MAX);
  // Conversion ends at the first character that is not a digit and keeps the value so far.
  EXPECT_EQ(attrnum("123x", 4, 40), 123);
}

TEST_F(AttrTest, PermissionsAreMaskedWithUmask) {
  // The umask belongs to the whole process, so the old one is kept and put back at the end.
  mode_t old = zumask();
  zsetumask(022);
  // Of octal 106777 just the low 777 is used, and clearing the bits of 022 leaves 755. Below, 4755
  // becomes 755 and then 700 under 077.
  EXPECT_EQ(parse(item(',', "106777")), 0);
  EXPECT_STREQ(a.lprotection.val, "755");  // no set-id, sticky, or group/other write
  initattr(&a);
  zsetumask(077);
  EXPECT_EQ(parse(item(',', "4755")), 0);
  EXPECT_STREQ(a.lprotection.val, "700");
  zsetumask(old);
}

TEST_F(AttrTest, Refusals) {
  struct {
    std::string data;
    const char *reply;
  } cases[] = {
      {item('"', "X"), "N\""},             // unknown type
      {item('/', "V"), "N/"},              // record format other than A M J
      {item('+', "Q"), "N+"},              // bad disposition
  };
  for (auto &c : cases) {
    // A refusal leaves discard set, which would make the next case answer N? whatever its item
    // holds, so the state is reset.
    SetUp();
    EXPECT_EQ(parse(c.data), -1) << c.data;
    EXPECT_STREQ(a.reply.val, c.reply) << c.data;
    EXPECT_EQ(discard, 1);
  }
  SetUp();
  // The same disposition letter M is refused once mail is disabled, and the reply names the item
  // by its letter.
  en_mail = 0;
  EXPECT_EQ(parse(item('+', "Muser@host")), -1);
  EXPECT_STREQ(a.reply.val, "N+");
}

TEST_F(AttrTest, FileRefusedByNameAnswersQuestionMark) {
  // With discard already set, even a good item is refused, and the reply carries a question mark
  // in place of an item letter.
  discard = 1;
  EXPECT_EQ(parse(item('1', "10")), -1);
  EXPECT_STREQ(a.reply.val, "N?");
}

TEST_F(AttrTest, TruncatedItemDoesNotReadPastTheEnd) {
  std::string s = "1";
  s += (char)(32 + 90);  // claims 90 bytes
  s += "12";
  EXPECT_EQ(parse(s), 0);
  EXPECT_EQ(a.length, 12);
}

TEST(AttrReason, Texts) {
  char r1[] = "N#";
  // With lastrefusal at -1 the text is chosen from the letter after the N in the reply.
  lastrefusal = -1;
  EXPECT_STREQ(getreason(r1), "date");
  char r2[] = "NA";
  lastrefusal = -1;
  EXPECT_STREQ(getreason(r2), "unknown");
  char r3[] = "N?";
  lastrefusal = -1;
  EXPECT_STREQ(getreason(r3), "name");
  char r4[] = "";
  lastrefusal = -1;
  EXPECT_STREQ(getreason(r4), "");
}

}  // namespace

namespace {

// Arbitrary bytes from the line never make gattr read or write out of bounds
// (run under the sanitizers), and the reply always fits its field.
TEST(AttrFuzz, RandomPacketsAreHandled) {
  unsigned seed = 12345;
  auto rnd = [&seed]() {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same packets on each
    // run; the upper bits are used because the low ones repeat quickly.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int n = 0; n < 3000; n++) {
    std::string s;
    int len = (int)(rnd() % 300);
    for (int i = 0; i < len; i++) {
      int c = (int)(rnd() % 256);
      // A zero byte would end the packet early, so it is replaced to keep the intended length.
      s += (char)(c ? c : 1);
    }
    fileattr a;
    discard = 0;
    fncact = 1;
    initattr(&a);
    gattr(s.data(), &a);
    ASSERT_NE(a.reply.val, nullptr);
    ASSERT_LT(strlen(a.reply.val), 24u);
  }
}

}  // namespace
