// A scratch directory for the file-layer tests: made fresh for each test,
// made the current directory, and removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class FilesScratch : public ::testing::Test {
 protected:
  std::string dir, olddir;
  void SetUp() override {
    char cwd[4096];
    // If getcwd fails, "/" still gives TearDown a directory to return to.
    olddir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char tmpl[] = "/tmp/xbfilesXXXXXX";
    // mkdtemp overwrites the X's in place, so tmpl must be a writable array, and dir is copied
    // only after the call.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    // Leaves the scratch directory before deleting it, so the next test does not start in a
    // directory that is gone.
    if (chdir(olddir.c_str()) != 0) perror("chdir");
    std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) perror("rm");
  }
  static void put(const std::string &name, const std::string &data) {
    // The temporary stream closes at the end of this statement, so the data is in the file before
    // the next call looks at it.
    std::ofstream(name, std::ios::binary) << data;
  }
  static std::string get(const std::string &name) {
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static void mkd(const std::string &name) { mkdir(name.c_str(), 0755); }
};
