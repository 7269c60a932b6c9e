// The interactive field parser: keyword tables, fields, chains, recall.
#pragma once

// Keyword-table flags.
enum {
  KW_INVISIBLE = 1,   // not listed by "?"
  KW_ABBREV = 2,      // an explicit abbreviation entry (with KW_INVISIBLE: 3)
  KW_NOCOMPLETE = 4,  // not completed by ESC
  KW_TAKESARG = 8,    // a switch that takes ":value"
  KW_NORECALL = 16    // the command never enters the recall store
};

// One entry of a keyword table. A table keeps its count apart.
struct kwentry {
  const char *kwname;
  int kwvalue;
  int flgs;
};
