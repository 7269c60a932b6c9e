// Packet framing: spack builds and writes one packet, rpack reads, checks
// and stores one; the block checks, parity and the header encodings.
//
// rpack_parse is the checking half of rpack as a function over a byte
// buffer, so that it can be tested and fuzzed without a line.
#pragma once

inline int tochar(int x) { return x + 32; }
inline int unchar(int c) { return (unsigned char)(c - 32); }
inline int ctl(int c) { return c ^ 64; }

// The largest count of bytes after the header of a long packet (95 x 95 - 1).
enum { MAXPKTDATA = 9024 };

// Builds packet (type, sequence n, len bytes of encoded data from d) in
// front of `data` and writes it with one ttol. d may be `data` itself.
// Returns the packet length or the negative result of the line write.
int spack(char type, int n, int len, char *d);

// Reads one packet into a free receive slot. Returns its type when good;
// 'T' timeout, 'Q' damaged, 'e' echo of our own, 'z' interrupted by the
// keyboard, -1 no free receive slot, -2 cancelled, -3 fatal line error.
int rpack(void);

// Why rpack_parse refused a packet.
enum {
  PKT_OK = 0,
  PKT_SHORT,     // fewer bytes than a header, or than LEN announces
  PKT_BADHDR,    // long-packet header check wrong
  PKT_BADLEN,    // LEN 2 or less, or an extended length below the check
  PKT_BADSEQ,    // sequence number above 63
  PKT_ECHO,      // our own packet came back
  PKT_OVERFLOW,  // the check position lies beyond the buffer
  PKT_CHK1, PKT_CHK2, PKT_CHK3, PKT_CHKB, PKT_CHKX  // block check failed
};

struct pktparse {
  int type;      // the TYPE byte
  int seq;       // sequence number (-1 before it was read)
  int datalen;   // data length
  int dataoff;   // offset of the data field in the buffer
  int hdrext;    // 3 for a long packet, else 0
  int reason;    // PKT_...
};

// Checks the packet of n bytes at pkt (MARK first), held in a buffer of
// size bytes. Never reads or writes outside pkt[0 .. size-1]. On success
// the data field is NUL-terminated in place and the type is returned; a
// refused packet returns 'Q' (or 'e' for an echo) with the reason set.
// Uses bctused, bctl, sndtyp and nakstate.
int rpack_parse(char *pkt, int n, int size, pktparse *p);

int chk1(const char *s, int len);
int chk2(const char *s, int len);
int chk3(const char *s, int len);
// Feeds len bytes into a running CRC of the chk3 kind.
unsigned int crc3upd(unsigned int crc, const char *s, long len);
// The same register update by table, and by whatever is fastest here for
// long stretches (carry-less multiplication where the processor has it).
unsigned crc3tab(unsigned crc, const unsigned char *p, long len);
unsigned crc3long(unsigned crc, const unsigned char *p, long len);
extern const unsigned short crcta[16], crctb[16];  // high and low tables

// c with the current parity; unchanged where parity must not be applied.
int addpar(int c);
// Applies parity p to n bytes in place.
void parbuf(char *s, int n, int p);

// The line as the packet layer uses it: ttinl, ttol, ttchk and ttflui
// normally; tests put a scripted line in their place. One call per packet.
extern int (*pkt_readfn)(char *dest, int max, int timo, int eol, int start, int turn);
extern int (*pkt_writefn)(const char *s, int n);
extern int (*pkt_chkfn)(void);
extern int (*pkt_flushfn)(void);
// When (monosecs) the line stopped taking our packets; 0 while it takes them.
extern long stallsince;
long monosecs(void);         // seconds of a clock that only goes forward
