// Splitting a text into words in place.
#include "lib/words.h"

// Cuts the text in one forward scan, so the words point into s, which must stay writable and
// outlive them; array needs max + 1 slots. An unbraced word such as a{b c}d keeps its braces and
// inner blank.
int splitwords(char *s, int max, char **array, int restflag) {
  for (int i = 0; i <= max; i++) array[i] = nullptr;
  int n = 0;
  char *p = s;
  while (p && n < max) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    n++;
    if (restflag && n == max) {
      array[n] = p;
      break;
    }
    int braced = (*p == '{');
    int depth = 0;
    if (braced) {
      p++;
      depth = 1;
    }
    char *start = p;
    for (; *p; p++) {
      if (*p == '{') {
        depth++;
      } else if (*p == '}') {
        if (depth > 0 && --depth == 0 && braced) {
          *p++ = '\0';  // the closing brace becomes the word's end
          break;
        }
      } else if ((*p == ' ' || *p == '\t') && depth <= 0) {
        *p++ = '\0';
        break;
      }
    }
    array[n] = start;
  }
  return n;
}
