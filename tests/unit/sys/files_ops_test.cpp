// File operations: backup names, copy, rename, permission texts, dates
// both ways, attributes filled and applied, file selection.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "files_fixture.h"
#include "lib/match.h"
#include "sys/files.h"
#include "sys/signals.h"

namespace {

using FilesOps = FilesScratch;

// znewn hands its result back through the second argument. r starts as null, so a refused name
// shows up as "(null)".
std::string backup(const char *name) {
  char *r = nullptr;
  znewn(name, &r);
  return r ? r : "(null)";
}

TEST_F(FilesOps, BackupNumbers) {
  put("f", "x");
  EXPECT_EQ(backup("f"), dir + "/f.~1~");
  put("f.~1~", "");
  put("f.~7~", "");
  put("f.~x~", "");     // not a number: ignored
  put("ff.~20~", "");   // another file's backup
  // The new number is one above the highest in use, not the first gap: 1 and 7 give 8.
  EXPECT_EQ(backup("f"), dir + "/f.~8~");
  // A backup's own name counts as the file's.
  EXPECT_EQ(backup("f.~3~"), dir + "/f.~8~");
  EXPECT_EQ(backup("f.~~"), dir + "/f.~8~");
  // Names with wildcard characters match only themselves.
  put("w*[1]", "");
  // Read as a pattern, "w*[1]" would match wx1, and its backup 5 would push the answer to 6.
  put("wx1.~5~", "");
  EXPECT_EQ(backup("w*[1]"), dir + "/w*[1].~1~");
  EXPECT_EQ(backup(""), "(null)");
  EXPECT_EQ(backup(nullptr), "(null)");
  // A file that does not exist yet still gets a name in its directory.
  EXPECT_EQ(backup("new"), dir + "/new.~1~");
}

TEST_F(FilesOps, BackupOfLongName) {
  // 250 letters and the four of ".~1~" make 254, just inside the usual limit of 255 bytes for one
  // name.
  std::string n(250, 'n');
  put(n, "x");
  std::string r = backup(n.c_str());
  ASSERT_NE(r, "(null)");
  std::string base = r.substr(r.find_last_of('/') + 1);
  EXPECT_LE(base.size(), 255u);
  EXPECT_EQ(base.substr(base.size() - 4), ".~1~");
}

// The jump target shared by the signal handler and cc_execute: the exception carries its address,
// which ties the jump to that call.
xbjmp_buf copyjb;
void copyjump(int sig) { throw XbJump{&copyjb, sig}; }

// An interrupt during a copy ends it at the next block and takes the
// partial copy away.
TEST_F(FilesOps, InterruptedCopyLeavesNoPartialFile) {
  put("big", std::string(300000, 'b'));
  xbsignal(SIGUSR1, copyjump);
  // The signal comes before the copy starts, so the handler has to be held back until zcopy lets
  // it run. Thrown here, outside cc_execute, the XbJump would have nothing to catch it.
  raise(SIGUSR1);
  // Static, because functions without captures cannot reach ordinary locals. They are reset below
  // since their values outlive one run of the test.
  static int copied, failed;
  copied = failed = 0;
  int r = cc_execute(&copyjb, [](void *) { copied = zcopy("big", "half") == 0; },
                     [](void *) { failed = 1; });
  xbsignal(SIGUSR1, SIG_DFL);
  // After the jump cc_execute returns -1 and runs its second function. copied stays 0 because
  // zcopy never returns to the assignment.
  EXPECT_EQ(r, -1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(copied, 0);
  struct stat st;
  EXPECT_NE(stat("half", &st), 0);
  // The interrupt was used up by the first copy and must not end this one too.
  EXPECT_EQ(zcopy("big", "whole"), 0);  // and the next copy is whole
  EXPECT_EQ(get("whole").size(), 300000u);
}

TEST_F(FilesOps, Copy) {
  put("src", "hello world");
  put("long", std::string(5000, 'z'));
  // The target starts out longer, 5000 bytes against 11, so any tail left from its old content
  // would show.
  EXPECT_EQ(zcopy("src", "long"), 0);
  EXPECT_EQ(get("long"), "hello world");  // exactly the source's bytes
  ASSERT_EQ(link("src", "hard"), 0);
  // Opening the target for writing would empty the source as well, so a shared file must be
  // noticed before that.
  EXPECT_EQ(zcopy("src", "hard"), -3);    // the same file by another name
  EXPECT_EQ(zcopy("src", "src"), -3);
  EXPECT_EQ(zcopy("missing", "x"), -3);
  mkd("d");
  EXPECT_EQ(zcopy("d", "x"), -2);
  EXPECT_EQ(zcopy("src", "d"), 0);        // into the directory, no '/'
  EXPECT_EQ(get("d/src"), "hello world");
  EXPECT_EQ(zcopy("src", "nodir/x"), -3);
  // Execute permission must carry over to a newly made copy.
  chmod("src", 0755);
  EXPECT_EQ(zcopy("src", "exe"), 0);
  struct stat st;
  ASSERT_EQ(stat("exe", &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  std::string big(300000, '\0');
  // Steps of 7 pass through all 256 byte values, zero included, before repeating, so a copy that
  // treated the data as text would show.
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7);
  put("big", big);
  EXPECT_EQ(zcopy("big", "big2"), 0);
  EXPECT_EQ(get("big2"), big);
}

TEST_F(FilesOps, Rename) {
  put("a", "1");
  EXPECT_EQ(zrename("a", "b"), 0);
  EXPECT_EQ(get("b"), "1");
  EXPECT_EQ(access("a", F_OK), -1);
  mkd("d");
  // An existing directory as target means a move into it under the old name.
  EXPECT_EQ(zrename("b", "d"), 0);
  EXPECT_EQ(get("d/b"), "1");
  EXPECT_EQ(zrename("missing", "x"), -1);
}

TEST_F(FilesOps, PermissionTexts) {
  // A set-id or sticky bit takes the place of the execute letter: lower case if execute is also
  // set, upper case if not. So 04755 gives "rws" and 04644 gives "rwS".
  struct Case {
    mode_t mode;
    const char *want;
  } cases[] = {
      {0644, "-rw-r--r--"}, {0755, "-rwxr-xr-x"}, {04644, "-rwSr--r--"},
      {04755, "-rwsr-xr-x"}, {02644, "-rw-r-Sr--"}, {02755, "-rwxr-sr-x"},
      {01644, "-rw-r--r-T"}, {01757, "-rwxr-xrwt"}, {0000, "----------"},
  };
  put("p", "x");
  for (const Case &c : cases) {
    ASSERT_EQ(chmod("p", c.mode), 0);
    EXPECT_STREQ(ziperm("p"), c.want) << std::oct << c.mode;
  }
  chmod("p", 0644);
  // zgperm gives the whole mode in octal, file type included: 100000 for a regular file plus 644.
  EXPECT_STREQ(zgperm("p"), "100644");
  mkd("d");
  chmod("d", 01777);
  EXPECT_STREQ(ziperm("d"), "drwxrwxrwt");
  EXPECT_STREQ(ziperm("/dev/null"), "crw-rw-rw-");
  mkfifo("fifo", 0600);
  EXPECT_STREQ(ziperm("fifo"), "prw-------");
  symlink("p", "lnk");
  EXPECT_STREQ(ziperm("lnk"), "-rw-r--r--");
  diractive = 1;
  // With diractive set the link itself is described. Only its type letter is compared, because the
  // permission bits of links differ between systems.
  EXPECT_EQ(ziperm("lnk")[0], 'l');
  diractive = 0;
  EXPECT_STREQ(ziperm("missing"), "----------");
  EXPECT_EQ(ziperm(""), nullptr);
  EXPECT_STREQ(zgperm("missing"), "----------");
}

TEST(FilesDates, TextToTime) {
  // The refused texts, in order: the year 1900, month 13, hour 24, a wrong separator, and a text
  // one character short.
  EXPECT_EQ(zstrdt("19000101 00:00:00", 17), -1);
  EXPECT_EQ(zstrdt("20001301 00:00:00", 17), -1);
  EXPECT_EQ(zstrdt("20000101 24:00:00", 17), -1);
  EXPECT_EQ(zstrdt("20000101-00:00:00", 17), -1);
  EXPECT_EQ(zstrdt("2000010100:00:00", 16), -1);
  EXPECT_EQ(zstrdt(nullptr, 17), -1);
  // 2000 is a leap year although it ends a century, since 400 divides it.
  long feb29 = zstrdt("20000229 12:00:00", 17);
  ASSERT_GT(feb29, 0);
  EXPECT_STREQ(zdtstr(feb29), "20000229 12:00:00");
  // In UTC, 03:14:07 on 19 January 2038 is the last second a signed 32-bit count can hold; the
  // 2050 date needs more.
  const char *dates[] = {"19700102 00:00:00", "19991231 23:59:59", "20240301 08:30:15",
                         "20380119 03:14:07", "20500615 12:00:00"};
  for (const char *d : dates) EXPECT_STREQ(zdtstr(zstrdt(d, 17)), d) << d;
  EXPECT_STREQ(zdtstr(-1), "");
  struct tm *tm = datetotm("20240301 08:30:15", 0);
  ASSERT_NE(tm, nullptr);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
  EXPECT_EQ(tm->tm_year, 124);
  EXPECT_EQ(tm->tm_mon, 2);
  EXPECT_EQ(tm->tm_mday, 1);
  EXPECT_EQ(tm->tm_hour, 8);
  EXPECT_EQ(tm->tm_min, 30);
  EXPECT_EQ(tm->tm_sec, 15);
  EXPECT_EQ(datetotm("20240301", 0), nullptr);
}

// Gives a set of attributes with nothing in it: lengths are 0, and the text pointers lead to an
// empty string rather than null. That string is static, so the pointers stay valid after the
// return, and shared, so nothing may write through them.
fileattr emptyattr() {
  fileattr a;
  std::memset(&a, 0, sizeof a);
  static char none[] = "";
  xbpair *p[] = {&a.type, &a.date, &a.creator, &a.account, &a.area, &a.password, &a.access,
                 &a.encoding, &a.disposition, &a.lprotection, &a.gprotection, &a.systemid,
                 &a.recfm, &a.sysparam, &a.reply};
  for (xbpair *x : p) x->val = none;
  return a;
}

TEST_F(FilesOps, DatesAppliedAndReadBack) {
  put("f", "data");
  char date[] = "20200704 10:20:30";
  fileattr a = emptyattr();
  a.date.val = date;
  a.date.len = 17;
  // The last argument chooses the action: 0 applies the attributes, 1 compares the dates and 7,
  // below, is refused.
  ASSERT_EQ(zstime("f", &a, 0), 0);
  struct stat st;
  ASSERT_EQ(stat("f", &st), 0);
  EXPECT_EQ((long)st.st_mtime, zstrdt(date, 17));
  EXPECT_STREQ(zfcdat("f"), date);
  // Comparison: the file is not older than the date, nor than an older one.
  EXPECT_EQ(zstime("f", &a, 1), 1);
  char older[] = "20200704 10:20:29";
  a.date.val = older;
  EXPECT_EQ(zstime("f", &a, 1), 1);
  char newer[] = "20200704 10:20:31";
  a.date.val = newer;
  // One second decides: 1 means the file's date is equal or later, 0 that the given date is newer.
  EXPECT_EQ(zstime("f", &a, 1), 0);
  char bad[] = "2020070410:20:31";
  a.date.val = bad;
  a.date.len = 16;
  EXPECT_EQ(zstime("f", &a, 0), -1);
  // The good date goes back first, so the next failure can only come from the missing file.
  a.date.len = 17;
  a.date.val = date;
  EXPECT_EQ(zstime("missing", &a, 0), -1);
  EXPECT_EQ(zstime("f", &a, 7), -1);
  EXPECT_STREQ(zfcdat("missing"), "");
  EXPECT_STREQ(zfcdat(""), "");
}

TEST_F(FilesOps, PermissionsApplied) {
  put("f", "x");
  chmod("f", 0600);
  fileattr a = emptyattr();
  char u1[] = "U1";
  char p751[] = "751";
  // A pair is length, then text. The native mode text is honoured because the system id is this
  // system's own "U1".
  a.systemid = {2, u1};
  a.lprotection = {3, p751};
  ASSERT_EQ(zstime("f", &a, 0), 0);
  struct stat st;
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  // Set-id and sticky bits from a peer are not applied.
  char p4755[] = "4755";
  a.lprotection = {4, p4755};
  ASSERT_EQ(zstime("f", &a, 0), 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  char bad[] = "7a5";
  a.lprotection = {3, bad};
  // A known mode is set first, so it shows that the bad digit left the file alone.
  chmod("f", 0600);
  zstime("f", &a, 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // The permissions of a file being replaced (negative length, as the
  // whole mode text of zgperm) are put back whatever the system id.
  char none0[] = "";
  a.systemid = {0, none0};
  char old[] = "100640";
  a.lprotection = {-6, old};
  ASSERT_EQ(zstime("f", &a, 0), 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Native permissions of another system are not applied.
  a.lprotection = {3, p751};
  // The call still succeeds; the mode stays at the 0640 of the step before because the system id
  // is empty.
  ASSERT_EQ(zstime("f", &a, 0), 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  a.systemid = {2, u1};
  // Generic protection: read and write without execute.
  char none[] = "";
  a.lprotection = {0, none};
  // The protection byte is offset by 32 to make it printable; 1, 2 and 4 on top stand for read,
  // write and execute.
  char g[] = {(char)(32 + 1 + 2), 0};
  a.gprotection = {1, g};
  mode_t um = zumask();
  // The umask shapes the result, so it is fixed here: 0666 without 022 is 0644, and with execute
  // 0777 becomes 0755.
  zsetumask(022);
  ASSERT_EQ(zstime("f", &a, 0), 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  char gx[] = {(char)(32 + 1 + 2 + 4), 0};
  a.gprotection = {1, gx};
  ASSERT_EQ(zstime("f", &a, 0), 0);
  stat("f", &st);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  zsetumask(um);
}

TEST_F(FilesOps, AttributesForSending) {
  put("f1025", std::string(1025, 'q'));
  chmod("f1025", 0640);
  // zsattr takes no file name and describes the file zchki last looked at, so this call must come
  // first.
  ASSERT_EQ(zchki("f1025"), 1025);
  fileattr a = emptyattr();
  EXPECT_EQ(zsattr(&a), 0);
  // The length in K is rounded up: 1025 bytes count as 2, while exactly 1024 count as 1.
  EXPECT_EQ(a.lengthk, 2);
  EXPECT_EQ(a.length, 1025);
  // Permission digits only, without the file type that zgperm puts in front.
  EXPECT_STREQ(a.lprotection.val, "640");
  EXPECT_EQ(a.lprotection.len, 3);
  EXPECT_EQ(a.gprotection.len, 1);
  EXPECT_EQ(a.gprotection.val[0], 32 + 1 + 2 + 16);
  EXPECT_STREQ(a.systemid.val, "U1");
  EXPECT_EQ(a.blksize, -1);
  EXPECT_EQ(a.date.len, 17);
  EXPECT_STREQ(a.date.val, zfcdat("f1025"));
  EXPECT_EQ(a.type.len, 0);
  put("f1024", std::string(1024, 'q'));
  zchki("f1024");
  zsattr(&a);
  EXPECT_EQ(a.lengthk, 1);
}

TEST_F(FilesOps, Selection) {
  put("s99", std::string(99, 'x'));
  put("s100", std::string(100, 'x'));
  // 1 means selected. The sixth argument keeps files below a size and the seventh those above one;
  // both bounds are exclusive, and -1 turns one off.
  EXPECT_EQ(fileselect("s99", nullptr, nullptr, nullptr, nullptr, 100, -1, 0, 0, nullptr), 1);
  EXPECT_EQ(fileselect("s100", nullptr, nullptr, nullptr, nullptr, 100, -1, 0, 0, nullptr), 0);
  EXPECT_EQ(fileselect("s100", nullptr, nullptr, nullptr, nullptr, -1, 100, 0, 0, nullptr), 0);
  EXPECT_EQ(fileselect("s100", nullptr, nullptr, nullptr, nullptr, -1, 99, 0, 0, nullptr), 1);
  // A file whose size cannot be read is let through despite the limit.
  EXPECT_EQ(fileselect("missing", nullptr, nullptr, nullptr, nullptr, 10, -1, 0, 0, nullptr), 1);

  struct utimbuf ut;
  // The date is fixed so that each bound can be tried at the very second and on one side of it.
  ut.actime = ut.modtime = zstrdt("20200615 12:00:00", 17);
  utime("s99", &ut);
  const char *sel[][4] = {
      // after, before, notafter, notbefore -> expected for 20200615 12:00:00
      {"20200101 00:00:00", "", "", ""},  {"20200615 12:00:00", "", "", ""},
      {"", "20210101 00:00:00", "", ""},  {"", "20200615 12:00:00", "", ""},
      {"", "", "20200615 12:00:00", ""},  {"", "", "20200615 11:59:59", ""},
      {"", "", "", "20200615 12:00:00"},  {"", "", "", "20200615 12:00:01"},
  };
  // An equal date fails "after" and "before" but passes "notafter" and "notbefore".
  const int want[] = {1, 0, 1, 0, 1, 0, 1, 0};
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(fileselect("s99", sel[i][0], sel[i][1], sel[i][2], sel[i][3], -1, -1, 0, 0, nullptr),
              want[i])
        << i;

  // The eighth argument, when set, leaves out files with backup names.
  put("x.~3~", "");
  EXPECT_EQ(fileselect("x.~3~", nullptr, nullptr, nullptr, nullptr, -1, -1, 1, 0, nullptr), 0);
  EXPECT_EQ(fileselect("x.~3~", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 0, nullptr), 1);
  char p1[] = "*.o", p2[] = "s9*";
  // The ninth argument says how many patterns to use: with 1, only "*.o" is tried and s99 passes.
  // With 5, the null entry ends the list early.
  char *except[] = {p1, p2, nullptr};
  EXPECT_EQ(fileselect("s99", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 2, except), 0);
  EXPECT_EQ(fileselect("s99", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 1, except), 1);
  EXPECT_EQ(fileselect("s100", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 5, except), 1);
  // Names with a directory in front: a pattern without "/" matches the
  // last part, one with "/" the whole name.
  char p3[] = "d/*.c", p4[] = "*/s*";
  // This list has no null at its end, so the count given must not go past 3.
  char *dexcept[] = {p1, p3, p4};
  EXPECT_EQ(fileselect("sub/x.~3~", nullptr, nullptr, nullptr, nullptr, -1, -1, 1, 0, nullptr), 0);
  EXPECT_EQ(fileselect("sub/x.o", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 1, dexcept), 0);
  EXPECT_EQ(fileselect("d/x.c", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 2, dexcept), 0);
  EXPECT_EQ(fileselect("e/x.c", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 2, dexcept), 1);
  EXPECT_EQ(fileselect("e/sx", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 3, dexcept), 0);
  EXPECT_EQ(fileselect("a/b/sx", nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 3, dexcept), 1);
}

}  // namespace
