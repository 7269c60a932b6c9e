// The command readers: getnct (command files) and getncm (macros).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <string>

#include <sys/socket.h>

#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/xfersets.h"
#include "sys/line.h"

// Drives the command readers, the macro table and the command loop through state that the whole
// process shares: cmdbuf, cmdlvl, tlevel, macrolist and macrocount. Each test calls setup() first,
// feeds text in through a temporary file or addmac, and compares what the readers leave in a
// buffer. Macros are started with dodo, which opens a command level, and read with getncm until it
// returns -1, which closes that level again. A test that stops short of that would leave its level
// to the tests after it.
extern int quiet;

namespace {

// The static flag lets cmdini run once per process, whichever test comes first, so macros and
// settings left by one test are still there in the next.
void setup() {
  static bool done = false;
  if (!done) {
    cmdini();
    done = true;
  }
}

// Reads every command of a file text with getnct into cmdbuf.
std::string readall(const std::string &text, int n = CMDBUFL) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  // A stream that was just written must be repositioned before it is read; this also puts getnct
  // at the first byte.
  rewind(fp);
  std::string out;
  for (;;) {
    int x = getnct(cmdbuf, n, fp, 0);
    // -1 is the plain end of the file and adds nothing to the result, so a file that ends inside a
    // continuation gives "". Other negative codes are kept as text, for example "<-3>".
    if (x == -1) break;
    if (x < 0) {
      out += '<';
      out += std::to_string(x);
      out += '>';
      break;
    }
    // The brackets show where one command ends: "[a\n][b\n]" is two commands, while "[a\rb\r]" is
    // a single one.
    out += '[';
    out += cmdbuf;
    out += ']';
  }
  fclose(fp);
  return out;
}

// A ";" starts a comment only after a blank, so "echo a;b" stays whole. Lines inside an open brace
// are joined with commas into one command, but no comma follows "{" or precedes "}": "if true {",
// "echo one", "echo two", "}" becomes "if true {echo one,echo two }". A final "-" joins the next
// line unless a backslash stands before it.
TEST(InterpGetnct, Cases) {
  setup();
  struct {
    const char *in, *want;
  } cases[] = {
      {"echo x ;comment\n", "[echo x\n]"},
      {"echo a;b\n", "[echo a;b\n]"},
      {"# all comment\n", "[\n]"},
      {"   echo  lead\t\n", "[   echo  lead\n]"},
      {"set a -\nb\n", "[set a b\n]"},
      {"echo a\\-\nb\n", "[echo a\\-\n][b\n]"},
      {"if true {\necho one\necho two\n}\n", "[if true {echo one,echo two }\n]"},
      {"x {\n\n  a\n}\n", "[x {  a }\n]"},
      {"!ls\n", "[! ls\n]"},
      {"last", "[last\n]"},
      {"do {,-\n echo a\n}\n", "[do { echo a }\n]"},
      {"a\r\nb\r\n", "[a\n][b\n]"},
      {"a\rb\r", "[a\rb\r]"},
      // the file ends inside a continuation or an open block
      {"echo ok\necho partial -\n", "[echo ok\n]"},
      {"echo partial -", ""},
      {"define m {\n echo x\n", ""},
      {"x {\necho a\\-\necho b\n}\n", "[x {echo a\\-,echo b }\n]"},
  };
  quiet = 1;
  for (auto &c : cases) EXPECT_EQ(readall(c.in), c.want) << c.in;
  quiet = 0;
}

TEST(InterpGetnct, TooLongIsRefused) {
  setup();
  std::string big(100, 'x');
  testing::internal::CaptureStdout();
  // A single line of 105 characters is over the limit of 50 and gives -3.
  EXPECT_EQ(readall("echo " + big + "\n", 50), "<-3>");
  // Here each line fits by itself, but the joined command does not: 33 characters before the dash
  // plus 31 from the second line make 64, which gives -4.
  EXPECT_EQ(readall("a " + std::string(30, 'y') + " -\nb" + std::string(30, 'z') + "\n", 50), "<-4>");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("?Line too long, maximum length: 50."), std::string::npos);
}

TEST(InterpGetncm, SplitsAtCommasOutsideGroups) {
  setup();
  int x = addmac("splitme", "echo a,,echo (b,c),echo {d,e}");
  ASSERT_GE(x, 0);
  char nm[] = "splitme";
  x = mlook(macrolist, nm, macrocount);
  ASSERT_GE(x, 0);
  // Taken before dodo opens the macro's level, so that the last check can show that the level
  // count is back where it began.
  int lvl = cmdlvl;
  ASSERT_EQ(dodo(x, nullptr, 0), 1);
  char buf[64];
  // Two commas in a row give an empty command, which still gets its "\r". Commas inside
  // parentheses or braces do not split.
  const char *want[] = {"echo a\r", "\r", "echo (b,c)\r", "echo {d,e}\r"};
  for (const char *w : want) {
    ASSERT_EQ(getncm(buf, 60), 0);
    EXPECT_STREQ(buf, w);
  }
  EXPECT_EQ(getncm(buf, 60), -1);  // end of the macro pops its level
  EXPECT_EQ(cmdlvl, lvl);
}

TEST(InterpGetncm, OverLongCommandIsRefusedWhole) {
  setup();
  std::string def = "echo " + std::string(100, 'q') + ",echo next";
  ASSERT_GE(addmac("longone", def.c_str()), 0);
  char nm[] = "longone";
  int x = mlook(macrolist, nm, macrocount);
  ASSERT_EQ(dodo(x, nullptr, 0), 1);
  char buf[64];
  testing::internal::CaptureStdout();
  // The return value is 0, not an error code: the caller gets an empty command and can go on
  // reading the macro.
  ASSERT_EQ(getncm(buf, 50), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(buf, "");
  EXPECT_NE(out.find("?Command too long"), std::string::npos);
  ASSERT_EQ(getncm(buf, 50), 0);
  EXPECT_STREQ(buf, "echo next\r");  // the next command, not the tail of the long one
  EXPECT_EQ(getncm(buf, 50), -1);
}

TEST(InterpMacros, TableOrderAndLookup) {
  setup();
  addmac("alpha", "1");
  addmac("alphabet", "2");
  // "alpha" is found although "alphabet" begins with it too, because an exact name wins. "alph"
  // fits both and gives -2, "ALPHAB" fits only "alphabet" whatever the letter case, and an unknown
  // name gives -1.
  char a[] = "alpha", b[] = "alph", c[] = "ALPHAB", d[] = "zzznone";
  EXPECT_STREQ(macrolist[mlook(macrolist, a, macrocount)].def, "1");
  EXPECT_EQ(mlook(macrolist, b, macrocount), -2);
  EXPECT_STREQ(macrolist[mlook(macrolist, c, macrocount)].def, "2");
  EXPECT_EQ(mlook(macrolist, d, macrocount), -1);
  // The strict comparison checks byte order and rules out duplicate names at once.
  for (int i = 1; i < macrocount; i++) EXPECT_LT(strcmp(macrolist[i - 1].name, macrolist[i].name), 0);
  // These names differ only in the case of one letter inside the angle brackets, yet they are
  // separate entries, and mexact tells them apart.
  addmac("tab<Key>", "k1");
  addmac("tab<key>", "k2");
  char e[] = "tab<Key>";
  EXPECT_STREQ(macrolist[mexact(macrolist, e, macrocount)].def, "k1");
  int before = macrocount;
  // Defining an existing name again replaces its entry, so the count must not grow.
  addmac("alpha", "again");
  EXPECT_EQ(macrocount, before);
  char f[] = "alphab";
  EXPECT_EQ(delmac(f), 0);  // an unambiguous abbreviation names it
  EXPECT_EQ(macrocount, before - 1);
}

TEST(InterpMacros, TableOverflow) {
  setup();
  int start = macrocount;
  char name[32];
  for (int i = start; i < MAC_MAX; i++) {
    // Zero padding gives the names equal length, so none is an abbreviation of another and the
    // later delmac calls each hit their own entry.
    snprintf(name, sizeof name, "fill%05d", i);
    ASSERT_GE(addmac(name, "x"), 0);
  }
  EXPECT_EQ(macrocount, MAC_MAX);
  testing::internal::CaptureStdout();
  EXPECT_EQ(addmac("onetoomany", "x"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "?Macro table overflow\n");
  EXPECT_EQ(macrocount, MAC_MAX);
  // The table must be emptied of the fillers, or later tests could not define a macro.
  for (int i = start; i < MAC_MAX; i++) {
    snprintf(name, sizeof name, "fill%05d", i);
    delmac(name);
  }
  EXPECT_EQ(macrocount, start);
}

// Words are numbered from 1 and a null pointer ends the list. Braces are removed only where they
// enclose the whole word, and only the outer pair: "d{e f}g" and the inner "{y}" keep theirs.
TEST(InterpWords, BracedWords) {
  setup();
  char s[] = "a {b c} d{e f}g {x {y} z}";
  char *w[10];
  xwords(s, 8, w, 0);
  EXPECT_STREQ(w[1], "a");
  EXPECT_STREQ(w[2], "b c");
  EXPECT_STREQ(w[3], "d{e f}g");
  EXPECT_STREQ(w[4], "x {y} z");
  EXPECT_EQ(w[5], nullptr);
}

// The settings one REMOTE command sets for its reply last for that command
// only: the command loop clears them before the next one.
TEST(InterpLoop, ReplyDestinationIsClearedBeforeEachCommand) {
  setup();
  // All three start at 1, so a zero afterwards can only come from running the macro; the define in
  // it merely gives the loop a command to process.
  remfile = rempipe = remappd = 1;
  char name[] = "t_loopreset", def[] = "define t_loopreset2 x";
  domac(name, def, 0);
  EXPECT_EQ(remfile, 0);
  EXPECT_EQ(rempipe, 0);
  EXPECT_EQ(remappd, 0);
}

// Back at command level with this side's file-transfer server announced on
// the Xamber Telnet option, the loop tells the peer that it has stopped.
TEST(InterpLoop, ServerStopIsSentToTheTelnetPeer) {
  setup();
  // One end plays the Telnet connection through ttyfd, the other plays the peer and receives what
  // the loop sends.
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  int sfd = ttyfd, snet = network, sloc = local, sproto = ttnproto, sadl = cmdadl;
  int scx = cxnettype;
  ttyfd = sv[0];
  cxnettype = NET_TCPB;
  network = 1;
  local = 0;
  ttnproto = NP_TELNET;
  cmdadl = 0;
  tnoptrec &xo = tnopttab[tnoptindex(TELOPT_XAMBER)];
  xo.me_on = 1;
  xo.me_start = 1;
  char name[] = "t_srvstop", def[] = "define t_srvstop2 x";
  domac(name, def, 0);
  EXPECT_EQ(xo.me_start, 0);
  unsigned char got[6] = {0};
  EXPECT_EQ(read(sv[1], got, 6), 6);
  // Telnet subnegotiation framing: 255 250 opens it, then come the option and its STOP code, and
  // 255 240 closes it.
  const unsigned char want[6] = {255, 250, TELOPT_XAMBER, XA_STOP, 255, 240};
  EXPECT_EQ(memcmp(got, want, 6), 0);
  xo.me_on = 0;
  ttyfd = sfd;
  network = snet;
  local = sloc;
  ttnproto = sproto;
  cmdadl = sadl;
  cxnettype = scx;
  close(sv[0]);
  close(sv[1]);
}

}  // namespace

namespace {

TEST(InterpInit, ServiceConfigurationFileIsTheFirstLevel) {
  setup();
  char path[] = "/tmp/xbh7ixsdXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the path is needed; the empty file stays on disk for doixsdinit to open by name.
  close(fd);
  char *save = svcconffile;
  svcconffile = path;
  int lvl = cmdlvl;
  doixsdinit();
  EXPECT_EQ(cmdlvl, lvl + 1);
  // tlevel is -1 while no command file is open, so the first one gets index 0 and its name is in
  // takename[0].
  EXPECT_EQ(tlevel, 0);
  EXPECT_EQ(cmdsource(), 1);
  EXPECT_STREQ(takename[0], path);
  popclvl();
  EXPECT_EQ(cmdlvl, lvl);
  EXPECT_EQ(tlevel, -1);
  svcconffile = const_cast<char *>("/nonexistent/ixsd.conf");
  doixsdinit();  // missing: nothing happens, nothing is printed
  EXPECT_EQ(cmdlvl, lvl);
  // Restored before the test returns, since path is a local array and the global must not keep
  // pointing at it.
  svcconffile = save;
  unlink(path);
}

}  // namespace

namespace {

TEST(InterpGetnct, DirectoryFiles) {
  setup();
  FILE *fp = tmpfile();
  fputs("!entry one -\nnext ;note\n", fp);
  rewind(fp);
  int before = dirlineno;
  // The last argument 1 selects directory-file reading. With 0, as in readall, the "-" would join
  // the two lines and the "!" would get a blank after it.
  ASSERT_EQ(getnct(cmdbuf, CMDBUFL, fp, 1), 0);
  EXPECT_STREQ(cmdbuf, "!entry one -");  // no token blank, no continuation, no terminator
  ASSERT_EQ(getnct(cmdbuf, CMDBUFL, fp, 1), 0);
  EXPECT_STREQ(cmdbuf, "next");
  EXPECT_EQ(getnct(cmdbuf, CMDBUFL, fp, 1), -1);
  // Two lines were read; the call that met the end of the file counts none.
  EXPECT_EQ(dirlineno, before + 2);
  fclose(fp);
}

}  // namespace
