// File channels: every file the program reads or writes goes through one of
// thirteen numbered channels with a fixed role. Channel 2 (the file being
// sent) is read through a 32768-byte input buffer, channel 3 (the file being
// received) written through an output buffer. Command pipes on channels are
// opened and closed by the process module (zxcmd, zclosf in sys/procs.h).
// As the Internet service in remote mode the console channels are the
// network connection.
#pragma once
#include <cstdio>

struct fileattr;  // protocol/attributes.h

// Channel numbers.
enum {
  ZSCREEN = 0,   // console
  ZSTDSTRM = 1,  // standard input and output
  ZINPUTF = 2,   // the file being sent, TYPE, a command's output
  ZOFILE = 3,    // the file being received, output to a command
  ZDEBUGL = 4,   // debug log (unbuffered)
  ZTRANSL = 5,   // transaction log (unbuffered)
  ZPACKETL = 6,  // packet log
  ZSESSL = 7,    // session log (write(2), no stdio buffering)
  ZSYSFN = 8,    // a command's output; the marker of an open input pipe
  ZREADF = 9,    // the script's READ file
  ZWRITEF = 10,  // the script's WRITE file (flushed after every write)
  ZMISCF = 11,   // other output
  ZDIALL = 12,   // the connection log (flushed after every line)
  ZNFILS = 13
};
typedef int filechannel;

// File control block given to zopeno; only the disposition acts here.
struct filecb {
  int bs;       // block size
  int cs;       // character set (logged only)
  int rl;       // record length
  int org;      // organisation
  int cc;       // carriage control
  int typ;      // file type (logged only)
  int os;       // system-specific: ZO_* bits for channel 3
  int dsp;      // disposition: XYFZ_A append, anything else create
  int lblopts;  // label options
  int spare;
};
enum { XYFZ_N = 0, XYFZ_A = 1 };
// How zopeno opens a received file (filecb.os): never through a symbolic
// link in its last segment; exclusively (a new name that must not exist).
enum { ZO_NOFOLLOW = 1, ZO_EXCL = 2 };

extern FILE *fp[ZNFILS];   // NULL when the channel is closed
extern int fppipe[ZNFILS]; // 1 when the channel is a command pipe

// Settings of the file commands read here.
extern char feol;          // file line end for text: 10, 13, 0 for CR LF
extern int outblocking, outbuffered;  // SET FILE OUTPUT, 1 and 1
extern int srvkeepalive;   // SET SERVER KEEPALIVE, 1

// The transfer log (written by the Internet service) and the system log
// record the full name of the file a channel opens.
extern int xferlog;        // the transfer log is wanted; once open, its descriptor
extern char xfername[1024];  // full name of the file being transferred
// xfername := the full name of name (blanks and controls as "_").
void setxfername(char *name);

// Input buffer of channel 2 (allocated at start-up by getiobs, or on first
// use by zbufinit).
enum { ZINBUFSIZE = 32768, ZOBUFSIZE = 32768 };
extern char *finbuf;       // ZINBUFSIZE bytes
extern char *finptr;       // next byte
extern int fincnt;         // bytes left; negative: refill first
// Output buffer of channel 3.
extern char *zoutbuffer;   // zobufsize bytes
extern int zobufsize;
extern char *zobufptr;     // next free byte
extern int zoutcnt;        // bytes waiting

// Results of zgetfs.
extern int lastislink;       // the file is a symbolic link
extern char linkname[1024];  // the link's target, "(lookup failed)"
extern long zgfs_mtime;      // modification time
extern int zgfs_mode;        // st_mode
extern int itsadir;          // the file is a directory

// Settings of the Internet service read here.
extern int guestmode;        // file mode of a guest's new files (octal 40)

// Allocates whichever of the two buffers is not allocated yet; 0 or -1.
int zbufinit(void);

int chkfn(int n);          // 1 open, 0 closed, -1 n outside 0..12
// Opens channel n for reading; 1 ok, 0 failed. n = 1 makes channel 2 read
// standard input (refused when it is a terminal).
int zopeni(int n, const char *name);
// Seconds zopeni waits for the writer of a FIFO, 0 as long as it takes (an
// interrupt still ends the wait).
extern int zfifotimo;
// Why the last zopeni failed ("Permission denied", "Nothing was written to
// the FIFO"), "" when it did not.
const char *zierrtext(void);
// Opens channel n for writing (append when fcb->dsp is XYFZ_A); 1 ok,
// 0 failed. n 0 or 1 makes channel 3 write standard output.
int zopeno(int n, const char *name, fileattr *attr, filecb *fcb);
// The system's text for why the last zopeno could not open its file, or
// why channel 3's last write or close failed ("No space left on device",
// ...); "" when it did not fail for such a reason.
const char *zoerrtext(void);
int zoerr(void);           // the errno behind zoerrtext, 0 none
int zclose(int n);         // 1 closed, 0 not open, -1 error
// Next byte of channel n into *c; 0, or -1 at end of file. Channel 2
// returns the byte (0..255) or zinfill's negative code.
int zchin(int n, int *c);
int zinfill(void);         // refill of channel 2: first byte, -1 eof, -2 error, -3 nothing now
// How far channel 2's file has been taken (its offset less what waits in
// the buffer); -1 when it is no regular file.
long zinpos(void);
void zinreset(void);       // channel 2 (re)opened: its buffer empty, its kind not known yet
// One line (without its end) into buf, at most max - 1 characters and a
// NUL; 0, or -1 at end of file before any character.
int zsinl(int n, char *buf, int max);
// Reads up to len bytes of channel n into buf; the count, 0 at end, -1 error.
int zxin(int n, char *buf, int len);
int zputs(int n, const char *s);   // s without a line end; 0 or -1 (channel 7: count)
int zsout(int n, const char *s);   // the same as zputs
int zsoutl(int n, const char *s);  // s and "\n"; 0 or -1
int zsoutx(int n, const char *s, int len);  // len bytes; len or -1
int zchout(int n, int c);          // one byte; 0 or -1
int zwrite(int n, const char *buf, int len);  // write(2); len or -1
int zoutdump(void);        // writes channel 3's output buffer; 0 or -1
// Size of a file without following a symbolic link (fills the results
// above); -1 when it cannot be examined.
long zgetfs(const char *name);
