// Send-init negotiation: the fields of our string, the values taken from
// the peer's, and the edge cases of lengths, windows, prefixes and ids.
#include "packet_fixture.h"

using namespace pkttest;

namespace {
// The parser and builder under test work on globals, so SetUp gives each test the same starting
// values. The snapshot in sv is taken after PacketEnv::SetUp and before the assignments, so
// TearDown puts back the fixture's state and not these settings.
class SinitTest : public PacketEnv {
 protected:
  xfersave sv{};
  void SetUp() override {
    PacketEnv::SetUp();
    xfer_save(&sv);
    spsizf = 0;
    spsizr = 90;
    stimoset = 0;
    rtimo = 8;
    rptena = 1;
    myrptq = rptq = '~';
    sq = 'Y';
    ebq = '&';
    rqf = -1;
    sentqbin = 0;
    lscapu = 0;
    lscapr = rscapr = atcapr = swcapr = lpcapr = 1;
    wslotr = 30;
    retrylimit = 10;
    slowstart = 1;
    streamopt = 2;
    reliable = 2;
    local = 1;
    lastrtype = 0;
    sprmlen = rprmlen = -1;
  }
  void TearDown() override { xfer_restore(&sv); }
  // Runs spar on a writable copy of s, with rcvdatalen set first to the field length. Strings must
  // stay under 256 characters, or the copy is cut while rcvdatalen still counts the full length.
  int parse(const std::string &s) {
    static char buf[256];
    snprintf(buf, sizeof buf, "%s", s.c_str());
    rcvdatalen = (int)s.size();
    return spar(buf);
  }
};
}  // namespace

TEST_F(SinitTest, MaxlAloneLeavesDefaults) {
  // '~' is 126, and 126 - 32 = 94, the packet length. The other fields are absent and must come
  // out as defaults, the timeout as the 8 that SetUp put in rtimo.
  parse("~");
  EXPECT_EQ(spsiz, 94);
  EXPECT_EQ(timint, 8);
  EXPECT_EQ(seol, 13);
  EXPECT_EQ(ctlq, '#');
  EXPECT_EQ(ebqflg, 0);
  EXPECT_EQ(bctr, 1);
  EXPECT_EQ(rptflg, 0);
  EXPECT_EQ(lpcapu + swcapu + atcapu + rscapu, 0);
  EXPECT_EQ(wslotn, 1);
}

TEST_F(SinitTest, SmallMaxlAndBlockCheckTypes) {
  // A length of 5 is not taken: spsiz becomes 80.
  parse(std::string(1, (char)tochar(5)));
  EXPECT_EQ(spsiz, 80);
  parse("~* @-#YB");
  EXPECT_EQ(bctr, 4);
  // The unknown type 5 must select 1. The 4 left by the case before would show if the field were
  // merely skipped.
  parse("~* @-#Y5");
  EXPECT_EQ(bctr, 1);
  parse("~* @-#Y3");
  EXPECT_EQ(bctr, 3);
}

TEST_F(SinitTest, WindowCappedAndRetryLimitRaised) {
  std::string s = "~* @-#Y3~";
  s += (char)tochar(CAP_SW | CAP_LP);
  // The peer offers 40 slots and wslotr is 30, so 30 are used. The retry limit of 10 then rises to
  // 31, one more than the window.
  s += (char)tochar(40);
  parse(s);
  EXPECT_EQ(wslotn, 30);
  EXPECT_EQ(retrylimit, 31);
  EXPECT_EQ(swcapu, 1);
}

TEST_F(SinitTest, LongLengthCutAndSlowStart) {
  std::string s = "~* @-#Y3~";
  s += (char)tochar(CAP_LP);
  s += (char)tochar(1);
  // The long length travels as two base-95 digits: 20000 = 210 * 95 + 50. It is cut to 9024 in
  // spmax, while slow start lets spsiz begin at 244.
  s += (char)tochar(20000 / 95);
  s += (char)tochar(20000 % 95);
  parse(s);
  EXPECT_EQ(spmax, 9024);
  EXPECT_EQ(spsiz, 244);
}

TEST_F(SinitTest, OurStringAnnouncesLongPackets) {
  urpsiz = 4000;
  rpsiz = 94;
  spsiz = 4000;  // the room rpar measures is the peer's packet length
  lpcapu = 1;
  bctl = 3;
  char *s = rpar();
  // The checks below index up to s[12], so a shorter string has to stop the test here.
  ASSERT_GE(strlen(s), 13u);
  EXPECT_EQ(s[0], '~');
  // The digits give 42 * 95 + 9 = 3999, one less than the 4000 in urpsiz.
  EXPECT_EQ(unchar(s[11]), 42);
  EXPECT_EQ(unchar(s[12]), 9);
  EXPECT_EQ(s[5], '#');
  EXPECT_EQ(s[7], '3');
  EXPECT_EQ(s[8], '~');
  EXPECT_EQ(s[10], (char)tochar(30));
  EXPECT_TRUE(strstr(s, "U1") != nullptr);
  EXPECT_STREQ(myrpar, s);
}

TEST_F(SinitTest, EighthBitPrefixChoices) {
  // Parity even on our side, the peer answers Y: '&' is used.
  parity = 'e';
  // Set by hand because rpar, which builds our string, is not run here.
  sentqbin = '&';
  parse("~* @-#Y");
  EXPECT_EQ(ebqflg, 1);
  EXPECT_EQ(ebq, '&');
  // No parity, our sq is 'Y', the peer asks for '&': used, our parity
  // becomes space.
  parity = 0;
  sq = 'Y';
  // Cleared so that the 1 from the case above cannot satisfy the next check.
  ebqflg = 0;
  parse("~* @-#&");
  EXPECT_EQ(ebqflg, 1);
  EXPECT_EQ(ebq, '&');
  EXPECT_EQ(parity, 's');
  // N: none.
  parse("~* @-#N");
  EXPECT_EQ(ebqflg, 0);
}

TEST_F(SinitTest, SystemIdTooLongIsIgnoredButWhatami2Read) {
  std::string s = "~* @-#Y3~";
  s += (char)tochar(CAP_SW);     // 9 CAPAS
  s += (char)tochar(1);          // 10 WINDO
  s += "!!";                     // 11-12 MAXLX
  s += "0___";                   // 13-16 CHKPNT
  s += (char)tochar(WMI_FLAG);   // 17 WHATAMI
  s += (char)tochar(16);         // 18 id length 16
  // The id is too long to be stored but must still be stepped over by its full 16 characters, or
  // the WHATAMI2 character behind it would be read from the wrong place.
  s += std::string(16, 'Z');
  s += (char)tochar(WMI2_FLAG | WMI2_RECURS);
  int svr = fnrpath;
  // Starts at a value other than the expected 1, so the check proves that the peer's recursion
  // flag changed it.
  fnrpath = 4;
  fnrpathsw = 0;
  parse(s);
  EXPECT_STREQ(whoareu, "");
  EXPECT_EQ(whatru2 & WMI2_RECURS, WMI2_RECURS);
  EXPECT_EQ(fnrpath, 1);
  fnrpath = svr;
  fnrpathsw = 0;
}

TEST_F(SinitTest, LikeSystemsChooseBinary) {
  std::string s = "~* @-#Y3~";
  s += (char)tochar(0);
  s += (char)tochar(1);
  s += "!!0___";
  s += (char)tochar(WMI_FLAG);
  s += (char)tochar(2);
  // The same id that our own string carries, which is what makes the two systems alike.
  s += "U1";
  int svb = binary, svf = fncnv, svx = xfermode;
  // The starting values are the opposite of the expected ones, so only the parse can make the
  // checks pass.
  binary = 0;
  fncnv = 1;
  xfermode = 0;
  parse(s);
  EXPECT_STREQ(whoareu, "U1");
  EXPECT_EQ(wearealike, 1);
  EXPECT_EQ(binary, 1);
  EXPECT_EQ(fncnv, 0);
  binary = svb;
  fncnv = svf;
  xfermode = svx;
  sysindex = -1;
}

TEST_F(SinitTest, HostileFieldsStayInBounds) {
  // Pad count from a control character, lengths and ids that run off the end.
  std::string s = "~*\x01@";
  parse(s);
  EXPECT_LE(npad, (int)sizeof padbuf);
  // Growing lengths end the string inside one field after another. The fill characters lie just
  // outside the printable range on either side: 0x7f decodes to 95 and 0x01 to -31 where a field
  // is character minus 32.
  for (int n = 0; n < 40; n++) {
    std::string t(n, '\x7f');
    parse(t);
    std::string u(n, '\x01');
    parse(u);
  }
  EXPECT_GE(spsiz, 10);
  EXPECT_LE(spsiz, 9024);
  EXPECT_LE(wslotn, 32);
}

TEST_F(SinitTest, FittingLengthsAndFastSettings) {
  int svp = protocol;
  protocol = PROTO_XAMBER;
  // 30 packets of 4000 need 120000 bytes and fit in 290000, so the length stays. 32 of 9024 do not
  // fit in 200000, so each gets 200000 / 32 - 6 = 6244. With PROTO_ZMODEM the same request is left
  // alone.
  EXPECT_EQ(adjpkl(4000, 30, 290000), 4000);
  EXPECT_EQ(adjpkl(9024, 32, 200000), 200000 / 32 - 6);
  protocol = PROTO_ZMODEM;
  EXPECT_EQ(adjpkl(9024, 32, 200000), 9024);
  protocol = PROTO_XAMBER;
  dofast();
  EXPECT_EQ(wslotr, 30);
  EXPECT_EQ(urpsiz, 4000);
  EXPECT_EQ(rpsiz, 94);
  EXPECT_EQ(prefixlevel, 1);
  protocol = svp;
}

TEST_F(SinitTest, SaveAndRestorePutBackWhatThePeerChanged) {
  xfersave mine{};
  spsiz = 90;
  wslotn = 1;
  parity = 0;
  xfer_save(&mine);
  // Chosen to disturb the saved values: a packet length of 2, a window of 30 and a request for
  // '&', which turns parity on. The check on parity before the restore shows that there was
  // something to put back.
  std::string s = "\"* @-#&3~";
  s += (char)tochar(CAP_SW);
  s += (char)tochar(30);
  parse(s);
  EXPECT_NE(parity, 0);
  xfer_restore(&mine);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(spsiz, 90);
  EXPECT_EQ(wslotn, 1);
  EXPECT_EQ(ebqflg, mine.ebqflg);
}
