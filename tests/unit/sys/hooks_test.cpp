// The system layer's table of calls up, unfilled: the way out of the
// program keeps doexit's contract of statuses on its own.
#include <gtest/gtest.h>
#include "sys/hooks.h"

TEST(SysHooks, DefaultExitKeepsTheStatusAndReason) {
  EXPECT_EXIT(syshooks.exitprog(1, -1), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(syshooks.exitprog(1, 4), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(syshooks.exitprog(0, 0), testing::ExitedWithCode(0), "");
}

TEST(SysHooks, DefaultCommandSourceIsTheKeyboard) {
  EXPECT_EQ(syshooks.cmdsrc(), 0);
}
