// Debug-log line formats, the hex dump, write failures, masking of secrets
// and the session-log filter. They run through the real file channels.
#include "sys/debuglog.h"
#include "sys/filechan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Each test gets its own temporary file as the debug log: SetUp opens it, the test writes through
// debug() or hexdump(), and body() closes the log and returns the text to compare. Since body()
// closes the log, call it once, after the last write.
struct FrameDebugLog : ::testing::Test {
  std::string path;
  void SetUp() override {
    char tmpl[] = "/tmp/xbdebXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    path = tmpl;
    debugstamp = 0;
    if (debopn(path.c_str(), 0) < 1) GTEST_SKIP() << "file channels not available";
    ASSERT_EQ(deblog, 1);
  }
  void TearDown() override {
    // After body() this is a second close, so debclose() has to accept a log that is already
    // closed. It runs after a skip in SetUp too, which is how the temporary file gets removed.
    debclose();
    unlink(path.c_str());
  }
  // What the log holds after its header, with the log closed.
  std::string body() {
    debclose();
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    size_t p = s.find("byteorder=");
    // Without a "byteorder=" line the whole text is returned, so a changed header shows up as a
    // mismatch.
    if (p != std::string::npos) s = s.substr(s.find('\n', p) + 1);
    return s;
  }
};

}  // namespace

TEST_F(FrameDebugLog, FormatsByteExact) {
  // For F000, n is a character: 0x85 is 0x80 plus 5, hence ~^E, while 300 is above 255 and comes
  // out as 0x12C. For F011, n limits the printed text, not the bytes read: with 5, "a" and the
  // four characters of <LF> use it up and "bcdef" is not shown.
  struct { int f; const char *s1, *s2; long n; const char *line; } cases[] = {
      {F000, "L", "", 10, "L=^J\n"},
      {F000, "L", "", 0x85, "L=~^E\n"},
      {F000, "L", "", 300, "L=0x12C\n"},
      {F000, "L", "", 'a', "L=a\n"},
      {F000, "L", "", 127, "L=^?\n"},
      {F000, "L", "", -1, "L=^?\n"},
      {F000, "L", "", 0xe9, "L=\xe9\n"},
      {F000, "L", "x", 'b', "L[x]=b\n"},
      {F000, "L", "x", 1, "L[x]=^A\n"},
      {F000, "L", "x", 0x9b, "L[x]=~^[\n"},
      {F000, "L", "x", 256, "L[x]=0x100\n"},
      {F001, "ab", "cd", 255, "abcd=0xFF\n"},
      {F010, "ignored", "two", 0, "[two]\n"},
      {F011, "", "a\nbcdef", 5, "[a<LF>]=5\n"},
      {F011, "", "abc", -3, "[abc..]=3\n"},
      {F011, "", "abc", 3, "[abc]=3\n"},
      {F011, "lbl", "abcdef", 2, "lbl[ab]=2\n"},
      {F100, "just this", "no", 9, "just this\n"},
      {F101, "num", "no", -42, "num=-42\n"},
      {F110, "s1", "s2", 7, "s1[s2]\n"},
      {F111, "s1", "s2", 7, "s1[s2]=7\n"},
      {F111, nullptr, nullptr, 0, "(NULL)[(NULL)]=0\n"},
      {9, "x", "y", 0, "\n?Invalid format for debug() - 9\n"},
  };
  std::string want;
  for (auto &c : cases) {
    debug(c.f, c.s1, c.s2, c.n);
    want += c.line;
  }
  EXPECT_EQ(body(), want);
}

TEST_F(FrameDebugLog, CountedDumpShowsNulAndStopsAtCount) {
  const char buf[] = {'a', '\0', 'b', 'c', 'd'};
  // The count may exceed the five-byte array because expansions use it up: 1 for a, 5 for <NUL>
  // and 1 for b make 7.
  debug(F011, "", buf, 7);
  EXPECT_EQ(body(), "[a<NUL>b]=7\n");
}

TEST_F(FrameDebugLog, OverlongStringsAreReplaced) {
  std::string lbl(150, 'L');
  std::string big(2300, 'x');
  debug(F101, lbl.c_str(), "", 5);
  debug(F110, "s", big.c_str(), 0);
  // The limit lies between these two calls: 2297 characters are printed in full, 2298 are replaced
  // as a whole rather than cut.
  debug(F010, "", std::string(2297, 'y').c_str(), 0);
  debug(F010, "", std::string(2298, 'y').c_str(), 0);
  std::string want = "(string too long)=5\ns[(string too long)]\n[" + std::string(2297, 'y') +
                     "]\n[(string too long)]\n";
  EXPECT_EQ(body(), want);
}

TEST_F(FrameDebugLog, PasswordsAreMasked) {
  debug(F110, "xbxlogin password", "hunter2", 0);
  debug(F111, "zvpass Password", "hunter2", 3);
  debug(F011, "password", "hunter2", 7);
  // Nothing in the label "zvuser" triggers the masking, so the caller has to mask the value
  // itself.
  debug(F110, "zvuser", debugmask("hunter2"), 0);
  std::string b = body();
  EXPECT_EQ(b.find("hunter2"), std::string::npos) << b;
  EXPECT_EQ(b, "xbxlogin password[****]\nzvpass Password[****]=3\npassword[****]=7\nzvuser[****]\n");
}

TEST_F(FrameDebugLog, TimeStampPrecedesLine) {
  debugstamp = 1;
  debug(F100, "stamped", "", 0);
  debugstamp = 0;
  std::string b = body();
  // The stamp hh:mm:ss.mmm takes 12 characters and a space follows, which makes 13; "stamped" and
  // its newline add 8.
  ASSERT_EQ(b.size(), 13 + 8u) << b;
  EXPECT_EQ(b[2], ':');
  EXPECT_EQ(b[5], ':');
  EXPECT_EQ(b[8], '.');
  EXPECT_EQ(b.substr(12), " stamped\n");
}

TEST_F(FrameDebugLog, HexDump) {
  char buf[20];
  // The values wrap past 0xff, so the 17th byte is 00 and starts the second row; that row is too
  // short to reach the bar after the eighth byte.
  for (int i = 0; i < 20; i++) buf[i] = (char)(i + 0xf0);
  hexdump("pkt", buf, 20);
  hexdump(nullptr, buf, 0);
  std::string want =
      "HEXDUMP: pkt (20 bytes)\n"
      "f0  f1  f2  f3  f4  f5  f6  f7  | f8  f9  fa  fb  fc  fd  fe  ff  \n"
      "00  01  02  03  \n"
      "HEXDUMP: (0 bytes)\n";
  EXPECT_EQ(body(), want);
}

// A write failure closes the log for good, and later calls write nothing.
TEST(FrameDebugLogFull, WriteFailureClosesLog) {
  if (debopn("/dev/full", 0) < 1) GTEST_SKIP() << "file channels not available";
  // On Linux each write to /dev/full fails for lack of space, but buffering can delay the error.
  // Up to 50 lines of some 2000 bytes push about 100 KB through, and the loop ends once deblog
  // drops to 0.
  for (int i = 0; i < 50 && deblog; i++) debug(F110, "filler", std::string(2000, 'z').c_str(), 0);
  EXPECT_EQ(deblog, 0);
  debug(F100, "later", "", 0);
  EXPECT_EQ(deblog, 0);
}

TEST(FrameSessionLog, TextModeDropsControlBytes) {
  char tmpl[] = "/tmp/xbsesXXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  if (zopeno(ZSESSL, tmpl, nullptr, nullptr) < 1) {
    unlink(tmpl);
    GTEST_SKIP() << "file channels not available";
  }
  seslog = 1;
  seslogtype = 0;
  // Eight bytes go in, and CR, NUL, 0x11 and 0x13 are dropped. The literal is split before c
  // because \x13c would read as one hex escape.
  seslogstr("a\r\nb\0\x11\x13" "c", 8);
  EXPECT_EQ(seslogchar('\r'), '\r');
  // With type 1 the CR is kept, which accounts for the \r at the end of the expected text.
  seslogtype = 1;
  seslogchar('\r');
  seslog = 0;
  zclose(ZSESSL);
  std::ifstream f(tmpl, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str(), "a\nbc\r");
  unlink(tmpl);
}
