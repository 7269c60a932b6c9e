// The version text of this program ("Xamber 7.0.197, 8 Feb 2000"), the
// build constants it is made of, and the platform's name.
#pragma once

enum { VERSIZ = 128 };
extern char *version;      // the version text, "" until buildversion()
extern long numversion, numversionx;  // 700197

// Build constants of the version text.
extern const char *const xbprogname;   // "Xamber"
extern const char *const xbversion;    // "7.0.197"
extern const char *const xbtestword;   // test-release word, ""
extern const char *const xbtestnum;    // test-release number, ""
extern const char *const xbsuffix;     // suffix, ""
extern const char *const xbdatetext;   // "8 Feb 2000"
extern const long xbnumversion;        // 700197
extern const char *platname;           // the platform, " Linux"

// Fills version (at most VERSIZ-1 characters) and the numeric versions.
void buildversion(void);
// Builds a version text from its pieces into buf (at most size-1
// characters); pieces that do not fit are dropped whole.
void makeversion(char *buf, int size, const char *name, const char *ver,
                 const char *testword, const char *testnum,
                 const char *suffix, const char *date);
