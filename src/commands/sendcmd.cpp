// The SEND front end (xsend): SEND and PUT, MSEND and MPUT, MOVE, MMOVE,
// MAIL, RESEND and CSEND. It reads the switches and the files, checks
// them, leaves what the transfer engine needs in its globals (the settings
// a switch overrides kept in their twins, which ftreset puts back after the
// command) and sets the start letter 's'. Nothing is sent here.
#include "commands/commands.h"
#include "commands/xferint.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "interp/interp.h"
#include "protocol/genreq.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/codec.h"
#include "protocol/display.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "protocol/tables.h"
#include "sys/console.h"
#include "sys/expand.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>
#include <string>

// Turns one SEND-type command line into engine settings. xsend first marks the switches that the
// command word implies. sndfields then reads switches in a loop until a file, command or
// end-of-command field stops it, and sndsetup checks the combinations, reads the rest of the
// command and fills the globals. Switch values wait in the slots, while the names are packed one
// after another in line, into which cmarg, cmarg2 and filelist point, so line must not be reused
// before the transfer has read them. A nonzero result from either stage makes xsend undo the
// settings; dopsend is a shorter path without slots.
enum { ARG = KW_TAKESARG, INV = KW_INVISIBLE, ABB = KW_INVISIBLE | KW_ABBREV };

// SEND, PUT, MOVE, MAIL, RESEND and CSEND.
static const kwentry sndswtab[] = {
  {"/after", SW_AFT, ARG},
  {"/array", SW_ARR, ARG},
  {"/as-name", SW_ASN, ARG},
  {"/b", SW_BIN, ABB},
  {"/before", SW_BEF, ARG},
  {"/binary", SW_BIN, 0},
  {"/c", SW_CMD, ABB},
  {"/calibrate", SW_CAL, INV | ARG},
  {"/command", SW_CMD, 0},
  {"/delete", SW_DEL, 0},
  {"/dotfiles", SW_DOT, 0},
  {"/except", SW_EXC, ARG},
  {"/filter", SW_FLT, ARG},
  {"/filenames", SW_NAM, ARG},
  {"/image", SW_BIN, INV},
  {"/larger-than", SW_LAR, ARG},
  {"/listfile", SW_LST, ARG},
  {"/mail", SW_MAI, ARG},
  {"/move-to", SW_MOV, ARG},
  {"/nobackup", SW_NOB, 0},
  {"/nodotfiles", SW_NOD, 0},
  {"/not-after", SW_NAF, ARG},
  {"/not-before", SW_NBE, ARG},
  {"/pathnames", SW_PTH, ARG},
  {"/print", SW_PRI, ARG},
  {"/protocol", SW_PRO, ARG},
  {"/quiet", SW_QUI, 0},
  {"/recover", SW_RES, 0},
  {"/recursive", SW_REC, 0},
  {"/rename-to", SW_REN, ARG},
  {"/since", SW_AFT, INV | ARG},
  {"/smaller-than", SW_SMA, ARG},
  {"/starting-at", SW_STA, ARG},
  {"/su", SW_ASN, ABB | ARG},
  {"/sub", SW_ASN, ABB | ARG},
  {"/subject", SW_ASN, ARG},
  {"/subdirectories", SW_REC, INV},
  {"/text", SW_TXT, 0},
};
static const int nsndswtab = (int)(sizeof sndswtab / sizeof sndswtab[0]);

// MSEND and MMOVE.
static const kwentry msndswtab[] = {
  {"/after", SW_AFT, ARG},
  {"/before", SW_BEF, ARG},
  {"/binary", SW_BIN, 0},
  {"/delete", SW_DEL, 0},
  {"/except", SW_EXC, ARG},
  {"/filenames", SW_NAM, ARG},
  {"/image", SW_BIN, INV},
  {"/larger-than", SW_LAR, ARG},
  {"/list", SW_LST, ARG},
  {"/mail", SW_MAI, ARG},
  {"/move-to", SW_MOV, ARG},
  {"/not-after", SW_NAF, ARG},
  {"/not-before", SW_NBE, ARG},
  {"/pathnames", SW_PTH, ARG},
  {"/print", SW_PRI, ARG},
  {"/protocol", SW_PRO, ARG},
  {"/quiet", SW_QUI, 0},
  {"/recover", SW_RES, 0},
  {"/rename-to", SW_REN, ARG},
  {"/since", SW_AFT, INV | ARG},
  {"/smaller-than", SW_SMA, ARG},
  {"/starting-at", SW_STA, ARG},
  {"/subject", SW_ASN, ARG},
  {"/text", SW_TXT, 0},
};
static const int nmsndswtab = (int)(sizeof msndswtab / sizeof msndswtab[0]);

// Path names in the names sent.
static const kwentry sndpathtab[] = {
  {"absolute", 2, 0},
  {"none", 0, KW_INVISIBLE},
  {"off", 0, 0},
  {"on", 2, KW_INVISIBLE},
  {"relative", 1, 0},
};

// The as-name "_array_x_" of an array sent with no name, x its letter.
static char arrayasname[16];
static char *cmarg2copy;  // the as-name of the last SEND, kept until the next

// Slot 1 is the array named @; the letters follow from slot 2, so 2 + 95 = 97 gives 'a' and 27 +
// 95 = 122 gives 'z'.
static char arrayletter(int slot) { return slot == 1 ? '@' : (char)(slot + 95); }

// Everything one SEND command reads, besides its slots.
struct sendcmd {
  // The command code as typed; after the slots are preset it serves only to word a message, since
  // the behaviour of MOVE, MAIL and the like comes from their slots.
  int cx;
  bool msend;        // MSEND or MMOVE: a list of names
  bool nothing;      // the file field was the end of the command
  int wild;          // the file field stands for several files
  int arrslot;       // /ARRAY: the slot, -1 none
  int arrlo, arrhi;  // its range, -1 not given
  size_t used;       // characters of line in use, with their NULs
};

static bool xmodemproto(int p) { return p == PROTO_XMODEM || p == PROTO_XMODEMCRC; }

// Appends s to line after what is in use; the copy in line, or NULL when
// line is full.
static char *lineadd(sendcmd &c, const char *s) {
  size_t n = strlen(s);
  // The NUL counts too, and one more byte of line stays free: in an empty line the longest text
  // that fits has LINBUFSIZ - 2 characters. Nothing is written when the text does not fit, so the
  // pointers handed out before remain good.
  if (c.used + n + 1 > LINBUFSIZ - 1) return nullptr;
  char *p = line + c.used;
  memcpy(p, s, n + 1);
  c.used += n + 1;
  return p;
}

// One switch: its value read (into its slot) and what it does at once.
// 0, -9 after a message, or the parser's code.
static int sndswitch(sendcmd &c, swslots &sl, int v) {
  int x = xfswarg("arguments");
  if (x < 0) return x;
  char *s = nullptr;
  int n = 0;
  switch (v) {
    case SW_BIN:
    case SW_TXT:
      xfswmode(sl, v);
      return 0;
    case SW_CMD:
      x = xfswcommand(sndfilter, "?Sorry, no SEND /COMMAND or CSEND when SEND FILTER selected");
      if (x < 0) return x;
      sl.set(SW_CMD, 1);
      // An array excludes a command, recovery, calibration and a list file as the source.
      // Whichever is typed later wins: each of those four clears SW_ARR, and /ARRAY clears all
      // four.
      sl.clear(SW_ARR);
      return 0;
    case SW_RES:
      xfswrecover(sl);
      sl.clear(SW_ARR);
      return 0;
    case SW_REC:
      xfswrecursive(sl);
      // Set at once and not left to sndsetup, because sndfields builds the file field anew on its
      // next pass and hands it the recursion flag. For the same reason /RECURSIVE has to come
      // before the file name.
      recursive = 2;
      return 0;
    case SW_DOT:
    case SW_NOD:
      sl.set(v, 1);
      sl.clear(v == SW_DOT ? SW_NOD : SW_DOT);
      matchdot = v == SW_DOT;
      return 0;
    case SW_DEL:
    case SW_QUI:
    case SW_NOB:
      sl.set(v, 1);
      return 0;
    case SW_CAL:
      x = cmnum("number of Kbytes to send", "1024", 10, &n, xbzzeval);
      if (x < 0) return x;
      // Kept in Kbytes here; sndsetup multiplies by 1024 when it accepts the switch.
      sl.set(SW_CAL, n);
      sl.clear(SW_ARR);
      return 0;
    case SW_LAR:
    case SW_SMA:
    case SW_STA: {
      long at = 0;  // a size or a place in a file: 64 bits
      x = cmnuml(v == SW_STA ? "0-based position" : "Size in bytes", "0", 10, &at, xbzzeval);
      if (x < 0) return x;
      sl.set(v, at);
      return 0;
    }
    case SW_LST: {
      int w = 0;
      x = cmifi("Name of file containing list of filenames", "", &s, &w, xbzzeval);
      if (x == -3) {
        conprintf("?Filename required\n");
        return -9;
      }
      if (x < 0) return x;
      if (w) {
        conprintf("?Wildcards not allowed\n");
        return -9;
      }
      sl.settext(SW_LST, s);
      sl.clear(SW_ARR);
      return 0;
    }
    case SW_ARR: {
      x = cmfld("Array name (a single letter will do)", "", &s, nullptr);
      // The parser answers -3 when the field is empty; this is tested before the general x < 0 so
      // that it does not end the command.
      if (x == -3 || (x >= 0 && (!s || !*s))) return 0;  // no name: no effect
      if (x < 0) return x;
      std::string ref = s;
      int lo, hi;
      int slot = arrayrange(ref.c_str(), &lo, &hi);
      if (slot < 0) {
        conprintf("?Bad array: %s\n", ref.c_str());
        return -9;
      }
      if (!a_ptr[slot]) {
        conprintf("?No such array: %s\n", ref.c_str());
        return -9;
      }
      sl.settext(SW_ARR, ref.c_str());
      // The slot and the range live in c, beside the text in the slots. sndsetup goes by
      // c.arrslot, so it has to return to -1 whenever SW_ARR is cleared, which sndfields sees to
      // after each switch.
      c.arrslot = slot;
      c.arrlo = lo;
      c.arrhi = hi;
      sl.clear(SW_CMD);
      sl.clear(SW_RES);
      sl.clear(SW_CAL);
      sl.clear(SW_LST);
      return 0;
    }
    case SW_MAI:
      if (!xfallowed(en_mail)) {
        conprintf("?Sorry, sending files as mail is disabled\n");
        return -9;
      }
      x = xfswtext(sl, SW_MAI, "e-mail address", xbzzeval);
      if (x == -3) {
        conprintf("?address required\n");
        return -9;
      }
      return x;
    case SW_PRI:
      if (!xfallowed(en_print)) {
        conprintf("?Sorry, sending files for printing is disabled\n");
        return -9;
      }
      x = xfswtext(sl, SW_PRI, "Print options", xbzzeval);
      // Empty options are valid for printing, whereas /MAIL treats the same -3 as an error. The
      // empty text is stored so that the slot still records the switch.
      if (x == -3) {
        sl.settext(SW_PRI, "");
        return 0;
      }
      return x;
    case SW_EXC:
      return xfswexcept(sl);
    case SW_AFT:
    case SW_BEF:
    case SW_NAF:
    case SW_NBE:
      x = cmdate("File date-time", "", &s, 0, xbzzeval);
      if (x == -3) {
        conprintf("?Date-time required\n");
        return -9;
      }
      if (x < 0) return x;
      sl.settext(v, s);
      return 0;
    case SW_PRO:
      x = cmkey(protab, nprotab, "File-transfer protocol", "", xbzzeval);
      if (x == -3) {
        conprintf("?name of protocol required\n");
        return -9;
      }
      if (x < 0) return x;
      // Only noted here. The protocol itself changes in sndsetup, through xfproto, after the whole
      // switch list has been read.
      sl.set(SW_PRO, x);
      return 0;
    case SW_ASN:
    case SW_MOV:
    case SW_REN:
      return xfswname(sl, v, "Name to send under");
    case SW_FLT:
      return xfswfilter(sl, "Filter program to send through");
    case SW_NAM:
      return xfswnames(sl);
    case SW_PTH:
      // The 5 is the number of rows in sndpathtab and must change with it.
      return xfswpaths(sl, sndpathtab, 5, "absolute");
  }
  return 0;
}

// The switches and the file field; the field that ended the switches is
// copied into line. 0, -9 after a message, or the parser's code.
static int sndfields(sendcmd &c, swslots &sl) {
  const kwentry *tab = c.msend ? msndswtab : sndswtab;
  int ntab = c.msend ? nmsndswtab : nsndswtab;
  // Each pass rebuilds the chain of alternatives, since the prompt and the recursion flag depend
  // on the switches read so far. The chain is linked from its end: switch, then file, then free
  // text, then end of command. MSEND leaves out the free text, so a name that matches no file is
  // the parser's error there and not a word to be examined below.
  for (;;) {
    fdb sw, fi, fl, cf;
    cmfdbinit(&cf, CMCFM, "", "", "", 0, 0, nullptr, nullptr, nullptr);
    cmfdbinit(&fl, CMFLD, "Command", "", "", 0, 0, xbzzeval, nullptr, &cf);
    cmfdbinit(&fi, CMIFI, "File(s) to send", "", "", recursive ? 1 : 0, 0, xbzzeval, nullptr,
              c.msend ? &cf : &fl);
    cmfdbinit(&sw, CMKEY, sl.given(SW_CMD) ? "Command, or switch" : "Filename, or switch", "",
              "", ntab, 4, xbzzeval, tab, &fi);
    int x = cmfdb(&sw);
    if (x < 0) return x;
    // The parser reports which alternative matched by its address, so the comparison holds only
    // within this pass, while the four blocks exist. The meaning of nresult depends on it: a
    // switch code for sw, the wildcard flag for fi.
    if (cmresult.fdbhit == &sw) {
      x = sndswitch(c, sl, cmresult.nresult);
      if (x < 0) return x;
      if (!sl.given(SW_ARR)) c.arrslot = -1;  // a later switch cleared /ARRAY
      continue;
    }
    // The name (or command) field, or the end of the command; the checks
    // of the switches come first.
    c.nothing = cmresult.fdbhit == &cf;
    std::string word = (!c.nothing && cmresult.strresult) ? cmresult.strresult : "";
    bool isfile = cmresult.fdbhit == &fi;
    int fwild = isfile ? cmresult.nresult : 0;
    // xfproto has not run yet, so protocol still holds the old setting; the slot has to be asked
    // first for the check to see the protocol this command will use.
    int proto = sl.given(SW_PRO) ? (int)sl.num[SW_PRO] : protocol;
    if (proto != PROTO_XAMBER && sl.given(SW_CMD)) {
      conprintf("?Sorry, %s works only with Xamber protocol\n",
                c.cx == XXCSEND ? "CSEND" : "SEND /COMMAND");
      return -9;
    }
    // A start position of 0 is the whole file and does not count as a partial send, hence the test
    // on the number and not on the switch being given.
    if ((sl.given(SW_RES) || sl.num[SW_STA] > 0) &&
        ((sndfilter && *sndfilter) || sl.given(SW_FLT))) {
      conprintf("?Sorry, no /RECOVER or /START if SEND FILTER selected\n");
      return -9;
    }
    // Both point to an empty string and not to NULL, because sndsetup tests *cmarg2 without
    // checking the pointer.
    cmarg = cmarg2 = const_cast<char *>("");
    line[0] = '\0';
    c.used = 0;
    if (c.nothing) return 0;
    // The free text field also catches a name that matches no file. That is an error unless the
    // word is a command to run or the as-name of an array.
    if (!isfile && !sl.given(SW_CMD) && !sl.given(SW_ARR)) {
      conprintf("?%s - \"%s\"\n", haswild(word.c_str()) ? "No files match" : "File not found",
                word.c_str());
      return -9;
    }
    // The cut matches the longest text lineadd takes into an empty line, and c.used was just set
    // to 0, so w cannot be NULL.
    if (word.size() > LINBUFSIZ - 2) word.resize(LINBUFSIZ - 2);
    char *w = lineadd(c, word.c_str());
    // With /ARRAY the data comes from the array, so the word after the switches is the name to
    // send it under and not a source.
    if (sl.given(SW_ARR)) {
      cmarg2 = w;
    } else {
      c.wild = fwild;
    }
    return 0;
  }
}

// MSEND: the first name is in line; the others follow to the end of the
// command. 0, -9 after a message, or the parser's code.
static int msendnames(sendcmd &c) {
  // sndfields placed the first name at the very start of line, so line itself is the first entry;
  // lineadd puts the later ones behind its NUL.
  filelist[0] = line;
  int count = 1;
  nfils = 1;
  fspec[0] = '\0';
  for (;;) {
    char *s = nullptr;
    int w = 0;
    int x = cmifi("Names of files to send, separated by spaces", "", &s, &w, xbzzeval);
    if (x == -3) break;
    if (x < 0) return x;
    // Stopping at FILELIST_MAX - 1 names keeps the last entry free for the NULL that ends the
    // list.
    char *p = (count < FILELIST_MAX - 1) ? lineadd(c, s) : nullptr;
    if (!p) {
      conprintf("?MSEND list too long\n");
      line[0] = '\0';
      return -9;
    }
    filelist[count++] = p;
  }
  int x = cmcfm();
  if (x < 0) return x;
  filelist[count] = nullptr;
  nfils = count;
  // Joins the full names in fspec, each followed by a blank, as in "/a/x /a/y ". Only whole names
  // are added: the first that would not leave room for its blank and the NUL ends the loop. The
  // list in filelist is not shortened by this.
  size_t have = 0;
  for (int i = 0; i < count; i++) {
    char full[1024];
    zfnqfpres *q = zfnqfp(filelist[i], (int)sizeof full, full);
    const char *f = q && q->fpath ? q->fpath : filelist[i];
    size_t n = strlen(f);
    if (have + n + 1 >= (size_t)fspeclen) break;
    memcpy(fspec + have, f, n);
    fspec[have + n] = ' ';
    have += n + 1;
    fspec[have] = '\0';
  }
  return 0;
}

// After the switches and the name: the checks and the settings. 0 with
// the start letter set, -9 after a message, -2 for a lost array, or the
// parser's code.
static int sndsetup(sendcmd &c, swslots &sl) {
  int x;
  // The settings a switch overrides are kept in their twins.
  xfproto(sl.given(SW_PRO) ? (int)sl.num[SW_PRO] : -1);
  if (sl.given(SW_NOB)) {
    g_sndnobackup = sndnobackup;
    sndnobackup = 1;
  }
  if (sl.given(SW_REC)) recursive = 2;
  g_binary = binary;
  g_patterns = patterns;
  if (sl.given(SW_BIN) || sl.given(SW_TXT)) {
    patterns = 0;
    g_xfermode = xfermode;
    xfermode = 1;
    binary = sl.given(SW_BIN) ? 1 : 0;
  }
  std::string command;
  if (sl.given(SW_CMD)) {
    std::string t = c.nothing ? "" : line;
    command = unbrace(t.data());
    if (command.empty()) {
      conprintf("?Sorry, a command to send from is required\n");
      return -9;
    }
    strcopyn(line, command.c_str(), LINBUFSIZ);
    // The text without its braces is shorter, so the mark moves back for an as-name to follow
    // directly: "{ls -l}" took 8 bytes with its NUL, "ls -l" takes 6.
    c.used = command.size() + 1;
  }
  if (sl.given(SW_DEL) && (sl.given(SW_MOV) || sl.given(SW_REN))) {
    conprintf("?Sorry, /DELETE conflicts with /MOVE or /RENAME\n");
    return -9;
  }
  if ((x = xfsetmoveto(sl, &send_moveto)) < 0) return x;
  if ((x = xfsetrenameto(sl, &sndrenameto, c.wild)) < 0) return x;
  // Must stay below the mode switches, as it looks at the resulting binary and not at the switch.
  // RESEND begins with SW_BIN set for this reason.
  if (sl.given(SW_RES) && binary != 1 && patterns == 0) {
    conprintf("?Sorry, /BINARY required\n");
    return -9;
  }
  if (sl.num[SW_STA] > 0) {
    if (c.wild) {
      conprintf("?Sorry, wildcards not permitted with /START\n");
      return -9;
    }
    if (protocol != PROTO_XAMBER) {
      conprintf("?Sorry, SEND /START works only with Xamber protocol\n");
      return -9;
    }
  }
  if (sl.given(SW_RES) && protocol != PROTO_XAMBER && protocol != PROTO_ZMODEM) {
    conprintf("Sorry, /RECOVER is possible only with Xamber or ZMODEM protocol\n");
    return -9;
  }
  if (protocol == PROTO_XAMBER && (sl.given(SW_MAI) || sl.given(SW_PRI) || sl.given(SW_RES)) &&
      (!atdispout || !atcapr)) {
    conprintf("?Sorry, ATTRIBUTE DISPOSITION must be ON\n");
    return -9;
  }
  if (c.wild && xmodemproto(protocol)) {
    conprintf("Sorry, you can only send one file at a time with XMODEM protocol\n");
    return -9;
  }

  // The rest of the command.
  if (c.msend && !c.nothing) {
    if ((x = msendnames(c)) < 0) return x;
  } else if (!c.nothing) {
    nfils = -1;
    const char *help = sl.given(SW_MAI) ? (*sl.str(SW_MAI) ? "e-mail address (optional)"
                                                           : "e-mail address (required)")
                       : sl.given(SW_PRI) ? "printer options (optional)"
                       : c.wild ? "\nOptional as-name template containing replacement variables "
                                  "like \\v(filename)"
                                : "Optional name to send it with";
    char *s = nullptr;
    x = cmtxt(help, "", &s, nullptr);
    if (x < 0) return x;
    std::string t = s ? s : "";
    char *u = unbrace(t.data());
    if (*u) {
      // The trailing text means what the switches make of it: an address for mail, options for
      // printing, otherwise an as-name. It replaces a value given with the switch itself.
      if (sl.given(SW_MAI)) {
        sl.settext(SW_MAI, u);
      } else if (sl.given(SW_PRI)) {
        sl.settext(SW_PRI, u);
      } else {
        char *p = lineadd(c, u);
        if (p) cmarg2 = p;
      }
    }
  }
  // An as-name at the end of the command takes precedence: SEND /AS-NAME:a x b sends x as b.
  // /SUBJECT shares this slot, so a mail subject travels in cmarg2 as well.
  if (sl.text[SW_ASN] && !*cmarg2) {
    char *p = lineadd(c, sl.str(SW_ASN));
    if (p) cmarg2 = p;
  }
  if (sl.given(SW_MAI) && sl.given(SW_PRI)) {
    conprintf("Sorry, /MAIL and /PRINT are conflicting options\n");
    return -9;
  }
  if (sl.given(SW_MAI) || sl.given(SW_PRI)) {
    bool mail = sl.given(SW_MAI);
    if (protocol != PROTO_XAMBER) {
      conprintf("Sorry, %s available only with Xamber protocol\n", mail ? "/MAIL" : "/PRINT");
      return -9;
    }
    const char *t = sl.str(mail ? SW_MAI : SW_PRI);
    if (mail && !*t) {
      conprintf("?E-mail address required\n");
      return -9;
    }
    if (strlen(t) > 94) {
      conprintf("?%s too long\n", mail ? "E-mail address" : "Print option string");
      return -9;
    }
    strcopyn(dispopts, t, 96);
    cmarg = line;
    (mail ? sndmail : sndprint) = 1;
  }
  bool calib = false, listfile = false;
  if (sl.given(SW_CAL)) {
    if (c.nothing && sl.num[SW_CAL] > 0) {
      // From Kbytes to bytes: /CALIBRATE:1024 becomes 1048576. This applies only when no file was
      // named.
      calibrate = sl.num[SW_CAL] * 1024;
      sndsrc = -9;
      nfils = 1;
      c.wild = 0;
      addlist = 0;
      char *p = lineadd(c, "CALIBRATION");
      cmarg = p ? p : const_cast<char *>("CALIBRATION");
      calib = true;
    } else {
      calibrate = 0;
    }
  }
  if (sl.given(SW_LST) && c.nothing && !calib) {
    if (!zopeni(ZMISCF, sl.str(SW_LST))) {
      conprintf("?Failure to open %s\n", sl.str(SW_LST));
      return -9;
    }
    makestr(&filefile, sl.str(SW_LST));
    c.wild = 1;
    listfile = true;
  }

  // Set for the sources that bypass the as-name and start position block further down: an array or
  // a stored send list with no name typed, and an MSEND list.
  bool tostep31 = false;
  if (c.nothing && !calib && !listfile) {
    if (c.arrslot >= 0) {
      if (!*cmarg2) {
        snprintf(arrayasname, sizeof arrayasname, "_array_%c_", arrayletter(c.arrslot));
        cmarg2 = arrayasname;
      }
      cmarg = const_cast<char *>("");
    } else if (nsendlist > 0) {
      nfils = sndsrc = nsendlist;
      addlist = 1;
      addlistp = sendlist;
      if (sl.given(SW_DEL)) moving = 1;
    } else {
      conprintf("?Filename required but not given\n");
      return -9;
    }
    tostep31 = true;
  }
  if (!tostep31) {
    addlist = 0;
    addlistp = nullptr;
    if (c.msend) {
      cmlist = filelist;
      sndsrc = nfils;
      cmarg2 = const_cast<char *>("");
      sendstart = 0;
      pipesend = 0;
      tostep31 = true;
    } else if (listfile) {
      cmarg = cmarg2 = const_cast<char *>("");
      line[0] = '\0';
      nfils = sndsrc = 1;
    } else if (!calib && c.arrslot < 0) {
      sndsrc = nfils = -1;
      // The check looks at one plain file, so a wildcard or a command in line is not put through
      // it; mail and print requests skip it too.
      if (!sl.given(SW_MAI) && !sl.given(SW_PRI) && !sl.given(SW_CMD) && !c.wild &&
          zchki(line) < 0) {
        conprintf("?Read access denied - \"%s\"\n", line);
        return -9;
      }
      cmarg = line;
      char full[1024];
      zfnqfpres *q = zfnqfp(cmarg, (int)sizeof full, full);
      strcopyn(fspec, q && q->fpath ? q->fpath : cmarg, fspeclen);
    }
  }
  if (!tostep31) {
    if (sl.given(SW_CMD)) pipesend = 1;
    if (pipesend && listfile) {
      conprintf("?Invalid switch combination\n");
      return -9;
    }
    // A fixed as-name would give all files of the group the same name at the receiver.
    if (c.wild && *cmarg2 && !xfvaries(cmarg2)) {
      conprintf("?As-name for file group must contain variables such as \\v(filename)\n");
      return -9;
    }
    std::string as = cmarg2;
    char *u = unbrace(as.data());
    // The string as ends with this block, so the engine needs a copy that outlives it. The old
    // copy is freed only after the new one is made.
    char *copy = strdup(u);
    free(cmarg2copy);
    cmarg2copy = copy;
    cmarg2 = copy ? copy : const_cast<char *>("");
    if (sl.given(SW_STA)) {
      // The earlier wildcard check cannot catch a list file, because c.wild is set for it only
      // after that point.
      if (c.wild) {
        conprintf("?/STARTING-AT may not be used with multiple files.\n");
        return -9;
      }
      sendstart = sl.num[SW_STA];
    } else {
      sendstart = 0;
    }
  }

  // Decided only from here on: an array has no file to delete and leaves it 0, while /DELETE, MOVE
  // and MMOVE turn it on for the other sources.
  moving = 0;
  if (sl.given(SW_QUI)) {
    g_fxdstyle = fxdstyle;
    fxdstyle = 0;
  }
  if (c.arrslot >= 0) {
    int s = c.arrslot;
    if (!a_ptr[s]) return -2;
    // Without a range, elements 1 to a_dim go out; element 0 is sent only when asked for. With
    // a_dim 10 and a range of 3 to 5, sendarray points at element 3 and sendarrayn is 5 - 3 + 1 =
    // 3.
    int lo = c.arrlo < 0 ? 1 : c.arrlo, hi = c.arrhi < 0 ? a_dim[s] : c.arrhi;
    if (lo < 0 || lo > a_dim[s] || hi < lo || hi > a_dim[s]) {
      conprintf("?Bad array range - [%d:%d]\n", lo, hi);
      return -9;
    }
    sendarray = &a_ptr[s][lo];
    sendarrayi = 0;
    sendarrayn = hi - lo + 1;
    nfils = sndsrc = 1;
    snprintf(arrayasname, sizeof arrayasname, "_array_%c_", arrayletter(s));
  } else {
    // Dates, sizes, exceptions and path names describe files, so an array skips this branch.
    if (sl.given(SW_DEL)) moving = 1;
    makestr(&sendafter, sl.text[SW_AFT]);
    makestr(&sendbefore, sl.text[SW_BEF]);
    makestr(&sendnotafter, sl.text[SW_NAF]);
    makestr(&sendnotbefore, sl.text[SW_NBE]);
    if (sl.text[SW_EXC]) xfexcept(sndexcept, sl.str(SW_EXC));
    if (sl.given(SW_SMA)) sndsmaller = sl.num[SW_SMA];
    if (sl.given(SW_LAR)) sndlarger = sl.num[SW_LAR];
    xfsetnames(sl, &fnspath, &g_fnspath2, g_fnspath);
  }
  if (sl.given(SW_FLT)) xffilter(&sndfilter, &g_sndfilter, sl.str(SW_FLT));
  if (moving && apcactive && apcstatus != 2) {
    success = 0;
    return 1;  // refused without a word inside an APC
  }
  // Only a notice: the setup goes on and the transfer is still started.
  if (!ixs_wait(XA_REQ_START, 1)) {
    conprintf("?A Xamber Server is unavailable to process this command.\n");
    conprintf("?Start a RECEIVE command to complement this command.\n");
  }
  if (moving && inserver && isguest) {
    conprintf("?File deletion not allowed for guests.\n");
    return -9;
  }
  // A single specification goes to the engine expanded, the way the file
  // field saw it.
  if (nfils == -1 && !pipesend && !sendarray && *cmarg) {
    int fl = ZX_FILONLY | (matchdot ? ZX_MATCHDOT : 0) | (recursive ? ZX_RECURSE : 0);
    nzxpand(cmarg, fl);
  }
  // The start letter comes after every check, so a refused command never leaves one behind from
  // here.
  sstate = 's';
  sndhintpending = 1;
  // Recovery outranks a start position, which outranks MSEND: RESEND gives 2, /STARTING-AT:500
  // gives 3, MSEND 1, and a plain SEND or one starting at 0 gives 0.
  sendmode = sl.given(SW_RES) ? 2 : sl.num[SW_STA] > 0 ? 3 : c.msend ? 1 : 0;
  if (local) localxfer = 1;
  return 0;
}

int xsend(int cx) {
  swslots sl;
  sendcmd c{};
  c.cx = cx;
  c.msend = cx == XXMSEND || cx == XXMMOVE;
  // The zeroing of c is not enough here, since 0 is a valid slot and a valid lower bound; -1
  // stands for not given.
  c.arrslot = c.arrlo = c.arrhi = -1;
  sendarray = nullptr;
  sendarrayn = sendarrayi = 0;
  // Has to precede sndfields, where /DOTFILES and /NODOTFILES change matchdot while the command is
  // still being read.
  savdotfiles = matchdot;
  recursive = 0;
  switch (cx) {
    // The slot is marked without an address; it comes from the text after the file name, and
    // sndsetup refuses the command if it is still empty.
    case XXMAIL: sl.set(SW_MAI, 1); break;
    case XXMMOVE: sl.set(SW_DEL, 1); break;
    case XXMOVE: sl.set(SW_DEL, 1); break;
    case XXRESEND:
      sl.set(SW_BIN, 1);
      sl.set(SW_RES, 1);
      break;
    case XXCSEND: sl.set(SW_CMD, 1); break;
  }
  int x = sndfields(c, sl);
  if (x >= 0) x = sndsetup(c, sl);
  if (x != 0) {
    // Nothing starts: what the command changed is put back now.
    sstate = 0;
    sndhintpending = 0;
    ftreset();
    success = 0;
    if (x == 1) return 0;  // refused inside an APC
  }
  return x;
}

// PSEND file position [as-name]: part of one file, from a byte position.
int dopsend(void) {
  char *s = nullptr;
  int wild = 0;
  int x = cmifi("File to partially send", "", &s, &wild, xbzzeval);
  if (x == -3) {
    conprintf("?A file specification is required\n");
    return -9;
  }
  if (x < 0) return x;
  nfils = -1;
  addlist = 0;
  strcopyn(line, s, LINBUFSIZ);
  if (wild) {
    conprintf("?Sorry, wildcards not permitted in this command\n");
    return -9;
  }
  long pos = 0;
  x = cmnuml("starting position (byte number)", "", 10, &pos, xbzzeval);
  if (x < 0) return x;
  char full[1024];
  zfnqfpres *q = zfnqfp(line, (int)sizeof full, full);
  strcopyn(fspec, q && q->fpath ? q->fpath : line, fspeclen);
  x = cmtxt("Name to send it with", "", &s, nullptr);
  if (x < 0) return x;
  strcopyn(tmpbuf, s, LINBUFSIZ);
  // The permission, filter and protocol checks wait until the whole command has been read, and
  // sstate is set after them, so a refusal starts nothing.
  if (!xfallowed(en_get)) {
    conprintf("?Sorry, sending files is disabled\n");
    return -9;
  }
  if (sndfilter && *sndfilter) {
    conprintf("?Sorry, no PSEND while SEND FILTER selected\n");
    return -9;
  }
  // No external protocol can start in the middle of a file.
  if (protocol != PROTO_XAMBER) {
    conprintf("Sorry, PSEND works only with Xamber protocol\n");
    return -9;
  }
  cmarg = line;
  // This points into the shared tmpbuf, not to a copy, so tmpbuf must stay untouched until the
  // name has been used.
  cmarg2 = unbrace(tmpbuf);
  sendstart = pos;
  sendarray = nullptr;
  sndsrc = -1;
  nzxpand(cmarg, ZX_FILONLY);
  sstate = 's';
  // The same mode as SEND /STARTING-AT, but set here for position 0 too.
  sendmode = 3;
  if (local) localxfer = 1;
  return 0;
}

