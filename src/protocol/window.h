// Packet input, sliding windows and retransmission: the slot pools carved
// once from one big buffer, the sequence maps, acknowledgements, NAKs,
// resends, and input(), the protocol state machine's only event source.
#pragma once

enum { MAXWS = 32 };        // most window slots

// One window slot.
struct pktinfo {
  char *bf_adr;     // the slot's part of the big buffer
  int bf_len;       // its size
  char *pk_adr;     // packet start (send) or data field (receive)
  int pk_len;       // packet length
  int pk_typ;       // packet type, a blank when free
  int pk_seq;       // sequence number, -1 when free
  int pk_rtr;       // retries
};

extern pktinfo s_pkt[MAXWS], r_pkt[MAXWS];
extern int sseqtbl[64], rseqtbl[64];
extern int sinuse[MAXWS], rinuse[MAXWS];
extern int sbufnum, rbufnum;
extern int sacked[64];
extern char *bigsbuf, *bigrbuf;
extern int bigsbsiz, bigrbsiz;
extern char *srvcmd;        // receive data buffer of the receive size + 100
extern int srvcmdlen;       // its size

// Returns the next event for the state machine: a packet type letter, the
// start letter from sstate, 'E' after an error packet, 'q' to end at once.
int input(void);
// Timeouts in a row with nothing heard from the peer; tinit starts it
// again at 0 for each transaction.
extern int silentto;
int userretries(void);      // the retry limit as set, before a window raised it

int inibufs(int ssize, int rsize);   // 0 or -1
int window(int n);                   // sizes both pools for n slots
int makebuf(int n, int size, char *buf, pktinfo *xx);
int mksbuf(int n);
int mkrbuf(int n);
int getsbuf(int n);
int getrbuf(void);
int freesbuf(int n);
int freerbuf(int i);
void freerpkt(int n);
int chkwin(int n, int lo, int size);
int nxtpkt(void);
int ackns(int n, char *s);
int ackn(int n);
int ack1(char *s);
int ack(void);
int fastack(void);
int nack(int n);
int resend(int n);
int dumpsbuf(void);
int dumprbuf(void);
