// Console writers, NVT conversion, input from a non-terminal, names, sizes.
#include "sys/console.h"
#include "sys/sysinit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The result is built from the returned length, because converted text may hold zero bytes.
std::string nvt(const std::string &in, int binary = 0) {
  char out[1024];
  int n = nvtconvert(in.data(), (int)in.size(), out, (int)sizeof out, binary);
  return std::string(out, (size_t)n);
}

// Runs f with descriptor 0 on the read end of a fresh pipe; the write end
// is passed to f.
template <class F> void withpipestdin(F f) {
  // Keeps the real standard input so that it can be put back once f is done.
  int saved = dup(0);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  dup2(p[0], 0);
  // Descriptor 0 is now the only read end. The write end is not closed here: that is left to f,
  // which decides when the input ends.
  close(p[0]);
  f(p[1]);
  dup2(saved, 0);
  close(saved);
}

}  // namespace

TEST(FrameConsole, NvtConversion) {
  // Results with a zero byte need an explicit length, since a string made from a bare literal
  // would stop at that byte.
  struct { std::string in, out; int binary; } cases[] = {
      {"a\nb", "a\r\nb", 0},                        // lone LF
      {"a\r\nb", "a\r\nb", 0},                      // CR LF stays
      {"a\rb", std::string("a\r\0b", 4), 0},        // lone CR
      {"ab\r", std::string("ab\r\0", 4), 0},        // ends in CR
      {"\xff", "\xff\xff", 0},                      // IAC doubled
      {"\r\xff", std::string("\r\0\xff\xff", 4), 0},
      {"\r\r", std::string("\r\0\r\0", 4), 0},
      {"x\n\ry\xff\n", std::string("x\r\n\r\0y\xff\xff\r\n", 10), 0},
      {"a\rb", "a\rb", 1},                          // BINARY: CR unchanged
      {"ab\r", "ab\r", 1},
      {"\xff", "\xff\xff", 1},                      // IAC doubled in BINARY too
      {"", "", 0},
  };
  for (auto &c : cases) EXPECT_EQ(nvt(c.in, c.binary), c.out) << "input of " << c.in.size();
}

TEST(FrameConsole, NvtConversionStaysInsideItsBuffer) {
  // Doubled, these bytes would need 4000 places, far more than the 1024 allowed.
  std::string in(2000, '\xff');
  char out[1024 + 8];
  memset(out, 'Z', sizeof out);
  int n = nvtconvert(in.data(), (int)in.size(), out, 1024, 0);
  EXPECT_LE(n, 1024);
  // An even count shows that no doubled pair was split at the end of the buffer. The "Z" right
  // behind it reveals a write past the limit.
  EXPECT_EQ(n % 2, 0);
  EXPECT_EQ(out[1024], 'Z');
}

TEST(FrameConsole, FormattedWritersConvertInServiceMode) {
  inserver = 1;
  testing::internal::CaptureStdout();
  conprintf("a\nb\rc%c", 255);
  // In service mode text meant for stderr joins the same output. It is sent as four bytes, but the
  // result counts the three before conversion.
  int n = confprintf(stderr, "x\ny");
  std::string out = testing::internal::GetCapturedStdout();
  inserver = 0;
  EXPECT_EQ(out, std::string("a\r\nb\r\0c\xff\xffx\r\ny", 13));
  EXPECT_EQ(n, 3);  // the length of the formatted text
}

TEST(FrameConsole, FormattedTextIsCutToItsBuffer) {
  inserver = 1;
  std::string big(3000, 'q');
  testing::internal::CaptureStdout();
  conprintf("%s", big.c_str());
  std::string out = testing::internal::GetCapturedStdout();
  inserver = 0;
  // One step can add two bytes, so copying has to stop while there is still room for both.
  EXPECT_EQ(out, std::string(1022, 'q'));  // formatted 1023, copied while at most 1021 out
}

TEST(FrameConsole, PlainWritersOutsideServiceMode) {
  testing::internal::CaptureStdout();
  conputs("ab\n");
  conputline("cd");
  conoc('e');
  conxo(2, "fg");
  conputs(nullptr);
  // An empty string ends the list just as a null does, so the entry after it must not appear.
  const char *lines[] = {"h", "i", "", "not shown", nullptr};
  conola(lines);
  conprintf("%d\n", 42);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "ab\ncd\r\nefghi42\n");
}

TEST(FrameConsole, ControlCharacterNames) {
  // "~" stands for the high bit and "^" for a control character: 0x81 is 0x80 plus 1, hence "~^A",
  // and 0xff is 0x80 plus 0x7f, hence "~^?".
  struct { int c; const char *name; } cases[] = {
      {0x81, "~^A"}, {0x7f, "^?"}, {0xe1, "~a"}, {0x01, "^A"}, {0x00, "^@"},
      {'a', "a"}, {0xff, "~^?"}, {0x9b, "~^["}, {0x1c, "^\\"},
  };
  for (auto &c : cases) EXPECT_STREQ(ctlchrname(c.c), c.name) << c.c;
}

TEST(FrameConsole, ScreenSizeFromEnvironment) {
  // The size is taken only when both values are usable: in the rows that fail, tt_rows stays at -1
  // even where LINES is good.
  struct { const char *lines, *cols; int result, rows, colsv; } cases[] = {
      {"24", "0", 0, -1, -1},
      {nullptr, "80", -1, -1, -1},
      {"0", "80", -1, -1, -1},
      {"24", nullptr, -1, -1, -1},
      {"30", "100", 1, 30, 100},
  };
  for (auto &c : cases) {
    tt_rows = tt_cols = -1;
    if (c.lines) setenv("LINES", c.lines, 1); else unsetenv("LINES");
    if (c.cols) setenv("COLUMNS", c.cols, 1); else unsetenv("COLUMNS");
    EXPECT_EQ(xttgwsiz(), c.result);
    EXPECT_EQ(tt_rows, c.rows);
    EXPECT_EQ(tt_cols, c.colsv);
  }
  // Clears what the last row set, so that later tests do not pick up a size of 30 by 100.
  unsetenv("LINES");
  unsetenv("COLUMNS");
}

TEST(FrameConsole, InputFromPipe) {
  withpipestdin([](int w) {
    ASSERT_EQ(write(w, "a\xff", 2), 2);
    EXPECT_EQ(coninc(0), 'a');
    // The byte must come back as 255; sign-extended it would be -1 and look like the end of input.
    EXPECT_EQ(coninc(5), 0xff);
    EXPECT_EQ(coninc(1), -2);  // nothing there: time limit
    EXPECT_EQ(conchk(), 0);    // not a terminal
    close(w);
    EXPECT_EQ(coninc(0), -1);  // end of input, no spinning
    EXPECT_EQ(coninc(1), -1);
  });
}

TEST(FrameConsole, InputWhenStandardInputIsClosed) {
  // The copy is taken before the close, since afterwards there would be nothing left to restore
  // descriptor 0 from.
  int saved = dup(0);
  close(0);
  EXPECT_EQ(coninc(0), -1);
  EXPECT_EQ(coninc(1), -1);
  EXPECT_EQ(conchk(), 0);
  dup2(saved, 0);
  close(saved);
}

TEST(FrameConsole, ModesOnNonTerminalAreSkipped) {
  withpipestdin([](int w) {
    // A pipe has no terminal modes to set, and that must count as success, not as an error.
    EXPECT_EQ(concb(28), 0);
    EXPECT_EQ(conbin(28), 0);
    EXPECT_EQ(conres(), 0);
    close(w);
  });
}

TEST(FrameConsole, SystemErrorMessage) {
  testing::internal::CaptureStdout();
  // The message text comes from errno, so it is set right before each call; 0 prints the given
  // text alone.
  errno = ENOENT;
  perrmsg("open x");
  errno = 0;
  perrmsg("plain");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "open x: No such file or directory\nplain\n");
}

TEST(FrameConsole, PagingOffGoesOn) {
  int sv = moreprompt;
  moreprompt = 0;
  // With paging off the answer is yes without a key being read.
  EXPECT_EQ(askmore(), 1);
  moreprompt = sv;
}

// In service mode the plain writers send their bytes to the line unchanged;
// conputline adds CR LF.
TEST(FrameConsole, PlainWritersGoToTheLineInServiceMode) {
  // A declaration inside a function refers to the enclosing namespace, so this test must stay
  // outside the unnamed one to reach the global variables.
  extern int ttyfd;
  extern int local;
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  int svfd = ttyfd, svlocal = local;
  // The pipe stands in for the line, so the bytes sent can be read back below. They are few enough
  // to fit in the pipe without a reader.
  ttyfd = p[1];
  local = 0;
  inserver = 1;
  conputs("a\nb\r");
  conputline("x");
  // Sent once, where the formatted writers would double it.
  conputc(255);
  conwrite(2, "\r\n");
  inserver = 0;
  ttyfd = svfd;
  local = svlocal;
  close(p[1]);
  char buf[64];
  ssize_t n = read(p[0], buf, sizeof buf);
  close(p[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, (size_t)n), "a\nb\rx\r\n\xff\r\n");
}

TEST(FrameConsole, PagingQuestion) {
  extern int backgrd;
  int svmore = moreprompt, svbg = backgrd;
  moreprompt = 1;
  backgrd = 0;
  // On yes the prompt is wiped: back to the line start, six blanks over the six characters of
  // "more? ", and back again. On no the line is ended. In "xn" the x brings the help text and a
  // second prompt, which the n answers.
  struct { const char *keys; int result; const char *shown; } cases[] = {
      {" ", 1, "more? \r      \r"},
      {"Y", 1, "more? \r      \r"},
      {"q", 0, "more? \r\n"},
      {"xn", 0, "more? Y or space-bar for yes, N for no\nmore? \r\n"},
      {"", 0, "more? \r\n"},  // end of input stops the listing
  };
  for (auto &c : cases) {
    withpipestdin([&](int w) {
      ASSERT_EQ(write(w, c.keys, strlen(c.keys)), (ssize_t)strlen(c.keys));
      // Keys already written stay readable. Closing here makes the empty row meet the end of input
      // instead of waiting for a key.
      close(w);
      testing::internal::CaptureStdout();
      int r = askmore();
      std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(r, c.result) << c.keys;
      EXPECT_EQ(out, c.shown) << c.keys;
    });
  }
  moreprompt = svmore;
  backgrd = svbg;
}
