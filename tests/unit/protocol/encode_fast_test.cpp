// The sender's file encoding, byte for byte: tricky inputs (runs of every
// length around the repeat-count limits, runs across packet ends and across
// refills of the file input buffer, every byte value, prefixed bytes at the
// end of a packet, text line ends) are read from real files through the
// normal open path and encoded at packet lengths 90, 4000 and 9024, at three
// prefixing levels, with and without 8th-bit prefixing and repeat counts,
// through bgetpkt and through getpkt for binary and for text. A digest of
// the packet sequence (every data field, its length, the end return) and of
// the counters must match the value the encoder is known to produce.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "packet_fixture.h"
#include "protocol/tables.h"
#include "sys/filechan.h"

using namespace pkttest;

extern int encblocks;  // encode.cpp: the block path in use (0 none, 1 16 bytes, 2 32 bytes)

namespace {

// FNV-1a, 64 bits.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void add(const void *p, size_t n) {
    const unsigned char *s = (const unsigned char *)p;
    for (size_t i = 0; i < n; i++) h = (h ^ s[i]) * 1099511628211ull;
  }
  void num(long v) { add(&v, sizeof v); }
};

// Inputs: each is one or more files.
using Files = std::vector<std::string>;

std::string runsacrossbuffers() {
  // Runs of many lengths and bytes (prefixed ones among them), and at each
  // refill boundary of the input buffer a run that straddles it.
  static const int lens[] = {1, 2, 3, 4, 5, 93, 94, 95, 96, 187, 188, 189, 200, 2, 3, 1};
  static const unsigned char bytes[] = {'#', '~', '&', 0, 13, 10, 255, 0x80 | '#', 0x80 | '~',
                                        'A', ' ', 127, 0x8D, 1, 'x', 0xFE};
  std::string s;
  uint32_t k = 0;
  for (int boundary = 1; boundary <= 5; boundary++) {
    size_t at = (size_t)boundary * ZINBUFSIZE;
    while (s.size() + 400 < at) {
      int len = lens[k % 16];
      unsigned char b = bytes[(k * 7 + k / 16) % 16];
      s.append((size_t)len, (char)b);
      k++;
    }
    // Straddle: the run starts a varying distance before the boundary.
    int before = (int)(boundary * 37 % 97) + 1;
    s.append(at - (size_t)before - s.size(), 'q');
    s.append((size_t)(before + 1 + boundary * 23 % 120), (char)bytes[boundary % 16]);
  }
  return s;
}

std::string everybyte() {
  // Every value alone, doubled, tripled and four times, repeated with a
  // shift of one so that each lands at every place in a packet.
  std::string s;
  for (int rep = 0; rep < 24; rep++) {
    s += (char)rep;
    for (int times = 1; times <= 4; times++)
      for (int b = 0; b < 256; b++) s.append((size_t)times, (char)b);
  }
  return s;
}

std::string randombytes(uint32_t seed, size_t n) {
  std::mt19937 rng(seed);
  std::string s(n, 0);
  for (auto &c : s) c = (char)(rng() & 0xFF);
  return s;
}

std::string smallalphabet() {
  // Few distinct bytes, most of them prefixed: many doubled pairs, pairs of
  // prefixed bytes and prefixed bytes at the end of packets.
  static const unsigned char alpha[] = {'#', '~', '&', 0, 13, 10, 255, 0x80, 'a', 'b', 0xA3, 127};
  std::mt19937 rng(7);
  std::string s(100000, 0);
  for (auto &c : s) c = (char)alpha[rng() % 12];
  return s;
}

std::string text() {
  static const char *words[] = {"the ", "packet ", "window ", "of ", "and ", "transfer ", "file ",
                                "a ", "is ", "with ", "prefix#", "line~", "\xE9t\xE9 ", "    ",
                                "ee", "\r\n", "\n\n\n", "\t", "&& ", "zz"};
  std::mt19937 rng(11);
  std::string s;
  size_t col = 0;
  while (s.size() < 120000) {
    const char *w = words[rng() % 20];
    s += w;
    col += strlen(w);
    if (col > 50 + rng() % 30) {
      s += '\n';
      col = 0;
    }
  }
  return s;
}

Files edges() {
  std::string r = randombytes(5, ZINBUFSIZE);
  std::string r1 = r + r.back();  // a pair split by the refill
  return {"",
          "a",
          "~",
          "~~",
          "~~~",
          std::string(94, '#'),
          std::string(95, '#'),
          std::string(ZINBUFSIZE, '\0'),
          r,
          r1,
          std::string(ZINBUFSIZE - 1, 'z') + "\n\n",
          std::string(300, '\n')};
}

const Files &input(int which) {
  static Files f[6];
  if (f[which].empty()) {
    switch (which) {
      case 0: f[0] = {runsacrossbuffers()}; break;
      case 1: f[1] = {everybyte()}; break;
      case 2: f[2] = {randombytes(1, 150000), randombytes(2, 70001)}; break;
      case 3: f[3] = {smallalphabet()}; break;
      case 4: f[4] = {text()}; break;
      default: f[5] = edges(); break;
    }
  }
  return f[which];
}

// The same bytes from a function source, which takes the general loop.
std::string fnsrc;
size_t fnpos = 0;
int fnbyte(void) { return fnpos < fnsrc.size() ? (unsigned char)fnsrc[fnpos++] : -1; }

const char *inputname[] = {"runs", "everybyte", "random", "alphabet", "text", "edges"};
enum { BGET = 0, GETBIN = 1, GETTEXT = 2 };
const char *pathname[] = {"bgetpkt", "getpkt binary", "getpkt text"};

class EncodeFast : public CodecEnv {
 protected:
  bool viapipe = false;  // read the files through a pipe
  std::string fifo;
  void SetUp() override {
    CodecEnv::SetUp();
    bctl = 3;
    lpcapu = 1;
    crcflg = 1;
    what = W_SEND;
  }
  void TearDown() override {
    ebqflg = rptflg = 0;
    CodecEnv::TearDown();
  }

  // Encodes one file (or, with fn, the same bytes from a function) and
  // adds its packets and counters to d.
  void encodefile(const std::string &src, int path, Digest &d, bool fn = false) {
    char name[] = "/tmp/xb-encfast-XXXXXX";
    pid_t writer = -1;
    if (viapipe) {
      // A pipe written in small pieces of varying size: the input buffer
      // is refilled with whatever has arrived.
      ASSERT_NE(mkdtemp(name), nullptr);
      fifo = std::string(name) + "/in";
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      writer = fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        alarm(30);  // never outlive a reader that went away
        int w = open(fifo.c_str(), O_WRONLY);
        std::mt19937 rng((uint32_t)src.size());
        for (size_t i = 0; w >= 0 && i < src.size();) {
          size_t k = std::min(src.size() - i, (size_t)(1 + rng() % 700));
          if (write(w, src.data() + i, k) != (ssize_t)k) break;
          i += k;
          if (rng() % 32 == 0) usleep(100);
        }
        _exit(0);
      }
      ASSERT_EQ(zopeni(ZINPUTF, fifo.c_str()), 1);
    } else if (fn) {
      fnsrc = src;
      fnpos = 0;
      funcstr = 1;
      funcptr = fnbyte;
    } else {
      int fd = mkstemp(name);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, src.data(), src.size()), (ssize_t)src.size());
      close(fd);
      ASSERT_EQ(zopeni(ZINPUTF, name), 1);
    }
    binary = path != GETTEXT;
    pktfirst = 1;
    crc16 = 0;
    ccprefixed = ccunprefixed = rptsaved = 0;
    cxseen = 0;
    ffc = 0;  // a function source carries the count on
    int n, npk = 0;
    for (;;) {
      n = path == BGET ? bgetpkt(0) : getpkt(0, 0);
      if (n <= 0) break;
      ASSERT_LE(n, maxdata() + 12);
      d.num(n);
      d.add(data, (size_t)n);
      ASSERT_LT(++npk, 1000000);
    }
    if (viapipe) {
      zclose(ZINPUTF);
      int st = 0;
      waitpid(writer, &st, 0);
      unlink(fifo.c_str());
      rmdir(name);
    } else if (fn) {
      funcstr = 0;
      funcptr = nullptr;
    } else {
      zclose(ZINPUTF);
      unlink(name);
    }
    d.num(n);
    d.num(ccprefixed);
    d.num(ccunprefixed);
    d.num(rptsaved);
    EXPECT_EQ(ffc, (long)src.size());
    EXPECT_EQ(crc16, (unsigned)chk3(src.data(), (int)src.size()));
    EXPECT_EQ(cxseen, 0);
  }

  // One input through one path at one packet length, at every combination
  // of prefixing level, 8th-bit prefixing and repeat counts.
  uint64_t digest(int which, int path, int len, bool fn = false) {
    Digest d;
    spsiz = spmax = len;
    for (int level : {0, 1, 3})
      for (int eb : {0, 1})
        for (int rpt : {0, 1}) {
          setprefix(level);
          ebqflg = eb;
          rptflg = rpt;
          for (const std::string &f : input(which)) encodefile(f, path, d, fn);
        }
    return d.h;
  }
};

struct Case {
  int input, path, len;
  uint64_t want;
};

// The digests of the encoder's known output.
const Case cases[] = {
    {0, BGET, 90, 0x854e8e9b6dc672c6ull},
    {0, BGET, 4000, 0x3d4229ab9f70bbd4ull},
    {0, BGET, 9024, 0x9d7fe6c80320f139ull},
    {0, GETBIN, 90, 0xd16699804f6cae30ull},
    {0, GETBIN, 4000, 0x81989a25c2e33a98ull},
    {0, GETBIN, 9024, 0x4c8f530955958f17ull},
    {0, GETTEXT, 90, 0xe6d3dd18facf0646ull},
    {0, GETTEXT, 4000, 0xc885f72ea2ce1cd4ull},
    {0, GETTEXT, 9024, 0xffc28cb31fb5eb89ull},
    {1, BGET, 90, 0x21b60e2aa4a0506dull},
    {1, BGET, 4000, 0xf899aee6a0f2f556ull},
    {1, BGET, 9024, 0xa41a7e64975fdd1cull},
    {1, GETBIN, 90, 0x707085fa27b2b7b5ull},
    {1, GETBIN, 4000, 0x109f4f9f5245f71aull},
    {1, GETBIN, 9024, 0xb6180ca8a6fc94c1ull},
    {1, GETTEXT, 90, 0x41c2af804f64824dull},
    {1, GETTEXT, 4000, 0x8db8a3421bd096ceull},
    {1, GETTEXT, 9024, 0x5c956c1c316f93full},
    {2, BGET, 90, 0xe679ef108c2f05d4ull},
    {2, BGET, 4000, 0x9b1956f101697a00ull},
    {2, BGET, 9024, 0x3808955b24234dd2ull},
    {2, GETBIN, 90, 0x17d776d3b18d5309ull},
    {2, GETBIN, 4000, 0x4f7de1153ddc15d0ull},
    {2, GETBIN, 9024, 0x2aa5bb11fcd9622bull},
    {2, GETTEXT, 90, 0x42486aa2a9193173ull},
    {2, GETTEXT, 4000, 0x361228aab007727eull},
    {2, GETTEXT, 9024, 0x96b09084e77d4a1cull},
    {3, BGET, 90, 0x158f7eb7528796e2ull},
    {3, BGET, 4000, 0x5176119264019d61ull},
    {3, BGET, 9024, 0x238447bf6157cd0dull},
    {3, GETBIN, 90, 0x6397894f5dec35feull},
    {3, GETBIN, 4000, 0xd5f447a8e06aa18ull},
    {3, GETBIN, 9024, 0x53dc40831e331310ull},
    {3, GETTEXT, 90, 0x6507d93a1d62fe50ull},
    {3, GETTEXT, 4000, 0xc3c2ac9a23f78cb0ull},
    {3, GETTEXT, 9024, 0x15fcf0af1a0abdb4ull},
    {4, BGET, 90, 0xad8eabe7dec6033bull},
    {4, BGET, 4000, 0xbcfa446d7f84252bull},
    {4, BGET, 9024, 0x37d0b313d06b25abull},
    {4, GETBIN, 90, 0x299297311e5e18cbull},
    {4, GETBIN, 4000, 0x844dd40a6829ddabull},
    {4, GETBIN, 9024, 0xafbfc457e68b31full},
    {4, GETTEXT, 90, 0x414bc41b0c809d23ull},
    {4, GETTEXT, 4000, 0x16979737bdda3a0bull},
    {4, GETTEXT, 9024, 0x7bb2b4953919e967ull},
    {5, BGET, 90, 0x8acaa3009b24c73bull},
    {5, BGET, 4000, 0xfb0606a081cce10full},
    {5, BGET, 9024, 0xf6b77c2081ac6383ull},
    {5, GETBIN, 90, 0x9b92ca68e957a70bull},
    {5, GETBIN, 4000, 0x8ec27429d1b3508dull},
    {5, GETBIN, 9024, 0x45a950d3c2dc33e9ull},
    {5, GETTEXT, 90, 0xf24d564d3be19e1full},
    {5, GETTEXT, 4000, 0x6f8aa4a964681563ull},
    {5, GETTEXT, 9024, 0x20ffc4e3c5da3547ull},
};

}  // namespace

// The block width this processor allows and every narrower one (down to
// byte by byte) give the known packets.
TEST_F(EncodeFast, KnownPacketSequences) {
  const int widest = encblocks;
  for (int blocks = widest; blocks >= 0; blocks--) {
    encblocks = blocks;
    for (const Case &c : cases) {
      uint64_t got = digest(c.input, c.path, c.len);
      EXPECT_EQ(got, c.want) << "block path " << blocks << ", " << inputname[c.input] << ", "
                             << pathname[c.path] << ", packets of " << c.len << ": {" << c.input << ", "
                             << c.path << ", " << c.len << ", 0x" << std::hex << got << "ull}";
    }
  }
  encblocks = widest;
}

// The file paths and the general loop (a function source) agree.
TEST_F(EncodeFast, FileAndFunctionSourcesAgree) {
  for (int which = 0; which < 6; which++)
    for (int path : {BGET, GETBIN, GETTEXT})
      for (int len : {90, 4000})
        EXPECT_EQ(digest(which, path, len), digest(which, path, len, true))
            << inputname[which] << ", " << pathname[path] << ", packets of " << len;
}

// After the input had nothing for a while (a silent command, a refill that
// returned "nothing now") the encoder holds no look-ahead; the next binary
// packet starts with the next bytes of the file and nothing else.
TEST_F(EncodeFast, NothingNowThenMoreData) {
  char name[] = "/tmp/xb-encfast-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "xyz", 3), 3);
  close(fd);
  ASSERT_EQ(zopeni(ZINPUTF, name), 1);
  setprefix(1);
  binary = 1;
  spsiz = 90;
  ffc = 0;
  crc16 = 0;
  pktfirst = 0;  // flowing, no character in hand, nothing carried
  rt = -1;
  nleft = 0;
  int n = bgetpkt(0);
  EXPECT_EQ(std::string(data, n > 0 ? (size_t)n : 0), "xyz");
  EXPECT_EQ(ffc, 3);
  EXPECT_EQ(bgetpkt(0), 0);
  zclose(ZINPUTF);
  unlink(name);
}

// Read through a pipe, refilled at unforeseen places, the files give the
// same packets as read from the disk.
TEST_F(EncodeFast, PipeRefillsChangeNothing) {
  for (int which : {0, 2, 3, 4})
    for (int path : {BGET, GETTEXT}) {
      uint64_t want = digest(which, path, 4000);
      viapipe = true;
      EXPECT_EQ(digest(which, path, 4000), want) << inputname[which] << ", " << pathname[path];
      viapipe = false;
    }
}
