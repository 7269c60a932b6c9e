// The defaults of the field parser's calls up (hooks.h).
#include "cmdparse/hooks.h"

#include <cstdio>
#include <cstdlib>

namespace {
char *noexpr(const char *) { return nullptr; }
int nodetect(int) { return 0; }
int nocollect(void) { return 0; }
int nobegin(int) { return 0; }
int nocls(void) { return 0; }
void stderrfatal(const char *msg) {
  fprintf(stderr, "%s\n", msg ? msg : "");
  exit(1);
}
}  // namespace

cmdparse_hooks cmdparsehooks = {
    noexpr, nullptr, nodetect, nocollect, nobegin, nocls, stderrfatal,
};

void cmfatal(const char *msg) {
  cmdparsehooks.fatalexit(msg);
  exit(1);
}
