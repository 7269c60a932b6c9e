// Generic-command requests and file lists: setgen builds the data field of
// a generic-command request into cmarg and returns the start letter 'g';
// fnparse splits a blank-separated list of file specifications into cmlist.
#pragma once

enum { GENREQ_SIZE = 9025, FILELIST_MAX = 1024 };

extern char *filelist[FILELIST_MAX];
extern char fspec[];        // copy of the last text given to fnparse
extern int fspeclen;

// Builds type + length-prefixed a1, a2, a3 (an empty one ends the list).
// Returns 'g', or -1 when the arguments do not fit (nothing is changed).
int setgen(int type, const char *a1, const char *a2, const char *a3);
// One field: tochar(len) (or blank when len > 94) then s with its NUL;
// returns the position after the text.
char *lenprefix(const char *s, char *out);
// Splits s into words; returns their count, or -1 when s has more words
// than the list holds (nothing is changed then), 0 on allocation failure.
int fnparse(char *s);
