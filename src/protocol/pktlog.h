// The packet log (one line per packet) and the file and transaction
// statistics.
#pragma once

extern int pktlog;  // the packet log is open (cleared by a failed write)
extern char pktlogname[1024];  // its file name

// Writes one packet-log line; seq < 0 means none; len 0 means up to NUL.
// The password field of a login request is masked.
void logpkt(int dir, int seq, const char *text, int len);
void filestats(void);
// The file's statistics, its characters added to the transaction's; fstats
// also logs a completed file's size.
void fcount(void);
void fstats(void);
void tstats(void);
void tfigures(void);       // tstats' figures, without the transaction log
void statzero(void);       // no file and no transaction figures yet
void fstart(void);         // the current file starts now
void tstart(void);         // the transaction starts now

extern double fsecs;       // elapsed seconds of the current file
extern long fsecsw;        // the same in whole seconds
extern long filecps;       // its rate
extern double tsecs;       // elapsed seconds of the transaction
extern long tsecsw;
extern long xfercps;
const double CPSMAX = 9.2e18;  // the largest rate kept (a long holds it)
