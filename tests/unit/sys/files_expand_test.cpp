// Wildcard expansion: the walker over a small tree with dot files and
// subdirectories, options, limits, znext and zxrewind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "sys/expand.h"
#include "sys/files.h"

namespace {

// Starts a walk with nzxpand, then drains it with znext until that returns 0 or less. The names
// are sorted so that the expected lists need not follow directory order: "." sorts before letters,
// which puts ".b.txt" ahead of "a.txt". count receives nzxpand's own result, not the size of the
// list.
std::vector<std::string> expand(const char *pattern, int flags, int *count = nullptr) {
  int n = nzxpand(pattern, flags);
  if (count) *count = n;
  std::vector<std::string> out;
  char buf[1024];
  while (znext(buf) > 0) out.push_back(buf);
  std::sort(out.begin(), out.end());
  return out;
}

using V = std::vector<std::string>;

class FilesExpand : public FilesScratch {
 protected:
  void SetUp() override {
    // The base set-up must run first: it moves into the scratch directory, and the names below are
    // relative to it.
    FilesScratch::SetUp();
    put("a.txt", "a");
    put(".b.txt", "b");
    put("c.c", "c");
    // A directory is made before the files in it, because put opens an ofstream, which creates no
    // directories and gives no sign when it fails.
    mkd("sub");
    put("sub/x.c", "x");
    put("sub/.h.c", "h");
    mkd("sub/deep");
    put("sub/deep/y.c", "y");
    mkd(".hidden");
    put(".hidden/z.c", "z");
  }
};

TEST_F(FilesExpand, SimplePatterns) {
  EXPECT_EQ(expand("*.txt", 0), (V{"a.txt"}));
  EXPECT_EQ(expand("*.txt", ZX_MATCHDOT), (V{".b.txt", "a.txt"}));
  // A dot written in the pattern itself matches dot files without ZX_MATCHDOT.
  EXPECT_EQ(expand(".*.txt", 0), (V{".b.txt"}));
  EXPECT_EQ(expand("*", 0), (V{"a.txt", "c.c", "sub"}));
  EXPECT_EQ(expand("nomatch*", 0), V{});
  EXPECT_EQ(expand("a.txt", 0), (V{"a.txt"}));
  EXPECT_EQ(expand("missing.txt", 0), V{});
  EXPECT_EQ(expand("{a,c}.*", 0), (V{"a.txt", "c.c"}));
  EXPECT_EQ(expand("[ab].txt", 0), (V{"a.txt"}));
}

TEST_F(FilesExpand, DirectoriesAndPaths) {
  // A directory name lists its entries, dot files excepted.
  EXPECT_EQ(expand("sub", 0), (V{"sub/deep/", "sub/x.c"}));
  EXPECT_EQ(expand("sub/", 0), (V{"sub/deep/", "sub/x.c"}));
  EXPECT_EQ(expand("sub/.", 0), (V{"sub/deep/", "sub/x.c"}));
  // Each star covers one level, so sub/deep/y.c stays out, and the dot rule drops .hidden/z.c and
  // sub/.h.c.
  EXPECT_EQ(expand("*/*.c", 0), (V{"sub/x.c"}));
  // Here the directory carries a trailing slash, while the plain "*" above gives a bare "sub".
  EXPECT_EQ(expand("*", ZX_DIRONLY), (V{"sub/"}));
  EXPECT_EQ(expand("*", ZX_FILONLY), (V{"a.txt", "c.c"}));
  EXPECT_EQ(expand("s*/d*", 0), (V{"sub/deep/"}));
  std::string abs = dir + "/sub/*.c";
  EXPECT_EQ(expand(abs.c_str(), 0), (V{dir + "/sub/x.c"}));
}

TEST_F(FilesExpand, Recursive) {
  EXPECT_EQ(expand("*.c", ZX_RECURSE), (V{"c.c", "sub/deep/y.c", "sub/x.c"}));
  // ZX_MATCHDOT lets the walk enter dot directories as well as match dot files: .hidden/z.c and
  // sub/.h.c join the three visible names.
  EXPECT_EQ(expand("*.c", ZX_RECURSE | ZX_MATCHDOT),
            (V{".hidden/z.c", "c.c", "sub/.h.c", "sub/deep/y.c", "sub/x.c"}));
  EXPECT_EQ(expand("sub/*.c", ZX_RECURSE), (V{"sub/deep/y.c", "sub/x.c"}));
  // Under ZX_RECURSE even a name without wildcards is looked for at lower levels.
  EXPECT_EQ(expand("y.c", ZX_RECURSE), (V{"sub/deep/y.c"}));
  EXPECT_EQ(expand("*", ZX_RECURSE | ZX_DIRONLY), (V{"sub/", "sub/deep/"}));
  EXPECT_EQ(expand("*", ZX_RECURSE | ZX_FILONLY),
            (V{"a.txt", "c.c", "sub/deep/y.c", "sub/x.c"}));
}

// Symbolic links back up the tree do not make the walk go round for ever.
TEST_F(FilesExpand, RecursiveWalkSurvivesLinkLoops) {
  // A link's target is taken from the link's own directory, so both links lead back to the scratch
  // root.
  ASSERT_EQ(symlink("..", "sub/up"), 0);
  ASSERT_EQ(symlink("../..", "sub/deep/up2"), 0);
  int n = 0;
  V got = expand("*.c", ZX_RECURSE, &n);
  // The three real .c files set the lower bound; the loose upper bound allows repeats reached
  // through the links but fails on a runaway walk.
  EXPECT_GE(n, 3);
  EXPECT_LT(n, 50);
  EXPECT_NE(std::find(got.begin(), got.end(), "sub/deep/y.c"), got.end());
}

TEST_F(FilesExpand, NextAndRewind) {
  EXPECT_EQ(nzxpand("*.c", ZX_RECURSE), 3);
  char buf[1024];
  // znext returns the number of names left, counting the one it hands out: 3, 2, 1, then 0 with an
  // emptied buffer, then a negative value.
  EXPECT_EQ(znext(buf), 3);
  EXPECT_EQ(znext(buf), 2);
  EXPECT_EQ(znext(buf), 1);
  EXPECT_NE(buf[0], '\0');
  EXPECT_EQ(znext(buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_LT(znext(buf), 0);
  EXPECT_EQ(zxrewind(), 3);
  EXPECT_EQ(znext(buf), 3);
  EXPECT_NE(buf[0], '\0');
  EXPECT_EQ(zxpand(nullptr), 0);
  EXPECT_EQ(zxpand(""), 0);
}

TEST_F(FilesExpand, QuotedWildcardIsLiteral) {
  put("odd*name", "o");
  put("oddXname", "x");
  // The C++ literal holds one backslash, which quotes the star; unquoted, the star also takes the
  // X of oddXname.
  EXPECT_EQ(expand("odd\\*name", 0), (V{"odd*name"}));
  EXPECT_EQ(expand("odd*name", 0), (V{"odd*name", "oddXname"}));
}

TEST_F(FilesExpand, GlobStyleNeverRunsAShell) {
  wildshell = 1;
  // If a shell ever read this name, it would create "pwned" in the current directory, which the
  // access checks look for.
  put("$(touch pwned)", "q");
  EXPECT_EQ(expand("*.txt", 0), (V{"a.txt"}));
  EXPECT_EQ(expand("$(touch pwned2)*", 0), V{});
  EXPECT_EQ(expand("$(touch pwned)", 0), (V{"$(touch pwned)"}));
  EXPECT_EQ(access("pwned", F_OK), -1);
  EXPECT_EQ(access("pwned2", F_OK), -1);
  EXPECT_EQ(expand("*", ZX_DIRONLY), (V{"sub"}));
  wildshell = 0;
}

TEST_F(FilesExpand, TooManyNames) {
  mkd("many");
  for (int i = 0; i < XB_MAXEXPAND + 1; i++) {
    char name[64];
    snprintf(name, sizeof name, "many/f%06d", i);
    FILE *f = fopen(name, "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  // One name over the limit refuses the whole expansion instead of cutting it, and znext finds
  // nothing. With one file removed, exactly XB_MAXEXPAND names are accepted.
  EXPECT_EQ(nzxpand("many/*", 0), -1);
  char buf[1024];
  EXPECT_EQ(znext(buf), 0);
  EXPECT_EQ(unlink("many/f000000"), 0);
  EXPECT_EQ(nzxpand("many/*", 0), XB_MAXEXPAND);
}

}  // namespace
