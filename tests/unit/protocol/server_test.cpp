// The server's REMOTE SET table and the autodownload detectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "charset/charset.h"
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/autodl.h"
#include "protocol/engine_int.h"
#include "protocol/packet.h"
#include "protocol/server.h"
#include "protocol/window.h"

namespace {

// The REMOTE SET request as the client builds it: the code field, then the
// value field, each behind its length character.
int rset(int code, const std::string &value) {
  static char buf[300];
  std::string c = std::to_string(code);
  std::string s;
  s += (char)(c.size() + 32);
  s += c;
  s += (char)(value.size() + 32);
  s += value;
  strcpy(buf, s.c_str());
  return remset(buf);
}

struct Saved {
  int bctr_ = bctr, urpsiz_ = urpsiz, rpsiz_ = rpsiz, wslotr_ = wslotr, peertimo_ = peertimo,
      retry_ = retrylimit, fncact_ = fncact, fwarn_ = fwarn, tcs_ = tcharset, fcs_ = fcharset,
      local_ = local, del_ = en_delete, binary_ = binary, svb_ = sv_binary, fncnv_ = fncnv,
      svf_ = sv_fncnv, xm_ = xfermode, srvt_ = srvtimeout;
  ~Saved() {
    bctr = bctr_, urpsiz = urpsiz_, rpsiz = rpsiz_, wslotr = wslotr_, peertimo = peertimo_;
    retrylimit = retry_, fncact = fncact_, fwarn = fwarn_, tcharset = tcs_, fcharset = fcs_;
    local = local_, en_delete = del_, binary = binary_, sv_binary = svb_, fncnv = fncnv_;
    sv_fncnv = svf_, xfermode = xm_, srvtimeout = srvt_;
  }
};

TEST(RemoteSet, ValuesTakenAndRefused) {
  Saved keep;
  struct {
    int code;
    const char *value;
    int ok;
    int *var;
    int want;  // the variable afterwards (when taken)
  } cases[] = {
    {400, "B", 1, &bctr, 4},   {400, "3", 1, &bctr, 3},   {400, "5", 0, nullptr, 0},
    {400, "0", 0, nullptr, 0}, {406, "0", 1, &wslotr, 1}, {406, "32", 1, &wslotr, 32},
    {406, "33", 0, nullptr, 0}, {402, "999", 0, nullptr, 0}, {402, "-1", 0, nullptr, 0},
    {403, "95", 0, nullptr, 0}, {403, "7", 1, &retrylimit, 7}, {404, "-3", 0, nullptr, 0},
    {404, "60", 1, &srvtimeout, 60}, {401, "9", 0, nullptr, 0}, {410, "2", 1, &xfermode, 1},
    {410, "0", 1, &xfermode, 0}, {300, "1", 1, &sv_binary, 1}, {301, "1", 1, &sv_fncnv, 0},
    {311, "512", 1, &fblksize, 512}, {133, "0", 1, &atlenout, 0}, {233, "1", 1, &atlenin, 1},
    {143, "0", 1, &atgprotin, 0}, {243, "1", 1, &atprotout, 1}, {999, "1", 0, nullptr, 0},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.value);
    EXPECT_EQ(rset(c.code, c.value), c.ok);
    if (c.ok && c.var) {
      EXPECT_EQ(*c.var, c.want);
    }
  }
  // A packet length: the short-packet length at most 94, the long one at
  // most 9024 (or what the window buffers hold).
  int svbig = bigrbsiz;
  bigrbsiz = 290000;  // the receive buffers of start-up
  ASSERT_EQ(rset(401, "20000"), 1);
  bigrbsiz = svbig;
  EXPECT_EQ(rpsiz, 94);
  EXPECT_LE(urpsiz, 9024);
  EXPECT_GE(urpsiz, 94);
}

TEST(RemoteSet, CharacterSets) {
  Saved keep;
  EXPECT_EQ(rset(405, ""), 1);
  EXPECT_EQ(tcharset, TC_TRANSP);
  EXPECT_EQ(rset(405, "I6/100"), 1);
  EXPECT_EQ(tcharset, TC_1LATIN);
  EXPECT_EQ(rset(405, "latin1-iso"), 0);  // names are no designators
  EXPECT_EQ(tcharset, TC_1LATIN);
  EXPECT_EQ(rset(320, "latin1"), 1);  // a unique abbreviation
  EXPECT_EQ(fcharset, FC_1LATIN);
  EXPECT_EQ(rset(320, "nosuchset"), 0);
}

TEST(RemoteSet, CollisionNeedsDeleteToReplace) {
  Saved keep;
  local = 0;      // the client is remote: the switch's bit 2 decides
  en_delete = 1;  // deletion allowed only locally
  EXPECT_EQ(rset(302, "1"), 0);  // replace
  EXPECT_EQ(rset(302, "6"), 0);  // update replaces too
  EXPECT_EQ(rset(302, "0"), 1);
  EXPECT_EQ(fncact, 0);
  EXPECT_EQ(fwarn, 1);
  EXPECT_EQ(rset(302, "2"), 1);
  en_delete = 3;
  EXPECT_EQ(rset(302, "1"), 1);
  EXPECT_EQ(fncact, 1);
  EXPECT_EQ(fwarn, 0);
  EXPECT_EQ(rset(302, "9"), 0);
}

// A packet of the peer: start character, LEN, SEQ, TYPE, data, type-1
// check, end.
std::string pkt(int seq, char type, const std::string &d) {
  std::string body;
  body += (char)tochar((int)d.size() + 3);
  body += (char)tochar(seq);
  body += type;
  body += d;
  std::string p = "\001" + body;
  p += (char)tochar(chk1(body.data(), (int)body.size()));
  p += '\r';
  return p;
}

int feed(const std::string &s) {
  int r = 0;
  for (unsigned char c : s) r = kstart(c);
  return r;
}

struct Frame {
  char ps0 = pktstart[0], ps1 = pktstart[1];
  int eol_ = eol, what_ = what;
  Frame() {
    pktstart[0] = pktstart[1] = 1;
    eol = '\r';
    what = W_CONNECT;
    ksbuf[0] = '\0';
  }
  ~Frame() {
    pktstart[0] = ps0, pktstart[1] = ps1, eol = eol_, what = what_;
    ksbuf[0] = '\0';
  }
};

TEST(Autodownload, PacketStarts) {
  Frame f;
  const std::string sinit = "~* @-#Y3~Z>J)0___F";
  std::string s = pkt(0, 'S', sinit);
  EXPECT_EQ(feed("noise before" + s), 1);
  EXPECT_EQ(std::string(ksbuf), s);
  EXPECT_EQ(chkspkt(ksbuf), 1);
  ksbuf[0] = '\0';
  EXPECT_EQ(feed(pkt(0, 'I', sinit)), -1);
  EXPECT_EQ(chkspkt(ksbuf), 2);
  ksbuf[0] = '\0';

  // Refused: sequence 1, another type, a wrong check, a LEN too small for
  // a packet, more than 94 characters without an end.
  EXPECT_EQ(feed(pkt(1, 'S', sinit)), 0);
  EXPECT_EQ(feed(pkt(0, 'D', sinit)), 0);
  std::string bad = s;
  bad[bad.size() - 2] ^= 1;
  EXPECT_EQ(feed(bad), 0);
  EXPECT_EQ(feed(std::string("\001 S") + "\r"), 0);
  EXPECT_EQ(feed("\001" + std::string(100, 'x') + s.substr(1)), 0);
  EXPECT_EQ(ksbuf[0], '\0');  // nothing held for the packet reader
  // ... and the next good one is found again.
  EXPECT_EQ(feed(s), 1);

  // At the prompt a line feed ends the packet as a carriage return would.
  ksbuf[0] = '\0';
  what = W_COMMAND;
  std::string lf = s;
  lf.back() = '\n';
  EXPECT_EQ(feed(lf.substr(0, 5)), 0);
  EXPECT_EQ(ksactive, 1);
  EXPECT_EQ(feed(lf.substr(5)), 1);
  EXPECT_EQ(ksactive, 0);
}

TEST(Autodownload, ZmodemStart) {
  Frame f;
  auto z = [](const std::string &s) {
    int r = 0;
    for (unsigned char c : s) r = zstart(c);
    return r;
  };
  EXPECT_EQ(z("**\030B00"), 6);
  EXPECT_EQ(z("**\030B01"), 0);
  EXPECT_EQ(z(std::string("\030B\0" "00", 5)), 6);  // NUL is ignored
  EXPECT_EQ(z("\030\030B00"), 6);
}

TEST(Autodownload, DetectorOfConnectAndInput) {
  Frame f;
  int svadl = autodl, svdbg = termdebug, svapc = apcactive;
  static char apc[LINBUFSIZ];
  if (!apcbuf) apcbuf = apc;
  autodl = 1;
  termdebug = 0;
  apcactive = 0;
  apcbuf[0] = '\0';
  const std::string sinit = "~* @-#Y3~Z>J)0___F";
  // A server-command packet is not acted on, and is not kept either.
  for (unsigned char c : pkt(0, 'I', sinit)) autodown(c);
  EXPECT_EQ(apcactive, 0);
  EXPECT_EQ(ksbuf[0], '\0');
  for (unsigned char c : pkt(0, 'S', sinit)) autodown(c);
  EXPECT_EQ(apcactive, 2);
  EXPECT_STREQ(apcbuf, "receive /protocol:xamber");
  apcactive = 0;
  ksbuf[0] = '\0';
  for (unsigned char c : std::string("\030B00")) autodown(c);
  EXPECT_STREQ(apcbuf, "receive /protocol:zmodem");
  // Nothing while the terminal shows control characters.
  apcactive = 0;
  apcbuf[0] = '\0';
  termdebug = 1;
  for (unsigned char c : pkt(0, 'S', sinit)) autodown(c);
  EXPECT_EQ(apcactive, 0);
  autodl = svadl, termdebug = svdbg, apcactive = svapc;
  apcbuf[0] = '\0';
  ksbuf[0] = '\0';
}

}  // namespace
