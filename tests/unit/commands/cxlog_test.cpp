// The connection log: records begun, ended and written, elapsed times.
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/line.h"
#include "startup/hooks.h"

// Checks the seconds counted between two date and time stamps, then follows two connections from
// their start to the lines in the log file. Starting a connection builds a record in cxlogbuf and
// sets cx_active; dologend, or the start of another connection, finishes it. The log is opened
// before the first record so that both finished lines can be read back.
TEST(CxLog, ElapsedAcrossDates) {
  // 113 seconds remain until midnight and 199 follow it, which makes 312.
  EXPECT_EQ(stampdiff("20001231 23:58:07", "20010101 00:03:19"), 312);  // E=00:05:12
  EXPECT_EQ(stampdiff("20000228 12:00:00", "20000301 12:00:00"), 2 * 86400);  // leap year
  EXPECT_EQ(stampdiff("20000101 00:00:00", "20000105 05:00:00"), 101 * 3600);
  EXPECT_EQ(stampdiff("20000101 00:00:01", "20000101 00:00:00"), -1);
  // A bad stamp needs a value of its own, because -1 is a valid difference.
  EXPECT_EQ(stampdiff("<BAD_MONTH>", "20000101 00:00:00"), LONG_MIN);
}

TEST(CxLog, RecordsGoToTheLog) {
  fillhooks();  // the finished records are written by the LOG command's module
  EXPECT_EQ(dologshow(0), 0);  // nothing yet
  char tmpl[] = "/tmp/xbcxlog.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string file = std::string(tmpl) + "/CX.LOG";
  EXPECT_EQ(diaopn("", 0, 0), 0);
  ASSERT_EQ(diaopn(file.c_str(), 0, 0), 1);
  EXPECT_EQ(dialog, 1);
  strcopyn(linename, "/dev/ttyS9", LINNAMLEN);
  dologline();
  EXPECT_EQ(cx_active, 1);
  EXPECT_NE(strstr(cxlogbuf, " T=SERIAL H="), nullptr);
  EXPECT_NE(strstr(cxlogbuf, " D=/dev/ttyS9 "), nullptr);
  // A second connection ends the first record before it begins its own.
  strcopyn(linename, "host.example.com:23", LINNAMLEN);
  netkind = NET_TCPB;
  dolognet();
  EXPECT_EQ(cx_prev, 0);
  EXPECT_NE(strstr(cxlogbuf, " T=TCP N=host.example.com:23 H="), nullptr);
  dologend();
  EXPECT_EQ(cx_active, 0);
  // With no active record this call must add no line; the failing third getline below proves it.
  dologend();  // nothing more
  std::ifstream f(file);
  std::string l1, l2, l3;
  ASSERT_TRUE(std::getline(f, l1));
  ASSERT_TRUE(std::getline(f, l2));
  EXPECT_FALSE(std::getline(f, l3));
  EXPECT_NE(l1.find("T=SERIAL"), std::string::npos);
  EXPECT_EQ(l1.substr(l1.size() - 11), " E=00:00:00") << l1;
  EXPECT_NE(l2.find("T=TCP"), std::string::npos);
  // The date fills positions 0 to 7 and the time 9 to 16, so blanks stand at 8 and 17.
  EXPECT_EQ(l1[8], ' ');
  EXPECT_EQ(l1[17], ' ');
  EXPECT_GE(dologshow(0), 0);
  EXPECT_EQ(closelog(8), 1);
  std::string cmd = std::string("rm -rf ") + tmpl;
  if (system(cmd.c_str())) {}
}
