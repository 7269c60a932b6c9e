// INPUT, MINPUT and REINPUT: waiting for text from the far end, and looking
// for text in what earlier INPUTs received.
//
// INPUT takes the bytes of the connection one at a time, as they come, and
// stops right after the one that completes a target: what follows stays on
// the line for the next INPUT or CONNECT, and a byte that comes after a
// time-out is read by the next INPUT. Everything received is kept in the
// circular INPUT buffer (for REINPUT and \v(input)); the characters of the
// current INPUT are kept in the match buffer, the newest INMATCHWIN of them.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "interp/functions.h"
#include "interp/icmds.h"
#include "interp/inpmatch.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/autodl.h"
#include "lib/xbstring.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/lineint.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int indeftmo = 1;  // SET INPUT DEFAULT-TIMEOUT

int instatus = -1;            // -1 none yet, 0 success, 1 timeout, 2 interrupted,
                              // 3 internal error, 4 i/o error, 5 refused
char *inmatchstr = nullptr;   // the text the last INPUT matched (heap), NULL none
int incount = 0;              // characters received by the last INPUT
char inchar = 0;              // the last character received
int inwait = 0;               // the time limit of the last INPUT, seconds
int inmsecs = -1;             // milliseconds the last INPUT took, -1 none ended
int minputnum = 0;            // the MINPUT target that matched (1-based), 0 none
int conintflg = 0;            // INPUT is waiting (an interrupt sets instatus 2)
int tncrflag = 0;             // the last Telnet data byte was a CR
// What INPUT has read for the screen and the session log, not yet written
// (inpflush writes them out).
char inecbuf[INECBUFL], inslbuf[INECBUFL];
int inecbufn = 0, inslbufn = 0;

enum { MINPUTMAX = 96, INBURSTMAX = 1024 };

// ---- The match buffer --------------------------------------------------------

// The characters of the current INPUT: the newest INMATCHWIN are kept, with
// room to slide them down now and then instead of at every character.
static char *inputmatch = nullptr;
static const long MATCHBUFL = 2L * INMATCHWIN + 2;
static long inmatchbase = 0;  // stream position of inputmatch[0]
static long inmatchpos = 0;   // stream position of the next character
int inmatchlen = 0;           // characters in the buffer; after a match its offset

static int matchbuf(void) {
  if (!inputmatch) inputmatch = (char *)calloc(1, (size_t)MATCHBUFL);
  inmatchbase = inmatchpos = 0;
  inmatchlen = 0;
  if (inputmatch) inputmatch[0] = '\0';
  return inputmatch ? 0 : -1;
}

static void matchput(int c) {
  if (inmatchpos - inmatchbase >= MATCHBUFL - 1) {
    long keep = INMATCHWIN;
    memmove(inputmatch, inputmatch + (inmatchpos - inmatchbase - keep), (size_t)keep);
    inmatchbase = inmatchpos - keep;
  }
  inputmatch[inmatchpos - inmatchbase] = (char)c;
  inmatchpos++;
  inputmatch[inmatchpos - inmatchbase] = '\0';
  long n = inmatchpos - inmatchbase;
  inmatchlen = (int)(n > (long)INMATCHWIN ? (long)INMATCHWIN : n);
}

// The text from stream position start to the end of the buffer.
static const char *matchfrom(long start) {
  if (!inputmatch) return "";
  if (start < inmatchbase) start = inmatchbase;
  return inputmatch + (start - inmatchbase);
}

static void setmatchstr(const char *s) {
  free(inmatchstr);
  inmatchstr = ip_strdup(s ? s : "");
}

// ---- Targets -----------------------------------------------------------------

namespace {
struct target {
  int pattern;
  inlit lit;
  inpat *pat;
};

struct targets {
  std::vector<target> t;
  ~targets() {
    for (auto &x : t) {
      if (x.pattern) inpat_free(x.pat);
      else inlit_free(&x.lit);
    }
  }
  // 0, or -1 when there is no memory.
  int add(char *text, int pattern, int fold) {
    if (fold)
      for (char *p = text; *p; p++) *p = (char)tolower((unsigned char)*p);
    target x{};
    x.pattern = pattern;
    if (pattern) {
      x.pat = inpat_compile(text, !fold);
      if (!x.pat) return -1;
    } else if (inlit_init(&x.lit, text) < 0) {
      return -1;
    }
    t.push_back(x);
    return 0;
  }
  // Feeds character c (folded) at stream position pos; the number (1-based)
  // of the first target it completes, with the start of the match in
  // *start (-1 for a literal), or 0.
  int feed(int c, long pos, long *start) {
    for (size_t i = 0; i < t.size(); i++) {
      target &x = t[i];
      if (x.pattern) {
        long s = inpat_feed(x.pat, c, pos, inputmatch, inmatchbase);
        if (s >= 0) {
          *start = s;
          return (int)i + 1;
        }
      } else if (inlit_feed(&x.lit, c)) {
        *start = -1;
        return (int)i + 1;
      }
    }
    return 0;
  }
};
}  // namespace

// ---- Waiting -------------------------------------------------------------------

static int lineinfd(void) { return ttpipe ? ttpiperfd : ttyfd; }

// A byte into the INPUT buffer, which wraps at its end.
static void inbufput(int c) {
  if (!inputbuf || inbufsize <= 0) return;
  *inputptr++ = (char)c;
  if (inputptr >= inputbuf + inbufsize) {
    inputbuf[inbufsize] = '\0';
    inputptr = inputbuf;
  }
}

// A key at the keyboard ends INPUT: the first goes to kbchar, the others
// waiting are read and dropped. 1 when that happened.
static int keypressed(void) {
  if (!local || !incancel || conchk() <= 0) return 0;
  int c = coninc(0);
  kbchar = c < 0 ? 0 : c;
  while (conchk() > 0)
    if (coninc(0) < 0) break;
  instatus = 2;
  return 1;
}

// The keyboard can be watched while INPUT waits.
static int watchkeys(void) { return local && incancel && !backgrd && isatty(0); }

static int apcwaiting(void) { return apcactive == 2 || (apcactive == 1 && apcstatus != 0); }

// An APC text left waiting runs as the macro "_apc_commands", unless that
// macro exists, which means the APC is running already.
static void runapc(void) {
  char name[] = "_apc_commands";
  int exists = macrolist && mexact(macrolist, name, macrocount) >= 0;
  if (exists) return;
  int flags = (cmdlvl >= 0 && cmdstk) ? cmdstk[cmdlvl].flags : 0;
  domac(name, apcbuf ? apcbuf : (char *)"", flags | 1);
  delmac(name);
  apcactive = 0;
}

// The fatal results of a line read. A line that failed in the middle of a
// read is closed, so that what comes next says the connection is not open.
static int linefailed(int c) {
  instatus = 4;
  if (c == -3) {
    dologend();
    conprintf("Session Limit exceeded - closing connection.\n");
    ttclos(0);
  } else if (c == -4) {
    dologend();
    ttclos(0);
  } else if (c == -2 && !netconn && ttcarr != 0) {
    dologend();
    conprintf("Connection closed.\n");
    ttclos(0);
  }
  return 0;
}

// ---- INPUT ---------------------------------------------------------------------

// targv: the targets (NULL after the last); an empty first one means any
// character. patflags: 1 for a pattern target.
int doinput(int timeout, char **targv, int *patflags) {
  inwait = timeout;
  setmatchstr("");
  if (matchbuf() < 0) {
    instatus = 3;
    return 0;
  }
  int telnet = ttspeakstelnet() || (!local && sstelnet);
  instatus = 3;
  kbchar = 0;
  long avail = 0;
  if (local) {
    avail = ttchk();
    if (avail < 0) {
      conprintf("?Connection %s %s is not open.\n", netconn ? "to" : "on", linename);
      instatus = 4;
      return 0;
    }
    if (ttvt(speed, flow) < 0) {
      conprintf("?INPUT initialization error\n");
      instatus = 4;
      return 0;
    }
  } else {
    avail = conchk();
  }
  int anychar = !targv || !targv[0] || !*targv[0];
  if (!anychar && timeout == 0 && avail == 0) {
    instatus = 1;
    return 0;
  }
  if (telnet) {
    tnoptrec &x = tnopt(TELOPT_XAMBER);
    if (x.u_start) ixs_wait(XA_REQ_STOP, 0);
    if (inautodl && !x.me_start) tn_sxsb(XA_START);
  }
  instatus = 1;
  int fold = !inpcas[cmdlvl];
  targets tg;
  if (!anychar)
    for (int i = 0; targv[i] && i < MINPUTMAX; i++)
      if (tg.add(targv[i], patflags ? patflags[i] : 0, fold) < 0) {
        instatus = 3;
        return 0;
      }
  timerreset();
  ftimerreset();
  long long t0 = ttnowms();
  long long lastchar = t0;
  inmsecs = -1;
  minputnum = 0;
  incount = 0;
  long burst = 0;
  int matched = 0;
  long matchstart = -1;
  int kbd = watchkeys();
  if (kbd) concb((char)escape);  // a key counts as it is typed, not at the line's end
  int srcfd = local ? lineinfd() : (inserver ? ttyfd : 0);

  for (;;) {
    // a. An APC text waiting to run.
    if (apcwaiting()) {
      runapc();
      if (local && ttvt(speed, flow) < 0) break;
    }
    // b. With no time at all, only what was waiting at the start.
    if (timeout == 0 && avail <= 0) break;
    if (burst <= 0) {
      // h. Between bursts: the screen and the log, what is waiting now,
      // the keyboard; i. the time limits.
      inpflush();
      if (local) {
        burst = ttchk();
        if (burst < 0) {
          conprintf("Fatal error - disconnected.\n");
          instatus = 4;
          ttclos(0);
          break;
        }
        if (keypressed()) break;
      } else {
        burst = inserver ? ttchk() : conchk();
        if (burst < 0) burst = 0;
      }
      if (burst > INBURSTMAX) burst = INBURSTMAX;
      if (burst == 0) {
        long long now = ttnowms();
        if (timeout > 0 && now - t0 >= 1000LL * timeout) break;
        if (insilence > 0 && now - lastchar > 1000LL * insilence) break;
        if (timeout == 0) break;
        // Nothing waiting: sleep until data, a key or the next limit.
        long long until = -1;
        if (timeout > 0) until = t0 + 1000LL * timeout;
        if (insilence > 0) {
          long long s = lastchar + 1000LL * insilence + 1;
          if (until < 0 || s < until) until = s;
        }
        int ms = until < 0 ? -1 : (int)(until > now ? until - now : 0);
        int r = kbd ? xbpoll2(srcfd, POLLIN, 0, POLLIN, ms) : xbpoll(srcfd, POLLIN, ms);
        if (r > 0 && kbd && (r & 2) && conchk() <= 0) kbd = 0;  // no keyboard after all
        if (r > 0 && (!kbd || (r & 1))) burst = 1;  // the read says what is there
        if (burst == 0) continue;
      }
    }
    // c. One byte.
    int c;
    if (local) {
      c = ttinc(1);
      if (c < -1) return linefailed(c);
    } else {
      c = coninc(1);
      if (c == -1 && !inserver) {  // the console is gone
        instatus = 4;
        break;
      }
    }
    if (c < 0) {  // d. nothing came after all
      burst = 0;
      continue;
    }
    burst--;
    // e. Telnet commands in the data.
    if (timeout == 0) avail--;
    if (telnet) {
      if (c == 255) {
        inpflush();
        burst = 0;
        avail -= 2;
        int r = tn_doop(255, duplex, ttinc);
        if (r == 2) duplex = 0;
        else if (r == 1) duplex = 1;
        else if (r == 4 && tnopt(TELOPT_XAMBER).u_start && !tcp_incoming) {
          instatus = 5;
          conprintf(" Internet Xamber Service in SERVER mode.\n Please use REMOTE commands.\n");
          break;
        }
        if (r != 3) continue;  // IAC IAC is the data byte 255
        tncrflag = 0;
      } else if (c == 0 && tncrflag) {
        tncrflag = 0;
        if (!tnopt(TELOPT_BINARY).u_on) continue;  // NUL after CR is not data
      } else {
        tncrflag = (c == '\r');
      }
      if (tnopt(TELOPT_ECHO).me_on && tnremoteecho) ttoc(c);
    }
    // f. The autodownload detector.
    if (inautodl) autodown(c);
    // g. The character.
    c &= cmask;
    inchar = (char)c;
    lastchar = ttnowms();
    if (c == 0) {
      if (anychar) {
        incount = 1;
        matched = 1;
        break;
      }
      continue;
    }
    inbufput(c);
    incount++;
    matchput(c);
    if (inputecho && local) {
      if (inecbufn >= INECBUFL) inpflush();
      inecbuf[inecbufn++] = (char)c;
    }
    if (seslog && !(c == '\r' && seslogtype == 0)) {
      if (inslbufn >= INECBUFL) inpflush();
      inslbuf[inslbufn++] = (char)c;
    }
    if (anychar) {
      matched = 1;
      break;
    }
    if (fold) c = tolower(c);
    int which = tg.feed(c, inmatchpos - 1, &matchstart);
    if (which) {
      matched = 1;
      minputnum = which;
      if (matchstart < 0) {  // a literal: the buffer holds the target now
        const target &x = tg.t[(size_t)which - 1];
        setmatchstr(x.lit.text);
        inmatchlen = 0;
      } else {
        inmatchlen = (int)(matchstart - inmatchbase);
        setmatchstr(matchfrom(matchstart));
      }
      break;
    }
  }
  // 7. The end.
  inpflush();
  if (matched) instatus = 0;
  inmsecs = (int)(ttnowms() - t0);
  if (!matched) setmatchstr("");
  return matched;
}

// ---- REINPUT -------------------------------------------------------------------

int doreinput(int, char *text, int pattern) {
  if (!text) text = (char *)"";
  if ((long)strlen(text) > inbufsize) return 0;
  setmatchstr("");
  if (matchbuf() < 0) return 0;
  int fold = !inpcas[cmdlvl];
  std::string t(text);
  if (fold)
    for (char &ch : t) ch = (char)tolower((unsigned char)ch);
  targets tg;
  if (tg.add(t.data(), pattern, fold) < 0) {
    conprintf("?malloc error 6\n");
    return 0;
  }
  if (!inputbuf || inbufsize <= 0) return 0;
  char *end = inputbuf + inbufsize;
  char *p = *inputptr ? inputptr : inputbuf;
  int matched = 0;
  long start = -1;
  for (int n = 0; n < inbufsize; n++) {
    int c = (unsigned char)*p;
    if (!c) break;
    if (fold) c = tolower(c);
    matchput(c);
    if (tg.feed(c, inmatchpos - 1, &start)) {
      matched = 1;
      break;
    }
    if (++p >= end) p = inputbuf;
    if (p == inputptr) break;
  }
  if (matched) {
    if (start < 0) {
      setmatchstr(t.c_str());
      inmatchlen = 0;
    } else {
      inmatchlen = (int)(start - inmatchbase);
      setmatchstr(matchfrom(start));
    }
  }
  return matched;
}

// ---- The commands ----------------------------------------------------------------

// The seconds from now until a time of day, tomorrow when it has passed.
static int untiltod(int tod) {
  char *t = nullptr;
  ztime(&t);
  int now = 0;
  if (t && strlen(t) >= 19) now = atoi(t + 11) * 3600 + atoi(t + 14) * 60 + atoi(t + 17);
  if (tod < now) tod += 86400;
  return tod - now;
}

// INPUT (15), MINPUT (100), REINPUT (56).
int doinputcmd(int cx) {
  char dflt[16];
  snprintf(dflt, sizeof dflt, "%d", indeftmo);
  fdb nf, wf;
  cmfdbinit(&nf, CMNUM, "Seconds to wait for input,\n or time of day hh:mm:ss", dflt, "", 0, 0,
            xbzzeval, nullptr, &wf);
  cmfdbinit(&wf, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  int sq = evalquiet;
  evalquiet = 1;
  int x = cmfdb(&nf);
  evalquiet = sq;
  if (x < 0) return x;
  int timeout;
  if (cmresult.fcode == CMNUM) {
    timeout = cmresult.nresult;
  } else {
    int t = tod2sec(cmresult.strresult);
    if (t < 0) {
      conprintf("?Number, expression, or time of day required\n");
      return -9;
    }
    timeout = untiltod(t);
  }
  // The targets, each with its pattern flag.
  for (int i = 0; i < MINPUTMAX; i++) {
    free(mp_target[i]);
    mp_target[i] = nullptr;
  }
  int flags[MINPUTMAX + 1] = {0};
  int n = 0;
  if (cx == XXMINPUT) {
    while (n < MINPUTMAX) {
      char *s;
      x = cmfld("List of input strings", "", &s, xbzzeval);
      if (x == -3) break;
      if (x < 0) return x;
      int pat = fnpattern;
      std::string w(s ? s : "");
      if (!w.empty() && w[0] == '{') {
        w.erase(0, 1);
        size_t rb = w.rfind('}');
        if (rb != std::string::npos) w.erase(rb, 1);
      }
      mp_target[n] = ip_strdup(w.c_str());
      flags[n++] = pat;
    }
    x = cmcfm();
    if (x < 0) return x;
  } else {
    char *s;
    x = cmtxt("Material to be input", "", &s, xbzzeval);
    if (x < 0) return x;
    int pat = fnpattern;
    std::string w(s ? s : "");
    if (w.size() >= 2 && w.front() == '{' && w.back() == '}') w = w.substr(1, w.size() - 2);
    mp_target[n] = ip_strdup(w.c_str());
    flags[n++] = pat;
  }
  std::vector<char *> argv;
  for (int i = 0; i < n; i++)
    if (mp_target[i]) argv.push_back(mp_target[i]);
  argv.push_back(nullptr);
  if (cx == XXREINPUT) {
    success = doreinput(timeout, argv[0] ? argv[0] : (char *)"", flags[0]);
  } else {
    conintflg = 1;
    struct Clear {
      ~Clear() { conintflg = 0; }
    } clear;
    success = doinput(timeout, argv.data(), flags);
  }
  if (intime[cmdlvl] && !success) {
    popclvl();
    if (cmdlvl == 0 && pflag)
      conprintf(cx == XXREINPUT ? "?REINPUT failed\n" : cx == XXMINPUT ? "?MINPUT timed out\n" : "?INPUT timed out\n");
  }
  return success;
}

// What INPUT collected for the screen and the session log goes out, and
// the two buffers are empty again.
void inpflush(void) {
  if (inecbufn > 0) {
    conwrite(inecbufn, inecbuf);
    inecbufn = 0;
  }
  if (inslbufn > 0) {
    seslogstr(inslbuf, inslbufn);
    inslbufn = 0;
  }
}
