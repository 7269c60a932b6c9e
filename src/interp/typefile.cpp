// The worker of TYPE: a text file on the screen, page by page if wanted,
// only its first or last lines, only the lines that match a pattern, cut
// to a width, with a prefix, or only counted. Also what shows the herald
// and directory-message files, and HELP from a file.
#include "interp/interp.h"
#include "cmdparse/cmdcodes.h"
#include "cmdparse/hooks.h"
#include "lib/match.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum { TYPLINE = 16384 };  // longest line read, with its NUL

// The prefix for the next line: expanded anew each time, at most TYPPFX
// characters.
std::string prefixfor(const char *prefix) {
  std::string p;
  if (!strchr(prefix, '\\')) {
    p = prefix;
  } else {
    char buf[4096];
    char *dst = buf;
    int room = (int)sizeof buf - 1;
    buf[0] = '\0';
    if (zzstring(prefix, &dst, &room) >= 0) p = buf;
  }
  if (p.size() > TYPPFX) p.resize(TYPPFX);
  return p;
}

// Tabs out to the next multiple of 8 columns, the line cut at width.
std::string cutline(const std::string &s, int width) {
  std::string out;
  out.reserve((size_t)width);
  for (char c : s) {
    if ((int)out.size() >= width) break;
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  if ((int)out.size() > width) out.resize((size_t)width);
  return out;
}

// What dotype overrides while it shows a file, put back however it ends.
struct TypeGuard {
  int more = moreprompt, bin = binary;
  bool ownsave = false, opened = false;
  ~TypeGuard() {
    conblockflush();
    if (opened) zclose(ZINPUTF);
    binary = bin;
    moreprompt = more;
    if (ownsave) savmoreprompt = -1;
  }
};

// Shows one line (len bytes, no NUL among them) and counts the screen lines
// it takes; false when the user declined to see more. The lines go out a
// block at a time, all of them before the question (askmore sends them);
// the Internet service's console converts each line on its own.
bool showline(const char *s, size_t len, int paging, int *sum) {
  if (inserver) {
    conprintf("%s\n", s);
  } else {
    conblock(s, (int)len);
    conblock("\n", 1);
  }
  if (paging == 0 || cmd_rows <= 0 || cmd_cols <= 0) return true;
  *sum += (int)len / cmd_cols + 1;
  if (paging > 0 && *sum > cmd_rows - 3) {
    if (!askmore()) return false;
    *sum = 0;
  }
  return true;
}
bool showline(const std::string &s, int paging, int *sum) {
  return showline(s.c_str(), s.size(), paging, sum);
}

}  // namespace

int dotype(const char *file, int paging, int lines_already, int count,
           const char *match, int width, const char *prefix) {
  TypeGuard g;
  if (savmoreprompt == -1) {
    savmoreprompt = moreprompt;
    g.ownsave = true;
  }
  bool counting = paging < 0;
  if (counting) {
    width = 0;
    prefix = nullptr;
  }
  if (match && !*match) match = nullptr;
  if (prefix && !*prefix) prefix = nullptr;
  bool quietfail = cmdsource() != 0;
  success = 0;
  if (!file) file = "";
  long size = zchki(file);
  if (size == -2) {
    if (quietfail) return 0;
    conprintf("?Not a regular file: \"%s\"\n", file);
    return -9;
  }
  // A file that is missing or unreadable is not handed to the opener,
  // which would say why on its own.
  if (size < 0 || !zopeni(ZINPUTF, file)) {
    if (quietfail) return 0;
    conprintf("?Can't open file: \"%s\"\n", file);
    return -9;
  }
  g.opened = true;
  moreprompt = paging > 0;
  binary = 0;
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  // The last n lines (or matches) go round a ring of n slots, made as it
  // fills, so a large n costs only the lines there are.
  size_t ringsize = (count < 0 && !counting) ? (size_t)(-(long)count) : 0;
  std::vector<std::string> ring;
  typ_lines = typ_mtchs = 0;
  int sum = lines_already;
  bool stopped = false;
  std::vector<char> buf(TYPLINE);
  while (!stopped) {
    if (xbsigpending()) xbsafepoint();
    if (zsinl(ZINPUTF, buf.data(), TYPLINE) < 0) break;
    typ_lines++;
    if (match && !xbmatch(match, buf.data(), 1, XBM_DOT)) continue;
    typ_mtchs++;
    if (!counting && !prefix && !(width >= 1 && width <= TYPWIDMAX) && !ringsize) {
      // The line as read, without a copy.
      if (!showline(buf.data(), strlen(buf.data()), paging, &sum)) stopped = true;
    } else if (!counting) {
      std::string ln = buf.data();
      if (prefix) {
        std::string p = prefixfor(prefix);
        if (p.size() + ln.size() < TYPLINE - 1) ln = p + ln;
      }
      if (width >= 1 && width <= TYPWIDMAX) ln = cutline(ln, width);
      if (ringsize) {
        size_t slot = (size_t)(typ_mtchs - 1) % ringsize;
        if (slot < ring.size())
          ring[slot].swap(ln);
        else
          ring.push_back(std::move(ln));
      } else if (!showline(ln, paging, &sum)) {
        stopped = true;
      }
    }
    // The first count lines shown (with a pattern: the first count matches).
    if (count > 0 && typ_mtchs >= count) break;
  }
  conblockflush();
  zclose(ZINPUTF);
  g.opened = false;
  if (counting) {
    conprintf("%s: %d line%s\n", file, typ_lines, typ_lines == 1 ? "" : "s");
    if (match) conprintf("%s: %d match%s\n", match, typ_mtchs, typ_mtchs == 1 ? "" : "es");
  }
  if (ringsize && !stopped && !ring.empty()) {
    size_t start = ring.size() < ringsize ? 0 : (size_t)typ_mtchs % ringsize;
    for (size_t i = 0; i < ring.size(); i++) {
      if (!showline(ring[(start + i) % ring.size()], paging, &sum)) break;
    }
  }
  success = 1;
  return 1;
}
