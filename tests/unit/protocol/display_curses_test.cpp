// Fields of the fullscreen form, drawn on a curses screen that writes to
// /dev/null and read back from curses' own copy of the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "protocol/display.h"
#include "protocol/engine.h"

#include <curses.h>

namespace {

class DisplayCurses : public ::testing::Test {
 protected:
  FILE *out = nullptr, *in = nullptr;
  SCREEN *sc = nullptr;
  int sv_what = 0, sv_thermo = 1;
  void SetUp() override {
    out = fopen("/dev/null", "w");
    in = fopen("/dev/null", "r");
    sc = newterm(const_cast<char *>("vt100"), out, in);
    if (!sc) GTEST_SKIP() << "no vt100 terminal description";
    set_term(sc);
    sv_what = what;
    sv_thermo = thermometer;
    what = W_SEND;
    thermometer = 1;
  }
  void TearDown() override {
    if (sc) {
      endwin();
      delscreen(sc);
    }
    if (out) fclose(out);
    if (in) fclose(in);
    what = sv_what;
    thermometer = sv_thermo;
  }
  std::string row(int r, int from = 0) {
    std::string s;
    for (int c = from; c < COLS; c++) s += (char)(mvwinch(stdscr, r, c) & A_CHARTEXT);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(DisplayCurses, PercentAndBar) {
  updpct(-1, 41);
  EXPECT_EQ(row(10, 22), "41");
  EXPECT_EQ(row(11, 26), std::string(20, '/') + "-");
  updpct(41, 44);
  EXPECT_EQ(row(10, 22), "44");
  EXPECT_EQ(row(11, 26), std::string(22, '/'));
  updpct(44, 45);
  EXPECT_EQ(row(11, 26), std::string(22, '/') + "-");
  updpct(45, 100);
  EXPECT_EQ(row(11, 26), std::string(50, '/'));
  // Receiving: the number only, no bar.
  what = W_RECV;
  wmove(stdscr, 11, 0);
  wclrtoeol(stdscr);
  updpct(-1, 12345);
  EXPECT_EQ(row(10, 22), "12345");
  EXPECT_EQ(row(11), "");
}

TEST_F(DisplayCurses, TimeLeft) {
  EXPECT_EQ(shoetl(-2, 100, 10000, 1000), 90);
  EXPECT_EQ(row(12, 22), "00:01:30");
  EXPECT_EQ(shoetl(90, 1, 100000, 0), 100000);
  EXPECT_EQ(row(12, 22), "27:46:40");
  EXPECT_EQ(shoetl(100000, 0, 1000, 10), -1);  // no rate yet
  EXPECT_EQ(row(12, 22), "(unknown)");
  EXPECT_EQ(shoetl(-1, 50, -1, 10), -1);       // size unknown
}

}  // namespace
