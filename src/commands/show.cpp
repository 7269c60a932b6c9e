// SHOW, STATISTICS, HTTP and SAVE KEYMAP.
#include "commands/commands.h"
#include "interp/interp.h"
#include "sys/console.h"

int showcmd(int) { return xbnotyet("SHOW"); }
int shoarray(void) { return xbnotyet("SHOW ARRAY"); }
int dostat(int) { return xbnotyet("STATISTICS"); }
int httpcmd(int, const char *, const char *, const char *, const char *, const char *,
            const char *, const char *, const char *) {
  return xbnotyet("HTTP");
}
int dosavekeymap(int what) {
  if (what != 0) {
    conprintf("Not implemented - %s\n", "");
    return 0;
  }
  return xbnotyet("SAVE KEYMAP");
}
