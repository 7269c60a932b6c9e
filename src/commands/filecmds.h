// What the file commands share among themselves: the readers of switch
// values, the date, size and name selection of DIRECTORY, DELETE and PURGE,
// and the guard that puts back what a command overrides for its own run.
// The commands and their SET OPTIONS defaults are declared in
// commands/commands.h.
//
//   filecmds.cpp  these helpers, the saved more-prompting, TYPE's counters
//   typecmd.cpp   TYPE, CAT, REPLAY and MORE; SET and SHOW OPTIONS TYPE
//   dircmd.cpp    DIRECTORY and LS; SET and SHOW OPTIONS DIRECTORY
//   delcmd.cpp    DELETE; SET and SHOW OPTIONS DELETE
//   purgecmd.cpp  PURGE; SET and SHOW OPTIONS PURGE
//   copycmd.cpp   COPY and RENAME
#pragma once
#include "commands/commands.h"
#include <string>

#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

enum { NEXCEPT = 8 };  // patterns of an /EXCEPT list

// ---- Switch values ----
// After cmfdb matched a switch: 1 when ":" or "=" follows it.
int fshasarg(void);
// The argument rule of the switch just matched: a value exactly when its
// table entry takes one. 0, or -9 after "?This switch does not take an
// argument" or "?This switch requires an argument".
int fsargcheck(void);
// A date-time value ("File-time") as "yyyymmdd hh:mm:ss"; an empty one is
// "?Date-time required" (-9). 0 or the field's code.
int fsdate(std::string &date);
// A number (decimal or an expression, as long); 0 or the field's code.
int fsnum(const char *help, const char *dflt, long *n);
// A pattern ("Pattern"); an empty one is "?Pattern required" (-9).
int fspattern(std::string &pat);
// The name of the entry of tab whose value is v (the first visible one).
const char *fsswname(const kwentry *tab, int n, int v);

// ---- Selection by date, size, backup name and exceptions ----
struct fsselect {
  std::string after, before, notafter, notbefore;  // "" = not used
  long smaller = -1, larger = -1;                  // -1 = not used
  char *except[NEXCEPT] = {};                      // owned patterns
  int nexcept = 0;
  bool on = false;                                 // some selection was asked for
  fsselect() = default;
  fsselect(const fsselect &) = delete;
  fsselect &operator=(const fsselect &) = delete;
  ~fsselect();
  // The /EXCEPT value: a brace list of up to NEXCEPT patterns.
  void setexcept(const std::string &list);
  // 1 when name passes (always 1 while no selection was asked for).
  int take(const char *name, int nobackup) const;
};
// Reads the value of a selection switch (the four dates, the two sizes,
// /EXCEPT) into sel; code is which: 'a' after, 'b' before, 'A' not after,
// 'B' not before, 's' smaller, 'l' larger, 'x' except. 0 or the code.
int fsselswitch(fsselect &sel, int code);

// ---- SET OPTIONS of DELETE and PURGE ----
// One switch a command's defaults take: the default it sets and the value
// it stores, or the reader of that value (a number after the switch).
struct fsoptrow {
  int sw;                  // the switch's value in the command's table
  int *dflt;               // the default it sets
  int val;                 // the value stored, when read is NULL
  int (*read)(int *val);   // reads the value: 0 or the field's code
};
// Reads switches of tab (help "Switch") up to the end of the command and
// then stores what they set, the later of two for one default; a switch
// that has no row is "?Sorry, this option can not be set" (-9), and nothing
// is stored after a refusal. 1 with success set, or the field's code.
int fssetopts(const kwentry *tab, int ntab, const fsoptrow *rows, int nrows);
// One default as SHOW OPTIONS gives it: on or off by its value, or, with
// off NULL, on followed by ":" and the number; not shown while unset (-1).
struct fsshowrow {
  const int *dflt;
  const char *on, *off;
};
// SHOW OPTIONS of one command: its name, then each default that is set, or
// "(no options set)"; an empty item ends the line.
void fsshowopts(const char *name, const fsshowrow *rows, int nrows);

// ---- The overrides of one command ----
// Keeps matchdot in savdotfiles and moreprompt in savmoreprompt while a
// command runs and puts both back (the saved copies becoming -1) however it
// ends, an interruption included.
struct fsoverride {
  int dot, more;
  fsoverride();
  ~fsoverride();
  fsoverride(const fsoverride &) = delete;
  fsoverride &operator=(const fsoverride &) = delete;
};

// ---- Small file tests ----
// The name itself when it is a directory name without wildcards (DELETE and
// PURGE then act on it, never on what it holds).
bool fsplaindir(const char *name);
