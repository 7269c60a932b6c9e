// The value parsers that finish most SET commands (an on/off switch, an
// off/on/auto switch, a bounded number, a control character).
//
// Each parser reads its field, confirms the end of the command and only
// then stores, so a command with a bad or extra field changes nothing.
#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include <string>

const kwentry onofftab[NONOFF] = {
  {"off", 0, 0},
  {"on", 1, 0},
};
const kwentry onoffautotab[NONOFFAUTO] = {
  {"auto", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};

int setonoffd(int *x, const char *dflt) {
  int y = cmkey(onofftab, NONOFF, "", dflt, xbzzeval);
  if (y < 0) return y;
  int z = cmcfm();
  if (z < 0) return z;
  *x = y;
  return 1;
}

int setonoff(int *x) { return setonoffd(x, "on"); }

int setonauto(int *x) {
  int y = cmkey(onoffautotab, NONOFFAUTO, "", "auto", xbzzeval);
  if (y < 0) return y;
  int z = cmcfm();
  if (z < 0) return z;
  *x = y;
  return 1;
}

int setnum(int *x, int value, int rc, int max) {
  debug(F101, "setnum", "", rc);
  if (rc == -3) {
    conprintf("\n?Value required\n");
    return -9;
  }
  if (rc == -2) {
    conprintf("%s?Not a number: %s\n", cmflgs == 1 ? "" : "\n", atxbuf);
    return -9;
  }
  if (rc < 0) return rc;
  if (max != -1 && value > max) {
    conprintf("?Sorry, %d is the maximum\n", max);
    return -9;
  }
  int z = cmcfm();
  if (z < 0) return z;
  *x = value;
  return 1;
}

// A number field read with the evaluator's messages held back.
int setquietnum(const char *help, const char *dflt, int *n) {
  int sv = evalquiet;
  evalquiet = 1;
  int x = cmnum(help, dflt, 10, n, xbzzeval);
  evalquiet = sv;
  return x;
}

int setcc(const char *dflt, int *x) {
  int n = 0;
  int y = setquietnum("Control character,\n numeric ASCII value,\n or in ^X notation,\n"
                      " or preceded by a backslash and entered literally",
                      dflt, &n);
  if (y < 0 && y != -2) return y;
  int value;
  if (y >= 0) {
    if ((n > 31 && n != 127) || n < 0) {
      conprintf("\n?Not in ASCII control range - %d\n", n);
      return -9;
    }
    value = n;
  } else {
    // The field as text, expanded, trailing blanks removed.
    std::string raw(atmbuf ? atmbuf : "");
    std::string t;
    {
      char buf[ATMBUFL + 2];
      char *p = buf;
      int room = ATMBUFL;
      buf[0] = '\0';
      if (xbzzeval(raw.data(), &p, &room) < 0) strcopyn(buf, raw.c_str(), (int)sizeof buf);
      t = buf;
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    if (t.size() == 1) {
      int c = (unsigned char)t[0];
      if (c > 31 && c != 127) {
        conprintf("\n?Not a control character - %d\n", c);
        return -9;
      }
      value = c;
    } else if (t.size() == 2 && t[0] == '^') {
      int c = (unsigned char)t[1];
      if (c >= 'a' && c <= 'z') c -= 32;
      if (c < '?' || c > '_') {
        conprintf("?Not a control character - %s\n", t.c_str());
        return -9;
      }
      value = c ^ 64;
    } else {
      conprintf("?Invalid - %s\n", t.c_str());
      return -9;
    }
  }
  int z = cmcfm();
  if (z < 0) return z;
  *x = value;
  return 1;
}
