// The printers of fixed texts that HELP and other commands share: hmsgone
// prints one text between blank lines, hmsglines and hmsgtext page lines
// with "more?" once the screen is full.
#include <cstdio>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/version.h"

int hmsgstart = 0;  // lines on the screen when hmsglines starts

namespace {

// The pager's source: lines from an array (ended by "") or from one text
// (its lines).
struct lines {
  const char *const *arr;
  const char *text;
  // The next line into out; false at the end.
  bool next(std::string &out) {
    if (arr) {
      if (!*arr || !**arr) return false;
      out = *arr++;
      return true;
    }
    if (!text || !*text) return false;
    const char *e = strchr(text, '\n');
    out.assign(text, e ? (size_t)(e - text) : strlen(text));
    text = e ? e + 1 : text + strlen(text);
    if (out.empty()) out.assign(1, ' ');
    return true;
  }
};

// Each printed line counts 1 plus the line ends inside it; past
// cmd_rows - 3, "more?". 0 in every case.
int page(lines src) {
  hmsgsize();
  conprintf("\n");
  int count = hmsgstart > 1 ? hmsgstart : 1;
  std::string cur, nxt;
  bool have = src.next(cur);
  while (have) {
    conprintf("%s\n", cur.c_str());
    count++;
    for (char c : cur)
      if (c == '\n') count++;
    have = src.next(nxt);
    if (have && count > cmd_rows - 3) {
      if (!askmore()) return 0;
      count = 0;
    }
    cur.swap(nxt);
  }
  conprintf("\n");
  return 0;
}

}  // namespace

void hmsgsize(void) {
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
}

int hmsgone(const char *text) {
  int x = cmcfm();
  if (x < 0) return x;
  conprintf("\n%s\n\n", text ? text : "");
  return 0;
}

int hmsglines(const char *const *text) {
  int x = cmcfm();
  if (x < 0) return x;
  return page({text, nullptr});
}

int hmsgtext(const char *text) { return page({nullptr, text}); }
