// The dialing directory: text files of named phone numbers.
//
// A line is a name and, after it, the number (as dialed, or portable with
// a "+"); several lines may give the same name more numbers. A line whose
// first word begins with ";" is a comment. The old format had five words:
// name, number, speed, parity, comment; ludial recognises it and offers to
// convert the file.
#include "cmdparse/cmdcodes.h"
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/fileops.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

enum { DIRLINEL = 1024 };

// The next line of a directory file into buf (at most n - 1 characters):
// trailing blanks and controls removed, a comment after a blank cut off.
// *comment is set for a line whose first word begins with ";". 0, -1 at the
// end of the file.
static int dirline(FILE *fp, char *buf, int n, int *comment) {
  *comment = 0;
  buf[0] = '\0';
  if (!fgets(buf, n, fp)) return -1;
  size_t len = strlen(buf);
  if (len && buf[len - 1] != '\n' && !feof(fp)) {
    // An over-long line: the rest of it is dropped.
    int c;
    while ((c = getc(fp)) != EOF && c != '\n') {
    }
  }
  while (len && (unsigned char)buf[len - 1] <= ' ') buf[--len] = '\0';
  char *s = buf;
  while (*s == ' ' || *s == '\t') s++;
  if (*s == ';') {
    *comment = 1;
    buf[0] = '\0';
    return 0;
  }
  for (char *q = buf + 1; *q; q++) {
    if ((*q == ';' || *q == '#') && (q[-1] == ' ' || q[-1] == '\t')) {
      *q = '\0';
      break;
    }
  }
  len = strlen(buf);
  while (len && (buf[len - 1] == ' ' || buf[len - 1] == '\t')) buf[--len] = '\0';
  return 0;
}

// Up to max blank-separated words of s (the last may be asked to take the
// rest of the line).
static std::vector<std::string> words(const char *s, int max, bool rest) {
  std::vector<std::string> w;
  while (*s && (int)w.size() < max) {
    while (*s == ' ' || *s == '\t') s++;
    if (!*s) break;
    if (rest && (int)w.size() == max - 1) {
      w.push_back(s);
      break;
    }
    const char *e = s;
    while (*e && *e != ' ' && *e != '\t') e++;
    w.emplace_back(s, (size_t)(e - s));
    s = e;
  }
  return w;
}

// An old-format line: a fourth word that begins with "=" or a parity name.
static bool oldformat(const std::vector<std::string> &w) {
  if (w.size() < 4) return false;
  const std::string &f = w[3];
  if (!f.empty() && f[0] == '=') return true;
  static const char *const par[] = {"none", "even", "space", "mark", "odd"};
  for (const char *p : par)
    if (!strncmpc(f.c_str(), p, (int)strlen(p), 0)) return true;
  return false;
}

int dialdirconv(const char *name, FILE *fp) {
  if (fp) fclose(fp);
  char *bk = nullptr;
  znewn(name, &bk);
  std::string backup = bk ? bk : "";
  if (backup.empty() || zrename(name, backup.c_str()) < 0) {
    conprintf("?Can't rename %s: %s\n", name, strerror(errno));
    return -1;
  }
  FILE *in = fopen(backup.c_str(), "r");
  if (!in) {
    perrmsg(backup.c_str());
    return -1;
  }
  FILE *out = fopen(name, "w");
  if (!out) {
    perrmsg(name);
    fclose(in);
    return -1;
  }
  conprintf("\nSaving old directory as %s.\nConverting %s...", backup.c_str(), name);
  fprintf(out, "; %s - Xamber dialing directory\n", name);
  fprintf(out, "%-16s %-20s ; %5s %-6s ; %s\n", "; Name", "Number", "Speed", "Parity", "Comment");
  char buf[DIRLINEL];
  while (fgets(buf, (int)sizeof buf, in)) {
    size_t len = strlen(buf);
    while (len && (unsigned char)buf[len - 1] <= ' ') buf[--len] = '\0';
    if (!len) {
      fprintf(out, "\n");
      continue;
    }
    std::vector<std::string> w = words(buf, 5, true);
    while (w.size() < 5) w.emplace_back();
    fprintf(out, "%-16s %-20s ; %5s %-6s %s\n", w[0].c_str(), w[1].c_str(), w[2].c_str(),
            w[3].c_str(), w[4].c_str());
  }
  fclose(in);
  if (fclose(out) != 0) {
    perrmsg(name);
    return -1;
  }
  conprintf(" OK\n\n");
  return 0;
}

// One directory file: refuses a file of mixed formats, offers to convert
// one of the old format (*old is left set when it stays unconverted).
// 0 go on with fp (rewound, maybe a fresh one), -1 refused or failed.
static int dircheck(const char *file, FILE **fp, bool *old) {
  char buf[DIRLINEL];
  int comment;
  bool sawnew = false, sawold = false;
  std::string firstold;
  while (dirline(*fp, buf, (int)sizeof buf, &comment) == 0) {
    if (comment) {
      sawnew = true;
      continue;
    }
    std::vector<std::string> w = words(buf, 5, false);
    if (w.size() < 2) continue;
    if (w[1][0] == '+') sawnew = true;
    if (oldformat(w)) {
      if (!sawold) firstold = buf;
      sawold = true;
    }
  }
  rewind(*fp);
  *old = false;
  if (sawold && sawnew) {
    conprintf("\nERROR: You seem to have old- and new-format entries mixed in your\n");
    conprintf("dialing directory.  You'll have to edit it by hand to convert it to the\n");
    conprintf("new format.  Type HELP DIAL for further information.\n\n");
    return -1;
  }
  if (!sawold) return 0;
  int convert = dialcvtdir == 1;
  if (dialcvtdir == 2) {
    conprintf("\nWARNING: Old-style dialing directory detected:\n%s\n\n", firstold.c_str());
    int y = getyesno("Shall I convert it for you? ", 0);
    convert = y == 1;
    if (!convert) conprintf("  OK, will ignore speed and parity fields, continuing...\n\n");
  }
  if (convert) {
    if (dialdirconv(file, *fp) == 0) {
      *fp = fopen(file, "r");
      if (*fp) return 0;
      perrmsg(file);
      return -1;
    }
    *fp = nullptr;
    conprintf("  Sorry, can't convert.");
    conprintf("  Will ignore speed and parity fields, continuing...\n\n");
    *fp = fopen(file, "r");
    if (!*fp) return -1;
  }
  *old = true;
  return 0;
}

int ludial(const char *name, int cx) {
  if (!name || !*name || ndialdir < 1) return -1;
  std::vector<char> line(DIRLINEL);
  dialfreelist();
  makestr(&dialentry, nullptr);
  size_t tlen = strlen(name);
  bool full = false, wasambiguous = false;
  for (int pass = 1; pass <= 2; pass++) {
    bool ambiguous = false;
    for (int d = 0; d < ndialdir && !ambiguous && !full; d++) {
      const char *file = dialdir[d];
      if (!file) continue;
      FILE *fp = fopen(file, "r");
      if (!fp) {
        perrmsg(file);
        continue;
      }
      if (pass == 1 && dialdisplay) conprintf("Opening: %s...\n", file);
      bool old = false;
      if (dircheck(file, &fp, &old) < 0) {
        if (fp) fclose(fp);
        dialfreelist();
        return -1;
      }
      int comment;
      while (!full && dirline(fp, line.data(), DIRLINEL, &comment) == 0) {
        if (comment) continue;
        std::vector<std::string> w = words(line.data(), 2, !old);
        if (w.size() < 2) continue;
        const std::string &nm = w[0];
        bool match = pass == 1 ? (nm.size() >= tlen && !strncmpc(nm.c_str(), name, (int)tlen, 0))
                               : !strncmpc(nm.c_str(), name, -1, 0);
        if (!match) continue;
        const std::string &number = w[1];
        if (!dialentry) {
          makestr(&dialentry, nm.c_str());
        } else if (pass == 1 && strncmpc(dialentry, nm.c_str(), -1, 0)) {
          ambiguous = true;
          break;
        }
        if (ndialnums >= MAXDNUMS - 1) {
          conprintf("Warning: %d matches found, %d max\n", ndialnums + 1, MAXDNUMS - 1);
          full = true;
          break;
        }
        dialtypes[ndialnums] = -1;
        makestr(&dialnums[ndialnums++], number.c_str());
      }
      fclose(fp);
    }
    if (!ambiguous) break;
    wasambiguous = true;
    dialfreelist();
    makestr(&dialentry, nullptr);
  }
  if (ndialnums == 0 && !wasambiguous) return 0;
  if (ndialnums == 0) {
    conprintf(" Lookup: \"%s\" - ambiguous%s\n", name, cx == XXLOOKUP ? "" : " - dialing skipped");
    return -2;
  }
  return ndialnums;
}
