// The translation in force: initcsets, setxlatype and initxlate, the hooks
// they load, the Unicode functions of each set and the two matrices of
// byte functions.
#include "charset/charset.h"
#include "sys/sysinit.h"
#include "sys/debuglog.h"

// Decides how the bytes of one character set become those of another, and leaves the decision in
// xlatype and a set of global function pointers. setxlatype works on a transfer set and a file
// set: it picks no translation, the way through Unicode, the Japanese method or a direct byte
// function, and loads the matching hooks from the tables. initxlate does the same for two file
// sets, without a byte-function choice. The tables are indexed by set number, so their order has
// to agree. Both functions overwrite the same globals, so one pairing is in force at a time;
// initcsets fills the default pairings.
int tcharset = TC_TRANSP;
int fcharset = FC_USASCII;
int language = 0;
// Written by both setxlatype and initxlate, and needed to read the hooks: a null hook under
// XLA_BYTE means the bytes pass unchanged, while under XLA_UNICODE it means the set has no byte
// function in the tables.
int xlatype = XLA_NONE;
int tcs_fixed = 0, fcs_fixed = 0;
int termlcs = FC_USASCII, termrcs = FC_USASCII;
int tcsterm = 0;
int ucs2bom = 1;
// Negative means not chosen yet. initcsets then takes the machine's byteorder, and a value of 0 or
// more set before that call is kept.
int ucs2order = -1;
// Indexed by transfer set and holding a file set; autotcs is the reverse. Both are all zeros until
// initcsets runs, and 0 is a real file set number (ascii), so they mean nothing before that call.
int autofcs[MAXTCSETS];
int autotcs[MAXFCSETS];
// The file set that is the same character set as each transfer set: slot 2 holds 14, which is
// latin1-iso in the tables below. The -1 of the transparent slot equals no valid file set number.
// These are plain positions, so inserting a file set in the middle of the tables shifts them.
const int xfer2file[MAXTCSETS] = {-1, 0, 14, 15, 24, 30, 33, 36, 38, 45, 46};

// Direct byte functions, sxfn for sending and rxfn for receiving. setxlatype loads them in its
// byte branch alone and they may still be null there, so test before calling.
xbxlfn sxfn = nullptr, rxfn = nullptr;
// The first letter after x tells the side: xfu and xuf go from the file set to Unicode and back,
// xtu and xut do so for the transfer set. b_to_u returns -1 when xfu is null, whereas u_to_b hands
// its byte back untouched when xuf is null.
xbxlfn xfu = nullptr, xuf = nullptr, xtu = nullptr, xut = nullptr;

// ---- The Unicode functions of each set ----

const xbxlfn xfutab[MAXFCSETS] = {
  ascii_u, british_u, dutch_u, finnish_u, french_u, cafrench_u, german_u,
  hungarian_u, italian_u, danish_u, portuguese_u, spanish_u, swedish_u,
  swiss_u, latin1_u, latin2_u, decmcs_u, next_u, cp437_u, cp850_u, cp852_u,
  quickdraw_u, dgi_u, hproman8_u, cyrillic_u, cp866_u, shortkoi_u, koi8_u,
  nullptr, nullptr, nullptr, nullptr,            // the Japanese sets
  hebrew7_u, hebrew_u, cp862_u, elot927_u, greek_u, cp869_u, latin9_u,
  cp858_u, cp855_u, cp1251_u, cp856_u, cp1250_u, mazovia_u,
  nullptr, nullptr,                              // ucs2, utf8
  koi8r_u, koi8u_u,
};
// The opposite direction of xfutab, in the same order: position 18 is cp437 in both. A set added
// to one has to be added at the same position in the other, in rcvcells, in sndcells and in the
// tcsfor table of initcsets. The null slots are again the four Japanese sets, ucs2 and utf8.
const xbxlfn xuftab[MAXFCSETS] = {
  u_ascii, u_british, u_dutch, u_finnish, u_french, u_cafrench, u_german,
  u_hungarian, u_italian, u_danish, u_portuguese, u_spanish, u_swedish,
  u_swiss, u_latin1, u_latin2, u_decmcs, u_next, u_cp437, u_cp850, u_cp852,
  u_quickdraw, u_dgi, u_hproman8, u_cyrillic, u_cp866, u_shortkoi, u_koi8,
  nullptr, nullptr, nullptr, nullptr,
  u_hebrew7, u_hebrew, u_cp862, u_elot927, u_greek, u_cp869, u_latin9,
  u_cp858, u_cp855, u_cp1251, u_cp856, u_cp1250, u_mazovia,
  nullptr, nullptr,
  u_koi8r, u_koi8u,
};
// Indexed by transfer set, with the same functions the file sets use: slot 2 is latin1_u, as is
// xfutab[14]. The slots of transparent, euc-jp, ucs2 and utf8 are null.
const xbxlfn xtutab[MAXTCSETS] = {
  nullptr, ascii_u, latin1_u, latin2_u, cyrillic_u, nullptr, hebrew_u,
  greek_u, latin9_u, nullptr, nullptr,
};
// The reverse of xtutab, with nulls in the same four slots. With utf8 as the transfer set both xtu
// and xut therefore end up null although the method is XLA_UNICODE.
const xbxlfn xuttab[MAXTCSETS] = {
  nullptr, u_ascii, u_latin1, u_latin2, u_cyrillic, nullptr, u_hebrew,
  u_greek, u_latin9, nullptr, nullptr,
};

// ---- The matrices ----
//
// Written a file set a line, as the columns of the seven transfer sets that
// can use the byte method; the other rows (transparent, euc-jp, ucs2, utf8)
// are empty. "none" marks the cell of a set with its own twin, which the
// byte method never reaches; "copy" a pair whose bytes pass unchanged.

namespace {
// One row of a matrix as it is written below. The rows are filled by position, so reordering these
// fields would move functions into the wrong columns without a compile error, all of them having
// the same type. A row written as {} is seven null pointers.
struct cells {
  xbxlfn ascii, latin1, latin2, cyrillic, hebrew, greek, latin9;
};
// The array sits in a struct because a C++ function cannot return a bare array, and transpose has
// to return the finished table.
struct matrix {
  xbxlfn c[MAXTCSETS][MAXFCSETS];
};
// Both are the same null pointer, so the code cannot tell them apart; the two names inform the
// reader of the tables only. What keeps a "none" cell from being taken for a copy is the order of
// tests in setxlatype.
constexpr xbxlfn none = nullptr, copy = nullptr;

// Turns rows by file set into a table indexed by transfer set first. The cp437 row is number 18,
// so its latin1 cell lands in c[TC_1LATIN][18].
constexpr matrix transpose(const cells (&rows)[MAXFCSETS]) {
  // The braces set all cells to null. The loop fills seven of the transfer sets, and the remaining
  // ones rely on this for their empty rows.
  matrix m{};
  for (int f = 0; f < MAXFCSETS; f++) {
    // Each column goes to its place by the TC_ constant, not by its position in the struct, so the
    // order of the fields need not follow the numbering of the transfer sets.
    m.c[TC_USASCII][f] = rows[f].ascii;
    m.c[TC_1LATIN][f] = rows[f].latin1;
    m.c[TC_2LATIN][f] = rows[f].latin2;
    m.c[TC_CYRILL][f] = rows[f].cyrillic;
    m.c[TC_HEBREW][f] = rows[f].hebrew;
    m.c[TC_GREEK][f] = rows[f].greek;
    m.c[TC_9LATIN][f] = rows[f].latin9;
  }
  return m;
}

// Receiving: a byte of the transfer set (column) into the file set (row).
constexpr cells rcvcells[MAXFCSETS] = {
  /* ascii */ {none, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin9_ascii_r},
  /* british */ {copy, tr_latin1_british, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_british},
  /* dutch */ {copy, tr_latin1_dutch, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_dutch},
  /* finnish */ {copy, tr_latin1_finnish, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_finnish},
  /* french */ {copy, tr_latin1_french, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_french},
  /* canadian-french */ {copy, tr_latin1_cafrench, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_cafrench},
  /* german */ {copy, tr_latin1_german, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_german},
  /* hungarian */ {copy, tr_latin1_hungarian, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_hungarian},
  /* italian */ {copy, tr_latin1_italian, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_italian},
  /* norwegian/danish */ {copy, tr_latin1_norwegian, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_norwegian},
  /* portuguese */ {copy, tr_latin1_portuguese, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_portuguese},
  /* spanish */ {copy, tr_latin1_spanish, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_spanish},
  /* swedish */ {copy, tr_latin1_swedish, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_swedish},
  /* swiss */ {copy, tr_latin1_swiss, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_swiss},
  /* latin1-iso */ {copy, none, tr_latin2_latin1, tr_cyrillic_ascii, tr_hebrew_latin1, tr_greek_ascii, copy},
  /* latin2-iso */ {copy, tr_latin1_latin2, none, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_latin2},
  /* dec-multinational */ {copy, tr_latin1_decmcs, tr_latin2_latin1, tr_cyrillic_ascii, tr_hebrew_latin1, tr_greek_ascii, tr_latin9_decmcs},
  /* next-multinational */ {copy, tr_latin1_next, tr_latin2_next, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin9_next},
  /* cp437 */ {copy, tr_latin1_cp437, tr_latin2_cp437, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_cp437},
  /* cp850 */ {copy, tr_latin1_cp850, tr_latin2_cp850, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_cp850},
  /* cp852 */ {copy, tr_latin1_cp852, tr_latin2_cp852, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_cp852},
  /* macintosh-latin */ {copy, tr_latin1_maclatin, tr_latin2_maclatin, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_maclatin},
  /* dg-international */ {copy, tr_latin1_dgi, tr_latin2_dgi, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_dgi},
  /* hp-roman8 */ {copy, tr_latin1_hproman8, tr_latin2_hproman8, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_hproman8},
  /* cyrillic-iso */ {tr_ascii_cyrillic, tr_latin1_ascii_r, tr_latin2_ascii, none, tr_hebrew_ascii, tr_g1_qmark, tr_latin1_ascii_r},
  /* cp866 */ {tr_ascii_cp866, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_cp866, tr_hebrew_ascii, tr_strip8, tr_latin1_ascii_r},
  /* short-koi */ {tr_ascii_shortkoi, tr_latin1_shortkoi, tr_latin2_shortkoi, tr_cyrillic_shortkoi, tr_hebrew_shortkoi, tr_ascii_shortkoi, tr_latin1_shortkoi},
  /* koi8-cyrillic */ {tr_ascii_koi8, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_koi8, tr_hebrew_ascii, tr_g1_qmark, tr_latin1_ascii_r},
  /* jis7-kanji */ {},
  /* shift-jis-kanji */ {},
  /* euc-jp */ {},
  /* dec-kanji */ {},
  /* hebrew-7 */ {tr_ascii_hebrew7, tr_latin1_hebrew7, tr_latin2_hebrew7, tr_cyrillic_hebrew7, tr_hebrew_hebrew7, tr_greek_hebrew7, tr_latin1_hebrew7},
  /* hebrew-iso */ {copy, tr_latin1_hebrew, tr_latin2_ascii, tr_cyrillic_ascii, none, tr_greek_ascii, tr_latin1_hebrew},
  /* cp862-hebrew */ {copy, tr_latin1_cp862, tr_latin2_ascii, tr_cyrillic_ascii, tr_hebrew_cp862, tr_greek_ascii, tr_latin1_cp862},
  /* elot927-greek */ {tr_ascii_elot927, tr_latin1_elot927, tr_ascii_shortkoi, tr_ascii_shortkoi, tr_hebrew_elot927, tr_greek_elot927, tr_latin1_elot927},
  /* greek-iso */ {copy, tr_latin1_greek, tr_latin2_ascii, tr_g1_qmark, tr_hebrew_ascii, none, tr_latin1_greek},
  /* cp869-greek */ {copy, tr_latin1_cp869, tr_latin2_ascii, tr_strip8, tr_hebrew_ascii, tr_greek_cp869, tr_latin1_cp869},
  /* latin9-iso */ {copy, copy, tr_latin2_latin9, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, none},
  /* cp858 */ {copy, tr_latin1_cp850, tr_latin2_cp858, tr_cyrillic_ascii, tr_hebrew_ascii, tr_greek_ascii, tr_latin9_cp858},
  /* cp855-cyrillic */ {tr_ascii_cp855, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_cp855, tr_hebrew_ascii, tr_strip8, tr_latin1_ascii_r},
  /* cp1251-cyrillic */ {tr_ascii_cp1251, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_cp1251, tr_hebrew_ascii, tr_strip8, tr_latin1_ascii_r},
  /* bulgaria-pc */ {tr_strip8, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_bulgaria, tr_hebrew_ascii, tr_strip8, tr_latin1_ascii_r},
  /* cp1250 */ {tr_strip8, tr_latin1_cp1250, tr_latin2_cp1250, tr_cyrillic_ascii, tr_hebrew_ascii, tr_strip8, tr_latin9_cp1250},
  /* mazovia-pc */ {tr_strip8, tr_latin1_mazovia, tr_latin2_mazovia, tr_cyrillic_ascii, tr_hebrew_ascii, tr_strip8, tr_latin9_mazovia},
  /* ucs2 */ {},
  /* utf8 */ {},
  /* koi8r */ {copy, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_koi8r, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_ascii_r},
  /* koi8u */ {copy, tr_latin1_ascii_r, tr_latin2_ascii, tr_cyrillic_koi8u, tr_hebrew_ascii, tr_greek_ascii, tr_latin1_ascii_r},
};

// Sending: a byte of the file set (row) into the transfer set (column).
constexpr cells sndcells[MAXFCSETS] = {
  /* ascii */ {none, copy, copy, tr_ascii_cyrillic, copy, copy, copy},
  /* british */ {copy, tr_british_latin1, copy, tr_ascii_cyrillic, copy, copy, tr_british_latin1},
  /* dutch */ {tr_dutch_ascii, tr_dutch_latin1, tr_dutch_ascii, tr_dutch_ascii, tr_dutch_ascii, tr_dutch_ascii, tr_dutch_latin1},
  /* finnish */ {tr_finnish_ascii, tr_finnish_latin1, tr_finnish_ascii, tr_finnish_ascii, tr_finnish_ascii, tr_finnish_ascii, tr_finnish_latin1},
  /* french */ {tr_french_ascii, tr_french_latin1, tr_french_ascii, tr_french_ascii, tr_french_ascii, tr_french_ascii, tr_french_latin1},
  /* canadian-french */ {tr_cafrench_ascii, tr_cafrench_latin1, tr_cafrench_ascii, tr_cafrench_ascii, tr_cafrench_ascii, tr_cafrench_ascii, tr_cafrench_latin1},
  /* german */ {tr_german_ascii, tr_german_latin1, tr_german_latin2, tr_german_ascii, tr_german_ascii, tr_german_ascii, tr_german_latin1},
  /* hungarian */ {tr_hungarian_ascii, tr_hungarian_latin1, tr_hungarian_latin2, tr_hungarian_ascii, tr_hungarian_ascii, tr_hungarian_ascii, tr_hungarian_latin1},
  /* italian */ {tr_italian_ascii, tr_italian_latin1, tr_italian_ascii, tr_italian_ascii, tr_italian_ascii, tr_italian_ascii, tr_italian_latin1},
  /* norwegian/danish */ {tr_norwegian_ascii, tr_norwegian_latin1, tr_norwegian_ascii, tr_norwegian_ascii, tr_norwegian_ascii, tr_norwegian_ascii, tr_norwegian_latin1},
  /* portuguese */ {tr_portuguese_ascii, tr_portuguese_latin1, tr_portuguese_ascii, tr_portuguese_ascii, tr_portuguese_ascii, tr_portuguese_ascii, tr_portuguese_latin1},
  /* spanish */ {tr_spanish_ascii, tr_spanish_latin1, tr_spanish_ascii, tr_spanish_ascii, tr_spanish_ascii, tr_spanish_ascii, tr_spanish_latin1},
  /* swedish */ {tr_swedish_ascii, tr_swedish_latin1, tr_swedish_ascii, tr_swedish_ascii, tr_swedish_ascii, tr_swedish_ascii, tr_swedish_latin1},
  /* swiss */ {tr_swiss_ascii, tr_swiss_latin1, tr_swiss_ascii, tr_swiss_ascii, tr_swiss_ascii, tr_swiss_ascii, tr_swiss_latin1},
  /* latin1-iso */ {tr_latin1_ascii_s, none, tr_latin1_latin2, tr_latin1_ascii_s, tr_latin1_hebrew, tr_latin1_greek, copy},
  /* latin2-iso */ {tr_latin2_ascii, tr_latin2_latin1, none, tr_latin2_ascii, tr_latin2_ascii, tr_greek_latin2, tr_latin2_latin9},
  /* dec-multinational */ {tr_decmcs_ascii, tr_decmcs_latin1, tr_latin1_latin2, tr_decmcs_ascii, tr_decmcs_ascii, tr_latin1_greek, tr_decmcs_latin9},
  /* next-multinational */ {tr_next_ascii, tr_next_latin1, tr_next_latin2, tr_next_ascii, tr_next_ascii, tr_next_ascii, tr_next_latin9},
  /* cp437 */ {tr_cp437_ascii, tr_cp437_latin1, tr_cp437_latin2, tr_cp437_ascii, tr_cp437_ascii, tr_strip8, tr_cp437_latin1},
  /* cp850 */ {tr_cp850_ascii, tr_cp850_latin1, tr_cp850_latin2, tr_cp850_ascii, tr_cp850_ascii, tr_cp850_ascii, tr_cp850_latin1},
  /* cp852 */ {tr_cp852_ascii, tr_cp852_latin1, tr_cp852_latin2, tr_cp852_ascii, tr_cp852_ascii, tr_cp852_ascii, tr_cp852_latin1},
  /* macintosh-latin */ {tr_maclatin_ascii, tr_maclatin_latin1, tr_maclatin_latin2, tr_maclatin_ascii, tr_maclatin_ascii, tr_maclatin_ascii, tr_maclatin_latin1},
  /* dg-international */ {tr_dgi_ascii, tr_dgi_latin1, tr_dgi_latin2, tr_dgi_ascii, tr_dgi_ascii, tr_dgi_ascii, tr_dgi_latin1},
  /* hp-roman8 */ {tr_hproman8_ascii, tr_hproman8_latin1, tr_hproman8_latin2, tr_hproman8_ascii, tr_hproman8_ascii, tr_hproman8_ascii, tr_hproman8_latin1},
  /* cyrillic-iso */ {tr_cyrillic_ascii, tr_cyrillic_ascii, tr_cyrillic_ascii, none, tr_cyrillic_ascii, tr_g1_qmark, tr_cyrillic_ascii},
  /* cp866 */ {tr_cp866_ascii, tr_cp866_ascii, tr_cp866_ascii, tr_cp866_cyrillic, tr_cp866_ascii, tr_strip8, tr_cp866_ascii},
  /* short-koi */ {tr_shortkoi_ascii, tr_shortkoi_ascii, tr_shortkoi_ascii, tr_shortkoi_cyrillic, tr_shortkoi_ascii, tr_shortkoi_ascii, tr_shortkoi_ascii},
  /* koi8-cyrillic */ {tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii, tr_koi8_cyrillic, tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii},
  /* jis7-kanji */ {},
  /* shift-jis-kanji */ {},
  /* euc-jp */ {},
  /* dec-kanji */ {},
  /* hebrew-7 */ {tr_hebrew7_ascii, tr_hebrew7_ascii, tr_hebrew7_ascii, tr_hebrew7_ascii, tr_hebrew7_hebrew, tr_hebrew7_ascii, tr_hebrew7_ascii},
  /* hebrew-iso */ {tr_hebrew_ascii, tr_hebrew_latin1, tr_hebrew_ascii, tr_hebrew_ascii, none, tr_hebrew_ascii, tr_hebrew_latin1},
  /* cp862-hebrew */ {tr_cp862_ascii, tr_cp862_latin1, tr_cp862_ascii, tr_cp862_ascii, tr_cp862_hebrew, tr_cp862_ascii, tr_cp862_latin1},
  /* elot927-greek */ {tr_elot927_ascii, tr_elot927_ascii, tr_elot927_ascii, tr_elot927_ascii, tr_elot927_ascii, tr_elot927_greek, tr_elot927_ascii},
  /* greek-iso */ {tr_greek_ascii, tr_greek_latin1, tr_greek_latin2, tr_g1_qmark, tr_greek_ascii, none, tr_greek_latin1},
  /* cp869-greek */ {tr_cp869_ascii, tr_cp869_ascii, tr_strip8, tr_strip8, tr_cp869_ascii, tr_cp869_greek, tr_cp869_ascii},
  /* latin9-iso */ {tr_latin9_ascii_s, copy, tr_latin9_latin2, tr_latin1_ascii_s, tr_latin1_ascii_s, tr_latin1_ascii_s, none},
  /* cp858 */ {tr_cp858_ascii, tr_cp858_latin1, tr_cp858_latin2, tr_strip8, tr_cp858_ascii, tr_latin1_ascii_s, tr_cp858_latin9},
  /* cp855-cyrillic */ {tr_cp855_ascii, tr_cp855_ascii, tr_cp855_ascii, tr_cp855_cyrillic, tr_cp855_ascii, tr_strip8, tr_cp855_ascii},
  /* cp1251-cyrillic */ {tr_cp1251_ascii, tr_cp1251_ascii, tr_cp1251_ascii, tr_cp1251_cyrillic, tr_cp1251_ascii, tr_strip8, tr_cp1251_ascii},
  /* bulgaria-pc */ {tr_strip8, tr_strip8, tr_strip8, tr_bulgaria_cyrillic, tr_strip8, tr_strip8, tr_strip8},
  /* cp1250 */ {tr_cp1250_ascii, tr_cp1250_latin1, tr_cp1250_latin2, tr_cp1250_ascii, tr_cp1250_ascii, tr_cp1250_ascii, tr_cp1250_latin9},
  /* mazovia-pc */ {tr_mazovia_ascii, tr_mazovia_latin1, tr_mazovia_latin2, tr_mazovia_ascii, tr_mazovia_ascii, tr_mazovia_ascii, tr_mazovia_latin9},
  /* ucs2 */ {},
  /* utf8 */ {},
  /* koi8r */ {tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii, tr_koi8r_cyrillic, tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii},
  /* koi8u */ {tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii, tr_koi8u_cyrillic, tr_koi8_ascii, tr_koi8_ascii, tr_koi8_ascii},
};

// Built at compile time, so both matrices are complete before any code runs and need no call to
// set them up.
constexpr matrix rcvmatrix = transpose(rcvcells);
constexpr matrix sndmatrix = transpose(sndcells);
}  // namespace

// References, not copies: they give the arrays inside the unnamed namespace a name with external
// linkage. Both are indexed [transfer set][file set], whatever the direction; xlr is for receiving
// and xls for sending.
const xbxlfn (&xlr)[MAXTCSETS][MAXFCSETS] = rcvmatrix.c;
const xbxlfn (&xls)[MAXTCSETS][MAXFCSETS] = sndmatrix.c;
// The number of cells in each matrix, empty ones included, not the number of functions.
const int nxls = (int)MAXTCSETS * (int)MAXFCSETS, nxlr = nxls;

// ---- The choice ----

void initcsets(void) {
  // Runs before the fallback below, so an explicit order wins over the machine's, and the
  // machine's over 0.
  if (ucs2order < 0) ucs2order = byteorder;
  if (ucs2order < 0) ucs2order = 0;
  debug(F101, "initcsets nxls", "", nxls);
  debug(F101, "initcsets nxlr", "", nxlr);
  debug(F101, "initcsets termlcs", "", termlcs);
  debug(F101, "initcsets termrcs", "", termrcs);
  for (auto &e : autotcs) e = -1;
  for (auto &e : autofcs) e = -1;
  // The method goes back to none, but the hooks are not cleared here; setxlatype is what empties
  // all six.
  xlatype = XLA_NONE;
  // Close to xfer2file but not the same: slot 9, the ucs2 transfer set, gives 46 (utf8) where
  // xfer2file has 45 (ucs2), and slot 0 holds 254 in place of -1. The two tables therefore cannot
  // be merged.
  static const int fcsfor[MAXTCSETS] = {254, 0, 14, 15, 24, 30, 33, 36, 38, 46, 46};
  for (int t = 0; t < MAXTCSETS; t++) autofcs[t] = fcsfor[t];
  // Indexed by file set in the order of xfutab: cp852 is position 20 and gets 3, the latin2
  // transfer set. The last four entries are -1, which is no index into the transfer tables, so
  // whoever uses autotcs has to test for it.
  static const int tcsfor[MAXFCSETS] = {
    1,                                   // ascii
    2, 2, 2, 2, 2, 2,                    // british .. german
    3,                                   // hungarian
    2, 2, 2, 2, 2, 2,                    // italian .. swiss
    2,                                   // latin1-iso
    3,                                   // latin2-iso
    2, 2, 2, 2,                          // dec-mcs, next, cp437, cp850
    3,                                   // cp852
    2, 2, 2,                             // macintosh, dg, hp-roman8
    4, 4, 4, 4,                          // cyrillic-iso, cp866, short-koi, koi8
    5, 5, 5, 5,                          // the Japanese sets
    6, 6, 6,                             // hebrew-7, hebrew-iso, cp862
    7, 7, 7,                             // elot927, greek-iso, cp869
    8, 8,                                // latin9-iso, cp858
    4, 4, 4,                             // cp855, cp1251, bulgaria-pc
    3, 3,                                // cp1250, mazovia-pc
    -1, -1, -1, -1,                      // ucs2, utf8, koi8r, koi8u
  };
  for (int f = 0; f < MAXFCSETS; f++) autotcs[f] = tcsfor[f];
}

// A set number out of range is the caller's mistake: the hooks stay empty
// and the method stays what it was, with only a debug line.
void setxlatype(int tcs, int fcs) {
  // All six are emptied first because each branch below loads just the hooks it needs. Without
  // this a function of the previous pairing could stay behind.
  xfu = xtu = xuf = xut = sxfn = rxfn = nullptr;
  debug(F101, "setxlatype fcs", "", fcs);
  debug(F101, "setxlatype tcs", "", tcs);
  // The cast folds two tests into one: a negative number such as -1 becomes a very large unsigned
  // value and fails the same comparison as a number that is too high.
  if ((unsigned)tcs >= (unsigned)MAXTCSETS) {
    debug(F101, "setxlatype bad tcs", "", tcs);
    return;
  }
  // Must come before the branches, which use fcs as an index into filesets, the Unicode tables and
  // the matrices.
  if ((unsigned)fcs >= (unsigned)MAXFCSETS) {
    debug(F101, "setxlatype bad fcs", "", fcs);
    return;
  }
  if (tcs == TC_TRANSP) {
    xlatype = XLA_NONE;
    debug(F100, "setxlatype transparent because TCS==Transparent", "", 0);
  } else if (tcs == TC_UTF8 && fcs == FC_UTF8) {
    // UTF-8 both ways: the bytes pass as they are, so that characters
    // beyond the 16 bits of UCS-2 survive.
    xlatype = XLA_NONE;
    debug(F100, "setxlatype transparent because TCS==FCS", "", 0);
  } else if (tcs == TC_UCS2 || tcs == TC_UTF8 || fcs == FC_UCS2 || fcs == FC_UTF8) {
    // This branch stands before the test for equal sets on purpose of effect: ucs2 on both sides
    // (45 is xfer2file[9]) comes here and is not passed through as equal.
    xlatype = XLA_UNICODE;
    // The side that is ucs2 or utf8 gets nulls, the other its own functions. For cp437 with the
    // utf8 transfer set, xfu is cp437_u, xuf is u_cp437, and xtu and xut are null. A Japanese file
    // set also gets null for xfu and xuf.
    xfu = xfutab[fcs];
    xuf = xuftab[fcs];
    xtu = xtutab[tcs];
    xut = xuttab[tcs];
  } else if (fcs == xfer2file[tcs]) {
    // Both sides are the same set, as with transfer set 2 and file set 14, so there is nothing to
    // translate. Euc-jp with its own file set (5 and 30) stops here too, ahead of the Japanese
    // branch.
    xlatype = XLA_NONE;
    debug(F100, "setxlatype transparent because TCS==FCS", "", 0);
  } else if (tcs == TC_JEUC || filesets[fcs].alphabet == AL_JAPAN) {
    // Taken when either side is Japanese, for instance shift-jis-kanji with the latin1 transfer
    // set. No hook is loaded, so xlatype alone carries the choice.
    xlatype = XLA_JAPAN;
  } else {
    // What is left is one of the seven transfer sets that have matrix columns, with a file set
    // that is not its twin.
    xlatype = XLA_BYTE;
    // For the latin1 transfer set and cp437, rxfn becomes tr_latin1_cp437 and sxfn
    // tr_cp437_latin1. Latin1 with a latin9-iso file gives null for both, and the method is still
    // XLA_BYTE.
    rxfn = xlr[tcs][fcs];
    sxfn = xls[tcs][fcs];
  }
  debug(F101, "setxlatype xlatype", "", xlatype);
}

// Pairs two file sets, csin being read and csout written. Input goes through xfu and output
// through xuf, so cp437 into latin1-iso loads cp437_u and u_latin1; xtu and xut stay null because
// no transfer set takes part. A number out of range leaves xlatype as it was, with those four
// hooks already cleared.
void initxlate(int csin, int csout) {
  xfu = xtu = xuf = xut = nullptr;
  debug(F101, "initxlate csin", "", csin);
  debug(F101, "initxlate csout", "", csout);
  if ((unsigned)csin >= (unsigned)MAXFCSETS) {
    debug(F101, "initxlate bad csin", "", csin);
    return;
  }
  if ((unsigned)csout >= (unsigned)MAXFCSETS) {
    debug(F101, "initxlate bad csout", "", csout);
    return;
  }
  // Equal sets need no work, and the hooks stay null from the clearing above. UCS-2 is kept out of
  // this shortcut.
  if (csin == csout && csin != FC_UCS2) {
    xlatype = XLA_NONE;
    return;
  }
  // Through UCS-2 always, even between two byte sets; UCS-2 into UCS-2
  // still goes this way, for the byte order and the byte-order mark.
  xlatype = XLA_UNICODE;
  // Null when csin is ucs2, utf8 or a Japanese set, as xuf is for such a csout; the method is
  // XLA_UNICODE all the same, so a null here does not mean that nothing is to be translated.
  xfu = xfutab[csin];
  xuf = xuftab[csout];
  debug(F101, "initxlate xlatype", "", xlatype);
}
