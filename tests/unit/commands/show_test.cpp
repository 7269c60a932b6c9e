// SHOW as the Internet service and to its guests: the displays refused,
// and what the refusal leaves; SHOW STATUS leaves the result alone; the
// values that have no display. The keyword table's abbreviations.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/kwentry.h"
#include "startup/options.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/sysinit.h"

namespace {

// Runs SHOW with the keyword's value and the rest of the command; the
// output in *out, the result returned.
int show(int kw, const std::string &rest, std::string *out) {
  static bool done = false;
  if (!done) {
    done = true;
    int fd = open("/dev/null", O_RDONLY);
    dup2(fd, 0);
    close(fd);
    cmdini();
  }
  cmini(0);
  std::string s = rest + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
  fflush(stdout);
  testing::internal::CaptureStdout();
  int r = showcmd(kw);
  fflush(stdout);
  *out = testing::internal::GetCapturedStdout();
  return r;
}

TEST(Show, RefusedAsInternetService) {
  std::string out;
  int savin = inserver, savguest = isguest;
  inserver = 1;
  isguest = 0;
  for (int kw : {SHKEY, SHTER, SHMOD, SHESC, SHDIA, SHOFTP}) {
    success = 1;
    EXPECT_EQ(show(kw, "", &out), 0) << kw;
    EXPECT_EQ(out, "Sorry, command disabled.\r\n") << kw;
    EXPECT_EQ(success, 0) << kw;
  }
  // Printer, logs and the service's options only to guests.
  for (int kw : {SHPRT, SHLOG, SHXOPT}) {
    success = 0;
    EXPECT_EQ(show(kw, "", &out), 1) << kw;
    EXPECT_EQ(success, 1);
    EXPECT_NE(out, "Sorry, command disabled.\r\n");
  }
  isguest = 1;
  for (int kw : {SHPRT, SHLOG, SHXOPT}) {
    EXPECT_EQ(show(kw, "", &out), 0) << kw;
    EXPECT_EQ(out, "Sorry, command disabled.\r\n") << kw;
  }
  // A command that is not confirmed is not refused: its error comes first.
  EXPECT_EQ(show(SHKEY, "extra", &out), -9);
  inserver = savin;
  isguest = savguest;
}

TEST(Show, StatusLeavesTheResult) {
  std::string out;
  for (int s : {0, 1}) {
    success = s;
    EXPECT_EQ(show(SHSTA, "", &out), 0);
    EXPECT_EQ(out, s ? " SUCCESS\n" : " FAILURE\n");
    EXPECT_EQ(success, s);
  }
}

TEST(Show, ValuesWithoutDisplay) {
  std::string out;
  for (int kw : {10, 22, 27, 35, 36, 37, 38, 41, 45, 46, 47, 48, 56}) {
    success = 1;
    EXPECT_EQ(show(kw, "", &out), -2) << kw;
    EXPECT_EQ(out, "\nNothing to show...\n");
  }
}

TEST(Show, TableWords) {
  struct {
    const char *word;
    int value;
  } rows[] = {
    {"com", SHCOM}, {"comm", SHCOM}, {"comma", SHCMD}, {"cou", SHCOU}, {"d", SHDIA},
    {"k", SHKEY}, {"tel", SHTEL}, {"telo", SHTOPT}, {"tr", SHXMI}, {"trans", SHXMI},
    {"transf", SHOXFER}, {"arg", SHARG}, {"args", SHARG}, {"cx", SHCONNX}, {"xfer", SHOXFER},
    {"ignore/double", SHDBL}, {"prefixing", SHCTL}, {"parameters", SHPAR},
  };
  for (auto &r : rows) {
    EXPECT_EQ(kwlookup(shotab, r.word, nshotab, nullptr), r.value) << r.word;
  }
  for (const char *w : {"c", "co", "e", "ex", "pr", "se", "st", "t", "te", "v"}) {
    EXPECT_EQ(kwlookup(shotab, w, nshotab, nullptr), -2) << w;
  }
  // In the order the lookup walks, with every abbreviation invisible.
  for (int i = 1; i < nshotab; i++) {
    EXPECT_LT(strcmp(shotab[i - 1].kwname, shotab[i].kwname), 0);
  }
  for (int i = 0; i < nshotab; i++) {
    if (shotab[i].flgs & KW_ABBREV) {
      EXPECT_TRUE(shotab[i].flgs & KW_INVISIBLE) << shotab[i].kwname;
    }
  }
}

// The yes-or-no question with its answers typed on standard input: the
// result, what is shown, and the prompt and recall given back.
TEST(GetYesNo, Answers) {
  std::string out;
  show(SHSTA, "", &out);  // the parser's buffers
  struct {
    const char *typed;
    int quit, result;
    const char *said;  // a line the output must hold
  } cases[] = {
    {"yes\n", 0, 1, "OK? "},
    {"ok\n", 0, 1, "OK? "},
    {"n\n", 0, 0, "OK? "},
    {"\nno\n", 0, 0, " Please respond Yes or No\n"},
    {"\nq\n", 1, 2, " Please respond Yes or No or Quit\n"},
    {"quit\n", 0, -4, "No keywords match"},  // not offered: asked again, then no input
    {"yes please\nyes\n", 0, 1, "?Not confirmed"},
    {"", 0, -4, "OK? "},
  };
  for (auto &c : cases) {
    int saved = dup(0);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    dup2(p[0], 0);
    close(p[0]);
    ASSERT_EQ(write(p[1], c.typed, strlen(c.typed)), (ssize_t)strlen(c.typed));
    close(p[1]);
    cmsetprompt("Xamber>");
    recallon = 1;
    fflush(stdout);
    testing::internal::CaptureStdout();
    int r = getyesno("OK? ", c.quit);
    fflush(stdout);
    out = testing::internal::GetCapturedStdout();
    dup2(saved, 0);
    close(saved);
    EXPECT_EQ(r, c.result) << c.typed;
    EXPECT_NE(out.find(c.said), std::string::npos) << c.typed << ": " << out;
    EXPECT_STREQ(cmprompt, "Xamber>");
    EXPECT_EQ(recallon, 1);
  }
}

}  // namespace
