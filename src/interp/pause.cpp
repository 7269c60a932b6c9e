// The commands that make a script wait: PAUSE (SLEEP) for seconds or until
// a time of day, MSLEEP (MPAUSE) for milliseconds, and WAIT for modem
// signals or for a file to be created, deleted or modified, each for at most
// a given time. A key pressed at the keyboard cuts PAUSE and WAIT short
// while SET SLEEP CANCELLATION is on. Also SUPPORT (BUG), the text on where
// to find help.
//
// PAUSE and WAIT count down in rounds of one second: each round first looks
// at the keyboard and tests the awaited condition, then waits out its
// second, watching the keyboard, so a key ends the wait at once.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/infodir.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int sleepcancel = 1;  // SET SLEEP CANCELLATION

int kbchar = 0;

// WAIT's first keyword.
static const kwentry waittab[] = {
    {"cd", 4, KW_INVISIBLE},      {"cts", 1, KW_INVISIBLE}, {"dsr", 2, KW_INVISIBLE},
    {"file", 997, 0},             {"modem-signals", 998, 0}, {"ri", 8, KW_INVISIBLE},
};
static const kwentry mstab[] = {{"cd", 4, 0}, {"cts", 1, 0}, {"dsr", 2, 0}, {"ri", 8, 0}};
enum { WF_MODIFICATION = 1, WF_DELETION = 2, WF_CREATION = 3 };
static const kwentry wfiletab[] = {
    {"creation", WF_CREATION, 0}, {"deletion", WF_DELETION, 0}, {"modification", WF_MODIFICATION, 0}};
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static long long monoms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Sleeps until the monotonic clock reaches the deadline; with watchkeys,
// returns early (1) as soon as a key is waiting at the keyboard.
static int sleepuntil(long long deadline, int watchkeys) {
  int polling = watchkeys && !(inserver && !local);
  for (;;) {
    long long left = deadline - monoms();
    if (left <= 0) return 0;
    if (watchkeys && conchk() > 0) return 1;
    int ms = left > 1000000 ? 1000000 : (int)left;
    if (polling && xbpoll(0, POLLIN, ms) == 1) {
      if (conchk() > 0) return 1;
      polling = 0;  // readable without a key (end of input): just sleep
    } else if (!polling) {
      xbpoll(-1, 0, watchkeys && ms > 200 ? 200 : ms);
    }
  }
}

// The seconds from now until a time of day (tomorrow when it has passed).
static int untiltod(int tod) {
  char *t = nullptr;
  ztime(&t);
  int now = 0;
  if (t && strlen(t) >= 19)
    now = atoi(t + 11) * 3600 + atoi(t + 14) * 60 + atoi(t + 17);
  if (tod < now) tod += 86400;
  return tod - now;
}

int dopausecmd(int cx) {
  if (cx != XXPAUSE && cx != XXWAIT && cx != XXMSLEEP) return -2;
  kbchar = 0;
  const char *help = cx == XXMSLEEP   ? "milliseconds to sleep, or time of day hh:mm:ss"
                     : cx == XXWAIT ? "seconds to wait, or time of day hh:mm:ss"
                                : "seconds to pause, or time of day hh:mm:ss";
  fdb nf, wf;
  cmfdbinit(&nf, CMNUM, help, cx == XXMSLEEP ? "100" : "1", "", 0, 0, xbzzeval, nullptr, &wf);
  cmfdbinit(&wf, CMFLD, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  int x = cmfdb(&nf);
  if (x == -3) return -2;
  if (x < 0) return x;
  long count;
  int tod = 0;  // a time of day was given
  if (cmresult.fcode == CMNUM) {
    count = cmresult.nresult;
  } else {
    int t = tod2sec(cmresult.strresult);
    if (t < 0) {
      conprintf("?Number, expression, or time of day required\n");
      return -9;
    }
    count = untiltod(t);
    tod = 1;
  }
  debug(F101, "PAUSE/WAIT/MSLEEP zz", "", count);

  int mask = 0, event = 0;
  std::string file;
  if (cx == XXWAIT) {
    int w = cmkey(waittab, NKW(waittab), "", "", xbzzeval);
    if (w == -3) {
      if ((x = cmcfm()) < 0) return x;
    } else if (w < 0) {
      return w;
    } else if (w == 997) {
      event = cmkey(wfiletab, NKW(wfiletab), "event", "", xbzzeval);
      if (event < 0) return event;
      char *s;
      int wild = 0;
      // A name to be created or deleted may not exist: it is a plain word.
      if (event == WF_MODIFICATION) x = cmifi("Filename", "", &s, &wild, xbzzeval);
      else x = cmfld("Filename", "", &s, xbzzeval);
      if (x < 0) return x;
      file = s;
      if (file.size() >= 2 && file.front() == '{' && file.back() == '}')
        file = file.substr(1, file.size() - 2);
      if (wild || haswild(file.c_str())) {
        conprintf("?Wildcards not valid here\n");
        return -9;
      }
      if ((x = cmcfm()) < 0) return x;
    } else {
      if (w != 998) mask |= w;
      for (;;) {
        int m = cmkey(mstab, NKW(mstab), "modem signal", "", xbzzeval);
        if (m == -3) break;
        if (m < 0) return m;
        mask |= m;
      }
    }
  } else if ((x = cmcfm()) < 0) {
    return x;
  }

  if (sleepcancel) concb((char)escape);
  if (cx == XXMSLEEP) {
    long ms = tod ? count * 1000 : count;
    if (ms > 0) sleepuntil(monoms() + ms, 0);
    success = 1;
    return 1;
  }
  if (cx == XXPAUSE && count < 0) {
    success = 0;
    return 0;
  }
  if (cx == XXPAUSE && !sleepcancel) {
    sleepuntil(monoms() + count * 1000, 0);
    success = 1;
    return 1;
  }

  std::string stamp;  // the modification date the wait starts from
  if (event) {
    long r = zchki(file.c_str());
    if (event == WF_MODIFICATION) {
      if (r == -1) {
        conprintf("?File does not exit: %s\n", file.c_str());
        return -9;
      }
      const char *d = zfcdat(file.c_str());
      stamp = d ? std::string(d).substr(0, 31) : "";
      if (stamp.size() != 17) {
        conprintf("?Can't get modification time: %s\n", file.c_str());
        return -9;
      }
    } else if ((event == WF_DELETION && r == -1) || (event == WF_CREATION && r >= 0)) {
      success = 1;
      return 1;
    }
  }

  long long start = monoms();
  long rounds = 0;
  for (;;) {
    if (sleepcancel && conchk() > 0) {
      int c = coninc(0);
      kbchar = c > 0 ? c : 0;
      debug(F101, "WAIT kbchar", "", kbchar);
      success = 0;
      return 0;
    }
    if (event) {
      long r = zchki(file.c_str());
      if (event == WF_MODIFICATION) {
        if (r == -1) {
          success = 0;
          return 0;
        }
        const char *d = zfcdat(file.c_str());
        if (d && stamp != std::string(d).substr(0, 31)) {
          success = 1;
          return 1;
        }
      } else if ((event == WF_DELETION && r == -1) || (event == WF_CREATION && r != -1)) {
        success = 1;
        return 1;
      }
    }
    if (mask) {
      int bits = ttgmdm();
      debug(F101, "WAIT ttgmdm", "", bits);
      if (bits < 0) {
        success = 0;
        return 0;
      }
      if ((bits & mask) == mask) {
        success = 1;
        return 1;
      }
    }
    if (cx == XXWAIT && !mask && !event && count == 0) {
      success = 0;
      return 0;
    }
    if (count > 0) {
      rounds++;
      // A key ends the second at once; the next round reads it.
      sleepuntil(start + rounds * 1000, sleepcancel);
      if (sleepcancel && conchk() > 0) continue;
      count--;
      if (count > 0) continue;
    }
    break;
  }
  if (cx == XXPAUSE) success = count == 0;
  else success = !mask && !event;
  return success;
}

// The support text, a paragraph to an entry; "%s" is the documentation
// directory.
static const char *const supporttext[] = {
    "\nWhere to find help with Xamber:\n\n"
    " . HELP at the prompt gives an overview; HELP followed by a command\n"
    "   explains that command, and \"?\" anywhere in a command shows what may\n"
    "   come next.\n",
    " . The documentation files are %sxbamber2.txt (what is new, what has\n"
    "   changed and what is known not to work) and the manual page (type\n"
    "   \"man xamber\" at the shell prompt).\n",
    " . INTRO gives a short introduction, NEWS what is new in this version.\n\n",
    "How to report a problem:\n\n"
    " . Say which version you have (the VERSION command shows it) and on what\n"
    "   system it runs, and describe what you did, as exactly as you can: the\n"
    "   commands you typed or the script you ran, and what Xamber printed.\n",
    " . For a transfer that failed, also send a packet log and a debug log\n"
    "   of the failure (LOG PACKETS and LOG DEBUGGING before the transfer),\n"
    "   and say what program ran on the far end.\n",
    " . Send the report to whoever gave you this copy of Xamber, or to the\n"
    "   project's issue tracker.\n\n",
};

int dosupport(void) {
  std::string dir;
  if (infodir() && *infodir()) {
    dir = infodir();
    if (dir.back() != '/') dir += '/';
  }
  int lines = 0;
  for (const char *p : supporttext) {
    std::string para(p);
    size_t at = para.find("%s");
    if (at != std::string::npos) para.replace(at, 2, dir);
    conprintf("%s", para.c_str());
    for (char c : para)
      if (c == '\n') lines++;
    if (lines > cmd_rows - 3) {
      if (!askmore()) return 0;
      lines = 0;
    }
  }
  return 1;
}
