// LOG and CLOSE: the log files, and the connection log.
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include <cstdlib>
#include <cstring>
#include <ctime>

int pktlog = 0, tralog = 0, dialog = 0;
int tlogfmt = 1;
char tlogsep = ',';
char pktlogname[1024] = "", tralogname[1024] = "", dialogname[1024] = "";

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
    {2, &seslog, ZSESSL, nullptr, "?Session log wasn't open\n", true},
    {3, &tralog, ZTRANSL, tralogname, "?Transaction log wasn't open\n", false},
    {8, &dialog, ZDIALL, dialogname, "?Connection log wasn't open\n", false},
  };
  switch (which) {
    case 0:
      if (!deblog) {
        conprintf("?Debugging log wasn't open\n");
        return 0;
      }
      debclose();
      deblogname[0] = '\0';
      return 1;
    case 5:
      zclose(ZREADF);
      return 1;
    case 6:
      zclose(ZWRITEF);
      return 1;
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

// The LOG command is not built yet.
int logcmd(int which) {
  if (which != 0 && which != 1 && which != 2 && which != 3 && which != 8) {
    conprintf("\n?Unknown log designator - %d\n", which);
    return -2;
  }
  conprintf("?Sorry, LOG is not available yet\n");
  success = 0;
  return -9;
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
