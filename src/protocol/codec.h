// Data encoding for sending (encode.cpp) and decoding on receipt
// (decode.cpp): control and 8th-bit prefixes, locking shifts, repeat
// counts, text line ends, the Unicode paths and the output sinks.
#pragma once
#include "charset/charset.h"  // TC_*, FC_*

// ---- Encoding ----
int getpkt(int bufmax, int xlate);  // fills `data`; length, 0 end, -1, -3
int bgetpkt(int bufmax);            // the binary fast path
int encstr(const char *s);          // a string into `data`; length or -1
int maxdata(void);                  // room for data at spsiz
int xgnbyte(int tfs, int fcs);      // next byte through the Unicode path
void xgnreset(void);                // xgnbyte starts a new file
// The character under xgnbyte: the UCS-2 code of the next character of the
// source in set fcs, -1 at the end, -2 on an error; *broken is set when a
// broken sequence (U+FFFD) comes before it.
int xgnchar(int fcs, int *broken);
// The character that byte a of byte set fcs stands for (through xfu).
int xgnbytechar(int fcs, int a);
int gnarray(void);                  // next byte of the array being sent
int memchar(void);                  // next byte of the string source
int samehibit(int bit);
void encreset(void);                // forget the encoder's carried state
// File characters read (and counted in ffc) that no packet carries yet:
// the look-ahead and what the carried encoding stands for.
long encheld(void);

extern int pktfirst;       // 1 before the first byte, 0 flowing, -1 done
extern int rt;             // look-ahead character
extern char leftover[32];  // encoded character carried to the next packet
extern int nleft;
extern int lsshifted, lsquote;
extern int rptcount;
extern int uflag;
extern int memstr;             // the string source is active
extern const char *memptr;     // its read position
extern int funcstr;            // the function source is active
extern int (*funcptr)(void);   // it returns a byte or a negative end
extern int sendarrayn;         // element count of sendarray (engine.h); 0: up to a NULL
extern int sendarrayi;         // its next element
extern const unsigned char calibtab[256];  // pseudo-random calibration data

// ---- Decoding ----
int decode(char *s, int (*fn)(int), int xlate);
int bdecode(char *s, int (*fn)(int));
int xpnbyte(int c, int tcs, int fcs, int (*fn)(int));  // c = -1, tcs = fcs = 0: reset
// The character under xpnbyte: u written into set fcs (with the file
// line-end rule); 0 or more, -1 on a write failure.
int xpnchar(int u, int fcs, int (*fn)(int));
// The end of the text xpnbyte wrote: U+FFFD for a character still open,
// and a JIS-7 file shifted back to Roman; 0 or -1.
int xpnend(int tcs, int fcs, int (*fn)(int));
// A received text file starts, and ends before it is closed (the
// Japanese and Unicode writers' state); 0 or -1.
int decstart(void);
int decfinish(void);
int putfil(int c);
int putfil11(int c);
int putfilx(int c);
int putscr(int c);
extern int putscrmid;       // putscr's last character shown was no line end
int putmem(int c);
void pushdec(int c);

extern char *memptrout;        // putmem's write position
extern char *memptrend;        // and its limit (NULL: the end of srvcmd when writing there)
extern int querycap;           // a reply is being captured
enum { QUERYBUFSIZ = 4096 };  // the most a captured reply keeps
extern char querybuf[QUERYBUFSIZ + 1];
extern char *querybufp;
extern int querybufn;

