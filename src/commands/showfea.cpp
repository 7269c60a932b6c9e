// SHOW FEATURES: what this build contains, facts about the host and the
// build, the build options in columns, the sizes of the basic types and
// the floating-point characteristics. prtopt, the column printer, also
// prints the option settings of SHOW OPTIONS.
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <climits>
#include <cstdio>
#include <cstring>

// Builds and prints the SHOW FEATURES display. initoptlist fills optlist once, formatting the
// words that carry a number, and sorts it; shofea then writes plain lines through its local say
// and hands the option words, sizes and floating-point figures to prtopt, which packs them into
// columns. Both ways of printing share one line count, so paging runs on across the whole display,
// and a 0 from either ends it at once. prtopt keeps its column in hpos between calls, so a run of
// words has to be closed with an empty word before plain lines follow.
enum { OPTLISTSIZ = 1024 };
char *optlist[OPTLISTSIZ];  // the option words, sorted once built
int noptlist = 0;           // how many; 0 until built

// The option words of this build, in the order they are added ("%d" and
// "%ld" words take the value beside them).
struct optword {
  const char *fmt;
  // Ignored when fmt has no percent sign. -1 and -2 are not printed as such: initoptlist replaces
  // them with xbmaxfiles and z_maxchan, which are read when the list is built.
  long value;
};

static int hpos = 0;  // characters on the current line, each word with its blank

// One word in columns, or (an empty word) the end of the line and one empty
// line. 0 when the user declined to go on, else 1.
int prtopt(int *lines, const char *word) {
  if (!word) word = "";
  if (!*word) {
    // An unfinished line is ended and counted first. If the last line is already closed, only the
    // empty line comes out, so two empty words in a row do not leave a stray line end.
    if (hpos > 0) {
      conprintf("\n");
      if (!showline(lines)) return 0;
    }
    conprintf("\n");
    hpos = 0;
    return showline(lines);
  }
  int len = (int)strlen(word);
  // Counts the word and its leading blank before testing the fit. With tt_cols 80 and hpos 70, a
  // word of 8 characters gives 79 and stays; one of 9 gives 80, goes to a new line and sets hpos
  // to 10.
  hpos += len + 1;
  // The last screen column is kept free. A width of 40 or less, which includes an unset 0, is not
  // used, and the limit is then 79.
  int full = tt_cols > 40 ? hpos > tt_cols - 1 : hpos > 79;
  if (full) {
    conprintf("\n");
    hpos = len + 1;
    if (!showline(lines)) return 0;
  }
  conprintf(" %s", word);
  return 1;
}

// Fills optlist once and sorts it without regard to case.
void initoptlist(void) {
  // A filled list is kept, so the two run-time limits show the values they had at the first call,
  // and a second call cannot append the words again.
  if (noptlist > 0) return;
  for (int i = 0; i < OPTLISTSIZ; i++) optlist[i] = nullptr;
  static const optword words[] = {
    {"IFDEBUG", 0}, {"TLOG", 0}, {"BIGBUFOK", 0},
    {"INPBUFSIZ=%ld", INPBUFSIZ}, {"INBUFSIZE=%ld", ZINBUFSIZE}, {"OBUFSIZE=%ld", ZOBUFSIZE},
    {"XFRCAN", 0}, {"PIPESEND", 0}, {"XB_SPEED", 0}, {"XB_FAST", 0}, {"XB_APC", 0},
    {"XB_AUTODL", 0}, {"XB_MKDIR", 0}, {"WHATAMI", 0}, {"DYNAMIC", 0},
    {"CMDDEP=%ld", 64}, {"XBMAXPATH=%ld", 1023}, {"XBMAXOPEN=%ld", 256},
    {"Z_MAXCHAN=%ld", 238}, {"OPEN_MAX=%ld", 256}, {"_POSIX_OPEN_MAX=%ld", 16},
    {"xbmaxfiles=%ld", -1}, {"z_maxchan=%ld", -2}, {"FOPEN_MAX=%ld", 256},
    {"MAXGETPATH=%ld", MAXGETPATH}, {"CMDBL=%ld", CMDBL}, {"VNAML=%ld", 4096},
    {"ARRAYREFLEN=%ld", 1024}, {"UIDBUFLEN=%ld", 256}, {"FORDEPTH=%ld", 32},
    {"MAXTAKE=%ld", MAXTAKE}, {"MACLEVEL=%ld", MACLEVEL}, {"MAC_MAX=%ld", MAC_MAX},
    {"MAXWLD=%ld", 102400}, {"MSENDMAX=%ld", 1024}, {"MAXDDIR=%ld", 32},
    {"MAXDNUMS=%ld", 4095},
    {"UNIX", 0}, {"DIRENT", 0}, {"RENAME", 0}, {"XB_TMPDIR", 0}, {"NOCOTFMC", 0},
    {"PARSENSE", 0}, {"TIMEH", 0}, {"SYSTIMEH", 0}, {"XB_TTYFD", 0}, {"NETCONN", 0},
    {"TCPSOCKET", 0}, {"XB_DNS_SRV", 0}, {"SOL_SOCKET", 0}, {"HADDRLIST", 0},
    {"RLOGCODE", 0}, {"NETCMD", 0}, {"NETPTY", 0}, {"XB_ENVIRONMENT", 0}, {"TNCODE", 0},
    {"TTLEBUF", 0}, {"IXS_OPTION", 0}, {"IXSDB", 0}, {"IXSDCONF", 0}, {"XB_LOGIN", 0},
    {"CONGSPD", 0}, {"SELECT", 0}, {"NOFILEH", 0}, {"NOSETBUF", 0}, {"PATTERNS", 0},
    {"XBEXEC", 0}, {"NOXVERBS", 0}, {"__linux__", 0}, {"POSIX", 0}, {"BSD44ORPOSIX", 0},
    {"_POSIX_SOURCE", 0}, {"i386", 0}, {"__STDC__", 0}, {"__GNUC__", 0}, {"XB_ANSIC", 0},
    {"XB_ANSILIBS", 0}, {"__GLIBC__", 0}, {"_SC_JOB_CONTROL", 0}, {"_POSIX_JOB_CONTROL", 0},
    {"SIG_V", 0}, {"XB_POSIX_SIG", 0}, {"USE_MEMCPY", 0}, {"USE_LSTAT", 0},
    {"XB_CURSES", 0}, {"XB_NEWTERM", 0}, {"XB_PCT_BAR", 0}, {"XB_RTSCTS", 0},
    {"POSIX_CRTSCTS", 0}, {"HWPARITY", 0}, {"XB_TTGWSIZ", 0}, {"XB_NAWS", 0},
    {"DCMDBUF", 0}, {"XB_RECALL", 0}, {"BROWSER", 0}, {"XB_TIMERS", 0}, {"TTSPDLIST", 0},
    {"XB_PERMS", 0}, {"XBTUNING", 0}, {"XBREALPATH", 0}, {"STREAMING", 0},
    {"UNPREFIXZERO", 0}, {"XBREGEX", 0}, {"ZXREWIND", 0}, {"XBSYSLOG", 0}, {"FNFLOAT", 0},
    {"GFTIMER", 0}, {"XBFLOAT=double", 0},
  };
  // Adding or removing a word means changing this number too. The loop below does not test against
  // OPTLISTSIZ, so the table must stay within its 1024 slots.
  static_assert(sizeof words / sizeof words[0] == 108, "108 option words");
  for (const optword &w : words) {
    const char *text = w.fmt;
    // Only a word with a percent sign goes through snprintf. Such a word must hold exactly one
    // %ld, since one long is passed.
    if (strchr(w.fmt, '%')) {
      long v = w.value == -1 ? xbmaxfiles : w.value == -2 ? (long)z_maxchan : w.value;
      // Uses the shared buffer line as scratch space, so whatever it held before the first call is
      // lost. The next formatted word overwrites it, which is why each text goes to makestr before
      // the loop moves on.
      snprintf(line, LINBUFSIZ, w.fmt, v);
      text = line;
    }
    makestr(&optlist[noptlist++], text);
  }
  sortstrings(optlist, nullptr, noptlist, 0, 0, 0);
}

// Each entry brings its own leading blank and line end, because say adds neither; an entry must
// stay a single line to be counted correctly.
static const char *const included[] = {
  " Network support (type SHOW NET for further info)\n",
  " Telnet Xamber Option\n",
  " Hardware flow control\n",
  " External XYZMODEM protocol support\n",
  " Latin-1 (West European) character-set translation\n",
  " Latin-2 (East European) character-set translation\n",
  " Cyrillic (Russian, Ukrainian, etc) character-set translation\n",
  " Greek character-set translation\n",
  " Hebrew character-set translation\n",
  " Japanese character-set translation\n",
  " Unicode character-set translation\n",
  " Pseudoterminal control\n",
  " REDIRECT command\n",
  " RESEND command\n",
  " Fullscreen file transfer display\n",
  " Control-character unprefixing\n",
  " Streaming\n",
  " Autodownload\n",
};
static const char *const excluded[] = {
  " No Kerberos(TM) authentication\n",
  " No SRP(TM) (Secure Remote Password) protocol\n",
  " No Secure Sockets Layer (SSL) protocol\n",
  " No Transport Layer Security (TLS) protocol\n",
  " No encryption\n",
  " No X Windows forwarding\n",
};

static const char *known(const char *s) { return s && *s ? s : "(unknown)"; }

// SHOW FEATURES; 0 (SHOW sets success itself).
int shofea(void) {
  // Must come before the loop over optlist, which would otherwise find noptlist 0 and print no
  // options.
  initoptlist();
  int lines = 1;
  // Each text of one line; 0 when the user stopped.
  auto say = [&lines](const char *text) {
    // The text is passed as an argument and not as the format, so a percent sign in a version or
    // host string is printed as it is.
    conprintf("%s", text);
    return showline(&lines);
  };
  char buf[256];
  snprintf(buf, sizeof buf, "%s\n", version ? version : "");
  if (!say(buf) || !say("\n") || !say("Major optional features included:\n")) return 0;
  for (const char *t : included)
    if (!say(t)) return 0;
  if (!say("\n") || !say("Major optional features not included:\n")) return 0;
  for (const char *t : excluded)
    if (!say(t)) return 0;
  if (!say("\n") || !say("Host info:\n")) return 0;
  // Pairs of a format and its value. known turns a null or empty value into "(unknown)", which is
  // what the Model line shows, its value being a fixed empty string.
  const char *facts[][2] = {
    {" Machine:    %s\n", uname_machine}, {" Model:      %s\n", ""},
    {" OS:         %s\n", uname_sysname}, {" OS Release: %s\n", uname_release},
    {" OS Version: %s\n", uname_version},
  };
  for (auto &f : facts) {
    snprintf(buf, sizeof buf, f[0], known(f[1]));
    if (!say(buf)) return 0;
  }
  if (!say("\n") || !say("Target: linux\n")) return 0;
  snprintf(buf, sizeof buf, "GCC version: %s\n", __VERSION__);
  if (!say(buf)) return 0;
  // The compiler puts in the date and time at which this source file was translated, so they stay
  // the same if only other files are rebuilt.
  snprintf(buf, sizeof buf, "Compiled %s %s, options:\n", __DATE__, __TIME__);
  if (!say(buf)) return 0;
  for (int i = 0; i < noptlist; i++)
    if (!prtopt(&lines, optlist[i])) return 0;
  // Closes the option columns and resets hpos, so that the byte order starts on a fresh line.
  if (!prtopt(&lines, "")) return 0;
  snprintf(buf, sizeof buf, "byte order: %s endian", byteorder ? "little" : "big");
  if (!prtopt(&lines, buf) || !prtopt(&lines, "")) return 0;
  const long sizes[] = {(long)sizeof(int), (long)sizeof(long), (long)sizeof(short),
                        (long)sizeof(char), (long)sizeof(char *)};
  // Matched with sizes by index, so both arrays must keep the same order and length. The first
  // format also carries the heading: a 4-byte int gives "sizeofs: int=4".
  const char *const names[] = {"sizeofs: int=%ld", "long=%ld", "short=%ld", "char=%ld",
                               "char*=%ld"};
  for (int i = 0; i < 5; i++) {
    snprintf(buf, sizeof buf, names[i], sizes[i]);
    if (!prtopt(&lines, buf)) return 0;
  }
  snprintf(buf, sizeof buf, "LONG_MAX=%ld", LONG_MAX);
  if (!prtopt(&lines, buf)) return 0;
  snprintf(buf, sizeof buf, "float=%ld", (long)sizeof(float));
  if (!prtopt(&lines, buf)) return 0;
  snprintf(buf, sizeof buf, "double=%ld", (long)sizeof(double));
  if (!prtopt(&lines, buf) || !prtopt(&lines, "")) return 0;
  if (!prtopt(&lines, "floating-point:")) return 0;
  snprintf(buf, sizeof buf, "precision=%d", precision);
  if (!prtopt(&lines, buf)) return 0;
  snprintf(buf, sizeof buf, "rounding=%d", floatrounds);
  if (!prtopt(&lines, buf)) return 0;
  // The result can be dropped because nothing is printed after this.
  prtopt(&lines, "");
  return 0;
}
