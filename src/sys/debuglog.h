// Debug log and session-log writers.
#pragma once
#include <cstddef>

// Format codes of debug().
enum { F000 = 0, F001 = 1, F010 = 2, F011 = 3, F100 = 4, F101 = 5, F110 = 6, F111 = 7 };

extern int deblog;  // 1 while the debug log is open

// One debug-log line: f is the format code, s1 the label (the caller's
// name first), s2 a second string, n a number. Costs one test while the log
// is closed.
int dodebug(int f, const char *s1, const char *s2, long n);
#define debug(a, b, c, d) \
  do { if (deblog) dodebug((a), (b), (const char *)(c), (long)(d)); } while (0)
