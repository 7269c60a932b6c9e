// Windows: the slot pools, the window test, and input() on both sides with
// scripted sequences of acknowledgements, NAKs, timeouts and packets out of
// order.
#include "packet_fixture.h"
#include "protocol/request.h"

using namespace pkttest;

namespace {
class WindowTest : public PacketEnv {
 protected:
  xfersave sv{};
  void SetUp() override {
    PacketEnv::SetUp();
    xfer_save(&sv);
  }
  void TearDown() override {
    xfer_restore(&sv);
    window(1);
  }
  // Sends D packets n .. n+k-1 of len data bytes.
  void sendd(int first, int k, int len = 10) {
    pktnum = (first + 63) & 63;
    for (int i = 0; i < k; i++) {
      ASSERT_EQ(nxtpkt(), 0);
      memset(data, 'd', (size_t)len);
      ASSERT_GT(spack('D', pktnum, len, data), 0);
    }
  }
  int count(char type, int seq = -1) {
    int n = 0;
    for (auto &p : outq)
      if (wtype(p) == type && (seq < 0 || wseq(p) == seq)) n++;
    return n;
  }
};
}  // namespace

TEST(WindowPools, SizesAndLimits) {
  EXPECT_EQ(chkwin(62, 60, 4), 0);
  EXPECT_EQ(chkwin(1, 60, 4), -1);
  EXPECT_EQ(chkwin(58, 60, 4), 1);
  EXPECT_EQ(chkwin(64, 0, 4), -2);
  EXPECT_EQ(chkwin(1, 62, 4), 0);
  EXPECT_EQ(inibufs(79, 1000), -1);
  ASSERT_EQ(inibufs(290000, 290000), 0);
  EXPECT_EQ(bigsbsiz, 290015);
  EXPECT_EQ(bigrbsiz, 290015);
  EXPECT_EQ(makebuf(33, bigsbsiz, bigsbuf, s_pkt), -1);
  EXPECT_EQ(makebuf(32, bigsbsiz, bigsbuf, s_pkt), 9062);
  EXPECT_EQ(makebuf(4, 30, bigsbuf, s_pkt), -2);
  ASSERT_EQ(window(32), 0);
  EXPECT_EQ(sbufnum, 32);
  // The pools are carved from the one buffer: every slot lies inside it.
  for (int i = 0; i < 32; i++) {
    EXPECT_GE(r_pkt[i].bf_adr, bigrbuf);
    EXPECT_LE(r_pkt[i].bf_adr + r_pkt[i].bf_len, bigrbuf + bigrbsiz);
  }
  window(1);
}

TEST_F(WindowTest, SenderOutOfOrderAcksAdvanceWithoutReading) {
  window(4);
  winlo = 10;
  sendd(10, 4);
  EXPECT_EQ(nxtpkt(), -2);  // window full
  inq.push_back(mkpkt('Y', 12, ""));
  inq.push_back(mkpkt('Y', 11, ""));
  inq.push_back(mkpkt('Y', 10, ""));
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(rsn, 10);
  EXPECT_EQ(winlo, 11);
  EXPECT_TRUE(inq.empty());
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(winlo, 12);
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(winlo, 13);
  EXPECT_EQ(sbufnum, 3);
}

TEST_F(WindowTest, SenderNakResendsSelectively) {
  window(4);
  winlo = 0;
  sendd(0, 4);
  outq.clear();
  inq.push_back(mkpkt('N', 2, ""));
  inq.push_back(mkpkt('Y', 0, ""));
  EXPECT_EQ(input(), 'Y');
  ASSERT_EQ(outq.size(), 1u);
  EXPECT_EQ(wtype(outq[0]), 'D');
  EXPECT_EQ(wseq(outq[0]), 2);
  EXPECT_EQ(retrans, 1);
  // A NAK for the packet after the window means: resend the oldest.
  outq.clear();
  inq.push_back(mkpkt('N', 4, ""));
  inq.push_back(mkpkt('Y', 1, ""));
  EXPECT_EQ(input(), 'Y');
  ASSERT_EQ(outq.size(), 1u);
  EXPECT_EQ(wseq(outq[0]), 1);
}

// Our acknowledgements lost, the receiver has moved on a whole window and
// NAKs a packet beyond ours: the oldest is sent again (its new
// acknowledgement puts the windows back in step), not an error.
TEST_F(WindowTest, SenderAnswersANakAheadOfItsWindowWithTheOldest) {
  window(30);
  winlo = 28;
  sendd(28, 30);  // 28 .. 57
  outq.clear();
  inq.push_back(mkpkt('N', 59, ""));
  inq.push_back(mkpkt('Y', 28, ""));
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(count('E'), 0);
  ASSERT_EQ(outq.size(), 1u);
  EXPECT_EQ(wtype(outq[0]), 'D');
  EXPECT_EQ(wseq(outq[0]), 28);
  EXPECT_EQ(winlo, 29);
  // Without windows such a NAK is still an error.
  window(1);
  winlo = 5;
  sendd(5, 1);
  outq.clear();
  inq.push_back(mkpkt('N', 9, ""));
  EXPECT_EQ(input(), 'E');
  EXPECT_EQ(count('E'), 1);
}

TEST_F(WindowTest, TimeoutAndNakShrinkTheSendLength) {
  spmax = 9024;
  spsiz = 1000;
  sendd(0, 1, 991);  // long header 7 + 991 + check 1 + CR = 1000
  ASSERT_EQ(spktl, 1000);
  inq.push_back("<timeout>");
  inq.push_back(mkpkt('Y', 0, ""));
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(spsiz, 504);
  spsiz = 20;
  winlo = 1;
  sendd(1, 1, 20 - 6);
  ASSERT_EQ(spktl, 20);
  inq.push_back(mkpkt('N', 1, ""));
  inq.push_back(mkpkt('Y', 1, ""));
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(spsiz, 20);
}

TEST_F(WindowTest, SenderGivesUpAfterTheRetryLimit) {
  retrylimit = 3;
  sendd(0, 1);
  for (int i = 0; i < 10; i++) inq.push_back("<timeout>");
  EXPECT_EQ(input(), 'E');
  EXPECT_TRUE(xitsta & W_SEND);
  EXPECT_STREQ(epktmsg, "Too many retries");
  EXPECT_EQ(wtype(outq.back()), 'E');
  EXPECT_EQ(count('D'), 1 + 4);
}

TEST_F(WindowTest, StreamingSenderDoesNotWaitForAcks) {
  window(4);
  streaming = 1;
  sendd(0, 1);
  waiting = 0;
  EXPECT_EQ(input(), 'Y');
  EXPECT_EQ(rsn, 0);
  EXPECT_TRUE(outq.size() == 1u && inq.empty());  // nothing read, nothing written
  EXPECT_EQ(sbufnum, 4);
  // Packets sent back to back without an event in between never run out
  // of slots: nothing is sent twice while streaming.
  pktnum = 0;
  for (int i = 1; i <= 70; i++) {
    pktnum = (pktnum + 1) & 63;
    winlo = pktnum;
    ASSERT_GE(getsbuf(pktnum), 0) << i;
    ASSERT_GT(spack('D', pktnum, 3, (char *)"abc"), 0);
  }
  winlo = 1;
  // Something worth a packet is waiting: it is read, and a NAK ends the
  // transfer on a reliable link.
  pktnum = 0;
  sendd(1, 1);
  waiting = 100;
  inq.push_back(mkpkt('N', 1, ""));
  EXPECT_EQ(input(), 'E');
  EXPECT_STREQ(epktmsg, "NAK received on reliable link.");
  streaming = 0;
}

TEST_F(WindowTest, StreamingReceiverRefusesAnyGap) {
  window(4);
  nakstate = 1;
  what = W_RECV;
  streaming = 1;
  winlo = 20;
  // A packet that looks like a repeat of an earlier one: while streaming
  // nothing is sent twice, so it means packets were lost.
  // A send-init sent again before streaming began is only a repeat.
  inq.push_back(mkpkt('S', 19, "~* @-#Y3~"));
  inq.push_back(mkpkt('D', 18, "old"));
  EXPECT_EQ(input(), 'E');
  EXPECT_STREQ(epktmsg, "Sequence error on reliable link.");
  // A packet ahead of the one expected (the error packet ended streaming).
  epktmsg[0] = 0;
  streaming = 1;
  inq.push_back(mkpkt('D', 21, "ahead"));
  EXPECT_EQ(input(), 'E');
  EXPECT_STREQ(epktmsg, "Sequence error on reliable link.");
  streaming = 0;
}

TEST_F(WindowTest, ReceiverKeepsOutOfOrderPackets) {
  window(4);
  nakstate = 1;
  what = W_RECV;
  winlo = 10;
  inq.push_back(mkpkt('D', 12, "twelve"));
  inq.push_back(mkpkt('D', 10, "ten"));
  EXPECT_EQ(input(), 'D');
  EXPECT_EQ(rsn, 10);
  EXPECT_STREQ(rdatap, "ten");
  EXPECT_EQ(count('N', 10), 1);
  EXPECT_EQ(count('N'), 1);
  ack();
  EXPECT_EQ(winlo, 11);
  inq.push_back(mkpkt('D', 11, "eleven"));
  EXPECT_EQ(input(), 'D');
  EXPECT_EQ(rsn, 11);
  ack();
  EXPECT_TRUE(inq.empty());
  EXPECT_EQ(input(), 'D');  // from its slot, nothing read
  EXPECT_EQ(rsn, 12);
  EXPECT_STREQ(rdatap, "twelve");
  ack();
  EXPECT_EQ(winlo, 13);
  EXPECT_EQ(rbufnum, 4);
  EXPECT_EQ(count('Y'), 3);
}

TEST_F(WindowTest, ReceiverNaksDamageAndReacksTheOldWindow) {
  window(4);
  nakstate = 1;
  what = W_RECV;
  winlo = 5;
  std::string bad = mkpkt('D', 5, "data");
  bad[5] ^= 4;
  inq.push_back(bad);
  inq.push_back(mkpkt('D', 4, "old"));   // previous window: acknowledged again
  inq.push_back(mkpkt('D', 5, "data"));
  EXPECT_EQ(input(), 'D');
  EXPECT_EQ(rsn, 5);
  EXPECT_EQ(crunched, 1);
  EXPECT_EQ(count('N', 5), 1);
  EXPECT_EQ(count('Y', 4), 1);
  EXPECT_EQ(rbufnum, 3);
}

TEST_F(WindowTest, ReceiverReconstructsTheSendInitAck) {
  nakstate = 1;
  what = W_RECV;
  winlo = 1;
  rpar();
  ASSERT_TRUE(myrpar[0]);
  inq.push_back(mkpkt('S', 0, "~* @-#Y3~"));  // a send-init has a type-1 check
  bctused = bctl = 3;
  inq.push_back(mkpkt('F', 1, "name"));
  EXPECT_EQ(input(), 'F');
  ASSERT_GE(count('Y', 0), 1);
  std::string y;
  for (auto &p : outq)
    if (wtype(p) == 'Y') y = p;
  // The reconstructed acknowledgement carries our parameters with a
  // one-character check.
  EXPECT_EQ(y.substr(4, strlen(myrpar)), std::string(myrpar));
  EXPECT_EQ(unchar(y[1]), (int)strlen(myrpar) + 3);
}

TEST_F(WindowTest, StartLetterAndBrokenLine) {
  sstate = 's';
  EXPECT_EQ(input(), 's');
  EXPECT_EQ(sstate, 0);
  waiting = -2;
  EXPECT_EQ(input(), 'q');
  waiting = 0;
}
