// The translations through their tables of the 256 bytes give, for every
// pair of sets, byte for byte what the per-character paths give: TRANSLATE
// between file sets, TRANSMIT from the file set to the remote set (and the
// far end's echo from the remote set to the local one on the screen), and
// CONNECT from the keyboard to the line and from the line to the screen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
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
#include "protocol/autodl.h"
#include "startup/startup.h"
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

// A line that is one end of a socket pair, or the master of a
// pseudo-terminal (which takes many writes of one byte without a reader);
// the far end is the other end.
struct SocketLine : ::testing::Test {
  int sv[2] = {-1, -1};
  Scratch s;
  int svlocal = local, svduplex = duplex, svecho = xmitecho, svmask = cmdmsk, svpar = parity;
  int svf = fcharset, svr = termrcs, svl = termlcs, svterm = tcsterm;
  std::string svline = linename;
  void openline(bool pty = false) {
    if (pty) {
      ASSERT_EQ(openpty(&sv[0], &sv[1], nullptr, nullptr, nullptr), 0);
      struct termios t;
      tcgetattr(sv[1], &t);
      cfmakeraw(&t);
      tcsetattr(sv[1], TCSANOW, &t);
    } else {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    }
    fcntl(sv[1], F_SETFL, O_NONBLOCK);
    int lcl = 1;
    std::string name = std::to_string(sv[0]);
    ASSERT_EQ(ttopen(name.c_str(), &lcl, 0, 0), 0);
    snprintf(linename, LINNAMLEN, "%s", name.c_str());
  }
  void closeline() {
    ttclos(0);  // an adopted descriptor stays open
    ttyfd = -1;
    ttfdflg = 0;
    if (sv[0] >= 0) close(sv[0]);
    if (sv[1] >= 0) close(sv[1]);
    sv[0] = sv[1] = -1;
  }
  void SetUp() override {
    openline();
    cmdmsk = 0xFF;
    parity = 0;
    tcsterm = 0;
  }
  void TearDown() override {
    closeline();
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
  // Runs f with standard output going to a file and, when keys is not
  // NULL, standard input reading them from a pipe (held open unless
  // keysend: then closed after them); what f wrote there.
  template <class F>
  std::string screen(F f, const std::string *keys = nullptr, bool keysend = false) {
    std::string name = s.dir + "/screen";
    fflush(stdout);
    int keep = dup(1), keepin = -1, kp[2] = {-1, -1};
    if (keys) {
      EXPECT_EQ(pipe(kp), 0);
      EXPECT_EQ(write(kp[1], keys->data(), keys->size()), (ssize_t)keys->size());
      if (keysend) {
        close(kp[1]);
        kp[1] = -1;
      }
      keepin = dup(0);
      dup2(kp[0], 0);
      close(kp[0]);
    }
    unlink(name.c_str());
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    f();
    fflush(stdout);
    dup2(keep, 1);
    close(keep);
    if (keys) {
      dup2(keepin, 0);
      close(keepin);
      if (kp[1] >= 0) close(kp[1]);
    }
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

namespace {

struct ConnectTable : SocketLine {
  int svesc = escenab, svdl = autodl, svapc = apcstatus, svprint = termprint, svq = quiet;
  void SetUp() override {
    SocketLine::SetUp();
    escenab = 0;   // every byte is a key
    autodl = 0;
    apcstatus = 0;
    termprint = 0;
    quiet = 1;
    duplex = 0;
  }
  void TearDown() override {
    escenab = svesc;
    autodl = svdl;
    apcstatus = svapc;
    termprint = svprint;
    quiet = svq;
    SocketLine::TearDown();
  }
};

}  // namespace

TEST_F(ConnectTable, EveryPairAsTheCharacterPath) {
  const std::string bytes = allbytes();
  // The keys: NUL, then a key whose macro is every other byte.
  const std::string keys("\0\1", 2), macro = bytes.substr(1, 255);
  char *macros[256] = {};
  macros[1] = const_cast<char *>(macro.c_str());
  char **svmacros = macrotab;
  macrotab = macros;
  int pairs = 0;
  for (int r = 0; r < MAXFCSETS; r++)
    for (int l = 0; l < MAXFCSETS; l++) {
      std::string sent[2], shown[2];
      for (int table : {1, 0}) {
        termrcs = r;
        termlcs = l;
        bytemaps = table;
        // What the far end sent is all waiting before the session starts,
        // so that it is shown before the keys end the session.
        closeline();
        openline(true);
        ASSERT_EQ(write(sv[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
        int waiting = 0;
        for (int i = 0; i < 2000 && waiting < (int)bytes.size(); i++) {
          struct pollfd p = {sv[0], POLLIN, 0};
          poll(&p, 1, 10);
          ioctl(sv[0], FIONREAD, &waiting);
        }
        ASSERT_EQ(waiting, (int)bytes.size());
        shown[table] = screen([&] { conect(); }, &keys, true);
        sent[table] = farend();
      }
      EXPECT_TRUE(sent[0] == sent[1]) << filesets[l].keyword << " keys to " << filesets[r].keyword;
      EXPECT_TRUE(shown[0] == shown[1]) << filesets[r].keyword << " shown as " << filesets[l].keyword;
      EXPECT_GT(sent[1].size(), 200u);   // the keys went out
      EXPECT_GT(shown[1].size(), 400u);  // the line came in
      pairs++;
    }
  macrotab = svmacros;
  EXPECT_EQ(pairs, MAXFCSETS * MAXFCSETS);
}
