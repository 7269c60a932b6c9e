// SET TRANSMIT (the TRANSMIT command), SET INPUT (the INPUT command), SET
// ATTRIBUTES (the attribute packets of transfers), SET TRANSFER DISPLAY
// (the transfer display's style) and SET BELL.
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/autodl.h"
#include "protocol/display.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <string>

#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

static int ok(void) {
  success = 1;
  return 1;
}

// Reads a number and lets setnum check it against max and store it. The parser's result goes along
// in x, so one test after setnum covers a bad number and a failed parse alike; success is set only
// when both went well.
static int numset(int *var, const char *help, const char *dflt, int max) {
  int n = 0;
  int x = cmnum(help, dflt, 10, &n, xbzzeval);
  if ((x = setnum(var, n, x, max)) < 0) return x;
  return ok();
}

// As with numset, success is set only after the value has been stored.
static int onoff(int *var) {
  int x = setonoff(var);
  return x < 0 ? x : ok();
}

// ---- SET TRANSMIT ----
// The SET TRANSMIT options.
enum {
  XYXM_FILL = 0, XYXM_LINEFEED = 1, XYXM_PROMPT = 2, XYXM_EOF = 3, XYXM_ECHO = 4,
  XYXM_LOCKSHIFT = 5, XYXM_PAUSE = 6, XYXM_TIMEOUT = 7
};
static const kwentry xmitab[] = {
  {"echo", XYXM_ECHO, 0},
  {"eof", XYXM_EOF, 0},
  {"fill", XYXM_FILL, 0},
  {"linefeed", XYXM_LINEFEED, 0},
  {"locking-shift", XYXM_LOCKSHIFT, 0},
  {"pause", XYXM_PAUSE, 0},
  {"prompt", XYXM_PROMPT, 0},
  {"timeout", XYXM_TIMEOUT, 0},
};

int settransmit(void) {
  int y = cmkey(xmitab, NKW(xmitab), "", "", xbzzeval);
  if (y < 0) return y;
  switch (y) {
    // The limit of 127 for this and for the prompt character keeps both within seven-bit ASCII.
    // The prompt's default, 10, is a line feed.
    case XYXM_FILL: return numset(&xmitfill, "Numeric code for blank-line fill character", "0", 127);
    case XYXM_LINEFEED: return onoff(&xmitlf);
    case XYXM_PROMPT: return numset(&xmitprompt, "Numeric code for host's prompt character, 0 for none", "10", 127);
    case XYXM_EOF: {
      char *s;
      int x = cmtxt("Characters to send at end of file,\n Use backslash codes for control characters",
                    "", &s, xbzzeval);
      if (x < 0) return x;
      // The length is checked before the copy, so a string that is too long is refused whole and
      // the old xmiteof stays; exactly XMITEOFL characters are still accepted.
      if ((int)strlen(s) > XMITEOFL) {
        conprintf("?Too many characters, %d maximum\n", XMITEOFL);
        return -2;
      }
      strcopyn(xmiteof, s, (int)sizeof xmiteof);
      return ok();
    }
    case XYXM_ECHO: return onoff(&xmitecho);
    case XYXM_LOCKSHIFT: return onoff(&xmitlocksh);
    case XYXM_PAUSE:
      // The range is in milliseconds, so the longest pause is one second, while the timeout below
      // has the same limit of 1000 in seconds.
      return numset(&xmitpause,
                    "Number of milliseconds to pause between binary characters\nor text lines during transmission",
                    "0", 1000);
    case XYXM_TIMEOUT: return numset(&xmittimo, "Seconds to wait for each character to echo", "1", 1000);
  }
  return -2;
}

// ---- SET INPUT ----
// The SET INPUT options.
enum {
  XYIN_DEFTIMEOUT = 0, XYIN_TIMEOUTACTION = 1, XYIN_CASE = 2, XYIN_ECHO = 3, XYIN_SILENCE = 4,
  XYIN_BUFLEN = 5, XYIN_AUTODL = 8, XYIN_CANCEL = 11
};
static const kwentry inptab[] = {
  {"autodownload", XYIN_AUTODL, 0},
  {"buffer-length", XYIN_BUFLEN, 0},
  {"cancellation", XYIN_CANCEL, 0},
  {"case", XYIN_CASE, 0},
  {"default-timeout", XYIN_DEFTIMEOUT, KW_INVISIBLE},
  {"echo", XYIN_ECHO, 0},
  {"silence", XYIN_SILENCE, 0},
  {"timeout-action", XYIN_TIMEOUTACTION, 0},
};
static const kwentry intimtab[] = {
  {"proceed", 0, 0},
  {"quit", 1, 0},
};
static const kwentry incastab[] = {
  {"ignore", 0, 0},
  {"observe", 1, 0},
};

// SET INPUT BUFFER-LENGTH: the new buffer is made before the old one goes,
// so INPUT is never left without one.
static int setinbuf(void) {
  int n = 0;
  int x = cmnum("Number of bytes in INPUT buffer", "4096", 10, &n, xbzzeval);
  // The size is stored into the local n, not into inbufsize, because inbufsize must not change
  // until a buffer of that size exists.
  if ((x = setnum(&n, n, x, -1)) < 0) return x;
  // Zero and negative sizes are turned away before the allocation, which also keeps the conversion
  // to size_t below from making a negative number huge.
  if (n < 1) {
    conprintf("?Bad size - %d\n", n);
    return -9;
  }
  // One zeroed byte more than the size is allocated, so 4096 gives 4097 bytes and a full buffer is
  // still followed by a NUL. The cast comes before the addition, so the largest int does not
  // overflow.
  char *p = (char *)calloc((size_t)n + 1, 1);
  if (!p) {
    conprintf("?Memory allocation failure\n");
    success = 0;
    return -9;
  }
  // The four variables change together and only after the allocation succeeded. inputptr has to be
  // reset as well, since it would otherwise still point into the freed buffer; what INPUT had
  // collected is lost.
  free(inputbuf);
  inputbuf = p;
  inbufsize = n;
  inputptr = inputbuf;
  return ok();
}

int setinputparm(void) {
  int y = cmkey(inptab, NKW(inptab), "", "", xbzzeval);
  if (y < 0) return y;
  int x;
  switch (y) {
    case XYIN_DEFTIMEOUT: return numset(&indeftmo, "Positive number", "", 94);
    case XYIN_TIMEOUTACTION:
    case XYIN_CASE: {
      x = y == XYIN_TIMEOUTACTION ? cmkey(intimtab, NKW(intimtab), "", "", xbzzeval)
                                  : cmkey(incastab, NKW(incastab), "", "", xbzzeval);
      if (x < 0) return x;
      // Both settings are arrays indexed by cmdlvl, so the new value applies to the current
      // command level and leaves the entries of the others alone.
      int z = cmcfm();
      if (z < 0) return z;
      (y == XYIN_TIMEOUTACTION ? intime : inpcas)[cmdlvl] = x;
      return ok();
    }
    case XYIN_ECHO: return onoff(&inputecho);
    // The last argument is -1 here, where most calls of numset give a real maximum.
    case XYIN_SILENCE: return numset(&insilence, "Seconds of inactivity before INPUT fails", "", -1);
    case XYIN_BUFLEN: return setinbuf();
    case XYIN_AUTODL: return onoff(&inautodl);
    case XYIN_CANCEL: return onoff(&incancel);
  }
  return -2;
}

// ---- SET ATTRIBUTES ----
enum { AT_ALL = 0, AT_ON = 1, AT_OFF = 2, AT_LEN = 3, AT_TYP = 4, AT_DAT = 5, AT_ENC = 12,
       AT_DIS = 13, AT_PRO = 14, AT_SID = 16 };
static const kwentry attrtab[] = {
  {"all", AT_ALL, 0},
  {"character-set", AT_ENC, 0},
  {"date", AT_DAT, 0},
  {"disposition", AT_DIS, 0},
  {"encoding", AT_ENC, KW_INVISIBLE},
  {"length", AT_LEN, 0},
  {"off", AT_OFF, 0},
  {"on", AT_ON, 0},
  {"permissions", AT_PRO, KW_INVISIBLE},
  {"protection", AT_PRO, 0},
  {"system-id", AT_SID, 0},
  {"type", AT_TYP, 0},
};

// Handles both SET ATTRIBUTES and its REMOTE form. The parsing is shared; at the end the remote
// form sends a code with "1" or "0" through setremote and leaves the local variables alone.
int setattrib(int remote) {
  int y = cmkey(attrtab, NKW(attrtab), "File Attribute packets", "", xbzzeval);
  if (y < 0) return y;
  int v, x;
  // ON and OFF are complete commands and set atcapr, the switch for attributes as a whole. The
  // other keywords need an on/off value after them, and these leave atcapr as it is.
  if (y == AT_ON || y == AT_OFF) {
    if ((x = cmcfm()) < 0) return x;
    if (remote) return setremote(RSET_ATTRIBUTES, y == AT_ON ? "1" : "0");
    atcapr = (y == AT_ON);
    return ok();
  }
  if ((x = setonoff(&v)) < 0) return x;
  if (remote) {
    int code;
    switch (y) {
      // ALL has no single remote code to send, so it is refused before setremote is reached.
      case AT_ALL:
        conprintf("Sorry, command not available\n");
        return -9;
      case AT_LEN: code = RSET_AT_LENGTH; break;
      case AT_TYP: code = RSET_AT_TYPE; break;
      case AT_DAT: code = RSET_AT_DATE; break;
      case AT_ENC: code = RSET_AT_CHARSET; break;
      case AT_DIS: code = RSET_AT_DISPOSITION; break;
      case AT_PRO: code = RSET_AT_PROTECTION; break;
      // Only AT_SID can arrive here: ON and OFF were dealt with above, and every other value in
      // attrtab has its own case.
      default: code = RSET_AT_SYSID; break;
    }
    return setremote(code, v ? "1" : "0");
  }
  switch (y) {
    case AT_ALL:
      // Sets each attribute for both directions, incoming and outgoing. The atblk and atsys pairs
      // are changed only here, as no keyword of their own leads to them.
      atencin = atencout = atdatein = atdateout = atdispin = atdispout = atlenin = atlenout = v;
      atblkin = atblkout = attypein = attypeout = atsidin = atsidout = atsysin = atsysout = v;
      atprotin = atprotout = atgprotin = atgprotout = v;
      break;
    case AT_LEN: atlenin = atlenout = v; break;
    case AT_TYP: attypein = attypeout = v; break;
    case AT_DAT: atdatein = atdateout = v; break;
    case AT_ENC: atencin = atencout = v; break;
    case AT_DIS: atdispin = atdispout = v; break;
    // Protection covers two pairs, atprot and atgprot, which are kept in step.
    case AT_PRO: atprotin = atprotout = atgprotin = atgprotout = v; break;
    case AT_SID: atsidin = atsidout = v; break;
  }
  return ok();
}

// ---- SET TRANSFER DISPLAY ----
static const kwentry fdstab[] = {
  {"brief", 4, 0},
  {"crt", 3, 0},
  {"fullscreen", 2, 0},
  {"none", 0, 0},
  {"off", 0, KW_INVISIBLE},
  {"on", 1, KW_INVISIBLE},
  {"quiet", 0, KW_INVISIBLE},
  {"serial", 1, 0},
};
static const kwentry thermtab[] = {
  {"no-thermometer", 0, 0},
  {"thermometer", 1, 0},
};

int setxferdisplay(void) {
  int y = cmkey(fdstab, NKW(fdstab), "file transfer display style", "", xbzzeval);
  if (y < 0) return y;
  // The thermometer keyword is read for every style, so that the line parses the same way each
  // time, but it is stored only for the fullscreen style.
  int t = cmkey(thermtab, NKW(thermtab), "", "thermometer", xbzzeval);
  if (t < 0) return t;
  int x = cmcfm();
  if (x < 0) return x;
  // Styles other than fullscreen need no preparation. Fullscreen (2) is taken up only while
  // connsdisabled is off; otherwise the display variables stay as they were and the command still
  // ends through ok.
  if (y != 2) {
    fxdstyle = y;
  } else if (!connsdisabled) {
    thermometer = t;
    // Stored before fxdinit runs, so that a fallback to CRT made there is not overwritten
    // afterwards.
    fxdstyle = 2;
    fxdinit(2);  // an unknown terminal makes it CRT
  }
  return ok();
}

// ---- SET BELL ----
static const kwentry beltab[] = {
  {"audible", 1, KW_INVISIBLE},
  {"none", 0, KW_INVISIBLE},
  {"off", 0, 0},
  {"on", 1, 0},
};

int setbellparm(void) {
  int y = cmkey(beltab, NKW(beltab), "Whether Xamber should ring the terminal bell (beep)", "on", xbzzeval);
  if (y < 0) return y;
  int x;
  // In server mode the command is read to its end and then turned down, whichever keyword was
  // given, so bellon is not touched.
  if (inserver) {
    if ((x = cmcfm()) < 0) return x;
    return setdisabled();
  }
  if (y == 0) {
    if ((x = cmcfm()) < 0) return x;
    bellon = 0;
    return 1;
  }
  char *s;
  // ON ends with a text field where OFF ends with a plain confirmation, and the text read is not
  // looked at. bellon is set only if this read succeeds.
  if ((x = cmtxt("Confirm with carriage return", "", &s, xbzzeval)) < 0) return x;
  bellon = 1;
  return 1;
}
