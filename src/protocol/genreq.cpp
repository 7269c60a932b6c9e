// Generic-command requests (setgen) and file lists (fnparse).
#include "protocol/genreq.h"
#include "cmdparse/cmdparse.h"
#include "protocol/engine.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *filelist[FILELIST_MAX];
int fspeclen = 1024;
char fspec[1024];

static char *genbuf;        // the request buffer, GENREQ_SIZE bytes
static char *fnbuf;         // heap copy holding the words of the last list
static char emptyword[1] = "";

char *lenprefix(const char *s, char *out) {
  size_t n = strlen(s);
  *out++ = n > 94 ? ' ' : (char)(n + 32);
  memcpy(out, s, n + 1);
  return out + n;
}

int setgen(int type, const char *a1, const char *a2, const char *a3) {
  if (!genbuf) {
    genbuf = (char *)malloc(GENREQ_SIZE);
    if (!genbuf) {
      // No way to go on without the request buffer.
      fputs("setgen: can't allocate memory\n", stderr);
      exit(1);
    }
  }
  const char *args[3] = {a1 ? a1 : "", a2 ? a2 : "", a3 ? a3 : ""};
  // Room: the letter, a length character and the text of each argument
  // that is used, and the final NUL. Refuse rather than write past the end.
  size_t need = 2;
  for (int i = 0; i < 3 && *args[i]; i++) need += 1 + strlen(args[i]);
  if (need > GENREQ_SIZE) return -1;
  char *p = genbuf;
  *p++ = (char)type;
  *p = '\0';
  for (int i = 0; i < 3 && *args[i]; i++) p = lenprefix(args[i], p);
  cmarg = genbuf;
  return 'g';
}

int fnparse(char *s) {
  if (!s) s = emptyword;
  // Trailing blanks and tabs come off the given text itself.
  size_t len = strlen(s);
  while (len > 0 && (s[len - 1] == ' ' || s[len - 1] == '\t')) s[--len] = '\0';
  while (*s == ' ' || *s == '\t') s++;
  len = strlen(s);

  // Count the words first so that a list too long for filelist is refused
  // before anything changes.
  int words = 0;
  for (const char *q = s; *q;) {
    while (*q == ' ') q++;
    if (!*q) break;
    words++;
    while (*q && *q != ' ') q++;
  }
  if (words == 0) words = 1;  // an empty text is one empty word
  if (words >= FILELIST_MAX) return -1;

  char *nb = (char *)malloc(len + 2);
  if (!nb) return 0;
  free(fnbuf);
  fnbuf = nb;
  strncpy(fspec, s, (size_t)fspeclen - 1);
  fspec[fspeclen - 1] = '\0';

  int n = 0;
  char *out = fnbuf;
  char *p = s;
  filelist[n++] = out;
  while (*p) {
    if (*p == ' ') {
      while (*p == ' ') p++;
      if (!*p) break;
      *out++ = '\0';
      if (n < FILELIST_MAX - 1) filelist[n++] = out;
      continue;
    }
    if (*p == '\\') {
      char *q = p;
      int c = xxesc(&q);
      if (c >= 0) {
        *out++ = (char)c;
        p = q;
        continue;
      }
      p++;  // not a valid code: drop the backslash, copy what follows
      if (!*p) break;
    }
    *out++ = *p++;
  }
  *out = '\0';
  filelist[n] = emptyword;
  cmlist = filelist;
  return n;
}
