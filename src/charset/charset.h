// Character sets: the transfer and file character-set tables with their
// keyword tables, the languages, the choice of translation for a transfer
// (setxlatype) and its hooks, the translation matrices, UCS-2 and UTF-8
// conversion and the Japanese Kanji codings.
//
//   tables.cpp   xfersets, filesets, languages and the keyword tables
//   xlate.cpp    initcsets, setxlatype, the hooks and matrices
//   unicode.cpp  UTF-8 and UCS-2
//   kanji.cpp    EUC, Shift-JIS and JIS-7
#pragma once
#include <cstdint>
#include "cmdparse/cmdparse.h"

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
extern int ucs2bom;        // write a byte-order mark, 1
extern int ucs2order;      // UCS-2 file byte order, -1 = this machine's
extern int autofcs[MAXTCSETS];     // file set for an incoming transfer set
extern int autotcs[MAXFCSETS];     // transfer set for a chosen file set
extern const int xfer2file[MAXTCSETS];  // same-repertoire file set, -1 none

typedef int (*xbxlfn)(int);
extern xbxlfn sxfn, rxfn;  // byte translation for sending, for receiving
extern xbxlfn xfu, xuf;    // file set <-> UCS-2 (-1 = not representable)
extern xbxlfn xtu, xut;    // transfer set <-> UCS-2
// The translation matrices, [transfer set][file set]; NULL = copy.
extern xbxlfn xls[MAXTCSETS][MAXFCSETS];
extern xbxlfn xlr[MAXTCSETS][MAXFCSETS];

// Start-up set-up of the tables (automatic pairs, no translation).
void initcsets(void);
// Chooses the translation between transfer set tcs and file set fcs.
void setxlatype(int tcs, int fcs);

// ---- Unicode ----
// UTF-8 form of u in a static buffer; the byte count (1-3), < 1 on error.
int ucs2_to_utf8(uint16_t u, char **out);
// Feeds one byte: 0 character complete (*out set), > 0 bytes still expected,
// < 0 error (a replacement character in *out).
int utf8_to_ucs2(int byte, uint16_t **out);

// ---- Japanese ----
int eu_to_sj(int c);      // EUC to Shift-JIS, 0xFFFF when not representable
int sj_to_eu(int c);
int sjis_to_ucs2(int c);
int ucs2_to_sjis(int c);
void kj_inreset(void);
int kj_getc(int (*getc)(void));   // EUC bytes for sending; -1 end, -2 error
int kj_getc2(void);               // JIS-7 file bytes as EUC
void kj_outreset(void);
int kj_euc_out(int c, int (*out)(char));  // 0 or -1
