// SET FILE: how files are named, typed, translated, written and protected
// during transfers. REMOTE SET FILE sends its parameter to the server.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "commands/commands.h"
#include "commands/setcmds.h"
#include "interp/interp.h"
#include "lib/kwentry.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Parses one file parameter and its value, then stores the value in globals or hands it to
// setremote as text. setfileparm is the entry: its remote argument picks a keyword table, and the
// codes below, shared by both tables, steer a single switch. Plain keyword settings go through
// keycfm, which also confirms the command; longer ones have functions of their own. Functions that
// call cmcfm store nothing until it succeeds, so a mistyped line leaves the old setting in force.
// Failures come back as negative codes, while ok sets success and returns 1.
enum {
  XYF_NAM = 0, XYF_TYP = 1, XYF_WAR = 2, XYF_DIS = 3, XYF_CHS = 4, XYF_REC = 6,
  XYF_COL = 9, XYF_BSZ = 12, XYF_INC = 14, XYF_DLD = 16, XYF_EOL = 17, XYF_DST = 18,
  XYF_OUT = 20, XYF_BIP = 21, XYF_TXP = 22, XYF_PAT = 23, XYF_UCS = 24, XYF_FLK = 9997
};

static const kwentry filtab[] = {
  {"binary-patterns", XYF_BIP, 0},
  {"bytesize", XYF_BSZ, 0},
  {"character-set", XYF_CHS, 0},
  {"collision", XYF_COL, 0},
  {"destination", XYF_DST, 0},
  {"display", XYF_DIS, KW_INVISIBLE},
  {"download-directory", XYF_DLD, 0},
  {"end-of-line", XYF_EOL, 0},
  {"eol", XYF_EOL, KW_INVISIBLE},
  {"fastlookups", XYF_FLK, KW_INVISIBLE},
  {"incomplete", XYF_INC, 0},
  {"names", XYF_NAM, 0},
  {"output", XYF_OUT, 0},
  {"patterns", XYF_PAT, 0},
  {"text-patterns", XYF_TXP, 0},
  {"type", XYF_TYP, 0},
  {"ucs", XYF_UCS, 0},
  {"warning", XYF_WAR, KW_INVISIBLE},
};
// These codes have cases in setfileparm that call setremote when remote is set. A row added here
// without such a case would change the local setting instead of the server's.
static const kwentry rfiltab[] = {
  {"character-set", XYF_CHS, 0},
  {"collision", XYF_COL, 0},
  {"incomplete", XYF_INC, 0},
  {"names", XYF_NAM, 0},
  {"record-length", XYF_REC, 0},
  {"type", XYF_TYP, 0},
};
static const kwentry fntab[] = {
  {"converted", 1, 0},
  {"literal", 0, 0},
  {"standard", 1, KW_INVISIBLE},
};
static const kwentry fttab[] = {
  {"ascii", 0, KW_INVISIBLE},
  {"binary", 1, 0},
  {"text", 0, 0},
};
// The values are what fncact holds. Two names share 4, and discard stands before its invisible
// synonym, so a search by value from the top finds discard first.
const kwentry colxtab[NCOLXTAB] = {
  {"append", 3, 0},
  {"backup", 2, 0},
  {"discard", 4, 0},
  {"no-supersede", 4, KW_INVISIBLE},
  {"overwrite", 1, 0},
  {"rename", 0, 0},
  {"update", 6, 0},
};
const int ncolxtab = NCOLXTAB;
static const kwentry inctab[] = {
  {"auto", 2, 0},
  {"discard", 0, 0},
  {"keep", 1, 0},
};
// The value is the terminator character itself and ends up in the single char feol. CR LF is two
// characters and cannot fit there, so 0 stands for the pair.
static const kwentry eoltab[] = {
  {"cr", 13, 0},
  {"crlf", 0, 0},
  {"lf", 10, 0},
};
static const kwentry zoftab[] = {
  {"blocking", 0, 0},
  {"buffered", 2, 0},
  {"nonblocking", 1, 0},
  {"unbuffered", 3, 0},
};
static const kwentry ucstab[] = {
  {"bom", 1, 0},
  {"byte-order", 2, 0},
};
static const kwentry botab[] = {
  {"big-endian", 0, 0},
  {"little-endian", 1, 0},
};
// Works on a real array only; given a pointer it would divide the pointer's size and yield a wrong
// count.
#define NKW(t) ((int)(sizeof(t) / sizeof((t)[0])))

// Returns the keyword's value, or the negative code of whichever step failed. This works because
// the tables passed here hold no negative values. Callers store the result afterwards, so an
// unconfirmed command changes nothing.
static int keycfm(const kwentry *t, int n, const char *help, const char *dflt) {
  int y = cmkey(t, n, help, dflt, xbzzeval);
  if (y < 0) return y;
  int z = cmcfm();
  return z < 0 ? z : y;
}

static int ok(void) {
  success = 1;
  return 1;
}

// SET FILE CHARACTER-SET: a file set known here, or for the server any
// name it may know.
static int setfcs(int remote) {
  std::string name;
  int cs = -1;
  if (remote) {
    // Two parse choices are chained: kw tries the local keyword table and links to fl, which takes
    // a free word. fcode tells which one matched; after a free word cs stays -1 and the text
    // itself is sent.
    fdb kw, fl;
    cmfdbinit(&kw, CMKEY, "server character-set name", "", "", nfilc, 0, xbzzeval, fcskwtab, &fl);
    cmfdbinit(&fl, CMFLD, "server character-set name", "", "", 0, 0, xbzzeval, nullptr, nullptr);
    int x = cmfdb(&kw);
    if (x < 0) return x;
    if (cmresult.fcode == CMKEY) cs = cmresult.nresult;
    else name = cmresult.strresult ? cmresult.strresult : "";
  } else {
    cs = cmkey(fcskwtab, nfilc, "", "", xbzzeval);
    if (cs < 0) return cs;
  }
  // A keyword may be abbreviated, so the full name comes from filesets; the typed word serves when
  // that row has no name.
  if (cs >= 0) name = (cs < MAXFCSETS && filesets[cs].keyword) ? filesets[cs].keyword : atmbuf;
  int z = cmcfm();
  if (z < 0) return z;
  if (remote) return setremote(RSET_FILE_CHARSET, name.c_str());
  if (cs < 0 || cs >= MAXFCSETS) return -2;
  fcharset = cs;
  // The transfer set follows the file set through autotcs unless tcs_fixed is set. An entry
  // outside 0 to MAXTCSETS-1 leaves tcharset as it was. setxlatype must come after this, since it
  // is given both sets.
  if (!tcs_fixed && autotcs[cs] >= 0 && autotcs[cs] < MAXTCSETS) tcharset = autotcs[cs];
  setxlatype(tcharset, fcharset);
  fcs_fixed = 1;
  return ok();
}

// SET FILE DOWNLOAD-DIRECTORY: empty clears it; the name is kept as a
// full path when it resolves.
static int setdldir(void) {
  char *s = nullptr;
  int x = cmdirnam("Name of local directory, or carriage return", "", &s, xbzzeval);
  // No name given is a valid answer here, unlike other negative codes; it leads to the clearing of
  // dnloaddir below.
  if (x == -3) s = nullptr;
  else if (x < 0) return x;
  std::string name(s ? s : "");
  if (!name.empty() && haswild(name.c_str())) {
    conprintf("?Wildcards not allowed in directory name\n");
    return -9;
  }
  if (!name.empty()) {
    static char full[1024];
    zfnqfpres *fq = zfnqfp(name.c_str(), (int)sizeof full, full);
    if (fq && fq->fpath && *fq->fpath) name = fq->fpath;
  }
  int z = cmcfm();
  if (z < 0) return z;
  if (isguest) {
    conprintf("?This command not valid for guests\n");
    return -9;
  }
  makestr(&dnloaddir, name.empty() ? nullptr : name.c_str());
  success = dnloaddir != nullptr;
  return 1;
}

// SET FILE OUTPUT: the new buffer is made before the old one goes, so a
// failed allocation leaves the old buffer in use.
static int setfout(void) {
  int y = cmkey(zoftab, NKW(zoftab), "output file writing method", "", xbzzeval);
  if (y < 0) return y;
  // Blocking and nonblocking (0 and 1) take no size and leave the buffer alone. Buffered and
  // unbuffered (2 and 3) both go on to read a size and make a new buffer.
  if (y < 2) {
    int z = cmcfm();
    if (z < 0) return z;
    outblocking = (y == 0);
    return ok();
  }
  int n = 0;
  int x = cmnum("output buffer size", "32768", 10, &n, xbzzeval);
  if (x < 0) return setnum(&n, n, x, -1);
  if (n < 1) {
    conprintf("?Bad size - %d\n", n);
    return -9;
  }
  int z = cmcfm();
  if (z < 0) return z;
  char *p = (char *)malloc((size_t)n);
  if (!p) {
    conprintf("?Memory allocation failure\n");
    success = 0;
    return -9;
  }
  // Pointer, size, write position and count change together. If zobufptr kept its old value, it
  // would point into the freed block.
  free(zoutbuffer);
  zoutbuffer = p;
  zobufsize = n;
  zobufptr = zoutbuffer;
  zoutcnt = 0;
  outbuffered = (y == 2);
  return ok();
}

// SET FILE TEXT-PATTERNS and BINARY-PATTERNS: the words given replace the
// list (none empties it).
static int setpatlist(char **list) {
  std::vector<std::string> pats;
  for (;;) {
    char *s = nullptr;
    int x = cmfld("Pattern", "", &s, xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    if (!s || !*s) break;
    // Tested before the word is added, so pats never outgrows the FTPSIZ slots of list: the word
    // after the last free slot is refused and the old list stays.
    if ((int)pats.size() >= FTPSIZ) {
      conprintf("?Too many patterns - %d is the maximum\n", FTPSIZ);
      return -9;
    }
    // unbrace is given a copy, so the parser's own text is left alone.
    std::string w = s;
    pats.push_back(unbrace(w.data()));
  }
  int z = cmcfm();
  if (z < 0) return z;
  // Every slot is cleared first; otherwise a new list of two patterns would leave the third and
  // later ones of a longer old list in place.
  for (int i = 0; i < FTPSIZ; i++) makestr(&list[i], nullptr);
  for (size_t i = 0; i < pats.size(); i++) makestr(&list[i], pats[i].c_str());
  return ok();
}

static int setucs(void) {
  int y = cmkey(ucstab, NKW(ucstab), "", "", xbzzeval);
  if (y < 0) return y;
  if (y == 1) {
    int x = setonoffd(&ucs2bom, "on");
    return x < 0 ? x : ok();
  }
  // The default follows byteorder: nonzero offers little-endian, zero big-endian. The value stored
  // is 1 for little-endian, 0 for big-endian.
  int z = keycfm(botab, NKW(botab), "Byte order", byteorder ? "little-endian" : "big-endian");
  if (z < 0) return z;
  ucs2order = z;
  return ok();
}

int setfileparm(int remote) {
  int y;
  if (remote) {
    y = cmkey(rfiltab, NKW(rfiltab), "Remote file parameter", "", xbzzeval);
    if (y == -3) {
      conprintf("?Remote file parameter required\n");
      return -9;
    }
  } else {
    y = cmkey(filtab, NKW(filtab), "File parameter", "", xbzzeval);
  }
  if (y < 0) return y;
  int x, n = 0;
  switch (y) {
    case XYF_NAM:
      if ((x = keycfm(fntab, NKW(fntab), "how to handle filenames", "converted")) < 0) return x;
      // The sense is reversed on the way to the server: converted is 1 here but goes out as "0",
      // and literal is 0 but goes out as "1".
      if (remote) return setremote(RSET_FILE_NAMES, x ? "0" : "1");
      prototab[protocol].nameconv = x;
      fncnv = sv_fncnv = x;
      return ok();
    case XYF_TYP:
      if ((x = keycfm(fttab, NKW(fttab), "type of file transfer", "text")) < 0) return x;
      // Set on this side even for REMOTE SET, so both ends are asked for the same type.
      binary = sv_binary = x;
      if (remote) return setremote(RSET_FILE_TYPE, intstr(x));
      return ok();
    case XYF_WAR: {
      int v;
      if ((x = setonoff(&v)) < 0) return x;
      fwarn = v;
      // Keeps the collision action in step with the warning flag, in the values of colxtab: on
      // gives 0 (rename), off gives 1 (overwrite).
      fncact = v ? 0 : 1;
      return ok();
    }
    case XYF_DIS: return setxferdisplay();
    case XYF_CHS: return setfcs(remote);
    case XYF_REC:
      x = cmnum("file record length", "0", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      if (remote) return setremote(RSET_FILE_RECLEN, intstr(n));
      filereclen = n;
      return ok();
    case XYF_COL:
      if ((x = keycfm(colxtab, NKW(colxtab), "Filename collision action", "backup")) < 0) return x;
      // The guest test stands before the stores and before setremote, so a guest can change
      // neither the local action nor the server's.
      if (isguest) {
        conprintf("?This command not valid for guests\n");
        return -9;
      }
      fncact = x;
      prototab[protocol].collision = x;
      if (remote) return setremote(RSET_FILE_COLLISION, intstr(x));
      // The reverse of the warning case: rename turns fwarn on and overwrite turns it off. The
      // other actions, such as backup (2), leave it as it is.
      if (x == 0) fwarn = 1;
      else if (x == 1) fwarn = 0;
      return ok();
    case XYF_BSZ:
      x = cmnum("file byte size (7 or 8)", "8", 10, &n, xbzzeval);
      if ((x = setnum(&n, n, x, -1)) < 0) return x;
      if (n != 7 && n != 8) {
        conprintf("\n?The choices are 7 and 8\n");
        return setrefused(nullptr);
      }
      // The mask keeps the low bits of a byte: with 7, 0xC1 becomes 0x41; with 8 it stays 0xC1.
      filemask = n == 7 ? 0x7f : 0xff;
      return ok();
    case XYF_INC:
      if ((x = keycfm(inctab, NKW(inctab), "", "auto")) < 0) return x;
      if (remote) return setremote(RSET_FILE_INCOMPLETE, intstr(x));
      keepinc = x;
      return ok();
    case XYF_DLD: return setdldir();
    case XYF_EOL:
      if ((x = keycfm(eoltab, NKW(eoltab), "local text-file line terminator", "lf")) < 0) return x;
      feol = (char)x;
      return ok();
    case XYF_DST: return setdest();
    case XYF_OUT: return setfout();
    case XYF_TXP: return setpatlist(textpat);
    case XYF_BIP: return setpatlist(binpat);
    case XYF_PAT:
      if ((x = setonauto(&patterns)) < 0) return x;
      return ok();
    case XYF_UCS: return setucs();
    case XYF_FLK:
      if ((x = setonoff(&fastlookups)) < 0) return x;
      return ok();
  }
  conprintf("?unexpected file parameter\n");
  return -2;
}
