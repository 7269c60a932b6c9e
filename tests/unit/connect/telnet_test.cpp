// The Telnet option table: record mapping and start-up policies.
#include <gtest/gtest.h>
#include "connect/connect.h"
#include "startup/options.h"

TEST(TelnetTable, RecordMapping) {
  EXPECT_EQ(tnoptindex(0), 0);
  EXPECT_EQ(tnoptindex(49), 49);
  EXPECT_EQ(tnoptindex(138), 50);
  EXPECT_EQ(tnoptindex(140), 52);
  EXPECT_EQ(tnoptindex(200), 53);
  for (int opt : {50, 137, 141, 199, 201, 255}) EXPECT_EQ(tnoptindex(opt), 54) << opt;
}

TEST(TelnetTable, StartupPolicies) {
  int sav = sstelnet;
  sstelnet = 0;
  tn_defaults();
  EXPECT_EQ(tnopttab[1].me_pol, TN_REFUSE);   // ECHO as client
  EXPECT_EQ(tnopttab[1].u_pol, TN_ACCEPT);
  EXPECT_EQ(tnopttab[54].me_pol, TN_REFUSE);  // unknown options
  EXPECT_EQ(tnopttab[TELOPT_XAMBER].me_pol, TN_REQUEST);
  sstelnet = 1;
  tn_optreset();
  EXPECT_EQ(tnopttab[1].me_pol, TN_REQUEST);  // ECHO as server
  EXPECT_EQ(tnopttab[1].u_pol, TN_REFUSE);
  EXPECT_EQ(tnopttab[24].u_pol, TN_REQUEST);  // TERMINAL-TYPE asked of the client
  sstelnet = sav;
  tn_defaults();
}

TEST(ConnectNames, ControlCharacters) {
  EXPECT_STREQ(ctlnames[0], "NUL");
  EXPECT_STREQ(ctlnames[28], "FS");
  EXPECT_STREQ(ctlnames[31], "US");
  EXPECT_EQ(escape, 28);
}
