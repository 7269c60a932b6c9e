// To-Unicode and from-Unicode functions of the byte sets.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "charset/charset.h"
#include "charset/data_ucs.h"

namespace {
struct Set {
  const char *name;
  xbxlfn to, from;
  int seven;      // a 7-bit set: 128 bytes, every one read by the function
  int nochar;     // what the member gives for a code with no place in the set
  std::set<int> oneway;   // bytes whose character comes back as another byte
};

#define SET(t, seven, nochar, ...) {#t, t##_u, u_##t, seven, nochar, {__VA_ARGS__}}
const Set sets[] = {
  SET(ascii, 1, -1), SET(british, 1, -1), SET(finnish, 1, -1), SET(french, 1, -1),
  SET(cafrench, 1, -1), SET(german, 1, -1), SET(italian, 1, -1), SET(danish, 1, -1),
  SET(portuguese, 1, -1), SET(spanish, 1, -1), SET(swedish, 1, -1), SET(swiss, 1, -1),
  SET(shortkoi, 1, -1), SET(hebrew7, 1, -1),
  // Dutch takes the florin at 0x7C and the acute accent at 0x7E, which its
  // record reads as the currency sign and the apostrophe.
  SET(dutch, 1, -1, 0x7C, 0x7E),
  SET(hungarian, 1, -1, 0x7E),              // read as the quotation mark
  SET(elot927, 1, -1, 0x79, 0x7A),          // two more spaces
  SET(latin1, 0, -1), SET(latin2, 0, -1), SET(cyrillic, 0, -1), SET(hebrew, 0, -1),
  SET(greek, 0, -1), SET(latin9, 0, -1), SET(next, 0, -1), SET(dgi, 0, -1),
  SET(hproman8, 0, -1), SET(quickdraw, 0, -1), SET(koi8, 0, -1), SET(koi8r, 0, -1),
  SET(koi8u, 0, -1),
  SET(decmcs, 0, -1, 0xFF),                 // y diaeresis refused
  SET(cp437, 0, 0x13), SET(cp850, 0, 0x13), SET(cp852, 0, 0x13), SET(cp858, 0, 0x13),
  SET(cp862, 0, 0x13), SET(cp866, 0, 0x13), SET(cp869, 0, 0x13), SET(cp856, 0, 0x13),
  SET(mazovia, 0, 0x13),
  SET(cp855, 0, 0x13, 0xF0, 0xFF),          // hyphen-minus and space
  SET(cp1250, 0, 0x3F, 0x82, 0x83, 0x88, 0x89, 0x8B, 0x9B, 0xAD),
  SET(cp1251, 0, 0x3F, 0x8B, 0x98, 0x9B),
};
#undef SET
}  // namespace

// Every character of a set comes back as its own byte, but for the bytes
// whose from-Unicode member deliberately answers otherwise; and no member
// gives a byte outside its set for any code at all.
TEST(UnicodeSets, RoundTripAndRange) {
  EXPECT_EQ(sizeof sets / sizeof *sets, 43u);
  for (const Set &s : sets) {
    for (int b = s.seven ? 0 : 0x80; b < (s.seven ? 128 : 256); b++) {
      int u = s.to(b);
      if (u == 0xFFFD) continue;
      if (s.oneway.count(b)) {
        EXPECT_NE(s.from(u), b) << s.name << " byte " << b;
      } else {
        EXPECT_EQ(s.from(u), b) << s.name << " byte " << b;
      }
    }
    for (int u = 0; u <= 0xFFFF; u++) {
      int b = s.from(u);
      ASSERT_GE(b, -1) << s.name << " U+" << std::hex << u;
      ASSERT_LT(b, s.seven ? 0x80 : 0x100) << s.name << " U+" << std::hex << u;
      // The Windows pages answer every code; the PC pages refuse only
      // what a fallback would have put at another character's place.
      if (s.nochar == 0x3F) {
        ASSERT_NE(b, -1) << s.name << " U+" << std::hex << u;
      }
    }
    // The code that no set has.
    EXPECT_EQ(s.from(0xFFFD), s.nochar) << s.name;
  }
}

TEST(UnicodeSets, ToUnicode) {
  struct Case {
    xbxlfn f;
    int in, want;
  } cases[] = {
    {latin1_u, 0xE9, 0x00E9}, {latin1_u, 0x41, 0x00C1},  // the byte read as position 0xC1
    {latin1_u, 0x85, 0x0085},   // C1 controls keep bit 7 in 96-position sets
    {dgi_u, 0x85, 0x0085},      {koi8_u, 0x90, 0x0090}, {hproman8_u, 0x9F, 0x009F},
    {ascii_u, 0x20, 0x20},      {ascii_u, 0x7F, 0x7F},
    {ascii_u, 0xE9, 'i'},       // a 7-bit set drops bit 7
    {cp437_u, 0x80, 0x00C7},    {cp437_u, 0x00, 0x00C7},
    {portuguese_u, 0x5B, 0x00C3}, {german_u, 0x7E, 0x00DF},
    {hebrew_u, 0xAF, 0x203E},   {hebrew_u, 0xFD, 0xFFFD}, {greek_u, 0xA4, 0xFFFD},
    {decmcs_u, 0xFD, 0x00FD},   {decmcs_u, 0xA4, 0xFFFD}, {decmcs_u, 0xA8, 0x00A4},
    {next_u, 0x80, 0x00A0},     {next_u, 0xFE, 0xFFFD},   {next_u, 0xF5, 0x0131},
    {hproman8_u, 0xA9, 0x00A6}, {hproman8_u, 0xFC, 0x2588}, {hproman8_u, 0xFF, 0xFFFD},
    {quickdraw_u, 0xDB, 0x00A4}, {cp855_u, 0xF0, 0x002D},  {cp1250_u, 0x88, 0x005E},
    {cp1251_u, 0x98, 0x007E},   {mazovia_u, 0x86, 0x0105}, {cp856_u, 0x80, 0x0410},
    {cp856_u, 0xD5, 0x2116},    {koi8_u, 0xC0, 0x044E},   {koi8_u, 0xFF, 0xFFFD},
    {shortkoi_u, 0x60, 0x042E}, {shortkoi_u, 0x5F, 0x5F}, {hebrew7_u, 0x7A, 0x05EA},
    {elot927_u, 0x61, 0x0391},  {elot927_u, 0x79, 0x20},  {dgi_u, 0xD7, 0x0276},
  };
  for (auto &c : cases) EXPECT_EQ(c.f(c.in), c.want) << std::hex << "byte 0x" << c.in;
}

// The members' particular answers. Rows marked "wrong character" are codes
// whose fallback byte the set reads as another character: refused.
TEST(UnicodeSets, FromUnicode) {
  struct Case {
    xbxlfn f;
    int u, want;
  } cases[] = {
    {u_punct, 0x2003, 0x20}, {u_punct, 0x2015, 0x2D}, {u_punct, 0x201B, 0x27}, {u_punct, 0x201E, 0x22},
    {u_punct, 0x2043, 0xB7}, {u_punct, 0x2039, 0x3C}, {u_punct, 0x2044, 0x2F}, {u_punct, 0x2025, -1},
    {u_ascii, 0x0041, 0x41}, {u_ascii, 0x00E9, -1}, {u_ascii, 0x2019, 0x27}, {u_ascii, 0xFFFD, -1},
    {u_ascii, 0x2022, -1},      // wrong character: 0xB7 is no ASCII byte
    {u_latin1, 0x00AF, 0xAF}, {u_latin1, 0x203E, 0xAF}, {u_latin1, 0x20AC, -1}, {u_latin1, 0x2014, 0x2D},
    {u_latin1, 0x2022, 0xB7},
    {u_latin2, 0x0141, 0xA3}, {u_latin2, 0x00E9, 0xE9}, {u_latin2, 0x0085, 0x85}, {u_latin2, 0x00C0, -1},
    {u_latin2, 0x2022, -1},     // wrong character: Latin-2 0xB7 is the caron
    {u_greek, 0x2018, 0xA1}, {u_greek, 0x02BD, 0xA1}, {u_greek, 0x2015, 0xAF}, {u_greek, 0x20AC, -1},
    {u_greek, 0x201C, 0x22}, {u_greek, 0x2022, 0xB7},
    {u_hebrew, 0x203E, 0xAF}, {u_hebrew, 0x00AF, -1}, {u_hebrew, 0x05D0, 0xE0}, {u_hebrew, 0x200E, -1},
    {u_latin9, 0x0160, 0xA6}, {u_latin9, 0x20AC, 0xA4}, {u_latin9, 0x00E9, 0xE9},
    {u_latin9, 0x00A6, -1}, {u_latin9, 0x00A4, -1},   // wrong character: S caron, euro
    {u_koi8, 0x0430, 0xC1}, {u_koi8, 0x042E, 0xE0}, {u_koi8, 0x042A, -1}, {u_koi8, 0x0085, 0x85},
    {u_koi8, 0x00E9, -1}, {u_koi8, 0x00C0, -1},       // wrong character: Cyrillic letters there
    {u_british, 0x00A3, 0x23}, {u_british, 0x00E9, -1}, {u_british, 0x2019, -1},
    {u_british, 0x0023, -1},    // wrong character: British 0x23 is the pound sign
    {u_german, 0x00C4, 0x5B}, {u_german, 0x0100, -1}, {u_german, 0x0041, 0x41},
    {u_german, 0x005B, -1},     // wrong character: German 0x5B is A diaeresis
    {u_dutch, 0x0192, 0x7C}, {u_dutch, 0x007C, 0x5D}, {u_dutch, 0x0100, -1}, {u_dutch, 0x0141, -1},
    {u_hungarian, 0x00E1, 0x60}, {u_hungarian, 0x00FA, -1}, {u_hungarian, 0x2033, 0x7E},
    {u_hungarian, 0x0022, 0x22}, {u_french, 0x00B5, 0x60}, {u_danish, 0x00AF, 0x7E},
    {u_portuguese, 0x00A7, 0x40}, {u_portuguese, 0x00B0, 0x7E},
    {u_hebrew7, 0x05EA, 0x7A}, {u_hebrew7, 0x0061, -1}, {u_hebrew7, 0x007B, 0x7B},
    {u_elot927, 0x0061, 0x41}, {u_elot927, 0x03B1, 0x61}, {u_elot927, 0x0391, 0x61},
    {u_elot927, 0x03AC, 0x61}, {u_elot927, 0x03C9, 0x78}, {u_elot927, 0x03C2, 0x72},
    {u_elot927, 0x03D5, 0x75}, {u_elot927, 0x0080, -1},
    {u_shortkoi, 0x0050, 0x50}, {u_shortkoi, 0x0070, -1}, {u_shortkoi, 0x042F, 0x71},
    {u_shortkoi, 0x044F, -1}, {u_shortkoi, 0x042A, -1}, {u_shortkoi, 0x0427, 0x7E},
    {u_cp437, 0x00E9, 0x82}, {u_cp437, 0x00C0, 0x41}, {u_cp437, 0x00D0, 0x13}, {u_cp437, 0x2500, 0xC4},
    {u_cp437, 0x263A, 0x01}, {u_cp437, 0x00B6, 0x14}, {u_cp437, 0x4E00, 0x13}, {u_cp437, 0x2571, 0xB3},
    {u_cp437, 0x2022, 0x13},    // wrong character: code page 437 0xB7 is box drawing
    {u_cp850, 0x00D0, 0xD1}, {u_cp850, 0x2592, 0xB1}, {u_cp850, 0x0142, 0x6C}, {u_cp850, 0x0141, 0x13},
    {u_cp850, 0x00B6, 0xF4}, {u_cp850, 0x25A6, 0xB1},
    {u_cp850, 0x03B1, -1},      // wrong character: code page 850 0xE0 is O acute
    {u_cp852, 0x00B6, 0x14},
    {u_cp852, 0x00A2, -1},      // wrong character: code page 852 0x9B is T caron
    {u_cp855, 0x00A0, 0x13}, {u_cp855, 0x00AD, 0x13},
    {u_cp856, 0x0430, 0xA0}, {u_cp856, 0x2116, 0xD5}, {u_cp856, 0x2591, 0xD0},
    {u_cp858, 0x20AC, 0xD5}, {u_cp866, 0x0401, 0xF0},
    {u_mazovia, 0x0105, 0x86}, {u_mazovia, 0x00E4, 0x84}, {u_mazovia, 0x00E9, 0x82},
    {u_mazovia, 0x00C5, -1},    // wrong character: Mazovia 0x8F is A ogonek
    {u_koi8r, 0x0410, 0xE1}, {u_koi8r, 0x2500, 0x80}, {u_koi8r, 0x2019, 0x27}, {u_koi8r, 0x0451, 0xA3},
    {u_koi8r, 0x0080, -1}, {u_koi8r, 0x00E9, -1},    // wrong character
    {u_koi8u, 0x0491, 0xAD},
    {u_decmcs, 0x0152, 0xD7}, {u_decmcs, 0x00FF, -1}, {u_decmcs, 0x00A4, 0xA8}, {u_decmcs, 0x00A8, -1},
    {u_decmcs, 0x00DD, 0xDD}, {u_decmcs, 0x0085, 0x85},
    {u_decmcs, 0x00D7, -1}, {u_decmcs, 0x203E, -1},  // wrong character: an OE ligature, a hole
    {u_next, 0x0085, -1}, {u_next, 0x00C0, 0x81}, {u_next, 0x2022, 0xB7}, {u_next, 0x2013, 0xB1},
    {u_next, 0x2010, 0x2D},
    {u_next, 0x2023, -1},       // wrong character: NeXT 0xB7 is the bullet itself
    {u_hproman8, 0x00C0, 0xA1}, {u_hproman8, 0x00E9, 0xC5}, {u_hproman8, 0x2588, 0xFC},
    {u_hproman8, 0x2014, 0x2D}, {u_hproman8, 0x0085, 0x85},
    {u_hproman8, 0x2022, -1},   // wrong character: n tilde
    {u_dgi, 0x00D1, 0xD0}, {u_dgi, 0x00D2, 0xD2}, {u_dgi, 0x00D7, -1}, {u_dgi, 0x00F7, -1},
    {u_dgi, 0x2022, -1},        // wrong character: less-or-equal
    {u_quickdraw, 0x20AC, -1}, {u_quickdraw, 0x00A4, 0xDB}, {u_quickdraw, 0x03A9, 0xBD},
    {u_quickdraw, 0x2018, 0xD4}, {u_quickdraw, 0x2022, 0xA5}, {u_quickdraw, 0x0085, -1},
    {u_quickdraw, 0x2023, -1},  // wrong character: n-ary summation
    {u_cp1250, 0x010D, 0xE8}, {u_cp1250, 0x00E8, 0x3F}, {u_cp1250, 0x017E, 0x9E}, {u_cp1250, 0x0160, 0x8A},
    {u_cp1250, 0x2039, 0x3F}, {u_cp1250, 0x2013, 0x96}, {u_cp1250, 0x2012, 0x96}, {u_cp1250, 0x2011, 0x2D},
    {u_cp1250, 0x2030, 0x89}, {u_cp1250, 0x0085, 0x3F}, {u_cp1250, 0x2018, 0x91}, {u_cp1250, 0x201F, 0x3F},
    {u_cp1251, 0x0416, 0xC6}, {u_cp1251, 0x2013, 0x3F}, {u_cp1251, 0x2012, 0x96}, {u_cp1251, 0x2030, 0x3F},
    {u_cp1251, 0x2031, 0x89},
  };
  for (auto &c : cases) EXPECT_EQ(c.f(c.u), c.want) << std::hex << "U+" << c.u;
}

// The PC fallback: the glyphs of the control bytes, box drawing and
// look-alikes at code page 437 places, 0x13 for everything else.
TEST(UnicodeSets, PcCommon) {
  struct Case {
    int u, want;
  } cases[] = {
    {0x0041, 0x41}, {0x263A, 0x01}, {0x203C, 0x13}, {0x240A, 0x19}, {0x27A1, 0x1A}, {0x2074, 0x34},
    {0x2089, 0x39}, {0x00B9, 0x31}, {0x0130, 0x49}, {0x0167, 0x74}, {0xE401, 0xA8}, {0xE325, 0xDB},
    {0xE20F, 0xD9}, {0x25A0, 0xFE}, {0x2020, 0x13}, {0x2014, 0x2D}, {0x2122, 0x13}, {0x2022, 0x13},
    {0x4E00, 0x13}, {0xFFFF, 0x13},
  };
  for (auto &c : cases) EXPECT_EQ(u_pc_common(c.u), c.want) << std::hex << "U+" << c.u;
}

TEST(UnicodeSets, Records) {
  EXPECT_STREQ(ucs_latin1.keyword, "latin1");
  EXPECT_EQ(ucs_latin1.isoreg, 100);
  EXPECT_STREQ(ucs_latin1.final, "A");
  EXPECT_EQ(ucs_latin1.flags, UCS_GRAPHIC | UCS_ISO);
  EXPECT_EQ(ucs_ascii.size, 94);
  EXPECT_EQ(ucs_ascii.first, 33);
  EXPECT_EQ(ucs_cp437.size, 128);
  EXPECT_EQ(ucs_cp437.flags, UCS_PC);
  EXPECT_EQ(ucs_decmcs.flags, UCS_GRAPHIC | UCS_DEC);
  EXPECT_EQ(ucs_cyrillic.alphabet, AL_CYRIL);
  EXPECT_EQ(ucs_next.final, nullptr);
}
