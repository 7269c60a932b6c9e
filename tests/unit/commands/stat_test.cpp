// STATISTICS: the report's lines for the cases that decide them.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "commands/commands.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/xfer.h"
#include "sys/line.h"

// Sets the globals that describe a finished transfer, lets dostat print its report and looks for
// the lines those values must produce. The connection settings are saved first and put back at the
// end.
extern int fatalio;

// Output still waiting in stdout is flushed before the capture, or it would be counted as part of
// the report.
static std::string report(int brief) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  dostat(brief);
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(Statistics, Lines) {
  int savlocal = local, savnet = network, savmdm = mdmtyp;
  long savspeed = speed;
  xferstat = -1;
  EXPECT_EQ(report(1), " No file transfers yet.\n");
  xferstat = 0;
  xferinterrupted = 1;
  fatalio = 1;
  EXPECT_NE(report(1).find("FAILURE (interrupted)"), std::string::npos);
  xferinterrupted = fatalio = 0;
  xferstat = 1;
  local = 1;
  network = 0;
  mdmtyp = 0;
  speed = 9600;
  xfercps = 900;
  xferstreamed = 1;
  // The clock form rounds 59.6 seconds up to a full minute, while the figure in brackets keeps
  // three decimals.
  tsecs = 59.6;
  std::string r = report(0);
  // 9600 bps at ten bits a character is 960 cps, and 900 of 960 is 93.75, shown as 94%.
  EXPECT_NE(r.find(" effective data rate    : 900 cps (94%)\n"), std::string::npos) << r;
  EXPECT_NE(r.find(" window slots used      : (streaming)\n"), std::string::npos) << r;
  EXPECT_NE(r.find(" elapsed time           : 00:01:00 (59.600 sec)\n"), std::string::npos) << r;
  EXPECT_NE(r.find(" transmission rate      : 9600 bps\n"), std::string::npos) << r;
  // The best rate the display saw, when it beats the whole transfer's.
  peakcps = 1200;
  r = report(1);
  EXPECT_NE(r.find(" effective data rate    : 900 cps (94%)\n peak data rate         : 1200 cps\n"),
            std::string::npos) << r;
  // A peak equal to the average adds no line.
  peakcps = 900;
  EXPECT_EQ(report(1).find("peak data rate"), std::string::npos);
  peakcps = 0;
  // On a modem or a network connection no percentage.
  mdmtyp = 5;
  r = report(1);
  EXPECT_NE(r.find(" effective data rate    : 900 cps\n"), std::string::npos) << r;
  EXPECT_NE(r.find("Use STATISTICS /VERBOSE for greater detail."), std::string::npos);
  local = savlocal;
  network = savnet;
  mdmtyp = savmdm;
  speed = savspeed;
  xferstreamed = 0;
  xferstat = -1;
}
