// COPY and RENAME as the Internet service: without the DELETE permission
// no existing file may be replaced, wherever the destination finally lies.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/line.h"

// Runs COPY and RENAME through their handlers with the server flag set and checks the return code,
// the message and the files left behind. en_delete is the switch under test: at 0 a command whose
// final destination exists is refused, at 3 the file is replaced. The fixture gives each test its
// own scratch directory and puts the changed server settings back afterwards, because the handlers
// read them as globals.
extern int isguest;

namespace {

class ServiceCopy : public testing::Test {
 protected:
  char dir[32] = "/tmp/xbcopyXXXXXX";
  char here[4096] = "";
  int svinserver = 0, svlocal = 0, svdelete = 0;

  void SetUp() override {
    static bool done = false;
    // SetUp runs for each test, but replacing standard input and calling cmdini happen once per
    // process.
    if (!done) {
      done = true;
      int fd = open("/dev/null", O_RDONLY);
      // Descriptor 0 becomes /dev/null, so a read from the keyboard gets end of file instead of
      // waiting.
      dup2(fd, 0);
      close(fd);
      cmdini();
    }
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    svinserver = inserver;
    svlocal = local;
    svdelete = en_delete;
    inserver = 1;
    local = 0;  // remote mode: the remote bit of the switch counts
    isguest = 0;
  }
  void TearDown() override {
    inserver = svinserver;
    local = svlocal;
    en_delete = svdelete;
    ASSERT_EQ(chdir(here), 0);
    std::string cmd = std::string("rm -rf ") + dir;
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // a command runs.
  static void put(const char *name, const char *text) { std::ofstream(name) << text; }
  // A missing file reads as an empty string, which differs from every text these tests write.
  static std::string get(const char *name) {
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Runs one command through its handler; its output in *out.
  static int run(int (*handler)(void), const std::string &text, std::string *out) {
    cmini(0);
    std::string s = text + "\n";
    strncpy(cmdbuf, s.c_str(), CMDBUFL);
    cmreset();
    // Text still buffered from earlier would otherwise be flushed into this command's captured
    // output.
    fflush(stdout);
    testing::internal::CaptureStdout();
    int r = handler();
    fflush(stdout);
    *out = testing::internal::GetCapturedStdout();
    return r;
  }
};

const char *const kRefused = "?Sorry, changing existing files is disabled";

TEST_F(ServiceCopy, CopyReplacesOnlyWithPermission) {
  put("a", "new\n");
  put("b", "old\n");
  mkdir("d", 0755);
  put("d/a", "old\n");
  mkdir("e", 0755);
  // With e/a a directory, "a e" leads to a destination name that exists but is no regular file; it
  // must be refused too.
  mkdir("e/a", 0755);
  std::string out;
  en_delete = 0;
  struct Case {
    const char *cmd;
    bool refused;
  } cases[] = {
      {"a b", true},             // an existing file
      {"a d", true},             // the directory already holds a file of that name
      {"a d/", true},
      {"a e", true},             // ... or a directory of that name
      {"/swap-bytes a b", true},
      {"a c", false},            // a new name is fine
  };
  for (const Case &c : cases) {
    int r = run(docopy, c.cmd, &out);
    EXPECT_EQ(out.find(kRefused) != std::string::npos, c.refused) << c.cmd << ": " << out;
    EXPECT_EQ(r, c.refused ? -9 : 1) << c.cmd;
  }
  // The refused commands must also have left the old contents in place, which the return code
  // alone would not show.
  EXPECT_EQ(get("b"), "old\n");
  EXPECT_EQ(get("d/a"), "old\n");
  EXPECT_EQ(get("c"), "new\n");
  // 3 sets both low bits of the switch, so replacing is allowed here even in remote mode.
  en_delete = 3;
  EXPECT_EQ(run(docopy, "a b", &out), 1) << out;
  EXPECT_EQ(get("b"), "new\n");
  EXPECT_EQ(run(docopy, "a d", &out), 1) << out;
  EXPECT_EQ(get("d/a"), "new\n");
}

TEST_F(ServiceCopy, RenameNeverReplacesWithoutPermission) {
  put("a", "a\n");
  put("b", "b\n");
  mkdir("d", 0755);
  put("d/a", "old\n");
  std::string out;
  en_delete = 0;
  EXPECT_EQ(run(dorename, "a b", &out), -9);
  EXPECT_NE(out.find(kRefused), std::string::npos) << out;
  EXPECT_EQ(run(dorename, "a d", &out), -9);
  EXPECT_NE(out.find(kRefused), std::string::npos) << out;
  EXPECT_EQ(get("a"), "a\n");
  EXPECT_EQ(get("b"), "b\n");
  EXPECT_EQ(get("d/a"), "old\n");
  EXPECT_EQ(run(dorename, "a c", &out), 1) << out;
  EXPECT_EQ(get("c"), "a\n");
  // A rename must remove the old name; without this check a plain copy would pass.
  EXPECT_NE(access("a", F_OK), 0);
  en_delete = 3;
  EXPECT_EQ(run(dorename, "c b", &out), 1) << out;
  // c held the text of the original a, so b now reads "a".
  EXPECT_EQ(get("b"), "a\n");
}

}  // namespace
