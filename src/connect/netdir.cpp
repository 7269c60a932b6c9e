// The network directory: files that give names to network connections.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include <cstdlib>
#include <cstring>
#include <string>

enum { MAXNETDIR = 32 };
static char *netdir[MAXNETDIR];
int nnetdir = 0;
int nhcount = 0;
static int lunetinited = 0;

void lunetinit(void) {
  if (lunetinited) return;
  lunetinited = 1;
  for (auto &d : netdir) makestr(&d, nullptr);
  nnetdir = 0;
  nhcount = 0;
}

// X_NET_DIRECTORY names the directory files, separated by blanks.
void netdirinit(void) {
  const char *env = getenv("X_NET_DIRECTORY");
  nnetdir = 0;
  if (!env) return;
  std::string word;
  for (const char *p = env;; p++) {
    if (*p && *p != ' ' && *p != '\t') {
      word += *p;
      continue;
    }
    if (!word.empty() && nnetdir < MAXNETDIR) makestr(&netdir[nnetdir++], word.c_str());
    word.clear();
    if (!*p) break;
  }
}

// Looking names up in the directory files is not built yet: nothing
// matches.
int lunet(const char *name) {
  nhcount = 0;
  if (!name || nnetdir <= 0) return -1;
  if ((*name >= '0' && *name <= '9') || *name == '*' || *name == '.') return 0;
  if (!*name) return -1;
  return 0;
}
