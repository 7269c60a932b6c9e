// The command interpreter: command levels and sources, the command loop,
// the top-level command table and dispatcher, macros and variables, DO,
// the initialisation files, backslash expansion, integer expressions,
// arrays and the script-flow commands.
//
// Everything here is plain global state and procedures; the command loop
// (`parser`) reads a command, `docmd` runs it, and the level stack
// (`cmdstk`) records whether commands come from the keyboard, a TAKE file
// or a macro. The commands of the floor above run through the dispatcher's
// table of handlers (interp/hooks.h).
#pragma once
#include <cstdio>
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"

// ---- Limits -------------------------------------------------------------
enum {
  CMDSTKL = 184,     // command levels 0 .. 183
  MACLEVEL = 128,    // macro levels 0 .. 127
  MAXTAKE = 54,      // TAKE levels 0 .. 53
  MAC_MAX = 16384,   // macros in the table
  MAXARGLIST = 1024, // highest element of an argument vector
  CMDBL = 32763,     // length of the command buffer
  INPBUFSIZ = 4096,  // INPUT buffer
  NARRAYS = 28       // array slots: _ @ a..z
};

// ---- Command levels ------------------------------------------------------
struct cmdstkent {
  int src;    // 0 keyboard, 1 command file, 2 macro
  int lvl;    // TAKE index (src 1) or macro level (src 2)
  int flags;  // 1 = executing an APC command text
};

extern int cmdlvl;   // 0 = keyboard prompt
extern int tlevel;   // -1 = no command file
extern int maclvl;   // -1 = no macro
extern cmdstkent *cmdstk;
extern int *ifcmd, *count, *iftest, *intime, *inpcas, *takerr, *merror, *xquiet;

extern FILE *takefp[MAXTAKE];
extern char *takename[MAXTAKE];
extern int takelnum[MAXTAKE];
extern int dirlineno;      // line counter of a directory file read by getnct

// Shared buffers allocated by cmdini (also line, tmpbuf and apcbuf, whose
// users are on lower floors: cmdparse/cmdparse.h, connect/connect.h).
extern char *inputbuf;     // INPUT buffer (INPBUFSIZ + 1)
extern char *inputptr;
extern int inbufsize;
extern char **mp_target;   // MINPUT target list (96 pointers)

extern int take_echo;      // SET TAKE ECHO
extern int mac_echo;       // SET MACRO ECHO
extern int inputecho;      // SET INPUT ECHO, 1
// INPUT's characters waiting for the screen and for the session log
// (written out and emptied by inpflush).
enum { INECBUFL = 1024 };
extern char inecbuf[INECBUFL], inslbuf[INECBUFL];
extern int inecbufn, inslbufn;
extern int incancel;       // SET INPUT CANCELLATION, 1
extern int insilence;      // SET INPUT SILENCE, seconds, 0 none
extern int pacing;         // SET OUTPUT PACING, milliseconds, 0 none
extern int outputesc;      // SET OUTPUT SPECIAL-ESCAPES, 1
extern int tra_asg;        // TRACE ASSIGNMENTS
extern int tra_cmd;        // TRACE COMMAND-LEVEL

void cmdini(void);
// The present level's source, what cmdsource() gives once start-up has
// filled the field parser's table: CMD_KB, CMD_TF, CMD_MD, or -1.
int cmdlevelsource(void);
int getncm(char *buf, int n);
int getnct(char *buf, int n, FILE *fp, int dirfile);
void newlevel(int src, int lvl, int flags);  // the new level cmdlvl, settings from the one below
int popclvl(void);
int popall(void);
void showstack(void);
// TAKE ECHO for a command file, MACRO ECHO for a macro, else dflt.
int levelecho(int dflt);
int domac(char *name, char *def, int flags);
void cmdfin(void);
extern char *dfprompt;     // the default prompt
extern char *savprompt;    // a prompt saved to be put back at exit

// ---- Command loop and dispatcher -----------------------------------------
extern int fnsuccess;      // cleared by a failing \f function
extern int dotdef;         // the command was given with the "." token
extern int sndhintpending; // a SEND-class command was started
extern int hintpending;    // a RECEIVE/GET-class command was started


extern kwentry cmdtab[];   // the top-level command table
extern int ncmd;           // its count (274)

int parser(int m);
int docmd(int cx);
// An APC text may not set parameter kw of SET: the text is ended and 1
// returned; else 0.
int apcsetrefused(int kw);

// ---- Macros and variables ------------------------------------------------
struct macent {
  char *name;
  char *def;
  int flags;  // 1 = invisible
};

extern macent *macrolist;
extern int macrocount;
extern kwentry *mackwtab;  // keyword view of the macro table (DO)
extern char *gvars[128];   // \%x by character code ('!' .. '~')

// Per macro level.
extern char *macptr[MACLEVEL];      // read cursor
extern char *macdef[MACLEVEL];      // definition being executed
extern char *macargs[MACLEVEL][10]; // \%0 .. \%9
extern char **macxargs[MACLEVEL];   // argument vectors \&_[] of the levels
extern char **macxown[MACLEVEL];    // each level's own vector: macxargs[L] points at
                                    // it, except in a block body, which uses its caller's
extern int macargc[MACLEVEL];       // \v(argc)
extern char *macargtext[MACLEVEL];  // raw argument text
extern char *mrval[MACLEVEL + 1];   // return values
extern char **topargs;              // top-level argument vector
extern int topargc;

int addmac(const char *name, const char *def);
int addmmac(const char *name, const char **pieces);
int mlook(macent *table, char *name, int n);
int macxmatch(macent *table, char *name, int n);
int mexact(macent *table, const char *name, int n);
int isaa(const char *name);
int delmac(const char *name);
const char *gfmode(int mode, int upper);
void initmac(void);

// ---- DO, SHIFT, CD, word splitting ---------------------------------------
extern char *prevdir;
extern char *cdpath;
int dodo(int index, char *args, int flags);
// Splits s into words (see docmd_do.cpp); the number of words.
int xwords(char *s, int max, char **array, int restflag);
int litcmd(char **src, char **dst, int room);
// What the connection asks of the interpreter (connect/hooks.h): a macro
// of that name run with one argument when defined; the text of an APC
// string run as commands (not while one runs); SET DIAL MACRO's result for
// a number (owned by the caller), or NULL.
void runhookmacro(const char *name, const char *arg);
void runapctext(const char *text);
char *rundialmacro(const char *number);
int doshift(int n);
int docd(int cx);

// ---- The command line (init.cpp) -----------------------------------------
extern int xargc;
extern char **xargv;
extern int progargc;       // the argument count
extern char *progname;
extern char *myname;       // base name of the executable (owned copy)
extern int action;         // 's' 'v' 'r' 'x' 'g' or 0
extern char *xambrc;       // initialisation file name (257 bytes)
extern int rcflag, noinitfile, cfilef;  // -y, -Y, a command file was named
extern char *cmdfil;       // command file named on the command line
extern int remonly;        // the remote-only option

// ---- Initialisation files and built-in macros ----------------------------
extern char *anoninifile;   // guests' initialisation file, or NULL
extern char *homepath;      // home directory
extern char inidir[1024];   // directory of the file run, or ""
extern char *svcconffile;   // "/etc/ixsd.conf"
void doinit(void);
void doixsdinit(void);
void herald(void);
extern char *heraldfile;    // a file shown instead of the herald, NULL none
extern int noherald;        // an option suppressed the herald

// ---- OUTPUT (output.cpp) -------------------------------------------------
// Sends s to the far end (cx 204, LINEOUT: a CR after it); 1 sent, 0 failed.
int dooutput(char *s, int cx);
int xxout(char *buf, int n);   // writes n bytes (pacing, half-duplex copies); 0, -1
int xxoutc(int c);             // one byte into the 80-byte output buffer; 0, -1

// ---- Backslash expansion, \v variables -----------------------------------
// Expands `s` into *dst with *room characters allowed (the buffer holds
// *room + 1 bytes). 0: done, *dst left on the NUL, *room reduced.
// -1: failed, *dst and *room unchanged.
int zzstring(const char *s, char **dst, int *room);
char *nvlook(const char *name);
// The names of the \v variables, in lookup order (invisible ones flagged).
extern const kwentry vvarkwtab[];
extern const int nvvarkw;
// Built-in functions: value of \\fname(args) (the caller copies it at once).
char *fneval(char *fn, char **argp, int argn, char *xp);
char *ndate(void);
extern int typ_lines, typ_mtchs;  // lines read and matched by the last TYPE
// Shows a text file (typefile.cpp). paging 1 pauses after each screenful, 0 never, < 0
// only counts; lines_already: screen lines used above it; count 0 all
// lines, n > 0 the first n, -n the last n (with a pattern: matching lines);
// match: a pattern the whole line must match; width 1-16384 cuts lines;
// prefix goes before each line, expanded anew for each. 1 shown, -9 after
// a message, 0 (no message) when the file cannot be shown and the command
// came from a command file or macro.
enum { TYPPFX = 63,        // dotype: the longest prefix
       TYPWIDMAX = 16384 };  // the widest cut
int dotype(const char *file, int paging, int lines_already, int count,
           const char *match, int width, const char *prefix);
extern char *tempdir;      // SET TEMP-DIRECTORY, NULL none
// The home directory with "/" appended, "/" when HOME is empty (static).
char *cxlogdir(void);
extern char evalbuf[32];    // \v(evaluate)
extern int fnshowdiag;      // SET FUNCTION DIAGNOSTICS
extern int fnfailerr;       // SET FUNCTION ERROR

// ---- Floating-point numbers (fnnumber.cpp) -------------------------------
extern int precision;      // decimal digits of floating-point results
extern int floatrounds;    // printf rounds the last printed decimal
// Sets precision and floatrounds.
void initfloat(void);

// ---- Integer expressions -------------------------------------------------
char *evalexpr(const char *expr);
char *evalq(const char *expr);

// ---- Arrays --------------------------------------------------------------
extern char **a_ptr[NARRAYS];
extern int a_dim[NARRAYS];
extern char **savaptr[CMDSTKL][NARRAYS];
extern int savadim[CMDSTKL][NARRAYS];
int dclarray(int letter, int n);
// Declares the array with count elements and stores items[1..count-1]; 0, -1.
int storearray(int letter, const char *const *items, int count);
int arrayslot(const char *s);
int arrayrange(const char *ref, int *lo, int *hi);
int arraynam(const char *ref, int *letter, int *subscript);
int chkarray(int letter, int subscript);
int pusharray(int letter, int subscript);
int parsevar(const char *name, int *letter, int *subscript);
int arraytoslot(int letter);   // letter -> slot 0..27, or -1

// ---- FILE command ----
extern const kwentry fileoptab[];  // the FILE operations (open 0, close 1, ... count 10)
extern const int nfileoptab;

// ---- Variable commands ---------------------------------------------------
extern int asktimer;
extern int evalold;        // SET EVALUATE OLD
extern int sleepcancel;    // SET SLEEP CANCELLATION, 1
extern int indeftmo;       // SET INPUT DEFAULT-TIMEOUT
extern int asktimedout;
int dodef(int cx);
int doincr(int cx);
int doask(int cx);
int varval(const char *name, long *value);
int incvar(const char *name, long amount, int up);

// ---- EDIT, BROWSE and the send list (syscmds.cpp) ------------------------
extern char *editor, *editopts, *editfile;
extern char *browser, *browsopts, *browsurl;
// The send list of ADD SEND-LIST (its nodes: protocol/xfersets.h).
struct sendlistent;
extern sendlistent *sendlist, *sendlisttail;
extern int nsendlist;

// ---- Flow control --------------------------------------------------------
int dotake(char *file);
int dogotocmd(char *label, int cx);
int doreturncmd(char *value);


// ---- Times of day and day-of-year dates (dates.cpp; the day numbers are
// the field parser's) --------------------------------------------------------
// Seconds since midnight of "hh:mm:ss" (minutes and seconds optional): -3
// for an empty text, -1 when malformed.
int tod2sec(const char *t);
// The day-of-year form "yyyyddd" of "yyyymmdd" (the rest after a blank
// kept); "0" for an empty text, "-1" when it is no date (static).
char *julian(const char *date);
// The date of a day-of-year date "yyyyddd [time]": "yyyymmdd", with the
// time "yyyymmdd hh:mm:ss"; "0", "-1" or the date reader's error (static).
char *jzdate(const char *date);

// ---- Conditions of IF and WHILE (conditions.cpp) -------------------------
// The IF keywords' codes in iftab.
enum ifcode {
  IF_COUNT = 0, IF_EXIST = 2, IF_FAILURE = 3, IF_SUCCESS = 4, IF_NOT = 5, IF_DEFINED = 6,
  IF_EQUAL = 7, IF_EQ = 8, IF_LT = 9, IF_GT = 10, IF_LLT = 11, IF_LGT = 12, IF_BACKGROUND = 14,
  IF_NUMERIC = 15, IF_FOREGROUND = 16, IF_DIRECTORY = 17, IF_NEWER = 18, IF_REMOTEONLY = 19,
  IF_ALARM = 20, IF_STARTEDFROMDIALER = 21, IF_TRUE = 22, IF_FALSE = 23, IF_EMULATION = 25,
  IF_OPEN = 26, IF_LE = 27, IF_GE = 28, IF_TAPI = 30, IF_MATCH = 31, IF_FLAG = 32,
  IF_ABSOLUTE = 33, IF_AVAILABLE = 34, IF_ASKTIMEOUT = 35, IF_READABLE = 36, IF_WRITEABLE = 37,
  IF_AND = 38, IF_OR = 39, IF_LPAREN = 40, IF_RPAREN = 41, IF_NE = 42, IF_QUIET = 43,
  IF_XAMBER = 44, IF_WILD = 47, IF_LOCAL = 48, IF_COMMAND = 49, IF_FLOAT = 50, IF_IXSD = 51
};
extern const kwentry iftab[];   // the IF keywords
extern const int niftab;
extern const kwentry ifotab[];  // IF OPEN
extern const int nifotab;
extern const kwentry ifavtab[]; // IF AVAILABLE
extern const int nifavtab;
// Reads and evaluates the condition of IF, WHILE, XIF or
// ASSERT: 1 true, 0 false, or a negative field-parser code.
int ifcondition(int cx);
extern int userflag;       // SET FLAG, read by IF FLAG
extern int xb_alarm;       // an alarm is set (SET ALARM)
extern char alrm_date[9];  // "yyyymmdd"
extern char alrm_time[7];  // seconds since midnight, "%05ld"
// SET ALARM's store: t seconds from now, 0 clears; 1, -9 for a negative t.
int setalarm(long t);

// ---- INPUT results (input.cpp) -------------------------------------------
extern int conintflg;      // INPUT is waiting (an interrupt sets instatus 2)
extern int instatus;       // -1 none yet, 0 success, 1 timeout, 2 interrupted,
                           // 3 internal error, 4 i/o error, 5 refused
extern int conintflg;      // INPUT is waiting (an interrupt sets instatus 2)
extern char *inmatchstr;   // the matched text, NULL none
extern int incount;        // characters received by the last INPUT
extern char inchar;        // the last character received
extern int inwait;         // its time limit, seconds
extern int inmsecs;        // milliseconds it took, -1 none ended
extern int minputnum;      // the MINPUT target that matched, 0 none
extern int inmatchlen;     // offset of the match in the match buffer
extern int tncrflag;       // the last Telnet data byte was a CR
// INPUT and MINPUT (targets NULL-terminated, an empty first one: any
// character; patflags 1 for a \fpattern target) and REINPUT: 1 matched.
int doinput(int timeout, char **targets, int *patflags);
int doreinput(int unused, char *target, int patflag);
// INPUT's characters for the screen and the session log go out.
void inpflush(void);

// ---- FILE channels (fileio.cpp) ------------------------------------------
extern int z_maxchan;      // channels FILE OPEN may use, 238
extern int z_nopen;        // channels open
extern long z_fcount;      // the count of the last FILE COUNT
// The channel layer. Each sets z_lasterr (0 on success); codes: -1 system
// error (errno), -2 end of file, -3 not open, -4 channel out of range, -5
// parameter out of range, -7 no name, -8 too many open, -9 conflicts with
// the open mode, -10 access denied, -11 bad mode combination, -12 buffer
// overflow, -13 line unknown, -99 mode not supported, -999 unknown.
// Modes: 1 read, 2 write, 4 append, 8 binary.
int z_open(const char *name, int mode);        // the channel, or a code
int z_close(int ch);
// Writes len bytes of s (len < 0: strlen); flags 0 adds a newline, < 0
// writes len NULs. The count written, or a code.
int z_out(int ch, const char *s, int len, int flags);
// Reads len bytes (block) or a line of at most len characters into buf
// (buflen bytes, NUL added). The count, 0 an empty line, or a code.
int z_in(int ch, char *buf, int buflen, int len, int block);
int z_flush(int ch);
int z_seek(int ch, long pos);                   // pos -1 end, -2 last byte
int z_line(int ch, long n);                     // to line n; -1 end, -2 last line
long z_getline(int ch);                         // current line, -13 unknown
long z_getpos(int ch);                          // byte position
int z_getfd(int ch);                            // descriptor
const char *z_getfnm(int ch);                   // full path, NULL not open
int z_getfa(int ch);                            // mode bits, + 64 at end of file; 0 not open
long z_count(int ch, int bytes);                // size in bytes (1) or lines
const char *z_errmsg(int code);                 // the text of a code
long z_openlimit(void);                         // the process's open-file limit

// ---- OPEN, READ and the FILE command (opencmd.cpp, filecmd.cpp) ----------
extern char *readbuf;      // the READ file's line buffer (readsize + 1 bytes)
extern int readsize;       // 4096
int doopencmd(void);       // OPEN
int dofilecmd(int cx);     // FILE and its one-word forms (FCLOSE ... FCOUNT)

// ---- PAUSE, WAIT, MSLEEP (pause.cpp) -------------------------------------
extern int kbchar;         // the key that cut the last PAUSE, WAIT or INPUT short, 0

// ---- COPYRIGHT, INTRO and NEWS (infotext.cpp) -----------------------------
// The program's ownership notice, its introduction and its news (line
// arrays ended by "").
extern const char *const xbnotice[];
extern const char *const xbintro[];
extern const char *const xbnews[];
