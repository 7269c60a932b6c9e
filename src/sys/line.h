// The communication line: the one connection to the far end (a serial
// device, a descriptor handed over at start-up, a shell command through two
// pipes, a command on a pseudo-terminal, or a network connection).
//
//   line.cpp       ttopen, ttclos, tthang, ttres and the UUCP lock files
//   linemodes.cpp  packet and terminal modes, speeds, flow control, carrier
//                  watch, modem signals and BREAK
//   lineio.cpp     reading (ttinl, ttinc, ttxin, ttchk), writing (ttol,
//                  ttoc), the input buffer and the read-ahead ring, parity
//                  sensing (parchk)
//
// The line state below is written only by the line layer unless a comment
// says otherwise. Where the same fact has two names, one is a reference to
// the other, so that they can never disagree.
#pragma once
#include <termios.h>

// ---- Line state ----
extern int ttyfd;          // descriptor of the open line, -1 when none
extern int local;          // 1 local mode (we drive the connection), 0 remote
extern int &xlocal;        //   the same variable
extern int netconn;        // network, pipe or pty command line (negative modem type)
extern int &network;       //   the same variable
extern int ttpipe;         // the line is a shell command through two pipes
extern int ttpty;          // the line is a command on a pseudo-terminal
extern int ttfdflg;        // the line is an adopted descriptor (never closed)
extern int fdflag;         // at the last serial open stdin or stdout was redirected
extern int linemodem;      // modem argument of the last open (>= 0 modem type,
                           //   < 0 a network type negated, 11 a pipe command)
extern int &ttmdm;         //   the same variable
extern long ttspeed;       // line speed in bps, -1 unknown
extern int lineparity;     // parity in force on the line: 0 or 'e' 'o' 'm' 's';
                           //   also the parity sensed by ttinl on the first
                           //   packet after ttpkt when none was set
extern int ttpmsk;         // input mask: 0xff, or 0x7f with parity
extern int lineflow;       // flow control applied (-9 none applied yet)
extern int ttcarr;         // carrier watch: 0 off, 1 on, 2 auto (initial 2)
extern int &cwatch;        //   the same variable (SET CARRIER-WATCH)
extern int tvtflg;         // terminal mode is in force
extern int tvtcarr;        // ttcarr under which terminal mode was last applied
extern int sensepar;       // the next complete packet is tested for parity
extern char ttnmsv[256];   // name of the open line as given to ttopen
extern struct termios ttold, ttraw, tttvt;  // modes at open, packet, terminal
extern int wasclosed;      // closed since the last open (the parser clears it)
extern int telnetfd;       // a digits-only network name is an open connection
extern int ttpipepid;      // the pipe command's child (0 none)
extern int ttpiperfd;      // the pipe command's output (our read side, = ttyfd)
extern int ttpipewfd;      // the pipe command's input (our write side)
extern int ttpipestatus;   // wait status of the last pipe command closed, -1 none
extern int closestep;      // step of a local close being run, 0 to 3
extern const char *closesteps[4];  // "setup", "hangup", "reset", "close"

// ---- Settings (the SET commands write them; the line layer reads them) ----
extern long speed;         // SET SPEED, bps; -1 unknown
extern int parity;         // SET PARITY: 0 none, 'e', 'o', 'm', 's'
extern int flow;           // flow-control setting (codes FLO_*)
extern int mdmtyp;         // modem type; minus the network type while one is open
extern int duplex;         // 0 remote echo, 1 local echo (Telnet ECHO changes it)
extern int cancelon;       // SET TRANSFER CANCELLATION, 1
extern int cancelchar;     // its character, 3
extern int cancelcount;    // and count, 3
extern int closeondisc;    // SET CLOSE-ON-DISCONNECT, 0
extern int dblflag;        // some characters are sent twice
extern int ignoreflag;     // some received characters are ignored
extern short dblignmap[256];    // bit 1 ignore on receipt, bit 2 send twice
extern int hardparity;     // 0 or 'e' 'o' 'm' 's' in the serial hardware
extern int stopbits;       // -1 leave, 1, 2
extern int connsdisabled;  // NOLOCAL: no new connections

// ---- Network connections (the network layer opens them, netopen) ----
// Network types (a connection's mdmtyp is minus these).
enum { NET_TCPB = 1, NET_CMD = 11, NET_PTY = 16 };
// Application protocols of a network connection (ttnproto).
enum { NP_NOTELNETINIT = 0, NP_TELNET = 1, NP_LOGIN = 6, NP_XAMBER = 7,
       NP_RAWSOCKET = 9, NP_AUTO = 255 };
extern int cxnettype;      // network type of the open connection: NET_TCPB, NET_PTY, 0
extern int ttnproto;       // its application protocol, NP_AUTO at start
extern int tcp_incoming;   // the connection was accepted from outside
extern int kactive;        // a transfer is in progress (the engine sets it)

// Flow-control codes (in flow, lineflow and as arguments).
enum {
  FLO_NONE = 0, FLO_XONX = 1, FLO_RTSC = 2, FLO_DTRC = 3, FLO_ETXF = 4,
  FLO_STRG = 5, FLO_DIAL = 6, FLO_DIAX = 7, FLO_HARD = 8, FLO_KEEP = 9,
  FLO_AUTO = 10
};

// Modem-signal bits of ttgmdm().
enum { BM_CTS = 1, BM_DSR = 2, BM_DCD = 4, BM_RNG = 8, BM_DTR = 16, BM_RTS = 32 };

// ---- Lock files ----
extern char lockdir[256];  // the UUCP lock directory, "/var/lock"
extern char flfnam[1024];  // full path of our lock file, "" none
extern char lock2[1024];   // second lock, for the link a device was reached by, "" none
extern int haslock;        // this process made the lock
extern int lockholder;     // the process whose lock made the last open fail, 0 none
extern char linkdev[256];  // base name of the device a link led to, "" none
extern const char *dirlister;  // listing command for a lock we cannot read ("ls -l ")

// ---- Open, close, hang-up (line.cpp) ----
// Opens the line. *lcl in: 1 local, 0 remote, < 0 let a serial open decide;
// out: the mode used. modem >= 0 a serial modem type, < 0 a network type
// negated (-11 pipe command, -16 pty command). timo > 0 bounds the open in
// seconds. 0 opened (or already open under that name); 1 an open network
// descriptor was adopted; netopen's result for network types; -1 error,
// -2 timeout, -3 the lock could not be made, -4 access denied, -5 locked by
// another live process.
int ttopen(const char *name, int *lcl, int modem, int timo);
int ttclos(int foo);       // closes the line, removes the lock; 0
int tthang(void);          // 1 hung up, -1 failed, 0 nothing to do
int ttres(void);           // restores the modes saved at open; 0 or -1
int ttlock(const char *device);      // 0 locked, -1 error, -2 held by a live process
int ttunlck(void);                   // removes our lock files; 0
int ttchkpid(const char *lockfile);  // 0 stale and removed, 1 valid or kept
int ttrpid(const char *lockfile);    // pid in a lock file, -1 none

// ---- Modes, speeds, modem signals, BREAK (linemodes.cpp) ----
int ttpkt(long speed, int xflow, int parity);  // packet mode; 0 or -1
int ttvt(long speed, int flow);                // terminal mode; 0 or -1
int ttsetflow(int flow);   // changes the open line's flow control; 0 or -1
int tthflow(int flow, int status, struct termios *t);  // RTS/CTS on/off; 0 or -1
int ttsspd(int cps);       // speed in bps/10 (888 = 75 out, 1200 in); 1, -1, 0 n/a
long ttgspd(void);         // speed in bps (8880 split 75/1200), -1 unknown
long congspd(void);        // the console's speed
long *speedlist(void);     // [0] count, then the table's speeds, rest -1
int carrctl(struct termios *t, int watch);  // CLOCAL off when watching; 0
int ttscarr(int mode);     // ttcarr := mode; returns it
int ttgmdm(void);          // modem signals (BM_*); -1 error, -2 not a serial line
int sndbrk(int ms);        // BREAK of ms milliseconds (1..5000)
int ttsndb(void);          // BREAK of 275 ms
int ttlongbrk(void);       // BREAK of 1500 ms

// Reads the modem signals of fd as TIOCM_* bits into *bits; 0 or -1. The
// line layer reads them only through this pointer (tests give a fake).
extern int (*ttmdmsig)(int fd, int *bits);
int ttmdmsig_ioctl(int fd, int *bits);  // the real one (TIOCMGET)

// ---- Input and output (lineio.cpp) ----
// Reads one packet into dest (at most max - 1 bytes and a NUL): skips to
// the start character, takes the length from the header, waits for the
// turnaround character when turn is not 0. timo seconds for the whole
// packet (0 none). Length; -1 timeout, bad sequence, full buffer or a
// length it cannot complete; -2 cancelled; -3 no line or input failure (the
// line is closed); -5 a key arrived at ttkeyfd before a packet began.
int ttinl(char *dest, int max, int timo, int eol, int start, int turn);
// A descriptor (the keyboard) whose input ends ttinl's wait for the start
// of a packet, -1 none: the transfer keys then act while the peer is
// silent. The packet layer sets it around its reads.
extern int ttkeyfd;
// Characters that never occur inside a packet (the sender always prefixes
// them), so that meeting one there ends the packet as damaged (-1) at once:
// TT_CUT_START the start character (which then begins the next packet),
// TT_CUT_EOL the end character. Set by the packet layer before each read.
extern int ttpktcut;
enum { TT_CUT_START = 1, TT_CUT_EOL = 2 };
// Printable bytes ttinl skipped before a start character (what is left of
// a packet whose start was lost); the packet layer reads and clears it.
extern long ttnoise;
// Bytes ttinl had stored of the packet when it returned (also on failure:
// the header of a damaged packet can still be read).
extern int ttinlgot;
extern int ttimoflg;       // the last ttinc ended by its time limit
// Next byte (0-255); -1 timeout, -2 no line, -3 input failure, -4 input
// failure during a timed read. timo seconds, <= 0 no limit.
int ttinc(int timo);
int ttchk(void);           // bytes waiting (>= 0); -2 no line or carrier lost
// The same test of the line without counting: 0 it works, -2 no line or
// carrier lost (asks the modem signals only where carrier is watched).
int ttchkok(void);
// Bytes waiting (>= 0; -2 no line or carrier lost): on a non-blocking
// line they are read into the input buffer at once, so the next read
// needs no system call of its own.
int ttpending(void);
// ttol for a short packet that may wait while more input is already
// buffered (acknowledgements of a window): held packets go out in one
// write before the next wait for input, the next other write or the close.
int ttolhold(const char *s, int n);
// ttol for a packet that more follow at once (a stream's data): held up to
// what the line takes in one write, and then written with the ones before
// it; -1 (ttwstall set when the line took nothing) when that write failed.
int ttolmore(const char *s, int n);
int ttolheld(void);        // bytes ttolhold and ttolmore hold now
void ttolflush(void);      // writes what ttolhold and ttolmore hold back
void ttflufor(int fd);     // the line's descriptor closes: forget what is known of it
int in_chk(int which, int fd);  // which 1: the line's count
// Takes n bytes known to be waiting into buf (n + 1 bytes, NUL added);
// the count taken, -1 on input failure.
int ttxin(int n, unsigned char *buf);
int ttpeek(void);          // bytes already read ahead
int mygetbuf(void);        // refills the input buffer; first byte or -3
int myfillbuf(void);       // one read(); count or -3
int ttflui(void);          // discards pending input; 0, -1 no line
void ttflux(void);         // drops what is left in the input buffer
// Writes n bytes; count, -1, -3 line closed. Never blocks for long: a line
// that takes no data for about a second fails the write with ttwstall set.
int ttol(const char *s, int n);
extern int ttwstall;       // the last ttol failed because the line took nothing
extern int ttolactive;     // a ttol or ttoc is under way
int ttoc(int c);           // writes one byte (15 s limit); 0 or -1
int ttflushout(void);      // discards output not yet sent
// Puts back the blocking mode that line output switched off (before the
// line is handed to another program, restored or closed).
void ttblocking(void);
// Entry i (0..127): i with bit 7 set when its seven bits hold an odd
// number of ones, i.e. i with even parity.
extern const unsigned char (&evenpar)[128];
// Guesses the parity of a received packet (0 none, 'e', 'o', 'm', -1).
int parchk(char *pkt, int start, int n);
int ttspeakstelnet(void);  // the line speaks Telnet (IAC is a command)

// The read-ahead ring (LERINGL bytes) that the Telnet layer hands bytes
// back into; read before anything else by every reader. It holds
// at least twice the Telnet wait buffer, so that handing that back never
// drops a byte.
enum { LERINGL = 8192 };
void le_init(void);
int le_inbuf(void);                  // bytes in the ring
int le_putchar(int c);               // 0, -1 full
int le_puts(const char *s, int n);   // appends n bytes; result of the last
int le_putstr(const char *s);        // appends up to the NUL
int le_getchar(char *c);             // 1 and the oldest byte, 0 empty

// ---- The line as the user named it ----
enum { LINNAMLEN = 1024 };
extern char linename[LINNAMLEN];  // the current line as given to SET LINE/HOST
extern const char *defttyname;  // the default line, "/dev/tty"
extern int defttylocal;         // it is used in local mode, 0
extern int tcpsrfd;               // listening socket of SET HOST *, -1 none
