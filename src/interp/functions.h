// Built-in functions: the function table, the evaluator's call record and
// the helpers the function families share.
//
// fneval (functions.cpp) looks a name up in fnkeys, evaluates the
// arguments and hands the call to the families in turn; a family answers
// the codes it knows and returns FN_NOTMINE for the others. The value of a
// call is a pointer (usually to fnval) that the caller copies at once.
//
// Families: language (fnlang.cpp), text (fntext.cpp), searching, words and
// arrays (fnsearch.cpp), numbers (fnnumber.cpp), files and system
// (fnfiles.cpp), dates and times (fndates.cpp), FILE channels (fnchannels.cpp). The list that switches families on is in functions.cpp.
#pragma once
#include "cmdparse/cmdparse.h"

// Function codes. Names that share a code are synonyms.
enum fncode {
  FN_F_EOF = 1, FN_F_ERRMSG, FN_F_GETBLOCK, FN_F_GETCHAR, FN_F_GETLINE, FN_F_HANDLE,
  FN_F_LINE, FN_F_POS, FN_F_PUTBLOCK, FN_F_PUTCHAR, FN_F_PUTLINE, FN_F_STATUS,
  FN_AACONVERT, FN_ABSOLUTE, FN_ARRAYLOOK, FN_B64DECODE, FN_B64ENCODE, FN_BASENAME,
  FN_BREAK, FN_CAPITALIZE, FN_CHARACTER, FN_CHECKSUM, FN_CODE, FN_COMMAND, FN_CONTENTS,
  FN_CRC16, FN_CVTDATE, FN_DATE, FN_DAY, FN_DAYOFYEAR, FN_DEFINITION, FN_DIALCONVERT,
  FN_DIMENSION, FN_DIRECTORIES, FN_DIRNAME, FN_DOY2DATE, FN_ERRSTRING, FN_EVALUATE,
  FN_EXECUTE, FN_FILES, FN_FPABSOLUTE, FN_FPADD, FN_FPCOSINE, FN_FPDIVIDE, FN_FPEXP,
  FN_FPINT, FN_FPLOG10, FN_FPLOGN, FN_FPMAXIMUM, FN_FPMINIMUM, FN_FPMODULUS,
  FN_FPMULTIPLY, FN_FPRAISE, FN_FPROUND, FN_FPSINE, FN_FPSQRT, FN_FPSUBTRACT,
  FN_FPTANGENT, FN_HEX2IP, FN_HEX2N, FN_HEXIFY, FN_INDEX, FN_IP2HEX, FN_IPADDRESS,
  FN_LEFT, FN_LENGTH, FN_LITERAL, FN_LOP, FN_LOWER, FN_LPAD, FN_LTRIM, FN_MAXIMUM,
  FN_MINIMUM, FN_MJD, FN_MJD2DATE, FN_MODULUS, FN_N2HEX, FN_N2OCTAL, FN_N2TIME, FN_NDAY,
  FN_NEXTFILE, FN_NTIME, FN_OCT2N, FN_PATHNAME, FN_PATTERN, FN_PERMISSIONS, FN_RADIX,
  FN_RANDOM, FN_RAWCOMMAND, FN_RDIRECTORIES, FN_REPEAT, FN_REPLACE, FN_REVERSE,
  FN_RFILES, FN_RIGHT, FN_RINDEX, FN_RPAD, FN_RSEARCH, FN_SEARCH, FN_SIZE, FN_SPAN,
  FN_SPLIT, FN_STRIPB, FN_STRIPN, FN_STRIPX, FN_SUBSTRING, FN_TABLELOOK, FN_TIME,
  FN_TRIM, FN_UNHEXIFY, FN_UPPER, FN_VERIFY, FN_WORD
};

extern kwentry fnkeys[];   // the 120 function names, in table order
extern int nfnkeys;

enum {
  FNMAXARGS = 6,      // arguments evaluated per call
  FNARGSIZ = 8192,    // one evaluated argument, with its NUL
  FNVALSIZ = 10240,   // the function-value buffer
  FNVALMAX = 10238,   // longest value held in it
  FN_NOTMINE = -100   // a family's answer for a code it does not handle
};

extern char fnval[FNVALSIZ];  // the shared function-value buffer
extern int fnpattern;         // the last expansion used \fpattern()

// One call, as the families see it.
struct fncall {
  int code;               // fncode
  const char *name;       // the name as written, for error texts
  int argn;               // arguments given (trailing empty ones dropped)
  char *arg[FNMAXARGS];   // evaluated arguments; "" beyond argn
  char *raw;              // the text between the parentheses, unexpanded
  char *val;              // the value; NULL inserts nothing
  int savrecursive;       // `recursive` when the call started
};

// A family: 0 done (value in f->val), -1 failed (error text, if any, in
// f->val), FN_NOTMINE for a code it does not handle.
typedef int (*fnfamily)(fncall *f);
int fn_language(fncall *f);
int fn_text(fncall *f);
int fn_search(fncall *f);
int fn_number(fncall *f);
int fn_files(fncall *f);
int fn_dates(fncall *f);
int fn_channels(fncall *f);

// ---- Helpers for the families (functions.cpp) ----
// "<ERROR:what:\fname()>" as the value; returns -1.
int fnerror(fncall *f, const char *what);
// The value is a copy of s (at most FNVALMAX characters); returns 0.
int fnset(fncall *f, const char *s);
// The value is the decimal text of n; returns 0.
int fnsetnum(fncall *f, long long n);
// The argument evaluated as an integer expression (quietly) into out
// (32 bytes): "" when it is no valid expression.
void fnevalnum(const char *arg, char *out);
// Compares letters exactly (1) or without regard to case (0), as the
// current level's SET INPUT CASE says.
int fncasesens(void);
// The array slot of an argument written "&a" or "\&a", optionally followed
// by "[]" (at most 15 characters examined); -1 when it is no such reference.
// With letters only, the letter must be a..z.
int fnarrayarg(const char *arg, int lettersonly);
// Stores value as element i of the array in slot s, as an assignment to
// \&x[i] does; 0 or negative.
int fnsetelem(int slot, int i, const char *value);
// Letter of a slot (for messages and element names).
int arrayletter(int slot);
