// LOG and CLOSE: the log files, and the connection log.
#include "commands/commands.h"
#include "cmdparse/cmdparse.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/tlog.h"
#include "service/service.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int pktlog = 0, tralog = 0, dialog = 0;
int tlogfmt = 1;
char tlogsep = ',';
char pktlogname[1024] = "", tralogname[1024] = "", dialogname[1024] = "";
char seslogname[1024] = "";

// The LOG keywords, in their order.
const kwentry logtab[NLOGTAB] = {
  {"connections", LOGX, KW_INVISIBLE},
  {"cx", LOGX, 0},
  {"debugging", LOGD, 0},
  {"packets", LOGP, 0},
  {"session", LOGS, 0},
  {"transactions", LOGT, 0},
};
const int nlogtab = NLOGTAB;

// The CLOSE keywords; 9999 is the connection.
const kwentry closetab[NCLOSETAB] = {
  {"!read", 5, KW_INVISIBLE},
  {"!write", 6, KW_INVISIBLE},
  {"append-file", 6, KW_INVISIBLE},
  {"connection", 9999, 0},
  {"cx-log", 8, 0},
  {"debug-log", 0, 0},
  {"host", 9999, KW_INVISIBLE},
  {"line", 9999, KW_INVISIBLE},
  {"packet-log", 1, 0},
  {"port", 9999, KW_INVISIBLE},
  {"read-file", 5, 0},
  {"session-log", 2, 0},
  {"t", 3, KW_INVISIBLE | KW_ABBREV},
  {"tr", 3, KW_INVISIBLE | KW_ABBREV},
  {"tra", 3, KW_INVISIBLE | KW_ABBREV},
  {"tran", 3, KW_INVISIBLE | KW_ABBREV},
  {"trans", 3, KW_INVISIBLE | KW_ABBREV},
  {"transa", 3, KW_INVISIBLE | KW_ABBREV},
  {"transac", 3, KW_INVISIBLE | KW_ABBREV},
  {"transact", 3, KW_INVISIBLE | KW_ABBREV},
  {"transacti", 3, KW_INVISIBLE | KW_ABBREV},
  {"transactio", 3, KW_INVISIBLE | KW_ABBREV},
  {"transaction", 3, KW_INVISIBLE | KW_ABBREV},
  {"transaction-log", 3, 0},
  {"transactions", 3, KW_INVISIBLE},
  {"write-file", 6, 0},
};
const int nclosetab = NCLOSETAB;

static const kwentry disptab[2] = {
  {"append", 1, 0},
  {"new", 0, 0},
};

// Opens a log on channel c: a name beginning "|" is a command fed by the
// channel, anything else a file, new or appended to. Keeps the name when
// it opened and returns the new open flag.
static int logopen(int c, const char *name, int append, char *namebuf, int size) {
  if (!name || !*name) return 0;
  zclose(c);
  int flag;
  if (*name == '|') {
    const char *cmd = name + 1;
    while (*cmd == ' ') cmd++;
    flag = zxcmd(c, cmd) > 0 ? 1 : 0;
  } else {
    filecb fcb = {};
    fcb.dsp = XYFZ_A;
    flag = zopeno(c, name, nullptr, append ? &fcb : nullptr) > 0 ? 1 : 0;
    if (!flag) conprintf("?%s - %s\n", name, syserrtext());
  }
  if (flag < 1) namebuf[0] = '\0';
  else strcopyn(namebuf, name, size);
  return flag;
}

int pktopn(const char *name, int append) {
  pktlog = logopen(ZPACKETL, name, append, pktlogname, (int)sizeof(pktlogname));
  return pktlog;
}

int sesopn(const char *name, int append) {
  seslog = logopen(ZSESSL, name, append, seslogname, (int)sizeof(seslogname));
  return seslog;
}

int traopn(const char *name, int append) {
  if (!name || !*name) return 0;
  zclose(ZTRANSL);
  if (tlogfmt == 2) {
    // The FTP format is written by the file layer as files are closed.
    if (!append && zchki(name) >= 0) zdelet(name);
    xferlog = 1;
    makestr(&xferfile, name);
    strcopyn(tralogname, name, (int)sizeof(tralogname));
    tralog = 1;
    return 1;
  }
  tralog = logopen(ZTRANSL, name, append, tralogname, (int)sizeof(tralogname));
  if (tralog && tlogfmt == 1) {
    char *now = nullptr;
    ztime(&now);
    tlog(F110, const_cast<char *>("Transaction Log:"), version, 0);
    tlog(F100, const_cast<char *>(platname ? platname : ""), const_cast<char *>(""), 0);
    tlog(F100, now ? now : const_cast<char *>(""), const_cast<char *>(""), 0);
  }
  return tralog;
}

// The logs that CLOSE can end: designator, open flag, channel, name
// buffer, and the message when it was not open (NULL: only unless quiet).
struct logrow {
  int which;
  int *open;
  int channel;
  char *name;
  const char *notopen;
  bool always;  // the message is shown even when quiet
};

int closelog(int which) {
  const logrow rows[] = {
    {1, &pktlog, ZPACKETL, pktlogname, "?Packet log wasn't open\n", true},
    {2, &seslog, ZSESSL, seslogname, "?Session log wasn't open\n", true},
    {3, &tralog, ZTRANSL, tralogname, "?Transaction log wasn't open\n", false},
    {8, &dialog, ZDIALL, dialogname, "?Connection log wasn't open\n", false},
  };
  switch (which) {
    case 0:
      if (!deblog) {
        conprintf("?Debugging log wasn't open\n");
        return 0;
      }
      debug(F100, "Debug Log Closed", "", 0);
      return debclose();
    case 5:
      return chkfn(ZREADF) > 0 ? zclose(ZREADF) : 1;
    case 6:
      return chkfn(ZWRITEF) > 0 ? zclose(ZWRITEF) : 1;
    case 3:
      if (tralog && tlogfmt != 0)
        tlog(F100, const_cast<char *>("Transaction Log Closed"), const_cast<char *>(""), 0);
      break;
  }
  for (const logrow &r : rows) {
    if (r.which != which) continue;
    if (!*r.open) {
      if (r.always || !quiet) conprintf("%s", r.notopen);
      return 0;
    }
    zclose(r.channel);
    *r.open = 0;
    if (r.name) r.name[0] = '\0';
    return 1;
  }
  conprintf("\n?Unexpected log designator - %d\n", which);
  return 0;
}

// LOG: the file name (a name beginning "|" is a command), the disposition
// and confirmation; then the log's opener.
int logcmd(int which) {
  if (isguest) {
    conprintf("?Anonymous log creation not allowed\n");
    return -9;
  }
  const char *help, *dflt;
  std::string cxname;
  switch (which) {
    case LOGD: help = "Name of debugging log file"; dflt = "debug.log"; break;
    case LOGP: help = "Name of packet log file"; dflt = "packet.log"; break;
    case LOGS: help = "Name of session log file"; dflt = "session.log"; break;
    case LOGT: help = "Name of transaction log file"; dflt = "transact.log"; break;
    case LOGX: {
      const char *dir = cxlogdir();
      cxname = strlen(dir) + 6 > 1022 ? std::string("CX.LOG") : std::string(dir) + "CX.LOG";
      help = "Name of connection log file";
      dflt = cxname.c_str();
      break;
    }
    default:
      conprintf("\n?Unknown log designator - %d\n", which);
      return -2;
  }
  char *s = nullptr;
  int x = cmofi(help, dflt, &s, xbzzeval);
  if (x < 0) return x;
  if (isdir(s)) {
    conprintf("?Sorry, %s is a directory name\n", s);
    return -9;
  }
  static char name[1024];
  name[0] = '\0';
  if (*s != '|') {
    static char full[1024];
    zfnqfpres *fq = zfnqfp(s, (int)sizeof(full), full);
    if (fq && fq->fpath && *fq->fpath) strcopyn(name, fq->fpath, (int)sizeof(name));
  }
  if (!name[0]) strcopyn(name, s, (int)sizeof(name));
  int append = (which == LOGX || (which == LOGT && tlogfmt == 2)) ? 1 : 0;
  x = cmkey(disptab, 2, "Disposition", append ? "append" : "new", xbzzeval);
  if (x < 0) return x;
  append = x;
  if ((x = cmcfm()) < 0) return x;
  switch (which) {
    case LOGD: return debopn(name, append);
    case LOGP: return pktopn(name, append);
    case LOGS: return sesopn(name, append);
    case LOGT: return traopn(name, append);
    default: return xbnotyet("LOG CX");
  }
}

char *cxlogdir(void) {
  static char buf[1024];
  const char *home = getenv("HOME");
  if (!home || !*home) {
    strcopyn(buf, "/", (int)sizeof(buf));
    return buf;
  }
  int n = strcopyn(buf, home, 1021);
  if (n == 0 || buf[n - 1] != '/') {
    buf[n] = '/';
    buf[n + 1] = '\0';
  }
  return buf;
}

// The connection log. Its records are not written yet; the times of the
// current connection are kept so that \v(cx_time) can be answered.
static time_t cxstart = 0, cxend = 0;
static int cxactive = 0;

void dologline(void) {
  cxstart = time(nullptr);
  cxactive = 1;
}

void dolognet(void) {
  cxstart = time(nullptr);
  cxactive = 1;
}

void dologend(void) {
  if (!cxactive) return;
  cxend = time(nullptr);
  cxactive = 0;
}

long dologshow(int) {
  if (!cxstart) return 0;
  return (long)((cxactive ? time(nullptr) : cxend) - cxstart);
}

// INPUT's echo and session-log buffers are not kept yet: nothing to write.
void inpflush(void) {}
