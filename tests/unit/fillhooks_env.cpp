// The unit tests of the floors above sys run with the low floors' tables of
// upward calls filled as start-up fills them in the program.
#include <gtest/gtest.h>

#include "startup/hooks.h"

namespace {
struct FilledHooks : ::testing::Environment {
  void SetUp() override { fillhooks(); }
};
const auto *filled = ::testing::AddGlobalTestEnvironment(new FilledHooks);
}  // namespace
