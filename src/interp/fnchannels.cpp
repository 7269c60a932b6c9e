// The FILE-channel functions: \f_status, \f_pos, \f_eof, \f_handle,
// \f_line, \f_getchar, \f_getline, \f_getblock, \f_putchar, \f_putline,
// \f_putblock and \f_errmsg.
#include "connect/connect.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "protocol/engine.h"
#include "sys/sysinit.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A sign is not a digit, so "-1" is refused as a channel; null and empty text are refused too.
int chdigits(const char *s) {
  if (!s || !*s) return 0;
  for (; *s; s++)
    if (*s < '0' || *s > '9') return 0;
  return 1;
}

// A failed channel operation: end of file has no text of its own.
int chanfail(fncall *f, int code) {
  // The call still fails with -1, but its value is empty instead of an error text.
  if (code == -2) {
    fnval[0] = '\0';
    f->val = fnval;
    return -1;
  }
  char what[32];
  // The sign stays in the text: code -5 gives FILE_ERROR_-5.
  snprintf(what, sizeof what, "FILE_ERROR_%d", code);
  return fnerror(f, what);
}

// \f_errmsg([code]): never fails.
int errmsgfn(fncall *f) {
  int code = z_lasterr;
  if (f->argn >= 1) {
    const char *a = f->arg[0];
    // The sign is skipped only for the digit test; atoi then reads it, so "-3" is code -3. Text
    // that is no number counts as code 0.
    const char *d = (*a == '-' || *a == '+') ? a + 1 : a;
    code = chdigits(d) ? atoi(a) : 0;
  }
  return fnset(f, z_errmsg(code));
}

}  // namespace

int fn_channels(fncall *f) {
  // Codes of other function groups are turned away before any argument is checked, so they cause
  // no error here.
  switch (f->code) {
    case FN_F_EOF:
    case FN_F_ERRMSG:
    case FN_F_GETBLOCK:
    case FN_F_GETCHAR:
    case FN_F_GETLINE:
    case FN_F_HANDLE:
    case FN_F_LINE:
    case FN_F_POS:
    case FN_F_PUTBLOCK:
    case FN_F_PUTCHAR:
    case FN_F_PUTLINE:
    case FN_F_STATUS: break;
    default: return FN_NOTMINE;
  }
  // Handled before the channel checks because its argument is optional and is an error code, not a
  // channel.
  if (f->code == FN_F_ERRMSG) return errmsgfn(f);
  if (f->argn < 1) return fnerror(f, "MISSING_ARG");
  if (!chdigits(f->arg[0])) return fnerror(f, "ARG_NOT_NUMERIC");
  // The length test comes first, as nine digits fit an int and the conversions cannot overflow.
  // Ten digits are refused even when they are mostly leading zeros.
  if (strlen(f->arg[0]) > 9 || atol(f->arg[0]) > z_maxchan) return fnerror(f, "ARG_OUT_OF_RANGE");
  int ch = atoi(f->arg[0]);
  int fa = z_getfa(ch);
  // Must precede the open test: a closed channel has status 0, which is an answer and not an
  // error.
  if (f->code == FN_F_STATUS) return fnsetnum(f, fa > 0 ? (fa & 15) : 0);
  if (!z_getfnm(ch)) return fnerror(f, "FILE_NOT_OPEN");
  switch (f->code) {
    case FN_F_POS: {
      long p = z_getpos(ch);
      return p < 0 ? chanfail(f, (int)p) : fnsetnum(f, p);
    }
    // The flags were read before this switch; bit 64 marks end of file.
    case FN_F_EOF: return fnset(f, (fa & 64) ? "1" : "0");
    case FN_F_HANDLE: {
      int d = z_getfd(ch);
      return d < 0 ? chanfail(f, d) : fnsetnum(f, d);
    }
    case FN_F_LINE: return fnsetnum(f, z_getline(ch));
    case FN_F_GETCHAR:
    case FN_F_GETLINE:
    case FN_F_GETBLOCK: {
      if (f->code == FN_F_GETLINE && inserver && !allowed(en_type))
        return fnerror(f, "FILE_NOT_ACCESSIBLE");
      // The defaults serve \f_getchar: one character in block mode. \f_getline turns block mode
      // off and allows a full buffer, while \f_getblock takes its length from the second argument.
      int len = 1, block = 1;
      if (f->code == FN_F_GETLINE) {
        len = FNVALMAX - 1;
        block = 0;
      } else if (f->code == FN_F_GETBLOCK) {
        if (f->argn < 2 || !*f->arg[1]) return fnerror(f, "MISSING_ARG");
        if (!chdigits(f->arg[1])) return fnerror(f, "ARG_NOT_NUMERIC");
        if (strlen(f->arg[1]) > 9 || atol(f->arg[1]) > FNVALMAX - 1)
          return fnerror(f, "ARG_OUT_OF_RANGE");
        len = atoi(f->arg[1]);
      }
      int r = z_in(ch, fnval, FNVALMAX, len, block);
      if (r < 0) return chanfail(f, r);
      f->val = fnval;
      return 0;
    }
    case FN_F_PUTCHAR:
    case FN_F_PUTLINE:
    case FN_F_PUTBLOCK: {
      // An APC text could carry these through ECHO, which the APC rule lets
      // through: channels are written only by the user's own commands.
      if (apcactive) return fnerror(f, "FILE_NOT_ACCESSIBLE");
      const char *s = f->argn >= 2 ? f->arg[1] : "";
      int r;
      if (f->code == FN_F_PUTCHAR) {
        r = z_out(ch, s, 1, 1);
      } else if (f->code == FN_F_PUTLINE) {
        r = z_out(ch, s, (int)strlen(s), 0);
      } else {
        // An empty block is refused, whereas \f_putline accepts empty text, so that an empty line
        // can be written.
        if (f->argn < 2 || !*s) return fnerror(f, "MISSING_ARG");
        r = z_out(ch, s, (int)strlen(s), 1);
      }
      return r < 0 ? chanfail(f, r) : fnsetnum(f, r);
    }
  }
  return FN_NOTMINE;
}
