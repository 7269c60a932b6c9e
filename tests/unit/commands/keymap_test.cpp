// SAVE KEYMAP's file.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "commands/commands.h"
#include "connect/connect.h"
#include "startup/startup.h"

// Saves key and macro tables with savkeymap and compares the resulting file line by line. The line
// reader keeps empty lines as entries, so the vector's size is the file's line count. The test
// points the global tables at its own arrays before saving and sets them to null at the end.
static std::vector<std::string> lines(const std::string &path) {
  std::ifstream f(path);
  std::vector<std::string> v;
  for (std::string l; std::getline(f, l);) v.push_back(l);
  return v;
}

TEST(SaveKeymap, FileFormat) {
  static unsigned char map[256];
  static char *macros[256];
  // A key that maps to itself counts as unmapped, so this table produces no key lines.
  for (int i = 0; i < 256; i++) map[i] = (unsigned char)i;
  keymap = map;
  macrotab = macros;
  char tmpl[] = "/tmp/xbkeymap.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string file = std::string(tmpl) + "/keymap.xsc";
  // Nothing mapped: the header, an empty line and the end.
  ASSERT_EQ(savkeymap(file.c_str(), 0), 1);
  auto v = lines(file);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].rfind("; Xamber SAVE KEYMAP file: ", 0), 0u);
  EXPECT_EQ(v[1], "; Clear previous keyboard mappings ");
  EXPECT_EQ(v[2], "set key clear");
  EXPECT_EQ(v[3], "");
  EXPECT_EQ(v[4], "");
  EXPECT_EQ(v[5], "; End");
  // A mapped key, a key mapped to itself, macros with specials and empty.
  map[65] = 66;
  map[66] = 66;
  // Special characters are written as decimal codes: the comma becomes \{44} and the carriage
  // return \{13}.
  macros[200] = const_cast<char *>("a,b\r{x}\\");
  // An empty macro is not a null one: it still gets a line.
  macros[7] = const_cast<char *>("");
  ASSERT_EQ(savkeymap(file.c_str(), 0), 1);
  v = lines(file);
  // Six fixed lines plus keys 7, 65 and 200 make nine; key 66 adds none.
  ASSERT_EQ(v.size(), 9u);
  EXPECT_EQ(v[4], "set key \\7 ");
  EXPECT_EQ(v[5], "set key \\65 \\{66}");
  EXPECT_EQ(v[6], "set key \\200 a\\{44}b\\{13}\\{123}x\\{125}\\{92}");
  // APPEND adds a second complete block.
  ASSERT_EQ(savkeymap(file.c_str(), 1), 1);
  EXPECT_EQ(lines(file).size(), 18u);
  EXPECT_EQ(savkeymap((std::string(tmpl) + "/no/dir/k").c_str(), 0), 0);
  macros[200] = macros[7] = nullptr;
  keymap = nullptr;
  macrotab = nullptr;
  std::string cmd = std::string("rm -rf ") + tmpl;
  if (system(cmd.c_str())) {}
}
