// The function evaluator: \fname(arguments) of the backslash expansion.
//
// fneval looks the name up in fnkeys (exact name or unique abbreviation),
// drops trailing empty arguments, evaluates the others (a {braced}
// argument keeps its inner blanks, any other is trimmed), checks that the
// functions that need an argument have one and hands the call to the
// families. A failing call gives an error text "<ERROR:...:\fname()>":
// shown as "?text" and inserted while SET FUNCTION DIAGNOSTICS is on,
// nothing otherwise; SET FUNCTION ERROR makes the command count as failed.
#include "cmdparse/cmdparse.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

char fnval[FNVALSIZ];
int fnpattern = 0;

// The families, asked in turn.
static const fnfamily fnfamilies[] = {
    fn_language, fn_text, fn_search, fn_number, fn_files, fn_dates, fn_channels,
};

// Functions that fail with MISSING_ARG when called without arguments.
static const int needarg[] = {
    FN_MAXIMUM,    FN_MINIMUM,   FN_MODULUS,    FN_EVALUATE,   FN_EXECUTE,    FN_DEFINITION,
    FN_CHARACTER,  FN_CODE,      FN_DATE,       FN_SIZE,       FN_PATHNAME,   FN_BASENAME,
    FN_COMMAND,    FN_RAWCOMMAND, FN_N2HEX,     FN_N2OCTAL,    FN_DIRNAME,    FN_ERRSTRING,
    FN_DIMENSION,  FN_DIALCONVERT, FN_DOY2DATE, FN_MJD2DATE,   FN_N2TIME,     FN_PERMISSIONS,
    FN_ARRAYLOOK,  FN_TABLELOOK, FN_ABSOLUTE,   FN_FPADD,      FN_FPSUBTRACT, FN_FPMULTIPLY,
    FN_FPDIVIDE,   FN_FPEXP,     FN_FPLOGN,     FN_FPLOG10,    FN_FPRAISE,    FN_FPSQRT,
    FN_FPABSOLUTE, FN_FPMODULUS, FN_FPINT,      FN_FPROUND,    FN_FPSINE,     FN_FPCOSINE,
    FN_FPTANGENT,  FN_AACONVERT,
};

static int needsarg(int code) {
  for (int c : needarg)
    if (c == code) return 1;
  return 0;
}

// Arguments that name an array (bit n for argument n). Written "\&a" or
// "\&a[...]" they are passed as written: expanding them would read an
// element instead, and the bounds of a range are evaluated by the function.
static int arrayargs(int code) {
  switch (code) {
    case FN_DIMENSION: return 1;
    case FN_SPLIT:
    case FN_FILES:
    case FN_RFILES:
    case FN_DIRECTORIES:
    case FN_RDIRECTORIES:
    case FN_ARRAYLOOK:
    case FN_TABLELOOK: return 2;
    case FN_AACONVERT: return 6;
  }
  return 0;
}

int fnerror(fncall *f, const char *what) {
  snprintf(fnval, sizeof fnval, "<ERROR:%s:\\f%s()>", what, f->name);
  f->val = fnval;
  return -1;
}

int fnset(fncall *f, const char *s) {
  if (s != fnval) ip_strncpy(fnval, s ? s : "", FNVALMAX + 1);
  f->val = fnval;
  return 0;
}

int fnsetnum(fncall *f, long long n) {
  snprintf(fnval, sizeof fnval, "%lld", n);
  f->val = fnval;
  return 0;
}

void fnevalnum(const char *arg, char *out) {
  ip_strncpy(out, evalq(arg ? arg : ""), 32);
}

int fncasesens(void) { return (inpcas && cmdlvl >= 0) ? inpcas[cmdlvl] != 0 : 0; }

int fnarrayarg(const char *arg, int lettersonly) {
  char r[16];
  ip_strncpy(r, arg ? arg : "", sizeof r);
  const char *p = r;
  if (*p == '\\') p++;
  if (*p != '&' || !p[1]) return -1;
  int c = (unsigned char)p[1];
  if (lettersonly && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return -1;
  if (p[2] && strcmp(p + 2, "[]") != 0) return -1;
  return arraytoslot(c);
}

int fnsetelem(int slot, int i, const char *value) {
  char ref[32];
  snprintf(ref, sizeof ref, "&%c[%d]", arrayletter(slot), i);
  return addmac(ref, value);
}

// The argument buffers of one call, freed however the call ends (an
// interrupt in \fexecute unwinds through here).
struct fnargs {
  char *buf[FNMAXARGS] = {};
  ~fnargs() {
    for (char *&b : buf) free(b);
  }
};

// The failure report of a call whose value so far is v.
static char *fnfailed(const char *name, const char *v) {
  if (!v) v = "";
  size_t n = strlen(v);
  if (!n) snprintf(fnval, sizeof fnval, "<ERROR:UNKNOWN:\\f%s()>", name);
  else if (v[0] != '<' && v[n - 1] != '>') snprintf(fnval, sizeof fnval, "<ERROR:BAD_ARG:\\f%s()>", name);
  else if (v != fnval) ip_strncpy(fnval, v, sizeof fnval);
  if (fnfailerr) fnsuccess = 0;
  if (!fnshowdiag) return const_cast<char *>("");
  conprintf("?%s\n", fnval);
  return fnval;
}

// A lookup failure: the text with the name, or without it for a name too
// long to fit (extra is the length of the rest of the text).
static char *lookupfailed(const char *what, const char *name, size_t extra) {
  if (strlen(name) + extra > FNVALMAX - 1) snprintf(fnval, sizeof fnval, "<ERROR:%s>", what);
  else snprintf(fnval, sizeof fnval, "<ERROR:%s:\\f%s()>", what, name);
  return fnfailed(name, fnval);
}

// Evaluates argument text a into buf (FNARGSIZ bytes): braces or blanks
// off, then expanded (not when it names an array and isarray is set).
// 0, or -1 when the expansion failed.
static int evalarg(const char *a, char *buf, int isarray) {
  size_t n = strlen(a);
  const char *from = a;
  if (n >= 2 && a[0] == '{' && a[n - 1] == '}') {
    from = a + 1;
    n -= 2;
  } else {
    while (*from == ' ' || *from == '\t') from++, n--;
    while (n > 0 && (from[n - 1] == ' ' || from[n - 1] == '\t')) n--;
  }
  if (isarray && n >= 2 && from[0] == '\\' && from[1] == '&') {
    if (n > FNARGSIZ - 1) n = FNARGSIZ - 1;
    memcpy(buf, from, n);
    buf[n] = '\0';
    return 0;
  }
  char *text = (char *)malloc(n + 1);
  if (!text) return -2;
  memcpy(text, from, n);
  text[n] = '\0';
  char *p = buf;
  int room = FNARGSIZ - 1;
  buf[0] = '\0';
  int rc = zzstring(text, &p, &room);
  free(text);
  return rc < 0 ? -1 : 0;
}

char *fneval(char *fn, char **argp, int argn, char *xp) {
  const char *name = fn ? fn : "";
  if (!*name) {
    snprintf(fnval, sizeof fnval, "<ERROR:FUNCTION_NAME_MISSING:\\f()>");
    return fnfailed(name, fnval);
  }
  int idx = -1;
  int code = kwlookup(fnkeys, name, nfnkeys, &idx);
  if (code == -1) return lookupfailed("NO_SUCH_FUNCTION", name, 32);
  if (code == -2) return lookupfailed("NAME_AMBIGUOUS", name, 26);
  if (code < 0) return lookupfailed("LOOKUP_FAILURE", name, 26);

  if (argn > FNMAXARGS) argn = FNMAXARGS;
  if (argn < 0 || !argp) argn = 0;
  while (argn > 0 && (!argp[argn - 1] || !*argp[argn - 1])) argn--;

  static char empty[] = "";
  fncall call;
  call.code = code;
  call.name = name;
  call.argn = argn;
  call.raw = xp ? xp : empty;
  call.val = empty;
  call.savrecursive = recursive;
  for (char *&a : call.arg) a = empty;

  if (code == FN_LITERAL) {  // the text as written, nothing expanded
    fnset(&call, call.raw);
    return call.val;
  }
  fnargs bufs;
  if (code == FN_CONTENTS) {  // its argument is taken as written
    for (int i = 0; i < argn; i++) call.arg[i] = argp[i] ? argp[i] : empty;
  } else {
    for (int i = 0; i < argn; i++) {
      bufs.buf[i] = (char *)malloc(FNARGSIZ);
      if (!bufs.buf[i]) {
        snprintf(fnval, sizeof fnval, "<ERROR:MALLOC_FAILURE:\\f%s()>", name);
        return fnfailed(name, fnval);
      }
      int r = evalarg(argp[i] ? argp[i] : "", bufs.buf[i], arrayargs(code) & (1 << i));
      if (r == -2) {
        snprintf(fnval, sizeof fnval, "<ERROR:MALLOC_FAILURE:\\f%s()>", name);
        return fnfailed(name, fnval);
      }
      if (r < 0) {
        snprintf(fnval, sizeof fnval, "<ERROR:ARG_EVAL_FAILURE:\\f%s()>", name);
        return fnfailed(name, fnval);
      }
      call.arg[i] = bufs.buf[i];
    }
    if (argn == 0 && needsarg(code)) {
      snprintf(fnval, sizeof fnval, "<ERROR:MISSING_ARG:\\f%s()>", name);
      return fnfailed(name, fnval);
    }
  }

  int rc = FN_NOTMINE;
  for (fnfamily fam : fnfamilies) {
    rc = fam(&call);
    if (rc != FN_NOTMINE) break;
  }
  if (rc == FN_NOTMINE) rc = fnerror(&call, "UNKNOWN_FUNCTION");
  if (rc < 0) return fnfailed(name, call.val);
  return call.val;
}
