// Protocol settings, negotiated values and counters of the file-transfer
// engine: packet lengths, timeouts, framing characters, prefixes, block
// checks, capabilities, windows, streaming, the figures of the last packets
// and the per-transaction counters.
//
// Each is defined once in protocol/xfer.cpp with its initial value.
// xfer_save()/xfer_restore() keep what the user set across one transfer:
// a peer's send-init changes the values in force for one transaction only.
#pragma once

// ---- Framing (packet.cpp) ----
extern char pktstart[2];   // [0] start-of-packet we send, [1] the one we expect
extern int seol;           // end-of-packet character we send
extern int eol;            // end-of-packet character we expect
extern int bctused;        // block-check type in force: 1, 2, 3 or 4 ('B')
extern int bctl;           // its length in characters
extern int npad;           // pad characters the peer asked for
extern int padch;          // pad character the peer asked for
extern char padbuf[96];    // npad pad characters, parity applied
extern int pktpause;       // milliseconds to sleep before each packet
extern int hshake;         // half-duplex turnaround in use
extern int hshakech;       // the turnaround character
extern int spackskip;      // spack keeps books but writes nothing
extern char *data;         // data field of the current send slot
extern int datasize;       // bytes from data to the end of its slot

// Results of the last packets.
extern int sndtyp;         // type of the last packet sent
extern int spktl;          // its length
extern int maxsend;        // longest packet sent in the transaction
extern int rcvpktlen;      // bytes of the last packet read
extern int rsn;            // its sequence number, -1 none
extern int rcvdatalen;     // its data length
extern char *rdatap;       // its data field, NUL-terminated
extern int parauto;        // parity was sensed from a packet
extern int lastrtype;      // type returned last by input()

// ---- Send-init negotiation (sinit.cpp) ----
extern int spsiz, spmax, spsizneg, spsizr, spsizf;
extern int rpsiz, urpsiz;
extern int maxrcvpkt, maxsndpkt;   // 9024, fixed
extern int slowstart;
extern int peertimo, rtimo, stimoset, timint;
extern int mypadn, mypadc;
extern int myctlq, ctlq;
extern int sq, ebq, ebqflg, rq, rqf, sentqbin, q8flag;
extern int rptena, rptflg, myrptq, rptq;
extern int bctr;
extern int lscapr, rscapr, atcapr, swcapr, lpcapr;
extern int lscapu, rscapu, atcapu, swcapu, lpcapu;
extern int capas;          // the capability bits we offered last
extern int wslotr, wslotn, retrylimit;
extern int streamopt, reliable, streamok, streaming, xferstreamed;
// The packet timeout in force when streaming began: how long a streaming
// receiver waits for the next packet before it counts a silence.
extern int streamtimo;
extern int clearrq, urclear, clearneg;
extern int sprmlen, rprmlen;
extern int whatru, whatru2;
extern char whoareu[16];
extern int sysindex, wearealike;
extern int fnrpathsw;      // spar switched fnrpath to relative
extern int whoarewebin;    // whoarewe chose binary mode

// Capability bits.
enum { CAP_LS = 32, CAP_RS = 16, CAP_AT = 8, CAP_SW = 4, CAP_LP = 2, CAP_CONT = 1 };
// WHATAMI bits.
enum { WMI_SERVER = 1, WMI_FMODE = 2, WMI_NAMES = 4, WMI_STREAM = 8, WMI_CLEAR = 16, WMI_FLAG = 32 };
enum { WMI2_XMODE = 1, WMI2_RECURS = 2, WMI2_FLAG = 32 };

// ---- Timeouts (timeout.cpp) ----
extern int rcvtimo, dyntimo, mintimo, maxtimo;
extern int rtimsend[64], rtimrecv[64];
extern long rttavg, rttvar, rttdev, rttraw;
extern int rttcount;

// ---- Windows and counters (window.cpp) ----
extern int pktnum;         // last sequence number used for sending
extern int winlo;          // low edge of the window
extern int wslots;         // window size in use, 1 to 32
extern int nakstate;       // this side receives and NAKs
extern int spackets, rpackets, retrans, crunched, timeouts, pkterrs;
extern int wslotcur, wslotsused, bestlen;
extern long linebytesin, linebytesout;

// ---- Encoding and decoding counters (encode.cpp, decode.cpp) ----
extern long tfc;           // file characters of the transaction
extern long ccprefixed, ccunprefixed, rptsaved;
extern long filrcvbytes, filsndbytes;  // line bytes of the current file
extern unsigned int crc16; // file-data CRC
extern int crcflg;         // keep crc16

// Settings the transfer may change, kept for one transfer.
struct xfersave {
  int spsiz, spmax, spsizneg, rpsiz, urpsiz, slowstart;
  int timint, rcvtimo, rtimo;
  int npad, padch, seol, eol;
  int ctlq, ebq, ebqflg, sq, rq, rqf, sentqbin;
  int rptflg, rptq, bctr, bctused, bctl;
  int lscapu, rscapu, atcapu, swcapu, lpcapu;
  int wslotr, wslotn, retrylimit;
  int streamok, streaming, urclear;
  int parity, patterns, xfermode, fnrpath, fnrpathsw;
  int prefixlevel;
  short prefixtab[256];
  int valid;
};
// Keeps the negotiable settings; the transfer driver calls it before a
// transaction and xfer_restore() after it, whatever the outcome.
void xfer_save(xfersave *s);
void xfer_restore(const xfersave *s);
