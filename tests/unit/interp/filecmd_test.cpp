// The field reader of FILE SEEK and FILE COUNT: switches one at a time,
// then the channel number that ends them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"

namespace {

const kwentry tab[] = {{"/absolute", 4, 0}, {"/byte", 1, 0}, {"/character", 1, KW_INVISIBLE},
                       {"/line", 0, 0}};

// Reads text as FILE SEEK would: the switches seen, then what ended them
// (the channel, or the failure code as "rc N").
struct Read {
  std::vector<int> sw;
  int ch = -1, rc = 0;
};
Read readfields(const std::string &text) {
  static bool done = false;
  if (!done) {
    cmdini();
    done = true;
  }
  cmini(0);
  std::string s = text + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
  Read r;
  success = 1;
  for (int i = 0; i < 10; i++) {
    int v = -1;
    int x = fsworchannel(tab, (int)(sizeof tab / sizeof tab[0]), &v, &r.ch);
    if (x == 1) {
      r.sw.push_back(v);
      continue;
    }
    r.rc = x;
    break;
  }
  return r;
}

TEST(FileChannelField, SwitchesThenTheChannel) {
  Read r = readfields("/byte /line /absolute 7");
  EXPECT_EQ(r.sw, (std::vector<int>{1, 0, 4}));
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.ch, 7);
  r = readfields("/lin /char 3");  // abbreviations and invisible synonyms
  EXPECT_EQ(r.sw, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.ch, 3);
  r = readfields("12 /byte");  // the channel ends the switches
  EXPECT_TRUE(r.sw.empty());
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.ch, 12);
}

TEST(FileChannelField, Refusals) {
  Read r = readfields("");
  EXPECT_EQ(r.rc, -9);  // "?Channel number required"
  EXPECT_EQ(success, 0);
  r = readfields("/line");
  EXPECT_EQ(r.sw, (std::vector<int>{0}));
  EXPECT_EQ(r.rc, -9);
  r = readfields("/byte:1 3");
  EXPECT_TRUE(r.sw.empty());
  EXPECT_EQ(r.rc, -9);  // "?This switch does not take an argument"
  EXPECT_EQ(success, 0);
  r = readfields("/nosuch 3");
  EXPECT_LT(r.rc, 0);
  EXPECT_EQ(r.ch, -1);
  r = readfields("channel");
  EXPECT_LT(r.rc, 0);
  EXPECT_EQ(r.ch, -1);
}

}  // namespace
