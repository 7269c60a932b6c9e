// Test driver for the process frame: runs one scenario of interruption,
// time limits, hang-up, console modes and exit, the way the program does.
//
//   frame_driver exit STATUS CODE [XITSTA]   doexit(STATUS, CODE)
//   frame_driver fatal MSG [XITSTA]          fatal(MSG) before sysinit
//   frame_driver hup [LOG]                   waits under cc_execute for SIGHUP
//   frame_driver intr                        character mode, waits for Ctrl-C
//   frame_driver alarm SECS                  a time limit on a wait
//   frame_driver plainexit                   character mode, then exit(4)
//   frame_driver nosusp                      Ctrl-Z with suspending turned off
#include "cmdparse/cmdparse.h"
#include "startup/exit.h"
#include "startup/hooks.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern int what;
extern int sysinited;

static void waitforever(void *) {
  for (;;) xbpoll(-1, 0, -1);
}

static void readkeys(void *) {
  for (;;) {
    int c = coninc(0);
    if (c < 0) {
      conprintf("EOF\n");
      return;
    }
    conprintf("KEY %d\r\n", c);
  }
}

static void intrfail(void *) {
  conres();
  conprintf("INTERRUPTED\n");
}

static void alarmfail(void *) { conprintf("TIMEOUT\n"); }

static void hupfail(void *) { conprintf("NOT EXPECTED\n"); }

int main(int argc, char **argv) {
  fillhooks();  // the program's routines behind the low floors' upward calls
  const char *mode = argc > 1 ? argv[1] : "";
  if (!strcmp(mode, "exit") && argc > 3) {
    if (argc > 4) xitsta = atoi(argv[4]);
    sysinit();
    sysinited = 1;
    doexit(atoi(argv[2]), atoi(argv[3]));
  }
  if (!strcmp(mode, "fatal") && argc > 2) {
    if (argc > 3) xitsta = atoi(argv[3]);
    fatal(argv[2]);
  }
  sysinit();
  sysinited = 1;
  if (!strcmp(mode, "hup")) {
    if (argc > 2 && debopn(argv[2], 0) < 1) conprintf("NOLOG\n");
    setint();
    conprintf("READY\n");
    cc_execute(&cmjbuf, waitforever, hupfail);
    return 3;
  }
  if (!strcmp(mode, "intr")) {
    what = 32;
    setint();
    concb((char)28);
    conprintf("READY\r\n");
    int r = cc_execute(&cmjbuf, readkeys, intrfail);
    conprintf("BACK %d\n", r);
    doexit(0, 0);
  }
  if (!strcmp(mode, "alarm") && argc > 2) {
    int r = alrm_execute(&alarmjmp, atoi(argv[2]), alrmjump, waitforever, alarmfail);
    conprintf("RESULT %d\n", r);
    doexit(0, 0);
  }
  if (!strcmp(mode, "nosusp")) {
    // At the prompt with a partial command typed: the message, then the
    // prompt and the partial command again.
    what = 32;
    setint();
    suspend = 0;
    cmallocbufs();
    cmsetprompt("Drv> ");
    snprintf(cmdbuf, 16, "ech");
    cmflgs = 0;
    concb((char)28);
    conprintf("READY\r\n");
    int r = cc_execute(&cmjbuf, readkeys, intrfail);
    conprintf("BACK %d\n", r);
    doexit(0, 0);
  }
  if (!strcmp(mode, "plainexit")) {
    concb((char)28);
    conprintf("READY\r\n");
    coninc(0);
    exit(4);  // not through doexit: the console must still be put back
  }
  fprintf(stderr, "usage: frame_driver exit|fatal|hup|intr|alarm|plainexit|nosusp ...\n");
  return 2;
}
