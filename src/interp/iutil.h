// Small text helpers private to the interpreter.
#pragma once
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

// Removes one pair of enclosing braces from s in place; returns s.
static inline char *ip_unbrace(char *s) {
  if (!s) return s;
  size_t n = strlen(s);
  if (n >= 2 && s[0] == '{' && s[n - 1] == '}') {
    memmove(s, s + 1, n - 2);
    s[n - 2] = '\0';
  }
  return s;
}

// 1 when s is an optionally signed decimal integer (blanks around allowed).
static inline int ip_chknum(const char *s) {
  if (!s) return 0;
  while (*s == ' ' || *s == '\t') s++;
  if (*s == '-' || *s == '+') s++;
  if (!isdigit((unsigned char)*s)) return 0;
  while (isdigit((unsigned char)*s)) s++;
  while (*s == ' ' || *s == '\t') s++;
  return *s == '\0';
}

// The value of a decimal integer text (an evaluated number, 64 bits wide)
// where an int is wanted: one out of an int's range becomes the nearest
// end of it, so that a range check refuses it instead of a wrapped value.
static inline int ip_intval(const char *s) {
  long v = strtol(s ? s : "", nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// Bounded copy: at most n-1 characters and a NUL; returns the length copied.
static inline int ip_strncpy(char *dst, const char *src, int n) {
  if (!dst || n <= 0) return 0;
  if (!src) src = "";
  int i = 0;
  for (; i < n - 1 && src[i]; i++) dst[i] = src[i];
  dst[i] = '\0';
  return i;
}

// Heap copy (NULL for NULL).
static inline char *ip_strdup(const char *s) {
  if (!s) return nullptr;
  size_t n = strlen(s) + 1;
  char *p = (char *)malloc(n);
  if (p) memcpy(p, s, n);
  return p;
}

// Replaces *p by a heap copy of s (NULL or "" frees it and leaves NULL).
static inline void ip_makestr(char **p, const char *s) {
  free(*p);
  *p = (s && *s) ? ip_strdup(s) : nullptr;
}
