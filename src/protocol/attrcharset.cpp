// The character-set lookups of attribute packets, kept apart because the
// character-set header and the codec header cannot meet in one file.
#include "charset/charset.h"
#include <cstring>

// The designator of transfer set cs ("" for transparent and ascii).
const char *xferdesignator(int cs) {
  if (cs < 0 || cs >= nxfersets) return "";
  return xfersets[cs].designator ? xfersets[cs].designator : "";
}

// The first transfer set with designator des, in table order; -1 none.
int xferbydesignator(const char *des) {
  for (int i = 0; i < nxfersets; i++)
    if (xfersets[i].designator && !strcmp(xfersets[i].designator, des)) return i;
  return -1;
}

// The file set paired with transfer set cs; -1 none.
int xferfileset(int cs) {
  if (cs < 0 || cs >= MAXTCSETS) return -1;
  return autofcs[cs];
}

int fcs_fixed_now(void) { return fcs_fixed; }
