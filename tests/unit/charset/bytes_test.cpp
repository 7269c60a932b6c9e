// Byte translations: the edge cases of the members, the language rules
// with the letter put back, and the one-to-one pairs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "charset/charset.h"

namespace {

std::vector<int> pending;

// Runs f over the bytes of in the way a reader does: a character put back
// is read next and translated in its turn.
std::string run(xbxlfn f, const std::string &in) {
  pending.clear();
  xlputback = [](int c) { pending.push_back(c); };
  std::string out;
  for (unsigned char ch : in) {
    int c = ch;
    for (;;) {
      out += (char)f(c);
      if (pending.empty()) break;
      c = pending.back();
      pending.pop_back();
    }
  }
  xlputback = nullptr;
  return out;
}

// Makes the language with this id the one in force.
void setlang(int id) {
  for (int i = 0; i < NLANGS; i++)
    if (languages[i].id == id) language = i;
}

struct LangGuard {
  int saved = language;
  ~LangGuard() { language = saved; }
};

enum { NONE = 0, DUTCH = 1, FINNISH = 2, FRENCH = 3, GERMAN = 4, SWEDISH = 10, DANISH = 12,
       ICELANDIC = 13, RUSSIAN = 14 };

}  // namespace

TEST(ByteXlate, LanguageRules) {
  LangGuard g;
  struct Case {
    int lang;
    xbxlfn f;
    std::string in, want;
  } cases[] = {
    {GERMAN, tr_latin1_ascii_s, "\xc4rger \xdf", "Aerger ss"},
    {NONE, tr_latin1_ascii_s, "\xc4rger \xdf", "Arger s"},
    {GERMAN, tr_latin1_ascii_r, "\xc4\xd6\xdc\xe4\xf6\xfc\xdf", "AeOeUeaeoeuess"},
    {DANISH, tr_latin1_ascii_s, "\xc6\xe6\xc5\xe5\xd8\xf8", "AeaeAaaaOeoe"},
    {DANISH, tr_latin1_ascii_r, "\xc6\xe6\xc5", "AaAa"},          // AE only on sending
    {SWEDISH, tr_latin1_ascii_r, "\xc4\xd6\xdc", "AeOeUe"},
    {ICELANDIC, tr_latin1_ascii_s, "\xde\xfe\xc6\xd6", "ThthAeOe"},
    {ICELANDIC, tr_latin1_ascii_r, "\xde\xfe\xc6\xd6", "TtAO"},     // no rule receiving
    {DUTCH, tr_latin1_ascii_s, "\xff", "ij"},
    {DUTCH, tr_latin1_ascii_r, "\xff", "ij"},
    {GERMAN, tr_latin9_ascii_s, "\xc4\xa6\xa4", "AeS?"},
    {GERMAN, tr_cp850_ascii, "\x8e\xe1", "Aess"},                 // CP850 A diaeresis, sharp s
    {GERMAN, tr_cp437_ascii, "\x8e\x82", "Aee"},
    {GERMAN, tr_maclatin_ascii, "\x80", "Ae"},
    {GERMAN, tr_latin1_hebrew, "\xc4\xaa\xd7", "Aea\xaa"},
    {GERMAN, tr_latin1_hebrew7, "\xe4", "AE"},                    // then folded to capitals
    {GERMAN, tr_latin1_shortkoi, "\xfc", "UE"},
    // The French rule: OE written as two letters in the sets that have it.
    {FRENCH, tr_next_ascii, "\xea\xfa", "OEoe"},
    {NONE, tr_next_ascii, "\xea\xfa", "??"},
    {FRENCH, tr_decmcs_latin1, "\xd7\xf7", "OEoe"},
    {NONE, tr_decmcs_latin1, "\xd7\xf7", "\xd7\xf7"},
    {NONE, tr_decmcs_ascii, "\xd7\xf7\xa8\xfd", "x/\"y"},
    {FRENCH, tr_dgi_ascii, "\xd7\xf7", "OEoe"},
    {NONE, tr_dgi_ascii, "\xd7\xf7", "Oo"},
    {NONE, tr_dgi_latin1, "\xd7\xf7", "\xd7\xf7"},
    {FRENCH, tr_maclatin_latin1, "\xce", "OE"},
    {NONE, tr_maclatin_latin1, "\xce\xcf", "\x88\x89"},
    {NONE, tr_maclatin_ascii, "\xce", "?"},
    // National 7-bit sets toward ASCII, whatever the language.
    {NONE, tr_finnish_ascii, "\x7d\x7e", "aaue"},
    {NONE, tr_german_ascii, "\x5b\x40\xe9", "Ae@\xe9"},
    {NONE, tr_norwegian_ascii, "\x5b\x5c\x5d", "AEOAa"},
    {NONE, tr_dutch_ascii, "\x5b\x7e", "ij'"},
    // The Russian rule: ASCII carries Short KOI.
    {RUSSIAN, tr_cyrillic_ascii, "\xbf\xe0\xd8\xd2\xd5\xe2", "priwet"},
    {NONE, tr_cyrillic_ascii, "\xbf\xe0", "??"},
    {RUSSIAN, tr_ascii_koi8, "abc", "\xe1\xe2\xe3"},
    {NONE, tr_ascii_koi8, "abc\xe1", "abca"},                       // bit 7 removed
    {RUSSIAN, tr_ascii_cyrillic, "priwet", "\xbf\xc0\xb8\xb2\xb5\xc2"},
    {RUSSIAN, tr_koi8_ascii, "\xf0\xd2", "pr"},
    {RUSSIAN, tr_cp866_ascii, "\x8f\xe0", "pr"},
    {RUSSIAN, tr_cyrillic_ascii, "\xea\xa1\xa5\xa8\xac\xae\xa0" "ab", "'esjku AB"},
  };
  for (auto &c : cases) {
    setlang(c.lang);
    EXPECT_EQ(run(c.f, c.in), c.want) << "language " << c.lang << " input '" << c.in << "'";
  }
}

// Members with a particular result for a byte.
TEST(ByteXlate, Members) {
  struct Case {
    xbxlfn f;
    int in, want;
  } cases[] = {
    {tr_strip8, 0xE9, '?'},        {tr_strip8, 0x41, 0x41},
    {tr_g1_qmark, 0x85, 0x85},     {tr_g1_qmark, 0xA0, '?'},
    {tr_cyrillic_koi8r, 0xB0, 0xE1}, {tr_cyrillic_koi8r, 0xA5, '?'},
    {tr_cyrillic_koi8r, 0xA1, 0xB3}, {tr_koi8r_cyrillic, 0xA3, 0xF1},
    {tr_cyrillic_koi8u, 0xA4, 0xB4}, {tr_koi8u_cyrillic, 0xBD, 0xA3},
    {tr_latin2_latin1, 0xCE, 'I'}, {tr_latin2_latin1, 0xEE, 'i'}, {tr_latin2_latin1, 0xA3, 'L'},
    {tr_latin1_latin2, 0xA1, 'A'}, {tr_latin1_latin2, 0xAB, '<'}, {tr_latin1_latin2, 0xAC, '>'},
    {tr_latin2_ascii, 0xFF, '.'},  {tr_latin2_ascii, 0xA4, '?'},  {tr_latin2_ascii, 0xD0, 'D'},
    {tr_cp437_ascii, 0x82, 'e'},
    {tr_ascii_shortkoi, 0x0A, 0x0A}, {tr_ascii_shortkoi, 'h', 'H'}, {tr_ascii_shortkoi, 0xE8, 'H'},
    {tr_shortkoi_ascii, 0x60, '?'},
    // The inverse of the hard sign, not DEL.
    {tr_koi8_cyrillic, 0xFF, 0xCA}, {tr_cyrillic_koi8, 0xCA, 0xFF}, {tr_koi8_cyrillic, 0xB0, '?'},
    // CP866 leaves the controls alone.
    {tr_cyrillic_cp866, 0x14, 0x14}, {tr_cyrillic_cp866, 0x15, 0x15},
    {tr_cp866_cyrillic, 0xF0, 0xA1}, {tr_cp866_cyrillic, 0xFC, 0xF0}, {tr_cp866_cyrillic, 0xC4, '?'},
    {tr_latin1_british, 0xA3, 0x23}, {tr_latin1_british, 0x23, 0x23}, {tr_latin1_british, 0x85, '?'},
    {tr_british_latin1, 0x23, 0xA3},
    {tr_latin1_german, 0x5B, '?'}, {tr_latin1_german, 0xC4, 0x5B}, {tr_latin1_german, 0x85, 0x85},
    {tr_latin1_german, 0xB0, '?'}, {tr_latin1_german, 0xC0, 'A'},
    {tr_latin1_french, 0xA8, 0x22},
    {tr_latin1_dutch, 0x7C, '?'}, {tr_latin1_dutch, 0xA6, '?'}, {tr_latin1_dutch, 0x7E, 0x27},
    {tr_latin1_dutch, 0xA7, 0x5D}, {tr_latin1_dutch, 0xB0, 0x5B}, {tr_latin1_dutch, 0xB4, 0x7E},
    {tr_latin1_spanish, 0x7B, 0x60}, {tr_latin1_spanish, 0x80, 0x7E},
    {tr_latin1_swiss, 0x60, 0x60}, {tr_latin1_hungarian, 0x40, 0x40},
    {tr_hungarian_latin2, 0x7E, 0xBD}, {tr_german_latin2, 0x7E, 0xDF},
    {tr_latin1_decmcs, 0xFF, 0xFD}, {tr_latin1_decmcs, 0xFD, '?'}, {tr_latin1_decmcs, 0xA0, ' '},
    {tr_latin1_decmcs, 0xA4, 0xA8},
    {tr_latin9_decmcs, 0xBC, 0xD7}, {tr_latin9_decmcs, 0xD7, 0xBC}, {tr_latin9_decmcs, 0xA4, 0xA8},
    {tr_decmcs_latin9, 0xD7, 0xBC}, {tr_decmcs_latin9, 0xA8, 0xA4},
    {tr_next_latin1, 0xCA, 0xB0},  {tr_next_latin1, 0xC1, 0x60},  {tr_next_ascii, 0xCA, 'o'},
    {tr_latin1_next, 0xB0, 0xCA},  {tr_latin1_next, 0xB7, 0xB7},  {tr_latin1_next, 0xAD, '?'},
    {tr_latin2_next, 0xA3, 0xE8},  {tr_next_latin2, 0xE8, 0xA3},  {tr_latin2_next, 0xD0, 0x90},
    {tr_latin9_next, 0xBC, 0xEA},  {tr_next_latin9, 0xFA, 0xBD},  {tr_next_latin9, 0xD2, '?'},
    {tr_hproman8_ascii, 0xA9, '|'}, {tr_hproman8_ascii, 0xAA, 'C'}, {tr_hproman8_ascii, 0xAF, 'L'},
    {tr_hproman8_ascii, 0xEE, ','}, {tr_hproman8_ascii, 0xFF, '/'}, {tr_hproman8_ascii, 0xEB, 'S'},
    {tr_latin2_hproman8, 0xA9, 0xEB}, {tr_hproman8_latin2, 0xEC, 0xB9},
    {tr_cp858_latin1, 0xD5, 0xA4}, {tr_cp858_latin1, 0xCF, 0x9E}, {tr_cp858_ascii, 0xD5, '?'},
    {tr_cp1250_latin9, 0x80, 0xA4}, {tr_latin9_cp1250, 0xA4, 0x80},
    {tr_latin2_latin9, 0xA9, 0xA6}, {tr_latin9_latin2, 0xA6, 0xA9}, {tr_latin9_latin2, 0xBC, 'O'},
    {tr_latin2_cp852, 0xAD, 0xAA}, {tr_latin2_cp1250, 0x8A, 0x8B},
    {tr_latin2_cp850, 0xC1, 0xB5}, {tr_latin2_cp858, 0xC1, 0xB5},   // through Latin-1
    {tr_hebrew_latin1, 0xAA, 0xD7}, {tr_hebrew_latin1, 0xE0, '?'}, {tr_latin1_hebrew, 0xBA, 'o'},
    {tr_hebrew_hebrew7, 0xE0, 0x60}, {tr_hebrew_hebrew7, 0x61, 0x41}, {tr_hebrew7_hebrew, 0x7A, 0xFA},
    {tr_ascii_hebrew7, 0x60, '?'},
    {tr_latin1_greek, 0xB5, 0xEC}, {tr_greek_latin1, 0xEC, 0xB5}, {tr_latin1_greek, 0xC0, '?'},
    {tr_greek_latin1, 0xB5, '?'},  // no Latin-1 byte for dialytika tonos
    {tr_greek_elot927, 0xE1, 0x61}, {tr_greek_elot927, 0xDC, 0x61}, {tr_greek_elot927, 0x61, 0x41},
    {tr_greek_elot927, 0xF2, 0x72}, {tr_greek_elot927, 0x85, '?'},
    {tr_elot927_greek, 0x61, 0xC1}, {tr_elot927_greek, 0x78, 0xD9}, {tr_elot927_ascii, 0x61, '?'},
    // The cells the matrices leave to us reduce to ASCII first.
    {tr_hebrew_shortkoi, 0xE0, '?'}, {tr_hebrew_shortkoi, 'a', 'A'}, {tr_greek_hebrew7, 'a', 'A'},
    {tr_hebrew_elot927, 'z', 'Z'},
  };
  for (auto &c : cases) EXPECT_EQ(c.f(c.in), c.want) << std::hex << "input 0x" << c.in;
}

// Between two 8-bit sets of one script the tables are each other's
// inverses, so that every byte survives the round trip.
TEST(ByteXlate, PairsRestoreEveryByte) {
  struct Pair {
    xbxlfn there, back;
  } pairs[] = {
    {tr_latin1_cp437, tr_cp437_latin1},   {tr_latin1_cp850, tr_cp850_latin1},
    {tr_latin1_maclatin, tr_maclatin_latin1}, {tr_latin1_dgi, tr_dgi_latin1},
    {tr_latin1_hproman8, tr_hproman8_latin1}, {tr_latin2_cp852, tr_cp852_latin2},
    {tr_latin2_cp1250, tr_cp1250_latin2}, {tr_cyrillic_cp855, tr_cp855_cyrillic},
    {tr_cyrillic_cp1251, tr_cp1251_cyrillic}, {tr_cyrillic_bulgaria, tr_bulgaria_cyrillic},
    {tr_hebrew_cp862, tr_cp862_hebrew},   {tr_greek_cp869, tr_cp869_greek},
    {tr_latin9_cp858, tr_cp858_latin9},
  };
  LangGuard g;
  language = 0;   // (the French rule writes OE as two letters)
  for (auto &p : pairs)
    for (int b = 0; b < 256; b++) {
      EXPECT_EQ(p.back(p.there(b)), b) << std::hex << "byte 0x" << b;
      EXPECT_EQ(p.there(p.back(b)), b) << std::hex << "byte 0x" << b;
    }
  // The pairings the tables are known by.
  const int latin1_cp850[][2] = {{0x80, 0xBA}, {0x81, 0xCD}, {0x82, 0xC9}, {0x83, 0xBB}, {0x84, 0xC8},
                                 {0x85, 0xBC}, {0x90, 0xB3}, {0x91, 0xC4}, {0x9F, 0x9F}};
  for (auto &r : latin1_cp850) {
    EXPECT_EQ(tr_latin1_cp850(r[0]), r[1]);
    EXPECT_EQ(tr_latin1_cp437(r[0]), r[1]);
  }
  EXPECT_EQ(tr_latin2_cp852(0x80), 0xAE);
  EXPECT_EQ(tr_latin2_cp852(0x82), 0xB0);
  EXPECT_EQ(tr_greek_cp869(0x80), 0x87);
  EXPECT_EQ(tr_greek_cp869(0xA4), 0x80);
  EXPECT_EQ(tr_greek_cp869(0xFF), 0x85);
  for (int b = 0x80; b <= 0x89; b++) EXPECT_EQ(tr_latin2_cp1250(b), b);
  EXPECT_EQ(tr_cp862_latin1(tr_hebrew_cp862(0x80)), 0x80);   // a CP862 letter as a C1 byte
}

// Toward a 7-bit set nothing keeps bit 7, and ASCII stays ASCII where the
// set has it: every output byte of the reductions to ASCII is below 0x80.
TEST(ByteXlate, ReductionsToSevenBits) {
  xbxlfn toascii[] = {tr_latin1_ascii_s, tr_latin1_ascii_r, tr_latin9_ascii_s, tr_latin2_ascii,
                      tr_cp437_ascii, tr_cp850_ascii, tr_cp852_ascii, tr_cp858_ascii, tr_cp1250_ascii,
                      tr_mazovia_ascii, tr_maclatin_ascii, tr_dgi_ascii, tr_hproman8_ascii,
                      tr_decmcs_ascii, tr_next_ascii, tr_cyrillic_ascii, tr_cp866_ascii,
                      tr_cp855_ascii, tr_cp1251_ascii, tr_koi8_ascii, tr_hebrew_ascii, tr_cp862_ascii,
                      tr_greek_ascii, tr_cp869_ascii, tr_ascii_shortkoi, tr_latin1_shortkoi,
                      tr_latin1_hebrew7, tr_latin1_elot927, tr_greek_elot927};
  LangGuard g;
  for (int lang : {NONE, GERMAN, DANISH, RUSSIAN, FRENCH}) {
    setlang(lang);
    for (xbxlfn f : toascii)
      for (int b = 0; b < 256; b++) {
        std::string out = run(f, std::string(1, (char)b));
        for (unsigned char o : out) EXPECT_LT(o, 0x80) << std::hex << "byte 0x" << b;
      }
  }
}
