// The field tokenizer and line editor (gtword), the keyboard reader
// (cmdgetc, with Telnet commands when the keyboard is a network
// connection), the field copier (cmsetatom), completion (addbuf) and the
// backslash-code reader (xxesc).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <poll.h>
#include <sys/stat.h>

#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/hooks.h"
#include "sys/signals.h"

int cmflgs = -5;
int cmflgsav = 0;
int ungwflag = 0;
char brkchar = 0;
int crflag = 0, qmflag = 0, esflag = 0;
int infield = 0;
int kbdchar = 0;
int bracelvl = 0;
int linestart = 0;
int swarg = 0;
int cmquote = 1;
int cmparen = 0;
char pushc = 0;
int crseen = 0;
int dpx = 0;

int cmdmsk = 0xff;
int cmdadl = 1;
int bellon = 1;
int timelimit = 0;

void cmbell(void) {
  if (bellon) conoc(7);
}

static inline char opengrp(void) { return (cmparen & 1) ? '(' : '{'; }
static inline char closegrp(void) { return (cmparen & 1) ? ')' : '}'; }

// Characters that no rule of the field copier or of the tokenizer's
// reading of a command from its buffer looks at: everything but the
// controls, DEL, the blank, the quote, the comment, break and help
// characters and the group brackets of either kind. Runs of them are
// stepped over at once.
static const struct plaintab {
  bool is[256];
  constexpr plaintab() : is() {
    for (int c = 33; c < 256; c++) is[c] = c != 127;
    for (unsigned char c : {'\\', ';', '#', ':', '=', '?', '{', '}', '(', ')'}) is[c] = false;
  }
} plainch;
static inline bool plain(char c) { return plainch.is[(unsigned char)c]; }

// ---- Field copier ----

// Copies one field of src into atmbuf; its length, or -1 when the field is
// too long. Mode 0 a word, 1 text (to the end of the line, trailing blanks
// dropped), 2 a switch word (also ends at ":" or "="). The limit is the
// field's own length: a field at the start of a long command taken whole
// from a file or macro has the rest of that command after it.
int cmsetatom(const char *src, int mode) {
  const char ob = opengrp(), cb = closegrp();
  cc = 0;
  if (!src) src = "";
  // Only mode 1 needs the end first (to leave out trailing blanks); the
  // others stop at the first blank, so the rest of the command is not
  // measured for every field.
  const char *end = nullptr;
  if (mode == 1) {
    end = src + strlen(src);
    while (end > src && (end[-1] == ' ' || end[-1] == '\t')) end--;
  }
  while ((end ? src < end : *src != '\0') && *src == ' ') src++;
  // Where the copy stops.
  const char *stop = src;
  for (int depth = 0;; stop++) {
    while (plain(*stop)) stop++;  // never past end: a blank or the end is there
    if (end ? stop >= end : *stop == '\0') break;
    char c = *stop;
    if (depth == 0) {
      if ((mode == 0 || mode == 2) && (c == ' ' || c == '\t')) break;
      if (mode == 2 && (c == '=' || c == ':')) break;
      if (c == '\r' || c == '\n') break;
    }
    if (c == ob) depth++;
    else if (c == cb && depth > 0) depth--;
  }
  size_t k = (size_t)(stop - src);
  if (k > ATMBUFL) return -1;
  memmove(atmbuf, src, k);  // src may lie in atmbuf itself
  atmbuf[k] = '\0';
  cc = (int)k;
  return cc;
}

// Appends s and a blank to the command at bp (a completion).
int addbuf(const char *s) {
  int n = 0;
  char *lim = cmdbuf + CMDBUFL;
  while (s && *s && bp < lim) {
    *bp++ = *s++;
    n++;
  }
  if (bp < lim) *bp++ = ' ';
  *bp = '\0';
  np = cmfldend = bp;
  return n;
}

int cmsetquote(int on) {
  cmquote = on;
  return 1;
}
int cmgetquote(void) { return cmquote; }

// ---- Backslash codes ----

// Reads \nnn, \dnnn, \onnn, \xhh, optionally braced: 0-255, or -1.
int xxesc(char **p) {
  char *s = *p;
  if (!s || *s != '\\') return -1;
  s++;
  int braced = 0;
  if (*s == '{') {
    braced = 1;
    s++;
  }
  int radix;
  char c = *s;
  if (c >= '0' && c <= '9') radix = 10;
  else if (c == 'd' || c == 'D') radix = 10, s++;
  else if (c == 'o' || c == 'O') radix = 8, s++;
  else if (c == 'x' || c == 'X') radix = 16, s++;
  else return -1;
  int v = 0;
  if (radix == 16) {
    for (int i = 0; i < 2; i++, s++) {
      int d;
      if (*s >= '0' && *s <= '9') d = *s - '0';
      else if (*s >= 'a' && *s <= 'f') d = *s - 'a' + 10;
      else if (*s >= 'A' && *s <= 'F') d = *s - 'A' + 10;
      else { *p = s; return -1; }
      v = v * 16 + d;
    }
  } else {
    int nd = 0;
    while (nd < 3 && *s >= '0' && *s < '0' + radix) {
      int t = v * radix + (*s - '0');
      if (v * radix > 255) break;
      v = t;
      nd++;
      s++;
    }
    if (nd == 0 || v > 255) { *p = s; return -1; }
  }
  if (braced && *s == '}') s++;
  *p = s;
  return v;
}

// ---- Keyboard reader ----

// 1 while a line typed at the keyboard has begun and its end has not yet
// been read.
static int kbdline = 0;

// 1 when a byte has arrived at the keyboard: on the service's connection,
// in its buffer or in the socket; else at standard input.
static int kbdwaiting(void) {
  if (inserver && !local) return conchk() > 0;
  return xbpoll(0, POLLIN, 0) > 0;
}

// The next keyboard character; with nowait, -2 when none has arrived.
static int kbdgetc(int tl, int nowait) {
  if (pushc && !askflag) {
    int c = (unsigned char)pushc;
    pushc = 0;
    if (c == '?' && incmfdb) conol("\b \b");
    return c;
  }
  fflush(stdout);
  syshooks.winchcheck();  // a window size held back by a write goes out now
  int telnet = sstelnet && !local;
  for (;;) {
    if (nowait && !kbdwaiting()) return -2;
    int c = coninc(tl);
    if (c < 0) return c;
    if (!telnet) return c;
    if (c == 255) {
      crseen = 0;
      int r = cmdparsehooks.consoleiac();
      switch (r) {
        case 1: dpx = conecho = 1; continue;
        case 2: dpx = conecho = 0; continue;
        case 3: return 255;
        case 6: syshooks.exitprog(0, -1); return -4;
        default:
          if (r < 0) { syshooks.exitprog(1, -1); return -4; }
          continue;
      }
    }
    if (c == '\r') { crseen = 1; return '\n'; }
    if ((c == '\n' || c == 0) && crseen) { crseen = 0; continue; }
    crseen = 0;
    if ((c == 3 || c == 4) && inserver && !x_logged) return -4;
    return c;
  }
}

int cmdgetc(int tl) { return kbdgetc(tl, 0); }

static int islineend(int c) { return c == '\r' || c == '\n' || c == 12; }

// 1 when standard input is a pipe or a file, which nobody types into.
static int kbdstream(void) {
  if (inserver && !local) return 0;
  struct stat st;
  return fstat(0, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode));
}

// An error or refusal ends the command line it came on: the rest of that
// line, up to and including its end, is read and dropped, so that none of
// it runs as a command of its own. A terminal or a connection gives up only
// what has already arrived, as what the user types after the error message
// starts a new line; a pipe or a file is read to the line's end.
void cmendline(void) {
  const int nowait = !kbdstream();
  while (kbdline) {
    int c = kbdgetc(0, nowait);
    if (c < 0) break;
    if (islineend(c & cmdmsk)) kbdline = 0;
  }
  kbdline = 0;
}

// ---- The tokenizer ----

static void echoc(int c) { conoc((char)c); }

// Erases n characters from the screen.
static void rubout(int n) {
  for (int i = 0; i < n; i++) conol("\b \b");
}

// Redisplays the prompt and the command so far.
static void redisplay(void) {
  conprintf("\n%s", cmpromptx ? cmpromptx : "");
  for (char *s = cmdbuf; s < bp && *s; s++) {
    unsigned char c = (unsigned char)*s;
    conoc(c >= 32 && c != 127 ? (char)c : '^');
  }
  fflush(stdout);
}

// Puts a recalled command into the buffer and on the screen.
static int showrecalled(const char *entry) {
  rubout((int)(bp - cmdbuf));
  memset(cmdbuf, 0, (size_t)(bp - cmdbuf));
  cmcopy(cmdbuf, entry, CMDBUFL);
  conprintf("\r%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
  fflush(stdout);
  size_t n = strlen(cmdbuf);
  cmreset();
  bp = cmdbuf + n;
  *bp = '\0';
  bracelvl = 0;
  linestart = 0;
  cmflgs = -1;
  return -1;
}

// ^P / ^B: 1 to go on reading, else the result to return.
static int recallprev(int *rc) {
  if (recallcur < 0) { cmbell(); return 1; }
  if (!recallbuf[recallcur]) { *rc = -1; cmflgs = -1; return 0; }
  *bp = '\0';
  if (!strcmp(recallbuf[recallcur], cmdbuf)) {
    if (recallcur == 0) { cmbell(); return 1; }
    recallcur--;
    if (!recallbuf[recallcur]) { *rc = -1; cmflgs = -1; return 0; }
  }
  const char *e = recallbuf[recallcur];
  recallcur--;
  *rc = showrecalled(e);
  return 0;
}

// ^N: 1 to go on reading, 2 to treat it as an ordinary control character.
static int recallnext(int *rc) {
  if (recallcur >= recalltop) { cmbell(); return 1; }
  recallcur++;
  *bp = '\0';
  if (recallbuf[recallcur] && !strcmp(recallbuf[recallcur], cmdbuf)) {
    if (recallcur >= recalltop) { cmbell(); return 1; }
    recallcur++;
  }
  if (!recallbuf[recallcur]) return 2;
  *rc = showrecalled(recallbuf[recallcur]);
  return 0;
}

// The transfer start that was typed at the prompt: the command is dropped
// and the start letter left for the command loop.
static int typedpacket(int k) {
  cmpktletter = cmdparsehooks.pktbegin(k);
  memset(cmdbuf, 0, CMDBUFL);
  bp = pp = np = cmfldend = cmdbuf;
  infield = 0;
  cmflgs = -3;
  debug(F000, "gtword packet start", "", cmpktletter);
  return -3;
}

// Ends the current field with result r.
static int endfield(int r, const char *toolong) {
  np = cmfldend = bp;
  // A field that ended before it began (a blank right after "/switch:")
  // is empty: the word after the blank is the next field, not this one.
  const char *q = pp;
  while (q < bp && (*q == ' ' || *q == '\t')) q++;
  if (q >= bp) {
    atmbuf[0] = '\0';
    cc = 0;
    cmflgs = r;
    infield = 0;
    return r;
  }
  if (cmsetatom(pp, 0) < 0) {
    conol(toolong);
    return -9;
  }
  cmflgs = r;
  infield = 0;
  return r;
}

int gtword(int brk) {
  const char ob = opengrp(), cb = closegrp();
  int depth = 0;          // group depth within this field
  int quote = 0;          // a quoting backslash is pending
  char *cmtstart = nullptr;  // start of an open comment
  int cmtls = 0;             // linestart when it opened
  int retries = 0;

  if (!cmdbuf && cmallocbufs() < 0) return -9;
  crflag = qmflag = esflag = 0;
  if (swarg) {
    infield = 1;
    swarg = 0;
  }

  if (ungwflag) {  // the pushed-back field, less its first character
    while (*pp == ' ') pp++;
    if (*pp) pp++;
    if (cmsetatom(pp, 2) < 0) {
      conol("?Saved word too long\n");
      return -9;
    }
    cmcopy(atmbuf, pp, ATMBUFL);
    cc = (int)strlen(atmbuf);
    while (cc > 0 && strchr(" \t\r\n", atmbuf[cc - 1])) atmbuf[--cc] = '\0';
    ungwflag = 0;
    cmflgs = cmflgsav;
    return cmflgs;
  }

  pp = np;
  while (bp < cmdbuf + CMDBUFL) {
    if (!quote && !cmtstart && plain(*bp)) {
      // Ordinary characters of the command in the buffer: each is only
      // stepped over, inside the field.
      char *q = bp + 1, *lim = cmdbuf + CMDBUFL;
      while (q < lim && plain(*q)) q++;
      kbdchar = 0;
      linestart = 0;
      infield = 1;
      bp = q;
      continue;
    }
    int c;
    int echof = 0;
    if (*bp) {
      c = (unsigned char)*bp;
      kbdchar = 0;
    } else {
      echof = dpx && (!pushc || askflag);
      c = cmdgetc(timelimit);
      if (timelimit && c == -2) return -10;  // only the time limit: -4 is a cancel
      if (c >= 0 && ((!local && cmdadl) || cmdparsehooks.xamberstarted())) {
        int k = cmdparsehooks.pktdetect(c);
        if (k == 1 || k == -1) return typedpacket(k);
      }
      kbdchar = 1;
      if (c < 0) {
        if (inserver) return -4;
        if (c == -1 && errno == EINTR && retries++ < 3) continue;
        return -4;
      }
      brkchar = (char)c;
      c &= cmdmsk;
      kbdline = !islineend(c);
    }
    const int typed = kbdchar;

    if (quote) {  // the character after a quoting backslash
      if (c == '\r' || c == '\n') {
        if (typed) *bp = '\\', bp++;
        quote = 0;
        infield = 1;
        goto lineend;
      }
      goto quoted;
    }
    if (c == '\\' && cmquote && !cmtstart) {
      quote = 1;
      linestart = 0;
      infield = 1;
      if (echof) echoc('\\');
      if (!typed) bp++;  // it stays in the buffer; the next one is quoted
      continue;
    }
    if (typed) {
      if (c == 12) {
        cmdparsehooks.cls();
        c = '\n';
      } else if (c == '\t') {
        c = cmtstart ? ' ' : 27;
      }
    } else if (c == '\t') {
      c = ' ';
    }
    if ((c == ';' || c == '#') && !infield && cmquote && !cmtstart) {
      cmtstart = bp;
      cmtls = linestart;
    }

    if (!cmdparsehooks.pktcollecting()) {
      if (c == ' ' && !cmtstart) {
        if (typed) *bp = ' ';
        bp++;
        if (echof) {
          echoc(' ');
          if (timelimit) fflush(stdout);
        }
        if (!infield) {
          pp = bp;
          continue;
        }
        if (*pp == ob && depth > 0) continue;
        brkchar = ' ';
        return endfield(0, "?Field too long error 1\n");
      }
      if (brk && (c == ':' || c == '=') && !cmtstart) {
        if (typed) *bp = (char)c;
        bp++;
        if (echof) echoc(c);
        if (infield && *pp == ob && depth > 0) continue;
        brkchar = (char)c;
        return endfield(4, "?Field too long error 1\n");
      }
    }
    if (!cmtstart) {
      if (c == ob) depth++;
      else if (c == cb) {
        if (depth > 0) depth--;
        if (linestart && bracelvl > 0) bracelvl--;
      }
    }

    if (c == '\r' || c == '\n') {
    lineend:
      if (echof) conol("\r\n");
      if (!typed) {
        // A line break in the buffer ends the command or is stepped over.
        if (cmtstart) {
          memmove(cmtstart, bp, strlen(bp) + 1);
          bp = pp = cmtstart;
          cmtstart = nullptr;
          infield = 0;
        }
        linestart = 1;
        if (bp > cmdbuf && (bp[-1] == '-' || bp[-1] == ob) && !(bp - 1 > cmdbuf && bp[-2] == '\\')) {
          bp++;
          continue;
        }
        *bp = '\0';
        crflag = 1;
        return endfield(1, "?Field too long error 2\n");
      }
      if (cmtstart) {
        memset(cmtstart, 0, (size_t)(bp - cmtstart));
        bp = pp = cmtstart;
        cmtstart = nullptr;
        infield = 0;
        linestart = cmtls;
      }
      char *lim = infield ? pp : cmdbuf;
      while (bp > lim && (bp[-1] == ' ' || bp[-1] == '\t')) *--bp = '\0';
      if (pp > bp) pp = bp;
      if (bp == pp) infield = 0;
      if (linestart && bracelvl > 0) continue;
      linestart = 1;
      if (bp > cmdbuf && (bp[-1] == '-' || bp[-1] == ob) && !(bp - 1 > cmdbuf && bp[-2] == '\\')) {
        if (bp[-1] == ob) {
          *bp++ = ' ';
          bracelvl++;
        } else {
          *--bp = '\0';
          if (bp <= pp) {
            pp = bp;
            infield = 0;
          }
        }
        continue;
      }
      if (bracelvl > 0) {
        *bp++ = ',';
        continue;
      }
      crflag = 1;
      return endfield(1, "?Field too long error 2\n");
    }

    if (c == '?' && typed && cmdsource() == 0 && cmquote && !cmtstart && !cmdparsehooks.pktcollecting()) {
      if (dpx) echoc('?');
      if (cmsetatom(pp, 0) < 0) {
        conol("?Too long #3\n");
        return -9;
      }
      qmflag = 1;
      cmflgs = 3;
      return 3;
    }

    if (c == 27) {
      if (!typed) { bp++; continue; }
      if (cmtstart) { cmbell(); continue; }
      if (cmsetatom(pp, 0) < 0) {
        conol("?Too long #4\n");
        return -9;
      }
      esflag = 1;
      cmflgs = 2;
      return 2;
    }

    if (c < 32 || c == 127) {
      if (!typed) { bp++; continue; }  // stepped over, left in the text
      int rc = 0;
      switch (c) {
        case 8:
        case 127:
          if (bp > cmdbuf) {
            if (dpx) conol("\b \b");
            char r = *--bp;
            *bp = '\0';
            if (r == ob) { if (depth > 0) depth--; }
            else if (r == cb) depth++;
            else if (r == ' ' && !(*pp == ob && depth > 0)) infield = 0;
          } else {
            cmbell();
            cmreset();
            bracelvl = 0;
            linestart = 1;
          }
          if (pp < bp) continue;
          cmflgs = -1;
          return -1;
        case 21:  // ^U
          if (dpx) rubout((int)(bp - cmdbuf));
          memset(cmdbuf, 0, (size_t)(bp - cmdbuf));
          cmreset();
          infield = 0;
          bracelvl = 0;
          linestart = 1;
          cmflgs = -1;
          return -1;
        case 23: {  // ^W
          if (bp <= cmdbuf) {
            cmbell();
            cmreset();
            cmflgs = -1;
            return -1;
          }
          auto wordch = [](char x) {
            return (x >= '0' && x <= '9') || x == '@' || (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z');
          };
          while (bp > cmdbuf && !wordch(bp[-1])) {
            *--bp = '\0';
            if (dpx) conol("\b \b");
          }
          while (bp > cmdbuf && wordch(bp[-1])) {
            *--bp = '\0';
            if (dpx) conol("\b \b");
          }
          infield = 0;
          if (pp > bp) pp = bp;
          cmflgs = -1;
          return -1;
        }
        case 18:  // ^R
          redisplay();
          continue;
        case 16:
        case 2:  // ^P ^B
          if (recallon && recallsize > 0 && recallok) {
            if (recallprev(&rc)) continue;
            return rc;
          }
          break;
        case 14:  // ^N
          if (recallon && recallsize > 0 && recallok) {
            int r = recallnext(&rc);
            if (r == 1) continue;
            if (r == 0) return rc;
          }
          break;
        default:
          break;
      }
      cmbell();
      continue;
    }

    // An ordinary character.
    linestart = 0;
    if (echof) {
      echoc(c);
      if (timelimit) fflush(stdout);
    }
    if (!cmtstart) infield = 1;
    if (typed) *bp = (char)c;
    bp++;
    continue;

  quoted:
    quote = 0;
    if (typed && c > 32 && c != '?' && c != 127) {
      // Kept with its backslash for the evaluator.
      if (bp + 2 > cmdbuf + CMDBUFL) break;
      *bp++ = '\\';
      *bp++ = (char)c;
      linestart = 0;
      if (echof) echoc(c);
    } else {
      if (echof) {
        conol("\b \b");
        echoc(c >= 32 && c != 127 ? c : '^');
      }
      if (typed) *bp = (char)c;
      bp++;
      if (c != ' ') linestart = 0;
    }
    if (!cmtstart) infield = 1;
  }

  cmbell();
  conprintf("?Command too long, maximum length: %d.\n", CMDBUFL);
  cmflgs = -2;
  return -9;
}
