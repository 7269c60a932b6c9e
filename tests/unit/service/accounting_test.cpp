// The Internet service's records outside the program: the transfer-log
// line, the wtmp record and its roll-back, the forbidden-user file.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "commands/commands.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "service/service.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/line.h"

namespace {

// Checks the files the service writes or reads by pointing a global file name (xferfile, wtmpfile,
// userfile) into a fresh TmpDir, calling the function under test and, for output, comparing what
// slurp reads back. Switches and descriptors such as xferlog, xferlogopen, wtmplog and wtmpfd are
// globals that outlive a test, so the tests set them before their first call. The transfer-log
// tests do this through newlog, and fields splits the finished line for them.
struct TmpDir {
  std::string path;
  TmpDir() {
    char t[] = "/tmp/xbacct.XXXXXX";
    path = mkdtemp(t) ? t : "/tmp";
  }
  ~TmpDir() {
    std::string cmd = "rm -rf " + path;
    if (system(cmd.c_str())) {}
  }
  std::string file(const char *name) const { return path + "/" + name; }
};

std::string slurp(const std::string &f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The fields after the 24-character date.
std::vector<std::string> fields(const std::string &line) {
  std::vector<std::string> out;
  // The date has blanks of its own, so it is cut off by position before the split; substr throws
  // on a line shorter than 24 characters.
  std::istringstream in(line.substr(24));
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A fresh transfer log in dir for the next line.
void newlog(const TmpDir &d) {
  // Closes a log left open by an earlier test. While xferlogopen is 0, xferlog is only a switch,
  // and its value 1 must not be closed as if it were a descriptor.
  if (xferlogopen && xferlog > 0) close(xferlog);
  xferlogopen = 0;
  xferlog = 1;
  makestr(&xferfile, d.file("x.log").c_str());
}

}  // namespace

TEST(TransferLog, GuestDownloadLine) {
  TmpDir d;
  newlog(d);
  zvlogged = 1;
  isguest = 1;
  strcopyn(guestpass, "anonymous", (int)sizeof guestpass);
  makestr(&clienthost, "client.example");
  binary = 1;
  ffc = 1234;
  // Fields are separated by blanks, so a blank inside the name has to become an underscore or the
  // fields after it would shift.
  setxfername(const_cast<char *>("/pub/a b.txt"));
  EXPECT_STREQ(xfername, "/pub/a_b.txt");
  xferlogline(ZINPUTF);
  std::string line = slurp(d.file("x.log"));
  ASSERT_GT(line.size(), 25u);
  EXPECT_EQ(line.back(), '\n');
  struct tm tm;
  EXPECT_NE(strptime(line.substr(0, 24).c_str(), "%a %b %d %H:%M:%S %Y", &tm), nullptr) << line;
  std::vector<std::string> f = fields(line);
  std::vector<std::string> want = {"client.example", "1234", "/pub/a_b.txt", "b", "_", "o", "a",
                                   "anonymous", "ixs", "0", "*"};
  ASSERT_EQ(f.size(), 12u) << line;
  EXPECT_EQ(std::vector<std::string>(f.begin() + 1, f.end()), want) << line;
  zvlogged = isguest = 0;
}

TEST(TransferLog, OutsideTheServiceAndFieldsStayFields) {
  TmpDir d;
  newlog(d);
  zvlogged = 0;
  isguest = 0;
  binary = 0;
  ffc = 7;
  strcopyn(linename, "cat two words", LINNAMLEN);
  setxfername(const_cast<char *>("rel\tname"));
  EXPECT_EQ(std::string(xfername), std::string(zgtdir()) + "/rel_name");
  xferlogline(ZOFILE);
  // A second line goes after the first.
  strcopyn(linename, "", LINNAMLEN);
  xferlogline(ZOFILE);
  std::istringstream in(slurp(d.file("x.log")));
  std::string l1, l2;
  ASSERT_TRUE(std::getline(in, l1));
  ASSERT_TRUE(std::getline(in, l2));
  std::vector<std::string> f = fields(l1);
  ASSERT_EQ(f.size(), 12u) << l1;
  EXPECT_EQ(f[1], "cat_two_words");
  // These follow from the state set above: "a" for binary 0, "i" for a received file (ZOFILE), "r"
  // for a user who is not a guest, and "xamber" where the service's line has "ixs".
  EXPECT_EQ(f[4], "a");
  EXPECT_EQ(f[6], "i");
  EXPECT_EQ(f[7], "r");
  EXPECT_EQ(f[8], whoami());
  EXPECT_EQ(f[9], "xamber");
  EXPECT_EQ(fields(l2)[1], "*");
}

TEST(TransferLog, ALogThatCannotBeOpenedSwitchesItselfOff) {
  TmpDir d;
  newlog(d);
  // The parent directories do not exist, so the open fails and doixlog clears xferlog, which is
  // the switch as well as the descriptor.
  makestr(&xferfile, d.file("no/such/dir/x.log").c_str());
  doixlog();
  EXPECT_EQ(xferlog, 0);
  EXPECT_EQ(xferlogopen, 0);
  newlog(d);
  makestr(&xferfile, "");
  doixlog();
  EXPECT_EQ(xferlog, 0);
  // Opened: a descriptor above the standard ones, mode 0660 at most.
  newlog(d);
  doixlog();
  ASSERT_EQ(xferlogopen, 1);
  EXPECT_GT(xferlog, 2);
  struct stat st;
  ASSERT_EQ(stat(d.file("x.log").c_str(), &st), 0);
  // Octal 0117 holds the bits outside 0660: execute for owner and group, and all three for others.
  // The umask may remove more, so the exact mode is not compared.
  EXPECT_EQ(st.st_mode & 0117, 0u);
  EXPECT_NE(fcntl(xferlog, F_GETFD) & FD_CLOEXEC, 0);
}

TEST(Wtmp, RecordLayoutOffSwitchAndMissingFile) {
  TmpDir d;
  std::string f = d.file("wtmp");
  // Off: nothing is opened, not even a missing file's name.
  wtmplog = 0;
  wtmpfd = 0;
  makestr(&wtmpfile, f.c_str());
  wtmpwrite("ixs_1234", "alice", "host.example");
  EXPECT_EQ(wtmpfd, 0);
  // A missing file is never created; logging goes off for good.
  wtmplog = 1;
  wtmpwrite("ixs_1234", "alice", "host.example");
  EXPECT_EQ(wtmplog, 0);
  EXPECT_NE(access(f.c_str(), F_OK), 0);
  // An existing file gets whole records, appended.
  { std::ofstream(f, std::ios::binary) << std::string(384, 'z'); }
  wtmplog = 1;
  wtmpfd = 0;
  std::string longhost(300, 'h');
  wtmpwrite("ixs_1234", "alice", longhost.c_str());
  wtmpwrite("ixs_1234", "", "");
  std::string w = slurp(f);
  ASSERT_EQ(w.size(), 3 * 384u);
  std::string r = w.substr(384, 384);
  EXPECT_EQ(r.substr(0, 8), std::string(8, '\0'));
  EXPECT_EQ(r.substr(8, 32), std::string("ixs_1234") + std::string(24, '\0'));
  EXPECT_EQ(r.substr(44, 32), std::string("alice") + std::string(27, '\0'));
  // The host field has 256 bytes: the 300 characters are cut to 255 so that a NUL still ends them.
  EXPECT_EQ(r.substr(76, 256), std::string(255, 'h') + std::string(1, '\0'));
  int32_t t;
  memcpy(&t, r.data() + 340, 4);
  EXPECT_LE(std::labs((long)t - (long)time(nullptr)), 5);
  EXPECT_EQ(r.substr(344), std::string(40, '\0'));
  std::string out = w.substr(768);
  EXPECT_EQ(out.substr(44, 288), std::string(288, '\0'));  // no user, no host
  EXPECT_EQ(out.substr(8, 8), "ixs_1234");
}

TEST(Wtmp, AShortWriteIsRolledBack) {
  TmpDir d;
  std::string f = d.file("wtmp");
  { std::ofstream(f, std::ios::binary) << std::string(384, 'z'); }
  wtmplog = 1;
  wtmpfd = 0;
  makestr(&wtmpfile, f.c_str());
  // The file may grow by 100 bytes only: the write is cut short.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old, lim;
  getrlimit(RLIMIT_FSIZE, &old);
  lim = old;
  // 384 + 100 = 484, so 100 bytes of the 384-byte record fit. Only the soft limit is lowered,
  // which lets it be raised again without privilege.
  lim.rlim_cur = 484;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
  wtmpwrite("ixs_1234", "alice", "host");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  // The 100 bytes already written must be gone, since a partial record would put later ones off
  // their 384-byte boundaries. Logging stays on here, unlike after a missing file.
  EXPECT_EQ(slurp(f), std::string(384, 'z'));
  EXPECT_EQ(wtmplog, 1);
  close(wtmpfd);
  wtmpfd = 0;
}

TEST(Syslog, LevelZeroOpensNothing) {
  xbxsyslog = 0;
  xbxlogging = 0;
  zsyslog();
  zsyslog();
  EXPECT_EQ(xbxlogging, 0);
  xbxsyslog = 6;
}

TEST(ForbiddenUsers, TheLineBeginningRefusesTheName) {
  TmpDir d;
  std::string f = d.file("ftpusers");
  {
    std::ofstream o(f);
    // The third line is 259 characters long; a reader that takes it in pieces could meet "yes" at
    // the start of a piece and mistake it for a line.
    o << "abc\n#zed\n" << std::string(256, 'q') << "yes\n  blank\nroot\n";
  }
  makestr(&userfile, f.c_str());
  struct {
    const char *name;
    int refused;
  } cases[] = {
      {"abc", 1}, {"ab", 1}, {"a", 1}, {"abcd", 0},  // the line over the name's length
      {"zed", 0}, {"#zed", 0},                        // "#" and blank lines count for nobody
      {"blank", 0}, {"root", 1},
      {"yes", 0},                                     // the tail of a long line is no line
      {"", 1},
  };
  // Only as many characters as the name has are compared: "ab" matches the line "abc", "abcd" does
  // not, and the empty name compares nothing and so matches.
  for (auto &c : cases) EXPECT_EQ(checkuser(const_cast<char *>(c.name)), c.refused) << c.name;
  makestr(&userfile, d.file("missing").c_str());
  EXPECT_EQ(checkuser(const_cast<char *>("root")), 0);
  makestr(&userfile, nullptr);
}
