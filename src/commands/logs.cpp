// LOG and CLOSE: the log files, and the connection log.
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <climits>
#include <initializer_list>
#include <vector>
#include "connect/connect.h"
#include "sys/line.h"
#include "sys/version.h"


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

// The CLOSE keywords.
const kwentry closetab[NCLOSETAB] = {
  {"!read", CLOSE_READ, KW_INVISIBLE},
  {"!write", CLOSE_WRITE, KW_INVISIBLE},
  {"append-file", CLOSE_WRITE, KW_INVISIBLE},
  {"connection", CLOSE_CONNECTION, 0},
  {"cx-log", LOGX, 0},
  {"debug-log", LOGD, 0},
  {"host", CLOSE_CONNECTION, KW_INVISIBLE},
  {"line", CLOSE_CONNECTION, KW_INVISIBLE},
  {"packet-log", LOGP, 0},
  {"port", CLOSE_CONNECTION, KW_INVISIBLE},
  {"read-file", CLOSE_READ, 0},
  {"session-log", LOGS, 0},
  {"t", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"tr", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"tra", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"tran", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"trans", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transa", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transac", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transact", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transacti", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transactio", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transaction", LOGT, KW_INVISIBLE | KW_ABBREV},
  {"transaction-log", LOGT, 0},
  {"transactions", LOGT, KW_INVISIBLE},
  {"write-file", CLOSE_WRITE, 0},
};
const int nclosetab = NCLOSETAB;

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
    if (!flag) conprintf("?%s - %s\n", name, *syserrtext() ? syserrtext() : zoerrtext());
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
    tlog(F110, const_cast<char *>("Transaction Log:"), version, 0);
    tlog(F100, const_cast<char *>(platname ? platname : ""), const_cast<char *>(""), 0);
    tlog(F100, xbnowtext(), const_cast<char *>(""), 0);
  }
  return tralog;
}

// The logs that CLOSE can end: designator, open flag, channel, name
// buffer, and the message when it was not open.
struct logrow {
  int which;
  int *open;
  int channel;
  char *name;
  const char *notopen;
};

int closelog(int which) {
  const logrow rows[] = {
    {LOGP, &pktlog, ZPACKETL, pktlogname, "?Packet log wasn't open\n"},
    {LOGS, &seslog, ZSESSL, seslogname, "?Session log wasn't open\n"},
    {LOGT, &tralog, ZTRANSL, tralogname, "?Transaction log wasn't open\n"},
    {LOGX, &dialog, ZDIALL, dialogname, "?Connection log wasn't open\n"},
  };
  switch (which) {
    case LOGD:
      if (!deblog) {
        conprintf("?Debugging log wasn't open\n");
        return 0;
      }
      debug(F100, "Debug Log Closed", "", 0);
      return debclose();
    case CLOSE_READ:
      return chkfn(ZREADF) > 0 ? zclose(ZREADF) : 1;
    case CLOSE_WRITE:
      return chkfn(ZWRITEF) > 0 ? zclose(ZWRITEF) : 1;
    case LOGT:
      if (tralog && tlogfmt != 0) {
        tlog(F100, const_cast<char *>("Transaction Log Closed"), const_cast<char *>(""), 0);
        if (!tralog) return 1;  // that line failed, and closed it
      }
      break;
  }
  for (const logrow &r : rows) {
    if (r.which != which) continue;
    if (!*r.open) {
      conprintf("%s", r.notopen);
      return 0;
    }
    // What a buffered log held may fail only now.
    if (zclose(r.channel) < 0 && (r.channel == ZPACKETL || r.channel == ZTRANSL)) {
      int e = errno;
      conprintf("WARNING - %s log %s: %s\n", r.channel == ZPACKETL ? "packet" : "transaction", r.name,
                e ? strerror(e) : "write failed");
    }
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
    // The rest of the command goes with it, so that none of it runs as a
    // command of its own.
    char *rest;
    int x = cmtxt("", "", &rest, nullptr);
    if (x < 0 && x != -3) return x;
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
  static char name[1024];
  int x = cmoutfile(help, dflt, name, (int)sizeof(name), 1);
  if (x < 0) return x;
  int append = (which == LOGX || (which == LOGT && tlogfmt == 2)) ? 1 : 0;
  x = cmkey(disptab, NDISPTAB, "Disposition", append ? "append" : "new", xbzzeval);
  if (x < 0) return x;
  append = x;
  if ((x = cmcfm()) < 0) return x;
  switch (which) {
    case LOGD: return debopn(name, append);
    case LOGP: return pktopn(name, append);
    case LOGS: return sesopn(name, append);
    case LOGT: return traopn(name, append);
    default: return diaopn(name, append, 0);
  }
}


// The connection log's file opened for each finished record, and the
// system log told of a finished call.
void cxlogsave(const char *record) {
  if (dialog) {
    if (diaopn(dialogname, 1, 1) > 0) {
      zsoutl(ZDIALL, record);
      zclose(ZDIALL);
    }
  }
  if (xbxlogging && xbxsyslog >= 2 && strstr(record, "T=DIAL") && strlen(record) > 18)
    xbsyslog(2, 1, const_cast<char *>("CONNECTION"), const_cast<char *>(record + 18),
             const_cast<char *>(""));
}

int diaopn(const char *name, int append, int keepopen) {
  if (!name || !*name) return 0;
  if (keepopen) append = 1;
  std::string n = name;  // name may be dialogname itself
  dialog = logopen(ZDIALL, n.c_str(), append, dialogname, (int)sizeof(dialogname));
  if (!keepopen) zclose(ZDIALL);
  return dialog;
}


