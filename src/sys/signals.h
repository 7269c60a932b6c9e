// Interrupt-protected execution, signals and timeouts.
//
// Signal handlers only record what arrived. Blocking waits go through
// xbpoll(), which wakes on the record or the time limit; at such safe points
// a pending interrupt or an expired alarm is thrown as XbJump, which
// cc_execute() or alrm_execute() catch before running the failure routine.
#pragma once
#include <csetjmp>
#include <csignal>

typedef sigjmp_buf xbjmp_buf;
typedef void (*xbfunc)(void *);

struct XbJump {
  xbjmp_buf *target;  // the jump buffer this unwinding is for
  int sig;            // SIGINT, SIGALRM, ...
};

extern xbjmp_buf cmjbuf;   // the command loop's buffer (cmdjmp)
#define cmdjmp cmjbuf

int cc_execute(xbjmp_buf *buf, xbfunc dofunc, xbfunc failfunc);
int alrm_execute(xbjmp_buf *buf, int timo, void (*handler)(int), xbfunc dofunc, xbfunc failfunc);

// Waits until fd is readable (events POLLIN) or writable, at most ms
// milliseconds (-1 = no limit). Returns 1 ready, 0 time limit, -1 error.
// Throws XbJump when an interrupt or alarm is due.
int xbpoll(int fd, short events, int ms);
// Checks the signal records and throws when a jump is due (a safe point).
void xbsafepoint(void);
