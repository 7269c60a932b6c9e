// Server answers sent as text transfers (REMOTE HELP, TYPE, DIRECTORY,
// DELETE, the output of HOST, SPACE and WHO, a long QUERY value), each from
// a byte source the data encoder reads; and the client's side of a short
// answer that comes in the acknowledgement itself.
#include "cmdparse/cmdcodes.h"
#include "cmdparse/cmdparse.h"
#include "protocol/engine_int.h"
#include "protocol/server.h"
#include "sys/version.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int dirdotf = 0, dirbkup = 1, dirheading = 0;  // SET OPTIONS DIRECTORY

const char *enbltext(int x) {
  static const char *const words[] = {"Disabled", "Local only", "Remote only", "Enabled"};
  return words[x & 3];
}

int shortresends = 0;  // times the current request went again (rcv_shortreply)

// The line buffer of the function sources: the longest directory line is
// a permission text, a size, the date, a name and a link target of up to
// 1023 characters each, with their separators.
static char funcbuf[2 * 1024 + 128];
static int funcnxt = 0, funclen = 0;
static int nxpnd = 0;          // names of the expansion still to list; -1 summary made
static long ndirs = 0, nfiles = 0, nbytes = 0;
static int helprow = 0;
static int dirhead = 0, dirbk = 0;  // the listing's heading and backup flags
static char xtitle[1024];      // what xfertitle points at

// The status words of a switch as Internet service (enbltext otherwise).
static const char *const svcenbltext[4] = {"Disabled", "Disabled", "Enabled", "Enabled"};

// funcbuf := the formatted text; the next byte to hand out is its first.
static void fbset(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void fbset(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(funcbuf, sizeof funcbuf, fmt, ap);
  va_end(ap);
  if (n < 0) n = 0;
  if (n > (int)sizeof funcbuf - 1) n = (int)sizeof funcbuf - 1;
  funclen = n;
  funcnxt = 0;
}

static int fbnext(void) {
  if (funcnxt < funclen) return (unsigned char)funcbuf[funcnxt++];
  return -1;
}

static void settitle(const char *t) {
  strcopyn(xtitle, t ? t : "", sizeof xtitle);
  xfertitle = xtitle;
}

// The common start of a text reply from the function source fn.
static int startfunc(int (*fn)(void)) {
  nfils = 0;
  xflg = 1;
  binary = 0;
  memstr = 0;
  funcstr = 1;
  funcptr = fn;
  pktfirst = 1;
  return sinit();
}

// ---- REMOTE HELP ------------------------------------------------------------------

static const struct {
  const char *fmt;
  int *sw;
  int svcoff;  // 0 as Internet service
  const char *desc;
} helprows[21] = {
  {" GET                %-14s%s\n", &en_get, 0, "Transfer file(s) from server to client."},
  {" SEND               %-14s%s\n", &en_send, 0, "Transfer file(s) from client to server."},
  {" MAIL               %-14s%s\n", &en_mail, 1, "Send file(s) as e-mail."},
  {" REMOTE ASSIGN      %-14s%s\n", &en_assign, 0, "Assign value to server variable or macro."},
  {" REMOTE CD          %-14s%s\n", &en_cd, 0, "Change server's directory."},
  {" REMOTE COPY        %-14s%s\n", &en_copy, 0, "Copy a file on the server."},
  {" REMOTE DELETE      %-14s%s\n", &en_delete, 0, "Delete a file on the server."},
  {" REMOTE DIRECTORY   %-14s%s\n", &en_dir, 0, "List files on the server."},
  {" REMOTE EXIT        %-14s%s\n", &en_exit, 0, "Exit from Xamber server program."},
  {" REMOTE HOST        %-14s%s\n", &en_host, 1, "Execute a shell command on the server."},
  {" REMOTE PRINT       %-14s%s\n", &en_print, 1, "Send a file to the server for printing."},
  {" REMOTE QUERY       %-14s%s\n", &en_query, 0, "Get value of server variable or macro."},
  {" REMOTE MKDIR       %-14s%s\n", &en_mkdir, 0, "Create a directory on the server."},
  {" REMOTE RMDIR       %-14s%s\n", &en_rmdir, 0, "Remove a directory on the server."},
  {" REMOTE RENAME      %-14s%s\n", &en_rename, 0, "Rename a file on the server."},
  {" REMOTE SET         %-14s%s\n", &en_set, 0, "Set a parameter on the server"},
  {" REMOTE SPACE       %-14s%s\n", &en_space, 0, "Inquire about disk space on the server."},
  {" REMOTE TYPE        %-14s%s\n", &en_type, 0, "Display a server file on your screen."},
  {" REMOTE WHO         %-14s%s\n", &en_who, 1, "List who is logged in to the server."},
  {" FINISH             %-14s%s\n", &en_fin, 0, nullptr},
  {" BYE                %-14s%s\n\n", &en_bye, 0, "Log the server out and disconnect."},
};

static int nxthelp(void) {
  if (funcnxt < funclen) return fbnext();
  if (helprow > 20) return -1;
  int r = helprow++;
  int v = *helprows[r].sw;
  if (inserver && helprows[r].svcoff) v = 0;
  if (v < 0 || v > 3) v = 0;
  const char *status = inserver ? svcenbltext[v] : enbltext(v);
  const char *desc = helprows[r].desc;
  if (!desc)
    desc = srvexit ? "Exit from Xamber server program." : "Return the server to its command prompt.";
  char row[160];
  snprintf(row, sizeof row, helprows[r].fmt, status, desc);
  if (r == 0)
    fbset("%s%s%s", "Client Command     Status        Description\n",
          x_login && !x_logged ? " REMOTE LOGIN       required\n" : "", row);
  else
    fbset("%s", row);
  return fbnext();
}

int sendhelp(int) {
  settitle("REMOTE HELP");
  fbset("Xamber %s,%s\n\n%s", version ? version : "", platname ? platname : "",
        inserver ? "Internet Xamber Service (EXPERIMENTAL)\n\n" : "");
  helprow = 0;
  return startfunc(nxthelp);
}

// ---- REMOTE TYPE -----------------------------------------------------------------

static int nxttype(void) {
  int c = 0;
  int r = zchin(ZINPUTF, &c);
  if (r < 0) {
    zclose(ZINPUTF);
    return -1;
  }
  return r & 0xFF;
}

int sendtype(char *file) {
  char name[1024];
  strcopyn(name, file ? file : "", sizeof name);
  if (zchki(name) == -2) return 0;
  if (!zopeni(ZINPUTF, name)) return 0;
  settitle("type");
  // The channel is closed by whoever ends the reply, also when it is
  // interrupted before the end of the file.
  i_isopen = 1;
  return startfunc(nxttype);
}

// ---- REMOTE DIRECTORY -------------------------------------------------------------

static int nxtdir(void) {
  if (funcnxt < funclen) return fbnext();
  char name[1024];
  while (nxpnd > 0) {
    nxpnd--;
    if (znext(name) <= 0 || !name[0]) {
      nxpnd = 0;
      break;
    }
    if (!dirbk && xbmatch("*.~[0-9]*~", name, filecase, 1)) continue;
    long size = zgetfs(name);
    int isd = itsadir;
    int islink = lastislink;
    char target[1024];
    strcopyn(target, islink ? linkname : "", sizeof target);
    char date[24];
    const char *d = zfcdat(name);
    if (d && strlen(d) >= 17)
      snprintf(date, sizeof date, "%.4s-%.2s-%.2s %.8s", d, d + 4, d + 6, d + 9);
    else
      strcopyn(date, "0000-00-00 00:00:00", sizeof date);
    const char *perm = ziperm(name);
    if (isd) {
      ndirs++;
    } else {
      nfiles++;
      if (size > 0) nbytes += size;
    }
    const char *arrow = islink && target[0] ? " -> " : "";
    if (perm && *perm)
      fbset("%10s%10ld  %s  %s%s%s\n", perm, size, date, name, arrow, arrow[0] ? target : "");
    else
      fbset("%10ld  %s  %s%s%s\n", size, date, name, arrow, arrow[0] ? target : "");
    return fbnext();
  }
  if (dirhead && nxpnd == 0) {
    fbset("%sSummary: %ld director%s, %ld file%s, %ld byte%s%s",
          (ndirs && nfiles && nbytes) ? "" : "\n", ndirs, ndirs == 1 ? "y" : "ies", nfiles,
          nfiles == 1 ? "" : "s", nbytes, nbytes == 1 ? "" : "s", "\n");
    nxpnd = -1;
  } else {
    funclen = funcnxt = 0;
  }
  return fbnext();
}

int snddir(char *spec) {
  dirhead = dirheading > 0;
  dirbk = dirbkup > 0;
  int dotf = dirdotf > 0;
  char sbuf[1024 + 4];
  if (!spec || !*spec)
    strcopyn(sbuf, "./*", sizeof sbuf);
  else
    strcopyn(sbuf, spec, 1024);
  ndirs = nfiles = nbytes = 0;
  char full[1024];
  zfnqfpres *q = zfnqfp(sbuf, (int)sizeof full, full);
  const char *fp = q && q->fpath && *q->fpath ? q->fpath : sbuf;
  if (dirhead)
    fbset("Listing files: %s%s%s", fp, "\n", "\n");
  else
    funclen = funcnxt = 0;
  diractive = 1;
  if (!haswild(sbuf) && isdir(sbuf)) {
    size_t n = strlen(sbuf);
    if (n + 2 < sizeof sbuf) strcat(sbuf, n && sbuf[n - 1] == '/' ? "*" : "/*");
  }
  int flags = (dotf ? ZX_MATCHDOT : 0) | (recursive ? ZX_RECURSE : 0);
  nxpnd = nzxpand(sbuf, flags);
  if (nxpnd > 0) sortstrings(expnames, nullptr, nxpnd, 0, 0, 1);
  if (nxpnd <= 0) return -1;
  if (strlen(sbuf) > 1012) {
    settitle("DIRECTORY");
  } else {
    char t[1024];
    snprintf(t, sizeof t, "DIRECTORY %.1012s", sbuf);
    settitle(t);
  }
  return startfunc(nxtdir);
}

// ---- REMOTE DELETE ------------------------------------------------------------------

static int nxtdel(void) {
  for (;;) {
    if (funcnxt < funclen) return fbnext();
    if (nxpnd > 0) {
      char name[1024];
      nxpnd--;
      if (znext(name) <= 0 || !name[0]) {
        nxpnd = 0;
        continue;
      }
      const char *shown = strrchr(name, '/');
      shown = shown ? shown + 1 : name;
      long s = zchki(name);
      if (s < 0) {
        fbset(" directory: %s%s", shown, "\n");
      } else if (zdelet(name) < 0) {
        fbset(" %10s: %s%s", "skipping", shown, "\n");
      } else {
        nfiles++;
        nbytes += s;
        fbset(" %10s: %s%s", "deleted", shown, "\n");
      }
      continue;
    }
    if (nxpnd == 0) {
      fbset("%s%ld file%s deleted, %ld byte%s freed%s", "\n", nfiles, nfiles == 1 ? "" : "s",
            nbytes, nbytes == 1 ? "" : "s", "\n");
      nxpnd = -1;
      continue;
    }
    funclen = funcnxt = 0;
    return -1;
  }
}

int srvdelete(char *spec) {
  if (!spec || !*spec) return 0;
  char sbuf[1024];
  strcopyn(sbuf, spec, sizeof sbuf);
  nbytes = nfiles = 0;
  fbset("Deleting \"%s\"%s", sbuf, "\n");
  nxpnd = nzxpand(sbuf, matchdot ? ZX_FILONLY | ZX_MATCHDOT : ZX_FILONLY);
  if (nxpnd <= 0) return -1;
  settitle("REMOTE DELETE");
  return startfunc(nxtdel);
}

// ---- Command output -----------------------------------------------------------------

int syscmd(char *cmd, char *arg) {
  i_isopen = 0;
  if (!cmd || !*cmd) return 0;
  if (!arg) arg = const_cast<char *>("");
  std::string title = std::string(cmd) + arg;
  int r;
  if (*arg) {
    // The client's text reaches the command as one argument, untouched by
    // any shell: the configured command's words, then the text.
    std::vector<std::string> words;
    for (const char *p = cmd; *p;) {
      while (*p == ' ' || *p == '\t') p++;
      if (!*p) break;
      const char *e = p;
      while (*e && *e != ' ' && *e != '\t') e++;
      words.emplace_back(p, (size_t)(e - p));
      p = e;
    }
    if (words.empty()) return 0;
    words.emplace_back(arg);
    std::vector<char *> argv;
    for (auto &w : words) argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    r = zxcmdv(ZINPUTF, argv.data());
  } else {
    r = zxcmd(ZINPUTF, cmd);
  }
  if (r <= 0) return 0;
  settitle(title.c_str());
  sndsrc = 0;
  nfils = 0;
  xflg = 1;
  binary = 0;
  memstr = funcstr = 0;
  funcptr = nullptr;
  i_isopen = 1;
  return sinit();
}

// ---- A long value ----------------------------------------------------------------

int sendstr(char *s) {
  settitle(version);
  nfils = 0;
  xflg = 1;
  binary = 0;
  funcstr = 0;
  memstr = 1;
  memptr = s ? s : "";
  pktfirst = 1;
  return sinit();
}

// ---- The client's short reply -------------------------------------------------------------

// The capture of a reply that goes to a file as well.
static int capfile(int c) {
  if (querybufn < QUERYBUFSIZ) {
    querybuf[querybufn++] = (char)c;
    querybuf[querybufn] = '\0';
    querybufp = querybuf + querybufn;
  }
  return putfilx(c);
}

int rcv_shortreply(void) {
  success = 0;
  const char *d = rdatap ? rdatap : "";
  if (ipktreplen > 0 && strncmp(d, ipktreply, (size_t)ipktreplen) == 0) {
    // A repeated acknowledgement of our I packet: the request goes again,
    // as often as the retry limit allows.
    // The request goes with the sequence number and buffers it had.
    if (reqsent && shortresends++ < retrylimit) {
      tinit(0);
      if (scmd(reqsent, cmarg) >= 0) return GO_ON;
    }
    shortresends = 0;
    return quog_fail(reqerrmsg[0] ? reqerrmsg : "Too many retries");
  }
  shortresends = 0;
  ipktreply[0] = '\0';
  ipktreplen = 0;
  if (querycap) {
    querybufp = querybuf;
    querybufn = 0;
    querybuf[0] = '\0';
  }
  // The reply is text for the screen or for the REMOTE command's target,
  // not a received file.
  xflg = 1;
  initattr(&iattr);
  rf_err = "Can't open file";
  int r;
  if (remfile)
    r = rempipe ? openc(ZOFILE, remdest) : opena(remdest, &iattr);
  else
    r = opent(&iattr);
  if (!r) return quog_fail(rf_err);
  int (*sink)(int) = !remfile ? putscr : querycap ? capfile : putfilx;
  if (decode(const_cast<char *>(d), sink, 1) < 0) return quog_fail(wrfailmsg("Error writing data"));
  if (*d) {
    if (remfile)
      zsoutl(ZOFILE, "");
    else if (!(querycap && cmdsource() != 0))
      conputline("");
  }
  if (byeclose && network) {
    msleep(500);
    byeclose = 0;
    ttclos(0);
  }
  clsof(0);
  tfigures();  // the elapsed time and rate of this request
  success = !(xferfailed || usrcancel);
  return quog_end();
}
