// The current modem and what follows from it: the names of types, what
// making a type current keeps and clears, the dial modifiers, automatic flow
// control on a modem line, the dial record of the connection log, and the
// small conversion rules.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "startup/startup.h"
#include "sys/line.h"
#include "sys/sysinit.h"

namespace {
// Makes type current as SET MODEM TYPE does (base for the user-defined one).
void settype(int type, int base = 0) {
  usermdm = type == userdefmdm ? base : 0;
  initmdm(type);
}
}  // namespace

TEST(Modem, TypeNames) {
  const struct {
    int type;
    const char *name;
  } cases[] = {{0, "none"},       {10, "hayes-2400"}, {23, "none"}, {16, "att-7300"},
               {41, "user-defined"}, {13, "unknown"}, {38, "none"}, {19, "usrobotics"}};
  for (const auto &c : cases) {
    settype(c.type);
    EXPECT_STREQ(mdmtypname(), c.name) << c.type;
  }
  // A network connection in force: the type saved before it.
  settype(10);
  oldmdmtyp = 19;
  mdmtyp = -1;
  EXPECT_STREQ(mdmtypname(), "usrobotics");
  oldmdmtyp = -1;
  EXPECT_STREQ(mdmtypname(), "none");
  settype(0);
}

TEST(Modem, MakingATypeCurrent) {
  settype(19);
  EXPECT_EQ(mdmcapas, 125);
  EXPECT_TRUE(dialec && dialdc);
  EXPECT_FALSE(mdmspd);  // speed buffering: the interface speed stays
  EXPECT_EQ(dialmax, 115200);
  EXPECT_EQ(dialesc, 43);
  EXPECT_EQ(mdmflow, FLO_AUTO);
  settype(10);
  EXPECT_TRUE(mdmspd);
  EXPECT_FALSE(dialec || dialdc);
  // Another built-in type clears the init string but not the speaker command.
  makestr(&dialini, "ATZ\r");
  makestr(&mcmd_spon, "ATM2\r");
  settype(36);
  EXPECT_EQ(dialini, nullptr);
  ASSERT_NE(mcmd_spon, nullptr);
  EXPECT_STREQ(mcmd_spon, "ATM2\r");
  EXPECT_STREQ(mdmcmd(MC_INIT), "ATQ0E1N1W1X4S82=128S95=47\r");
  // NONE changes nothing else.
  settype(0);
  EXPECT_EQ(mdmtyp, 0);
  EXPECT_EQ(mdmcapas, 125);
  EXPECT_STREQ(mcmd_spon, "ATM2\r");
  makestr(&mcmd_spon, nullptr);
  // The user-defined type takes its base type's commands as its own.
  settype(41, 19);
  ASSERT_NE(dialini, nullptr);
  EXPECT_STREQ(dialini, "ATQ0X4&A3&N0&Y3S14=0\r");
  ASSERT_NE(dialmstr, nullptr);
  EXPECT_STREQ(dialmstr, "");  // an empty string of the base counts as set
  EXPECT_STREQ(mdmname(), "This space available (use SET MODEM NAME)");
  EXPECT_EQ(mcmd_aaon, nullptr);
  EXPECT_STREQ(mdmcmd(MC_AAON), "");  // the empty user-defined record's
  settype(10);
  EXPECT_EQ(modemdescr, nullptr);
  EXPECT_STREQ(mdmname(), "Hayes Smartmodem 2400 and compatibles");
  // A type without a record says so.
  testing::internal::CaptureStdout();
  settype(29);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: modem info for \"none\" not filled in yet\n");
  settype(0);
}

TEST(Modem, DialModifiers) {
  settype(19);
  EXPECT_STREQ(dialmodstr(dm_lp), ",");
  EXPECT_STREQ(dialmodstr(dm_sp), "/");
  EXPECT_STREQ(dialmodstr(dm_td), "T");
  EXPECT_STREQ(dialmodstr(dm_rc), ";");
  settype(10);
  EXPECT_STREQ(dialmodstr(dm_sp), "");
  EXPECT_STREQ(dialmodstr(dm_wd), "W");
  for (int t : {0, 16, 13, 5}) {
    settype(t);
    for (int c = dm_lp; c <= dm_rc; c++) EXPECT_STREQ(dialmodstr(c), "") << t << " " << c;
  }
}

TEST(Modem, AutomaticFlowOnAModemLine) {
  int savlocal = local, savnet = network, savcx = cxtype, savflow = flow, savauto = autoflow;
  local = 1;
  network = 0;
  cxtype = CXT_MODEM;
  autoflow = 1;
  settype(36);  // hardware flow control
  EXPECT_EQ(flow, FLO_RTSC);
  settype(10);  // none
  EXPECT_EQ(flow, FLO_XONX);
  mdmflow = FLO_NONE;
  flow = FLO_RTSC;
  setflow();
  EXPECT_EQ(flow, FLO_RTSC);  // the modem's own choice is not automatic
  autoflow = 0;
  settype(36);
  EXPECT_EQ(flow, FLO_RTSC);
  autoflow = 1;
  cxtype = CXT_DIRECT;
  setflow();
  EXPECT_EQ(flow, flowdefs[CXT_DIRECT]);
  local = savlocal;
  network = savnet;
  cxtype = savcx;
  flow = savflow;
  autoflow = savauto;
  settype(0);
}

TEST(Modem, DialRecord) {
  char savline[LINNAMLEN];
  strcopyn(savline, linename, (int)sizeof savline);
  strcopyn(linename, "/dev/ttyS1", (int)sizeof linename);
  makestr(&diallcc, "1");
  makestr(&dialareacode, "212");
  dologdial("555 1234\t");
  std::string rec = cxlogbuf;
  std::string tail = std::string(" T=DIAL H=") + myhost + " D=/dev/ttyS1 N=555_1234_ O=+1(212) ";
  ASSERT_GT(rec.size(), tail.size());
  EXPECT_EQ(rec.substr(rec.size() - tail.size()), tail) << rec;
  EXPECT_EQ(rec[17], ' ');
  makestr(&dialareacode, nullptr);
  dologdial("5551234");
  EXPECT_NE(std::string(cxlogbuf).find(" O=Unknown "), std::string::npos) << cxlogbuf;
  dologdial(std::string(1000, '5').c_str());
  EXPECT_STREQ(cxlogbuf, "LOGDIAL BUFFER OVERFLOW");
  makestr(&diallcc, nullptr);
  cxlogbuf[0] = '\0';
  strcopyn(linename, savline, (int)sizeof linename);
}

TEST(Modem, ConversionRules) {
  EXPECT_STREQ(dropzero(49, "089"), "89");
  EXPECT_STREQ(dropzero(358, "09"), "9");
  EXPECT_STREQ(dropzero(1, "012"), "012");
  EXPECT_STREQ(dropzero(44, nullptr), "");
  makestr(&diallcac[0], "718");
  ndiallcac = 1;
  EXPECT_EQ(dialclass("212", "212"), 0);
  EXPECT_EQ(dialclass("212", "415"), 1);
  EXPECT_EQ(dialclass("212", "718"), 2);
  EXPECT_EQ(dialclass("718", "718"), 2);
  dialforceld = 1;
  EXPECT_EQ(dialclass("212", "212"), 1);
  dialforceld = 0;
  makestr(&diallcac[0], nullptr);
  ndiallcac = 0;
}
