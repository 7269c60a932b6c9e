// Wildcard expansion into expnames.
//
// The own walker splits the pattern at '/' and matches one segment per
// directory level with xbmatch; literal segments cost one stat each and
// only directories that a wildcard segment needs are read. Recursive
// expansion walks the whole tree below the literal start of the pattern and
// matches each file's path (or, for a pattern without '/', its bare name).
// The shell-style expansion uses glob(3): patterns can come from a peer, so
// they never reach a shell.
#include "sys/expand.h"

#include <dirent.h>
#include <glob.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/files.h"
#include "sys/signals.h"

char **expnames = NULL;
int stathack = 1;
int wildshell = 0;

namespace {

// Options of one expansion; cleared again after it.
int xfilonly, xdironly, xrecursive, xmatchdot, xnobackup;

int exptotal = -1;  // names of the last expansion, -1 before the first
int expleft = 0;    // names not yet taken by znext
int expcursor = 0;  // index of the next name

// String space: blocks of this size, allocated as needed and reused from
// the start by every expansion, so names stay valid until the next one.
const size_t BLOCKSIZE = 500000;
std::vector<std::unique_ptr<char[]>> blocks;
size_t curblock, blockused;

void spacereset() { curblock = 0, blockused = 0; }

// Room for n bytes in the string space; NULL when memory runs out.
char *spacealloc(size_t n) {
  if (n > BLOCKSIZE) return NULL;
  if (curblock < blocks.size() && blockused + n > BLOCKSIZE) curblock++, blockused = 0;
  if (curblock >= blocks.size()) {
    char *b = new (std::nothrow) char[BLOCKSIZE];
    if (!b) {
      if (blocks.empty()) fprintf(stderr, "fgen can't malloc string space\n");
      return NULL;
    }
    blocks.emplace_back(b);
    curblock = blocks.size() - 1;
    blockused = 0;
  }
  char *p = blocks[curblock].get() + blockused;
  blockused += n;
  return p;
}

int expcount;  // names stored by the running expansion, -1 after an overflow

enum { KIND_UNKNOWN = 0, KIND_FILE = 1, KIND_DIR = 2 };

void stripdotslash(std::string &s) {
  while (s.size() >= 2 && s[0] == '.' && s[1] == '/') s.erase(0, 2);
}

// Adds one result. Directories end in '/'.
void addresult(std::string name, int kind) {
  if (expcount < 0 || name.empty()) return;
  if (kind == KIND_UNKNOWN) kind = isdir(name.c_str()) ? KIND_DIR : KIND_FILE;
  if (kind == KIND_DIR && xfilonly) return;
  if (kind == KIND_FILE && xdironly) return;
  stripdotslash(name);
  if (name.empty()) return;
  if (kind == KIND_DIR && name.back() != '/') name += '/';
  char *p = expcount < XB_MAXEXPAND ? spacealloc(name.size() + 1) : NULL;
  if (!p) {
    expcount = -1;
    return;
  }
  std::memcpy(p, name.c_str(), name.size() + 1);
  expnames[expcount++] = p;
}

// A literal segment with its '\' quotes removed.
std::string unquote(const std::string &seg) {
  std::string out;
  for (size_t i = 0; i < seg.size(); i++) {
    if (seg[i] == '\\' && i + 1 < seg.size()) i++;
    out += seg[i];
  }
  return out;
}

bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

struct DirCloser {
  void operator()(DIR *d) const { closedir(d); }
};
typedef std::unique_ptr<DIR, DirCloser> DirPtr;

struct Walk {
  std::vector<std::string> segs;
  std::string xpat;     // the whole pattern, leading "./" removed
  bool absolute;
  bool patslash;        // the pattern has a '/'
  bool nostat;          // entries count as files without a stat
};

// Whether a name beginning with '.' may be matched by this segment.
bool dotallowed(const std::string &seg) { return xmatchdot || (!seg.empty() && seg[0] == '.'); }

// Kind of an entry: from the directory entry when it says, else by stat.
int entrykind(const std::string &path, const struct dirent *e, bool nostat) {
  if (nostat) return KIND_FILE;
#ifdef DT_DIR
  if (e->d_type == DT_DIR) return KIND_DIR;
  if (e->d_type == DT_REG || e->d_type == DT_FIFO || e->d_type == DT_CHR ||
      e->d_type == DT_BLK || e->d_type == DT_SOCK)
    return KIND_FILE;
#endif
  return isdir(path.c_str()) ? KIND_DIR : KIND_FILE;
}

// Non-recursive: one segment per directory level; sofar ends with '/'.
void traverse(Walk &w, size_t segi, const std::string &sofar) {
  if (expcount < 0) return;
  if (segi == w.segs.size()) {
    std::string r = sofar;
    if (r.size() > 1 && r.back() == '/') r.pop_back();
    addresult(r, KIND_UNKNOWN);
    return;
  }
  const std::string &seg = w.segs[segi];
  bool last = segi + 1 == w.segs.size();
  if (!xbhaswild(seg.c_str())) {
    std::string p = sofar + unquote(seg);
    if (exists(p)) traverse(w, segi + 1, p + "/");
    return;
  }
  DirPtr d(opendir(sofar.c_str()));
  if (!d) return;
  bool dotok = dotallowed(seg);
  int opts = XBM_PATH | (dotok ? XBM_DOT : 0);
  while (struct dirent *e = readdir(d.get())) {
    xbsafepoint();
    const char *name = e->d_name;
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
    if (name[0] == '.' && !dotok) continue;
    if (!xbmatch(seg.c_str(), name, 1, opts)) continue;
    std::string path = sofar + name;
    if (last) {
      addresult(path, entrykind(path, e, w.nostat));
    } else if (entrykind(path, e, false) == KIND_DIR) {
      traverse(w, segi + 1, path + "/");
    }
    if (expcount < 0) return;
  }
}

// Recursive: every file below dir whose path (or bare name) matches.
// Directories already being walked (a symbolic link back up the tree) are
// not entered again.
struct DirId {
  dev_t dev;
  ino_t ino;
};

void descend(Walk &w, const std::string &dir, std::vector<DirId> &above) {
  if (expcount < 0) return;
  struct stat st;
  if (stat(dir.c_str(), &st) < 0) return;
  for (const DirId &d : above)
    if (d.dev == st.st_dev && d.ino == st.st_ino) return;
  DirPtr d(opendir(dir.c_str()));
  if (!d) return;
  above.push_back(DirId{st.st_dev, st.st_ino});
  const std::string &lastseg = w.segs.back();
  bool dotok = dotallowed(lastseg);
  while (struct dirent *e = readdir(d.get())) {
    xbsafepoint();
    const char *name = e->d_name;
    if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) continue;
    if (name[0] == '.' && !dotok) continue;
    std::string path = dir + name;
    if (entrykind(path, e, false) == KIND_DIR) {
      if (lastseg == "*") addresult(path, KIND_DIR);
      descend(w, path + "/", above);
    } else {
      std::string s = path;
      if (w.patslash) {
        stripdotslash(s);
      } else {
        s = name;
      }
      if (xbmatch(w.xpat.c_str(), s.c_str(), 1, dotok ? XBM_DOT : 0))
        addresult(path, KIND_FILE);
    }
    if (expcount < 0) break;
  }
  above.pop_back();
}

int fgen(const std::string &pattern) {
  Walk w;
  w.absolute = pattern[0] == '/';
  std::string p = pattern;
  size_t i = w.absolute ? 1 : 0;
  while (i <= p.size()) {
    size_t e = p.find('/', i);
    if (e == std::string::npos) e = p.size();
    std::string seg = p.substr(i, e - i);
    if (seg.size() > 255) seg.resize(255);
    if (seg == "**") seg = "*";
    if (!seg.empty()) w.segs.push_back(seg);
    i = e + 1;
  }
  if (w.segs.empty()) return 0;
  w.xpat = p;
  stripdotslash(w.xpat);
  w.patslash = w.xpat.find('/') != std::string::npos;
  w.nostat = stathack && !xrecursive && !xfilonly && !xdironly && !w.patslash;
  spacereset();
  expcount = 0;
  std::string sofar = w.absolute ? "/" : "./";
  if (!xrecursive) {
    traverse(w, 0, sofar);
    return expcount;
  }
  // The literal directories at the start of an absolute or wild pattern
  // fix where the walk begins.
  size_t segi = 0;
  if (w.absolute || xbhaswild(p.c_str())) {
    while (segi < w.segs.size() && !xbhaswild(w.segs[segi].c_str())) {
      std::string next = sofar + unquote(w.segs[segi]);
      if (!exists(next)) return 0;
      sofar = next + "/";
      segi++;
    }
    if (segi == w.segs.size()) {
      sofar.pop_back();
      addresult(sofar, KIND_UNKNOWN);
      return expcount;
    }
  }
  if (!isdir(sofar.c_str())) return 0;
  std::vector<DirId> above;
  descend(w, sofar, above);
  return expcount;
}

// Shell-style expansion without a shell.
int shxpand(const std::string &pattern) {
  glob_t g;
  std::memset(&g, 0, sizeof g);
  int flags = GLOB_BRACE;
  if (xmatchdot) flags |= GLOB_PERIOD;
  int r = glob(pattern.c_str(), flags, NULL, &g);
  spacereset();
  expcount = 0;
  if (r == 0) {
    for (size_t i = 0; i < g.gl_pathc && expcount >= 0; i++) {
      const char *name = g.gl_pathv[i];
      if (zchki(name) == -1) continue;
      int kind = isdir(name) ? KIND_DIR : KIND_FILE;
      if (kind == KIND_DIR && xfilonly) continue;
      if (kind == KIND_FILE && xdironly) continue;
      // Names are stored as the expansion gave them (no '/' added).
      char *p = expcount < XB_MAXEXPAND ? spacealloc(std::strlen(name) + 1) : NULL;
      if (!p) {
        expcount = -1;
        break;
      }
      std::strcpy(p, name);
      expnames[expcount++] = p;
    }
  }
  globfree(&g);
  return expcount;
}

}  // namespace

int zxpand(const char *pattern) {
  if (!pattern) return 0;
  if (pattern[0] == '~') {
    const char *x = tilde_expand(pattern);
    if (x && *x) pattern = x;
  }
  std::string p = pattern;
  if (p.size() > 1023) p.resize(1023);
  if (p.empty()) return 0;
  if (p.back() == '/') {
    p += '*';
  } else if (p.size() >= 2 && p.compare(p.size() - 2, 2, "/.") == 0) {
    p.back() = '*';
  } else if (p == ".") {
    p = "*";
  } else if (isdir(p.c_str())) {
    p += "/*";
  }
  if (!expnames) {
    expnames = new (std::nothrow) char *[XB_MAXEXPAND];
    if (!expnames) return 0;
  }
  exptotal = 0;
  expleft = 0;
  int n = (wildshell && !nopush) ? shxpand(p) : fgen(p);
  exptotal = n;
  expleft = n > 0 ? n : 0;
  expcursor = 0;
  return n;
}

int nzxpand(const char *pattern, int flags) {
  xfilonly = (flags & 3) == ZX_FILONLY;
  xdironly = (flags & 3) == ZX_DIRONLY;
  xrecursive = (flags & ZX_RECURSE) != 0;
  xmatchdot = (flags & ZX_MATCHDOT) != 0;
  xnobackup = (flags & ZX_NOBACKUP) != 0;
  struct Clear {
    ~Clear() { xfilonly = xdironly = xrecursive = xmatchdot = xnobackup = 0; }
  } clear;
  return zxpand(pattern);
}

int znext(char *buf) {
  expleft--;
  if (expleft + 1 > 0 && expnames && expcursor < exptotal) {
    strcopyn(buf, expnames[expcursor++], 1024);
  } else {
    buf[0] = '\0';
  }
  return expleft + 1;
}

int zxrewind(void) {
  if (exptotal < 0 || !expnames) return -1;
  expcursor = 0;
  expleft = exptotal;
  return exptotal;
}

int zspacechk(const char *, long) { return 1; }
