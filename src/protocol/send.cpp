// Sending files: resetting a transaction, the list of names, the send-init,
// choosing and announcing each file, its data and its end, the end of the
// transaction.
#include "cmdparse/hooks.h"
#include "protocol/engine_int.h"
#include "charset/charset.h"
#include "protocol/display.h"
#include "protocol/server.h"
#include "protocol/cmdname.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int sndsrc = 0;
int nfils = 0;
char **cmlist = nullptr;
int pipesend = 0;
long ffc = 0;                 // bytes of the current file sent so far
char **sendarray = nullptr;   // SEND /ARRAY: the array's elements
char filnam[1024];
long fsize = -1;
int filcnt = 0, filskipped = 0;
int filefails = 0;
long pktfpos[64];      // characters of the file before each data packet
long cancelpos = -1;   // where the receiver cancelled this file, -1 not
int gnf_binary = 0;
char *lastsent = nullptr;
char *lastsentas = nullptr;

// The current directory for the names of this transaction, asked once per
// transaction ("" when it cannot be had).
static char xfercwdbuf[1024];
static int xfercwdknown = 0;
static const char *xfercwd(void) {
  if (!xfercwdknown) {
    if (!getcwd(xfercwdbuf, sizeof xfercwdbuf)) xfercwdbuf[0] = '\0';
    xfercwdknown = 1;
  }
  return xfercwdbuf;
}

int draining = 0;
int stdinf = 0;
int havefs = 0;
int moving = 0;
long calibrate = 0;
int xflg = 0;
int sendmode = 0;
long sendstart = 0;
char *xfertitle = nullptr;

// The send list of ADD SEND-LIST (the file commands own it): addlistp is
// the next node to send, set to the head by SEND.

static char *cmargbuf;       // the one name of a list made by fnlist
static char *cmargone[2];
static char pktnam[256];     // the name sent for the current file

int tinit(int full) {
  epktmsg[0] = '\0';
  reasontold = 0;
  usrcancel = xferfailed = interrupted = fatalio = diractive = 0;
  if (server) {
    moving = 0;
    pipesend = 0;
  }
  maxsend = 0;
  streamok = streaming = 0;
  binary = gnf_binary = sv_binary >= 0 ? sv_binary : binary;
  retrans = 0;
  sndtyp = 0;
  xflg = 0;
  memstr = 0;
  memptr = nullptr;
  funcstr = 0;
  funcptr = nullptr;
  parauto = 0;
  if (full) {
    bctl = bctused = 1;
    rqf = -1;
    ebq = '&';
    ebqflg = 0;
    sentqbin = 0;
    sq = 'Y';
    spsiz = spsizr;
    wslots = wslotn = 1;
    justone = 0;
    what = W_INIT;
    filefails = 0;
  }
  if (sv_fncnv >= 0) fncnv = sv_fncnv;
  pktnum = 0;
  discard = czseen = cxseen = 0;
  filnam[0] = '\0';
  spktl = 0;
  nakstate = 0;
  silentto = 0;
  if (server)
    timint = srvidle > 0 ? srvidle : srvtimeout;
  else
    timint = chktimo(rtimo, stimoset);
  if (dyntimo && timint > 0) rttinit();
  xfercwdknown = 0;
  winlo = 0;
  int r;
  if ((r = mksbuf(1)) < 0) return r;
  if ((r = getsbuf(0)) < 0) return r;
  if ((r = mkrbuf(wslots)) < 0) return r;
  lsshifted = 0;
  if (fnrpathsw) {
    fnrpath = 4;
    fnrpathsw = 0;
  }
  return 0;
}

void resetc(void) {
  linebytesin = linebytesout = 0;
  tfc = 0;
  ccprefixed = ccunprefixed = rptsaved = 0;
  spackets = rpackets = retrans = crunched = timeouts = 0;
  wslotsused = 0;
  peakcps = 0;
  filrcvbytes = filsndbytes = 0;
  if (what != W_SEND) fsize = -1;
}

static const char *fncactname(int a) {
  static const char *names[] = {"rename", "replace", "backup", "append", "discard", "ask", "update"};
  return a >= 0 && a <= 6 ? names[a] : "unknown";
}

static void transactionlog(int withcoll) {
  if (!(tralog && tlogfmt)) return;
  tl(6, "Transaction begins", xbdate(), 0);
  tl(6, "Global file mode:", binary ? "binary" : "text", 0);
  if (withcoll) tl(6, "Collision action:", fncactname(fncact), 0);
  tl(4, "", "", 0);
}

int rinit(char *d) {
  transactionlog(1);
  filskipped = 0;
  filcnt = 0;
  spar(d);
  ack1(rpar());
  return 0;
}

void fnlist(void) {
  if (!calibrate) sndsrc = nfils < 0 ? -1 : nfils;
  if (!cmargbuf) {
    cmargbuf = (char *)malloc(1024);
    if (!cmargbuf) fatal("fnlist: no memory for cmargbuf");
  }
  if (!cmarg2) cmarg2 = const_cast<char *>("");
  if (nfils == 0) {
    if (*cmarg2) {
      cmarg = cmarg2;
      cmarg2 = const_cast<char *>("");
    } else if (!cmarg || !*cmarg) {
      cmarg = const_cast<char *>("stdin");
    }
    strcopyn(cmargbuf, cmarg, 1024);
    cmargone[0] = cmargbuf;
    cmargone[1] = nullptr;
    cmlist = cmargone;
    nfils = 1;
  }
}

int sinit(void) {
  filskipped = 0;
  filcnt = 0;
  fnlist();
  const char *name = nullptr;
  if (nfils < 0) {
    if (xferpipes && protocol == 0 && cmarg && *cmarg == '!') {
      pipesend = 1;
      cmarg++;
    }
    name = cmarg;
  } else if (calibrate) {
    name = "Calibration";
  } else {
    name = cmlist && cmlist[0] ? cmlist[0] : "";
  }
  int r = gnfile();
  if (r <= 0) {
    const char *msg;
    switch (r) {
      case -5: msg = "Too many files match wildcard"; break;
      case -4: msg = "Cancelled"; break;
      case -3: msg = "Read access denied"; break;
      case -2: msg = "File is not readable"; break;
      default: msg = haswild(filnam[0] ? filnam : name) ? "No files match" : "File not found"; break;
    }
    if (server)
      errpkt(msg);
    else if (displayon())
      scr(9, 0, 0, msg);
    tl(6, name, msg, 0);
    freerpkt(0);
    return 0;
  }
  if (!local && !server && senddelay > 0) sleep((unsigned)senddelay);
  freerpkt(0);
  sipkt('S');
  transactionlog(0);
  return 1;
}

int sipkt(int type) {
  if (sseqtbl[pktnum] < 0) {
    winlo = pktnum;
    getsbuf(pktnum);
  }
  ttflui();
  char *p = rpar();
  return spack((char)type, pktnum, (int)strlen(p), p);
}

int xsinit(void) {
  freerpkt(0);
  return resend(0);
}

// Checks one candidate name; 1 it is the next file, 0 try the next name.
static int checkname(const char *cand) {
  char namebuf[1024];
  strcopyn(namebuf, cand, sizeof namebuf);
  if (namebuf[0] == '~') {
    char *t = tilde_expand(namebuf);
    if (t) strcopyn(namebuf, t, sizeof namebuf);
  }
  long r = zchki(namebuf);
  if (r == -1 || r == -3) {
    if (r == -1) {
      if (tralog && tlogfmt) tlog(7, namebuf, const_cast<char *>("not sent"), 0);
    } else {
      filskipped++;
      tl(6, "Read access denied", namebuf, 0);
    }
    if (displayon()) scr(5, 3, 0, namebuf);
    if (tralog && !tlogfmt) doxlog(what, namebuf, fsize, binary, 1, const_cast<char *>("Skipped"));
    // A file of the list that cannot go is said once, and the transfer
    // does not count as a success; a server looking along its GET path
    // only tries the next directory.
    if (r == -3 || !(server && ngetpath > 0)) {
      filereason(namebuf, r == -3 ? "Read access denied" : "File not found");
      filefails++;
    }
    return 0;
  }
  if (r == -2) return 0;
  fsize = r;
  if (!fileselect(namebuf, sendafter, sendbefore, sendnotafter, sendnotbefore, sndsmaller,
                  sndlarger, sndnobackup, 8, sndexcept))
    return 0;
  strcopyn(filnam, namebuf, sizeof filnam);
  return 1;
}

int gnfile(void) {
  fsize = -1;
  if (what != W_REMOTE && xfermode == 0 && !addlist && !server) binary = gnf_binary;
  if (pipesend) {
    if (filcnt == 0) {
      strcopyn(filnam, cmarg, sizeof filnam);
      return 1;
    }
    filnam[0] = '\0';
    pipesend = 0;
    return 0;
  }
  if (sndsrc == -9) {
    strcopyn(filnam, "CALIBRATION", sizeof filnam);
    nfils = 0;
    fsize = calibrate;
    sndsrc = 0;
    return 1;
  }
  if (sendarray) {
    if (filcnt > 0) {  // the array is one file, sent once
      filnam[0] = '\0';
      return 0;
    }
    nfils = 0;
    fsize = -1;
    sndsrc = 0;
    strcopyn(filnam, "_array_x_", sizeof filnam);
    return 1;
  }
  if (sndsrc == 0) {
    if (nfils > 0 && cmlist && cmlist[0]) {
      strcopyn(filnam, cmlist[0], sizeof filnam);
      nfils = 0;
      return 1;
    }
    return 0;
  }
  if (czseen) {
    tl(6, "Transaction cancelled", "", 0);
    return -4;
  }
  char buf[1024];
  for (;;) {
    xbsafepoint();
    if (sndsrc == -1) {
      // Walking an expansion: directories are skipped.
      while (znext(buf) > 0 && buf[0]) {
        if (checkname(buf)) return 1;  // a directory is not a file to send
      }
      sndsrc = 1;
      // A list file or the send list goes on to its next entry.
      if (nfils <= 0 && !filefile && !addlist) {
        filnam[0] = '\0';
        return 0;
      }
    }
    // The next specification.
    const char *spec;
    char line[1024];
    if (filefile) {
      if (chkfn(ZMISCF) <= 0 && !zopeni(ZMISCF, filefile)) {
        free(filefile);
        filefile = nullptr;
        return 0;
      }
      if (zsinl(ZMISCF, line, sizeof line) < 0) {
        zclose(ZMISCF);
        free(filefile);
        filefile = nullptr;
        filnam[0] = '\0';
        return 0;
      }
      nfils--;
      spec = line;
    } else if (addlist) {
      if (!addlistp) {
        filnam[0] = '\0';
        return 0;
      }
      if (!addlistp->name) {
        conprintf("?Internal error expanding ADD list\n");
        return -5;
      }
      spec = addlistp->name;
      cmarg2 = addlistp->asname ? addlistp->asname : const_cast<char *>("");
      binary = addlistp->mode;
      addlistp = addlistp->next;
    } else {
      if (nfils-- <= 0) {
        filnam[0] = '\0';
        return 0;
      }
      if (nfils < 0 || !cmlist || !*cmlist) {
        spec = cmarg;
        nfils = 0;
      } else {
        spec = *cmlist++;
      }
    }
    if (!spec || !*spec) continue;
    // A relative name on the server is looked up along the GET path.
    int ndirs = (server && spec[0] != '/' && spec[0] != '~') ? ngetpath : 0;
    for (int d = -1; d < ndirs; d++) {
      char cand[1024];
      if (d < 0) {
        if (ndirs > 0) continue;
        strcopyn(cand, spec, sizeof cand);
      } else {
        snprintf(cand, sizeof cand, "%s%s", getpath[d] ? getpath[d] : "", spec);
      }
      if ((!haswild(cand) && recursive <= 0 && strcmp(cand, ".") != 0) || zchki(cand) >= 0) {
        if (checkname(cand)) return 1;
        continue;
      }
      int fl = (matchdot ? ZX_MATCHDOT : 0) | (recursive > 0 ? ZX_RECURSE : 0);
      int n = nzxpand(cand, fl);
      if (n < 0) return -5;
      if (n == 0) continue;
      if (n == 1) {
        if (znext(buf) > 0 && checkname(buf)) return 1;
        break;
      }
      sndsrc = -1;
      while (znext(buf) > 0 && buf[0]) {
        if (checkname(buf)) return 1;  // a directory is not a file to send
      }
      sndsrc = 1;
      break;
    }
  }
}

int sfile(int x) {
  if (sndfilter && *sndfilter) pipesend = 1;
  lsshifted = 0;
  if (nxtpkt() < 0) return 0;
  if (x) {
    binary = 0;
    strcopyn(pktnam, xfertitle ? xfertitle : "", sizeof pktnam);
  } else {
    if (!cmarg2) cmarg2 = const_cast<char *>("");
    if (xfermode == 0 && !addlist) {
      if (wearealike && tcharset == 0) {
        binary = 1;
      } else if (patterns && !pipesend) {
        if (binary) {
          for (int i = 0; i < FTPSIZ && textpat[i]; i++)
            if (xbmatch(textpat[i], filnam, filecase, 0)) {
              binary = 0;
              break;
            }
        }
        if (binary != 1) {
          for (int i = 0; i < FTPSIZ && binpat[i]; i++)
            if (xbmatch(binpat[i], filnam, filecase, 0)) {
              binary = 1;
              break;
            }
        }
      }
    }
    if (*cmarg2) {
      char *p = pktnam;
      int room = (int)sizeof pktnam - 1;
      if (!(cmdquote && cmdparsehooks.expand(cmarg2, &p, &room) >= 0)) strcopyn(pktnam, cmarg2, sizeof pktnam);
    } else {
      int conv = calibrate ? 0 : fncnv, paths = calibrate ? 0 : fnspath;
      if (pipesend || (sndfilter && *sndfilter)) {
        conv = 0;
        paths = 2;
      }
      nzltor(filnam, pktnam, conv, paths, sizeof pktnam);
      if (!pktnam[0]) snprintf(pktnam, sizeof pktnam, "FILE%02d", filcnt);
    }
    if (sndfilter && *sndfilter) {
      // The file's name reaches the filter's shell as one quoted word, in
      // place of \v(filename), before the rest is expanded: a local file
      // may have been named by a peer.
      std::string t = cmdwithname(sndfilter, filnam, CMDNAME_VAR | CMDNAME_EXPAND);
      char fbuf[1024];
      char *p = fbuf;
      int room = 1023;
      if (cmdparsehooks.expand(t.c_str(), &p, &room) < 0 || room <= 0) {
        conprintf("?Sorry, send filter + filename too long, %d max.\n", 1023);
        return 0;
      }
      strcopyn(filnam, fbuf, sizeof filnam);
    }
  }
  if (!x) {
    if (!openi(filnam)) return 0;
    if (!binary && sendmode == 2) {
      snprintf(epktmsg, sizeof epktmsg, "Recovery attempted in TEXT mode: %.900s", filnam);
      return 0;
    }
    if (sendmode == 3 && sendstart > 0 && zfseek(sendstart) < 0) return 0;
  }
  int len = encstr(pktnam);
  if (len < 0) len = 0;
  int r = spack(x ? 'X' : 'F', pktnum, len, data);
  if (r < 0) return r;
  setxlatype(tcharset, fcharset);
  if (!x) {
    if (localxfer && displayon()) {
      scr(1, 'F', pktnum, filnam);
      scr(2, 0, 0, pktnam);
      scr(3, 0, calibrate ? calibrate : fsize, "");
    }
    // The full path: looked up with the links resolved for the transaction
    // log; otherwise made from the directory of the transfer.
    char full[1024];
    zfnqfpres *q = nullptr;
    if (sendarray || filnam[0] == '/') {
      makestr(&lastsent, filnam);
    } else if (tralog && (q = zfnqfp(filnam, sizeof full, full)) && q->fpath) {
      makestr(&lastsent, q->fpath);
    } else {
      std::string path = xfercwd();
      if (!path.empty()) path += '/';
      path += filnam;
      makestr(&lastsent, path.c_str());
    }
    tl(6, "Sending", lastsent, 0);
    tl(6, " as", pktnam, 0);
    if (binary) {
      tl(5, " mode: binary", "", binary);
    } else {
      tl(4, " mode: text", "", 0);
      tlogcharsets(" file character set", " xfer character set");
    }
  }
  filcnt++;
  pktfirst = 1;
  ffc = 0;
  cancelpos = -1;
  lastrefusal = -1;
  fstart();
  return 1;
}

static int sdata1(void);

// A stream's packets held for one write go out when the burst ends.
int sdata(void) {
  int r = sdata1();
  if (streaming && pkt_writefn == ttol) ttolflush();
  return r;
}

static int sdata1(void) {
  if (pktfirst == 1) draining = 0;
  if (draining) return winlo == pktnum ? -1 : 0;
  while (sbufnum > 0 || streaming) {
    if (streaming) {
      pktnum = (pktnum + 1) % 64;
      winlo = pktnum;
      if (getsbuf(pktnum) < 0) return 0;
    } else if (nxtpkt() < 0) {
      return 0;
    }
    if (chkint() < 0) return -9;
    if (cxseen || czseen) {
      if (wslots > 1) {
        draining = 1;
        return 0;
      }
      return -1;
    }
    int len;
    pktfpos[pktnum] = ffc - encheld();
    if (binary && parity == 0 && !memstr && !funcstr)
      len = bgetpkt(spsiz);
    else
      len = getpkt(spsiz, 1);
    if (len == -3) len = 0;
    else if (len == 0) {
      if (pktnum == winlo) return -1;
      draining = 1;
      return 0;
    } else if (len < 0) {
      return len;
    }
    int r = spack('D', pktnum, len, data);
    if (r == -1) return -2;  // the line failed: not the end of the file
    if (r < 0) return r;
    if (streaming) winlo = pktnum;
    // A line that stopped taking our packets: we listen before writing
    // more (an error from the peer may wait there), and input() decides
    // whether the line is gone.
    if (stallsince) return 1;
    // A packet held for one write with the next ones: the line is looked
    // at once that write has gone out.
    if (streaming && ttolheld()) continue;
    int w = pkt_chkfn == ttchk ? ttpending() : pkt_chkfn();
    if (w < 0) return w;
    if (w > bctused + 4) return 1;
  }
  return 1;
}

int szeof(const char *s) {
  lsshifted = 0;
  int r;
  if (s && *s) {
    r = spack('Z', pktnum, 1, const_cast<char *>(s));
    xitsta |= 2;
    filskipped++;
    filefails++;
  } else {
    r = spack('Z', pktnum, 0, const_cast<char *>(""));
  }
  if (r < 0) return r;
  discard = 0;
  pipesend = 0;
  return 0;
}

int seof(int disc) {
  if (getsbuf(pktnum) < 0) return -1;
  return szeof(disc ? "D" : "");
}

int sxeof(int disc) {
  if (nxtpkt() < 0) return -1;
  return szeof(disc ? "D" : "");
}

int seot(void) {
  if (nxtpkt() < 0) return -1;
  int r = spack('B', pktnum, 0, const_cast<char *>(""));
  if (r < 0) return r;
  discard = czseen = cxseen = 0;
  tstats();
  return 0;
}
