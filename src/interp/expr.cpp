// Integer expressions: a small recursive-descent evaluator over 64-bit
// signed values with defined wrap-around (the arithmetic is done unsigned).
//
// Levels, loosest first: + - | # < > @ ; * / % & ; ^ (right-assoc) ;
// one prefix - + ~ ! ; one postfix ! (factorial) ; numbers and ( ).
// Numbers are runs of hex digits with an optional base letter after them
// (h/x hex, o/q octal, t binary). Errors never stop the scan; they make
// evalexpr() return "".
#include "interp/interp.h"
#include "sys/console.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>


static const char *ep;      // input cursor
static int tok;             // 'N' number, 'E' end, else the operator
static int64_t tokval;      // value of a number token
static int everr;           // an error was seen
static char resbuf[32];

static int64_t wadd(int64_t a, int64_t b) { return (int64_t)((uint64_t)a + (uint64_t)b); }
static int64_t wsub(int64_t a, int64_t b) { return (int64_t)((uint64_t)a - (uint64_t)b); }
static int64_t wmul(int64_t a, int64_t b) { return (int64_t)((uint64_t)a * (uint64_t)b); }
static int64_t wneg(int64_t a) { return (int64_t)(0u - (uint64_t)a); }

// Messages of the scanner and parser: at the prompt level only.
static void emsg(const char *fmt, int c = 0) {
  if (evalquiet || cmdlvl != 0) return;
  conprintf(fmt, c);
}

static int digval(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static void gettok(void) {
  for (;;) {
    while (*ep == ' ' || *ep == '\t' || *ep == '\r') ep++;
    int c = (unsigned char)*ep;
    if (c == '\0' || c == '\n') {
      tok = 'E';
      return;
    }
    if (strchr("!#$%&()*+-/<>@^|~", c)) {
      ep++;
      tok = c;
      return;
    }
    if (isxdigit(c)) {
      // The whole run of hex digits, then an optional base letter.
      const char *s = ep;
      while (isxdigit((unsigned char)*ep)) ep++;
      const char *e = ep;
      int base = 10;
      int b = tolower((unsigned char)*ep);
      if (isalpha((unsigned char)*ep)) {
        if (b == 'h' || b == 'x') base = 16, ep++;
        else if (b == 'o' || b == 'q') base = 8, ep++;
        else if (b == 't') base = 2, ep++;
      }
      uint64_t v = 0;
      for (const char *p = s; p < e; p++) {
        int d = digval((unsigned char)*p);
        if (d >= base) {
          emsg("invalid digit '%c' in number\n", (unsigned char)*p);
          everr = 1;
          break;
        }
        v = v * (uint64_t)base + (uint64_t)d;
      }
      tokval = (int64_t)v;
      tok = 'N';
      return;
    }
    emsg("Invalid character '%c' in input\n", c);
    everr = 1;
    ep++;
  }
}

static int64_t expr1(void);

static int64_t factorial(int64_t n) {
  uint64_t r = 1;
  for (int64_t i = 2; i <= n; i++) r *= (uint64_t)i;  // wraps
  return (int64_t)r;
}

static int64_t primary(void) {
  int64_t v = 0;
  if (tok == 'N') {
    v = tokval;
    gettok();
  } else if (tok == '(') {
    gettok();
    v = expr1();
    if (tok != ')') {
      emsg("missing right parenthesis\n");
      everr = 1;
    }
    gettok();
  } else {
    emsg("operator unexpected\n");
    everr = 1;
    gettok();
  }
  return v;
}

static int64_t postfix(void) {
  int64_t v = primary();
  if (tok == '!') {
    gettok();
    // Values above 20 overflow 64 bits; the product keeps wrapping, and
    // from 66 on it holds 2 to the 64th, so every wrapped product is 0.
    v = v > 65 ? 0 : factorial(v);
  }
  return v;
}

static int64_t prefix(void) {
  switch (tok) {
    case '-': gettok(); return wneg(postfix());
    case '+': gettok(); return postfix();
    case '~': gettok(); return ~postfix();
    case '!': gettok(); return postfix() == 0 ? 1 : 0;
    default: return postfix();
  }
}

static int64_t power(int64_t a, int64_t b) {
  if (b < 0) return 0;
  uint64_t base = a < 0 ? 0u - (uint64_t)a : (uint64_t)a;
  uint64_t r = 1;
  int64_t e = b;
  while (e > 0) {
    if (e & 1) r *= base;
    base *= base;
    e >>= 1;
  }
  int64_t res = (int64_t)r;
  if (a < 0 && (b & 1)) res = wneg(res);
  return res;
}

static int64_t expr3(void) {
  int64_t v = prefix();
  if (tok == '^') {
    gettok();
    int64_t r = expr3();  // right-associative
    v = power(v, r);
  }
  return v;
}

static int64_t divide(int64_t a, int64_t b, int rem) {
  if (b == 0) {
    if (!evalquiet) conprintf("?Divide by zero\n");
    return -1;
  }
  if (b == -1) return rem ? 0 : wneg(a);  // the most negative value / -1 wraps
  return rem ? a % b : a / b;
}

static int64_t expr2(void) {
  int64_t v = expr3();
  for (;;) {
    int op = tok;
    if (op != '*' && op != '/' && op != '%' && op != '&') return v;
    gettok();
    int64_t r = expr3();
    switch (op) {
      case '*': v = wmul(v, r); break;
      case '/': v = divide(v, r, 0); break;
      case '%': v = divide(v, r, 1); break;
      case '&': v &= r; break;
    }
  }
}

static uint64_t gcd(int64_t a0, int64_t b0) {
  uint64_t a = a0 < 0 ? 0u - (uint64_t)a0 : (uint64_t)a0;
  uint64_t b = b0 < 0 ? 0u - (uint64_t)b0 : (uint64_t)b0;
  if (a == 0 || b == 0) return a + b;
  int shift = 0;
  while (((a | b) & 1) == 0) {
    a >>= 1;
    b >>= 1;
    shift++;
  }
  while ((a & 1) == 0) a >>= 1;
  do {
    while ((b & 1) == 0) b >>= 1;
    if (a > b) {
      uint64_t t = a;
      a = b;
      b = t;
    }
    b -= a;
  } while (b != 0);
  return a << shift;
}

static int64_t expr1(void) {
  int64_t v = expr2();
  for (;;) {
    int op = tok;
    if (!strchr("+-|#<>@", op) || op == 0) return v;
    gettok();
    int64_t r = expr2();
    switch (op) {
      case '+': v = wadd(v, r); break;
      case '-': v = wsub(v, r); break;
      case '|': v |= r; break;
      case '#': v ^= r; break;
      case '<': v = (int64_t)((uint64_t)v << (r & 63)); break;
      case '>': v = v >> (r & 63); break;
      case '@': v = (int64_t)gcd(v, r); break;
    }
  }
}

char *evalexpr(const char *expr) {
  if (!expr) {
    resbuf[0] = '\0';
    return resbuf;
  }
  ep = expr;
  everr = 0;
  gettok();
  int64_t v = expr1();
  if (tok != 'E') {
    emsg("extra characters after expression\n");
    everr = 1;
  }
  snprintf(resbuf, sizeof resbuf, "%lld", (long long)v);
  if (everr) resbuf[0] = '\0';
  return resbuf;
}

char *evalq(const char *expr) {
  int save = evalquiet;
  evalquiet = 1;
  char *r = evalexpr(expr);
  evalquiet = save;
  return r;
}
