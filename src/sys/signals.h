// Interrupt-protected execution, signals and timeouts.
//
// Signal handlers only record what arrived (a flag per signal and a byte on
// a self-pipe, so that waits wake). The program's own handlers (trap,
// stptrap, hupcatch, alrmjump, ...) are installed with xbsignal() and run
// later, in normal context, at a safe point: inside xbpoll() and
// xbsafepoint(). There a handler may clean up and throw XbJump; the
// cc_execute() or alrm_execute() that owns the named jump buffer catches it
// and runs its failure routine. Every blocking wait goes through xbpoll();
// a loop that runs long without waiting calls xbsafepoint() once per round;
// a system call that fails with EINTR calls xbsafepoint() before retrying.
// Timed waits pass their limit to xbpoll(); SIGALRM jumps only to the
// alrm_execute() that set the alarm. A jump to a buffer nobody runs on is
// dropped at the safe point. Install dispositions only through xbsignal().
#pragma once
#include <csetjmp>
#include <csignal>
#include <poll.h>  // POLLIN, POLLOUT for xbpoll

typedef sigjmp_buf xbjmp_buf;   // only its address matters (it names a target)
typedef void (*xbfunc)(void *);
typedef void (*xbsigfn)(int);   // a handler; SIG_IGN and SIG_DFL allowed

// The jump back: thrown at a safe point, caught by the cc_execute or
// alrm_execute running on *target.
struct XbJump {
  xbjmp_buf *target;  // the jump buffer this unwinding is for
  int sig;            // SIGINT, SIGALRM, ...
};

extern xbjmp_buf cmjbuf;   // the command loop's buffer (cmdjmp); trap jumps here
#define cmdjmp cmjbuf
extern xbjmp_buf alarmjmp;   // the timed line and console operations' buffer

// ---- Settings and state ----
extern xbsigfn savedalrm;  // SIGALRM handler saved by a timed operation, NULL
extern int backgrd;        // running in the background (no terminal talk)
extern int jc;             // job control is available
extern xbsigfn jchdlr;     // SIGTSTP disposition found at start-up
extern int jcshell;        // ... 0 ignored, 1 default, 3 a handler
extern int intignored;     // SIGINT is (being) ignored
extern int cmdint;         // SET COMMAND INTERRUPTION, 1
extern int suspend;        // SET SUSPEND, 1
extern int bgmode;         // SET BACKGROUND: -1 automatic, 0 off, 1 on
extern int pflag;          // foreground: prompts and messages are shown, 1
extern int showmsgs;       // interactive messages are shown, 1
extern int opnintflag;     // opnintr saw an interrupt (cleared by its user)

// ---- Protected execution ----
// Runs dofn(NULL) and returns 0; when a jump to buf comes back instead,
// runs failfn(NULL) (when not NULL) and returns -1.
int cc_execute(xbjmp_buf *buf, xbfunc dofn, xbfunc failfn);
// The same under a SIGALRM limit of secs seconds with handler installed for
// SIGALRM; when the alarm goes off the handler runs at the next safe point
// and the jump comes back to buf. Afterwards an outer alarm is re-armed with
// the time it had left, and the earlier SIGALRM handler put back (unless it
// was SIG_DFL).
int alrm_execute(xbjmp_buf *buf, int secs, xbsigfn handler, xbfunc dofn, xbfunc failfn);
int dial_alrm_execute(xbjmp_buf *buf, int secs, xbsigfn handler, xbfunc dofn, xbfunc failfn);

// ---- Handlers (run at safe points) ----
void alrmjump(int sig);    // alarmoff, then back to the alarm's buffer
void alrmjump2(int sig);   // back to the alarm's buffer, no alarmoff
void opnintr(int sig);     // records the interrupt in opnintflag
void hupcatch(int sig);    // SIGHUP: the transfer abandoned, the program ends
void trap(int sig);        // SIGINT, SIGTERM: clean up, back to cmdjmp
void stptrap(int sig);     // SIGTSTP: suspend, modes put back afterwards
void alarmoff(void);       // cancels the alarm; SIGALRM := savedalrm or SIG_IGN
// A time limit over everything the program does next: h runs (at a safe
// point, so also inside any wait) once ms milliseconds have passed; ms 0
// takes the limit back. alrm_execute keeps it as its outer alarm.
void xbtimelimit(long ms, xbsigfn h);

// ---- Dispositions ----
// Installs h for sig (SIG_IGN and SIG_DFL act at once, a handler runs at
// safe points); returns the previous one. The program's signal() for
// SIGINT, SIGTSTP, SIGTERM, SIGQUIT, SIGHUP, SIGALRM, SIGPIPE, SIGUSR1/2,
// SIGWINCH.
xbsigfn xbsignal(int sig, xbsigfn h);
void sigsave(void);        // QUIT, PIPE, USR1, USR2 := ignored, saved
void sigrestore(void);     // puts the saved four back (children)
// In a child process before it runs a command: every disposition back to
// what the program found at start, the self-pipe closed.
void xbsigchild(void);
int conbgt(int quiet);     // decides backgrd and jc
// The process-group and terminal facts conbgt keeps are read again on its
// next call (after job control or a command that owned the terminal).
void conbgtforget(void);
void conint(xbsigfn intr, xbsigfn susp);
void connoi(void);         // console without interrupts
void setint(void);         // handlers from cmdint and suspend, then setpflags
void setpflags(void);      // recomputes pflag and showmsgs
int psuspend(int allowed); // stops the process group; 0 or -1

// ---- Safe points ----
// Waits until fd is ready for events (POLLIN, POLLOUT), at most ms
// milliseconds (-1 = no limit, fd -1 = only wait). Returns 1 ready (also on
// hang-up or error of fd: the next read tells), 0 time limit, -1 error.
// Runs the handlers of signals that arrived; may throw XbJump.
int xbpoll(int fd, short events, int ms);
// The same on two descriptors: returns 0 time limit, -1 error, else bit 1
// when fd1 is ready, bit 2 when fd2 is ready.
int xbpoll2(int fd1, short ev1, int fd2, short ev2, int ms);
// The same on up to eight descriptors (a negative fd is left out): the
// number of them with events, their revents filled; 0 time limit, -1 error.
int xbpollv(struct pollfd *fds, int n, int ms);
// Runs the handlers of signals that arrived; may throw XbJump.
void xbsafepoint(void);
// Nonzero when a signal is recorded and not yet handled (cheap test).
int xbsigpending(void);
// The read end of the self-pipe (readable while a signal is recorded), for
// waits that must use their own select() or poll().
int xbsigfd(void);
