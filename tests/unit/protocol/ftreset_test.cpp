// After a command, ftreset puts back every setting a switch overrode from
// its saved twin, and marks the twin empty again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "commands/commands.h"
#include "protocol/engine_int.h"

namespace {

struct Twin {
  const char *name;
  int *setting, *twin;
};

TEST(Ftreset, EverySavedTwinComesBack) {
  const Twin twins[] = {
      {"binary", &binary, &g_binary},          {"xfermode", &xfermode, &g_xfermode},
      {"patterns", &patterns, &g_patterns},    {"matchdot", &matchdot, &savdotfiles},
      {"moreprompt", &moreprompt, &savmoreprompt},
      {"urpsiz", &urpsiz, &g_urpsiz},          {"spsiz", &spsiz, &g_spsiz},
      {"wslotr", &wslotr, &g_wslotr},          {"prefixlevel", &prefixlevel, &g_prefixlevel},
      {"fncact", &fncact, &g_fncact},          {"sndnobackup", &sndnobackup, &g_sndnobackup},
      {"fxdstyle", &fxdstyle, &g_fxdstyle},
  };
  for (const Twin &t : twins) {
    int before = *t.setting;
    *t.twin = 7;        // what the setting was before the command
    *t.setting = 5;     // what the switch made it
    ftreset();
    EXPECT_EQ(*t.setting, 7) << t.name;
    EXPECT_EQ(*t.twin, -1) << t.name;
    ftreset();          // nothing saved: the setting stays
    EXPECT_EQ(*t.setting, 7) << t.name;
    *t.setting = before;
  }
  // The second saves of the path settings (/RECURSIVE, /PATHNAMES) win
  // over the first.
  int sp = fnspath, rp = fnrpath;
  g_fnspath = 1;
  g_fnspath2 = 2;
  g_fnrpath = 3;
  g_fnrpath2 = 4;
  ftreset();
  EXPECT_EQ(fnspath, 2);
  EXPECT_EQ(fnrpath, 4);
  EXPECT_EQ(g_fnspath2, -1);
  EXPECT_EQ(g_fnrpath2, -1);
  fnspath = sp;
  fnrpath = rp;
}

TEST(Ftreset, FiltersComeBack) {
  char *sv = sndfilter, *rv = rcvfilter;
  sndfilter = strdup("gzip -c");
  g_sndfilter = strdup("");       // there was none
  rcvfilter = strdup("new");
  g_rcvfilter = strdup("old %s");  // there was one
  ftreset();
  EXPECT_TRUE(!sndfilter || !*sndfilter);
  ASSERT_NE(rcvfilter, nullptr);
  EXPECT_STREQ(rcvfilter, "old %s");
  EXPECT_EQ(g_sndfilter, nullptr);
  EXPECT_EQ(g_rcvfilter, nullptr);
  ftreset();  // nothing saved: the filter in force stays
  ASSERT_NE(rcvfilter, nullptr);
  EXPECT_STREQ(rcvfilter, "old %s");
  free(rcvfilter);
  free(sndfilter);
  sndfilter = sv;
  rcvfilter = rv;
}

}  // namespace
