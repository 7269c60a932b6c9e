// Character sets: the transfer and file character-set tables with their
// keyword tables, the languages, the choice of translation for a transfer
// (setxlatype) or a local conversion (initxlate) and its hooks, the
// translation matrices of byte functions, the to-Unicode and from-Unicode
// functions of the byte sets, UCS-2 and UTF-8 conversion and the Japanese
// Kanji codings.
//
//   tables.cpp       xfersets, filesets, languages and the keyword tables
//   xlate.cpp        initcsets, setxlatype, initxlate, the hooks, the
//                    Unicode function tables and the matrices
//   bytes_west.cpp   byte functions of the Roman sets
//   bytes_east.cpp   byte functions of the Cyrillic, Hebrew and Greek sets
//   tounicode.cpp    the to-Unicode functions
//   fromunicode.cpp  the from-Unicode functions
//   data_ucs.h       the to-Unicode records (generated)
//   data_bytes.h     the byte functions' tables (generated)
//   unicode.cpp      UTF-8 and UCS-2
//   kanji.cpp        EUC, Shift-JIS and JIS-7
//   filename.cpp     nzltor, the name a file is sent under
//   bytemap.cpp      tables of the 256 bytes for translations that are a
//                    pure byte mapping
#pragma once
#include <cstdint>
#include <cstring>
#include "lib/kwentry.h"

// One character set.
struct csdesc {
  const char *name;        // shown by SHOW
  int size;                // 128, 256, 16384 (Japanese), 64000 (Unicode)
  int code;                // its index in its table
  const char *designator;  // transfer sets: the attribute-packet identifier
  int alphabet;            // AL_*
  const char *keyword;
};
enum { AL_UNIV = 0, AL_ROMAN = 1, AL_CYRIL = 2, AL_GREEK = 4, AL_HEBREW = 5,
       AL_JAPAN = 7, AL_NONE = 999 };

// Transfer character sets.
enum { TC_TRANSP = 0, TC_USASCII, TC_1LATIN, TC_2LATIN, TC_CYRILL, TC_JEUC,
       TC_HEBREW, TC_GREEK, TC_9LATIN, TC_UCS2, TC_UTF8, MAXTCSETS };
// File character sets.
enum { FC_USASCII = 0, FC_UKASCII, FC_DUASCII, FC_FIASCII, FC_FRASCII,
       FC_FCASCII, FC_GEASCII, FC_HUASCII, FC_ITASCII, FC_NOASCII, FC_POASCII,
       FC_SPASCII, FC_SWASCII, FC_CHASCII, FC_1LATIN, FC_2LATIN, FC_DECMCS,
       FC_NEXT, FC_CP437, FC_CP850, FC_CP852, FC_APPQD, FC_DGMCS, FC_HPR8,
       FC_CYRILL, FC_CP866, FC_KOI7, FC_KOI8, FC_JIS7, FC_SHJIS, FC_JEUC,
       FC_JDEC, FC_HE7, FC_HEBREW, FC_CP862, FC_ELOT, FC_GREEK, FC_CP869,
       FC_9LATIN, FC_CP858, FC_CP855, FC_CP1251, FC_BULGAR, FC_CP1250,
       FC_MAZOVIA, FC_UCS2, FC_UTF8, FC_KOI8R, FC_KOI8U, MAXFCSETS };

extern const csdesc xfersets[MAXTCSETS + 1];  // followed by an empty record
extern const int nxfersets;                   // 11
extern const csdesc filesets[MAXFCSETS];
extern const int nfilesets;                   // 49

// Keyword tables of the set names (values are the set numbers).
enum { NTCSKW = 18, NFCSKW = 70, NTTCSKW = 64, NLNGKW = 20 };
extern const kwentry tcskwtab[NTCSKW];
extern const int ntcs;
extern const kwentry fcskwtab[NFCSKW];
extern const int nfilc;
extern const kwentry ttcstab[NTTCSKW];   // terminal sets
extern const int ntermc;

// Languages.
struct langdesc {
  int id;             // the number the byte translations compare
  int fileset;        // customary file set
  int xferset;        // customary transfer set
  const char *description;
};
enum { NLANGS = 18 };
extern const langdesc languages[NLANGS];
extern const kwentry lngtab[NLNGKW];
extern const int nlng;

// ---- The translation in force ----
extern int tcharset;       // transfer set, 0
extern int fcharset;       // file set, 0 (ascii)
extern int language;       // index into languages, 0
extern int xlatype;        // XLA_*
enum { XLA_NONE = 0, XLA_BYTE = 1, XLA_JAPAN = 2, XLA_UNICODE = 3 };
extern int tcs_fixed, fcs_fixed;   // the user fixed the choice
extern int termlcs, termrcs;       // terminal's local and remote sets (CONNECT)
extern int tcsterm;                // the terminal is transparent (no translation)
extern int ucs2bom;        // write a byte-order mark, 1
extern int ucs2order;      // UCS-2 file byte order, -1 = this machine's
extern int autofcs[MAXTCSETS];     // file set for an incoming transfer set
extern int autotcs[MAXFCSETS];     // transfer set for a chosen file set
extern const int xfer2file[MAXTCSETS];  // same-repertoire file set, -1 none

typedef int (*xbxlfn)(int);
extern xbxlfn sxfn, rxfn;  // byte translation for sending, for receiving
extern xbxlfn xfu, xuf;    // file set <-> UCS-2 (-1 = not representable)
extern xbxlfn xtu, xut;    // transfer set <-> UCS-2
// The translation matrices, [transfer set][file set]: xls turns a byte of
// the file set into the transfer set, xlr the other way; NULL copies (and
// stands where the byte method is never used).
extern const xbxlfn (&xls)[MAXTCSETS][MAXFCSETS];
extern const xbxlfn (&xlr)[MAXTCSETS][MAXFCSETS];

// The Unicode functions of each set, NULL where a set has none (the
// Japanese sets, UCS-2, UTF-8; transparent and euc-jp as transfer sets).
extern const xbxlfn xfutab[MAXFCSETS], xuftab[MAXFCSETS];  // by file set
extern const xbxlfn xtutab[MAXTCSETS], xuttab[MAXTCSETS];  // by transfer set
extern const int nxls, nxlr;                               // 539 each

// Start-up set-up of the tables (automatic pairs, no translation).
void initcsets(void);
// Chooses the translation between transfer set tcs and file set fcs.
void setxlatype(int tcs, int fcs);
// Chooses the conversion of a local file from file set csin into csout:
// always through UCS-2 unless the two are one byte set. The caller resets
// its writer's state (xpnbyte) when the choice is XLA_UNICODE.
void initxlate(int csin, int csout);

// ---- The name a file is sent under ----
// Local name to transfer name. pathnames 0 base name, 1 relative path as
// given (leading "./" and "../" removed), 2 full path. convert: the common
// form (through the file character set into ASCII, upper case, one '.', no
// specials). At most max - 1 characters.
void nzltor(const char *local, char *remote, int convert, int pathnames, int max);

// ---- To-Unicode records and functions ----
// One byte set: the UCS-2 code of each of its positions.
struct ucsdesc {
  int size;             // positions covered: 94, 96 or 128
  int first;            // 7-bit value of the first (33, 32 or 0)
  int flags;            // UCS_*
  int alphabet;         // AL_*
  const char *name;
  const char *keyword;
  int isoreg;           // ISO-IR registration number, 0 none
  const char *final;    // ISO 2022 final characters, NULL none
  uint16_t map[256];    // code of position first + i; U+FFFD none
};
enum { UCS_GRAPHIC = 1, UCS_ISO = 2, UCS_PC = 8, UCS_DEC = 16 };

// Each takes a byte and gives its UCS-2 code. Only the low 7 bits pick the
// position: callers pass an 8-bit set only its bytes from 0x80 and keep
// the lower half as ASCII. In a 96-position set the C1 bytes 0x80-0x9F
// are the C1 controls; a 7-bit set reads a byte without its bit 7.
int ascii_u(int c);     int british_u(int c);   int dutch_u(int c);
int finnish_u(int c);   int french_u(int c);    int cafrench_u(int c);
int german_u(int c);    int hungarian_u(int c); int italian_u(int c);
int danish_u(int c);    int portuguese_u(int c); int spanish_u(int c);
int swedish_u(int c);   int swiss_u(int c);     int latin1_u(int c);
int latin2_u(int c);    int cyrillic_u(int c);  int hebrew_u(int c);
int greek_u(int c);     int latin9_u(int c);    int decmcs_u(int c);
int next_u(int c);      int dgi_u(int c);       int hproman8_u(int c);
int cp437_u(int c);     int cp850_u(int c);     int cp852_u(int c);
int cp858_u(int c);     int cp855_u(int c);     int cp862_u(int c);
int cp866_u(int c);     int cp869_u(int c);     int cp1250_u(int c);
int cp1251_u(int c);    int mazovia_u(int c);   int quickdraw_u(int c);
int cp856_u(int c);     int koi8_u(int c);      int koi8r_u(int c);
int koi8u_u(int c);     int shortkoi_u(int c);  int hebrew7_u(int c);
int elot927_u(int c);

// ---- From-Unicode functions ----
// Each takes a UCS-2 code and gives the set's byte for it, or -1 when the
// set has none (the caller writes "?"); the PC code pages give 0x13 and
// the Windows ones 0x3F instead of -1. No member ever gives a byte that
// its set reads as another character than the one meant (look-alikes of
// the PC pages aside).
int u_punct(int u);     // the shared punctuation fallback
int u_ascii(int u);     int u_british(int u);   int u_dutch(int u);
int u_finnish(int u);   int u_french(int u);    int u_cafrench(int u);
int u_german(int u);    int u_hungarian(int u); int u_italian(int u);
int u_danish(int u);    int u_portuguese(int u); int u_spanish(int u);
int u_swedish(int u);   int u_swiss(int u);     int u_latin1(int u);
int u_latin2(int u);    int u_cyrillic(int u);  int u_hebrew(int u);
int u_greek(int u);     int u_latin9(int u);    int u_koi8(int u);
int u_hebrew7(int u);   int u_elot927(int u);   int u_shortkoi(int u);
int u_koi8r(int u);     int u_koi8u(int u);     int u_decmcs(int u);
int u_next(int u);      int u_dgi(int u);       int u_quickdraw(int u);
int u_hproman8(int u);  int u_pc_common(int u); int u_cp437(int u);
int u_cp850(int u);     int u_cp858(int u);     int u_cp852(int u);
int u_cp855(int u);     int u_cp856(int u);     int u_cp862(int u);
int u_cp866(int u);     int u_cp869(int u);     int u_mazovia(int u);
int u_cp1250(int u);    int u_cp1251(int u);

// ---- Byte functions (the cells of xls and xlr) ----
// Each takes a byte and gives the translated byte. One that writes a
// character as two gives the first and puts the second back, through
// xlpush, into the input it is reading, which then delivers it next.
// Whoever applies sxfn or rxfn sets xlputback to that input first: the
// transfer engine to its file buffer or other source when sending, to the
// data field being decoded when receiving; the file-name converter to the
// name.
extern void (*xlputback)(int c);
void xlpush(int c);
int tr_strip8(int c);          int tr_g1_qmark(int c);
// National 7-bit sets.
int tr_german_ascii(int c);    int tr_dutch_ascii(int c);
int tr_finnish_ascii(int c);   int tr_french_ascii(int c);
int tr_cafrench_ascii(int c);  int tr_italian_ascii(int c);
int tr_norwegian_ascii(int c); int tr_portuguese_ascii(int c);
int tr_spanish_ascii(int c);   int tr_swedish_ascii(int c);
int tr_swiss_ascii(int c);     int tr_hungarian_ascii(int c);
int tr_british_latin1(int c);  int tr_dutch_latin1(int c);
int tr_finnish_latin1(int c);  int tr_french_latin1(int c);
int tr_cafrench_latin1(int c); int tr_german_latin1(int c);
int tr_hungarian_latin1(int c); int tr_italian_latin1(int c);
int tr_norwegian_latin1(int c); int tr_portuguese_latin1(int c);
int tr_spanish_latin1(int c);  int tr_swedish_latin1(int c);
int tr_swiss_latin1(int c);    int tr_german_latin2(int c);
int tr_hungarian_latin2(int c);
int tr_latin1_british(int c);  int tr_latin1_dutch(int c);
int tr_latin1_finnish(int c);  int tr_latin1_french(int c);
int tr_latin1_cafrench(int c); int tr_latin1_german(int c);
int tr_latin1_hungarian(int c); int tr_latin1_italian(int c);
int tr_latin1_norwegian(int c); int tr_latin1_portuguese(int c);
int tr_latin1_spanish(int c);  int tr_latin1_swedish(int c);
int tr_latin1_swiss(int c);
// Latin-1, Latin-9 and the West European 8-bit sets.
int tr_latin1_ascii_s(int c);  int tr_latin1_ascii_r(int c);
int tr_latin9_ascii_s(int c);  int tr_latin9_ascii_r(int c);
int tr_latin1_decmcs(int c);   int tr_decmcs_latin1(int c);
int tr_decmcs_ascii(int c);    int tr_latin9_decmcs(int c);
int tr_decmcs_latin9(int c);   int tr_next_latin1(int c);
int tr_next_ascii(int c);      int tr_latin1_next(int c);
int tr_next_latin9(int c);     int tr_latin9_next(int c);
int tr_latin2_next(int c);     int tr_next_latin2(int c);
int tr_latin1_dgi(int c);      int tr_dgi_latin1(int c);
int tr_dgi_ascii(int c);       int tr_latin1_hproman8(int c);
int tr_hproman8_latin1(int c); int tr_hproman8_ascii(int c);
int tr_latin1_cp437(int c);    int tr_cp437_latin1(int c);
int tr_cp437_ascii(int c);     int tr_latin1_cp850(int c);
int tr_cp850_latin1(int c);    int tr_cp850_ascii(int c);
int tr_latin1_maclatin(int c); int tr_maclatin_latin1(int c);
int tr_maclatin_ascii(int c);  int tr_latin9_cp858(int c);
int tr_cp858_latin9(int c);    int tr_cp858_latin1(int c);
int tr_cp858_ascii(int c);     int tr_cp858_latin2(int c);
// Latin-2 and its code pages.
int tr_latin2_ascii(int c);    int tr_latin2_latin1(int c);
int tr_latin1_latin2(int c);   int tr_latin2_latin9(int c);
int tr_latin9_latin2(int c);   int tr_latin2_cp852(int c);
int tr_cp852_latin2(int c);    int tr_latin2_cp1250(int c);
int tr_cp1250_latin2(int c);   int tr_latin2_mazovia(int c);
int tr_mazovia_latin2(int c);  int tr_cp852_ascii(int c);
int tr_cp852_latin1(int c);    int tr_latin1_cp852(int c);
int tr_cp1250_ascii(int c);    int tr_cp1250_latin1(int c);
int tr_cp1250_latin9(int c);   int tr_latin1_cp1250(int c);
int tr_latin9_cp1250(int c);   int tr_mazovia_ascii(int c);
int tr_mazovia_latin1(int c);  int tr_mazovia_latin9(int c);
int tr_latin1_mazovia(int c);  int tr_latin9_mazovia(int c);
int tr_latin2_cp437(int c);    int tr_latin2_cp850(int c);
int tr_latin2_cp858(int c);    int tr_latin2_maclatin(int c);
int tr_latin2_dgi(int c);      int tr_latin2_hproman8(int c);
int tr_cp437_latin2(int c);    int tr_cp850_latin2(int c);
int tr_maclatin_latin2(int c); int tr_dgi_latin2(int c);
int tr_hproman8_latin2(int c); int tr_latin2_shortkoi(int c);
// Cyrillic.
int tr_cyrillic_ascii(int c);  int tr_ascii_cyrillic(int c);
int tr_cyrillic_cp866(int c);  int tr_cp866_cyrillic(int c);
int tr_cyrillic_cp855(int c);  int tr_cp855_cyrillic(int c);
int tr_cyrillic_cp1251(int c); int tr_cp1251_cyrillic(int c);
int tr_cyrillic_bulgaria(int c); int tr_bulgaria_cyrillic(int c);
int tr_cyrillic_koi8(int c);   int tr_koi8_cyrillic(int c);
int tr_cyrillic_koi8r(int c);  int tr_koi8r_cyrillic(int c);
int tr_cyrillic_koi8u(int c);  int tr_koi8u_cyrillic(int c);
int tr_cyrillic_shortkoi(int c); int tr_shortkoi_cyrillic(int c);
int tr_cp866_ascii(int c);     int tr_cp855_ascii(int c);
int tr_cp1251_ascii(int c);    int tr_koi8_ascii(int c);
int tr_ascii_cp866(int c);     int tr_ascii_cp855(int c);
int tr_ascii_cp1251(int c);    int tr_ascii_koi8(int c);
int tr_shortkoi_ascii(int c);  int tr_ascii_shortkoi(int c);
int tr_latin1_shortkoi(int c); int tr_hebrew_shortkoi(int c);
// Hebrew.
int tr_hebrew_ascii(int c);    int tr_hebrew_latin1(int c);
int tr_latin1_hebrew(int c);   int tr_hebrew_cp862(int c);
int tr_cp862_hebrew(int c);    int tr_cp862_ascii(int c);
int tr_cp862_latin1(int c);    int tr_latin1_cp862(int c);
int tr_hebrew_hebrew7(int c);  int tr_hebrew7_hebrew(int c);
int tr_hebrew7_ascii(int c);   int tr_ascii_hebrew7(int c);
int tr_latin1_hebrew7(int c);  int tr_latin2_hebrew7(int c);
int tr_cyrillic_hebrew7(int c); int tr_greek_hebrew7(int c);
// Greek.
int tr_greek_ascii(int c);     int tr_greek_latin1(int c);
int tr_latin1_greek(int c);    int tr_greek_latin2(int c);
int tr_greek_cp869(int c);     int tr_cp869_greek(int c);
int tr_cp869_ascii(int c);     int tr_latin1_cp869(int c);
int tr_greek_elot927(int c);   int tr_elot927_greek(int c);
int tr_elot927_ascii(int c);   int tr_ascii_elot927(int c);
int tr_latin1_elot927(int c);  int tr_hebrew_elot927(int c);

// ---- Unicode (unicode.cpp) ----
// All Unicode work is done in UCS-2; characters beyond U+FFFF are U+FFFD.
// UTF-8 form of u in a static buffer of 8 bytes (NUL after the last),
// valid until the next call; the byte count, 1 to 3.
int ucs2_to_utf8(uint16_t u, char **out);
// Feeds one byte of UTF-8 to the decoder (one for the program). Results:
// 0 a character is complete, *out points at its code (U+FFFD for a stray
// continuation byte, 0xFE, 0xFF, an overlong form, a surrogate code or a
// character beyond 16 bits); > 0 that many continuation bytes are still
// expected; < 0 the open sequence was broken (the caller writes U+FFFD
// for it): -n by a new lead byte, whose sequence (n continuation bytes)
// goes on normally, or UTF8_BROKEN by a byte that is a whole character of
// its own, which *out then holds.
int utf8_to_ucs2(int byte, uint16_t **out);
enum { UTF8_BROKEN = -6 };
void utf8_reset(void);     // forgets an open sequence (start of a text)
int utf8_end(void);        // the same; 1 when a sequence was open
// Byte c of the set whose to-Unicode function is xfu, as UTF-8 in buf (at
// most len - 1 bytes and a NUL); the count, -1 when xfu is empty. setsize
// is the set's csdesc size: the lower half of a larger set is ASCII.
int b_to_u(int c, char *buf, int len, int setsize);
// One byte of a UTF-8 stream to a byte of the set whose from-Unicode
// function is xuf (c itself when xuf is empty): the byte, -1 while the
// character is incomplete, -2 for U+2028 and U+2029 (a line break).
int u_to_b(int c);
int u_to_b2(void);         // no second byte: 0

// ---- Japanese (kanji.cpp, sjis.cpp) ----
// Codes are 16-bit values, the first byte in the high half.
int eu_to_sj(int jis);     // JIS X 0208 (EUC or 7-bit) to Shift-JIS, no checks
int sj_to_eu(int sjis);    // Shift-JIS to EUC; 0xFFFF when it has none
int sjis_to_ucs2(int c);   // U+FFFD when none
int ucs2_to_sjis(int c);   // 0xFFFD when none
// The Kanji reader: the next EUC byte of a file in the file set in force
// (fcharset), read through rd; or rd's negative result. kj_getcset reads a
// file in set fcs. kj_getc2 reads a JIS-7 file from channel 2's input
// buffer. The state is shared; reset it at the start of each file.
int kj_inreset(void);
int kj_inreset2(void);
int kj_getc(int (*rd)(void));
int kj_getcset(int fcs, int (*rd)(void));
int kj_getc2(void);
// The Kanji writer: takes one byte of an EUC stream and writes the file's
// coding through out (negative on failure): 0, or -1 when out failed.
// kj_euc_out writes the file set in force, kj_euc_outset the set fcs.
// kj_outend ends a JIS-7 file in Roman.
int kj_outreset(void);
int kj_euc_out(int c, int (*out)(char));
int kj_euc_outset(int c, int fcs, int (*out)(char));
int kj_outend(int (*out)(char));
int kj_outendset(int fcs, int (*out)(char));
// The coders of the writer, into a scratch of at least 6 bytes; the count.
int kj_sbout(int c, unsigned char *scratch);
int kj_kanaout(int c, unsigned char *scratch);
int kj_dbout(int pair, unsigned char *scratch);
// Whole characters for the Unicode reader and writer: the UCS-2 code of the
// next character of a file in Japanese set fcs read through rd (negative:
// rd's end or error), and u written into set fcs through out (0 or -1).
int kj_ucs2_in(int fcs, int (*rd)(void));
int kj_ucs2_inreset(void);
int kj_ucs2_out(int u, int fcs, int (*out)(char));

// ---- Byte tables (bytemap.cpp) ----
// Between byte sets, and from a byte set to UTF-8, each input byte gives
// the same output bytes wherever it stands: such a translation is run once
// for each of the 256 bytes into a table, and the data goes through the
// table. Sets with state (UCS-2's pairs and byte-order mark, UTF-8 input,
// the Japanese sets' pairs and shifts) keep their per-character paths.
enum { BYTEMAPW = 8 };  // most bytes one entry holds
// 1: the translations use their tables; 0 sends everything through the
// per-character paths instead (for comparing the two).
extern int bytemaps;
struct bytemap {
  unsigned char len[256];  // bytes of each entry, 0 to BYTEMAPW
  unsigned char out[256][BYTEMAPW];
  uint32_t word[256];      // the first four bytes of each entry, for one store
  bool short4;             // no entry is longer than four bytes
};
// Fills m with what one(b, put) sends to put for each byte b, each byte
// ANDed with mask: one is the present per-character path, put its sink.
// false (m not to be used) when one fails for a byte (< 0) or sends more
// than BYTEMAPW bytes for it.
bool bytemapbuild(bytemap *m, int (*one)(int b, int (*put)(int)), int mask);
// The entries of the n bytes of in, one after another at out, which has
// room for BYTEMAPW bytes per input byte; the number of bytes stored.
int bytemaprun(const bytemap *m, const unsigned char *in, int n, unsigned char *out);
// The entry of byte b at o (room for BYTEMAPW); past what was stored.
static inline unsigned char *bytemapput(const bytemap *m, int b, unsigned char *o) {
  memcpy(o, m->out[b], BYTEMAPW);
  return o + m->len[b];
}
