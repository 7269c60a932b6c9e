// Wildcard expansion: a file specification with wildcards becomes the list
// of matching names in expnames, walked with znext(). The expansion is done
// by the program's own directory walker (segment by segment with xbmatch,
// optionally recursive) or, with SET WILDCARD-EXPANSION SHELL, by glob(3);
// a pattern is never handed to a shell.
#pragma once

#define XB_MAXEXPAND 102400  // most names one expansion can hold

// Option bits of nzxpand().
enum {
  ZX_FILONLY = 1,    // flags & 3 == 1: files only
  ZX_DIRONLY = 2,    // flags & 3 == 2: directories only
  ZX_RECURSE = 4,    // descend into subdirectories
  ZX_MATCHDOT = 8,   // names beginning with '.' may match wildcards
  ZX_NOBACKUP = 16,  // recorded only; callers filter backups with fileselect
};

extern char **expnames;  // names of the last expansion (XB_MAXEXPAND slots)
extern int stathack;     // spare stat calls that nothing needs (1)
extern int wildshell;     // SET WILDCARD-EXPANSION SHELL, 0

// Expands pattern: the number of names, 0 none, -1 when the list or the
// string space overflowed or the pattern could not be processed.
int zxpand(const char *pattern);
int nzxpand(const char *pattern, int flags);
// Next name into buf (1024 bytes), "" when none is left; returns how many
// names were left before the call (0 at the end).
int znext(char *buf);
// Starts znext() at the first name again; the total, -1 before any expansion.
int zxrewind(void);
// Disk-space check for an incoming file: always 1 (enough).
int zspacechk(const char *name, long size);
