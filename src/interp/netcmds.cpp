// The front ends of HTTP and SCRIPT: their fields, then the back ends of
// connect/http.cpp and connect/script.cpp.
#include <cctype>
#include <cstring>
#include <string>
#include "interp/interp.h"
#include "interp/icmds.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/files.h"

// Parses the HTTP and SCRIPT commands field by field and hands the finished values to the back
// ends. For HTTP, a loop takes switches in any order until a method keyword ends it; the method
// then decides which file names are read, and the request starts once the command line is
// confirmed. Parser errors go back to the caller as negative codes, while a bad or missing value
// prints a message, clears success and gives -9.
enum { HS_AGENT, HS_ARRAY, HS_HEADER, HS_PASSWORD, HS_USER };

static const kwentry httpswtab[] = {
  {"/agent", HS_AGENT, KW_TAKESARG},
  {"/array", HS_ARRAY, KW_TAKESARG},
  {"/header", HS_HEADER, KW_TAKESARG},
  {"/password", HS_PASSWORD, KW_TAKESARG | KW_NORECALL},
  {"/user", HS_USER, KW_TAKESARG},
};
static const int nhttpsw = (int)(sizeof httpswtab / sizeof httpswtab[0]);

static const kwentry httpmethtab[] = {
  {"delete", HTTP_DELETE, 0},
  {"get", HTTP_GET, 0},
  {"head", HTTP_HEAD, 0},
  {"index", HTTP_INDEX, 0},
  {"post", HTTP_POST, 0},
  {"put", HTTP_PUT, 0},
};
static const int nhttpmeth = (int)(sizeof httpmethtab / sizeof httpmethtab[0]);

static const kwentry httpputsw[] = {
  {"/mime-type", 0, KW_TAKESARG},
};

static int httpfail(const char *msg) {
  conprintf("%s", msg);
  success = 0;
  return -9;
}

// After a switch: whether a value follows must match the switch. 0 ok, -9.
static int swargcheck(void) {
  // The character that ended the switch name shows whether a value follows: "/agent:x" passes,
  // "/agent x" is refused. This must run before the value is parsed, while cmresult still
  // describes the switch.
  int brk = cmgetbrk();
  int hasarg = brk == ':' || brk == '=';
  int takes = (cmresult.kwflags & KW_TAKESARG) != 0;
  if (takes && !hasarg) return httpfail("?This switch requires an argument\n");
  if (!takes && hasarg) return httpfail("?This switch does not take an argument\n");
  return 0;
}

// A switch's value into v; the field's code ("" for an empty value
// without a default).
static int swvalue(const char *help, const char *dflt, std::string &v) {
  char *s;
  int x = cmfld(help, dflt, &s, xbzzeval);
  // A -3 here means an empty field without a default. It becomes success with an empty v, so a
  // caller that needs a value must test for that itself, as /array does.
  if (x == -3) {
    v.clear();
    return 0;
  }
  if (x < 0) return x;
  v = s ? s : "";
  return 0;
}

// The letter of an array name given as "a", "&a", "\&a" or "\&a[]"; 0
// when it is none of these (or names the argument or read-only array).
static int arrayletter(const std::string &name) {
  const char *p = name.c_str();
  // Each prefix is skipped at most once: "\&a[]" becomes "a[]" and gives 'a', while "&ab" becomes
  // "ab", whose tail is not "[]", and gives 0. An empty name stops at the isalpha test, before
  // p[1] is read.
  if (*p == '\\') p++;
  if (*p == '&') p++;
  if (!isalpha((unsigned char)p[0])) return 0;
  if (p[1] && strcmp(p + 1, "[]") != 0) return 0;
  return tolower((unsigned char)p[0]);
}

// Holds the password typed in the command; cleared however HTTP ends.
struct HttpPw {
  char pw[256] = "";
  ~HttpPw() {
    // Written through a volatile pointer because the object is about to die, and the compiler
    // could otherwise drop the stores.
    volatile char *v = pw;
    for (size_t i = 0; i < sizeof pw; i++) v[i] = 0;
  }
};

// HTTP [switches] method names...: the switches, the method, its names,
// then the request.
int dohttpcmd(void) {
  std::string agent = "Xamber", headers, user, mime = "text/HTML", remote, local;
  HttpPw pw;
  int havepw = 0, array = 0, op = -1;
  fdb sw, meth;
  while (op < 0) {
    cmfdbinit(&sw, CMKEY, "GET, HEAD, PUT, INDEX, or POST,\n or switch", "", "", nhttpsw, 4,
              xbzzeval, httpswtab, &meth);
    cmfdbinit(&meth, CMKEY, "", "", "", nhttpmeth, 0, xbzzeval, httpmethtab, nullptr);
    int x = cmfdb(&sw);
    if (x == -3) return httpfail("?HTTP method required\n");
    if (x < 0) return x;
    // Switches and methods are both CMKEY fields, so the function code cannot tell them apart; the
    // address of the matching fdb can.
    if (cmresult.fdbhit == &meth) {
      op = cmresult.nresult;
      break;
    }
    int v = cmresult.nresult;
    if ((x = swargcheck()) < 0) return x;
    std::string val;
    switch (v) {
      case HS_AGENT:
        if ((x = swvalue("User agent", "Xamber", agent)) < 0) return x;
        break;
      case HS_HEADER:
        if ((x = swvalue("Header line", "", headers)) < 0) return x;
        break;
      case HS_USER:
        if ((x = swvalue("User ID", "", user)) < 0) return x;
        break;
      case HS_PASSWORD: {
        char *s;
        // cmsecret is up for this one field and down again before x is tested, so no return leaves
        // it set.
        cmsecret = 1;
        x = cmfld("Password", "", &s, xbzzeval);
        cmsecret = 0;
        if (x == -3) {
          pw.pw[0] = '\0';
        } else if (x < 0) {
          return x;
        } else {
          strcopyn(pw.pw, s, (int)sizeof pw.pw);
        }
        // Set for an empty password too: httpcmd then gets "" and not the null pointer that means
        // none was given.
        havepw = 1;
        break;
      }
      case HS_ARRAY:
        if ((x = swvalue("Array name (a single letter will do)", "", val)) < 0) return x;
        if (val.empty()) return httpfail("?Array name required\n");
        array = arrayletter(val);
        if (!array) {
          conprintf("?Bad array name - \"%s\"\n", val.c_str());
          success = 0;
          return -9;
        }
        break;
    }
  }

  char *s;
  int x;
  switch (op) {
    case HTTP_PUT:
    case HTTP_POST: {
      fdb msw, lfile;
      for (;;) {
        cmfdbinit(&msw, CMKEY, "Local filename\n Or switch", "", "", 1, 4, xbzzeval, httpputsw, &lfile);
        cmfdbinit(&lfile, CMIFI, "", "", "", 0, 0, xbzzeval, nullptr, nullptr);
        x = cmfdb(&msw);
        if (x == -3) return httpfail("?Local filename required\n");
        if (x < 0) return x;
        // /mime-type may be repeated, the last value counting, until a file name matches. The
        // function code is enough here, since the two alternatives differ in type.
        if (cmresult.fcode == CMKEY) {
          if ((x = swargcheck()) < 0) return x;
          if ((x = swvalue("MIME type", "text/HTML", mime)) < 0) return x;
          continue;
        }
        local = cmresult.strresult ? cmresult.strresult : "";
        if (cmresult.nresult || haswild(local.c_str())) return httpfail("?A single file please\n");
        break;
      }
      x = cmfld("Remote filename", "", &s, xbzzeval);
      if (x == -3) return httpfail("?Remote filename required\n");
      if (x < 0) return x;
      remote = s;
      break;
    }
    case HTTP_GET:
    case HTTP_HEAD:
    case HTTP_INDEX:
      x = cmfld(op == HTTP_INDEX ? "Remote filename" : "Remote source file", "", &s, xbzzeval);
      if (x == -3) return httpfail("?Remote filename required\n");
      if (x < 0) return x;
      remote = s;
      x = cmofi("Local filename", "", &s, xbzzeval);
      // GET and INDEX may omit the local name, which then reaches httpcmd as an empty string; HEAD
      // may not. The directory result 2 needs its own test, because the later ones would accept it
      // as a name.
      if (x == -3 && op == HTTP_HEAD) return httpfail("?Local filename required\n");
      if (x == 2) return httpfail("?Directory name not allowed\n");
      if (x < 0 && x != -3) return x;
      if (x >= 0) local = s;
      break;
    case HTTP_DELETE:
      x = cmfld("Remote filename", "", &s, xbzzeval);
      if (x == -3) return httpfail("?Remote filename required\n");
      if (x < 0) return x;
      remote = s;
      break;
  }
  if ((x = cmcfm()) < 0) return x;
  return httpcmd(op, local.c_str(), remote.c_str(), agent.c_str(), headers.c_str(), user.c_str(),
                 havepw ? pw.pw : nullptr, mime.c_str(), array);
}

// SCRIPT text: the expect-send dialogue on the connection.
int doscriptcmd(void) {
  char *s;
  int x = cmtxt("expect-send expect-send ...", "", &s, xbzzeval);
  if (x < 0) return x;
  std::string text = s ? s : "";
  // The result of the dialogue serves as both the success flag and the return value.
  success = script_run(text.c_str());
  return success;
}
