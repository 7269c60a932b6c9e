// Command recall: the store of the most recent commands typed at the
// keyboard (browsed with ^P ^B ^N, searched by REDO), and the system-log
// record of each command.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "lib/match.h"
#include "sys/console.h"
#include "sys/debuglog.h"

char **recallbuf = nullptr;
int recallsize = 10;
int recalltop = -1;
int recallcur = -1;
int recallon = 1;
int recallok = 0;
int norecall = 0;
int forcerecall = 0;

// Discards the store and makes one of n slots. 0, or 1 when it cannot be had.
int cmrecallsize(int n) {
  if (recallbuf) {
    for (int i = 0; i < recallsize; i++) free(recallbuf[i]);
    free(recallbuf);
    recallbuf = nullptr;
  }
  recallok = 0;
  recallsize = n > 0 ? n : 0;
  recalltop = recallcur = -1;
  if (recallsize > 0) {
    recallbuf = (char **)calloc((size_t)recallsize + 1, sizeof(char *));
    if (!recallbuf) {
      recallsize = 0;
      return 1;
    }
    recallok = 1;
  }
  return 0;
}

// The command as it may be shown or logged: a secret field's span of the
// current command becomes "****".
static std::string redacted(const char *cmd) {
  std::string t(cmd);
  if (cmd == cmdbuf && cmsecbeg >= 0) {
    size_t b = (size_t)cmsecbeg, e = (size_t)cmsecend;
    if (b < t.size()) {
      if (e > t.size()) e = t.size();
      t.replace(b, e - b, "****");
    }
  }
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

void cmrecalladd(const char *cmd) {
  if (!cmd) cmd = cmdbuf;
  if (!cmd) return;
  // One command is offered by several parsers (cmfdb, then cmcfm); it is
  // logged and recorded once.
  if (cmd == cmdbuf) {
    if (cmrecdone) return;
    cmrecdone = 1;
  }
  std::string text = redacted(cmd);
  int src = cmdsource();
  if (xbxlogging && (xbxsyslog > 7 || (xbxsyslog == 7 && src == 0)))
    xbsyslog(8, 1, (char *)"command", text.data(), nullptr);
  if ((src != 0 && !forcerecall) || !recallon || recallsize <= 0 || norecall || text.empty()) return;
  if (cmkwnorecall) return;  // not even when forced
  if (!recallbuf) return;
  forcerecall = 0;
  if (recalltop >= recallsize - 1) {
    free(recallbuf[0]);
    memmove(recallbuf, recallbuf + 1, (size_t)(recallsize - 1) * sizeof(char *));
    recallbuf[recallsize - 1] = nullptr;
    recalltop--;
  }
  recalltop++;
  recallcur = recalltop;
  if (recalltop < 0 || recalltop >= recallsize) {
    conol("Oops, command recall error\n");
    return;
  }
  recallbuf[recalltop] = strdup(text.c_str());
}

// The command now put in the buffer (by REDO) is recorded when it has been
// parsed, even from a macro or command file: what the command that put it
// there left of its own recall state (a NORECALL verb, the record already
// made) does not carry over to it.
void cmrecallforce(void) {
  if (recallon && recallok) {
    forcerecall = 1;
    norecall = 0;
    cmkwnorecall = 0;
    cmrecdone = 0;
  }
}

char *cmrecallfind(const char *pattern) {
  if (!recallbuf || !pattern) return nullptr;
  for (int i = recallcur < recalltop ? recallcur : recalltop; i >= 0; i--)
    if (recallbuf[i] && xbmatch(pattern, recallbuf[i], 0, 1)) return recallbuf[i];
  return nullptr;
}
