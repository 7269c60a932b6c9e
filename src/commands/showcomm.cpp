// The SHOW displays of the connection, the transfer and the character
// sets: communication parameters, flow control, transfer and file
// settings, the protocol's parameters, the network and Telnet, the Telnet
// option table, the dial settings, languages and character sets. They only
// read settings; the long ones count their lines and stop when the user
// says no at "more? ".
#include "charset/charset.h"
#include "commands/commands.h"
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "connect/telnet.h"
#include "interp/interp.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/files.h"
#include "sys/infodir.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

// Turns the program's current settings into text on the console, one function per SHOW display,
// called from showcmd. Small lookup helpers turn numeric codes into words, with a fallback for
// codes they do not know, and null or empty strings are printed as "(none)" through the helper
// below. Text sent with conprintf is not counted, so a function that mixes it with showprintf
// starts or raises its line count by hand. The count can also pass between displays: shonet hands
// its own to shotel and takes the new one back. Values come straight from shared global variables,
// so each display shows their state at the moment it runs.
static const char *none(const char *s) { return s && *s ? s : "(none)"; }

const char *filetypename(void) {
  switch (binary) {
    case 0: return "text";
    case 1: return "binary";
  }
  return "unknown";
}

// Code 3 has no word here and comes out as "unknown", like a value outside the range. shofil uses
// this for both the send and the receive pathname setting.
const char *shopathmode(int x) {
  switch (x) {
    case 0: return "off";
    case 1: return "relative";
    case 2: return "absolute";
    case 4: return "auto";
  }
  return "unknown";
}

// Keeps the output to printable ASCII on one line. A backslash is doubled so that a literal one
// cannot be mistaken for the start of a \{n} code: a tab prints as \{9}, while the four typed
// characters \{9} print as \\{9}.
void shostr(const char *s) {
  if (!s || !*s) {
    conprintf("(none)\n");
    return;
  }
  // The bytes are read as unsigned so that those above 127 give positive codes: byte 0xE9 prints
  // as \{233}, where a signed char would give \{-23}.
  for (const unsigned char *p = (const unsigned char *)s; *p; p++) {
    if (*p == '\\') conprintf("\\\\");
    else if (*p < 32 || *p > 126) conprintf("\\{%d}", *p);
    else conprintf("%c", *p);
  }
  conprintf("\n");
}

void noshow(void) {
  conprintf("Show what?  (Type \"show ?\" for a list of possiblities.)\n");
}

// The names of the flow-control codes.
static const char *const flownames[] = {"none", "xon/xoff", "rts/cts", "dtr/cd", "etx/ack",
                                        "string", "dial", "dial/xon", "hardware", "keep",
                                        "auto"};
// The count is taken from the table, so a name added at the end is accepted by the range checks at
// once. The flow code is the index (0 to 10 now), so a name put in the middle would shift the
// meaning of every code after it.
enum { NFLOWNAMES = sizeof flownames / sizeof flownames[0] };
static const char *flowname(int f) { return f >= 0 && f < NFLOWNAMES ? flownames[f] : "unknown"; }

// Only value 1 goes with a timeout: shoparp and shodialcmd test cwatch == 1 themselves before they
// print one.
static const char *carriername(int c) {
  switch (c) {
    case 0: return "off";
    case 1: return "on";
    case 2: return "auto";
  }
  return "unknown";
}

// The line's speed as shown: unknown, 75/1200, 134.5 or the number.
static const char *speedtext(int split134) {
  // The number is formatted into a static buffer, which the next call overwrites, so a caller must
  // print the result before asking again. The fixed words are returned as literals and do not
  // touch it.
  static char buf[32];
  // The speed is asked for only when the line is open. A closed line gives -1 and so "unknown".
  long s = ttyfd > -1 ? ttgspd() : -1;
  if (s < 0) return "unknown";
  // 8880 is a code for the split speed, not a rate, so it has to be caught before the number is
  // formatted. The 134 case depends on the caller: shoparp passes 1 and shows "134.5", shodialcmd
  // passes 0 and shows "134".
  if (s == 8880) return "75/1200";
  if (split134 && s == 134) return "134.5";
  snprintf(buf, sizeof buf, "%ld", s);
  return buf;
}

// ---- SHOW COMMUNICATIONS ----

void shoparp(void) {
  // A server session counts as a network connection even when network is 0. serial needs local
  // mode as well, so a remote-mode session that is not on a network is neither: it is labelled
  // "Line" but gets no stop-bits and no lockfile.
  int net = network || inserver;
  int serial = local && !net;
  conprintf("Communications Parameters:\n");
  if (net) {
    conprintf(" Host: %s%s", linename, reliable == 1 ? " (reliable)" : "");
  } else {
    // "(closed)" wins over "(reliable)", and only a local-mode line can be marked closed.
    const char *mark = local && ttyfd < 0 ? " (closed)" : reliable == 1 ? " (reliable)" : "";
    conprintf(" %s: %s%s, speed: %s", "Line", linename, mark, speedtext(1));
  }
  conprintf("%s%s", net ? "\n Mode: " : ", mode: ", local ? "local" : "remote");
  if (net) {
    if (cxnettype == NET_TCPB) conprintf(", TCP/IP");
    else if (cxnettype == NET_CMD) conprintf(", pipe");
    else if (cxnettype == NET_PTY) conprintf(", psuedoterminal");
    if (ttnproto == NP_TELNET) conprintf(", telnet protocol");
    else if (ttnproto == NP_LOGIN) conprintf(", rlogin protocol");
  } else {
    conprintf(", modem: %s", mdmtypname());
  }
  conprintf("\n");
  // On a local serial line hardware parity takes the place of the software parity. On other
  // connections the name shown is that of parity.
  int p = serial && hardparity ? hardparity : parity;
  conprintf(" Parity: %s%s", hardparity ? "hardware " : "", parityname(p));
  if (serial) {
    // With no stop-bits set, the number in the frame summary follows from the speed: 1 above 110,
    // otherwise 2. At 9600 without parity the line reads "stop-bits: (default) (8N1)", at 110 it
    // ends in (8N2). A closed line uses the configured speed instead of asking the device.
    long s = ttyfd > -1 ? ttgspd() : speed;
    int sb = stopbits > 0 ? stopbits : (s > 110 ? 1 : 2);
    if (stopbits > 0) conprintf(", stop-bits: %d", stopbits);
    else conprintf(", stop-bits: (default)");
    // Hardware parity leaves 8 data bits, while software parity takes one of them and leaves 7.
    // The letter is the first one of the parity's name in upper case.
    if (hardparity) conprintf(" (8%c%d)", toupper(parityname(hardparity)[0]), sb);
    else if (parity) conprintf(" (7%c%d)", toupper(parityname(parity)[0]), sb);
    else conprintf(" (8N%d)", sb);
    // The "D" or "d" printed here is the first letter of "uplex" below. The serial case has filled
    // its line and starts a new one with a capital, the other goes on after a comma.
    conprintf("\n D");
  } else {
    conprintf(", d");
  }
  conprintf("uplex: %s, ", duplex ? "half" : "full");
  conprintf("flow: %s", flowname(flow));
  conprintf(", handshake: ");
  // hshake only says whether handshaking is on; the number printed is the character code in
  // hshakech.
  if (hshake) conprintf("%d\n", hshakech);
  else conprintf("none\n");
  conprintf(" Carrier-watch: %s", carriername(cwatch));
  if (cwatch == 1) {
    if (cwtimeout > 0) conprintf(", timeout: %d sec", cwtimeout);
    else conprintf(", timeout: none");
  }
  conprintf(", close-on-disconnect: %s\n", showoff(closeondisc));
  if (serial && flfnam[0]) {
    conprintf(" Lockfile: %s", flfnam);
    if (lock2[0]) conprintf("\n Secondary lockfile: %s", lock2);
    conprintf("\n");
  }
  // Any parity, or a command mask of 0x7f, makes the terminal 7-bit. XOR with 64 turns a control
  // code into the character typed with Ctrl: 28 ^ 64 is 92, so escape 28 is shown as "28 (^\)".
  if (local)
    conprintf(" Terminal bytesize: %d, escape character: %d (^%c)\n",
              parity || cmask == 0x7f ? 7 : 8, escape, escape ^ 64);
}

// ---- SHOW FLOW-CONTROL ----

static const char *const cxtypenames[NCXTYPES] = {
  "remote", "direct-serial", "modem", "tcp/ip", "x.25", "decnet",
  "lat", "netbios", "named-pipe", "ssh", "pipe",
};

void shoflow(void) {
  conprintf("\nConnection type:      %s\n",
            cxtype >= 0 && cxtype < NCXTYPES ? cxtypenames[cxtype] : "unknown");
  conprintf("Current flow-control: %s\n", flowname(flow));
  conprintf("\nDefaults by connection type:\n");
  // Five of the connection types are listed. Each value indexes both flowdefs and cxtypenames, so
  // the two must keep the same order.
  static const int shown[] = {CXT_REMOTE, CXT_DIRECT, CXT_MODEM, CXT_TCPIP, CXT_PIPE};
  for (int t : shown) {
    int f = flowdefs[t];
    // A code without a name is printed as a number in parentheses, so the reader still sees the
    // value, where flowname would give just "unknown".
    if (f >= 0 && f < NFLOWNAMES) conprintf("  %-14s: %s\n", cxtypenames[t], flownames[f]);
    else conprintf("  %-14s: (%d)\n", cxtypenames[t], f);
  }
  conprintf("\n");
}

// ---- SHOW TRANSFER ----

// The locking-shift setting: forced, or enabled (used or not) or disabled.
static void lockshift(void) {
  // Forced use, lscapu 2, is tested first because it overrides lscapr. Otherwise the result is
  // "disabled", "enabled, used" or "enabled, not used". No newline is printed: shoxfer and shoprot
  // both go on with their own text and end the line.
  if (lscapu == 2) {
    conprintf("forced");
  } else {
    conprintf("%s", lscapr ? "enabled" : "disabled");
    if (lscapr) conprintf(",%s", lscapu ? " used" : " not used");
  }
}

// The transparent setting has no table entry to look up, so it comes back as null. Callers must
// test for null and print their own word for it.
static const char *tcsname(void) {
  return tcharset == TC_TRANSP ? nullptr : xfersets[tcharset].keyword;
}

void shoxfer(void) {
  conprintf("\n");
  conprintf(" Transfer Bell: %s\n", showoff(xferbell));
  conprintf(" Transfer Interruption: %s\n", showoff(xferintr));
  conprintf(" Transfer Cancellation: %s\n", showoff(cancelon));
  conprintf(" Transfer Character-set: ");
  if (tcsname()) conprintf("%s\n", tcsname());
  else conprintf("Transparent\n");
  conprintf(" Transfer CRC-calculation: %s\n", showoff(crcflg));
  conprintf(" Transfer Display: ");
  static const char *const styles[] = {"none", "serial", "fullscreen", "crt", "brief"};
  if (fxdstyle >= 0 && fxdstyle <= 4) conprintf("%s\n", styles[fxdstyle]);
  conprintf(" Transfer Locking-shift: ");
  lockshift();
  conprintf("\n Transfer Mode: %s\n", xfermode ? "manual" : "automatic");
  conprintf(" Transfer Pipes: %s\n", showoff(xferpipes));
  conprintf(" Transfer Protocol: %s\n", prototab[protocol].name);
  conprintf(" Transfer Slow-start: %s\n", showoff(slowstart));
  conprintf("\n");
}

// ---- SHOW FILE ----

void shofil(void) {
  conprintf("\n");
  conprintf(" Transfer mode:           %s\n", xfermode ? "manual" : "automatic");
  conprintf(" File patterns:           %s", onoffauto(patterns));
  // Patterns matter only in automatic transfer mode, so in manual mode the line says that they are
  // switched off by it instead of pointing to their list.
  if (patterns)
    conprintf("%s", xfermode ? " (but disabled by TRANSFER-MODE MANUAL)" : " (SHOW PATTERNS for list)");
  conprintf("\n");
  // In manual mode the type is what will be used, hence "File type". In automatic mode it is only
  // the default, and the label says so.
  if (xfermode) conprintf(" File type:               %s\n", filetypename());
  else conprintf(" Default file type:       %s\n", filetypename());
  conprintf(" File names:              %s\n", fncnv == 0 ? "literal" : fncnv == 1 ? "converted" : "(unknown)");
  conprintf(" Send pathnames:          %s\n", shopathmode(fnspath));
  conprintf(" Receive pathnames:       %s\n", shopathmode(fnrpath));
  conprintf(" Match dot files:         %s\n", matchdot ? "yes" : "no");
  conprintf(" Wildcard-expansion:      %s\n", wildshell ? "shell" : "xamber");
  // fncact is a keyword's value, not its position, so the table is searched. The first entry with
  // that value gives the name, so of two keywords with one value the earlier is shown. "unknown"
  // stays when none matches.
  const char *coll = "unknown";
  for (int i = 0; i < ncolxtab; i++)
    if (colxtab[i].kwvalue == fncact) {
      coll = colxtab[i].kwname;
      break;
    }
  conprintf(" File collision:          %s\n", coll);
  // The ten lines above, with the blank one at the top, were printed without counting. A line
  // added or removed there must change this number, or the pause comes at the wrong place.
  int lines = 10;
  // Every value other than 0, 1 and 3 is shown as the printer.
  const char *d = dest == 0 ? "disk" : dest == 1 ? "screen" : dest == 3 ? "nowhere" : "printer";
  if (!showprintf(&lines, " File destination:        %s\n", d)) return;
  static const char *const inc[] = {"discard", "keep", "auto"};
  if (!showprintf(&lines, " File incomplete:         %s\n", keepinc >= 0 && keepinc <= 2 ? inc[keepinc] : "keep"))
    return;
  if (!showprintf(&lines, " File bytesize:           %d\n", filemask == 0x7f ? 7 : 8)) return;
  if (!showprintf(&lines, " File character-set:      %s\n", filesets[fcharset].keyword)) return;
  if (!showprintf(&lines, " File UCS bom:            %s\n", showoff(ucs2bom))) return;
  // A negative ucs2order means that no order was chosen, and the computer's own is used. In both
  // variables nonzero is little-endian.
  int order = ucs2order < 0 ? byteorder : ucs2order;
  if (!showprintf(&lines, " File UCS byte-order:     %s-endian\n", order ? "little" : "big")) return;
  if (!showprintf(&lines, " Computer byteorder:      %s-endian\n", byteorder ? "little" : "big")) return;
  int ok;
  // 0 stands for the two-character ending, since one code cannot hold both; 10 and 13 are the
  // characters themselves. Any other value is shown as its number.
  switch (feol) {
    case 0: ok = showprintf(&lines, " File end-of-line:        %s\n", "crlf"); break;
    case 10: ok = showprintf(&lines, " File end-of-line:        %s\n", "lf"); break;
    case 13: ok = showprintf(&lines, " File end-of-line:        %s\n", "cr"); break;
    default: ok = showprintf(&lines, " File end-of-line:        %d\n", feol); break;
  }
  if (!ok) return;
  if (!showprintf(&lines, " File download-directory: %s\n", none(dnloaddir))) return;
  if (!showprintf(&lines, " Send move-to:            %s\n", none(dfsndmoveto))) return;
  if (!showprintf(&lines, " Send rename-to:          %s\n", none(dfsndrenameto))) return;
  if (!showprintf(&lines, " Receive move-to:         %s\n", none(dfrcvmoveto))) return;
  if (!showprintf(&lines, " Receive rename-to:       %s\n", none(dfrcvrenameto))) return;
  if (!showprintf(&lines, " Initialization file:     %s\n", noinitfile ? "(none)" : none(xambrc))) return;
  // The tests run from left to right: without a documentation directory nothing is printed and the
  // display goes on. The return is taken only when the line was printed and the user then declined
  // more.
  if (infodir() && *infodir() && !showprintf(&lines, " Xamber doc files:        %s\n", infodir())) return;
  if (!showprintf(&lines, " Disk output buffer:      %d (writes are %s, %s)\n", zobufsize,
                  outbuffered ? "buffered" : "unbuffered", outblocking ? "blocking" : "nonblocking"))
    return;
  if (!showprintf(&lines, " Longest filename:        %d\n", NAME_MAX)) return;
  if (!showprintf(&lines, " Longest pathname:        %d\n", PATH_MAX)) return;
  if (!showprintf(&lines, " Last file sent:          %s\n", none(lastsent))) return;
  if (!showprintf(&lines, " Last file received:      %s\n", none(lastrcvd))) return;
  if (!showprintf(&lines, "\n Also see:\n")) return;
  // The result is not needed here, as nothing follows.
  showprintf(&lines, " SHOW PROTOCOL, SHOW XFER, SHOW PATTERNS, SHOW STREAMING, SHOW CHARACTER-SETS\n\n");
}

// ---- SHOW PROTOCOL ----

void shoprot(void) {
  int lines = 0;
// Prints through showprintf and leaves the function as soon as the user declines more. The
// do/while makes it a single statement, so it can stand without braces before an else. Only
// newlines count, so a line may be built from several OUT calls. The macro is undefined at the end
// of the function because shotel, shonet and shodial define it again with other return values.
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return; \
  } while (0)
  const protorec &r = prototab[protocol];
  OUT("Protocol: %s\n", r.name);
  // Other protocols are run by external programs, so their commands are all there is to show and
  // the packet parameters below are skipped.
  if (protocol != PROTO_XAMBER) {
    OUT("\nExecuted by external commands:\n\n");
    OUT(" SEND command (binary):        %s\n", none(r.sendbincmd));
    OUT(" SEND command (text):          %s\n", none(r.sendtextcmd));
    OUT(" RECEIVE command (binary):     %s\n", none(r.rcvbincmd));
    OUT(" RECEIVE command (text):       %s\n", none(r.rcvtextcmd));
    OUT(" Autoreceive command (binary): %s\n", none(r.hostbincmd));
    OUT(" Autoreceive command (text):   %s\n", none(r.hosttextcmd));
    return;
  }
  OUT("\nProtocol Parameters:   Send    Receive");
  // The asterisk marks that stimoset is on. It takes one column, so the next field shrinks from 9
  // to 8 and both forms stay under the headings.
  if (stimoset) OUT("\n Timeout (used=%2d):%7d*%8d ", timint, rtimo, peertimo);
  else OUT("\n Timeout (used=%2d):%7d%9d ", timint, rtimo, peertimo);
  OUT("       Cancellation:    %s", showoff(cancelon));
  if (cancelon) OUT(" %d %d", cancelchar, cancelcount);
  OUT("\n Padding:      %11d%9d", npad, mypadn);
  if (bctr == 4) OUT("        Block Check: blank-free-2\n");
  else OUT("        Block Check: %6d\n", bctr);
  OUT(" Pad Character:%11d%9d", padch, mypadc);
  OUT("        Delay:       %6d\n", senddelay);
  // There is one pause setting for both directions, so it fills both columns.
  OUT(" Pause:        %11d%9d", pktpause, pktpause);
  OUT("        Attributes:      %s\n", showoff(atcapr));
  OUT(" Packet Start: %11d%9d", pktstart[0], pktstart[1]);
  OUT("        Max Retries: %6d\n", retrylimit);
  OUT(" Packet End:   %11d%9d", seol, eol);
  // The prefix character is shown even when it is not in use, with a note, so that the setting
  // stays visible.
  if (ebqflg) OUT("        8th-Bit Prefix: '%c'", ebq);
  else OUT("        8th-Bit Prefix: ('%c' but not used)", ebq);
  OUT("\n Packet Length:%11d ", spsiz);
  OUT("%8d     ", urpsiz);
  if (rptena) OUT("   Repeat Prefix:  '%c'", myrptq);
  else OUT("   Repeat Prefix:  ('%c' but not used)", myrptq);
  OUT("\n Maximum Length: %9d%9d", maxsndpkt, maxrcvpkt);
  OUT("        Window Size:%7d set, %d used\n", wslotr, wslots);
  OUT(" Buffer Size:  %11d%9d", bigsbsiz, bigrbsiz);
  OUT("        Locking-Shift:    ");
  lockshift();
  OUT("\n\n");
  OUT(" Auto-upload command (binary): %s\n", none(r.hostbincmd));
  OUT(" Auto-upload command (text):   %s\n", none(r.hosttextcmd));
  OUT(" Auto-server command:          %s\n", none(r.hostsrvcmd));
  // The text is built first so that it can be padded as a whole: "dynamic 1:30" makes 30
  // characters and "fixed" 23, and both are filled to 31 so that "Send backup" starts in the same
  // column.
  char t[64];
  if (dyntimo) snprintf(t, sizeof t, " Packet timeouts: dynamic %d:%d", mintimo, maxtimo);
  else snprintf(t, sizeof t, " Packet timeouts: fixed");
  OUT("%-31s", t);
  // The variable holds the opposite sense, so it is inverted: sndnobackup 0 prints "on".
  OUT("Send backup: %s\n", showoff(!sndnobackup));
  OUT(" Transfer mode:   %s", xfermode ? "manual      " : "automatic   ");
  OUT(" Transfer slow-start: %s, crc: %s\n", showoff(slowstart), showoff(crcflg));
  OUT(" Transfer pipes:  %s         ", xferpipes ? "on " : "off");
  OUT(" Transfer character-set: ");
  if (tcsname()) OUT("%s\n", tcsname());
  else OUT("transparent\n");
  OUT(" Send filter:     %s\n", none(sndfilter));
  OUT(" Receive filter:  %s\n", none(rcvfilter));
  OUT("\nAlso see:\n");
  // The line is left open on purpose of layout: showcmd prints a newline after this function
  // returns.
  OUT(" SHOW FILE, SHOW XFER, SHOW PATTERNS, SHOW STREAMING, SHOW CHARACTER-SETS");
#undef OUT
}

// ---- SHOW TELNET and SHOW TELOPT ----

static const char *const nlmodes[] = {"raw (cr)", "off (cr-nul)", "on (cr-lf)", "(lf)"};
static const char *nlmode(int m) { return m >= 0 && m <= 3 ? nlmodes[m] : "unknown"; }

// Policy words of SHOW TELNET: the peer's and this side's, padded.
static const char *const upolwords[] = {"u, refused;   ", "u, accepted;  ", "u, requested; ",
                                        "u, required;  "};
static const char *const mepolwords[] = {"me, refused;   ", "me, accepted;  ",
                                         "me, requested; ", "me, required;  "};
static const char *const ubinwords[] = {"u, refused; ", "u, accepted; ", "u, requested; ",
                                        "u, required;  "};
static const char *const mebinwords[] = {"me, refused; ", "me, accepted; ", "me, requested; ",
                                         "me, required;  "};
// A policy outside 0 to 3 is shown with the first word, "refused", where polname in the option
// table says "UNKNOWN". The tables passed in must have four entries.
static const char *pol(const char *const *w, int p) { return w[p >= 0 && p <= 3 ? p : 0]; }

// n is the number of lines already on the screen. The return value is the new count, or -1 when
// the user declined more; 0 could not serve for that, as it is a valid count just after a pause.
// showcmd starts at 0 and ignores the result, shonet passes its count on.
int shotel(int n) {
  int lines = n;
  tnoptrec &x = tnopt(TELOPT_XAMBER);
  tnoptrec &b = tnopt(TELOPT_BINARY);
  const char *term = getenv("TERM");
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return -1; \
  } while (0)
  // One call may hold several lines: showprintf splits this text and counts its two newlines, and
  // the unfinished last part is completed by the next call.
  OUT("SET TELNET parameters:\n echo: %s\n NVT newline-mode: ", tnecholocal ? "local" : "remote");
  OUT("%s\n", nlmode(tnnvtnewline));
  OUT(" xamber: %s%s", pol(upolwords, x.u_pol), pol(mepolwords, x.me_pol));
  // Started or stopped has a meaning only while the option is on in that direction; otherwise
  // "n/a" is shown.
  if (x.u_on) OUT(" u, %s", x.u_start ? "started" : "stopped");
  else OUT(" u, n/a");
  if (x.me_on) OUT(" me, %s;", x.me_start ? "started" : "stopped");
  else OUT(" me, n/a;");
  OUT("\n");
  OUT(" BINARY newline-mode: %s\n", nlmode(tnbinnewline));
  OUT(" binary-mode: %s%s", pol(ubinwords, b.u_pol), pol(mebinwords, b.me_pol));
  OUT("u, %s; me, %s\n", b.u_on ? "BINARY" : "NVT", b.me_on ? "BINARY" : "NVT");
  OUT(" binary-transfer-mode: %s\n", showoff(tn_binxfer));
  OUT(" bug binary-me-means-u-too: %s\n", showoff(tnbugbinme));
  OUT(" bug binary-u-means-me-too: %s\n", showoff(tnbugbinu));
  OUT(" bug sb-implies-will-do: %s\n", showoff(tnbugsbwill));
  OUT(" terminal-type: ");
  // The configured terminal type comes first, then the TERM environment variable, named as what
  // will be used, and "none" only when both are missing or empty.
  if (ttypetext && *ttypetext) OUT("%s\n", ttypetext);
  else if (term && *term) OUT("none (%s will be used)\n", term);
  else OUT("none\n");
  OUT(" environment: %s\n", showoff(tn_env_on));
  OUT("   account: %s\n", tn_env_account);
  OUT("   display: %s\n", tn_env_disp);
  OUT("   job    : %s\n", tn_env_jobname);
  OUT("   printer: %s\n", tn_env_printer);
  OUT("   user   : %s\n", uidbuf);
  OUT("   system : %s\n", tn_env_sys);
  OUT(" location: %s\n", none(tn_location));
#undef OUT
  return lines;
}

static const char *polname(int p) {
  static const char *const n[] = {"REFUSED", "ACCEPTED", "REQUESTED", "REQUIRED"};
  return p >= 0 && p <= 3 ? n[p] : "UNKNOWN";
}

// Takes and returns a line count as shotel does, with -1 when the user declined more. Each option
// gives two rows, the policies for both roles and below them the current state. With 13 options
// and the two heading lines that makes 28 lines.
int shotopt(int n) {
  int lines = n;
  if (!showprintf(&lines, "%20s %12s %12s %12s %12s\n\n", "Telnet Option", "Me (client)", "U (client)",
                  "Me (server)", "U (server)"))
    return -1;
  static const int opts[] = {0, 1, 3, 23, 24, 31, 35, 37, 38, 39, 46, 47, 49};
  // An option has one current state but policies for two roles, so WILL or WONT goes under the
  // columns of the role now played and the other two stay blank. As a client with me_on 1 and u_on
  // 0, the second row reads WILL, WONT and two empty fields.
  int server = inserver || sstelnet;
  for (int o : opts) {
    tnoptrec &r = tnopt(o);
    if (!showprintf(&lines, "%20s %12s %12s %12s %12s\n", tnoptname(o), polname(r.cli_me_pol),
                    polname(r.cli_u_pol), polname(r.srv_me_pol), polname(r.srv_u_pol)))
      return -1;
    const char *me = r.me_on ? "WILL" : "WONT", *u = r.u_on ? "WILL" : "WONT";
    if (!showprintf(&lines, "%20s %12s %12s %12s %12s\n", "", server ? "" : me, server ? "" : u,
                    server ? me : "", server ? u : ""))
      return -1;
  }
  return lines;
}

// ---- SHOW NETWORK ----

int shonet(void) {
  // Returns 0 whether the display was completed or stopped, so a caller cannot tell the two apart.
  int lines = 0;
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return 0; \
  } while (0)
  // The list is numbered from 0, the array index, while shodial numbers its directories from 1.
  if (nnetdir > 1) {
    OUT("\nNetwork directories:\n");
    for (int i = 0; i < nnetdir; i++) OUT("%2d. %s\n", i, netdir[i] ? netdir[i] : "");
  } else {
    OUT("\nNetwork directory: %s\n", none(nnetdir > 0 ? netdir[0] : nullptr));
  }
  OUT("\nSupported networks:\n");
  char addr[64];
  // A result of 0 means that addr now holds the address with that index. The loop asks for the
  // next one in its condition, so addr is filled before each print, and it ends at the first
  // failure or after index 63.
  if (getlocalipaddrs(addr, (int)sizeof addr, 0) == 0) {
    OUT(" TCP/IP [%16s]\n", addr);
    for (int i = 1; i < 64 && getlocalipaddrs(addr, (int)sizeof addr, i) == 0; i++)
      OUT("        [%16s]\n", addr);
  } else {
    OUT(" TCP/IP\n");
  }
  int tcp = network && cxnettype == NET_TCPB;
  if (tcp && ttyfd > -1) {
    OUT("\n");
    // The Telnet display goes on from the present count, so pauses fall as if it were part of this
    // one. A negative result must end the function here, as it is a signal and not a count.
    if ((lines = shotel(lines)) < 0) return 0;
  }
  OUT("\nActive network connection:\n");
  // Without an active connection cxnettype is not used, and the kind comes from netkind. The TCP
  // settings below can therefore appear under "Host: none" too.
  int kind = network ? cxnettype : netkind;
  if (network) {
    OUT(" Host: %s", linename);
    if (tcp && hostipstr[0]) OUT(" [%s]", hostipstr);
  } else {
    OUT(" Host: none");
  }
  OUT(", via: ");
  if (kind == NET_TCPB) OUT("tcp/ip\n");
  else if (kind == NET_CMD) OUT("pipe\n");
  else if (kind == NET_PTY) OUT("psuedoterminal\n");
  else OUT("\n");
  if (kind == NET_TCPB) {
    OUT(" Reverse DNS lookup: %s\n", onoffauto(revdnsmode));
    OUT(" DNS Service Records lookup: %s\n", onoffauto(srvlookup));
    OUT(" Keepalive: %s\n", showoff(sokeepalive));
    // Only "off" brings its own newline; after "on, " the line is finished by the time or by "no
    // timeout". The time is a count of 10-millisecond units, so 50 means half a second.
    OUT(" Linger: %s", solinger_on ? "on, " : "off\n");
    if (solinger_on) {
      if (solinger_time) OUT("%d x 10 milliseconds\n", solinger_time);
      else OUT("no timeout\n");
    }
    OUT(" DontRoute: %s\n", showoff(sodontroute));
    // A size of 0 or less means that none was set.
    if (sosndbuf > 0) OUT(" Send buffer: %d bytes\n", sosndbuf);
    else OUT(" Send buffer: (default size)\n");
    if (sorcvbuf > 0) OUT(" Receive buffer: %d bytes\n", sorcvbuf);
    else OUT(" Receive buffer: (default size)\n");
  }
  if (ttnproto == NP_LOGIN) {
    OUT(" LOGIN (rlogin) protocol\n");
  } else if (ttnproto == NP_TELNET) {
    OUT(" TELNET protocol\n");
    OUT(" Echoing is currently %s\n", duplex ? "local" : "remote");
  } else if (ttnproto == NP_RAWSOCKET) {
    OUT(" Raw TCP socket\n");
  }
  OUT("\n");
  return 0;
#undef OUT
}

// ---- SHOW DIAL ----

// What each dial status means.
static const char *const dialmsgs[30] = {
  "call completed",
  "no usable modem type",
  "no line (SET LINE or SET HOST missing)",
  "the device cannot be opened or conditioned",
  "no speed set",
  "hang-up failed",
  "no memory for the dialing buffers",
  "the network connection to a modem server was lost while dialing",
  "timeout",
  "interrupted, or failure of unknown cause",
  "local modem busy",
  "partial dial completed",
  "the number could not be looked up",
  "hang-up succeeded",
  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  "modem command error",
  "modem initialisation failed",
  "busy",
  "no carrier or call failed",
  "no dial tone",
  "ringing or incoming call",
  "no answer",
  "line dead or disconnected",
  "answered by voice",
  "call refused or forbidden",
};

// The words of a list setting, each followed by a blank, or "(none)".
static void wordlist(char **list, int n) {
  // The count is tested before the list is touched, so the pointer does not matter when n is 0.
  // Null entries are skipped. No newline is printed: the caller's next OUT begins with one, which
  // also counts this line.
  if (n <= 0) {
    conprintf("(none)");
    return;
  }
  for (int i = 0; i < n; i++)
    if (list[i]) conprintf("%s ", list[i]);
}

int shodial(void) {
  // Starts above zero because the first lines are printed with conprintf, which does not count.
  int lines = 3;
  conprintf(" Dial status:  %d", dialstatus);
  // Some codes are shown as a bare number: 30 to 90 lie between the tests, and 14 to 19 have null
  // entries in the table. The null test must stay, since those entries cannot be printed as
  // strings.
  if (dialstatus > 90) conprintf(" = Unknown error");
  else if (dialstatus < 0) conprintf(" = (none)");
  else if (dialstatus < 30 && dialmsgs[dialstatus]) conprintf(" = %s", dialmsgs[dialstatus]);
  if (ndialdir > 1) {
    conprintf("\n Dial directories:\n");
    for (int i = 0; i < ndialdir; i++) conprintf("%2d. %s\n", i + 1, dialdir[i] ? dialdir[i] : "");
    // One for the heading and one for each directory, so three directories raise the count from 3
    // to 7. The list itself runs without a pause; the first can come at the next counted line.
    lines += ndialdir + 1;
  } else {
    conprintf("\n Dial directory: %s\n", none(ndialdir > 0 ? dialdir[0] : nullptr));
    lines++;
  }
#define OUT(...) \
  do { \
    if (!showprintf(&lines, __VA_ARGS__)) return 0; \
  } while (0)
  // The automatic setting overrides dialmeth. All the words are padded to seven characters so that
  // "Dial sort" stays in its column.
  const char *meth = dialmauto ? "auto   " : dialmeth == 3 ? "pulse  " : dialmeth == 2 ? "tone   " : "default";
  OUT(" Dial method:  %s", meth);
  OUT("         Dial sort: %s\n", showoff(dialsort));
  OUT(" Dial hangup:  %s             Dial display: %s\n", dialhangup ? "on " : "off", showoff(dialdisplay));
  if (dialretries < 1) OUT(" Dial retries: (auto)          Dial interval: %d\n", dialinterval);
  else OUT(" Dial retries: %-6d          Dial interval: %d\n", dialretries, dialinterval);
  if (dialtimeout > 0) OUT(" Dial timeout: %4d sec", dialtimeout);
  else OUT(" Dial timeout: 0 (auto)");
  OUT("        Redial number: %s\n", none(dialnum));
  static const char *const cvt[] = {"off", "on", "ask"};
  OUT(" Dial confirmation: %s        Dial convert-directory: %s\n", dialconfirm ? "on " : "off",
      dialcvtdir >= 0 && dialcvtdir <= 2 ? cvt[dialcvtdir] : "ask");
  OUT(" Dial ignore-dialtone: %s", showoff(dialignoredt));
  OUT("     Dial pacing: %d\n", dialpacing);
  OUT(" Dial prefix:                  %s\n", none(dialprefix));
  OUT(" Dial suffix:                  %s\n", none(dialsuffix));
  OUT(" Dial country-code:            %-12s", none(diallcc));
  OUT("Dial connect:  %s", dialconnect == 0 ? "off" : dialconnect == 1 ? "on" : "auto");
  if (dialconnect) OUT(" %s", dialcon_quiet ? "quiet" : "verbose");
  OUT("\n Dial area-code:               %-12s", none(dialareacode));
  switch (dialrestrict) {
    case 5: OUT("Dial restrict: international\n"); break;
    case 4: OUT("Dial restrict: long-distance\n"); break;
    case 2: OUT("Dial restrict: local\n"); break;
    case 6: OUT("Dial restrict: none\n"); break;
    default: OUT("Dial restrict: ?\n"); break;
  }
  conprintf(" Dial lc-area-codes:           ");
  wordlist(diallcac, ndiallcac);
  OUT("\n Dial lc-prefix:               %s\n", none(diallocprefix));
  OUT(" Dial lc-suffix:               %s\n", none(diallocsuffix));
  OUT(" Dial ld-prefix:               %s\n", none(dialldprefix));
  OUT(" Dial ld-suffix:               %s\n", none(dialldsuffix));
  OUT(" Dial force-long-distance      %s\n", showoff(dialforceld));
  OUT(" Dial intl-prefix:             %s\n", none(dialintlprefix));
  OUT(" Dial intl-suffix:             %s\n", none(dialintlsuffix));
  conprintf(" Dial toll-free-area-code:     ");
  wordlist(dialtfac, ndialtfac);
  OUT("\n");
  conprintf(" Dial pulse-countries:         ");
  wordlist(dialpulsecc, ndialpulsecc);
  OUT("\n");
  conprintf(" Dial tone-countries:          ");
  wordlist(dialtonecc, ndialtonecc);
  OUT("\n");
  // Without a toll-free prefix of its own the long-distance prefix is shown: if that is "1", this
  // line shows "1" too. "(none)" appears only when both are missing.
  OUT(" Dial toll-free-prefix:        %s\n",
      dialtfprefix && *dialtfprefix ? dialtfprefix : none(dialldprefix));
  conprintf(" Dial pbx-exchange:            ");
  wordlist(dialpxx, ndialpxx);
  OUT("\n");
  OUT(" Dial pbx-inside-prefix:       %s\n", none(dialpxi));
  OUT(" Dial pbx-outside-prefix:      %s\n", none(dialpxo));
  OUT(" Dial macro:                   %s\n", none(dialmacro));
#undef OUT
  return 0;
}

// SHOW DIAL: the line with its speed and carrier watch, the dial settings.
void shodialcmd(void) {
  // The texts that follow begin with a comma because they continue the line begun by sholine.
  sholine();
  conprintf(", speed: %s", speedtext(0));
  conprintf(", carrier: %s", carriername(cwatch));
  if (cwatch == 1) {
    if (cwtimeout > 0) conprintf(", timeout: %d sec", cwtimeout);
    else conprintf(", timeout: none");
  }
  conprintf("\n");
  shodial();
  if (local && !network) {
    conprintf("Type SHOW MODEM to see modem settings.\n");
    conprintf("Type SHOW COMMUNICATIONS to see modem signals.\n");
  }
}

// ---- SHOW LANGUAGES, CHARACTER-SETS, ASSOCIATIONS ----

void sholang(void) {
  // Language 0 is shown as "none" without consulting the table; any other value is used as an
  // index into languages.
  conprintf("\nLanguage-specific translation rules: %s\n",
            language == 0 ? "none" : languages[language].description);
  shofcs();
  conprintf("\n\n");
}

void shofcs(void) {
  const csdesc &f = filesets[fcharset];
  conprintf("\n File Character-Set: %s (%s), ", f.keyword, f.name);
  // The number of characters in the set decides the word: 128 is 7-bit, 256 is 8-bit, and any
  // other size counts as multibyte.
  conprintf("%s", f.size == 128 ? "7-bit" : f.size == 256 ? "8-bit" : "multibyte");
  conprintf("\n Transfer Character-Set");
  if (tcharset == TC_TRANSP) conprintf(": Transparent");
  else conprintf(": %s (%s)", xfersets[tcharset].keyword, xfersets[tcharset].name);
  conprintf("\n");
  conprintf(" SEND character-set-selection: %s\n", tcs_fixed ? "manual" : "automatic");
  conprintf(" RECEIVE character-set-selection: %s\n", fcs_fixed ? "manual" : "automatic");
  // The hint is left out only when both directions are fixed by hand, as no automatic choice is
  // then made.
  if (!tcs_fixed || !fcs_fixed)
    conprintf(" (Use SHOW ASSOCIATIONS to list automatic character-set selections.)\n");
}

void shoassoc(void) {
  conprintf("\nFor incoming files:\n\n");
  conprintf("Transfer Character-Set   File Character-Set\n");
  // Three newlines from the title and one from the column heading, all printed uncounted. The
  // second table adds the same 3 + 1 to the running count.
  int lines = 4;
  // Entry 0 is not listed, and the second test keeps the index inside the table should MAXTCSETS
  // be 10 or less.
  for (int t = 1; t <= 10 && t < MAXTCSETS; t++) {
    int f = autofcs[t];
    if (!showprintf(&lines, " %-25s%s\n", xfersets[t].keyword,
                    f >= 0 && f < MAXFCSETS ? filesets[f].keyword : "(none)"))
      return;
  }
  conprintf("\nFor outbound files:\n\n");
  conprintf("File Character-Set       Transfer Character-Set\n");
  lines += 3 + 1;
  for (int f = 0; f < MAXFCSETS; f++) {
    int t = autotcs[f];
    if (!showprintf(&lines, " %-25s%s\n", filesets[f].keyword,
                    t >= 0 && t < MAXTCSETS ? xfersets[t].keyword : "(none)"))
      return;
  }
}

// SHOW CHARACTER-SETS' and SHOW TERMINAL's line of the terminal sets: the
// local and remote sets, and the set translated through when it is
// neither.
void shotcs(int csl, int csr) {
  conprintf(" Terminal character-set: ");
  if (tcsterm) {
    conprintf("transparent\n");
    return;
  }
  const char *l = csl >= 0 && csl < MAXFCSETS ? filesets[csl].keyword : "unknown";
  const char *r = csr >= 0 && csr < MAXFCSETS ? filesets[csr].keyword : "unknown";
  conprintf("%s (remote) %s (local)\n", r, l);
  // With the same set on both sides nothing is translated, so there is no set in between to name.
  if (csl == csr) return;
  static const char *const via[] = {nullptr,      "ascii",     "latin1-iso",  "latin2-iso",
                                    "cyrillic-iso", "japanese-euc", "hebrew-iso", "greek-iso",
                                    "latin9-iso"};
  // The remote set is passed first, the reverse of this function's own parameter order. Only
  // results 1 to 8 have a name; via[0] is null, so the range check must come before strcmp.
  int p = pairxlatcs(csr, csl);
  if (p < 1 || p > 8) return;
  // The line appears only when the middle set differs from both ends. With result 2, "latin1-iso",
  // and a local set of that name, nothing more is printed.
  if (strcmp(via[p], l) && strcmp(via[p], r)) conprintf("                         (via %s)\n", via[p]);
}
