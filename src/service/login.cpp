// The Internet service's greeting and login loop, the login dialogue
// (user name and password, read literally: nothing typed is evaluated),
// and the password prompt other commands use.
#include "service/service.h"
#include "commands/commands.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/display.h"
#include "protocol/request.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/files.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <cstring>
#include <ctime>
#include <unistd.h>

char *clienthost = nullptr;
int logintries = 3;
int idletimeout = 300;

static long long logindeadline = 0;  // end of the login's time (ms, monotonic), 0 none
static int loginabandoned = 0;       // the last xbxlogin was broken off

int ixsneedlogin(void) {
  return inserver || (sstelnet && (geteuid() == 0 || getuid() == 0));
}

static long long loginnow(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The login's time ran out, wherever the session was (a negotiation, a
// prompt, the server the client started): the client goes. A client that
// ran the server hears it in an error packet.
static void loginexpired(int) {
  if (!logindeadline || x_logged) return;
  logindeadline = 0;
  debug(F101, "login time limit passed, seconds", "", logintimeout);
  if (server) {
    errpkt("Login Timeout");
    msleep(500);
  } else {
    conprintf("\r\nLogin cancelled\r\n");
  }
  syshooks.exitprog(1, 0);
}

void ixsloginclock(void) {
  if (!ixsneedlogin() || logintimeout <= 0) return;
  logindeadline = loginnow() + 1000LL * logintimeout;
  xbtimelimit(1000L * logintimeout, loginexpired);
}

// Seconds left for the login, rounded up (the time limit itself ends it to
// the millisecond): at least 1 while time is left, 0 when it has run out.
static int loginsecs(void) {
  if (!logindeadline) return logintimeout > 0 ? logintimeout : 0;
  long long left = logindeadline - loginnow();
  return left > 0 ? (int)((left + 999) / 1000) : 0;
}

// ---- Reading the fields ----

// Typed-ahead input is thrown away; the Telnet commands in it are carried
// out. 0 when the login must be broken off: the client started the Xamber
// option's server, asked to log out, or the connection failed.
static int drain(void) {
  while (ttchk() > 0) {
    int c = ttinc(1);
    if (c < 0) break;
    if (c != 255 || !sstelnet || local) continue;
    int r = tn_doop(255, conecho, ttinc);
    switch (r) {
      case TNR_ECHOON: conecho = 1; break;
      case TNR_ECHOOFF: conecho = 0; break;
      case TNR_XAMBER:
        if (tnopt(TELOPT_XAMBER).me_start) return 0;
        break;
      case TNR_LOGOUT: return 0;
      default:
        if (r < 0) return 0;
    }
  }
  return 1;
}

// One line as typed, nothing evaluated or trimmed: erase (BS, DEL) and
// erase-line (Ctrl-U) edit it, Ctrl-C or Ctrl-D or the end of input
// cancel. echo: typed characters are shown. secs: time allowed, 0 none.
// 0 read, -4 cancelled, -10 the time ran out.
static int readliteral(char *buf, int size, int echo, int secs) {
  int n = 0;
  time_t end = secs > 0 ? time(nullptr) + secs : 0;
  buf[0] = '\0';
  for (;;) {
    int tl = 0;
    if (end) {
      tl = (int)(end - time(nullptr));
      if (tl <= 0) return -10;
    }
    int c = cmdgetc(tl);
    if (c < 0) {
      if (end && c == -2) continue;  // the loop sees whether time is left
      return -4;
    }
    if (c == '\r' || c == '\n') break;
    if (c == 3 || c == 4) return -4;
    if (c == 8 || c == 127) {
      if (n > 0) {
        n--;
        if (echo) conputs("\b \b");
      }
      continue;
    }
    if (c == 21) {
      for (; n > 0; n--)
        if (echo) conputs("\b \b");
      continue;
    }
    if (n < size - 1) {
      buf[n++] = (char)c;
      if (echo) conputc(c);
    }
  }
  buf[n] = '\0';
  return 0;
}

// Restores what the login dialogue changes, however it is left.
struct LoginRestore {
  char prompt[1024];
  int saved;
  int recall, level, quote, tlim;
  LoginRestore() : saved(0), recall(recallon), level(xbxsyslog), quote(cmgetquote()), tlim(timelimit) {
    prompt[0] = '\0';
  }
  void saveprompt() {
    if (saved) return;
    cmsavp(prompt, (int)sizeof prompt);
    saved = 1;
  }
  ~LoginRestore() {
    if (saved) cmsetp(prompt);
    recallon = recall;
    xbxsyslog = level;
    cmsetquote(quote);
    timelimit = tlim;
  }
};

// The end of input or of the login's time at a prompt ends the program.
[[noreturn]] static void cancelled(int why, int level) {
  conprintf("\r\nLogin cancelled\r\n");
  xbxsyslog = level;
  syshooks.exitprog(why == -10 ? 1 : 0, 0);
  for (;;) pause();
}

// "Username: " until a name is typed; 0 read, 1 a transfer request came
// instead.
static int askname(char *name, int size, int level) {
  cmsetp("Username: ");
  for (;;) {
    cmini(conecho);
    prompt(nullptr);
    int secs = loginsecs();
    if (secs <= 0) cancelled(-10, level);
    timelimit = secs;
    char *s = nullptr;
    int x;
    do {
      x = cmtxt("Your username, or \"ftp\", or \"anonymous\"", "", &s, nullptr);
    } while (x == -1);
    if (x == -4 || x == -10) cancelled(x, level);
    if (sstate) return 1;
    if (x < 0) continue;
    strcopyn(name, s ? s : "", size);
    return 0;
  }
}

int xbxlogin(char *user, char *password, char *, int prompt_) {
  isguest = 0;
  loginabandoned = 0;
  if (!user) user = const_cast<char *>("");
  if (!password) password = const_cast<char *>("");
  LoginRestore r;
  recallon = 0;
  char name[256], pass[256];
  strcopyn(name, user, (int)sizeof name);
  if (!name[0]) {
    if (!prompt_) return 0;
    r.saveprompt();
    concb((char)escape);
    conecho = 1;
    if (!drain() || askname(name, (int)sizeof name, r.level)) {
      loginabandoned = 1;
      return 0;
    }
  }
  int userok = zvuser(name);
  strcopyn(pass, password, (int)sizeof pass);
  if (!pass[0] && prompt_) {
    r.saveprompt();
    // Nothing typed now may reach the system log.
    xbxsyslog = 0;
    if (!drain()) {
      loginabandoned = 1;
      return 0;
    }
    int guest = !strcmp(name, "anonymous") || !strcmp(name, "ftp");
    char ptext[96];
    if (guest) strcopyn(ptext, "Enter e-mail address as Password: ", (int)sizeof ptext);
    else if (strlen(name) <= 59) snprintf(ptext, sizeof ptext, "Enter %.59s's Password: ", name);
    else strcopyn(ptext, "Enter Password: ", (int)sizeof ptext);
    cmsetp(ptext);
    prompt(nullptr);
    int secs = loginsecs();
    int x = secs > 0 ? readliteral(pass, (int)sizeof pass, guest && conecho, secs) : -10;
    if (x < 0) {
      memset(pass, 0, sizeof pass);
      cancelled(x, r.level);
    }
    xbxsyslog = r.level;
    conprintf("\r\n");
  }
  int ok = 0;
  if (userok) {
    ok = zvpass(pass);
    if (ok && isguest) {
      nopush = 1;
      cdmsgflg = 1;
    }
  }
  memset(pass, 0, sizeof pass);
  if (user != uidbuf) strcopyn(uidbuf, name, (int)sizeof uidbuf);
  return ok;
}

int promptpasswd(const char *ptext, char *buf, int size) {
  if (!buf || size < 1) return 0;
  LoginRestore r;
  r.saveprompt();
  recallon = 0;
  xbxsyslog = 0;
  concb((char)escape);
  cmsetp(ptext ? ptext : "");
  prompt(nullptr);
  if (readliteral(buf, size, 0, 0) < 0) buf[0] = '\0';
  conprintf("\r\n");
  return 0;
}

// ---- The greeting and the login loop ----

void ixslogin(void) {
  if (!inserver && !sstelnet) return;
  int mustlogin = ixsneedlogin();
  if (inserver) {
    x_login = 1;
    x_logged = 0;
    cmsetp(ixsdprompt);
    en_mail = en_who = en_host = en_print = 0;
  } else if (mustlogin) {
    // A Telnet server started as root serves nobody without a login.
    x_login = 1;
    x_logged = 0;
  } else {
    x_login = 0;
    x_logged = 1;
  }
  connsdisabled = 1;
  fxdstyle = 0;
  const char *peer = xbgetpeer();
  makestr(&clienthost, peer && *peer ? peer : nullptr);

  char *now = nullptr;
  ztime(&now);
  if (inserver)
    conprintf("\r\nInternet Xamber Service ready at %s%s\r\n", now ? now : "", version);
  else
    conprintf("\r\nXamber ready at %s%s\r\n", now ? now : "", version);
  if (myhost[0]) conprintf("%s\r\n", myhost);
  conprintf("\r\n");
  if (!mustlogin) return;

  timelimit = srvidle = logintimeout;
  rtimer();
  if (!logindeadline && logintimeout > 0) ixsloginclock();  // not started with the connection
  int served = 0;  // the client ran the server
  for (int tries = 0; tries < logintries && !x_logged && loginsecs() > 0; tries++) {
    timelimit = srvidle = loginsecs();
    tn_wait("login loop");
    tn_push();
    what = W_NOTHING;
    if (tnopt(TELOPT_XAMBER).me_start) {
      served = 1;
      sstate = 'x';
      proto();
      continue;
    }
    sstate = 0;
    x_logged = xbxlogin(uidbuf, const_cast<char *>(""), nullptr, 1);
    if (sstate) {
      served = 1;
      proto();
      continue;
    }
    if (x_logged || loginabandoned) continue;
    // A refusal costs time, so that guessing costs more.
    msleep(2000);
    conprintf("Access denied.\n");
    uidbuf[0] = '\0';
    if (zvidchanged) break;  // nobody may try again in what is left of it
  }
  logindeadline = 0;  // what follows is the end of the login, either way
  xbtimelimit(0, nullptr);
  timelimit = srvidle = idletimeout;
  if (!x_logged) {
    if (served) errpkt("Login Timeout");
    msleep(500);
    syshooks.exitprog(1, 0);
  }
  what = W_NOTHING;
  if (isguest) en_print = en_mail = en_mkdir = en_rmdir = en_enable = 0;
}
