// Settings owned by the settings commands, and the small commands.
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstring>
#include <ctime>

// Keeps a few shared settings and the keywords for a log's disposition, gives the current time as
// text, and refuses SET TERMINAL TYPE.
char *cdmessages = nullptr;
int DeleteStartupFile = 0;
int fastlookups = 1;

// The text sits in a static buffer that the next call overwrites. A null time gives an empty
// string.
char *xbnowtext(void) {
  static char buf[32];
  char *now = nullptr;
  ztime(&now);
  strcopyn(buf, now ? now : "", (int)sizeof(buf));
  size_t n = strlen(buf);
  while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = '\0';
  return buf;
}

int notermtype(void) {
  conprintf("\n Sorry, this version of Xamber does not support the SET TERMINAL TYPE\n");
  conprintf(" command.  Type \"help set terminal\" for further information.\n");
  success = 0;
  return 0;
}


// The value is the append flag that logcmd hands to the log openers.
const kwentry disptab[NDISPTAB] = {
  {"append", 1, 0},
  {"new", 0, 0},
};

