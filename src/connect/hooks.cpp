// The defaults of the connection's calls up (see hooks.h).
#include "connect/hooks.h"
#include "sys/console.h"
#include <cstdlib>

// Inert callbacks fill one table, so callers can call through it without a null test.
static void nomacro(const char *, const char *) {}
static void noapc(const char *) {}
static char *nodialmacro(const char *) { return nullptr; }
static int plainecho(int dflt) { return dflt; }
static int noarray(int, const char *const *, int) { return -1; }
static int nodirlist(int) {
  conprintf("?Not available\n");
  return -9;
}
static void nocxlog(const char *) {}

// Entries are matched by position; noapc and nocxlog share a signature, so swapping them would
// still compile.
connect_hooks connecthooks = {
  nomacro, noapc, nodialmacro, plainecho, noarray, nodirlist, nocxlog,
};
