// The top-level command table: its size, its order and the abbreviation
// rules that follow from the order.
#include <gtest/gtest.h>

#include <cstring>

#include "cmdparse/cmdparse.h"
#include "interp/interp.h"

namespace {

int look(const char *w) { return kwlookup(cmdtab, w, ncmd, nullptr); }

TEST(InterpCmdtab, SizeAndOrder) {
  EXPECT_EQ(ncmd, 274);
  // Byte order except the five entries that stand out of it on purpose.
  int outoforder = 0;
  for (int i = 1; i < ncmd; i++)
    if (strcmp(cmdtab[i - 1].kwname, cmdtab[i].kwname) >= 0) outoforder++;
  EXPECT_EQ(outoforder, 5);
}

TEST(InterpCmdtab, Abbreviations) {
  struct {
    const char *word;
    int code;
  } cases[] = {
      {"c", 3},     {"cop", 4},    {"connect", 3}, {"f", 12},
      {"for", 72},  {"s", 28},    {"se", -2},    {"send", 28},   {"set", 30},  {"e", 11},
      {"ex", 11},   {"exit", 11}, {"get", 13},   {"getc", 103},  {"getok", 86}, {"bug", 81},
      {"browse", 145}, {"z", 78}, {"^", 149},    {"redo", 149},  {"minput", 100}, {"mget", 146},
      {"function", 143}, {"xyzzy", -1}, {"_assign", 88}, {"ECHO", 10}, {"take", 36},
      // "co" and "fo" stand after "connect" and "fopen": typed alone they
      // are ambiguous, their abbreviation entries never take effect.
      {"co", -2},   {"fo", -2},
  };
  for (auto &c : cases) EXPECT_EQ(look(c.word), c.code) << c.word;
}

TEST(InterpCmdtab, Flags) {
  int idx = -1;
  ASSERT_EQ(kwlookup(cmdtab, "redo", ncmd, &idx), 149);
  EXPECT_TRUE(cmdtab[idx].flgs & KW_NORECALL);
  ASSERT_EQ(kwlookup(cmdtab, "function", ncmd, &idx), 143);
  EXPECT_EQ(cmdtab[idx].flgs, KW_INVISIBLE | KW_NOCOMPLETE);
  ASSERT_EQ(kwlookup(cmdtab, "c", ncmd, &idx), 3);
  EXPECT_EQ(cmdtab[idx].flgs, KW_INVISIBLE | KW_ABBREV);
}

}  // namespace
