// Encoding and decoding: the golden forms of line ends, repeat counts and
// prefixes, packet splitting, and round trips of random binary and text
// data at every prefixing level, with and without 8th-bit prefixing,
// repeat counts and locking shifts.
#include <cstdio>
#include <random>
#include <unistd.h>

#include "packet_fixture.h"

using namespace pkttest;

namespace {

std::string srcbuf;
size_t srcpos = 0;
// Bytes are returned unsigned, so 0xFF comes out as 255 and cannot be taken for the -1 that marks
// the end.
int srcfn(void) { return srcpos < srcbuf.size() ? (unsigned char)srcbuf[srcpos++] : -1; }

class CodecTest : public CodecEnv {
 protected:
  void SetUp() override {
    // The base class sets up first, so that the values below override its own.
    CodecEnv::SetUp();
    binary = 0;
    spsiz = 90;
    bctl = 1;
    setprefix(2);
  }
  void TearDown() override {
    // Without this, later tests would still draw their input from srcfn.
    funcstr = 0;
    funcptr = nullptr;
    CodecEnv::TearDown();
  }
  // Encodes src packet by packet through getpkt (or bgetpkt).
  std::vector<std::string> encode(const std::string &src, bool fast = false) {
    srcbuf = src;
    srcpos = 0;
    funcstr = 1;
    funcptr = srcfn;
    // Marks the start of a new source, and so must be set before the first packet is asked for.
    pktfirst = 1;
    std::vector<std::string> pk;
    for (int guard = 0; guard < 100000; guard++) {
      int n = fast ? bgetpkt(0) : getpkt(0, 0);
      if (n <= 0) break;
      EXPECT_LE(n, maxdata() + 12);
      // The next call reuses data, so the packet is copied, by length because unprefixed zero
      // bytes may be in it.
      pk.emplace_back(data, (size_t)n);
    }
    funcstr = 0;
    return pk;
  }
  std::string decodeall(const std::vector<std::string> &pk) {
    static std::vector<char> out;
    out.assign(8 << 20, 0);
    memptrout = out.data();
    memptrend = out.data() + out.size() - 1;
    // The shift state carries over from one packet to the next, so it is cleared once here and not
    // inside the loop.
    lsshifted = lsquote = 0;
    for (const auto &p : pk) {
      std::vector<char> b(p.begin(), p.end());
      b.push_back(0);
      // The field's length is passed separately, since a zero byte in the data would make the
      // added NUL useless as an end mark.
      rcvdatalen = (int)p.size();
      EXPECT_EQ(decode(b.data(), putmem, 0), 0);
    }
    std::string r(out.data(), (size_t)(memptrout - out.data()));
    memptrout = memptrend = nullptr;
    return r;
  }
  static std::string join(const std::vector<std::string> &v) {
    std::string s;
    for (auto &x : v) s += x;
    return s;
  }
};

}  // namespace

TEST_F(CodecTest, TextLineEndsAndRepeats) {
  // In text mode a line feed is sent as CR LF, and a control character as # and the character with
  // bit 64 flipped: 13 becomes M (77) and 10 becomes J (74).
  EXPECT_EQ(join(encode("A\nB")), "A#M#JB");
  rptflg = 1;
  std::string x = join(encode(std::string(100, 'x')));
  // One count character holds at most 94, so 100 is split into runs of 94 and 6.
  EXPECT_EQ(x, std::string("~") + (char)tochar(94) + "x~" + (char)tochar(6) + "x");
  // A counted pair would take three characters in place of two, so it is sent plainly.
  EXPECT_EQ(join(encode("xx")), "xx");
  // Line ends are never counted as runs.
  EXPECT_EQ(join(encode("\n\n\n")), "#M#J#M#J#M#J");
}

TEST_F(CodecTest, DoubledControlCharacters) {
  setprefix(0);
  rptflg = 1;
  binary = 1;
  // For a prefixed control both forms take four characters. getpkt repeats the pair, while bgetpkt
  // writes it with a count of 2, whose character is the double quote (34).
  EXPECT_EQ(join(encode("\1\1")), "#A#A");
  EXPECT_EQ(join(encode("\1\1", true)), std::string("~\"#A"));
  EXPECT_EQ(join(encode("xx", true)), "xx");
}

TEST_F(CodecTest, EighthBitAndPrefixCharacters) {
  binary = 1;
  ebqflg = 1;
  // 0xE9 without its top bit is 0x69, the letter i, and the & stands for the bit removed.
  EXPECT_EQ(join(encode("\xE9")), "&i");
  ebqflg = 0;
  EXPECT_EQ(join(encode("\xE9")), "\xE9");
  ebqflg = 1;
  rptflg = 1;
  // A prefix character in the data needs a # before it just while its own feature is on; # itself
  // needs one in both cases.
  EXPECT_EQ(join(encode("#&~")), "###&#~");
  ebqflg = 0;
  rptflg = 0;
  EXPECT_EQ(join(encode("#&~")), "##&~");
}

TEST_F(CodecTest, PacketEndsBeforeAPrefixedPair) {
  binary = 1;
  // The prefix and its character must stay together, because the decoder drops a prefix left at
  // the end of a field.
  int room = maxdata();
  std::string src(room - 1, 'a');
  src += '\1';  // needs two characters, one place left
  src += "zz";
  setprefix(0);
  auto pk = encode(src);
  ASSERT_EQ(pk.size(), 2u);
  EXPECT_EQ(pk[0], std::string(room - 1, 'a'));
  EXPECT_EQ(pk[1], "#Azz");
}

TEST_F(CodecTest, StringsThatDoNotFit) {
  spsiz = 90;
  // A string too long for one packet is refused as a whole and not cut short.
  EXPECT_EQ(encstr(std::string(200, 'q').c_str()), -1);
  int n = encstr("hello\nworld");
  ASSERT_GT(n, 0);
  // Unlike file text, the line feed goes out alone, with no CR added.
  EXPECT_EQ(std::string(data, (size_t)n), "hello#Jworld");
  EXPECT_EQ(encstr(nullptr), 0);
}

TEST_F(CodecTest, DecodeGoldenForms) {
  auto dec = [&](const std::string &s) { return decodeall({s}); };
  EXPECT_EQ(dec("#M#J"), "\n");
  // Text decoding drops the CR and takes the LF as the line end, so a CR alone yields nothing.
  EXPECT_EQ(dec("#M"), "");
  rptflg = 1;
  binary = 1;
  // The count applies to the whole prefixed form after it, giving five control characters and not
  // five # signs.
  EXPECT_EQ(dec(std::string("~") + (char)tochar(5) + "#A"), std::string(5, '\1'));
  EXPECT_EQ(dec("##"), "#");
  EXPECT_EQ(dec("#1"), "1");
  // Dangling prefixes at the end of a field are dropped, not read past.
  EXPECT_EQ(dec("a#"), "a");
  EXPECT_EQ(dec("a~"), "a");
  EXPECT_EQ(dec(std::string("a~") + (char)tochar(3)), "a");
  lscapu = 1;
  ebqflg = 1;
  // #N and #O are the shift-out and shift-in controls, 14 and 15. The letters between them gain
  // the top bit, so a (0x61) becomes 0xE1.
  EXPECT_EQ(dec("#Nabc#O"), "\xE1\xE2\xE3");
  lscapu = 0;
}

TEST_F(CodecTest, RoundTripEveryPrefixLevel) {
  std::mt19937 rng(11);
  std::string bin(300000, 0);
  for (auto &c : bin) c = (char)(rng() % 256);
  for (int i = 0; i < 2000; i++) bin[10000 + i] = 'r';  // a long run
  bin[20000] = bin[20001] = '\1';                       // a doubled control
  std::string text;
  for (int i = 0; i < 200000; i++) {
    int r = (int)(rng() % 40);
    // No CR is ever generated, since text decoding would drop it and the round trip could not
    // match.
    text += r == 0 ? '\n' : r == 1 ? '\t' : r == 2 ? ' ' : r < 5 ? '\xE9' : (char)(33 + rng() % 94);
  }
  text += std::string(500, ' ') + "\n\n";
  struct Case { int level, rpt, ebq, ls; };
  const Case cases[] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 0},
                        {2, 0, 1, 0}, {3, 1, 0, 0}, {3, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 1, 1}};
  for (const Case &k : cases) {
    setprefix(k.level);
    rptflg = k.rpt;
    ebqflg = k.ebq;
    lscapu = k.ls;
    for (int sz : {90, 4000}) {
      spsiz = sz;
      // An ordinary packet's length is a single character of at most 94, so the larger size needs
      // long packets turned on.
      lpcapu = sz > 94;
      binary = 1;
      EXPECT_EQ(decodeall(encode(bin)), bin) << k.level << k.rpt << k.ebq << k.ls << " " << sz;
      // The fast encoder is left out when locking shifts are in use.
      if (!k.ls) {
        EXPECT_EQ(decodeall(encode(bin, true)), bin) << "fast " << k.level;
      }
      binary = 0;
      EXPECT_EQ(decodeall(encode(text)), text) << "text " << k.level << k.rpt << k.ebq << k.ls;
    }
  }
  lscapu = 0;
}

namespace {
// Sends src from a real file (getpkt or bgetpkt on the file buffer) and
// receives it into another (decode or bdecode into the output buffer);
// returns what arrived, and checks the counts and CRCs agree.
std::string filetrip(const std::string &src, bool fast) {
  char in[] = "/tmp/xb-codec-inXXXXXX";
  int fd = mkstemp(in);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, src.data(), src.size()), (ssize_t)src.size());
  close(fd);
  EXPECT_EQ(zopeni(ZINPUTF, in), 1);
  pktfirst = 1;
  what = W_SEND;
  crc16 = 0;
  std::vector<std::string> pk;
  for (;;) {
    int n = fast ? bgetpkt(0) : getpkt(0, 0);
    if (n <= 0) break;
    pk.emplace_back(data, (size_t)n);
  }
  zclose(ZINPUTF);
  unlink(in);
  // The counter follows bytes of the file and not of the packets, so it equals the source size
  // even in text mode, where a line feed is sent as two characters.
  EXPECT_EQ(ffc, (long)src.size());
  // Sender and receiver share crc16, so the sender's value is saved before it is cleared for
  // receiving.
  unsigned sent = crc16;
  EXPECT_EQ(sent, (unsigned)chk3(src.data(), (int)src.size()));
  char out[] = "/tmp/xb-codec-outXXXXXX";
  fd = mkstemp(out);
  close(fd);
  EXPECT_EQ(zopeno(ZOFILE, out, nullptr, nullptr), 1);
  ffc = 0;
  crc16 = 0;
  what = W_RECV;
  cxseen = czseen = discard = 0;
  lsshifted = lsquote = 0;
  for (auto &p : pk) {
    std::vector<char> b(p.begin(), p.end());
    b.push_back(0);
    rcvdatalen = (int)p.size();
    EXPECT_EQ(fast ? bdecode(b.data(), putfil) : decode(b.data(), putfil, 0), 0);
  }
  // Closing writes out what is still in the output buffer, so it must come before the file is read
  // back.
  EXPECT_EQ(zclose(ZOFILE), 1);
  FILE *f = fopen(out, "rb");
  // The ten spare bytes let output that is too long show up as a difference and not be cut to the
  // expected size.
  std::string back(src.size() + 10, 0);
  size_t got = f ? fread(back.data(), 1, back.size(), f) : 0;
  if (f) fclose(f);
  unlink(out);
  back.resize(got);
  EXPECT_EQ(ffc, (long)back.size());
  // The CRCs can be expected to agree only for equal contents; a difference in the data is left
  // for the caller to report.
  if (back == src) {
    EXPECT_EQ(crc16, sent);
  }
  return back;
}
}  // namespace

TEST_F(CodecTest, FileFastPathsMatchAndCount) {
  std::mt19937 rng(3);
  std::string bin(1 << 20, 0);
  // About a quarter of the bytes are zero, which makes short runs of control characters common.
  for (auto &c : bin) c = (char)(rng() % 4 == 0 ? 0 : rng() % 256);
  std::string text;
  while (text.size() < 300000) {
    int r = (int)(rng() % 30);
    text += r == 0 ? '\n' : r == 1 ? '\xE9' : r == 2 ? '#' : (char)(32 + rng() % 95);
  }
  spsiz = 4000;
  lpcapu = 1;
  for (int level : {0, 1, 3})
    for (int rpt : {0, 1})
      for (int eb : {0, 1}) {
        setprefix(level);
        rptflg = rpt;
        ebqflg = eb;
        binary = 1;
        // Comparing inside EXPECT_TRUE keeps a failure from printing a megabyte of binary data.
        EXPECT_TRUE(filetrip(bin, true) == bin) << level << rpt << eb;
        EXPECT_TRUE(filetrip(bin, false) == bin) << level << rpt << eb;
        binary = 0;
        EXPECT_TRUE(filetrip(text, false) == text) << "text " << level << rpt << eb;
      }
  ebqflg = 0;
}

// The source literal is split after FE because a hex escape would otherwise take in the letter A,
// and its length is given because it holds zero bytes.
TEST_F(CodecTest, UnicodeFileByteOrderMark) {
  // A UCS-2 file beginning FF FE is little-endian; the mark is not sent.
  srcbuf = std::string("\xFF\xFE" "A\0" "\xE9\0", 6);
  srcpos = 0;
  funcstr = 1;
  funcptr = srcfn;
  int a = xgnbyte(FC_UTF8, FC_UCS2);
  std::string got;
  while (a >= 0) {
    got += (char)a;
    a = xgnbyte(FC_UTF8, FC_UCS2);
  }
  funcstr = 0;
  // E9 00 read low byte first is U+00E9, which is C3 A9 in UTF-8.
  EXPECT_EQ(got, "A\xC3\xA9");
  // Received into a UCS-2 file with the mark on and big-endian order.
  int svo = ucs2order, svb = ucs2bom;
  // With this order the mark is FE FF and the letter A follows as 00 41, high byte first.
  ucs2order = 0;
  ucs2bom = 1;
  static char buf[64];
  memptrout = buf;
  memptrend = buf + sizeof buf - 1;
  ffc = 0;
  xpnbyte(-1, 0, 0, nullptr);
  xpnbyte('A', TC_UTF8, FC_UCS2, putmem);
  EXPECT_EQ(std::string(buf, (size_t)(memptrout - buf)), std::string("\xFE\xFF\0A", 4));
  memptrout = memptrend = nullptr;
  ucs2order = svo;
  ucs2bom = svb;
}

TEST_F(CodecTest, ArraySourceLines) {
  static char a[] = "ab", b[] = "", c[] = "c";
  // The null pointer ends the array, while the empty string is a real element and becomes an empty
  // line.
  static char *arr[] = {a, b, c, nullptr};
  char **sv = sendarray;
  sendarray = arr;
  sendarrayn = 0;
  binary = 0;
  pktfirst = 1;
  int n = getpkt(0, 0);
  EXPECT_EQ(std::string(data, n > 0 ? (size_t)n : 0), "ab#M#J#M#Jc#M#J");
  binary = 1;
  // sendarrayn is not reset, yet the array is sent again from its first element, because pktfirst
  // starts the source over. In binary mode the elements are joined with no line ends.
  pktfirst = 1;
  n = getpkt(0, 0);
  // A negative result must not reach the length argument, where it would turn into a huge unsigned
  // size.
  EXPECT_EQ(std::string(data, n > 0 ? (size_t)n : 0), "abc");
  sendarray = sv;
}
