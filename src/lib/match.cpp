// Wildcard matching, the decimal-number test and string sorting.
#include "lib/match.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

int matchdot = 0;
int filecase = 1;
double floatval = 0.0;

namespace {

// Results of the inner matcher. ABORT means that no later starting point of
// an enclosing "*" can succeed either, so the enclosing loops stop early;
// this keeps patterns like "*a*a*a*b" linear instead of exponential.
enum { NOMATCH = 0, MATCH = 1, ABORT = -1 };

// Upper bound on matching steps for one xbmatch() call. Patterns can come
// from a peer (GET requests), and nested alternatives can otherwise take
// exponential time; a pattern that needs more steps than this is taken as
// not matching.
const long MATCH_BUDGET = 2000000L;

struct Matcher {
  bool casesens;
  bool pathmode;
  long budget;
};

inline int fold(bool casesens, int c) {
  c &= 0xff;
  return casesens ? c : std::tolower(c);
}

inline int fold(const Matcher &m, int c) { return fold(m.casesens, c); }

int domatch(Matcher &m, const char *p, const char *s);

// "{a,b,...}" at p followed by the rest of the pattern, against s.
int alternatives(Matcher &m, const char *p, const char *s) {
  const char *end = matchbrace(p);
  if (!end) return NOMATCH;
  const char *rest = end + 1;
  bool allabort = true;
  bool tried = false;
  const char *a = p + 1;
  while (a <= end) {
    const char *e = a;
    while (e < end && *e != ',') {
      if (*e == '\\' && e + 1 < end) e++;
      e++;
    }
    if (e > a) {  // empty alternatives are not tried
      std::string sub(a, e - a);
      sub += rest;
      int r = domatch(m, sub.c_str(), s);
      if (r == MATCH) return MATCH;
      tried = true;
      if (r != ABORT) allabort = false;
    }
    a = e + 1;
  }
  return (tried && allabort) ? ABORT : NOMATCH;
}

int domatch(Matcher &m, const char *p, const char *s) {
  for (;;) {
    if (--m.budget < 0) return ABORT;
    if (*s == 0) {
      // String exhausted: the pattern must be too, or be exactly one "*".
      if (*p == 0 || (p[0] == '*' && p[1] == 0)) return MATCH;
      return ABORT;
    }
    switch (*p) {
      case 0:
        return NOMATCH;
      case '\\':
        p++;
        if (*p == 0 || fold(m, *p) != fold(m, *s)) return NOMATCH;
        p++, s++;
        break;
      case '?':
        p++, s++;
        break;
      case '[': {
        p++;
        int r = matchclass(&p, *s, m.casesens);
        if (r <= 0) return NOMATCH;
        s++;
        break;
      }
      case '{':
        return alternatives(m, p, s);
      case '*': {
        while (*p == '*') p++;
        if (*p == 0) {
          if (m.pathmode && std::strchr(s, '/')) return NOMATCH;
          return MATCH;
        }
        // Try every place where the rest could start, first place first.
        for (;; s++) {
          int r = domatch(m, p, s);
          if (r != NOMATCH) return r;
          if (*s == 0) return ABORT;
          if (m.pathmode && *s == '/') return NOMATCH;
        }
      }
      default:
        if (fold(m, *p) != fold(m, *s)) return NOMATCH;
        p++, s++;
        break;
    }
  }
}

}  // namespace

int matchclass(const char **pp, int c, int casesens) {
  const unsigned char *q = (const unsigned char *)*pp;
  int prev = -1;
  bool found = false;
  c = fold(casesens, c);
  for (;;) {
    int lo, hi;
    if (*q == 0) return -1;
    if (*q == ']') {
      q++;
      break;
    }
    if (*q == '\\') {
      q++;
      if (*q == 0) return -1;
      lo = hi = *q++;
      prev = lo;
    } else if (*q == '-') {
      q++;
      if (*q == ']') continue;  // a "-" just before "]" adds nothing
      if (*q == 0) return -1;
      if (*q == '\\') {
        q++;
        if (*q == 0) return -1;
      }
      hi = *q++;
      lo = prev >= 0 ? prev : hi;  // a leading "-" gives a one-character range
      prev = hi;
    } else {
      lo = hi = *q++;
      prev = lo;
    }
    if (fold(casesens, lo) <= c && c <= fold(casesens, hi)) found = true;
  }
  *pp = (const char *)q;
  return found ? 1 : 0;
}

const char *matchbrace(const char *p) {
  int depth = 0;
  for (; *p; p++) {
    if (*p == '\\') {
      if (!p[1]) return NULL;
      p++;
    } else if (*p == '{') {
      depth++;
    } else if (*p == '}') {
      if (--depth == 0) return p;
    }
  }
  return NULL;
}


int xbmatch(const char *pattern, const char *string, int casesens, int opts) {
  if (!pattern) pattern = "";
  if (!string) string = "";
  if (!*pattern) return 1;
  // A leading dot is matched only by a pattern that starts with one (or
  // could, through a class or an alternative), unless the caller allows it.
  if (!(opts & XBM_DOT) && !matchdot && string[0] == '.' && pattern[0] != '.' &&
      pattern[0] != '{' && pattern[0] != '[')
    return 0;
  Matcher m{casesens != 0, (opts & XBM_PATH) != 0, MATCH_BUDGET};
  return domatch(m, pattern, string) == MATCH ? 1 : 0;
}

int chkfloat(const char *s, int partial) {
  if (!s || !*s) return 0;
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') s++;
  bool neg = false;
  if (*s == '-') {
    neg = true;
    s++;
  } else if (*s == '+') {
    s++;
  }
  std::string num;
  bool dot = false;
  const char *q = s;
  for (; *q; q++) {
    if (std::isdigit((unsigned char)*q)) {
      num += *q;
    } else if (*q == '.' && !dot) {
      dot = true;
      num += *q;
    } else {
      break;
    }
  }
  if (*q && !partial) return 0;
  double v = 0.0;
  if (!num.empty() && num != ".") v = std::strtod(num.c_str(), NULL);
  floatval = (neg && v != 0.0) ? -v : v;  // a lone "-" is 0, not -0
  return 1;
}

namespace {

const char *sortkey(const char *s, int keycol) {
  if (!s) return "";
  size_t n = std::strlen(s);
  if ((size_t)keycol >= n) return "";
  return s + keycol;
}

// Three-way comparison over the whole strings; letters fold unless casesens.
int strcmpc(const char *a, const char *b, bool casesens) {
  for (;; a++, b++) {
    int x = (unsigned char)*a, y = (unsigned char)*b;
    if (!casesens) {
      x = std::tolower(x);
      y = std::tolower(y);
    }
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

// Whether the element being inserted (key k) moves left past the earlier
// element (key e).
bool movesleft(const char *e, const char *k, int reverse, int how) {
  if (how == 2) {
    double ve = 0, vk = 0;
    if (chkfloat(e, 1)) {
      ve = floatval;
      if (chkfloat(k, 1)) vk = floatval;
    } else {
      ve = vk = 0;  // an earlier element without a number: both count as 0
    }
    return reverse ? vk > ve : vk < ve;
  }
  int c = strcmpc(e, k, how == 1);
  return reverse ? c <= 0 : c >= 0;
}

}  // namespace

void sortstrings(char **a, char **b, int n, int keycol, int reverse, int how) {
  if (!a || n < 2) return;
  if (keycol < 0) keycol = 0;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; i++) {
      char *ta = a[i];
      char *tb = b ? b[i] : NULL;
      const char *key = sortkey(ta, keycol);
      int j = i;
      while (j >= gap && movesleft(sortkey(a[j - gap], keycol), key, reverse, how)) {
        a[j] = a[j - gap];
        if (b) b[j] = b[j - gap];
        j -= gap;
      }
      a[j] = ta;
      if (b) b[j] = tb;
    }
  }
}
