// The HELP texts: data kept in helptext_*.cpp, read by help.cpp.
//
// A text is either a single text (printed by hmsgone between blank lines)
// or a line text (printed line by line by the pager, pausing with "more?"
// on a long text). A line text is kept as one string; each of its lines is
// one line of the text, and an empty line is shown as a blank one. Texts
// are printed as they stand: no formats, no backslash expansion.
#pragma once

enum { HT_ONE = 0, HT_LINES = 1 };

// One topic: the code of the keyword it belongs to (a top-level command
// code, a SET parameter, a REMOTE command, a FILE command or a function
// code, by table), its kind and its text. Several codes may share a text.
struct hlptopic {
  int code;
  int kind;
  const char *text;
};

// The text of code in tab (n entries); NULL when it has none.
const hlptopic *hlpfind(const hlptopic *tab, int n, int code);

// Top-level commands by command code, and SET parameters by SET code:
// each kept in two files.
extern const hlptopic hlpcmds1[], hlpcmds2[], hlpsets1[], hlpsets2[];
extern const int nhlpcmds1, nhlpcmds2, nhlpsets1, nhlpsets2;
const hlptopic *hlpcmd(int code);
const hlptopic *hlpset(int code);
extern const hlptopic hlpremotes[];  // REMOTE commands, by REMOTE code
extern const int nhlpremotes;
extern const hlptopic hlpfiles[];  // FILE and its F-commands, by command code
extern const int nhlpfiles;

// Function texts, by function code. A text may hold "%s" where the words
// in fill[] go (functions that share one text), in order.
struct hlpfunc {
  int code;
  const char *text;
  const char *fill[2];
};
extern const hlpfunc hlpfuncs[];
extern const int nhlpfuncs;

// Fixed line arrays, each ended by an empty string.
extern const char *const hlptop[];       // HELP alone, after the version
extern const char *const hlpsetintro[];  // HELP SET with no parameter
extern const char *const hlpremintro[];  // HELP REMOTE with no command
extern const char *const hlpoptintro[];  // HELP OPTIONS with no option: the overview

// ---- The command-line options (helptext_opts.cpp) ----
// The single-letter options, indexed by the letter: description, what
// its argument is (NULL none), 1 for an action option.
extern const char *optdesc[128];
extern const char *optarg_desc[128];
extern char optisaction[128];
void optdescinit(void);  // fills them
// Usage lines and descriptions of the extended options.
extern const char *xopthelp[32];
extern const char *xoptdesc[32];
void xoptdescinit(void);  // fills them
