// Telnet names: options, commands, the verbs of subnegotiation traces, and
// the keyword tables of the TELOPT command. Data only.
#include "connect/connect.h"

// By record (tnoptindex): options 0-49, then 138-140, 200, and the record
// that all unknown options share.
const char *const tnoptnames[TNOPT_COUNT] = {
  "BINARY", "ECHO", "RCP", "SUPPRESS-GO-AHEAD", "NAME", "STATUS",
  "TIMING-MARK", "RCTE", "NAOL", "NAOP", "NAOCRD", "NAOHTS", "NAOHTD",
  "NAOFFD", "NAOVTS", "NAOVTD", "NAOLFD", "EXTEND-ASCII", "LOGOUT",
  "BYTE-MACRO", "DATA-ENTRY-TERMINAL", "SUPDUP", "SUPDUP-OUTPUT",
  "SEND-LOCATION", "TERMINAL-TYPE", "END-OF-RECORD", "TACACS-UID",
  "OUTPUT-MARKING", "TTYLOC", "3270-REGIME", "X.3-PAD", "NAWS", "TSPEED",
  "LFLOW", "LINEMODE", "XDISPLOC", "OLD-ENVIRON", "AUTHENTICATION",
  "ENCRYPTION", "NEW-ENVIRONMENT", "TN3270E", "XAUTH", "CHARSET",
  "remote-serial-port", "COM-PORT-CONTROL", "suppress-local-echo",
  "start-tls", "xamber", "send-url", "forward-X", "pragma-logon",
  "sspi-logon", "pragma-heartbeat", "ibm-sak", "unknown",
};

// Command bytes 236 to 255.
const char *const tncmdnames[20] = {
  "EOF", "SUSP", "ABORT", "EOR", "SE", "NOP", "DMARK", "BRK", "IP", "AO",
  "AYT", "EC", "EL", "GA", "SB", "WILL", "WONT", "DO", "DONT", "IAC",
};

// Options that tnknown() turns down get the literal here, so the lower-case "unknown" that ends
// tnoptnames is not what they show. The result points at static text and must not be freed.
const char *tnoptname(int opt) {
  return tnknown(opt) ? tnoptnames[tnoptindex(opt)] : "UNKNOWN";
}

const char *tncmdname(int cmd) {
  // The bound keeps the subtraction within the 20 entries: 250 gives index 14, "SB", and 255 gives
  // index 19, "IAC".
  if (cmd >= 236 && cmd <= 255) return tncmdnames[cmd - 236];
  // Tested apart because tncmdnames has no entry for it.
  if (cmd == TN_SAK) return "SAK";
  return "UNKNOWN";
}

// Verbs of the first subnegotiation byte by option ("-" stands for none);
// every option not here: 0 IS, 1 SEND.
static const struct {
  int opt;
  // Indexed by the verb byte itself, so gaps must be held open with nullptr; slots after the last
  // initializer are null too. The size 10 is repeated as the bound in tnsbverb() and must change
  // together with it.
  const char *verbs[10];
} sbverbs[] = {
  {TELOPT_LFLOW, {"OFF", "ON", "RESTART-ANY", "RESTART-XON"}},
  {TELOPT_AUTH, {"IS", "SEND", "REPLY", "NAME"}},
  {TELOPT_ENCRYPT, {"IS", "SUPPORT", "REPLY", "START", "END", "REQUEST-START",
                    "REQUEST-END", "ENC-KEYID", "DEC-KEYID"}},
  {TELOPT_NEWENV, {"IS", "SEND", "INFO"}},
  {TELOPT_STARTTLS, {"IS", "FOLLOWS"}},
  {TELOPT_XAMBER, {"START", "STOP", "REQ-START", "REQ-STOP", "SOP", nullptr,
                   nullptr, nullptr, "RESP-START", "RESP-STOP"}},
  {TELOPT_FORWARDX, {"SCREEN", "OPEN", "CLOSE", "DATA"}},
};

// Searches the table for the option, then takes b as the index into its verbs. The result is never
// null, so traces can print it directly: TELOPT_XAMBER with 8 gives "RESP-START", with 5
// "UNKNOWN".
const char *tnsbverb(int opt, int b) {
  for (const auto &v : sbverbs) {
    if (v.opt != opt) continue;
    if (b >= 0 && b < 10 && v.verbs[b]) return v.verbs[b];
    // A listed option ends its search here and cannot fall through to the IS and SEND defaults
    // below, which would misname a byte that its own row leaves empty.
    return "UNKNOWN";
  }
  if (b == 0) return "IS";
  if (b == 1) return "SEND";
  return "UNKNOWN";
}

// Authentication types and encryption types under their published names.
const char *tnauthtype(int b) {
  // The position is the type number; the two null entries keep "LOKI" at 10 and the names after it
  // in place.
  static const char *const names[16] = {
    "NULL", "KERBEROS_V4", "KERBEROS_V5", "SPX", "MINK", "SRP", "RSA", "SSL",
    nullptr, nullptr, "LOKI", "SSA", "KEA_SJ", "KEA_SJ_INTEG", "DSS", "NTLM",
  };
  // The range is tested before names[b] is read, and a gap counts as unknown: 2 gives
  // "KERBEROS_V5", while 8, 16 and -1 give "UNKNOWN".
  return b >= 0 && b < 16 && names[b] ? names[b] : "UNKNOWN";
}

const char *tnenctype(int b) {
  // Nulls at 5 to 7 keep the CAST names at 8 to 11.
  static const char *const names[12] = {
    "NULL", "DES_CFB64", "DES_OFB64", "DES3_CFB64", "DES3_OFB64", nullptr,
    nullptr, nullptr, "CAST5_40_CFB64", "CAST5_40_OFB64", "CAST128_CFB64",
    "CAST128_OFB64",
  };
  // As in tnauthtype(), negative numbers, numbers past the end and gaps all come out as "UNKNOWN",
  // so 6 and 12 read alike.
  return b >= 0 && b < 12 && names[b] ? names[b] : "UNKNOWN";
}

// TELOPT: the Telnet commands by name.
kwentry tncmdtab[] = {
  {"abort", TN_ABORT, 0},
  {"ao", TN_AO, 0},
  {"ayt", TN_AYT, 0},
  {"brk", TN_BRK, 0},
  {"dmark", TN_DM, 0},
  {"do", TN_DO, 0},
  {"dont", TN_DONT, 0},
  {"ec", TN_EC, 0},
  {"el", TN_EL, 0},
  {"eof", TN_EOF, 0},
  {"eor", TN_EOR, 0},
  {"ga", TN_GA, 0},
  {"iac", TN_IAC, 0},
  {"ip", TN_IP, 0},
  {"nop", TN_NOP, 0},
  {"sak", TN_SAK, 0},
  {"sb", TN_SB, 0},
  {"se", TN_SE, 0},
  {"susp", TN_SUSP, 0},
  {"will", TN_WILL, 0},
  {"wont", TN_WONT, 0},
};
// Counted here because sizeof needs the complete array; a new entry is included without further
// change. The keywords stand in ascending order, which an addition should keep.
int ntncmd = (int)(sizeof(tncmdtab) / sizeof(tncmdtab[0]));

// TELOPT: the options of the option table by name.
kwentry tnopttabkw[] = {
  {"3270-regime", 29, 0},
  {"authentication", 37, 0},
  {"binary", 0, 0},
  {"byte-macro", 19, 0},
  {"charset", 42, 0},
  {"com-port-control", 44, 0},
  {"data-entry-terminal", 20, 0},
  {"echo", 1, 0},
  {"encryption", 38, 0},
  {"end-of-record", 25, 0},
  {"extend-ascii", 17, 0},
  {"forward-x", 49, 0},
  {"ibm-sak", 200, 0},
  {"lflow", 33, 0},
  {"linemode", 34, 0},
  {"logout", 18, 0},
  {"name", 4, 0},
  {"naocrd", 10, 0},
  {"naoffd", 13, 0},
  {"naohtd", 12, 0},
  {"naohts", 11, 0},
  {"naol", 8, 0},
  {"naolfd", 16, 0},
  {"naop", 9, 0},
  {"naovtd", 15, 0},
  {"naovts", 14, 0},
  {"naws", 31, 0},
  {"new-environment", 39, 0},
  {"old-environ", 36, 0},
  {"output-marking", 27, 0},
  {"pragma-heartbeat", 140, 0},
  {"pragma-logon", 138, 0},
  {"rcp", 2, 0},
  {"rcte", 7, 0},
  {"remote-serial-port", 43, 0},
  {"send-location", 23, 0},
  {"send-url", 48, 0},
  {"sspi-logon", 139, 0},
  {"start-tls", 46, 0},
  {"status", 5, 0},
  {"supdup", 21, 0},
  {"supdup-output", 22, 0},
  {"suppress-go-ahead", 3, 0},
  {"suppress-local-echo", 45, 0},
  {"tacacs-uid", 26, 0},
  {"terminal-type", 24, 0},
  {"timing-mark", 6, 0},
  {"tn3270e", 40, 0},
  {"tspeed", 32, 0},
  {"ttyloc", 28, 0},
  {"x.3-pad", 30, 0},
  {"xamber", 47, 0},
  {"xauth", 41, 0},
  {"xdisploc", 35, 0},
};
// The second field holds the option number as sent on the wire, not the record index that
// tnoptindex() yields: "ibm-sak" is 200 here, though its name is entry 53 of tnoptnames. This
// table is also in ascending character order, digits before letters.
int ntnoptkw = (int)(sizeof(tnopttabkw) / sizeof(tnopttabkw[0]));
