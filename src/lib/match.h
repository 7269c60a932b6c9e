// Pattern matching, decimal-number test and string sorting.
//
// xbmatch() is the program's one wildcard matcher: "*", "?", "[...]" classes
// with ranges, "{a,b}" alternatives and "\" quoting. It backtracks, so every
// way a "*" could be spent is tried.
#pragma once

extern int matchdot;   // a leading "." may be matched by a wildcard (SET MATCH DOTFILE)
extern int filecase;   // file names compare case-sensitively (1 on this system)
extern double floatval;  // value found by the last successful chkfloat()

// Option bits of xbmatch().
enum { XBM_DOT = 1, XBM_PATH = 2 };

// 1 when string matches pattern, 0 otherwise. opts bit 1: a leading "." of
// the string may be matched by a wildcard; bit 2: path mode, "*" does not
// cross "/". NULL counts as "".
int xbmatch(const char *pattern, const char *string, int casesens, int opts);

// The pieces of xbmatch()'s syntax, for matchers that must read a pattern
// exactly as it does. matchclass checks c against the class that begins just
// after "[" at *pp: 1 member, 0 not, -1 when the pattern ends inside the
// class; on 0 or 1 *pp is past the closing "]". matchbrace finds the "}"
// that closes the "{" at p (counting braces, skipping quoted characters),
// NULL when unbalanced.
int matchclass(const char **pp, int c, int casesens);
const char *matchbrace(const char *p);

// 1 when s is a decimal number (value in floatval); with partial, also when
// only a leading part of s is one.
int chkfloat(const char *s, int partial);

// Shell sort of the n strings of a (with the parallel array b, if any) by
// the key from column keycol on; how 0 caseless, 1 case-sensitive,
// 2 numeric; reverse sorts descending.
void sortstrings(char **a, char **b, int n, int keycol, int reverse, int how);
