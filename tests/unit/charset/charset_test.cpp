// Character-set tables and the choice of translation.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"

static int kwfind(const kwentry *t, int n, const char *name) {
  for (int i = 0; i < n; i++)
    if (!strcmp(t[i].kwname, name)) return t[i].kwvalue;
  return -999;
}

TEST(CharsetTables, Counts) {
  EXPECT_EQ(nxfersets, 11);
  EXPECT_EQ(nfilesets, 49);
  EXPECT_STREQ(xfersets[MAXTCSETS].name, "");  // the empty record after the table
  for (int i = 0; i < nxfersets; i++) EXPECT_EQ(xfersets[i].code, i);
  for (int i = 0; i < nfilesets; i++) EXPECT_EQ(filesets[i].code, i);
  EXPECT_STREQ(xfersets[TC_1LATIN].designator, "I6/100");
  EXPECT_STREQ(xfersets[TC_UTF8].designator, "I190");
  EXPECT_STREQ(xfersets[TC_USASCII].designator, "");
  EXPECT_STREQ(filesets[FC_KOI8U].keyword, "koi8u");
  EXPECT_EQ(filesets[FC_SHJIS].alphabet, AL_JAPAN);
}

TEST(CharsetTables, KeywordTables) {
  EXPECT_EQ(nfilc, 70);
  EXPECT_EQ(ntcs, 18);
  EXPECT_EQ(ntermc, 64);
  EXPECT_EQ(nlng, 20);
  EXPECT_EQ(kwfind(fcskwtab, nfilc, "cp1252"), FC_1LATIN);
  EXPECT_EQ(kwfind(fcskwtab, nfilc, "koi8"), FC_KOI8);
  EXPECT_EQ(kwfind(fcskwtab, nfilc, "hebrew"), FC_HEBREW);
  EXPECT_EQ(kwfind(ttcstab, ntermc, "transparent"), 254);
  EXPECT_EQ(kwfind(ttcstab, ntermc, "ucs2"), -999);
  EXPECT_EQ(kwfind(ttcstab, ntermc, "utf8"), FC_UTF8);
  EXPECT_EQ(kwfind(tcskwtab, ntcs, "latin"), TC_1LATIN);
  EXPECT_EQ(kwfind(lngtab, nlng, "ukrainian"), 14);
  // Every value of a keyword table names a record of its table.
  for (int i = 0; i < nfilc; i++) EXPECT_LT(fcskwtab[i].kwvalue, nfilesets);
  for (int i = 0; i < ntcs; i++) EXPECT_LT(tcskwtab[i].kwvalue, nxfersets);
}

// Every keyword typed in full finds its own value: the order of a table
// (walked in order, an entry losing to a longer next one) must allow it.
TEST(CharsetTables, EveryKeywordReachable) {
  struct { const kwentry *t; int n; } tabs[] = {
    {tcskwtab, ntcs}, {fcskwtab, nfilc}, {ttcstab, ntermc}, {lngtab, nlng}};
  for (auto &tb : tabs)
    for (int i = 0; i < tb.n; i++) {
      int idx = -1;
      EXPECT_EQ(kwlookup(tb.t, tb.t[i].kwname, tb.n, &idx), tb.t[i].kwvalue) << tb.t[i].kwname;
      EXPECT_EQ(idx, i) << tb.t[i].kwname;
    }
  // The abbreviations the tables carry for Latin-1 and Hebrew.
  EXPECT_EQ(kwlookup(fcskwtab, "lat", nfilc, nullptr), FC_1LATIN);
  EXPECT_EQ(kwlookup(tcskwtab, "l", ntcs, nullptr), TC_1LATIN);
  EXPECT_EQ(kwlookup(fcskwtab, "heb", nfilc, nullptr), FC_HEBREW);
  EXPECT_EQ(kwlookup(fcskwtab, "ko", nfilc, nullptr), FC_KOI8);
  EXPECT_EQ(kwlookup(fcskwtab, "fr", nfilc, nullptr), -2);
}

TEST(CharsetTables, Languages) {
  // Each keyword's value is the id of exactly one record; Ukrainian is
  // Russian, and "english" and "none" both name the first record.
  for (int i = 0; i < nlng; i++) {
    int found = 0;
    for (int k = 0; k < NLANGS; k++) found += languages[k].id == lngtab[i].kwvalue;
    EXPECT_EQ(found, 1) << lngtab[i].kwname;
  }
  EXPECT_EQ(kwlookup(lngtab, "ukrainian", nlng, nullptr), 14);
  EXPECT_STREQ(languages[14].description, "Russian");
  EXPECT_EQ(languages[0].id, kwlookup(lngtab, "english", nlng, nullptr));
  EXPECT_EQ(languages[0].id, kwlookup(lngtab, "none", nlng, nullptr));
}

TEST(Setxlatype, Methods) {
  initcsets();
  struct { int tcs, fcs, method; } cases[] = {
    {TC_TRANSP, FC_UCS2, XLA_NONE},    {TC_JEUC, FC_JEUC, XLA_NONE},
    {TC_JEUC, FC_1LATIN, XLA_JAPAN},   {TC_USASCII, FC_SHJIS, XLA_JAPAN},
    {TC_1LATIN, FC_UTF8, XLA_UNICODE}, {TC_2LATIN, FC_2LATIN, XLA_NONE},
    {TC_2LATIN, FC_CP852, XLA_BYTE},   {TC_UCS2, FC_USASCII, XLA_UNICODE},
    {TC_UTF8, FC_UTF8, XLA_NONE},      // passed unchanged, beyond U+FFFF too
    {TC_UCS2, FC_UCS2, XLA_UNICODE},   {TC_UTF8, FC_UCS2, XLA_UNICODE},
  };
  for (auto &c : cases) {
    setxlatype(c.tcs, c.fcs);
    EXPECT_EQ(xlatype, c.method) << c.tcs << "/" << c.fcs;
  }
  setxlatype(TC_1LATIN, FC_UTF8);
  EXPECT_EQ(xfu, nullptr);
  EXPECT_EQ(xuf, nullptr);
  EXPECT_EQ(xtu, latin1_u);
  EXPECT_EQ(xut, u_latin1);
  setxlatype(TC_UTF8, FC_CP437);
  EXPECT_EQ(xfu, cp437_u);
  EXPECT_EQ(xuf, u_cp437);
  EXPECT_EQ(xtu, nullptr);
  setxlatype(TC_2LATIN, FC_CP852);
  EXPECT_EQ(rxfn, tr_latin2_cp852);
  EXPECT_EQ(sxfn, tr_cp852_latin2);
  EXPECT_EQ(xfu, nullptr);
  setxlatype(TC_USASCII, FC_ELOT);
  EXPECT_EQ(rxfn, tr_ascii_elot927);
  EXPECT_EQ(sxfn, tr_elot927_ascii);
  setxlatype(TC_1LATIN, FC_9LATIN);   // a copy cell
  EXPECT_EQ(xlatype, XLA_BYTE);
  EXPECT_EQ(sxfn, nullptr);
  // Out of range: the method stays, every hook is empty.
  setxlatype(TC_2LATIN, FC_CP852);
  for (int bad : {11, -1}) {
    setxlatype(bad, FC_USASCII);
    EXPECT_EQ(xlatype, XLA_BYTE);
    EXPECT_EQ(sxfn, nullptr);
    EXPECT_EQ(rxfn, nullptr);
  }
  setxlatype(TC_USASCII, 49);
  EXPECT_EQ(xlatype, XLA_BYTE);
}

TEST(Initxlate, Choices) {
  initxlate(FC_1LATIN, FC_1LATIN);
  EXPECT_EQ(xlatype, XLA_NONE);
  initxlate(FC_UCS2, FC_UCS2);   // still converted: byte order and mark
  EXPECT_EQ(xlatype, XLA_UNICODE);
  initxlate(FC_CP437, FC_KOI8R);  // two byte sets go through UCS-2 too
  EXPECT_EQ(xlatype, XLA_UNICODE);
  EXPECT_EQ(xfu, cp437_u);
  EXPECT_EQ(xuf, u_koi8r);
  sxfn = tr_strip8;
  initxlate(49, FC_USASCII);      // nothing changes but the Unicode hooks
  EXPECT_EQ(xlatype, XLA_UNICODE);
  EXPECT_EQ(xfu, nullptr);
  EXPECT_EQ(xuf, nullptr);
  EXPECT_EQ(sxfn, tr_strip8);
  initxlate(FC_USASCII, -1);
  EXPECT_EQ(xlatype, XLA_UNICODE);
  sxfn = nullptr;
}

// The Unicode function tables name a function exactly where the set has
// one: none for the Japanese sets and UCS-2 and UTF-8.
TEST(Initxlate, UnicodeTables) {
  for (int f = 0; f < nfilesets; f++) {
    bool none = filesets[f].alphabet == AL_JAPAN || f == FC_UCS2 || f == FC_UTF8;
    EXPECT_EQ(xfutab[f] == nullptr, none) << filesets[f].keyword;
    EXPECT_EQ(xuftab[f] == nullptr, none) << filesets[f].keyword;
  }
  // A transfer set and its twin file set share their functions.
  for (int t = 1; t < nxfersets; t++) {
    if (t == TC_JEUC) continue;
    EXPECT_EQ(xtutab[t], xfutab[xfer2file[t]]) << t;
    EXPECT_EQ(xuttab[t], xuftab[xfer2file[t]]) << t;
  }
}

TEST(Initcsets, Pairs) {
  initcsets();
  EXPECT_EQ(xlatype, XLA_NONE);
  EXPECT_EQ(autofcs[TC_UCS2], FC_UTF8);   // UCS-2 arriving is stored as UTF-8
  EXPECT_EQ(autofcs[TC_TRANSP], 254);
  EXPECT_EQ(autofcs[TC_1LATIN], FC_1LATIN);
  EXPECT_EQ(autotcs[FC_KOI8R], -1);       // koi8r leaves the transfer set alone
  EXPECT_EQ(autotcs[FC_HUASCII], TC_2LATIN);
  EXPECT_EQ(autotcs[FC_CP858], TC_9LATIN);
  EXPECT_EQ(autotcs[FC_MAZOVIA], TC_2LATIN);
  EXPECT_EQ(autotcs[FC_JDEC], TC_JEUC);
  EXPECT_GE(ucs2order, 0);
}
