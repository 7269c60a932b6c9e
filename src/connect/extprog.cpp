// PING and FTP: the system's ping program and the FTP client of SET
// FTP-CLIENT, run against a host with the words the user typed.
//
// No shell comes between the text and the program: the text is split into
// words (blanks separate them, braces or double quotes group one) that
// become the program's arguments, so that nothing in them can start another
// command. The open network connection's host is the default, offered only
// when it is a plain host name or address.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"

// ---- Settings (SET FTP-CLIENT) ----
char ftpapp[1024] = "ftp";
char ftpopts[128] = "";

int xbsplitwords(const char *text, std::vector<std::string> &words) {
  words.clear();
  const char *p = text ? text : "";
  for (;;) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    std::string w;
    if (*p == '{') {
      int depth = 0;
      for (p++; *p; p++) {
        if (*p == '{') depth++;
        else if (*p == '}' && depth-- == 0) break;
        w += *p;
      }
      if (*p) p++;
    } else if (*p == '"') {
      for (p++; *p && *p != '"'; p++) w += *p;
      if (*p) p++;
    } else {
      while (*p && *p != ' ' && *p != '\t') w += *p++;
    }
    words.push_back(w);
  }
  return (int)words.size();
}

// The default host: the network line's name up to its first ":", when it
// is made only of letters, digits, ".", "-" and "_" and does not begin
// with "-" (so that it can never pass for an option); else "".
static std::string dflthost(void) {
  if (!network) return "";
  strcopyn(line, linename, LINBUFSIZ);
  char *colon = strchr(line, ':');
  if (colon) *colon = '\0';
  if (line[0] == '-') return "";
  for (const char *p = line; *p; p++)
    if (!isalnum((unsigned char)*p) && *p != '.' && *p != '-' && *p != '_') return "";
  return line;
}

// Both commands: reads the host text, then runs prog with opts and the
// typed words as its arguments.
static int runprog(const char *prog, const char *opts, const char *what) {
  std::string dflt = dflthost();
  char *s;
  int x = cmtxt("IP host name or number", dflt.c_str(), &s, xbzzeval);
  if (x < 0) return x;
  std::string text = s ? s : "";
  if (nopush) {
    conprintf("?Sorry, %s command disabled\n", what);
    success = 0;
    return 0;
  }
  std::vector<std::string> words, optw;
  xbsplitwords(opts, optw);
  xbsplitwords(text.c_str(), words);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(prog));
  for (auto &w : optw) argv.push_back(w.data());
  for (auto &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  if (deblog) {
    for (size_t i = 0; argv[i]; i++) debug(F111, what, argv[i], i);
  }
  conres();
  int r = zrunv(argv.data(), 0);
  concb((char)escape);
  success = r == 1;
  return success;
}

int runping(void) { return runprog("ping", "", "PING"); }

int runftp(void) { return runprog(ftpapp, ftpopts, "FTP"); }
