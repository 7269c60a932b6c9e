// The Japanese codings: EUC and Shift-JIS arithmetic, Shift-JIS and UCS-2,
// the Kanji reader and writer, and whole characters for the Unicode path.
#include <gtest/gtest.h>
#include <string>
#include "charset/charset.h"
#include "sys/filechan.h"

namespace {

// The byte callbacks are plain functions with no context argument, so test text travels through
// globals: writers append to sink, and readers take from src at srcpos. Each helper reloads those
// globals and resets the coder first, because the coders keep a pending byte and a shift state
// between calls. The tests then compare whole results with literal tables, from code arithmetic up
// to complete UCS-2 text.
std::string sink;
int sinkput(char c) {
  sink += c;
  return 0;
}
// Stands for a refused write; the negative result must come back out through the writer.
int failput(char) { return -1; }

// Writes EUC bytes into set fcs through the Kanji writer, with the end
// when end is set.
std::string writeeuc(int fcs, const std::string &euc, bool end = false) {
  sink.clear();
  kj_outreset();
  for (unsigned char c : euc) EXPECT_EQ(kj_euc_outset(c, fcs, sinkput), 0);
  // Without the end call an open shift or half a pair stays unwritten: in FC_JIS7 the bytes B0 A1
  // give ESC $ B 0 !, and only the end adds ESC ( J.
  if (end) {
    EXPECT_EQ(kj_outendset(fcs, sinkput), 0);
  }
  return sink;
}

std::string src;
size_t srcpos;
// The cast keeps bytes such as 0xB0 positive; where char is signed they would otherwise look like
// the end of input.
int srcget(void) { return srcpos < src.size() ? (unsigned char)src[srcpos++] : -1; }

// Reads a file in set fcs through the Kanji reader to its end.
std::string readeuc(int fcs, const std::string &file) {
  src = file;
  srcpos = 0;
  kj_inreset();
  std::string out;
  for (int c; (c = kj_getcset(fcs, srcget)) >= 0;) out += (char)c;
  return out;
}

std::u16string readucs(int fcs, const std::string &file) {
  src = file;
  srcpos = 0;
  // The UCS-2 reader has its own reset; it returns one whole character a call, where kj_getcset
  // returns one EUC byte.
  kj_ucs2_inreset();
  std::u16string out;
  for (int u; (u = kj_ucs2_in(fcs, srcget)) >= 0;) out += (char16_t)u;
  return out;
}

std::string writeucs(int fcs, const std::u16string &text) {
  sink.clear();
  kj_outreset();
  for (char16_t u : text) EXPECT_EQ(kj_ucs2_out(u, fcs, sinkput), 0);
  EXPECT_EQ(kj_outendset(fcs, sinkput), 0);
  return sink;
}

}  // namespace

TEST(KanjiCodes, EucAndShiftJisArithmetic) {
  // Two EUC rows share one Shift-JIS lead byte. Row 0x30 of 0xB0A1 gives lead 0x81 + (0x30 - 0x21)
  // / 2 = 0x88 and, being even, trail 0x21 + 0x7E = 0x9F. Leads that would pass 0x9F continue at
  // 0xE0, hence 0xDFA1 to 0xE040.
  struct { int euc, sj; } pairs[] = {
    {0xA1A1, 0x8140}, {0xB0A1, 0x889F}, {0xB1A1, 0x8940}, {0xA4A2, 0x82A0},
    {0xDEFE, 0x9FFC}, {0xDFA1, 0xE040}, {0xF4A6, 0xEAA4}, {0xFEFE, 0xEFFC},
  };
  for (auto &p : pairs) {
    EXPECT_EQ(eu_to_sj(p.euc), p.sj) << std::hex << p.euc;
    EXPECT_EQ(eu_to_sj(p.euc & 0x7F7F), p.sj) << std::hex << p.euc;   // bit 7 ignored
    EXPECT_EQ(sj_to_eu(p.sj), p.euc) << std::hex << p.sj;
  }
  // A single-byte katakana gains the EUC prefix 0x8E, while ASCII passes unchanged.
  EXPECT_EQ(sj_to_eu(0x00A1), 0x8EA1);
  EXPECT_EQ(sj_to_eu(0x0041), 0x0041);
  // Leads outside the JIS rows and trails below 0x40, at 0x7F or above 0xFC all give 0xFFFF.
  for (int bad : {0xFD40, 0xF040, 0xFC40, 0xA040, 0x8830, 0x887F, 0x88FD})
    EXPECT_EQ(sj_to_eu(bad), 0xFFFF) << std::hex << bad;
}

TEST(ShiftJis, ToAndFromUcs2) {
  // Leads 0xF0 to 0xF9 map by arithmetic onto U+E000 to U+E757, 188 trails to a lead. Trail 0x7F
  // is skipped, so 0xF07E and 0xF080 are neighbours, and 0xF140 is 0xE000 + 188 = 0xE0BC.
  struct { int sj, u; } to[] = {
    {0x41, 0x41}, {0x5C, 0xA5}, {0x7E, 0x203E}, {0x85, 0x85}, {0xB1, 0xFF71},
    {0xA1, 0xFF61}, {0xDF, 0xFF9F}, {0x8140, 0x3000}, {0x889F, 0x4E9C}, {0x815F, 0x5C},
    {0x8150, 0xFFE3}, {0x818F, 0xFFE5}, {0xA0, 0xFFFD}, {0xE0, 0xFFFD}, {0x8740, 0xFFFD},
    {0x817F, 0xFFFD}, {0xF040, 0xE000}, {0xF07E, 0xE03E}, {0xF080, 0xE03F},
    {0xF0FC, 0xE0BB}, {0xF140, 0xE0BC}, {0xF9FC, 0xE757}, {0xFA40, 0xFFFD}, {0xEAA5, 0xFFFD},
  };
  for (auto &c : to) EXPECT_EQ(sjis_to_ucs2(c.sj), c.u) << std::hex << c.sj;
  // Byte 0x5C is the yen sign here, so the backslash needs the pair 0x815F; the tilde has no code,
  // since 0x7E is the overline.
  struct { int u, sj; } from[] = {
    {0x41, 0x41}, {0x5C, 0x815F}, {0x7E, 0xFFFD}, {0xA5, 0x5C}, {0x203E, 0x7E},
    {0xA2, 0x8191}, {0xA3, 0x8192}, {0xA7, 0x8198}, {0xA8, 0x814E}, {0xAC, 0x81CA},
    {0xB0, 0x818B}, {0xB1, 0x817D}, {0xB4, 0x814C}, {0xB6, 0x81F7}, {0xD7, 0x817E},
    {0xF7, 0x8180}, {0x3A9, 0x83B6}, {0x3C9, 0x83D6}, {0x4E00, 0x88EA}, {0xFF71, 0xB1},
    {0xFFE3, 0x8150}, {0xFFE5, 0x818F}, {0xE03F, 0xF080}, {0xE757, 0xF9FC}, {0xE758, 0xFFFD},
    {0xA0, 0xFFFD}, {0xE9, 0xFFFD}, {0xFF3C, 0xFFFD}, {0x20AC, 0xFFFD},
  };
  for (auto &c : from) EXPECT_EQ(ucs2_to_sjis(c.u), c.sj) << std::hex << c.u;
}

TEST(ShiftJis, TheTablesAreEachOthersInverse) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFC; lead++) {
    // Bytes 0xA0 to 0xDF do not start a pair.
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int t = 0x40; t <= 0xFC; t++) {
      int s = (lead << 8) | t, u = sjis_to_ucs2(s);
      if (u == 0xFFFD) continue;
      // The user-defined area from lead 0xF0 is checked for round trip but left out of the count.
      if (lead < 0xF0) mapped++;
      ASSERT_EQ(ucs2_to_sjis(u), s) << std::hex << s;
    }
  }
  EXPECT_EQ(mapped, 6879);   // JIS X 0208 as glibc has it
  // The opposite sweep also covers single-byte codes, which the loop over pairs does not reach.
  for (int u = 0; u <= 0xFFFF; u++) {
    int s = ucs2_to_sjis(u);
    if (s != 0xFFFD) {
      ASSERT_EQ(sjis_to_ucs2(s), u) << std::hex << u;
    }
  }
}

TEST(KanjiWriter, EachFileCoding) {
  struct Case {
    int fcs;
    // Literals are split after a hex escape when a hex digit follows, because "\xA1A" would be
    // read as one longer escape.
    std::string euc, file;
    bool end;
  } cases[] = {
    {FC_JIS7, "\xB0\xA1", "\x1B$B0!", false},
    {FC_JIS7, "\xB0\xA1" "A", "\x1B$B0!\x1B(JA", false},
    {FC_JIS7, "\xB0\xA1\xB0\xA2\n", "\x1B$B0!0\"\x1B(J\n", false},
    {FC_JIS7, "\xB0\xA1\x8E\xB1", "\x1B$B0!\x1B(J\x0E" "1", false},
    {FC_JIS7, "\x8E\xB1\x8E\xB2\xB0\xA1", "\x0E" "12\x0F\x1B$B0!", false},
    {FC_JIS7, "\x8E\xB1" "A\n", "\x0E" "1\x0F" "A\n", false},
    {FC_JIS7, "\xB0\xA1", "\x1B$B0!\x1B(J", true},       // ends in Roman
    {FC_JIS7, "\x8E\xB1", "\x0E" "1\x0F", true},
    {FC_JIS7, "A", "A", true},
    {FC_SHJIS, "\xB0\xA1\x8E\xB1" "A", "\x88\x9F\xB1" "A", true},
    {FC_JEUC, "\xB0\xA1\x8E\xB1" "A", "\xB0\xA1\x8E\xB1" "A", true},
    {FC_JDEC, "\xB0\xA1\x8E\xB1" "A", "\xB0\xA1\x8E\xB1" "A", true},
    // A pair broken by a byte that cannot finish it: "?" and the byte.
    {FC_SHJIS, "\xB0\n", "?\n", false},
    {FC_JIS7, "\xB0\xA1\x8E" "A", "\x1B$B0!\x1B(J?A", false},
    {FC_JEUC, "\xB0", "?", true},
  };
  for (auto &c : cases) EXPECT_EQ(writeeuc(c.fcs, c.euc, c.end), c.file) << c.fcs << " " << c.euc;
  // A failed write is reported and the shift state stays.
  kj_outreset();
  EXPECT_EQ(kj_euc_outset(0xB0, FC_JIS7, failput), 0);   // pending, nothing written
  // The second byte completes the pair and forces the first real write, the escape sequence, which
  // fails.
  EXPECT_EQ(kj_euc_outset(0xA1, FC_JIS7, failput), -1);
  sink.clear();
  // A bare "A" shows that the writer still believes it is in Roman, since no ESC ( J precedes it,
  // and that the failed pair is no longer pending, since no "?" does.
  EXPECT_EQ(kj_euc_outset('A', FC_JIS7, sinkput), 0);
  EXPECT_EQ(sink, "A");
}

TEST(KanjiReader, EachFileCoding) {
  struct Case {
    int fcs;
    // In FC_JIS7 an unknown escape passes through, but a doubled ESC vanishes. In FC_SHJIS an
    // unmappable pair gives one "?", while bytes that cannot lead give one each.
    std::string file, euc;
  } cases[] = {
    {FC_JIS7, "\x1B$B0!\x1B(BA", "\xB0\xA1" "A"},
    {FC_JIS7, "\x1B$@0!\x1B(J" "A", "\xB0\xA1" "A"},
    {FC_JIS7, "\x0E" "1\x0F" "A", "\x8E\xB1" "A"},
    {FC_JIS7, "\x1B(IA\n", "\x1B(IA\n"},                    // passed on as read
    {FC_JIS7, "\x1B$A\x1B" "x\x1B\x1B" "a", "\x1B$A\x1Bxa"},
    {FC_JIS7, "\x1B$B0!\n0!", "\xB0\xA1\n\xB0\xA1"},         // the shift holds
    {FC_JIS7, "\x1B$B0\n", "?\n"},                           // half a character
    {FC_JIS7, "\x1B$B0", ""},                                // lost at the end
    {FC_SHJIS, "\x88\x9F\xB1" "A\x5C", "\xB0\xA1\x8E\xB1" "A\x5C"},
    {FC_SHJIS, "\xF0\x40" "a", "?a"},
    {FC_SHJIS, "\x88\n", "?\n"},
    {FC_SHJIS, "\xFD\xFE", "??"},
    {FC_JEUC, "\xB0\xA1\x8E\xB1\x1B", "\xB0\xA1\x8E\xB1\x1B"},
    {FC_JDEC, "\xB0\xA1", "\xB0\xA1"},
  };
  for (auto &c : cases) EXPECT_EQ(readeuc(c.fcs, c.file), c.euc) << c.fcs << " " << c.file;
}

TEST(KanjiReader, Jis7FromTheFileInputBuffer) {
  static char file[] = "\x0E" "1\x0F\x1B$B0!";
  // The file input buffer is global, so its pointer and count are put back at the end. The checks
  // between are EXPECT, not ASSERT, so a failure still reaches the restore.
  char *svptr = finptr;
  int svcnt = fincnt;
  finptr = file;
  // Leaves out the literal's closing NUL, which would otherwise be read as data.
  fincnt = (int)sizeof file - 1;
  kj_inreset2();
  std::string out;
  // Eight file bytes, shifts and escape included, yield just four EUC bytes.
  for (int i = 0; i < 4; i++) out += (char)kj_getc2();
  EXPECT_EQ(out, "\x8E\xB1\xB0\xA1");
  EXPECT_LT(kj_getc2(), 0);
  finptr = svptr;
  fincnt = svcnt;
}

TEST(KanjiUnicode, WholeCharacters) {
  EXPECT_EQ(readucs(FC_SHJIS, "\x5C\x7E\x81\x5F\xF0\x40\xB1" "A"),
            std::u16string(u"\u00A5\u203E\\\uE000\uFF71A"));
  EXPECT_EQ(readucs(FC_JEUC, "\x5C\x7E\xA1\xC0\x8E\xB1\xC6\xFC"), std::u16string(u"\\~\\\uFF71\u65E5"));
  EXPECT_EQ(readucs(FC_JIS7, "\x1B$BF|\x1B(J\\\x0E" "1"), std::u16string(u"\u65E5\\\uFF71"));
  // A broken pair gives U+FFFD and keeps the byte that broke it; the three-byte 0x8F form gives a
  // single U+FFFD.
  EXPECT_EQ(readucs(FC_JEUC, "\xC6\n\x8E" "A\x8F\xB0\xA1" "b"), std::u16string(u"\uFFFD\n\uFFFDA\uFFFDb"));
  EXPECT_EQ(readucs(FC_SHJIS, "\x88\n"), std::u16string(u"\uFFFD\n"));
  // The second Kanji ends in byte 0x5C, which is half of a pair here and not a backslash.
  EXPECT_EQ(writeucs(FC_JIS7, u"\u65E5\u672C\n"), "\x1B$BF|K\\\x1B(J\n");
  EXPECT_EQ(writeucs(FC_JIS7, u"\uFF71"), "\x0E" "1\x0F");
  EXPECT_EQ(writeucs(FC_JIS7, u"\u65E5"), "\x1B$BF|\x1B(J");
  EXPECT_EQ(writeucs(FC_SHJIS, u"\\~\u00A5\u65E5\uE000"), "\x81\x5F?\x5C\x93\xFA\xF0\x40");
  // The yen sign, overline, private-use character and e acute each become one "?", although
  // Shift-JIS can hold the first three.
  EXPECT_EQ(writeucs(FC_JEUC, u"\\~\u00A5\u203E\uE000\u00E9\u65E5"), "\\~????\xC6\xFC");
  EXPECT_EQ(writeucs(FC_JDEC, u"\u65E5\uFF71"), "\xC6\xFC\x8E\xB1");
}
