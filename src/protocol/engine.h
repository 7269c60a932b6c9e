// The transfer engine: the protocol state machine (quog) and its table,
// the transfer driver (proto, xxproto, ftreset, sgetinit), the sender's and
// the receiver's file operations, and the server's permission switches,
// send-init answer and idle handling.
#pragma once
#include "protocol/attributes.h"
#include "sys/fileops.h"  // printcmd
#include "sys/line.h"     // kactive
#include <array>

// ---- activity and start letter -------------------------------------------
// Start letter of the next operation; input() delivers it once.
extern char sstate;
// Current activity: 0 idle server, 1 setting up, 2 sending, 4 receiving,
// 8 remote or server command, W_CONNECT, W_COMMAND. ORed into xitsta on
// failure.
extern int what;
enum { W_NOTHING = 0, W_INIT = 1, W_SEND = 2, W_RECV = 4, W_REMOTE = 8,
       W_CONNECT = 16, W_COMMAND = 32 };
extern int xferwhat;   // direction of the last transfer (2 or 4)
extern int xferstat;   // outcome of the last transfer, 1 ok, 0 failed
extern int fatalio;    // the last transfer ended with an i/o error
extern int xferinterrupted;  // the last transfer was interrupted by the user
extern int server;     // server mode is active
// The peer of a transfer ended from outside is sent an error packet at
// once; xferabandon also closes the transfer's files as failed (a received
// one kept or discarded by the incomplete-file setting), having told the
// peer when tell is set. Neither does anything outside a transfer.
void xfertellpeer(void);
void xferabandon(int tell);
extern int xfertelnet; // the operation runs over Telnet
extern int xferfailed; // the transfer failed
extern int fatalio;    // it failed on the line (lost, or no longer written)
extern int usrcancel;  // the user cancelled the transfer (or the peer sent an error)
extern int srvidleto;  // the server's idle limit expired
// The exit status being built: the failure bits (1 fatal, 2 send, 4
// receive, 8 server command) of what went wrong so far.
extern int xitsta;         // exit status being built (failure bits ORed in)

// ---- The ways out (ending.cpp) ----
// Says msg on the console and in the transaction log, then exits with the
// fatal bit in the status.
void fatal(const char *msg) __attribute__((noreturn));
void ermsg(const char *msg);   // protocol error: display and transaction log
void byeexit(void) __attribute__((noreturn));      // BYE: the exit, status 0
void killparent(void) __attribute__((noreturn));   // hangs up the parent and exits

// ---- The line's Telnet and terminal settings that the engine follows ----
extern int tnnvtnewline;   // after CR in NVT mode: 0 nothing, 1 NUL, 2 LF, 3 LF alone
extern int tnbinnewline;   // the same in BINARY mode (and rlogin)
extern int termnewline;    // SET TERMINAL NEWLINE-MODE
extern int tn_binxfer;     // SET TELNET BINARY-TRANSFER-MODE: BINARY for transfers

// The REMOTE SET designators of the file, packet, server and transfer
// settings (those of the attributes are in attributes.h).
enum {
  RSET_FILE_TYPE = 300, RSET_FILE_NAMES = 301, RSET_FILE_COLLISION = 302,
  RSET_FILE_INCOMPLETE = 310, RSET_FILE_BLOCKSIZE = 311, RSET_FILE_RECLEN = 312,
  RSET_FILE_RECFM = 313, RSET_FILE_ORG = 314, RSET_FILE_CC = 315, RSET_FILE_CHARSET = 320,
  RSET_BLOCKCHECK = 400, RSET_RECV_PACKETLEN = 401, RSET_RECV_TIMEOUT = 402, RSET_RETRY = 403,
  RSET_SERVER_TIMEOUT = 404, RSET_XFER_CHARSET = 405, RSET_WINDOW = 406, RSET_XFER_MODE = 410,
  RSET_SERVER_CDMSG = 420
};

// ---- state machine --------------------------------------------------------
enum {
  ST_NONE = 0, ST_IPKT, ST_RFILE, ST_RATTR, ST_RDATA, ST_SSINIT, ST_SSFILE,
  ST_SSATTR, ST_SSDATA, ST_SSEOF, ST_SSEOT, ST_SERVE, ST_GENERIC, ST_GET,
  ST_RGEN, ST_SSOPKT, ST_ROPKT, ST_COUNT
};
// The actions of the state table, named for the input and the state they
// answer: start letters, the I-packet exchange, the server's requests,
// generic commands, the client's replies, receiving, sending, and what any
// state does with an error packet, an interruption or anything else.
enum psact {
  PA_START_SEND = 1, PA_START_RECEIVE = 2, PA_START_GET = 3, PA_START_RETRIEVE = 4,
  PA_START_REGET = 5, PA_START_OGET = 6, PA_START_HOSTREQ = 7, PA_START_PROTOREQ = 8,
  PA_START_GENERICREQ = 9, PA_START_SERVER = 10, PA_START_ABORT = 11, PA_RCV_SINITPKT = 12,
  PA_RCV_IPKTACK = 13, PA_RCV_OPKTACK = 14, PA_RCV_IPKTERROR = 15, PA_RCV_GETACK = 16,
  PA_RCV_IPKT = 17, PA_SRV_GET = 18, PA_SRV_GETDELETE = 19, PA_SRV_GETRECURSIVE = 20,
  PA_SRV_GETRECDELETE = 21, PA_SRV_GETRECOVER = 22, PA_SRV_OPKT = 23, PA_SRV_OPKTMORE = 24,
  PA_SRV_GENERIC = 25, PA_SRV_HOST = 26, PA_SRV_QUIT = 27, PA_SRV_NAK = 28, PA_SRV_UNKNOWN = 29,
  PA_GEN_LOGIN = 30, PA_GEN_CD = 31, PA_GEN_PWD = 32, PA_GEN_DIRECTORY = 33, PA_GEN_DELETE = 34,
  PA_GEN_FINISH = 35, PA_GEN_EXIT = 36, PA_GEN_BYE = 37, PA_GEN_HELP = 38, PA_GEN_RENAME = 39,
  PA_GEN_COPY = 40, PA_GEN_SET = 41, PA_GEN_TYPE = 42, PA_GEN_MKDIR = 43, PA_GEN_RMDIR = 44,
  PA_GEN_SPACE = 45, PA_GEN_WHO = 46, PA_GEN_QUERY = 47, PA_GEN_QUIT = 48, PA_GEN_UNKNOWN = 49,
  PA_REQ_QUIT = 50, PA_REQ_SHORTREPLY = 51, PA_RCV_FILEHDR = 52, PA_RCV_TEXTHDR = 53,
  PA_RCV_ATTRPKT = 54, PA_RCV_FIRSTDATA = 55, PA_RCV_EOTPKT = 56, PA_RCV_DATAPKT = 57,
  PA_RCV_EMPTYFILE = 58, PA_RCV_QUIT = 59, PA_RCV_EOFPKT = 60, PA_SND_SINITACK = 61,
  PA_SND_CROSSED_R = 62, PA_SND_CROSSED_G = 63, PA_SND_CROSSED_C = 64, PA_SND_FILEACK = 65,
  PA_SND_ATTRACK = 66, PA_SND_QUIT = 67, PA_SND_DATAACK = 68, PA_SND_EOFACK = 69,
  PA_SND_EOTACK = 70, PA_ANY_ERRORPKT = 71, PA_ANY_QUIT = 72, PA_ANY_UNEXPECTED = 73
};
enum { PS_NCOLS = 96, PS_MAXACTION = 73 };
extern const std::array<std::array<unsigned char, PS_NCOLS>, ST_COUNT> pstatetab;

extern int pstate;
extern char vstate;
extern char reqcmd;
extern char reqsent;
extern int reqreget, reqretrieve, reqopkt;
extern char ipktreply[32];
extern int ipktreplen;
extern int cancelacks;
extern int sv_recursive, sv_fnspath, sv_timint;

// Runs the machine until an action returns (0 done, -9 no buffers, ...).
int quog(void);
void streamon(void);
void resumetrace(void);

// ---- server permission switches -------------------------------------------
// Each 0..3: bit 1 allows when we run the connection ourselves (local and
// not an incoming TCP connection), bit 2 in every other case.
extern int en_get, en_send, en_mail, en_print, en_cd, en_copy, en_rename,
    en_delete, en_dir, en_mkdir, en_rmdir, en_type, en_host, en_space,
    en_who, en_set, en_query, en_assign, en_fin, en_exit, en_bye;
extern int x_login;
// The server's settings: SET SERVER LOGIN (what it asks of its clients;
// NULL none), GET-PATH (the directories a GET looks in, each ending in
// "/"), CD messages (bit 1 server, bit 2 local) and their file names, the
// commands of REMOTE SPACE and WHO ("df ", "df ", "who "), and SET OPTIONS
// DIRECTORY's dot files, backups and heading (-1 not set), which the
// server's listing reads as DIRECTORY does.
extern char *srvuser, *srvpasswd;
enum { MAXGETPATH = 128 };
extern char *getpath[MAXGETPATH];
extern int ngetpath;
extern int cdmsgflg;
extern char *cdmsgfiles[8];
extern char *spacecmd, *spacecmdarg, *whocmd;
extern int dirdotf, dirbkup, dirheading;
extern int g_fncact;   // collision action saved at server start, -1 none
int allowed(int sw);
const char *enbltext(int x);  // a switch's status: Disabled, Local only, Remote only, Enabled

// ---- driver ---------------------------------------------------------------
extern int sv_binary, sv_fncnv, sv_bctr, sv_slowstart, sv_tcharset,
    sv_fcharset;
void proto(void);
int startbits(char letter);  // the exit-status bit of an operation by its start letter
// The negotiable settings (block check, packet lengths, window, prefixing
// ...) as they were when the operation began: a server puts them back
// after each client's transaction.
void xferputback(void);
// Those kept values themselves: REMOTE SET writes what it sets there too, so
// that the setting outlasts the transaction.
struct xfersave *xferbaseline(void);
void xxproto(void);
int sgetinit(int reget, int xget);
void ftreset(void);

// ---- sending --------------------------------------------------------------
extern int sndsrc;        // -9 calibrate, -1 walking an expansion, 0 one name, n>0 list
extern int nfils;
extern char **cmlist;
extern char *cmarg, *cmarg2;
extern int pipesend;
extern char **sendarray;
extern char filnam[1024];
extern long fsize;
extern int filcnt, filskipped;
extern int filefails;     // files of this transaction that failed: it did not succeed
extern long pktfpos[64];  // characters of the file sent before each data packet
extern long cancelpos;    // the file's characters the receiver had when it cancelled, -1
extern long ffc;
extern int gnf_binary;
extern char *lastsent;
extern int draining;
extern int stdinf;        // sending from standard input
extern int havefs;        // a GET named the files it wants
extern int moving;        // SEND /DELETE or GET /DELETE
extern long calibrate;
extern int xflg;          // the current transfer is text for the screen (X)
extern int sendmode;      // 0 normal, 2 resend, 3 psend
extern long sendstart;
extern char *xfertitle;

int tinit(int full);
void resetc(void);
int rinit(char *data);
void fnlist(void);
int sinit(void);
int sipkt(int type);
int xsinit(void);
int gnfile(void);
int sfile(int x);
int sdata(void);
int szeof(const char *s);
int seof(int discard);
int sxeof(int discard);
int seot(void);

// ---- receiving ------------------------------------------------------------
extern char ofn1[1024];
extern char *ofn2;
extern int ofn1x;
extern char *ofperms;
extern char *lastrcvd, *laststored;
extern int fncact;        // 0 rename 1 replace 2 backup 3 append 4 discard 5 ask 6 update
extern int keepinc;       // incomplete files: 0 discard, 1 keep, 2 auto
extern int discard, cxseen, czseen, interrupted;
extern int o_isopen, i_isopen;
extern int stdouf;
extern int dest;          // 0 disk, 1 screen, 3 nowhere
extern const char *rf_err;
extern char *mailcmd;
extern char *rcvexcept[8];
extern char *recv_moveto, *recv_renameto;
extern char *dnloaddir;   // the download directory (NULL: current)
extern int tmpdirset;
extern char savedcwd[256];
extern int fncact_saved;  // collision action kept for one file, -1 none

int rcvfil(char *name);
int reof(char *name, fileattr *a);
void rcvend(void);
struct filecb;
int opena(char *name, fileattr *a);
int openo(char *name, fileattr *a, filecb *fcb);
int openc(int n, char *cmd);
int opent(fileattr *a);
int xbopenx(fileattr *a);
int openi(char *name);
int clsif(void);
int clsof(int disp);
// "what: cause" for a received file that could not be written or closed.
const char *wrfailmsg(const char *what);
int canned(char *data);
int srv_firstdata(void);

// A received or requested name that may not leave the current (or download)
// directory: no "..", no leading '/' or '~' unless absolute names were asked.
int xbsafename(const char *name);

// The user cancelled the transfer; a file could not be read or written.
extern int usrcancel, fatalio;
// The name the last file was sent as, NULL none.
extern char *lastsentas;

// ---- server ---------------------------------------------------------------
extern int srvidle, srvtimeout;
extern int justone, srvexit;
// The autodownload detectors (kstart, zstart) are in protocol/autodl.h.
int rcv_s_pkt(void);
int srv_timeout(void);
