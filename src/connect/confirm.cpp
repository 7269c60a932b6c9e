// The yes-or-no question, and the warning before a connection that may
// still be in use is left.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "sys/console.h"
#include "sys/line.h"
#include "sys/signals.h"
#include <cstring>
#include <poll.h>

int xitwarn = 1;

#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static const kwentry yesnotab[] = {
  {"no", 0, 0},
  {"ok", 1, 0},
  {"yes", 1, 0},
};
static const kwentry yesnoqtab[] = {
  {"no", 0, 0},
  {"ok", 1, 0},
  {"quit", 2, 0},
  {"yes", 1, 0},
};

// Asks question until it gets one of the answers: 1 yes (or ok), 0 no, 2
// quit (only when quitallowed), -4 at the end of input. Command recall is
// off while it asks; the prompt and recall come back however it ends.
int getyesno(const char *question, int quitallowed) {
  char saved[PROMPTL + 1];
  saved[0] = '\0';
  cmsaveprompt(saved, (int)sizeof saved);
  struct Restore {
    const char *prompt;
    int wasset, recall;
    ~Restore() {
      cmsetprompt(prompt);
      promptset = wasset;
      recallon = recall;
    }
  } restore{saved, promptset, recallon};
  recallon = 0;
  cmsetprompt(question ? question : "");
  concb((char)escape);
  const kwentry *tab = quitallowed ? yesnoqtab : yesnotab;
  int n = quitallowed ? NKW(yesnoqtab) : NKW(yesnotab);
  for (;;) {
    cmini(conecho);
    prompt(nullptr);
    int y = cmkey(tab, n, "", "", nullptr);
    if (y == -4) return -4;
    if (y == -3) {
      conprintf(" Please respond Yes or No%s\n", quitallowed ? " or Quit" : "");
      continue;
    }
    if (y < 0) continue;
    int z = cmcfm();
    if (z == -4) return -4;
    if (z < 0) continue;
    return y;
  }
}

// Whether the line has hung up: its far side is gone (a pseudo-terminal
// whose other end was closed, a device that reported the hang-up).
static int linehungup(void) {
  struct pollfd p = {ttyfd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Whether the connection may be left: 1 go ahead, 0 not. closing is 1
// before a connection is closed, 0 before EXIT. The user is asked when the
// connection may still be in use (or, before EXIT with the warning
// ALWAYS, in any case); nothing is asked in the background or in remote
// mode, nor with the warning off.
int hupok(int closing) {
  if (backgrd || !local) return 1;
  if (!xitwarn) return 1;
  int active = 0;
  if (network) {
    if (haveline && ttyfd > -1 && ttchk() >= 0) {
      active = 1;
      if (tcp_incoming || !strcmp(linename, "*"))
        conprintf(" An incoming network connection might still be active.\n");
      else
        conprintf(" A network connection to %s might still be active.\n", linename);
    }
  } else if (ttyfd > -1 && cwatch != 0) {
    // A line whose modem signals cannot be read (a pseudo-terminal, say)
    // counts as in use while it can still be read and has not hung up.
    int bits = ttgmdm();
    if (bits >= 0) active = (bits & BM_DCD) != 0;
    else active = ttchk() >= 0 && !linehungup();
    if (active) conprintf(" A serial connection might still be active on %s.\n", linename);
  }
  if (!active && !(xitwarn == 2 && !closing)) return 1;
  return getyesno(closing ? "OK to close? " : "OK to exit? ", 0) == 1;
}
