// Placeholders for routines whose modules are not built yet. Each is weak,
// so the real definition replaces it as soon as its module exists; whoever
// writes the real one deletes the placeholder here.

// ---- Needed by the field parser (cmdparse/) ----
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fnmatch.h>
#include <sys/stat.h>
#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "protocol/engine.h"
#include "startup/options.h"
#include "sys/filenames.h"

__attribute__((weak)) int local = 0;
__attribute__((weak)) int quiet = 0;
__attribute__((weak)) int protocol = 0;
__attribute__((weak)) int g_protocol = -1;
__attribute__((weak)) int ksactive = 0;
__attribute__((weak)) int xbxlogging = 0;
__attribute__((weak)) int xbxsyslog = 0;
__attribute__((weak)) int z_lasterr = 0;
__attribute__((weak)) int curcmd = 0;
__attribute__((weak)) int askflag = 0;
__attribute__((weak)) int evalquiet = 0;
__attribute__((weak)) int inserver = 0;
__attribute__((weak)) int sstelnet = 0;
__attribute__((weak)) int x_logged = 0;
__attribute__((weak)) int justone = 0;
__attribute__((weak)) char sstate = 0;
__attribute__((weak)) int kstart(int) { return 0; }  // no packet detection yet
__attribute__((weak)) int tn_doop(int, int, int (*)(int)) { return 0; }
__attribute__((weak)) void xbsyslog(int, int, char *, char *, char *) {}
__attribute__((weak)) int isvarref(char *) { return 0; }
__attribute__((weak)) int xb_cls(void) {
  fputs("\33[;H\33[2J", stdout);
  return 0;
}
__attribute__((weak)) int cmdsource(void) { return 0; }
__attribute__((weak)) char *evalexpr(const char *) { return nullptr; }
__attribute__((weak)) int zchko(const char *) { return 0; }
__attribute__((weak)) char *tilde_expand(const char *path) { return const_cast<char *>(path); }
__attribute__((weak)) int haswild(const char *s) { return s && strpbrk(s, "*?[{") != nullptr; }
__attribute__((weak)) int isdir(const char *path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
__attribute__((weak)) int xbmatch(const char *pattern, const char *string, int casesens, int) {
  return fnmatch(pattern ? pattern : "", string ? string : "", casesens ? 0 : FNM_CASEFOLD) == 0;
}
// "?" keyword listing: one name a line, visible entries only (the
// columned, paged lister comes with the help layer).
__attribute__((weak)) void cmkwlist(const kwentry *tab, int n, const char *prefix, const char *pre,
                                    const char *post, int, int) {
  size_t len = prefix ? strlen(prefix) : 0;
  for (int i = 0; i < n; i++) {
    if (tab[i].flgs & KW_INVISIBLE) continue;
    if (len && strncmpc(prefix, tab[i].kwname, (int)len, 0)) continue;
    conprintf("%s%s%s\n", pre ? pre : "", tab[i].kwname, post ? post : "");
  }
}
// Input file field: a word, no checks, no wildcard flag (the file-name
// field comes with the help layer).
__attribute__((weak)) int cmifi2(const char *help, const char *dflt, char **s, int *wild, int,
                                 const char *, xx_strp f, int) {
  if (wild) *wild = 0;
  return cmfld(help, dflt, s, f);
}

#include <ctime>
#include "interp/interp.h"
// ---- Needed by the transfer engine (protocol/) ----
#include "protocol/server.h"
#include "sys/console.h"
// The transfer display and the transaction log (their own module comes later).
__attribute__((weak)) int chkint(void) { return 0; }
__attribute__((weak)) int doxlog(int, char *, long, int, int, char *) { return 0; }
// Server commands and replies not built yet.
__attribute__((weak)) int remset(char *) { return 0; }
__attribute__((weak)) int cwd(char *) { return 0; }
__attribute__((weak)) int xbmkdir(int, char *, char **msg, int, int) {
  if (msg) *msg = const_cast<char *>("");
  return -1;
}
__attribute__((weak)) int srv_query(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_copy(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_rename(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int srv_login(void) { return quog_fail("Unimplemented REMOTE command"); }
__attribute__((weak)) int syscmd(char *, char *) { return 0; }
__attribute__((weak)) int snddir(char *) { return 0; }
__attribute__((weak)) int srvdelete(char *) { return 0; }
__attribute__((weak)) int sendhelp(int) { return 0; }
__attribute__((weak)) int sendtype(char *) { return 0; }
__attribute__((weak)) int sendstr(char *) { return 0; }
extern char *rdatap;
// The short reply to a request: shown as it came, then the end.
__attribute__((weak)) int rcv_shortreply(void) {
  if (rdatap && *rdatap) conputline(rdatap);
  success = 1;
  return quog_end();
}
// Settings of the transfer commands not built yet (their initial values).
__attribute__((weak)) int addlist = 0;
__attribute__((weak)) char *cdmsgfiles[8];
__attribute__((weak)) char *dfsndmoveto = nullptr;
__attribute__((weak)) char *dfrcvmoveto = nullptr;
__attribute__((weak)) char *dfsndrenameto = nullptr;
__attribute__((weak)) char *dfrcvrenameto = nullptr;
__attribute__((weak)) char *send_moveto = nullptr;
__attribute__((weak)) char *sndrenameto = nullptr;
__attribute__((weak)) char *sndfilter = nullptr;
__attribute__((weak)) char *rcvfilter = nullptr;
__attribute__((weak)) char *dispopts = nullptr;
__attribute__((weak)) int epktsent = 0;
__attribute__((weak)) int fblksize = 0;
__attribute__((weak)) int fnrpath = 4;
__attribute__((weak)) int fnspath = 0;
__attribute__((weak)) int recursive = 0;
__attribute__((weak)) int patterns = 1;
__attribute__((weak)) int xfermode = 0;
__attribute__((weak)) int xferpipes = 0;
__attribute__((weak)) int xferintr = 1;
__attribute__((weak)) int nopush = 0;
__attribute__((weak)) int isguest = 0;
__attribute__((weak)) char *getpath[8];
__attribute__((weak)) int ngetpath = 0;
__attribute__((weak)) int remfile = 0;
__attribute__((weak)) int rempipe = 0;
__attribute__((weak)) int remappd = 0;
__attribute__((weak)) char *remdest = nullptr;
__attribute__((weak)) char *sendafter = nullptr;
__attribute__((weak)) char *sendbefore = nullptr;
__attribute__((weak)) char *sendnotafter = nullptr;
__attribute__((weak)) char *sendnotbefore = nullptr;
__attribute__((weak)) long sndsmaller = -1;
__attribute__((weak)) long sndlarger = -1;
__attribute__((weak)) int sndnobackup = 0;
__attribute__((weak)) char *sndexcept[8];
__attribute__((weak)) int sndprint = 0;
__attribute__((weak)) int sndmail = 0;
__attribute__((weak)) int senddelay = 0;
__attribute__((weak)) int srvidle = 0;
__attribute__((weak)) int srvtimeout = 0;
__attribute__((weak)) char *spacecmd = const_cast<char *>("df ");
__attribute__((weak)) char *spacecmdarg = const_cast<char *>("df ");
__attribute__((weak)) char *whocmd = const_cast<char *>("who ");
__attribute__((weak)) char *printcmd = const_cast<char *>("lp");
__attribute__((weak)) int usrcancel = 0;
__attribute__((weak)) int xferfailed = 0;
__attribute__((weak)) int fatalio = 0;
__attribute__((weak)) int reliablerestore = -1;
__attribute__((weak)) int savdotfiles = -1;
__attribute__((weak)) int g_binary = -1;
__attribute__((weak)) int g_xfermode = -1;
__attribute__((weak)) int g_patterns = -1;
__attribute__((weak)) int g_urpsiz = -1;
__attribute__((weak)) int g_spsizf = -1;
__attribute__((weak)) int g_spsiz = -1;
__attribute__((weak)) int g_spsizr = -1;
__attribute__((weak)) int g_spmax = -1;
__attribute__((weak)) int g_wslotr = -1;
__attribute__((weak)) int g_prefixlevel = -1;
__attribute__((weak)) int g_fncnv = -1;
__attribute__((weak)) int g_fnspath = -1;
__attribute__((weak)) int g_fnrpath = -1;
__attribute__((weak)) int g_sndnobackup = -1;
__attribute__((weak)) int g_fxdstyle = -1;
__attribute__((weak)) char *xbdate(void) {
  static char buf[32];
  time_t t = time(nullptr);
  strftime(buf, sizeof buf, "%Y%m%d %H:%M:%S", localtime(&t));
  return buf;
}

// ---- Needed by the process frame (signals, console, debug log, exit) ----
#include "commands/commands.h"
#include "connect/connect.h"
#include "sys/filechan.h"
#include "sys/frame_outside.h"
#include "sys/line.h"
#include "sys/procs.h"

__attribute__((weak)) int apcactive = 0;
__attribute__((weak)) int binary = 0;
__attribute__((weak)) int byeclose = 0;
__attribute__((weak)) int byteorder = 0;
__attribute__((weak)) char *cmdbuf = nullptr;
__attribute__((weak)) char *cmdfil = nullptr;
__attribute__((weak)) int cmdquote = 1;
__attribute__((weak)) int cmflgs = 0;
__attribute__((weak)) int conintflg = 0;
__attribute__((weak)) int instatus = 0;
__attribute__((weak)) const char *defttyname = "/dev/tty";
__attribute__((weak)) int defttylocal = 0;
__attribute__((weak)) int dialog = 0;
__attribute__((weak)) int escape = 28;
__attribute__((weak)) int fncnv = 1;
__attribute__((weak)) int fxd_active = 0;
__attribute__((weak)) int fxdstyle = 0;
__attribute__((weak)) int haslock = 0;
__attribute__((weak)) int interrupted = 0;
__attribute__((weak)) int ixdbopen = 0;
__attribute__((weak)) char linename[LINNAMLEN] = "/dev/tty";
__attribute__((weak)) macent *macrolist = nullptr;
__attribute__((weak)) int macrocount = 0;
__attribute__((weak)) int moreprompt = 1;
__attribute__((weak)) int myslot = -1;
__attribute__((weak)) int netconn = 0;
__attribute__((weak)) int pktlog = 0;
__attribute__((weak)) const char *platname = " Linux";
__attribute__((weak)) int savmoreprompt = -1;
__attribute__((weak)) int sv_binary = 0;
__attribute__((weak)) int sv_fncnv = 1;
__attribute__((weak)) int sysinited = 0;
__attribute__((weak)) int timelimit = 0;
__attribute__((weak)) tnoptrec tnopttab[TNOPT_COUNT] = {};
__attribute__((weak)) int tlogfmt = 1;
__attribute__((weak)) int tralog = 0;
__attribute__((weak)) int ttimoflg = 0;
__attribute__((weak)) int ttpipepid = 0;
__attribute__((weak)) int ttyfd = -1;
__attribute__((weak)) char *version = nullptr;
__attribute__((weak)) int wasclosed = 0;
__attribute__((weak)) int what = 1;
__attribute__((weak)) int xitsta = 0;
__attribute__((weak)) int xmitstop = 0;
__attribute__((weak)) int zchki_dirok = 0;
__attribute__((weak)) int zchko_dirok = 0;
__attribute__((weak)) int closelog(int) { return 0; }
__attribute__((weak)) int cmdgetc(int) { return -1; }
__attribute__((weak)) int cmsetquote(int) { return 0; }
__attribute__((weak)) int delmac(const char *) { return -1; }
__attribute__((weak)) int dodo(int, char *, int) { return -1; }
__attribute__((weak)) void dologend(void) {}
__attribute__((weak)) int freeslot(int) { return 0; }
__attribute__((weak)) void ftreset(void) {}
__attribute__((weak)) void le_init(void) {}
__attribute__((weak)) int mlook(macent *, char *, int) { return -1; }
__attribute__((weak)) int parser(int) { return 0; }
__attribute__((weak)) int popall(void) { return 0; }
__attribute__((weak)) void prompt(xx_strp) {}
__attribute__((weak)) int screen(int, char, long, char *) { return 0; }
__attribute__((weak)) int tlog(int, char *, char *, long) { return 0; }
__attribute__((weak)) int tnoptindex(int) { return 0; }
__attribute__((weak)) int ttchk(void) { return -2; }
__attribute__((weak)) int ttclos(int) { return 0; }
__attribute__((weak)) int ttinc(int) { return -2; }
__attribute__((weak)) int ttoc(int) { return -1; }
__attribute__((weak)) int ttol(const char *, int) { return -1; }
__attribute__((weak)) void userlogout(void) {}
__attribute__((weak)) char *whoami(void) { return nullptr; }
__attribute__((weak)) int zchout(int, int) { return -1; }
__attribute__((weak)) int zclose(int) { return 0; }
__attribute__((weak)) int zdelet(const char *) { return -1; }
__attribute__((weak)) char *zgtdir(void) { return nullptr; }
__attribute__((weak)) int zopeno(int, const char *, fileattr *, filecb *) { return 0; }
__attribute__((weak)) int zputs(int, const char *) { return -1; }
__attribute__((weak)) int zsoutl(int, const char *) { return -1; }
__attribute__((weak)) int zxcmd(int, const char *) { return 0; }
__attribute__((weak)) int zzstring(const char *, char **, int *) { return -1; }
