// Splitting a text into words in place.
#pragma once

// Splits s into at most max words, writing a NUL after each: blanks and
// tabs separate them, braces group one (the outer pair removed, inner
// pairs kept). array[1..n] receive the words, array[0] and the rest up to
// array[max] NULL; with restflag the max-th word is the whole rest of the
// text. The number of words.
int splitwords(char *s, int max, char **array, int restflag);
