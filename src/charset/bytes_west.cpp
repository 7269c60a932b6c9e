// Byte functions of the Roman sets: the national 7-bit sets, Latin-1 and
// Latin-9, the West European 8-bit sets, Latin-2 and its code pages, and
// the two generic members. Most are a lookup in a table of data_bytes.h,
// or two; the language rules and the characters written as two letters
// are done here in code.
#include <cstddef>
#include "charset/bytes.h"

void (*xlputback)(int c) = nullptr;

void xlpush(int c) {
  if (xlputback) xlputback(c & 0xFF);
}

// ---- Generic ----

int tr_strip8(int c) { return (c & 0x80) ? '?' : (c & 0xFF); }
int tr_g1_qmark(int c) { return (c & 0xFF) >= 0xA0 ? '?' : (c & 0xFF); }

// ---- Latin-1 to ASCII and its language rules ----

// A Latin-1 letter that the language writes as two letters; -1 when the
// table decides.
static int l1rule(int c, int send) {
  switch (xllang()) {
    case L_DANISH: case L_FINNISH: case L_NORWEGIAN: case L_SWEDISH:
      switch (c) {
        case 0xC4: return two('A', 'e');
        case 0xC5: return two('A', 'a');
        case 0xC6: return send ? two('A', 'e') : -1;
        case 0xD6: case 0xD8: return two('O', 'e');
        case 0xDC: return two('U', 'e');
        case 0xE4: return two('a', 'e');
        case 0xE5: return two('a', 'a');
        case 0xE6: return send ? two('a', 'e') : -1;
        case 0xF6: case 0xF8: return two('o', 'e');
        case 0xFC: return two('u', 'e');
      }
      break;
    case L_GERMAN:
      switch (c) {
        case 0xC4: return two('A', 'e');
        case 0xD6: return two('O', 'e');
        case 0xDC: return two('U', 'e');
        case 0xDF: return two('s', 's');
        case 0xE4: return two('a', 'e');
        case 0xF6: return two('o', 'e');
        case 0xFC: return two('u', 'e');
      }
      break;
    case L_ICELANDIC:
      if (!send) break;
      switch (c) {
        case 0xC6: return two('A', 'e');
        case 0xD6: return two('O', 'e');
        case 0xDE: return two('T', 'h');
        case 0xE6: return two('a', 'e');
        case 0xF6: return two('o', 'e');
        case 0xFE: return two('t', 'h');
      }
      break;
    case L_DUTCH:
      if (c == 0xFF) return two('i', 'j');
      break;
  }
  return -1;
}

int l1reduce(int c, int send) {
  c &= 0xFF;
  if (c >= 0xC4) {   // every letter a rule writes as two lies up here
    int r = l1rule(c, send);
    if (r >= 0) return r;
  }
  return trt_latin1_ascii[c];
}

int tr_latin1_ascii_s(int c) { return l1reduce(c, 1); }
int tr_latin1_ascii_r(int c) { return l1reduce(c, 0); }

// The eight characters of Latin-9 that Latin-1 lacks, toward ASCII.
static int l9ascii(int c) {
  switch (c) {
    case 0xA4: return '?';
    case 0xA6: return 'S';
    case 0xA8: return 's';
    case 0xB4: return 'Z';
    case 0xB8: return 'z';
    case 0xBC: return 'O';
    case 0xBD: return 'o';
    case 0xBE: return 'Y';
  }
  return -1;
}

int tr_latin9_ascii_s(int c) {
  int r = l9ascii(c & 0xFF);
  return r >= 0 ? r : l1reduce(c, 1);
}
int tr_latin9_ascii_r(int c) {
  int r = l9ascii(c & 0xFF);
  return r >= 0 ? r : l1reduce(c, 0);
}

// The French rule of the sets with the OE ligature: OE written as O E.
static int frenchoe(int capital) {
  if (xllang() != L_FRENCH) return -1;
  return capital ? two('O', 'E') : two('o', 'e');
}

// ---- The national 7-bit sets ----

// Toward ASCII: the national positions, one or two letters each; every
// other byte, bit 7 set or not, passes unchanged.
struct natpos {
  unsigned char b;
  char s[3];
};

template <size_t N>
static int natascii(int c, const natpos (&t)[N]) {
  c &= 0xFF;
  for (const natpos &p : t)
    if (p.b == c) return p.s[1] ? two(p.s[0], p.s[1]) : p.s[0];
  return c;
}

static const natpos german_a[] = {{0x5B, "Ae"}, {0x5C, "Oe"}, {0x5D, "Ue"}, {0x7B, "ae"},
                                  {0x7C, "oe"}, {0x7D, "ue"}, {0x7E, "ss"}};
static const natpos dutch_a[] = {{0x40, "?"}, {0x5B, "ij"}, {0x5C, "?"}, {0x5D, "|"},
                                 {0x7B, "\""}, {0x7C, "?"}, {0x7D, "?"}, {0x7E, "'"}};
static const natpos finnish_a[] = {{0x5B, "Ae"}, {0x5C, "Oe"}, {0x5D, "Aa"}, {0x5E, "Ue"}, {0x60, "e"},
                                   {0x7B, "ae"}, {0x7C, "oe"}, {0x7D, "aa"}, {0x7E, "ue"}};
static const natpos french_a[] = {{0x40, "a"}, {0x5B, "?"}, {0x5C, "c"}, {0x5D, "?"},
                                  {0x7B, "e"}, {0x7C, "u"}, {0x7D, "e"}, {0x7E, "\""}};
static const natpos cafrench_a[] = {{0x40, "a"}, {0x5B, "a"}, {0x5C, "c"}, {0x5D, "e"}, {0x5E, "i"},
                                    {0x60, "o"}, {0x7B, "e"}, {0x7C, "u"}, {0x7D, "e"}, {0x7E, "u"}};
static const natpos italian_a[] = {{0x5B, "?"}, {0x5C, "c"}, {0x5D, "e"}, {0x60, "u"},
                                   {0x7B, "a"}, {0x7C, "o"}, {0x7D, "e"}, {0x7E, "i"}};
static const natpos norwegian_a[] = {{0x5B, "AE"}, {0x5C, "O"}, {0x5D, "Aa"},
                                     {0x7B, "ae"}, {0x7C, "o"}, {0x7D, "aa"}};
static const natpos portuguese_a[] = {{0x5B, "A"}, {0x5C, "C"}, {0x5D, "O"},
                                      {0x7B, "a"}, {0x7C, "c"}, {0x7D, "o"}};
static const natpos spanish_a[] = {{0x5B, "!"}, {0x5C, "N"}, {0x5D, "?"},
                                   {0x7B, "?"}, {0x7C, "n"}, {0x7D, "c"}};
static const natpos swedish_a[] = {{0x40, "E"}, {0x5B, "Ae"}, {0x5C, "Oe"}, {0x5D, "Aa"}, {0x5E, "Ue"},
                                   {0x60, "e"}, {0x7B, "ae"}, {0x7C, "oe"}, {0x7D, "aa"}, {0x7E, "ue"}};
static const natpos swiss_a[] = {{0x23, "u"}, {0x40, "a"}, {0x5B, "e"}, {0x5C, "c"},
                                 {0x5D, "e"}, {0x5E, "i"}, {0x5F, "e"}, {0x60, "o"},
                                 {0x7B, "ae"}, {0x7C, "oe"}, {0x7D, "ue"}, {0x7E, "u"}};
static const natpos hungarian_a[] = {{0x40, "A"}, {0x5B, "E"}, {0x5C, "O"}, {0x5D, "U"}, {0x60, "a"},
                                     {0x7B, "e"}, {0x7C, "o"}, {0x7D, "u"}, {0x7E, "\""}};

int tr_german_ascii(int c) { return natascii(c, german_a); }
int tr_dutch_ascii(int c) { return natascii(c, dutch_a); }
int tr_finnish_ascii(int c) { return natascii(c, finnish_a); }
int tr_french_ascii(int c) { return natascii(c, french_a); }
int tr_cafrench_ascii(int c) { return natascii(c, cafrench_a); }
int tr_italian_ascii(int c) { return natascii(c, italian_a); }
int tr_norwegian_ascii(int c) { return natascii(c, norwegian_a); }
int tr_portuguese_ascii(int c) { return natascii(c, portuguese_a); }
int tr_spanish_ascii(int c) { return natascii(c, spanish_a); }
int tr_swedish_ascii(int c) { return natascii(c, swedish_a); }
int tr_swiss_ascii(int c) { return natascii(c, swiss_a); }
int tr_hungarian_ascii(int c) { return natascii(c, hungarian_a); }

// Toward Latin-1 (and Latin-2 for German and Hungarian): every national
// character exists there. The tables read the byte without bit 7.
int tr_british_latin1(int c) { return trt_british_latin1[c & 0x7F]; }
int tr_dutch_latin1(int c) { return trt_dutch_latin1[c & 0x7F]; }
int tr_finnish_latin1(int c) { return trt_finnish_latin1[c & 0x7F]; }
int tr_french_latin1(int c) { return trt_french_latin1[c & 0x7F]; }
int tr_cafrench_latin1(int c) { return trt_cafrench_latin1[c & 0x7F]; }
int tr_german_latin1(int c) { return trt_german_latin1[c & 0x7F]; }
int tr_hungarian_latin1(int c) { return trt_hungarian_latin1[c & 0x7F]; }
int tr_italian_latin1(int c) { return trt_italian_latin1[c & 0x7F]; }
int tr_norwegian_latin1(int c) { return trt_norwegian_latin1[c & 0x7F]; }
int tr_portuguese_latin1(int c) { return trt_portuguese_latin1[c & 0x7F]; }
int tr_spanish_latin1(int c) { return trt_spanish_latin1[c & 0x7F]; }
int tr_swedish_latin1(int c) { return trt_swedish_latin1[c & 0x7F]; }
int tr_swiss_latin1(int c) { return trt_swiss_latin1[c & 0x7F]; }
int tr_german_latin2(int c) { return trt_german_latin2[c & 0x7F]; }
int tr_hungarian_latin2(int c) { return trt_hungarian_latin2[c & 0x7F]; }

// From Latin-1 (and Latin-9): letters to their look-alikes, the signs the
// set lacks and the ASCII characters whose places it gives to its own
// letters to "?".
int tr_latin1_british(int c) { return trt_latin1_british[c & 0xFF]; }
int tr_latin1_dutch(int c) { return trt_latin1_dutch[c & 0xFF]; }
int tr_latin1_finnish(int c) { return trt_latin1_finnish[c & 0xFF]; }
int tr_latin1_french(int c) { return trt_latin1_french[c & 0xFF]; }
int tr_latin1_cafrench(int c) { return trt_latin1_cafrench[c & 0xFF]; }
int tr_latin1_german(int c) { return trt_latin1_german[c & 0xFF]; }
int tr_latin1_hungarian(int c) { return trt_latin1_hungarian[c & 0xFF]; }
int tr_latin1_italian(int c) { return trt_latin1_italian[c & 0xFF]; }
int tr_latin1_norwegian(int c) { return trt_latin1_norwegian[c & 0xFF]; }
int tr_latin1_portuguese(int c) { return trt_latin1_portuguese[c & 0xFF]; }
int tr_latin1_spanish(int c) { return trt_latin1_spanish[c & 0xFF]; }
int tr_latin1_swedish(int c) { return trt_latin1_swedish[c & 0xFF]; }
int tr_latin1_swiss(int c) { return trt_latin1_swiss[c & 0xFF]; }

// ---- DEC Multinational ----

// Latin-9 meets DEC's OE ligatures at 0xD7 and 0xF7, and its
// multiplication and division signs take DEC's 0xBC and 0xBD.
static int l9swapdec(int c) {
  switch (c) {
    case 0xBC: return 0xD7;
    case 0xBD: return 0xF7;
    case 0xD7: return 0xBC;
    case 0xF7: return 0xBD;
  }
  return c;
}

int tr_latin1_decmcs(int c) { return trt_latin1_decmcs[c & 0xFF]; }
int tr_decmcs_latin1(int c) {
  c &= 0xFF;
  if (c == 0xD7 || c == 0xF7) {
    int r = frenchoe(c == 0xD7);
    if (r >= 0) return r;
  }
  return trt_decmcs_latin1[c];
}
int tr_decmcs_ascii(int c) {
  c &= 0xFF;
  if (c == 0xD7 || c == 0xF7) {
    int r = frenchoe(c == 0xD7);
    if (r >= 0) return r;
  }
  return trt_latin1_ascii[c];
}
int tr_latin9_decmcs(int c) { return trt_latin1_decmcs[l9swapdec(c & 0xFF)]; }
int tr_decmcs_latin9(int c) {
  c &= 0xFF;
  if (c == 0xA8) return 0xA4;   // the currency sign to the euro sign
  return l9swapdec(trt_decmcs_latin1[c]);
}

// ---- NeXT ----

int tr_next_latin1(int c) {
  c &= 0xFF;
  if (c == 0xEA || c == 0xFA) {
    int r = frenchoe(c == 0xEA);
    if (r >= 0) return r;
  }
  return trt_next_latin1[c];
}
int tr_next_ascii(int c) {
  c &= 0xFF;
  if (c == 0xEA || c == 0xFA) {
    int r = frenchoe(c == 0xEA);
    if (r >= 0) return r;
  }
  return trt_latin1_ascii[trt_next_latin1[c]];
}
int tr_latin1_next(int c) { return trt_latin1_next[c & 0xFF]; }

// Latin-9 with NeXT: the OE ligatures meet, the letters NeXT lacks become
// their look-alikes, and a Latin-1 byte that Latin-9 reads otherwise is
// not passed on as Latin-9.
int tr_latin9_next(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xBC: return 0xEA;
    case 0xBD: return 0xFA;
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBE: return l9ascii(c);
  }
  return trt_latin1_next[c];
}
int tr_next_latin9(int c) {
  c &= 0xFF;
  if (c == 0xEA) return 0xBC;
  if (c == 0xFA) return 0xBD;
  int x = trt_next_latin1[c];
  return l9ascii(x) >= 0 ? '?' : x;
}

// Latin-2 with NeXT through Latin-1, the nine characters both have taken
// first.
int tr_latin2_next(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xA2: return 0xC6;   // breve
    case 0xA3: return 0xE8;   // L with stroke
    case 0xB3: return 0xF8;
    case 0xB2: return 0xCE;   // ogonek
    case 0xB7: return 0xCF;   // caron
    case 0xBD: return 0xCD;   // double acute
    case 0xFF: return 0xC7;   // dot above
    case 0xD0: return 0x90;   // D with stroke to Eth
    case 0xF0: return 0xE6;
  }
  return trt_latin1_next[trt_latin2_latin1[c]];
}
int tr_next_latin2(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xC6: return 0xA2;
    case 0xE8: return 0xA3;
    case 0xF8: return 0xB3;
    case 0xCE: return 0xB2;
    case 0xCF: return 0xB7;
    case 0xCD: return 0xBD;
    case 0xC7: return 0xFF;
    case 0x90: return 0xD0;
    case 0xE6: return 0xF0;
  }
  return trt_latin1_latin2[trt_next_latin1[c]];
}

// ---- Data General International, HP Roman-8, CP437, CP850, Macintosh ----

int tr_latin1_dgi(int c) { return trt_latin1_dgi[c & 0xFF]; }
int tr_dgi_latin1(int c) {
  c &= 0xFF;
  if (c == 0xD7 || c == 0xF7) {
    int r = frenchoe(c == 0xD7);
    if (r >= 0) return r;
  }
  return trt_dgi_latin1[c];
}
int tr_dgi_ascii(int c) {
  c &= 0xFF;
  if (c == 0xD7 || c == 0xF7) {
    int r = frenchoe(c == 0xD7);
    if (r >= 0) return r;
  }
  return trt_dgi_ascii[c];
}

int tr_latin1_hproman8(int c) { return trt_latin1_hproman8[c & 0xFF]; }
int tr_hproman8_latin1(int c) { return trt_hproman8_latin1[c & 0xFF]; }
// Through Latin-1, with look-alikes for what Latin-1 lacks.
int tr_hproman8_ascii(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xAF: return 'L';   // lira
    case 0xBE: return 'f';   // florin
    case 0xEB: return 'S';
    case 0xEC: return 's';
    case 0xF6: return '-';
    case 0xFC: return '*';
    case 0xFF: return '/';
  }
  return trt_latin1_ascii[trt_hproman8_latin1[c]];
}

int tr_latin1_cp437(int c) { return trt_latin1_cp437[c & 0xFF]; }
int tr_cp437_latin1(int c) { return trt_cp437_latin1[c & 0xFF]; }
int tr_cp437_ascii(int c) { return l1reduce(trt_cp437_latin1[c & 0xFF], 1); }
int tr_latin1_cp850(int c) { return trt_latin1_cp850[c & 0xFF]; }
int tr_cp850_latin1(int c) { return trt_cp850_latin1[c & 0xFF]; }
int tr_cp850_ascii(int c) { return l1reduce(trt_cp850_latin1[c & 0xFF], 1); }

int tr_latin1_maclatin(int c) { return trt_latin1_maclatin[c & 0xFF]; }
int tr_maclatin_latin1(int c) {
  c &= 0xFF;
  if (c == 0xCE || c == 0xCF) {
    int r = frenchoe(c == 0xCE);
    if (r >= 0) return r;
  }
  return trt_maclatin_latin1[c];
}
int tr_maclatin_ascii(int c) {
  c &= 0xFF;
  if (c == 0xCE || c == 0xCF) {
    int r = frenchoe(c == 0xCE);
    if (r >= 0) return r;
  }
  return l1reduce(trt_maclatin_latin1[c], 1);
}

// ---- CP858: CP850 with the euro sign at 0xD5 ----

int tr_latin9_cp858(int c) { return trt_latin9_cp858[c & 0xFF]; }
int tr_cp858_latin9(int c) { return trt_cp858_latin9[c & 0xFF]; }
int tr_cp858_latin1(int c) {
  c &= 0xFF;
  if (c == 0xD5) return 0xA4;   // the euro takes Latin-1's currency sign,
  if (c == 0xCF) return 0x9E;   // which leaves its own a place of its own
  return trt_cp850_latin1[c];
}
int tr_cp858_ascii(int c) { return (c & 0xFF) == 0xD5 ? '?' : tr_cp850_ascii(c); }
int tr_cp858_latin2(int c) { return (c & 0xFF) == 0xD5 ? '?' : tr_cp850_latin2(c); }

// ---- Latin-2 ----

int tr_latin2_ascii(int c) { return trt_latin2_ascii[c & 0xFF]; }
int tr_latin2_latin1(int c) { return trt_latin2_latin1[c & 0xFF]; }
int tr_latin1_latin2(int c) { return trt_latin1_latin2[c & 0xFF]; }

int tr_latin2_latin9(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xA9: return 0xA6;   // S caron
    case 0xB9: return 0xA8;
    case 0xAE: return 0xB4;   // Z caron
    case 0xBE: return 0xB8;
  }
  return trt_latin2_latin1[c];
}
int tr_latin9_latin2(int c) {
  c &= 0xFF;
  switch (c) {
    case 0xA4: return '?';
    case 0xA6: return 0xA9;
    case 0xA8: return 0xB9;
    case 0xB4: return 0xAE;
    case 0xB8: return 0xBE;
    case 0xBC: return 'O';
    case 0xBD: return 'o';
    case 0xBE: return 'Y';
  }
  return trt_latin1_latin2[c];
}

int tr_latin2_cp852(int c) { return trt_latin2_cp852[c & 0xFF]; }
int tr_cp852_latin2(int c) { return trt_cp852_latin2[c & 0xFF]; }
int tr_latin2_cp1250(int c) { return trt_latin2_cp1250[c & 0xFF]; }
int tr_cp1250_latin2(int c) { return trt_cp1250_latin2[c & 0xFF]; }
int tr_latin2_mazovia(int c) { return trt_latin2_mazovia[c & 0xFF]; }
int tr_mazovia_latin2(int c) { return trt_mazovia_latin2[c & 0xFF]; }

// The Latin-2 code pages toward Latin-1, Latin-9 and ASCII go through
// Latin-2, and the other way round.
int tr_cp852_ascii(int c) { return trt_latin2_ascii[trt_cp852_latin2[c & 0xFF]]; }
int tr_cp852_latin1(int c) { return trt_latin2_latin1[trt_cp852_latin2[c & 0xFF]]; }
int tr_latin1_cp852(int c) { return trt_latin2_cp852[trt_latin1_latin2[c & 0xFF]]; }
int tr_cp1250_ascii(int c) { return trt_latin2_ascii[trt_cp1250_latin2[c & 0xFF]]; }
int tr_cp1250_latin1(int c) { return trt_latin2_latin1[trt_cp1250_latin2[c & 0xFF]]; }
int tr_cp1250_latin9(int c) {
  c &= 0xFF;
  return c == 0x80 ? 0xA4 : tr_latin2_latin9(trt_cp1250_latin2[c]);
}
int tr_latin1_cp1250(int c) { return trt_latin2_cp1250[trt_latin1_latin2[c & 0xFF]]; }
int tr_latin9_cp1250(int c) {
  c &= 0xFF;
  return c == 0xA4 ? 0x80 : trt_latin2_cp1250[tr_latin9_latin2(c)];
}
int tr_mazovia_ascii(int c) { return trt_latin2_ascii[trt_mazovia_latin2[c & 0xFF]]; }
int tr_mazovia_latin1(int c) { return trt_latin2_latin1[trt_mazovia_latin2[c & 0xFF]]; }
int tr_mazovia_latin9(int c) { return tr_latin2_latin9(trt_mazovia_latin2[c & 0xFF]); }
int tr_latin1_mazovia(int c) { return trt_latin2_mazovia[trt_latin1_latin2[c & 0xFF]]; }
int tr_latin9_mazovia(int c) { return trt_latin2_mazovia[tr_latin9_latin2(c)]; }

// Latin-2 with the Latin-1 vendor sets, through Latin-1.
int tr_latin2_cp437(int c) { return trt_latin1_cp437[trt_latin2_latin1[c & 0xFF]]; }
int tr_latin2_cp850(int c) { return trt_latin1_cp850[trt_latin2_latin1[c & 0xFF]]; }
int tr_latin2_cp858(int c) { return trt_latin1_cp850[trt_latin2_latin1[c & 0xFF]]; }
int tr_latin2_maclatin(int c) { return trt_latin1_maclatin[trt_latin2_latin1[c & 0xFF]]; }
int tr_latin2_dgi(int c) { return trt_latin1_dgi[trt_latin2_latin1[c & 0xFF]]; }
int tr_latin2_hproman8(int c) {
  c &= 0xFF;
  if (c == 0xA9) return 0xEB;   // S and s with caron, which both sets have
  if (c == 0xB9) return 0xEC;
  return trt_latin1_hproman8[trt_latin2_latin1[c]];
}
int tr_cp437_latin2(int c) { return trt_latin1_latin2[trt_cp437_latin1[c & 0xFF]]; }
int tr_cp850_latin2(int c) { return trt_latin1_latin2[trt_cp850_latin1[c & 0xFF]]; }
int tr_maclatin_latin2(int c) { return trt_latin1_latin2[trt_maclatin_latin1[c & 0xFF]]; }
int tr_dgi_latin2(int c) { return trt_latin1_latin2[trt_dgi_latin1[c & 0xFF]]; }
int tr_hproman8_latin2(int c) {
  c &= 0xFF;
  if (c == 0xEB) return 0xA9;
  if (c == 0xEC) return 0xB9;
  return trt_latin1_latin2[trt_hproman8_latin1[c]];
}

// Into Short KOI, which has no small Latin letters.
int tr_latin2_shortkoi(int c) {
  c &= 0xFF;
  return isin(c, 'a', 'z') ? c - 0x20 : c;
}
