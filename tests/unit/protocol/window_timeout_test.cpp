// Packet timeouts raised to the line speed: a real pseudo-terminal line at
// 1200 and 9600 bits per second.
#include <pty.h>
#include <unistd.h>

#include "packet_fixture.h"
#include "protocol/timeout.h"

using namespace pkttest;

TEST(WindowTimeout, RaisedToTheLineSpeed) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  int lcl = 1;
  if (ttopen(name, &lcl, 0, 0) < 0) {
    close(master);
    close(slave);
    GTEST_SKIP() << "line layer cannot open a pty here";
  }
  int svmax = spmax, svur = urpsiz, svst = streaming;
  streaming = 0;
  if (ttsspd(120) != 1 || ttgspd() != 1200) {
    ttclos(0);
    close(master);
    close(slave);
    GTEST_SKIP() << "speed cannot be set on this pty";
  }
  // 1200 bps is 120 characters a second: 5 x 120 - 60 = 540 < 1000, so
  // 1000 / 120 = 8 seconds plus 2.
  spmax = 1000;
  urpsiz = 90;
  EXPECT_EQ(chktimo(5, 0), 10);
  EXPECT_EQ(chktimo(5, 1), 5);  // a fixed timeout stays
  // 9600 bps with packets of 90: kept.
  ASSERT_EQ(ttsspd(960), 1);
  spmax = 90;
  EXPECT_EQ(chktimo(5, 0), 5);
  spmax = svmax;
  urpsiz = svur;
  streaming = svst;
  ttclos(0);
  close(master);
  close(slave);
}
