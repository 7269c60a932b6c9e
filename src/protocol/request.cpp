// Packets that are not file data: the error packet that ends a transfer,
// command packets, and the client side of GET and its variants with the
// O packets of the extended GET.
#include "charset/charset.h"
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/engine.h"
#include "protocol/request.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/packet.h"
#include "protocol/tables.h"
#include "protocol/tlog.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

// Failures here are recorded as text and reported by return value: scmd, srinit and sopkt write
// their reasons to reqerrmsg, while errpkt keeps the transfer's reason in epktmsg and marks the
// transfer failed. Packet contents are encoded through the shared data pointer and sent under
// pktnum. A plain GET is a single packet, but an extended GET queues its items on opktlist, which
// srinit fills and sopkt drains. sopkt returns 1 while another packet is still owed, so it has to
// be called until it returns 0.
int oopts = -1;
int omode = -1;
int opktcnt = 0;
char reqerrmsg[256];
char epktmsg[1024];
opktitem *opktlist = nullptr;

static inline int havedisplay(void) { return local && !backgrd && fxdstyle != XYFD_N; }

int reasontold = 0;

// An empty message returns before reasontold is set, so it does not use up the one report; tinit
// clears the flag for the next transaction.
void bgreason(const char *msg) {
  if (reasontold || !msg || !*msg || !local || !backgrd || server || cmdsource() != 0) return;
  reasontold = 1;
  char v[2100];
  confprintf(stderr, "?%s\n", xbvisible(msg, v, sizeof v));
}

void lostreason(void) {
  if (!epktmsg[0]) snprintf(epktmsg, sizeof epktmsg, "%s", "Connection lost");
  bgreason(epktmsg);
}

void filereason(const char *name, const char *reason) {
  char t[1400];
  // The precisions cap the text at 1023 + 2 + 300 = 1325 characters, so it fits and a long name
  // cannot push out the reason.
  snprintf(t, sizeof t, "%.1023s: %.300s", name ? name : "", reason ? reason : "");
  if (tralog && tlogfmt) tlog(6, name ? (char *)name : (char *)"", (char *)reason, 0);
  if (havedisplay()) {
    screen(SCR_ERR, 0, 0, t);
  } else if (local && backgrd && !server && cmdsource() == 0) {
    char v[2900];
    confprintf(stderr, "?%s\n", xbvisible(t, v, sizeof v));
  }
}

static void reqfail(const char *msg) {
  snprintf(reqerrmsg, sizeof reqerrmsg, "%s", msg);
}

void errpkt(const char *msg) {
  if (!msg) msg = "";
  czseen = 1;
  pstate = 0;
  if (tralog && tlogfmt) tlog(6, (char *)"Protocol Error:", (char *)msg, 0);
  if (havedisplay()) screen(SCR_ERR, 0, 0, (char *)msg);
  if (data) {
    // An error text too long for one packet is cut until it fits.
    char text[1024];
    // Cutting works on a copy, so epktmsg gets the uncut message below. Each refusal halves the
    // text, say 800 characters to 400 to 200, and an empty text ends the loop even if it is
    // refused too.
    snprintf(text, sizeof text, "%s", msg);
    int len;
    while ((len = encstr(text)) < 0 && text[0]) text[strlen(text) / 2] = 0;
    if (len >= 0) spack('E', pktnum, len, data);
  }
  // The caller may pass epktmsg itself, and snprintf on overlapping buffers is undefined.
  if (msg != epktmsg) snprintf(epktmsg, sizeof epktmsg, "%s", msg);
  bgreason(epktmsg);
  int svq = quiet;
  quiet = 1;
  xferfailed = 1;
  clsif();
  // A file still being received did not arrive whole: it is kept or
  // discarded by the incomplete-file setting, never closed as complete,
  // and always discarded when it was being discarded anyway.
  int svkeep = keepinc;
  if (discard) keepinc = 0;
  clsof(1);
  keepinc = svkeep;
  quiet = svq;
  if (streaming) {
    streaming = 0;
    timint = rcvtimo = rtimo;
  }
  // With a window above 1 the sender may have more packets on the way; they are read and dropped
  // here. A server does this only when justone is set.
  if (what == W_RECV && wslots > 1 && (!server || justone)) {
    if (havedisplay()) screen(SCR_ST, ST_MSG, 0, (char *)"Draining incoming packets, wait...");
    double last = gftimer();
    for (;;) {
      msleep(50);
      double now = gftimer();
      // The wait for the next packet follows the last gap, rounded, with a minimum of one second:
      // 2.6 s gives 3, 0.2 s gives 1.
      int secs = (int)(now - last + 0.5);
      last = now;
      timint = rcvtimo = secs < 1 ? 1 : secs;
      int x = rpack();
      if (x == 'T' || x == 'z' || x < 0) break;
      if (rsn >= 0) freerpkt(rsn);
      if (havedisplay()) screen(SCR_PT, (char)x, rsn, (char *)"");
    }
    if (havedisplay()) screen(SCR_ST, ST_MSG, 0, (char *)"Drain complete.");
  }
  if (what <= 15) xitsta |= what;
  success = 0;
}

int scmd(int type, const char *s) {
  int len = encstr(s);
  if (len < 0) {
    reqfail("String too long");
    return -1;
  }
  return spack((char)type, pktnum, len, data);
}

void opktfree(void) {
  while (opktlist) {
    opktitem *p = opktlist->next;
    free(opktlist->text);
    free(opktlist);
    opktlist = p;
  }
}

// Appends an item (letter, length field, value) to the O-packet list.
static int opktadd(int letter, const char *value) {
  size_t n = strlen(value);
  // Room for the letter, up to three length characters and the terminator.
  char *t = (char *)malloc(n + 5);
  opktitem *item = (opktitem *)malloc(sizeof *item);
  if (!t || !item) {
    free(t);
    free(item);
    return -1;
  }
  int i = 0;
  t[i++] = (char)letter;
  if (n <= 94) {
    t[i++] = (char)tochar((int)n);
  } else {
    // A value of 200 characters gets the lengths 2 and 10, since 2 * 95 + 10 = 200.
    t[i++] = 22;
    t[i++] = (char)tochar((int)(n / 95));
    t[i++] = (char)tochar((int)(n % 95));
  }
  memcpy(t + i, value, n + 1);
  item->text = t;
  item->next = nullptr;
  opktitem **pp = &opktlist;
  while (*pp) pp = &(*pp)->next;
  *pp = item;
  return 0;
}

int srinit(int reget, int retrieve, int opkt) {
  opktcnt = 0;
  reqerrmsg[0] = 0;
  if (!cmarg || !*cmarg) {
    reqfail("GET with no filename");
    return -1;
  }
  if (!opkt) {
    int len = encstr(cmarg);
    if (len < 0) {
      reqfail("GET Packet Too Long for Server");
      return -1;
    }
    // retrieve outranks the rest, and recursive outranks reget, which counts only when both others
    // are off.
    char type = retrieve ? (recursive ? 'W' : 'H') : recursive ? 'V' : reget ? 'J' : 'R';
    int x = spack(type, pktnum, len, data);
    if (x < 0) {
      reqfail("Send Packet Failure");
      return x;
    }
    return 0;
  }
  opktfree();
  char num[32];
  // Only a negative value leaves the item out; 0 is still sent.
  if (oopts >= 0) {
    snprintf(num, sizeof num, "%d", oopts);
    if (opktadd('O', num) < 0) {
      reqfail("GET Packet Internal Error 2");
      return -1;
    }
  }
  if (omode >= 0) {
    snprintf(num, sizeof num, "%d", omode);
    if (opktadd('M', num) < 0) {
      opktfree();
      reqfail("GET Packet Internal Error 3");
      return -1;
    }
  }
  // The 4 covers the letter and the longest length field. Encoding may still lengthen the name, so
  // sopkt checks again.
  if ((int)strlen(cmarg) > spsiz - 4) {
    opktfree();
    reqfail("GET Packet Too Long for Server");
    return -1;
  }
  if (opktadd('F', cmarg) < 0) {
    opktfree();
    reqfail("GET Packet Internal Error 4");
    return -1;
  }
  return sopkt();
}

int sopkt(void) {
  if (!opktlist) {
    reqfail("GET Packet Internal Error 1");
    return -1;
  }
  if (!data) {
    reqfail("GET Packet Internal Error 5");
    return -1;
  }
  char *field = data;
  int svsiz = spsiz;
  int total = 0, items = 0, endsent = 0;
  int room = maxdata();
  for (;;) {
    // Once the list is empty the end item joins it like any other; if it does not fit, it stays
    // queued and travels in the next packet.
    if (!opktlist) {
      if (opktadd('@', "") < 0) {
        data = field;
        spsiz = svsiz;
        reqfail("GET Packet Internal Error 6");
        return -1;
      }
    }
    int isend = opktlist->text[0] == '@';
    int len = encstr(opktlist->text);
    // An item that does not fit waits for the next packet: with room for 90, items of 3, 3 and 87
    // go out as 6, then 87. One too long for an empty packet can never go, so the request fails.
    if (len < 0 || total + len > room) {
      if (items == 0) {
        data = field;
        spsiz = svsiz;
        opktfree();
        reqfail("GET Packet Too Long for Server");
        return -1;
      }
      break;
    }
    total += len;
    items++;
    // Both move together so the next item is encoded behind this one, within the space left; every
    // exit from the loop restores them.
    data += len;
    spsiz -= len;
    opktitem *p = opktlist->next;
    free(opktlist->text);
    free(opktlist);
    opktlist = p;
    if (isend) {
      endsent = 1;
      break;
    }
  }
  data = field;
  spsiz = svsiz;
  opktcnt++;
  // The first packet uses the current number; later ones must advance it.
  if (opktcnt > 1 && nxtpkt() < 0) {
    reqfail("GET Packet Internal Error 9");
    return -1;
  }
  if (spack('O', pktnum, total, field) < 0) {
    reqfail("Send Packet Failure");
    return -1;
  }
  return endsent ? 0 : 1;
}
