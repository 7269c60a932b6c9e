// Input file and directory name fields: one parser (cmifi2) behind five
// entry points. Besides the default, "?" and ESC of every field it expands
// variable references, "~" and wildcards, completes a partial name on ESC
// from the file system, lists the matches on "?", looks a relative name up
// along a ":"-separated list of directories, and checks that what it found
// exists and can be read.
#include <cstdio>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "cmdparse/internal.h"
#include "lib/match.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filenames.h"
#include "sys/fileops.h"

int recursive = 0;

int nzxflags = 0;  // option word of the field's last expansion


namespace {

enum { MATCHMAX = 1023 };  // longest first match kept in filbuf

char emptystr[1] = "";

// Expands pat with the given files/directories choice and the dot-file and
// recursion settings in force.
int expand(const std::string &pat, int base) {
  nzxflags = base | (matchdot ? ZX_MATCHDOT : 0) | (recursive ? ZX_RECURSE : 0);
  return nzxpand(pat.c_str(), nzxflags);
}

bool hasvarref(const char *s) {
  for (; *s; s++)
    if (isvarref(s)) return true;
  return false;
}

// Appends s to the command at bp and echoes it (a completion without a
// blank after it; the field goes on).
void appendcmd(const char *s) {
  for (; *s && bp < cmdbuf + CMDBUFL; s++) {
    *bp++ = *s;
    conoc(*s);
  }
  *bp = '\0';
}

// The field's variable references expanded (when f is given and the field
// has one) and a leading "~" expanded; the result becomes the field.
// 0, -2 when the evaluator failed, -9 after msg when it is too long.
int expandfield(xx_strp f, const char *msg) {
  std::string name(atmbuf);
  if (f && hasvarref(name.c_str())) {
    if (cmexpand(f, name.c_str()) < 0) return -2;
    name = atxbuf[0] ? atxbuf : cmdefault;
  }
  if (!name.empty() && name[0] == '~') {
    const char *t = tilde_expand(name.c_str());
    if (t && *t) name = t;
  }
  if (cmsetatom(name.c_str(), 1) < 0) {
    conol(msg);
    return -9;
  }
  return 0;
}

// Length of s without its leading "./" pieces: the walker gives its names
// without them.
size_t countable(const char *s) {
  size_t skip = 0;
  while (s[skip] == '.' && s[skip + 1] == '/') {
    skip += 2;
    while (s[skip] == '/') skip++;
  }
  return strlen(s) - skip;
}

// The next element of a ":"-separated path from *pos ("." for an empty
// one); false when the path is used up.
bool nextelement(const std::string &path, size_t *pos, std::string *elem) {
  if (path.empty() || *pos > path.size()) return false;
  size_t e = path.find(':', *pos);
  if (e == std::string::npos) e = path.size();
  *elem = path.substr(*pos, e - *pos);
  *pos = e + 1;
  if (elem->empty()) elem->assign(1, '.');
  return true;
}

}  // namespace

int cmifi2(const char *help, const char *dflt, char **s, int *wild, int d,
           const char *path, xx_strp f, int dirflg) {
  int unusedwild;
  if (!wild) wild = &unusedwild;
  *wild = 0;
  *s = emptystr;
  cmparen = 0;
  const std::string pathcopy = path ? path : "";
  size_t pathpos = 0;
  if (!dflt) dflt = "";
  if (strlen(dflt) > CMDEFL) {
    conol("?Default name too long\n");
    return -9;
  }
  cmcopy(cmdefault, dflt, CMDEFL);
  infield = 0;
  cc = 0;
  timerreset();
  const char *kind = dirflg ? "directories" : "files";
  std::string sv;        // the name as given, for the messages
  bool firstpass = true;
  int typed = 0;         // characters typed for this field

  int x;
  if (cmflgs == 1) {
    if (cmsetatom(cmdefault, 1) < 0) {
      conol("?Default name too long\n");
      return -9;
    }
    x = 1;
  } else {
    x = gtword(0);
  }

  for (;;) {
    *s = atmbuf;
    typed = cc;
    switch (x) {
      case 0:
      case 1:
        break;  // the name is complete: below

      case 2: {  // ESC: complete the name from the file system
        if (typed == 0) {
          if (!cmdefault[0]) {
            cmbell();
            x = gtword(0);
            continue;
          }
          conprintf("%s ", cmdefault);
          addbuf(cmdefault);
          if (cmsetatom(cmdefault, 1) < 0) {
            conol("Default name too long\n");
            return -9;
          }
          cmflgs = 0;
          infield = 0;
          x = 0;  // the default is the name
          break;
        }
        int r = expandfield(f, "Expanded name too long\n");
        if (r < 0) return r;
        if (!strcmp(atmbuf, "..")) {
          appendcmd("/");
          *wild = 0;
          x = gtword(0);
          continue;
        }
        if (!strcmp(atmbuf, ".")) {
          cmbell();
          return -1;
        }
        size_t count = countable(atmbuf);
        int n = expand(std::string(atmbuf) + "*", 0);
        filbuf[0] = '\0';
        if (n > 0) {
          char first[1024];
          znext(first);
          cmcopy(filbuf, first, MATCHMAX);
        }
        *wild = n > 1;
        if (n == 0) {
          if (quietmatch) {
            cmbell();
            return -1;
          }
          conprintf("?No %s match - %s\n", kind, atmbuf);
          return -9;
        }
        if (n < 0) {
          conprintf("?Too many %s match - %s\n", kind, atmbuf);
          return -9;
        }
        size_t flen = strlen(filbuf);
        if (n > 1) {
          // Cut the first match where the others stop agreeing with it.
          char other[1024];
          for (int i = 1; i < n && znext(other) > 0; i++) {
            size_t k = 0;
            while (k < flen && filbuf[k] == other[k]) k++;
            flen = k;
          }
          filbuf[flen] = '\0';
          if (flen > count) {
            appendcmd(filbuf + count);
            if (cmsetatom(filbuf, 1) < 0) {
              conol("?Partial name too long\n");
              return -9;
            }
          }
          cmbell();
          x = gtword(0);
          continue;
        }
        // One match.
        bool isd = (flen && filbuf[flen - 1] == '/') || isdir(filbuf);
        if (isd && flen < MATCHMAX && filbuf[flen - 1] != '/') {
          filbuf[flen++] = '/';
          filbuf[flen] = '\0';
        }
        const char *more = flen > count ? filbuf + count : "";
        if (isd && !dirflg) {
          // A directory: the user goes on inside it.
          cmbell();
          appendcmd(more);
          if (cmsetatom(filbuf, 1) < 0) {
            conol("?Directory name too long\n");
            return -9;
          }
          x = gtword(0);
          continue;
        }
        conprintf("%s ", more);
        addbuf(more);
        if (cmsetatom(filbuf, 1) < 0) {
          conol("?Completed name too long\n");
          return -9;
        }
        if (dirflg && !isd) {
          conprintf("?Not a directory - %s\n", filbuf);
          return -9;
        }
        cmflgs = 0;
        infield = 0;
        *s = atmbuf;
        return 0;
      }

      case 3: {  // "?": the matching names
        if (help && *help) conprintf(" %s", help);
        else conol(dirflg ? " Directory name" : " Input file specification");
        int r = expandfield(f, "?Expanded name too long\n");
        if (r < 0) return r;
        int n = expand(std::string(atmbuf) + "*", dirflg ? ZX_DIRONLY : 0);
        if (n == 0) {
          if (quietmatch) {
            conprintf(": %s\n", atmbuf);
            conprintf("%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
            fflush(stdout);
            return -1;
          }
          conprintf("?No %s match - %s\n", kind, atmbuf);
          return -9;
        }
        if (n < 0) {
          conprintf("?Too many %s match - %s\n", kind, atmbuf);
          return -9;
        }
        conol(", one of the following:\n");
        if (cmnamelist(n, "", "", 1, 0) < 0) return -9;
        conprintf("%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
        fflush(stdout);
        x = gtword(0);
        continue;
      }

      case -10: {
        int r = cmtimedout(0);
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
        // A transfer started at the prompt goes back to the command loop.
        if (x == -3 && cmpktstart()) return -3;
        x = gtword(0);
        continue;
    }

    // ---- The name is complete (x is 0 or 1) ----
    for (;;) {
      if (typed == 0 && firstpass) cmsetatom(cmdefault, 1);
      if (!atmbuf[0]) return -3;
      std::string name(atmbuf);
      if (name.size() >= 2 && name.front() == '{' && name.back() == '}')
        name = name.substr(1, name.size() - 2);
      if (f && hasvarref(name.c_str())) {
        if (cmexpand(f, name.c_str()) < 0) return -2;
        name = atxbuf[0] ? atxbuf : cmdefault;
      }
      if (!name.empty() && name[0] == '~') {
        const char *t = tilde_expand(name.c_str());
        if (t && *t) name = t;
      }
      if (cmsetatom(name.c_str(), 1) < 0) {
        conol("Expanded name too long\n");
        return -9;
      }
      *s = atmbuf;
      if (firstpass) {
        sv = atmbuf;
        firstpass = false;
      }
      const bool itsadir = isdir(atmbuf);
      const bool given_wild = haswild(sv.c_str());

      int n = 0;
      bool expanded = false;
      if (dirflg) {
        if (haswild(atmbuf) || (diractive && (!strcmp(atmbuf, ".") || !strcmp(atmbuf, "..")))) {
          n = expand(atmbuf, ZX_DIRONLY);
          expanded = true;
        } else {
          n = itsadir ? 1 : 0;
        }
      } else {
        n = expand(atmbuf, d ? 0 : ZX_FILONLY);
        expanded = true;
      }
      if (!expanded && diractive) {
        n = expand(atmbuf, ZX_DIRONLY);
        expanded = true;
      }

      *wild = (given_wild || n > 1) && !itsadir;
      if (!*wild) *wild = recursive;

      if (dirflg && *wild && !diractive) {
        conol("?Wildcard matches more than one directory\n");
        return -9;
      }
      // A directory named in a file field is the caller's to judge (with d
      // it is accepted as it is); it is never replaced by what it holds.
      if (!dirflg && itsadir) {
        zxrewind();
        return x;
      }
      if (n < 0) {
        conprintf("?Too many %s match - %s\n", kind, sv.c_str());
        return -9;
      }
      if (n > 0) {
        if (*wild || n > 1) return x;
        if (expanded) {
          char one[1024];
          zxrewind();
          znext(one);
          if (one[0] && cmsetatom(one, 1) < 0) {
            conol("Expanded name too long\n");
            return -9;
          }
        }
        zxrewind();
        *s = atmbuf;
        if (dirflg) {
          if (!isdir(atmbuf)) {
            conprintf("?Not a directory - %s\n", atmbuf);
            z_lasterr = -10;
            return -9;
          }
          return x;
        }
        long r = zchki(atmbuf);
        if (r == -3) {
          if (!incmfdb) {
            if (diractive) conol("?Read permission denied\n");
            else conprintf("?Read permission denied - %s\n", atmbuf);
          }
          z_lasterr = -10;
          return incmfdb ? -6 : -9;
        }
        if (r == -2) {
          if (recursive) return x;
          if (d) return 0;
          if (!incmfdb) conprintf("?File not readable - %s\n", atmbuf);
          z_lasterr = -10;
          return incmfdb ? -6 : -9;
        }
        if (r == -1) {
          if (!quietmatch && !incmfdb) conprintf("?File not found - %s\n", atmbuf);
          z_lasterr = -6;
          return incmfdb ? -6 : -9;
        }
        return x;
      }
      // Nothing matched: the next directory of the search path, if any.
      std::string elem;
      if (sv[0] != '/' && sv[0] != '~' && nextelement(pathcopy, &pathpos, &elem)) {
        if (elem.back() != '/') elem += '/';
        elem += sv;
        if (cmsetatom(elem.c_str(), 1) < 0) {
          conol("Expanded name too long\n");
          return -9;
        }
        typed = cc;
        x = 1;
        continue;
      }
      if (d) return -2;
      if (!quietmatch) conprintf("?No %s match - %s\n", kind, sv.c_str());
      z_lasterr = -6;
      return incmfdb ? -6 : -9;
    }
  }
}

int cmifi(const char *help, const char *dflt, char **s, int *wild, xx_strp f) {
  return cmifi2(help, dflt, s, wild, 0, nullptr, f, 0);
}

int cmifiq(const char *help, const char *dflt, char **s, int *wild, xx_strp f) {
  int save = quietmatch;
  quietmatch = 1;
  int x = cmifi2(help, dflt, s, wild, 0, nullptr, f, 0);
  quietmatch = save;
  return x;
}

int cmifip(const char *help, const char *dflt, char **s, int *wild, int, const char *path,
           xx_strp f) {
  return cmifi2(help, dflt, s, wild, 0, path, f, 0);
}

int cmdirnam(const char *help, const char *dflt, char **s, xx_strp f) {
  int unused = 0;
  return cmifi2(help, dflt, s, &unused, 0, nullptr, f, 1);
}

int cmdirpth(const char *help, const char *dflt, char **s, const char *path, xx_strp f) {
  int unused = 0;
  return cmifi2(help, dflt, s, &unused, 0, path, f, 1);
}

int cmoutfile(const char *help, const char *dflt, char *name, int size, int pipes) {
  char *s = nullptr;
  int x = cmofi(help, dflt, &s, xbzzeval);
  if (x < 0) return x;
  if (isdir(s)) {
    conprintf("?Sorry, %s is a directory name\n", s);
    return -9;
  }
  name[0] = '\0';
  if (!pipes || *s != '|') {
    static char full[1024];
    zfnqfpres *fq = zfnqfp(s, (int)sizeof(full), full);
    if (fq && fq->fpath && *fq->fpath) strcopyn(name, fq->fpath, size);
    else if (zfullname(s, (int)sizeof(full), full) == 0) strcopyn(name, full, size);  // a new file
  }
  if (!name[0]) strcopyn(name, s, size);
  return x;
}
