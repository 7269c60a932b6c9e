// Chains of field descriptors (cmfdb), confirmation (cmcfm) and the
// one-field push-back (ungword, unungw).
#include <cstdio>
#include <cstring>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/debuglog.h"

// Outcome of the latest cmfdb call. A null fdbhit with fcode -1 means that no alternative has
// matched.
cmresult_t cmresult = {nullptr, -1, nullptr, 0, 0};
int incmfdb = 0;
int quietmatch = 0;

// Stores the pointers as given without copying, so the strings, the keyword table and the next
// descriptor must stay valid until the chain has been parsed.
void cmfdbinit(fdb *p, int fcode, const char *help, const char *dflt,
               const char *strdata, int numdata1, int numdata2, xx_strp f,
               const kwentry *kwtable, fdb *next) {
  p->fcode = fcode;
  p->helptext = help;
  p->defval = dflt;
  p->strdata = strdata;
  p->numdata1 = numdata1;
  p->numdata2 = numdata2;
  p->evalfn = f;
  p->kwtable = kwtable;
  p->nextfdb = next;
}

// The combined message when every alternative failed, by the kinds tried.
static const char *chainmsg(int bits) {
  // The cases are sums of the bits cmfdb sets for each kind tried: a number (1) and a switch (32)
  // give 33, a file (4) and a keyword (64) give 68. The match is exact, so a third kind in the
  // chain leads to the default text.
  switch (bits) {
    case 33: return "Not a number or valid switch";
    case 65: return "Not a number or valid keyword";
    case 36: return "Does not match filename or switch";
    case 68: return "Does not match filename or keyword";
    default: return "Not valid in this position";
  }
}

// Tries each alternative of the chain on the same field, silently,
// rewinding the field and replaying its terminator between attempts.
int cmfdb(fdb *chain) {
  // Every attempt must begin at this position, so it is saved before any parser moves bp. An empty
  // chain skips the loop and returns -2 without a message.
  char *start = bp;
  cmresult.fdbhit = nullptr;
  cmresult.fcode = -1;
  cmresult.strresult = nullptr;
  cmresult.nresult = 0;
  cmresult.kwflags = 0;
  cmparen = 0;
  int bits = 0;
  int x = -2;
  for (fdb *p = chain; p;) {
    char *s = nullptr;
    int n = 0, bit = 0;
    quietmatch = 1;
    incmfdb = 1;
    switch (p->fcode) {
      case CMNUM: {
        int sv = evalquiet;
        evalquiet = 1;
        x = cmnum(p->helptext, p->defval, 10, &n, p->evalfn);
        evalquiet = sv;
        bit = 1;
        break;
      }
      case CMOFI: x = cmofi(p->helptext, p->defval, &s, p->evalfn); bit = 2; break;
      case CMIFI:
        x = cmifi2(p->helptext, p->defval, &s, &n, p->numdata1, p->strdata, p->evalfn, p->numdata2);
        bit = 4;
        break;
      case CMFLD:
        cmparen = p->numdata1;
        x = cmfld(p->helptext, p->defval, &s, p->evalfn);
        bit = 8;
        break;
      case CMTXT: x = cmtxt(p->helptext, p->defval, &s, p->evalfn); bit = 16; break;
      case CMKEY:
        x = cmkey2(p->kwtable, p->numdata1, p->helptext, p->defval, p->strdata, p->evalfn, p->numdata2);
        bit = (p->numdata2 & 4) ? 32 : 64;
        break;
      case CMCFM: x = cmcfm(); bit = 128; break;
      default:
        conprintf("?cmfdb - unexpected function code: %d\n", p->fcode);
        quietmatch = incmfdb = 0;
        return -9;
    }
    quietmatch = 0;
    incmfdb = 0;
    if (x >= 0) {
      cmresult.fdbhit = p;
      cmresult.fcode = p->fcode;
      cmresult.strresult = s;
      // A keyword's value is the return code itself; the other parsers deliver a number, if they
      // have one, through n.
      cmresult.nresult = (p->fcode == CMKEY) ? x : n;
      cmresult.kwflags = (p->fcode == CMKEY) ? lastkwflags : 0;
      // With cmflgs at 1 a following cmcfm confirms without reading. cmcfm has already added the
      // command to the recall list itself, hence the exception.
      if (crflag) {
        cmflgs = 1;
        if (p->fcode != CMCFM) cmrecalladd(nullptr);
      }
      return x;
    }
    bits |= bit;
    if (x == -3 && cmpktstart()) return -3;  // a transfer started: never retried
    if (p->nextfdb) {
      // Only these codes let the next alternative try. Others, such as -10 for a timeout, end the
      // chain at once.
      if (x == -2 || x == -3 || x == -6 || x == -9) {
        bp = pp = np = start;
        cmflgs = -1;
        if (!askflag) pushc = crflag ? '\n' : qmflag ? '?' : esflag ? 27 : 0;
        p = p->nextfdb;
        continue;
      }
      return x;
    }
    break;
  }
  // A failed confirmation at the end of the chain becomes -9 so that it gets the combined message;
  // -2 and -3 go back to the caller without one.
  if (x == -6) x = -9;
  if (x != -9) return x;
  conprintf("?%s: \"%s\"\n", chainmsg(bits), atmbuf);
  return -9;
}

// Confirms that nothing more was typed. 0, or a result code.
int cmcfm(void) {
  cc = 0;
  infield = 0;
  if (atmbuf) atmbuf[0] = '\0';
  int typed = 0;
  timerreset();
  // If an earlier field already ended the command, nothing is read and the confirmation succeeds
  // immediately.
  while (cmflgs != 1) {
    int x = gtword(0);
    // Adds up the characters over all reads, so blanks alone still confirm but any word does not.
    typed += cc;
    switch (x) {
      case 0:
        if (!typed) continue;
        goto notconfirmed;
      case 1:
        if (!typed) continue;  // the loop ends: cmflgs is 1
        goto notconfirmed;
      case 2:
        if (!typed) {
          cmbell();
          continue;
        }
        goto notconfirmed;
      case 3:
        if (!typed) {
          conol("\n Press the Return or Enter key to confirm the command\n");
          conprintf("%s%s", cmpromptx ? cmpromptx : "", cmdbuf);
          fflush(stdout);
          continue;
        }
        goto notconfirmed;
      case -9:
        conol("Command or field too long\n");
        return -9;
      case -4:
      case -2:
      case -1:
        return x;
      case -3:
        if (cmpktstart()) return -3;
        continue;
      case -10: {
        // An idle user does not hold the confirmation for ever.
        int r = cmtimedout(0);
        if (r != 1) return r;
        continue;
      }
      default:
        continue;
    }
  }
  cmrecalladd(nullptr);
  return 0;
notconfirmed:
  // Inside a chain the mismatch stays silent, and cmfdb moves on to its next alternative.
  if (incmfdb) return -6;
  conprintf("?Not confirmed - %s\n", atmbuf);
  return -9;
}

int ungword(void) {
  // A second call must not save cmflgs again, since it would replace the saved value with the 0
  // set below.
  if (ungwflag) return 0;
  cmflgsav = cmflgs;
  ungwflag = 1;
  cmflgs = 0;
  return 0;
}

void unungw(void) {
  if (!ungwflag) return;
  cmflgs = cmflgsav;
  ungwflag = 0;
  if (atmbuf) atmbuf[0] = '\0';
  cc = 0;
}
