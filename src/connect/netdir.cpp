// The network directory: text files that give names to network
// connections. Each line is "name type address [arg1 .. arg4]"; words are
// separated by blanks and tabs, a braced group is one word, a line ending
// in "-" continues on the next, and a first word beginning ";" makes the
// line a comment.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

char *netdir[MAXNETDIR];
int nnetdir = 0;
int nhcount = 0;
char *nh_p[MAXNETMATCH];
char *nh_p2[MAXNETMATCH];
char *nh_px[4][MAXNETMATCH];
char *nh_name = nullptr;
static int lunetinited = 0;

void lunetfree(void) {
  if (!lunetinited) return;
  for (int i = 0; i < nhcount && i < MAXNETMATCH; i++) {
    makestr(&nh_p[i], nullptr);
    makestr(&nh_p2[i], nullptr);
    for (auto &x : nh_px) makestr(&x[i], nullptr);
  }
  nhcount = 0;
}

void lunetinit(void) {
  if (lunetinited) return;
  lunetinited = 1;
  for (auto &d : netdir) makestr(&d, nullptr);
  nnetdir = 0;
  nhcount = 0;
  makestr(&nh_name, nullptr);
}

// X_NET_DIRECTORY names the directory files, separated by blanks.
void netdirinit(void) {
  const char *env = getenv("X_NET_DIRECTORY");
  if (!env) return;
  for (auto &d : netdir) makestr(&d, nullptr);
  nnetdir = 0;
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

// Splits a directory line into words; a braced group is one word without
// its outer braces.
static std::vector<std::string> networds(const std::string &line) {
  std::vector<std::string> w;
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) i++;
    if (i >= n) break;
    std::string word;
    if (line[i] == '{') {
      int depth = 0;
      size_t j = i;
      for (; j < n; j++) {
        if (line[j] == '{') depth++;
        else if (line[j] == '}' && --depth == 0) break;
      }
      word = line.substr(i + 1, (j < n ? j : n) - i - 1);
      i = j < n ? j + 1 : n;
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    w.push_back(word);
  }
  return w;
}

// Reads one logical line (at most 1023 characters) into line; false at end.
static bool netline(FILE *f, std::string &line) {
  line.clear();
  char buf[1024];
  bool any = false;
  while (fgets(buf, sizeof buf, f)) {
    any = true;
    size_t k = strlen(buf);
    bool whole = k && buf[k - 1] == '\n';
    while (k && (buf[k - 1] == '\n' || buf[k - 1] == '\r')) buf[--k] = '\0';
    // A comment: ";" or "#" at the start or after a blank or tab.
    for (size_t i = 0; i < k; i++) {
      if ((buf[i] == ';' || buf[i] == '#') && (i == 0 || buf[i - 1] == ' ' || buf[i - 1] == '\t')) {
        buf[i] = '\0';
        k = i;
        break;
      }
    }
    while (k && (buf[k - 1] == ' ' || buf[k - 1] == '\t')) buf[--k] = '\0';
    if (line.size() + k <= 1023) line.append(buf, k);
    if (!whole && !feof(f)) continue;  // the rest of an overlong line
    if (!line.empty() && line.back() == '-') {
      line.pop_back();
      continue;
    }
    return true;
  }
  return any;
}

// Looks name up in every directory file: first as an abbreviation, and when
// that matches entries of different names, again by the exact name.
int lunet(const char *name) {
  lunetfree();
  if (!name || nnetdir <= 0) return -1;
  if ((*name >= '0' && *name <= '9') || *name == '*' || *name == '.') return 0;
  if (!*name) return -1;
  size_t len = strlen(name);
  makestr(&nh_name, nullptr);
  for (int pass = 1; pass <= 2; pass++) {
    bool ambiguous = false;
    for (int d = 0; d < nnetdir && !ambiguous; d++) {
      FILE *f = fopen(netdir[d], "r");
      if (!f) {
        perrmsg(netdir[d]);
        continue;
      }
      if (pass == 1 && dialdisplay) conprintf("Opening %s...\n", netdir[d]);
      std::string line;
      while (netline(f, line)) {
        std::vector<std::string> w = networds(line);
        if (w.size() < 3 || w[0][0] == ';' || w[0].size() < len) continue;
        if (pass == 2 && w[0].size() != len) continue;
        if (strncmpc(w[0].c_str(), name, (int)len, 0) != 0) continue;
        if (!nh_name) {
          makestr(&nh_name, w[0].c_str());
          if (!nh_name) {
            conprintf("?memory allocation error - lunet:3\n");
            fclose(f);
            lunetfree();
            return -1;
          }
        } else if (strlen(nh_name) != w[0].size() ||
                   strncmpc(nh_name, w[0].c_str(), -1, 0) != 0) {
          ambiguous = true;
          break;
        }
        if (nhcount >= MAXNETMATCH - 1) {
          conprintf("Warning: %d matches found, %d max\n", MAXNETMATCH, MAXNETMATCH - 1);
          fclose(f);
          return nhcount;
        }
        makestr(&nh_p[nhcount], w[2].c_str());
        makestr(&nh_p2[nhcount], w[1].c_str());
        for (int a = 0; a < 4; a++)
          makestr(&nh_px[a][nhcount], 3 + a < (int)w.size() ? w[3 + a].c_str() : nullptr);
        nhcount++;
      }
      fclose(f);
    }
    if (!ambiguous) {
      if (pass == 2 && nhcount == 0)
        conprintf("Ambiguous - \"%s\" different names in network directory\n", name);
      return nhcount;
    }
    lunetfree();
    makestr(&nh_name, nullptr);
  }
  return nhcount;
}
