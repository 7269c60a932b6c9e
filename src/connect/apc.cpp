// Escape sequences in CONNECT mode, in both directions: ESC sequences,
// control sequences (ESC [) and control strings (ESC P, ESC ], ESC ^,
// ESC _, ended by ESC \). Inside a sequence the session does not
// translate; an APC string from the far end (ESC _ text ESC \) is
// collected into apcbuf for the CONNECT command to run; with SET TERMINAL
// PRINT on, ESC [ 5 i and ESC [ 4 i from the far end switch transparent
// printing (the printer is file channel 11) on and off.
#include "connect/connect.h"
#include "connect/telnet.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filechan.h"
#include "sys/fileops.h"
#include "sys/procs.h"
#include <cstring>

int inesc[2] = {0, 0};
int oldesc[2] = {0, 0};
char conescbuf[CONESCBUFL + 1];
int conescblen = 0;
int prtopen = 0;
int noprinter = 0;
int apclength = 0;
const int apcbuflen = APCBUFLEN;
char *apcbuf = nullptr;

static int strintro[2];  // the letter that began the control string

enum { ES_NORMAL = 0, ES_GOTESC = 1, ES_ESCSEQ = 2, ES_GOTCSI = 3, ES_STRING = 4, ES_TERMIN = 5 };

void chkaesreset(void) {
  inesc[0] = inesc[1] = 0;
  oldesc[0] = oldesc[1] = 0;
  conescblen = 0;
  conescbuf[0] = '\0';
}

// The first n bytes of the held sequence to the printer, when printing.
static void prtheld(int n) {
  if (prtopen && n > 0) zsoutx(ZMISCF, conescbuf, n);
}

static void dropheld(void) {
  conescblen = 0;
  conescbuf[0] = '\0';
}

// The APC string being collected is given up.
static void apcdrop(void) {
  apcactive = 0;
  apclength = 0;
  if (apcbuf) apcbuf[0] = '\0';
}

static int collecting(int line) { return line && apcactive == 1; }

// The end of an ESC sequence (or of a control sequence that is no printer
// command): its bytes but the final one go to the printer, which the
// caller gives the final byte itself.
static void seqend(int dir) {
  inesc[dir] = ES_NORMAL;
  if (dir == 0) {
    prtheld(conescblen - 1);
    dropheld();
  }
}

int chkaes(int c, int dir) {
  if (dir != 0 && dir != 1) return 0;
  debug(F101, "chkaes entry inesc", "", inesc[dir]);
  debug(F101, "chkaes c", "", c);
  c &= 0xff;
  int line = dir == 0;
  oldesc[dir] = inesc[dir];
  if (line && inesc[dir] != ES_NORMAL && c != 0) {
    if (conescblen >= CONESCBUFL) {
      prtheld(conescblen);
      conescblen = 0;
    }
    conescbuf[conescblen++] = (char)c;
    conescbuf[conescblen] = '\0';
  }
  if (c == 24 || c == 26) {  // CAN, SUB: the sequence is cancelled
    if (line) {
      if (conescblen > 1) prtheld(conescblen - 1);
      dropheld();
      // An APC string cut off this way is dropped, never run.
      if (inesc[dir] >= ES_STRING && apcactive == 1) apcdrop();
    }
    inesc[dir] = ES_NORMAL;
    return 0;
  }
  switch (inesc[dir]) {
    case ES_NORMAL:
      if (c == 27) {
        inesc[dir] = ES_GOTESC;
        if (line) {
          conescbuf[0] = 27;
          conescbuf[1] = '\0';
          conescblen = 1;
        }
      }
      break;
    case ES_GOTESC:
      if (c == '[') {
        inesc[dir] = ES_GOTCSI;
      } else if (c == 'P' || c == ']' || c == '^' || c == '_') {
        inesc[dir] = ES_STRING;
        strintro[dir] = c;
        debug(F100, "ESCBUF STRING", "", 0);
        if (line && c == '_' && apcstatus) {
          debug(F100, "CONNECT APC begin", "", 0);
          apcactive = 1;
          apclength = 0;
        }
      } else if (c == 27) {
        // still an ESC seen
      } else if (c < 48 || c > 126) {
        inesc[dir] = ES_ESCSEQ;
      } else {
        seqend(dir);
      }
      break;
    case ES_ESCSEQ:
      if (c >= 48 && c <= 126) seqend(dir);
      else if (c == 27) inesc[dir] = ES_GOTESC;
      break;
    case ES_GOTCSI:
      if (c >= 64 && c <= 126) {
        inesc[dir] = ES_NORMAL;
        if (!line) break;
        const char *t = conescblen >= 4 ? conescbuf + conescblen - 4 : nullptr;
        if (termprint && c == 'i' && t && !memcmp(t, "\033[5i", 4)) {
          prt_open();
        } else if (termprint && c == 'i' && t && !memcmp(t, "\033[4i", 4)) {
          prt_close();
          conoutflush();
          conwrite(conescblen - 1, conescbuf);  // the terminal sees it once
        } else {
          prtheld(conescblen - 1);
        }
        dropheld();
      } else if (c == 27) {
        inesc[dir] = ES_GOTESC;
      }
      break;
    case ES_STRING:
      if (c == 27) {
        inesc[dir] = ES_TERMIN;
      } else if (c == 7 && strintro[dir] == ']') {
        // An operating-system command may end with BEL, as terminals
        // take it; otherwise the tracker would wait for an ESC \ that
        // never comes.
        seqend(dir);
      } else if (collecting(line)) {
        if (apcbuf && apclength < apcbuflen) {
          apcbuf[apclength++] = (char)c;
        } else {
          apcdrop();
          inesc[dir] = ES_NORMAL;
          if (line) dropheld();
        }
      }
      break;
    case ES_TERMIN:
      if (c == '\\') {
        inesc[dir] = ES_NORMAL;
        if (line) {
          prtheld(conescblen - 1);
          dropheld();
        }
        if (collecting(line)) {
          debug(F100, "CONNECT APC terminated", "", 0);
          if (apcbuf) apcbuf[apclength] = '\0';
          debug(F100, "chkaes exit inesc", "", 0);
          return 1;
        }
      } else {
        inesc[dir] = ES_STRING;
        if (collecting(line)) {
          if (apcbuf && apclength + 1 < apcbuflen) {
            apcbuf[apclength++] = 27;
            apcbuf[apclength++] = (char)c;
          } else {
            apcdrop();
            inesc[dir] = ES_NORMAL;
            if (line) dropheld();
          }
        }
      }
      break;
  }
  debug(F101, "chkaes exit inesc", "", inesc[dir]);
  return 0;
}

void prt_open(void) {
  if (noprinter) {
    debug(F100, "PRINTER ON NOPRINTER", "", 0);
    return;
  }
  if (prtopen && chkfn(ZMISCF) > 0) return;  // already printing
  const char *name = printername;
  int pipe = printpipe;
  if (!name || !*name) {
    name = "lp";
    pipe = 1;
    debug(F100, "PRINTER DEFAULT", "", 0);
  }
  debug(F110, "PRINTER ON", name, 0);
  int x;
  if (pipe) {
    while (*name == '|' || *name == ' ') name++;
    x = zxcmd(ZMISCF, name);
  } else {
    filecb fcb = {};
    fcb.dsp = XYFZ_A;
    x = zopeno(ZMISCF, name, nullptr, &fcb);
  }
  debug(F101, "PRINTER OPEN", "", x);
  prtopen = 1;
}

void prt_close(void) {
  if (noprinter) {
    debug(F100, "PRINTER OFF NOPRINTER", "", 0);
    prtopen = 0;
    return;
  }
  debug(F100, "PRINTER OFF", "", 0);
  if (prtopen) {
    int x = zclose(ZMISCF);
    debug(F101, "PRINTER CLOSE", "", x);
  }
  prtopen = 0;
}

void autodown(int c) {
  if (!(autodl || inautodl || tnopttab[tnoptindex(TELOPT_XAMBER)].me_start) || termdebug) return;
  if (!apcbuf) return;
  const char *cmd;
  if (zstart(c) == 6) {
    cmd = "receive /protocol:zmodem";
  } else {
    int k = kstart(c);
    if (k == 0) return;
    if (k < 0) {  // a server-command packet: ignored here
      ksbuf[0] = '\0';
      return;
    }
    justone = 0;
    cmd = "receive /protocol:xamber";
  }
  strcopyn(apcbuf, cmd, LINBUFSIZ);
  apcactive = 2;
}
