// The transfer engine's translation through its table of the 256 bytes
// gives, for every pair of transfer and file character sets, what the
// per-character path gives: the sender's packets and counters, and the
// receiver's file, count and CRC.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "charset/charset.h"
#include "packet_fixture.h"
#include "sys/filechan.h"

using namespace pkttest;

namespace {

// Every byte in order and backwards, runs long enough for repeat counts,
// line ends in both forms, and bytes with the 8th bit set next to each
// other and alone (for locking shifts).
std::string tabledata() {
  std::string s;
  for (int b = 0; b < 256; b++) s += (char)b;
  for (int b = 255; b >= 0; b--) s += (char)b;
  for (int b : {0x61, 0xE9, 0xA4, 0x80, 0x23, 0xFF, 0x0D}) s.append(7, (char)b);
  s += "line\r\nnext\nend\xE9\xE0\xFC x\xE9y\r";
  return s;
}

std::string fnsrc;
size_t fnpos = 0;
int fnbyte(void) { return fnpos < fnsrc.size() ? (unsigned char)fnsrc[fnpos++] : -1; }

class CodecTable : public CodecEnv {
 protected:
  int svt = 0, svf = 0, svx = 0, svmaps = 1;
  std::string dir;
  void SetUp() override {
    CodecEnv::SetUp();
    svt = tcharset;
    svf = fcharset;
    svx = xlatype;
    svmaps = bytemaps;
    char t[] = "/tmp/xbcodectabXXXXXX";
    dir = mkdtemp(t) ? t : "/tmp";
    binary = 0;
    spsiz = spmax = 500;
    bctl = 3;
    lpcapu = 1;
    crcflg = 1;
    setprefix(1);
  }
  void TearDown() override {
    bytemaps = svmaps;
    tcharset = svt;
    fcharset = svf;
    setxlatype(tcharset, fcharset);
    xlatype = svx;
    funcstr = 0;
    funcptr = nullptr;
    lscapu = rptflg = ebqflg = 0;
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) perror("rm");
    CodecEnv::TearDown();
  }
  void sets(int tcs, int fcs) {
    tcharset = tcs;
    fcharset = fcs;
    setxlatype(tcs, fcs);
  }
  // The packets and counters of sending src: from a function, or from a
  // file, with or without locking shifts (which look ahead in the file's
  // buffer).
  enum { FUNC, FILE, SHIFTS };
  std::string sent(const std::string &src, int how) {
    bool fromfile = how != FUNC;
    std::string in = dir + "/send";
    if (fromfile) {
      unlink(in.c_str());
      std::ofstream(in, std::ios::binary) << src;
      EXPECT_EQ(zopeni(ZINPUTF, in.c_str()), 1);
    } else {
      fnsrc = src;
      fnpos = 0;
      funcstr = 1;
      funcptr = fnbyte;
    }
    lscapu = how == SHIFTS;
    rptflg = 1;
    pktfirst = 1;
    ffc = 0;
    crc16 = 0;
    ccprefixed = ccunprefixed = rptsaved = 0;
    cxseen = 0;
    std::string out;
    int n;
    for (int guard = 0; guard < 100000; guard++) {
      n = getpkt(0, 1);
      if (n <= 0) break;
      out += std::to_string(n) + ":" + std::string(data, (size_t)n) + "|";
    }
    if (fromfile) zclose(ZINPUTF);
    funcstr = 0;
    funcptr = nullptr;
    lscapu = 0;
    return out + std::to_string(n) + " ffc " + std::to_string(ffc) + " crc " + std::to_string(crc16) + " cp " +
           std::to_string(ccprefixed) + " cu " + std::to_string(ccunprefixed) + " rs " +
           std::to_string(rptsaved) + " err " + std::to_string(cxseen);
  }
  // The file, count, CRC and counters of receiving the data fields into
  // an output buffer of bufsize bytes (with locking shifts when ls).
  std::string received(const std::vector<std::string> &fields, int bufsize, bool ls) {
    std::string out = dir + "/recv";
    unlink(out.c_str());
    std::vector<char> buf((size_t)bufsize);
    char *svbuf = zoutbuffer;
    int svsize = zobufsize;
    zoutbuffer = buf.data();
    zobufsize = bufsize;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
    EXPECT_EQ(zopeno(ZOFILE, out.c_str(), nullptr, nullptr), 1);
    ffc = 0;
    crc16 = 0;
    ccprefixed = ccunprefixed = rptsaved = 0;
    rptflg = 1;
    lscapu = ls;
    lsshifted = lsquote = 0;
    decstart();
    for (const std::string &f : fields) {
      std::vector<char> b(f.begin(), f.end());
      b.push_back(0);
      rcvdatalen = (int)f.size();
      EXPECT_EQ(decode(b.data(), putfil, 1), 0);
    }
    EXPECT_EQ(decfinish(), 0);
    std::string counts = " ffc " + std::to_string(ffc) + " crc " + std::to_string(crc16) + " cp " +
                         std::to_string(ccprefixed) + " cu " + std::to_string(ccunprefixed) + " rs " +
                         std::to_string(rptsaved);
    zclose(ZOFILE);
    zoutbuffer = svbuf;
    zobufsize = svsize;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
    lscapu = rptflg = 0;
    std::ifstream f(out, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str() + counts;
  }
};

// Data fields holding every byte, prefixed and not, with repeat counts,
// and a CR LF split between two fields.
std::vector<std::string> fields() {
  std::string a, b;
  for (int c = 0; c < 256; c++) {
    int c7 = c & 0x7F;
    if (c7 == '#' || c7 == '~') a += '#';
    if ((c7 < 32 || c7 == 127) && (c & 1)) {
      a += '#';
      a += (char)(c ^ 64);
    } else {
      a += (char)c;
    }
  }
  a += "~%\xE9~%a~#\xA4x#M";
  b = "#Jy\xE9\xFC\r\nz~~#J~$#M~$\xFC";
  return {a, b, a};
}

}  // namespace

TEST_F(CodecTable, SendingEveryPairAsTheCharacterPath) {
  const std::string src = tabledata();
  int pairs = 0;
  for (char eol : {(char)10, (char)13}) {
    feol = eol;
    for (int tcs = 0; tcs < MAXTCSETS; tcs++)
      for (int fcs = 0; fcs < MAXFCSETS; fcs++)
        for (int how : {FUNC, FILE, SHIFTS}) {
          sets(tcs, fcs);
          bytemaps = 1;
          std::string a = sent(src, how);
          sets(tcs, fcs);
          bytemaps = 0;
          std::string b = sent(src, how);
          EXPECT_TRUE(a == b) << xfersets[tcs].keyword << " from " << filesets[fcs].keyword << " feol "
                              << (int)eol << " source " << how << "\n table " << a << "\n  path " << b;
          pairs++;
        }
  }
  EXPECT_EQ(pairs, 2 * 3 * MAXTCSETS * MAXFCSETS);
}

// A file longer than the input buffer, so that the table is read across
// its refills, for a translation through sxfn and two through UCS-2.
TEST_F(CodecTable, SendingAcrossBufferRefills) {
  std::string src;
  while (src.size() < 3 * ZINBUFSIZE) src += tabledata();
  const int pairs[][2] = {{TC_1LATIN, FC_CP850}, {TC_UTF8, FC_1LATIN}, {TC_UCS2, FC_KOI8R}};
  for (auto &pr : pairs) {
    sets(pr[0], pr[1]);
    bytemaps = 1;
    std::string a = sent(src, FILE);
    sets(pr[0], pr[1]);
    bytemaps = 0;
    std::string b = sent(src, FILE);
    EXPECT_TRUE(a == b) << xfersets[pr[0]].keyword << " from " << filesets[pr[1]].keyword;
  }
}

// Through the fast path into the buffer (a small one, which fills in the
// middle of an entry and of a run) and, with locking shifts, the general
// one.
TEST_F(CodecTable, ReceivingEveryPairAsTheCharacterPath) {
  const std::vector<std::string> f = fields();
  int pairs = 0;
  for (char eol : {(char)10, (char)0})
    for (int bufsize : {7, 4096})
      for (bool ls : {false, true}) {
        feol = eol;
        for (int tcs = 0; tcs < MAXTCSETS; tcs++)
          for (int fcs = 0; fcs < MAXFCSETS; fcs++) {
            sets(tcs, fcs);
            bytemaps = 1;
            std::string a = received(f, bufsize, ls);
            sets(tcs, fcs);
            bytemaps = 0;
            std::string b = received(f, bufsize, ls);
            EXPECT_TRUE(a == b) << xfersets[tcs].keyword << " to " << filesets[fcs].keyword << " feol "
                                << (int)eol << " buffer " << bufsize << (ls ? " shifts" : "") << "\n table "
                                << a << "\n  path " << b;
            pairs++;
          }
      }
  EXPECT_EQ(pairs, 2 * 2 * 2 * MAXTCSETS * MAXFCSETS);
}
