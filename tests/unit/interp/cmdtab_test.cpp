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
      {"c", XXCONNECT}, {"cop", XXCOPY}, {"connect", XXCONNECT}, {"f", XXFINISH}, {"for", XXFOR},
      {"s", XXSEND}, {"se", -2}, {"send", XXSEND}, {"set", XXSET}, {"e", XXEXIT}, {"ex", XXEXIT},
      {"exit", XXEXIT}, {"get", XXGET}, {"getc", XXGETC}, {"getok", XXGETOK}, {"bug", XXSUPPORT},
      {"browse", XXBROWSE}, {"z", XXSUSPEND}, {"^", XXREDO}, {"redo", XXREDO}, {"minput", XXMINPUT},
      {"mget", XXMGET}, {"function", XXFUNCTION}, {"xyzzy", -1}, {"_assign", XX_ASSIGN},
      {"ECHO", XXECHO}, {"take", XXTAKE},
      // "co" and "fo" stand after "connect" and "fopen": typed alone they
      // are ambiguous, their abbreviation entries never take effect.
      {"co", -2},   {"fo", -2},
  };
  for (auto &c : cases) EXPECT_EQ(look(c.word), c.code) << c.word;
}

TEST(InterpCmdtab, Flags) {
  int idx = -1;
  ASSERT_EQ(kwlookup(cmdtab, "redo", ncmd, &idx), XXREDO);
  EXPECT_TRUE(cmdtab[idx].flgs & KW_NORECALL);
  ASSERT_EQ(kwlookup(cmdtab, "function", ncmd, &idx), XXFUNCTION);
  EXPECT_EQ(cmdtab[idx].flgs, KW_INVISIBLE | KW_NOCOMPLETE);
  ASSERT_EQ(kwlookup(cmdtab, "c", ncmd, &idx), XXCONNECT);
  EXPECT_EQ(cmdtab[idx].flgs, KW_INVISIBLE | KW_ABBREV);
}

}  // namespace
