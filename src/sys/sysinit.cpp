// System set-up at start and the privilege switch.
#include "sys/sysinit.h"

#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/signals.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

int inserver = 0;
int sstelnet = 0;
int byteorder = 0;
int realuid = -1, realgid = -1;
// Until priv_ini fills these in, -1 makes priv_on and priv_off do nothing and report success.
int privuid = -1, privgid = -1;
int stdinflags = -1;
char cttnam[257] = "";
long xbmaxfiles = 0;
char uname_machine[65] = "", uname_sysname[65] = "", uname_release[65] = "",
     uname_version[65] = "";
char uidbuf[256] = "";
char startupdir[1024] = "";
char tn_env_jobname[64] = "", tn_env_account[64] = "", tn_env_printer[64] = "",
     tn_env_disp[64] = "", tn_env_sys[64] = "";
char *tn_location = nullptr;

int probebyteorder(void) {
  // The low byte of 0xABCD is 0xCD: found first in memory it gives 1, while a big-endian machine
  // has 0xAB there and gives 0.
  uint16_t word = 0xABCD;
  unsigned char first;
  memcpy(&first, &word, 1);
  return first == 0xCD;
}

// ---- Privileges ------------------------------------------------------------

int priv_ini(void) {
  realuid = (int)getuid();
  realgid = (int)getgid();
  int euid = (int)geteuid(), egid = (int)getegid();
  // With real uid 1000 and effective uid 10, privuid becomes 10. A real uid of root counts as no
  // uid privilege to switch; the group has no such exception.
  privuid = (euid == realuid || realuid == 0) ? -1 : euid;
  privgid = (egid == realgid) ? -1 : egid;
  int r = priv_off();
  // euid was read before priv_off, so a set-uid root start is reported even when the drop itself
  // worked.
  if (euid == 0 && realuid != 0) r |= 4;
  return r;
}

// The effective ids are switched; the saved ones keep the set-id identity
// so that priv_on can take it back.
int priv_on(void) {
  if (privgid != -1 && setegid((gid_t)privgid) < 0) return 2;
  if (privuid != -1 && seteuid((uid_t)privuid) < 0) {
    // The group was already switched, so it goes back: a failed uid switch must not leave the
    // caller with half the identity.
    if (privgid != -1) {
      int r = setegid((gid_t)realgid);
      (void)r;
    }
    return 1;
  }
  return 0;
}

int priv_off(void) {
  int r = 0;
  // A failed uid switch does not stop the group switch; if both fail the result is 3.
  if (privuid != -1 && seteuid((uid_t)realuid) < 0) r |= 1;
  if (privgid != -1 && setegid((gid_t)realgid) < 0) r |= 2;
  return r;
}

// For a child: real, effective and saved ids all become the real ones, so
// that nothing the child runs can take the set-id identity back.
int priv_can(void) {
  int r = 0;
  if (privgid != -1 &&
      setresgid((gid_t)realgid, (gid_t)realgid, (gid_t)realgid) < 0)
    r |= 2;
  if (privuid != -1 &&
      setresuid((uid_t)realuid, (uid_t)realuid, (uid_t)realuid) < 0)
    r |= 1;
  return r;
}

int priv_open(const char *path, int flags) {
  if (!path) return -1;
  priv_on();
  // Permission is checked at the open, so the descriptor stays usable after priv_off. The mode
  // 0644 matters only when flags ask for creation.
  int fd = open(path, flags, 0644);
  priv_off();
  return fd;
}

int priv_verify(void) {
  int r = priv_off();
  // priv_can is the fallback when priv_off failed or the set-id uid is still in force. Its result
  // replaces r, so the group test below then sees the bits from priv_can.
  if (privuid != -1 &&
      (r & 1 || (int)getuid() == privuid || (int)geteuid() == privuid))
    r = priv_can();
  if (privgid != -1 &&
      (r & 2 || (int)getgid() == privgid || (int)getegid() == privgid))
    r = priv_can();
  return r;
}

int getrealuid(void) { return realuid; }

// ---- Set-up ----------------------------------------------------------------

static void envcopy(char *dst, size_t size, const char *name) {
  const char *v = getenv(name);
  snprintf(dst, size, "%s", v ? v : "");
}

// The start-up directory always ends in "/".
void setstartupdir(const char *dir) {
  if (!dir || !*dir) {
    snprintf(startupdir, sizeof startupdir, "/");
    return;
  }
  size_t l = strlen(dir);
  // Two bytes stay free for the slash and the terminator: a longer path is cut to 1022 bytes, the
  // slash lands at index 1022 and the NUL at 1023.
  if (l > sizeof startupdir - 2) l = sizeof startupdir - 2;
  memcpy(startupdir, dir, l);
  if (startupdir[l - 1] != '/') startupdir[l++] = '/';
  startupdir[l] = '\0';
}

int sysinit(void) {
  int x = priv_ini();
  if (x) {
    if (x & 1) confprintf(stderr, "Fatal: setuid failure.\n");
    if (x & 2) confprintf(stderr, "Fatal: setgid failure.\n");
    if (x & 4) confprintf(stderr, "Fatal: Xamber setuid to root!\n");
    exit(1);
  }
  xbsignal(SIGINT, SIG_IGN);
  xbsignal(SIGHUP, hupcatch);

  // xbsignal tells the old disposition only by replacing it, hence the brief ignore and the
  // restore. This must precede conbgt, which reads jchdlr and jcshell and turns jc off when
  // jcshell is 0.
  jchdlr = xbsignal(SIGTSTP, SIG_IGN);
  xbsignal(SIGTSTP, jchdlr);
  jcshell = (jchdlr == SIG_IGN) ? 0 : (jchdlr == SIG_DFL) ? 1 : 3;

  conbgt(0);
  congm();
  // alrm_execute does not put back an earlier SIG_DFL, so starting from SIG_IGN lets its restore
  // work.
  xbsignal(SIGALRM, SIG_IGN);
  sigsave();

  stdinflags = fcntl(0, F_GETFL);

  cttnam[0] = '\0';
  for (int fd = 0; fd < 3; fd++) {
    if (isatty(fd)) {
      const char *t = ttyname(fd);
      if (t) snprintf(cttnam, sizeof cttnam, "%s", t);
      // The first terminal among 0, 1 and 2 ends the search even if ttyname fails; the ctermid
      // fallback then supplies the name.
      break;
    }
  }
  if (!cttnam[0]) {
    char tb[L_ctermid];
    const char *t = ctermid(tb);
    snprintf(cttnam, sizeof cttnam, "%s", (t && *t) ? t : "/dev/tty");
  }
  debug(F110, "sysinit cttnam", cttnam, 0);

  ttgwsiz();
  xbmaxfiles = sysconf(_SC_OPEN_MAX);

  struct utsname u;
  if (uname(&u) == 0) {
    snprintf(uname_machine, sizeof uname_machine, "%s", u.machine);
    snprintf(uname_sysname, sizeof uname_sysname, "%s", u.sysname);
    snprintf(uname_release, sizeof uname_release, "%s", u.release);
    snprintf(uname_version, sizeof uname_version, "%s", u.version);
  }

  // A name given with -M (before this runs) is kept.
  if (inserver) {
    uidbuf[0] = '\0';
  } else if (!uidbuf[0]) {
    const char *who = getenv("USER");
    // An empty variable counts as unset, so the order is USER, LOGNAME, then whoami().
    if (!who || !*who) who = getenv("LOGNAME");
    if (!who || !*who) who = whoami();
    snprintf(uidbuf, sizeof uidbuf, "%s", who ? who : "");
  }
  debug(F110, "sysinit uidbuf", uidbuf, 0);

  envcopy(tn_env_jobname, sizeof tn_env_jobname, "JOB");
  envcopy(tn_env_account, sizeof tn_env_account, "ACCT");
  envcopy(tn_env_printer, sizeof tn_env_printer, "PRINTER");
  envcopy(tn_env_disp, sizeof tn_env_disp, "DISPLAY");
  snprintf(tn_env_sys, sizeof tn_env_sys, "UNIX");
  const char *loc = getenv("LOCATION");
  if (loc) {
    free(tn_location);
    // A private copy is kept because later environment changes may invalidate what getenv
    // returned.
    tn_location = strdup(loc);
  }

  setstartupdir(zgtdir());
  debug(F110, "sysinit startupdir", startupdir, 0);

  le_init();
  return 0;
}

int sysinited = 0;
char myhost[MYHOSTL] = "";
char myipaddr[20] = "";
