// Telnet: the option table with its policies, negotiation at the start of a
// connection, the command interpreter that every reader of the line hands
// an IAC to, the subnegotiations and the Xamber Telnet option.
//
//   telnet.cpp         the option table, defaults, per-connection reset,
//                      the settings, tn_debug
//   telnet_tab.cpp     the name tables and keyword tables (data only)
//   telnet_nego.cpp    tn_ini, tn_sopt, tn_outst, tn_wait, tn_push, tn_flui
//   telnet_doop.cpp    tn_doop and tn_sb
//   telnet_sb.cpp      the subnegotiations we send and receive, SIGWINCH
//   telnet_xamber.cpp  the Xamber option: tn_sxsb, tn_xsbrcv, ixs_wait
//   telnet_cmd.cpp     the TELOPT command
//
// The Telnet layer acts only on a TCP/IP connection (cxnettype 1) that
// speaks Telnet (ttnproto NP_TELNET); its senders do nothing otherwise.
#pragma once

// ---- Protocol bytes ----
enum {
  TN_IAC = 255, TN_DONT = 254, TN_DO = 253, TN_WONT = 252, TN_WILL = 251,
  TN_SB = 250, TN_GA = 249, TN_EL = 248, TN_EC = 247, TN_AYT = 246,
  TN_AO = 245, TN_IP = 244, TN_BRK = 243, TN_DM = 242, TN_NOP = 241,
  TN_SE = 240, TN_EOR = 239, TN_ABORT = 238, TN_SUSP = 237, TN_EOF = 236,
  TN_SAK = 200
};

// Option numbers the code names.
enum {
  TELOPT_BINARY = 0, TELOPT_ECHO = 1, TELOPT_SGA = 3, TELOPT_LOGOUT = 18,
  TELOPT_SNDLOC = 23, TELOPT_TTYPE = 24, TELOPT_NAWS = 31, TELOPT_LFLOW = 33,
  TELOPT_XDISPLOC = 35, TELOPT_AUTH = 37, TELOPT_ENCRYPT = 38,
  TELOPT_NEWENV = 39, TELOPT_COMPORT = 44, TELOPT_STARTTLS = 46, TELOPT_XAMBER = 47,
  TELOPT_FORWARDX = 49, TELOPT_PRAGMA_LOGON = 138, TELOPT_SSPI_LOGON = 139,
  TELOPT_PRAGMA_HEARTBEAT = 140, TELOPT_IBMSAK = 200
};

// Subnegotiation codes: TERMINAL-TYPE, XDISPLOC, NEW-ENVIRONMENT types and
// NEW-ENVIRONMENT's markers.
enum { TNQ_IS = 0, TNQ_SEND = 1, TNQ_INFO = 2 };
enum { TNENV_VAR = 0, TNENV_VALUE = 1, TNENV_ESC = 2, TNENV_USERVAR = 3 };

// ---- The option table ----
enum { TNOPT_COUNT = 55, TNOPT_UNKNOWN = 54 };

// Policies (telpolicy): what this side does when the peer asks, and
// whether it asks itself.
typedef unsigned char telpolicy;
enum { TN_REFUSE = 0, TN_ACCEPT = 1, TN_REQUEST = 2, TN_REQUIRE = 3 };

// One option. "me" is this side doing the option (WILL from us, DO from
// the peer), "u" the peer doing it.
struct tnoptrec {
  telpolicy srv_me_pol, srv_u_pol;       // configured, as Telnet server
  telpolicy cli_me_pol, cli_u_pol;       // configured, as client
  telpolicy me_pol, u_pol;               // in force on this connection
  unsigned char me_on, u_on;             // agreed for this side, the peer
  unsigned char pend_will, pend_do, pend_wont, pend_dont, pend_sb;
  // Option data of a few records.
  unsigned char sb_deferred;             // TTYPE, NAWS, XDISPLOC, SNDLOC, NEWENV
  int naws_width, naws_height;           // NAWS: the size last sent
  char *env_request;                     // NEW-ENVIRONMENT: saved SEND request
  int env_reqlen;                        //   its length (without IAC NUL)
  unsigned char me_start, req_start_sent, req_stop_sent, u_start, sop_rcvd;  // xamber
};
extern tnoptrec tnopttab[TNOPT_COUNT];
// WILL, WONT, DO, DONT sent in a row per record (the loop guard).
extern unsigned char tnloopcnt[TNOPT_COUNT][4];

// The record of an option number: 0-49 their own, 138-140 records 50-52,
// 200 record 53, every other number the shared record 54.
int tnoptindex(int opt);
inline tnoptrec &tnopt(int opt) { return tnopttab[tnoptindex(opt)]; }
// 1 for the options that have records of their own.
int tnknown(int opt);

// ---- Names (telnet_tab.cpp) ----
extern const char *const tnoptnames[TNOPT_COUNT];  // by record
extern const char *const tncmdnames[20];           // command bytes 236-255
// The name of an option number for traces, "UNKNOWN" for unknown options.
const char *tnoptname(int opt);
// The name of a command byte, "SAK" for 200, else "UNKNOWN".
const char *tncmdname(int cmd);
// The trace name of the first byte of a subnegotiation of opt.
const char *tnsbverb(int opt, int b);
// Further names of AUTHENTICATION and ENCRYPTION in traces.
const char *tnauthtype(int b);
const char *tnenctype(int b);
// The TELOPT command's keyword tables.
struct kwentry;
extern kwentry tncmdtab[];
extern int ntncmd;
extern kwentry tnopttabkw[];
extern int ntnoptkw;

// ---- Settings (SET TELNET and SET TELOPT write them) ----
extern int tnecholocal;    // ECHO LOCAL 1 (do not ask the server to echo), REMOTE 0
extern int tnremoteecho;   // REMOTE-ECHO: as echoing server, send typed bytes back
extern int tndebug;        // DEBUG: negotiations shown on the screen
extern char *ttypetext;    // TERMINAL-TYPE, NULL or empty: from TERM
extern int tnnoencxfer;    // NO-ENCRYPT-DURING-XFER
extern int tnbugbinme;     // BUG BINARY-ME-MEANS-U-TOO
extern int tnbugbinu;      // BUG BINARY-U-MEANS-ME-TOO
extern int tnbugloop;      // BUG INFINITE-LOOP-CHECK: the loop guard of tn_sopt
extern int tnbugsbwill;    // BUG SB-IMPLIES-WILL-DO (on)
extern int tn_env_on;      // ENVIRONMENT ON/OFF
extern int &tnenvon;       //   the same variable
extern int tnwait;         // WAIT-FOR-NEGOTIATIONS (on)
extern int tnwaitonce;     // tnwait saved for one connection
extern char *tnuidprompt;  // PROMPT-FOR-USERID, NULL none

// ---- Negotiation state ----
extern int tn_init;        // negotiation has started on this connection
enum { TNWAITBUFL = 4096 };
extern unsigned char tnwaitbuf[TNWAITBUFL];  // data that arrived while waiting
extern int tnwaitcnt;      // bytes in it
extern int tnwaittimo;     // the wait's limit in one-second reads, 120
extern int tnwaitdots;     // progress display: 0 not shown, > 0 shown, -1 done
enum { TNDBGBUFL = 8192 };
extern char tndbgbuf[TNDBGBUFL];  // the current trace line
enum { TNSBBUFL = 1024 };
extern unsigned char tnsbbuf[TNSBBUFL + 2];  // the last received subnegotiation

// ---- telnet.cpp ----
// Start-up policies (the server or client columns put in force by
// sstelnet); every state cleared; 1.
int tn_defaults(void);
// Resets the table for a new connection; 0.
int tn_optreset(void);
// One trace line on the screen (and the debug log) while SET TELNET DEBUG
// or SET TERMINAL DEBUG is on; 0.
int tn_debug(const char *s);
// Tracing is on: the debug log is open or Telnet or terminal debugging.
int tn_tracing(void);
// Formats a trace into tndbgbuf, writes it to the debug log and through
// tn_debug.
void tn_trace(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The connection speaks Telnet: the senders act.
int tn_istelnet(void);

// ---- telnet_nego.cpp ----
// Starts negotiation per ttnproto; 1 done, 0 nothing to do, -1 failure.
int tn_ini(void);
// Sends IAC cmd opt unless the same request is pending or the loop guard
// refuses; 1 sent, 0 not sent, -1 not Telnet, bad command, write failed.
int tn_sopt(int cmd, int opt);
// 1 when an answer is outstanding; with print every one is listed.
int tn_outst(int print);
// Waits for the outstanding answers, keeping data in the wait buffer; 1
// nothing to wait for, 0 done, -1 timeout or failure (see telnet_nego.cpp).
int tn_wait(const char *where);
// Hands the wait buffer back to the line's read-ahead ring; 1.
int tn_push(void);
// Reads what is waiting into the wait buffer, performing commands; 1.
int tn_flui(void);
// Sends the subnegotiations held back during the initial negotiation.
void tn_senddeferred(void);

// ---- telnet_doop.cpp ----
// Results of tn_doop (tndoopres).
enum {
  TNR_IAC = 3, TNR_ECHOOFF = 2, TNR_ECHOON = 1, TNR_XAMBER = 4,
  TNR_LOGOUT = 6, TNR_OK = 0, TNR_ERROR = -1, TNR_REQUIRE = -3
};
// One Telnet command after IAC (c is 255), more bytes read through readc
// (called with 0). The results above, or the reader's own negative value.
int tn_doop(int c, int echo, int (*readc)(int timo));
// Telnet IAC met in line input (c 255): 0 taken, 255 a data byte 255, 1 the
// start of packet may have changed, -2 cancel, -3 the line is closed.
int tt_iac(int c);
// Reads one subnegotiation of opt into tnsbbuf; 1 complete (*len bytes,
// the closing IAC SE included), 0 broken off, or the reader's failure.
int tn_sb(int opt, int *len, int (*readc)(int timo));

// ---- telnet_sb.cpp ----
// IAC SB opt type data IAC SE (data as given, at most 250 bytes); 1 sent,
// 0 not Telnet, -1 data too long or the write failed.
int tn_sbsend(int opt, int type, const unsigned char *data, int len);
int tn_sttyp(void);        // TERMINAL-TYPE IS; 1 sent, 0 not agreed, -1
int tn_sendnaws(void);     // NAWS when the size changed; 0, -1
int tn_sxdisploc(void);    // XDISPLOC IS; 1, 0, -1
int tn_sndloc(void);       // SEND-LOCATION; 0, -1
// NEW-ENVIRONMENT IS for a SEND request (the bytes after SEND, len of
// them, an IAC behind them); 1 sent, 0 no reply, -1 failure.
int tn_snenv(const unsigned char *req, int len);
// Reads NEW-ENVIRONMENT IS or INFO from the client; 1 or 0, -1 no data.
int tn_rnenv(const unsigned char *data, int len);
// Handlers of received subnegotiations (tnsbbuf, len with IAC SE); the
// result for tn_doop: 0, or -1 when an answer failed.
int tn_rcvttype(int len);
int tn_rcvnaws(int len);
int tn_rcvnewenv(int len);
int tn_rcvxdisploc(int len);
int tn_rcvsndloc(int len);
// WONT NAWS as server: the size becomes 80 by 24.
void tn_nawsdefault(void);
// SIGWINCH: records the change; the size goes out at the next safe point.
void tn_winch(int sig);
// Installs tn_winch for SIGWINCH (once).
void tn_armwinch(void);
// Sends the new window size if SIGWINCH came and no line write is under way.
void tn_winchcheck(void);
extern volatile int tnwinchpend;

// ---- telnet_xamber.cpp ----
enum { XA_START = 0, XA_STOP = 1, XA_REQ_START = 2, XA_REQ_STOP = 3, XA_SOP = 4,
       XA_RESP_START = 8, XA_RESP_STOP = 9 };
// Sends the Xamber-option subnegotiation of type; 1, 0 not Telnet, -1.
int tn_sxsb(int type);
// A received one (sb[0] the type, len with IAC SE); 4 handled, 0 not.
int tn_xsbrcv(const unsigned char *sb, int len);
// Asks the peer's server to start (2) or stop (3) and waits for the answer;
// flag 1 throws away the data that arrives meanwhile. 1 or 0, see there.
int ixs_wait(int type, int flag);
// Around a transfer over Telnet (the transfer engine's, through its hooks):
// BINARY asked for in both directions when SET TELNET BINARY-TRANSFER-MODE
// is on, and the Xamber option's server started or stopped for the start
// letter. 0 when the peer's Xamber server was asked for and is not
// available, else 1. tn_xferend puts back what tn_xferbegin changed.
int tn_xferbegin(int letter);
void tn_xferend(void);

// ---- telnet_cmd.cpp ----
// TELOPT: a raw Telnet command by name.
int dotelopt(void);
