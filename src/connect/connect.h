// Connections and the terminal: choosing, opening and closing connections
// (SET LINE, SET HOST), CONNECT mode, the network directory, TCP sockets and
// their options, Telnet negotiation with its option table, the dialer and
// the modem table, TRANSMIT, TRANSLATE, SCRIPT, PING and FTP.
//
//   connect.cpp   connection state, setlin, clsconnx, doconect, ctlnames
//   net.cpp       netopen, netclos, socket options, the peer's name
//   netdir.cpp    network-directory lookup
//   telnet.cpp    the Telnet option table and negotiation
//   dial.cpp      dialer, modem types, phone-number conversion
//   transmit.cpp  TRANSMIT, TRANSLATE, SCRIPT, PING, FTP
#pragma once
#include "cmdparse/cmdparse.h"

// ---- Connection state ----
enum { LINNAMLEN = 1024 };
extern char linename[LINNAMLEN];  // the current line as given to SET LINE/HOST
extern int connsdisabled;  // NOLOCAL: no new connections
extern int cxnettype;      // network type of the open connection: NET_TCPB, NET_PTY, 0
extern int cxtype;         // connection type, CXT_* of startup/tables.h
extern int netkind;        // network type chosen for the next connection
extern int savenettype;    // -1 none
extern int cxcount;        // connections made
extern int escape;         // CONNECT escape character, 28
extern int apcactive;      // 0 none, 1 APC text runs (APC ON), 2 runs restricted
extern int apcstatus;      // SET TERMINAL APC: 0 off, 1 on, 2 unchecked
extern int tcp_incoming;   // the connection was accepted from outside
extern int tcpsrfd;        // listening socket of SET HOST *, -1 none
extern const char *ctlnames[32];  // "NUL" .. "US"

// Network types (nettypetab values; a connection's mdmtyp is minus these).
enum { NET_TCPB = 1, NET_CMD = 11, NET_PTY = 16 };
extern kwentry nettypetab[];
extern int nnettypes;

// Application protocols of a network connection (ttnproto).
enum { NP_NOTELNETINIT = 0, NP_TELNET = 1, NP_LOGIN = 6, NP_XAMBER = 7,
       NP_RAWSOCKET = 9, NP_AUTO = 255 };
extern int ttnproto;

// Closes the connection (asks first when ask and hupok() refuses: -1);
// 1 closed, 0 nothing was open.
int clsconnx(int ask);
// SET LINE / SET HOST (code 44 = SET HOST): reads the rest of the command,
// opens the connection; the parser's codes, 1 opened, 0 failed.
int setlin(int code, int zz, int fc);
// CONNECT mode until the escape command, a trigger or loss of connection;
// q >= 0 sets quiet for its duration. The session's result, 0 refused.
int doconect(int q);

// ---- Sockets ----
extern int sokeepalive, solinger_on, solinger_time, sodontroute, sosndbuf, sorcvbuf;
extern unsigned long peeripnum;  // the peer's address found by xbgetpeer()
extern char myipaddr[20];        // this host's address, "" until found
// Opens a network connection of nettype for ttopen(); >= 0 ok, < 0 failed.
int netopen(const char *name, int *lcl, int nettype);
// Closes the network connection once; the close() result.
int netclos(void);
// Discards waiting network input (performing Telnet commands in it); 0, -1.
int netflui(void);
// BREAK on the network connection (IAC BRK on Telnet); 0 when not Telnet.
int net_sendbreak(void);
int keepalive(int on);
int xb_linger(int on, int timo);
int dontroute(int on);
int sendbuf(int size);
int recvbuf(int size);
// The peer's host name (else dotted address), NULL when none; static.
char *xbgetpeer(void);
// Fills myipaddr; 0, or -1 when no address is found.
int getlocalipaddr(void);

// ---- Network directory ----
enum { MAXNETDIR = 32, MAXNETMATCH = 4096 };
extern char *netdir[MAXNETDIR];  // the directory files
extern int nnetdir;              // how many
extern int nhcount;              // matches of the last lookup (at most 4095)
extern char *nh_p[MAXNETMATCH];      // address of each match
extern char *nh_p2[MAXNETMATCH];     // its network-type word
extern char *nh_px[4][MAXNETMATCH];  // its arguments 1 to 4, NULL when absent
extern char *nh_name;                // the entry name that matched
// Looks name up in the network directories; the match count, -1 failure.
int lunet(const char *name);
void lunetinit(void);
void netdirinit(void);

// ---- Telnet ----
enum { TNOPT_COUNT = 55, TELOPT_XAMBER = 47 };
enum { TN_REFUSE = 0, TN_ACCEPT = 1, TN_REQUEST = 2, TN_REQUIRE = 3 };
struct tnoptrec {
  unsigned char srv_me_pol, srv_u_pol;   // configured, as server
  unsigned char cli_me_pol, cli_u_pol;   // configured, as client
  unsigned char me_pol, u_pol;           // in force on this connection
  unsigned char me_on, u_on;             // agreed for this side, the peer
  unsigned char pend_will, pend_do, pend_wont, pend_dont, pend_sb;
  // Option data.
  unsigned char sb_deferred;             // TERMINAL-TYPE, NAWS, SEND-LOCATION, ...
  int naws_width, naws_height;           // NAWS: the size last sent
  char *env_request;                     // NEW-ENVIRONMENT: saved SEND request
  int env_reqlen;
  unsigned char me_start, req_start_sent, req_stop_sent, u_start, sop_rcvd;  // Xamber option
};
extern tnoptrec tnopttab[TNOPT_COUNT];
// The record of a Telnet option number (54 for every unknown option).
int tnoptindex(int opt);
extern int tnnvtnewline;   // after CR in NVT mode: 0 nothing, 1 NUL, 2 LF, 3 LF alone
extern int tnbinnewline;   // the same in BINARY mode (and rlogin)
extern int termnewline;    // SET TERMINAL NEWLINE-MODE
extern int tn_binxfer;     // SET TELNET BINARY-TRANSFER-MODE
extern int tn_init;        // negotiation has started on this connection
// Start-up option policies; clears all option states; 1.
int tn_defaults(void);
// Per-connection reset of the option states and policies; 0.
int tn_optreset(void);
// Starts negotiation per ttnproto; 1 done, 0 nothing to do, -1 failure.
int tn_ini(void);
// One Telnet command after IAC (c is 255), reading more through readc.
// 0 handled, 1 echo on, 2 echo off, 3 data byte 255, 4 Xamber option
// subnegotiation, 5 start-of-packet may have changed, 6 DO LOGOUT,
// -1 error, -2 read failed or closed, -3 closed (required option refused).
int tn_doop(int c, int echo, int (*readc)(int timo));
// Moves held bytes back into the line's read-ahead ring; 1.
int tn_push(void);
// Sends the window size when NAWS is agreed and it changed; 0, -1.
int tn_sendnaws(void);
// Sends IAC cmd opt unless pending; 1 sent, 0 not sent, -1 not Telnet/error.
int tn_sopt(int cmd, int opt);
// Xamber-option subnegotiation of type; 0 not Telnet, -1 unknown type.
enum { XA_START = 0, XA_STOP = 1, XA_REQ_START = 2, XA_REQ_STOP = 3, XA_SOP = 4,
       XA_RESP_START = 8, XA_RESP_STOP = 9 };
int tn_sxsb(int type);
// Waits (at most 120 s) until no negotiation is pending; 0 done, -1 failed.
int tn_wait(const char *where);
// REQ-START (2) or REQ-STOP (3) to the peer's server; see connect.cpp.
int ixs_wait(int type, int flag);

// ---- Dialer and modems ----
extern int dialconnect, dialcon_quiet, dialstatus;
enum { dm_lp = 157, dm_sp, dm_pd, dm_td, dm_wa, dm_wd, dm_rc };
extern kwentry mdmkwtab[];
extern int nmdmkw;
extern int userdefmdm;
// DIAL, REDIAL, LOOKUP, ANSWER, PDIAL.
int dodial(int cx);
// The dialable form of a phone number (static, at most 127), "" when none.
char *dialcvtnum(const char *number);
void dialenv(void);
// Dial-modifier string of the current modem type, "" when none.
const char *dialmodstr(int code);
void initmdm(int type);
// Hangs up the modem with its command; 0 nothing to do, -1, or its result.
int mdmhup(void);
// Name of the current modem type, "none" for 0.
const char *mdmtypname(void);

// ---- TRANSMIT, TRANSLATE, SCRIPT, PING, FTP ----
extern int xmitprompt;     // SET TRANSMIT PROMPT, 0 none
extern int xmitstop;       // TRANSMIT or TRANSLATE was interrupted (xmitintr)
// 1 success, 0 failure, -2 a command source under NOPUSH.
int xmit(const char *name, int prompt, int xlate, int binary);
// TRANSLATE a file between file character sets; 1 success.
int xlate(const char *infile, const char *outfile, int fromset, int toset);
// SCRIPT: runs an expect-send script on the line; 1 success, 0 failure.
int script_run(const char *text);
int runping(void);
int runftp(void);
