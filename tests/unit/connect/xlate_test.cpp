// TRANSLATE through its table of the 256 bytes gives, for every pair of
// file sets, byte for byte what the character loop gives.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "charset/charset.h"
#include "connect/connect.h"
#include "interp/interp.h"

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
