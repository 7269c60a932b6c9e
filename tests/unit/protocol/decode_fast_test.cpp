// The receiver's fast decoding path (decode and bdecode into the file
// output buffer) against a plain byte-by-byte model of the same rules:
// tricky fields (prefixes dangling at a field's end, repeat counts of 0,
// runs across the end of the buffer, text line ends split between fields,
// the 7-bit file mask, a full disk) and seeded random fields of every
// density of prefixed forms, comparing the file, the bytes left in the
// buffer, the return codes and every counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "interp/interp.h"
#include "lib/bytescan.h"
#include "protocol/autodl.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/xfer.h"
#include "startup/exit.h"
#include "startup/options.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

namespace {

const int RQ = '~', CQ = '#', EB = '&';

struct Cfg {
  int text = 0;    // a text file (line ends converted when feol is set)
  int eol = 10;    // feol
  int rpt = 1;     // repeat counts
  int eb = 0;      // 8th-bit prefix
  int mask = 0xFF; // filemask
  int bufsize = 8; // zobufsize
  bool full = false;  // the file is /dev/full: every write fails
};

struct Result {
  std::string file, buf;
  std::vector<int> rc;
  long ffc = 0, ccp = 0, ccu = 0, rs = 0;
  unsigned crc = 0;
};

bool operator==(const Result &a, const Result &b) {
  return a.file == b.file && a.buf == b.buf && a.rc == b.rc && a.ffc == b.ffc &&
         a.ccp == b.ccp && a.ccu == b.ccu && a.rs == b.rs && a.crc == b.crc;
}

std::string hex(const std::string &s) {
  std::string r;
  char b[4];
  for (unsigned char c : s) {
    if (c >= 33 && c < 127) r += (char)c;
    else {
      snprintf(b, sizeof b, "<%02X", c);
      r += b;
      r += '>';
    }
  }
  return r;
}

std::ostream &operator<<(std::ostream &o, const Result &r) {
  o << "file[" << r.file.size() << "]=" << hex(r.file.substr(0, 200)) << " buf=" << hex(r.buf)
    << " rc=";
  for (int x : r.rc) o << x << ',';
  return o << " ffc=" << r.ffc << " ccp=" << r.ccp << " ccu=" << r.ccu << " rs=" << r.rs
           << " crc=" << r.crc;
}

// The rules, one form at a time, into a buffer of bufsize bytes that is
// written out the moment it is full.
struct Model {
  Cfg s;
  Result r;
  bool put(int c) {
    r.buf += (char)c;
    r.ffc++;
    char ch = (char)c;
    r.crc = crc3upd(r.crc, &ch, 1);
    if ((int)r.buf.size() == s.bufsize) {
      if (!s.full) r.file += r.buf;
      r.buf.clear();
      if (s.full) return false;
    }
    return true;
  }
  int form(const std::string &f) {
    size_t i = 0, n = f.size();
    auto at = [&](size_t k) { return (int)(unsigned char)f[k]; };
    while (i < n) {
      int c = at(i++), count = 1;
      if (s.rpt && c == RQ) {
        if (n - i < 2) break;
        count = at(i++) - 32;
        if (count < 0) count += 256;
        r.rs += count;
        c = at(i++);
        if (count == 0) count = 1;
      }
      int hi = 0;
      if (s.eb && c == EB) {
        if (i >= n) break;
        c = at(i++);
        hi = 0x80;
      }
      if (c == CQ) {
        if (i >= n) break;
        c = at(i++);
        if ((c & 0x7F) >= 63 && (c & 0x7F) <= 95) {
          c ^= 64;
          r.ccp++;
        }
      } else if ((c & 0x7F) < 32 || (c & 0x7F) == 127) {
        r.ccu++;
      }
      if (hi) c = (c & 0x7F) | 0x80;
      if (s.text && s.eol) {
        if (c == 13) continue;
        if (c == 10) c = s.eol;
      }
      c &= s.mask;
      for (int k = 0; k < count; k++)
        if (!put(c)) return -1;
    }
    return 0;
  }
  Result run(const std::vector<std::string> &fields) {
    for (const auto &f : fields) r.rc.push_back(form(f));
    return r;
  }
};

// The same fields through the real decoder: bdecode when `fast`, else
// decode, with a buffer of bufsize bytes of our own.
class DecodeFast : public ::testing::Test {
 protected:
  int sv[17];
  long svcalibrate;
  char svfeol;
  char *svbuf;
  int svsize;
  void SetUp() override {
    int v[] = {binary, rptflg, rptq, ctlq, ebqflg, ebq, filemask, crcflg, xflg, remfile,
               lscapu, parity, xlatype, tcharset, cxseen, czseen, discard};
    memcpy(sv, v, sizeof sv);
    svcalibrate = calibrate;
    svfeol = feol;
    svbuf = zoutbuffer;
    svsize = zobufsize;
  }
  void TearDown() override {
    int *p[] = {&binary, &rptflg, &rptq, &ctlq, &ebqflg, &ebq, &filemask, &crcflg, &xflg,
                &remfile, &lscapu, &parity, &xlatype, &tcharset, &cxseen, &czseen, &discard};
    for (int i = 0; i < 17; i++) *p[i] = sv[i];
    calibrate = svcalibrate;
    feol = svfeol;
    zoutbuffer = svbuf;
    zobufsize = svsize;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
  }
  Result real(const Cfg &s, const std::vector<std::string> &fields, bool fast) {
    Result r;
    std::vector<char> mine((size_t)s.bufsize + 64, '\x55');
    zoutbuffer = mine.data();
    zobufsize = s.bufsize;
    zobufptr = zoutbuffer;
    zoutcnt = 0;
    char path[] = "/tmp/xb-decfast-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(zopeno(ZOFILE, s.full ? "/dev/full" : path, nullptr, nullptr), 1);
    binary = !s.text;
    feol = (char)s.eol;
    rptflg = s.rpt;
    rptq = RQ;
    ctlq = CQ;
    ebqflg = s.eb;
    ebq = EB;
    filemask = s.mask;
    crcflg = 1;
    xflg = remfile = lscapu = calibrate = parity = 0;
    xlatype = XLA_NONE;
    tcharset = TC_TRANSP;
    cxseen = czseen = discard = 0;
    ffc = 0;
    crc16 = 0;
    ccprefixed = ccunprefixed = rptsaved = 0;
    for (const auto &f : fields) {
      std::vector<char> b(f.begin(), f.end());
      b.push_back(0);
      rcvdatalen = (int)f.size();
      r.rc.push_back(fast ? bdecode(b.data(), putfil) : decode(b.data(), putfil, 0));
      // The buffer is never left full, and its pointer and count agree.
      EXPECT_LT(zoutcnt, zobufsize);
      EXPECT_EQ(zobufptr, zoutbuffer + zoutcnt);
    }
    EXPECT_EQ(mine[(size_t)s.bufsize], '\x55') << "wrote past the buffer";
    r.buf.assign(zoutbuffer, (size_t)zoutcnt);
    zoutcnt = 0;
    zclose(ZOFILE);
    FILE *f = fopen(path, "rb");
    if (f) {
      char b[65536];
      size_t k;
      while ((k = fread(b, 1, sizeof b, f)) > 0) r.file.append(b, k);
      fclose(f);
    }
    unlink(path);
    r.ffc = ffc;
    r.crc = crc16;
    r.ccp = ccprefixed;
    r.ccu = ccunprefixed;
    r.rs = rptsaved;
    zoutbuffer = svbuf;
    zobufsize = svsize;
    zobufptr = zoutbuffer;
    return r;
  }
  // Both entries agree with the model; returns the model's result.
  Result check(const Cfg &s, const std::vector<std::string> &fields, const std::string &what) {
    Model m;
    m.s = s;
    Result want = m.run(fields);
    Result a = real(s, fields, false);
    EXPECT_TRUE(a == want) << what << "\n decode: " << a << "\n  model: " << want;
    if (!s.text && !s.eb) {
      Result b = real(s, fields, true);
      EXPECT_TRUE(b == want) << what << "\n bdecode: " << b << "\n   model: " << want;
    }
    return want;
  }
};

std::string S(const char *s, size_t n) { return std::string(s, n); }

TEST_F(DecodeFast, TrickyFields) {
  Cfg bin;          // binary, repeat counts, 8-byte buffer
  Cfg bin8 = bin;   // with the 8th-bit prefix
  bin8.eb = 1;
  bin8.bufsize = 5;
  Cfg txt = bin;    // text, LF line ends
  txt.text = 1;
  txt.bufsize = 4;
  Cfg cr = txt, crlf = txt;
  cr.eol = 13;
  crlf.eol = 0;
  Cfg m7 = bin8;
  m7.mask = 0x7F;
  Cfg norpt = bin;
  norpt.rpt = 0;
  Cfg one = bin;
  one.bufsize = 1;
  Cfg big = bin;
  big.bufsize = 8192;
  const std::string ctls(5000, '\x01');
  struct Case {
    const char *what;
    Cfg s;
    std::vector<std::string> fields;
    std::string out;  // file and buffer together
    long ccp, ccu, rs;
  } cases[] = {
      {"repeat prefix dangling", bin, {"abc~"}, "abc", 0, 0, 0},
      {"repeat count dangling", bin, {"ab~!"}, "ab", 0, 0, 0},
      {"repeat then control prefix dangling", bin, {"~\"#"}, "", 0, 0, 2},
      {"control prefix dangling", bin, {"x#"}, "x", 0, 0, 0},
      {"count 0 stores one", bin, {"~ X"}, "X", 0, 0, 0},
      {"run across the buffer's end", bin, {"abcde~*Y"}, "abcdeYYYYYYYYYY", 0, 0, 10},
      {"run of 255 from a control count", bin, {S("~\x1FZ", 3)}, std::string(255, 'Z'), 0, 0, 255},
      {"prefixed controls and the prefix", bin, {"#@#?###a"}, S("\0\x7F#a", 4), 2, 0, 0},
      {"prefix of a plain character", bin, {"#~#a"}, "~a", 0, 0, 0},
      {"unprefixed controls, low and high",
       bin, {S("\x01\x7F\x80\x9F\xFF\xA0 ", 7)}, S("\x01\x7F\x80\x9F\xFF\xA0 ", 7), 0, 5, 0},
      {"repeated prefixed control", bin, {"~%#M"}, "\r\r\r\r\r", 1, 0, 5},
      {"repeat off: ~ is data", norpt, {"~%#M"}, "~%\r", 1, 0, 0},
      {"8th-bit prefix dangling", bin8, {"a&"}, "a", 0, 0, 0},
      {"8th-bit then control prefix dangling", bin8, {"&#"}, "", 0, 0, 0},
      {"repeat then 8th-bit prefix dangling", bin8, {"~#&"}, "", 0, 0, 3},
      {"8th-bit forms", bin8, {"&A&#@~#&#@"}, "\xC1\x80\x80\x80\x80", 2, 0, 3},
      {"8th-bit of a control, unprefixed", bin8, {S("&\x01", 2)}, "\x81", 0, 1, 0},
      {"text: CR LF split between fields", txt, {"ab#M", "#Jcd"}, "ab\ncd", 2, 0, 0},
      {"text: CR LF unprefixed", txt, {"x\r\ny"}, "x\ny", 0, 2, 0},
      {"text: repeated LF", txt, {"~$#J"}, "\n\n\n\n", 1, 0, 4},
      {"text: CR as the line end", cr, {"a#M#Jb"}, "a\rb", 2, 0, 0},
      {"text: CR LF kept", crlf, {"a#M#Jb"}, "a\r\nb", 2, 0, 0},
      {"7-bit mask", m7, {"\xC1\x8A#M&A&#@"}, S("A\x0A\x0D" "A\0", 5), 2, 1, 0},
      {"one-byte buffer", one, {"ab~$c#@"}, S("abcccc\0", 7), 1, 0, 4},
      {"long stretch of unprefixed controls", big, {ctls}, ctls, 0, 5000, 0},
  };
  for (const auto &k : cases) {
    Result want = check(k.s, k.fields, k.what);
    EXPECT_EQ(hex(want.file + want.buf), hex(k.out)) << k.what;
    EXPECT_EQ(want.ffc, (long)k.out.size()) << k.what;
    EXPECT_EQ(want.ccp, k.ccp) << k.what;
    EXPECT_EQ(want.ccu, k.ccu) << k.what;
    EXPECT_EQ(want.rs, k.rs) << k.what;
  }
}

TEST_F(DecodeFast, FullDiskStopsAtTheFirstFullBuffer) {
  Cfg s;
  s.bufsize = 4;
  s.full = true;
  // Written out when full, the fourth byte fails; the rest of the field is
  // not decoded, and the next field fails at its own fourth byte.
  Result r = check(s, {"abcdef", "~*Q"}, "full disk");
  EXPECT_EQ(r.rc, (std::vector<int>{-1, -1}));
  EXPECT_EQ(r.ffc, 8);
  EXPECT_EQ(r.rs, 10);
  EXPECT_EQ(r.buf, "");
  Cfg t = s;
  t.text = 1;
  t.bufsize = 4096;
  std::string big(10000, 'x');
  r = check(t, {big}, "full disk, long field");
  EXPECT_EQ(r.ffc, 4096);
}

// Random fields, dense and sparse in prefixed forms and line ends, long and
// short, at every setting and at buffer sizes that do and do not divide
// the fields' lengths.
TEST_F(DecodeFast, RandomFieldsMatchTheModel) {
  std::mt19937 rng(13);
  const int sizes[] = {1, 2, 7, 16, 17, 31, 64, 1000, 4096};
  const double density[] = {0.6, 0.15, 0.03, 0.002, 0.0};
  const unsigned char specials[] = {RQ, CQ, EB, 13, 10, 0, 31, 127, 128, 255, '?', '@', '_', 160};
  for (int round = 0; round < 400; round++) {
    Cfg s;
    s.text = rng() % 2;
    const int eols[] = {10, 13, 0};
    s.eol = eols[rng() % 3];
    s.rpt = rng() % 4 != 0;
    s.eb = rng() % 3 == 0;
    s.mask = rng() % 4 == 0 ? 0x7F : 0xFF;
    s.bufsize = sizes[rng() % 9];
    s.full = rng() % 25 == 0;
    double d = density[rng() % 5];
    std::vector<std::string> fields(1 + rng() % 5);
    for (auto &f : fields) {
      const size_t longest[] = {20, 300, 6000};
      size_t len = rng() % longest[rng() % 3];
      for (size_t i = 0; i < len; i++) {
        bool sp = (rng() % 100000) < d * 100000;
        f += (char)(sp ? specials[rng() % sizeof specials] : rng() % 256);
      }
    }
    check(s, fields, "round " + std::to_string(round));
    if (HasFailure()) break;
  }
}

// The block helpers the scan is made of: the control test for every byte
// value, the first marked lane and the lanes below it at every position,
// and a counter sum at its largest.
TEST(ByteScan, LanesAndCounts) {
  unsigned char b[256];
  for (int i = 0; i < 256; i++) b[i] = (unsigned char)i;
  for (int i = 0; i < 256; i += XBVLEN) {
    xbvec m = xbv_ctl(xbv_load(b + i));
    for (int k = 0; k < XBVLEN; k++) {
      int c = i + k;
      EXPECT_EQ(m[k], ((c & 0x7F) < 32 || (c & 0x7F) == 127) ? 0xFF : 0) << c;
    }
  }
  for (int first = 0; first < XBVLEN; first++) {
    unsigned char l[XBVLEN] = {};
    for (int k = first; k < XBVLEN; k += 3) l[k] = 0xFF;
    xbvec m = xbv_load(l);
    EXPECT_TRUE(xbv_any(m));
    EXPECT_EQ(xbv_first(m), first);
    xbvec below = xbv_below(first);
    for (int k = 0; k < XBVLEN; k++) EXPECT_EQ(below[k], k < first ? 0xFF : 0) << first << " " << k;
  }
  EXPECT_FALSE(xbv_any(xbvec{}));
  EXPECT_EQ(xbv_sum(xbv_splat(255)), 16 * 255);
  EXPECT_EQ(xbv_eq(xbv_splat('#'), xbv_splat('#'))[7], 0xFF);
  char out[XBVLEN + 1] = {};
  xbv_store(out, xbv_splat('x'));
  EXPECT_STREQ(out, "xxxxxxxxxxxxxxxx");
}

}  // namespace
