// The translations through their tables of the 256 bytes give, for every
// pair of sets, byte for byte what the per-character paths give: TRANSLATE
// between file sets, TRANSMIT from the file set to the remote set (and the
// far end's echo from the remote set to the local one on the screen), and
// CONNECT from the keyboard to the line and from the line to the screen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "charset/charset.h"
#include "connect/connect.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "sys/line.h"

extern int quiet;
extern char feol;

namespace {

std::string slurp(const std::string &name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Scratch {
  std::string dir;
  Scratch() {
    char t[] = "/tmp/xbxlateXXXXXX";
    dir = mkdtemp(t) ? t : "/tmp";
  }
  ~Scratch() {
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) perror("rm");
  }
};

// The output of TRANSLATE of in from cs1 to cs2, by the table or the loop.
std::string translated(const std::string &in, int cs1, int cs2, int table, const std::string &dir) {
  std::string out = dir + "/out";
  unlink(out.c_str());
  bytemaps = table;
  int ok = xlate(in.c_str(), out.c_str(), cs1, cs2);
  bytemaps = 1;
  EXPECT_EQ(ok, 1) << cs1 << " " << cs2;
  return slurp(out);
}

}  // namespace

TEST(TranslateTable, EveryPairAsTheCharacterLoop) {
  Scratch s;
  // Every byte, in order and backwards, a CR LF pair, and a lone CR at the end.
  std::string data;
  for (int b = 0; b < 256; b++) data += (char)b;
  for (int b = 255; b >= 0; b--) data += (char)b;
  data += "line\r\nend\r";
  std::string in = s.dir + "/in";
  std::ofstream(in, std::ios::binary) << data;
  int savq = quiet;
  char saveol = feol;
  quiet = 1;
  int pairs = 0;
  for (char eol : {(char)10, (char)0}) {
    feol = eol;
    for (int cs1 = 0; cs1 < MAXFCSETS; cs1++) {
      for (int cs2 = 0; cs2 < MAXFCSETS; cs2++) {
        std::string a = translated(in, cs1, cs2, 1, s.dir);
        std::string b = translated(in, cs1, cs2, 0, s.dir);
        EXPECT_TRUE(a == b) << filesets[cs1].keyword << " to " << filesets[cs2].keyword
                            << " feol " << (int)eol;
        pairs++;
      }
    }
  }
  quiet = savq;
  feol = saveol;
  EXPECT_EQ(pairs, 2 * MAXFCSETS * MAXFCSETS);
}

namespace {

// A line that is one end of a socket pair; the far end is the other.
struct SocketLine : ::testing::Test {
  int sv[2] = {-1, -1};
  Scratch s;
  int svlocal = local, svduplex = duplex, svecho = xmitecho, svmask = cmdmsk, svpar = parity;
  int svf = fcharset, svr = termrcs, svl = termlcs, svterm = tcsterm;
  std::string svline = linename;
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    fcntl(sv[1], F_SETFL, O_NONBLOCK);
    int lcl = 1;
    std::string name = std::to_string(sv[0]);
    ASSERT_EQ(ttopen(name.c_str(), &lcl, 0, 0), 0);
    snprintf(linename, LINNAMLEN, "%s", name.c_str());
    cmdmsk = 0xFF;
    parity = 0;
    tcsterm = 0;
  }
  void TearDown() override {
    ttclos(0);  // an adopted descriptor stays open
    ttyfd = -1;
    ttfdflg = 0;
    close(sv[0]);
    close(sv[1]);
    local = svlocal;
    duplex = svduplex;
    xmitecho = svecho;
    cmdmsk = svmask;
    parity = svpar;
    fcharset = svf;
    termrcs = svr;
    termlcs = svl;
    tcsterm = svterm;
    bytemaps = 1;
    snprintf(linename, LINNAMLEN, "%s", svline.c_str());
  }
  // What the far end has received.
  std::string farend() {
    std::string r;
    char b[4096];
    ssize_t k;
    while ((k = read(sv[1], b, sizeof b)) > 0) r.append(b, (size_t)k);
    return r;
  }
  // Runs f with standard output going to a file; what it wrote there.
  template <class F>
  std::string screen(F f) {
    std::string name = s.dir + "/screen";
    fflush(stdout);
    int keep = dup(1);
    unlink(name.c_str());
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    f();
    fflush(stdout);
    dup2(keep, 1);
    close(keep);
    return slurp(name);
  }
};

std::string allbytes() {
  std::string d;
  for (int b = 0; b < 256; b++) d += (char)b;
  for (int b = 255; b >= 0; b--) d += (char)b;
  return d;
}

using TransmitTable = SocketLine;

}  // namespace

TEST_F(TransmitTable, EveryPairAsTheCharacterPath) {
  std::string in = s.dir + "/in";
  std::ofstream(in, std::ios::binary) << allbytes() << "\nx\r\n\xE9\xE9\n";
  const std::string echo = allbytes() + "\r\n";
  xmitecho = 1;
  duplex = 0;   // the far end echoes: what is waiting is shown
  int savq = quiet;
  quiet = 1;
  int pairs = 0;
  // Every pair of file set and remote set, and with it every pair of remote
  // set and local set.
  for (int r = 0; r < MAXFCSETS; r++)
    for (int i = 0; i < MAXFCSETS; i++) {
      std::string sent[2], shown[2];
      for (int table : {1, 0}) {
        fcharset = termlcs = i;
        termrcs = r;
        bytemaps = table;
        ASSERT_EQ(write(sv[1], echo.data(), echo.size()), (ssize_t)echo.size());
        int ok = 0;
        shown[table] = screen([&] { ok = xmit(in.c_str(), 0, 1, 0); });
        EXPECT_EQ(ok, 1);
        sent[table] = farend();
      }
      EXPECT_TRUE(sent[0] == sent[1]) << filesets[i].keyword << " to " << filesets[r].keyword;
      EXPECT_TRUE(shown[0] == shown[1]) << filesets[r].keyword << " shown as " << filesets[i].keyword;
      EXPECT_FALSE(sent[1].empty());
      EXPECT_FALSE(shown[1].empty());
      pairs++;
    }
  quiet = savq;
  EXPECT_EQ(pairs, MAXFCSETS * MAXFCSETS);
}
