// Integer expressions: a small recursive-descent evaluator over 32-bit
// signed values with defined wrap-around.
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

int evalquiet = 0;

static const char *ep;      // input cursor
static int tok;             // 'N' number, 'E' end, else the operator
static int32_t tokval;      // value of a number token
static int everr;           // an error was seen
static char resbuf[32];

static int32_t wrap(int64_t v) { return (int32_t)(uint32_t)(uint64_t)v; }
static int32_t wadd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
static int32_t wsub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
static int32_t wmul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
static int32_t wneg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }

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
      uint32_t v = 0;
      for (const char *p = s; p < e; p++) {
        int d = digval((unsigned char)*p);
        if (d >= base) {
          emsg("invalid digit '%c' in number\n", (unsigned char)*p);
          everr = 1;
          break;
        }
        v = v * (uint32_t)base + (uint32_t)d;
      }
      tokval = (int32_t)v;
      tok = 'N';
      return;
    }
    emsg("Invalid character '%c' in input\n", c);
    everr = 1;
    ep++;
  }
}

static int32_t expr1(void);

static int32_t factorial(int32_t n) {
  uint32_t r = 1;
  for (int32_t i = 2; i <= n; i++) r *= (uint32_t)i;  // wraps; n large is bounded by 32-bit loop
  return (int32_t)r;
}

static int32_t primary(void) {
  int32_t v = 0;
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

static int32_t postfix(void) {
  int32_t v = primary();
  if (tok == '!') {
    gettok();
    // Values above 12 overflow 32 bits; the product keeps wrapping, and
    // beyond 34 every wrapped product is 0, so the loop can stop there.
    v = v > 34 ? 0 : factorial(v);
  }
  return v;
}

static int32_t prefix(void) {
  switch (tok) {
    case '-': gettok(); return wneg(postfix());
    case '+': gettok(); return postfix();
    case '~': gettok(); return ~postfix();
    case '!': gettok(); return postfix() == 0 ? 1 : 0;
    default: return postfix();
  }
}

static int32_t power(int32_t a, int32_t b) {
  if (b < 0) return 0;
  uint32_t base = a < 0 ? 0u - (uint32_t)a : (uint32_t)a;
  uint32_t r = 1;
  int32_t e = b;
  while (e > 0) {
    if (e & 1) r *= base;
    base *= base;
    e >>= 1;
  }
  int32_t res = (int32_t)r;
  if (a < 0 && (b & 1)) res = wneg(res);
  return res;
}

static int32_t expr3(void) {
  int32_t v = prefix();
  if (tok == '^') {
    gettok();
    int32_t r = expr3();  // right-associative
    v = power(v, r);
  }
  return v;
}

static int32_t divide(int32_t a, int32_t b, int rem) {
  if (b == 0) {
    if (!evalquiet) conprintf("?Divide by zero\n");
    return -1;
  }
  if (b == -1) return rem ? 0 : wneg(a);  // INT_MIN / -1 wraps
  return rem ? a % b : a / b;
}

static int32_t expr2(void) {
  int32_t v = expr3();
  for (;;) {
    int op = tok;
    if (op != '*' && op != '/' && op != '%' && op != '&') return v;
    gettok();
    int32_t r = expr3();
    switch (op) {
      case '*': v = wmul(v, r); break;
      case '/': v = divide(v, r, 0); break;
      case '%': v = divide(v, r, 1); break;
      case '&': v &= r; break;
    }
  }
}

static uint32_t gcd(int32_t a0, int32_t b0) {
  uint32_t a = a0 < 0 ? 0u - (uint32_t)a0 : (uint32_t)a0;
  uint32_t b = b0 < 0 ? 0u - (uint32_t)b0 : (uint32_t)b0;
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
      uint32_t t = a;
      a = b;
      b = t;
    }
    b -= a;
  } while (b != 0);
  return a << shift;
}

static int32_t expr1(void) {
  int32_t v = expr2();
  for (;;) {
    int op = tok;
    if (!strchr("+-|#<>@", op) || op == 0) return v;
    gettok();
    int32_t r = expr2();
    switch (op) {
      case '+': v = wadd(v, r); break;
      case '-': v = wsub(v, r); break;
      case '|': v |= r; break;
      case '#': v ^= r; break;
      case '<': v = (int32_t)((uint32_t)v << (r & 31)); break;
      case '>': v = v >> (r & 31); break;
      case '@': v = (int32_t)gcd(v, r); break;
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
  int32_t v = expr1();
  if (tok != 'E') {
    emsg("extra characters after expression\n");
    everr = 1;
  }
  snprintf(resbuf, sizeof resbuf, "%ld", (long)wrap(v));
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
