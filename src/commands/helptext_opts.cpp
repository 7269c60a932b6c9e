// The descriptions of the command-line options, for HELP OPTIONS, HELP
// EXTENDED-OPTIONS and --help: one row per option letter, one per extended
// option.
#include "commands/helptext.h"

// Fills the lookup tables for option help from two row tables local to their functions.
// optdescinit spreads its rows over three arrays indexed by the option's character code, while
// xoptdescinit copies its rows into two parallel arrays in row order. Until the matching function
// has run, the arrays hold only nulls and zeros, so it has to come before any reader. Both can run
// again with the same result. The pointers refer to string literals, which last for the whole
// program and must not be freed.
const char *optdesc[128];
// Null has two meanings here: the letter has no row, or its option takes no argument. Test optdesc
// first to tell them apart: 'E' has a description but null here, while 'N' is null in both.
const char *optarg_desc[128];
// Holds 1 for rows such as 's' and 'r', which start an action, and 0 for plain settings such as
// 'i'. Letters without a row are 0 as well.
char optisaction[128];
// The 19 rows fill slots 0 to 18 and the rest stay null, so a walk from slot 0 can stop at the
// first null.
const char *xopthelp[32];
const char *xoptdesc[32];

void optdescinit(void) {
  struct d { char c; const char *desc; const char *arg; int act; };
  // Case matters: 'C' and 'c' are separate rows with codes 67 and 99. Letters must be 7-bit ASCII
  // to fit the 128 slots, and if one appears twice the later row wins. The row for '0' contains a
  // percent sign, so print these texts as data, not as a format string.
  static const d rows[] = {
      {'0', "100% transparent CONNECT mode for \"in-the-middle\" operation", nullptr, 0},
      {'8', "Connection is 8-bit clean", nullptr, 0},
      {'A', "Xamber is to be started as an Internet service", nullptr, 0},
      {'B', "Xamber is running in Batch (no controlling terminal)", nullptr, 0},
      {'C', "Interactive-mode Commands to be executed", "Commands separated by commas, list in doublequotes", 0},
      {'D', "Delay before starting to send", "Number of seconds", 0},
      {'E', "Exit automatically when connection closes", nullptr, 0},
      {'F', "Make a TCP connection", "Numeric file descriptor of open TCP connection", 0},
      {'G', "GET from server, send to standard output", "Remote file specification", 1},
      {'H', "Suppress program startup Herald and greeting", nullptr, 0},
      {'I', "Connection is relIable, streaming is allowed", nullptr, 0},
      {'J', "'Be like Telnet'", "IP hostname/address optionally followed by socket", 0},
      {'L', "Recursive directory descent for files in -s option", nullptr, 0},
      {'M', "My user name (for use with Telnet, Rlogin, etc)", "Username string", 0},
      {'O', "Be a server for One command only", nullptr, 1},
      {'P', "Literal file (Path) names", nullptr, 0},
      {'Q', "Quick (FAST) Xamber protocol settings", nullptr, 0},
      {'R', "Remote-only (makes IF REMOTE true)", nullptr, 0},
      {'S', "Stay (enter command parser after action options)", nullptr, 0},
      {'T', "Transfer files in Text mode", nullptr, 0},
      {'V', "Disable automatic filetype switching", nullptr, 0},
      {'Y', "Skip initialization file", nullptr, 0},
      {'a', "As-name for file(s) in -s, -r, or -g", "As-name string", 0},
      {'b', "Speed for serial device", "Numeric Bits per second", 0},
      {'c', "CONNECT before transferring files", nullptr, 1},
      {'d', "Create debug.log file", nullptr, 0},
      {'e', "Receive packet length", "Length in bytes", 0},
      {'f', "Send Finish command to server", nullptr, 1},
      {'g', "GET file(s)", "Remote file specification", 1},
      {'h', "Print brief Help (usage) text", nullptr, 1},
      {'i', "Transfer files in bInary mode", nullptr, 0},
      {'j', "Make a TCP connection", "TCP host name/address and optional socket number", 0},
      {'k', "RECEIVE file(s) to standard output", nullptr, 1},
      {'l', "Make connection on serial communications device", "Device name string", 0},
      {'m', "Modem type for use with -l device", "Modem type string as in SET MODEM TYPE command", 0},
      {'n', "CONNECT after transferring files", nullptr, 1},
      {'p', "Parity", "One of the following: even, odd, mark, none, space", 0},
      {'q', "Quiet (suppress most messages)", nullptr, 0},
      {'r', "RECEIVE file(s)", nullptr, 1},
      {'s', "SEND file(s)", "One or more file specifications", 1},
      {'t', "XON Turnaround character for half-duplex connections", nullptr, 0},
      {'v', "Window size", "Number, 1 to 32", 0},
      {'w', "Incoming files Write over existing files", nullptr, 0},
      {'x', "Be a Xamber SERVER", nullptr, 1},
      {'y', "Alternative initialization file", "File specification", 0},
      {'z', "Force foreground behavior", nullptr, 0},
  };
  // Clearing comes before filling because the rows cover only some of the 128 codes; the others
  // must read as null.
  for (int i = 0; i < 128; i++) {
    optdesc[i] = nullptr;
    optarg_desc[i] = nullptr;
    optisaction[i] = 0;
  }
  for (const d &r : rows) {
    optdesc[(int)r.c] = r.desc;
    optarg_desc[(int)r.c] = r.arg;
    optisaction[(int)r.c] = (char)r.act;
  }
}

void xoptdescinit(void) {
  static const char *rows[][2] = {
      {"--anonymous:{on,off} [IXSD only]", "Whether to allow anonymous IXSD logins"},
      {"--bannerfile:<filename>", "File to display upon startup or IXSD login"},
      {"--cdfile:<filename>", "File to display when server changes directory"},
      {"--cdmessage:{on,off}", "Whether to display CD message file"},
      {"--help", "Print this help text about extended options"},
      {"--helpfile:<filename>", "File containing custom info for HELP command"},
      {"--xferfile:<filename> [IXSD only]", "Name of ftpd-like logfile."},
      {"--xferlog:{on,off} [IXSD only]", "Whether to keep an ftpd-like logfile."},
      {"--initfile:<filename> [IXSD only]", "Initialization file for anonymous users."},
      {"--root:<directory> [IXSD only]", "File-system root for anonymous users."},
      {"--syslog:<digit> [IXSD only]", "Syslog recording level, 0-6."},
      {"--userfile:<filename> [IXSD only]", "Forbidden user file."},
      {"--wtmpfile:<filename> [IXSD only]", "Name of wtmp logfile."},
      {"--wtmplog:{on,off} [IXSD only]", "Whether to keep a wtmp logfile."},
      {"--timeout:<seconds> [IXSD only]", "How long to wait for login before closing the connection."},
      {"--nointerrupts", "Disable keyboard interrupts."},
      {"--database:{on,off}", "Enable/Disable IXSD database (IXSD only)"},
      {"--dbfile:<filename>", "Specify IXSD database file (IXSD only)"},
      {"--privid:{on,off} [IXSD only]", "Whether to allow privileged IDs to login to IXSD"},
  };
  // Taken from the table, so a new row is picked up by itself, as long as the total stays within
  // the 32 slots.
  int n = (int)(sizeof rows / sizeof rows[0]);
  for (int i = 0; i < 32; i++) xopthelp[i] = xoptdesc[i] = nullptr;
  for (int i = 0; i < n; i++) {
    xopthelp[i] = rows[i][0];
    xoptdesc[i] = rows[i][1];
  }
}
