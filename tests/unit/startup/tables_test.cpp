// Protocol, system-identifier, flow, pattern and prefixing tables.
#include <gtest/gtest.h>
#include <set>
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/filenames.h"
#include "sys/line.h"

// Checks the built-in tables and the functions that load globals from them. Tests set globals to
// recognisable values, call initproto, initflow, initpatterns or setprefix, and look at what
// changed and what did not. In a protocol row -1 stands for a setting to leave alone, so loading
// such a row changes only the protocol and its command templates. setprefix also records its level
// in the current protocol's row, so its tests depend on the protocol loaded last, and their
// fixture puts back the globals it saved.
TEST(Initproto, RowOfMinusOnesChangesOnlyProtocolAndTemplates) {
  urpsiz = 1234;
  spsiz = 555;
  wslotr = 7;
  fncact = 5;
  initproto(PROTO_YMODEM, "rb", "rb", "", "sb %s", "sb -a %s", "rb", "rb");
  EXPECT_EQ(protocol, PROTO_YMODEM);
  EXPECT_EQ(urpsiz, 1234);
  EXPECT_EQ(spsiz, 555);
  EXPECT_EQ(wslotr, 7);
  EXPECT_EQ(fncact, 5);
  EXPECT_STREQ(prototab[PROTO_YMODEM].hostbincmd, "rb");
  EXPECT_EQ(prototab[PROTO_YMODEM].hostsrvcmd, nullptr);  // "" counts as none
  EXPECT_STREQ(prototab[PROTO_YMODEM].sendtextcmd, "sb -a %s");
  // Loading again replaces the templates; NULL clears.
  initproto(PROTO_YMODEM, nullptr, "x", nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(prototab[PROTO_YMODEM].hostbincmd, nullptr);
  EXPECT_STREQ(prototab[PROTO_YMODEM].hosttextcmd, "x");
}

TEST(Initproto, NativeRowLoadsSettings) {
  // 4000 and 4001 differ from each other and from the 90 loaded for the other sizes, so an
  // unwanted copy would show.
  spmax = 4000;
  spsizr = 4001;
  initproto(PROTO_XAMBER, "xamber -ir", "xamber -r", "xamber -x", "", "", "", "");
  EXPECT_EQ(protocol, PROTO_XAMBER);
  EXPECT_EQ(urpsiz, 90);
  EXPECT_EQ(spsiz, 90);
  EXPECT_EQ(spsizf, 0);
  EXPECT_EQ(spmax, 4000);   // not forced: left alone
  EXPECT_EQ(spsizr, 4001);
  EXPECT_EQ(wslotr, 1);
  EXPECT_EQ(prefixlevel, 0);
  EXPECT_EQ(fncact, 2);
  EXPECT_EQ(fncnv, 1);
  EXPECT_EQ(fnspath, 0);
  EXPECT_EQ(fnrpath, 4);
  EXPECT_STREQ(prototab[0].hostsrvcmd, "xamber -x");
  EXPECT_EQ(prototab[0].sendbincmd, nullptr);
  // A forced send size carries into spmax and spsizr.
  prototab[PROTO_OTHER].sndsize = 300;
  prototab[PROTO_OTHER].sndforced = 1;
  initproto(PROTO_OTHER, "", "", "", "", "", "", "");
  EXPECT_EQ(spmax, 300);
  EXPECT_EQ(spsizr, 300);
  // prototab is shared by the tests, so the row goes back to -1 before the native protocol is
  // loaded again.
  prototab[PROTO_OTHER].sndsize = -1;
  prototab[PROTO_OTHER].sndforced = -1;
  initproto(PROTO_XAMBER, "", "", "", "", "", "", "");
}

TEST(Sysid, Lookups) {
  EXPECT_EQ(nsysids, 21);
  EXPECT_STREQ(sysidname("U1"), "UNIX");
  EXPECT_STREQ(sysidname("UO"), "OS/2");
  EXPECT_STREQ(sysidname("ZZ"), "ZZ");
  EXPECT_STREQ(sysidname(nullptr), "");
  EXPECT_EQ(sysidindex("u1"), -1);
  EXPECT_EQ(sysidindex(nullptr), -1);
  EXPECT_EQ(sysidindex("U1"), 16);
  EXPECT_EQ(sysidtab[sysidindex("K2")].dirsep, '\\');
  EXPECT_EQ(sysidindex("U"), -1);  // exact matches only
  EXPECT_STREQ(sysidtab[sysidindex(mysysid)].name, "UNIX");
}

TEST(Initflow, ChoosesByConnectionType) {
  cxtype = CXT_MODEM;
  initflow();
  EXPECT_EQ(flow, FLO_RTSC);
  cxtype = CXT_TCPIP;
  initflow();
  EXPECT_EQ(flow, FLO_NONE);
  EXPECT_EQ(flowdefs[CXT_DECNET], FLO_XONX);
  EXPECT_EQ(flowdefs[CXT_LAT], FLO_XONX);
  EXPECT_EQ(flowdefs[CXT_PIPE], FLO_NONE);
  cxtype = CXT_REMOTE;
  initflow();
}

TEST(Initpatterns, DefaultLists) {
  // Entry 200 lies beyond the 37 defaults and shows that the rest of the table is cleared, not
  // just its start overwritten.
  makestr(&textpat[200], "stale");
  initpatterns();
  int nt = 0, nb = 0;
  while (textpat[nt]) nt++;
  while (binpat[nb]) nb++;
  EXPECT_EQ(nt, 37);
  EXPECT_EQ(nb, 30);
  EXPECT_EQ(textpat[200], nullptr);
  EXPECT_STREQ(textpat[14], "[Mm]akefile");
  EXPECT_STREQ(textpat[36], "*/.*");
  EXPECT_STREQ(binpat[29], "[wx]amber");
}

static std::set<int> marked() {
  std::set<int> r;
  for (int i = 0; i < 256; i++)
    if (prefixtab[i]) r.insert(i);
  return r;
}

struct PrefixFixture : ::testing::Test {
  int savnet, savflow, savseol;
  char savstart;
  void SetUp() override {
    savnet = network; savflow = flow; savseol = seol; savstart = pktstart[0];
    // With the packet start at 1, entries 1 and 129 appear in the expected sets. Clearing the
    // table below leaves only the marks setprefix makes.
    pktstart[0] = 1;
    for (auto &e : prefixtab) e = 0;
  }
  void TearDown() override {
    network = savnet; flow = savflow; seol = savseol; pktstart[0] = savstart;
    // Level 0 marks the full set of control codes again, whatever a test left in the table.
    setprefix(0);
  }
};

TEST_F(PrefixFixture, MinimalWithCrEnd) {
  network = 0; flow = FLO_NONE; seol = 13;
  setprefix(2);
  // Apart from 0 and 255 the marks come in pairs, c and c + 128: 13 with 141, 21 with 149.
  EXPECT_EQ(marked(), (std::set<int>{0, 1, 4, 10, 13, 21, 129, 132, 138, 141, 149, 255}));
  EXPECT_EQ(prototab[protocol].prefixing, 2);
}

TEST_F(PrefixFixture, MinimalWithOtherEndAndXonXoff) {
  network = 0; flow = FLO_XONX; seol = 10;
  setprefix(2);
  EXPECT_EQ(marked(), (std::set<int>{0, 1, 4, 10, 13, 17, 19, 21, 129, 132, 138, 141,
                                     145, 147, 149, 255}));
}

TEST_F(PrefixFixture, CautiousMarksXonXoffOnSerial) {
  network = 0; flow = FLO_NONE; seol = 13;
  setprefix(1);
  std::set<int> m = marked();
  for (int c : {0, 3, 14, 15, 16, 17, 19, 24, 25, 26, 28, 29, 30, 131, 141, 144, 145,
                147, 154, 156, 157, 158, 255})
    EXPECT_TRUE(m.count(c)) << c;
  EXPECT_FALSE(m.count(2));
  EXPECT_FALSE(m.count(27));
}

TEST_F(PrefixFixture, NoneOnNetworkAndSerial) {
  // Starting from all ones shows what level 3 clears. The second call below works on what the
  // first one left, so it has to set 145 and 147 again and clear 127.
  for (auto &e : prefixtab) e = 1;
  network = 1; flow = FLO_NONE;
  setprefix(3);
  std::set<int> m = marked();
  for (int c : {1, 13, 17, 19, 127, 129, 255}) EXPECT_TRUE(m.count(c)) << c;
  EXPECT_FALSE(m.count(145));
  EXPECT_FALSE(m.count(147));
  EXPECT_FALSE(m.count(0));
  EXPECT_TRUE(m.count(200));  // entries outside the control ranges are left alone
  network = 0; flow = FLO_XONX;
  setprefix(3);
  m = marked();
  for (int c : {1, 13, 17, 19, 129, 145, 147, 255}) EXPECT_TRUE(m.count(c)) << c;
  EXPECT_FALSE(m.count(127));
}

TEST_F(PrefixFixture, AllAndUnknownLevels) {
  setprefix(0);
  std::set<int> m = marked();
  // 0 to 31 are 32 codes, 127 to 159 are 33, and 255 is one more: 66 in all.
  EXPECT_EQ((int)m.size(), 32 + 33 + 1);
  EXPECT_TRUE(m.count(159));
  EXPECT_FALSE(m.count(160));
  setprefix(7);
  // An unknown level is stored as given, and the marks are those of level 0.
  EXPECT_EQ(prefixlevel, 7);
  EXPECT_EQ(marked(), m);
}

TEST(Isabsolute, Paths) {
  EXPECT_EQ(isabsolute("/etc"), 1);
  // A path that begins with a tilde counts as absolute although it has no leading slash.
  EXPECT_EQ(isabsolute("~/x"), 1);
  EXPECT_EQ(isabsolute("./x"), 0);
  EXPECT_EQ(isabsolute("x"), 0);
  EXPECT_EQ(isabsolute(""), 0);
  EXPECT_EQ(isabsolute(nullptr), 0);
}
