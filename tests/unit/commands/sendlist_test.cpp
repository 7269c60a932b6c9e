// ADD SEND-LIST through the field parser, a command at a time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "protocol/tables.h"
#include "interp/interp.h"
#include "sys/filechan.h"

namespace {

// A command as a command file hands it over; the keyboard is never read.
void load(const char *cmd) {
  int fd = open("/dev/null", O_RDONLY);
  dup2(fd, 0);
  close(fd);
  ASSERT_EQ(cmallocbufs(), 0);
  cmini(0);
  std::string s = std::string(cmd) + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
}

}  // namespace

TEST(SendList, AddNodes) {
  // The file field wants a file that is there.
  char dir[] = "/tmp/xbsendlist.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string notes = std::string(dir) + "/notes.txt";
  FILE *fp = fopen(notes.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  initpatterns();
  protocol = PROTO_XAMBER;
  int savbin = binary, savpat = patterns;
  binary = 1;
  patterns = 1;
  int before = nsendlist;
  // A text file by its pattern: "text" is the default offered.
  load(notes.c_str());
  EXPECT_EQ(addsendlist(124), 1);
  ASSERT_EQ(nsendlist, before + 1);
  EXPECT_STREQ(sendlisttail->name, notes.c_str());
  EXPECT_EQ(sendlisttail->mode, 0);
  EXPECT_EQ(sendlisttail->asname, nullptr);
  // An explicit mode and an as-name.
  load((notes + " binary other.txt").c_str());
  EXPECT_EQ(addsendlist(124), 1);
  EXPECT_EQ(sendlisttail->mode, 1);
  EXPECT_STREQ(sendlisttail->asname, "other.txt");
  EXPECT_EQ(nsendlist, before + 2);
  // Refusals leave the list alone.
  load("");
  EXPECT_EQ(addsendlist(124), -9);
  load(notes.c_str());
  EXPECT_EQ(addsendlist(151), -9);
  protocol = PROTO_ZMODEM;
  load(notes.c_str());
  EXPECT_EQ(addsendlist(124), -9);
  protocol = PROTO_XAMBER;
  EXPECT_EQ(nsendlist, before + 2);
  binary = savbin;
  patterns = savpat;
  unlink(notes.c_str());
  rmdir(dir);
}
