// Receiving files: accepting a file header and choosing the local name with
// the collision action (rcvfil), opening the output, closing it by the
// incomplete-file rules, the end of a file and of a transaction. The
// sender's input file is opened and closed here too.
#include "cmdparse/hooks.h"
#include "protocol/engine_int.h"
#include "protocol/server.h"
#include "protocol/cmdname.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

char ofn1[1024];
char *ofn2 = nullptr;
int ofn1x = 0;
char *ofperms = nullptr;
char *lastrcvd = nullptr, *laststored = nullptr;
int fncact = 0;
int keepinc = 2;
int discard = 0, cxseen = 0, czseen = 0, interrupted = 0;
int o_isopen = 0, i_isopen = 0;
int stdouf = 0;
int dest = 0;
const char *rf_err = "";
char *mailcmd = const_cast<char *>("Mail");
char *rcvexcept[8];
char *recv_moveto = nullptr, *recv_renameto = nullptr;
char *dnloaddir = nullptr;
int tmpdirset = 0;
char savedcwd[256];
int fncact_saved = -1;

static char rferrbuf[256];
static int rcvpeername = 0;  // the local name was made from the peer's

// Control characters in a name from the peer become '_': a name holding an
// escape sequence or a line end is a trap for whoever lists the directory.
static void ctlname(char *s) {
  for (; *s; s++)
    if ((unsigned char)*s < 32 || (unsigned char)*s == 127) *s = '_';
}

// A name that stays inside the current directory: relative, without a ".."
// segment and not beginning with '~'.
int xbsafename(const char *name) {
  if (!name || !*name) return 1;
  if (name[0] == '/' || name[0] == '~') return 0;
  const char *p = name;
  while (*p) {
    const char *e = strchr(p, '/');
    size_t n = e ? (size_t)(e - p) : strlen(p);
    if (n == 2 && p[0] == '.' && p[1] == '.') return 0;
    if (!e) break;
    p = e + 1;
  }
  return 1;
}

static int hasdirpart(const char *name) {
  char *base = nullptr;
  zstrip(name, &base);
  return !base || strcmp(base, name) != 0;
}

static void vlog(const char *a, const char *b) { tl(6, a, b, 0); }

int rcvfil(char *name) {
  long savcal = calibrate;
  calibrate = 0;
  decodesrv();
  calibrate = savcal;
  free(ofperms);
  ofperms = nullptr;
  rfrefused = 0;
  ofn2 = nullptr;
  lsshifted = 0;
  if (dest == 3) {
    calibrate = 1;
    cmarg2 = const_cast<char *>("CALIBRATE");
  }
  if (!srvcmd[0]) strcopyn(srvcmd, "NONAME", srvcmdlen > 0 ? srvcmdlen : 7);
  makestr(&lastrcvd, srvcmd);
  // Names from the peer are never tilde-expanded: they may not leave here.

  if (server && !allowed(en_cd) && hasdirpart(srvcmd)) {
    rf_err = "Access denied";
    return 0;
  }
  for (int i = 0; i < 8; i++) {
    if (rcvexcept[i] && *rcvexcept[i] && xbmatch(rcvexcept[i], srvcmd, filecase, 0)) {
      discard = 1;
      lastrefusal = 1;
      rf_err = "Exception list";
      vlog(" refused: exception list", "");
      strcopyn(name, srvcmd, sizeof filnam);
      return 1;
    }
  }
  char asname[1024];
  asname[0] = '\0';
  // GET /COMMAND and its sisters: the as-name is the command the file goes
  // into, and the file's name reaches its shell as one quoted word.
  int cmdpipe = pipesend && cmarg2 && *cmarg2 && !(rcvfilter && *rcvfilter);
  if (cmdpipe) {
    std::string t = cmdwithname(cmarg2, srvcmd, CMDNAME_VAR | (cmdquote ? CMDNAME_EXPAND : 0));
    char *p = asname;
    int room = (int)sizeof asname - 1;
    if (!cmdquote || cmdparsehooks.expand(t.c_str(), &p, &room) < 0 || !asname[0])
      strcopyn(asname, t.c_str(), sizeof asname);
  } else if (cmarg2 && *cmarg2) {
    if (cmdquote) {
      strcopyn(ofn1, srvcmd, sizeof ofn1);
      char *p = asname;
      int room = (int)sizeof asname - 1;
      if (cmdparsehooks.expand(cmarg2, &p, &room) < 0 || !asname[0]) strcopyn(asname, cmarg2, sizeof asname);
    } else {
      strcopyn(asname, cmarg2, sizeof asname);
    }
  }
  // A name beginning with '!' picks a command only on a local client that
  // may run external commands.
  if (srvcmd[0] == '!' && xferpipes && protocol == 0 && !(rcvfilter && *rcvfilter)) {
    if (local && !server && !inserver && !nopush && allowed(en_host)) {
      memmove(srvcmd, srvcmd + 1, strlen(srvcmd));
      pipesend = 1;
    }
  }
  if (strlen(srvcmd) > 1023) srvcmd[1022] = '\0';
  rcvpeername = 0;
  if (displayon()) scr(1, 0, 0, srvcmd);
  vlog("Receiving", srvcmd);

  if (pipesend && !(rcvfilter && *rcvfilter)) {
    if (cmdpipe) strcopyn(srvcmd, asname, srvcmdlen > 0 ? srvcmdlen : 1);
    snprintf(ofn1, sizeof ofn1, "!%s", srvcmd);
    strcopyn(name, ofn1, sizeof filnam);
    strcopyn(fspec, ofn1, fspeclen);
    makestr(&laststored, fspec);
  } else {
    if (asname[0]) {
      strcopyn(ofn1, asname, sizeof ofn1);
    } else {
      nzrtol(srvcmd, ofn1, fncnv, fnrpath, sizeof ofn1);
      ctlname(ofn1);
      // A directory reached through a symbolic link is outside the tree
      // like one reached through "..".
      if (fnrpath != 2 && (!xbsafename(ofn1) || zlinkpath(ofn1))) {
        rf_err = "Access denied";
        vlog(" refused: name outside the download directory", "");
        return 0;
      }
      if (!ofn1[0]) strcopyn(ofn1, "NONAME", sizeof ofn1);
      rcvpeername = 1;
    }
    // A symbolic link in the way (dangling or not) is a name that exists,
    // never a way to the file it points to: renamed or backed up like a
    // file, and what would write where it points (replace, append, update)
    // fails to open it.
    // One look at the name tells link, directory or nothing there; only a
    // link needs a second look to tell what it leads to.
    struct stat lst;
    int looked = stdouf ? -1 : lstat(ofn1, &lst);
    int absent = looked < 0 && !stdouf && (errno == ENOENT || errno == ENOTDIR);
    int islink = looked == 0 && S_ISLNK(lst.st_mode);
    int leadsdir = stdouf || islink ? isdir(ofn1) : looked == 0 && S_ISDIR(lst.st_mode);
    if (zchkoknown(ofn1, leadsdir) < 0 && !leadsdir) {
      rf_err = "Write access denied";
      rfrefused = 1;
      discard = 1;
      return 0;
    }
    if (rcvfilter && *rcvfilter) {
      // The filter command gets the file's name quoted for the shell, in
      // place of \v(filename) or %s, before the rest is expanded.
      pipesend = 1;
      std::string t = cmdwithname(rcvfilter, ofn1, CMDNAME_VAR | CMDNAME_PCT | CMDNAME_EXPAND);
      char *out = srvcmd;
      int room = srvcmdlen > 1024 ? 1023 : srvcmdlen - 1;
      if (cmdparsehooks.expand(t.c_str(), &out, &room) < 0 || room <= 0) {
        conprintf("?Sorry, receive filter + filename too long, %d max.\n", 1023);
        rf_err = "Name too long";
        return 0;
      }
    }
    int isd = stdouf ? leadsdir : !islink && looked == 0 && S_ISDIR(lst.st_mode);
    ofn1x = islink || (!isd && !absent && zchki(ofn1) >= 0);
    int collision = isd || (strcmp(ofn1, "/dev/null") != 0 && !stdouf && ofn1x);
    if (collision && !pipesend) {
      if (!islink) makestr(&ofperms, zgperm(ofn1));
      switch (fncact) {
        case 0:
          znewn(ofn1, &ofn2);
          break;
        case 1:
          if (isd) {
            rf_err = "Can't overwrite existing directory";
            vlog(" error - can't overwrite directory", "");
            rfrefused = 1;
            discard = 1;
          } else {
            vlog("overwriting", ofn1);
          }
          break;
        case 2:
          if (isd) {
            rf_err = "Can't rename existing directory";
            vlog(" error - can't rename directory", "");
            rfrefused = 1;
            discard = 1;
            return 0;
          }
          znewn(ofn1, &ofn2);
          vlog(" backup:", ofn2 ? ofn2 : "");
          break;
        case 3:
          free(ofperms);
          ofperms = nullptr;
          if (isd) {
            rf_err = "Can't append to a directory";
            vlog(" error - can't append to directory", "");
            rfrefused = 1;
            discard = 1;
            return 0;
          }
          vlog(" appending to", ofn1);
          break;
        case 4:
          free(ofperms);
          ofperms = nullptr;
          discard = 1;
          lastrefusal = 1;
          vlog(" refused: name", "");
          break;
        case 6:
          if (isd) {
            rf_err = "File has same name as existing directory";
            vlog(" error - directory exists:", ofn1);
            rfrefused = 1;
            discard = 1;
          }
          break;
        default:
          free(ofperms);
          ofperms = nullptr;
          break;
      }
    }
    const char *local_ = (fncact == 0 && ofn1x && ofn2) ? ofn2 : ofn1;
    if (displayon()) scr(2, 0, 0, local_);
    strcopyn(name, local_, sizeof filnam);
    if (fncact == 0 && ofn1x && ofn2) strcopyn(ofn1, ofn2, sizeof ofn1);
    if (!discard && fnrpath != 0 && strchr(ofn1, '/')) {
      int r = zmkdir(ofn1);
      if (r < 0) {
        vlog(" error - directory creation failure:", "");
        rf_err = "Directory creation failure.";
        discard = 1;
        return 0;
      }
      if (r > 0) vlog(" path created:", ofn1);
    }
    if (calibrate) {
      strcopyn(fspec, ofn1, fspeclen);
    } else {
      // The name the file is stored under: its full path when it exists,
      // never what a link there points to.
      char full[1024];
      zfnqfpres *q = nullptr;
      if (!(absent && !collision) && !zislink(ofn1)) q = zfnqfp(ofn1, sizeof full, full);
      strcopyn(fspec, q && q->fpath ? q->fpath : ofn1, fspeclen);
    }
    makestr(&laststored, fspec);
  }
  ffc = 0;
  lastrefusal = -1;
  fstart();
  filcnt++;
  return 1;
}

int openo(char *name, fileattr *a, filecb *fcb) {
  if (stdouf) {
    o_isopen = zopeno(ZSTDSTRM, "", a, nullptr) > 0;
    return o_isopen;
  }
  if (cxseen || czseen || discard) return 1;
  if (pipesend) {
    o_isopen = zxcmd(ZOFILE, srvcmd) > 0;
    return o_isopen;
  }
  char nbuf[1024];
  strcopyn(nbuf, name, sizeof nbuf);
  if (server && !allowed(en_cd) && hasdirpart(nbuf)) {
    vlog(nbuf, "authorization failure");
    return 0;
  }
  int excl = 0;
  if (rcvpeername && !xflg && fcb && dest != 1) {
    // A name the peer chose is never opened through a symbolic link, and
    // a new one only if it is still new when it is opened: it is created
    // as a new file first, and opened as it is only when it is there.
    excl = 1;
    fcb->os = ZO_NOFOLLOW | ZO_EXCL;
  }
  int r = zopeno(dest == 1 ? ZSCREEN : ZOFILE, nbuf, a, fcb);
  if (r <= 0 && excl && zoerr() == EEXIST) {
    fcb->os = ZO_NOFOLLOW;
    r = zopeno(ZOFILE, nbuf, a, fcb);
  }
  o_isopen = r > 0;
  return o_isopen;
}

int opena(char *name, fileattr *a) {
  attrdump(name, a);
  ffc = 0;
  decstart();
  filecb fcb;
  memset(&fcb, 0, sizeof fcb);
  if (pipesend) return openo(name, a, &fcb);
  fcb.cs = fcharset;
  fcb.typ = binary;
  // A REMOTE command's reply is appended only when the command said ">>";
  // it is no received file, so no collision action or disposition acts.
  fcb.dsp = (xflg ? remfile && remappd : fncact == 3) ? XYFZ_A : XYFZ_N;
  fcb.bs = fblksize;
  fcb.rl = filereclen;
  fcb.org = fileorg;
  fcb.cc = filecctl;
  int disp = !xflg && a && a->disposition.len > 0 ? a->disposition.val[0] : 0;
  if (disp == 'R') {
    if (ofn1[0]) name = ofn1;
    if (fncact == 0) strcopyn(filnam, ofn1, sizeof filnam);
    if (displayon()) scr(2, 0, 0, name);
  } else if (!xflg && !disp && fncact == 2 && ofn1x && ofn2) {
    if (zrename(ofn1, ofn2) < 0) {
      rf_err = "Can't create backup file";
      return 0;
    }
  }
  if (openo(name, a, &fcb)) {
    if (tralog && tlogfmt) {
      char full[1024];
      zfnqfpres *q = zfnqfp(filnam, sizeof full, full);
      vlog(" local name:", q && q->fpath ? q->fpath : filnam);
    }
    vlog(binary ? " mode: binary" : " mode: text", "");
    if (!binary) tlogcharsets(" file character-set:", " xfer character-set:");
    if (fsize >= 0 && displayon()) scr(3, 0, fsize, "");
    return 1;
  }
  const char *why = zoerrtext();
  snprintf(rferrbuf, sizeof rferrbuf, "%s", *why ? why : "Can't open file");
  rf_err = rferrbuf;
  if (displayon()) scr(9, 0, 0, rf_err);
  vlog("Failure to open", name);
  vlog("Error:", rf_err);
  return 0;
}

int openc(int n, char *cmd) {
  o_isopen = zxcmd(n, cmd) > 0;
  return o_isopen;
}

int opent(fileattr *a) {
  if (zopeno(ZSCREEN, "", a, nullptr) < 0) return 0;
  o_isopen = 1;
  binary = 0;
  return 1;
}

int xbopenx(fileattr *) {
  o_isopen = 1;
  if (displayon()) scr(3, 0, fsize, "");
  return 1;
}

int openi(char *name) {
  epktmsg[0] = '\0';
  if (memstr || sendarray) {
    i_isopen = 1;
    return 1;
  }
  int chan = sndsrc != 0 ? ZINPUTF : ZSTDSTRM;
  if (server && !allowed(en_cd) && ngetpath == 0 && hasdirpart(name)) {
    vlog(name, "access denied");
    strcopyn(epktmsg, "Access denied", sizeof epktmsg);
    return 0;
  }
  if (pipesend) {
    i_isopen = zxcmd(ZINPUTF, name) > 0;
    if (!i_isopen) strcopyn(epktmsg, "Command or pipe failure", sizeof epktmsg);
    return i_isopen;
  }
  if (!calibrate) {
    // A FIFO's writer is waited for as long as the peer waits for us.
    zfifotimo = (timint > 0 ? timint : streaming ? streamtimo : 0) * userretries();
    int ok = zopeni(chan, name);
    if (!ok) {
      char conv[1024];
      nzrtol(name, conv, fncnv, fnrpath, sizeof conv);
      if (strcmp(conv, name) != 0) ok = zopeni(chan, conv);
    }
    zfifotimo = 0;
    if (!ok) {
      strcopyn(epktmsg, *zierrtext() ? zierrtext() : "Can't open file", sizeof epktmsg);
      vlog(name, epktmsg);
      i_isopen = 0;
      return 0;
    }
  }
  i_isopen = 1;
  return 1;
}

int clsif(void) {
  int r = 0;
  if (i_isopen) {
    if (memstr)
      memstr = 0;
    else
      r = zclose(ZINPUTF);
  }
  if (i_isopen) {
    if ((cxseen || czseen) && !xferfailed) {
      // What went before the cancel counts: the receiver may keep it.
      ffc -= encheld();
      if (cancelpos >= 0 && ffc > cancelpos) ffc = cancelpos;
      if (ffc < 0) ffc = 0;
      fstats();
      if (displayon()) scr(5, 2, 0, "Interrupted");
      if (tralog && !tlogfmt) doxlog(what, lastsent, fsize, binary, 1, const_cast<char *>("Interrupted"));
    } else if (discard && !xferfailed) {
      char t[300];
      snprintf(t, sizeof t, "Refused: %s", refreason);
      if (displayon()) scr(5, 5, 0, refreason);
      if (tralog && !tlogfmt) doxlog(what, lastsent, fsize, binary, 1, t);
    } else if (!usrcancel && !xferfailed) {
      fstats();
      long pos = ffc + ((sendmode == 2 || sendmode == 3) ? sendstart : 0);
      if (fsize >= 0 && pos < fsize) {
        if (displayon()) scr(5, 2, 0, "Incomplete");
        if (tralog && !tlogfmt) doxlog(what, lastsent, fsize, binary, 1, const_cast<char *>("Incomplete"));
      } else {
        if (displayon()) scr(5, 0, 0, "");
        if (tralog && !tlogfmt) doxlog(what, lastsent, fsize, binary, 0, const_cast<char *>(""));
      }
    } else {
      // A failed transfer still moved what went before the failure.
      ffc -= encheld();
      if (ffc < 0) ffc = 0;
      fcount();
    }
  }
  i_isopen = 0;
  sendstart = 0;
  return r;
}

// The error text of a received file that could not be written: what
// failed and, when the system said, why ("Error writing data: No space
// left on device").
const char *wrfailmsg(const char *what) {
  static char buf[300];
  const char *why = zoerrtext();
  if (!*why) return what;
  snprintf(buf, sizeof buf, "%s: %s", what, why);
  return buf;
}

int clsof(int disp) {
  if (fncact_saved >= 0) {
    fncact = fncact_saved;
    fncact_saved = -1;
  }
  int r = 0;
  if (o_isopen && !calibrate) {
    int fin = (!disp && !querycap) ? decfinish() : 0;
    r = zclose(ZOFILE);
    if (fin < 0) r = -1;
    int shown = 0;  // the outcome has been shown and logged
    if (r < 0) {
      // What could not be written at the close is missing from the file
      // as much as what failed before: it is incomplete.
      vlog("Failure to close", filnam);
      if (displayon()) scr(5, 4, 0, "Can't close file");
      if (tralog && !tlogfmt) doxlog(what, filnam, fsize, binary, 1, const_cast<char *>("Can't close file"));
      disp = 1;
      shown = 1;
    }
    if (disp) {
      if (keepinc == 0 || (keepinc == 2 && !binary)) {
        if ((what & W_RECV) && filnam[0] && !stdouf && !pipesend) zdelet(filnam);
        fcount();  // what arrived counts, though it is gone
        if (what > 1) {
          vlog(" incomplete: discarded", "");
          if (!usrcancel && !xferfailed && !shown) {
            if (displayon()) scr(5, 1, 0, "Discarded");
            if (tralog && !tlogfmt) doxlog(what, filnam, fsize, binary, 1, const_cast<char *>("Discarded"));
          }
        }
      } else {
        if (shown)
          fcount();
        else
          fstats();
        if (!discard && what > 1) vlog(" incomplete: kept", "");
        if (what > 1 && !usrcancel && !xferfailed && !shown) {
          if (displayon()) scr(5, 6, 0, "Incomplete");
          if (tralog && !tlogfmt) doxlog(what, filnam, fsize, binary, 1, const_cast<char *>("Incomplete"));
        }
      }
    } else {
      fstats();
      if (!usrcancel && !xferfailed && !cxseen && !czseen) {
        if (displayon()) scr(5, 0, 0, "");
        if (tralog && !tlogfmt) doxlog(what, filnam, fsize, binary, 0, const_cast<char *>(""));
      }
    }
  }
  o_isopen = 0;
  cxseen = 0;
  return r < 0 ? r : 0;
}

// Whether a binary file stored as it came ended with fewer bytes than the
// length its attributes announced (what a recovery appends to counts
// with it): it did not arrive whole, whatever the sender thought.
static int arrivedshort(fileattr *a) {
  if (!a || a->length < 0 || !binary || pipesend || stdouf || calibrate || xflg) return 0;
  int disp = a->disposition.len > 0 ? a->disposition.val[0] : 0;
  if (disp == 'M' || disp == 'P') return 0;
  long got = ffc + (disp == 'R' ? resendsize : 0);
  if (got >= a->length) return 0;
  char t[100];
  snprintf(t, sizeof t, "Incomplete, %ld of %ld bytes", got, a->length);
  filereason(filnam, t);
  return 1;
}

int reof(char *name, fileattr *a) {
  success = 1;
  lsshifted = 0;
  if (discard) {
    success = (lastrefusal == '#' || lastrefusal == '?' || lastrefusal == 1) ? 1 : 0;
    filskipped++;
    discard = 0;
    return 0;
  }
  if (!cxseen) cxseen = rdatap && rdatap[0] == 'D';
  if (cxseen || czseen) interrupted = 1;
  int isshort = !cxseen && !czseen && arrivedshort(a);
  success = !(cxseen || czseen || isshort);
  if (!success) filskipped++;
  int r = clsof(cxseen || czseen || isshort);
  if (r < 0 && success) {
    success = 0;
    filskipped++;
  }
  if (!calibrate && success && !pipesend && !stdouf) zstime(name, a, 0);
  if (!success) {
    xitsta |= 4;
    filefails++;
  }
  int disp = a && a->disposition.len > 0 ? a->disposition.val[0] : 0;
  if (success && !pipesend && !calibrate && disp != 'M' && disp != 'P') {
    if (recv_moveto && *recv_moveto) {
      vlog(" moving received file to", recv_moveto);
      zrename(filnam, recv_moveto);
    } else if (recv_renameto && *recv_renameto) {
      char nb[1024];
      const char *n = recv_renameto;
      if (cmdquote) {
        char *p = nb;
        int room = (int)sizeof nb - 1;
        if (cmdparsehooks.expand(recv_renameto, &p, &room) >= 0) n = nb;
      }
      if (*n && zrename(filnam, n) == 0) vlog(" renaming received file to", n);
    }
  }
  filnam[0] = '\0';
  return r;
}

void rcvend(void) {
  discard = czseen = cxseen = 0;
  tstats();
}

int canned(char *d) {
  if (d && d[0] == 'X') cxseen = 1;
  if (d && d[0] == 'Z') czseen = 1;
  if (cxseen || czseen) interrupted = 1;
  return cxseen || czseen;
}

// Opens a pipe into the mail or print program with arguments that come from
// the peer, as an argument vector: no shell interprets them, and they
// never become operands or options the disposition did not name.
static int opendisp(int disp) {
  std::vector<std::string> args;
  const char *prog = disp == 'M' ? (mailcmd ? mailcmd : "Mail") : (printcmd ? printcmd : "lp");
  char subject[1024];
  strcopyn(subject, lastrcvd ? lastrcvd : filnam, sizeof subject);
  ctlname(subject);  // a line end in it would start a header of its own
  if (dispargs(disp, iattr.disposition.val + 1, prog, subject, &args) < 0) return 0;
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  o_isopen = zxcmdv(ZOFILE, argv.data()) > 0;
  return o_isopen;
}

int srv_firstdata(void) {
  if (discard) {
    ack1(const_cast<char *>("X"));
    cancelacks++;
    pstate = ST_RDATA;
    return GO_ON;
  }
  rf_err = "Can't open file";
  int r;
  int disp = iattr.disposition.len > 0 ? iattr.disposition.val[0] : 0;
  if (xflg) {
    r = remfile ? (rempipe ? openc(ZOFILE, remdest) : opena(remdest, &iattr)) : opent(&iattr);
  } else if (calibrate) {
    xbopenx(&iattr);
    if (streaming)
      fastack();
    else
      ack();
    pstate = ST_RDATA;
    return GO_ON;
  } else if (disp == 'M' || disp == 'P') {
    r = opendisp(disp);
  } else {
    r = opena(filnam, &iattr);
  }
  if (!r) return quog_fail(rf_err);
  if (rcvdata() < 0) return quog_fail(wrfailmsg("Error writing data"));
  if (streaming)
    fastack();
  else
    ack();
  pstate = ST_RDATA;
  return GO_ON;
}
