// Request packets (GET variants, the O packets of the extended GET, command
// packets, the error packet) and the packet log with its masked password.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "packet_fixture.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/server.h"
#include "protocol/timeout.h"
#include "sys/filechan.h"

using namespace pkttest;

namespace {
class PacketRequest : public PacketEnv {
 protected:
  xfersave sv{};
  char *svcmarg = nullptr;
  int svrec = 0;
  void SetUp() override {
    PacketEnv::SetUp();
    xfer_save(&sv);
    svcmarg = cmarg;
    svrec = recursive;
    recursive = 0;
    oopts = omode = -1;
    setprefix(2);
    ASSERT_GE(getsbuf(0), 0);
  }
  void TearDown() override {
    opktfree();
    cmarg = svcmarg;
    recursive = svrec;
    xfer_restore(&sv);
  }
  std::string field(const std::string &p) {  // data field of a written packet
    int ext = p[1] == ' ' ? 3 : 0;
    return p.substr(4 + ext, p.size() - 4 - ext - bctl - 1);
  }
};
}  // namespace

TEST_F(PacketRequest, GetPacketTypes) {
  static char name[] = "*.txt";
  cmarg = name;
  struct { int reget, retrieve, rec; char type; } cases[] = {
      {0, 0, 0, 'R'}, {0, 1, 0, 'H'}, {0, 1, 1, 'W'}, {0, 0, 1, 'V'}, {1, 0, 0, 'J'}};
  for (auto &k : cases) {
    outq.clear();
    recursive = k.rec;
    EXPECT_EQ(srinit(k.reget, k.retrieve, 0), 0);
    ASSERT_EQ(outq.size(), 1u);
    EXPECT_EQ(wtype(outq[0]), k.type);
    EXPECT_EQ(field(outq[0]), "*.txt");
  }
  cmarg = nullptr;
  EXPECT_EQ(srinit(0, 0, 0), -1);
  EXPECT_STREQ(reqerrmsg, "GET with no filename");
}

TEST_F(PacketRequest, OptionPacketsForLongNames) {
  static char buf[600];
  window(4);
  spsiz = 500;
  lpcapu = 1;
  oopts = 2;
  omode = 1;
  // A name of 100: the F item's length is the byte 22 (a control character,
  // prefixed where the prefixing level says so), tochar(1) and tochar(5);
  // all fits in one O packet.
  const std::string b22 = prefixtab[22] ? std::string("#V") : std::string(1, (char)22);
  std::string name(100, 'n');
  snprintf(buf, sizeof buf, "%s", name.c_str());
  cmarg = buf;
  winlo = pktnum = 0;
  getsbuf(0);
  EXPECT_EQ(srinit(0, 0, 1), 0);
  ASSERT_EQ(outq.size(), 1u);
  std::string all = field(outq[0]);
  EXPECT_EQ(all, std::string("O") + (char)tochar(1) + "2" + "M" + (char)tochar(1) + "1" + "F" + b22 +
                     (char)tochar(1) + (char)tochar(5) + name + "@" + (char)tochar(0));
  // A name that fills the first packet exactly: the end item goes in a
  // second O packet with the next sequence number.
  outq.clear();
  window(4);
  winlo = pktnum = 0;
  getsbuf(0);
  int room = maxdata();
  name.assign(room - 9 - b22.size(), 'm');
  snprintf(buf, sizeof buf, "%s", name.c_str());
  EXPECT_EQ(srinit(0, 0, 1), 1);
  EXPECT_EQ(sopkt(), 0);
  ASSERT_EQ(outq.size(), 2u);
  EXPECT_EQ(wseq(outq[0]), 0);
  EXPECT_EQ(wseq(outq[1]), 1);
  EXPECT_EQ(field(outq[1]), std::string("@") + (char)tochar(0));
  // Longer than a packet can carry.
  name.assign(room + 20, 'x');
  snprintf(buf, sizeof buf, "%s", name.c_str());
  EXPECT_EQ(srinit(0, 0, 1), -1);
  EXPECT_STREQ(reqerrmsg, "GET Packet Too Long for Server");
  window(1);
}

TEST_F(PacketRequest, CommandAndErrorPackets) {
  EXPECT_GT(scmd('G', "C/tmp"), 0);
  EXPECT_EQ(wtype(outq.back()), 'G');
  EXPECT_EQ(field(outq.back()), "C/tmp");
  EXPECT_EQ(scmd('C', std::string(300, 'x').c_str()), -1);
  EXPECT_STREQ(reqerrmsg, "String too long");
  // An error packet while receiving with a window of 1 does not drain.
  what = W_RECV;
  outq.clear();
  inq.push_back(mkpkt('D', 1, "late"));
  errpkt("Disk full");
  EXPECT_EQ(wtype(outq.back()), 'E');
  EXPECT_EQ(field(outq.back()), "Disk full");
  EXPECT_STREQ(epktmsg, "Disk full");
  EXPECT_EQ(inq.size(), 1u);
  EXPECT_TRUE(xitsta & W_RECV);
  EXPECT_EQ(czseen, 1);
  czseen = 0;
  // With a window it reads what keeps coming until a timeout, and the crt
  // display shows the drain as status messages.
  window(4);
  getsbuf(0);
  int svstyle = fxdstyle, svbg = backgrd;
  local = 1;
  backgrd = 0;
  fxdstyle = 3;
  char path[] = "/tmp/xb-drainXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  fflush(stdout);
  int svout = dup(1);
  dup2(fd, 1);
  errpkt("Cancelled");
  fflush(stdout);
  dup2(svout, 1);
  close(svout);
  local = 0;
  backgrd = svbg;
  fxdstyle = svstyle;
  std::string shown(4096, 0);
  shown.resize((size_t)std::max<ssize_t>(0, pread(fd, shown.data(), shown.size(), 0)));
  close(fd);
  unlink(path);
  EXPECT_TRUE(inq.empty());
  EXPECT_NE(shown.find("Draining incoming packets, wait..."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Drain complete."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("bad status"), std::string::npos) << shown;
  czseen = 0;
  window(1);
}

// An error packet ends a file still being received as incomplete: with
// the automatic incomplete-file setting a text file goes, a binary one
// stays, and one that was being discarded goes whatever its type.
TEST_F(PacketRequest, ErrorPacketEndsAReceivedFileAsIncomplete) {
  int svkeep = keepinc, svbin = binary;
  struct { int binary, discard; bool kept; } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
  for (auto &k : cases) {
    char path[] = "/tmp/xb-errpktXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(zopeno(ZOFILE, path, nullptr, nullptr), 1);
    o_isopen = 1;
    snprintf(filnam, sizeof filnam, "%s", path);
    what = W_RECV;
    binary = k.binary;
    keepinc = 2;
    stdouf = pipesend = 0;
    discard = k.discard;
    errpkt("Too many retries.");
    czseen = discard = 0;
    EXPECT_EQ(o_isopen, 0);
    EXPECT_EQ(keepinc, 2);
    EXPECT_EQ(access(path, F_OK) == 0, k.kept) << "binary " << k.binary << " discard " << k.discard;
    unlink(path);
  }
  keepinc = svkeep;
  binary = svbin;
  filnam[0] = 0;
}

// The end of a file's data gives it its time and rate.
TEST_F(PacketRequest, FileFiguresAtTheEnd) {
  long svtfc = tfc, svffc = ffc;
  fsecs = 0;
  filecps = 0;
  fstart();
  ffc = 1000;
  fstats();
  EXPECT_GE(fsecs, 0.005);
  EXPECT_GT(filecps, 0);
  EXPECT_EQ(tfc, svtfc + 1000);
  tfc = svtfc;
  ffc = svffc;
}

TEST_F(PacketRequest, PacketLogLinesAndMaskedPassword) {
  char path[] = "/tmp/xb-pktlogXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(zopeno(ZPACKETL, path, nullptr, nullptr), 1);
  int svlog = pktlog;
  pktlog = 1;
  spack('D', 5, 5, (char *)"hello");
  logpkt('r', -1, "<timeout>", 0);
  // A login request: G, I, user "bob", password "secret".
  std::string login = std::string("I") + (char)tochar(3) + "bob" + (char)tochar(6) + "secret";
  spack('G', 6, (int)login.size(), login.data());
  // User "aaaaaaaa" sent as a repeat count: its encoded form is shorter
  // than its length field says.
  std::string runlogin = std::string("I") + (char)tochar(8) + "~" + (char)tochar(8) + "a" +
                         (char)tochar(6) + "secret";
  spack('G', 7, (int)runlogin.size(), runlogin.data());
  pktlog = svlog;
  zclose(ZPACKETL);
  std::ifstream in(path);
  std::string l1, l2, l3, l4;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  std::getline(in, l4);
  unlink(path);
  EXPECT_EQ(l4.find("secr"), std::string::npos) << l4;
  EXPECT_EQ(l4.find("ecret"), std::string::npos) << l4;
  EXPECT_TRUE(std::regex_match(l1, std::regex("s-05-[0-5][0-9]-\x01.%Dhello.")));
  EXPECT_TRUE(std::regex_match(l2, std::regex("r-xx-[0-5][0-9]-<timeout>")));
  EXPECT_EQ(l3.find("secret"), std::string::npos);
  EXPECT_NE(l3.find("bob"), std::string::npos);
  EXPECT_NE(l3.find("******"), std::string::npos);
}

TEST_F(PacketRequest, RoundTripTimeouts) {
  // The first packets of a transaction keep the agreed timeout; a slow
  // peer never pushes it past six times that.
  timint = 8;
  maxtimo = 0;
  mintimo = 1;
  dyntimo = 1;
  reliable = 0;
  rttinit();
  EXPECT_EQ(rcvtimo, 8);
  spackets = 2;
  rtimsend[3] = 0;
  rtimrecv[2] = 0;
  rtimrecv[3] = 100;
  EXPECT_EQ(rtt(0, 3), 0);
  EXPECT_EQ(rcvtimo, 8);
  spackets = 10;
  rpackets = 10;
  for (int n = 4; n < 40; n++) {
    rtimsend[n] = n * 100;
    rtimrecv[n] = n * 100 + 90;
    rtimrecv[n - 1] = (n - 1) * 100 + 90;
    rtt(0, n);
    EXPECT_LE(rcvtimo, 48);
    EXPECT_GE(rcvtimo, 1);
  }
  EXPECT_EQ(rcvtimo, 48);
  // Streaming has no packet timeout; a fixed timeout is kept as asked.
  streaming = 1;
  EXPECT_EQ(chktimo(5, 0), 0);
  streaming = 0;
  EXPECT_EQ(chktimo(5, 1), 5);
  timint = 0;
}

// The server's readers of request fields: the fields of a generic command
// and the items of an O packet, each a table of what a peer may send.
TEST(ServerFields, GenericCommandFields) {
  struct Case {
    const char *cmd;
    int k;
    int found;
    const char *want;
  } cases[] = {
      {"Dfoo", 0, 1, "oo"},             // 'f' says 70 bytes: only what is there
      {"D#foo", 0, 1, "foo"},
      {"R#old#new", 1, 1, "new"},
      {"R#old#new", 2, 0, ""},
      {"R%old#new", 0, 1, "old#n"},     // a length longer than the field
      {"D", 0, 0, ""},                   // a command letter alone
      {"", 0, 0, ""},
      {"D \x01rest of it", 0, 1, "\x01rest of it"},  // blank: the rest
      {"D\x05oops", 0, 0, ""},           // a control character is no length
      {"S!", 0, 1, ""},                  // an empty field
  };
  for (const Case &c : cases) {
    char out[64];
    memset(out, 'x', sizeof out);
    EXPECT_EQ(genfield(c.cmd, c.k, out, sizeof out), c.found) << c.cmd << " field " << c.k;
    EXPECT_STREQ(out, c.want) << c.cmd << " field " << c.k;
  }
  char small[4];
  EXPECT_EQ(genfield("D)abcdefghi", 0, small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");  // cut to the room, always terminated
}

TEST(ServerFields, ExtendedGetItems) {
  oitems o;
  ASSERT_EQ(oparse("F+a.txt b.txtM!1O!3@ ", &o), 0);
  EXPECT_STREQ(o.fspec, "a.txt b.txt");
  EXPECT_TRUE(o.havef && o.nopatterns && o.done);
  EXPECT_EQ(o.mode, 1);
  EXPECT_EQ(o.opts, 3);
  // A value longer than 94: a control character, then two length characters.
  std::string longname(200, 'x');
  std::string item = std::string("F\x01") + (char)(200 / 95 + 32) + (char)(200 % 95 + 32) + longname;
  ASSERT_EQ(oparse(item.c_str(), &o), 0);
  EXPECT_EQ(std::string(o.fspec), longname);
  EXPECT_FALSE(o.done);
  EXPECT_EQ(oparse("F)short", &o), -1);  // the length runs past the end
  EXPECT_EQ(oparse("Z!1", &o), -1);      // an item nobody knows
  EXPECT_EQ(oparse("F", &o), -1);        // no length at all
}
