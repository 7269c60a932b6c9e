// Server commands that take more than a few steps: REMOTE SET, REMOTE CD,
// REMOTE COPY and RENAME, REMOTE QUERY and ASSIGN, REMOTE LOGIN and LOGOUT.
// Each reads its arguments from srvcmd (the decoded generic command) and
// ends with the common endings of the state machine.
#include "protocol/engine_int.h"
#include "protocol/hooks.h"
#include "protocol/server.h"
#include "charset/charset.h"
#include "sys/hooks.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The record settings that follow filereclen, stored for the file control
// block of received files (REMOTE SET 313 to 315).
int filerecfm = 0, fileorg = 0, filecctl = 0;
int fblksize = 0;    // block size sent in attribute packets (REMOTE SET 311)
int loginfails = 0;  // failed REMOTE LOGINs in a row (Internet service)

char *srvuser = nullptr, *srvpasswd = nullptr;
char *getpath[MAXGETPATH];
int ngetpath = 0;
int cdmsgflg = 0;
char *cdmsgfiles[8];
char *spacecmd = const_cast<char *>("df ");
char *spacecmdarg = const_cast<char *>("df ");
char *whocmd = const_cast<char *>("who ");


// A log line of the transaction log ("X a").
static void slog(const char *x, const char *a) { tl(6, x, a, 0); }

// ---- REMOTE SET --------------------------------------------------------------

// Reads a decimal integer as atoi does: leading blanks and a sign allowed,
// anything that is not a number reads as 0.
static int numval(const char *s) {
  long v = strtol(s ? s : "", nullptr, 10);
  if (v > 1000000000L) v = 1000000000L;
  if (v < -1000000000L) v = -1000000000L;
  return (int)v;
}

// The first transfer character set whose designator is exactly d (an empty
// designator for transparent); -1 none.
static int xferbydes(const char *d) {
  for (int i = 0; i < nxfersets; i++) {
    const char *x = xfersets[i].designator ? xfersets[i].designator : "";
    if (!strcmp(x, d)) return i;
  }
  return -1;
}

int remset(char *p) {
  if (!p || !*p) return 0;
  int n = unchar((unsigned char)p[0]);
  size_t left = strlen(p + 1);
  if ((unsigned char)p[0] < 32 || (size_t)n > left) n = (int)left;
  char codebuf[16];
  int cl = n < (int)sizeof codebuf - 1 ? n : (int)sizeof codebuf - 1;
  memcpy(codebuf, p + 1, (size_t)cl);
  codebuf[cl] = '\0';
  // The value: the text after the value field's length character.
  char *value = p + 1 + n;
  if (*value) {
    *value = '\0';
    value++;
  }
  int code = numval(codebuf);
  int v = numval(value);
  xfersave *base = xferbaseline();
  debug(F111, "remset", value, code);
  switch (code) {
    case RSET_ATTRIBUTES:
    case RSET_ATTRIBUTES + RSET_ALTERNATE: atcapr = v; return 1;
    case RSET_AT_LENGTH:
    case RSET_AT_LENGTH2:
    case RSET_AT_LENGTH + RSET_ALTERNATE:
    case RSET_AT_LENGTH2 + RSET_ALTERNATE: atlenin = atlenout = v; return 1;
    case RSET_AT_TYPE:
    case RSET_AT_TYPE + RSET_ALTERNATE: attypein = attypeout = v; return 1;
    case RSET_AT_DATE:
    case RSET_AT_DATE + RSET_ALTERNATE: atdatein = atdateout = v; return 1;
    case RSET_AT_BLKSIZE:
    case RSET_AT_BLKSIZE + RSET_ALTERNATE: atblkin = atblkout = v; return 1;
    case RSET_AT_CHARSET:
    case RSET_AT_CHARSET + RSET_ALTERNATE: atencin = atencout = v; return 1;
    case RSET_AT_DISPOSITION:
    case RSET_AT_DISPOSITION + RSET_ALTERNATE: atdispin = atdispout = v; return 1;
    case RSET_AT_PROTECTION:
    case RSET_AT_PROTECTION + RSET_ALTERNATE:
      atprotin = atprotout = atgprotin = atgprotout = v;
      return 1;
    case RSET_AT_SYSID:
    case RSET_AT_SYSID + RSET_ALTERNATE: atsidin = atsidout = v; return 1;
    case RSET_AT_SYSPARM:
    case RSET_AT_SYSPARM + RSET_ALTERNATE: atsysin = atsysout = v; return 1;
    case RSET_FILE_TYPE:
      binary = sv_binary = v;
      g_binary = -1;
      return 1;
    case RSET_FILE_NAMES:
      fncnv = sv_fncnv = 1 - v;
      g_fncnv = -1;
      return 1;
    case RSET_FILE_COLLISION:
      if (inserver && isguest) return 0;
      // Without the DELETE permission only the actions that never replace
      // an existing file: rename, backup, append, discard.
      if (!allowed(en_delete) && v != 0 && v != 2 && v != 3 && v != 4) return 0;
      if (v < 0 || v > 6) return 0;
      if (v == 0) fwarn = 1;
      if (v == 1) fwarn = 0;
      fncact = v;
      return 1;
    case RSET_FILE_INCOMPLETE: keepinc = v; return 1;
    case RSET_FILE_BLOCKSIZE: fblksize = v; return 1;
    case RSET_FILE_RECLEN: filereclen = v; return 1;
    case RSET_FILE_RECFM: filerecfm = v; return 1;
    case RSET_FILE_ORG: fileorg = v; return 1;
    case RSET_FILE_CC: filecctl = v; return 1;
    case RSET_FILE_CHARSET: {
      int idx = -1;
      int cs = kwlookup(fcskwtab, value, nfilc, &idx);
      if (cs < 0) return 0;
      tcs_fixed = fcs_fixed = 1;
      fcharset = cs;
      rxfn = xlr[tcharset][fcharset];
      return 1;
    }
    case RSET_BLOCKCHECK:
      if (v >= 1 && v <= 4) {
        bctr = v;
      } else if (value[0] == 'B') {
        bctr = 4;
      } else {
        return 0;
      }
      sv_bctr = -1;
      base->bctr = bctr;
      return 1;
    case RSET_RECV_PACKETLEN:
      // A packet shorter than the shortest that carries a send-init and a
      // useful amount of data cannot work.
      if (v < 10) return 0;
      urpsiz = rpsiz = v;
      if (urpsiz > 9024) urpsiz = 9024;
      if (rpsiz > 94) rpsiz = 94;
      urpsiz = adjpkl(urpsiz, wslotr, bigrbsiz);
      base->urpsiz = urpsiz;
      base->rpsiz = rpsiz;
      return 1;
    case RSET_RECV_TIMEOUT:
      if (v < 0 || v > 998) return 0;
      peertimo = chktimo(v, stimoset);
      return 1;
    case RSET_RETRY:
      if (v < 0 || v > 94) return 0;
      retrylimit = base->retrylimit = v;
      return 1;
    case RSET_SERVER_TIMEOUT:
      if (v < 0) return 0;
      srvtimeout = v;
      return 1;
    case RSET_XFER_CHARSET: {
      int cs = xferbydes(value);
      if (cs < 0) return 0;
      tcharset = xfersets[cs].code;
      rxfn = tcharset == 0 ? nullptr : xlr[tcharset][fcharset];
      return 1;
    }
    case RSET_WINDOW:
      if (v == 0) v = 1;
      if (v < 1 || v > 32) return 0;
      wslotr = base->wslotr = v;
      swcapr = 1;
      urpsiz = base->urpsiz = adjpkl(urpsiz, v, bigrbsiz);
      return 1;
    case RSET_XFER_MODE:
      xfermode = base->xfermode = v != 0 ? 1 : 0;
      return 1;
    case RSET_SERVER_CDMSG: cdmsgflg = v; return 1;
  }
  return 0;
}

// ---- REMOTE CD ------------------------------------------------------------------

int cwd(char *field) {
  char dir[1024];
  dir[0] = '\0';
  if (field && *field) {
    int n = unchar((unsigned char)field[0]);
    size_t left = strlen(field + 1);
    if ((unsigned char)field[0] < 32 || (size_t)n > left) n = (int)left;
    if (field[1 + n]) field[1 + n] = '\0';
    strcopyn(dir, field + 1, sizeof dir);
  }
  slog("Directory requested: ", dir);
  if (!zchdir(dir)) {
    debug(F110, "cwd failed", dir, 0);
    slog("Failed to change directory to", dir);
    return 0;
  }
  char *d = zgtdir();
  if (!d) d = const_cast<char *>("");
  int msgfile = 0;
  if (cdmsgflg)
    for (int i = 0; i < 8; i++)
      if (cdmsgfiles[i] && zchki(cdmsgfiles[i]) >= 0) {
        msgfile = 1;
        break;
      }
  if (!msgfile) {
    encstr(d);
    ack1(data);
  }
  if (displayon()) scr(16, 0, 0, d);
  slog("Changed directory to", d);
  return msgfile ? 2 : 1;
}

// ---- REMOTE COPY and REMOTE RENAME ----------------------------------------------

static int copyren(int ren) {
  const char *name = ren ? "REMOTE RENAME" : "REMOTE COPY";
  srvsyslog(name, 0);
  if (!allowed(ren ? en_rename : en_copy))
    return quog_fail(ren ? "REMOTE RENAME disabled" : "REMOTE COPY disabled");
  char src[256], dst[256];
  genfield(srvcmd, 0, src, sizeof src);
  genfield(srvcmd, 1, dst, sizeof dst);
  syshooks.sessionrecord(what, name, src, dst);
  if (!allowed(en_cd)) {
    char *a = nullptr, *b = nullptr;
    zstrip(src, &a);
    if (!a || strcmp(a, src)) return quog_fail("Access denied");
    zstrip(dst, &b);
    if (!b || strcmp(b, dst)) return quog_fail("Access denied");
  }
  if (!src[0] || !dst[0]) return quog_fail(ren ? "Can't rename file" : "Can't copy file");
  int r = ren ? zrename(src, dst) : zcopy(src, dst);
  if (r != 0) return quog_fail(ren ? "Can't rename file" : "Can't copy file");
  success = 1;
  ack();
  return quog_end();
}

int srv_copy(void) { return copyren(0); }
int srv_rename(void) { return copyren(1); }

// ---- REMOTE QUERY and REMOTE ASSIGN ------------------------------------------------

// A name the client may ask for: letters, digits, '_' and '$' only. Nothing
// of what a client sends is evaluated here: no function, no macro runs.
static int plainname(const char *s) {
  if (!s || !*s) return 0;
  for (; *s; s++)
    if (!isalnum((unsigned char)*s) && *s != '_' && *s != '$') return 0;
  return 1;
}

// The value of the variable name of the kind ('K' built-in, 'S'
// environment, 'G' macro); NULL when there is none to give.
static const char *queryvalue(int kind, const char *name) {
  if (!plainname(name)) return nullptr;
  switch (kind) {
    case 'K': {
      // Secrets are not for the far end.
      const char *full = protocolhooks.varname(name);
      if (!full || !strcmp(full, "password")) return nullptr;
      return protocolhooks.varvalue(name);
    }
    case 'S': return getenv(name);
    case 'G': return protocolhooks.macrovalue(name);
  }
  return nullptr;
}

// The macros the language itself defines and runs.
static int builtinmacro(const char *name) {
  static const char *const names[] = {"fatal", "fast", "cautious", "robust", "ibm-linemode"};
  for (const char *n : names)
    if (!strcasecmp(n, name)) return 1;
  return 0;
}

int srv_query(void) {
  srvsyslog("REMOTE QUERY", 0);
  char f1[8], f2[256], f3[GENREQ_SIZE];
  genfield(srvcmd, 0, f1, sizeof f1);
  genfield(srvcmd, 1, f2, sizeof f2);
  genfield(srvcmd, 2, f3, sizeof f3);
  syshooks.sessionrecord(what, "REMOTE QUERY", f1[0] == 'Q' ? f3 : f2, "");
  if (f1[0] == 'Q') {
    if (!allowed(en_query)) return quog_fail("REMOTE QUERY disabled");
    querybufp = querybuf;
    querybufn = 0;
    querybuf[0] = '\0';
    const char *name = f3[0] == '\\' ? f3 + 1 : f3;
    const char *v = queryvalue((unsigned char)f2[0], name);
    if (!v) return quog_fail("Can't get value");
    size_t n = strlen(v);
    if (n > QUERYBUFSIZ) return quog_fail("Value too long");
    memcpy(querybuf, v, n + 1);
    querybufn = (int)n;
    querybufp = querybuf + n;
    if (encstr(querybuf) >= 0) {
      ack1(data);
      success = 1;
      return quog_end();
    }
    if (sendstr(querybuf)) {
      pstate = ST_SSINIT;
      return GO_ON;
    }
    return quog_fail("Can't send value");
  }
  if (f1[0] == 'S') {
    if (!allowed(en_assign)) return quog_fail("REMOTE ASSIGN disabled");
    const char *name = f2[0] == '\\' ? f2 + 1 : f2;
    // No far end replaces a hook (on_exit, on_close ...) or a macro that
    // the language itself runs.
    if (!*name || !strncasecmp(name, "on_", 3) || name[0] == '_' || builtinmacro(name))
      return quog_fail("REMOTE ASSIGN failed");
    if (protocolhooks.assign(f2, f3) < 0) return quog_fail("REMOTE ASSIGN failed");
    ack();
    success = 1;
    return quog_end();
  }
  return quog_fail("Badly formed server command");
}

// ---- REMOTE LOGIN and REMOTE LOGOUT -------------------------------------------------

// Equal texts, compared in time that does not depend on where they differ.
static int sameword(const char *a, const char *b) {
  size_t la = strlen(a), lb = strlen(b);
  size_t n = la > lb ? la : lb;
  unsigned diff = (unsigned)(la ^ lb);
  for (size_t i = 0; i < n; i++) {
    unsigned char x = i < la ? (unsigned char)a[i] : 0;
    unsigned char y = i < lb ? (unsigned char)b[i] : 0;
    diff |= (unsigned)(x ^ y);
  }
  return diff == 0;
}

// The fields of a login: the user name (n characters), then password and
// account, each behind a length character; an empty one ends the list.
static void loginfields(char *user, char *pass, char *acct, int size) {
  user[0] = pass[0] = acct[0] = '\0';
  char *out[3] = {user, pass, acct};
  const char *p = srvcmd + 1;
  for (int i = 0; i < 3 && *p; i++) {
    int c = (unsigned char)*p++;
    if (c < 32 || c == ' ') break;
    size_t n = (size_t)(c - 32), left = strlen(p);
    if (n > left) n = left;
    size_t k = n < (size_t)size - 1 ? n : (size_t)size - 1;
    memcpy(out[i], p, k);
    out[i][k] = '\0';
    p += n;
  }
}

int srv_login(void) {
  int n = srvcmd[1] ? (unsigned char)srvcmd[1] - 32 : 0;
  if (n < 0) n = 0;
  if (!x_login) return quog_fail(n > 0 ? "Login ignored." : "Logout ignored.");
  if (x_logged) {
    if (n > 0) return quog_fail("Already logged in.");
    srvsyslog("REMOTE LOGOUT", 1);
    syshooks.sessionrecord(what, "REMOTE LOGOUT", "", "");
    slog("Logged out", srvuser ? srvuser : "");
    ack1(const_cast<char *>("Logged out"));
    success = 1;
    msleep(500);
    x_logged = 0;
    if (inserver) byeexit();
    return quog_end();
  }
  if (n == 0) return quog_fail("Logout ignored");
  srvsyslog("REMOTE LOGIN", 1);
  char user[256], pass[256], acct[256];
  loginfields(user, pass, acct, sizeof user);
  if (inserver) {
    x_logged = protocolhooks.login(user, pass, nullptr, 0);
    if (x_logged) {
      loginfails = 0;
      justone = 1;
    } else {
      loginfails++;
      msleep(1000 * loginfails);
    }
  } else {
    // An empty stored user or password admits nobody.
    x_logged = srvuser && *srvuser && srvpasswd && *srvpasswd && sameword(user, srvuser) &&
               sameword(pass, srvpasswd);
  }
  memset(pass, 0, sizeof pass);
  if (x_logged) {
    slog("Logged in", srvuser ? srvuser : user);
    ack1(const_cast<char *>(inserver && isguest ? "Logged in as guest - restrictions apply"
                                                : "Logged in"));
    success = 1;
    return quog_end();
  }
  slog("Login failed", user);
  errpkt("Access denied.");
  // A refused login that had begun to change the process's identity, and
  // the third refusal in a row, end the session.
  if (inserver && (loginfails > 2 || protocolhooks.idchanged())) byeexit();
  return quog_end();
}
