// The SHOW displays of the command language's and the session's settings:
// scripts, the command reader, server mode, TRANSMIT, the terminal, the
// file-name patterns, INPUT and OUTPUT, attributes, the programs EDIT,
// BROWSE and FTP start, triggers, logs, streaming, the Internet service's
// options, directories and the versions of the program's parts.
#include "commands/commands.h"
#include "cmdparse/cmdparse.h"
#include "charset/charset.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/tlog.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/files.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <cstdlib>
#include <cstring>
#include <string>

// Settings of the Internet service and the command line, each defined by
// its owner.

static const char *none(const char *s) { return s && *s ? s : "(none)"; }
// Unlike none, this leaves an empty string empty, so shoxopts shows the difference between an
// option that is unset and one set to nothing.
static const char *null(const char *s) { return s ? s : "(null)"; }

// ---- SHOW SCRIPTS, COMMAND, INPUT, OUTPUT ----

// Each prints through showprintf with the display's line count; 0 when the
// user stopped the display.
#define OUT(...) \
  do { \
    if (!showprintf(lines, __VA_ARGS__)) return 0; \
  } while (0)

// Takes the caller's line count, so the same lines can stand alone in SHOW OUTPUT or continue a
// longer display from scriptlines or shologs. OUT returns from the function itself, hence the int
// result.
static int outputlines(int *lines) {
  OUT(" Output pacing:          %d (milliseconds)\n", pacing);
  OUT(" Output special-escapes: %s\n", showoff(outputesc));
  return 1;
}

static int inputlines(int *lines) {
  OUT(" Input autodownload:     %s\n", showoff(inautodl));
  OUT(" Input cancellation:     %s\n", showoff(incancel));
  // Kept per command level: the value shown is that of the level at which SHOW is executed. The
  // timeout action below is looked up the same way.
  OUT(" Input case:             %s\n", inpcas[cmdlvl] ? "observe" : "ignore");
  OUT(" Input buffer-length:    %d\n", inbufsize);
  OUT(" Input echo:             %s\n", showoff(inputecho));
  OUT(" Input silence:          %d (seconds)\n", insilence);
  OUT(" Input timeout:          %s\n", intime[cmdlvl] ? "quit" : "proceed");
  static const char *const words[] = {"success", "timeout", "interrupted", "internal error",
                                      "i/o error"};
  // A negative status must be caught before words is indexed. 0 to 4 select a word, so 1 prints "1
  // (timeout)", while 5 or more prints the number with "unknown".
  if (instatus < 0)
    OUT(" Last INPUT:             -1 (INPUT command not yet given)\n");
  else
    OUT(" Last INPUT:             %d (%s)\n", instatus, instatus <= 4 ? words[instatus] : "unknown");
  return 1;
}

static int scriptlines(int *lines) {
  OUT("\n");
  OUT(" Command quoting:        %s\n", showoff(cmdquote));
  OUT(" Take  echo:             %s\n", showoff(take_echo));
  // The error settings for TAKE files and macros are read for the current level, while the two
  // echo settings are single values.
  OUT(" Take  error:            %s\n", showoff(takerr[cmdlvl]));
  OUT(" Macro echo:             %s\n", showoff(mac_echo));
  OUT(" Macro error:            %s\n", showoff(merror[cmdlvl]));
  OUT(" Quiet:                  %s\n", showoff(quiet));
  OUT(" Function diagnostics:   %s\n", showoff(fnshowdiag));
  OUT(" Function error:         %s\n", showoff(fnfailerr));
  // Both helpers go on with the same count, and a 0 from either is passed up so that the lines
  // after them are not printed once the user has stopped.
  if (!inputlines(lines) || !outputlines(lines)) return 0;
  OUT(" Script echo:            %s\n", showoff(scriptecho));
  OUT(" Command buffer length:  %d\n", CMDBL);
  OUT(" Atom buffer length:     %d\n", ATMBUFL);
  OUT("\n");
  return 1;
}
#undef OUT

void shooutput(void) {
  int lines = 0;
  // The result is ignored since no output follows; the count starts at 0 because this is a display
  // of its own.
  outputlines(&lines);
}

void shoinput(void) {
  int lines = 0;
  inputlines(&lines);
}

void shoscripts(void) {
  int lines = 0;
  scriptlines(&lines);
}

void shocommand(void) {
  conprintf(" Command autodownload: %s\n", showoff(cmdadl));
  // Only the full mask 0xff counts as 8 bits; any other value is reported as 7.
  conprintf(" Command bytesize: %d bits\n", cmdmsk == 0xff ? 8 : 7);
  conprintf(" Command recall-buffer-size: %d\n", recallsize);
  conprintf(" Command retry: %s\n", showoff(cmdretry));
  conprintf(" Command interruption: %s\n", showoff(cmdint));
  conprintf(" Command quoting: %s\n", showoff(cmdquote));
  conprintf(" Command more-prompting: %s\n", showoff(moreprompt));
  conprintf(" Command height: %d\n", cmd_rows);
  conprintf(" Command width:  %d\n", cmd_cols);
  conprintf(" Hints:          %s\n", showoff(hints));
  conprintf(" Quiet:          %s\n", showoff(quiet));
  conprintf(" Maximum command length: %d\n", CMDBL);
  conprintf(" Maximum number of macros: %d\n", MAC_MAX);
  conprintf(" Macros defined: %d\n", macrocount);
  conprintf(" Maximum macro depth: %d\n", MACLEVEL);
  conprintf(" Maximum TAKE depth: %d\n", MAXTAKE);
  conprintf(" Suspend: %s\n", showoff(suspend));
}

// ---- SHOW SERVER ----

void shoserver(void) {
  struct fn {
    const char *name;
    // Points at the live switch instead of holding a copy, so the table shows the setting as it is
    // when the line is printed.
    int *sw;
    int service;  // always disabled as the Internet service
  };
  const fn fns[] = {
    {"GET", &en_get, 0},           {"SEND", &en_send, 0},
    {"MAIL", &en_mail, 1},         {"PRINT", &en_print, 1},
    {"REMOTE ASSIGN", &en_assign, 0}, {"REMOTE CD/CWD", &en_cd, 0},
    {"REMOTE COPY", &en_copy, 0},  {"REMOTE DELETE", &en_delete, 0},
    {"REMOTE DIRECTORY", &en_dir, 0}, {"REMOTE HOST", &en_host, 1},
    {"REMOTE QUERY", &en_query, 0}, {"REMOTE MKDIR", &en_mkdir, 0},
    {"REMOTE RMDIR", &en_rmdir, 0}, {"REMOTE RENAME", &en_rename, 0},
    {"REMOTE SET", &en_set, 0},    {"REMOTE SPACE", &en_space, 0},
    {"REMOTE TYPE", &en_type, 0},  {"REMOTE WHO", &en_who, 1},
    {"BYE", &en_bye, 0},           {"FINISH", &en_fin, 0},
    {"EXIT", &en_exit, 0},         {"ENABLE", &en_enable, 0},
  };
  int lines = 0;
// This OUT returns no value and takes the address of the local count, because shoserver is void
// and owns the count. It is undefined again at the end of the function.
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return; \
  } while (0)
  OUT("Function:          Status:\n");
  // As the Internet service, the functions marked in the table are shown with 0 whatever their
  // switch holds. MAIL then ignores en_mail, while GET still shows en_get.
  for (const fn &f : fns) OUT(" %-19s%s\n", f.name, enbltext(inserver && f.service ? 0 : *f.sw));
  OUT("Server timeout:      %d\n", srvtimeout);
  OUT("Server idle-timeout: %d\n", srvidle);
  OUT("Server keepalive     %s\n", showoff(srvkeepalive));
  OUT("Server cd-message    %s\n", showoff(cdmsgflg & 1));
  // cdmsgflg is a set of bits: 1 is the server's message and 2 is the one shocd lists as the plain
  // cd message. The second line appears only if the server bit is on and there is text to show.
  if ((cdmsgflg & 1) && cdmessages && *cdmessages) OUT("Server cd-message    %s\n", cdmessages);
  OUT("Server display:      %s\n", showoff(srvdisplay));
  // The password is never shown, nor its length.
  if (x_login) OUT("Server login:        \"%s\", \"%s\", \"%s\"\n", srvuser ? srvuser : "", "****",
                   srvacct ? srvacct : "");
  else OUT("Server login:        (none)\n");
  if (ngetpath <= 0) {
    OUT("Server get-path:     (none)\n");
  } else {
    OUT("Server get-path: \n");
    // Numbered from 1 for the reader, so slot 0 appears as "1."; a null slot keeps its number and
    // prints an empty path.
    for (int i = 0; i < ngetpath; i++) OUT(" %d. %s\n", i + 1, getpath[i] ? getpath[i] : "");
  }
#undef OUT
}

// ---- SHOW TRANSMIT ----

static const char *fcsword(int cs) {
  // The range test has to come first, as the number indexes filesets directly; a value outside 0
  // to MAXFCSETS - 1 gives "unknown".
  return cs >= 0 && cs < MAXFCSETS ? filesets[cs].keyword : "unknown";
}

void shoxmit(void) {
  conprintf("\n");
  conprintf(" File type:                       %s\n", binary ? "binary" : "text");
  conprintf(" File character-set:              %s\n", fcsword(fcharset));
  conprintf(" Terminal character-set (remote): %s\n", fcsword(termrcs));
  conprintf(" Terminal character-set (local):  %s\n", fcsword(termlcs));
  conprintf(" Terminal bytesize:               %d\n", cmask == 0xff ? 8 : 7);
  conprintf(" Terminal echo:                   %s\n", duplex ? "local" : "remote");
  conprintf(" Transmit EOF:                    ");
  if (!xmiteof[0]) {
    conprintf("(none)\n");
  } else {
    // Read as unsigned char: where plain char is signed, a byte of 128 or more would be negative,
    // pass the test for less than 32 and be printed as a control character.
    for (const unsigned char *p = (const unsigned char *)xmiteof; *p; p++) {
      // Control characters are shown in caret form by adding 64: code 26 becomes 90, printed as
      // ^Z.
      if (*p < 32) conprintf("^%c", *p + 64);
      else conprintf("%c", *p);
    }
    conprintf("\n");
  }
  // 0 stands for no fill character, and likewise for no prompt below, so character code 0 cannot
  // be shown as a setting of either.
  if (xmitfill) conprintf(" Transmit Fill:                   %d\n", xmitfill);
  else conprintf(" Transmit Fill:                   (none)\n");
  conprintf(" Transmit Linefeed:               %s\n", showoff(xmitlf));
  if (xmitprompt) conprintf(" Transmit Prompt:                 %d (%s)\n", xmitprompt, ctlname(xmitprompt));
  else conprintf(" Transmit Prompt:                 (none)\n");
  conprintf(" Transmit Echo:                   %s\n", showoff(xmitecho));
  conprintf(" Transmit Locking-Shift:          %s\n", showoff(xmitlocksh));
  conprintf(" Transmit Pause:                  %d (millisecond%s)\n", xmitpause, xmitpause == 1 ? "" : "s");
  conprintf(" Transmit Timeout:                %d (second%s)\n", xmittimo, xmittimo == 1 ? "" : "s");
}

// ---- SHOW EDITOR, BROWSER, FTP ----

// which: 0 editor, 1 browser, 2 the FTP client.
void shoprogram(int which) {
  // The FTP client is handled apart and returns early: it has no environment variable to fall back
  // on and no file or URL line.
  if (which == 2) {
    conprintf("\n ftp-client:  %s\n", none(ftpapp));
    if (ftpopts[0]) conprintf(" ftp options: %s\n", ftpopts);
    conprintf("\n");
    return;
  }
  // The address of the global itself is taken, because the fallback below stores into it. Showing
  // an unset editor or browser can therefore set it for the rest of the session.
  char **prog = which ? &browser : &editor;
  if (!*prog || !**prog) {
    const char *env = getenv(which ? "BROWSER" : "EDITOR");
    if (env && *env) {
      std::string v(env);
      // A value from the environment is cut to 1023 characters. The work is done on a std::string
      // because the text returned by getenv must not be modified.
      if (v.size() > 1023) v.resize(1023);
      makestr(prog, v.c_str());
    }
  }
  conprintf(which ? "\n browser: %s\n" : "\n editor:  %s\n", none(*prog));
  // Tested again, since makestr may just have filled the setting. Without a program, the options
  // and the file or URL are left out.
  if (*prog && **prog) {
    conprintf(" options: %s\n", none(which ? browsopts : editopts));
    conprintf(which ? " url:     %s\n" : " file:    %s\n", none(which ? browsurl : editfile));
  }
  conprintf("\n");
}

// ---- SHOW TRIGGER, LOGS, STREAMING ----

void shotrigger(void) {
  if (!trigger[0]) {
    conprintf(" Triggers: (none)\n");
    return;
  }
  conprintf(" Triggers:\n");
  // The list ends at the first null slot or after 8 entries, so a full list needs no terminator. A
  // null in slot 0 was already taken above to mean that there are no triggers.
  for (int i = 0; i < 8 && trigger[i]; i++) conprintf("  \"%s\"\n", trigger[i]);
  conprintf(" Most recent trigger encountered: ");
  if (triggerval) conprintf("\"%s\"\n", triggerval);
  else conprintf("(none)\n");
}

void shologs(void) {
  conprintf("\n Debug log:       %s\n", deblog ? deblogname : "(none)");
  conprintf(" Packet log:      %s\n", pktlog ? pktlogname : "(none)");
  conprintf(" Session log:     %s\n", seslog ? seslogname : "(none)");
  // A transfer log in format 2 is shown as the transaction log even when tralog is 0. If tralog is
  // set, its own file name takes precedence.
  int ftp = xferlog && tlogfmt == 2;
  if (tralog || ftp) {
    static const char *const fmts[] = {"brief", "verbose", "ftp"};
    const char *name = tralog ? tralogname : xferfile;
    // The format is checked before it indexes fmts; a value outside 0 to 2 is shown as "verbose".
    // The separator is added only for format 0, the brief one.
    conprintf(" Transaction log: %s (%s)", none(name), fmts[tlogfmt >= 0 && tlogfmt <= 2 ? tlogfmt : 1]);
    if (tlogfmt == 0) conprintf(" (separator='%c')", tlogsep);
    conprintf("\n\n");
  } else {
    conprintf(" Transaction log: (none)\n");
  }
  conprintf(" Connection log:  %s\n", dialog ? dialogname : "(none)");
  // The lines above went out through conprintf and were not counted, so the count starts at 8 to
  // let the paging in outputlines allow for them.
  int lines = 8;
  outputlines(&lines);
}

void shostreaming(void) {
  conprintf("\n Reliable:     %s\n", onoffauto(reliable));
  conprintf(" Clearchannel: %s\n", onoffauto(clearrq));
  conprintf(" Streaming:    %s\n\n", onoffauto(streamopt));
  // The tests build on each other. Value 2 depends on reliable: nonzero gives "if requested", 0
  // gives "will not be done". Value 1 gives "if requested" when local is 0; with local set it
  // falls through the first two tests and reaches the last message.
  if ((streamopt == 2 && reliable != 0) || (streamopt == 1 && !local))
    conprintf(" Streaming will be done if requested.\n");
  else if (streamopt == 0 || (streamopt == 2 && reliable == 0))
    conprintf(" Streaming will not be requested and will not be done.\n");
  else if (streamopt == 1)
    conprintf(" Streaming will be requested and will be done if the other Xamber agrees.\n");
  // Two independent flags make up the phrase: with xferstreamed 0 and clearneg 1 it reads "no
  // streaming, clearchannel".
  conprintf(" Last transfer: %sstreaming%s, %ld cps.\n", xferstreamed ? "" : "no ",
            clearneg ? ", clearchannel" : "", xfercps);
  conprintf("\n");
}

// ---- SHOW EXTENDED-OPTIONS, CD ----

void shoxopts(void) {
  conprintf("\n");
  // Shown only when interruption is off, since the option has no value of its own to print.
  if (!cmdint) conprintf(" --nointerrupts\n");
  conprintf(" --bannerfile=%s\n", null(heraldfile));
  conprintf(" --cdfile:%s\n", null(cdmessages));
  conprintf(" --cdmessage:%d\n", cdmsgflg);
  conprintf(" --helpfile:%s\n", null(helpfile));
  // These settings are listed only when running as the Internet service; otherwise the display
  // ends after the help file.
  if (inserver) {
    conprintf(" --syslog:%d\n", xbxsyslog);
    conprintf(" --wtmplog:%d\n", wtmplog);
    conprintf(" --wtmpfile=%s\n", null(wtmpfile));
    conprintf(" --anonymous:%d\n", xbxanon);
    conprintf(" --privid:%d\n", privoption);
    // File permissions are read in octal, so the number is printed with at least four octal
    // digits: decimal 18 appears as 0022.
    conprintf(" --permission:%04o\n", guestmode);
    conprintf(" --initfile:%s\n", null(anoninifile));
    conprintf(" --userfile:%s\n", null(userfile));
    conprintf(" --root:%s\n", null(anonroot));
    conprintf(" --xferlog=%d\n", xferlog);
    conprintf(" --xferfile=%s\n", null(xferfile));
    conprintf(" --timeout=%d\n", logintimeout);
    conprintf(" --database=%d\n", dbenabled);
    conprintf(" --dbfile=%s\n", null(dbfile));
    if (dbdir && *dbdir) conprintf("   (db directory=[%s])\n", dbdir);
    conprintf(" IXSD conf=%s\n", null(svcconffile));
  }
  conprintf("\n");
}

void shocd(void) {
  const char *env = getenv("CDPATH");
  conprintf("\n current directory:  %s\n", none(zgtdir()));
  conprintf(" previous directory: %s\n", none(prevdir));
  // A nonempty cdpath setting wins over the CDPATH variable, and "(none)" appears only if both are
  // unset or empty.
  conprintf(" cd path:            %s\n", cdpath && *cdpath ? cdpath : none(env));
  conprintf(" cd message:         %s\n", showoff(cdmsgflg & 2));
  conprintf(" server cd-message:  %s\n", showoff(cdmsgflg & 1));
  conprintf(" cd message file:    %s\n\n", none(cdmessages));
}

// ---- SHOW VERSIONS ----

// The parts of the program, each shown with the release it belongs to.
static const char *const modules[] = {
  "UNIX Communications support", "UNIX File support", "Xamber library",
  "Xamber Protocol Module", "Xamber functions", "Command package", "User Interface",
  "Character Set Translation", "CONNECT Command for UNIX:select()", "Dial Command",
  "Script Command", "Network support", "Telnet support",
};

void shover(void) {
  conprintf("\nVersions:\n %s\n", version ? version : "");
  conprintf(" Numeric: %ld\n", numversion);
  // platname may begin with blanks. They are skipped for this line and for the comparison below,
  // but the suffix uses the unstripped name, whose blank separates it from "for".
  const char *plat = platname ? platname : "";
  while (*plat == ' ') plat++;
  conprintf(" Built for: %s\n", plat);
  if (uname_sysname[0])
    conprintf(" Running on: %s %s %s %s\n", uname_sysname, uname_version, uname_release, uname_machine);
  conprintf(" Patches: %s\n", "(none)");
  for (size_t i = 0; i < sizeof modules / sizeof modules[0]; i++) {
    std::string banner = std::string(modules[i]) + ", " + xbversion + ", " + xbdatetext;
    // Only the first two modules can get the platform suffix, so their place in the table matters.
    // It is left out if the banner already begins with the platform name. An empty name also gives
    // no suffix, because strncmp over 0 characters reports equality.
    if (i < 2 && strncmp(banner.c_str(), plat, strlen(plat)))
      conprintf(" %s for%s\n", banner.c_str(), platname ? platname : "");
    else
      conprintf(" %s\n", banner.c_str());
  }
  conprintf("\n");
}

// ---- SHOW TERMINAL ----

void shotrm(void) {
  // Asks for the window size first, so that the height and width printed below can reflect the
  // present window.
  ttgwsiz();
  const char *term = getenv("TERM");
  conprintf("\n");
  conprintf("Terminal parameters:\n");
  // A one-digit number and a text padded to 12 fill the same 13 columns as the %-13s of the later
  // rows, and 1 plus 14 matches their %-15s. Change these widths together or the columns no longer
  // line up.
  conprintf(" %19s: %1d%-12s  %13s: %1d%-14s\n", "Bytesize: Command", cmdmsk == 0xff ? 8 : 7, " bits",
            "Terminal", cmask == 0xff ? 8 : 7, " bits");
  conprintf(" %19s: %-13s  %13s: %-15s\n", "Type", term && *term ? term : "(unknown)", "Print",
            showoff(termprint));
  conprintf(" %19s: %-13s  %13s: %-15s\n", "Echo", duplex ? "local" : "remote", "Locking-shift",
            showoff(termlocksh));
  conprintf(" %19s: %-13s  %13s: %-15s\n", "Newline-mode", showoff(termnewline), "Cr-display",
            crdisp ? "crlf" : "normal");
  // apcstatus has a third state, 2, which is picked out here before the rest goes to showoff.
  conprintf(" %19s: %-13s  %13s: %-15s\n", "APC", apcstatus == 2 ? "unchecked" : showoff(apcstatus),
            "Autodownload", showoff(autodl));
  conprintf(" %19s: %-13d  %13s: %-15d\n", "Height", tt_rows, "Width", tt_cols);
  conprintf(" %19s: %-13s  %13s: %-15s\n", "Debug", showoff(termdebug), "Session log",
            seslog ? seslogname : "(none)");
  conprintf("\n");
  // Flipping bit 64 gives the key to press with Ctrl: 28 becomes 92, a backslash. It works for 127
  // as well, giving 63, a question mark, where adding 64 would leave the ASCII range.
  conprintf(" CONNECT-mode escape character: %d (Ctrl-%c, %s): %s\n", escape, escape ^ 64, escname(),
            escstate());
  shotcs(termlcs, termrcs);
  conprintf(" %19s: %-13s\n\n", "Suspend", showoff(suspend));
}

// ---- SHOW PATTERNS ----

// One pattern list, wrapped before the screen's edge; 0 when the user
// stopped the display.
static int patlist(int *lines, const char *title, char **list, int width) {
  if (!showprintf(lines, "\n%s", title)) return 0;
  if (!list[0]) return showprintf(lines, "(none)\n");
  conprintf("\n ");
  if (!showline(lines)) return 0;
  // The blank printed after the line end already fills one column, so 1 means that the line holds
  // no pattern yet.
  int col = 1;
  for (int i = 0; i < FTPSIZ && list[i]; i++) {
    // A pattern containing a blank is put in braces, so that it can be told from two patterns side
    // by side.
    std::string t = strchr(list[i], ' ') ? std::string(" {") + list[i] + "}" : std::string(" ") + list[i];
    // The length includes the leading blank. With width 80 and col 70, a piece of 8 gives 78 and
    // stays, while one of 9 gives 79 and wraps. The test for col above 1 keeps a pattern wider
    // than the screen from first producing an empty line.
    if (col > 1 && col + (int)t.size() >= width - 1) {
      conprintf("\n ");
      if (!showline(lines)) return 0;
      col = 1;
    }
    conprintf("%s", t.c_str());
    col += (int)t.size();
  }
  return showprintf(lines, "\n");
}

void shopat(void) {
  // Uses the real width only if the size query succeeds and gives a positive number of columns,
  // otherwise 80, so patlist gets a usable limit.
  int width = ttgwsiz() > 0 && tt_cols > 0 ? tt_cols : 80;
  int lines = 0;
  if (!showprintf(&lines, "\n")) return;
  if (!showprintf(&lines, " Set file type:            %s\n", binary ? "binary" : "text")) return;
  if (!showprintf(&lines, " Set file patterns:        %s\n", onoffauto(patterns))) return;
  if (!showprintf(&lines, " Maximum patterns allowed: %d\n", FTPSIZ)) return;
  // Both lists continue the same count, and a 0 from the first also skips the second.
  if (!patlist(&lines, " File binary-patterns: ", binpat, width)) return;
  if (!patlist(&lines, " File text-patterns:   ", textpat, width)) return;
  showprintf(&lines, "\n");
}

// ---- SHOW ATTRIBUTES ----

void shoatt(void) {
  conprintf("Attributes: %s\n", showoff(atcapr));
  // With attributes off as a whole, the single switches are not listed, whatever their values.
  if (!atcapr) return;
  conprintf(" Blocksize: %s\n", showoff(atblkout));
  conprintf(" Date: %s\n", showoff(atdateout));
  conprintf(" Disposition: %s\n", showoff(atdispout));
  conprintf(" Encoding (Character Set): %s\n", showoff(atencout));
  conprintf(" Length: %s\n", showoff(atlenout));
  conprintf(" Type (text/binary): %s\n", showoff(attypeout));
  conprintf(" System ID: %s\n", showoff(atsidout));
  conprintf(" System Info: %s\n", showoff(atsysout));
  conprintf(" Protection: %s\n", showoff(atprotout));
}
