// Small commands: CHECK, and the displays SHOW CONTROL-PREFIXING and SHOW
// DOUBLE/IGNORE.
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/signals.h"
#include <cstring>
#include <poll.h>
#include <string>

// Parses and answers CHECK, and prints two settings displays. CHECK looks a feature up in a fixed
// table, except that push and pipes are worked out from the current settings at run time. The
// displays only read the shared tables prefixtab and dblignmap and change nothing.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// ---- CHECK ----
// Whether a feature is in this build: 0 available, 1 not, in the table's
// own order.
static const kwentry chktab[] = {
  {"character-sets", 0, 0},
  {"cyrillic", 0, 0},
  {"cx-log", 0, 0},
  {"debug", 0, 0},
  {"dial", 0, 0},
  {"dynamic-memory", 0, 0},
  {"file-transfer", 0, 0},
  {"forward", 0, 0},
  {"fullscreen-display", 0, 0},
  {"greek", 0, 0},
  {"hebrew", 0, 0},
  {"help", 0, 0},
  {"ixsd", 0, 0},
  {"if-command", 0, 0},
  {"job-control", 0, 0},
  {"kanji", 0, 0},
  {"xamber", 0, 0},
  {"kerberos", 1, 0},
  {"latin1", 0, 0},
  {"latin2", 0, 0},
  {"making-connections", 0, 0},
  {"network", 0, 0},
  {"ntlm", 0, 0},
  {"pipes", 0, 0},
  {"pty", 0, 0},
  {"push", 0, 0},
  {"redirect", 0, 0},
  {"rts/cts", 0, 0},
  {"script-command", 0, 0},
  {"server-mode", 0, 0},
  {"show-command", 0, 0},
  {"srp", 1, 0},
  {"ssl/tls", 1, 0},
  {"transmit", 0, 0},
  {"unicode", 0, 0},
  {"xyzmodem", 0, 0},
};
// Adding or removing a feature means changing this number too, or the build stops.
static_assert(NKW(chktab) == 36, "the CHECK table has 36 entries");

// 1 when word is a beginning of name (without regard to case).
static int beginsname(const std::string &word, const char *name) {
  // The length test keeps a word longer than name from matching; an empty word matches nothing.
  return !word.empty() && word.size() <= strlen(name) &&
         !strncmpc(word.c_str(), name, (int)word.size(), 0);
}

// CHECK feature: 1 available, 0 not; also the command's success.
int dochk(void) {
  int y = cmkey(chktab, NKW(chktab), "", "", xbzzeval);
  if (y < 0) return y;
  // Keeps the typed word before cmcfm goes on parsing, since the value from cmkey is just 0 or 1
  // and can't tell which feature was named.
  std::string word = atmbuf ? atmbuf : "";
  int x = cmcfm();
  if (x < 0) return x;
  int result;
  if (beginsname(word, "push")) {
    conprintf(" push%s available\n", nopush ? " not" : "");
    result = nopush ? 0 : 1;
  } else if (beginsname(word, "pipes")) {
    // Pipes need both push allowed and XAMBER as the current protocol, so the answer can change
    // within a session.
    int off = nopush || protocol != PROTO_XAMBER;
    conprintf(" pipes%s available\n", off ? " not" : "");
    result = off ? 0 : 1;
  } else {
    int idx = -1;
    // Many entries share a value, so the entry is reached through idx, not through the value
    // returned.
    if (kwlookup(chktab, word.c_str(), NKW(chktab), &idx) < 0 || idx < 0) return -2;
    conprintf(" %s%s available\n", chktab[idx].kwname, chktab[idx].kwvalue ? " not" : "");
    // The table counts 0 as available, the reverse of the result: kerberos has 1 and gives 0.
    result = 1 - chktab[idx].kwvalue;
  }
  // Parse errors return earlier and leave success as it was.
  success = result;
  return result;
}

// ---- SHOW CONTROL-PREFIXING and SHOW DOUBLE/IGNORE ----

void shoctlp(void) {
  // Sixteen rows of four codes cover 0-31 and 128-159; row 15 shows 15, 31, 143 and 159, plus 127
  // and 255.
  conprintf("\ncontrol quote = %d, applied to (0 = unprefixed, 1 = prefixed):\n\n", myctlq);
  for (int i = 0; i < 16; i++) {
    conprintf("  %3d: %d   %3d: %d ", i, prefixtab[i], i + 16, prefixtab[i + 16]);
    if (i == 15) conprintf("  127: %d", prefixtab[127]);
    else conprintf("        ");
    conprintf("  %3d: %d   %3d: %d ", i + 128, prefixtab[i + 128], i + 144, prefixtab[i + 144]);
    if (i == 15) conprintf("  255: %d", prefixtab[255]);
    conprintf("\n");
  }
  conprintf("\n");
}

// Each map entry holds two independent bits, 2 for doubling and 1 for ignoring, so a character
// with value 3 is listed under both headings.
void shodblign(void) {
  int any = 0;
  conprintf("\nSET SEND DOUBLE characters:\n");
  for (int i = 0; i < 255; i++)
    if (dblignmap[i] & 2) {
      conprintf(" %d", i);
      any = 1;
    }
  if (!any) conprintf(" (none)");
  any = 0;
  conprintf("\nSET RECEIVE IGNORE characters:\n");
  for (int i = 0; i < 255; i++)
    if (dblignmap[i] & 1) {
      conprintf(" %d", i);
      any = 1;
    }
  if (!any) conprintf(" (none)");
  conprintf("\n\n");
}
