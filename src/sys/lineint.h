// Helpers shared by the files of the line layer (line.cpp, locks.cpp,
// linemodes.cpp, lineio.cpp); not for other modules.
#pragma once
#include <termios.h>

long long ttnowms(void);   // monotonic clock, milliseconds
void ttpause(int ms);      // sleeps at a safe point
// Waits until fd's output queue is empty, at most ms (-1 no limit);
// 0 drained or unknown, -1 time limit.
int ttdrainwait(int fd, int ms);
// tcsetattr(TCSADRAIN) after an interruptible drain; 0 or -1.
int ttsetdrain(int fd, const struct termios *t);

// Packet mode is in force: set by ttpkt, cleared by ttres, ttvt, ttclos.
extern int ttpktmode;

// Forgets every byte read ahead from a line (the input buffer and the
// read-ahead ring) and what its writes showed: a new line starts with
// nothing of the old one's.
void ttinreset(void);

// A transfer's long packets on a pty go whole or in pieces, whichever the
// line's writes show to be cheaper. ttpiecesize: the piece for the next
// such write (0 whole); ttpiecetook: that write of bytes took ns
// nanoseconds, waits for room included; ttpiecereset: nothing known yet.
int ttpiecesize(void);
void ttpiecetook(long long bytes, long long ns);
void ttpiecereset(void);
