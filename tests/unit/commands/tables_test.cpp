// The SET and REMOTE keyword tables and small settings routines.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "commands/commands.h"
#include "connect/connect.h"
#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "protocol/tables.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/line.h"

static int lookup(const kwentry *t, int n, const char *name) {
  for (int i = 0; i < n; i++)
    if (!strcmp(t[i].kwname, name)) return i;
  return -1;
}

TEST(Settab, ShapeAndOrder) {
  ASSERT_EQ(nsettab, 116);
  EXPECT_STREQ(settab[0].kwname, "alarm");
  std::set<int> values;
  for (int i = 0; i < nsettab; i++) {
    EXPECT_GE(settab[i].kwvalue, 1);
    EXPECT_LE(settab[i].kwvalue, 123);
    values.insert(settab[i].kwvalue);
    if (i == 0) continue;
    std::string a = settab[i - 1].kwname, b = settab[i].kwname;
    if (a == "ftp-client" || b == "ftp-client") continue;  // the one exception
    EXPECT_LT(a, b) << "order at " << b;
  }
  EXPECT_EQ(values.size(), 84u);
  int ftp = lookup(settab, nsettab, "ftp-client"), flowc = lookup(settab, nsettab, "flow-control");
  EXPECT_EQ(ftp + 1, flowc);
  struct { const char *name; int value, flags; } rows[] = {
    {"escape-character", XYESCAPE, 0}, {"file", XYFILE, 0}, {"line", XYLINE, 0},
    {"port", XYLINE, KW_INVISIBLE}, {"l", XYLINE, KW_INVISIBLE | KW_ABBREV}, {"dial", XYDIAL, 0},
    {"clear", XYCLEARCHANNEL, KW_INVISIBLE | KW_ABBREV},
    {"clearchannel", XYCLEARCHANNEL, KW_INVISIBLE}, {"wait", XYSLEEP, KW_INVISIBLE},
    {"qnx-port-lock", XYQNXPORTLOCK, KW_INVISIBLE},
  };
  for (auto &r : rows) {
    int i = lookup(settab, nsettab, r.name);
    ASSERT_GE(i, 0) << r.name;
    EXPECT_EQ(settab[i].kwvalue, r.value) << r.name;
    EXPECT_EQ(settab[i].flgs, r.flags) << r.name;
  }
}

TEST(Remtab, Rows) {
  ASSERT_EQ(nremtab, 27);
  for (int i = 1; i < nremtab; i++) EXPECT_LT(std::string(remtab[i - 1].kwname), remtab[i].kwname);
  EXPECT_EQ(remtab[lookup(remtab, nremtab, "as")].flgs, 3);
  EXPECT_EQ(remtab[lookup(remtab, nremtab, "cwd")].flgs, 1);
  EXPECT_EQ(remtab[lookup(remtab, nremtab, "login")].kwvalue, XZLGI);
  EXPECT_EQ(remtab[lookup(remtab, nremtab, "xamber")].kwvalue, XZXAM);
}

TEST(Settings, FlowAndDates) {
  initflow();
  cxtype = CXT_MODEM;
  autoflow = 1;
  setflow();
  EXPECT_EQ(flow, FLO_RTSC);
  autoflow = 0;
  cxtype = CXT_TCPIP;
  setflow();
  EXPECT_EQ(flow, FLO_RTSC);  // not automatic: left alone
  autoflow = 1;
  cxtype = CXT_REMOTE;
  setflow();
  EXPECT_EQ(flow, FLO_NONE);
  std::string d = xbdate();
  ASSERT_EQ(d.size(), 17u);
  EXPECT_EQ(d[8], ' ');
  EXPECT_EQ(d[11], ':');
  EXPECT_EQ(setalarm(90), 1);
  EXPECT_EQ(xb_alarm, 1);
  EXPECT_EQ(strlen(alrm_date), 8u);
  EXPECT_EQ(strlen(alrm_time), 5u);
  EXPECT_EQ(setalarm(0), 1);
  EXPECT_EQ(xb_alarm, 0);
  EXPECT_STREQ(syserrtext(), "");
}

TEST(Closelog, Designators) {
  pktlog = tralog = dialog = 0;
  EXPECT_EQ(closelog(1), 0);   // not open
  EXPECT_EQ(closelog(3), 0);
  EXPECT_EQ(closelog(8), 0);
  EXPECT_EQ(closelog(5), 1);   // READ and WRITE files always count as closed
  EXPECT_EQ(closelog(6), 1);
  EXPECT_EQ(closelog(99), 0);  // unknown designator
}

#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/files.h"

TEST(Doenable, Switches) {
  int savins = inserver, savguest = isguest, savpush = nopush;
  inserver = isguest = nopush = 0;
  EXPECT_EQ(nenatab, 27);
  // The new value replaces the old one.
  en_delete = 3;
  EXPECT_EQ(doenable(3 - 1, EN_DEL), 1);  // DISABLE DELETE LOCAL
  EXPECT_EQ(en_delete, 2);
  EXPECT_EQ(doenable(1, EN_DEL), 1);      // ENABLE DELETE LOCAL
  EXPECT_EQ(en_delete, 1);
  EXPECT_EQ(doenable(0, EN_RET), 1);      // RETRIEVE is DELETE's switch
  EXPECT_EQ(en_delete, 0);
  // DISABLE ENABLE cannot be undone.
  en_enable = 3;
  EXPECT_EQ(doenable(3 - 2, EN_ENA), 1);  // DISABLE ENABLE REMOTE
  EXPECT_EQ(doenable(3, EN_ENA), -9);
  EXPECT_EQ(doenable(1, EN_ENA), 1);
  // ALL as the Internet service leaves mail, print, who and host alone.
  inserver = 1;
  en_mail = en_print = en_who = en_host = 2;
  EXPECT_EQ(doenable(3, EN_ALL), 1);
  EXPECT_EQ(en_mail, 2);
  EXPECT_EQ(en_print, 2);
  EXPECT_EQ(en_who, 2);
  EXPECT_EQ(en_host, 2);
  EXPECT_EQ(en_get, 3);
  EXPECT_EQ(en_enable, 1);  // ALL never touches ENABLE's own switch
  // DISABLE CD as the Internet service also turns off path names.
  fnspath = 1;
  fnrpath = 4;
  EXPECT_EQ(doenable(0, EN_CWD), 1);
  EXPECT_EQ(fnspath, 0);
  EXPECT_EQ(fnrpath, 0);
  // Guests may disable mail but not enable it.
  isguest = 1;
  EXPECT_EQ(doenable(3, EN_MAI), -9);
  EXPECT_EQ(doenable(0, EN_MAI), 1);
  EXPECT_EQ(en_mail, 0);
  // HOST under NOPUSH succeeds and changes nothing.
  nopush = 1;
  EXPECT_EQ(doenable(3, EN_HOS), 1);
  EXPECT_EQ(en_host, 2);
  EXPECT_EQ(doenable(3, 99), -2);
  inserver = savins;
  isguest = savguest;
  nopush = savpush;
  fnrpath = 4;
  en_enable = 3;
}

#include <fstream>
#include <sstream>
#include <unistd.h>
#include "charset/bytes.h"
#include "cmdparse/cmdparse.h"
#include "service/service.h"
#include "sys/debuglog.h"

static std::string slurp(const std::string &path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(LogOpeners, OpenWriteClose) {
  char tmpl[] = "/tmp/xblogs.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  // Packet log: opened, named, closed once.
  std::string pl = dir + "/packet.log";
  EXPECT_EQ(pktopn(pl.c_str(), 0), 1);
  EXPECT_EQ(pktlog, 1);
  EXPECT_EQ(std::string(pktlogname), pl);
  EXPECT_EQ(closelog(1), 1);
  EXPECT_EQ(pktlog, 0);
  EXPECT_STREQ(pktlogname, "");
  EXPECT_EQ(closelog(1), 0);
  EXPECT_EQ(pktopn("", 0), 0);
  // A file that cannot be created leaves the log off with no name.
  EXPECT_EQ(pktopn((dir + "/no/such/dir/x.log").c_str(), 0), 0);
  EXPECT_STREQ(pktlogname, "");
  // Verbose transaction log: header on open, a closing line on close;
  // append keeps what was there.
  std::string tl = dir + "/transact.log";
  tlogfmt = 1;
  ASSERT_EQ(traopn(tl.c_str(), 0), 1);
  EXPECT_EQ(closelog(3), 1);
  std::string first = slurp(tl);
  EXPECT_NE(first.find("Transaction Log:"), std::string::npos) << first;
  EXPECT_NE(first.find("Transaction Log Closed"), std::string::npos) << first;
  ASSERT_EQ(traopn(tl.c_str(), 1), 1);
  EXPECT_EQ(closelog(3), 1);
  EXPECT_GT(slurp(tl).size(), first.size());
  ASSERT_EQ(traopn(tl.c_str(), 0), 1);  // new: emptied first
  EXPECT_EQ(closelog(3), 1);
  EXPECT_EQ(slurp(tl).size(), first.size());
  std::string cmd = "rm -rf " + dir;
  if (system(cmd.c_str())) {}
}

TEST(Patterns, AddAndRemove) {
  char *list[FTPSIZ] = {};
  std::vector<std::string> two = {"*.zip", "*.gz"}, gz = {"*.gz"}, none = {"*.none"};
  EXPECT_EQ(patchange(124, list, two), 1);
  EXPECT_STREQ(list[0], "*.zip");
  EXPECT_STREQ(list[1], "*.gz");
  EXPECT_EQ(list[2], nullptr);
  makestr(&list[2], "*.tar");
  EXPECT_EQ(patchange(151, list, gz), 1);  // removed, the gap closes
  EXPECT_STREQ(list[1], "*.tar");
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(patchange(151, list, none), 0);
  EXPECT_STREQ(list[1], "*.tar");
  // 250 present: six more fit, seven are refused whole.
  for (int i = 0; i < FTPSIZ; i++) makestr(&list[i], nullptr);
  std::vector<std::string> many;
  for (int i = 0; i < 250; i++) many.push_back(std::string("p").append(std::to_string(i)));
  EXPECT_EQ(patchange(124, list, many), 1);
  std::vector<std::string> seven(7, "x"), six(6, "y");
  EXPECT_EQ(patchange(124, list, seven), -9);
  EXPECT_EQ(list[250], nullptr);
  EXPECT_EQ(patchange(124, list, six), 1);
  EXPECT_STREQ(list[255], "y");
  for (auto *p : list) free(p);
}
