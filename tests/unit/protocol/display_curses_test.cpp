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
  // The bar follows the percent on row 10, over the scale of row 11, which
  // it never touches.
  const char *scale = "    ...10...20...30...40...50...60...70...80...90..100";
  mvwprintw(stdscr, 11, 22, "%s", scale);
  updpct(-1, 0);
  EXPECT_EQ(row(10, 22), "0");
  EXPECT_EQ(row(11, 22), scale);
  updpct(0, 41);
  EXPECT_EQ(row(10, 22).substr(0, 3), "41 ");
  EXPECT_EQ(row(10, 26), std::string(20, '/') + "-");
  updpct(41, 44);
  EXPECT_EQ(row(10, 22).substr(0, 3), "44 ");
  EXPECT_EQ(row(10, 26), std::string(22, '/'));
  updpct(44, 45);
  EXPECT_EQ(row(10, 26), std::string(22, '/') + "-");
  updpct(45, 100);
  EXPECT_EQ(row(10, 22), "100 " + std::string(50, '/'));
  EXPECT_EQ(row(11, 22), scale);
  // A smaller value (the next file) starts the bar again.
  updpct(100, 3);
  EXPECT_EQ(row(10, 22), "3   /-");
  // Receiving: the number only, no bar.
  what = W_RECV;
  updpct(-1, 12345);
  EXPECT_EQ(row(10, 22), "12345");
  EXPECT_EQ(row(11, 22), scale);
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
