// The number functions: integers in the 64-bit arithmetic of the
// expression evaluator (\fmaximum, \fminimim, \fmodulus, \fabsolute,
// \frandom), number bases and address forms (\fn2hex, \fn2octal, \fhex2n,
// \foct2n, \fradix, \fhex2ip, \fip2hex) and floating point (\ffpadd ...
// \fftangent), computed in extended precision and shown with the digits
// that `precision` allows.
#include "charset/bytes.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns the text arguments of one call into numbers, computes, and hands the result back as text
// in f->val. fn_number picks the handler by function code; the integer handlers work in 64 bits,
// while ffloat reads its operands, computes in long double and leaves the printing to fpformat.
// initfloat has to run before the first floating-point call: precision starts at 0, and fpformat
// turns digits past the first `precision` into 0. Handlers read f->arg[0] before looking at argn,
// so an absent argument must still be readable as empty text.
int precision = 0;
// Nonzero when printf rounds the last digit it shows; when it is 0, fpformat adds the half unit
// itself.
int floatrounds = 0;

// How many decimals of a repeating fraction the C library prints right.
static int repeats(double v, char digit) {
  char buf[300];
  snprintf(buf, sizeof buf, "%0.250f", v);
  // Index 2 is the first decimal, after one digit and the point. The digit before the point is
  // counted too: 3.3334 stops at index 5 and gives 4.
  int i = 2;
  while (i < 250 && buf[i] == digit) i++;
  return i - 1;
}

void initfloat(void) {
  int a = repeats(10.0 / 3.0, '3'), b = repeats(4.0 / 9.0, '4');
  // The smaller of two probes is taken, so one fraction that happens to print well cannot raise
  // the limit.
  precision = a < b ? a : b;
  char buf[32];
  snprintf(buf, sizeof buf, "%0.6f", 7.0 / 9.0);
  // 7/9 to six decimals is 0.777778 when rounded and 0.777777 when cut; index 7 is that last
  // digit.
  floatrounds = buf[7] == '8';
}

// \fmaximum, \fminimim, \fmodulus.
static int fminmax(fncall *f) {
  char a[32], b[32];
  fnevalnum(f->arg[0], a);
  // With one argument the evaluated text is returned as it is, before the integer test and for
  // \fmodulus too.
  if (f->argn < 2) return fnset(f, a);
  fnevalnum(f->arg[1], b);
  if (!ip_chknum(a) || !ip_chknum(b)) return fnerror(f, "ARG_NOT_NUMERIC");
  int64_t x = strtoll(a, nullptr, 10), y = strtoll(b, nullptr, 10);
  switch (f->code) {
    case FN_MAXIMUM: return fnsetnum(f, x > y ? x : y);
    case FN_MINIMUM: return fnsetnum(f, x < y ? x : y);
  }
  if (y == 0) return fnerror(f, "DIVIDE_BY_ZERO");
  // The remainder takes the sign of x, as in C: -7 and 3 give -1.
  return fnsetnum(f, y == -1 ? 0 : x % y);  // the most negative value % -1 is 0
}

static int fabsolute(fncall *f) {
  const char *s = f->arg[0];
  // The sign is removed as text and nothing is converted, so the length is not bound to 64 bits
  // and leading zeros stay: -007 gives 007.
  if (*s == '-' || *s == '+') s++;
  if (!alldigits(s)) return fnerror(f, "ARG_NOT_NUMERIC");
  return fnset(f, s);
}

static int frandom(fncall *f) {
  // Drawn before the argument is checked, so the generator advances even when the call fails.
  long r = random();
  if (f->argn < 1 || !*f->arg[0]) return fnset(f, "0");
  if (!ip_chknum(f->arg[0])) return fnerror(f, "ARG_NOT_NUMERIC");
  int64_t n = strtoll(f->arg[0], nullptr, 10);
  if (n >= 1) return fnsetnum(f, r % n);
  // A negative n gives 0 down to n + 1: r = 37 with n = -10 gives -7. Negating n as unsigned keeps
  // the most negative value from overflowing.
  if (n < 0) return fnsetnum(f, -(long long)((uint64_t)r % (0u - (uint64_t)n)));
  return fnset(f, "0");
}

// \fn2hex, \fn2octal: digits of a value that fits 64 unsigned bits.
static int fn2base(fncall *f) {
  const char *s = f->arg[0];
  if (!alldigits(s)) return fnerror(f, "ARG_NOT_NUMERIC");
  // strtoull sets errno on overflow but never clears it, so an old error would be taken for this
  // one.
  errno = 0;
  unsigned long long v = strtoull(s, nullptr, 10);
  if (errno) return fnerror(f, "ARG_OUT_OF_RANGE");
  if (f->code == FN_N2OCTAL) {
    snprintf(fnval, sizeof fnval, "%llo", v);
  } else {
    snprintf(fnval + 1, sizeof fnval - 1, "%llx", v);
    fnval[0] = '0';
    // Hex output has an even number of digits. The 0 put in front stays for an odd count (4095
    // gives 0fff) and is shifted out for an even one (255 gives ff); the move includes the final
    // null.
    if (!(strlen(fnval + 1) & 1)) memmove(fnval, fnval + 1, strlen(fnval + 1) + 1);
  }
  f->val = fnval;
  return 0;
}

static int fradixes(fncall *f) {
  int from, to;
  const char *s = f->arg[0];
  if (f->code == FN_RADIX) {
    if (f->argn < 3) return fnerror(f, "MISSING_ARG");
    if (!alldigits(f->arg[1]) || !alldigits(f->arg[2])) return fnerror(f, "ARG_NOT_NUMERIC");
    from = atoi(f->arg[1]);
    to = atoi(f->arg[2]);
    if (strlen(f->arg[1]) > 2 || strlen(f->arg[2]) > 2) return fnerror(f, "ARG_OUT_OF_RANGE");
  } else {
    if (f->argn < 1) return fnset(f, "0");
    from = f->code == FN_HEX2N ? 16 : 8;
    to = 10;
  }
  const char *r = radixconv(s, from, to);
  // A null from radixconv is the only sign of failure here, and it is reported as a range error
  // whatever the cause.
  if (!r) return fnerror(f, "ARG_OUT_OF_RANGE");
  return fnset(f, r);
}

static int fhex2ip(fncall *f) {
  const char *s = f->arg[0];
  if (f->argn < 1) return fnset(f, "0");
  if (strlen(s) != 8) return fnerror(f, "ARG_OUT_OF_RANGE");
  int b[4];
  for (int i = 0; i < 4; i++) {
    // Two characters make one byte, so the pair c0 becomes 192. Both are tested first because
    // strtol would stop quietly at a bad one.
    char two[3] = {s[2 * i], s[2 * i + 1], 0};
    if (!isxdigit((unsigned char)two[0]) || !isxdigit((unsigned char)two[1]))
      return fnerror(f, "ARG_OUT_OF_RANGE");
    b[i] = (int)strtol(two, nullptr, 16);
  }
  snprintf(fnval, sizeof fnval, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  f->val = fnval;
  return 0;
}

static int fip2hex(fncall *f) {
  if (f->argn < 1) return fnset(f, "00000000");
  const char *s = f->arg[0];
  long b[4];
  for (int i = 0; i < 4; i++) {
    long v = 0;
    while (*s >= '0' && *s <= '9') {
      // Further digits are read but no longer added once v reaches 100000000, which keeps v below
      // 1000000000 and inside a 32-bit long.
      if (v < 100000000L) v = v * 10 + (*s - '0');
      s++;
    }
    b[i] = v;
    if (i < 3) {
      if (*s != '.') return fnerror(f, "ARG_OUT_OF_RANGE");
      s++;
    }
  }
  snprintf(fnval, sizeof fnval, "%02lx%02lx%02lx%02lx", b[0], b[1], b[2], b[3]);
  f->val = fnval;
  return 0;
}

// ---- Floating point ----

// Formats a result: d decimals when d > 0; with d 0 the digits that
// `precision` shows, trailing zeros off but one decimal kept (a whole
// number for \ffpround); with d < 0 a whole number, cut.
static int fpformat(fncall *f, long double r, int d) {
  int isround = f->code == FN_FPROUND;
  if (!std::isfinite(r)) return fnerror(f, "FLOATING-POINT-OP");
  if (d > FNVALMAX) return fnerror(f, "RESULT_TOO_LONG");
  // Adding half a unit makes a later cut round: 2.346 with d = 2 becomes 2.351 and is cut to 2.35.
  if (!floatrounds && (d > 0 || (d == 0 && isround))) r += 0.5L / powl(10.0L, d);
  int n = d > 0 ? d : precision;
  if (d == 0 && isround) n = 0;
  // Measured first, because a large long double can print thousands of digits and would be cut
  // silently in fnval.
  int len = snprintf(nullptr, 0, "%0.*Lf", n, r);
  if (len < 0 || len > FNVALMAX) return fnerror(f, "RESULT_TOO_LONG");
  snprintf(fnval, sizeof fnval, "%0.*Lf", n, r);
  std::string t(fnval);
  // Digits past the first `precision` become 0.
  size_t i = (t[0] == '-') ? 1 : 0;
  int sig = 0;
  for (; i < t.size(); i++) {
    if (t[i] == '.') continue;
    // A leading 0 counts as a digit as well. With precision 16, 1/3 keeps the 0 and fifteen 3s.
    if (sig >= precision) t[i] = '0';
    else sig++;
  }
  size_t dot = t.find('.');
  if (d < 0 || (d == 0 && isround)) {
    if (dot != std::string::npos) t.resize(dot);
  } else if (d == 0 && dot != std::string::npos) {
    size_t e = t.size();
    while (e > dot + 2 && t[e - 1] == '0') e--;
    t.resize(e);
  }
  return fnset(f, t.c_str());
}

// A floating-point operand: "" is 0; otherwise it must be a decimal number.
static int fpoperand(const char *s, long double *v) {
  if (!*s) {
    *v = 0;
    return 1;
  }
  // chkfloat leaves the number in the global floatval, which must be copied before the next
  // operand is checked.
  if (!chkfloat(s, 0)) return 0;
  *v = floatval;
  return 1;
}

static int isoneop(int code) {
  // The answer also fixes where the decimals argument stands: arg[1] after one operand, arg[2]
  // after two.
  switch (code) {
    case FN_FPEXP: case FN_FPLOGN: case FN_FPLOG10: case FN_FPSQRT: case FN_FPABSOLUTE:
    case FN_FPROUND: case FN_FPSINE: case FN_FPCOSINE: case FN_FPTANGENT: case FN_FPINT:
      return 1;
  }
  return 0;
}

// x to the power y, as the table says: whole powers by multiplication.
static int fpraise(long double x, long double y, long double *r) {
  // Past this test and the next, a fractional y meets only x above 0, which the logarithm at the
  // end needs.
  if ((x == 0 && y <= 0) || (x < 0 && y != floorl(y))) return -1;
  if (x == 0) {
    *r = 0;
    return 0;
  }
  if (y == floorl(y)) {
    // A negative power multiplies the reciprocal: 2 to the -3 is 0.5 three times, 0.125.
    long double m = y < 0 ? 1 / x : x, p = 1;
    long double k = fabsl(y);
    if (k > 100000) {  // a long loop buys nothing: the library's power
      *r = powl(m, k);
      return 0;
    }
    for (long i = 0; i < (long)k; i++) p *= m;
    *r = p;
    return 0;
  }
  *r = expl(y * logl(x));
  return 0;
}

static int ffloat(fncall *f) {
  const char *a1 = *f->arg[0] ? f->arg[0] : "0";
  if (!chkfloat(a1, 0)) return fnerror(f, "ARG_NOT_FLOAT");
  if (f->code == FN_FPINT) {
    fnset(f, a1);  // the integer part as written
    char *dot = strchr(fnval, '.');
    if (dot) *dot = '\0';
    // The cut can leave nothing or a bare sign: .5 and -.5 both end as 0, while -3.9 gives -3.
    if (!fnval[0] || ((fnval[0] == '-' || fnval[0] == '+') && !fnval[1])) fnset(f, "0");
    return 0;
  }
  int ops = isoneop(f->code) ? 1 : 2;
  long double x = 0, y = 0;
  if (!fpoperand(f->arg[0], &x)) return fnerror(f, "ARG_NOT_FLOAT");
  if (ops == 2 && !fpoperand(f->arg[1], &y)) return fnerror(f, "ARG_NOT_FLOAT");
  int d = 0;
  if (f->argn > ops) {
    char v[32];
    fnevalnum(*f->arg[ops] ? f->arg[ops] : "0", v);
    if (!ip_chknum(v)) return fnerror(f, "ARG_NOT_NUMERIC");
    d = ip_intval(v);
  }
  // Cleared so that the test after the switch sees only errors of the math calls below.
  errno = 0;
  long double r = 0;
  switch (f->code) {
    case FN_FPADD: r = x + y; break;
    case FN_FPSUBTRACT: r = x - y; break;
    case FN_FPMULTIPLY: r = x * y; break;
    case FN_FPDIVIDE:
      if (y == 0) return fnerror(f, "DIVIDE_BY_ZERO");
      r = x / y;
      break;
    case FN_FPMODULUS:
      if (y == 0) return fnerror(f, "DIVIDE_BY_ZERO");
      r = fmodl(x, y);
      break;
    case FN_FPMAXIMUM: r = x > y ? x : y; break;
    case FN_FPMINIMUM: r = x < y ? x : y; break;
    case FN_FPRAISE:
      if (fpraise(x, y, &r) < 0) return fnerror(f, "ARG_OUT_OF_RANGE");
      break;
    case FN_FPEXP: r = expl(x); break;
    case FN_FPLOGN:
    case FN_FPLOG10:
      // Zero passes; its logarithm is minus infinity, which the errno test or fpformat reports as
      // FLOATING-POINT-OP.
      if (x < 0) return fnerror(f, "ARG_OUT_OF_RANGE");
      r = f->code == FN_FPLOGN ? logl(x) : log10l(x);
      break;
    case FN_FPSQRT:
      if (x < 0) return fnerror(f, "ARG_OUT_OF_RANGE");
      r = sqrtl(x);
      break;
    case FN_FPABSOLUTE: r = fabsl(x); break;
    case FN_FPROUND: r = x; break;
    case FN_FPSINE: r = sinl(x); break;
    case FN_FPCOSINE: r = cosl(x); break;
    case FN_FPTANGENT: r = tanl(x); break;
  }
  if (errno) return fnerror(f, "FLOATING-POINT-OP");
  return fpformat(f, r, d);
}

int fn_number(fncall *f) {
  // A new code needs a case here and in its handler: fminmax, for one, treats whatever is not
  // maximum or minimum as modulus.
  switch (f->code) {
    case FN_MAXIMUM:
    case FN_MINIMUM:
    case FN_MODULUS: return fminmax(f);
    case FN_ABSOLUTE: return fabsolute(f);
    case FN_RANDOM: return frandom(f);
    case FN_N2HEX:
    case FN_N2OCTAL: return fn2base(f);
    case FN_HEX2N:
    case FN_OCT2N:
    case FN_RADIX: return fradixes(f);
    case FN_HEX2IP: return fhex2ip(f);
    case FN_IP2HEX: return fip2hex(f);
    case FN_FPADD: case FN_FPSUBTRACT: case FN_FPMULTIPLY: case FN_FPDIVIDE:
    case FN_FPMODULUS: case FN_FPMAXIMUM: case FN_FPMINIMUM: case FN_FPRAISE:
    case FN_FPEXP: case FN_FPLOGN: case FN_FPLOG10: case FN_FPSQRT: case FN_FPABSOLUTE:
    case FN_FPROUND: case FN_FPSINE: case FN_FPCOSINE: case FN_FPTANGENT: case FN_FPINT:
      return ffloat(f);
  }
  return FN_NOTMINE;
}
