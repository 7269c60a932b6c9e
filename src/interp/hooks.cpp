// The defaults of the interpreter's calls up (see hooks.h).
#include "interp/hooks.h"
#include "sys/console.h"
#include <cstdio>
#include <cstdlib>

static void noclean(int) {}
__attribute__((noreturn)) static void plainfatal(const char *msg) {
  fprintf(stderr, "%s\n", msg ? msg : "");
  exit(1);
}
static int nooptions(void) { return 0; }
static int noshoarray(void) {
  conprintf("?Not available\n");
  return -9;
}
static const char *plainecho(const char *cmd) { return cmd; }

// The initializers are matched by position, so their order must stay that of the members of
// interp_hooks.
interp_hooks interphooks = {noclean, plainfatal, nooptions, noshoarray, plainecho};

// Static storage starts zeroed: run and runcx are null in each entry until one is filled, which
// marks the code as no command.
cmdhandler cmdhandlers[NCMDCODES];
