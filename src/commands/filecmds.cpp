// File-management commands: TYPE, DIRECTORY, DELETE, PURGE, COPY, RENAME.
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

// Lines read and lines that matched in the last TYPE.
int typ_lines = 0, typ_mtchs = 0;

int dodel(void) { return xbnotyet("DELETE"); }
int docopy(void) { return xbnotyet("COPY"); }
int dorename(void) { return xbnotyet("RENAME"); }
int dopurge(void) { return xbnotyet("PURGE"); }
int dodircmd(int) { return xbnotyet("DIRECTORY"); }

// Writes a text file to the screen. paging > 0 pauses every cmd_rows - 3
// lines; count > 0 shows the first count lines, count < 0 the last; match
// keeps only lines containing the pattern; width > 0 cuts lines; prefix
// goes in front of each line.
int dotype(const char *file, int paging, int lines_already, int count,
           const char *match, int width, const char *prefix) {
  bool fromfile = cmdsource() != 0;
  struct stat st;
  if (!file || stat(file, &st) < 0 || !S_ISREG(st.st_mode)) {
    success = 0;
    if (file && access(file, F_OK) == 0 && !fromfile) {
      conprintf("?Not a regular file: \"%s\"\n", file);
      return -9;
    }
    if (fromfile) return 0;
    conprintf("?Can't open file: \"%s\"\n", file ? file : "");
    return -9;
  }
  FILE *f = fopen(file, "r");
  if (!f) {
    success = 0;
    if (fromfile) return 0;
    conprintf("?Can't open file: \"%s\"\n", file);
    return -9;
  }
  std::string pat;
  if (match && *match) pat = std::string("*") + match + "*";
  std::deque<std::string> tail;
  int shown = lines_already, page = cmd_rows > 3 ? cmd_rows - 3 : 21;
  int taken = 0;
  bool stop = false;
  std::string ln;
  char buf[4096];
  auto emit = [&](const std::string &l) {
    std::string out = prefix ? std::string(prefix) + l : l;
    if (width > 0 && (int)out.size() > width) out.resize((size_t)width);
    conprintf("%s\n", out.c_str());
    if (paging > 0 && ++shown >= page) {
      shown = 0;
      if (!askmore()) stop = true;
    }
  };
  while (!stop && fgets(buf, sizeof buf, f)) {
    ln += buf;
    if (ln.empty() || ln.back() != '\n') {
      if (!feof(f)) continue;
    } else {
      ln.pop_back();
      if (!ln.empty() && ln.back() == '\r') ln.pop_back();
    }
    if (pat.empty() || xbmatch(pat.c_str(), ln.c_str(), 0, 0)) {
      if (count < 0) {
        tail.push_back(ln);
        if ((int)tail.size() > -count) tail.pop_front();
      } else {
        emit(ln);
        if (count > 0 && ++taken >= count) stop = true;
      }
    }
    ln.clear();
  }
  fclose(f);
  for (auto &l : tail) {
    if (stop) break;
    emit(l);
  }
  success = 1;
  return 1;
}
