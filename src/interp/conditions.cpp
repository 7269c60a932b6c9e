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
#include "interp/interp.h"
#include "interp/icmds.h"
#include "interp/iutil.h"
#include "interp/outside.h"
#include "startup/tables.h"
#include "sys/filechan.h"
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// The IF keywords, in their table order.
const kwentry iftab[] = {
    {"!=", 5, 0},          {"!==", 42, 0},         {"&&", 38, 0},
    {"(", 40, 0},          {")", 41, 0},           {"<", 9, 0},
    {"<=", 27, 0},         {"=", 8, 0},            {"==", 8, 0},
    {"===", 8, KW_INVISIBLE}, {">", 10, 0},        {">=", 28, 0},
    {"||", 39, 0},         {"absolute", 33, 0},    {"alarm", 20, 0},
    {"and", 38, 0},        {"asktimeout", 35, 0},  {"available", 34, 0},
    {"background", 14, 0}, {"command", 49, 0},     {"count", 0, 0},
    {"defined", 6, 0},     {"directory", 17, 0},   {"emulation", 25, 0},
    {"equal", 7, 0},       {"error", 3, KW_INVISIBLE}, {"exist", 2, 0},
    {"failure", 3, 0},     {"false", 23, 0},       {"flag", 32, 0},
    {"float", 50, 0},      {"foreground", 16, 0},  {"ixsd", 51, 0},
    {"lgt", 12, 0},        {"llt", 11, 0},         {"local", 48, 0},
    {"match", 31, 0},      {"newer", 18, 0},       {"not", 5, 0},
    {"numeric", 15, 0},    {"ok", 4, KW_INVISIBLE}, {"open", 26, 0},
    {"or", 39, 0},         {"quiet", 43, 0},       {"readable", 36, 0},
    {"remote-only", 19, 0}, {"started-from-dialer", 21, KW_INVISIBLE},
    {"success", 4, 0},     {"tapi", 30, 0},        {"true", 22, 0},
    {"wild", 47, 0},       {"writeable", 37, 0},   {"xamber", 44, 0},
};
const int niftab = (int)(sizeof iftab / sizeof iftab[0]);

// IF OPEN: the values 4 to 10 are file-channel numbers.
const kwentry ifotab[] = {
    {"!read-file", 9, KW_INVISIBLE}, {"!write-file", 10, KW_INVISIBLE},
    {"append-file", 10, 0},          {"connection", 8888, 0},
    {"cx-log", 7777, 0},             {"debug-log", 4, 0},
    {"error", 9999, 0},              {"packet-log", 6, 0},
    {"read-file", 9, 0},             {"screen", 1, 0},
    {"session-log", 7, 0},           {"transaction-log", 5, 0},
    {"write-file", 10, 0},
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

int isvarref(const char *s) {
  if (!s || s[0] != '\\') return 0;
  int c = (unsigned char)s[1];
  if (c == '\\') return 1;
  if (c == '%') return s[2] != '\0';
  if (c == '&') {
    if (!s[2] || s[3] != '[') return 0;
    return strchr(s + 4, ']') != nullptr;
  }
  if (strchr("$mMvV", c) && c) return s[2] == '(';
  if (c == 'f' || c == 'F') {
    if (!s[2]) return 0;
    const char *o = strchr(s + 3, '(');
    return o && strchr(o + 1, ')') != nullptr;
  }
  return 0;
}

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
    case 8: return c == 0;
    case 9: return c < 0;
    case 10: return c > 0;
    case 27: return c <= 0;
    case 28: return c >= 0;
    default: return c != 0;  // 42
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
    case 0:  // count
      count[cmdlvl]--;
      x = count[cmdlvl] > 0;
      if (cx == XXWHILE) count[cmdlvl] += 2;
      return x;
    case 2:  // exist
      if ((x = field("File", a, xbzzeval, NEEDFILE)) < 0) return x;
      return zchki(unbraced(a).c_str()) >= 0;
    case 3: return success == 0;
    case 4: return success != 0;
    case 6: {  // defined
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
    case 7:
    case 11:
    case 12: {  // equal, llt, lgt
      if ((x = field("first word or variable name", a, xbzzeval, "?Text required\n")) < 0) return x;
      a = unbraced(a);
      if ((x = field("second word or variable name", b, xbzzeval, "?Text required\n")) < 0) return x;
      b = unbraced(b);
      int c = strncmpc(a.c_str(), b.c_str(), -1, inpcas[cmdlvl]);
      return v == 7 ? c == 0 : v == 11 ? c < 0 : c > 0;
    }
    case 8:
    case 9:
    case 10:
    case 27:
    case 28:
    case 42: return numcompare(v);
    case 14:
      setpflags();
      return pflag == 0;
    case 16:
      setpflags();
      return pflag != 0;
    case 15: {  // numeric
      if ((x = field("variable name or constant", a, nullptr, NEEDQTY)) < 0) return x;
      std::string buf(LINBUFSIZ, '\0');
      char *p = buf.data();
      int room = LINBUFSIZ - 2;
      if (zzstring(a.c_str(), &p, &room) < 0) return 0;
      return chknum(buf.c_str());
    }
    case 17: {  // directory
      if ((x = field("Directory name", a, xbzzeval, NEEDFILE)) < 0) return x;
      a = unbraced(a);
      if (isdir(a.c_str())) return 1;
      std::string buf(LINBUFSIZ, '\0');
      char *p = buf.data();
      int room = LINBUFSIZ - 2;
      if (zzstring(a.c_str(), &p, &room) < 0) return 0;
      return isdir(buf.c_str());
    }
    case 18: {  // newer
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
    case 19: return remonly != 0;
    case 20: return alarmdue();
    case 21: return -2;
    case 22: return 1;
    case 23:
    case 25:
    case 30: return 0;
    case 26: {  // open
      int w = cmkey(ifotab, nifotab, "file or log", "", xbzzeval);
      if (w < 0) return w;
      switch (w) {
        case 1:
        case 9999:
          setpflags();
          return pflag != 0;
        case 8888: return local ? ttchk() >= 0 : 0;
        case 7777: return dialog != 0;
        default: return chkfn(w) > 0;
      }
    }
    case 31: {  // match
      if ((x = field("String or variable", a, xbzzeval, "?String required\n")) < 0) return x;
      a = unbraced(a);
      if ((x = field("Pattern", b, xbzzeval, "?Pattern required\n")) < 0) return x;
      b = unbraced(b);
      return xbmatch(b.c_str(), a.c_str(), inpcas[cmdlvl], XBM_DOT);
    }
    case 32: return userflag != 0;
    case 33:  // absolute
      if ((x = field("File", a, xbzzeval, NEEDFILE)) < 0) return x;
      return isabsolute(unbraced(a).c_str());
    case 34: {  // available
      int w = cmkey(ifavtab, nifavtab, "", "", xbzzeval);
      return w < 0 ? w : 0;
    }
    case 35: return asktimedout != 0;
    case 36:
    case 37: {  // readable, writeable
      if ((x = field("File or directory name", a, xbzzeval, NEEDFILE)) < 0) return x;
      a = unbraced(a);
      int *ok = v == 36 ? &zchki_dirok : &zchko_dirok;
      int save = *ok;
      *ok = 1;
      int r = v == 36 ? zchki(a.c_str()) >= 0 : zchko(a.c_str()) >= 0;
      *ok = save;
      return r;
    }
    case 43: return quiet != 0;
    case 44: return 1;
    case 47:  // wild
      if ((x = field("File specification", a, xbzzeval, nullptr)) < 0) return x;
      return haswild(a.c_str()) != 0;
    case 48: return local != 0;
    case 49: {  // command
      if ((x = field("Word", a, xbzzeval, nullptr)) < 0) return x;
      int r = kwlookup(cmdtab, a.c_str(), ncmd, nullptr);
      return r >= 0 || r == -2;
    }
    case 50: {  // float: an empty field is accepted
      char *s;
      x = cmfld("Number", "", &s, xbzzeval);
      if (x == -3) return 0;
      if (x < 0) return x;
      return chkfloat(s, 0) != 0;
    }
    case 51: return inserver != 0;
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
        case 5:  // NOT: two cancel
          if (len > 0 && text[len - 1] == '!') text[--len] = '\0';
          else if (!put('!')) return toolong();
          continue;
        case 38:
        case 39:
          if (conds == 0) return -2;
          if (!put(v == 38 ? '&' : '|')) return toolong();
          continue;
        case 40:
          if (depth == 0 && elements > 1) return -2;
          paren = 1;
          depth++;
          if (!put('(')) return toolong();
          continue;
        case 41:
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
