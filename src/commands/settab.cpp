// The SET parameter table and the SET command.
#include "commands/commands.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "sys/console.h"

// The SET parameters, {name, value, flags}, in ascending byte order of the
// names except that "ftp-client" stands before "flow-control". Flags 1 are
// accepted but not listed by "?"; 3 are abbreviations that select their
// keyword although other keywords begin with the same letters.
const kwentry settab[NSETTAB] = {
  {"alarm", 75, 0},
  {"ask-timer", 114, 0},
  {"attributes", 34, 0},
  {"b", 51, KW_INVISIBLE | KW_ABBREV},
  {"ba", 51, KW_INVISIBLE | KW_ABBREV},
  {"background", 51, 0},
  {"batch", 51, KW_INVISIBLE},
  {"baud", 27, KW_INVISIBLE},
  {"bell", 73, 0},
  {"block-check", 1, 0},
  {"browser", 91, 0},
  {"buffers", 50, 0},
  {"carrier-watch", 46, 0},
  {"case", 55, 0},
  {"cd", 107, 0},
  {"cl", 100, KW_INVISIBLE | KW_ABBREV},
  {"cle", 100, KW_INVISIBLE | KW_ABBREV},
  {"clea", 100, KW_INVISIBLE | KW_ABBREV},
  {"clear", 100, KW_INVISIBLE | KW_ABBREV},
  {"clear-channel", 100, 0},
  {"clearchannel", 100, KW_INVISIBLE},
  {"close-on-disconnect", 111, KW_INVISIBLE},
  {"cmd", 54, KW_INVISIBLE},
  {"command", 54, 0},
  {"con", 24, KW_INVISIBLE | KW_ABBREV},
  {"console", 54, KW_INVISIBLE},
  {"control-character", 24, 0},
  {"count", 39, 0},
  {"d", 3, KW_INVISIBLE | KW_ABBREV},
  {"de", 3, KW_INVISIBLE | KW_ABBREV},
  {"debug", 2, KW_INVISIBLE},
  {"default", 52, KW_INVISIBLE},
  {"delay", 3, 0},
  {"destination", 84, 0},
  {"di", 48, KW_INVISIBLE | KW_ABBREV},
  {"dia", 48, KW_INVISIBLE | KW_ABBREV},
  {"dial", 48, 0},
  {"disconnect", 111, 0},
  {"duplex", 4, 0},
  {"editor", 89, 0},
  {"escape-character", 6, 0},
  {"evaluate", 120, KW_INVISIBLE},
  {"exit", 69, 0},
  {"f-ack-bug", 115, KW_INVISIBLE},
  {"f-ack-path", 121, KW_INVISIBLE},
  {"file", 7, 0},
  {"fl", 9, KW_INVISIBLE | KW_ABBREV},
  {"flag", 94, 0},
  {"ftp-client", 103, 0},
  {"flow-control", 9, 0},
  {"function", 102, 0},
  {"handshake", 10, 0},
  {"hints", 119, 0},
  {"host", 44, 0},
  {"i", 13, KW_INVISIBLE | KW_ABBREV},
  {"in", 13, KW_INVISIBLE | KW_ABBREV},
  {"incomplete", 11, KW_INVISIBLE},
  {"input", 13, 0},
  {"key", 42, 0},
  {"l", 15, KW_INVISIBLE | KW_ABBREV},
  {"language", 38, 0},
  {"line", 15, 0},
  {"local-echo", 64, KW_INVISIBLE},
  {"login", 78, 0},
  {"macro", 43, 0},
  {"modem", 30, 0},
  {"network", 45, 0},
  {"options", 112, 0},
  {"output", 68, 0},
  {"parity", 20, 0},
  {"pause", 104, KW_INVISIBLE},
  {"port", 15, KW_INVISIBLE},
  {"pr", 22, KW_INVISIBLE | KW_ABBREV},
  {"prefixing", 77, 0},
  {"printer", 70, 0},
  {"prompt", 22, 0},
  {"protocol", 76, 0},
  {"q", 63, KW_INVISIBLE | KW_ABBREV},
  {"q8flag", 113, KW_INVISIBLE},
  {"qnx-port-lock", 123, KW_INVISIBLE},
  {"quiet", 63, 0},
  {"rec", 32, KW_INVISIBLE | KW_ABBREV},
  {"receive", 32, 0},
  {"recv", 32, KW_INVISIBLE},
  {"reliable", 97, 0},
  {"repeat", 25, 0},
  {"retry-limit", 26, 0},
  {"script", 65, 0},
  {"send", 31, 0},
  {"ser", 35, KW_INVISIBLE | KW_ABBREV},
  {"serial", 110, 0},
  {"server", 35, 0},
  {"session-log", 49, 0},
  {"sleep", 104, 0},
  {"speed", 27, 0},
  {"startup-file", 79, KW_INVISIBLE},
  {"stop-bits", 109, 0},
  {"streaming", 98, 0},
  {"suspend", 60, 0},
  {"syslog", 122, KW_INVISIBLE},
  {"take", 40, 0},
  {"tcp", 82, 0},
  {"tel", 67, KW_INVISIBLE | KW_ABBREV},
  {"telnet", 67, 0},
  {"telopt", 106, 0},
  {"temp-directory", 80, 0},
  {"terminal", 33, 0},
  {"transaction-log", 99, 0},
  {"transfer", 37, 0},
  {"transmit", 47, 0},
  {"unknown-char-set", 41, 0},
  {"wait", 104, KW_INVISIBLE},
  {"wildcard-expansion", 59, 0},
  {"window-size", 36, 0},
  {"xfer", 37, KW_INVISIBLE},
  {"xmit", 47, KW_INVISIBLE},
};
// Loops over the table run to this count. NSETTAB is also the array's bound, so a keyword added to
// or taken from the list needs NSETTAB changed with it: too small a bound does not compile, while
// too large a one leaves zero-filled entries at the end that setname would still visit.
const int nsettab = NSETTAB;

// Turns a parameter's value back into a keyword for messages. The first entry in table order that
// has the value and is not an abbreviation wins, so for 100 the entries "cl" to "clear" are passed
// over and "clear-channel" is returned. KW_INVISIBLE alone does not exclude an entry: 27 gives
// "baud", which stands before "speed". The order of synonyms in the table therefore decides the
// wording.
static const char *setname(int x) {
  for (int i = 0; i < nsettab; i++)
    if (settab[i].kwvalue == x && !(settab[i].flgs & KW_ABBREV)) return settab[i].kwname;
  // A value that is in no entry gives an empty string, so the caller can pass the result straight
  // to %s.
  return "";
}

// The SET handlers are not built yet: each parameter is refused, except
// LINE and PORT (15) and HOST (44), which open connections.
int setcmd(int x, int remote) {
  // The value is passed on so that setlincmd can tell LINE or PORT (15) from HOST (44), and its
  // result is returned unchanged. With remote set, both values drop through to the refusal below
  // like any other parameter.
  if (!remote && (x == 15 || x == 44)) return setlincmd(x);
  conprintf("?Sorry, %sSET %s is not available yet\n", remote ? "REMOTE " : "", setname(x));
  // The command is marked as failed here as well as by the negative result. In these files -9 goes
  // with a message that has already been printed.
  success = 0;
  return -9;
}
