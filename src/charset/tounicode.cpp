// The to-Unicode functions of the byte sets: each reads its set's record.
#include "charset/charset.h"
#include "charset/data_ucs.h"
#include "sys/debuglog.h"

// The code of byte c in the set of record r. Only the low 7 bits pick the
// position; a byte outside the record's positions is itself: the controls,
// space and DEL of a 94-position set, and in a 96-position set the C1
// controls, which keep their bit 7 so that they survive a round trip.
static inline int ucsmap(const ucsdesc &r, int c) {
  int x = c & 0x7F;
  if (x < r.first || x >= r.first + r.size) return r.size == 96 ? (c & 0xFF) : x;
  return r.map[x - r.first];
}

int ascii_u(int c) { return ucsmap(ucs_ascii, c); }
int british_u(int c) { return ucsmap(ucs_british, c); }
int dutch_u(int c) { return ucsmap(ucs_dutch, c); }
int finnish_u(int c) { return ucsmap(ucs_finnish, c); }
int french_u(int c) { return ucsmap(ucs_french, c); }
int cafrench_u(int c) { return ucsmap(ucs_cafrench, c); }
int german_u(int c) { return ucsmap(ucs_german, c); }
int hungarian_u(int c) { return ucsmap(ucs_hungarian, c); }
int italian_u(int c) { return ucsmap(ucs_italian, c); }
int danish_u(int c) { return ucsmap(ucs_danish, c); }
int portuguese_u(int c) { return ucsmap(ucs_portuguese, c); }
int spanish_u(int c) { return ucsmap(ucs_spanish, c); }
int swedish_u(int c) { return ucsmap(ucs_swedish, c); }
int swiss_u(int c) { return ucsmap(ucs_swiss, c); }
int latin1_u(int c) { return ucsmap(ucs_latin1, c); }
int latin2_u(int c) { return ucsmap(ucs_latin2, c); }
int cyrillic_u(int c) { return ucsmap(ucs_cyrillic, c); }
int hebrew_u(int c) { return ucsmap(ucs_hebrew, c); }
int greek_u(int c) { return ucsmap(ucs_greek, c); }
int latin9_u(int c) { return ucsmap(ucs_latin9, c); }
int decmcs_u(int c) { return ucsmap(ucs_decmcs, c); }
int next_u(int c) { return ucsmap(ucs_next, c); }
int dgi_u(int c) { return ucsmap(ucs_dgi, c); }
int hproman8_u(int c) { return ucsmap(ucs_hproman8, c); }
int cp437_u(int c) { return ucsmap(ucs_cp437, c); }
int cp850_u(int c) { return ucsmap(ucs_cp850, c); }
int cp852_u(int c) { return ucsmap(ucs_cp852, c); }
int cp858_u(int c) { return ucsmap(ucs_cp858, c); }
int cp855_u(int c) { return ucsmap(ucs_cp855, c); }
int cp862_u(int c) { return ucsmap(ucs_cp862, c); }
int cp866_u(int c) { return ucsmap(ucs_cp866, c); }
int cp869_u(int c) { return ucsmap(ucs_cp869, c); }
int cp1250_u(int c) { return ucsmap(ucs_cp1250, c); }
int cp1251_u(int c) { return ucsmap(ucs_cp1251, c); }
int mazovia_u(int c) { return ucsmap(ucs_mazovia, c); }
int quickdraw_u(int c) { return ucsmap(ucs_quickdraw, c); }
int cp856_u(int c) { return ucsmap(ucs_cp856, c); }
int koi8_u(int c) { return ucsmap(ucs_koi8, c); }
int koi8r_u(int c) {
  debug(F101, "koi8r_u", "", c);
  return ucsmap(ucs_koi8r, c);
}
int koi8u_u(int c) { return ucsmap(ucs_koi8u, c); }
int shortkoi_u(int c) { return ucsmap(ucs_shortkoi, c); }
int hebrew7_u(int c) { return ucsmap(ucs_hebrew7, c); }
int elot927_u(int c) { return ucsmap(ucs_elot927, c); }
