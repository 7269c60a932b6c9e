// The defaults of the field parser's calls up (hooks.h).
#include "cmdparse/hooks.h"
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "sys/hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char *noexpr(const char *) { return nullptr; }
// Copies s (the buffer holds *room + 1 bytes).
int copyonly(const char *s, char **dst, int *room) {
  if (!s || !dst || !*dst || !room) return -1;
  size_t n = strlen(s);
  // The ending NUL is not counted in *room: with *room 5, "hello" fits and leaves 0, while six
  // characters return -1 with nothing written.
  if ((long)n > *room) return -1;
  // The NUL is copied too, but *dst then stops on it, so the next piece overwrites it.
  memcpy(*dst, s, n + 1);
  *dst += n;
  *room -= (int)n;
  return 0;
}
int nodetect(int) { return 0; }
int nocollect(void) { return 0; }
int nobegin(int) { return 0; }
int databyte(void) { return 3; }
int noserver(void) { return 0; }
int emptypasswd(const char *, char *buf, int size) {
  if (buf && size > 0) buf[0] = '\0';
  return 0;
}
int nocls(void) { return 0; }
void stderrfatal(const char *msg) {
  fprintf(stderr, "%s\n", msg ? msg : "");
  exit(1);
}
}  // namespace

// Filled by position, so the order must follow the struct: nodetect and nobegin share a signature,
// and swapping them would still compile.
cmdparse_hooks cmdparsehooks = {
    noexpr,    copyonly,    nodetect, nocollect, nobegin,
    databyte,  noserver,    emptypasswd, nocls, stderrfatal,
};

int cmdsource(void) {
  return syshooks.cmdsrc();
}

// With cmdquote zero the hook is bypassed and backslashes stay literal; a null in gives an empty
// string.
int xbzzeval(char *in, char **out, int *room) {
  if (cmdquote) return cmdparsehooks.expand(in, out, room);
  size_t n = strlen(in ? in : "");
  if ((long)n > *room) return -1;
  memcpy(*out, in ? in : "", n + 1);
  *out += n;
  *room -= (int)n;
  return 0;
}

void cmfatal(const char *msg) {
  cmdparsehooks.fatalexit(msg);
  exit(1);
}
