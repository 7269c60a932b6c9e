// The matchers of INPUT, MINPUT and REINPUT: each received character is
// fed to every target, and a target reports when the text received so far
// ends with a match.
//
// A literal target keeps the length of its prefix matched so far, with the
// failure links of the prefix rule, so each character costs a few steps.
// A pattern target (\fpattern) is the wildcard syntax of xbmatch ("*", "?",
// "[...]", "{a,b}", "\" quoting) compiled into a state graph that is run
// over the stream once: every position is a possible start, and each active
// state carries the oldest and the newest start that reaches it. So the
// work per character is bounded by the size of the pattern, not by the
// length of the text received, and the match found is the oldest suffix of
// the window (the newest 8190 characters) that matches, as trying every
// suffix from the oldest would find.
#pragma once

enum { INMATCHWIN = 8190 };  // characters of the stream a match may span

struct inpat;  // a compiled pattern

// Compiles pattern (casesens 0: letters compare without regard to case).
// NULL when there is no memory.
inpat *inpat_compile(const char *pattern, int casesens);
void inpat_free(inpat *p);
// Back to the start of a stream.
void inpat_reset(inpat *p);
// Feeds character c, the one at stream position pos (0, 1, 2, ...). win
// holds the stream's characters from position winstart through pos (at
// least the last INMATCHWIN of them). The start position of the oldest
// suffix within the window that matches, or -1 when none does.
long inpat_feed(inpat *p, int c, long pos, const char *win, long winstart);

// A literal target.
struct inlit {
  char *text;   // the target (owned)
  int len;
  int *fail;    // fail[i]: length of the longest proper border of text[0..i]
  int k;        // characters of the target matched so far
};
// 0, or -1 when there is no memory.
int inlit_init(inlit *t, const char *text);
void inlit_free(inlit *t);
// Feeds c (already folded as the target was); 1 when the target is now
// complete.
static inline int inlit_feed(inlit *t, int c) {
  if (t->len <= 0) return 0;
  int k = t->k;
  if (k == t->len) k = t->fail[k - 1];
  while (k > 0 && (unsigned char)t->text[k] != c) k = t->fail[k - 1];
  if ((unsigned char)t->text[k] == c) k++;
  t->k = k;
  return k == t->len;
}
