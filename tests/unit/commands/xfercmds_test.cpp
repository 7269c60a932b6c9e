// The transfer commands as the dispatcher runs them: what SEND, GET and
// RECEIVE leave for the transfer engine (the start letter, the names, the
// settings and their twins), and what ENABLE and DISABLE store.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/request.h"
#include "startup/hooks.h"
#include "startup/options.h"
#include "protocol/tables.h"
#include "sys/files.h"

namespace {

std::string dir;

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  int fd = open("/dev/null", O_RDONLY);
  dup2(fd, 0);
  close(fd);
  fillhooks();
  cmdini();
  char tmpl[] = "/tmp/xbxfercmds.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir = tmpl;
  ASSERT_EQ(chdir(tmpl), 0);
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  for (const char *f : {"a", "b", "c", "f", "list.txt"}) {
    FILE *fp = fopen(f, "w");
    ASSERT_NE(fp, nullptr);
    fputs("x\n", fp);
    fclose(fp);
  }
}

// Runs one command line through the dispatcher, as a command file would.
int run(const std::string &text) {
  setup();
  ftreset();
  sstate = 0;
  size_t sp = text.find(' ');
  std::string word = text.substr(0, sp);
  int cx = kwlookup(cmdtab, word.c_str(), ncmd, nullptr);
  if (cx < 0) return -100;
  cmini(0);
  std::string s = (sp == std::string::npos ? "" : text.substr(sp + 1)) + "\n";
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
  return docmd(cx);
}

}  // namespace

TEST(GetFamily, StartLettersAndOptions) {
  struct Case {
    const char *cmd;
    char letter;
    int oopts, recursive;
    const char *remote, *local;
  };
  const Case cases[] = {
    {"get f", 'r', -1, 0, "f", ""},
    {"get {a b} c", 'r', -1, 0, "a b", "c"},
    {"get /as-name:x.txt remote.txt y.txt", 'r', -1, 0, "remote.txt", "y.txt"},
    {"get /as-name:x.txt remote.txt", 'r', -1, 0, "remote.txt", "x.txt"},
    {"reget f", 'j', -1, 0, "f", ""},
    {"reget /delete f", 'o', 5, 0, "f", ""},
    {"reget /recursive d", 'o', 6, 1, "d", ""},
    {"retrieve f", 'h', -1, 0, "f", ""},
    {"get /delete /recursive d", 'h', -1, 1, "d", ""},
    {"mget a b c", 'r', -1, 0, "a b c", ""},
    {"cget f {sort > out}", 'r', -1, 0, "f", "sort > out"},
    {"receive", 'v', -1, 0, "", ""},
    {"receive new.txt", 'v', -1, 0, "", "new.txt"},
    {"creceive {sort}", 'v', -1, 0, "", "sort"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(run(c.cmd), 0) << c.cmd;
    EXPECT_EQ(sstate, c.letter) << c.cmd;
    EXPECT_EQ(oopts, c.oopts) << c.cmd;
    EXPECT_EQ(recursive, c.recursive) << c.cmd;
    EXPECT_STREQ(cmarg, c.remote) << c.cmd;
    EXPECT_STREQ(cmarg2, c.local) << c.cmd;
    EXPECT_EQ(hintpending, 1) << c.cmd;
    hintpending = 0;
  }
  EXPECT_EQ(run("cget f {sort}"), 0);
  EXPECT_EQ(pipesend, 1);
  pipesend = 0;
}

TEST(GetFamily, SwitchesAndTheirTwins) {
  int bin = binary, xm = xfermode, rp = fnrpath, proto = protocol;
  EXPECT_EQ(run("get /text f"), 0);
  EXPECT_EQ(binary, 0);
  EXPECT_EQ(omode, 0);
  EXPECT_EQ(xfermode, 1);
  ftreset();
  EXPECT_EQ(binary, bin);
  EXPECT_EQ(xfermode, xm);
  EXPECT_EQ(omode, -1);
  // /PATHNAMES typed after /RECURSIVE wins; typed before, /RECURSIVE's
  // relative names do.
  EXPECT_EQ(run("get /recursive /pathnames:absolute d"), 0);
  EXPECT_EQ(fnrpath, 2);
  EXPECT_EQ(run("get /pathnames:absolute /recursive d"), 0);
  EXPECT_EQ(fnrpath, 1);
  ftreset();
  EXPECT_EQ(fnrpath, rp);
  EXPECT_EQ(run("receive /protocol:zmodem"), 0);
  EXPECT_EQ(protocol, PROTO_ZMODEM);
  ftreset();
  EXPECT_EQ(protocol, proto);
  // A download directory that cannot be made starts nothing and leaves the
  // current directory alone.
  FILE *fp = fopen("blocker", "w");
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  EXPECT_EQ(run("get /binary f blocker/sub/"), -9);
  EXPECT_EQ(sstate, 0);
  EXPECT_EQ(tmpdirset, 0);
  EXPECT_EQ(binary, bin);
  char here[1024];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(here), dir);
  // One that can be made is entered, and the name goes.
  EXPECT_EQ(run("get f made/"), 0);
  EXPECT_EQ(tmpdirset, 1);
  EXPECT_STREQ(cmarg2, "");
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(here), dir + "/made");
  EXPECT_EQ(zchdir(savedcwd), 1);
  tmpdirset = 0;
}

TEST(SendFamily, WhatTheEngineGets) {
  EXPECT_EQ(run("msend a b c"), 0);
  EXPECT_EQ(sstate, 's');
  EXPECT_EQ(nfils, 3);
  EXPECT_EQ(sndsrc, 3);
  EXPECT_EQ(sendmode, 1);
  ASSERT_EQ(cmlist, filelist);
  EXPECT_STREQ(cmlist[0], "a");
  EXPECT_STREQ(cmlist[1], "b");
  EXPECT_STREQ(cmlist[2], "c");
  EXPECT_EQ(std::string(fspec), dir + "/a " + dir + "/b " + dir + "/c ");
  EXPECT_EQ(sndhintpending, 1);

  EXPECT_EQ(run("send /text /binary f"), 0);
  EXPECT_EQ(binary, 1);
  EXPECT_EQ(patterns, 0);
  EXPECT_EQ(run("send /binary /text f"), 0);
  EXPECT_EQ(binary, 0);
  EXPECT_EQ(run("send f other"), 0);
  EXPECT_STREQ(cmarg, "f");
  EXPECT_STREQ(cmarg2, "other");
  EXPECT_EQ(nfils, -1);
  EXPECT_EQ(sendmode, 0);
  EXPECT_EQ(run("send /as-name:x f"), 0);
  EXPECT_STREQ(cmarg2, "x");
  EXPECT_EQ(run("send /listfile:list.txt f"), 0);
  EXPECT_EQ(filefile, nullptr);
  EXPECT_STREQ(cmarg, "f");
  EXPECT_EQ(run("send /starting-at:5 f"), 0);
  EXPECT_EQ(sendmode, 3);
  EXPECT_EQ(sendstart, 5);
  EXPECT_EQ(run("resend f"), 0);
  EXPECT_EQ(sendmode, 2);
  EXPECT_EQ(run("psend f 7 as"), 0);
  EXPECT_EQ(sendmode, 3);
  EXPECT_EQ(sendstart, 7);
  EXPECT_STREQ(cmarg2, "as");
  // Places in files of more than 4 GiB.
  EXPECT_EQ(run("send /starting-at:5000000000 f"), 0);
  EXPECT_EQ(sendstart, 5000000000L);
  EXPECT_EQ(run("psend f 6000000000 as"), 0);
  EXPECT_EQ(sendstart, 6000000000L);

  // /RECURSIVE sends relative path names unless /PATHNAMES follows it.
  int sp = fnspath;
  EXPECT_EQ(run("send /pathnames:absolute /recursive f"), 0);
  EXPECT_EQ(recursive, 2);
  EXPECT_EQ(fnspath, 1);
  EXPECT_EQ(run("send /recursive /pathnames:absolute f"), 0);
  EXPECT_EQ(fnspath, 2);
  ftreset();
  EXPECT_EQ(fnspath, sp);
  EXPECT_EQ(recursive, 0);

  // Calibration: generated data under its own name, unless a file is named.
  EXPECT_EQ(run("send /calibrate:10"), 0);
  EXPECT_EQ(calibrate, 10240);
  EXPECT_EQ(sndsrc, -9);
  EXPECT_STREQ(cmarg, "CALIBRATION");
  EXPECT_EQ(run("send /calibrate:10 f"), 0);
  EXPECT_EQ(calibrate, 0);
  EXPECT_STREQ(cmarg, "f");
  ftreset();

  // An array: its elements from lo to hi, under "_array_x_".
  ASSERT_GE(dclarray('a', 5), 0);
  EXPECT_EQ(run("send /array:&a"), 0);
  EXPECT_STREQ(cmarg2, "_array_a_");
  EXPECT_EQ(sendarray, &a_ptr[arraytoslot('a')][1]);
  EXPECT_EQ(sendarrayn, 5);
  EXPECT_EQ(run("send /array:&a[2:4] x.txt"), 0);
  EXPECT_STREQ(cmarg2, "x.txt");
  EXPECT_EQ(sendarray, &a_ptr[arraytoslot('a')][2]);
  EXPECT_EQ(sendarrayn, 3);
  ftreset();
  EXPECT_EQ(sendarray, nullptr);

  // The send list: sent whole when nothing is named.
  EXPECT_EQ(run("add send-list a binary"), 1);
  EXPECT_EQ(run("send"), 0);
  EXPECT_EQ(addlist, 1);
  EXPECT_EQ(addlistp, sendlist);
  EXPECT_EQ(nfils, nsendlist);
  ftreset();
  EXPECT_EQ(addlist, 0);
}

TEST(EnableDisable, SwitchesAndScopes) {
  struct Case {
    const char *cmd;
    int *sw;
    int value;
  };
  const Case cases[] = {
    {"enable delete both", &en_delete, 3},
    {"disable delete local", &en_delete, 2},
    {"enable delete local", &en_delete, 1},
    {"disable delete", &en_delete, 0},
    {"enable retrieve remote", &en_delete, 2},
    {"enable as local", &en_assign, 1},
    {"disable cwd remote", &en_cd, 1},
    {"enable finish", &en_fin, 3},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(run(c.cmd), 1) << c.cmd;
    EXPECT_EQ(*c.sw, c.value) << c.cmd;
    EXPECT_EQ(success, 1) << c.cmd;
  }
  EXPECT_EQ(run("enable"), -9);
  EXPECT_EQ(run("enable nosuch"), -9);

  // As Internet service: ALL leaves mail, print, who and host alone, and
  // those four are refused without a word.
  inserver = 1;
  en_mail = en_print = en_who = en_host = 0;
  EXPECT_EQ(run("enable all both"), 1);
  EXPECT_EQ(en_get, 3);
  EXPECT_EQ(en_delete, 3);
  EXPECT_EQ(en_mail + en_print + en_who + en_host, 0);
  EXPECT_EQ(run("enable mail both"), 0);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(en_mail, 0);
  int sp = fnspath, rp = fnrpath;
  EXPECT_EQ(run("disable cd"), 1);
  EXPECT_EQ(fnspath, 0);
  EXPECT_EQ(fnrpath, 0);
  fnspath = sp;
  fnrpath = rp;
  inserver = 0;
  en_mail = en_print = en_who = 3;

  // A guest may turn mail off but not on.
  isguest = 1;
  EXPECT_EQ(run("enable mail both"), -9);
  EXPECT_EQ(run("disable mail both"), 1);
  EXPECT_EQ(en_mail, 0);
  isguest = 0;
  en_mail = 3;
}

TEST(ServerCommands, StartLetters) {
  EXPECT_EQ(run("server"), 0);
  EXPECT_EQ(sstate, 'x');
  EXPECT_EQ(run("finish"), 0);
  EXPECT_EQ(sstate, 'g');
  EXPECT_STREQ(cmarg, "F");
  EXPECT_EQ(byeclose, 0);
  EXPECT_EQ(run("bye"), 0);
  EXPECT_EQ(sstate, 'g');
  EXPECT_STREQ(cmarg, "L");
  EXPECT_EQ(byeclose, 1);
  byeclose = 0;
  EXPECT_EQ(run("e-packet"), 0);
  EXPECT_EQ(sstate, 'a');
  EXPECT_EQ(epktsent, 1);
  epktsent = 0;
  EXPECT_EQ(run("finish now"), -9);  // not confirmed
  EXPECT_EQ(sstate, 0);
}

// The switches SEND, GET and RECEIVE share read alike and leave the same
// things for the engine, each family in its own variables.
TEST(SharedSwitches, EveryFamilyAlike) {
  struct Family {
    const char *cmd;
    char **except, **filter, **moveto, **renameto;
    int *paths;
  };
  const Family fams[] = {
    {"send", sndexcept, &sndfilter, &send_moveto, &sndrenameto, &fnspath},
    {"get", rcvexcept, &rcvfilter, &recv_moveto, &recv_renameto, &fnrpath},
    {"receive", rcvexcept, &rcvfilter, &recv_moveto, &recv_renameto, &fnrpath},
  };
  int bin = binary, cnv = fncnv;
  for (const Family &f : fams) {
    std::string c = f.cmd;
    int paths = *f.paths;
    EXPECT_EQ(run(c + " /text /binary f"), 0) << c;
    EXPECT_EQ(binary, 1) << c;
    EXPECT_EQ(run(c + " /binary /text f"), 0) << c;
    EXPECT_EQ(binary, 0) << c;
    ftreset();
    EXPECT_EQ(binary, bin) << c;

    EXPECT_EQ(run(c + " /except:{*.o} f"), 0) << c;
    ASSERT_NE(f.except[0], nullptr) << c;
    EXPECT_STREQ(f.except[0], "*.o") << c;
    EXPECT_EQ(run(c + " /except:{{*.o}{*.a}{x y}} f"), 0) << c;
    ASSERT_NE(f.except[2], nullptr) << c;
    EXPECT_STREQ(f.except[0], "*.o") << c;
    EXPECT_STREQ(f.except[1], "*.a") << c;
    EXPECT_STREQ(f.except[2], "x y") << c;
    EXPECT_EQ(run(c + " /except: f"), -9) << c;
    EXPECT_EQ(run(c + " /except:" + std::string(257, 'x') + " f"), -9) << c;

    EXPECT_EQ(run(c + " /filter:{tr a-z A-Z < \\v(filename)} f"), 0) << c;
    ASSERT_NE(*f.filter, nullptr) << c;
    EXPECT_STREQ(*f.filter, "tr a-z A-Z < \\v(filename)") << c;
    ftreset();
    EXPECT_TRUE(!*f.filter || !**f.filter) << c;
    EXPECT_EQ(run(c + " /filter:cat f"), -9) << c;

    EXPECT_EQ(run(c + " /filenames:literal /pathnames:off f"), 0) << c;
    EXPECT_EQ(fncnv, 0) << c;
    EXPECT_EQ(*f.paths, 0) << c;
    ftreset();
    EXPECT_EQ(fncnv, cnv) << c;
    EXPECT_EQ(*f.paths, paths) << c;

    // /MOVE-TO makes its directory; either one without a value is refused,
    // and one whose value is only braces is not given.
    std::string md = "moved-" + c + "/sub";
    EXPECT_EQ(run(c + " /move-to:" + md + " f"), 0) << c;
    ASSERT_NE(*f.moveto, nullptr) << c;
    EXPECT_EQ(*f.moveto, md) << c;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/" + md)) << c;
    EXPECT_EQ(run(c + " /rename-to:{{x.\\v(filename)}} f"), 0) << c;
    ASSERT_NE(*f.renameto, nullptr) << c;
    EXPECT_STREQ(*f.renameto, "x.\\v(filename)") << c;
    ftreset();
    EXPECT_EQ(run(c + " /move-to: f"), -9) << c;
    EXPECT_EQ(run(c + " /rename-to: f"), -9) << c;
    EXPECT_EQ(run(c + " /move-to:{} /rename-to:{} f"), 0) << c;
    EXPECT_TRUE(!*f.moveto || !**f.moveto) << c;
    EXPECT_TRUE(!*f.renameto || !**f.renameto) << c;

    // /COMMAND is refused while a filter is in force, and without access
    // to system commands.
    makestr(f.filter, "cat \\v(filename)");
    EXPECT_EQ(run(c + " /command f"), -9) << c;
    makestr(f.filter, nullptr);
    nopush = 1;
    EXPECT_EQ(run(c + " /command f"), -9) << c;
    nopush = 0;
  }
  ftreset();
}
