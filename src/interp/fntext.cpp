// The text functions: length and case, reversal and repetition,
// substrings, padding and trimming, stripping, character codes,
// replacement, hexadecimal and Base64 codings, checksums. Every value goes
// to the function-value buffer and holds at most FNVALMAX characters.
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/xbstring.h"
#include "protocol/packet.h"
#include <cstdlib>
#include <cstring>
#include <string>

// Changes, cuts, codes or sums the text in the first argument and leaves the result in f->val.
// fn_text picks the handler by function code. Some handlers build the result directly in the
// shared buffer fnval and point f->val at it, so they must check the length before writing and end
// with a null; the others pass finished text to fnset. Because many read the argument while they
// write, the argument text must not lie in fnval itself.
static int asciiupper(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
// Only the ASCII letters change, whatever the locale; bytes above 127 pass through, which keeps
// multibyte text intact.
static int asciilower(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
static int isletter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// c is in set, letters compared as SET INPUT CASE says.
static int inset(int c, const char *set, int cs) {
  for (; *set; set++) {
    int d = (unsigned char)*set;
    if (cs ? c == d : asciiupper(c) == asciiupper(d)) return 1;
  }
  return 0;
}

// A count argument evaluated as a number: 1 given (*n), 0 absent (empty
// text), -1 not an integer.
static int countarg(const fncall *f, int i, long *n) {
  // *n keeps the caller's default unless 1 is returned. An empty argument counts as absent here,
  // unlike in boundarg.
  if (i >= f->argn || !*f->arg[i]) return 0;
  char v[32];
  fnevalnum(f->arg[i], v);
  if (!ip_chknum(v)) return -1;
  *n = atol(v);
  return 1;
}

// A substring bound: digits only when not empty; an invalid expression
// counts as 0. 1 given, 0 absent, -1 not numeric.
static int boundarg(const fncall *f, int i, long *n) {
  if (i >= f->argn) return 0;
  char v[32];
  fnevalnum(f->arg[i], v);
  if (!*v) {
    *n = 0;
    return 1;
  }
  // A minus sign fails this test, so a negative bound is an error, while countarg lets negative
  // counts through to its callers.
  for (const char *p = v; *p; p++)
    if (*p < '0' || *p > '9') return -1;
  *n = atol(v);
  return 1;
}

// Up to n characters of s from the 1-based position start.
static int piece(fncall *f, const char *s, long start, long n) {
  long len = (long)strlen(s);
  if (start < 1) start = 1;  // never before the text
  if (n <= 0 || start > len) return fnset(f, "");
  // What is left from start on: hello from 2 leaves 4, and asking for 3 gives ell.
  long k = len - (start - 1);
  if (n < k) k = n;
  if (k > FNVALMAX) k = FNVALMAX;
  memcpy(fnval, s + start - 1, (size_t)k);
  fnval[k] = '\0';
  f->val = fnval;
  return 0;
}

static int fsubstr(fncall *f) {
  const char *s = f->arg[0];
  // The default length serves \fsubstring only; \fleft and \fright replace it below.
  long start = 1, n = 8191;
  int a = boundarg(f, 1, &start), b = boundarg(f, 2, &n);
  if (a < 0 || b < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (!a) start = 1;
  long len = (long)strlen(s);
  switch (f->code) {
    case FN_LEFT:
      // For \fleft and \fright the second argument is a length, although it was read into start;
      // without it the whole text is taken.
      n = a ? start : len;
      start = 1;
      break;
    case FN_RIGHT:
      n = a ? start : len;
      // abcdef with length 2 starts at 6 - 2 + 1 = 5 and gives ef. A length beyond the text makes
      // start negative, which the next line turns into 1.
      start = len - n + 1;
      if (start < 1) start = 1;
      break;
  }
  return piece(f, s, start, n);
}

static int fcase(fncall *f) {
  const char *s = f->arg[0];
  size_t i = 0;
  int seen = 0;
  for (; s[i] && i < FNVALMAX; i++) {
    int c = (unsigned char)s[i];
    switch (f->code) {
      case FN_LOWER: c = asciilower(c); break;
      case FN_UPPER: c = asciiupper(c); break;
      default:
        if (isletter(c)) {
          // Only letters set seen, so leading digits or blanks do not use up the capital: 12 ABC
          // becomes 12 Abc.
          c = seen ? asciilower(c) : asciiupper(c);
          seen = 1;
        }
    }
    fnval[i] = (char)c;
  }
  fnval[i] = '\0';
  f->val = fnval;
  return 0;
}

static int freverse(fncall *f) {
  const char *s = f->arg[0];
  size_t n = strlen(s);
  // Cut before reversing, so a text that is too long loses its end, not its beginning.
  if (n > FNVALMAX) n = FNVALMAX;
  for (size_t i = 0; i < n; i++) fnval[i] = s[n - 1 - i];
  fnval[n] = '\0';
  f->val = fnval;
  return 0;
}

static int fcharacter(fncall *f) {
  char v[32];
  fnevalnum(f->arg[0], v);
  if (!ip_chknum(v)) return fnerror(f, "ARG_NOT_NUMERIC");
  long n = atol(v);
  if (n < 0 || n > 255) return fnerror(f, "ARG_OUT_OF_RANGE");
  // Code 0 writes the terminator itself, which makes the value empty.
  fnval[0] = (char)n;
  fnval[1] = '\0';
  f->val = fnval;
  return 0;
}

static int frepeat(fncall *f) {
  const char *s = f->arg[0];
  long n = 1;
  if (countarg(f, 1, &n) < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  size_t len = strlen(s);
  if (n <= 0 || !len) return fnset(f, "");
  // Dividing the limit avoids computing n * len, which could overflow for a huge count.
  if (n > (long)((FNVALMAX - 1) / len)) return fnerror(f, "RESULT_TOO_LONG");
  char *p = fnval;
  for (long i = 0; i < n; i++, p += len) memcpy(p, s, len);
  *p = '\0';
  f->val = fnval;
  return 0;
}

static int fpad(fncall *f) {
  const char *s = f->arg[0];
  long n = 0;
  int r = countarg(f, 1, &n);
  if (r < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (r == 0) return fnset(f, s);
  if (n < 0) return fnset(f, "");
  int c = (f->argn > 2 && *f->arg[2]) ? (unsigned char)f->arg[2][0] : ' ';
  long len = (long)strlen(s);
  // Padding never shortens: a text already as wide as asked comes back unchanged.
  if (len >= n) return fnset(f, s);
  // A width that does not fit gives an empty value, not an error.
  if (n > FNVALMAX - len) return fnset(f, "");
  long fill = n - len;
  if (f->code == FN_LPAD) {
    // Text 7, width 3 and pad character 0 need a fill of 2 and give 007.
    memset(fnval, c, (size_t)fill);
    memcpy(fnval + fill, s, (size_t)len);
  } else {
    memcpy(fnval, s, (size_t)len);
    memset(fnval + len, c, (size_t)fill);
  }
  fnval[n] = '\0';
  f->val = fnval;
  return 0;
}

static int ftrim(fncall *f) {
  const char *s = f->arg[0];
  // The second argument is a set of characters, not a string to match; blanks and tabs are trimmed
  // by default.
  const char *set = (f->argn > 1 && *f->arg[1]) ? f->arg[1] : " \t";
  int cs = fncasesens();
  size_t n = strlen(s);
  if (f->code == FN_TRIM) {
    while (n > 0 && inset((unsigned char)s[n - 1], set, cs)) n--;
    std::string t(s, n);
    return fnset(f, t.c_str());
  }
  while (*s && inset((unsigned char)*s, set, cs)) s++;
  return fnset(f, s);
}

// \fstripx, \flop: around the last or the first occurrence of a character.
static int fstripc(fncall *f) {
  const char *s = f->arg[0];
  int c = (f->argn > 1 && *f->arg[1]) ? (unsigned char)f->arg[1][0] : '.';
  if (f->code == FN_STRIPX) {
    // With the default point, a.b.c becomes a.b under \fstripx and b.c under \flop. A text without
    // the character is returned whole.
    const char *p = strrchr(s, c);
    if (!p) return fnset(f, s);
    std::string t(s, (size_t)(p - s));
    return fnset(f, t.c_str());
  }
  const char *p = strchr(s, c);
  return fnset(f, p ? p + 1 : s);
}

static int fstripn(fncall *f) {
  const char *s = f->arg[0];
  long n = 0;
  if (countarg(f, 1, &n) < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (n < 0) n = 0;
  long len = (long)strlen(s);
  // Answered here because len - n would go negative and turn into a huge size in the cast below.
  if (n >= len) return fnset(f, "");
  std::string t(s, (size_t)(len - n));
  return fnset(f, t.c_str());
}

static int fstripb(fncall *f) {
  const char *s = f->arg[0];
  size_t len = strlen(s);
  if (!len) return fnset(f, "");
  // Without a second argument the text's own first character decides which closing character is
  // looked for.
  int open = (f->argn > 1 && *f->arg[1]) ? (unsigned char)f->arg[1][0] : (unsigned char)s[0];
  int close = 0;
  if (f->argn > 2 && *f->arg[2]) {
    close = (unsigned char)f->arg[2][0];
  } else {
    switch (open) {
      case '"': close = '"'; break;
      case '\'':
      case '`': close = '\''; break;
      case '(': close = ')'; break;
      case '<': close = '>'; break;
      case '[': close = ']'; break;
      case '{': close = '}'; break;
      // A character without a partner closes itself only if it was named in the call: *a* loses
      // its stars when * is given, but stays whole when it is the only argument.
      default: close = f->argn == 2 ? open : 0;
    }
  }
  // Two characters are needed, so a lone quote is not taken for both ends and len - 2 cannot wrap
  // around.
  if (close && len >= 2 && (unsigned char)s[0] == open && (unsigned char)s[len - 1] == close) {
    std::string t(s + 1, len - 2);
    return fnset(f, t.c_str());
  }
  return fnset(f, s);
}

static int freplace(fncall *f) {
  const char *s = f->arg[0];
  if (f->argn < 2) return fnset(f, s);
  const char *old = f->arg[1];
  const char *nw = f->argn > 2 ? f->arg[2] : "";
  size_t ls = strlen(s), lo = strlen(old), ln = strlen(nw);
  // An empty old text must stop here: it would match without moving i, and the loop below would
  // not advance.
  if (!lo || lo > ls || !ls) return fnset(f, s);
  int cs = fncasesens();
  size_t k = 0;
  for (size_t i = 0; i < ls;) {
    if (i + lo <= ls && strncmpc(old, s + i, (int)lo, cs) == 0) {
      // Checked before the copy, since a longer replacement can make the result outgrow the
      // argument.
      if (k + ln > FNVALMAX) return fnerror(f, "RESULT_TOO_LONG");
      memcpy(fnval + k, nw, ln);
      k += ln;
      // Scanning resumes after the matched text and never looks at the replacement: aaa with aa
      // replaced by b gives ba.
      i += lo;
    } else {
      if (k + 1 > FNVALMAX) return fnerror(f, "RESULT_TOO_LONG");
      fnval[k++] = s[i++];
    }
  }
  fnval[k] = '\0';
  f->val = fnval;
  return 0;
}

static int fhexify(fncall *f) {
  const char *s = f->arg[0];
  size_t n = strlen(s);
  if (n > 5118) return fnset(f, "");
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < n; i++) {
    unsigned char c = (unsigned char)s[i];
    // The high half of the byte comes first, so the letter J, code 74, becomes 4A.
    fnval[2 * i] = hex[c >> 4];
    fnval[2 * i + 1] = hex[c & 15];
  }
  fnval[2 * n] = '\0';
  f->val = fnval;
  return 0;
}

static int hexdigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static int funhexify(fncall *f) {
  const char *s = f->arg[0];
  size_t n = strlen(s);
  // An odd number of digits gives an empty value, while a character that is not a hex digit is an
  // error.
  if (n > 20475 || (n & 1)) return fnset(f, "");
  for (size_t i = 0; i < n; i += 2) {
    int a = hexdigit((unsigned char)s[i]), b = hexdigit((unsigned char)s[i + 1]);
    if (a < 0 || b < 0) return fnerror(f, "ARG_OUT_OF_RANGE");
    // The reverse of \fhexify: 4A is 4 * 16 + 10 = 74, the letter J.
    fnval[i / 2] = (char)(a * 16 + b);
  }
  fnval[n / 2] = '\0';
  f->val = fnval;
  return 0;
}

// Base64 coder errors in the built form of the error text.
static int b64fail(fncall *f, int rc) {
  return fnerror(f, rc == -1 ? "ARG_TOO_LONG" : rc == -2 ? "ARG_OUT_OF_RANGE" : "INTERNAL_ERROR");
}

static int fb64(fncall *f) {
  const char *s = f->arg[0];
  if (f->argn < 1) return fnset(f, "");
  int n = (int)strlen(s);
  if (f->code == FN_B64ENCODE) {
    // A negative k is an error code for b64fail, otherwise it is the length written. The
    // terminator is added here, hence the limit of FNVALMAX.
    int k = b64encode(s, n, fnval, FNVALMAX);
    if (k < 0) return b64fail(f, k);
    fnval[k] = '\0';
    f->val = fnval;
    return 0;
  }
  if (n % 4) return fnerror(f, "ARG_INCOMPLETE");
  b64decode(nullptr, 0, nullptr, 0);
  int k = b64decode(s, n, fnval, FNVALMAX);
  // This second null call stands before the error test so that it is made after a failed decode
  // too.
  b64decode(nullptr, 0, nullptr, 0);
  if (k < 0) return b64fail(f, k);
  fnval[k] = '\0';
  f->val = fnval;
  return 0;
}

static int fchecksum(fncall *f) {
  const char *s = f->arg[0];
  unsigned long sum = 0;
  if (f->code == FN_CRC16) sum = (unsigned)chk3(s, (int)strlen(s)) & 0xffffu;
  else
    for (; *s; s++) sum += (unsigned char)*s;
  snprintf(fnval, sizeof fnval, "%lu", sum);
  f->val = fnval;
  return 0;
}

int fn_text(fncall *f) {
  const char *s = f->arg[0];
  switch (f->code) {
    case FN_LENGTH: return fnsetnum(f, (long long)strlen(s));
    case FN_LOWER:
    case FN_UPPER:
    case FN_CAPITALIZE: return fcase(f);
    case FN_REVERSE: return freverse(f);
    case FN_CODE:
      // An empty text has no first character, and its empty value keeps it apart from a code.
      if (!*s) return fnset(f, "");
      return fnsetnum(f, (unsigned char)*s);
    case FN_CHARACTER: return fcharacter(f);
    case FN_REPEAT: return frepeat(f);
    case FN_SUBSTRING:
    case FN_LEFT:
    case FN_RIGHT: return fsubstr(f);
    case FN_LPAD:
    case FN_RPAD: return fpad(f);
    case FN_TRIM:
    case FN_LTRIM: return ftrim(f);
    case FN_STRIPX:
    case FN_LOP: return fstripc(f);
    case FN_STRIPN: return fstripn(f);
    case FN_STRIPB: return fstripb(f);
    case FN_REPLACE: return freplace(f);
    case FN_HEXIFY: return fhexify(f);
    case FN_UNHEXIFY: return funhexify(f);
    case FN_B64ENCODE:
    case FN_B64DECODE: return fb64(f);
    case FN_CHECKSUM:
    case FN_CRC16: return fchecksum(f);
  }
  // Tells the caller that the code belongs to another group; f->val has not been set at this
  // point.
  return FN_NOTMINE;
}
