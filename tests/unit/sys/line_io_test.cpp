// The line layer's reads and writes on a socket pair: one end adopted as
// the line (a descriptor given by number), the other end played by the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "commands/commands.h"
#include "connect/connect.h"
#include "startup/hooks.h"
#include "sys/line.h"
#include "sys/lineint.h"

extern int my_count, my_pos;

namespace {

long long nowms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class LineSock : public ::testing::Test {
 protected:
  int sv[2] = {-1, -1};
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    le_init();
    my_count = 0;
    my_pos = -1;
    sensepar = 1;
    lineparity = 0;
    ignoreflag = 0;
    dblflag = 0;
    memset(dblignmap, 0, sizeof dblignmap);
    cancelon = 1;
    cancelchar = 3;
    cancelcount = 3;
    int lcl = 1;
    std::string name = std::to_string(sv[0]);
    ASSERT_EQ(ttopen(name.c_str(), &lcl, 0, 0), 0);
    ASSERT_EQ(ttyfd, sv[0]);
    ASSERT_EQ(ttfdflg, 1);
    ASSERT_EQ(local, 1);
  }
  void TearDown() override {
    ttclos(0);  // an adopted descriptor stays open
    EXPECT_EQ(ttyfd, sv[0]);
    ttyfd = -1;
    ttfdflg = 0;
    local = 0;
    close(sv[0]);
    close(sv[1]);
  }
  void send(const std::string &s) {
    ASSERT_EQ(write(sv[1], s.data(), s.size()), (ssize_t)s.size());
  }
  std::string recvall(size_t n) {
    std::string out;
    char buf[256];
    while (out.size() < n) {
      ssize_t k = read(sv[1], buf, sizeof buf);
      if (k <= 0) break;
      out.append(buf, (size_t)k);
    }
    return out;
  }
};

// Even parity on the low seven bits.
std::string evenparity(const std::string &s) {
  std::string o;
  for (unsigned char c : s) {
    c &= 0x7f;
    o += (char)(__builtin_popcount(c) & 1 ? (c | 0x80) : c);
  }
  return o;
}

struct InlCase {
  const char *what;
  std::string input;
  int max, start, turn, remote;
  int result;
  std::string packet;
};

TEST_F(LineSock, PacketReaderCases) {
  const InlCase cases[] = {
      {"noise before the start is skipped", "xyz\r\n\x01# N3\r", 100, 1, 0, 0, 5, "\x01# N3"},
      {"extended length from LENX1 and LENX2", std::string("\x01  D %H12345", 12), 100, 1, 0, 0, 12,
       std::string("\x01  D %H12345", 12)},
      {"sequence byte above '_'", "\x01#\x7fN3", 100, 1, 0, 0, -1, ""},
      {"length 1 cannot be a packet", "\x01!  ", 100, 1, 0, 0, -1, ""},
      {"a packet longer than the buffer", "\x01# N3", 4, 1, 0, 0, -1, ""},
      {"turnaround character awaited", "\x01# N3ab\x11", 100, 1, 17, 0, 8, "\x01# N3ab\x11"},
      {"another start character", "\x01# N3\x1e# Y3", 100, 0x1e, 0, 0, 5, "\x1e# Y3"},
      // A byte doubled by the line: the packet starts again at the second
      // start; a control character where the length goes is no length
      // (read as one it would swallow the packets after it).
      {"a doubled start character", "\x01\x01# N3", 100, 1, 0, 0, 5, "\x01# N3"},
      {"a control character as length", "\x01\x02# N3\x01# Y3", 100, 1, 0, 0, -1, ""},
      {"three Ctrl-C in remote mode cancel", "\x03\x03\x03", 100, 1, 0, 1, -2, ""},
      {"two Ctrl-C then another byte do not", "\x03\x03z\x01# N3", 100, 1, 0, 1, 5, "\x01# N3"},
      {"Ctrl-C in local mode is data", "\x03\x03\x03\x01# N3", 100, 1, 0, 0, 5, "\x01# N3"},
  };
  for (const InlCase &c : cases) {
    SCOPED_TRACE(c.what);
    ttflui();
    local = c.remote ? 0 : 1;
    sensepar = 0;
    send(c.input);
    char buf[200];
    memset(buf, 0x55, sizeof buf);
    int x = ttinl(buf, c.max, 2, 13, c.start, c.turn);
    EXPECT_EQ(x, c.result);
    if (x > 0) {
      EXPECT_EQ(std::string(buf, (size_t)x), c.packet);
      EXPECT_EQ(buf[x], '\0');
    }
    local = 1;
  }
}

TEST_F(LineSock, PacketsBackToBackAndTimeout) {
  send("\x01# N3\r\x01# Y4\r\x01# Z");
  char buf[100];
  EXPECT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# N3");
  EXPECT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# Y4");
  long long t0 = nowms();
  EXPECT_EQ(ttinl(buf, 100, 1, 13, 1, 0), -1);  // incomplete: the limit ends it
  long long took = nowms() - t0;
  EXPECT_GE(took, 900);
  EXPECT_LT(took, 5000);
}

TEST_F(LineSock, ParitySensedOnFirstPacket) {
  ttpkt(-1, 0, 0);  // no parity: sensing armed
  EXPECT_EQ(sensepar, 1);
  send(evenparity("\x01# S3") + evenparity("\x01# Y3"));
  char buf[100];
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# S3");  // the eighth bits are cleared
  EXPECT_EQ(lineparity, 'e');
  EXPECT_EQ(ttpmsk, 0x7f);
  EXPECT_EQ(sensepar, 0);
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# Y3");
}

TEST_F(LineSock, NoSensingWithParitySet) {
  ttpkt(-1, 0, 'e');
  EXPECT_EQ(sensepar, 0);
  EXPECT_EQ(ttpmsk, 0x7f);
  send(evenparity("\x01# S3"));
  char buf[100];
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# S3");
  EXPECT_EQ(lineparity, 'e');
  ttpkt(-1, 0, 0);
  EXPECT_EQ(ttpmsk, 0xff);
  EXPECT_EQ(sensepar, 1);
}

TEST_F(LineSock, IgnoredBytesAreDropped) {
  ignoreflag = 1;
  dblignmap[(unsigned char)'q'] = 1;
  send("\x01q# Nq3");
  char buf[100];
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_STREQ(buf, "\x01# N3");
}

TEST_F(LineSock, ByteReadsRingFirstAndTimeLimit) {
  send("xy");
  le_puts("ab", 2);
  EXPECT_EQ(ttchk(), 2);  // the ring's count comes first
  EXPECT_EQ(ttinc(1), 'a');
  EXPECT_EQ(ttinc(1), 'b');
  EXPECT_EQ(ttinc(1), 'x');
  EXPECT_EQ(ttpeek(), 1);
  EXPECT_EQ(ttinc(0), 'y');
  long long t0 = nowms();
  EXPECT_EQ(ttinc(1), -1);
  EXPECT_EQ(ttimoflg, 1);
  long long took = nowms() - t0;
  EXPECT_GE(took, 900);
  EXPECT_LT(took, 5000);
}

volatile sig_atomic_t alarmed = 0;
void onalarm(int) { alarmed = 1; }

TEST_F(LineSock, TimedReadLeavesOuterAlarmRunning) {
  struct sigaction sa, old;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = onalarm;
  sigaction(SIGALRM, &sa, &old);
  alarmed = 0;
  alarm(60);
  EXPECT_EQ(ttinc(2), -1);
  unsigned left = alarm(0);
  sigaction(SIGALRM, &old, NULL);
  EXPECT_EQ(alarmed, 0);
  EXPECT_GE(left, 55u);
  EXPECT_LE(left, 59u);
}

TEST_F(LineSock, BulkReadAndFlush) {
  le_puts("12", 2);
  send("345");
  usleep(50 * 1000);
  int n = ttchk();
  EXPECT_EQ(n, 2);
  unsigned char buf[16];
  EXPECT_EQ(ttxin(5, buf), 5);  // the ring, then what the line holds
  EXPECT_STREQ((char *)buf, "12345");
  send("junk that nobody wants");
  usleep(50 * 1000);
  EXPECT_GT(ttchk(), 0);
  EXPECT_EQ(ttflui(), 0);
  EXPECT_EQ(ttchk(), 0);
}

TEST_F(LineSock, WritesWithDoubling) {
  EXPECT_EQ(ttol("hello", 5), 5);
  EXPECT_EQ(recvall(5), "hello");
  dblflag = 1;
  dblignmap[(unsigned char)'a'] = 2;
  EXPECT_EQ(ttol("abca", 4), 6);
  EXPECT_EQ(recvall(6), "aabcaa");
  EXPECT_EQ(ttoc('z'), 0);
  EXPECT_EQ(recvall(1), "z");
  EXPECT_EQ(ttol("", 0), 0);
}

TEST_F(LineSock, ModesLeaveASocketAlone) {
  EXPECT_EQ(ttpkt(9600, 0, 'o'), 0);
  EXPECT_EQ(lineparity, 'o');
  EXPECT_EQ(ttspeed, 9600);
  EXPECT_EQ(ttres(), 0);
  EXPECT_EQ(ttsndb(), -1);  // not a terminal: no break condition
}

// After a packet the end character is still in the input buffer; what
// arrives behind it is still seen, so that a streaming sender notices the
// receiver's error packet in the middle of a file.
TEST_F(LineSock, PendingSeesWhatFollowsALeftoverByte) {
  ttpkt(-1, 0, 0);
  EXPECT_EQ(ttol("<", 1), 1);  // the line is in non-blocking mode now
  EXPECT_EQ(recvall(1), "<");
  send("\x01# Y3\r");
  char buf[100];
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  send("\x01, EDisk full3\r");
  usleep(50 * 1000);
  EXPECT_EQ(ttpending(), 16);  // the CR and the error packet
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 14);
  EXPECT_STREQ(buf, "\x01, EDisk full3");
  EXPECT_EQ(ttres(), 0);
}

// A stream's data packets may wait to go out together, but never behind
// a later write and never while the line waits for an answer.
TEST_F(LineSock, StreamedPacketsKeepTheirOrderAndGoBeforeAWait) {
  ttpkt(-1, 0, 0);
  EXPECT_EQ(ttol("<", 1), 1);
  EXPECT_EQ(recvall(1), "<");
  std::string p1(300, 'a'), p2(300, 'b'), p3 = "\x01# Z3\r", p4(500, 'c');
  EXPECT_EQ(ttolmore(p1.data(), (int)p1.size()), (int)p1.size());
  EXPECT_EQ(ttolmore(p2.data(), (int)p2.size()), (int)p2.size());
  EXPECT_EQ(ttol(p3.data(), (int)p3.size()), (int)p3.size());
  EXPECT_EQ(recvall(p1.size() + p2.size() + p3.size()), p1 + p2 + p3);
  EXPECT_EQ(ttolmore(p4.data(), (int)p4.size()), (int)p4.size());
  // The far end answers only once it has the packet.
  std::string got;
  std::thread peer([&] {
    got = recvall(p4.size());
    if (got == p4) send("\x01# Y4\r");
  });
  char buf[100];
  int x = ttinl(buf, 100, 3, 13, 1, 0);
  peer.join();
  EXPECT_EQ(got, p4);
  ASSERT_EQ(x, 5);
  EXPECT_STREQ(buf, "\x01# Y4");
  EXPECT_EQ(ttres(), 0);
}

// How a transfer's long packets go to a pty: each way's cost per byte is
// what its writes took; the way chosen follows the cheaper one, tries the
// other only now and then, and is not misled by one slow epoch.
TEST(LinePieces, TheCheaperWayIsKept) {
  struct Case {
    const char *what;
    double whole, pieces;  // ns per byte
    double firstslow;      // the very first epoch's cost, times this
    int want;              // the piece at the end
  } cases[] = {
      {"whole packets cheaper", 5, 11, 1, 0},
      {"pieces cheaper", 9, 5, 1, 256},
      {"a slow first epoch", 5, 11, 10, 0},
      {"close: the cheaper still", 6, 7, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ttpiecereset();
    long long bytes = 0, inpieces = 0;
    for (int i = 0; i < 4000; i++) {  // 4000 packets of 4096 bytes
      int way = ttpiecesize() != 0;
      double cost = way ? c.pieces : c.whole;
      if (bytes < 128 * 1024) cost *= c.firstslow;
      ttpiecetook(4096, (long long)(4096 * cost));
      bytes += 4096;
      if (way) inpieces += 4096;
    }
    EXPECT_EQ(ttpiecesize(), c.want);
    long long inother = c.want ? bytes - inpieces : inpieces;
    EXPECT_LT(inother, bytes / 10) << "bytes the dearer way: " << inother;
  }
}

TEST(LinePieces, AChangeIsFollowed) {
  ttpiecereset();
  double whole = 5, pieces = 11;
  int changedat = -1;
  for (int i = 0; i < 40000; i++) {
    if (i == 2000) {  // the line changes: pieces are now half the cost
      whole = 10;
      pieces = 5;
    }
    int way = ttpiecesize() != 0;
    if (i >= 2000 && way && changedat < 0) changedat = i;
    ttpiecetook(4096, (long long)(4096 * (way ? pieces : whole)));
  }
  EXPECT_EQ(ttpiecesize(), 256);
  // Within 64 MiB of the change, at the latest.
  EXPECT_GE(changedat, 2000);
  EXPECT_LT(changedat, 2000 + 16384);
  ttpiecereset();
}

// The same socket adopted as an open Telnet connection.
class LineTelnet : public ::testing::Test {
 protected:
  int sv[2] = {-1, -1};
  void SetUp() override {
    fillhooks();  // Telnet commands in the line's input go to the Telnet layer
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    le_init();
    my_count = 0;
    my_pos = -1;
    sensepar = 0;
    lineparity = 0;
    telnetfd = 1;
    ttnproto = NP_TELNET;
    int lcl = 0;
    std::string name = std::to_string(sv[0]);
    ASSERT_EQ(ttopen(name.c_str(), &lcl, -1, 0), 1);  // adopted
    ASSERT_EQ(lcl, 1);
    ASSERT_EQ(netconn, 1);
    ASSERT_EQ(ttspeakstelnet(), 1);
  }
  void TearDown() override {
    ttyfd = -1;
    ttfdflg = 0;
    netconn = 0;
    telnetfd = 0;
    cxnettype = 0;
    local = 0;
    close(sv[0]);
    close(sv[1]);
  }
};

TEST_F(LineTelnet, CommandsInsideAPacket) {
  // IAC IAC is one data byte 255; IAC NOP is performed and dropped.
  std::string in = std::string("\x01# N\xff\xf1") + "\xff\xff";
  ASSERT_EQ(write(sv[1], in.data(), in.size()), (ssize_t)in.size());
  char buf[100];
  ASSERT_EQ(ttinl(buf, 100, 2, 13, 1, 0), 5);
  EXPECT_EQ(std::string(buf, 5), std::string("\x01# N\xff"));
  // Single bytes on a Telnet line are not masked by the parity mask.
  ttpmsk = 0x7f;
  ASSERT_EQ(write(sv[1], "\xe9", 1), 1);
  EXPECT_EQ(ttinc(2), 0xe9);
  ttpmsk = 0xff;
}

TEST(LineRing, HoldsTwiceTheTelnetWaitBuffer) {
  le_init();
  EXPECT_EQ(le_inbuf(), 0);
  char c = 1;
  EXPECT_EQ(le_getchar(&c), 0);
  EXPECT_EQ(c, 0);
  ASSERT_GE(LERINGL, 2 * TNWAITBUFL);
  for (int i = 0; i < LERINGL; i++) ASSERT_EQ(le_putchar(i & 0xff), 0) << i;
  EXPECT_EQ(le_putchar('x'), -1);
  EXPECT_EQ(le_inbuf(), LERINGL);
  for (int i = 0; i < LERINGL - 95; i++) {
    ASSERT_EQ(le_getchar(&c), 1);
    ASSERT_EQ((unsigned char)c, (unsigned)(i & 0xff));
  }
  EXPECT_EQ(le_puts("abc", 3), 0);  // wraps around the end
  EXPECT_EQ(le_inbuf(), 98);
  le_init();
  EXPECT_EQ(le_putstr("hi"), 0);
  EXPECT_EQ(le_inbuf(), 2);
  le_init();
}

TEST(LineSpeeds, TableAndNoLine) {
  long *s = speedlist();
  ASSERT_EQ(s[0], 20);
  EXPECT_EQ(s[1], 50);
  EXPECT_EQ(s[5], 150);
  EXPECT_EQ(s[20], 921600);
  EXPECT_EQ(s[21], -1);
  EXPECT_EQ(s[63], -1);
  ASSERT_EQ(ttyfd, -1);
  EXPECT_EQ(ttsspd(960), 0);  // nothing to set
  EXPECT_EQ(ttpkt(9600, 0, 0), -1);
  EXPECT_EQ(ttres(), -1);
  EXPECT_EQ(ttinc(1), -2);
  char buf[10];
  EXPECT_EQ(ttinl(buf, 10, 1, 13, 1, 0), -3);
  EXPECT_EQ(ttol("x", 1), -3);
  EXPECT_EQ(ttchk(), -2);
  EXPECT_EQ(tthang(), 0);
  EXPECT_EQ(ttclos(0), 0);
}

TEST(LineAdopt, DescriptorZeroIsRemoteAndStaysOpen) {
  // Descriptor 0 open both ways for the test, whatever the runner gave.
  int saved0 = dup(0);
  int rw = open("/dev/null", O_RDWR);
  ASSERT_GE(rw, 0);
  dup2(rw, 0);
  close(rw);
  int lcl = 1;
  ASSERT_EQ(ttopen("0", &lcl, 0, 0), 0);
  EXPECT_EQ(lcl, 0);
  EXPECT_EQ(local, 0);
  EXPECT_EQ(ttyfd, 0);
  EXPECT_EQ(ttfdflg, 1);
  EXPECT_EQ(ttopen("0", &lcl, 0, 0), 0);  // the same name: nothing changes
  EXPECT_EQ(ttclos(0), 0);
  EXPECT_EQ(ttyfd, 0);  // never closed
  EXPECT_NE(fcntl(0, F_GETFD), -1);
  ttyfd = -1;
  ttfdflg = 0;
  lcl = 1;
  EXPECT_EQ(ttopen("987654", &lcl, 0, 0), -1);  // no such descriptor
  EXPECT_EQ(ttyfd, -1);
  // A descriptor open one way only is no line.
  int ro = open("/dev/null", O_RDONLY);
  ASSERT_GE(ro, 0);
  EXPECT_EQ(ttopen(std::to_string(ro).c_str(), &lcl, 0, 0), -1);
  EXPECT_EQ(ttyfd, -1);
  close(ro);
  dup2(saved0, 0);
  close(saved0);
}

// On a pty the line is written in short pieces; a long packet, doubled
// bytes and all, must arrive whole and in order.
TEST(LinePty, LongWritesArriveWhole) {
  int m = -1, s = -1;
  ASSERT_EQ(openpty(&m, &s, nullptr, nullptr, nullptr), 0);
  struct termios tio;
  ASSERT_EQ(tcgetattr(s, &tio), 0);
  cfmakeraw(&tio);
  ASSERT_EQ(tcsetattr(s, TCSANOW, &tio), 0);
  le_init();
  dblflag = 1;
  memset(dblignmap, 0, sizeof dblignmap);
  dblignmap[0xff] = 2;
  int lcl = 1;
  ASSERT_EQ(ttopen(std::to_string(m).c_str(), &lcl, 0, 0), 0);
  std::string pkt, want;
  for (int i = 0; i < 10007; i++) {
    char c = (char)((i * 7 + i / 251) & 0xff);
    pkt += c;
    want += c;
    if ((unsigned char)c == 0xff) want += c;
  }
  kactive = 1;  // a transfer's packets are what goes in pieces
  EXPECT_EQ(ttol(pkt.data(), (int)pkt.size()), (int)want.size());
  kactive = 0;
  std::string got;
  char buf[4096];
  while (got.size() < want.size()) {
    struct pollfd p = {s, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    ssize_t k = read(s, buf, sizeof buf);
    if (k <= 0) break;
    got.append(buf, (size_t)k);
  }
  EXPECT_TRUE(got == want) << "got " << got.size() << " of " << want.size() << " bytes";
  dblflag = 0;
  ttclos(0);
  ttyfd = -1;
  ttfdflg = 0;
  local = 0;
  close(m);
  close(s);
}

TEST(LineNames, OneVariableForEachFact) {
  local = 1;
  EXPECT_EQ(xlocal, 1);
  xlocal = 0;
  EXPECT_EQ(local, 0);
  ttscarr(1);
  EXPECT_EQ(cwatch, 1);
  cwatch = 2;
  EXPECT_EQ(ttcarr, 2);
  netconn = 1;
  EXPECT_EQ(network, 1);
  network = 0;
  EXPECT_EQ(netconn, 0);
}

}  // namespace
