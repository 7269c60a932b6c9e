// File names: transfer-name conversions both ways, checks, directories,
// "~" expansion, full paths.
#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "files_fixture.h"
#include "charset/charset.h"
#include "sys/filenames.h"
#include "sys/files.h"

namespace {

// max is the room nzltor is told it has, terminator included; it must not exceed the 1100 bytes of
// buf.
std::string ltor(const char *local, int convert, int pathnames, int max = 1024) {
  char buf[1100];
  nzltor(local, buf, convert, pathnames, max);
  return buf;
}

std::string rtol(const char *remote, int convert, int pathnames, int max = 1024) {
  char buf[1100];
  nzrtol(remote, buf, convert, pathnames, max);
  return buf;
}

// One row for either direction. The rows show pathnames 0 keeping just the last part of a name, 1
// keeping a relative path and, for incoming names, 2 keeping an absolute one. A null want makes
// the incoming loop skip the row.
struct NameCase {
  const char *in;
  int convert, pathnames;
  const char *want;
};

TEST(FilesNames, OutgoingNames) {
  // With convert on, letters go to upper case and just the last dot of the final part survives:
  // "my file.tar.gz" becomes "MY_FILE_TAR.GZ". A leading dot gets an X in front, and characters
  // such as "#" and "?" turn into X. Leading "./" and "../" parts are dropped with or without
  // conversion.
  const NameCase cases[] = {
      {"/home/u/my file.tar.gz", 1, 0, "MY_FILE_TAR.GZ"},
      {".profile", 1, 0, "X.PROFILE"},
      {"a#b?c*", 1, 0, "AXBXCX"},
      {"tab\tname~1", 1, 0, "TABXNAME-1"},
      {"/a/b/c.txt", 0, 0, "c.txt"},
      {"../../x/y.txt", 1, 1, "X/Y.TXT"},
      {"../../x/y.txt", 0, 1, "x/y.txt"},
      {"./a.d/b.c.d", 1, 1, "A_D/B_C.D"},
      {"a.d/bcd", 1, 1, "A_D/BCD"},  // the dot before the last '/' does not count
      {"UPPER.123", 1, 0, "UPPER.123"},
      {"\xe9t\xe9.txt", 1, 0, "\xe9T\xe9.TXT"},  // bytes above 127 stay
      {"", 1, 0, ""},
  };
  for (const NameCase &c : cases)
    EXPECT_EQ(ltor(c.in, c.convert, c.pathnames), c.want) << "'" << c.in << "'";
  // Room for 5 means four letters and the terminator.
  EXPECT_EQ(ltor("abcdefgh", 1, 0, 5), "ABCD");
  EXPECT_EQ(ltor(nullptr, 1, 0), "");
}

// Outgoing names go through the file set's translation to ASCII with the
// language rules off for the name only; a letter written as two stays in
// the name.
TEST(FilesNames, OutgoingNamesTranslated) {
  // Both settings are globals, so they are saved here and put back at the end for the tests that
  // follow.
  int savedfcs = fcharset, savedlang = language;
  language = 5;                                   // German
  fcharset = FC_1LATIN;
  EXPECT_EQ(ltor("\xc4rger.txt", 1, 0), "ARGER.TXT");   // not "AERGER"
  // nzltor must leave the user's language as it found it, though the rules are off while it works.
  EXPECT_EQ(language, 5);
  fcharset = FC_GEASCII;                          // German 7-bit: ae and ss
  EXPECT_EQ(ltor("gr\x7b\x7e.txt", 1, 0), "GRAESS.TXT");
  // Three letters of two characters each need six places; a room of 5 holds two whole pairs and
  // the terminator.
  EXPECT_EQ(ltor("\x7b\x7b\x7b", 1, 0, 5), "AEAE");  // bounded by the room
  fcharset = savedfcs;
  language = savedlang;
}

TEST(FilesNames, IncomingNames) {
  std::string longseg(300, 'a');
  std::string longname = longseg + "/b";
  // With convert on, a name goes to lower case only if it has no lower-case letter already:
  // "README.TXT" changes, "ReadMe" does not. An absolute name is made relative by putting "." in
  // front, except for /dev/null or with pathnames 2. A name with nothing usable left becomes
  // NONAME.
  const NameCase cases[] = {
      {"  README.TXT  ", 1, 0, "readme.txt"},
      {"ReadMe", 1, 0, "ReadMe"},
      {"", 1, 0, "NONAME"},
      {"   ", 1, 0, "NONAME"},
      {"/etc/passwd", 0, 1, "./etc/passwd"},
      {"/etc/passwd", 1, 1, "./etc/passwd"},
      {"/etc/passwd", 0, 0, "passwd"},
      {"/etc/passwd", 0, 2, "/etc/passwd"},  // the user asked for absolute names
      {"x/y/z.txt", 0, 1, "x/y/z.txt"},
      {"/dev/null", 1, 1, "/dev/null"},
      // Received names never climb out of the current directory.
      {"../../etc/passwd", 0, 1, "etc/passwd"},
      {"a/../../b", 0, 1, "a/b"},
      {"..", 0, 0, "NONAME"},
      {"..", 1, 1, "NONAME"},
      {" ../x", 1, 1, "x"},
      {"/tmp/../etc/x", 0, 2, "/tmp/etc/x"},
      {"dir/..", 0, 0, "NONAME"},
      // Never "~"-expanded.
      {"~root/x", 0, 1, "./~root/x"},
      {"~/x", 0, 2, "./~/x"},
      {"~root", 0, 0, "./~root"},
      {"~x/y", 0, 4, "./~x/y"},
      {longname.c_str(), 0, 1, nullptr},
  };
  for (const NameCase &c : cases) {
    if (!c.want) continue;
    EXPECT_EQ(rtol(c.in, c.convert, c.pathnames), c.want) << "'" << c.in << "'";
  }
  // The long row's result is built here: a part of 300 letters is cut to 255, and the part after
  // the slash is kept.
  EXPECT_EQ(rtol(longname.c_str(), 0, 1), std::string(255, 'a') + "/b");
  EXPECT_EQ(rtol(nullptr, 1, 0), "NONAME");
  EXPECT_EQ(rtol("abcdefgh", 0, 0, 4), "abc");
  // Room for 5 would keep "x/..", turning a harmless "...y" into a step upwards, so the cut part
  // is dropped whole. In the next case "./..." would likewise end as "./..".
  EXPECT_EQ(rtol("x/...y", 0, 1, 5), "x/");  // a cut that would leave ".."
  EXPECT_EQ(rtol("/...", 0, 1, 5), "./");
  int saved = longestname;
  longestname = 5;
  // The limit counts after the leading blanks are gone, so five letters remain, not three.
  EXPECT_EQ(rtol("  abcdefgh", 1, 0), "abcde");
  longestname = saved;
  nzrtol("x", nullptr, 1, 0, 10);  // nothing happens
}

TEST(FilesNames, Strip) {
  char *r;
  zstrip("/a/b/c.txt", &r);
  EXPECT_STREQ(r, "c.txt");
  zstrip("~x", &r);
  // A leading "~" is stripped just as a directory part is. A trailing slash or a null name gives
  // an empty string, never a null pointer.
  EXPECT_STREQ(r, "x");
  zstrip("dir/", &r);
  EXPECT_STREQ(r, "");
  zstrip(nullptr, &r);
  EXPECT_STREQ(r, "");
}

TEST(FilesNames, Haswild) {
  EXPECT_EQ(haswild("a\\*b"), 0);
  EXPECT_EQ(haswild("a*b"), 1);
  EXPECT_EQ(haswild("x?"), 1);
  EXPECT_EQ(haswild("[ab]"), 1);
  EXPECT_EQ(haswild("{a,b}"), 1);
  EXPECT_EQ(haswild("plain.txt"), 0);
  EXPECT_EQ(haswild(nullptr), 0);
}

TEST(FilesNames, TildeExpansion) {
  // An unknown user leaves the text as it was, and so does a "~" that is not at the start.
  EXPECT_STREQ(tilde_expand("~nosuchuser_xb42/x"), "~nosuchuser_xb42/x");
  EXPECT_STREQ(tilde_expand("plain/~x"), "plain/~x");
  struct passwd *pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  std::string want = std::string(pw->pw_dir) + "/sub/f";
  // The account running the test supplies the name, so no fixed user has to exist.
  std::string tilde = std::string("~") + pw->pw_name + "/sub/f";
  EXPECT_EQ(std::string(tilde_expand(tilde.c_str())), want);
  EXPECT_EQ(std::string(tilde_expand(tilde.c_str())), want);  // the kept result
  EXPECT_EQ(std::string(tilde_expand("~")), std::string(pw->pw_dir));
}

TEST(FilesNames, Whoami) {
  char *me = whoami();
  ASSERT_NE(me, nullptr);
  struct passwd *pw = getpwnam(me);
  ASSERT_NE(pw, nullptr);
  // User ids are compared, not names, because one id may have several login names.
  EXPECT_EQ(pw->pw_uid, getuid());
}

TEST(FilesNames, Pids) {
  EXPECT_EQ(zchkpid(getpid()), 1);
  EXPECT_EQ(zchkpid(1), 1);  // exists even when it is not ours
  // To kill(), 0 stands for the caller's process group, so it must not count as a process id.
  EXPECT_EQ(zchkpid(0), 0);
}

TEST_F(FilesScratch, ChecksForReading) {
  put("f5", "12345");
  put("empty", "");
  mkd("d");
  mkfifo("fifo", 0644);
  // The result is the length; the size and name are also left in zchkisize and zchkiname. Below,
  // -1 means missing or no name, and -2 something that is not to be sent as a file.
  EXPECT_EQ(zchki("f5"), 5);
  EXPECT_EQ(zchkisize, 5);
  EXPECT_STREQ(zchkiname, "f5");
  EXPECT_EQ(zchki("empty"), 0);
  EXPECT_EQ(zchki("missing"), -1);
  EXPECT_EQ(zchki(""), -1);
  EXPECT_EQ(zchki(nullptr), -1);
  EXPECT_EQ(zchki("/dev/null"), 0);
  EXPECT_EQ(zchki("d"), -2);
  zchki_dirok = 1;
  // The length of a directory depends on the file system, so only its sign is checked.
  EXPECT_GE(zchki("d"), 0);
  zchki_dirok = 0;
  EXPECT_EQ(zchki("fifo"), 0);
  EXPECT_EQ(zchki("/dev/zero"), -2);  // a device
}

TEST_F(FilesScratch, ChecksForWriting) {
  mkd("newdir");
  // newdir/sub does not exist, so the answer comes from newdir, the closest parent that does.
  EXPECT_EQ(zchko("newdir/sub/file"), 0);
  EXPECT_EQ(zchko("file"), 0);
  EXPECT_EQ(zchko("/dev/null"), 0);
  EXPECT_EQ(zchko(nullptr), -1);
  EXPECT_EQ(zchko("newdir"), -1);
  zchko_dirok = 1;
  EXPECT_EQ(zchko("newdir"), 0);
  zchko_dirok = 0;
  // Root may write whatever the mode bits say, so these checks would fail for it.
  if (geteuid() != 0) {
    mkd("ro");
    chmod("ro", 0555);
    EXPECT_EQ(zchko("ro/file"), -1);
    EXPECT_EQ(zchko("ro/a/b/file"), -1);  // the nearest existing directory decides
    chmod("ro", 0755);
  }
}

TEST_F(FilesScratch, Directories) {
  // The result is the number of directories made. The part after the last slash is taken as a file
  // name: "a/b/c" makes a and a/b, while "a/x/" also makes x.
  EXPECT_EQ(zmkdir("a/b/c"), 2);
  EXPECT_EQ(isdir("a"), 1);
  EXPECT_EQ(isdir("a/b"), 1);
  EXPECT_EQ(isdir("a/b/c"), 0);
  EXPECT_EQ(zmkdir("a/b/c"), 0);
  EXPECT_EQ(zmkdir("a/x/"), 1);
  EXPECT_EQ(zmkdir(""), -1);
  EXPECT_EQ(zmkdir(std::string(5000, 'x').c_str()), -1);
  put("file", "x");
  // A plain file stands where a directory is needed, so nothing can be made below it.
  EXPECT_EQ(zmkdir("file/sub/x"), -1);
  EXPECT_EQ(isdir(nullptr), 0);
  EXPECT_EQ(isdir("file"), 0);
  EXPECT_EQ(removedir("a/x"), 0);
  EXPECT_EQ(isdir("a/x"), 0);

  ASSERT_EQ(zchdir("a/b"), 1);
  EXPECT_EQ(std::string(zgtdir()), dir + "/a/b");
  EXPECT_EQ(zchdir("nonexistent"), 0);
  ASSERT_EQ(zchdir(dir.c_str()), 1);
}

TEST_F(FilesScratch, FullPaths) {
  put("f.txt", "x");
  mkd("sub");
  char buf[4096];
  zfnqfpres *r = zfnqfp("sub/../f.txt", sizeof buf, buf);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->fpath), dir + "/f.txt");
  // The six extra characters are "/f.txt".
  EXPECT_EQ(r->len, (int)(dir.size() + 6));
  EXPECT_STREQ(r->fname, "f.txt");
  EXPECT_EQ(zfnqfp("missing/x", sizeof buf, buf), nullptr);
  EXPECT_EQ(zfnqfp("", sizeof buf, buf), nullptr);
  EXPECT_EQ(zfnqfp("f.txt", 5, buf), nullptr);  // a cut path would name another file
}

TEST_F(FilesScratch, Delete) {
  put("gone", "x");
  EXPECT_EQ(zdelet("gone"), 0);
  EXPECT_EQ(access("gone", F_OK), -1);
  EXPECT_EQ(zdelet("gone"), -1);
}

}  // namespace
