// Backslash expansion: zzstring copies a text into a bounded output and
// replaces every escape of the command language by its value.
//
//   \%x  variables and macro arguments (expanded again)
//   \&a[i] array elements (expanded again)
//   \fname(args) functions, \v(name) built-in variables, \$(name)
//   environment, \m(name) macro definitions, \s(name[start:len]) and
//   \:(text[start:len]) substrings (inserted as they are)
//   \65 \d65 \o101 \x41 \{65} character codes; \c anything else gives c.
//
// On failure the caller's output pointer and room are left as they were.
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "sys/console.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

int fnshowdiag = 1;   // SET FUNCTION DIAGNOSTICS
int fnfailerr = 1;    // SET FUNCTION ERROR

static int zzdepth = 0;   // zzstring calls in progress
enum { ZZMAXDEPTH = 100, NAMEBUF = 4096, MAXFARGS = 6 };

// Reads a numeric character code at *pp (just after the backslash).
// Returns 0..255 and advances *pp, or -1 (nothing consumed).
static int bkcode(const char **pp) {
  const char *p = *pp;
  int brace = 0;
  if (*p == '{') {
    brace = 1;
    p++;
  }
  int base = 10, maxd = 3, exact = 0;
  int c = (unsigned char)*p;
  if (c == 'd' || c == 'D') p++;
  else if (c == 'o' || c == 'O') base = 8, p++;
  else if (c == 'x' || c == 'X') base = 16, maxd = 2, exact = 1, p++;
  else if (!isdigit(c)) return -1;
  int v = 0, n = 0;
  while (n < maxd) {
    int d = (unsigned char)*p, dv;
    if (base == 16) {
      if (!isxdigit(d)) break;
      dv = isdigit(d) ? d - '0' : tolower(d) - 'a' + 10;
    } else {
      if (d < '0' || d > (base == 8 ? '7' : '9')) break;
      dv = d - '0';
      if (n > 0 && v * base > 255) break;
    }
    v = v * base + dv;
    n++;
    p++;
  }
  if (n == 0 || (exact && n != maxd) || v > 255) return -1;
  if (brace && *p == '}') p++;
  *pp = p;
  return v;
}

// Output cursor with its own room; committed only on success.
struct zout {
  char *p;
  int room;
  bool put(int c, int cost = 1) {
    if (room - cost < 0) return false;
    *p++ = (char)c;
    room -= cost;
    return true;
  }
  bool puts(const char *s) {
    for (; s && *s; s++)
      if (!put((unsigned char)*s)) return false;
    return true;
  }
};

// Recursive expansion of a value into the same output.
static bool nested(const char *v, zout &o) {
  if (!v || !*v) return true;
  char *p = o.p;
  int r = o.room;
  if (zzstring(v, &p, &r) < 0) return false;
  o.p = p;
  o.room = r;
  return true;
}

// The value of \%x (x the character after the percent sign).
static const char *varvalue(int x) {
  if (x >= '0' && x <= '9') {
    if (maclvl >= 0) return macargs[maclvl][x - '0'];
    return gvars[x];
  }
  if (x == '*') return maclvl >= 0 ? macargtext[maclvl] : gvars['*'];
  if (x >= '!' && x <= '~') {
    if (isupper(x)) x = tolower(x);
    return gvars[x];
  }
  return nullptr;
}

// One bound of a substring range: 1 given (*v), 0 absent.
static int rangebound(const char *t, size_t len, int *v) {
  char raw[256];
  if (len > 255) len = 255;
  memcpy(raw, t, len);
  raw[len] = '\0';
  char out[256];
  char *p = out;
  int room = 255;
  if (zzstring(raw, &p, &room) < 0) return 0;
  char *q = out;
  while (*q == ' ' || *q == '\t') q++;
  if (!*q) return 0;
  char *e = evalq(q);
  if (e && *e) q = e;
  if (!ip_chknum(q)) return 0;
  *v = ip_intval(q);
  return 1;
}

// Applies a [start:len] range to value; returns the piece to insert (in
// buf) or NULL for nothing.
static const char *subrange(const char *value, const char *range, char *buf, size_t bufsize) {
  int start = 0, len = 0;
  const char *colon = strchr(range, ':');
  size_t rl = strlen(range);
  int havestart = rangebound(range, colon ? (size_t)(colon - range) : rl, &start);
  int havelen = 0;
  if (colon && havestart) havelen = rangebound(colon + 1, strlen(colon + 1), &len);
  if (!havestart || start <= 0) start = 1;
  if (havelen && len == 0) return nullptr;
  if (!value || !*value) return nullptr;
  int vl = (int)strlen(value);
  if (start > vl + 1) return nullptr;
  const char *from = value + start - 1;
  size_t n = strlen(from);
  if (havelen && len >= 0 && (size_t)len < n) n = (size_t)len;
  if (n >= bufsize) n = bufsize - 1;
  memcpy(buf, from, n);
  buf[n] = '\0';
  return buf;
}

// \v \$ \m \s \: with the parenthesised name already taken.
static bool namedvalue(int kind, char *name, zout &o) {
  char ex[NAMEBUF];
  char *p = ex;
  int room = NAMEBUF - 1;
  if (zzstring(name, &p, &room) < 0) ip_strncpy(ex, name, sizeof ex);
  const char *val = nullptr;
  static char piece[LINBUFSIZ];
  switch (kind) {
    case 'v': val = nvlook(ex); break;
    case '$': val = getenv(ex); break;
    case 'm': {
      if (!macrolist) break;
      int x = mlook(macrolist, ex, macrocount);
      if (x >= 0) val = macrolist[x].def;
      break;
    }
    case 's':
    case ':': {
      char *range = nullptr;
      size_t n = strlen(ex);
      if (n >= 2 && ex[n - 1] == ']') {
        ex[n - 1] = '\0';
        for (char *q = ex + n - 2; q > ex; q--) {
          if (*q == '[') {
            *q = '\0';
            range = q + 1;
            size_t rl = strlen(range);
            if (rl && range[rl - 1] == ']') range[rl - 1] = '\0';
          }
        }
        if (!range) ex[n - 1] = ']';
      }
      const char *base = ex;
      if (kind == 's') {
        base = nullptr;
        if (macrolist) {
          int x = mlook(macrolist, ex, macrocount);
          if (x >= 0) base = macrolist[x].def;
        }
      }
      val = range ? subrange(base, range, piece, sizeof piece) : base;
      break;
    }
  }
  return o.puts(val);
}

// The function-call escape; s points after "\f". Returns false on failure,
// with *sp moved past the call.
static bool funcall(const char **sp, const char *whole, zout &o) {
  const char *s = *sp;
  char fname[NAMEBUF];
  int fl = 0;
  while (*s && *s != '(') {
    if (fl < NAMEBUF - 1) fname[fl++] = *s;
    s++;
  }
  fname[fl] = '\0';
  if (*s != '(') return false;
  s++;
  size_t wl = strlen(whole) + 2;
  char *argbuf = (char *)malloc(wl);
  char *rawbuf = (char *)malloc(wl);
  if (!argbuf || !rawbuf) {
    free(argbuf);
    free(rawbuf);
    return false;
  }
  char *argp[MAXFARGS + 1] = {};
  int argn = 1;
  char *ap = argbuf, *rp = rawbuf;
  argp[0] = ap;
  int braces = 0, parens = 1;
  bool closed = false;
  for (; *s; s++) {
    int c = (unsigned char)*s;
    if (c == '{') braces++;
    else if (c == '}') braces--;
    else if (braces <= 0) {
      if (c == '(') parens++;
      else if (c == ')' && --parens == 0) {
        s++;
        closed = true;
        break;
      }
      if (c == ',' && parens == 1 && argn < MAXFARGS) {
        *ap++ = '\0';
        *rp++ = (char)c;
        argp[argn++] = ap;
        continue;
      }
    }
    *ap++ = (char)c;
    *rp++ = (char)c;
  }
  *ap = '\0';
  *rp = '\0';
  *sp = s;
  bool ok = closed;
  if (ok) {
    char *v = fneval(fname, argp, argn, rawbuf);
    ok = o.puts(v);
  }
  free(argbuf);
  free(rawbuf);
  return ok;
}

static int zzbody(const char *s, zout &o) {
  const char *whole = s;
  while (*s) {
    int c = (unsigned char)*s;
    if (c != '\\') {
      if (!o.put(c)) return -1;
      s++;
      continue;
    }
    int x = (unsigned char)s[1];
    if (!x) {  // a backslash at the very end stays
      if (!o.put('\\')) return -1;
      break;
    }
    int lx = isupper(x) ? tolower(x) : x;
    if (x == '%') {
      s += 2;
      if (!*s) break;
      const char *v = varvalue((unsigned char)*s);
      s++;
      if (!nested(v, o)) return -1;
      continue;
    }
    if (x == '&') {
      int letter = 0, sub = 0;
      if (arraynam(s, &letter, &sub) < 0) return -1;
      const char *q = strchr(s, '[');
      int depth = 0;
      for (; *q; q++) {
        if (*q == '[') depth++;
        else if (*q == ']' && --depth == 0) {
          q++;
          break;
        }
      }
      s = q;
      int d = chkarray(letter, sub);
      int slot = arraytoslot(letter);
      if (d > 0 && slot >= 0 && a_ptr[slot] && sub <= d) {
        if (!nested(a_ptr[slot][sub], o)) return -1;
      }
      continue;
    }
    if (lx == 'f') {
      s += 2;
      if (!funcall(&s, whole, o)) return -1;
      continue;
    }
    if ((lx == 'v' || lx == '$' || lx == 'm' || lx == 's' || lx == ':')) {
      if (s[2] != '(') {
        if (!o.put('\\')) return -1;
        s++;
        continue;
      }
      s += 3;
      char name[NAMEBUF];
      int nl = 0, depth = 1;
      while (*s) {
        if (*s == '(') depth++;
        else if (*s == ')' && --depth == 0) break;
        if (nl >= NAMEBUF - 1) {  // too long: skip to the next ")"
          while (*s && *s != ')') s++;
          break;
        }
        name[nl++] = *s++;
      }
      if (*s == ')') s++;
      name[nl] = '\0';
      if (!namedvalue(lx, name, o)) return -1;
      continue;
    }
    const char *p = s + 1;
    int code = bkcode(&p);
    if (code >= 0) {
      if (!o.put(code)) return -1;
      s = p;
      continue;
    }
    if (!o.put(lx, 2)) return -1;
    s += 2;
  }
  return 0;
}

int zzstring(const char *s, char **dst, int *room) {
  if (!s || !dst || !*dst || !room) return -1;
  if (zzdepth >= ZZMAXDEPTH) {
    conprintf("?definition is circular or too deep\n");
    return -1;
  }
  if (zzdepth == 0) fnpattern = 0;  // set again by \fpattern() in this text
  // The depth goes back down however the expansion ends: a function can
  // wait (\fcommand) or run commands (\fexecute), and an interrupt then
  // unwinds through here.
  struct depth {
    depth() { zzdepth++; }
    ~depth() { zzdepth--; }
  } level;
  zout o{*dst, *room};
  int rc = 0;
  if (*s) rc = zzbody(s, o);
  if (rc < 0) return -1;
  *o.p = '\0';
  if (*s) {
    *dst = o.p;
    *room = o.room;
  }
  return 0;
}
