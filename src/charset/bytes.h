// What the two files of byte functions share: the tables, the language in
// force and the writing of one character as two.
#pragma once
#include "charset/charset.h"
#include "charset/data_bytes.h"

// The language ids that change translation.
enum { L_DUTCH = 1, L_FINNISH = 2, L_FRENCH = 3, L_GERMAN = 4, L_NORWEGIAN = 7,
       L_SWEDISH = 10, L_DANISH = 12, L_ICELANDIC = 13, L_RUSSIAN = 14 };

// The id of the language in force (read at each call: it may change
// between two bytes).
inline int xllang(void) { return (unsigned)language < (unsigned)NLANGS ? languages[language].id : 0; }

// Writes the character as c1 c2: gives c1 and puts c2 back.
inline int two(int c1, int c2) {
  xlpush(c2);
  return c1;
}

inline bool isin(int c, int lo, int hi) { return c >= lo && c <= hi; }

// The Latin-1 reduction to ASCII with the language rules of the sending
// (send 1) or the receiving side.
int l1reduce(int c, int send);
