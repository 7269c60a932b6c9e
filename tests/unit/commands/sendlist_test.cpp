// ADD SEND-LIST through the field parser, a command at a time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "startup/tables.h"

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
  initpatterns();
  protocol = PROTO_XAMBER;
  int savbin = binary, savpat = patterns;
  binary = 1;
  patterns = 1;
  int before = nsendlist;
  // A text file by its pattern: "text" is the default offered.
  load("/tmp/notes.txt");
  EXPECT_EQ(addsendlist(124), 1);
  ASSERT_EQ(nsendlist, before + 1);
  EXPECT_STREQ(sendlisttail->name, "/tmp/notes.txt");
  EXPECT_EQ(sendlisttail->mode, 0);
  EXPECT_EQ(sendlisttail->asname, nullptr);
  // An explicit mode and an as-name.
  load("/tmp/notes.txt binary other.txt");
  EXPECT_EQ(addsendlist(124), 1);
  EXPECT_EQ(sendlisttail->mode, 1);
  EXPECT_STREQ(sendlisttail->asname, "other.txt");
  EXPECT_EQ(nsendlist, before + 2);
  // Refusals leave the list alone.
  load("");
  EXPECT_EQ(addsendlist(124), -9);
  load("/tmp/x");
  EXPECT_EQ(addsendlist(151), -9);
  protocol = PROTO_ZMODEM;
  load("/tmp/x");
  EXPECT_EQ(addsendlist(124), -9);
  protocol = PROTO_XAMBER;
  EXPECT_EQ(nsendlist, before + 2);
  binary = savbin;
  patterns = savpat;
}
