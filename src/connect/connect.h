// Connections and the terminal: choosing, opening and closing connections
// (SET LINE, SET HOST), CONNECT mode, the network directory, TCP sockets and
// their options, Telnet negotiation with its option table, the dialer and
// the modem table, TRANSMIT, TRANSLATE, SCRIPT, PING and FTP.
//
//   connect.cpp   connection state, doconect, CONNECT and CQ, triggers,
//                 the modem-signal display, ctlnames
//   conect.cpp    the terminal session (conect)
//   conesc.cpp    its escape commands and menu
//   apc.cpp       escape sequences, APC strings, transparent printing
//   setlin.cpp    setlin, clsconnx, the connection commands, SET CARRIER-WATCH
//   flow.cpp      flow control chosen by the connection type
//   confirm.cpp   the yes-or-no question, the warning before a connection is left
//   cxlog.cpp     the connection log and SHOW CONNECTION
//   hooks.cpp     the table of the connection's calls up (see hooks.h)
//   net.cpp       netopen, netclos, netflui, the peer's and this host's names
//   netsrv.cpp    the listening server (SET HOST *)
//   sockopt.cpp   socket options
//   rlogin.cpp    the rlogin handshake, urgent data and window size
//   srv.cpp       DNS SRV lookups
//   netdir.cpp    network-directory lookup
//   telnet*.cpp   Telnet negotiation (see telnet.h)
//   dial*.cpp, modem*.cpp, setmodem.cpp, mdmresp.cpp
//                 modems and dialing (see dial.h)
//   transmit.cpp  TRANSMIT, TRANSLATE
//   script.cpp    SCRIPT
//   extprog.cpp   PING, FTP
//   http.cpp      the HTTP/1.0 client
#pragma once
#include <string>
#include <vector>
#include "cmdparse/cmdparse.h"
#include "sys/line.h"  // the line state, network types and protocols

// ---- Connection state ----
// Connection types that index flowdefs.
enum { CXT_REMOTE = 0, CXT_DIRECT, CXT_MODEM, CXT_TCPIP, CXT_X25, CXT_DECNET,
       CXT_LAT, CXT_NETBIOS, CXT_NPIPE, CXT_SSH, CXT_PIPE, NCXTYPES };
extern int flowdefs[NCXTYPES];
// Fills flowdefs with the start-up choices and sets flow from cxtype's entry.
void initflow(void);
extern int autoflow;       // flow control follows the connection type
// Automatic flow control: flow from the connection type or the modem.
void setflow(void);
extern int cxtype;         // connection type, CXT_*
extern int netkind;        // network type chosen for the next connection
extern int savenettype;    // -1 none
extern int cxcount;        // connections made
extern int apcactive;      // 0 none, 1 an APC command text, 2 an autodownload command
// The autodownload detector of INPUT and CONNECT, one received character
// (apc.cpp): a send-init or the ZMODEM start puts the command that receives
// into the APC buffer and makes it a restricted APC (apcactive 2), which
// ends the wait. A server-command packet is not acted on here: a host the
// user connected to cannot start a server.
void autodown(int c);
extern int apcstatus;      // SET TERMINAL APC: 0 off (initial), 1 on, 2 unchecked
extern const char *ctlnames[32];  // "NUL" .. "US"
extern int cxcmd;          // the command opens a connection and goes into it
extern int haveline;       // a line or connection was chosen
extern int closedby;       // why the connection closed (1 = closed by this side)
extern int exitondisc;     // SET EXIT ON-DISCONNECT
extern int cmdlexit;       // exit when the command-line connection ends
extern int reliablefixed;  // the user fixed SET RELIABLE, 0
extern int hints;          // SET HINTS, 1
extern int cmask;          // terminal byte mask, 0xff or 0x7f
extern unsigned char *keymap;  // CONNECT's key map: 256 entries, identity at start
extern char **macrotab;        // 256 key macros, all NULL at start
extern char seslogname[1024];  // the session log's file name
// SET TERMINAL settings read by CONNECT.
extern int escenab;        // the escape character is enabled, 1
extern int termlocksh;     // LOCKING-SHIFT, 0
extern int termprint;      // PRINT: transparent-print sequences obeyed, 0
extern int crdisp;         // CR-DISPLAY CRLF 1, NORMAL 0
extern int tt_unicode;     // UNICODE, 0
extern char *trigger[8];   // TRIGGER strings, NULL after the last
extern char *triggerval;   // the trigger that ended the last session, NULL none

// The keywords of the network types (NET_*, sys/line.h).
extern kwentry nettypetab[];
extern int nnettypes;

// ---- The connection log (cxlog.cpp) ----
extern int dialog;         // the connection log is open
extern char dialogname[1024];  // its file name
// Connection log: end the record; start one for a serial line or a network
// connection; elapsed seconds of the current or last connection.
enum { CXLOGBUFL = 1024 };
extern char cxlogbuf[CXLOGBUFL];  // the current or last connection record
extern int cx_active;      // a record is open
extern long cx_prev;       // elapsed seconds of the last ended record
void dologend(void);
void dologline(void);
void dolognet(void);
long dologshow(int show);
// Seconds from one "yyyymmdd hh:mm:ss" stamp to another (LONG_MIN when
// either is not a stamp).
long stampdiff(const char *from, const char *to);

// ---- Opening and closing connections (setlin.cpp) ----
extern char *setlinemsg;       // text of the last SET LINE/HOST failure, NULL
extern int savemdmtyp;         // modem type before a network open, -1 none
extern int saveduplex;         // duplex before a TCP/IP open, -1 none
extern char saveduidbuf[256];  // uidbuf before a one-connection user name
extern int uidonce;            //   it is saved
extern char *hostuserid, *hostpassword;  // given in this command, NULL none
extern int hostuseridused;
extern char loginpass[256];    // password for the next login
extern int loginpassset, loginpassmode;
extern char loginprompt[256];  // SET LOGIN PROMPT
extern int savedtnwait;        // tnwait before a one-connection /WAIT (telnet.h)
extern int cwtimeout;          // SET CARRIER-WATCH ON's wait, seconds
// SET CARRIER-WATCH (and SET MODEM CARRIER-WATCH): reads the rest.
int setcarrier(void);

extern int xitwarn;        // SET EXIT WARNING: 0 off, 1 on, 2 always
// May the connection be left? 1 yes, 0 no (asks when it must).
int hupok(int closing);
// The yes-or-no question: 1 yes, 0 no, 2 quit (when allowed), -4 end of input.
int getyesno(const char *question, int quitallowed);
// Closes the connection (asks first when ask and hupok() refuses: -1);
// 1 closed, 0 nothing was open. The line is the default device afterwards.
int clsconnx(int ask);
// SET LINE / SET HOST (code 44 = SET HOST and the connection commands):
// reads the rest of the command, opens the connection; the parser's codes,
// -9 after a message, 1 opened, 0 failed, or CONNECT's result.
int setlin(int code, int zz, int fc);
// Gives back the one-connection user name and tnwait.
void setlinrestore(void);
// SET LINE, SET PORT (15) and SET HOST (44) with their callers' preparation.
int setlincmd(int cx);
// TELNET (87), RLOGIN (121), IXSD (191), PIPE (155) and PTY (225).
int doconncmd(int cx);
// After every command: the login password state saved by SET HOST.
void setlinpwreset(void);
// CONNECT mode until the escape command, a trigger or loss of connection;
// q >= 0 sets quiet for its duration. The session's result, 0 refused.
int doconect(int q);
// CONNECT (3) and CQ (139): reads the rest and goes into the session.
int doxconn(int cx);

// ---- CONNECT mode (conect.cpp, conesc.cpp, apc.cpp, connect.cpp) ----
enum { CONIBUFL = 4096, CONOBUFL = 1024, KBBUFL = 257, CONTMPBUFL = 4096, CONXBUFL = 16,
       CONESCBUFL = 63, APCBUFLEN = 32771 };
extern char *conibuf;      // line bytes read ahead (ibc of them not yet handled)
extern char *conobuf;      // bytes waiting for the screen (obc)
extern char *kbbuf;        // keyboard bytes read ahead (kbc)
extern char *contmpbuf;    // messages and small commands for the line
extern int ibc, obc, kbc;
extern char outxbuf[CONXBUFL], inxbuf[CONXBUFL];  // one byte after translation
extern int conactive;      // the session goes on while 1
extern int conhangup;      // 2: hang up at the end of the session
extern int conquit;        // exit after the session (escape command Q)
extern const char *kmptr;  // the key macro being sent, NULL none
extern int sosi_out, sosi_in;  // locking-shift states: keyboard, line
extern int contcs;         // intermediate set of the translation pair, 0 none
extern int conunimode;     // 0 bytes, 1 the remote set is UTF-8, 2 the local one
extern int contcssize;     // size of the set converted to or from UTF-8
extern int zmadl;          // a ZMODEM start may be recognised
extern int escseq;         // escape sequences are tracked
extern int sepshown;       // the last session ended with its separator
extern int savedlanguage;  // language at the start of the session
extern const char *trigptr[8];  // per trigger the next character to match
extern int inesc[2], oldesc[2];  // escape states: [0] line, [1] keyboard
extern char conescbuf[CONESCBUFL + 1];  // the sequence being received
extern int conescblen;
extern int prtopen;        // transparent printing is on
extern int noprinter;      // printing is disabled
extern int apclength;      // bytes of the APC string collected
extern const int apcbuflen;  // the most an APC string may have, 32771
extern char *apcbuf;       // the APC string, LINBUFSIZ bytes (allocated by cmdini)
// The session: 0 it did not start (a message was printed), 1 it ran.
int conect(void);
// The next line byte (timeout ignored), the reader given to tn_doop; -2
// when the line failed or closed.
int conlinc(int timo);
void conoutc(int c);       // a byte for the screen
void conoutflush(void);    // the screen buffer written out
int kbget(void);           // the next keyboard byte, -1 failure
void doesc(int key);       // one escape command
int conhelp(void);         // the menu; the key typed at it
// Follows the escape sequences of one direction (0 line, 1 keyboard);
// 1 when c completed an APC string from the line.
int chkaes(int c, int direction);
void chkaesreset(void);    // both directions back to normal, buffer empty
void prt_open(void);       // transparent printing on (channel 11)
void prt_close(void);      // and off
// The index of the trigger that c completed, or -1; autoexitreset puts
// every match back to its start (after the trigger list changed).
int autoexitchk(int c);
void autoexitreset(void);
// The modem signals of the line (the escape status and SHOW
// COMMUNICATIONS).
void showmdmsig(void);
void sholine(void);        // " Line: ..., Modem type: ..."
// The line-speed keywords (value: bits a second / 10), sorted, built once
// from the speeds the system offers.
extern kwentry *speedtab;
extern int nspeedkw;
void buildspeedtab(void);

// ---- TCP connections (net.cpp, netsrv.cpp) ----
extern char namecopy[100];       // the name being opened
extern char hostipstr[20];       // dotted address of the connected host, ""
extern unsigned long myipbin;    //   as a number, host order
extern unsigned long peeripnum;  // the peer's address found by xbgetpeer()
extern int srvlookup;            // SET TCP DNS-SERVICE-RECORDS, 0
extern int revdnsmode;           // SET TCP REVERSE-DNS-LOOKUP: 0 off, 1 on, 2 auto
extern char *bindaddr;           // SET TCP ADDRESS, NULL any
extern unsigned short tcpsrv_port;  // port of tcpsrfd, 0 none
// Opens a TCP connection for ttopen(): "host", "host:service", a URL, or
// "*[:service]" to wait for one. name (at least 81 bytes) is rewritten to
// the host's full name and the service after a reverse lookup. 0, -1.
int netopen(char *name, int *lcl, int nettype);
// Waits for an incoming connection on the name's port; 0, -1.
int tcpsrv_open(char *name, int *lcl, int nettype, int timo);
// Closes the network connection once; the close() result.
int netclos(void);
// Discards waiting network input (performing Telnet commands in it); 0.
int netflui(void);
// Sets ttnproto from a service name or number.
void net_svcproto(const char *service);
// BREAK on the network connection (IAC BRK on Telnet): 1, 0 not Telnet, -1.
int net_sendbreak(void);
// The peer's host name (else dotted address), NULL when none; static.
char *xbgetpeer(void);
// The full name of a host that may carry ":port" (the port kept); static.
char *xbgetfqhn(const char *hostport);
// Fills myipaddr and myipbin; 0, or -1 when no address is found.
int getlocalipaddr(void);
// The index-th address of this host's name, dotted, into buf; 0, -1.
int getlocalipaddrs(char *buf, int len, int index);
// A URL's "user[:password]@" taken out of name in place; the user into
// user (usize bytes). 1 when something was taken out.
int netstripuser(char *name, char *user, int usize);

// ---- Socket options (sockopt.cpp) ----
extern int sokeepalive, solinger_on, solinger_time, sodontroute, sosndbuf, sorcvbuf;
// Each applies its option to the connection's socket when there is one and
// records the value in force: 1 recorded, 0 the socket refused.
int keepalive(int on);
int xb_linger(int on, int timo);
int dontroute(int on);
int sendbuf(int size);
int recvbuf(int size);
int no_delay(int on);

// ---- rlogin (rlogin.cpp) ----
extern int rlog_mode;   // 1 cooked, 0 raw (the server's last urgent byte)
// The client handshake on a fresh connection; 0, -1.
int rlog_ini(void);
// SIGURG: records that urgent data came.
void rlogoobh(int sig);
// Takes an urgent byte waiting on the line and acts on it; 1 one was taken.
int rlog_urgent(void);
// The window size when the server asked for it; 0, -1 write failed.
int rlog_naws(void);

// ---- DNS SRV (srv.cpp) ----
struct sockaddr_in;
// SRV records of _service._protocol.host, in priority order, as IPv4
// addresses with ports; 1 and a list to free(), 0 none.
int dns_srv(const char *host, const char *service, const char *protocol,
            struct sockaddr_in **list, int *count);
// The SRV records of a DNS answer of len bytes, priority order (a stable
// order among equals): 1 and the records, 0 none or a malformed answer.
struct srvrec {
  int priority, weight, port;
  char target[1025];
};
int srv_parse(const unsigned char *answer, int len, srvrec **recs, int *count);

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
// Frees the match list (nhcount becomes 0).
void lunetfree(void);

// ---- Telnet (telnet.h) ----
#include "connect/telnet.h"

// ---- Dialer and modems (dial.h) ----
enum { dm_lp = 157, dm_sp, dm_pd, dm_td, dm_wa, dm_wd, dm_rc };
#include "connect/dial.h"

// ---- TRANSMIT, TRANSLATE, SCRIPT, PING, FTP, HTTP ----
extern int xmitprompt;     // SET TRANSMIT PROMPT, 0 none
extern int xmitfill;       // SET TRANSMIT FILL: a blank line's fill character, 0 none
extern int xmitlf;         // SET TRANSMIT LINEFEED, 0
extern int xmitecho;       // SET TRANSMIT ECHO, 1
extern int xmitlocksh;     // SET TRANSMIT LOCKING-SHIFT, 0
extern int xmitpause;      // SET TRANSMIT PAUSE, milliseconds
extern int xmittimo;       // SET TRANSMIT TIMEOUT, seconds, 1
enum { XMITEOFL = 50 };
extern char xmiteof[XMITEOFL + 1];  // SET TRANSMIT EOF: sent after a file
extern int scriptecho;     // SET SCRIPT ECHO, 0
extern char ftpapp[1024];  // SET FTP-CLIENT, "ftp"
extern char ftpopts[128];  // its options
extern int xmitstop;       // TRANSMIT or TRANSLATE was interrupted (xmitintr)
// 1 success, 0 failure, -2 a command source under NOPUSH.
int xmit(const char *name, int prompt, int xlate, int binary);
// TRANSLATE a file between file character sets; 1 success.
int xlate(const char *infile, const char *outfile, int fromset, int toset);
// The transfer set through which a byte translation between file sets
// cs1 and cs2 passes (TC_TRANSP none).
int pairxlatcs(int cs1, int cs2);
// SCRIPT: runs an expect-send script on the line; 1 success, 0 failure.
int script_run(const char *text);
extern int scriptwait;     // seconds an expect waits (~w), 15
// PING and FTP: the rest of the command, then the program with those
// words (no shell); 1 it ran and exited 0, 0 otherwise, or a parser code.
int runping(void);
int runftp(void);

// The words of a text: blanks separate them, braces or double quotes
// group one (the grouping characters removed).
int xbsplitwords(const char *text, std::vector<std::string> &words);

// ---- HTTP (http.cpp) ----
enum { HTTP_GET = 0, HTTP_PUT = 1, HTTP_POST = 2, HTTP_INDEX = 3, HTTP_HEAD = 4, HTTP_DELETE = 5 };
// One HTTP/1.0 request (op one of HTTP_*) over the open TCP connection,
// which is closed afterwards. headers: a brace list of at most 8 header
// lines; array: the letter of the array for the reply's headers, or 0; pwd
// (may be NULL) is cleared before the call returns. 1 success, 0 failure,
// and success set the same way.
int httpcmd(int op, const char *local, const char *remote, const char *agent,
            const char *headers, const char *user, char *pwd, const char *mime, int array);
// The request routines behind it (hdrs: at most 8 lines, NULL after the
// last); 0 ok, -1 failed.
int hreq_get(const char *agent, char **hdrs, const char *user, char *pwd, int array,
             const char *local, const char *path);
int hreq_head(const char *agent, char **hdrs, const char *user, char *pwd, int array,
              const char *local, const char *path);
int hreq_index(const char *agent, char **hdrs, const char *user, char *pwd, int array,
               const char *local, const char *path);
int hreq_put(const char *agent, char **hdrs, const char *mime, const char *user, char *pwd,
             int array, const char *local, const char *path);
int hreq_post(const char *agent, char **hdrs, const char *mime, const char *user, char *pwd,
              int array, const char *local, const char *path);
int hreq_delete(const char *agent, char **hdrs, const char *user, char *pwd, int array,
                const char *path);
// The time of an HTTP date ("Wdy, DD Mon YYYY HH:MM:SS GMT"), -1 none.
long httpdate(const char *value);
