// The file and system functions: file lists (\ffiles, \frfiles,
// \fdirectories, \frdirectories, \fnextfile), single files (\fsize,
// \fpermissions, \fdate, \fpathname, \fdirname, \fbasename), a command's
// output (\fcommand, \frawcommand), \ferrstring, \fipaddress and
// \fdialconvert.
#include "connect/connect.h"
#include "connect/dial.h"
#include "interp/functions.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The list made by the last \ffiles-family call and its read position.
static std::vector<std::string> filelist;
static size_t filepos = 0;

// The Internet service lists files only where DIRECTORY is enabled.
static int dirallowed(void) {
  if (!inserver) return 1;
  // Bit 1 of en_dir governs a local connection that did not come in over TCP, bit 2 the others.
  int bit = (local && !tcp_incoming) ? 1 : 2;
  return (en_dir & bit) != 0;
}

static int ffilelist(fncall *f) {
  if (!dirallowed()) return fnerror(f, "FILE_NOT_ACCESSIBLE");
  const char *pat = f->arg[0];
  // Returns before the list is touched, so \fnextfile can go on with the previous one.
  if (f->argn < 1 || !*pat) return fnset(f, "0");
  int slot = -1;
  if (f->argn > 1) {
    // The array is checked before the search, so a bad name costs no directory scan and keeps the
    // old list.
    slot = fnarrayarg(f->arg[1], 0);
    if (slot < 2) return fnerror(f, "ARG_BAD_ARRAY");  // not \&_[] or \&@[]
  }
  int dirs = f->code == FN_DIRECTORIES || f->code == FN_RDIRECTORIES;
  int opts = dirs ? ZX_DIRONLY : ZX_FILONLY;
  if (f->code == FN_RFILES || f->code == FN_RDIRECTORIES) opts |= ZX_RECURSE;
  if (matchdot) opts |= ZX_MATCHDOT;
  int n = nzxpand(pat, opts);
  // Restores the value saved in the call, ahead of the returns below, so a recursive search does
  // not leave the global changed.
  recursive = f->savrecursive;
  if (n < 0) n = 0;
  // Declared even when n is 0, so an earlier list does not linger in the array.
  if (slot >= 0 && dclarray(arrayletter(slot), n) < 0) return fnerror(f, "ARG_BAD_ARRAY");
  filelist.clear();
  filelist.shrink_to_fit();
  filepos = 0;
  char name[1024];
  for (int i = 0; i < n; i++) {
    if (znext(name) <= 0 || !name[0]) break;
    filelist.emplace_back(name);
  }
  if (slot >= 0 && n > 0) {
    char num[16];
    // Element 0 holds the count and the names start at 1: three files give "3", then elements 1 to
    // 3. The array gets its own copies, independent of filelist.
    snprintf(num, sizeof num, "%d", n);
    a_ptr[slot][0] = ip_strdup(num);
    for (size_t i = 0; i < filelist.size() && (int)i < n; i++)
      a_ptr[slot][i + 1] = ip_strdup(filelist[i].c_str());
  }
  return fnsetnum(f, n);
}

static int fnextfile(fncall *f) {
  // At the end of the list the position stays put, so further calls keep giving an empty string.
  if (!dirallowed() || filepos >= filelist.size()) return fnset(f, "");
  return fnset(f, filelist[filepos++].c_str());
}

// zchki's answer as a failure, or 0 when the file can be read.
static int checkfile(fncall *f, long r) {
  // Answers of 0 and above are file sizes, so an empty file passes.
  if (r >= 0) return 0;
  if (r == -1) return fnerror(f, "FILE_NOT_FOUND");
  if (r == -2) return fnerror(f, "FILE_NOT_READABLE");
  if (r == -3) return fnerror(f, "FILE_NOT_ACCESSIBLE");
  return fnerror(f, "FILE_ERROR");
}

static int fsinglefile(fncall *f) {
  const char *name = f->arg[0];
  switch (f->code) {
    case FN_SIZE: {
      long r = zchki(name);
      if (r < 0) return checkfile(f, r);
      return fnsetnum(f, r);
    }
    case FN_PERMISSIONS: {
      long r = zchki(name);
      if (r < 0) return checkfile(f, r);
      const char *p = ziperm(name);
      return fnset(f, p ? p : "");
    }
    case FN_DATE: {
      const char *d = zfcdat(name);
      if (!d || !*d) return fnerror(f, "FILE_NOT_FOUND");
      return fnset(f, d);
    }
    case FN_PATHNAME:
    case FN_DIRNAME: {
      // Cleared first, so that nothing from an earlier function shows if no path is written.
      fnval[0] = '\0';
      zfnqfp(name, FNVALMAX + 1, fnval);
      f->val = fnval;
      // A directory is its own answer. For other names the text is cut after the last slash, which
      // is kept: "/a/b.txt" gives "/a/".
      if (f->code == FN_DIRNAME && !isdir(fnval)) {
        char *slash = strrchr(fnval, '/');
        if (slash) slash[1] = '\0';
      }
      return 0;
    }
    case FN_BASENAME: {
      char *b = nullptr;
      zstrip(*name == '~' ? name + 1 : name, &b);
      return fnset(f, b ? b : "");
    }
  }
  return FN_NOTMINE;
}

// \fcommand, \frawcommand: the output of a shell command.
static int fcommand(fncall *f) {
  if (nopush || apcactive) return fnerror(f, "RESULT_TOO_LONG");
  if (zxcmd(ZINPUTF, f->arg[0]) < 1) return fnerror(f, "RESULT_TOO_LONG");
  size_t n = 0;
  int toolong = 0, c;
  try {
    while (zchin(ZINPUTF, &c) >= 0) {
      // Exactly FNVALMAX bytes still fit, and one more makes the call fail. The terminator then
      // goes at index FNVALMAX, so fnval must hold one byte beyond that limit.
      if (n >= FNVALMAX) {
        toolong = 1;
        break;
      }
      fnval[n++] = (char)c;
    }
  } catch (...) {  // interrupted: the command goes with the call
    // Without this an interrupt would leave ZINPUTF open after the call is gone.
    zclose(ZINPUTF);
    throw;
  }
  zclose(ZINPUTF);
  if (toolong) return fnerror(f, "RESULT_TOO_LONG");
  // All trailing line ends go, not just one; \frawcommand keeps them.
  if (f->code == FN_COMMAND)
    while (n > 0 && (fnval[n - 1] == '\r' || fnval[n - 1] == '\n')) n--;
  fnval[n] = '\0';
  f->val = fnval;
  return 0;
}

static int ferrstring(fncall *f) {
  if (!alldigits(f->arg[0])) return fnerror(f, "ARG_NOT_NUMERIC");
  // syserrtext takes its text from errno, so the code is placed there for the call and the real
  // value is put back afterwards.
  int save = errno;
  errno = (int)strtol(f->arg[0], nullptr, 10);
  fnset(f, syserrtext());
  errno = save;
  return 0;
}

// The length of an IPv4-like address at s (four groups of 1 to 3 digits
// joined by dots, then no digit), or 0; *stop is where scanning resumes.
static size_t ipat(const char *s, const char **stop) {
  const char *p = s;
  for (int g = 0; g < 4; g++) {
    int k = 0;
    while (p[k] >= '0' && p[k] <= '9') k++;
    if (k == 0 || k > 3) {
      *stop = p + (k > 0 ? k : 1);
      return 0;
    }
    p += k;
    if (g < 3) {
      if (*p != '.') {
        *stop = p;
        return 0;
      }
      p++;
    }
  }
  return (size_t)(p - s);
}

static int fipaddress(fncall *f) {
  const char *s = f->arg[0];
  if (f->argn < 1) return fnset(f, "");
  long start = 1;
  if (f->argn > 1 && *f->arg[1]) {
    if (!ip_chknum(f->arg[1])) return fnerror(f, "ARG_NOT_NUMERIC");
    start = atol(f->arg[1]);
  }
  // Positions count from 1, and smaller ones mean the beginning. The length test below comes
  // before the pointer is formed, so the scan starts inside the string.
  if (start < 1) start = 1;
  if (start > (long)strlen(s)) return fnset(f, "");
  for (const char *p = s + start - 1; *p;) {
    if (*p < '0' || *p > '9') {
      p++;
      continue;
    }
    const char *stop = p + 1;
    size_t n = ipat(p, &stop);
    if (n) {
      std::string a(p, n);
      return fnset(f, a.c_str());
    }
    p = stop > p ? stop : p + 1;
  }
  return fnset(f, "");
}

static int fdialconvert(fncall *f) {
  const char *r = dialcvtnum(f->arg[0]);
  // A null or empty conversion is an error; a good one is returned with at most 127 characters.
  if (!r || !*r) return fnerror(f, "ARG_BAD_PHONENUM");
  char buf[128];
  ip_strncpy(buf, r, sizeof buf);
  return fnset(f, buf);
}

int fn_files(fncall *f) {
  switch (f->code) {
    case FN_FILES:
    case FN_RFILES:
    case FN_DIRECTORIES:
    case FN_RDIRECTORIES: return ffilelist(f);
    case FN_NEXTFILE: return fnextfile(f);
    case FN_SIZE:
    case FN_PERMISSIONS:
    case FN_DATE:
    case FN_PATHNAME:
    case FN_DIRNAME:
    case FN_BASENAME: return fsinglefile(f);
    case FN_COMMAND:
    case FN_RAWCOMMAND: return fcommand(f);
    case FN_ERRSTRING: return ferrstring(f);
    case FN_IPADDRESS: return fipaddress(f);
    case FN_DIALCONVERT: return fdialconvert(f);
  }
  return FN_NOTMINE;
}
