// Field parsers: numbers (cmnum), words (cmfld), free text (cmtxt) and the
// names of files to be written (cmofi).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/hooks.h"

static char emptystr[1] = "";

// Runs the evaluator on in, into atxbuf. 0, or -1 when it failed.
int cmexpand(xx_strp f, const char *in) {
  atxlen = CMDBUFL;
  char *p = atxbuf;
  // in may be atxbuf itself: the evaluator reads a copy (on the stack
  // when it is short, as fields are).
  if (!in) in = "";
  size_t n = strlen(in);
  char small[512];
  std::string big;
  char *copy = small;
  if (n < sizeof small) {
    memcpy(small, in, n + 1);
  } else {
    big.assign(in, n);
    copy = big.data();
  }
  atxbuf[0] = '\0';
  if (f(copy, &p, &atxlen) < 0) return -1;
  return 0;
}

// Keeps the caller's default (which may be temporary) in cmdefault.
static int setdefault(const char *dflt) {
  if (!dflt) dflt = "";
  if (strlen(dflt) > CMDEFL) {
    conol("?Default too long\n");
    return -9;
  }
  cmcopy(cmdefault, dflt, CMDEFL);
  return 0;
}

// A -10 from the tokenizer: 1 to read again, else the result to return.
// In the Internet service an idle user ends the program.
int cmtimedout(int first) {
  if (gtimer() <= timelimit) return 1;
  if ((inserver || sstelnet) && !x_logged) return -10;  // a login field: its caller ends it
  if (inserver && !first) {
    conprintf("\r\nIXSD IDLE TIMEOUT: %d sec\r\n", timelimit);
    syshooks.exitprog(0, -1);
  }
  if (!quiet) conol("?Timed out\n");
  return -10;
}

// One word. 0 (a blank ended it), 1 (it ended the command) or a result code.
int cmfld(const char *help, const char *dflt, char **s, xx_strp f) {
  infield = 0;
  cc = 0;
  *s = emptystr;
  if (!help) help = "";
  if (setdefault(dflt) < 0) return -9;
  const char *secret = cmsecret ? np : nullptr;
  timerreset();
  int x;
  if (cmflgs == 1) {
    if (cmsetatom(cmdefault, 0) < 0) {
      conol("?Default too long\n");
      return -9;
    }
    x = 1;
  } else {
    x = gtword(0);
  }
  for (;;) {
    switch (x) {
      case 0:
      case 1:
        if (cc == 0) cmsetatom(cmdefault, 0);
        if (f && atmbuf[0]) {
          if (cmexpand(f, atmbuf) < 0) return -2;
          if (cmsetatom(atxbuf, 1) < 0) {
            conol("Value too long\n");
            return -9;
          }
        }
        if (!atmbuf[0]) {
          cmsetatom(cmdefault, 0);
          if (!atmbuf[0]) return -3;
        }
        *s = atmbuf;
        if (secret) { cmsecretmark(secret); cmsecret = 0; }
        return x;
      case 2:
        if (cc == 0 && cmdefault[0]) {
          conprintf("%s ", cmdefault);
          addbuf(cmdefault);
          cmsetatom(cmdefault, 0);
          cmflgs = 0;
          infield = 0;
          *s = atmbuf;
          return 0;
        }
        cmbell();
        x = gtword(0);
        continue;
      case 3:
        if (*help) conprintf(" %s", help);
        else conol(" Please complete this field");
        conprintf("\n%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
        fflush(stdout);
        x = gtword(0);
        continue;
      case -9:
        conol("Command or field too long\n");
        return -9;
      case -1:
      case -2:
      case -3:
      case -4:
        return x;
      case -10: {
        int r = cmtimedout(0);
        if (r != 1) return r;
        x = gtword(0);
        continue;
      }
      default:
        x = gtword(0);
        continue;
    }
  }
}

// The rest of the command as text, as typed (or expanded through f).
int cmtxt(const char *help, const char *dflt, char **s, xx_strp f) {
  cmparen = 0;
  infield = 0;
  cc = 0;
  if (!help) help = "";
  if (setdefault(dflt) < 0) return -9;
  atmbuf[0] = '\0';
  *s = emptystr;
  const char *secret = cmsecret ? np : nullptr;
  timerreset();
  if (cmflgs == -1 && np && np < bp) bp = pp = np;  // rewound by cmfdb
  int x, first = 1;
  if (cmflgs == 1) {
    x = 1;
    *s = bp;  // nothing follows
  } else {
    x = gtword(0);
    *s = pp;
  }
  char *text = *s;
  auto nothingtyped = [&]() {
    for (char *t = text; t < bp && *t; t++)
      if (*t != ' ') return false;
    return true;
  };
  for (;;) {
    switch (x) {
      case 0:
        first = 0;
        x = gtword(0);
        continue;
      case 1: {
        char *t = text;
        while (*t == ' ') t++;
        if (nothingtyped()) t = cmdefault;
        if (f) {
          if (cmexpand(f, t) < 0) return -2;
          t = atxbuf[0] ? atxbuf : cmdefault;
        }
        size_t n = strlen(t);
        while (n > 1 && (t[n - 1] == ' ' || t[n - 1] == '\t')) t[--n] = '\0';
        *s = t;
        if (secret) { cmsecretmark(secret); cmsecret = 0; }
        cmrecalladd(nullptr);
        return 0;
      }
      case 2:
        if (nothingtyped()) {
          if (cmdefault[0]) {
            conprintf("%s ", cmdefault);
            addbuf(cmdefault);
            cmflgs = 0;
            infield = 0;
          } else {
            cmbell();
          }
        } else {
          // The only completion a text offers is the rest of its default.
          size_t tl = (size_t)(bp - text), dl = strlen(cmdefault);
          if (tl < dl && !strncmp(text, cmdefault, tl)) {
            conprintf("%s ", cmdefault + tl);
            addbuf(cmdefault + tl);
            cmflgs = 0;
            infield = 0;
          } else {
            cmbell();
          }
        }
        fflush(stdout);
        x = gtword(0);
        continue;
      case 3:
        if (*help) conprintf(" %s", help);
        else conol(" Text string");
        conprintf("\n%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
        fflush(stdout);
        x = gtword(0);
        continue;
      case -10: {
        int r = cmtimedout(first);
        if (r != 1) return r;
        x = gtword(0);
        continue;
      }
      case -9:
        conol("Command or field too long\n");
        return -9;
      case -4:
      case -2:
      case -1:
        return x;
      default:
        if (x == -3 && cmpktstart()) return -3;  // a transfer started at the prompt
        conprintf("?Unexpected return code from gtword() - %d\n", x);
        return -2;
    }
  }
}

// A number: decimal, a backslash character code, or (through f) a variable
// or an integer expression. 0 with *n set, -2 not a number, or the word
// field's result code.
static int decimal(const char *t, long *n) {
  if (!chknum(t)) return 0;
  errno = 0;
  long v = strtol(t, nullptr, 10);
  if (errno) return 0;
  *n = v;
  return 1;
}

static int charcode(const char *t, long *n, int *rc) {
  if (t[0] != '\\') return 0;
  char *p = const_cast<char *>(t);
  int v = xxesc(&p);
  if (v < 0) return 0;
  *n = v;
  *rc = *p ? -2 : 0;
  return 1;
}

int cmnuml(const char *help, const char *dflt, int radix, long *n, xx_strp f) {
  const char ob = (cmparen & 1) ? '(' : '{', cb = (cmparen & 1) ? ')' : '}';
  if (radix != 10) {
    conprintf("cmnum: illegal radix - %d\n", radix);
    return -1;
  }
  char *s;
  int x = cmfld(help, dflt, &s, nullptr);
  if (x < 0) return x;
  std::string t(s);
  if (t.size() >= 2 && t.front() == ob && t.back() == cb) t = t.substr(1, t.size() - 2);
  int rc;
  if (decimal(t.c_str(), n)) return 0;
  if (charcode(t.c_str(), n, &rc)) return rc;
  if (!f) return -2;
  if (cmexpand(f, t.c_str()) < 0) return -2;
  std::string v(atxbuf[0] ? atxbuf : cmdefault);
  if (decimal(v.c_str(), n)) return 0;
  if (charcode(v.c_str(), n, &rc)) return rc;
  const char *e = cmdparsehooks.evaluate(v.c_str());
  if (e && decimal(e, n)) return 0;
  return -2;
}

int cmnum(const char *help, const char *dflt, int radix, int *n, xx_strp f) {
  long v = *n;
  int x = cmnuml(help, dflt, radix, &v, f);
  if (v < INT_MIN || v > INT_MAX) return x < 0 ? x : -2;  // too big for this field
  *n = (int)v;
  return x;
}

// The name of a file to be written. 0 or 1 as the word field (0 when the
// name was expanded), 2 an existing directory, or a result code.
int cmofi(const char *help, const char *dflt, char **s, xx_strp f) {
  cmparen = 0;
  *s = emptystr;
  char *w;
  int x = cmfld(help && *help ? help : "Output file", dflt, &w, nullptr);
  if (x < 0) return x;
  std::string name(w);
  if (name.size() >= 2 && name.front() == '{' && name.back() == '}')
    name = name.substr(1, name.size() - 2);
  int expanded = 0;
  if (f) {
    int ref = 0;
    for (size_t i = 0; i < name.size() && !ref; i++) ref = isvarref(name.c_str() + i);
    if (ref) {
      if (cmexpand(f, name.c_str()) < 0) return -2;
      name = atxbuf[0] ? atxbuf : cmdefault;
      expanded = 1;
    }
  }
  if (!name.empty() && name[0] == '~') {
    const char *t = tilde_expand(name.c_str());
    if (t && *t) name = t;
  }
  if (cmsetatom(name.c_str(), 1) < 0) {
    conol("?Name too long\n");
    return -9;
  }
  if (haswild(atmbuf)) {
    conprintf("?Wildcards not allowed - %s\n", atmbuf);
    return -2;
  }
  if (isdir(atmbuf)) {
    *s = atmbuf;
    return 2;
  }
  if (strcmp(atmbuf, "/dev/tty") && zchko(atmbuf) < 0) {
    conprintf("?Write permission denied - %s\n", atmbuf);
    z_lasterr = -10;
    return -9;
  }
  *s = atmbuf;
  return expanded ? 0 : x;
}

int isvarref(const char *s) {
  if (!s || s[0] != '\\') return 0;
  int c = (unsigned char)s[1];
  if (c == '\\') return 1;
  if (c == '%') return s[2] != '\0';
  if (c == '&') {
    if (!s[2] || s[3] != '[') return 0;
    return strchr(s + 4, ']') != nullptr;
  }
  if (strchr("$mMvV", c) && c) return s[2] == '(';
  if (c == 'f' || c == 'F') {
    if (!s[2]) return 0;
    const char *o = strchr(s + 3, '(');
    return o && strchr(o + 1, ')') != nullptr;
  }
  return 0;
}
