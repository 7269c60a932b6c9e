// The input file and directory fields on commands that come from the
// buffer: what each entry point returns, the wildcard flag, the name it
// leaves, what it prints (or keeps quiet about) and the file-channel error
// code, in a scratch directory of known files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"

// Writes a field into the command buffer, runs one parser entry point on it and compares the
// return code, wildcard flag, resulting name and captured output with expected values. The fixture
// moves the process into a scratch directory of known files, so the relative names in the tests
// resolve there. Every call needs a fresh load first, which resets the parser and refills its
// buffer; parse does this itself, while the chain test calls load and then cmfdb. The file-channel
// error code is a global shared by all calls, so it is zeroed before a result is attributed to one
// of them.
extern int z_lasterr;

namespace {

// The working directory belongs to the whole process, so old keeps the path that TearDown goes
// back to before dir is removed.
struct FileField : ::testing::Test {
  std::string dir, old;
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/xbff.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old = cwd;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const char *f : {"a1.c", "a2.c", "b.c", "only.txt", "p/found.txt", "sub/inner"}) {
      std::string p(f);
      // Makes the parent directory before the file is opened: for "p/found.txt" the slash is at 1
      // and substr gives "p". Only one level is handled.
      if (p.find('/') != std::string::npos) mkdir(p.substr(0, p.find('/')).c_str(), 0755);
      FILE *fp = fopen(f, "w");
      ASSERT_NE(fp, nullptr);
      fclose(fp);
    }
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old.c_str()), 0);
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
};

// The field as a command file hands it over.
void load(const std::string &field) {
  // A failed ASSERT here returns from load alone; the calling test carries on.
  ASSERT_EQ(cmallocbufs(), 0);
  cmini(0);
  std::string s = field + "\n";
  // strncpy fills the rest of the count with zeros, so nothing of a longer earlier command stays
  // behind the new one.
  strncpy(cmdbuf, s.c_str(), CMDBUFL);
  cmreset();
}

enum Entry { IFI, IFIQ, IFI_D, IFIP, DIRNAM, DIRPTH };

struct Result {
  int rc, wild;
  std::string name, out;
};

Result parse(Entry e, const std::string &field, const char *path = nullptr) {
  load(field);
  // wild starts at -1, a value no table row expects, so an entry point that fails to set the flag
  // is told apart from one that sets 0.
  Result r{0, -1, "", ""};
  char *s = nullptr;
  // Capture begins after load, so r.out holds only what the entry point prints.
  testing::internal::CaptureStdout();
  switch (e) {
    case IFI: r.rc = cmifi("", "", &s, &r.wild, nullptr); break;
    case IFIQ: r.rc = cmifiq("", "", &s, &r.wild, nullptr); break;
    case IFI_D: r.rc = cmifi2("", "", &s, &r.wild, 1, nullptr, nullptr, 0); break;
    case IFIP: r.rc = cmifip("", "", &s, &r.wild, 0, path, nullptr); break;
    case DIRNAM: r.rc = cmdirnam("", "", &s, nullptr); break;
    case DIRPTH: r.rc = cmdirpth("", "", &s, path, nullptr); break;
  }
  r.out = testing::internal::GetCapturedStdout();
  // A null s leaves the name empty, since a std::string cannot be assigned from a null pointer.
  if (s) r.name = s;
  return r;
}

TEST_F(FileField, EntryPointsOnKnownNames) {
  // The path column is a colon-separated search list. With "/nonexistent::p" the file turns up in
  // the last element and the name becomes "p/found.txt". With "/nonexistent:" the name left is
  // "./found.txt", yet the message quotes the field as typed. A name starting with a slash is not
  // joined to the path: "/found.txt" fails although p/found.txt exists.
  struct {
    Entry e;
    const char *field, *path;
    int rc, wild;
    const char *name, *out;
  } cases[] = {
      {IFI, "only.txt", nullptr, 1, 0, "only.txt", ""},
      {IFI, "./only.txt", nullptr, 1, 0, "only.txt", ""},
      {IFI, "{only.txt}", nullptr, 1, 0, "only.txt", ""},
      {IFI, "a*.c", nullptr, 1, 1, "a*.c", ""},         // two matches
      {IFI, "b*.c", nullptr, 1, 1, "b*.c", ""},         // a wildcard is wild with one match too
      {IFI, "nosuch", nullptr, -9, 0, "nosuch", "?No files match - nosuch\n"},
      {IFI, "sub", nullptr, 1, 0, "sub", ""},           // a directory: the caller judges it
      {IFIQ, "nosuch", nullptr, -9, 0, "nosuch", ""},  // quiet
      {IFI_D, "nosuch", nullptr, -2, 0, "nosuch", ""},  // a directory may do: silent -2
      {IFI_D, "sub", nullptr, 1, 0, "sub", ""},
      {IFIP, "found.txt", "/nonexistent::p", 1, 0, "p/found.txt", ""},
      {IFIP, "found.txt", "/nonexistent:", -9, 0, "./found.txt",
       "?No files match - found.txt\n"},
      {IFIP, "/found.txt", "p", -9, 0, "/found.txt", "?No files match - /found.txt\n"},
      {DIRNAM, "sub", nullptr, 1, 0, "sub", ""},
      {DIRNAM, "only.txt", nullptr, -9, 0, "only.txt", "?No directories match - only.txt\n"},
      {DIRNAM, "s*", nullptr, -9, 1, "s*", "?Wildcard matches more than one directory\n"},
      {DIRPTH, "p", "/nonexistent", 1, 0, "p", ""},
      {DIRPTH, ".", "", 1, 0, ".", ""},
  };
  for (auto &c : cases) {
    Result r = parse(c.e, c.field, c.path);
    SCOPED_TRACE(c.field);
    EXPECT_EQ(r.rc, c.rc);
    // The directory entry points take no wildcard pointer, so r.wild is still -1 for them and the
    // table's wild value is not compared.
    if (c.e != DIRNAM && c.e != DIRPTH) {
      EXPECT_EQ(r.wild, c.wild);
    }
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(FileField, ChainsStaySilentAndFallThrough) {
  fdb a, b;
  // The last argument links a to b: text the file field rejects is offered to the plain field, and
  // cmresult.fcode tells which of the two accepted it.
  cmfdbinit(&a, CMIFI, "", "", nullptr, 0, 0, nullptr, nullptr, &b);
  cmfdbinit(&b, CMFLD, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  load("nosuch");
  testing::internal::CaptureStdout();
  EXPECT_GE(cmfdb(&a), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(cmresult.fcode, CMFLD);
  EXPECT_STREQ(cmresult.strresult, "nosuch");

  load("a*.c");
  // b would accept this text as well, so CMIFI in fcode shows that the first node in the chain
  // wins.
  EXPECT_GE(cmfdb(&a), 0);
  EXPECT_EQ(cmresult.fcode, CMIFI);
  EXPECT_EQ(cmresult.nresult, 1);  // the wildcard flag

  // A file this process cannot read gives -6 in a chain without a message.
  if (geteuid() != 0) {
    chmod("only.txt", 0);
    // With no next node there is nothing to fall through to, so cmfdb returns -9 and prints its
    // general message instead of the permission message that cmifi gives.
    cmfdbinit(&a, CMIFI, "", "", nullptr, 0, 0, nullptr, nullptr, nullptr);
    load("only.txt");
    testing::internal::CaptureStdout();
    EXPECT_EQ(cmfdb(&a), -9);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "?Not valid in this position: \"only.txt\"\n");
  }
}

TEST_F(FileField, ErrorCodeOfTheFileChannels) {
  z_lasterr = 0;
  parse(IFI, "nosuch");
  EXPECT_EQ(z_lasterr, -6);
  z_lasterr = 0;
  parse(IFI, "only.txt");
  EXPECT_EQ(z_lasterr, 0);
  // The superuser can read a file of mode 0, so the refusal can only be expected for other users.
  if (geteuid() != 0) {
    chmod("only.txt", 0);
    Result r = parse(IFI, "only.txt");
    EXPECT_EQ(r.out, "?Read permission denied - only.txt\n");
    EXPECT_EQ(z_lasterr, -10);
  }
}

}  // namespace
