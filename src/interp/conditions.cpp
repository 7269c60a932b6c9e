// The conditions of IF, XIF, WHILE and ASSERT (ifcondition) and the test
// whether a word begins with a variable reference (isvarref).
//
// A condition is read field by field; each simple condition is evaluated at
// once and written as "1" or "0" into a short text, together with "!", "&",
// "|", "(" and ")" for NOT, AND, OR and the parentheses. The integer
// expression evaluator then gives that text its value, so "!" binds to the
// next condition or group and "&" binds tighter than "|". Without
// parentheses a condition is one simple condition, optionally negated.
//
// The state of a parse lives in the call's own frame: a macro run by
// \fexecute inside a field of the condition can use IF itself without
// disturbing it.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/kwentry.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

int userflag = 0;  // SET FLAG

// The IF keywords, in their table order.
const kwentry iftab[] = {
    {"!=", IF_NOT, 0}, {"!==", IF_NE, 0}, {"&&", IF_AND, 0}, {"(", IF_LPAREN, 0},
    {")", IF_RPAREN, 0}, {"<", IF_LT, 0}, {"<=", IF_LE, 0}, {"=", IF_EQ, 0}, {"==", IF_EQ, 0},
    {"===", IF_EQ, KW_INVISIBLE}, {">", IF_GT, 0}, {">=", IF_GE, 0}, {"||", IF_OR, 0},
    {"absolute", IF_ABSOLUTE, 0}, {"alarm", IF_ALARM, 0}, {"and", IF_AND, 0},
    {"asktimeout", IF_ASKTIMEOUT, 0}, {"available", IF_AVAILABLE, 0},
    {"background", IF_BACKGROUND, 0}, {"command", IF_COMMAND, 0}, {"count", IF_COUNT, 0},
    {"defined", IF_DEFINED, 0}, {"directory", IF_DIRECTORY, 0}, {"emulation", IF_EMULATION, 0},
    {"equal", IF_EQUAL, 0}, {"error", IF_FAILURE, KW_INVISIBLE}, {"exist", IF_EXIST, 0},
    {"failure", IF_FAILURE, 0}, {"false", IF_FALSE, 0}, {"flag", IF_FLAG, 0},
    {"float", IF_FLOAT, 0}, {"foreground", IF_FOREGROUND, 0}, {"ixsd", IF_IXSD, 0},
    {"lgt", IF_LGT, 0}, {"llt", IF_LLT, 0}, {"local", IF_LOCAL, 0}, {"match", IF_MATCH, 0},
    {"newer", IF_NEWER, 0}, {"not", IF_NOT, 0}, {"numeric", IF_NUMERIC, 0},
    {"ok", IF_SUCCESS, KW_INVISIBLE}, {"open", IF_OPEN, 0}, {"or", IF_OR, 0},
    {"quiet", IF_QUIET, 0}, {"readable", IF_READABLE, 0}, {"remote-only", IF_REMOTEONLY, 0},
    {"started-from-dialer", IF_STARTEDFROMDIALER, KW_INVISIBLE}, {"success", IF_SUCCESS, 0},
    {"tapi", IF_TAPI, 0}, {"true", IF_TRUE, 0}, {"wild", IF_WILD, 0},
    {"writeable", IF_WRITEABLE, 0}, {"xamber", IF_XAMBER, 0},
};
const int niftab = (int)(sizeof iftab / sizeof iftab[0]);

// IF OPEN: the files and logs by their channel numbers, the others by these.
enum { IFO_SCREEN = 1, IFO_CXLOG = 7777, IFO_CONNECTION = 8888, IFO_ERROR = 9999 };
const kwentry ifotab[] = {
    {"!read-file", ZREADF, KW_INVISIBLE}, {"!write-file", ZWRITEF, KW_INVISIBLE},
    {"append-file", ZWRITEF, 0}, {"connection", IFO_CONNECTION, 0}, {"cx-log", IFO_CXLOG, 0},
    {"debug-log", ZDEBUGL, 0}, {"error", IFO_ERROR, 0}, {"packet-log", ZPACKETL, 0},
    {"read-file", ZREADF, 0}, {"screen", IFO_SCREEN, 0}, {"session-log", ZSESSL, 0},
    {"transaction-log", ZTRANSL, 0}, {"write-file", ZWRITEF, 0},
};
const int nifotab = (int)(sizeof ifotab / sizeof ifotab[0]);

// IF AVAILABLE: no security method is built in.
const kwentry ifavtab[] = {
    {"crypto", 6, KW_INVISIBLE}, {"encryption", 6, 0}, {"k4", 1, KW_INVISIBLE},
    {"k5", 2, KW_INVISIBLE},     {"kerberos4", 1, 0},  {"kerberos5", 2, 0},
    {"krb4", 1, KW_INVISIBLE},   {"krb5", 2, KW_INVISIBLE}, {"ntlm", 3, 0},
    {"srp", 4, 0},               {"ssl", 5, 0},        {"tls", 5, 0},
};
const int nifavtab = (int)(sizeof ifavtab / sizeof ifavtab[0]);

namespace {

enum { IFTEXTMAX = 1022 };

// One field of a simple condition; missing fields with a message of their
// own give it and -9.
int field(const char *help, std::string &out, xx_strp f, const char *missing) {
  char *s;
  int x = cmfld(help, "", &s, f);
  if (x == -3 && missing) {
    conprintf("%s", missing);
    return -9;
  }
  if (x < 0) return x;
  out = s;
  return x;
}

std::string unbraced(const std::string &s) {
  if (s.size() >= 2 && s.front() == '{' && s.back() == '}') return s.substr(1, s.size() - 2);
  return s;
}

const char *const NEEDFILE = "?File or directory name required\n";
const char *const NEEDQTY = "?Quantity required\n";

// The value of a numeric operand: 0 with *isf and the value, -2 when it is
// no number.
int operand(const std::string &t, int *isf, double *dv, int64_t *iv) {
  *isf = 0;
  if (!strncasecmp(t.c_str(), "count", 5)) {
    *iv = count[cmdlvl];
    return 0;
  }
  if (!strncasecmp(t.c_str(), "version", 7)) {
    *iv = numversion;
    return 0;
  }
  if (!strncasecmp(t.c_str(), "argc", 4)) {
    *iv = maclvl >= 0 ? macargc[maclvl] : topargc;
    return 0;
  }
  if (t.find('.') != std::string::npos && chkfloat(t.c_str(), 0)) {
    *isf = 1;
    *dv = floatval;
    return 0;
  }
  // Integers wrap to 64 bits as in the expression evaluator, which reads
  // them; any other text must be an integer expression.
  const char *r = chknum(t.c_str()) ? evalq(t.c_str()) : evalexpr(t.c_str());
  if (!r || !*r || !chknum(r)) return -2;
  *iv = strtoll(r, nullptr, 10);
  return 0;
}

// The numeric comparisons: 0 or 1, or a field code.
int numcompare(int v) {
  std::string a, b;
  int x = field("first number or variable name", a, xbzzeval, NEEDQTY);
  if (x < 0) return x;
  int fa, fb;
  double da = 0, db = 0;
  int64_t ia = 0, ib = 0;
  if (operand(a, &fa, &da, &ia) < 0) return -2;
  x = field("second number or variable name", b, xbzzeval, NEEDQTY);
  if (x < 0) return x;
  if (b.empty()) return -2;
  if (operand(b, &fb, &db, &ib) < 0) return -2;
  int c;
  if (fa || fb) {
    double p = fa ? da : (double)ia, q = fb ? db : (double)ib;
    c = p < q ? -1 : p > q ? 1 : 0;
  } else {
    c = ia < ib ? -1 : ia > ib ? 1 : 0;
  }
  switch (v) {
    case IF_EQ: return c == 0;
    case IF_LT: return c < 0;
    case IF_GT: return c > 0;
    case IF_LE: return c <= 0;
    case IF_GE: return c >= 0;
    default: return c != 0;  // IF_NE
  }
}

// IF ALARM: an alarm is set and its date and time have come.
int alarmdue(void) {
  if (xb_alarm <= 0 || !isdigit((unsigned char)alrm_date[0]) ||
      !isdigit((unsigned char)alrm_time[0]))
    return 0;
  const char *now = cmdatestr("", 0);
  if (strlen(now) < 17) return 0;
  int c = strncmp(now, alrm_date, 8);
  if (c > 0) return 1;
  if (c < 0) return 0;
  return tod2sec(now + 9) >= atol(alrm_time);
}

// One simple condition of value v: 0 or 1, or a field code.
int simple(int v, int cx) {
  std::string a, b;
  int x;
  switch (v) {
    case IF_COUNT:
      count[cmdlvl]--;
      x = count[cmdlvl] > 0;
      if (cx == XXWHILE) count[cmdlvl] += 2;
      return x;
    case IF_EXIST:
      if ((x = field("File", a, xbzzeval, NEEDFILE)) < 0) return x;
      return zchki(unbraced(a).c_str()) >= 0;
    case IF_FAILURE: return success == 0;
    case IF_SUCCESS: return success != 0;
    case IF_DEFINED: {
      if ((x = field("Macro or variable name", a, nullptr, nullptr)) < 0) return x == -3 ? -2 : x;
      if (a[0] != '\\') {
        std::string nm(a);
        return macrolist && macxmatch(macrolist, nm.data(), macrocount) >= 0;
      }
      if (!isvarref(a.c_str())) return 0;
      // Any value that is not empty, however long.
      std::string buf(LINBUFSIZ, '\0');
      char *p = buf.data();
      int room = LINBUFSIZ - 2;
      if (zzstring(a.c_str(), &p, &room) < 0) return 0;
      return buf[0] != '\0';
    }
    case IF_EQUAL:
    case IF_LLT:
    case IF_LGT: {
      if ((x = field("first word or variable name", a, xbzzeval, "?Text required\n")) < 0) return x;
      a = unbraced(a);
      if ((x = field("second word or variable name", b, xbzzeval, "?Text required\n")) < 0) return x;
      b = unbraced(b);
      int c = strncmpc(a.c_str(), b.c_str(), -1, inpcas[cmdlvl]);
      return v == IF_EQUAL ? c == 0 : v == IF_LLT ? c < 0 : c > 0;
    }
    case IF_EQ:
    case IF_LT:
    case IF_GT:
    case IF_LE:
    case IF_GE:
    case IF_NE: return numcompare(v);
    case IF_BACKGROUND:
      setpflags();
      return pflag == 0;
    case IF_FOREGROUND:
      setpflags();
      return pflag != 0;
    case IF_NUMERIC: {
      if ((x = field("variable name or constant", a, nullptr, NEEDQTY)) < 0) return x;
      std::string buf(LINBUFSIZ, '\0');
      char *p = buf.data();
      int room = LINBUFSIZ - 2;
      if (zzstring(a.c_str(), &p, &room) < 0) return 0;
      return chknum(buf.c_str());
    }
    case IF_DIRECTORY: {
      if ((x = field("Directory name", a, xbzzeval, NEEDFILE)) < 0) return x;
      a = unbraced(a);
      if (isdir(a.c_str())) return 1;
      std::string buf(LINBUFSIZ, '\0');
      char *p = buf.data();
      int room = LINBUFSIZ - 2;
      if (zzstring(a.c_str(), &p, &room) < 0) return 0;
      return isdir(buf.c_str());
    }
    case IF_NEWER: {
      char *s;
      int wild = 0;
      if ((x = cmifi("First file", "", &s, &wild, xbzzeval)) < 0) return x;
      a = s;
      if ((x = cmifi("Second file", "", &s, &wild, xbzzeval)) < 0) return x;
      b = s;
      std::string da = zfcdat(a.c_str()) ? zfcdat(a.c_str()) : "";
      std::string db = zfcdat(b.c_str()) ? zfcdat(b.c_str()) : "";
      if (da.size() != 17 || db.size() != 17) {
        conprintf("?Failure to get file date\n");
        return -9;
      }
      return strcmp(da.c_str(), db.c_str()) > 0;
    }
    case IF_REMOTEONLY: return remonly != 0;
    case IF_ALARM: return alarmdue();
    case IF_STARTEDFROMDIALER: return -2;
    case IF_TRUE: return 1;
    case IF_FALSE:
    case IF_EMULATION:
    case IF_TAPI: return 0;
    case IF_OPEN: {
      int w = cmkey(ifotab, nifotab, "file or log", "", xbzzeval);
      if (w < 0) return w;
      switch (w) {
        case IFO_SCREEN:
        case IFO_ERROR:
          setpflags();
          return pflag != 0;
        case IFO_CONNECTION: return local ? ttchk() >= 0 : 0;
        case IFO_CXLOG: return dialog != 0;
        default: return chkfn(w) > 0;
      }
    }
    case IF_MATCH: {
      if ((x = field("String or variable", a, xbzzeval, "?String required\n")) < 0) return x;
      a = unbraced(a);
      if ((x = field("Pattern", b, xbzzeval, "?Pattern required\n")) < 0) return x;
      b = unbraced(b);
      return xbmatch(b.c_str(), a.c_str(), inpcas[cmdlvl], XBM_DOT);
    }
    case IF_FLAG: return userflag != 0;
    case IF_ABSOLUTE:
      if ((x = field("File", a, xbzzeval, NEEDFILE)) < 0) return x;
      return isabsolute(unbraced(a).c_str());
    case IF_AVAILABLE: {
      int w = cmkey(ifavtab, nifavtab, "", "", xbzzeval);
      return w < 0 ? w : 0;
    }
    case IF_ASKTIMEOUT: return asktimedout != 0;
    case IF_READABLE:
    case IF_WRITEABLE: {
      if ((x = field("File or directory name", a, xbzzeval, NEEDFILE)) < 0) return x;
      a = unbraced(a);
      int *ok = v == IF_READABLE ? &zchki_dirok : &zchko_dirok;
      int save = *ok;
      *ok = 1;
      int r = v == IF_READABLE ? zchki(a.c_str()) >= 0 : zchko(a.c_str()) >= 0;
      *ok = save;
      return r;
    }
    case IF_QUIET: return quiet != 0;
    case IF_XAMBER: return 1;
    case IF_WILD:
      if ((x = field("File specification", a, xbzzeval, nullptr)) < 0) return x;
      return haswild(a.c_str()) != 0;
    case IF_LOCAL: return local != 0;
    case IF_COMMAND: {
      if ((x = field("Word", a, xbzzeval, nullptr)) < 0) return x;
      int r = kwlookup(cmdtab, a.c_str(), ncmd, nullptr);
      return r >= 0 || r == -2;
    }
    case IF_FLOAT: {  // an empty field is accepted
      char *s;
      x = cmfld("Number", "", &s, xbzzeval);
      if (x == -3) return 0;
      if (x < 0) return x;
      return chkfloat(s, 0) != 0;
    }
    case IF_IXSD: return inserver != 0;
  }
  return -2;
}

}  // namespace

int ifcondition(int cx) {
  char text[IFTEXTMAX + 2];
  int len = 0, depth = 0, paren = 0, elements = 0, conds = 0;
  text[0] = '\0';
  auto put = [&](char c) {
    if (len >= IFTEXTMAX) return false;
    text[len++] = c;
    text[len] = '\0';
    return true;
  };
  auto toolong = [&]() {
    conprintf("?Boolean expression too long");
    return -9;
  };
  for (;;) {
    fdb kw, nm;
    cmfdbinit(&kw, CMKEY, "Number, numeric-valued variable, Boolean expression, or keyword", "",
              "", niftab, 0, xbzzeval, iftab, &nm);
    cmfdbinit(&nm, CMNUM, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    int x = cmfdb(&kw);
    if (x == -3) return -2;
    if (x < 0) return x;
    int val;
    if (cmresult.fcode == CMNUM) {
      val = cmresult.nresult != 0;
    } else {
      int v = cmresult.nresult;
      elements++;
      switch (v) {
        case IF_NOT:  // two cancel
          if (len > 0 && text[len - 1] == '!') text[--len] = '\0';
          else if (!put('!')) return toolong();
          continue;
        case IF_AND:
        case IF_OR:
          if (conds == 0) return -2;
          if (!put(v == IF_AND ? '&' : '|')) return toolong();
          continue;
        case IF_LPAREN:
          if (depth == 0 && elements > 1) return -2;
          paren = 1;
          depth++;
          if (!put('(')) return toolong();
          continue;
        case IF_RPAREN:
          if (!paren || depth <= 0) return -2;
          depth--;
          if (!put(')')) return toolong();
          if (depth == 0) goto done;
          continue;
      }
      elements--;
      val = simple(v, cx);
      if (val == -3) return -2;  // a field of the condition is missing
      if (val < 0) return val;
    }
    elements++;
    if (!put(val ? '1' : '0')) return toolong();
    conds++;
    if (!paren || depth == 0) break;
  }
done:
  return atoi(evalq(text));
}

// ---- The alarm of SET ALARM, tested by IF ALARM ----

int xb_alarm = 0;
char alrm_date[9] = "";
char alrm_time[7] = "";

// The alarm t seconds from now; 0 clears it. The date moves on by whole
// days through the day number.
int setalarm(long t) {
  if (t < 0) {
    conprintf("%ld - illegal value, must be 0 or positive\n", t);
    return -9;
  }
  if (t == 0) {
    xb_alarm = 0;
    alrm_date[0] = alrm_time[0] = '\0';
    return 1;
  }
  std::string now = xbdate();  // "yyyymmdd hh:mm:ss"
  int tod = now.size() >= 17 ? tod2sec(now.c_str() + 9) : -1;
  long day = mjd(now.c_str());
  long secs = (long)tod + t;
  if (tod < 0 || day < 0 || secs < 0) {
    conprintf("Internal time conversion error, sorry.\n");
    return -9;
  }
  strcopyn(alrm_date, now.c_str(), 9);
  if (secs >= 86400) {
    strcopyn(alrm_date, mjd2date(day + secs / 86400), (int)sizeof alrm_date);
    secs %= 86400;
  }
  snprintf(alrm_time, sizeof alrm_time, "%05ld", secs);
  xb_alarm = 1;
  return 1;
}
