// The FILE command and its one-word forms (FOPEN, FCLOSE, FREAD, FWRITE,
// FREWIND, FLIST, FFLUSH, FSEEK, FCOUNT, FSTATUS): scripts' numbered
// channels opened, read, written, positioned, counted and closed.
#include "cmdparse/cmdparse.h"
#include "interp/icmds.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/kwentry.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/sysinit.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Parses and runs the file commands on numbered channels. dofilecmd turns the command index, or a
// keyword after FILE, into an operation code and calls one handler. A handler reads its switches
// and fields through the command parser, confirms the line where it takes no free text, and then
// calls the z_ routines, which hold the channel records. Handlers return 1 on success, 0 for a
// failure that is already reported or deliberately quiet, and a negative parser code otherwise.
// They also set the global success flag, so a new exit path after parsing has to set it too.
enum { F_OPEN = 0, F_CLOSE = 1, F_READ = 2, F_WRITE = 4, F_REWIND = 5, F_LIST = 6, F_FLUSH = 7,
       F_SEEK = 8, F_STATUS = 9, F_COUNT = 10 };

// The values are the mode bits z_open takes, so switches combine by OR: /read with /write gives 3,
// which z_open maps to "r+".
const kwentry fopentab[] = {
    {"/append", 4, 0}, {"/binary", 8, 0}, {"/read", 1, 0}, {"/write", 2, 0}};
const kwentry fclosetab[] = {{"all", 1, 0}};
const kwentry fseektab[] = {{"eof", 1, 0}, {"last", 2, 0}};
enum { SK_LINE = 0, SK_BYTE = 1, SK_REL = 3, SK_ABS = 4 };
const kwentry fsksw[] = {{"/absolute", SK_ABS, 0}, {"/byte", SK_BYTE, 0},
                         {"/character", SK_BYTE, KW_INVISIBLE}, {"/line", SK_LINE, 0},
                         {"/relative", SK_REL, 0}};
enum { CN_LINES = 0, CN_BYTES = 1, CN_LIST = 3, CN_NOLIST = 4 };
const kwentry fcntsw[] = {{"/bytes", CN_BYTES, 0}, {"/characters", CN_BYTES, KW_INVISIBLE},
                          {"/lines", CN_LINES, 0}, {"/list", CN_LIST, 0},
                          {"/nolist", CN_NOLIST, 0}, {"/quiet", CN_NOLIST, KW_INVISIBLE}};
enum { RW_LINE = 0, RW_CHAR = 1, RW_SIZE = 2, RW_STRING = 3, RW_LPAD = 4, RW_RPAD = 5 };
// Synonyms share a value, so /block acts as /size and /byte as /character. KW_TAKESARG is what
// switcharg compares with the character that ended the switch.
const kwentry frdsw[] = {{"/block", RW_SIZE, KW_TAKESARG | KW_INVISIBLE},
                         {"/byte", RW_CHAR, KW_INVISIBLE},
                         {"/character", RW_CHAR, 0},
                         {"/line", RW_LINE, 0},
                         {"/size", RW_SIZE, KW_TAKESARG}};
const kwentry fwrsw[] = {{"/block", RW_SIZE, KW_TAKESARG | KW_INVISIBLE},
                         {"/byte", RW_CHAR, KW_INVISIBLE},
                         {"/character", RW_CHAR, 0},
                         {"/line", RW_LINE, 0},
                         {"/lpad", RW_LPAD, KW_TAKESARG},
                         {"/rpad", RW_RPAD, KW_TAKESARG},
                         {"/size", RW_SIZE, KW_TAKESARG},
                         {"/string", RW_STRING, 0}};
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

int failmsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Returning -9 lets a caller print, clear success and leave in one statement; the parsing helpers
// hand the same code up unchanged.
int failmsg(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vconprintf(fmt, ap);
  va_end(ap);
  success = 0;
  return -9;
}

// "\%x" or "\&x[...]" written correctly (the array is checked later).
int varsyntax(const char *w) {
  // The leading backslash is optional. "%a" passes and "%ab" fails; "&a[1]" is the shortest array
  // form that passes, since "&a[]" has only 4 characters. A name that starts with neither % nor &
  // is accepted as it is.
  if (w[0] == '\\') w++;
  if (w[0] == '%') return w[1] && !w[2];
  if (w[0] == '&') {
    size_t n = strlen(w);
    return n >= 5 && w[1] && w[2] == '[' && w[n - 1] == ']';
  }
  return 1;
}

// The variable of FILE OPEN and FILE READ: 0, or -9 after its message.
int checkvar(const char *w) {
  const char *v = w[0] == '\\' ? w + 1 : w;
  // Ordinary macro names need no further check; the rest is for the % and & forms.
  if (v[0] != '%' && v[0] != '&') return 0;
  if (!varsyntax(w)) return failmsg("?Syntax error in variable name\n");
  int l, sub;
  // The shape is right at this point, but parsevar can still reject the name. failmsg is not used
  // on this path, so success is cleared by hand.
  if (parsevar(w, &l, &sub) < 0) {
    success = 0;
    return -9;
  }
  return 0;
}

// The channel-number field.
int getchannel(const char *help, int *ch) {
  int x = cmnum(help, "", 10, ch, xbzzeval);
  if (x == -3) return failmsg("?Channel number required\n");
  return x < 0 ? x : 0;
}

// After a switch from the chain: its ":value" is checked against the
// table's flag. 1 a value follows, 0 none, -9 after the message.
int switcharg(void) {
  // Call this straight after the parse that matched the switch: both the break character and
  // cmresult belong to the latest field, and parsing the value replaces them.
  int brk = cmgetbrk();
  int has = (brk == ':' || brk == '=');
  int takes = (cmresult.kwflags & KW_TAKESARG) != 0;
  if (has && !takes) return failmsg("?This switch does not take an argument\n");
  if (!has && takes) return failmsg("?This switch requires an argument\n");
  return has;
}

// Switches and the variable name share one chained parse: each keyword adds its mode bit and
// loops, and the first field that is no keyword is taken as the variable.
int fopencmd(void) {
  int mode = 0;
  std::string var;
  fdb sw, fl;
  for (;;) {
    cmfdbinit(&fl, CMFLD, "Variable", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Variable or switch", "", "", NKW(fopentab), 4, xbzzeval, fopentab, &fl);
    int x = cmfdb(&sw);
    if (x == -3) return failmsg("?Variable name and file name required\n");
    if (x < 0) return x;
    if (cmresult.fcode == CMKEY) {
      int brk = cmgetbrk();
      if (brk == ':' || brk == '=') return failmsg("?This switch does not take an argument\n");
      mode |= cmresult.nresult;
      continue;
    }
    var = cmresult.strresult ? cmresult.strresult : "";
    break;
  }
  // A number here usually means the variable was left out, so it is refused before a file name is
  // parsed.
  if (var.empty() || ip_chknum(var.c_str())) return failmsg("?Variable name required\n");
  int x = checkvar(var.c_str());
  if (x < 0) return x;
  // With no access switch the channel is opened for reading. /binary alone therefore becomes 8 | 1
  // = 9, where 8 by itself would be refused by z_open as an illegal combination.
  if (!(mode & (1 | 2 | 4))) mode |= 1;
  int writing = (mode & (2 | 4)) != 0;
  // This stands after the default is applied, so an open without switches is also treated as
  // reading and needs the same permission in server mode.
  if (inserver && (mode & 1) && !allowed(en_type))
    return failmsg("?Sorry, TYPE command disabled\n");
  char *s = nullptr;
  int wild = 0;
  std::string name;
  if (!writing) {
    // Reading needs an existing file, while writing and appending go through the output-file
    // parse, which accepts a new name.
    x = cmifi("Name of existing file", "", &s, &wild, xbzzeval);
  } else {
    x = cmofi((mode & 1) ? "Filename" : "Name of new file", "", &s, xbzzeval);
    if (x == -9 && atmbuf[0] && zchko(atmbuf) < 0) conprintf("Can't create \"%s\"\n", atmbuf);
  }
  if (x == -3) return failmsg("?Filename required\n");
  if (x < 0) return x;
  name = s ? s : "";
  if (wild || xbhaswild(name.c_str())) return failmsg("?Wildcards not allowed here\n");
  if (writing && zchko(name.c_str()) < 0) {
    z_lasterr = -10;
    return failmsg("?Write access denied - \"%s\"\n", name.c_str());
  }
  x = cmcfm();
  if (x < 0) return x;
  // Nothing is opened until the whole line is confirmed. z_open returns the lowest free channel
  // number, which is then stored in the variable as decimal text.
  int ch = z_open(name.c_str(), mode);
  if (ch < 0) return failmsg("?OPEN failed - %s: %s\n", name.c_str(), z_errmsg(ch));
  char num[16];
  snprintf(num, sizeof num, "%d", ch);
  if (addmac(var.c_str(), num) < 0) {
    success = 0;
    return 0;
  }
  success = 1;
  return 1;
}

int fclosecmd(void) {
  fdb kw, nm;
  cmfdbinit(&nm, CMNUM, "Channel number", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  cmfdbinit(&kw, CMKEY, "Channel number or ALL", "", "", NKW(fclosetab), 0, xbzzeval, fclosetab, &nm);
  int x = cmfdb(&kw);
  if (x == -3) return failmsg("?Channel number or ALL required\n");
  if (x < 0) return x;
  // Both values are copied out of cmresult before cmcfm parses again.
  int all = cmresult.fcode == CMKEY;
  int ch = cmresult.nresult;
  x = cmcfm();
  if (x < 0) return x;
  if (!all) {
    int r = z_close(ch);
    if (r < 0) return failmsg("?CLOSE failed - Channel %d: %s\n", ch, z_errmsg(r));
    success = 1;
    return 1;
  }
  int result = 1;
  // ALL goes on after a failed close, so one bad channel does not keep the others open; the
  // command still fails at the end. With no channel open it succeeds.
  for (int i = 0; i < z_maxchan; i++) {
    if (!z_getfnm(i)) continue;
    int r = z_close(i);
    if (r < 0) {
      conprintf("?CLOSE failed - Channel %d: %s\n", i, z_errmsg(r));
      result = 0;
    }
  }
  success = result;
  return result;
}

// The switches of READ and WRITE, then the channel.
struct rwopts {
  int how = RW_LINE;
  int size = -1;
  int pad = -1;  // pad character, -1 none given
  int lpad = 0;  // pad on the left
};

// Reads switches until a channel number arrives, which ends the loop with 0. For /line,
// /character, /string and /size the last one given decides the transfer, so "/size:10 /line" works
// by lines.
int rwswitches(const kwentry *tab, int n, rwopts *o, int *ch) {
  fdb sw, nm;
  for (;;) {
    cmfdbinit(&nm, CMNUM, "Channel", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    cmfdbinit(&sw, CMKEY, "Channel or switch", "", "", n, 4, xbzzeval, tab, &nm);
    int x = cmfdb(&sw);
    if (x == -3) return failmsg("?Channel number required\n");
    if (x < 0) return x;
    if (cmresult.fcode == CMNUM) {
      *ch = cmresult.nresult;
      return 0;
    }
    int v = cmresult.nresult;
    int has = switcharg();
    if (has < 0) return has;
    switch (v) {
      case RW_SIZE: {
        int k;
        x = cmnum("Bytes", "", 10, &k, xbzzeval);
        if (x == -3) return failmsg("?Number required\n");
        if (x < 0) return x;
        o->how = RW_SIZE;
        o->size = k;
        break;
      }
      case RW_LPAD:
      case RW_RPAD: {
        int k;
        x = cmnum("Numeric ASCII character value", "32", 10, &k, xbzzeval);
        if (x < 0) return x;
        // The value is cut to one byte, so 288 becomes 32. /lpad and /rpad share this field, and
        // the later one sets both the character and the side; neither changes how, and the padding
        // is applied in the /size branch of fwritecmd.
        o->pad = k & 0xff;
        o->lpad = (v == RW_LPAD);
        break;
      }
      default: o->how = v; break;
    }
  }
}

int freadcmd(void) {
  rwopts o;
  int ch;
  int x = rwswitches(frdsw, NKW(frdsw), &o, &ch);
  if (x < 0) return x;
  char *s;
  // The variable is optional: -3 means the field was empty, and the data is then shown on the
  // console.
  x = cmfld("Variable name", "", &s, nullptr);
  if (x < 0 && x != -3) return x;
  std::string var = (x == -3 || !s) ? "" : s;
  if (!var.empty()) {
    x = checkvar(var.c_str());
    if (x < 0) return x;
  }
  x = cmcfm();
  if (x < 0) return x;
  // z_in refuses a length that is not below the buffer size, because it adds a terminating NUL. A
  // longer line is returned in pieces, the next read going on where this one stopped.
  int len = LINBUFSIZ - 2, block = 0;
  if (o.how == RW_SIZE) {
    block = 1;
    len = o.size < 0 ? 0 : (o.size > LINBUFSIZ - 2 ? LINBUFSIZ - 2 : o.size);
  } else if (o.how == RW_CHAR) {
    block = 1;
    len = 1;
  }
  int r = z_in(ch, line, LINBUFSIZ, len, block);
  // End of file fails without a message, so a script can loop on FREAD until it fails. Other
  // errors are reported below.
  if (r == -2) {
    success = 0;
    return 0;
  }
  if (r < 0) return failmsg("?READ error: %s\n", z_errmsg(r));
  if (var.empty()) {
    conprintf("%s\n", line);
  } else if (addmac(var.c_str(), line) < 0) {
    success = 0;
    return 0;
  }
  success = 1;
  return 1;
}

int fwritecmd(void) {
  rwopts o;
  int ch;
  int x = rwswitches(fwrsw, NKW(fwrsw), &o, &ch);
  if (x < 0) return x;
  char *s;
  // The text field takes the rest of the line, so there is no separate cmcfm here.
  x = cmtxt("Text", "", &s, xbzzeval);
  if (x < 0) return x;
  std::string text(s ? s : "");
  // Outer braces protect blanks at the ends: "{ hi }" is written as " hi " with both spaces.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  int r;
  switch (o.how) {
    // With empty text this writes one NUL byte: z_out treats length 1 with an empty string as that
    // case.
    case RW_CHAR: r = z_out(ch, text.c_str(), 1, 1); break;
    case RW_STRING: r = z_out(ch, text.c_str(), (int)text.size(), 1); break;
    case RW_SIZE: {
      if (o.size > 32773) {
        z_lasterr = -12;
        return failmsg("?Buffer overflow\n");
      }
      // The output is exactly n bytes. With /size:5, "abcdefg" is cut to "abcde", "abc" gets two
      // blanks on the right, and /lpad:48 makes it "00abc".
      int n = o.size < 0 ? 0 : o.size;
      char pad = (char)(o.pad >= 0 ? o.pad : ' ');
      if ((int)text.size() > n) text.resize((size_t)n);
      else if ((int)text.size() < n) {
        std::string fill((size_t)n - text.size(), pad);
        text = o.lpad ? fill + text : text + fill;
      }
      // A size of 0 still calls z_out, so a closed or read-only channel is reported although no
      // bytes are written.
      r = n ? z_out(ch, text.data(), n, 1) : z_out(ch, "", 0, 1);
      break;
    }
    // Flag 0 makes z_out add the newline and advance the line count; the flag 1 calls above leave
    // the current line unknown.
    default: r = z_out(ch, text.c_str(), (int)text.size(), 0); break;
  }
  if (r < 0) return failmsg("?Channel %d WRITE error: %s\n", ch, z_errmsg(r));
  success = 1;
  return 1;
}

int frewindcmd(void) {
  int ch;
  int x = cmnum("Channel number", "", 10, &ch, xbzzeval);
  if (x == -3) return failmsg("?Channel number required\n");
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  // Seeking to byte 0 also resets the line number to 0, so line-relative seeks work again
  // afterwards.
  int r = z_seek(ch, 0L);
  if (r < 0) return failmsg("?REWIND failed - Channel %d: %s\n", ch, z_errmsg(r));
  success = 1;
  return 1;
}

int fflushcmd(void) {
  int ch;
  int x = getchannel("Channel number", &ch);
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  int r = z_flush(ch);
  if (r < 0) return failmsg("?FLUSH failed - Channel %d: %s\n", ch, z_errmsg(r));
  success = 1;
  return 1;
}

int flistcmd(void) {
  int x = cmcfm();
  if (x < 0) return x;
  conprintf("System open file limit: %4ld\n", z_openlimit());
  conprintf("Maximum for FILE OPEN:  %4d\n", z_maxchan);
  conprintf("Files currently open:   %4d\n\n", z_nopen);
  // The three heading lines and the blank one are already on the screen. With 24 rows the first
  // pause comes after 18 channels, when lines reaches 22.
  int lines = 4;
  int page = moreprompt && cmd_rows > 3;
  for (int i = 0; i < z_maxchan && z_nopen > 0; i++) {
    const char *nm = z_getfnm(i);
    if (!nm) continue;
    int m = z_getfa(i);
    char modes[8];
    int k = 0;
    if (m & 1) modes[k++] = 'R';
    if (m & 2) modes[k++] = 'W';
    if (m & 4) modes[k++] = 'A';
    if (m & 8) modes[k++] = 'B';
    modes[k] = '\0';
    conprintf("%2d. %s", i, nm);
    if (k) conprintf(" (%s)", modes);
    if (m & 64) conprintf(" [EOF]");
    else conprintf(" %ld", z_getpos(i));
    conprintf("\n");
    if (page && ++lines > cmd_rows - 3) {
      if (!askmore()) break;
      lines = 0;
    }
  }
  z_lasterr = 0;
  success = 1;
  return 1;
}

}  // namespace

// Returns 1 with a switch in *sw, 0 with the channel in *ch, or a negative code. Callers loop
// while it returns 1; the output that does not apply is left untouched.
int fsworchannel(const kwentry *tab, int n, int *sw, int *ch) {
  fdb kw, nm;
  cmfdbinit(&nm, CMNUM, "Channel", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  cmfdbinit(&kw, CMKEY, "Channel or switch", "", "", n, 4, xbzzeval, tab, &nm);
  int x = cmfdb(&kw);
  if (x == -3) return failmsg("?Channel number required\n");
  if (x < 0) return x;
  if (cmresult.fcode == CMNUM) {
    *ch = cmresult.nresult;
    return 0;
  }
  int brk = cmgetbrk();
  if (brk == ':' || brk == '=') return failmsg("?This switch does not take an argument\n");
  *sw = cmresult.nresult;
  return 1;
}

namespace {

int fseekcmd(void) {
  int bytes = 1, rel = 0, abs = 0;
  int ch = -1;
  for (int v = -1;;) {
    int x = fsworchannel(fsksw, NKW(fsksw), &v, &ch);
    if (x < 0) return x;
    if (x == 0) break;
    switch (v) {
      case SK_BYTE: bytes = 1; break;
      case SK_LINE: bytes = 0; break;
      case SK_REL: rel = 1; abs = 0; break;
      case SK_ABS: abs = 1; rel = 0; break;
    }
  }
  fdb kw, fl;
  cmfdbinit(&fl, CMFLD, "Position", "", "", 0, 0, xbzzeval, nullptr, nullptr);
  cmfdbinit(&kw, CMKEY, "Position, or EOF", "", "", NKW(fseektab), 0, xbzzeval, fseektab, &fl);
  int x = cmfdb(&kw);
  if (x == -3) return failmsg("?Channel number or EOF required\n");
  if (x < 0) return x;
  long pos;
  int keyword = cmresult.fcode == CMKEY;
  if (keyword) {
    // -1 and -2 are the codes z_seek and z_line take for the end of the file and for the last byte
    // or last line. A keyword overrides /relative.
    pos = cmresult.nresult == 1 ? -1 : -2;
    rel = 0;
  } else {
    std::string w(cmresult.strresult ? cmresult.strresult : "");
    const char *v = w.c_str();
    if (!ip_chknum(v)) {
      // Anything but a plain number is evaluated as an expression; evalq gives an empty string on
      // an error. Its result lies in a static buffer, so it is copied into num below.
      const char *e = evalq(v);
      if (!e || !ip_chknum(e)) return failmsg("?Channel number or EOF required\n");
      v = e;
    }
    std::string num(v);
    size_t at = num.find_first_not_of(" \t");
    int sign = at != std::string::npos && (num[at] == '+' || num[at] == '-');
    // A signed number is relative unless /absolute was given. This looks at the evaluated text, so
    // an expression such as 2-5 gives "-3" and moves back by 3.
    if (sign && !abs) rel = 1;
    pos = atol(num.c_str());
  }
  x = cmcfm();
  if (x < 0) return x;
  // z_getfa gives 0 for a channel that is not open, so the flush is skipped and the calls below
  // report the error.
  if (z_getfa(ch) & (2 | 4)) z_flush(ch);
  int bad = 0;  // the command fails after positioning
  if (rel) {
    // By lines this fails when the current line is unknown, as after a block read or a byte seek
    // to anywhere but 0.
    long here = bytes ? z_getpos(ch) : z_getline(ch);
    if (here < 0) return failmsg("?Relative SEEK failed: %s\n", z_errmsg((int)here));
    // From byte 10, -3 leads to 7, while -20 would lead to -10 and fails quietly. A negative sum
    // must not get through, since z_seek and z_line would take -1 or -2 as the end or last
    // position.
    if (__builtin_add_overflow(pos, here, &pos) || pos < 0) {
      z_lasterr = -5;
      success = 0;
      return 0;
    }
  } else if (!keyword && pos < 0) {
    // A negative absolute position moves to the start of the file, yet the command still reports
    // failure through bad.
    pos = 0;
    bad = 1;
  }
  int r = bytes ? z_seek(ch, pos) : z_line(ch, pos);
  // z_line returns -2 when the file ends before the wanted line; like end of file in FREAD, this
  // is a quiet failure.
  if (r == -2) {
    success = 0;
    return 0;
  }
  if (r < 0)
    return failmsg(bytes ? "?SEEK /BYTE failed - Channel %d: %s\n" : "?SEEK /LINE failed - Channel %d: %s\n",
                   ch, z_errmsg(r));
  success = !bad;
  return success;
}

int fcountcmd(void) {
  int bytes = 1;
  // The count is shown by default at the prompt and not in scripts, until /list or /nolist says
  // otherwise.
  int list = cmdlvl == 0;
  int ch = -1;
  for (int v = -1;;) {
    int x = fsworchannel(fcntsw, NKW(fcntsw), &v, &ch);
    if (x < 0) return x;
    if (x == 0) break;
    switch (v) {
      case CN_BYTES: bytes = 1; break;
      case CN_LINES: bytes = 0; break;
      case CN_LIST: list = 1; break;
      case CN_NOLIST: list = 0; break;
    }
  }
  int x = cmcfm();
  if (x < 0) return x;
  long n = z_count(ch, bytes);
  if (n < 0) return failmsg("?COUNT error: %s\n", z_errmsg((int)n));
  // Stored after the error check, so a failed count leaves the previous value in place.
  z_fcount = n;
  if (list) conprintf(" %ld %s%s\n", n, bytes ? "byte" : "line", n == 1 ? "" : "s");
  success = 1;
  return 1;
}

int fstatuscmd(void) {
  int ch;
  int x = getchannel("Channel number", &ch);
  if (x < 0) return x;
  x = cmcfm();
  if (x < 0) return x;
  char num[16];
  int digits = snprintf(num, sizeof num, "%d", ch);
  // Pads number and blanks to 5 columns: "7" gets 4 blanks, "123" gets 2. Longer numbers keep one
  // blank.
  std::string blanks((size_t)(digits < 4 ? 5 - digits : 1), ' ');
  const char *b = blanks.c_str();
  // The range is tested first because z_getfnm returns NULL both for a number out of range and for
  // a free channel.
  if (ch < 0 || ch >= z_maxchan) {
    z_lasterr = -4;
    conprintf("Channel %d:%s%s\n", ch, b, z_errmsg(-4));
    success = 0;
    return 0;
  }
  const char *nm = z_getfnm(ch);
  if (!nm) {
    conprintf("Channel %d:%sNot open\n", ch, b);
    success = 0;
    return 0;
  }
  int m = z_getfa(ch);
  conprintf("Channel %d:%sOpen\n", ch, b);
  conprintf(" File:        %s\n Modes:      ", *nm ? nm : "(name unknown)");
  if (m & 1) conprintf(" /READ");
  if (m & 2) conprintf(" /WRITE");
  if (m & 4) conprintf(" /APPEND");
  if (m & 8) conprintf(" /BINARY");
  if (m & 16) conprintf(" /COMMAND");
  if (m & 64) conprintf(" [EOF]");
  long size = z_count(ch, 1);
  conprintf("\n Size:        %ld\n", size < 0 ? 0L : size);
  conprintf(" At byte:     %ld\n", z_getpos(ch));
  long ln = z_getline(ch);
  // The line is left out when the count is unknown.
  if (ln >= 0) conprintf(" At line:     %ld\n", ln);
  // The queries above may have set an error code, for instance for an unknown line number, though
  // the status command itself succeeded.
  z_lasterr = 0;
  success = 1;
  return 1;
}

}  // namespace

int dofilecmd(int cx) {
  int op;
  switch (cx) {
    case XXFILE:
      // The keyword values in fileoptab must match the F_ codes, since op goes straight into the
      // switch below.
      op = cmkey(fileoptab, nfileoptab, "Operation", "", xbzzeval);
      if (op == -3) return failmsg("?File operation required\n");
      if (op < 0) return op;
      break;
    case XXFCLOSE: op = F_CLOSE; break;
    case XXFFLUSH: op = F_FLUSH; break;
    case XXFLIST: op = F_LIST; break;
    case XXFOPEN: op = F_OPEN; break;
    case XXFREAD: op = F_READ; break;
    case XXFSEEK: op = F_SEEK; break;
    case XXFSTATUS: op = F_STATUS; break;
    case XXFWRITE: op = F_WRITE; break;
    case XXFREWIND: op = F_REWIND; break;
    case XXFCOUNT: op = F_COUNT; break;
    default: return -2;
  }
  switch (op) {
    case F_OPEN: return fopencmd();
    case F_CLOSE: return fclosecmd();
    case F_READ: return freadcmd();
    case F_WRITE: return fwritecmd();
    case F_REWIND: return frewindcmd();
    case F_LIST: return flistcmd();
    case F_FLUSH: return fflushcmd();
    case F_SEEK: return fseekcmd();
    case F_STATUS: return fstatuscmd();
    case F_COUNT: return fcountcmd();
  }
  return -2;
}
