// The protocol state table: for each of the 17 states, the action number
// for each input character (column = character - 32). The rows are written
// below as rules, one line per state, in the form the protocol defines them:
// the start letters shared by every row, then per state the actions for
// 'E', 'q', the further letters and every other character from 33 to 127.
// The 17 x 96 byte table is built from these rules at compile time.
#include "protocol/engine.h"
#include <array>

namespace {

// Start letters: the same action in every state.
constexpr const char *startletters = "a11 c7 g9 h4 j5 k8 o6 r3 s1 v2 x10";

struct psrule {
  int state;
  unsigned char on_E, on_q;
  const char *further;   // "letter action" pairs
  unsigned char other;   // every other character 33..127
};

// clang-format off
constexpr psrule psrules[ST_COUNT] = {
  // state              E    q    further entries                                                         other
  { ST_NONE,           71,  72,  "",                                                                       73 },
  { ST_IPKT,           15,  72,  "Y13",                                                                    73 },
  { ST_RFILE,          71,  72,  "B56 F52 X53",                                                            73 },
  { ST_RATTR,          71,  72,  "A54 D55 Z58",                                                            73 },
  { ST_RDATA,          71,  59,  "D57 Z60",                                                                73 },
  { ST_SSINIT,         71,  72,  "C64 G63 R62 Y61",                                                        73 },
  { ST_SSFILE,         71,  72,  "Y65",                                                                    73 },
  { ST_SSATTR,         71,  72,  "Y66",                                                                    73 },
  { ST_SSDATA,         71,  67,  "Y68",                                                                    73 },
  { ST_SSEOF,          71,  72,  "Y69",                                                                    73 },
  { ST_SSEOT,          71,  72,  "Y70",                                                                    73 },
  { ST_SERVE,          29,  27,  "C26 G25 H19 I17 J22 N28 O23 R18 S12 V20 W21",                            29 },
  { ST_GENERIC,        34,  48,  "A32 C31 D33 F35 H38 I30 K40 L37 R39 S41 T42 U45 V47 W46 X36 d44 m43",    49 },
  { ST_GET,            71,  72,  "I17 S12 Y16",                                                            73 },
  { ST_RGEN,           71,  50,  "F52 S12 X53 Y51",                                                        73 },
  { ST_SSOPKT,         71,  72,  "Y14",                                                                    73 },
  { ST_ROPKT,          71,  72,  "O24 S12",                                                                73 },
};
// clang-format on

// Applies "L<n> L<n> ..." to one row.
constexpr void applypairs(std::array<unsigned char, PS_NCOLS> &row, const char *p) {
  while (*p) {
    while (*p == ' ') p++;
    if (!*p) break;
    int col = (unsigned char)*p++ - 32;
    int n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    row[col] = (unsigned char)n;
  }
}

constexpr std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> buildtab() {
  std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> t{};
  for (int s = 0; s < ST_COUNT; s++) {
    const psrule &r = psrules[s];
    auto &row = t[r.state];
    // Column 0 (blank and out-of-range inputs): no action.
    row[0] = r.state == ST_ROPKT ? 0 : 255;
    for (int col = 1; col < PS_NCOLS; col++) row[col] = r.other;
    row['E' - 32] = r.on_E;
    row['q' - 32] = r.on_q;
    applypairs(row, r.further);
    applypairs(row, startletters);
  }
  return t;
}

}  // namespace

extern const std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> pstatetab = buildtab();
