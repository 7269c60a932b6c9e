// SCRIPT: a login dialogue in the UUCP style over the current connection.
//
// The text alternates expect and send sequences separated by blanks; an
// expect may carry fall-backs joined by "-" (expect-send-expect...): when
// the expect does not come within the wait, the send after the "-" goes out
// and the next expect is waited for. A sequence ends at a blank, a tab, a
// "-" or the end of the text; "~" escapes stand for characters that could
// not be typed there (see sequenc). Only the last 7 characters of an
// expect are compared with the last 7 characters received.
//
// Waits are timed with alrm_execute: the expect wait (~w, 15 seconds at
// first, kept across SCRIPT commands) and 15 seconds for each part of a
// send. What comes from the line is shown (with SCRIPT ECHO) and
// session-logged in batches; Telnet commands in it are performed.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "connect/connect.h"
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "protocol/tlog.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

int scriptecho = 0;  // SET SCRIPT ECHO
int scriptwait = 15;

enum {
  SEQMAX = 511,     // characters of one sequence
  SCRTAIL = 7,      // characters of an expect that are compared
  SCRBATCH = 256,   // bytes taken, shown and logged at a time
  SCRPAUSE = 300,   // milliseconds between the parts of a send (~d)
  SCRSENDT = 15     // seconds allowed for one part of a send
};

// One parsed sequence: its parts (more than one when ~d split it) and
// whether the last part goes without the carriage return (~c).
struct Seq {
  std::vector<std::string> parts;
  bool nocr = false;
  std::string all() const {
    std::string s;
    for (auto &p : parts) s += p;
    return s;
  }
};

// State of one SCRIPT run.
static struct {
  int echo;        // show what comes and goes
  int telnet;      // the line speaks Telnet
  int gotit;       // the expect came
  int lost;        // the line failed or closed
  std::string expect;  // the tail being waited for
  std::string win;     // the last characters received (at most SCRTAIL)
  char ec[SCRBATCH];   // bytes for the screen
  int ecn;
  char sl[SCRBATCH];   // bytes for the session log
  int sln;
  const std::string *part;  // the part being sent
  int cr;                   // it ends with the carriage return
  int sendok;
} sc;

static xbjmp_buf scrjmp;

static void tlogline(int f, const char *s1, const char *s2, long n) {
  if (tralog && tlogfmt) tlog(f, const_cast<char *>(s1), const_cast<char *>(s2 ? s2 : ""), n);
}

// A text with its control characters by name (for the logs).
static std::string shown(const std::string &s) {
  std::string t;
  for (unsigned char c : s) {
    if (c < 32 || c == 127) t += ctlchrname(c);
    else t += (char)c;
  }
  return t;
}

// ---- Sequences ----

// Parses the sequence at *pp into q, leaving *pp on the character that
// ended it (NUL, blank, tab or "-"). Escapes:
//   ~" ~'  quote characters      ~b backspace   ~n line feed   ~q "?"
//   ~r carriage return   ~s blank   ~t tab   ~x XON
//   ~c  no carriage return after the send
//   ~d  ends a part here: it goes without carriage return and the rest
//       follows 300 ms later
//   ~w  the expect wait becomes 15 seconds, ~wN or ~wNN N seconds
//   ~N, ~NN, ~NNN  the character of that octal code (each digit counts
//       by its low three bits)
//   ~ and any other character: that character
// -1 when the sequence holds more than 511 characters (nothing is cut).
static int sequenc(const char **pp, Seq &q) {
  const char *p = *pp;
  std::string cur;
  int total = 0;
  q.parts.clear();
  q.nocr = false;
  auto put = [&](int c) {
    cur += (char)c;
    total++;
  };
  while (*p && *p != ' ' && *p != '\t' && *p != '-' && total <= SEQMAX) {
    if (*p != '~') {
      put((unsigned char)*p++);
      continue;
    }
    p++;
    int c = (unsigned char)*p;
    if (!c) break;
    p++;
    switch (c) {
      case 'b': put(8); break;
      case 'c': q.nocr = true; break;
      case 'd':
        q.parts.push_back(cur);
        cur.clear();
        break;
      case 'n': put(10); break;
      case 'q': put('?'); break;
      case 'r': put(13); break;
      case 's': put(' '); break;
      case 't': put(9); break;
      case 'x': put(17); break;
      case 'w': {
        int w = 0, digits = 0;
        while (digits < 2 && *p >= '0' && *p <= '9') {
          w = w * 10 + (*p++ - '0');
          digits++;
        }
        scriptwait = digits ? w : 15;
        break;
      }
      default:
        if (c >= '0' && c <= '9') {
          int v = c & 7;
          for (int i = 1; i < 3 && *p >= '0' && *p <= '9'; i++) v = v * 8 + (*p++ & 7);
          put(v & 0xff);
        } else {
          put(c);  // ~" ~' and the rest
        }
    }
  }
  *pp = p;
  if (total > SEQMAX) return -1;
  q.parts.push_back(cur);
  return 0;
}

// Where the sequence at p ends, without acting on its escapes.
static const char *seqend(const char *p) {
  while (*p && *p != ' ' && *p != '\t' && *p != '-') p += (*p == '~' && p[1]) ? 2 : 1;
  return p;
}

// The script for the debug log: control characters by name, every send
// sequence as "***".
static std::string scriptshown(const char *p) {
  std::string m;
  int group = 0;
  while (*p) {
    if (*p == ' ' || *p == '\t') {
      m += *p++;
      continue;
    }
    for (int part = 0;; part++) {
      const char *e = seqend(p);
      if (group % 2 || part % 2) m += "***";
      else m += shown(std::string(p, (size_t)(e - p)));
      p = e;
      if (*p != '-') break;
      m += *p++;
    }
    group++;
  }
  return m;
}

// ---- Echo and session-log batches ----

static void scrflush(void) {
  if (sc.ecn > 0) conwrite(sc.ecn, sc.ec);
  if (sc.sln > 0 && seslog) seslogstr(sc.sl, sc.sln);
  sc.ecn = sc.sln = 0;
}

// A character that came from the line, shown and logged.
static void scrtake(int c) {
  if (sc.echo) {
    if (sc.ecn >= SCRBATCH) scrflush();
    sc.ec[sc.ecn++] = (char)c;
  }
  if (seslog) {
    if (sc.sln >= SCRBATCH) scrflush();
    sc.sl[sc.sln++] = (char)c;
  }
}

// A Telnet command after IAC; 1 when it stood for the data byte 255.
static int scrtelnet(void) {
  int r = tn_doop(255, duplex, ttinc);
  if (r == TNR_ECHOON) duplex = 1;
  else if (r == TNR_ECHOOFF) duplex = 0;
  if (ttyfd < 0) sc.lost = 1;
  return r == TNR_IAC;
}

// Takes in what is waiting on the line: discarded when nothing would show
// or log it and no Telnet command could be in it; otherwise read, Telnet
// commands performed, the rest shown and logged.
static void flushi(void) {
  if (!seslog && !sc.echo && !sc.telnet) {
    ttflui();
    return;
  }
  for (;;) {
    int n = ttchk();
    if (n > SCRBATCH) n = SCRBATCH;
    if (n <= 0) break;
    while (n-- > 0) {
      int c = ttinc(1);
      if (c < 0) {
        n = 0;
        break;
      }
      if (sc.telnet && c == 255 && !scrtelnet()) break;  // the count afresh
      scrtake(c & 0x7f);
    }
    if (sc.lost) break;
    if (xbsigpending()) xbsafepoint();
  }
  scrflush();
}

// ---- Expecting ----

static void recvloop(void *) {
  int avail = 0;
  for (;;) {
    if (avail <= 0) {
      scrflush();
      avail = ttchk();
      if (avail > SCRBATCH) avail = SCRBATCH;
    }
    int c = ttinc(0);
    avail--;
    if (c < 0) {
      sc.lost = 1;
      return;
    }
    if (sc.telnet && c == 255 && !scrtelnet()) {
      if (sc.lost) return;
      continue;
    }
    c &= 0x7f;
    sc.win += (char)c;
    if (sc.win.size() > SCRTAIL) sc.win.erase(0, sc.win.size() - SCRTAIL);
    scrtake(c);
    size_t L = sc.expect.size();
    if (sc.win.size() >= L && sc.win.compare(sc.win.size() - L, L, sc.expect) == 0) {
      sc.gotit = 1;
      return;
    }
  }
}

static void recvtimeout(void *) { sc.gotit = 0; }

// Waits for the expect at *pp; -1 when the sequence is too long.
static int recvseq(const char **pp) {
  Seq q;
  if (sequenc(pp, q) < 0) return -1;
  std::string e = q.all();
  if (e.size() > SCRTAIL) e.erase(0, e.size() - SCRTAIL);
  tlogline(F110, "expecting sequence", shown(e).c_str(), 0);
  if (e.empty()) {
    xbpoll(-1, 0, 2000);
    sc.gotit = 1;
    tlogline(F100, "got it (null sequence)", "", 0);
    return 0;
  }
  sc.expect = e;
  sc.win.clear();
  sc.gotit = 0;
  alrm_execute(&scrjmp, scriptwait, alrmjump2, recvloop, recvtimeout);
  tlogline(F110, "received sequence:", shown(sc.win).c_str(), 0);
  tlogline(F101, "returning with got-it code", "", sc.gotit);
  scrflush();
  return 0;
}

// ---- Sending ----

// Echo and session log of what went out (only while we echo locally).
static void scrshow(const char *s, int n, const char *logtext) {
  if (sc.echo) conwrite(n, s);
  if (seslog && duplex) seslogstr(logtext ? logtext : s, logtext ? (int)strlen(logtext) : n);
}

static void sendpart(void *) {
  const std::string &p = *sc.part;
  sc.sendok = 0;
  std::string out;
  for (unsigned char c : p) {
    int b = addpar(c);
    out += (char)b;
    if (sc.telnet && b == 255) out += (char)255;  // IAC is doubled
  }
  int follow = -1, lfonly = 0;
  if (sc.cr && sc.telnet) {
    int mode = tnopt(TELOPT_BINARY).me_on ? tnbinnewline : tnnvtnewline;
    if (mode == 1) follow = 0;
    else if (mode == 2) follow = 10;
    else if (mode == 3) lfonly = 1;
  }
  if (sc.cr) {
    out += (char)addpar(lfonly ? 10 : 13);
    if (follow >= 0) out += (char)(follow ? addpar(follow) : 0);
  }
  if (!out.empty() && ttol(out.data(), (int)out.size()) != (int)out.size()) return;
  if (duplex) {
    scrshow(p.data(), (int)p.size(), nullptr);
    if (sc.cr) scrshow(lfonly ? "\n" : "\r", 1, nullptr);
  }
  sc.sendok = 1;
}

static void sendspecial(void *) {
  const std::string &p = *sc.part;
  sc.sendok = 0;
  if (p == "EOT") {
    if (ttoc(addpar(4)) < 0) return;
    if (sc.echo) conputs("<EOT>");
    if (seslog && duplex) seslogstr("<EOT>", 5);
  } else {
    if (ttsndb() < 0) return;
    if (sc.echo) conputs("<BREAK>");
    if (seslog) seslogstr("{BREAK}", 7);
  }
  sc.sendok = 1;
}

static void sendtimeout(void *) { sc.sendok = 0; }

// Sends the sequence at *pp; 0 sent, -1 failed.
static int outseq(const char **pp) {
  Seq q;
  if (sequenc(pp, q) < 0) return -1;
  if (q.parts.size() == 1) {
    const std::string &p = q.parts[0];
    if (p == "EOT" || p == "BREAK" || p == "\\b" || p == "\\B") {
      sc.part = &p;
      alrm_execute(&scrjmp, SCRSENDT, alrmjump2, sendspecial, sendtimeout);
      return sc.sendok ? 0 : -1;
    }
  }
  for (size_t i = 0; i < q.parts.size(); i++) {
    if (i > 0) xbpoll(-1, 0, SCRPAUSE);
    sc.part = &q.parts[i];
    sc.cr = i + 1 == q.parts.size() && !q.nocr;
    alrm_execute(&scrjmp, SCRSENDT, alrmjump2, sendpart, sendtimeout);
    if (!sc.sendok) return -1;
  }
  return 0;
}

// ---- The script ----

static const char *skipblanks(const char *p) {
  while (*p == ' ' || *p == '\t') p++;
  return p;
}

// SIGALRM is ignored while the script runs, its handler given back after.
struct AlrmIgnore {
  xbsigfn old;
  AlrmIgnore() : old(xbsignal(SIGALRM, SIG_IGN)) {}
  ~AlrmIgnore() { xbsignal(SIGALRM, old); }
};

// The steps after the line is ready; 1 the whole script ran, 0 failed.
static int scriptsteps(const char *s) {
  flushi();
  for (;;) {
    s = skipblanks(s);
    if (!*s) return 1;
    sc.gotit = 0;
    if (recvseq(&s) < 0) return 0;
    while (!sc.gotit) {
      if (sc.lost || *s != '-') return 0;
      s++;
      flushi();
      if (outseq(&s) < 0) return 0;
      if (*s != '-') return 0;
      s++;
      if (recvseq(&s) < 0) return 0;
    }
    while (*s && *s != ' ' && *s != '\t') s += (*s == '~' && s[1]) ? 2 : 1;
    s = skipblanks(s);
    flushi();
    if (!*s) return 1;
    if (outseq(&s) < 0) return 0;
  }
}

int script_run(const char *text) {
  const char *s = text ? text : "";
  tlogline(F100, "SCRIPT, the expect-send dialogue of Xamber, version 1.0", "", 0);
  int lcl = local;
  if (ttyfd < 0 && ttopen(linename, &lcl, mdmtyp, 0) < 0) {
    char msg[LINNAMLEN + 32];
    snprintf(msg, sizeof msg, "Sorry, can't open %s", linename);
    perrmsg(msg);
    return 0;
  }
  local = lcl;
  if (speed < 0) speed = ttgspd();
  sc.echo = !quiet && !backgrd && connecthooks.echoing(scriptecho);
  if (sc.echo) {
    if (network) conprintf("Executing SCRIPT to host %s.\n", linename);
    else conprintf("Executing SCRIPT through %s, speed %ld.\n", linename, speed);
  }
  sc.telnet = ttspeakstelnet();
  sc.lost = 0;
  sc.ecn = sc.sln = 0;
  if (deblog) debug(F110, "SCRIPT string: ", scriptshown(s).c_str(), 0);
  if (ttvt(speed, flow) < 0) {
    conprintf("Sorry, Can't condition communication line\n");
    return 0;
  }
  int ok;
  {
    AlrmIgnore quietalarm;
    ok = scriptsteps(s);
    scrflush();
  }
  if (ok) {
    if (sc.echo) conprintf("Script successful.\n");
    tlogline(F100, "Script successful.", "", 0);
  } else {
    if (sc.echo) conprintf("Sorry, script failed\n");
    tlogline(F100, "Script failed", "", 0);
  }
  return ok;
}
