// ECHO, XECHO and WRITE: text from a script to the screen, standard error,
// a log or the WRITE file.
#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include <cstdio>
#include <cstring>

// Both commands here read the rest of the command line with expansion through xbzzeval, copy it to
// the shared buffer line and pass it to ip_unbrace before output. XXXECHO prints without a newline
// and so flushes stdout; the other form adds one, but prints nothing if a function failed while
// fnshowdiag is on. dowrite first picks a target by keyword, then sends the text to the screen,
// standard error or an open channel. Parse errors return early and leave success untouched.
int doecho(int cx) {
  char *s;
  int x = cmtxt("Text to be echoed", "", &s, xbzzeval);
  if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ);
  ip_unbrace(line);
  if (cx == XXXECHO) {
    conprintf("%s", line);
    fflush(stdout);
  } else if (!(fnshowdiag && !fnsuccess)) {
    conprintf("%s\n", line);
  }
  success = 1;
  return 1;
}

// WRITE targets: file channels, or the screen and standard error.
enum { WR_SCREEN = 100, WR_ERROR = 101 };
// Apart from the two WR_ values, the entries hold channel numbers that go straight to chkfn and
// zsout, so the WR_ values must differ from every channel. The prefixes of "transaction" are
// spelled out because two longer names share them.
static kwentry writetab[] = {
    {"append-file", ZWRITEF, KW_INVISIBLE},
    {"debug-log", ZDEBUGL, 0},
    {"error", WR_ERROR, 0},
    {"file", ZWRITEF, 0},
    {"packet-log", ZPACKETL, 0},
    {"screen", WR_SCREEN, 0},
    {"session-log", ZSESSL, 0},
    {"sys$output", WR_SCREEN, KW_INVISIBLE},
    {"t", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"tr", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"tra", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"tran", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"trans", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transa", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transac", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transact", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transacti", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transactio", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transaction", ZTRANSL, KW_INVISIBLE | KW_ABBREV},
    {"transaction-log", ZTRANSL, 0},
    {"transactions", ZTRANSL, KW_INVISIBLE},
};

int dowrite(int cx) {
  int t = cmkey(writetab, (int)(sizeof writetab / sizeof writetab[0]), "to file or log", "", xbzzeval);
  if (t == -3) {
    conprintf("?Write to what?\n");
    return t;
  }
  if (t < 0) return t;
  char *s;
  int x = cmtxt("text", "", &s, xbzzeval);
  if (x < 0) return x;
  ip_strncpy(line, s, LINBUFSIZ);
  ip_unbrace(line);
  int eol = (cx == XXWRITELN);
  if (t == WR_SCREEN) {
    conprintf("%s%s", line, eol ? "\n" : "");
    success = 1;
    return 1;
  }
  if (t == WR_ERROR) {
    // Flushing stdout first keeps earlier buffered output ahead of the error text.
    fflush(stdout);
    fprintf(stderr, "%s%s", line, eol ? "\n" : "");
    fflush(stderr);
    success = 1;
    return 1;
  }
  // Reached only for channels; a closed one sets success to 0 and nothing is written.
  if (chkfn(t) < 1) {
    conprintf("?File or log not open\n");
    success = 0;
    return 0;
  }
  int r = eol ? zsoutl(t, line) : zsout(t, line);
  if (r < 0) {
    conprintf("?Write error\n");
    success = 0;
    return 0;
  }
  success = 1;
  return 1;
}
