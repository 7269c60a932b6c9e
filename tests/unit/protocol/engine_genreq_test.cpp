// Generic-command requests and file lists.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "protocol/genreq.h"
#include "protocol/engine.h"

namespace {

TEST(EngineGenreq, SetgenFields) {
  // Each field goes out as a length character, the count plus 32, then its text: "/tmp" has 4
  // characters, and 36 is '$'.
  EXPECT_EQ(setgen('C', "/tmp", "", ""), 'g');
  EXPECT_STREQ(cmarg, "C$/tmp");
  EXPECT_EQ(setgen('D', "", "x", ""), 'g');
  EXPECT_STREQ(cmarg, "D");  // an empty first argument ends the list
  EXPECT_EQ(setgen('F', nullptr, nullptr, nullptr), 'g');
  EXPECT_STREQ(cmarg, "F");
  std::string hundred(100, 'a');
  EXPECT_EQ(setgen('T', hundred.c_str(), "b", ""), 'g');
  // 100 is too long for one length character, so a blank stands there and the text follows at
  // once; "b" still gets its own length, '!'.
  EXPECT_EQ(cmarg[1], ' ');
  EXPECT_EQ(std::string(cmarg + 2, 100), hundred);
  EXPECT_STREQ(cmarg + 102, "!b");
}

TEST(EngineGenreq, SetgenRefusesWhatDoesNotFit) {
  setgen('F', "", "", "");
  std::string big(9100, 'x');
  EXPECT_EQ(setgen('C', big.c_str(), "", ""), -1);
  EXPECT_STREQ(cmarg, "F");  // unchanged
}

TEST(EngineGenreq, FnparseWords) {
  // The doubled backslash puts the text \032 in the string; it is read as decimal 32, a blank that
  // doesn't split the word.
  char t[] = "  a   b\\032c  ";
  EXPECT_EQ(fnparse(t), 2);
  EXPECT_STREQ(cmlist[0], "a");
  EXPECT_STREQ(cmlist[1], "b c");
  EXPECT_STREQ(cmlist[2], "");
  char e[] = "";
  // An empty line still counts as one word, an empty one.
  EXPECT_EQ(fnparse(e), 1);
  EXPECT_STREQ(cmlist[0], "");
  EXPECT_STREQ(cmlist[1], "");
}

TEST(EngineGenreq, FnparseRefusesTooManyWords) {
  std::string s;
  for (int i = 0; i < FILELIST_MAX + 5; i++) s += "w ";
  EXPECT_EQ(fnparse(s.data()), -1);
}

TEST(EngineGenreq, SafeNames) {
  EXPECT_TRUE(xbsafename("a/b.txt"));
  EXPECT_TRUE(xbsafename("..a"));
  EXPECT_FALSE(xbsafename("../x"));
  EXPECT_FALSE(xbsafename("a/../../x"));
  EXPECT_FALSE(xbsafename("/etc/passwd"));
  EXPECT_FALSE(xbsafename("~/x"));
  EXPECT_FALSE(xbsafename(".."));
}

}  // namespace

// Declared outside the unnamed namespace, since inside it these would name separate variables with
// internal linkage.
extern int local;
extern int tcp_incoming;

namespace {

TEST(EngineAllowed, SwitchBitsByWhoRunsTheConnection) {
  struct {
    int local, incoming, sw, expect;
  } cases[] = {
      {1, 0, 1, 1}, {1, 0, 2, 0}, {1, 0, 3, 1}, {1, 0, 0, 0},
      {0, 0, 1, 0}, {0, 0, 2, 1}, {0, 0, 3, 1},
      {1, 1, 1, 0}, {1, 1, 2, 1},  // an incoming TCP connection counts as remote
  };
  int ol = local, oi = tcp_incoming;
  for (auto &c : cases) {
    local = c.local;
    tcp_incoming = c.incoming;
    // Only zero or nonzero matters: bit 1 permits local use, bit 2 remote use.
    EXPECT_EQ(allowed(c.sw) != 0, c.expect != 0) << c.local << c.incoming << c.sw;
  }
  local = ol;
  tcp_incoming = oi;
}

TEST(EngineSwitches, InitialValues) {
  EXPECT_EQ(en_get, 3);
  EXPECT_EQ(en_delete, 2);
  EXPECT_EQ(en_rmdir, 2);
  EXPECT_EQ(en_host, 2);
  EXPECT_EQ(en_exit, 2);
  EXPECT_EQ(en_bye, 2);
  EXPECT_EQ(en_fin, 3);
  // Holds only while earlier tests put this global back, as PacketEnv does through KeepWhat.
  EXPECT_EQ(what, W_INIT);
  EXPECT_EQ(W_CONNECT, 16);
  EXPECT_EQ(W_COMMAND, 32);
}

}  // namespace
