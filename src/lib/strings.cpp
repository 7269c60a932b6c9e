// Bounded copies, owned string settings, brace lists, comparison and search.
#include "lib/xbstring.h"
#include "lib/hooks.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

static inline const char *nn(const char *s) { return s ? s : ""; }

int strcopyn(char *dst, const char *src, int size) {
  if (!dst) return 0;
  if (size <= 0 || !src) {
    // With no room at all not even the terminator may be written.
    if (size > 0) dst[0] = '\0';
    return 0;
  }
  int i = 0;
  while (i < size - 1 && src[i]) {
    dst[i] = src[i];
    i++;
  }
  dst[i] = '\0';
  return i;
}

void makestr(char **p, const char *s) {
  if (!p) return;
  if (s == *p && s) return;
  if (!s) {
    free(*p);
    *p = nullptr;
    return;
  }
  size_t n = strlen(s);
  char *copy = (char *)malloc(n + 1);
  if (copy) memcpy(copy, s, n + 1);
  else libhooks.nomemory(s);
  free(*p);
  *p = copy;
}

void makestrnn(char **p, const char *s) {
  if (s) makestr(p, s);
}

char *unbrace(char *s) {
  if (!s) return (char *)"";
  size_t n = strlen(s);
  if (n >= 2 && s[0] == '{' && s[n - 1] == '}') {
    s[n - 1] = '\0';
    return s + 1;
  }
  return s;
}

// Brace lists: "{{a}{b c}{d}}" or "{a} {b}" give one element per top-level
// braced group; a backslash takes the next character literally (and stays
// in the element); text after the last group is one more element.
void makelist(const char *s, char **list, int n) {
  if (!list || n < 1) return;
  if (!s || !*s) {
    makestr(&list[0], nullptr);
    return;
  }
  std::string copy(s);
  char *t = unbrace(copy.data());
  if (*t != '{') {
    makestr(&list[0], t);
    return;
  }
  int stored = 0, depth = 0;
  bool esc = false;
  std::string elem, tail;
  for (const char *p = t; *p && stored < n; p++) {
    char c = *p;
    if (esc) {
      esc = false;
      (depth > 0 ? elem : tail) += c;
      continue;
    }
    if (c == '\\') {
      esc = true;
      (depth > 0 ? elem : tail) += c;
      continue;
    }
    if (c == '{') {
      if (depth++ == 0) {
        elem.clear();
        tail.clear();
        continue;
      }
    } else if (c == '}' && depth > 0) {
      if (--depth == 0) {
        makestr(&list[stored++], elem.c_str());
        while (p[1] == ' ') p++;
        continue;
      }
    }
    (depth > 0 ? elem : tail) += c;
  }
  // An unclosed group, or text after the last group, is one more element.
  if (stored < n) {
    if (depth > 0) makestr(&list[stored++], elem.c_str());
    else if (!tail.empty()) makestr(&list[stored++], tail.c_str());
  }
}

void movebytes(char *dst, const char *src, int n) {
  if (!dst || !src || n <= 0 || dst == src) return;
  memmove(dst, src, (size_t)n);
}

int lastchar(const char *s) {
  if (!s || !*s) return 0;
  return (unsigned char)s[strlen(s) - 1];
}

char *findchar(const char *s, int c) {
  if (!s) return nullptr;
  for (; *s; s++)
    if (*s == (char)c) return (char *)s;
  return nullptr;
}

char *findlastchar(const char *s, int c) {
  if (!s) return nullptr;
  const char *r = nullptr;
  for (; *s; s++)
    if (*s == (char)c) r = s;
  return (char *)r;
}

int lowercase(char *s) {
  if (!s) return 0;
  int n = 0;
  for (; s[n]; n++)
    if (s[n] >= 'A' && s[n] <= 'Z') s[n] = (char)(s[n] + 32);
  return n;
}

void padright(char *dst, const char *src, int width, int fill) {
  if (!dst || width <= 0) return;
  src = nn(src);
  int len = (int)strnlen(src, (size_t)width);
  memcpy(dst, src, (size_t)len);
  memset(dst + len, fill, (size_t)(width - len));
}

void padleft(char *dst, const char *src, int width, int fill) {
  if (!dst || width <= 0) return;
  src = nn(src);
  int len = (int)strnlen(src, (size_t)width);
  memset(dst, fill, (size_t)(width - len));
  memcpy(dst + width - len, src, (size_t)len);
}

static inline int fold(int c) {
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

int strncmpc(const char *s1, const char *s2, int n, int casesens) {
  s1 = nn(s1);
  s2 = nn(s2);
  for (int i = 0; n < 0 || i < n; i++) {
    int a = (unsigned char)s1[i], b = (unsigned char)s2[i];
    if (!casesens) {
      a = fold(a);
      b = fold(b);
    }
    if (a != b) return a < b ? -1 : 1;
    if (!a) break;
  }
  return 0;
}

int prefixmatch(const char *s1, const char *s2) {
  s1 = nn(s1);
  s2 = nn(s2);
  int i = 0;
  while (s1[i] && s2[i] && fold((unsigned char)s1[i]) == fold((unsigned char)s2[i])) i++;
  return i;
}

// Forward: the first occurrence that begins after the first `start`
// characters (start < 0 counts as length - 1). Backward: the last one that
// begins at or before length(s) - length(pattern) - start (start only when
// positive). 1-based; 0 when absent or the pattern is longer than s.
int strsearch(const char *pattern, const char *s, int start, int backward, int casesens) {
  if (!pattern || !s) return 0;
  int lp = (int)strlen(pattern), ls = (int)strlen(s);
  if (lp > ls) return 0;
  if (!backward) {
    if (start < 0) start = ls - 1;
    if (start < 0) start = 0;
    for (int i = start; i <= ls - lp; i++)
      if (strncmpc(pattern, s + i, lp, casesens) == 0) return i + 1;
    return 0;
  }
  int from = ls - lp - (start > 0 ? start : 0);
  for (int i = from; i >= 0; i--)
    if (strncmpc(pattern, s + i, lp, casesens) == 0) return i + 1;
  return 0;
}
