// Settings, status and the file and transfer commands: SET and SHOW with
// their tables, LOG and the log files with the connection log, TYPE,
// DIRECTORY, DELETE, PURGE, COPY, RENAME, the SEND, GET and RECEIVE front
// ends with the send list, REMOTE on the client side, ENABLE and DISABLE,
// flow-control choice, SAVE KEYMAP and the settings they own.
//
//   settab.cpp    the SET parameter table (data)
//   set*.cpp      SET and its families (see setcmds.h)
//   logs.cpp      LOG, CLOSE, the debug-log opener, the connection log
//   filecmds.cpp  TYPE, DIRECTORY, DELETE, PURGE, COPY, RENAME
//   confirm.cpp   getyesno, hupok, CHECK, SHOW CONTROL-PREFIXING, DOUBLE/IGNORE
//   show*.cpp     SHOW and its displays (see show.cpp)
//   stat.cpp      STATISTICS, inpflush
//   savekey.cpp   SAVE KEYMAP
//   xfercmds.cpp  SEND, GET, RECEIVE, the send list, the pattern lists
//   remote.cpp    the REMOTE table and its commands, ENABLE/DISABLE
//   misc.cpp      settings of this module and the small commands
//   ixsdsets.cpp  the settings of the Internet service
//   help.cpp      HELP, its texts in helptext_*.cpp
#pragma once
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
// Settings the SET commands write that live beside the code they govern.
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filechan.h"
#include "sys/fileops.h"
#include "sys/line.h"
#include "protocol/engine.h"
#include "protocol/xfersets.h"
#include <string>
#include <vector>

// ---- Tables ----
enum { NSETTAB = 116, NREMTAB = 27 };
extern const kwentry settab[NSETTAB];
extern const int nsettab;
// The REMOTE subcommands' codes in remtab (HELP REMOTE keys its texts by
// them too).
enum remcode {
  XZCPY = 0, XZCWD = 1, XZDEL = 2, XZDIR = 3, XZHLP = 4, XZHOS = 5, XZXAM = 6, XZLGI = 7,
  XZLGO = 8, XZPRI = 12, XZREN = 13, XZSET = 14, XZSPA = 15, XZTYP = 17, XZWHO = 18,
  XZPWD = 19, XZQUE = 20, XZASG = 21, XZMKD = 22, XZRMD = 23, XZXIT = 24
};
extern const kwentry remtab[NREMTAB];
extern const int nremtab;

// ---- Settings ----
// The LOG and CLOSE keyword tables.
enum { LOGD = 0, LOGP = 1, LOGS = 2, LOGT = 3, LOGX = 8, NLOGTAB = 6, NCLOSETAB = 26 };
extern const kwentry logtab[NLOGTAB];
extern const int nlogtab;
// CLOSE's own codes in closetab; its logs have their LOG codes.
enum { CLOSE_READ = 5, CLOSE_WRITE = 6, CLOSE_CONNECTION = 9999 };
extern const kwentry closetab[NCLOSETAB];
extern const int nclosetab;
extern int DeleteStartupFile;  // SET STARTUP-FILE DISCARD: delete cmdfil at exit
extern char *cdmessages;   // the list they came from
extern int fackbug, fackpath, qnxportlock;  // the invisible switches of SET
extern int fastlookups;    // SET FILE FASTLOOKUPS, 1
// SET SERVER LOGIN's account (its user and password: protocol/engine.h).
extern char *srvacct;

// ---- Settings of the Internet service (ixsdsets.cpp) ----
// Set by its command-line options; the service (src/service) acts on them.
extern char *ixsdprompt;   // the prompt of a logged-in user, "(\\v(dir)) IXSD>"
extern int logintimeout;   // seconds for the whole login (--timeout), 300
extern int xbxanon;        // anonymous logins allowed (--anonymous), 1
extern int privoption;     // uid 0 and system accounts may log in (--privid), 0
extern char *userfile;     // forbidden-user file (--userfile), "/etc/ftpusers"
extern int ixsdlock;       // the service's configuration file has run: SET refuses
extern int wtmplog;        // write wtmp records (--wtmplog), 1
extern char *wtmpfile;     // the wtmp file (--wtmpfile), "/var/log/wtmp"
extern char *xferfile;     // the transfer log's file (--xferfile), "/var/log/ixsd.log"
extern char *dbdir;        // directory of the session database, "/var/log/"
extern char *dbfile;       // the session database, dbdir + "ixsd.db"
extern int dbenabled;      // keep a session record (--database), 1
// The send list of ADD SEND-LIST (its nodes: protocol/xfersets.h).

// ---- Commands and operations ----
// Fills the interpreter's table of handlers (interp/hooks.h) with the
// commands of this module.
void fillcmdhandlers(void);
// ADD or REMOVE of file-name patterns: list 1 binary, 2 text.
int addpattern(int cx, int list);
// The list change itself: 1 after ADD, -9 when the list would overflow;
// after REMOVE 1 when something was removed, else 0.
int patchange(int cx, char **list, std::vector<std::string> &pats);
int addsendlist(int cx);
// Closes a log: 0 debug, 1 packet, 2 session, 3 transaction, 5 READ,
// 6 WRITE, 8 connection log. 1 closed, 0 was not open.
int closelog(int which);
int dodel(void);
int docopy(void);
int dorename(void);
int dopurge(void);
int dochk(void);
int dodircmd(int cx);
// ENABLE and DISABLE: the server functions (enatab values), the scopes.
enum { EN_ALL = 0, EN_CWD = 1, EN_DIR = 2, EN_FIN = 3, EN_GET = 4, EN_HOS = 5,
       EN_SEN = 8, EN_SET = 9, EN_SPA = 10, EN_TYP = 11, EN_WHO = 12, EN_DEL = 13,
       EN_BYE = 14, EN_QUE = 15, EN_ASG = 16, EN_CPY = 17, EN_REN = 18, EN_RET = 19,
       EN_MAI = 20, EN_PRI = 21, EN_MKD = 22, EN_RMD = 23, EN_XIT = 24, EN_ENA = 25,
       NENATAB = 27 };
extern const kwentry enatab[NENATAB];
extern const int nenatab;
extern const kwentry scopetab[3];
extern const int nscopetab;
extern int en_enable;      // the switch of ENABLE itself, 3
// Stores mode (0 none, 1 local, 2 remote, 3 both) in the switch of fn;
// 1, -9 after a message, -2 for an unknown fn.
int doenable(int mode, int fn);
// Writes a finished connection-log record to the log (when open) and the
// system log.
void cxlogsave(const char *record);
// Opens the connection log on channel 12 (keepopen 0 closes it again at
// once); the new value of dialog.
int diaopn(const char *name, int append, int keepopen);
int doremotecmd(int code);
// SAVE KEYMAP (what 0): parses the rest and writes the file.
int dosavekeymap(int what);
// Writes the key map and key macros as commands; 1 written, 0 not opened.
int savkeymap(const char *name, int append);
int dostat(int brief);
// TYPE, CAT, REPLAY and MORE: reads the command and calls dotype.
int dotypecmd(int cx);
// DIRECTORY's own lister (also LS under NOPUSH): 1 listed, 0 when an
// /ARRAY run found nothing or the user stopped the listing, -9, or the
// parser's code.
int domydir(void);
// The backup number N of a name "base.~N~", with *pos the index of the dot
// before the first tilde; -1 (and *pos 0) for any other name.
long bkupnum(const char *name, int *pos);
// SET OPTIONS defaults of the file commands (-1 = not set); those of
// DIRECTORY that the server's listing reads too are in protocol/engine.h.
extern int typepage, typewidth;
extern int dirfiles, dirverbose, dirpage, dirdatefmt, dirrecursive, dirxfermode, dirsort,
    dirsortby, dirreverse, dirmsgflag;
extern char *dirmsg;
extern int dellist, deldotf, delheading, delask;
extern int purgekeep, purgelist, purgedotf, purgeask, purgeheading, purgepage;
int doxget(int cx);
// LOG: parses the rest and opens the log; the opener's result.
int logcmd(int which);
// Openers of the packet, session and transaction logs (debopn is the debug
// log's): the new open flag, 0 for an empty name.
int pktopn(const char *name, int append);
int sesopn(const char *name, int append);
int traopn(const char *name, int append);
int notermtype(void);
// SET with a settab value; remote 1 for REMOTE SET. 1 stored, 'g' when a
// REMOTE SET request was built (the start letter left in sstate), 0
// refused, -9 after a message, or the parser's code.
int setcmd(int kw, int remote);

// ---- HELP (help.cpp, texts in helptext_*.cpp) ----
extern char *helpfile;     // --helpfile: typed instead of the built-in texts, NULL none
// HELP with the top-level code of its topic: reads what the topic needs,
// confirms and prints. 0 after a text (1 from the extended options), or
// the field parser's code.
int DOHELP(int code);
// The sub-topics: code is the keyword value read for them, or the field
// parser's negative code.
int helpset(int code);
int helpremote(int code);
int helpfunc(int code);
int helpfilecmd(int code);
int helpopts(void);
int helpxopts(void);


// ---- SET: the families (each reads the rest of its command) ----
int setfileparm(int remote);
int settermparm(void);
int setsendrecv(int which, int remote);  // which 31 SEND, 32 RECEIVE
int settransmit(void);
int setinputparm(void);
int setattrib(int remote);
int setxferdisplay(void);
int setbellparm(void);
int doalarm(void);
int setkeydef(void);
int setprotocol(void);
// One template of SET PROTOCOL into dst (72 bytes): 1, 0 empty, or the code.
int getprotocmd(const char *current, const char *help, char *dst);
int setdest(void);
int setprinter(void);
int settelnet(void);
int settelopt(void);
int settcp(void);
int setserver(int remote);
int setxfer(int remote);
int setcommand(void);
int setextprog(int which);          // 89 EDITOR, 91 BROWSER, 103 FTP-CLIENT
int setspeed(void);
int setparity(void);
int setserial(void);
int setflowctl(void);
int sethandshake(void);
int setctlchars(void);
int setrptprefix(void);
int setwindow(int remote);
int setbuffers(void);
// The directory lists: 0 dialing, 1 network directories, 2 the server's
// GET path. 1 stored, -9 after a message, -2 another kind, or the code.
int parsdir(int kind);
int setsrvlogin(void);
// Owned by the file-command module (SET MODEM and SET DIAL: connect/dial.h).
int setdelopts(void);
int setdiropts(void);
int setpurgeopts(void);
int settypeopts(void);
// SHOW KEY's line for one key code.
void shokey(int c);
// A command line as TAKE and MACRO ECHO may show it: the secret of SET
// LOGIN PASSWORD and SET SERVER LOGIN replaced by asterisks (static).
const char *setsecretecho(const char *cmd);
int shoarray(void);
int showcmd(int kw);

// ---- SHOW: the table and its values ----
enum {
  SHPAR = 0, SHVER = 1, SHCOM = 2, SHPRO = 3, SHFIL = 4, SHLNG = 5, SHCOU = 6,
  SHMAC = 7, SHKEY = 8, SHSCR = 9, SHSTA = 11, SHSER = 12, SHXMI = 13, SHATT = 14,
  SHMOD = 15, SHDFLT = 16, SHVAR = 17, SHARG = 18, SHARR = 19, SHBUI = 20, SHFUN = 21,
  SHTER = 23, SHESC = 24, SHDIA = 25, SHNET = 26, SHSTK = 28, SHCSE = 29, SHFEA = 30,
  SHCTL = 31, SHEXI = 32, SHPRT = 33, SHCMD = 34, SHALRM = 39, SHSLS = 40, SHDBL = 42,
  SHEDIT = 43, SHBROWSE = 44, SHTEL = 49, SHINP = 50, SHTRIG = 51, SHLOG = 52,
  SHOUTP = 53, SHOPAT = 54, SHOSTR = 55, SHOFTP = 57, SHTOPT = 58, SHXOPT = 59,
  SHCD = 60, SHASSOC = 61, SHCONNX = 62, SHOPTS = 63, SHOFLO = 64, SHOXFER = 65,
  NSHOTAB = 70
};
extern const kwentry shotab[NSHOTAB];
extern const int nshotab;

// ---- SHOW: what the displays share ----
const char *showoff(int x);     // "on" or "off"
const char *onoffauto(int x);   // "off", "on", "automatic", "(unknown)"
// Counts one line of a display in *lines; past the screenful (cmd_rows - 3)
// asks "more? ", and "yes" starts the count again. 0 when the user said no.
int showline(int *lines);
// Prints like conprintf, counting each line it ends through showline; 0
// when the user said no (nothing after that line is printed).
int showprintf(int *lines, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// s with characters 32-126 and 160-254 as they are, others as \{n}.
void shokeystr(const char *s);
// s with backslashes doubled and controls as \{n}, then a newline;
// "(none)" for an empty s.
void shostr(const char *s);
// The first c in s (the NUL for c 0), NULL when absent.
char *xstrchr(char *s, int c);
const char *escname(void);      // the escape character's name: NUL..US, DEL
const char *escstate(void);     // "enabled" or "disabled"
const char *filetypename(void);  // the file type: text, binary, unknown
const char *shopathmode(int x);  // SEND and RECEIVE PATHNAMES
extern int optlines;            // SHOW OPTIONS' shared line counter
// ---- SHOW: the displays ----
void noshow(void);
void shoparp(void);
void shoflow(void);
void shoxfer(void);
void shofil(void);
void shoprot(void);
int shonet(void);
int shotel(int lines);          // the new line count, -1 when the user stopped
int shotopt(int lines);
int shodial(void);
void shodialcmd(void);
void sholang(void);
void shofcs(void);
void shoassoc(void);
void shotcs(int csl, int csr);
void shover(void);
void shotrm(void);
void shopat(void);
void shooutput(void);
void shoinput(void);
void shoatt(void);
void shoscripts(void);
void shocommand(void);
void shoserver(void);
void shoxmit(void);
void shoprogram(int which);     // 0 editor, 1 browser, 2 FTP client
void shotrigger(void);
void shologs(void);
void shostreaming(void);
void shoxopts(void);
void shocd(void);
void shoglobals(void);
void shoargs(void);
void shofunctions(void);
int shokeycmd(void);
int shomacros(void);
int shovariables(void);
// One macro definition in lines; 0 when the user stopped the display.
int shomac(const char *name, const char *def);
// Owned by the file-command module (SHOW MODEM: connect/dial.h).
void showdelopts(void);
void showdiropts(void);
void showpurgeopts(void);
void showtypeopts(void);
// STATISTICS and SAVE, the commands.
int dostatcmd(void);
int dosavecmd(void);
// The share of a line's capacity a rate of cps takes at bps bits a second.
int statpercent(long cps, long bps);
// SHOW FEATURES and its column printer (also SHOW OPTIONS'): one word in
// columns, or for an empty word the end of the line and an empty line; 0
// when the user declined to go on.
int prtopt(int *lines, const char *word);
void initoptlist(void);
extern char *optlist[1024];
extern int noptlist;
int shofea(void);
void shoctlp(void);    // SHOW CONTROL-PREFIXING
void shodblign(void);  // SHOW DOUBLE/IGNORE
// The date and time in the 24-character form of asctime, without its line
// end (static).
char *xbnowtext(void);
int xsend(int cx);
// PSEND: part of one file from a byte position; 0 with the start letter set.
int dopsend(void);

// The disposition of an output file: "append" 1, "new" 0.
enum { NDISPTAB = 2 };
extern const kwentry disptab[NDISPTAB];

