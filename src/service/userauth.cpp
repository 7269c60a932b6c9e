// The Internet service's users: whether a name may log in (the password
// database, login shells, the forbidden-user file, privileged accounts),
// the password check against the shadow entry, the change of identity
// (guests are confined to their own root), and the logout records.
#include "service/service.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/hooks.h"
#include "sys/sysinit.h"
#include <cctype>
#include <crypt.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <shadow.h>
#include <string>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

int zvuserok = 0;
int zvanon = 0;
int zvlogged = 0;
struct passwd *zvpwent = nullptr;
char zvuname[64] = "";
char guestpass[256] = "";
char zvhomedir[1024] = "";
int zvumask = 027;
char wtmpline[32] = "";
int zvidchanged = 0;  // a failed login had already changed the identity

static const char *hostname(void) { return clienthost && *clienthost ? clienthost : "(unknown host)"; }

// A login line in the system log (informational, or an error for a
// refusal) while it is open at a level above 0.
static void loginlog(int ok, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void loginlog(int ok, const char *fmt, ...) {
  if (!xbxlogging || xbxsyslog <= 0) return;
  char buf[1200];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  syslog(ok ? LOG_INFO : LOG_ERR, "%s", buf);
}

// ---- The password database ----

static struct passwd pwcopy;

static char *copyof(const char *s) {
  char *p = strdup(s ? s : "");
  if (!p) {
    conprintf("?Local resource failure: malloc\n");
    syshooks.exitprog(1, -1);
  }
  return p;
}

struct passwd *sgetpwnam(const char *name) {
  struct passwd *pw = name ? getpwnam(name) : nullptr;
  if (!pw) return nullptr;
  if (pwcopy.pw_passwd) memset(pwcopy.pw_passwd, 0, strlen(pwcopy.pw_passwd));
  free(pwcopy.pw_name);
  free(pwcopy.pw_passwd);
  free(pwcopy.pw_dir);
  free(pwcopy.pw_shell);
  free(pwcopy.pw_gecos);
  pwcopy = *pw;
  pwcopy.pw_name = copyof(pw->pw_name);
  pwcopy.pw_passwd = copyof(pw->pw_passwd);
  pwcopy.pw_dir = copyof(pw->pw_dir);
  pwcopy.pw_shell = copyof(pw->pw_shell);
  pwcopy.pw_gecos = copyof(pw->pw_gecos);
  return &pwcopy;
}

// The lowest user id of ordinary accounts: UID_MIN of /etc/login.defs,
// else 1000.
static long uidmin(void) {
  long v = 1000;
  FILE *f = fopen("/etc/login.defs", "re");
  if (!f) return v;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    char key[32];
    long n;
    if (sscanf(line, " %31s %ld", key, &n) == 2 && !strcmp(key, "UID_MIN")) v = n;
  }
  fclose(f);
  return v;
}

// The shell must be one of the system's login shells.
static int loginshell(const char *shell) {
  int ok = 0;
  setusershell();
  for (char *s; !ok && (s = getusershell());) ok = !strcmp(s, shell);
  endusershell();
  return ok;
}

// A name is looked up only when it holds no blank or control character,
// does not begin with "-" and fits.
static int plainname(const char *name) {
  if (!*name || *name == '-' || strlen(name) >= sizeof zvuname) return 0;
  for (const char *p = name; *p; p++)
    if ((unsigned char)*p <= 32 || *p == 127) return 0;
  return 1;
}

int checkuser(char *name) {
  if (!name || !*name) return 1;
  FILE *f = fopen(userfile && *userfile ? userfile : "/etc/ftpusers", "re");
  if (!f) return 0;
  size_t n = strlen(name);
  int refused = 0, linestart = 1;
  char line[258];
  while (!refused && fgets(line, sizeof line, f)) {
    size_t l = strlen(line);
    int whole = l > 0 && line[l - 1] == '\n';
    // Only the first 256 characters of a line count; the rest of a longer
    // line is no line of its own.
    if (linestart) {
      if (whole) line[--l] = '\0';
      if ((unsigned char)line[0] >= '$' && !strncmp(line, name, n)) refused = 1;
    }
    linestart = whole;
  }
  fclose(f);
  return refused;
}

int zvuser(char *name) {
  zvuname[0] = '\0';
  if (zvlogged) return 0;
  if (!name) name = const_cast<char *>("");
  zvanon = 0;
  zvuserok = 0;
  zvpwent = nullptr;
  if (!plainname(name)) {
    debug(F100, "zvuser name refused before lookup", "", 0);
    return 0;
  }
  loginlog(1, "login: user %s", name);
  if (!strcmp(name, "ftp") || !strcmp(name, "anonymous")) {
    if (!xbxanon) {
      loginlog(0, "login: anonymous login not allowed: %s", hostname());
      return 0;
    }
    if (checkuser(const_cast<char *>("ftp")) || checkuser(const_cast<char *>("anonymous"))) {
      loginlog(0, "login: anonymous login forbidden by ftpusers file: %s", hostname());
      return 0;
    }
    struct passwd *pw = sgetpwnam("ftp");
    if (!pw || pw->pw_uid == 0) {
      loginlog(0, "login: anonymous getpwnam(ftp) failed: %s", hostname());
      return 0;
    }
    zvpwent = pw;
    zvanon = 1;
    zvuserok = 1;
    strcopyn(zvuname, "anonymous", (int)sizeof zvuname);
    return 1;
  }
  struct passwd *pw = sgetpwnam(name);
  if (!pw) {
    loginlog(0, "login: getpwnam(%s) failed: %s", name, hostname());
    return 0;
  }
  const char *shell = pw->pw_shell && *pw->pw_shell ? pw->pw_shell : "/bin/sh";
  if (!loginshell(shell)) {
    loginlog(0, "login: invalid shell %s for %s %s", shell, name, hostname());
    return 0;
  }
  if (checkuser(name)) {
    loginlog(0, "login: %s login forbidden by ftpusers file: %s", name, hostname());
    return 0;
  }
  if (!privoption && (pw->pw_uid == 0 || (long)pw->pw_uid < uidmin())) {
    loginlog(0, "login: %s privileged login refused: %s", name, hostname());
    return 0;
  }
  zvpwent = pw;
  zvuserok = 1;
  strcopyn(zvuname, name, (int)sizeof zvuname);
  return 1;
}

// ---- The password ----

// Equal texts, in a time that does not tell where they differ.
static int sameconst(const char *a, const char *b) {
  size_t la = strlen(a), lb = strlen(b);
  unsigned char d = la != lb;
  for (size_t i = 0; i < la && i < lb; i++) d |= (unsigned char)(a[i] ^ b[i]);
  return d == 0;
}

// The password against the user's shadow entry (or the password field when
// there is none): a locked, empty or expired account never matches.
static int pwcheck(const struct passwd *pw, const char *pass) {
  const char *stored = pw->pw_passwd;
  long today = (long)(time(nullptr) / 86400);
  struct spwd *sp = getspnam(pw->pw_name);
  if (sp) {
    stored = sp->sp_pwdp;
    if (sp->sp_expire > 0 && today >= sp->sp_expire) return 0;
    if (sp->sp_lstchg == 0) return 0;  // must be changed first
    if (sp->sp_lstchg > 0 && sp->sp_max >= 0 && sp->sp_max < 10000 &&
        today >= sp->sp_lstchg + sp->sp_max)
      return 0;
  }
  if (!stored || !*stored || !strcmp(stored, "*") || stored[0] == '!') return 0;
  struct crypt_data *cd = (struct crypt_data *)calloc(1, sizeof(struct crypt_data));
  if (!cd) return 0;
  const char *h = crypt_r(pass, stored, cd);
  int ok = h && h[0] != '*' && sameconst(h, stored);
  memset(cd, 0, sizeof *cd);
  free(cd);
  return ok;
}

// A guest root other than "/", a directory owned by root that nobody
// else may write. anonroot becomes its real path, the one the process
// changes its root to.
static int guestrootsafe(void) {
  char real[4096];
  struct stat st;
  if (!anonroot || !*anonroot || !realpath(anonroot, real) || !strcmp(real, "/")) return 0;
  if (stat(real, &st) < 0 || !S_ISDIR(st.st_mode)) return 0;
  if (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH))) return 0;
  makestr(&anonroot, real);
  return 1;
}

// A failure once the identity began to change.
static int zvfail(const char *what) {
  debug(F100, what, "", 0);
  zvuname[0] = '\0';
  userlogout();
  return 0;
}

int zvpass(char *password) {
  if (!zvuserok || zvlogged || !zvpwent) return 0;
  zvuserok = 0;
  if (!password) password = const_cast<char *>("");
  if (zvanon) {
    if (!*password) {
      loginlog(0, "login: anonymous guests must specify a password");
      return 0;
    }
    if (!anonroot || !*anonroot) makestr(&anonroot, zvpwent->pw_dir);
    if (!guestrootsafe()) {
      debug(F110, "zvpass guest root not safe", anonroot ? anonroot : "", 0);
      zvpwent = nullptr;
      zvuname[0] = '\0';
      return 0;
    }
  } else if (!pwcheck(zvpwent, password)) {
    debug(F100, "zvpass denied", "", 0);
    zvpwent = nullptr;
    zvuname[0] = '\0';
    return 0;
  }
  struct passwd *pw = zvpwent;
  // The transfer log is shared by every session: it is made (when missing)
  // before the process takes the user's group, so that it never becomes
  // that group's file.
  if (!xferlogopen) doixlog();
  if (setgid(pw->pw_gid) < 0) return zvfail("zvpass setgid FAILED");
  zvidchanged = 1;
  if (initgroups(pw->pw_name, pw->pw_gid) < 0) return zvfail("zvpass initgroups FAILED");
  zvlogged = 1;
  if (wtmplog) {
    snprintf(wtmpline, sizeof wtmpline, "ixs_%04x", (unsigned)getpid());
    wtmpwrite(wtmpline, zvuname, hostname());
  }
  if (zvanon) {
    if (chroot(anonroot) < 0) return zvfail("zvpass anon chroot FAILED");
    if (chdir("/") < 0) return zvfail("zvpass anon chdir FAILED");
  } else if (chdir(pw->pw_dir) < 0) {
    return zvfail("zvpass non-guest chdir FAILED");
  }
  // After the root: a process that gave up root cannot change it again.
  if (setuid(pw->pw_uid) < 0) return zvfail("zvpass setuid FAILED");
  zvidchanged = 0;
  const char *home;
  if (zvanon) {
    isguest = 1;
    fncact = 0;
    // A guest's "password" (the e-mail address) is never kept or logged.
    strcopyn(guestpass, "anonymous", (int)sizeof guestpass);
    home = "/";
    conprintf("Anonymous login.\r\n");
    loginlog(1, "login: anonymous %s", hostname());
  } else {
    isguest = 0;
    home = zgtdir();
    strcopyn(guestpass, zvuname, (int)sizeof guestpass);
    conprintf("User %s logged in.\r\n", zvuname);
    loginlog(1, "login: %s %s", zvuname, hostname());
  }
  strcopyn(zvhomedir, home ? home : "/", (int)sizeof zvhomedir);
  setenv("USER", zvuname, 1);
  setenv("LOGNAME", zvuname, 1);
  setenv("HOME", zvhomedir, 1);
  makestr(&homepath, zvhomedir);
  strcopyn(uidbuf, zvuname, (int)sizeof uidbuf);
  zsetumask((mode_t)zvumask);
  if (ixdbopen) slotlogin(isguest ? "anonymous" : zvuname, isguest ? anonroot : zgtdir(), !isguest);
  return 1;
}

void userlogout(void) {
  if (xbxlogging && xbxsyslog > 0)
    xbsyslog(1, 1, const_cast<char *>("logout"), uidbuf, clienthost);
  if (zvlogged) wtmpwrite(wtmpline, "", "");
  zvpwent = nullptr;
  zvlogged = 0;
  zvanon = 0;
  isguest = 0;
}
