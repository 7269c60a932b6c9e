// The directory lists of SET DIAL DIRECTORY, SET NETWORK DIRECTORY and SET
// SERVER GET-PATH (parsdir), and SET SERVER LOGIN.
#include "commands/setcmds.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char *srvacct = nullptr;

// The names replace the list only when all of them were read and
// confirmed; no names empty it.
int parsdir(int kind) {
  char **list;
  int *count, max;
  switch (kind) {
    case 0: list = dialdir; count = &ndialdir; max = MAXDDIR; break;
    case 1: list = netdir; count = &nnetdir; max = MAXNETDIR; break;
    case 2: list = getpath; count = &ngetpath; max = MAXGETPATH; break;
    default: return -2;
  }
  std::string home;
  if (kind != 2) {
    char buf[1024];
    char *p = buf;
    int room = (int)sizeof buf - 1;
    buf[0] = '\0';
    if (zzstring("\\v(home)", &p, &room) >= 0) home = buf;
  }
  std::vector<std::string> names;
  for (;;) {
    char *s = nullptr;
    int wild = 0, x;
    if (kind == 2) x = cmdirnam("Directory name", "", &s, xbzzeval);
    else x = cmifip("Names of one or more directory files, separated by spaces", "", &s, &wild, 0,
                    home.c_str(), xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    std::string name(s ? s : "");
    if (name.empty()) break;
    if (wild || haswild(name.c_str())) {
      conprintf("?Wildcards not allowed\n");
      return -9;
    }
    if (kind == 2 && !isdir(name.c_str())) {
      conprintf("?Not a directory - %s\n", name.c_str());
      return -9;
    }
    static char full[1024];
    zfnqfpres *fq = zfnqfp(name.c_str(), (int)sizeof full, full);
    if (fq && fq->fpath && *fq->fpath) name = fq->fpath;
    int row = myindex >= 0 ? myindex : sysidindex(mysysid);
    if (kind == 2 && row >= 0 && sysidtab[row].dirsep) {
      char sep = (char)sysidtab[row].dirsep;
      if (name.empty() || name.back() != sep) name += sep;
    }
    if ((int)names.size() >= max) {
      conprintf("?Too many directories - %d max\n", max);
      return -9;
    }
    names.push_back(name);
    if (x == 1) break;  // the name ended the command
  }
  int x = cmcfm();
  if (x < 0) return x;
  std::vector<char *> copies;
  for (auto &n : names) {
    char *c = (char *)malloc(n.size() + 2);
    if (!c) {
      conprintf("?Internal error - malloc\n");
      for (char *p : copies) free(p);
      return -9;
    }
    memcpy(c, n.c_str(), n.size() + 1);
    copies.push_back(c);
  }
  for (int i = 0; i < max; i++) {
    free(list[i]);
    list[i] = nullptr;
  }
  for (size_t i = 0; i < copies.size(); i++) list[i] = copies[i];
  *count = (int)copies.size();
  success = 1;
  return 1;
}

// SET SERVER LOGIN user [password [account]]: the login the server asks of
// its clients. A user name without a password is refused (any password
// would open it); the password never reaches recall or the logs.
int setsrvlogin(void) {
  static const char *const helps[3] = {"username", "password", "account"};
  std::string w[3];
  for (int i = 0; i < 3; i++) {
    char *s = nullptr;
    if (i == 1) cmsecret = 1;
    int x = cmfld(helps[i], "", &s, xbzzeval);
    cmsecret = 0;
    if (x == -3) break;
    if (x < 0) return x;
    // A word with blanks is typed in braces; they are not part of it.
    w[i] = s ? unbrace(s) : "";
    if (w[i].size() > 256) {
      conprintf("\"%s\" - too long, %d max\n", i == 1 ? "****" : w[i].c_str(), 256);
      return -9;
    }
    if (x == 1) break;
  }
  int x = cmcfm();
  if (x < 0) return x;
  if (!w[0].empty() && w[1].empty()) {
    conprintf("?Password required\n");
    success = 0;
    return -9;
  }
  makestr(&srvuser, w[0].c_str());
  makestr(&srvpasswd, w[1].c_str());
  makestr(&srvacct, w[2].c_str());
  x_login = 1;
  x_logged = 0;
  success = 1;
  return 1;
}

