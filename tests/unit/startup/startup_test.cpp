// Program modes by name, the version text, the start-up probes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "interp/interp.h"
#include "protocol/engine.h"
#include "startup/startup.h"
#include "sys/files.h"
#include "sys/sysinit.h"
#include "sys/version.h"

TEST(Modes, FromExecutableName) {
  struct { const char *name; int mode; } cases[] = {
    {"telnet", I_AM_TELNET},     {"TelNet", I_AM_TELNET},   {"TELNET-xb", I_AM_TELNET},
    {"telnetd", I_AM_TELNET},    {"rlogin", I_AM_RLOGIN},   {"RLogin2", I_AM_RLOGIN},
    {"ixsd", I_AM_IXSD},         {"IXSD", I_AM_IXSD},       {"ixsdaemon", I_AM_IXSD},
    {"tel", I_AM_XAMBER},        {"ixs", I_AM_XAMBER},      {"rlogi", I_AM_XAMBER},
    {"xamber", I_AM_XAMBER},     {"", I_AM_XAMBER},         {"my-telnet", I_AM_XAMBER},
  };
  for (auto &c : cases) EXPECT_EQ(modefromname(c.name), c.mode) << c.name;
}

TEST(Version, BuiltText) {
  buildversion();
  EXPECT_STREQ(version, "Xamber 7.0.197, 8 Feb 2000");
  EXPECT_EQ(numversion, 700197);
  EXPECT_EQ(numversionx, 700197);
}

TEST(Version, AllPieces) {
  char buf[VERSIZ];
  makeversion(buf, VERSIZ, "Xamber", "7.0.197", "Beta", "03", "x", "8 Feb 2000");
  EXPECT_STREQ(buf, "Xamber 7.0.197-x Beta.03, 8 Feb 2000");
  makeversion(buf, VERSIZ, "Xamber", "7.0.197", "", "03", "", "");
  EXPECT_STREQ(buf, "Xamber 7.0.197");  // the number depends on the word
}

TEST(Version, CutOnlyAtPieceBoundaries) {
  char buf[VERSIZ];
  // Name and version that fill the text exactly: 127 characters.
  std::string name(60, 'N'), ver(66, 'V');
  makeversion(buf, VERSIZ, name.c_str(), ver.c_str(), "", "", "", "8 Feb 2000");
  EXPECT_EQ(std::string(buf), name + " " + ver);  // the date does not fit: dropped whole
  EXPECT_EQ(strlen(buf), 127u);
  // One more character and only the name is left.
  std::string ver2(67, 'V');
  makeversion(buf, VERSIZ, name.c_str(), ver2.c_str(), "", "", "", "8 Feb 2000");
  EXPECT_EQ(std::string(buf), name);
  // A date that just fits is kept; the test word that does not fit is
  // dropped, and with it its number, while the date after it still goes in.
  std::string ver3(127 - 60 - 1 - 12, 'V');  // room for ", 8 Feb 2000" exactly
  makeversion(buf, VERSIZ, name.c_str(), ver3.c_str(), "Experimental", "1", "", "8 Feb 2000");
  EXPECT_EQ(std::string(buf), name + " " + ver3 + ", 8 Feb 2000");
  EXPECT_EQ(strlen(buf), 127u);
  // A suffix that does not fit, and a small buffer.
  makeversion(buf, 12, "Xamber", "7.0", "", "", "toolong", "");
  EXPECT_STREQ(buf, "Xamber 7.0");
  makeversion(buf, 6, "Xamber", "7.0", "", "", "", "");
  EXPECT_STREQ(buf, "Xambe");
}

TEST(Probes, ByteOrder) {
  EXPECT_EQ(probebyteorder(), 1);  // x86-64 stores 0xABCD as CD AB
}

TEST(Probes, FloatAndIo) {
  initfloat();
  EXPECT_GE(precision, 15);
  EXPECT_LE(precision, 17);
  EXPECT_EQ(floatrounds, 1);  // glibc prints 7/9 as 0.777778
  EXPECT_EQ(getiobs(), 0);
}

TEST(Probes, HostAndNopush) {
  char buf[MYHOSTL];
  unsetenv("XB_NOPUSH");
  int savnopush = nopush, savhost = en_host;
  nopush = 0;
  xbhost(buf, sizeof buf);
  EXPECT_GT(strlen(buf), 0u);
  EXPECT_EQ(nopush, 0);
  char small[4];
  memset(small, 'x', sizeof small);
  xbhost(small, sizeof small);
  EXPECT_LE(strlen(small), 3u);  // bounded and terminated
  setenv("XB_NOPUSH", "", 1);
  xbhost(buf, sizeof buf);
  EXPECT_EQ(nopush, 1);
  EXPECT_EQ(en_host, 0);
  unsetenv("XB_NOPUSH");
  nopush = savnopush;
  en_host = savhost;
}
