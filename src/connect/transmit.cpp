// TRANSMIT, TRANSLATE, SCRIPT, PING and FTP.
#include "connect/connect.h"
#include "commands/commands.h"
#include "interp/interp.h"
#include "sys/console.h"
#include "sys/files.h"

int xmitprompt = 10;
int xmitfill = 0;
int xmitlf = 0;
int xmitecho = 1;
int xmitlocksh = 0;
int xmitpause = 0;
int xmittimo = 1;
char xmiteof[XMITEOFL + 1] = "";
int scriptecho = 0;
char ftpapp[1024] = "ftp";
char ftpopts[128] = "";
int xmitstop = 0;

// None of these commands is built yet; each says so and fails.
int xmit(const char *, int, int, int) {
  conprintf("?Sorry, TRANSMIT is not available yet\n");
  return 0;
}

int xlate(const char *, const char *, int, int) {
  conprintf("?Sorry, TRANSLATE is not available yet\n");
  success = 0;
  return 0;
}

int script_run(const char *) {
  conprintf("Sorry, script failed\n");
  return 0;
}

// Both run external programs, so NOPUSH refuses them first.
int runping(void) {
  if (nopush) {
    conprintf("?Sorry, PING command disabled\n");
    success = 0;
    return 0;
  }
  conprintf("?Sorry, PING is not available yet\n");
  success = 0;
  return -9;
}

int runftp(void) {
  if (nopush) {
    conprintf("?Sorry, FTP command disabled\n");
    success = 0;
    return 0;
  }
  conprintf("?Sorry, FTP is not available yet\n");
  success = 0;
  return -9;
}
