// Array storage and array references: the 28 slots (_ @ a..z), declaring
// and destroying, the checks used before touching an element, reference
// parsing ('\&a[3]', '\&a[2:5]', '\&a[]') and saving arrays for LOCAL.
#include "cmdparse/cmdparse.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

// Keeps the arrays in parallel tables indexed by slot: a_ptr holds a vector of string pointers,
// a_dim its highest subscript, and a null vector means not declared. dclarray sets and clears both
// together. Reference text takes one of two paths: arrayrange gives a slot and optional bounds for
// whole arrays and segments, while parsevar goes through arraynam and chkarray to accept one
// element. pusharray moves a vector into the row of the current command level and leaves the slot
// undeclared.
char **a_ptr[NARRAYS];
int a_dim[NARRAYS];
char **savaptr[CMDSTKL][NARRAYS];
// Holds -23 where the array was not declared when it was saved.
int savadim[CMDSTKL][NARRAYS];

// Letters map by character code less 95: _ gives 0, @ is first turned into the backquote and gives
// 1, a gives 2 and z gives 27. Upper and lower case share a slot.
int arraytoslot(int c) {
  if (isupper(c)) c = tolower(c);
  if (c == '@') c = '`';
  int s = c - 95;
  return (s < 0 || s >= NARRAYS) ? -1 : s;
}

static int slottoletter(int s) { return s == 1 ? '@' : s + 95; }

// Drops any array already in the slot, then makes one with n + 1 null elements, so subscript n is
// valid. Returns the slot, or 0 when n is 0. As slot 0 is also a good result, callers must test
// for a negative value.
int dclarray(int letter, int n) {
  int s = arraytoslot(letter);
  if (s < 0 || n < 0) return -1;
  if (a_ptr[s]) {
    if (s != 0) {  // slot 0 views a level's argument vector, owned there
      for (int i = 0; i <= a_dim[s]; i++) free(a_ptr[s][i]);
      free(a_ptr[s]);
    }
    a_ptr[s] = nullptr;
    a_dim[s] = 0;
  }
  if (n == 0) return 0;
  char **v = (char **)calloc((size_t)n + 1, sizeof(char *));
  if (!v) return -1;
  a_ptr[s] = v;
  a_dim[s] = n;
  return s;
}

// Returns the dimension, -1 if the array is not declared, or -2 for a bad letter or a subscript
// past the end. sub must not be negative; arraynam refuses such values before parsevar calls this.
int chkarray(int letter, int sub) {
  int s = arraytoslot(letter);
  if (s < 0) return -2;
  if (!a_ptr[s]) return -1;
  if (sub > a_dim[s]) return -2;
  return a_dim[s];
}

// Takes \&a, &a or plain a, alone or followed by a bracket. What is inside the bracket is not
// looked at.
int arrayslot(const char *s) {
  if (!s) return -1;
  if (*s == '\\') s++;
  if (*s == '&') s++;
  if (!*s) return -1;
  int slot = arraytoslot((unsigned char)*s);
  if (slot < 0) return -1;
  if (s[1] && s[1] != '[') return -1;
  return slot;
}

// Expands and evaluates one bound; 0 ok with *v, 1 absent, -1 bad.
static int evalbound(const char *t, int len, int *v) {
  char raw[256];
  if (len > 255) len = 255;
  // The bound ends at a colon or bracket inside the reference, not at a null, so it is copied out
  // and terminated.
  memcpy(raw, t, (size_t)len);
  raw[len] = '\0';
  char out[256];
  char *p = out;
  int room = 255;
  if (zzstring(raw, &p, &room) < 0) return -1;
  char *q = out;
  while (*q == ' ' || *q == '\t') q++;
  if (!*q) return 1;
  char *e = evalq(q);
  if (e && *e) q = e;
  if (!ip_chknum(q)) return -1;
  *v = ip_intval(q);
  return 0;
}

// \&a[2:5] gives lo 2 and hi 5, \&a[7] gives lo 7 and hi -1, and \&a[] leaves both at -1. A lone
// number always lands in lo, and callers decide whether it is a size or a starting element. On -1
// the bounds must not be used, as lo may already be set.
int arrayrange(const char *ref, int *lo, int *hi) {
  *lo = *hi = -1;
  int s = arrayslot(ref);
  if (s < 0) return -1;
  const char *rb = strchr(ref, ']');
  const char *lb = nullptr;
  for (const char *p = ref; *p && (!rb || p < rb); p++)
    if (*p == '[') lb = p;
  if (!lb) return s;
  const char *end = rb ? rb : lb + strlen(lb);
  const char *b = lb + 1;
  const char *colon = (const char *)memchr(b, ':', (size_t)(end - b));
  int v;
  if (colon) {
    int r = evalbound(b, (int)(colon - b), &v);
    if (r < 0) return -1;
    if (r == 0) *lo = v;
    r = evalbound(colon + 1, (int)(end - colon - 1), &v);
    if (r < 0) return -1;
    if (r == 0) *hi = v;
  } else {
    int r = evalbound(b, (int)(end - b), &v);
    if (r < 0) return -1;
    if (r == 0) *lo = v;
  }
  return s;
}

// Returns 0 with a subscript, -2 with subscript -17 when the brackets are empty, or -9 after
// printing a message.
int arraynam(const char *ref, int *letter, int *subscript) {
  const char *rb0 = strchr(ref, ']');
  if ((rb0 ? rb0 - ref : (long)strlen(ref)) > 1024) {
    conprintf("?Array reference too long - %s\n", ref);
    return -9;
  }
  const char *p = strchr(ref, '&');
  if (!p) {
    conprintf("?Not an array - %s\n", ref);
    return -9;
  }
  p++;
  int c = (unsigned char)*p;
  if (isupper(c)) c = tolower(c);
  if (c == '@') c = '`';
  if (c < '_' || c > 'z' || p[1] != '[') {
    conprintf("?Invalid format for array name - %s\n", ref);
    return -9;
  }
  const char *b = p + 2;
  // Brackets are counted so that a subscript may hold another reference: in &a[\&b[2]] the first ]
  // brings depth from 2 to 1 and the second ends the subscript.
  int depth = 1;
  const char *q = b;
  for (; *q; q++) {
    if (*q == '[') depth++;
    else if (*q == ']' && --depth == 0) break;
  }
  if (!*q) {
    conprintf("?No closing bracket on array dimension - %s\n", ref);
    return -9;
  }
  *letter = c;
  char raw[1025];
  int len = (int)(q - b);
  // The length test above stops at the first ], so nested text can still be longer than raw; this
  // cut keeps it inside the buffer.
  if (len > 1024) len = 1024;
  memcpy(raw, b, (size_t)len);
  raw[len] = '\0';
  char *r = raw;
  while (*r == ' ' || *r == '\t') r++;
  char *e = r + strlen(r);
  while (e > r && (e[-1] == ' ' || e[-1] == '\t')) *--e = '\0';
  char out[16];
  char *op = out;
  int room = 15;
  if (zzstring(r, &op, &room) < 0) out[0] = '\0';
  if (!out[0]) {
    *subscript = -17;
    return -2;
  }
  const char *val = out;
  char *ev = evalq(out);
  if (ev && *ev) val = ev;
  if (!ip_chknum(val)) {
    conprintf("?Array dimension or subscript missing or not numeric\n");
    return -9;
  }
  int n = ip_intval(val);
  if (n < 0) {
    if (cmflgs == 0) conprintf("\n");
    conprintf("?Array dimension or subscript not positive or zero\n");
    return -9;
  }
  *subscript = n;
  return 0;
}

int pusharray(int letter, int sub) {
  (void)sub;
  int s = arraytoslot(letter);
  if (s < 0 || cmdlvl < 0 || cmdlvl >= CMDSTKL) return -1;
  // Subscript 0 exists in every declared array, so this only asks whether there is one.
  if (chkarray(letter, 0) >= 0) {
    savaptr[cmdlvl][s] = a_ptr[s];
    savadim[cmdlvl][s] = a_dim[s];
  } else {
    savaptr[cmdlvl][s] = nullptr;
    savadim[cmdlvl][s] = -23;
  }
  // The vector is not freed, since savaptr now holds it. Clearing the slot also keeps a later
  // dclarray from freeing the saved strings.
  a_ptr[s] = nullptr;
  a_dim[s] = 0;
  return 0;
}

// Returns 1 for a simple variable, with subscript -1, and 2 for an element of a declared array.
// Anything else prints a message and returns -9.
int parsevar(const char *name, int *letter, int *subscript) {
  const char *s = name;
  if (*s == '\\') s++;
  if (*s != '%' && *s != '&') {
    conprintf("?Not a variable name - %s\n", name);
    return -9;
  }
  if (strlen(s) < 2) {
    conprintf("?Incomplete variable name - %s\n", name);
    return -9;
  }
  if (*s == '%') {
    if (s[2]) {
      conprintf("?Only one character after '%%' in variable name, please\n");
      return -9;
    }
    *letter = (unsigned char)s[1];
    *subscript = -1;
    return 1;
  }
  if (!isalpha((unsigned char)s[1]) && s[1] != '_' && s[1] != '@') {
    conprintf("?Array subscript expected - %s\n", name);
    return -9;
  }
  if (s[2] != '[') {
    conprintf("?Array subscript expected - %s\n", name);
    return -9;
  }
  int x = arraynam(s, letter, subscript);
  if (x == -9) return -9;
  if (x == -2) {
    // A whole-array reference is no variable here.
    conprintf("?Invalid array reference - %s\n", name);
    return -9;
  }
  if (x < 0) {
    conprintf("?Invalid array reference - %s\n", name);
    return -9;
  }
  int d = chkarray(*letter, *subscript);
  if (d < 0) {
    conprintf("?Array not declared or subscript out of range\n");
    return -9;
  }
  return 2;
}

// Name of a slot's letter for messages.
int arrayletter(int slot) { return slottoletter(slot); }

int storearray(int letter, const char *const *items, int count) {
  int slot = dclarray(letter, count);
  if (slot < 0) return -1;
  // Each item keeps its own index, and items[0] is not read.
  for (int i = 1; i < count; i++) makestr(&a_ptr[slot][i], items[i]);
  return 0;
}
