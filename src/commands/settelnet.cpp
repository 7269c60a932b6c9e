// SET TELNET (how Telnet connections behave) and SET TELOPT (the
// negotiation policy of each option, as server and as client).
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <string>

// Gives the entry count only for a true array whose size is visible here; applied to a pointer,
// such as a table passed as a parameter, it would give a wrong count.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// Common ending of the handlers below: it is called only once the whole command has been read and
// the new value stored, so a parse error leaves success as it was.
static int ok(void) {
  success = 1;
  return 1;
}

// ---- Policies ----
static const kwentry poltab[] = {
  {"accepted", TN_ACCEPT, 0},
  {"refused", TN_REFUSE, 0},
  {"req", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"requ", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"reque", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"reques", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"request", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"requeste", TN_REQUEST, KW_INVISIBLE | KW_ABBREV},
  {"requested", TN_REQUEST, 0},
  {"required", TN_REQUIRE, 0},
};

// The policy value is the index, so the order of the names has to follow the TN_ constants.
// settelopt offers the result as the default answer; a value outside 0 to 3 gives "UNKNOWN", which
// is no keyword of poltab.
static const char *polname(int p) {
  static const char *const names[4] = {"REFUSED", "ACCEPTED", "REQUESTED", "REQUIRED"};
  return p >= 0 && p <= 3 ? names[p] : "UNKNOWN";
}

// Reads one policy and returns its TN_ value, or the parser's negative code for the caller to pass
// on. "req" and "requ" begin both "requested" and "required"; their entries in poltab settle them
// as requested.
static int getpol(const char *help, const char *dflt) {
  return cmkey(poltab, NKW(poltab), help, dflt, xbzzeval);
}

// ---- SET TELNET ----
enum { TT_ECHO = 0, TT_TTYP = 1, TT_NL = 2, TT_BIN = 3, TT_BUG = 4, TT_ENV = 5, TT_LOC = 6,
       TT_XAM = 9, TT_RECHO = 10, TT_XDL = 12, TT_NAWS = 13, TT_WAIT = 14, TT_BXM = 23,
       TT_UIDP = 24, TT_NOENC = 25, TT_DEBUG = 27 };
// The entries from "b" to "binary-" all select TT_BIN, although "bug" and "binary-transfer-mode"
// share some of those letters. A new keyword that begins with "b" has to keep clear of them.
static const kwentry tntab[] = {
  {"b", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"bi", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"bin", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"bina", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"binar", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"binary", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"binary-", TT_BIN, KW_INVISIBLE | KW_ABBREV},
  {"binary-mode", TT_BIN, KW_INVISIBLE},
  {"binary-transfer-mode", TT_BXM, 0},
  {"binary-xfer-mode", TT_BXM, KW_INVISIBLE},
  {"bug", TT_BUG, 0},
  {"debug", TT_DEBUG, 0},
  {"echo", TT_ECHO, 0},
  {"environment", TT_ENV, 0},
  {"location", TT_LOC, 0},
  {"naws", TT_NAWS, KW_INVISIBLE},
  {"newline-mode", TT_NL, 0},
  {"no-encrypt-during-xfer", TT_NOENC, KW_INVISIBLE},
  {"prompt-for-userid", TT_UIDP, 0},
  {"remote-echo", TT_RECHO, 0},
  {"terminal-type", TT_TTYP, 0},
  {"wait-for-negotiations", TT_WAIT, 0},
  {"xamber", TT_XAM, KW_INVISIBLE},
  {"xdisplay-location", TT_XDL, KW_INVISIBLE},
};
static const kwentry tnechotab[] = {
  {"local", 1, 0},
  {"off", 0, KW_INVISIBLE},
  {"on", 1, KW_INVISIBLE},
  {"remote", 0, 0},
};
// Values 3 and 4 only choose which newline setting a second keyword will fill. Values 0 to 2 are
// themselves modes, stored directly by setnlmode, and so must keep the numbering of tnnlmtab: raw
// 0, off 1, on 2.
static const kwentry tnnltab[] = {
  {"binary-mode", 3, 0},
  {"nvt", 4, 0},
  {"off", 1, KW_INVISIBLE},
  {"on", 2, KW_INVISIBLE},
  {"raw", 0, KW_INVISIBLE},
};
static const kwentry tnnlmtab[] = {
  {"cr", 0, KW_INVISIBLE},
  {"cr-lf", 2, KW_INVISIBLE},
  {"cr-nul", 1, KW_INVISIBLE},
  {"lf", 3, KW_INVISIBLE},
  {"off", 1, 0},
  {"on", 2, 0},
  {"raw", 0, 0},
};
// Each value is an index into the vars array in settelnet, so the two have to be changed together.
static const kwentry tnbugtab[] = {
  {"binary-me-means-u-too", 0, 0},
  {"binary-u-means-me-too", 1, 0},
  {"infinite-loop-check", 2, 0},
  {"sb-implies-will-do", 3, 0},
};
// SET TELNET ENVIRONMENT: the variables, and ON and OFF for all of them.
enum {
  TNE_USER = 0, TNE_JOB = 1, TNE_ACCT = 2, TNE_PRINTER = 3, TNE_SYSTYPE = 4, TNE_DISPLAY = 5,
  TNE_ON = 98, TNE_OFF = 99
};
static const kwentry tnenvtab[] = {
  {"acct", TNE_ACCT, 0},
  {"display", TNE_DISPLAY, 0},
  {"job", TNE_JOB, 0},
  {"off", TNE_OFF, KW_INVISIBLE},
  {"on", TNE_ON, KW_INVISIBLE},
  {"printer", TNE_PRINTER, 0},
  {"systemtype", TNE_SYSTYPE, 0},
  {"user", TNE_USER, 0},
};

// Reads an on/off value straight into var and sets success only if that worked; a negative code
// goes back unchanged.
static int onoffd(int *var, const char *dflt) {
  int x = setonoffd(var, dflt);
  return x < 0 ? x : ok();
}

// The text of a field with braces removed (a copy).
static std::string unbraced(const char *s) {
  std::string t(s ? s : "");
  // Only one outer pair is removed, and only when both braces are there: "{a b}" becomes "a b",
  // "{{a}}" becomes "{a}", "{}" becomes empty, and a lone "{" is kept because it is shorter than
  // two characters.
  if (t.size() >= 2 && t.front() == '{' && t.back() == '}') t = t.substr(1, t.size() - 2);
  return t;
}

// Two policies for an option whose own side and peer are set alike as
// server and as client; meFirst: the first field is this side's.
static int setpolpair(int opt, int meFirst, const char *h1, const char *h2) {
  int a = getpol(h1, "accept");
  if (a < 0) return a;
  int b = getpol(h2, "accept");
  if (b < 0) return b;
  // Both policies are held in locals until the command is confirmed, so a cancelled or malformed
  // line leaves the option's entry untouched.
  int x = cmcfm();
  if (x < 0) return x;
  tnoptrec &r = tnopttab[tnoptindex(opt)];
  // Sorts the two answers into own side and peer. With meFirst 0 and the answers accepted,
  // refused, the peer gets accepted and this side gets refused.
  unsigned char me = (unsigned char)(meFirst ? a : b), u = (unsigned char)(meFirst ? b : a);
  // The server and client policies are written alike, so the setting holds in either role. The
  // entry's me_pol and u_pol are not written here, whereas settelopt does write them.
  r.srv_me_pol = r.cli_me_pol = me;
  r.srv_u_pol = r.cli_u_pol = u;
  return ok();
}

static int setnlmode(void) {
  int y = cmkey(tnnltab, NKW(tnnltab), "", "nvt", xbzzeval);
  if (y < 0) return y;
  int x, v;
  switch (y) {
    case 4:
    case 3:
      // The second keyword's default depends on the first: "on" (2, CR-LF) for NVT mode, "raw" (0)
      // for binary mode. SET TELNET NEWLINE-MODE NVT with nothing more thus stores 2 in
      // tnnvtnewline.
      if ((v = cmkey(tnnlmtab, NKW(tnnlmtab), "", y == 4 ? "on" : "raw", xbzzeval)) < 0) return v;
      if ((x = cmcfm()) < 0) return x;
      if (y == 4) tnnvtnewline = v;
      else tnbinnewline = v;
      return ok();
    default:
      if ((x = cmcfm()) < 0) return x;
      // OFF, ON or RAW given without a mode name applies to NVT mode, with the first keyword's
      // value used as the setting; tnbinnewline keeps its value.
      tnnvtnewline = y;
      return ok();
  }
}

static int setenv(void) {
  int y = cmkey(tnenvtab, NKW(tnenvtab), "", "", xbzzeval);
  if (y < 0) return y;
  int x;
  if (y == TNE_ON || y == TNE_OFF) {
    if ((x = cmcfm()) < 0) return x;
    // The refusal comes after the confirmation, so the command has been read to its end before it
    // is turned down.
    if (inserver) return setdisabled();
    tn_env_on = (y == TNE_ON);
    return ok();
  }
  char *s;
  int q = cmgetquote();
  // Quoting is switched off while the value is read and, unlike the other text fields here, no
  // evaluator is passed, so the value is taken as typed. The old quote setting is put back before
  // x is tested, so a failed parse cannot leave quoting off for later commands.
  cmsetquote(0);
  x = cmtxt("value of telnet environment variable", "", &s, nullptr);
  cmsetquote(q);
  if (x < 0) return x;
  if (inserver) return setrefused(nullptr);
  std::string v = unbraced(s);
  // The limit counts the text without its braces, so a field of 65 characters including braces
  // still passes with 63. It is checked before the switch, so one rule serves every variable and
  // an overlong value is refused rather than cut short.
  if (v.size() > 63) {
    conprintf("Sorry, too long\n");
    return -9;
  }
  switch (y) {
    case TNE_USER:
      strcopyn(uidbuf, v.c_str(), (int)sizeof uidbuf);
      uidonce = 0;
      break;
    case TNE_JOB: strcopyn(tn_env_jobname, v.c_str(), (int)sizeof tn_env_jobname); break;
    case TNE_ACCT: strcopyn(tn_env_account, v.c_str(), (int)sizeof tn_env_account); break;
    case TNE_PRINTER: strcopyn(tn_env_printer, v.c_str(), (int)sizeof tn_env_printer); break;
    case TNE_SYSTYPE: strcopyn(tn_env_sys, v.c_str(), (int)sizeof tn_env_sys); break;
    case TNE_DISPLAY: strcopyn(tn_env_disp, v.c_str(), (int)sizeof tn_env_disp); break;
  }
  return ok();
}

// The prompt for a user name: "%" may appear only doubled.
static int setuidprompt(void) {
  char *s;
  int x = cmtxt("Prompt string", "", &s, xbzzeval);
  if (x < 0) return x;
  std::string t = unbraced(s);
  for (size_t i = 0; i < t.size(); i++) {
    // Walks the text and skips both characters of a doubled percent sign: "100%% sure" passes,
    // while "%s" or a single "%" at the end is refused. The doubled form is stored as typed, not
    // reduced to one.
    if (t[i] != '%') continue;
    if (i + 1 < t.size() && t[i + 1] == '%') {
      i++;
      continue;
    }
    conprintf("%% fields are not used in this command.\n");
    return -9;
  }
  // An empty text, typed as nothing or as "{}", is passed on as a null pointer rather than as an
  // empty string.
  makestr(&tnuidprompt, t.empty() ? nullptr : t.c_str());
  return ok();
}

// Reads the parameter's keyword and then its value. The cases store a setting only after the rest
// of the line has been accepted, and a negative result from any step goes straight back to the
// caller.
int settelnet(void) {
  int y = cmkey(tntab, NKW(tntab), "parameter for TELNET negotiations", "", xbzzeval);
  if (y < 0) return y;
  int x, v;
  switch (y) {
    case TT_ECHO:
      if ((v = cmkey(tnechotab, NKW(tnechotab), "initial TELNET echoing state", "local", xbzzeval)) < 0) return v;
      if ((x = cmcfm()) < 0) return x;
      tnecholocal = v;
      return ok();
    case TT_RECHO: return onoffd(&tnremoteecho, "on");
    case TT_DEBUG: return onoffd(&tndebug, "on");
    case TT_TTYP: {
      char *s;
      if ((x = cmtxt("terminal type for TELNET connections", "", &s, xbzzeval)) < 0) return x;
      free(ttypetext);
      // The pointer is cleared as soon as its string is freed. An empty answer therefore leaves no
      // terminal type set, and a failed strdup leaves null instead of a pointer to freed memory.
      ttypetext = nullptr;
      if (*s && !(ttypetext = strdup(s))) return setrefused(nullptr);
      return ok();
    }
    case TT_NL: return setnlmode();
    case TT_BXM: return onoffd(&tn_binxfer, "on");
    case TT_NOENC:
      // The value goes into a local first, so that a refusal by apcrestricted leaves tnnoencxfer
      // unchanged.
      if ((x = setonoffd(&v, "on")) < 0) return x;
      if (apcrestricted()) return setrefused(nullptr);
      tnnoencxfer = v;
      return ok();
    case TT_BIN: {
      tnoptrec &r = tnopttab[tnoptindex(0)];
      if ((v = getpol("", "refused")) < 0) return v;
      if ((x = cmcfm()) < 0) return x;
      // One answer is used for both directions and both roles; setpolpair, in contrast, asks for
      // each side separately.
      r.srv_me_pol = r.srv_u_pol = r.cli_me_pol = r.cli_u_pol = (unsigned char)v;
      return ok();
    }
    // In Telnet, DO asks the peer to perform an option and WILL offers to perform it oneself. The
    // first answer is therefore the peer's policy, hence meFirst 0; the two calls below ask for
    // this side first.
    case TT_XAM: return setpolpair(TELOPT_XAMBER, 0, "DO", "WILL");
    case TT_NAWS: return setpolpair(31, 1, "me", "u");
    case TT_XDL: return setpolpair(35, 1, "me", "u");
    case TT_BUG: {
      int b = cmkey(tnbugtab, NKW(tnbugtab), "", "binary-me-means-u-too", xbzzeval);
      if (b < 0) return b;
      if ((x = setonoffd(&v, "off")) < 0) return x;
      // The order follows the values in tnbugtab: "infinite-loop-check" has the value 2 and so
      // sets tnbugloop.
      int *vars[4] = {&tnbugbinme, &tnbugbinu, &tnbugloop, &tnbugsbwill};
      *vars[b] = v;
      return ok();
    }
    case TT_ENV: return setenv();
    case TT_LOC: {
      char *s;
      if ((x = cmtxt("Location string", "", &s, xbzzeval)) < 0) return x;
      makestr(&tn_location, *s ? s : nullptr);
      return ok();
    }
    case TT_WAIT:
      if ((x = setonoffd(&v, "on")) < 0) return x;
      // In server mode the change is refused only if ixsdlock is set too. v is stored after this
      // test, so a refused command changes nothing.
      if (inserver && ixsdlock) return setdisabled();
      tnwait = v;
      tnwaitonce = 0;
      return ok();
    case TT_UIDP: return setuidprompt();
  }
  // Reached only if a value in tntab has no case above.
  return -2;
}

// ---- SET TELOPT ----
static const kwentry telopttab[] = {
  {"authentication", TELOPT_AUTH, KW_INVISIBLE},
  {"binary-mode", TELOPT_BINARY, 0},
  {"com-port-control", TELOPT_COMPORT, KW_INVISIBLE},
  {"echo", TELOPT_ECHO, 0},
  {"encryption", TELOPT_ENCRYPT, KW_INVISIBLE},
  {"forward_x", TELOPT_FORWARDX, KW_INVISIBLE},
  {"ibm-sak", TELOPT_IBMSAK, KW_INVISIBLE},
  {"lflow", TELOPT_LFLOW, KW_INVISIBLE},
  {"naws", TELOPT_NAWS, 0},
  {"new-environment", TELOPT_NEWENV, 0},
  {"pragma-heartbeat", TELOPT_PRAGMA_HEARTBEAT, KW_INVISIBLE},
  {"pragma-logon", TELOPT_PRAGMA_LOGON, KW_INVISIBLE},
  {"pragma-sspi", TELOPT_SSPI_LOGON, KW_INVISIBLE},
  {"sak", TELOPT_IBMSAK, KW_INVISIBLE},
  {"send-location", TELOPT_SNDLOC, 0},
  {"sga", TELOPT_SGA, KW_INVISIBLE},
  {"start-tls", TELOPT_STARTTLS, KW_INVISIBLE},
  {"suppress-go-aheads", TELOPT_SGA, 0},
  {"terminal-type", TELOPT_TTYPE, 0},
  {"ttype", TELOPT_TTYPE, KW_INVISIBLE},
  {"xamber", TELOPT_XAMBER, 0},
  {"xdisplay-location", TELOPT_XDISPLOC, 0},
};
static const kwentry teloptsw[] = {
  {"/client", 16, 0},
  {"/server", 17, 0},
};

int settelopt(void) {
  // Without a switch the policy is set for the role the program is in now. Switches may be
  // repeated before the option name and the last one counts: "/server /client" ends as client.
  int server = inserver;
  int opt;
  for (;;) {
    fdb sw, kw;
    // The switch table is linked to the option table, so one call of cmfdb accepts either kind of
    // word and fdbhit tells which table matched. Both descriptors are built anew on each pass,
    // because the option name may follow any number of switches.
    cmfdbinit(&sw, CMKEY, "/client, /server or", "", "", NKW(teloptsw), 4, xbzzeval, teloptsw, &kw);
    cmfdbinit(&kw, CMKEY, "", "", "", NKW(telopttab), 0, xbzzeval, telopttab, nullptr);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    if (cmresult.fdbhit == &sw) {
      // A switch ended by ":" or "=" is about to be given an argument. It is refused at once,
      // before anything has been stored.
      int c = cmgetbrk();
      if (c == ':' || c == '=') {
        conprintf("?This switch does not take arguments\n");
        return -9;
      }
      server = cmresult.nresult == 17;
      continue;
    }
    opt = cmresult.nresult;
    break;
  }
  tnoptrec &r = tnopttab[tnoptindex(opt)];
  const char *shelp = "desired server state", *chelp = "desired client state";
  int x, a, b = -1;
  switch (opt) {
    case TELOPT_ECHO:
    case TELOPT_FORWARDX:
    case TELOPT_IBMSAK:  // the server side performs these
      // Since the server performs these, the policy belongs to this side when acting as server and
      // to the peer when acting as client. The policy held now is the default answer.
      if ((a = getpol(shelp, polname(server ? r.srv_me_pol : r.cli_u_pol))) < 0) return a;
      if ((x = cmcfm()) < 0) return x;
      // The role's stored policy and the entry's me_pol or u_pol are set together. SET TELOPT
      // /CLIENT ECHO REFUSED, for example, writes cli_u_pol and u_pol and leaves the server's
      // policies alone.
      if (server) r.srv_me_pol = r.me_pol = (unsigned char)a;
      else r.cli_u_pol = r.u_pol = (unsigned char)a;
      return ok();
    case TELOPT_SNDLOC:
    case TELOPT_TTYPE:
    case TELOPT_NAWS:
    case TELOPT_LFLOW:
    case TELOPT_XDISPLOC:
    case TELOPT_AUTH:
    case TELOPT_NEWENV:
    case TELOPT_COMPORT:
    case TELOPT_STARTTLS:  // the client side performs these
      // The mirror image of the group above: a server sees the client as its peer, and a client
      // sees it as its own side.
      if ((a = getpol(chelp, polname(server ? r.srv_u_pol : r.cli_me_pol))) < 0) return a;
      if ((x = cmcfm()) < 0) return x;
      if (server) r.srv_u_pol = r.u_pol = (unsigned char)a;
      else r.cli_me_pol = r.me_pol = (unsigned char)a;
      return ok();
    case TELOPT_BINARY:
    case TELOPT_SGA:
    case TELOPT_ENCRYPT:
    case TELOPT_XAMBER:
    case TELOPT_PRAGMA_LOGON:
    case TELOPT_SSPI_LOGON:
    case TELOPT_PRAGMA_HEARTBEAT:
      // Either side may perform these, so two policies are read. The first is always this side's,
      // which is why the help texts change places with the role: with /SERVER the server's state
      // is asked first, otherwise the client's.
      if ((a = getpol(server ? shelp : chelp, polname(server ? r.srv_me_pol : r.cli_me_pol))) < 0) return a;
      if ((b = getpol(server ? chelp : shelp, polname(server ? r.srv_u_pol : r.cli_u_pol))) < 0) return b;
      if ((x = cmcfm()) < 0) return x;
      if (server) {
        r.srv_me_pol = r.me_pol = (unsigned char)a;
        r.srv_u_pol = r.u_pol = (unsigned char)b;
      } else {
        r.cli_me_pol = r.me_pol = (unsigned char)a;
        r.cli_u_pol = r.u_pol = (unsigned char)b;
      }
      return ok();
  }
  // Every option in telopttab has a case, so this appears only if a keyword is added there without
  // one here.
  conprintf("?Unexpected value - %d\n", opt);
  return -9;
}
