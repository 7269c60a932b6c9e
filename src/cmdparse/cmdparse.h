// The interactive field parser: keyword tables, the tokenizer and line
// editor, parser state and its stack, the field parsers (numbers, words,
// text, output file names), chains of field descriptors, confirmation and
// command recall.
//
// A command is parsed field by field out of cmdbuf. Every field parser
// returns a value >= 0 on success or one of the shared result codes below,
// which command handlers pass upward unchanged.
#pragma once

#include "lib/kwentry.h"  // keyword tables: kwentry and the KW_ flags

// Shared result codes of the field parsers.
enum {
  CM_REPARSE = -1,   // text before the field changed: parse cmdbuf again
  CM_INVALID = -2,   // invalid field; the caller prints its message
  CM_MISSING = -3,   // field missing (or, from the tokenizer, packet start)
  CM_EOF = -4,       // end of input
  CM_TOKEN = -5,     // a one-character command token was typed (cmtoken)
  CM_QUIET = -6,     // quiet failure (inside cmfdb, or "not a switch")
  CM_REPORTED = -9,  // error already reported
  CM_TIMEOUT = -10   // the time limit for typing ran out
};

// Buffer limits (characters, not counting the NUL).
enum {
  CMDBUFL = 32763,   // cmdbuf
  SAVBUFL = 32762,   // savbuf
  ATMBUFL = 10238,    // atmbuf, atmscratch, filbuf
  PROMPTL = 1023,    // cmprompt, cmpromptx
  CMDEFL = 1022,     // cmdefault
  CMDSTKMAX = 65     // saved parser states
};

// The evaluator convention: expands in into *out with *room characters of
// room; on success the output is NUL-terminated, *out left on the NUL and
// *room reduced; a negative result is failure.
typedef int (*xx_strp)(char *in, char **out, int *room);
// The evaluator handed to the readers of fields: the text's backslash
// variables and functions expanded by the script language (hooks.h:
// cmdparsehooks.expand); after SET COMMAND QUOTING OFF, copied as typed.
int xbzzeval(char *in, char **out, int *room);

// ---- Buffers and parse pointers ----
// The command language's two shared scratch buffers, LINBUFSIZ bytes each
// (allocated with the command levels, interp's cmdini).
enum { LINBUFSIZ = 32774 };
extern char *line;
extern char *tmpbuf;
extern char *cmdbuf;      // the command being parsed
extern char *savbuf;      // text pushed back to be parsed as the next command
extern char *atmbuf;      // the current field
extern char *atxbuf;      // the evaluator's output
extern char *atmscratch;  // scratch copy of a field
extern char *filbuf;      // first name of a wildcard expansion
extern char *cmpromptx;   // the evaluated prompt as last printed
extern char *cmprompt;    // the prompt template
extern char cmdefault[];  // a field parser's default (CMDEFL+2 bytes)
extern char cmkwtext[];   // keyword as typed, before evaluation (24 bytes)
extern char *bp, *pp, *np, *cmfldend;
extern int cc;            // length of atmbuf
extern int atxlen;        // room given to the evaluator

// ---- Tokenizer state ----
extern int cmflgs;        // result of the last field read; -5 after cmreset
extern int cmflgsav;      // cmflgs saved by ungword
extern int ungwflag;      // a field has been pushed back
extern char brkchar;      // character that ended the last field
extern int crflag, qmflag, esflag;
extern int infield;
extern int kbdchar;
extern int bracelvl;
extern int linestart;
extern int swarg;         // next field starts at once (after "/sw:" or "/sw=")
extern int cmquote;       // backslash quoting, comments and "?" active
extern int cmparen;       // bit 0: grouping by ( ) instead of { }
extern char pushc;        // a character replayed by cmdgetc
extern int crseen;
extern int dpx;           // echo typed characters
extern int promptset;
extern int lastkwflags;   // flgs of the keyword last matched by cmkey2
extern int incmfdb;       // cmfdb is trying alternatives
extern int quietmatch;    // file fields print no "no match" messages

// A packet start typed at the prompt: the tokenizer returns -3 (the same
// code as "field missing") and leaves the start letter here and in sstate;
// 0 otherwise. Cleared by cmini. cmpktstart() tells the two -3s apart.
extern int cmpktletter;
int cmpktstart(void);

// Secret fields (passwords): set cmsecret to 1 before calling the field
// parser of a field that must never be logged or shown by recall; the
// parser marks the field's span in cmdbuf and clears cmsecret. cmini
// forgets the span. Recall and the system log get "****" in its place.
extern int cmsecret;

// ---- Parser settings (SET COMMAND ..., SET BELL) ----
extern int cmdmsk;        // 0x7f or 0xff: mask of typed characters
extern int cmdadl;        // command-mode autodownload, 1
extern int bellon;        // ring the bell, 1
extern int timelimit;     // seconds allowed for typing a field, 0 = none
extern int cmdretry;      // SET COMMAND RETRY: a bad field is typed again
extern int cmdquote;      // SET COMMAND QUOTING: backslashes are expanded, 1

// ---- The command being run ----
extern int success;       // result of the last command: 1 ok, 0 failed
extern int curcmd;        // code of the command being executed
extern int askflag;       // ASK and its kin are reading an answer
extern int evalquiet;     // expressions that do not evaluate give no message
extern int z_lasterr;     // code of the last FILE-channel operation (0 none)
// The user of the Internet service has logged in: until then the fields
// are read only by the login.
extern int x_logged;
// 1 when s begins with a variable or function reference: \\, \%x, \&a[...],
// \$(...), \m(...), \v(...), \fname(...) (fields.cpp).
int isvarref(const char *s);

// ---- Command recall ----
extern char **recallbuf;
extern int recallsize;    // slots; 0 = recall off (initial 10)
extern int recalltop, recallcur;
extern int recallon, recallok;
extern int norecall;      // current command must not be recorded
extern int forcerecall;

// ---- Keyword tables and keyword fields ----
int kwlookup(const kwentry *tab, const char *word, int n, int *idx);
// Registers a table that is looked up often (fixed entries) for an index
// by first letter, built at its first lookup; lookups give the same answers.
void kwindexed(const kwentry *tab, int n);
int cmkey2(const kwentry *tab, int n, const char *help, const char *dflt,
           const char *tokens, xx_strp f, int flags);
int cmkey(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f);
int cmkeyq(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f);
int cmswitch(const kwentry *tab, int n, const char *help, const char *dflt, xx_strp f);
int cmtoken(const char *tokens);

// ---- Tokenizer and line editor ----
int gtword(int brk);
int cmsetatom(const char *src, int mode);   // 0 word, 1 text, 2 switch word
int addbuf(const char *s);
int cmdgetc(int timelimit);
void cmendline(void);                     // drops the rest of a failed keyboard line
int xxesc(char **p);
int cmsetquote(int on);
int cmgetquote(void);

// ---- Parser state, prompts, parser stack ----
int cmallocbufs(void);
void cmini(int d);
void cmreset(void);
int cmsetprompt(const char *tmpl);
void cmsaveprompt(char *buf, int size);
int cmsetp(const char *tmpl);            // the same as cmsetprompt
void cmsavp(char *buf, int size);        // the same as cmsaveprompt
void prompt(xx_strp f);
void pushcmd(const char *s);
void pushqcmd(const char *s);
int cmpush(void);
int cmpop(void);
int cmgetbrk(void);
int cmgetkwflags(void);
char *cmgetrest(void);
char *cmuntab(char *s);

// ---- Field parsers ----
int cmnum(const char *help, const char *dflt, int radix, int *n, xx_strp f);
// The same for a script integer or a size, 64 bits wide.
int cmnuml(const char *help, const char *dflt, int radix, long *n, xx_strp f);
int cmfld(const char *help, const char *dflt, char **s, xx_strp f);
int cmtxt(const char *help, const char *dflt, char **s, xx_strp f);
int cmofi(const char *help, const char *dflt, char **s, xx_strp f);

// ---- Chains of field descriptors, confirmation, push-back ----
enum { CMNUM = 0, CMOFI = 1, CMIFI = 2, CMFLD = 3, CMTXT = 4, CMKEY = 5, CMCFM = 6 };

struct fdb {
  int fcode;                // CMNUM ... CMCFM
  const char *helptext;
  const char *defval;
  const char *strdata;      // CMKEY: token characters; CMIFI: search path
  int numdata1;             // CMKEY: entry count; CMIFI: directory ok; CMFLD: cmparen
  int numdata2;             // CMKEY: cmkey2 flags; CMIFI: directory field
  xx_strp evalfn;
  const kwentry *kwtable;
  fdb *nextfdb;
};

struct cmresult_t {
  fdb *fdbhit;              // the block that matched, NULL when none
  int fcode;                // its function code, -1 when none
  char *strresult;          // CMOFI, CMIFI, CMFLD, CMTXT
  int nresult;              // CMKEY value, CMNUM number, CMIFI wildcard flag
  int kwflags;              // CMKEY: lastkwflags
};
extern cmresult_t cmresult;

void cmfdbinit(fdb *p, int fcode, const char *help, const char *dflt,
               const char *strdata, int numdata1, int numdata2, xx_strp f,
               const kwentry *kwtable, fdb *next);
int cmfdb(fdb *chain);
int cmcfm(void);
int ungword(void);
void unungw(void);

// ---- Command recall ----
int cmrecallsize(int n);
void cmrecalladd(const char *cmd);
void cmrecallforce(void);
char *cmrecallfind(const char *pattern);

// ---- "?" listings ----
// The entries of tab (n of them) that begin with prefix, in columns, each
// as pre, name, post; off lines are on the screen already. lflags: 1 the
// user typed something (invisible synonyms shown), 2 the help-only topics
// only among the invisible ones, 4 a switch table ("name:" for a switch
// that takes a value).
void cmkwlist(const kwentry *tab, int n, const char *prefix, const char *pre,
              const char *post, int off, int lflags);
// The next n names of the current wildcard expansion, sorted, in columns,
// then an empty line. 1 all shown, 0 stopped at the pager (or n <= 0), -9
// after a message. The fifth argument is not used.
int cmnamelist(int n, const char *pre, const char *post, int off, int unused);

// ---- Input file and directory name fields ----
// The one parser behind them: *s gets the name, *wild whether it stands
// for several files (the caller walks the expansion with znext). d: a
// directory is acceptable as an input file, and a name that matches
// nothing is a silent -2. path: ":"-separated directories to look in for a
// relative name that matches nothing (NULL or "" none). dirflg: the field
// is a directory name. 0 or 1 as the tokenizer's result (1 after a hit on
// the path), or a result code.
int cmifi2(const char *help, const char *dflt, char **s, int *wild, int d,
           const char *path, xx_strp f, int dirflg);
// An existing file (cmifi), the same without the no-match messages
// (cmifiq), one looked for along path (cmifip; d is not used), a directory
// (cmdirnam), a directory looked for along path (cmdirpth).
int cmifi(const char *help, const char *dflt, char **s, int *wild, xx_strp f);
int cmifiq(const char *help, const char *dflt, char **s, int *wild, xx_strp f);
int cmifip(const char *help, const char *dflt, char **s, int *wild, int d, const char *path,
           xx_strp f);
int cmdirnam(const char *help, const char *dflt, char **s, xx_strp f);
int cmdirpth(const char *help, const char *dflt, char **s, const char *path, xx_strp f);
extern int nzxflags;      // option word of the file field's last expansion
// GET (1) or SEND (2) /RECURSIVE and their kin: file expansions descend
// into directories, and the transfer sends or asks for whole trees; 0 not.
extern int recursive;

// ---- Printers of fixed texts (help.cpp) ----
extern int hmsgstart;      // lines already on the screen when hmsglines starts
// Confirms, then prints text between blank lines ("\n%s\n\n"). 0 or the code.
int hmsgone(const char *text);
// Confirms, then prints the lines (ended by "") with the "more?" pager
// after cmd_rows - 3 lines. 0 or the code.
int hmsglines(const char *const *lines);
// The same pager over the lines of one text (an empty line shows as a
// blank one), without confirming. 0.
int hmsgtext(const char *text);
// The screen size into cmd_rows and cmd_cols when the terminal gives it.
void hmsgsize(void);

// ---- Dates and times (dates.cpp) ----
// The canonical form "yyyymmdd hh:mm:ss" (or "yyyymmdd" for a date alone
// with t 0) of the last conversion.
extern char cmdatebuf[20];
extern const kwentry monthtab[];   // month names, abbreviable
extern const int nmonthtab;
extern const kwentry unittab[];    // days, months, weeks, wks, years, yrs
extern const int nunittab;
// Converts a free-form date and/or time: 0 with the result in cmdatebuf, -1
// when it is no date. t: 0 a date alone gives "yyyymmdd"; 1 always with a
// time; 2 as 1, and hours above 24 are accepted.
int cmcvtdate(const char *s, int t);
// cmdatebuf after cmcvtdate(s, t), or "<BAD_DATE_OR_TIME>".
char *cmdatestr(const char *s, int t);
// A date field: *s = cmdatebuf ("yyyymmdd hh:mm:ss"), a value >= 0; -9
// after "Invalid date or time" (no message when quiet), or the field's code.
int cmdate(const char *help, const char *dflt, char **s, int quiet, xx_strp f);
// Local date and time now, "yyyymmdd hh:mm:ss" (static).
char *xbdate(void);
// 1 for a leap year of the Gregorian calendar.
int isleap(int year);
// Days of the month in that year (0 for a month outside 1-12).
int daysinmonth(int year, int month);
// Modified Julian Day of the date in the first 8 characters "yyyymmdd": 0
// for an empty text, -1 when they are not digits or no date on the calendar.
long mjd(const char *date);
// The date "yyyymmdd" of a day number (static buffer).
char *mjd2date(long n);

// ---- The values of SET commands (setvalues.cpp) ----
enum { NONOFF = 2, NONOFFAUTO = 3 };
extern const kwentry onofftab[NONOFF];          // off 0, on 1
extern const kwentry onoffautotab[NONOFFAUTO];  // auto 2, off 0, on 1
// Each reads its field, confirms the command, then stores: 1, or the code.
int setonoff(int *x);               // off 0, on 1; default "on"
int setonauto(int *x);              // off 0, on 1, auto 2; default "auto"
// After cmnum's rc and value: the messages of a missing or bad number and
// of one above max (-1: none); confirms and stores.
int setnum(int *x, int value, int rc, int max);
int setcc(const char *dflt, int *x);  // a control character: 0-31, 127
// setonoff with another default word.
int setonoffd(int *x, const char *dflt);
// A number field with the expression evaluator's messages held back.
int setquietnum(const char *help, const char *dflt, int *n);

// An output-file field: refuses a directory and stores the full path name
// in name (size bytes); with pipes a name beginning "|" (a command) is kept
// as typed. The field's code.
int cmoutfile(const char *help, const char *dflt, char *name, int size, int pipes);
