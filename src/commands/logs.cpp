// LOG and CLOSE: the log files, and the connection log.
#include "commands/commands.h"
#include "cmdparse/cmdparse.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "service/service.h"
#include "startup/startup.h"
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

int dialog = 0;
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

void logfailed(int channel) {
  int e = errno;
  const char *kind;
  char *name;
  switch (channel) {
    case ZDEBUGL: kind = "debug"; name = deblogname; break;
    case ZTRANSL: kind = "transaction"; name = tralogname; tralog = 0; break;
    case ZPACKETL: kind = "packet"; name = pktlogname; pktlog = 0; break;
    default: return;
  }
  logwarning(kind, name);
  if (channel != ZDEBUGL) {
    zclose(channel);  // what it still holds cannot be written either
    name[0] = '\0';
  }
  errno = e;
}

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

char *cxlogdir(void) {
  static char buf[1024];
  const char *home = getenv("HOME");
  if (!home) home = ".";
  if (!*home) {
    strcopyn(buf, "/", (int)sizeof(buf));
    return buf;
  }
  int n = strcopyn(buf, home, (int)sizeof(buf));
  if (n <= 1020 && buf[n - 1] != '/') {
    buf[n] = '/';
    buf[n + 1] = '\0';
  }
  return buf;
}

// ---- The connection log ----
// One record per connection, kept from its opening until it is ended:
// "yyyymmdd hh:mm:ss user pid KEY=value ... E=hh:mm:ss".
char cxlogbuf[CXLOGBUFL] = "";
int cx_active = 0;
long cx_prev = 0;

int diaopn(const char *name, int append, int keepopen) {
  if (!name || !*name) return 0;
  if (keepopen) append = 1;
  std::string n = name;  // name may be dialogname itself
  dialog = logopen(ZDIALL, n.c_str(), append, dialogname, (int)sizeof(dialogname));
  if (!keepopen) zclose(ZDIALL);
  return dialog;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
static long civildays(long y, long m, long d) {
  y -= m <= 2;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Seconds from one "yyyymmdd hh:mm:ss" stamp to another; LONG_MIN when
// either is not a stamp.
long stampdiff(const char *from, const char *to) {
  auto parse = [](const char *t, long &days, long &secs) {
    if (!t || strlen(t) < 17) return false;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 16})
      if (t[i] < '0' || t[i] > '9') return false;
    auto num = [t](int at, int n) {
      long v = 0;
      for (int i = 0; i < n; i++) v = v * 10 + (t[at + i] - '0');
      return v;
    };
    days = civildays(num(0, 4), num(4, 2), num(6, 2));
    secs = num(9, 2) * 3600 + num(12, 2) * 60 + num(15, 2);
    return true;
  };
  long d1, s1, d2, s2;
  if (!parse(from, d1, s1) || !parse(to, d2, s2)) return LONG_MIN;
  return (d2 - d1) * 86400 + (s2 - s1);
}

// Begins a record of the given kind: stamp, user, pid, the kind's items;
// the overflow text alone when it would not fit.
static void dologbegin(const char *overflow, std::initializer_list<const char *> vars,
                       const std::string &items) {
  dologend();
  cx_active = 1;
  cx_prev = 0;
  const char *stamp = xbdate();
  size_t len = strlen(stamp) + strlen(uidbuf) + 32;
  for (const char *v : vars) len += strlen(v ? v : "");
  if (len > 1022) {
    strcopyn(cxlogbuf, overflow, (int)sizeof(cxlogbuf));
    return;
  }
  snprintf(cxlogbuf, sizeof cxlogbuf, "%s %s %s %s", stamp, uidbuf, getpidstr(), items.c_str());
}

void dologline(void) {
  std::string items = std::string("T=SERIAL H=") + myhost + " D=" + linename + " ";
  dologbegin("LOGLINE BUFFER OVERFLOW", {myhost, linename}, items);
}

void dolognet(void) {
  const char *type = netkind == NET_TCPB ? "TCP" : "NET";
  std::string items = std::string("T=") + type + " N=" + linename + " H=" + myhost + " ";
  dologbegin("LOGNET BUFFER OVERFLOW", {type, linename, myhost}, items);
}

void dologend(void) {
  if (!cx_active || !cxlogbuf[0]) return;
  cx_active = 0;
  long e = stampdiff(cxlogbuf, xbdate());
  if (e == LONG_MIN || e < 0) {
    cx_prev = 0;
  } else {
    cx_prev = e;
    size_t n = strlen(cxlogbuf);
    snprintf(cxlogbuf + n, sizeof cxlogbuf - n, "E=%s", secstohms(e));
  }
  if (dialog) {
    if (diaopn(dialogname, 1, 1) > 0) {
      zsoutl(ZDIALL, cxlogbuf);
      zclose(ZDIALL);
    }
  }
  if (xbxlogging && xbxsyslog >= 2 && strstr(cxlogbuf, "T=DIAL") && strlen(cxlogbuf) > 18)
    xbsyslog(2, 1, const_cast<char *>("CONNECTION"), cxlogbuf + 18, const_cast<char *>(""));
}

// SHOW CONNECTION (show 1) and \v(cx_time) (show 0): the elapsed seconds.
long dologshow(int show) {
  if (!cxlogbuf[0]) {
    if (show) conprintf(cxcount > 0 ? " No record.\n" : " No connection.\n");
    return cx_prev;
  }
  const char *status;
  if (local) {
    int x = ttchk();
    status = x >= 0 ? "Active" : x == -2 ? "Closed" : "Unknown";
  } else {
    status = cx_active ? "Active" : "Closed";
  }
  bool active = !strcmp(status, "Active");
  if (!active && !show) return cx_prev;
  long result = cx_prev;
  if (active) result = stampdiff(cxlogbuf, xbdate());
  if (show) {
    std::string rec = cxlogbuf;
    std::string stamp = rec.substr(0, 17);
    std::vector<std::string> w;
    if (rec.size() > 18) {
      std::string rest = rec.substr(18), word;
      for (char c : rest + " ") {
        if (c == ' ') {
          if (!word.empty()) w.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
    }
    conprintf("\n");
    conprintf(" Status:       %s\n", status);
    conprintf(" Opened:       %s\n", stamp.c_str());
    conprintf(" User:         %s\n", w.size() > 0 ? w[0].c_str() : "");
    conprintf(" PID:          %s\n", w.size() > 1 ? w[1].c_str() : "");
    for (size_t i = 2; i < w.size(); i++) {
      const std::string &it = w[i];
      const char *label = nullptr;
      if (it.size() >= 2 && it[1] == '=') {
        switch (it[0]) {
          case 'D': label = "Device:       "; break;
          case 'H': label = "From:         "; break;
          case 'N': label = "To:           "; break;
          case 'O': label = "Origin:       "; break;
          case 'T': label = "Type:         "; break;
          case 'E': continue;
        }
      }
      if (label) conprintf(" %s%s\n", label, it.c_str() + 2);
      else conprintf(" %s\n", it.c_str());
    }
    if (active && result < 0) conprintf(" Elapsed time: (unknown)\n");
    else conprintf(" Elapsed time: %s\n", secstohms(active ? result : cx_prev));
    conprintf(" Encrypted:    No\n");
    conprintf(" Log:          %s\n", dialog ? dialogname : "(none)");
    conprintf("\n");
  }
  return result < 0 ? 0 : result;
}

