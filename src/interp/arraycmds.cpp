// The array commands: DECLARE (also DCL and ARRAY DECLARE), ARRAY with its
// subcommands (RESIZE, COPY, DESTROY, CLEAR, SET, SHOW, SORT) and SORT.
// Every check is made before an array changes; a range outside an array
// is refused, so no command reads or writes past an element vector.
#include "cmdparse/cmdparse.h"
#include "interp/functions.h"
#include "interp/hooks.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Reads array commands field by field and changes an array only after the rest of the line has
// been read. doarray picks a subcommand; dodcl and dosortcmd are reached through it and are also
// entry points of their own. arrayrange turns a reference into a slot and two bounds, with -1 for
// a bound not given. The handlers work on the shared a_ptr and a_dim tables, where dimension n
// means elements 0 to n and slot 1 may be read but not altered. Failures found here print a
// message, clear success and return -9.
enum { DCLMAXVALUES = 6552 };  // initial values of an array without a size

// The message is a format only when s is given. Alone it is printed through %s, so a percent sign
// in it stays literal.
static int failmsg(const char *fmt, const char *s = nullptr) {
  if (s) conprintf(fmt, s);
  else conprintf("%s", fmt);
  success = 0;
  return -9;
}

static int readonly(void) { return failmsg("?Sorry, \\&@[] is read-only\n"); }

// The bounds shown are those after defaults are filled in: ARRAY SET on \&a[9] with dimension 5
// reports 9:5.
static int rangemsg(int lo, int hi, int dim) {
  conprintf("?range %d:%d exceeds array dimension %d\n", lo, hi, dim);
  success = 0;
  return -9;
}

// Reads an array reference field, unexpanded, into ref.
static int readref(const char *help, std::string &ref) {
  char *s;
  int x = cmfld(help, "", &s, nullptr);
  if (x < 0) return x;
  // The text is copied because callers read further fields before they use the reference.
  ref = s;
  return 0;
}

// Values are gathered first and the array is made afterwards, so a parse error part way leaves an
// existing array alone. A size in brackets limits how many values are taken. Without one the
// number of values becomes the dimension: 'declare \&a[] = x y' gives dimension 2.
int dodcl(void) {
  std::string ref;
  int x = readref("Array name", ref);
  if (x == -3) return failmsg("?Array name required\n");
  if (x < 0) return x;
  ip_strncpy(line, ref.c_str(), LINBUFSIZ);
  int lo, hi;
  int slot = arrayrange(line, &lo, &hi);
  if (slot < 0) return failmsg("?Bad array reference - \"%s\"\n", ref.c_str());
  if (hi != -1) return failmsg("?Segment notation not allowed in array declarations\n");
  if (slot == 1) return readonly();
  int letter = arrayletter(slot);
  int max = lo < 0 ? DCLMAXVALUES : lo;
  std::vector<std::string> vals;
  int first = 1;
  while ((int)vals.size() < max && cmflgs != 1) {
    char prompt[64];
    snprintf(prompt, sizeof prompt, "Initial value for \\&%c[%d]", letter, (int)vals.size() + 1);
    char *s;
    x = cmfld(prompt, "", &s, xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    std::string v(s);
    // Braces only group, so a field that arrives as {a b} is stored as a b. The test for = below
    // looks at the unstripped text, so {=} is kept as a value.
    if (v.size() >= 2 && v.front() == '{' && v.back() == '}') v = v.substr(1, v.size() - 2);
    int skip = first && !strcmp(s, "=");  // 'declare \&a[3] = x y z'
    first = 0;
    // A skipped = is not pushed and so does not count towards max; a later = is stored like any
    // other value.
    if (!skip) vals.push_back(v);
  }
  char *s;
  // Takes the rest of the line. The text is not used, so values beyond the given size are dropped
  // here.
  x = cmtxt("Carriage return to confirm", "", &s, nullptr);
  if (x < 0) return x;
  int dim = lo < 0 ? (int)vals.size() : lo;
  if (dclarray(letter, dim) < 0) {
    conprintf("?Declare failed\n");
    success = 0;
    return -9;
  }
  for (size_t i = 0; i < vals.size(); i++) {
    char elem[32];
    // Values go to elements 1 and up; element 0 stays unset.
    snprintf(elem, sizeof elem, "\\&%c[%d]", letter, (int)i + 1);
    if (addmac(elem, vals[i].c_str()) < 0) {
      conprintf("Array initialization error: %s %s\n", elem, vals[i].c_str());
      success = 0;
      return -9;
    }
  }
  success = lo != 0;  // [0] only destroys the array
  return success;
}

// ARRAY RESIZE
static int arrresize(void) {
  std::string ref;
  int x = readref("Array name", ref);
  if (x < 0) return x;
  int lo = -1, hi = -1;
  int slot = arrayrange(ref.c_str(), &lo, &hi);
  int size = lo;
  // The size normally comes from the brackets, as in \&a[10]. The prompt is used only for a good
  // reference without one, since a bad one is reported after the confirm.
  if (slot >= 0 && lo < 0) {
    x = cmnum("New size", "", 10, &size, xbzzeval);
    if (x == -3) return failmsg("?New size required\n");
    if (x < 0) return x;
  }
  if ((x = cmcfm()) < 0) return x;
  if (slot < 0) return failmsg("?Bad array reference - \"%s\"\n", ref.c_str());
  if (!a_ptr[slot]) return failmsg("?Array not declared - \"%s\"\n", ref.c_str());
  if (size < 0) return failmsg("?New size required\n");
  if (hi != -1) return failmsg("?Array segments not allowed for this operation\n");
  if (slot == 1) return readonly();
  if (size == 0) {
    dclarray(arrayletter(slot), 0);
    success = 1;
    return 1;
  }
  char **v = (char **)calloc((size_t)size + 1, sizeof(char *));
  if (!v) return failmsg("?Memory allocation failure\n");
  int old = a_dim[slot];
  // Elements 0 to keep survive. Going from 5 to 3 keeps 0 to 3 and drops 4 and 5; going from 3 to
  // 5 keeps 0 to 3 and leaves 4 and 5 null from calloc.
  int keep = old < size ? old : size;
  char **ov = a_ptr[slot];
  if (slot == 0) {  // the argument vector stays its level's
    // The strings are duplicated because the old vector stays with its owner; moving the pointers
    // would leave two vectors holding the same strings.
    for (int i = 0; i <= keep; i++) v[i] = ip_strdup(ov[i]);
  } else {
    for (int i = 0; i <= keep; i++) v[i] = ov[i];
    for (int i = keep + 1; i <= old; i++) free(ov[i]);
    // Frees the pointer vector alone, as the strings that were kept now belong to v.
    free(ov);
  }
  a_ptr[slot] = v;
  a_dim[slot] = size;
  success = 1;
  return 1;
}

// ARRAY COPY
static int arrcopy(void) {
  std::string sref, dref;
  int x = readref("Name of source array", sref);
  if (x < 0) return x;
  if ((x = readref("Name of destination array", dref)) < 0) return x;
  if ((x = cmcfm()) < 0) return x;
  int slo, shi, dlo, dhi;
  int ss = arrayrange(sref.c_str(), &slo, &shi);
  if (ss < 0) return failmsg("?Bad array reference - \"%s\"\n", sref.c_str());
  if (!a_ptr[ss]) return failmsg("?Array not declared - \"%s\"\n", sref.c_str());
  int ds = arrayrange(dref.c_str(), &dlo, &dhi);
  if (ds < 0) return failmsg("?Bad array reference - \"%s\"\n", dref.c_str());
  if (ds == 1) return readonly();
  int sdim = a_dim[ss];
  // With no bound on either side the whole array is copied, element 0 included. Once any bound is
  // given, a missing lower bound means 1.
  if (slo < 0 && shi < 0 && dlo < 0 && dhi < 0) {
    slo = dlo = 0;
  } else {
    if (slo < 0) slo = 1;
    if (dlo < 0) dlo = 1;
  }
  if (shi < 0) shi = sdim;
  if (slo > sdim || shi > sdim) return rangemsg(slo, shi, sdim);
  // A missing upper bound is set by the length of the source: \&a[2:4] to \&b[] gives 4 - 2 + 1 =
  // 3, filling b[1] to b[3].
  if (dhi < 0) dhi = shi - slo + dlo;
  // The source elements are taken first, so that a copy within one array
  // reads what was there before.
  std::vector<std::string> vals;
  std::vector<char> isset;
  for (int i = slo; i <= shi; i++) {
    const char *e = a_ptr[ss][i];
    vals.emplace_back(e ? e : "");
    // Remembers which elements were null, since vals holds an empty string for them; they are
    // copied as null again.
    isset.push_back(e != nullptr);
  }
  // An undeclared destination is created just large enough for dhi. A declared one keeps its
  // dimension, and elements that would fall past it are not copied. A copy within one array takes
  // the second path, as the source was checked to exist.
  if (!a_ptr[ds]) {
    if (dhi < 1) {
      success = 1;
      return 1;
    }
    if (dclarray(arrayletter(ds), dhi) < 0) return failmsg("?Memory allocation failure\n");
  } else if (dhi > a_dim[ds]) {
    dhi = a_dim[ds];
  }
  for (int i = 0, d = dlo; i < (int)vals.size() && d <= dhi; i++, d++) {
    if (d < 0) continue;
    char **e = &a_ptr[ds][d];
    if (ds != 0) free(*e);
    *e = isset[(size_t)i] ? ip_strdup(vals[(size_t)i].c_str()) : nullptr;
  }
  success = 1;
  return 1;
}

// ARRAY DESTROY
static int arrdestroy(void) {
  std::string ref;
  int x = readref("Array name", ref);
  if (x < 0) return x;
  if ((x = cmcfm()) < 0) return x;
  int lo, hi;
  int slot = arrayrange(ref.c_str(), &lo, &hi);
  if (slot < 0) return failmsg("?Bad array reference - \"%s\"\n", ref.c_str());
  // Both \&a[] and \&a[0] pass as the whole array; a positive bound is refused.
  if (lo > 0 || hi > 0) return failmsg("?Partial arrays can not be destroyed\n");
  if (slot == 1) return readonly();
  // An array that is not declared is already gone, so it counts as success.
  if (a_ptr[slot] && dclarray(arrayletter(slot), 0) < 0) {
    conprintf("?Failed - destroy \"\\&%c[]\"\n", arrayletter(slot));
    success = 0;
    return -9;
  }
  success = 1;
  return 1;
}

// ARRAY CLEAR and ARRAY SET
static int arrclearset(int set) {
  // CLEAR leaves value empty, and an empty value is stored as null. SET with an empty value
  // therefore does the same as CLEAR.
  std::string ref, value;
  int x = readref("Array name", ref);
  if (x < 0) return x;
  if (set) {
    char *s;
    if ((x = cmtxt("Value", "", &s, xbzzeval)) < 0) return x;
    value = s;
  } else if ((x = cmcfm()) < 0) {
    return x;
  }
  int lo, hi;
  int slot = arrayrange(ref.c_str(), &lo, &hi);
  if (slot < 0) return failmsg("?Bad array reference - \"%s\"\n", ref.c_str());
  if (!a_ptr[slot]) return failmsg("?Array %s is not declared\n", ref.c_str());
  if (slot == 1) return readonly();
  int dim = a_dim[slot];
  // Without bounds the range starts at element 0, unlike in SORT, where it starts at 1.
  if (lo < 0) lo = 0;
  if (hi < 0) hi = dim;
  if (lo > dim || hi > dim) return rangemsg(lo, hi, dim);
  for (int i = lo; i <= hi; i++) {
    char **e = &a_ptr[slot][i];
    // Strings in slot 0 are not freed here, because its vector is owned by a command level.
    if (slot != 0) free(*e);
    *e = value.empty() ? nullptr : ip_strdup(value.c_str());
  }
  success = 1;
  return 1;
}

// SORT switches.
enum { SRT_CAS = 0, SRT_KEY = 1, SRT_REV = 2, SRT_RNG = 3, SRT_NUM = 4 };
static const kwentry sorttab[] = {
    {"/case", SRT_CAS, KW_TAKESARG},  {"/key", SRT_KEY, KW_TAKESARG},
    {"/numeric", SRT_NUM, 0},         {"/range", SRT_RNG, KW_TAKESARG},
    {"/reverse", SRT_REV, 0},
};

// One part of a /RANGE value: expanded, evaluated, digits. 1 given, 0 empty.
static int rangepart(const std::string &t, int *v) {
  char raw[15], out[15];
  ip_strncpy(raw, t.c_str(), sizeof raw);
  char *p = out;
  int room = 14;
  // A failed expansion counts as an empty part, which leaves the caller's bound as it was.
  if (zzstring(raw, &p, &room) < 0) out[0] = '\0';
  if (!out[0]) return 0;
  const char *e = evalq(out);
  const char *val = (e && *e) ? e : out;
  if (!alldigits(val)) {
    conprintf("?Not numeric: %s\n", val);
    return -9;
  }
  *v = ip_intval(val);
  return 1;
}

// Switches are collected until a field that is not a switch gives the array name. An optional
// second array has its elements moved along with the first. The array references are resolved only
// after the confirm.
int dosortcmd(void) {
  int casesw = -1, keycol = 1, reverse = 0, numeric = 0, rlo = -1, rhi = -1;
  fdb sw, fl, cf;
  // The three descriptors are chained, so one call to cmfdb accepts a switch, an array name or the
  // end of the line, and fcode tells which it was.
  cmfdbinit(&sw, CMKEY, "", "", "", (int)(sizeof sorttab / sizeof sorttab[0]), 4, nullptr, sorttab, &fl);
  cmfdbinit(&fl, CMFLD, "Array name", "", "", 0, 0, nullptr, nullptr, &cf);
  cmfdbinit(&cf, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
  std::string name;
  for (;;) {
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fcode == CMCFM) return failmsg("?Array name required\n");
    if (cmresult.fcode == CMFLD) {
      name = cmresult.strresult ? cmresult.strresult : "";
      break;
    }
    int c = cmgetbrk();
    // A switch has an argument only if : or = ended it. Without one, /case means on, /key means
    // column 1 and /range starts at 1.
    int getval = (c == ':' || c == '=');
    int kw = cmresult.nresult;
    if (getval && !(cmresult.kwflags & KW_TAKESARG))
      return failmsg("?This switch does not take arguments\n");
    switch (kw) {
      case SRT_CAS:
        casesw = 1;
        if (getval) {
          int y = cmkey(onofftab, NONOFF, "", "on", xbzzeval);
          if (y < 0) return y;
          casesw = y;
        }
        break;
      case SRT_KEY:
        keycol = 1;
        if (getval && (x = cmnum("Column for comparison (1-based)", "1", 10, &keycol, xbzzeval)) < 0)
          return x;
        break;
      case SRT_REV: reverse = 1; break;
      case SRT_NUM: numeric = 1; break;
      case SRT_RNG: {
        std::string r("1");
        if (getval) {
          char *s;
          if ((x = cmfld("low:high element", "1", &s, nullptr)) < 0) return x;
          r = s;
        }
        if (r.size() > 31) r.resize(31);
        size_t colon = r.find(':');
        int y = rangepart(r.substr(0, colon), &rlo);
        // rangepart has already printed the reason, so the empty message only clears success and
        // returns -9.
        if (y < 0) return failmsg("");
        // Without a colon rhi stays -1, and the range runs to the end of the array.
        if (colon != std::string::npos && (y = rangepart(r.substr(colon + 1), &rhi)) < 0)
          return failmsg("");
        break;
      }
    }
  }
  char prompt[128];
  snprintf(prompt, sizeof prompt, "Second array to sort according to %s", name.c_str());
  std::string second;
  char *s;
  int x = cmfld(prompt, "", &s, nullptr);
  // An empty field, -3, is fine here because the second array is optional.
  if (x < 0 && x != -3) return x;
  if (x >= 0) second = s;
  if ((x = cmcfm()) < 0) return x;

  int lo = -1, hi = -1;
  int slot = arrayrange(name.c_str(), &lo, &hi);
  if (slot < 0) return failmsg("?Bad array name: %s\n", name.c_str());
  // Bounds in the reference win over /range, each by itself: \&a[3] with /range:2:5 sorts elements
  // 3 to 5.
  if (lo < 0) lo = rlo;
  if (hi < 0) hi = rhi;
  if (!a_ptr[slot]) return failmsg("?Array not declared: %s\n", name.c_str());
  if (slot == 1) return readonly();
  int dim = a_dim[slot];
  if (lo < 0) lo = 1;
  if (hi < 0) hi = dim;
  if (hi > dim) return rangemsg(lo, hi, dim);
  // With hi already known to be within dim, this test also keeps lo within it.
  if (hi < lo) {
    conprintf("?Bad range: %d:%d\n", lo, hi);
    success = 0;
    return -9;
  }
  // /numeric wins over /case, and without either switch the current case setting decides.
  int how = numeric ? 2 : casesw >= 0 ? casesw : fncasesens();
  char **b = nullptr;
  if (!second.empty()) {
    int s2 = arrayslot(second.c_str());
    if (s2 < 0) return failmsg("?Bad array name: %s\n", second.c_str());
    // Naming the same array twice sorts it alone; otherwise its elements would be moved twice.
    if (s2 != slot) {
      if (!a_ptr[s2]) return failmsg("?Array not declared: %s\n", second.c_str());
      if (s2 == 1) return readonly();
      // The second array must reach hi, since the same stretch lo to hi is rearranged in it.
      if (a_dim[s2] < hi) {
        conprintf("?Array %s smaller than %s\n", second.c_str(), name.c_str());
        success = 0;
        return -9;
      }
      b = a_ptr[s2] + lo;
    }
  }
  // Both pointers start at lo, the count includes both ends, and the key column goes from 1-based
  // to 0-based. Sorting 3 to 5 passes a count of 3.
  sortstrings(a_ptr[slot] + lo, b, hi - lo + 1, keycol - 1, reverse, how);
  success = 1;
  return 1;
}

// The ARRAY subcommands.
enum {
  ARR_DECLARE = 0, ARR_COPY = 1, ARR_RESIZE = 2, ARR_SORT = 3, ARR_CLEAR = 4, ARR_DESTROY = 6,
  ARR_SHOW = 7, ARR_SET = 8
};
static const kwentry arraytab[] = {
    {"clear", ARR_CLEAR, 0}, {"copy", ARR_COPY, 0}, {"dcl", ARR_DECLARE, KW_INVISIBLE},
    {"declare", ARR_DECLARE, 0}, {"destroy", ARR_DESTROY, 0}, {"resize", ARR_RESIZE, 0},
    {"set", ARR_SET, 0}, {"show", ARR_SHOW, 0}, {"sort", ARR_SORT, 0},
};

int doarray(void) {
  int y = cmkey(arraytab, (int)(sizeof arraytab / sizeof arraytab[0]), "Array operation", "", xbzzeval);
  if (y < 0) return y;
  switch (y) {
    case ARR_DECLARE: return dodcl();
    case ARR_COPY: return arrcopy();
    case ARR_RESIZE: return arrresize();
    case ARR_SORT: return dosortcmd();
    case ARR_CLEAR: return arrclearset(0);
    case ARR_DESTROY: return arrdestroy();
    case ARR_SHOW: return interphooks.showarray();
    case ARR_SET: return arrclearset(1);
  }
  // Every code in arraytab has a case above; one added without a case would end here as a failure.
  conprintf("?Sorry, not implemented yet - \"%s\"\n", atmbuf);
  success = 0;
  return -9;
}
