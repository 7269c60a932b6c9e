// The function evaluator under the settings that govern failures and
// letter case (SET FUNCTION DIAGNOSTICS and ERROR, SET INPUT CASE), and the
// pattern flag that INPUT reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/functions.h"
#include "interp/interp.h"

namespace {

void setup() {
  static bool done = false;
  if (!done) {
    cmdini();
    done = true;
  }
}

std::string ex(const char *s) {
  static char buf[20000];
  char *p = buf;
  int r = (int)sizeof buf - 1;
  if (zzstring(s, &p, &r) < 0) return "<FAIL>";
  return std::string(buf, (size_t)(p - buf));
}

// Runs s with the two failure settings; *ok gets the function-success flag.
std::string withsettings(const char *s, int diag, int err, int *ok) {
  int d = fnshowdiag, e = fnfailerr;
  fnshowdiag = diag;
  fnfailerr = err;
  fnsuccess = 1;
  std::string v = ex(s);
  *ok = fnsuccess;
  fnshowdiag = d;
  fnfailerr = e;
  fnsuccess = 1;
  return v;
}

TEST(InterpFunctions, FailureSettings) {
  setup();
  int ok;
  EXPECT_EQ(withsettings("[\\fnosuch()]", 1, 1, &ok), "[<ERROR:NO_SUCH_FUNCTION:\\fnosuch()>]");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(withsettings("[\\fnosuch()]", 0, 1, &ok), "[]");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(withsettings("[\\fsubstring(abc,-1)]", 0, 0, &ok), "[]");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(withsettings("[\\fsubstring(abc,-1)]", 1, 0, &ok),
            "[<ERROR:ARG_NOT_NUMERIC:\\fsubstring()>]");
  EXPECT_EQ(ok, 1);
  // \fevaluate fails only while diagnostics are shown.
  EXPECT_EQ(withsettings("[\\fevaluate(1+)]", 0, 1, &ok), "[]");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(withsettings("[\\fevaluate(1+)]", 1, 1, &ok), "[<ERROR:ARG_NOT_NUMERIC:\\fevaluate()>]");
  EXPECT_EQ(ok, 0);
  // \faaconvert only returns its texts.
  EXPECT_EQ(withsettings("[\\faaconvert(x)]", 1, 1, &ok), "[<ERROR:MISSING_ARG2:\\faaconvert()>]");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(withsettings("[\\faaconvert(x,y)]", 0, 1, &ok), "[]");
  EXPECT_EQ(ok, 1);
  // A call that fails inside an argument: the outer call works on what was
  // inserted, and the failure is still recorded.
  EXPECT_EQ(withsettings("[\\flength(\\fnosuch())]", 0, 1, &ok), "[0]");
  EXPECT_EQ(ok, 0);
}

TEST(InterpFunctions, InputCase) {
  setup();
  int save = inpcas[cmdlvl];
  inpcas[cmdlvl] = 0;
  EXPECT_EQ(ex("\\findex(B,abc) \\ftrim(abcZZ,z) \\freplace(aXbx,x) \\fsearch(B*,abc)"), "2 abc ab 2");
  inpcas[cmdlvl] = 1;
  EXPECT_EQ(ex("\\findex(B,abc) \\ftrim(abcZZ,z) \\freplace(aXbx,x) \\fsearch(B*,abc)"), "0 abcZZ aXb 0");
  // \ftablelook ignores case whatever the setting.
  ASSERT_GE(dclarray('t', 2), 0);
  ASSERT_EQ(addmac("&t[1]", "Apple:1"), 0);
  ASSERT_EQ(addmac("&t[2]", "apricot:2"), 0);
  EXPECT_EQ(ex("\\ftablelook(APPLE,&t) \\ftablelook(ap,&t) \\ftablelook(APR,&t)"), "1 -2 2");
  inpcas[cmdlvl] = save;
  dclarray('t', 0);
}

TEST(InterpFunctions, PatternFlag) {
  setup();
  fnpattern = 0;
  EXPECT_EQ(ex("\\fpattern(*ogin:)"), "*ogin:");
  EXPECT_EQ(fnpattern, 1);
  // Set by a call anywhere in the text, also one followed by more text.
  EXPECT_EQ(ex("x\\fpattern(a*)\\%q"), "xa*");
  EXPECT_EQ(fnpattern, 1);
  // Cleared by the next expansion.
  EXPECT_EQ(ex("*ogin:"), "*ogin:");
  EXPECT_EQ(fnpattern, 0);
}

TEST(InterpFunctions, TableOrder) {
  // The lookup decides abbreviations against the next entry: the table
  // must stay in byte order and whole.
  ASSERT_EQ(nfnkeys, 120);
  for (int i = 1; i < nfnkeys; i++)
    EXPECT_LT(strcmp(fnkeys[i - 1].kwname, fnkeys[i].kwname), 0) << fnkeys[i].kwname;
}

}  // namespace
