// What the SEND and GET front ends share (their switch slots, the protocol
// twins, the common checks), the send list and the file-name pattern
// lists, and CONNECT's front end.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/filecmds.h"
#include "commands/xferint.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The settings of the transfer themselves are the engine's (protocol/xfersets.h).

const kwentry xffntab[3] = {
  {"converted", 1, 0},
  {"literal", 0, 0},
  {"standard", 1, KW_INVISIBLE},
};

// ---- What the SEND and GET families share ----

swslots::swslots() {
  // The -1 is what given() tests for; 0 would not do, because it is a real value for switches such
  // as /FILENAMES:LITERAL.
  for (int i = 0; i < NSWSLOTS; i++) {
    text[i] = nullptr;
    num[i] = -1;
  }
}

swslots::~swslots() {
  for (int i = 0; i < NSWSLOTS; i++) free(text[i]);
}

// The old text is freed before t is copied, so t must not point at this slot's own text. The
// number becomes 1 even when t is NULL, which makes the switch count as given with str() returning
// "".
void swslots::settext(int i, const char *t) {
  free(text[i]);
  text[i] = t ? strdup(t) : nullptr;  // a failed copy: as if no text was given
  num[i] = 1;
}

void swslots::clear(int i) {
  free(text[i]);
  text[i] = nullptr;
  num[i] = -1;
}

int xfallowed(int sw) {
  if (!inserver) return 1;
  // Bit 1 of sw permits use when local without an incoming TCP connection, bit 2 in the other
  // cases. With sw = 2 a local session gets 0, and sw = 3 allows both.
  int bit = (local && !tcp_incoming) ? 1 : 2;
  return (sw & bit) != 0;
}

int xfswarg(const char *takesword) {
  // This relies on the break character and cmresult left by the switch keyword just parsed, so it
  // must be called before anything else is parsed.
  int brk = cmgetbrk();
  bool hasarg = brk == ':' || brk == '=';
  bool takes = (cmresult.kwflags & KW_TAKESARG) != 0;
  if (hasarg && !takes) {
    conprintf("?This switch does not take %s\n", takesword);
    return -9;
  }
  if (!hasarg && takes) {
    conprintf("?This switch requires an argument\n");
    return -9;
  }
  return 0;
}

void xftwin(int *g, int v) {
  // The first value saved stays, so several changes in one command still lead back to the setting
  // from before the first of them.
  if (*g == -1) *g = v;
}

void xfproto(int p) {
  // These saves overwrite the twins without a test, so this must run before the command changes
  // any of these settings; a later call would save the altered values. The xftwin calls that
  // follow then find the twins filled and leave them alone.
  g_protocol = protocol;
  g_urpsiz = urpsiz;
  g_spsizf = spsizf;
  g_spsiz = spsiz;
  g_spsizr = spsizr;
  g_spmax = spmax;
  g_wslotr = wslotr;
  g_prefixlevel = prefixlevel;
  g_fncact = fncact;
  g_fncnv = fncnv;
  g_fnspath = fnspath;
  g_fnrpath = fnrpath;
  if (p < 0 || p >= NPROTOS) return;
  protocol = p;
  const protorec &r = prototab[p];
  // In a table row -1 means that the protocol has no opinion, and the live setting is left as it
  // is.
  if (r.rcvsize != -1) urpsiz = r.rcvsize;
  // spsizf has to be loaded before the send size, because it decides how far that size reaches.
  // With a size of 1024 and spsizf nonzero, spsiz, spmax and spsizr all become 1024; with spsizf
  // zero only spsiz does.
  if (r.sndforced != -1) spsizf = r.sndforced;
  if (r.sndsize != -1) {
    spsiz = r.sndsize;
    if (spsizf) spmax = spsizr = r.sndsize;
  }
  if (r.window != -1) wslotr = r.window;
  if (r.prefixing != -1) prefixlevel = r.prefixing;
  if (r.collision != -1) fncact = r.collision;
  if (r.nameconv != -1) fncnv = r.nameconv;
  if (r.sendpaths != -1) fnspath = r.sendpaths;
  if (r.rcvpaths != -1) fnrpath = r.rcvpaths;
}

void xffilter(char **filter, char **g, const char *f) {
  // The old filter is copied before makestr replaces it. Storing "" for no filter keeps the twin
  // non-NULL, so a second call does not mistake it for unsaved.
  if (!*g) *g = strdup(*filter ? *filter : "");
  makestr(filter, f);
}

int xfhasvar(const char *s) {
  // This is a plain text search that does not interpret escapes; looking at s[1] is within bounds
  // because at the last character it is the terminating null.
  for (; s && *s; s++)
    if (s[0] == '\\' && s[1] == 'v') return 1;
  return 0;
}

int xfvaries(const char *t) {
  std::vector<char> buf(LINBUFSIZ);
  char *p = buf.data();
  // One byte is held back from the expansion so that the zero-filled buffer keeps a terminator. A
  // template that fails to expand counts as not varying.
  int room = LINBUFSIZ - 1;
  if (zzstring(t, &p, &room) < 0) return 0;
  return strcmp(buf.data(), t) != 0;
}

int xfmoveto(const char *dir) {
  if (isdir(dir)) return 0;
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  // The X stands where a file name would, so that the destination itself is the directory part:
  // "out" is handed to zmkdir as "out/X".
  path += 'X';
  if (zmkdir(path.c_str()) < 0) {
    conprintf("?Can't create \"%s\"\n", dir);
    return -9;
  }
  return 0;
}

void xfexcept(char **list, const char *text) {
  // All eight slots are emptied first, so a shorter new list leaves no patterns from the old one
  // behind it.
  for (int i = 0; i < 8; i++) makestr(&list[i], nullptr);
  makelist(text, list, 8);
}

int xfswtext(swslots &sl, int slot, const char *help, xx_strp f) {
  char *s = nullptr;
  int x = cmfld(help, "", &s, f);
  // Emptiness is judged before the braces are removed, unlike in xfswname, which also looks at
  // what is left afterwards.
  if (x == -3 || (x >= 0 && (!s || !*s))) return -3;
  if (x < 0) return x;
  std::string t = s;
  sl.settext(slot, unbrace(t.data()));
  return 0;
}

void xfswmode(swslots &sl, int v) {
  // Both slots are cleared before one is set, so at most one of them is ever given, whatever the
  // order of the switches.
  sl.clear(SW_BIN);
  sl.clear(SW_TXT);
  sl.set(v, 1);
}

void xfswrecover(swslots &sl) {
  sl.set(SW_RES, 1);
  // Going through xfswmode drops an earlier /TEXT. A /TEXT that comes later replaces the binary
  // mode but leaves SW_RES set.
  xfswmode(sl, SW_BIN);
}

void xfswrecursive(swslots &sl) {
  sl.set(SW_REC, 1);
  // This shares its slot with /PATHNAMES, so whichever of the two switches comes last decides.
  sl.set(SW_PTH, 1);
}

int xfswcommand(const char *filter, const char *refusal) {
  if (nopush) {
    conprintf("?Sorry, system command access is disabled\n");
    return -9;
  }
  if (filter && *filter) {
    conprintf("%s\n", refusal);
    return -9;
  }
  return 0;
}

int xfswexcept(swslots &sl) {
  // The text stays as typed: a brace list of patterns loses its outer
  // braces once, when it is split.
  std::string pat;
  int x = fspattern(pat);
  if (x < 0) return x;
  sl.settext(SW_EXC, pat.c_str());
  if (strlen(sl.str(SW_EXC)) > 256) {
    conprintf("?Pattern too long - 256 max\n");
    return -9;
  }
  return 0;
}

int xfswfilter(swslots &sl, const char *help) {
  char *s = nullptr;
  // No evaluation function is passed, so the variable stays in the text and can be expanded for
  // each file. An empty filter falls through to the variable test and is refused there.
  int x = cmfld(help, "", &s, nullptr);
  if (x < 0 && x != -3) return x;
  std::string t = (x == -3 || !s) ? "" : s;
  char *u = unbrace(t.data());
  if (!xfhasvar(u)) {
    conprintf("?Filter must contain a replacement variable for filename.\n");
    return -9;
  }
  sl.settext(SW_FLT, u);
  return 0;
}

int xfswname(swslots &sl, int v, const char *help) {
  if (v == SW_MOV) help = "device and/or directory for source file after sending";
  if (v == SW_REN) help = "new name for source file after sending";
  char *s = nullptr;
  // Only the /MOVE-TO directory is evaluated now; the other names keep their variables unexpanded,
  // since their values depend on the file being sent.
  int x = cmfld(help, "", &s, v == SW_MOV ? xbzzeval : nullptr);
  if (x == -3 || (x >= 0 && (!s || !*s))) {
    conprintf(v == SW_MOV ? "?Destination required\n"
              : v == SW_REN ? "?New name required\n" : "?name required\n");
    return -9;
  }
  if (x < 0) return x;
  std::string t = s;
  char *u = unbrace(t.data());
  // Text that is empty once its braces are gone leaves the slot untouched and still returns 0, as
  // if the switch had not been typed.
  if (*u) sl.settext(v, u);
  return 0;
}

int xfswnames(swslots &sl) {
  int x = cmkey(xffntab, 3, "", "converted", xbzzeval);
  if (x < 0) return x;
  sl.set(SW_NAM, x);
  return 0;
}

int xfswpaths(swslots &sl, const kwentry *tab, int n, const char *dflt) {
  int x = cmkey(tab, n, "", dflt, xbzzeval);
  if (x < 0) return x;
  sl.set(SW_PTH, x);
  return 0;
}

int xfsetmoveto(const swslots &sl, char **moveto) {
  if (!sl.given(SW_MOV)) return 0;
  // The guest test precedes xfmoveto, so a refused guest does not cause a directory to be made.
  if (isguest) {
    conprintf("?Sorry, /MOVE-TO not available to guests\n");
    return -9;
  }
  int x = xfmoveto(sl.str(SW_MOV));
  if (x < 0) return x;
  makestr(moveto, sl.str(SW_MOV));
  return 0;
}

int xfsetrenameto(const swslots &sl, char **renameto, int wild) {
  if (!sl.given(SW_REN)) return 0;
  if (isguest) {
    conprintf("?Sorry, /RENAME-TO not available to guests\n");
    return -9;
  }
  std::string t = sl.str(SW_REN);
  char *u = unbrace(t.data());
  if (!*u) {
    conprintf("?New name required for /RENAME\n");
    return -9;
  }
  if (wild && !xfvaries(u)) {
    conprintf("?/RENAME for file group must contain variables such as \\v(filename)\n");
    return -9;
  }
  makestr(renameto, u);
  return 0;
}

void xfsetnames(const swslots &sl, int *paths, int *twin2, int twin) {
  if (sl.given(SW_NAM)) {
    // If xfproto has run, the twin already holds the value from before the protocol row was
    // loaded, and this call does not replace it with the row's value.
    xftwin(&g_fncnv, fncnv);
    fncnv = (int)sl.num[SW_NAM];
  }
  if (sl.given(SW_PTH)) {
    // The value from before /PROTOCOL loaded its row is the one to come
    // back to; ftreset puts this twin back last.
    *twin2 = twin != -1 ? twin : *paths;
    *paths = (int)sl.num[SW_PTH];
  }
}

static const kwentry modetab[3] = {
  {"ascii", 0, KW_INVISIBLE},
  {"binary", 1, 0},
  {"text", 0, 0},
};

// The first pattern of list that matches name, or NULL.
static const char *patmatch(char **list, const char *name) {
  // The first NULL slot ends a list shorter than FTPSIZ, which is why patchange keeps the entries
  // packed without gaps.
  for (int i = 0; i < FTPSIZ && list[i]; i++)
    if (xbmatch(list[i], name, filecase, XBM_DOT)) return list[i];
  return nullptr;
}

// ADD SEND-LIST filespec [mode [as-name]]: appends one node to the send
// list.
int addsendlist(int cx) {
  if (cx == XXREMOVE) {
    conprintf("?Sorry, REMOVE SEND-LIST not implemented yet.\n");
    return -9;
  }
  if (protocol != PROTO_XAMBER) {
    conprintf("?Sorry, ADD SEND-LIST does not work with external protocols\n");
    return -9;
  }
  char *s = nullptr;
  int wild = 0;
  int x = cmifi2("File specification to add", "", &s, &wild, 0, nullptr, xbzzeval, 0);
  if (x < 0 && x != -3) return x;
  if (x == -3 || !s || !*s) {
    conprintf("?A file specification is required\n");
    return -9;
  }
  static char full[32774];
  zfnqfpres *fq = zfnqfp(s, (int)sizeof(full), full);
  std::string name = (fq && fq->fpath && *fq->fpath) ? fq->fpath : s;
  // fspec gathers the names of the whole list, each followed by a blank, and starts afresh when
  // the list is empty.
  if (nsendlist == 0) fspec[0] = '\0';
  size_t have = strlen(fspec);
  // The name, its blank and the null need size + 2 bytes: with 10 in use and a name of 5, the last
  // index written is 16, so fspeclen must be at least 17. When there is no room only this text
  // goes without the name; the file is still added to the list.
  if ((int)(have + name.size() + 1) < fspeclen) {
    memcpy(fspec + have, name.c_str(), name.size());
    fspec[have + name.size()] = ' ';
    fspec[have + name.size() + 1] = '\0';
  } else {
    conprintf("WARNING - \\v(filespec) buffer overflow\n");
  }
  int mode = binary;
  if (patterns) {
    // The patterns only pick the default offered by the keyword parse below, and a typed mode
    // overrides it. The second test looks at binary, not mode, so a name just turned to text is
    // not turned back by a binary pattern.
    if (mode == 1 && patmatch(textpat, name.c_str())) mode = 0;
    if (binary != 1 && patmatch(binpat, name.c_str())) mode = 1;
  }
  x = cmkey(modetab, 3, "type of file transfer", mode ? "binary" : "text", xbzzeval);
  if (x < 0) return x;
  mode = x;
  char *as = nullptr;
  x = cmfld(wild ? "\nAs-name template containing replacement variables such as \\v(filename)"
                 : "Name to send it with",
            "", &as, nullptr);
  if (x < 0 && x != -3) return x;
  std::string asname = (x == -3 || !as) ? "" : as;
  if (wild && !asname.empty()) {
    std::vector<char> buf(asname.size() * 4 + 1024);
    char *p = buf.data();
    int room = (int)buf.size() - 1;
    // An as-name without variables would give every file of the group the same name, so one that
    // expands to itself, or fails to expand, is refused.
    if (zzstring(asname.c_str(), &p, &room) < 0 || asname == buf.data()) {
      conprintf("?As-name for file group must contain variables such as \\v(filename)\n");
      return -9;
    }
  }
  if ((x = cmcfm()) < 0) return x;
  // Allocation waits for the confirmation, and the node is linked in only when complete. Each
  // failure path therefore frees just its own strings and node, and the list is never left half
  // changed. calloc leaves next NULL, as the new tail needs.
  sendlistent *node = (sendlistent *)calloc(1, sizeof(sendlistent));
  if (!node) {
    conprintf("Sorry, can't allocate file list node");
    return -9;
  }
  makestr(&node->name, name.c_str());
  if (!node->name) {
    free(node);
    conprintf("Sorry, can't allocate space for name");
    return -9;
  }
  if (!asname.empty()) {
    makestr(&node->asname, asname.c_str());
    if (!node->asname) {
      free(node->name);
      free(node);
      conprintf("Sorry, can't allocate space for as-name");
      return -9;
    }
  }
  node->mode = mode;
  if (sendlisttail) sendlisttail->next = node;
  else sendlist = node;
  sendlisttail = node;
  nsendlist++;
  success = 1;
  return 1;
}

// Adds patterns to, or removes them from, one of the pattern lists.
int patchange(int cx, char **list, std::vector<std::string> &pats) {
  int have = 0;
  while (have < FTPSIZ && list[have]) have++;
  if (cx == XXADD) {
    // The room is checked for all the patterns together before the first is stored, so an ADD that
    // does not fit changes nothing.
    if (have + (int)pats.size() > FTPSIZ) {
      conprintf("?Too many patterns - %d is the maximum\n", FTPSIZ);
      return -9;
    }
    for (auto &p : pats) makestr(&list[have++], p.c_str());
    // A NULL after the last entry marks the end of the list; a completely full list ends at FTPSIZ
    // instead.
    if (have < FTPSIZ) makestr(&list[have], nullptr);
    return 1;
  }
  int result = 0;
  for (auto &p : pats) {
    for (int i = 0; i < have; i++) {
      // Removal compares the pattern text exactly, without wildcard matching, and takes out only
      // the first equal entry for each pattern given.
      if (strcmp(list[i], p.c_str()) != 0) continue;
      free(list[i]);
      // The later pointers move down over the freed one and the last slot is cleared, since it
      // still holds a duplicate. Removing a from a, b, c moves two pointers, giving b, c, c, and
      // then b, c, NULL.
      memmove(&list[i], &list[i + 1], (size_t)(have - i - 1) * sizeof(char *));
      list[--have] = nullptr;
      result = 1;
      break;
    }
  }
  // For REMOVE, 1 means at least one pattern was found, and 0 that none was.
  return result;
}

// ADD or REMOVE TEXT-PATTERNS (list 2) or BINARY-PATTERNS (list 1).
int addpattern(int cx, int which) {
  std::vector<std::string> pats;
  // Reading ends at the first empty field or after FTPSIZ patterns; any further word is then left
  // for the confirmation to deal with.
  while ((int)pats.size() < FTPSIZ) {
    char *s = nullptr;
    int x = cmfld("Pattern", "", &s, xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    if (!s || !*s) break;
    std::string w = s;
    pats.push_back(unbrace(w.data()));
  }
  int x = cmcfm();
  if (x < 0) return x;
  // The live list is touched only after the confirmation, so a cancelled command leaves the
  // patterns as they were.
  return patchange(cx, which == 1 ? binpat : textpat, pats);
}

