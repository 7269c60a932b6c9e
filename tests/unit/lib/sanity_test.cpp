/*
 * Checks that cc_execute returns -1 and runs its failure routine when the routine throws to its
 * buffer.
 */
#include <gtest/gtest.h>
#include "sys/signals.h"

static void raise_jump(void *) { throw XbJump{&cmjbuf, 2}; }
static int failed;
static void on_fail(void *) { failed = 1; }

TEST(CcExecute, RunsFailureRoutineOnItsOwnJump) {
  failed = 0;
  EXPECT_EQ(cc_execute(&cmjbuf, raise_jump, on_fail), -1);
  EXPECT_EQ(failed, 1);
}
