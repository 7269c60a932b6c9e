// SET: the dispatcher. The value of the parameter table selects the
// handler; the small parameters are handled here, the larger families in
// the other set*.cpp files. Every handler reads all its fields and confirms
// the command before it stores anything.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/attributes.h"
#include "protocol/engine.h"
#include "protocol/tlog.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// ---- Keyword tables of the small parameters ----
static const kwentry blktab[] = {
  {"1", 1, 0},
  {"2", 2, 0},
  {"3", 3, 0},
  {"4", 4, KW_INVISIBLE},
};
// SET DEBUG's options.
enum { DEB_OFF = 0, DEB_ON = 1, DEB_SESSION = 2, DEB_TIMESTAMPS = 3 };
static const kwentry debtab[] = {
  {"off", DEB_OFF, 0},
  {"on", DEB_ON, 0},
  {"session", DEB_SESSION, 0},
  {"timestamps", DEB_TIMESTAMPS, 0},
};
static const kwentry dpxtab[] = {
  {"full", 0, 0},
  {"half", 1, 0},
};
// Stored in keepinc, or sent to the remote side as a decimal string, so these numbers are part of
// what the other end receives: "auto" goes out as "2".
static const kwentry inctab[] = {
  {"auto", 2, 0},
  {"discard", 0, 0},
  {"keep", 1, 0},
};
static const kwentry rpttab[] = {
  {"counts", 0, 0},
  {"prefix", 2, 0},
};
// SET TAKE's options.
enum { TAK_ECHO = 0, TAK_ERROR = 1, TAK_OFF = 2, TAK_ON = 3 };
// "on" and "off" stay hidden from the keyword list. They need no second word and act on the echo
// setting, so TAKE ON ends with the same value as TAKE ECHO ON.
static const kwentry taktab[] = {
  {"echo", TAK_ECHO, 0},
  {"error", TAK_ERROR, 0},
  {"off", TAK_OFF, KW_INVISIBLE},
  {"on", TAK_ON, KW_INVISIBLE},
};
static const kwentry unktab[] = {
  {"discard", 0, 0},
  {"keep", 1, 0},
};
static const kwentry mactab[] = {
  {"echo", 0, 0},
  {"error", 1, 0},
};
// SET NETWORK: the directory, the word TYPE, or a network type at once.
static const kwentry netwtab[] = {
  {"command", NET_CMD, KW_INVISIBLE},
  {"directory", 99, 0},
  {"pipe", NET_CMD, 0},
  {"pseudoterminal", NET_PTY, 0},
  {"pty", NET_PTY, KW_INVISIBLE},
  {"tcp/ip", NET_TCPB, 0},
  {"type", 98, 0},
};
static const kwentry sltab[] = {
  {"ascii", 1, KW_INVISIBLE},
  {"binary", 1, 0},
  {"debug", 99, 0},
  {"text", 0, 0},
};
static const kwentry bgtab[] = {
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry wildtab[] = {
  {"shell", 1, 0},
  {"xamber", 0, 0},
};
static const kwentry wdottab[] = {
  {"/match-dot-files", 1, 0},
  {"/no-match-dot-files", 0, 0},
};
static const kwentry scrtab[] = {
  {"echo", 0, 0},
};
static const kwentry outtab[] = {
  {"pacing", 0, 0},
  {"special-escapes", 1, 0},
};
// SET EXIT's options.
enum { EXI_STATUS = 0, EXI_WARNING = 1, EXI_ONDISC = 2 };
static const kwentry exittab[] = {
  {"on-disconnect", EXI_ONDISC, 0},
  {"status", EXI_STATUS, 0},
  {"warning", EXI_WARNING, 0},
};
static const kwentry xitwtab[] = {
  {"always", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry prefixtabkw[] = {
  {"all", 0, 0},
  {"cautious", 1, 0},
  {"minimal", 2, 0},
  {"none", 3, KW_INVISIBLE},
};
// SET LOGIN's options.
enum { LGN_USERID = 0, LGN_PASSWORD = 1, LGN_PROMPT = 2 };
static const kwentry logintab[] = {
  {"password", LGN_PASSWORD, KW_INVISIBLE},
  {"prompt", LGN_PROMPT, KW_INVISIBLE},
  {"userid", LGN_USERID, 0},
};
static const kwentry sfiletab[] = {
  {"discard", 0, 0},
  {"keep", 1, 0},
};
// Shared by doooa and doreliable, and doreliable tests for the number 2, so "automatic" must keep
// that value.
static const kwentry ooatab[] = {
  {"automatic", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry tlogtab[] = {
  {"brief", 0, 0},
  {"ftp", 2, 0},
  {"verbose", 1, 0},
};
static const kwentry fntab[] = {
  {"diagnostics", 0, 0},
  {"error", 1, 0},
};
static const kwentry sleeptab[] = {
  {"cancellation", 0, 0},
};
// SET CD's options.
enum { CDS_MESSAGE = 0, CDS_PATH = 1 };
static const kwentry cdtab[] = {
  {"message", CDS_MESSAGE, 0},
  {"path", CDS_PATH, 0},
};
static const kwentry cdmsgtab[] = {
  {"file", 2, 0},
  {"off", 0, 0},
  {"on", 1, 0},
};
static const kwentry stoptab[] = {
  {"1", 1, 0},
  {"2", 2, 0},
};
// The values are the command codes themselves, which dooptions uses to pick the handler. A new row
// needs its own case there, because the default branch treats whatever is left as TYPE.
static const kwentry optstab[] = {
  {"delete", XXDELETE, 0},
  {"directory", XXDIR, 0},
  {"purge", XXPURGE, 0},
  {"type", XXTYPE, 0},
};
static const kwentry evaltab[] = {
  {"new", 0, 0},
  {"old", 1, 0},
};
static const kwentry syslogtab[] = {
  {"all", 8, 0},
  {"commands", 7, 0},
  {"connection", 3, 0},
  {"debug", 9, 0},
  {"dial", 2, 0},
  {"file-access", 6, 0},
  {"file-create", 5, 0},
  {"login", 1, 0},
  {"none", 0, 0},
  {"protocol", 4, 0},
};
// Counts the rows of an array, so blktab gives 4. It works only where the array itself is in
// scope; given a pointer it would divide the size of the pointer and yield a wrong count.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// ---- Settings owned by SET itself ----
int fackbug = 0;
int fackpath = 0;
int qnxportlock = 0;

// A keyword and the end of the command: the value, or the parser's code.
static int keycfm(const kwentry *t, int n, const char *help, const char *dflt) {
  // A negative result is the parser's code and callers hand it back unchanged. The tables used
  // here must therefore hold no negative values, or a valid keyword would look like a failure.
  int y = cmkey(t, n, help, dflt, xbzzeval);
  if (y < 0) return y;
  int z = cmcfm();
  return z < 0 ? z : y;
}

// Stores a confirmed value and counts the command a success.
static int stored(void) {
  // Callers return this 1 as their own result, so the return value and success agree. Call it only
  // after the new value has been put in place.
  success = 1;
  return 1;
}

// A number that may not be negative (taken as 0), bounded by max.
static int setnumpos(int *x, const char *help, const char *dflt, int max) {
  int n = 0;
  int y = cmnum(help, dflt, 10, &n, xbzzeval);
  // The clamp applies only when the parse succeeded, so -5 becomes 0. On failure n is left alone
  // and the code in y goes on to setnum, which gets both and decides.
  if (y >= 0 && n < 0) n = 0;
  return setnum(x, n, y, max);
}

static int doblockcheck(int remote) {
  int y = keycfm(blktab, NKW(blktab), "", "3");
  if (y < 0) return y;
  // The local block check changes even when the command is meant for the remote side, so that both
  // ends use the same one. Compare doincomplete, which leaves the local setting untouched in that
  // case.
  bctr = y;
  // Value 4 is sent as the letter "B", the others as their digit: keyword "3" goes out as "3",
  // keyword "4" as "B".
  if (remote) return setremote(RSET_BLOCKCHECK, y == 4 ? "B" : intstr(y));
  return stored();
}

static int dodebugset(void) {
  int y = cmkey(debtab, NKW(debtab), "", "", xbzzeval);
  if (y < 0) return y;
  // TIMESTAMPS is followed by an on/off word, so it must branch off before cmcfm, which would take
  // that word for unexpected text after the command.
  if (y == DEB_TIMESTAMPS) return setonoff(&debugstamp);
  int z = cmcfm();
  if (z < 0) return z;
  if (inserver && isguest) return setdisabled();
  switch (y) {
    case DEB_OFF:
      // OFF undoes both other options: it ends the session display that SESSION turns on and
      // closes the log that ON opens, if there is one.
      termdebug = 0;
      if (deblog) closelog(LOGD);
      return stored();
    case DEB_ON:
      debopn("debug.log", 0);
      // Whether the log opened is judged by deblog after the call. When it is still zero the
      // command returns 0 and counts as failed, though it was parsed correctly.
      success = deblog ? 1 : 0;
      return success;
    default:
      termdebug = 1;
      return stored();
  }
}

static int doincomplete(int remote) {
  int y = keycfm(inctab, NKW(inctab), "", "auto");
  if (y < 0) return y;
  // A remote request returns before keepinc is touched, so the local treatment of incomplete files
  // stays as it was.
  if (remote) return setremote(RSET_FILE_INCOMPLETE, intstr(y));
  keepinc = y;
  return stored();
}

static int doprompt(void) {
  // The default offered is the prompt of the current mode: the server's own one when inserver is
  // set, otherwise the program's. Either pointer may be null, and each has its own fallback text.
  const char *cur = inserver ? (ixsdprompt ? ixsdprompt : "") : (dfprompt ? dfprompt : "(\\v(dir)) Xamber>");
  std::string dflt = std::string("{") + cur + "}";
  char *s;
  // No evaluation function is passed, so a variable such as \v(dir) is kept as written in the
  // prompt instead of being frozen at its value of the moment.
  int x = cmtxt("Program's command prompt", dflt.c_str(), &s, nullptr);
  if (x < 0) return x;
  std::string p(s);
  // Removes one pair of enclosing braces, so "{Go> }" gives "Go> " with its final blank. The
  // length test keeps a lone "{" from being taken as both the opening and the closing brace.
  if (p.size() >= 2 && p.front() == '{' && p.back() == '}') p = p.substr(1, p.size() - 2);
  cmsetprompt(p.c_str());
  return stored();
}

static int dorepeat(void) {
  int y = cmkey(rpttab, NKW(rpttab), "", "", xbzzeval);
  if (y < 0) return y;
  if (y == 0) return setonoff(&rptena);
  return setrptprefix();
}

static int doretry(int remote) {
  int n = 0, v = 0;
  int y = cmnum("Maximum retries per packet", "10", 10, &n, xbzzeval);
  if (y >= 0 && n < 0) n = 0;
  // The number goes into a local first, so retrylimit keeps its old value when setnum refuses it
  // or the command is not confirmed.
  int x = setnum(&v, n, y, 999);
  if (x < 0) return x;
  retrylimit = v;
  if (remote) return setremote(RSET_RETRY, intstr(v));
  return stored();
}

static int dolanguage(void) {
  int y = keycfm(lngtab, nlng, "", "none");
  if (y < 0) return y;
  // The keyword gives a language's id, while the variable language holds an index into languages.
  // The search turns one into the other, so the two tables may be in different orders.
  for (int i = 0; i < NLANGS; i++) {
    if (languages[i].id == y) {
      language = i;
      return stored();
    }
  }
  // Reached only when lngtab holds an id that no row of languages has, so the two must be extended
  // together.
  conprintf("?internal error, sorry\n");
  return setrefused(nullptr);
}

static int docount(void) {
  int n = 0;
  int y = cmnum("Positive number", "0", 10, &n, xbzzeval);
  // Unlike setnumpos, this refuses a negative number instead of taking it as 0. The y test comes
  // first because n means nothing after a failed parse.
  if (y >= 0 && n < 0) {
    conprintf("?A positive number, please\n");
    return setrefused(nullptr);
  }
  int v;
  int x = setnum(&v, n, y, 10000);
  if (x < 0) return x;
  // The counter belongs to the current command level, so setting it in a macro or command file
  // leaves the counters of the other levels alone.
  count[cmdlvl] = v;
  return stored();
}

static int dotake(void) {
  int y = cmkey(taktab, NKW(taktab), "", "", xbzzeval);
  if (y < 0) return y;
  int v, x;
  switch (y) {
    case TAK_ECHO:
      if ((x = setonoff(&take_echo)) < 0) return x;
      return stored();
    case TAK_ERROR:
      x = setonoff(&v);
      if (x < 0) return x;
      // The error setting is kept per command level, while take_echo is one value for all levels.
      // domacro splits its two options in the same way.
      takerr[cmdlvl] = v;
      return stored();
    default:
      if ((x = cmcfm()) < 0) return x;
      take_echo = (y == TAK_ON);
      return stored();
  }
}

static int domacro(void) {
  int y = cmkey(mactab, NKW(mactab), "", "", xbzzeval);
  if (y < 0) return y;
  int v;
  int x = setonoff(&v);
  if (x < 0) return x;
  if (y == 0) mac_echo = v;
  else merror[cmdlvl] = v;
  return stored();
}

static int donetwork(void) {
  int y = cmkeyq(netwtab, NKW(netwtab), "", "", xbzzeval);
  // These two codes are reported here with the word that failed to match, and become -9. Other
  // negative codes, such as the one for an empty field, pass through unchanged below.
  if (y == -9 || y == -2) {
    conprintf("?No keywords match: \"%s\"\n", atmbuf);
    return -9;
  }
  if (y < 0) return y;
  // DIRECTORY leaves the rest of the line, including its end, to parsdir, so it must return before
  // the cmcfm below.
  if (y == 99) return parsdir(1);
  // TYPE replaces y with a value from the second table, after which both forms share the
  // confirmation, the nopush test and the store. 98 and 99 are markers of this function and never
  // reach netkind.
  if (y == 98) {
    y = cmkey(nettypetab, nnettypes, "", "tcp/ip", xbzzeval);
    if (y < 0) return y;
  }
  int z = cmcfm();
  if (z < 0) return z;
  // Both of these types run an external command, so they are refused when nopush is set. The test
  // follows the confirmation and precedes the store, so a refusal leaves netkind as it was.
  if ((y == NET_CMD || y == NET_PTY) && nopush) {
    conprintf("\n?Sorry, access to external commands is disabled\n");
    success = 0;
    return -9;
  }
  netkind = y;
  return stored();
}

static int dosessionlog(void) {
  int y = keycfm(sltab, NKW(sltab), "type of file", "text");
  if (y < 0) return y;
  seslogtype = y;
  return stored();
}

static int dobackground(void) {
  int y = keycfm(bgtab, NKW(bgtab), "", "");
  if (y < 0) return y;
  bgmode = y;
  // Called after the store, so that it works with the new bgmode.
  setpflags();
  success = 1;
  return success;
}

static int dowildcard(void) {
  int y = cmkey(wildtab, NKW(wildtab), "who expands wildcards", "xamber", xbzzeval);
  if (y < 0) return y;
  // The second field has a default, so a command that names only who expands wildcards also sets
  // matchdot back to 0.
  int z = cmkey(wdottab, NKW(wdottab), "whether to match filenames that start with \".\"",
                "/no-match-dot-files", xbzzeval);
  if (z < 0) return z;
  int c = cmcfm();
  if (c < 0) return c;
  // Only shell expansion is barred by nopush. A refusal here drops the dot-file choice as well,
  // since neither value has been stored yet.
  if (y == 1 && nopush) {
    conprintf("Shell expansion is disabled\n");
    success = 0;
    return -9;
  }
  wildshell = y;
  matchdot = z;
  return stored();
}

static int doquiet(void) {
  int v;
  int x = setonoff(&v);
  if (x < 0) return x;
  quiet = v;
  // The setting is also recorded for the current command level, so the two variables must be
  // changed together.
  xquiet[cmdlvl] = v;
  return stored();
}

static int doscript(void) {
  int y = cmkey(scrtab, NKW(scrtab), "", "echo", xbzzeval);
  if (y < 0) return y;
  int x = setonoff(&scriptecho);
  return x < 0 ? x : stored();
}

static int dooutput(void) {
  int y = cmkey(outtab, NKW(outtab), "OUTPUT command parameter", "pacing", xbzzeval);
  if (y < 0) return y;
  if (y == 1) {
    int x = setonoff(&outputesc);
    return x < 0 ? x : stored();
  }
  int x = setnumpos(&pacing, "Milliseconds to pause between each OUTPUT character", "100", 16383);
  return x < 0 ? x : stored();
}

// SET EXIT STATUS takes 0 to 255, the range a status has when it reaches
// the shell (a larger one would arrive as another number).
static int doexitset(void) {
  int y = cmkey(exittab, NKW(exittab), "", "", xbzzeval);
  if (y < 0) return y;
  int x;
  switch (y) {
    case EXI_STATUS:
      x = setnumpos(&xitsta, "EXIT status code", "", 255);
      return x < 0 ? x : stored();
    case EXI_WARNING: {
      int w = keycfm(xitwtab, NKW(xitwtab), "", "");
      if (w < 0) return w;
      xitwarn = w;
      return stored();
    }
    default:
      x = setonoff(&exitondisc);
      if (x < 0) return x;
      // cmdlexit is kept equal to exitondisc by this command. Code that sets only one of them
      // would let the two drift apart.
      cmdlexit = exitondisc;
      return stored();
  }
}

static int doprefixing(void) {
  int y = keycfm(prefixtabkw, NKW(prefixtabkw), "control-character prefixing option", "");
  if (y < 0) return y;
  setprefix(y);
  return stored();
}

// SET LOGIN: the texts of a login script. The password is read with
// backslash quoting off, never expanded, and kept out of command recall and
// the logs.
static int dologin(void) {
  int y = cmkey(logintab, NKW(logintab), "value for login script", "userid", xbzzeval);
  if (y < 0) return y;
  char *s;
  int x;
  if (y == LGN_PASSWORD) {
    // The quoting state is saved here and put back before x is examined, so a cancelled or failed
    // parse cannot leave quoting off or cmsecret set for the commands that follow.
    int q = cmgetquote();
    cmsetquote(0);
    cmsecret = 1;
    x = cmtxt("text", "", &s, nullptr);
    cmsecret = 0;
    cmsetquote(q);
  } else {
    x = cmtxt("text", "", &s, xbzzeval);
  }
  if (x < 0) return x;
  // The refusal comes after the whole text has been read, so nothing of the line is left to be
  // parsed as another command.
  if (inserver) return setrefused(nullptr);
  std::string t(s);
  if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
  // The limit counts the text without its outer braces, so 63 characters in braces pass although
  // 65 were typed.
  if (t.size() > 63) {
    conprintf("Sorry, too long\n");
    success = 0;
    return -9;
  }
  switch (y) {
    case LGN_USERID:
      strcopyn(uidbuf, t.c_str(), (int)sizeof uidbuf);
      uidonce = 0;
      break;
    case LGN_PASSWORD:
      strcopyn(loginpass, t.c_str(), (int)sizeof loginpass);
      // Set even for an empty text, which keeps an empty password distinct from none having been
      // given.
      loginpassset = 1;
      loginpassmode = 0;
      break;
    default:
      strcopyn(loginprompt, t.c_str(), (int)sizeof loginprompt);
      break;
  }
  return stored();
}

static int dostartup(void) {
  int y = keycfm(sfiletab, NKW(sfiletab), "", "discard");
  if (y < 0) return y;
  // The sense is inverted: the keyword "discard" has value 0 and gives 1 here, "keep" gives 0.
  DeleteStartupFile = (y == 0);
  return stored();
}

// SET TEMP-DIRECTORY: 1 when a name is kept, 0 when it was cleared;
// success is left as it was.
static int dotempdir(void) {
  char *s = nullptr;
  int x = cmdirnam("Name of temporary directory", "", &s, xbzzeval);
  // -3 means that no name was typed. It is not an error here but the request to clear the setting,
  // so parsing goes on to the confirmation with an empty name.
  if (x == -3) s = nullptr;
  else if (x < 0) return x;
  std::string name(s ? s : "");
  int z = cmcfm();
  if (z < 0) return z;
  makestr(&tempdir, name.empty() ? nullptr : name.c_str());
  return tempdir ? 1 : 0;
}

static int doooa(int *var) {
  int y = keycfm(ooatab, NKW(ooatab), "", "automatic");
  if (y < 0) return y;
  *var = y;
  return stored();
}

static int doreliable(void) {
  int y = keycfm(ooatab, NKW(ooatab), "", "automatic");
  if (y < 0) return y;
  reliable = y;
  // "on" and "off" are explicit choices and set reliablefixed to 1; "automatic" sets it to 0.
  reliablefixed = (y != 2);
  return stored();
}

static int dotranslog(void) {
  int y = cmkey(tlogtab, NKW(tlogtab), "", "verbose", xbzzeval);
  if (y < 0) return y;
  // -1 stands for no separator given, in which case tlogsep keeps its value.
  int sep = -1;
  // Only BRIEF takes a separator. cmtxt reads through to the end of the command, so that branch
  // needs no cmcfm, while the other formats must confirm for themselves.
  if (y == 0) {
    char *s;
    int x = cmtxt("field separator", "", &s, xbzzeval);
    if (x < 0) return x;
    std::string t(s);
    if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
    if (!t.empty()) {
      if (t.size() > 1) {
        conprintf("?A single character, please.\n");
        return -9;
      }
      // The cast keeps bytes above 127 positive. Where char is signed, byte 167 would otherwise
      // become -89, and the sep >= 0 test below would silently ignore it.
      unsigned char c = (unsigned char)t[0];
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        conprintf("?A non-alphanumeric character, please.\n");
        return -9;
      }
      sep = c;
    }
  } else {
    int z = cmcfm();
    if (z < 0) return z;
  }
  // Both permission tests stand after the parsing and before the first store, so a refused command
  // changes neither the separator nor the format.
  if (inserver && isguest) return setrefused("?Sorry, command disabled.\n");
  if (apcrestricted()) return setrefused(nullptr);
  if (sep >= 0) tlogsep = (char)sep;
  tlogfmt = y;
  return stored();
}

static int dofunction(void) {
  int y = cmkey(fntab, NKW(fntab), "", "diagnostics", xbzzeval);
  if (y < 0) return y;
  int x = setonoff(y == 0 ? &fnshowdiag : &fnfailerr);
  return x < 0 ? x : stored();
}

static int dosleep(void) {
  int y = cmkey(sleeptab, NKW(sleeptab), "", "cancellation", xbzzeval);
  if (y < 0) return y;
  int x = setonoff(&sleepcancel);
  return x < 0 ? x : stored();
}

int setcdmsgfile(void) {
  char *s;
  int x = cmtxt("Name of file", "", &s, xbzzeval);
  if (x < 0) return x;
  // An empty name clears the whole of cdmsgflg, not just the bit that ON and OFF handle, and
  // leaves the stored list of names alone.
  if (!*s) {
    cdmsgflg = 0;
    return stored();
  }
  makestr(&cdmessages, s);
  // The old entries are released before makelist fills the array; otherwise a shorter new list
  // could leave names of the previous one behind it. The 8 must match in both lines.
  for (int i = 0; i < 8; i++) makestr(&cdmsgfiles[i], nullptr);
  makelist(cdmessages, cdmsgfiles, 8);
  return stored();
}

static int docdset(void) {
  int y = cmkey(cdtab, NKW(cdtab), "", "", xbzzeval);
  if (y < 0) return y;
  if (y == CDS_PATH) {
    char *s;
    int x = cmtxt("CD PATH string", "", &s, xbzzeval);
    if (x < 0) return x;
    makestr(&cdpath, s);
    return stored();
  }
  int z = cmkey(cdmsgtab, NKW(cdmsgtab), "", "", xbzzeval);
  if (z < 0) return z;
  if (z == 2) return setcdmsgfile();
  int c = cmcfm();
  if (c < 0) return c;
  // ON and OFF change only the bit of value 2 and keep the rest: a flag of 1 becomes 3 with ON and
  // 1 again with OFF.
  if (z == 1) cdmsgflg |= 2;
  else cdmsgflg &= ~2;
  return stored();
}

static int dostopbits(void) {
  int y = keycfm(stoptab, NKW(stoptab), "Stop bits for serial device", "");
  if (y < 0) return y;
  stopbits = y;
  return stored();
}

static int dooptions(void) {
  int y = cmkey(optstab, NKW(optstab), "for command", "", xbzzeval);
  if (y < 0) return y;
  switch (y) {
    case XXDELETE: return setdelopts();
    case XXDIR: return setdiropts();
    case XXPURGE: return setpurgeopts();
    default: return settypeopts();
  }
}

static int dosyslog(void) {
  int y = keycfm(syslogtab, NKW(syslogtab), "", "");
  if (y < 0) return y;
  // In server mode this depends on ixsdlock rather than on the guest state that dotranslog tests.
  if (inserver && ixsdlock) return setrefused("?Sorry, command disabled.\n");
  if (apcrestricted()) return setrefused(nullptr);
  xbxsyslog = y;
  return stored();
}

// An on/off parameter stored in *var.
static int doonoff(int *var) {
  int x = setonoff(var);
  return x < 0 ? x : stored();
}

// The words of a command line: start and length of each.
static std::vector<std::pair<size_t, size_t>> words(const std::string &s) {
  std::vector<std::pair<size_t, size_t>> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
    size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') i++;
    // An empty word means the end of the text or a line end, and the scan stops there. Without the
    // break a carriage return would hold i in place and the loop would never finish. "set
    // login\r\n" gives (0,3) and (4,5).
    if (i > b) w.push_back({b, i - b});
    else break;
  }
  return w;
}

// The word is looked up in the parser's own keyword table instead of being compared as text, so
// that the secret is recognised by the same keywords as the command itself.
static int wordis(const std::string &s, const std::pair<size_t, size_t> &w, const kwentry *t, int n, int v) {
  std::string word = s.substr(w.first, w.second);
  return kwlookup(t, word.c_str(), n, nullptr) == v;
}

// The command as it may be echoed: from the secret of SET LOGIN PASSWORD
// (its fourth word) or SET SERVER LOGIN (its fifth) to the line end,
// asterisks.
const char *setsecretecho(const char *cmd) {
  // The result points into this static string, so it is valid only until the next call; a caller
  // that needs it longer must copy it. A null command gives an empty string.
  static std::string out;
  out = cmd ? cmd : "";
  auto w = words(out);
  size_t from = std::string::npos;
  // Four words are the least that can hold a secret, and w[3] is read below on the strength of
  // this test. The server form needs a fifth word and checks for it separately.
  if (w.size() >= 4 && wordis(out, w[0], cmdtab, ncmd, XXSET)) {
    if (wordis(out, w[1], settab, nsettab, XYLOGIN) &&
        wordis(out, w[2], logintab, NKW(logintab), LGN_PASSWORD))
      from = w[3].first;
    else if (w.size() >= 5 && wordis(out, w[1], settab, nsettab, XYSERVER) &&
             wordis(out, w[2], srvkwtab, NSRVKW, XYSRV_LOGIN))
      from = w[4].first;
  }
  if (from != std::string::npos) {
    // The line end is kept after the mask. In "set login password abc\r\n" the secret starts at
    // 19, so the first 19 characters are followed by "****" and "\r\n". The four asterisks do not
    // depend on the secret's length, and blanks inside it are covered too.
    size_t end = out.find_last_not_of("\r\n");
    std::string tail = end == std::string::npos || end < from ? "" : out.substr(end + 1);
    out = out.substr(0, from) + "****" + tail;
  }
  return out.c_str();
}

static int dodelay(void) {
  int r = setnumpos(&senddelay, "Number of seconds before starting to send", "5", 999);
  return r < 0 ? r : stored();
}

static int doduplex(void) {
  int y = keycfm(dpxtab, NKW(dpxtab), "", "full");
  if (y < 0) return y;
  duplex = y;
  return stored();
}

static int doescape(void) {
  int r = setcc("28", &escape);
  return r < 0 ? r : stored();
}

static int doterminal(void) {
  int r = settermparm();
  // A negative r is a parser code and leaves success alone; 0 marks a failure and a positive value
  // a success. dodefault and dobell treat their results in the same way.
  if (r >= 0) success = r > 0;
  return r;
}

static int dounknowncs(void) {
  int y = keycfm(unktab, NKW(unktab), "", "discard");
  if (y < 0) return y;
  unknowncs = y;
  return stored();
}

// SET DEFAULT: CD by another name.
static int dodefault(void) {
  int r = docd(XXCD);
  if (r >= 0) success = r > 0;
  return r;
}

static int docase(void) {
  int v;
  int r = setonoff(&v);
  if (r < 0) return r;
  // Stored for the current command level only, which is why the value passes through a local
  // instead of doonoff.
  inpcas[cmdlvl] = v;
  return stored();
}

static int dobell(void) {
  int r = setbellparm();
  if (r >= 0) success = r > 0;
  return r;
}

static int doasktimer(void) {
  // The upper bound is one day in seconds, and 0 is the default.
  int r = setnumpos(&asktimer, "Time limit for ASK command, seconds", "0", 86400);
  return r < 0 ? r : stored();
}

static int doevalset(void) {
  int y = keycfm(evaltab, NKW(evaltab), "", "");
  if (y < 0) return y;
  evalold = y;
  return stored();
}

// x is a value from settab. remote is handed only to the handlers that can pass a setting on to
// the other side; the rest ignore it and act locally. The handler's result is returned as it is,
// and each handler is responsible for success.
int setcmd(int x, int remote) {
  switch (x) {
    case XYBLOCKCHECK: return doblockcheck(remote);
    case XYDEBUG: return dodebugset();
    case XYDELAY: return dodelay();
    case XYDUPLEX: return doduplex();
    case XYESCAPE: return doescape();
    case XYFILE: return setfileparm(remote);
    case XYFLOW: return setflowctl();
    case XYHANDSHAKE: return sethandshake();
    case XYINCOMPLETE: return doincomplete(remote);
    case XYINPUT: return setinputparm();
    case XYLINE:
    case XYHOST: return setlincmd(x);  // LINE (PORT) and HOST, with their preparation
    case XYPARITY: return setparity();
    case XYPROMPT: return doprompt();
    case XYCTLCHAR: return setctlchars();
    case XYREPEAT: return dorepeat();
    case XYRETRY: return doretry(remote);
    case XYSPEED: return setspeed();
    case XYMODEM: return setmodem();
    case XYSEND:
    case XYRECEIVE: return setsendrecv(x, remote);
    case XYTERMINAL: return doterminal();
    case XYATTRIBUTES: return setattrib(remote);
    case XYSERVER: return setserver(remote);
    case XYWINDOW: return setwindow(remote);
    case XYTRANSFER: return setxfer(remote);
    case XYLANGUAGE: return dolanguage();
    case XYCOUNT: return docount();
    case XYTAKE: return dotake();
    case XYUNKNOWNCS: return dounknowncs();
    case XYKEY: return setkeydef();
    case XYMACRO: return domacro();
    case XYNETWORK: return donetwork();
    case XYCARRIER: return setcarrier();
    case XYTRANSMIT: return settransmit();
    case XYDIAL: return setdialprm(-1);
    case XYSESSIONLOG: return dosessionlog();
    case XYBUFFERS: return setbuffers();
    case XYBACKGROUND: return dobackground();
    case XYDEFAULT: return dodefault();
    case XYCOMMAND: return setcommand();
    case XYCASE: return docase();
    case XYWILDCARD: return dowildcard();
    case XYSUSPEND: return doonoff(&suspend);
    case XYQUIET: return doquiet();
    // Shares its variable with SET DUPLEX: echo on stores 1, the value of "half", and off stores
    // 0, the value of "full". The later of the two commands wins.
    case XYLOCALECHO: return doonoff(&duplex);
    case XYSCRIPT: return doscript();
    case XYTELNET: return settelnet();
    case XYOUTPUT: return dooutput();
    case XYEXIT: return doexitset();
    case XYPRINTER: return setprinter();
    case XYBELL: return dobell();
    case XYALARM: return doalarm();
    case XYPROTOCOL: return setprotocol();
    case XYPREFIXING: return doprefixing();
    case XYLOGIN: return dologin();
    case XYSTARTUP: return dostartup();
    case XYTEMPDIR: return dotempdir();
    case XYTCP: return settcp();
    case XYDESTINATION: return setdest();
    case XYEDITOR:
    case XYBROWSER:
    case XYFTPCLIENT: return setextprog(x);
    case XYFLAG: return doonoff(&userflag);
    case XYRELIABLE: return doreliable();
    case XYSTREAMING: return doooa(&streamopt);
    case XYTRANSLOG: return dotranslog();
    case XYCLEARCHANNEL: return doooa(&clearrq);
    case XYFUNCTION: return dofunction();
    case XYSLEEP: return dosleep();
    case XYTELOPT: return settelopt();
    case XYCD: return docdset();
    case XYSTOPBITS: return dostopbits();
    case XYSERIAL: return setserial();
    case XYDISCONNECT: return doonoff(&closeondisc);
    case XYOPTIONS: return dooptions();
    case XYQ8FLAG: return doonoff(&q8flag);
    case XYASKTIMER: return doasktimer();
    case XYFACKBUG: return doonoff(&fackbug);
    case XYHINTS: return doonoff(&hints);
    case XYEVALUATE: return doevalset();
    case XYFACKPATH: return doonoff(&fackpath);
    case XYSYSLOG: return dosyslog();
    case XYQNXPORTLOCK: return doonoff(&qnxportlock);
  }
  // A value with no case gives -2, so a keyword added to the table without a case here fails
  // instead of being ignored.
  return -2;
}
