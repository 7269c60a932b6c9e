// The program's own small library: bounded copies, owned string settings
// (makestr), brace lists (makelist), case-insensitive comparison and search,
// the rotating pool of number texts (intstr), radix and Base64 conversion,
// number tests, fixed-width and hexadecimal fields, and the names of control
// characters and parities. Every function takes NULL for a string and
// treats it as "" unless its comment says otherwise.
#pragma once

// Strings and memory.

// Copies at most size-1 characters and always terminates dst; returns the
// count copied. size <= 0 or NULL src: dst (when not NULL) becomes "", 0.
int strcopyn(char *dst, const char *src, int size);
// Replaces the owned setting *p: NULL frees it; otherwise a fresh heap copy
// of s (also of "") replaces the old value. s == *p does nothing.
void makestr(char **p, const char *s);
// makestr() only when s is not NULL.
void makestrnn(char **p, const char *s);
// Splits a brace list "{{a}{b c}...}" into at most n owned copies in list[];
// slots after the last element stored keep their old values.
void makelist(const char *s, char **list, int n);
// "{text}" -> "text" (the closing brace is overwritten); otherwise s.
char *unbrace(char *s);
// Copies n bytes; overlapping areas are handled.
void movebytes(char *dst, const char *src, int n);
int lastchar(const char *s);
char *findchar(const char *s, int c);
char *findlastchar(const char *s, int c);
// Lowers ASCII letters in place; returns the length.
int lowercase(char *s);
// Exactly width bytes: src's first characters, then fill; no NUL added.
void padright(char *dst, const char *src, int width, int fill);
// Exactly width bytes: fill, then src's first characters at the end; no NUL.
void padleft(char *dst, const char *src, int width, int fill);

// Comparison and search.

// At most n characters (n < 0: no limit), caseless unless casesens; -1, 0, 1.
int strncmpc(const char *s1, const char *s2, int n, int casesens);
// Number of equal leading characters, caseless.
int prefixmatch(const char *s1, const char *s2);
// 1-based position of pattern in s, 0 when absent (see strings.cpp).
int strsearch(const char *pattern, const char *s, int start, int backward, int casesens);

// Numbers.

// Decimal text of n from a rotating pool; valid for at least 34 more calls.
char *intstr(long n);
// 1: optional blanks/tabs, optional sign, one or more digits, nothing else.
int chknum(const char *s);
// 1: a non-empty string of decimal digits only.
int alldigits(const char *s);
// Integer text from base `from` to base `to` (2-36), static buffer; NULL for
// a bad base or a character that is not a digit below `from`; "-1" when the
// value passes 2^31 - 1.
char *radixconv(const char *s, int from, int to);
// v in upper-case hex, zero-padded to width digits (at most 16); static.
char *hexfield(unsigned long v, int width);
// Value of the hex text in the first len characters (at most 63) of s;
// 0 for empty, -1 for a bad character or more than 8 significant digits.
long hexval(const char *s, int len);
// "hh:mm:ss" (hours may pass 99) in a static buffer; "" for negative secs.
char *secstohms(long secs);
// "none", "even", "mark", "odd", "space" or "invalid".
const char *parityname(int p);
// Name of a control character (NUL..US, DEL, the C1 names, SHY); any other
// code gives the one-character text of c (static buffer).
const char *ctlname(int c);

// Base64 (RFC 4648 alphabet, "=" padding).

// Encodes inlen bytes (inlen < 0: strlen(in)); -1 when the next group of
// four would not fit in outlen; NUL added when there is room; the count of
// characters written.
int b64encode(const char *in, int inlen, char *out, int outlen);
// Decodes; inlen 0 resets the decoder state and returns 0; inlen < 0 takes
// strlen(in). -1 when outlen is too small for the bytes needed, -2 for an
// invalid character; blanks, controls and "=" are skipped. NUL added when
// there is room; the count of bytes decoded.
int b64decode(const char *in, int inlen, char *out, int outlen);
