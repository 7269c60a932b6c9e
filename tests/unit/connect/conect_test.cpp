// CONNECT mode pieces that need no terminal: the escape-sequence tracker
// with APC strings and transparent printing, the trigger matcher, and the
// refusal of CONNECT in the Internet service.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "startup/options.h"
#include "sys/line.h"

namespace {

// Feeds s to the tracker in the line direction; the number of the byte
// (1-based) that completed an APC string, 0 none.
int feed(const std::string &s, int dir = 0) {
  int done = 0;
  for (size_t i = 0; i < s.size(); i++)
    if (chkaes((unsigned char)s[i], dir) && !done) done = (int)i + 1;
  return done;
}

struct Tracker : ::testing::Test {
  void SetUp() override {
    if (!apcbuf) apcbuf = (char *)calloc(LINBUFSIZ, 1);
    chkaesreset();
    apcactive = apclength = 0;
    apcstatus = 1;
    termprint = 0;
    prtopen = 0;
  }
  void TearDown() override {
    apcstatus = 0;
    apcactive = 0;
    chkaesreset();
  }
};

TEST_F(Tracker, ApcStringsAreCollectedOnlyWhenOn) {
  const std::string apc = "\033_echo hi\033\\";
  EXPECT_EQ(feed(apc), (int)apc.size());
  EXPECT_EQ(apcactive, 1);
  EXPECT_STREQ(apcbuf, "echo hi");
  EXPECT_EQ(inesc[0], 0);

  // An ESC inside the string that is no terminator belongs to the text.
  SetUp();
  EXPECT_GT(feed("\033_a\033xb\033\\"), 0);
  EXPECT_STREQ(apcbuf, "a\033xb");

  SetUp();
  apcstatus = 0;
  EXPECT_EQ(feed(apc), 0);
  EXPECT_EQ(apcactive, 0);
  EXPECT_EQ(inesc[0], 0);

  // The keyboard direction never collects.
  SetUp();
  EXPECT_EQ(feed(apc, 1), 0);
  EXPECT_EQ(apcactive, 0);
}

TEST_F(Tracker, OtherControlStringsAreNeverCollected) {
  EXPECT_EQ(feed("\033]0;title\033\\"), 0);
  EXPECT_EQ(feed("\033Pq#0\033\\"), 0);
  EXPECT_EQ(apcactive, 0);
  EXPECT_EQ(inesc[0], 0);
  // An operating-system command ended by BEL: an APC after it is seen.
  EXPECT_GT(feed("\033]2;t\007\033_x\033\\"), 0);
  EXPECT_STREQ(apcbuf, "x");
}

TEST_F(Tracker, StatesOfSequences) {
  struct Case {
    const char *in;
    int state;  // after the last byte
  } cases[] = {
      {"\033", 1},        {"\033[", 3},      {"\033[1;3", 3}, {"\033[1m", 0},
      {"\033(", 2},       {"\033(B", 0},     {"\033c", 0},    {"\033\033", 1},
      {"\033[1\030", 0},  {"\033[1\032", 0}, {"\033P", 4},    {"\033P\033", 5},
      {"\033(\033[", 3},  {"x", 0},
  };
  for (const Case &c : cases) {
    chkaesreset();
    feed(c.in);
    EXPECT_EQ(inesc[0], c.state) << "after " << c.in + 1;
    chkaesreset();
    feed(c.in, 1);
    EXPECT_EQ(inesc[1], c.state) << "keyboard, after " << c.in + 1;
  }
  EXPECT_EQ(chkaes(27, 2), 0);  // no such direction
  EXPECT_EQ(inesc[0], 0);
}

TEST_F(Tracker, CancelledOrOverlongApcStringsAreDropped) {
  feed("\033_delete all");
  EXPECT_EQ(apcactive, 1);
  feed("\030");  // CAN
  EXPECT_EQ(apcactive, 0);
  EXPECT_EQ(feed("\033\\"), 0);

  SetUp();
  std::string big(APCBUFLEN, 'x');
  EXPECT_GT(feed("\033_" + big + "\033\\"), 0);
  EXPECT_EQ(apclength, APCBUFLEN);
  EXPECT_EQ(strlen(apcbuf), (size_t)APCBUFLEN);

  SetUp();
  EXPECT_EQ(feed("\033_" + big + "y" + "\033\\"), 0);
  EXPECT_EQ(apcactive, 0);
  EXPECT_EQ(apclength, 0);
}

TEST_F(Tracker, PrinterSequences) {
  char dir[] = "/tmp/xbprt.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/printer";
  char *saved = printername;
  int savedpipe = printpipe;
  printername = nullptr;
  makestr(&printername, file.c_str());
  printpipe = 0;

  // Off: the sequence is only a sequence.
  feed("\033[5i");
  EXPECT_EQ(prtopen, 0);
  termprint = 1;
  feed("\033[5i");
  EXPECT_EQ(prtopen, 1);
  // While printing, a sequence's bytes but its last go to the printer
  // here (the caller prints the last); ESC [ 4 i ends printing.
  feed("\033[1m");
  testing::internal::CaptureStdout();
  feed("\033[4i");
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(prtopen, 0);
  EXPECT_EQ(shown, "\033[4");
  std::ifstream f(file);
  std::stringstream got;
  got << f.rdbuf();
  EXPECT_EQ(got.str(), "\033[1");

  makestr(&printername, nullptr);
  printername = saved;
  printpipe = savedpipe;
  std::string rm = std::string("rm -rf ") + dir;
  if (system(rm.c_str())) {}
}

// Feeds text to the trigger matcher; the trigger index and the 1-based
// position of the byte that completed it, {-1, 0} when none did.
std::pair<int, int> watch(const std::string &s) {
  for (size_t i = 0; i < s.size(); i++) {
    int t = autoexitchk((unsigned char)s[i]);
    if (t >= 0) return {t, (int)i + 1};
  }
  return {-1, 0};
}

TEST(Triggers, FoundWhereverTheyOccur) {
  struct Case {
    std::vector<const char *> triggers;
    const char *text;
    int index, at;
  } cases[] = {
      {{"aab"}, "aaab", 0, 4},
      {{"aab"}, "xaaab", 0, 5},
      {{"abab"}, "abaabab", 0, 7},
      {{"abcabd"}, "abcabcabd", 0, 9},
      {{"login:"}, "log in\r\nlogin:", 0, 14},
      {{"zz", "aab"}, "aab zz", 1, 3},
      {{"", "ok"}, "not ok", 1, 6},
      {{"nothere"}, "nothing here", -1, 0},
  };
  for (const Case &c : cases) {
    for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
    for (size_t i = 0; i < c.triggers.size(); i++) makestr(&trigger[i], c.triggers[i]);
    autoexitreset();
    auto r = watch(c.text);
    EXPECT_EQ(r.first, c.index) << c.text;
    EXPECT_EQ(r.second, c.at) << c.text;
  }
  // A trigger split over two reads; the match starts over after it.
  for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
  makestr(&trigger[0], "ready>");
  autoexitreset();
  EXPECT_EQ(watch("not re").first, -1);
  EXPECT_EQ(watch("ady> ").second, 4);
  EXPECT_EQ(watch("ready").first, -1);
  EXPECT_EQ(watch(">").first, 0);
  for (int i = 0; i < 8; i++) makestr(&trigger[i], nullptr);
  autoexitreset();
  EXPECT_EQ(autoexitchk('a'), -1);
}

TEST(Connect, RefusedInTheInternetService) {
  int si = inserver, sl = local, sq = quiet;
  inserver = 1;
  local = 1;  // so that the message comes to standard output here
  quiet = 0;
  success = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(doconect(0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?Sorry, IXSD cannot CONNECT.\r\n");
  EXPECT_EQ(success, 0);
  quiet = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(doconect(0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  inserver = si;
  local = sl;
  quiet = sq;
}

}  // namespace
