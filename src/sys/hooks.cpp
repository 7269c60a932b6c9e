// The system layer's table of upward calls, with defaults that stand alone.
#include "sys/hooks.h"

#include "sys/console.h"

#include <cstdlib>

__attribute__((noreturn)) static void plainexit(int status, int code) {
  // Code -1 is tested first because OR-ing it in would set every bit and lose status; status 4
  // with code 2 exits with 6.
  exit(code == -1 ? status : (status | code));
}
static void noabandon(int) {}
static int nothingtoreset(void) { return 1; }
static void noprompt(void) {}
static void charmode(void) { concb(conesc); }
static int keyboard(void) { return 0; }
static int binaryoff(void) { return 0; }
static int conkey(void) { return coninc(0); }
static int nonet(char *, int *, int) { return -1; }
static int nothing(void) { return 0; }
static int nobreak(void) { return -1; }
static void nowinch(void) {}
// Leaves *start unwritten, so a caller that reads it must set it first.
static int databyte(int c, int *) { return c; }
static void nologout(void) {}
static int norecord(int, const char *, const char *, const char *) { return 0; }
static int notarray(int *) { return 0; }
static void nolog(int) {}
static void nodir(const char *, const char *) {}
static int mkdirs(void) { return 1; }

// Entries must keep the member order of sys_hooks; one left out would be a null pointer.
sys_hooks syshooks = {
    .exitprog = plainexit,
    .abandonxfer = noabandon,
    .intrreset = nothingtoreset,
    .reprompt = noprompt,
    .resume = charmode,
    .cmdsrc = keyboard,
    .nvtbinary = binaryoff,
    .morekey = conkey,
    .netconnect = nonet,
    .netclose = nothing,
    .netflush = nothing,
    .netbreak = nobreak,
    .rlogurgent = nothing,
    .winchcheck = nowinch,
    .iac = databyte,
    .tnlogout = nologout,
    .sessionrecord = norecord,
    .fromarray = notarray,
    .xferclosed = nolog,
    .newdir = nodir,
    .mkdirok = mkdirs,
};
