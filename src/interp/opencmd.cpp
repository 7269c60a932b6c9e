// OPEN: the script's one READ file and one WRITE file (channels 9 and 10 of
// the file layer), from and to files or commands, and OPEN LINE, PORT and
// HOST, which are SET LINE and SET HOST. READ itself is with the other
// variable commands.
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/kwentry.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Opens the script's READ and WRITE channels on a file or a command, and reads lines from the READ
// channel into variables. doopencmd parses the mode and leaves the rest of the line to the
// function chosen by it. A channel already in use is refused, so it has to be closed before it is
// opened again. readbuf and readsize carry over from OPEN to doreadcmd, which closes the channel
// itself at the end of the file.
char *readbuf = nullptr;
// The size asked for, one byte less than the block behind readbuf. The starting value serves a
// command pipe opened before any file, as pipes have no size field.
int readsize = 4096;

namespace {

// All codes are above zero, so a negative result of cmkey in doopencmd can only be a parse status.
enum { OP_READ = 1, OP_WRITE = 2, OP_APPEND = 3, OP_PREAD = 4, OP_PWRITE = 5, OP_LINE = 8,
       OP_HOST = 9 };
const kwentry opentab[] = {
    {"!read", OP_PREAD, KW_INVISIBLE}, {"!write", OP_PWRITE, KW_INVISIBLE},
    {"append", OP_APPEND, 0},          {"host", OP_HOST, 0},
    {"line", OP_LINE, 0},              {"port", OP_LINE, KW_INVISIBLE},
    {"read", OP_READ, 0},              {"write", OP_WRITE, 0},
};

int failmsg(const char *msg, int code = -9) {
  conprintf("%s", msg);
  success = 0;
  return code;
}

// A new READ buffer of size + 1 bytes; 0, or -1 when it cannot be had.
int newreadbuf(int size) {
  // The new block is taken before the old one is freed, so a failure leaves readbuf and readsize
  // as they were. Size 4096 gives 4097 bytes; the cast comes before the addition so that the
  // largest int does not overflow.
  char *p = (char *)malloc((size_t)size + 1);
  if (!p) return -1;
  free(readbuf);
  readbuf = p;
  readsize = size;
  return 0;
}

int openread(void) {
  if (chkfn(ZREADF) > 0) return failmsg("?Read file already open\n", -2);
  char *s;
  int wild = 0;
  int x = cmifi("File to read", "", &s, &wild, xbzzeval);
  if (x == -3) return failmsg("?Input filename required\n");
  if (x < 0) return x;
  if (wild) return failmsg("\n?Please specify a single file\n", -2);
  std::string name(s ? s : "");
  if (name.empty()) return -2;
  if (isdir(name.c_str())) {
    conprintf("?Sorry, %s is a directory name\n", name.c_str());
    success = 0;
    return -9;
  }
  int size;
  x = cmnum("buffer size", "4096", 10, &size, xbzzeval);
  if (x < 0) return x;
  // Guards the arithmetic in newreadbuf: -1 cast to size_t and raised by 1 would wrap to a request
  // for 0 bytes.
  if (size <= 0) return failmsg("?Positive number required\n");
  x = cmcfm();
  if (x < 0) return x;
  if (inserver && !allowed(en_type)) return failmsg("?Sorry, TYPE command disabled\n");
  if (newreadbuf(size) < 0) return failmsg("?Can't allocate read buffer\n");
  success = zopeni(ZREADF, name.c_str()) > 0;
  return success;
}

int openwrite(int append) {
  char name[1024];
  int x = cmoutfile("Name of local file to create", "", name, (int)sizeof name, 0);
  if (x == -3) return failmsg("?Filename required\n");
  if (x < 0) return x;
  if (!name[0]) return -2;
  if (chkfn(ZWRITEF) > 0) return failmsg("?Write/Append file already open\n", -2);
  filecb fcb;
  memset(&fcb, 0, sizeof fcb);
  fcb.dsp = append ? XYFZ_A : XYFZ_N;
  x = cmcfm();
  if (x < 0) return x;
  success = zopeno(ZWRITEF, name, nullptr, &fcb) > 0;
  return success;
}

int openpipe(int write) {
  char *s;
  if (nopush) {
    // The command text is still taken from the line, but without an evaluator, before the refusal
    // is printed.
    int x = cmtxt("", "", &s, nullptr);
    if (x < 0) return x;
    conprintf(write ? "?Write to pipe disabled\n" : "?Read from pipe disabled\n");
    success = 0;
    return 0;
  }
  if (!write && chkfn(ZREADF) > 0) return failmsg("?Read file already open\n", -2);
  if (write && chkfn(ZWRITEF) > 0) return failmsg("?Write file already open\n", -2);
  int x = cmtxt(write ? "System command to write to" : "System command to read from", "", &s,
                xbzzeval);
  // Missing text shows up as -3 or as an empty string; -3 must be caught before the general test
  // for negative codes.
  if (x == -3 || (x >= 0 && (!s || !*s))) return failmsg("?Command name required\n");
  if (x < 0) return x;
  std::string cmd(s);
  // A buffer left by an earlier OPEN is used again at its present size.
  if (!write && !readbuf && newreadbuf(readsize > 0 ? readsize : 4096) < 0)
    return failmsg("?Can't allocate read buffer\n");
  int r = zxcmd(write ? ZWRITEF : ZREADF, cmd.c_str());
  success = r > 0;
  if (write && r == 0) conprintf("Can't open process for writing: %s\n", cmd.c_str());
  return success;
}

}  // namespace

int doopencmd(void) {
  int mode = cmkey(opentab, (int)(sizeof opentab / sizeof opentab[0]), "mode", "", xbzzeval);
  if (mode == -3) return failmsg("?Mode required\n");
  if (mode < 0) return mode;
  switch (mode) {
    case OP_READ: return openread();
    case OP_WRITE: return openwrite(0);
    case OP_APPEND: return openwrite(1);
    case OP_PREAD: return openpipe(0);
    case OP_PWRITE: return openpipe(1);
    case OP_LINE: return setlincmd(XYLINE);
    case OP_HOST: return setlincmd(XYHOST);
  }
  return -2;
}

// READ: the next line of the READ file into a variable. At the end of the
// file the file is closed and the variable undefined; a read error leaves
// both as they were.
int doreadcmd(void) {
  char name[4096];
  int x = cmvarname(name, sizeof name, nullptr);
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  if (inserver && !allowed(en_type)) return failmsg("?Sorry, TYPE command disabled\n");
  if (chkfn(ZREADF) < 1) {
    conprintf("?Read file not open\n");
    success = 0;
    return 0;
  }
  if (!readbuf) {
    conprintf("?Oops, no READ buffer!\n");
    success = 0;
    return 0;
  }
  // Cleared so that a code left by an earlier call is not reported; if it is still 0 after an
  // error, the text is "Read error".
  errno = 0;
  int r = zsinl(ZREADF, readbuf, readsize);
  if (r < 0) {
    // A negative r covers both the end of the file and an error, and ferror separates them. After
    // an error the file stays open, so clearerr keeps the old error from being seen again at the
    // next READ; errno is saved first, before other calls can change it.
    if (fp[ZREADF] && ferror(fp[ZREADF])) {
      int e = errno;
      clearerr(fp[ZREADF]);
      conprintf("?%s\n", e ? strerror(e) : "Read error");
      success = 0;
      return 0;
    }
    zclose(ZREADF);
    delmac(name);
    success = 0;
    return 0;
  }
  success = addmac(name, readbuf) >= 0;
  return success;
}
