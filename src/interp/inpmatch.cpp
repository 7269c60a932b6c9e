// The matchers of INPUT, MINPUT and REINPUT (see inpmatch.h).
#include "interp/inpmatch.h"
#include "lib/match.h"
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---- Literal targets ---------------------------------------------------------

int inlit_init(inlit *t, const char *text) {
  t->len = (int)strlen(text ? text : "");
  t->k = 0;
  t->text = (char *)malloc((size_t)t->len + 1);
  t->fail = (int *)malloc(sizeof(int) * (size_t)(t->len > 0 ? t->len : 1));
  if (!t->text || !t->fail) {
    inlit_free(t);
    return -1;
  }
  memcpy(t->text, text ? text : "", (size_t)t->len + 1);
  if (t->len > 0) t->fail[0] = 0;
  for (int i = 1, k = 0; i < t->len; i++) {
    while (k > 0 && t->text[i] != t->text[k]) k = t->fail[k - 1];
    if (t->text[i] == t->text[k]) k++;
    t->fail[i] = k;
  }
  return 0;
}

void inlit_free(inlit *t) {
  free(t->text);
  free(t->fail);
  t->text = nullptr;
  t->fail = nullptr;
  t->len = 0;
  t->k = 0;
}

// ---- Pattern targets -----------------------------------------------------------

namespace {

enum { OP_CHAR, OP_ANY, OP_CLASS, OP_STAR, OP_SPLIT, OP_MATCH, OP_FAIL };
const size_t MAXSTATES = 200000;  // larger patterns are matched suffix by suffix

struct nstate {
  unsigned char op;
  unsigned char ch;   // OP_CHAR, folded
  unsigned char single;  // OP_STAR: written as one "*", not a run of them
  int cls;            // OP_CLASS: index into classes
  int out;            // next state (OP_CHAR, OP_ANY, OP_CLASS, OP_STAR)
  int alt0, nalt;     // OP_SPLIT: its targets in alts[alt0 .. alt0 + nalt)
};

struct toolarge {};

// A state waiting to be added, with the starts that reach it.
struct pending {
  int s;
  long lo, hi;
};

}  // namespace

struct inpat {
  bool casesens = true;
  bool dotok = true;      // a suffix may begin with "."
  bool empty = false;     // the empty pattern matches every suffix
  bool brute = false;     // too large for the state graph: xbmatch per suffix
  std::string pattern;
  std::vector<nstate> st;
  std::vector<int> alts;
  std::vector<std::vector<uint64_t>> classes;  // 4 words each
  int start = -1, match = -1;
  // The run: two lists of active states, each with its marks and the
  // oldest and newest start position reaching each state.
  std::vector<int> list[2];
  std::vector<unsigned> mark[2];
  std::vector<long> lo[2], hi[2];
  unsigned gen[2] = {1, 1};
  int cur = 0;
  std::vector<pending> work;
};

namespace {

int fold(const inpat &P, int c) {
  c &= 0xff;
  return P.casesens ? c : tolower(c);
}

int newstate(inpat &P, int op, int out) {
  if (P.st.size() >= MAXSTATES) throw toolarge{};
  nstate s{};
  s.op = (unsigned char)op;
  s.out = out;
  P.st.push_back(s);
  return (int)P.st.size() - 1;
}

// A group is a split state even with one alternative: the text from the
// state before it on starts with "{", which matters at the end of a suffix.
int newsplit(inpat &P, const std::vector<int> &targets) {
  if (targets.empty()) return newstate(P, OP_FAIL, -1);
  int s = newstate(P, OP_SPLIT, -1);
  P.st[s].alt0 = (int)P.alts.size();
  P.st[s].nalt = (int)targets.size();
  P.alts.insert(P.alts.end(), targets.begin(), targets.end());
  return s;
}

struct elem {
  int op;                 // OP_CHAR, OP_ANY, OP_CLASS, OP_STAR, OP_FAIL, or -1 a group
  int ch = 0, cls = -1;
  bool single = false;    // OP_STAR of one "*"
  std::vector<std::string> alts;
};

int build(inpat &P, const std::string &text, int cont);

// Chains the elements onto state s, last element first.
int chain(inpat &P, const std::vector<elem> &es, int s) {
  for (size_t i = es.size(); i-- > 0;) {
    const elem &e = es[i];
    if (e.op == -1) {
      std::vector<int> entries;
      for (const std::string &a : e.alts) entries.push_back(build(P, a, s));
      s = newsplit(P, entries);
    } else if (e.op == OP_FAIL) {
      s = newstate(P, OP_FAIL, -1);
    } else {
      int n = newstate(P, e.op, s);
      P.st[n].ch = (unsigned char)e.ch;
      P.st[n].single = e.single;
      P.st[n].cls = e.cls;
      s = n;
    }
  }
  return s;
}

// The entry state of text followed by the state cont.
int build(inpat &P, const std::string &text, int cont) {
  std::vector<elem> es;
  const char *p = text.c_str();
  while (*p) {
    elem e;
    switch (*p) {
      case '\\':
        if (!p[1]) {  // a backslash at the very end matches nothing
          e.op = OP_FAIL;
          es.push_back(e);
          return chain(P, es, cont);
        }
        e.op = OP_CHAR;
        e.ch = fold(P, (unsigned char)p[1]);
        p += 2;
        break;
      case '?':
        e.op = OP_ANY;
        p++;
        break;
      case '*':
        e.op = OP_STAR;
        e.single = p[1] != '*';
        while (*p == '*') p++;
        break;
      case '[': {
        const char *end = nullptr;
        std::vector<uint64_t> bits(4, 0);
        for (int c = 0; c < 256; c++) {
          const char *q = p + 1;
          int r = matchclass(&q, c, P.casesens);
          end = q;
          if (r < 0) {
            e.op = OP_FAIL;
            es.push_back(e);
            return chain(P, es, cont);
          }
          if (r) bits[(size_t)c / 64] |= (uint64_t)1 << (c % 64);
        }
        e.op = OP_CLASS;
        e.cls = (int)P.classes.size();
        P.classes.push_back(bits);
        p = end;
        break;
      }
      case '{': {
        const char *end = matchbrace(p);
        if (!end) {
          e.op = OP_FAIL;
          es.push_back(e);
          return chain(P, es, cont);
        }
        // The alternatives split at every unquoted comma, as xbmatch does;
        // empty ones are not tried.
        bool nested = false;
        const char *a = p + 1;
        while (a <= end) {
          const char *z = a;
          while (z < end && *z != ',') {
            if (*z == '\\' && z + 1 < end) z++;
            z++;
          }
          std::string alt(a, (size_t)(z - a));
          if (!alt.empty()) {
            for (size_t i = 0; i < alt.size(); i++) {
              if (alt[i] == '\\') i++;
              else if (alt[i] == '{' || alt[i] == '}' || alt[i] == '[') nested = true;
            }
            e.alts.push_back(alt);
          }
          a = z + 1;
        }
        if (nested) {
          // Braces inside braces, or a class (which may close only in the
          // rest, past the "}"): each alternative is taken with the rest of
          // the pattern as one text, as xbmatch takes it.
          std::string rest(end + 1);
          std::vector<int> entries;
          for (const std::string &alt : e.alts) entries.push_back(build(P, alt + rest, cont));
          return chain(P, es, newsplit(P, entries));
        }
        e.op = -1;
        p = end + 1;
        break;
      }
      default:
        e.op = OP_CHAR;
        e.ch = fold(P, (unsigned char)*p);
        p++;
        break;
    }
    es.push_back(e);
  }
  return chain(P, es, cont);
}

bool consumes(const inpat &P, const nstate &s, int c) {
  switch (s.op) {
    case OP_CHAR: return s.ch == c;
    case OP_ANY:
    case OP_STAR: return true;
    case OP_CLASS: return (P.classes[(size_t)s.cls][(size_t)c / 64] >> (c % 64)) & 1;
  }
  return false;
}

// Adds state s, reached by starts lo..hi, to list L with what it reaches
// without a character.
void addstate(inpat &P, int L, int s0, long lo0, long hi0) {
  std::vector<pending> &work = P.work;
  work.clear();
  work.push_back({s0, lo0, hi0});
  while (!work.empty()) {
    pending w = work.back();
    work.pop_back();
    size_t s = (size_t)w.s;
    if (P.mark[L][s] == P.gen[L]) {
      bool better = false;
      if (w.lo < P.lo[L][s]) {
        P.lo[L][s] = w.lo;
        better = true;
      }
      if (w.hi > P.hi[L][s]) {
        P.hi[L][s] = w.hi;
        better = true;
      }
      if (!better) continue;
    } else {
      P.mark[L][s] = P.gen[L];
      P.lo[L][s] = w.lo;
      P.hi[L][s] = w.hi;
      P.list[L].push_back(w.s);
    }
    const nstate &n = P.st[s];
    long lo = P.lo[L][s], hi = P.hi[L][s];
    if (n.op == OP_SPLIT) {
      for (int i = 0; i < n.nalt; i++) work.push_back({P.alts[(size_t)(n.alt0 + i)], lo, hi});
    } else if (n.op == OP_STAR) {
      work.push_back({n.out, lo, hi});
    }
  }
}

void newlist(inpat &P, int L) {
  P.list[L].clear();
  if (++P.gen[L] == 0) {  // the marks wrapped: clear them
    std::fill(P.mark[L].begin(), P.mark[L].end(), 0u);
    P.gen[L] = 1;
  }
}

// Whether a suffix may end with the pattern's text from state s still to
// come: xbmatch takes a string that runs out as a match only when what is
// left of the pattern is nothing or exactly one "*". So a group or a run of
// stars left over does not match, even where it could match nothing.
bool tailok(const inpat &P, int s) {
  const nstate &n = P.st[(size_t)s];
  return s == P.match || (n.op == OP_STAR && n.single && n.out == P.match);
}

// One character through the graph: the start is tried at pos, then c moves
// every active state on. Starts older than winstart are dropped where they
// are the newest a state has. A suffix ending here matches when a state
// moved on by c leaves a text that may end it: after a "*" that took c,
// nothing; after any other, nothing or one "*". The oldest and newest start
// of such moves in *mlo and *mhi; false when there is none.
bool step(inpat &P, int c, long pos, long winstart, long *mlo, long *mhi) {
  int A = P.cur, B = 1 - P.cur;
  if (P.dotok || c != '.') addstate(P, A, P.start, pos, pos);
  newlist(P, B);
  bool hit = false;
  for (size_t i = 0; i < P.list[A].size(); i++) {
    int s = P.list[A][i];
    long lo = P.lo[A][(size_t)s], hi = P.hi[A][(size_t)s];
    if (hi < winstart) continue;
    const nstate &n = P.st[(size_t)s];
    if (!consumes(P, n, c)) continue;
    addstate(P, B, n.op == OP_STAR ? s : n.out, lo, hi);
    if (n.op == OP_STAR ? n.out == P.match : tailok(P, n.out)) {
      if (!hit || lo < *mlo) *mlo = lo;
      if (!hit || hi > *mhi) *mhi = hi;
      hit = true;
    }
  }
  newlist(P, A);
  P.cur = B;
  return hit;
}

}  // namespace

inpat *inpat_compile(const char *pattern, int casesens) {
  inpat *P = new (std::nothrow) inpat;
  if (!P) return nullptr;
  P->casesens = casesens != 0;
  P->pattern = pattern ? pattern : "";
  const char *pt = P->pattern.c_str();
  P->dotok = matchdot || pt[0] == '.' || pt[0] == '{' || pt[0] == '[';
  if (!*pt) {
    P->empty = true;
    return P;
  }
  try {
    P->match = newstate(*P, OP_MATCH, -1);
    P->start = build(*P, P->pattern, P->match);
    for (int L = 0; L < 2; L++) {
      P->mark[L].assign(P->st.size(), 0u);
      P->lo[L].assign(P->st.size(), 0);
      P->hi[L].assign(P->st.size(), 0);
    }
  } catch (const toolarge &) {
    P->brute = true;
    P->st.clear();
    P->alts.clear();
    P->classes.clear();
  } catch (...) {
    delete P;
    return nullptr;
  }
  return P;
}

void inpat_free(inpat *p) { delete p; }

void inpat_reset(inpat *p) {
  if (!p || p->empty || p->brute) return;
  for (int L = 0; L < 2; L++) newlist(*p, L);
  p->cur = 0;
}

long inpat_feed(inpat *P, int c, long pos, const char *win, long winstart) {
  if (!P) return -1;
  long oldest = pos + 1 - INMATCHWIN;
  if (oldest < winstart) oldest = winstart;
  if (oldest < 0) oldest = 0;
  c = fold(*P, c);
  if (P->empty) return oldest;
  if (P->brute) {
    // Every suffix of the window, the oldest first.
    std::string s(win + (oldest - winstart), (size_t)(pos - oldest + 1));
    for (size_t i = 0; i < s.size(); i++)
      if (xbmatch(P->pattern.c_str(), s.c_str() + i, P->casesens, 0)) return oldest + (long)i;
    return -1;
  }
  long mlo, mhi;
  if (!step(*P, c, pos, oldest, &mlo, &mhi)) return -1;
  if (mlo >= oldest) return mlo;
  // The oldest start reaching the match lies outside the window, but a
  // newer one is inside: run the window again with starts inside it only.
  inpat_reset(P);
  bool hit = false;
  for (long q = oldest; q <= pos; q++)
    hit = step(*P, fold(*P, (unsigned char)win[q - winstart]), q, oldest, &mlo, &mhi);
  inpat_reset(P);
  return hit ? mlo : -1;
}
