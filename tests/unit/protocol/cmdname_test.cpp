// A file's name in a command template: whatever the name holds, the shell
// sees one word that names the file, by each kind of template, with and
// without the interpreter's expansion after it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "protocol/cmdname.h"
#include "interp/interp.h"

namespace {

// The names the transfer tests send and receive, and the shell's other
// special characters.
const char *const hostile[] = {
    "$(touch PWNED)", "$(touch PWNED).txt", "!touch PWNED", "a b'c\"$(touch PWNED);`touch PWNED`",
    "`touch PWNED`", "it's", "'", "''", "\"q\"", "a\\b", "trailing\\", "semi;touch PWNED",
    "a|touch PWNED", "a&touch PWNED", "a > b", "new\ntouch PWNED", "*?[x]", "~root", "#hash",
    "two  spaces", "tab\there", "plain", "",
};

// What printf '[%s]' gives for one argument n.
std::string bracketed(const char *n) {
  std::string w = "[";
  w += n;
  w += ']';
  return w;
}

// Runs cmd with /bin/sh in dir; what it wrote on its standard output.
std::string run(const std::string &dir, const std::string &cmd) {
  std::string full = "cd '" + dir + "' && " + cmd + " </dev/null";
  FILE *p = popen(full.c_str(), "r");
  if (!p) return "?popen";
  std::string got;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) got.append(buf, n);
  pclose(p);
  return got;
}

struct CmdName : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char t[] = "/tmp/xb-cmdname-XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir = t;
  }
  void TearDown() override { run("/tmp", "rm -rf '" + dir + "'"); }
  bool pwned() { return access((dir + "/PWNED").c_str(), F_OK) == 0; }
};

TEST_F(CmdName, EveryNameIsOneWordAsItIs) {
  for (const char *n : hostile) {
    std::string cmd = cmdwithname("printf '[%s]' \\v(filename)", n, CMDNAME_VAR);
    EXPECT_EQ(run(dir, cmd), bracketed(n)) << cmd;
  }
  EXPECT_FALSE(pwned());
}

TEST_F(CmdName, ExpandedNamesComeOutAsTheyAre) {
  for (const char *n : hostile) {
    std::string t = cmdwithname("printf '[%s]' \\v(filename)", n, CMDNAME_VAR | CMDNAME_EXPAND);
    char out[4096];
    char *p = out;
    int room = (int)sizeof out - 1;
    ASSERT_EQ(zzstring(t.c_str(), &p, &room), 0) << t;
    EXPECT_EQ(run(dir, out), bracketed(n)) << out;
  }
  EXPECT_FALSE(pwned());
}

TEST_F(CmdName, ALeadingDashNamesAFile) {
  run(dir, "printf 'dash file\\n' > ./-E; printf 'n file\\n' > ./-n");
  EXPECT_EQ(run(dir, cmdwithname("cat \\v(filename)", "-E", CMDNAME_VAR)), "dash file\n");
  EXPECT_EQ(run(dir, cmdwithname("cat %s", "-n", CMDNAME_PCT)), "n file\n");
  EXPECT_EQ(cmdwithname("x %s", "-", CMDNAME_PCT), "x './-'");
  EXPECT_EQ(cmdwithname("x %s", "a-b", CMDNAME_PCT), "x 'a-b'");
  EXPECT_EQ(cmdwithname("x %s", "/abs/-n", CMDNAME_PCT), "x '/abs/-n'");
}

TEST(CmdNameTemplate, OnlyTheAskedPlacesTakeTheName) {
  struct {
    const char *tmpl;
    int how;
    const char *want;
  } cases[] = {
      {"cat \\v(filename)", CMDNAME_VAR, "cat 'f'"},
      {"cat %s", CMDNAME_VAR, "cat %s"},
      {"cat %s", CMDNAME_PCT, "cat 'f'"},
      {"cat \\v(filename)", CMDNAME_PCT, "cat \\v(filename)"},
      {"tr a-z A-Z < %s > \\v(filename).up", CMDNAME_VAR | CMDNAME_PCT, "tr a-z A-Z < 'f' > 'f'.up"},
      {"\\v(filename)\\v(filename)", CMDNAME_VAR, "'f''f'"},
      // Every spelling the interpreter reads as the name's variable.
      {"\\v(filenam)", CMDNAME_VAR, "'f'"},
      {"\\v(filena)", CMDNAME_VAR, "'f'"},
      {"\\V(FileName) \\v(FILENAME)", CMDNAME_VAR, "'f' 'f'"},
      {"\\v(filen) \\v(filenames) \\v(filename", CMDNAME_VAR, "\\v(filen) \\v(filenames) \\v(filename"},
      {"cat \\v(fsize) %", CMDNAME_VAR | CMDNAME_PCT, "cat \\v(fsize) %"},
      {"", CMDNAME_VAR | CMDNAME_PCT, ""},
      {"no name here", CMDNAME_VAR, "no name here"},
  };
  for (auto &c : cases) EXPECT_EQ(cmdwithname(c.tmpl, "f", c.how), c.want) << c.tmpl;
  EXPECT_EQ(cmdwithname(nullptr, "f", CMDNAME_VAR), "");
  EXPECT_EQ(cmdwithname("cat %s", nullptr, CMDNAME_PCT), "cat ''");
  // Backslashes are doubled only for an expansion that follows.
  EXPECT_EQ(cmdwithname("cat %s", "a\\b", CMDNAME_PCT), "cat 'a\\b'");
  EXPECT_EQ(cmdwithname("cat %s", "a\\b", CMDNAME_PCT | CMDNAME_EXPAND), "cat 'a\\\\b'");
  EXPECT_EQ(cmdwithname("cat \\v(filename)", "it's", CMDNAME_VAR), "cat 'it'\\''s'");
  EXPECT_EQ(cmdwithname("cat \\v(filename)", "it's", CMDNAME_VAR | CMDNAME_EXPAND), "cat 'it'\\\\''s'");
}

}  // namespace
