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
__attribute__((weak)) int conecho = 0;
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
static time_t pend_timebase;
__attribute__((weak)) long timerreset(void) { return (long)(pend_timebase = time(nullptr)); }
__attribute__((weak)) int gtimer(void) {
  long d = (long)(time(nullptr) - pend_timebase);
  return d < 0 ? 0 : (int)d;
}
__attribute__((weak)) int kstart(int) { return 0; }  // no packet detection yet
__attribute__((weak)) int tn_doop(int, int, int (*)(int)) { return 0; }
__attribute__((weak)) void xbsyslog(int, int, char *, char *, char *) {}
__attribute__((weak)) void doexit(int status, int code) {
  fflush(stdout);
  exit(code == -1 ? status : (status | code));
}
__attribute__((weak)) void fatal(const char *msg) {
  printf("%s\r\n", msg ? msg : "");
  doexit(1, 1);
}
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
