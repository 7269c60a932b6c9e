// The searching functions (\findex, \frindex, \fsearch, \frsearch,
// \fbreak, \fspan, \fverify), the word scanner of \fword and \fsplit, and
// the array functions (\fdimension, \farraylook, \ftablelook, \faaconvert).
// Letters compare as the current level's SET INPUT CASE says.
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Looks for characters, text, patterns or words in an argument and answers with a position, a
// piece of the text or a count, or moves such results into arrays. fn_search chooses the handler
// by function code, and the handlers share startarg for optional numbers and wordscan for
// splitting. Text positions count from 1, with 0 for not found; the array lookups answer with an
// element index, or -1. Arrays are reached through the shared tables a_ptr and a_dim by slot, run
// from element 0 to a_dim, and own their strings on the heap.
static int upc(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

static int inset(int c, const char *set, int cs) {
  for (; *set; set++) {
    // Read as unsigned to match callers, which pass c as an unsigned char; otherwise bytes above
    // 127 would never be equal.
    int d = (unsigned char)*set;
    if (cs ? c == d : upc(c) == upc(d)) return 1;
  }
  return 0;
}

// The start argument i: 1 given (*n), 0 absent or empty, -1 no integer.
static int startarg(const fncall *f, int i, long *n) {
  // *n is written only when 1 is returned, so callers set their default beforehand.
  if (i >= f->argn || !*f->arg[i]) return 0;
  char v[32];
  fnevalnum(f->arg[i], v);
  if (!ip_chknum(v)) return -1;
  *n = atol(v);
  return 1;
}

// \findex, \frindex: a literal text.
static int findex(fncall *f) {
  const char *p = f->arg[0], *s = f->arg[1];
  long start = 1;
  int r = startarg(f, 2, &start);
  if (r < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (f->argn < 2 || !*s || !*p) return fnset(f, "0");
  int cs = fncasesens();
  if (f->code == FN_INDEX) {
    if (start < 1) start = 1;
    // Besides answering early, this bound keeps start small enough for the cast to int below.
    if (start > (long)strlen(s)) return fnset(f, "0");
    return fnsetnum(f, strsearch(p, s, (int)(start - 1), 0, cs));
  }
  // A start of 1 and no start both skip nothing; a start of 3 passes 2.
  long skip = r && start > 1 ? start - 1 : 0;
  if (skip > (long)strlen(s)) return fnset(f, "0");
  return fnsetnum(f, strsearch(p, s, (int)skip, 1, cs));
}

// \fsearch, \frsearch: a wildcard pattern, matched where it begins.
static int fsearch(fncall *f) {
  const char *s = f->arg[1];
  long start = 1;
  int r = startarg(f, 2, &start);
  if (r < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (f->argn < 2 || !*s) return fnset(f, "0");
  std::string pat(f->arg[0]);
  // The added star lets a match begin at i whatever follows it: ab becomes ab*. An empty pattern
  // becomes a lone star.
  if (pat.empty() || pat.back() != '*') pat += '*';
  int cs = fncasesens();
  long len = (long)strlen(s);
  if (f->code == FN_SEARCH) {
    if (start < 1) start = 1;
    for (long i = start - 1; i < len; i++)
      if (xbmatch(pat.c_str(), s + i, cs, XBM_DOT)) return fnsetnum(f, i + 1);
    return fnset(f, "0");
  }
  long k = r ? start : 0;
  if (k < 0) k = 0;
  if (k >= len) return fnset(f, "0");
  // For \frsearch the start is a number of characters dropped from the end, so positions in the
  // rest stay valid. Looking for a in abcabc gives 4 without a start, and 1 with start 3, when
  // only abc is left.
  std::string t(s, (size_t)(len - k));
  for (long i = (long)t.size() - 1; i >= 0; i--)
    if (xbmatch(pat.c_str(), t.c_str() + i, cs, XBM_DOT)) return fnsetnum(f, i + 1);
  return fnset(f, "0");
}

// \fbreak, \fspan, \fverify.
static int fscan(fncall *f) {
  int isverify = f->code == FN_VERIFY;
  // \fverify takes the set first and the text second, the reverse of the other two.
  const char *s = isverify ? f->arg[1] : f->arg[0];
  const char *set = isverify ? f->arg[0] : f->arg[1];
  // Here start is an offset from 0, not a position. \fverify still answers with a position: set
  // abc and text abcxa give 4.
  long start = 0;
  if (startarg(f, 2, &start) < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (start < 0) start = 0;
  long len = (long)strlen(s);
  int cs = fncasesens();
  if (isverify) {
    if (f->argn < 2 || start >= len) return fnset(f, "0");
    // Nothing belongs to an empty set, so the first character looked at is already the answer.
    if (!*set) return fnsetnum(f, start + 1);
    for (long i = start; i < len; i++)
      if (!inset((unsigned char)s[i], set, cs)) return fnsetnum(f, i + 1);
    return fnset(f, "0");
  }
  if (start >= len) return fnset(f, "");
  const char *p = s + start;
  long n = 0;
  if (f->code == FN_BREAK) {
    while (p[n] && !inset((unsigned char)p[n], set, cs)) n++;
  } else if (*set) {
    while (p[n] && inset((unsigned char)p[n], set, cs)) n++;
  }
  std::string t(p, (size_t)n);
  return fnset(f, t.c_str());
}

// The word scanner of \fword and \fsplit.
struct wordscan {
  // Both borrow the call's argument text, so a scanner must not outlive the call. Null selects the
  // default rule.
  const char *brk, *inc;
  int wordchar(int c) const {
    // inc is asked first and so overrides both the control character rule and brk. c must not be
    // 0, because strchr also finds the final null; next tests for the end before calling.
    if (inc && strchr(inc, c)) return 1;
    if (c <= 31) return 0;
    // With a break set given, whatever is not in it belongs to a word, punctuation and bytes above
    // 127 included.
    if (brk) return strchr(brk, c) == nullptr;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
  // The next word at or after *p: its start and length, 0 when none is left.
  int next(const char **p, const char **w, size_t *n) const {
    const char *s = *p;
    while (*s && !wordchar((unsigned char)*s)) s++;
    // On 0 the outputs and *p are left unchanged. Runs of break characters are skipped whole, so
    // there are no empty words: a,,b has two.
    if (!*s) return 0;
    const char *e = s;
    while (*e && wordchar((unsigned char)*e)) e++;
    *w = s;
    *n = (size_t)(e - s);
    *p = e;
    return 1;
  }
};

static wordscan scanner(const fncall *f) {
  wordscan ws;
  ws.brk = (f->argn > 2 && *f->arg[2]) ? f->arg[2] : nullptr;
  ws.inc = (f->argn > 3 && *f->arg[3]) ? f->arg[3] : nullptr;
  return ws;
}

static int fword(fncall *f) {
  const char *s = f->arg[0];
  if (!*s) return fnset(f, "0");
  long n = 1;
  if (startarg(f, 1, &n) < 0) return fnerror(f, "ARG_NOT_NUMERIC");
  if (n < 1) return fnset(f, "");
  wordscan ws = scanner(f);
  const char *p = s, *w;
  size_t len;
  for (long i = 1; ws.next(&p, &w, &len); i++) {
    if (i == n) {
      std::string t(w, len);
      return fnset(f, t.c_str());
    }
  }
  return fnset(f, "");
}

enum { SPLITMAX = 6552 };  // words a new array can take

static int fsplit(fncall *f) {
  const char *s = f->arg[0];
  if (!*s) return fnset(f, "0");
  int slot = -1;
  if (f->argn > 1 && *f->arg[1]) {
    slot = fnarrayarg(f->arg[1], 1);
    if (slot < 0) return fnerror(f, "ARG_BAD_ARRAY");
  }
  wordscan ws = scanner(f);
  const char *p = s, *w;
  size_t len;
  long count = 0;
  // Without an array the words are only counted, and SPLITMAX does not apply.
  if (slot < 0) {
    while (ws.next(&p, &w, &len)) count++;
    return fnsetnum(f, count);
  }
  if (a_ptr[slot] && a_dim[slot] >= 1) {  // declared: fill what it holds
    // Words beyond the declared size are neither stored nor counted: five words into three
    // elements give 3. Elements after the last word keep their old values, and so does element 0.
    int dim = a_dim[slot];
    while (count < dim && ws.next(&p, &w, &len)) {
      std::string t(w, len);
      if (fnsetelem(slot, (int)count + 1, t.c_str()) < 0) return fnerror(f, "ARRAY_FAILURE");
      count++;
    }
    return fnsetnum(f, count);
  }
  std::vector<std::string> words;
  while (words.size() < SPLITMAX && ws.next(&p, &w, &len)) words.emplace_back(w, len);
  // The words are collected before the array is declared, because its size has to be known first.
  int n = (int)words.size();
  if (dclarray(arrayletter(slot), n) < 0) return fnerror(f, "ARRAY_FAILURE");
  if (n > 0) {
    for (int i = 0; i < n; i++) {
      a_ptr[slot][i + 1] = ip_strdup(words[(size_t)i].c_str());
      if (!a_ptr[slot][i + 1]) return fnerror(f, "ARRAY_FAILURE");
    }
    char num[16];
    snprintf(num, sizeof num, "%d", n);
    // Element 0 holds the number of words as text; the words start at 1.
    a_ptr[slot][0] = ip_strdup(num);
  }
  return fnsetnum(f, n);
}

static int fdimension(fncall *f) {
  int slot = fnarrayarg(f->arg[0], 0);
  if (slot < 0) return fnerror(f, "ARG_BAD_ARRAY");
  int d = chkarray(arrayletter(slot), 0);
  // An array that is not declared has dimension 0; only a bad array name is an error.
  return fnsetnum(f, d < 0 ? 0 : d);
}

// \farraylook, \ftablelook over the elements lo..hi of an array.
static int flook(fncall *f) {
  fnset(f, "-1");
  if (f->argn < 2 || !*f->arg[0]) return fnerror(f, "MISSING_ARG");
  char ref[16];
  ip_strncpy(ref, f->arg[1], sizeof ref);
  int lo = -1, hi = -1;
  int slot = arrayrange(ref, &lo, &hi);
  if (slot < 0) return fnerror(f, "ARG_BAD_ARRAY");
  int dim = a_ptr[slot] ? a_dim[slot] : 0;
  if (dim < 1) return fnset(f, "-1");
  // Missing bounds arrive as -1 and become the whole array, 0 to dim; larger ones are pulled back
  // to dim, so v[lo] and v[hi] exist.
  if (lo < 0) lo = 0;
  if (lo > dim) lo = dim;
  if (hi < 0 || hi > dim) hi = dim;
  char **v = a_ptr[slot];
  const char *key = f->arg[0];
  int cs = fncasesens();
  if (f->code == FN_ARRAYLOOK) {
    for (int i = lo; i <= hi; i++)
      if (v[i] && xbmatch(key, v[i], cs, XBM_DOT)) return fnsetnum(f, i);
    return fnset(f, "-1");
  }
  int delim = (f->argn > 2 && *f->arg[2]) ? (unsigned char)f->arg[2][0] : ':';
  size_t kl = strlen(key);
  // The case flag is fixed at 0 here, so for table lookups SET INPUT CASE has no effect.
  auto begins = [&](const char *e) { return e && strncmpc(key, e, (int)kl, 0) == 0 && strlen(e) >= kl; };
  // Stops before hi because the body looks at the next element; the last one is tested after the
  // loop.
  for (int i = lo; i < hi; i++) {
    if (!v[i]) continue;
    std::string k(v[i]);
    size_t d = k.find((char)delim);
    if (d != std::string::npos) k.resize(d);
    if (k.size() > 254) k.resize(254);
    // The exact test comes before the abbreviation test, so a full keyword wins even if the next
    // entry starts with it.
    if (k.size() == kl && strncmpc(key, k.c_str(), (int)kl, 0) == 0) return fnsetnum(f, i);
    // Only the next element is checked for ambiguity, so the table must be sorted. With ask:1 and
    // assign:2 next to each other, as gives -2 and ask finds the first.
    if (begins(k.c_str())) return begins(v[i + 1]) ? fnset(f, "-2") : fnsetnum(f, i);
  }
  if (begins(v[hi])) return fnsetnum(f, hi);
  return fnset(f, "-1");
}

// \faaconvert(name, &k, &v): the macros name<key> become two arrays. Its
// errors are only returned, never reported as failures.
static int faaconvert(fncall *f) {
  auto quiet = [&](const char *what) {
    if (!fnshowdiag) return fnset(f, "");
    snprintf(fnval, sizeof fnval, "<ERROR:%s:\\f%s()>", what, f->name);
    f->val = fnval;
    return 0;
  };
  if (f->argn < 2) return quiet("MISSING_ARG2");
  std::string pat = std::string(f->arg[0]) + "<*>";
  int n = 0;
  for (int i = 0; i < macrocount; i++)
    if (xbmatch(pat.c_str(), macrolist[i].name, 0, XBM_DOT)) n++;
  int ks = fnarrayarg(f->arg[1], 0);
  // -2 means no value array, kept distinct from the negative answer for a bad name.
  int vs = f->argn > 2 ? fnarrayarg(f->arg[2], 0) : -2;
  if (ks < 2 || vs == -1 || vs == 0 || vs == 1) return quiet("ARG_BAD_ARRAY");  // not _ or @
  if (vs == ks) vs = -2;
  if (dclarray(arrayletter(ks), n) < 0) return quiet("ARG_BAD_ARRAY");
  if (vs >= 0 && dclarray(arrayletter(vs), n) < 0) return quiet("ARG_BAD_ARRAY");
  if (n < 1) return fnsetnum(f, n);
  char num[16];
  snprintf(num, sizeof num, "%d", n);
  a_ptr[ks][0] = ip_strdup(num);
  if (vs >= 0) a_ptr[vs][0] = ip_strdup(num);
  size_t pl = strlen(f->arg[0]);
  int k = 0;
  for (int i = 0; i < macrocount && k < n;) {
    const char *nm = macrolist[i].name;
    // The index moves on only past names that do not match. Deleting a macro closes the gap, so
    // the next one is then at the same i.
    if (!xbmatch(pat.c_str(), nm, 0, XBM_DOT)) {
      i++;
      continue;
    }
    size_t l = strlen(nm);
    if (l < pl + 2 || nm[l - 1] != '>') return quiet("ASSOCIATIVE_ARRAY");
    // For tab<red> the prefix length is 3 and the name length 8, so the key is the 3 characters
    // from index 4: red.
    std::string key(nm + pl + 1, l - pl - 2);
    std::string def(macrolist[i].def ? macrolist[i].def : "");
    // Name and definition are copied before delmac, since nm and def belong to the entry it
    // removes.
    std::string full(nm);
    if (delmac(full.c_str()) < 0) return quiet("ASSOCIATIVE_ARRAY");
    k++;
    free(a_ptr[ks][k]);
    a_ptr[ks][k] = ip_strdup(key.c_str());
    if (vs >= 0) {
      free(a_ptr[vs][k]);
      // A macro with an empty definition leaves a null element, not an empty string.
      a_ptr[vs][k] = def.empty() ? nullptr : ip_strdup(def.c_str());
    }
  }
  return fnsetnum(f, n);
}

int fn_search(fncall *f) {
  switch (f->code) {
    case FN_INDEX:
    case FN_RINDEX: return findex(f);
    case FN_SEARCH:
    case FN_RSEARCH: return fsearch(f);
    case FN_BREAK:
    case FN_SPAN:
    case FN_VERIFY: return fscan(f);
    case FN_WORD: return fword(f);
    case FN_SPLIT: return fsplit(f);
    case FN_DIMENSION: return fdimension(f);
    case FN_ARRAYLOOK:
    case FN_TABLELOOK: return flook(f);
    case FN_AACONVERT: return faaconvert(f);
  }
  return FN_NOTMINE;
}
