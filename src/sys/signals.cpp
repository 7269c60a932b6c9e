// Interrupt-protected execution (first cut; grown by the foundation work).
#include "sys/signals.h"
#include <poll.h>

xbjmp_buf cmjbuf;

int cc_execute(xbjmp_buf *buf, xbfunc dofunc, xbfunc failfunc) {
  try {
    dofunc(nullptr);
    return 0;
  } catch (XbJump &j) {
    if (j.target != buf) throw;
    if (failfunc) failfunc(nullptr);
    return -1;
  }
}

int alrm_execute(xbjmp_buf *buf, int, void (*)(int), xbfunc dofunc, xbfunc failfunc) {
  return cc_execute(buf, dofunc, failfunc);
}

void xbsafepoint(void) {}

int xbpoll(int fd, short events, int ms) {
  struct pollfd p = {fd, events, 0};
  int n = poll(&p, 1, ms);
  return n < 0 ? -1 : (n > 0 ? 1 : 0);
}
