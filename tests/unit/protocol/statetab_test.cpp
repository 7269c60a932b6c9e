// The state table against the protocol's rows: every start letter in every
// state, the per-state entries, the "other" value, and column 0.
#include <gtest/gtest.h>
#include "protocol/engine.h"

namespace {

// The table has no column for control characters: column 0 is the blank, so c must be at least 32.
int at(int state, int c) { return pstatetab[state][c - 32]; }

// A start letter has the same action whatever the state, for example 's' is 1 everywhere.
// EveryRowMatchesItsRules skips these letters and relies on this test for them.
TEST(StateTab, StartLettersActInEveryState) {
  const struct { char c; int a; } start[] = {{'a', 11}, {'c', 7}, {'g', 9}, {'h', 4}, {'j', 5}, {'k', 8},
                                             {'o', 6},  {'r', 3}, {'s', 1}, {'v', 2}, {'x', 10}};
  for (int s = 0; s < ST_COUNT; s++)
    for (auto &e : start) EXPECT_EQ(at(s, e.c), e.a) << "state " << s << " letter " << e.c;
}

TEST(StateTab, ColumnZeroIsNoAction) {
  for (int s = 0; s < ST_COUNT; s++) {
    int v = pstatetab[s][0];
    EXPECT_EQ(v, s == ST_ROPKT ? 0 : 255) << "state " << s;
  }
}

// One state's rules: e and q are the actions for 'E' and 'q', other is the action for characters
// not named, and pairs lists letters each followed by a decimal action.
struct row {
  int state;
  int e, q, other;
  const char *pairs;
};

// The rows as the protocol gives them.
const row rows[] = {
    {ST_NONE, 71, 72, 73, ""},
    {ST_IPKT, 15, 72, 73, "Y13"},
    {ST_RFILE, 71, 72, 73, "B56F52X53"},
    {ST_RATTR, 71, 72, 73, "A54D55Z58"},
    {ST_RDATA, 71, 59, 73, "D57Z60"},
    {ST_SSINIT, 71, 72, 73, "C64G63R62Y61"},
    {ST_SSFILE, 71, 72, 73, "Y65"},
    {ST_SSATTR, 71, 72, 73, "Y66"},
    {ST_SSDATA, 71, 67, 73, "Y68"},
    {ST_SSEOF, 71, 72, 73, "Y69"},
    {ST_SSEOT, 71, 72, 73, "Y70"},
    {ST_SERVE, 29, 27, 29, "C26G25H19I17J22N28O23R18S12V20W21"},
    {ST_GENERIC, 34, 48, 49, "A32C31D33F35H38I30K40L37R39S41T42U45V47W46X36d44m43"},
    {ST_GET, 71, 72, 73, "I17S12Y16"},
    {ST_RGEN, 71, 50, 73, "F52S12X53Y51"},
    {ST_SSOPKT, 71, 72, 73, "Y14"},
    {ST_ROPKT, 71, 72, 73, "O24S12"},
};

TEST(StateTab, EveryRowMatchesItsRules) {
  const char *startletters = "acghjkorsvx";
  for (const row &r : rows) {
    int expect[128] = {0};
    // The default goes in first so that the named entries can overwrite it. Column 0 is left out,
    // having its own test.
    for (int c = 33; c < 128; c++) expect[c] = r.other;
    expect['E'] = r.e;
    expect['q'] = r.q;
    // "B56F52X53" gives B 56, F 52 and X 53. Digits end only at the next letter, so a digit cannot
    // itself be a key in pairs.
    for (const char *p = r.pairs; *p;) {
      int c = *p++;
      int n = 0;
      while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
      expect[c] = n;
    }
    for (int c = 33; c < 128; c++) {
      if (strchr(startletters, c)) continue;
      EXPECT_EQ(at(r.state, c), expect[c]) << "state " << r.state << " char " << (char)c;
    }
  }
}

// Columns start at 1 because the blank's column holds 255 or 0, neither of which is in the action
// range. A gap in the table elsewhere would show up here.
TEST(StateTab, EveryEntryIsAnActionOrNone) {
  for (int s = 0; s < ST_COUNT; s++)
    for (int c = 1; c < PS_NCOLS; c++) {
      int a = pstatetab[s][c];
      EXPECT_TRUE(a >= 1 && a <= PS_MAXACTION) << s << " " << c;
    }
}

}  // namespace
