// Keyword tables: the record of one keyword and its flags. The tables
// themselves belong to the modules whose words they hold; the field parser
// (cmdparse) reads them.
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
