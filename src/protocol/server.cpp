// Server mode: the enable switches, the answer to a send-init, the idle
// limit and a lost connection, and BYE's end of the program.
#include "protocol/engine_int.h"
#include "protocol/hooks.h"
#include "protocol/server.h"
#include "sys/hooks.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

// Enable switches: bit 1 local, bit 2 remote.
int en_get = 3, en_send = 3, en_mail = 3, en_print = 3, en_cd = 3, en_copy = 3,
    en_rename = 3, en_delete = 2, en_dir = 3, en_mkdir = 3, en_rmdir = 2,
    en_type = 3, en_host = 2, en_space = 3, en_who = 3, en_set = 3,
    en_query = 3, en_assign = 3, en_fin = 3, en_exit = 2, en_bye = 2;
int x_login = 0;
int g_fncact = -1;
int justone = 0, srvexit = 0;
int srvidleto = 0;  // the server's idle limit expired
int srvidle = 0, srvtimeout = 0;

int decodesrv(void) {
  static char *lim;
  lim = srvcmd + (srvcmdlen > 0 ? srvcmdlen - 1 : 0);
  static char *p;
  p = srvcmd;
  struct sink {
    static int put(int c) {
      if (p >= lim) return -1;
      *p++ = (char)c;
      return 0;
    }
  };
  if (!srvcmd) return -1;
  int r = decode(rdatap ? rdatap : const_cast<char *>(""), sink::put, 0);
  *p = '\0';
  return r < 0 ? -1 : 0;
}

int genfield(const char *cmd, int k, char *out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = '\0';
  if (!cmd || !*cmd) return 0;
  const char *p = cmd + 1;
  for (int i = 0; *p; i++) {
    int c = (unsigned char)*p++;
    if (c < 32) return 0;  // no length character
    size_t left = strlen(p);
    size_t n = c == ' ' ? left : (size_t)(c - 32);
    if (n > left) n = left;
    if (i == k) {
      if (n > (size_t)size - 1) n = (size_t)size - 1;
      memcpy(out, p, n);
      out[n] = '\0';
      return 1;
    }
    p += n;
  }
  return 0;
}

int rcv_s_pkt(void) {
  if (x_login && !x_logged) return quog_loginserve();
  if (pstate == ST_SERVE && !allowed(en_send)) return quog_fail("SEND disabled");
  if (dnloaddir && *dnloaddir && !tmpdirset) {
    char *d = zgtdir();
    char here[256];
    here[0] = '\0';
    if (d) strcopyn(here, d, sizeof here);
    if (here[0] && zchdir(dnloaddir)) {
      strcopyn(savedcwd, here, sizeof savedcwd);
      tmpdirset = 1;
    } else {
      debug(F110, "rcv_s_pkt download directory failed", dnloaddir, 0);
    }
  }
  nakstate = 1;
  rinit(rdatap);
  bctused = bctr;
  bctl = bctr == 4 ? 2 : bctr;
  what = W_RECV;
  xferwhat = 4;
  resetc();
  timerreset();
  ftimerreset();
  streamon();
  pstate = ST_RFILE;
  return GO_ON;
}

int srv_timeout(void) {
  int orit = 0;
  if (srvidleto) {
    if (inserver) {
      conprintf("\r\nIXSD IDLE TIMEOUT: %d sec\r\n", srvidle);
      syshooks.exitprog(0, xitsta);
    }
    srvidleto = 0;
    conprintf("\r\nSERVER IDLE TIMEOUT: %d sec\r\n", srvidle);
    orit = 1;
  } else if (fatalio) {
    srvsyslog("Connection lost", 1);
    syshooks.sessionrecord(what, "SERVER DISCONNECT", srvcmd, "");
    orit = 1;
  } else if (interrupted) {
    if (!allowed(en_fin)) return quog_fail("QUIT disabled");
    if (what == W_SEND || what == W_RECV || what == W_REMOTE) {
      success = 0;
      srvsyslog("Interrupted", 1);
    } else if (what == W_NOTHING && filcnt == 0) {
      success = 1;
    }
    orit = 1;
  } else {
    debug(F100, "SERVER (top) GOT UNEXPECTED 'q'", "", 0);
  }
  if (orit) xitsta |= what;
  int q = quiet;
  quiet = 1;
  clsif();
  clsof(1);
  gtimer();
  gftimer();
  quiet = q;
  return success;
}

// The parent is hung up only when it is the session leader of the terminal
// that is our line (the login shell of a user who called in); a supervisor,
// socat or a test harness that started us is left alone.
void srv_byeparent(void) {
  pid_t pp = getppid();
  int fd = ttyfd >= 0 ? ttyfd : 0;
  pid_t lineleader = isatty(fd) ? tcgetsid(fd) : -1;
  if (pp > 1 && lineleader > 0 && lineleader == pp && getsid(pp) == pp) killparent();
  syshooks.exitprog(0, xitsta);
}
