// The TYPE worker: which lines it shows, what it counts, its refusals.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "interp/interp.h"
#include "protocol/xfer.h"

namespace {

// Runs dotype with standard output captured and returns the text it printed; its return code goes
// to *result when the caller gives a place for it.
std::string typed(const char *file, int paging, int count, const char *match = nullptr,
                  int width = 0, const char *prefix = nullptr, int *result = nullptr) {
  // Text still buffered from earlier output has to leave before the capture starts, or it would be
  // counted as dotype's; the second flush pushes dotype's own text into the capture before it is
  // read.
  fflush(stdout);
  testing::internal::CaptureStdout();
  int r = dotype(file, paging, 0, count, match, width, prefix);
  fflush(stdout);
  if (result) *result = r;
  return testing::internal::GetCapturedStdout();
}

// A temporary file holding exactly the given text, removed when the object goes out of scope.
struct Fixture {
  // mkstemp overwrites the six X's in place, so this must be a writable array; afterwards it holds
  // the real path.
  char name[32] = "/tmp/xbtypeXXXXXX";
  explicit Fixture(const std::string &text) {
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
  }
  ~Fixture() { unlink(name); }
};

}  // namespace

TEST(Dotype, LinesShown) {
  Fixture f("one\r\ntwo\nthree\nfour\tx\nfive");  // a CR kept, no line end at the end
  struct Case {
    int count;
    const char *match;
    int width;
    const char *prefix;
    const char *want;
  } cases[] = {
      {0, nullptr, 0, nullptr, "one\r\ntwo\nthree\nfour\tx\nfive\n"},
      {2, nullptr, 0, nullptr, "one\r\ntwo\n"},
      {-2, nullptr, 0, nullptr, "four\tx\nfive\n"},
      {-9, nullptr, 0, nullptr, "one\r\ntwo\nthree\nfour\tx\nfive\n"},
      // The pattern matches the whole line; /HEAD and /TAIL count matches.
      {0, "*o*", 0, nullptr, "one\r\ntwo\nfour\tx\n"},
      {0, "t*", 0, nullptr, "two\nthree\n"},
      {1, "f*", 0, nullptr, "four\tx\n"},
      {-1, "t*", 0, nullptr, "three\n"},
      {-2, "*o*", 0, nullptr, "two\nfour\tx\n"},
      // The width counts the prefix, tabs reach the next multiple of 8.
      {0, nullptr, 3, "> ", "> o\n> t\n> t\n> f\n> f\n"},
      {-1, nullptr, 10, nullptr, "five\n"},
      {1, "four*", 9, nullptr, "four    x\n"},
      {1, "four*", 6, nullptr, "four  \n"},
  };
  // In the width cases, "four" fills columns 1 to 4 and the tab pads to column 8, so width 9 still
  // shows the x while width 6 cuts the padding to two spaces.
  for (const Case &c : cases) {
    int r = 0;
    // Cleared first, so that the 1 checked below must have been set by this call.
    success = 0;
    EXPECT_EQ(typed(f.name, 0, c.count, c.match, c.width, c.prefix, &r), c.want)
        << c.count << " " << (c.match ? c.match : "");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(success, 1);
  }
}

// A paging value of -1 asks for totals instead of the lines themselves.
TEST(Dotype, Counting) {
  Fixture f("x\ny\nx\n");
  std::string name = f.name;
  EXPECT_EQ(typed(f.name, -1, 0), name + ": 3 lines\n");
  EXPECT_EQ(typed(f.name, -1, 0, "x"), name + ": 3 lines\nx: 2 matches\n");
  EXPECT_EQ(typed(f.name, -1, 0, "y"), name + ": 3 lines\ny: 1 match\n");
  // The counters hold the latest run only: 3 lines and the single match of "y", not added to the
  // two matches of "x".
  EXPECT_EQ(typ_lines, 3);
  EXPECT_EQ(typ_mtchs, 1);
  // Counting ignores the width and the prefix.
  EXPECT_EQ(typed(f.name, -1, 0, nullptr, 1, "> "), name + ": 3 lines\n");
  Fixture one("only\n");
  EXPECT_EQ(typed(one.name, -1, 0), std::string(one.name) + ": 1 line\n");
}

TEST(Dotype, Refusals) {
  int r = 0;
  // Set to 1 beforehand, so that the 0 below shows the refusal cleared it.
  success = 1;
  EXPECT_EQ(typed("/tmp", 0, 0, nullptr, 0, nullptr, &r), "?Not a regular file: \"/tmp\"\n");
  EXPECT_EQ(r, -9);
  EXPECT_EQ(success, 0);
  success = 1;
  EXPECT_EQ(typed("/nonexistent/file", 0, 0, nullptr, 0, nullptr, &r),
            "?Can't open file: \"/nonexistent/file\"\n");
  EXPECT_EQ(r, -9);
  EXPECT_EQ(success, 0);
}

// Checked after a completed run and after a refused one, since both ways out must leave the
// caller's settings in force and savmoreprompt at -1.
TEST(Dotype, PutsBackWhatItOverrides) {
  Fixture f("a\n");
  moreprompt = 1;
  binary = 1;
  typed(f.name, 0, 0);
  EXPECT_EQ(moreprompt, 1);
  EXPECT_EQ(binary, 1);
  EXPECT_EQ(savmoreprompt, -1);
  typed("/tmp", 0, 0);
  EXPECT_EQ(moreprompt, 1);
  EXPECT_EQ(binary, 1);
  EXPECT_EQ(savmoreprompt, -1);
}

// The position is the index of the dot that starts the suffix: 5 in "a.txt.~12~". A name that
// doesn't qualify gives -1 and position 0, as does ".~1~", which has nothing before the suffix.
TEST(Bkupnum, Names) {
  struct Case {
    const char *name;
    long num;
    int pos;
  } cases[] = {
      {"a.txt.~12~", 12, 5}, {"a.~1~", 1, 1},      {"x.~10~", 10, 1}, {"a.txt.~~", -1, 0},
      {".~1~", -1, 0},       {"a.~1x2~", -1, 0},   {"a.~12", -1, 0},  {"a~12~", -1, 0},
      {"", -1, 0},           {"d/a.~007~", 7, 3},
  };
  for (const Case &c : cases) {
    // A value no case expects, so a position left unwritten fails the check.
    int pos = -5;
    EXPECT_EQ(bkupnum(c.name, &pos), c.num) << c.name;
    EXPECT_EQ(pos, c.pos) << c.name;
  }
}
