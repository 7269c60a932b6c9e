// OUTPUT and LINEOUT (text from a script to the far end), LOCAL (macros
// and variables local to a command level) and the herald printed when the
// program starts interactively.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "protocol/engine.h"
#include "protocol/packet.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/version.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *heraldfile = nullptr;  // --bannerfile: shown instead of the herald
int noherald = 0;            // -H: no herald

// ---- The output buffer -------------------------------------------------------

enum { OBUFL = 80 };
static char obuf[OBUFL + 2];
static int obufn = 0;
static int otelnet = 0;  // the text goes out on a Telnet connection (IAC doubled)

// A pause of ms milliseconds between paced characters (no rounding down).
static void pacepause(int ms) {
  if (ms > 0) xbpoll(-1, 0, ms);
}

int xxout(char *buf, int n) {
  int rc = 0;
  if (n > 0) {
    if (pacing <= 0) {
      int w = local ? ttol(buf, n) : conwrite(n, buf);
      if (w != n) rc = -1;
    } else {
      for (int i = 0; i < n && rc == 0; i++) {
        int w = local ? ttoc((unsigned char)buf[i]) : conputc((unsigned char)buf[i]);
        if (w < 0) rc = -1;
        else pacepause(pacing);
      }
    }
    if (rc == 0 && duplex) {  // half duplex: what goes out is also seen here
      if (seslog) seslogstr(buf, n);
      if (inputecho && local) conwrite(n, buf);
    }
  }
  if (buf == obuf) obufn = 0;
  return rc;
}

int xxoutc(int c) {
  obuf[obufn++] = (char)c;
  if (otelnet && (c & 0xff) == 255) obuf[obufn++] = (char)c;  // IAC as data is doubled
  if (obufn >= OBUFL) return xxout(obuf, obufn);
  return 0;
}

static int flushout(void) { return obufn > 0 ? xxout(obuf, obufn) : 0; }

// A character on its way out: parity, then the buffer; after a CR the
// newline modes, then the buffer goes out.
static int outchar(int c) {
  if (xxoutc(addpar(c & 0xff)) < 0) return -1;
  if ((c & 0xff) != '\r') return 0;
  if (otelnet) {
    int mode = tnopt(TELOPT_BINARY).me_on ? tnbinnewline : tnnvtnewline;
    if (mode == 1 && xxoutc(addpar(0)) < 0) return -1;
    if (mode == 2 && xxoutc(addpar('\n')) < 0) return -1;
  }
  if (termnewline && xxoutc(addpar('\n')) < 0) return -1;
  return flushout();
}

// One byte written at once, not through the buffer (the NUL of \N).
static int rawbyte(int c) { return (local ? ttoc(c) : conputc(c)) < 0 ? -1 : 0; }

int dooutput(char *s, int cx) {
  if (!s) s = (char *)"";
  otelnet = ttspeakstelnet();
  obufn = 0;
  if (local) {
    if (ttchk() < 0) {
      conprintf("?Connection %s %s is not open.\n", netconn ? "to" : "on", linename);
      return 0;
    }
    if (ttvt(speed, flow) < 0) {
      conprintf("?OUTPUT initialization error\n");
      return 0;
    }
  }
  if (!cmdquote) {  // the text goes out as it stands, in one write
    int n = (int)strlen(s);
    int w = n ? (local ? ttol(s, n) : conwrite(n, s)) : 0;
    success = (w == n);
    return success;
  }
  int pending = 0;  // a backslash waits for the character after it
  int rc = 0;
  for (char *p = s; *p && rc == 0; p++) {
    int c = (unsigned char)*p;
    if (!pending) {
      if (c == '\\') pending = 1;
      else rc = outchar(c);
      continue;
    }
    pending = 0;
    if (c == '\\') {
      rc = outchar('\\');
      continue;
    }
    if (outputesc) {
      switch (c) {
        case 'n':
        case 'N':
          rc = flushout();
          if (rc == 0) rc = rawbyte(0);
          continue;
        case 'b':
        case 'B':
          rc = flushout();
          if (rc == 0) ttsndb();
          continue;
        case 'l':
        case 'L':
          rc = flushout();
          if (rc == 0) ttlongbrk();
          continue;
      }
    }
    rc = outchar('\\');
    if (rc == 0) rc = outchar(c);
  }
  // A backslash at the very end is sent as it is, before LINEOUT's CR.
  if (rc == 0 && pending) rc = outchar('\\');
  if (rc == 0 && cx == XXLINEOUT) rc = outchar('\r');
  if (rc == 0) rc = flushout();
  obufn = 0;
  if (rc < 0) {
    conprintf("?OUTPUT execution error\n");
    return 0;
  }
  return 1;
}

// OUTPUT (21) and LINEOUT (204).
int dooutputcmd(int cx) {
  char *s;
  int x = cmtxt("Text to be output", "", &s, nullptr);
  if (x < 0) return x;
  // The text is copied into line (its first half) and expanded into the
  // rest, so the copy must leave room for the expansion.
  const int half = LINBUFSIZ / 2;
  char *raw = ip_strdup(s);
  if (!raw) {
    success = 0;
    return 0;
  }
  ip_unbrace(raw);
  char *text = raw;
  if (cmdquote) {
    // The escapes of OUTPUT survive the expansion: their backslash is
    // doubled first, so that variables and functions are expanded but \N,
    // \B, \L and \\ reach dooutput.
    int k = 0;
    for (char *p = raw; *p && k < half - 2; p++) {
      if (*p == '\\' && p[1] && strchr("nNbBlL\\", p[1])) line[k++] = '\\';
      line[k++] = *p;
    }
    line[k] = '\0';
    char *dst = line + k + 1;
    int room = LINBUFSIZ - (k + 1) - 1;
    if (zzstring(line, &dst, &room) < 0) {
      free(raw);
      success = 0;
      return 0;
    }
    text = line + k + 1;
  }
  success = dooutput(text, cx);
  free(raw);
  return success;
}

// ---- LOCAL -------------------------------------------------------------------

namespace {
struct localvar {
  char *name;
  char *value;  // NULL: the name had no definition
  localvar *next;
};
localvar *localvars[CMDSTKL];
}  // namespace

void freelocal(int level) {
  if (level < 0 || level >= CMDSTKL) return;
  localvar *v = localvars[level];
  localvars[level] = nullptr;
  while (v) {
    localvar *next = v->next;
    free(v->name);
    free(v->value);
    free(v);
    v = next;
  }
}

// The macro named exactly name (case-insensitively), or -1.
static int exactmacro(const char *name) {
  if (!macrolist || !name || !*name) return -1;
  char low[4097];
  ip_strncpy(low, name, sizeof low);
  if (!isaa(low))
    for (char *p = low; *p; p++) *p = (char)tolower((unsigned char)*p);
  int x = mexact(macrolist, low, macrocount);
  return x >= 0 ? x : -1;
}

// Undefines a variable, or the macro of exactly that name, without the
// TRACE ASSIGNMENTS line.
static void quietdelmac(const char *name) {
  const char *n = name[0] == '\\' ? name + 1 : name;
  if (n[0] != '%' && n[0] != '&' && exactmacro(n) < 0) return;
  int t = tra_asg;
  tra_asg = 0;
  delmac(name);
  tra_asg = t;
}

// Puts back what LOCAL saved at a level that is being popped, newest first,
// so that a name made local twice ends with the value it had before the
// first LOCAL; then frees the list.
void poplocal(int level) {
  if (level < 0 || level >= CMDSTKL || !localvars[level]) return;
  int n = 0;
  for (localvar *v = localvars[level]; v; v = v->next) n++;
  localvar **all = (localvar **)malloc(sizeof(localvar *) * (size_t)n);
  if (all) {
    int i = 0;
    for (localvar *v = localvars[level]; v; v = v->next) all[i++] = v;
    for (i = n - 1; i >= 0; i--) {
      if (all[i]->value) addmac(all[i]->name, all[i]->value);
      else quietdelmac(all[i]->name);
    }
    free(all);
  }
  freelocal(level);
}

// The array of a reference "\&x", "\&x[]" or "\&x[n]": its letter, or -1.
static int localarray(const char *w) {
  if (w[0] != '\\' || w[1] != '&' || !w[2]) return -1;
  int c = (unsigned char)w[2];
  if (c >= 'A' && c <= 'Z') c += 32;
  if (c != '@' && c != '_' && (c < 'a' || c > 'z')) return -1;
  if (w[3] && w[3] != '[') return -1;
  if (w[3] && !strchr(w + 3, ']')) return -1;
  return c;
}

int dolocal(void) {
  char *s;
  int x = cmtxt("Variable name(s)", "", &s, nullptr);
  if (x < 0) return x;
  char *text = ip_strdup(s);
  if (!text) {
    conprintf("?Failure to allocate storage for local variables");
    return -9;
  }
  char *words[64 + 1];
  int n = xwords(text, 63, words, 0);
  int level = (cmdlvl >= 0 && cmdlvl < CMDSTKL) ? cmdlvl : 0;
  localvar **tail = &localvars[level];
  while (*tail) tail = &(*tail)->next;
  int linked = localvars[level] != nullptr;
  for (int i = 1; i <= n; i++) {
    char *w = words[i];
    if (!w || !*w) continue;
    char wbuf[4100];
    if (w[0] == '%' || w[0] == '&') {  // a variable written without its backslash
      snprintf(wbuf, sizeof wbuf, "\\%s", w);
      w = wbuf;
    }
    if (w[0] == '\\' && w[1] == '&') {
      int letter = localarray(w);
      if (letter >= 0) pusharray(letter, 0);
      continue;
    }
    line[0] = '\0';
    if (w[0] == '\\') {
      // A name that is no variable is skipped.
      if (w[1] != '%' || !w[2] || w[3]) continue;
      char expr[16] = "\\fcontents(\\%x)";
      expr[13] = w[2];
      char *dst = line;
      int room = LINBUFSIZ - 1;
      int fns = fnsuccess;
      if (zzstring(expr, &dst, &room) < 0) line[0] = '\0';
      fnsuccess = fns;
    } else {
      // The macro of exactly this name (an abbreviation would name another).
      int m = exactmacro(w);
      if (m >= 0 && macrolist[m].def) ip_strncpy(line, macrolist[m].def, LINBUFSIZ);
    }
    localvar *v = (localvar *)calloc(1, sizeof(localvar));
    char *name = ip_strdup(w[0] == '\\' ? w + 1 : w);
    char *value = line[0] ? ip_strdup(line) : nullptr;
    if (!v || !name || (line[0] && !value)) {
      free(v);
      free(name);
      free(value);
      free(text);
      conprintf("?Failure to allocate storage for local variables");
      if (linked) freelocal(level);
      return -9;
    }
    v->name = name;
    v->value = value;
    *tail = v;
    tail = &v->next;
    linked = 1;
    quietdelmac(w);
  }
  free(text);
  success = 1;
  return 1;
}

// ---- The herald --------------------------------------------------------------

// The first directory-message file that exists, shown after a line end.
static void showcdmsg(int paging) {
  if (!cdmsgflg) return;
  for (int i = 0; i < 8; i++) {
    if (cdmsgfiles[i] && *cdmsgfiles[i] && zchki(cdmsgfiles[i]) >= 0) {
      conprintf("\n");
      dotype(cdmsgfiles[i], paging, 0, 0, nullptr, 0, nullptr);
      return;
    }
  }
}

void herald(void) {
  if (heraldfile && *heraldfile) {
    concb((char)escape);
    int saved = success;
    int x = dotype(heraldfile, 1, 0, 0, nullptr, 0, nullptr);
    success = saved;
    if (x > 0) {
      showcdmsg(0);
      return;
    }
  }
  if (noherald || bgmode == 1 || (bgmode == -1 && backgrd)) return;
  conprintf("%s, for%s\n\r", version ? version : "Xamber", platname ? platname : "");
  conprintf(" Copyright (C) the Xamber authors.\n");
  conprintf(" Free software: see COPYRIGHT for the terms.\n");
  if (!quiet && !backgrd) {
    showcdmsg(moreprompt);
    conprintf("Type ? or HELP for help.\n");
  }
}
