// The defaults of the connection's calls up (see hooks.h).
#include "connect/hooks.h"
#include "sys/console.h"
#include <cstdlib>

__attribute__((noreturn)) static void noexit(int status, int code) {
  exit(code == -1 ? status : (status | code));
}
static void nomacro(const char *, const char *) {}
static void noapc(const char *) {}
static char *nodialmacro(const char *) { return nullptr; }
static int plainecho(int dflt) { return dflt; }
static int noarray(int, const char *const *, int) { return -1; }
static int emptypasswd(const char *, char *buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  return 0;
}
static int nodirlist(int) {
  conprintf("?Not available\n");
  return -9;
}
static void nocxlog(const char *) {}

connect_hooks connecthooks = {
  noexit, nomacro, noapc, nodialmacro, plainecho, noarray, emptypasswd, nodirlist, nocxlog,
};
