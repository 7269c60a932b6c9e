// Console input and output: the user's terminal on descriptors 0 and 1
// (or, for the Internet service, the network connection).
//
// Modes are saved once (congm), character mode for commands (concb),
// binary mode for CONNECT (conbin), put back by conres. Writers accept NULL
// as "". In Internet-service mode the writers use the line while local is 0,
// and only the formatted writers (conprintf, confprintf) convert to Telnet
// NVT text: LF -> CR LF, a lone CR -> CR NUL (not under BINARY), IAC doubled.
// All console output goes through stdio's stdout and is flushed at the end
// of each call, so that it keeps its order with other writes to stdout.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <termios.h>

// ---- State ----
extern struct termios ccold, cccbrk, ccraw;  // as found, character, binary
extern int cgmf;      // 1 modes saved, -1 background or no terminal, 0 not yet
extern int conecho;   // the program echoes console input itself
extern char conesc;   // escape character last given to concb/conbin
extern int contyp;    // 1 descriptor 0 is a terminal, -1 not, 0 untested
extern int tt_rows, tt_cols;  // terminal size found by ttgwsiz, -1
extern int cmd_rows, cmd_cols;  // command screen, 24 x 80 (SET COMMAND HEIGHT, WIDTH)
extern int quiet;          // SET QUIET: no informational messages
extern int moreprompt;     // SET COMMAND MORE-PROMPTING, 1 (askmore)
extern int savmoreprompt;  // moreprompt while a command overrides it, -1 none
extern int escape;         // CONNECT escape character, 28 (given to concb, conbin)

// ---- Modes ----
int congm(void);
int concb(char esc);
int conbin(char esc);
int conres(void);

// ---- Input ----
int conchk(void);        // bytes waiting at the keyboard
// The descriptor a key arrives on while conchk can see it (the keyboard
// of a foreground program), -1 when keys are not read from a descriptor.
int conkeyfd(void);
int coninc(int timo);    // a byte 0-255; -1 error or end; -2 time limit

// ---- Output ----
int conputc(int c);
int conwrite(int n, const char *s);
// Block output for long listings: n bytes held and written to standard
// output a block at a time (n or -1); conblockflush sends what is held. Every
// other console writer and reader flushes the block first.
int conblock(const char *s, int n);
int conblockflush(void);
int conputs(const char *s);
int conputline(const char *s);          // s and CR LF
int conputarray(const char *lines[]);   // until NULL or ""; 0 or -1
int conprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int confprintf(FILE *f, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int vconprintf(const char *fmt, va_list ap);
void perrmsg(const char *s);            // "s: reason"

// The traditional names of the same writers.
int conoc(char c);                      // = conputc
int conxo(int n, const char *s);        // = conwrite
int conol(const char *s);               // = conputs
int conola(const char *s[]);            // = conputarray
int conoll(const char *s);              // = conputline

// Converts n bytes of in to Telnet NVT text in out (room bytes, at most
// room-3 used before the last byte); binary: this side's BINARY option is in
// effect. Returns the length written. The converter of conprintf.
int nvtconvert(const char *in, int n, char *out, int room, int binary);

// ---- Screen size, paging, names ----
int ttgwsiz(void);       // 1 size known (tt_rows, tt_cols), else xttgwsiz()
int xttgwsiz(void);      // from LINES and COLUMNS: 1, 0 or -1
int askmore(void);       // "more? ": 1 go on, 0 stop
char *ctlchrname(int c); // printable form of a byte (static buffer)
// The text of the last system error for messages ("" in this program).
const char *syserrtext(void);
