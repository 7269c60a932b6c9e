// Connections and the terminal: choosing, opening and closing connections
// (SET LINE, SET HOST), CONNECT mode, the network directory, TCP sockets and
// their options, Telnet negotiation with its option table, the dialer and
// the modem table, TRANSMIT, TRANSLATE, SCRIPT, PING and FTP.
//
//   connect.cpp   connection state, setlin, clsconnx, doconect, ctlnames
//   net.cpp       netopen, netclos, socket options, the peer's name
//   netdir.cpp    network-directory lookup
//   telnet*.cpp   Telnet negotiation (see telnet.h)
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

// ---- Telnet (telnet.h) ----
#include "connect/telnet.h"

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
