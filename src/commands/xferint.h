// What the SEND front end (sendcmd.cpp) and the GET and RECEIVE front end
// (getcmd.cpp) share: the per-command switch slots, the switch values, and
// the helpers for the checks both families make. Not for other modules.
#pragma once
#include "cmdparse/cmdparse.h"

// Switch values: the slot each switch keeps its value in (synonyms share).
enum {
  SW_BIN = 0, SW_DEL = 1, SW_EXC = 2, SW_LAR = 3, SW_MAI = 4, SW_BEF = 5,
  SW_AFT = 6, SW_PRI = 7, SW_QUI = 8, SW_REC = 9, SW_SMA = 10, SW_STA = 11,
  SW_TXT = 12, SW_CMD = 13, SW_RES = 14, SW_PRO = 15, SW_ASN = 16,
  SW_NAF = 19, SW_NBE = 20, SW_FLT = 21, SW_PTH = 22, SW_NAM = 23,
  SW_MOV = 24, SW_REN = 25, SW_CAL = 26, SW_LST = 27, SW_NOB = 28,
  SW_DOT = 29, SW_NOD = 30, SW_ARR = 31, NSWSLOTS = 32
};

// The slots of one command: {text (owned, or NULL), number (-1 not given)}.
// All are empty when made and every text is freed when the command ends,
// whichever way it ends.
struct swslots {
  char *text[NSWSLOTS];
  long num[NSWSLOTS];
  swslots();
  ~swslots();
  swslots(const swslots &) = delete;
  swslots &operator=(const swslots &) = delete;
  bool given(int i) const { return num[i] != -1; }
  void set(int i, long n) { num[i] = n; }
  // Gives the switch with a copy of t as its text (none for NULL).
  void settext(int i, const char *t);
  void clear(int i);
  const char *str(int i) const { return text[i] ? text[i] : ""; }
};

// The file-name keywords of /FILENAMES (both families).
extern const kwentry xffntab[3];
// The protocol keywords of /PROTOCOL: those of SET PROTOCOL.
extern const kwentry protab[];
extern const int nprotab;

// The scope rule of the Internet service: 1 when a function whose enable
// switch is sw may be used (always outside the service).
int xfallowed(int sw);
// Checks a switch's ":value" against its table entry; 0 fine, -9 after
// "?This switch does not take %s" (the family's wording: "arguments" or
// "an argument") or "?This switch requires an argument".
int xfswarg(const char *takesword);
// Fills the protocol twins with the values in force (always), then, for a
// protocol given with /PROTOCOL (p >= 0), loads its row of the protocol
// table into the live settings.
void xfproto(int p);
// Keeps v in the twin *g unless the twin holds a value already.
void xftwin(int *g, int v);
// Keeps the filter in force (*filter) in its twin *g, "" standing for none,
// and makes a copy of f the filter in force.
void xffilter(char **filter, char **g, const char *f);
// 1 when s has a backslash followed by "v" (a replacement variable).
int xfhasvar(const char *s);
// 1 when the template t expands (backslash escapes) to something other than
// itself, so that it can name each file of a group differently.
int xfvaries(const char *t);
// The directories of a /MOVE-TO destination, made when it is not a
// directory yet: 0, or -9 after "?Can't create \"%s\"".
int xfmoveto(const char *dir);
// Frees and clears the brace-list patterns of an 8-slot exception list and
// fills it from text.
void xfexcept(char **list, const char *text);
// Reads a switch's text value into the slot: evaluated with f (NULL: kept
// as typed). -3 for an empty one, or the parser's code.
int xfswtext(swslots &sl, int slot, const char *help, xx_strp f);

// ---- The switches both families read alike ----
// Each reads what follows its switch (when it takes a value), keeps it in
// its slot and returns 0, -9 after a message, or the parser's code.

// /BINARY, /IMAGE and /TEXT (v is SW_BIN or SW_TXT): the last one wins.
void xfswmode(swslots &sl, int v);
// /RECOVER: binary as well.
void xfswrecover(swslots &sl);
// /RECURSIVE: relative path names, unless a /PATHNAMES follows.
void xfswrecursive(swslots &sl);
// Whether /COMMAND may be used: -9 after "?Sorry, system command access is
// disabled" or, while filter is in force, after the family's refusal.
int xfswcommand(const char *filter, const char *refusal);
// /EXCEPT: a pattern, or a brace list of them ({{a}{b}}), of at most 256
// characters.
int xfswexcept(swslots &sl);
// /FILTER: a command that names the file with a replacement variable.
int xfswfilter(swslots &sl, const char *help);
// /AS-NAME (with the family's help), /MOVE-TO and /RENAME-TO (v the slot):
// the text is kept only when it is not empty after outer braces go.
int xfswname(swslots &sl, int v, const char *help);
// /FILENAMES.
int xfswnames(swslots &sl);
// /PATHNAMES with the family's keywords and default.
int xfswpaths(swslots &sl, const kwentry *tab, int n, const char *dflt);

// ---- What both families do with those switches after the names ----
// /MOVE-TO given: *moveto becomes the directory, made when missing.
// 0, or -9 after a message.
int xfsetmoveto(const swslots &sl, char **moveto);
// /RENAME-TO given: *renameto becomes the name without outer braces, which
// for a group of files (wild) must hold a variable. 0, or -9 after a message.
int xfsetrenameto(const swslots &sl, char **renameto, int wild);
// /FILENAMES and /PATHNAMES given: fncnv and *paths take them; what was in
// force before is kept in the twins (*twin2 takes the value from before
// /PROTOCOL loaded its row, which is in twin when that was set).
void xfsetnames(const swslots &sl, int *paths, int *twin2, int twin);
