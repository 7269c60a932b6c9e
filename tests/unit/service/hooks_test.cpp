// The service's calls up: on its own the table exits plainly with the
// status the service asks for; start-up puts its own way out in.
#include <gtest/gtest.h>
#include "service/hooks.h"
#include "startup/exit.h"
#include "startup/hooks.h"

TEST(ServiceHooks, DefaultExitsWithTheStatus) {
  EXPECT_EXIT(servicehooks.doexit(1, -1), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(servicehooks.doexit(1, 4), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(servicehooks.doexit(0, 0), testing::ExitedWithCode(0), "");
}

TEST(ServiceHooks, StartupFillsItsWayOut) {
  service_hooks saved = servicehooks;
  fill_service_hooks();
  EXPECT_EQ(servicehooks.doexit, &doexit);
  servicehooks = saved;
}
