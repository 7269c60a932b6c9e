// The TYPE worker: its refusals, and which lines it shows.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "commands/commands.h"
#include "interp/interp.h"

namespace {

std::string typed(const char *file, int count, const char *match = nullptr,
                  int width = 0, const char *prefix = nullptr, int *result = nullptr) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  int r = dotype(file, -1, 0, count, match, width, prefix);
  fflush(stdout);
  if (result) *result = r;
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Dotype, LinesShown) {
  char name[] = "/tmp/xbtypeXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const char text[] = "one\r\ntwo\nthree\nfour";  // CR LF, and no line end at the end
  ASSERT_EQ(write(fd, text, sizeof text - 1), (ssize_t)(sizeof text - 1));
  close(fd);
  struct Case {
    int count;
    const char *match;
    int width;
    const char *prefix;
    const char *want;
  } cases[] = {
      {0, nullptr, 0, nullptr, "one\ntwo\nthree\nfour\n"},
      {2, nullptr, 0, nullptr, "one\ntwo\n"},
      {-2, nullptr, 0, nullptr, "three\nfour\n"},
      {-9, nullptr, 0, nullptr, "one\ntwo\nthree\nfour\n"},
      {0, "o", 0, nullptr, "one\ntwo\nfour\n"},
      {0, nullptr, 3, "> ", "> o\n> t\n> t\n> f\n"},
  };
  for (const Case &c : cases) {
    int r = 0;
    success = 0;
    EXPECT_EQ(typed(name, c.count, c.match, c.width, c.prefix, &r), c.want) << c.count;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(success, 1);
  }
  unlink(name);
}

TEST(Dotype, Refusals) {
  int r = 0;
  success = 1;
  EXPECT_EQ(typed("/tmp", 0, nullptr, 0, nullptr, &r), "?Not a regular file: \"/tmp\"\n");
  EXPECT_EQ(r, -9);
  EXPECT_EQ(success, 0);
  success = 1;
  EXPECT_EQ(typed("/nonexistent/file", 0, nullptr, 0, nullptr, &r),
            "?Can't open file: \"/nonexistent/file\"\n");
  EXPECT_EQ(r, -9);
  EXPECT_EQ(success, 0);
}
