// Packet framing: block checks, the header check, spack's layout, and the
// checks of rpack_parse and rpack on good, damaged and hostile packets.
#include <algorithm>
#include <random>

#include "packet_fixture.h"

using namespace pkttest;

TEST(PacketCheck, CrcOfDigitsAndItsCharacters) {
  EXPECT_EQ(chk3("123456789", 9), 0x2189);
  EXPECT_EQ(crcta[1], 0x1081);
  EXPECT_EQ(crcta[2], 0x2102);
  EXPECT_EQ(crctb[1], 0x1189);
  EXPECT_EQ(crctb[2], 0x2312);
  EXPECT_EQ(crcta[0], 0);
  EXPECT_EQ(crctb[0], 0);
  // Sent as tochar(2), tochar(6), tochar(9).
  int c = chk3("123456789", 9);
  std::string s = {(char)tochar((c >> 12) & 15), (char)tochar((c >> 6) & 63), (char)tochar(c & 63)};
  EXPECT_EQ(s, "\"&)");
}

TEST(PacketCheck, CrcMatchesTheNibbleTables) {
  // The reference: a nibble at a time with the two 16-entry tables.
  std::mt19937 rng(5);
  for (int len : {0, 1, 7, 8, 9, 15, 16, 17, 100, 4093}) {
    std::string s(len, 0);
    for (auto &c : s) c = (char)rng();
    unsigned crc = 0;
    for (unsigned char c : s) {
      unsigned q = (crc ^ c) & 0xFF;
      crc = ((crc >> 8) ^ crcta[(q >> 4) & 15] ^ crctb[q & 15]) & 0xFFFF;
    }
    EXPECT_EQ((unsigned)chk3(s.data(), len), crc) << len;
    // Fed in pieces, the running CRC is the same.
    unsigned run = 0;
    for (int i = 0; i < len; i += 13) run = crc3upd(run, s.data() + i, std::min(13, len - i));
    EXPECT_EQ(run, crc) << len;
  }
}

TEST(PacketCheck, LongStretchesMatchTheTable) {
  // Long stretches take the folding path where the processor has it: every
  // length around its block sizes, at odd addresses, from a running
  // register, must give the table's result.
  std::mt19937 rng(11);
  std::string buf(9100, 0);
  for (auto &c : buf) c = (char)rng();
  for (int len : {63, 64, 65, 79, 80, 81, 127, 128, 129, 143, 191, 192, 255, 256, 1000, 4000, 9024})
    for (int off : {0, 1, 3, 7})
      for (unsigned init : {0u, 0x1234u, 0xFFFFu}) {
        const unsigned char *p = (const unsigned char *)buf.data() + off;
        EXPECT_EQ(crc3long(init, p, len), crc3tab(init, p, len)) << len << " " << off << " " << init;
      }
  // All ones and all zeros: no carry or sign slips through.
  std::string ff(300, '\xff'), zz(300, '\0');
  EXPECT_EQ(crc3long(0, (const unsigned char *)ff.data(), 300), crc3tab(0, (const unsigned char *)ff.data(), 300));
  EXPECT_EQ(crc3long(0x8408, (const unsigned char *)zz.data(), 300),
            crc3tab(0x8408, (const unsigned char *)zz.data(), 300));
}

TEST(PacketCheck, SumChecks) {
  // "A" = 65: type 1: (65 + (65 & 0xC0) >> 6) & 0x3F = (65 + 1) & 63 = 2.
  EXPECT_EQ(chk1("A", 1), 2);
  EXPECT_EQ(chk2("A", 1), 65);
  std::string big(100, '\xff');  // 25500 does not wrap in chk1
  long s = 25500;
  EXPECT_EQ(chk1(big.data(), 100), (int)((s + ((s & 0xC0) >> 6)) & 0x3F));
  EXPECT_EQ(chk2(big.data(), 100), (int)(s & 0xFFF));
}

TEST_F(PacketEnv, PacketCheckLongOrNormalAtTheBoundary) {
  bctused = bctl = 1;
  std::string p91 = mkpkt('D', 5, std::string(91, 'x'));
  EXPECT_EQ(p91[1], '~');
  EXPECT_EQ(p91.size(), 1u + 1 + 1 + 1 + 91 + 1);
  std::string p92 = mkpkt('D', 5, std::string(92, 'x'));
  EXPECT_EQ(p92[1], ' ');
  EXPECT_EQ(unchar(p92[4]) * 95 + unchar(p92[5]), 93);
  long s = 0;
  for (int i = 1; i <= 5; i++) s += (unsigned char)p92[i];
  EXPECT_EQ(unchar(p92[6]), (int)((s + ((s & 0xC0) >> 6)) & 0x3F));
}

TEST_F(PacketEnv, PacketCheckRoundTripEveryTypeAndLength) {
  std::mt19937 rng(7);
  for (int t = 1; t <= 4; t++) {
    bctused = t;
    bctl = t == 4 ? 2 : t;
    for (int len : {0, 1, 2, 50, 88, 89, 90, 91, 92, 93, 94, 95, 500, 3999, 9000}) {
      std::string d(len, 0);
      for (auto &c : d) c = (char)(33 + rng() % 94);
      std::string p = mkpkt('D', len % 64, d);
      if (t == 4) {
        size_t chk = p.size() - 2;
        EXPECT_NE(p[chk], ' ');
        EXPECT_NE(p[chk + 1], ' ');
      }
      std::vector<char> buf(p.begin(), p.end());
      buf.resize(p.size() + 8);
      pktparse r;
      ASSERT_EQ(rpack_parse(buf.data(), (int)p.size(), (int)buf.size(), &r), 'D') << t << " " << len;
      EXPECT_EQ(r.datalen, len);
      EXPECT_EQ(r.seq, len % 64);
      EXPECT_EQ(std::string(buf.data() + r.dataoff), d);
    }
  }
}

TEST_F(PacketEnv, PacketCheckRefusals) {
  bctused = bctl = 3;
  std::string good = mkpkt('D', 1, std::string(200, 'a'));
  pktparse r;
  auto parse = [&](std::string p) {
    std::vector<char> b(p.begin(), p.end());
    b.resize(p.size() + 4);
    return rpack_parse(b.data(), (int)p.size(), (int)b.size(), &r);
  };
  ASSERT_EQ(parse(good), 'D');
  // Header check off by one, block check recomputed to match: still refused.
  std::string h = good;
  h[6]++;
  std::string body = h.substr(1, h.size() - 4);
  int c = chk3(body.data(), (int)body.size());
  h[h.size() - 3] = (char)tochar((c >> 12) & 15);
  h[h.size() - 2] = (char)tochar((c >> 6) & 63);
  h[h.size() - 1] = (char)tochar(c & 63);
  EXPECT_EQ(parse(h), 'Q');
  EXPECT_EQ(r.reason, PKT_BADHDR);
  // Every truncation is damaged, never a read past what arrived.
  for (size_t n = 0; n < good.size(); n++) {
    EXPECT_EQ(parse(good.substr(0, n)), 'Q') << n;
  }
  // Every single-bit change after MARK is caught.
  for (size_t i = 1; i < good.size(); i++)
    for (int b = 0; b < 8; b++) {
      std::string m = good;
      m[i] = (char)(m[i] ^ (1 << b));
      int x = parse(m);
      EXPECT_TRUE(x == 'Q' || x == 'e') << i << " " << b;
    }
  // LEN of 2 or less, and sequence above 63.
  EXPECT_EQ(parse(std::string("\1\"!D") + "xx"), 'Q');
  EXPECT_EQ(r.reason, PKT_BADLEN);
  bctused = bctl = 1;
  std::string s = mkpkt('D', 3, "hello");
  s[2] = (char)tochar(64);
  EXPECT_EQ(parse(s), 'Q');
  EXPECT_EQ(r.reason, PKT_BADSEQ);
  // A long packet announcing 9000 bytes in a 100-byte buffer.
  std::string l = "\1 #D";
  l += (char)tochar(9000 / 95);
  l += (char)tochar(9000 % 95);
  long sum = 0;
  for (int i = 1; i <= 5; i++) sum += (unsigned char)l[i];
  l += (char)tochar((int)((sum + ((sum & 0xC0) >> 6)) & 0x3F));
  l += std::string(80, 'x');
  std::vector<char> small(l.begin(), l.end());
  small.resize(100);
  EXPECT_EQ(rpack_parse(small.data(), (int)l.size(), 100, &r), 'Q');
  EXPECT_EQ(r.reason, PKT_OVERFLOW);
}

TEST_F(PacketEnv, PacketCheckSpecialLengths) {
  pktparse r;
  // An N packet with a 3-character check while type 1 is in force.
  bctused = bctl = 3;
  std::string n = mkpkt('N', 4, "");
  EXPECT_EQ(n[1], (char)tochar(5));
  bctused = bctl = 1;
  std::vector<char> b(n.begin(), n.end());
  b.resize(64);
  EXPECT_EQ(rpack_parse(b.data(), (int)n.size(), 64, &r), 'N');
  EXPECT_EQ(r.datalen, 0);
  // An S packet with a one-character check while type 3 is in force.
  std::string s = mkpkt('S', 0, "~* @-#Y3~");
  bctused = bctl = 3;
  std::vector<char> sb(s.begin(), s.end());
  sb.resize(64);
  EXPECT_EQ(rpack_parse(sb.data(), (int)s.size(), 64, &r), 'S');
  EXPECT_EQ(std::string(sb.data() + r.dataoff), "~* @-#Y3~");
  // An E packet with a type-1 check while type 3 is in force: its data
  // takes back the two characters first taken as the check.
  bctused = bctl = 1;
  std::string e = mkpkt('E', 2, "Disk full");
  bctused = bctl = 3;
  std::vector<char> eb(e.begin(), e.end());
  eb.resize(64);
  EXPECT_EQ(rpack_parse(eb.data(), (int)e.size(), 64, &r), 'E');
  EXPECT_EQ(std::string(eb.data() + r.dataoff), "Disk full");
}

TEST_F(PacketEnv, PacketWriteOneCallParityAndTelnetNewline) {
  ASSERT_GE(getsbuf(0), 0);
  memcpy(data, "abc", 3);
  ASSERT_GT(spack('D', 0, 3, data), 0);
  ASSERT_EQ(outq.size(), 1u);
  EXPECT_EQ(outq[0].back(), '\r');
  outq.clear();
  parity = 'e';
  spack('D', 0, 3, (char *)"abc");
  ASSERT_EQ(outq.size(), 1u);
  EXPECT_EQ((unsigned char)outq[0].back(), 0x8D);
  EXPECT_EQ((unsigned char)outq[0][0], 0x81);  // Ctrl-A has one bit: even parity sets bit 7
  parity = 0;
  outq.clear();
  // Telnet: CR NUL in NVT mode with newline mode 1, CR LF with mode 2.
  int svnet = network, svproto = ttnproto, svnl = tnnvtnewline;
  network = 1;
  ttnproto = NP_TELNET;
  tnnvtnewline = 1;
  spack('D', 0, 3, (char *)"abc");
  tnnvtnewline = 2;
  spack('D', 0, 3, (char *)"abc");
  network = svnet;
  ttnproto = svproto;
  tnnvtnewline = svnl;
  ASSERT_EQ(outq.size(), 2u);
  EXPECT_EQ(outq[0].substr(outq[0].size() - 2), std::string("\r\0", 2));
  EXPECT_EQ(outq[1].substr(outq[1].size() - 2), "\r\n");
  // Pads go first, in a write of their own.
  outq.clear();
  npad = 3;
  memset(padbuf, 0, sizeof padbuf);
  spack('D', 0, 3, (char *)"abc");
  npad = 0;
  ASSERT_EQ(outq.size(), 2u);
  EXPECT_EQ(outq[0], std::string(3, '\0'));
  freesbuf(0);
}

TEST(PacketParity, SenseFromFirstBytes) {
  auto even = [](int c) {
    int ones = __builtin_popcount(c & 0x7F);
    return (ones & 1) ? (c | 0x80) : (c & 0x7F);
  };
  std::string plain = "\1# S~";
  EXPECT_EQ(parchk(plain.data(), 1, 5), 0);
  std::string e = plain;
  for (auto &c : e) c = (char)even((unsigned char)c);
  EXPECT_EQ(parchk(e.data(), 1, 5), 'e');
  std::string o = plain;
  for (auto &c : o) c = (char)(even((unsigned char)c) ^ 0x80);
  EXPECT_EQ(parchk(o.data(), 1, 5), 'o');
  std::string m = plain;
  for (auto &c : m) c = (char)(c | 0x80);
  EXPECT_EQ(parchk(m.data(), 1, 5), 'm');
  EXPECT_EQ(parchk(plain.data(), 2, 5), -1);
  EXPECT_EQ(parchk(plain.data(), 1, 4), -1);
}

// A packet that the line reader found carrying even parity makes this side
// use even parity from then on, whether or not a parity was set.
static int evenread(char *dest, int max, int t, int e, int st, int h) {
  lineparity = 'e';
  return pkttest::fakeread(dest, max, t, e, st, h);
}

TEST_F(PacketEnv, SensedParityIsAdopted) {
  int svlp = lineparity;
  for (int start : {0, (int)'o'}) {
    parity = 0;
    inq.push_back(mkpkt('D', 0, "hello"));  // as the line reader hands it over
    parity = start;
    parauto = 0;
    pkt_readfn = evenread;
    EXPECT_EQ(rpack(), 'D');
    EXPECT_EQ(parity, 'e') << start;
    EXPECT_EQ(parauto, 1) << start;
    freerpkt(0);
  }
  lineparity = svlp;
  parity = 0;
  parauto = 0;
}

TEST_F(PacketEnv, PacketReadResults) {
  inq.push_back(mkpkt('D', 0, "hello"));
  EXPECT_EQ(rpack(), 'D');
  EXPECT_EQ(rsn, 0);
  EXPECT_EQ(rcvdatalen, 5);
  EXPECT_STREQ(rdatap, "hello");
  freerpkt(0);
  // Timeout, cancel, line failure.
  EXPECT_EQ(rpack(), 'T');
  // A packet the reader could not complete (too long, cut off) is damaged.
  inq.push_back("<partial>\x01 !D");
  EXPECT_EQ(rpack(), 'Q');
  inq.push_back("<cancel>");
  EXPECT_EQ(rpack(), -2);
  inq.push_back("<fail>");
  EXPECT_EQ(rpack(), -3);
  // An echo of the type we sent last.
  sndtyp = 'Y';
  inq.push_back(mkpkt('Y', 0, ""));
  EXPECT_EQ(rpack(), 'e');
  sndtyp = 0;
  // A damaged packet frees its slot: the pool stays whole.
  for (int i = 0; i < 40; i++) {
    std::string p = mkpkt('D', 0, "data");
    p[5] ^= 1;
    inq.push_back(p);
    EXPECT_EQ(rpack(), 'Q');
  }
  EXPECT_EQ(rbufnum, 1);
  // A duplicate replaces the older copy and counts a retransmission.
  window(4);
  inq.push_back(mkpkt('D', 2, "one"));
  inq.push_back(mkpkt('D', 2, "one"));
  EXPECT_EQ(rpack(), 'D');
  EXPECT_EQ(rpack(), 'D');
  EXPECT_EQ(retrans, 1);
  EXPECT_EQ(rbufnum, 3);
}
