// The protocol state machine: quog reads one input at a time from input(),
// looks up the action for the current state in pstatetab and runs it. The
// table holds action numbers; actions[] gives each number its handler, named
// for the input and state it answers. A handler either goes on (GO_ON) or
// gives the value quog returns.
#include "cmdparse/cmdcodes.h"
#include "cmdparse/hooks.h"
#include "protocol/engine_int.h"
#include "protocol/hooks.h"
#include "protocol/server.h"
#include "sys/hooks.h"
#include <climits>
#include <cstring>

int pstate = 0;
char vstate = 0;
char reqcmd = 0;
char reqsent = 0;  // the type of the request that went last (for a resend)
int reqreget = 0, reqretrieve = 0, reqopkt = 0;
char ipktreply[32];
int ipktreplen = 0;
int cancelacks = 0;
int sv_recursive = -1, sv_fnspath = -1, sv_timint = -1;

// ---- common endings --------------------------------------------------------

int displayon(void) { return local && !backgrd && fxdstyle != 0; }

void resumetrace(void) {
  debug(F101, "RESUME server", server ? "server=1" : "server=0", justone);
}

// Back to waiting for a server command.
int quog_serve(void) {
  xferputback();  // what the last client's send-init lowered
  if (tinit(1) < 0) return -9;
  resetc();
  nakstate = 1;
  what = W_NOTHING;
  cmarg2 = const_cast<char *>("");
  sendmode = 0;
  havefs = 0;
  recursive = sv_recursive;
  fnspath = sv_fnspath;
  pstate = ST_SERVE;
  return GO_ON;
}

// The end of a finished or failed operation.
int quog_end(void) {
  resumetrace();
  if (!server) return 0;
  if (justone) {
    justone = 0;
    return 0;
  }
  return quog_serve();
}

int quog_fail(const char *text) {
  errpkt(text);
  return quog_end();
}

int quog_loginserve(void) {
  errpkt("Login required");
  return quog_serve();
}

static int notlogged(void) { return x_login && !x_logged; }

// A client of a connection our own listener accepted may not run
// commands, delete or remove anything before it has logged in.
int srvunproven(void) { return tcp_incoming && !x_logged; }

void streamon(void) {
  if (streamok) {
    if (!streaming) streamtimo = timint;
    streaming = 1;
    timint = 0;
  }
  debug(F101, "streamon streaming", "", streaming);
  debug(F101, "streamon receiver timeout", "", streamtimo);
}

int allowed(int sw) {
  if (local && !tcp_incoming) return (sw & 1) != 0;
  return (sw & 2) != 0;
}

// The server's syslog line: the command's name and, unless noarg, its text.
void srvsyslog(const char *what_, int noarg) {
  debug(F110, "server", what_, 0);
  if (xbxlogging && xbxsyslog > 3)
    xbsyslog(4, 1, const_cast<char *>("server"), const_cast<char *>(what_),
             noarg || !srvcmd ? const_cast<char *>("") : srvcmd);
}

// The session database's record of what the server is doing.
static void slot(int w, const char *s1, const char *s2, const char *s3) {
  syshooks.sessionrecord(w, s1, s2 ? s2 : "", s3 ? s3 : "");
}

// ---- start letters -----------------------------------------------------------

static int start_send(void) {  // 's' send
  if (tinit(1) < 0) return -9;
  if (sinit() > 0) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_end();
}

static int start_receive(void) {  // 'v' receive
  if (tinit(1) < 0) return -9;
  nakstate = 1;
  pstate = ST_GET;
  return GO_ON;
}

// The GET family: the I packet first, then the request.
static int getstart(int reget, int retrieve, int opkt, int clearreply) {
  if (tinit(1) < 0) return -9;
  vstate = ST_GET;
  reqreget = reget;
  reqretrieve = retrieve;
  reqopkt = opkt;
  reqcmd = 0;
  if (clearreply) {
    ipktreply[0] = '\0';
    ipktreplen = 0;
  }
  if (sipkt('I') >= 0) {
    pstate = ST_IPKT;
    return GO_ON;
  }
  return quog_end();
}

static int start_get(void) { return getstart(0, 0, 0, 1); }                  // 'r'
static int start_retrieve(void) { return getstart(0, 1, 0, 0); }                  // 'h'
static int start_reget(void) { return getstart(1, 0, 0, 0); }                  // 'j'
static int start_oget(void) {                                                 // 'o'
  return getstart((oopts & 4) ? 1 : 0, (oopts & 1) ? 1 : 0, 1, 0);
}

static int reqstart(char cmd) {
  if (tinit(1) < 0) return -9;
  // The figures of the request are its own, never an earlier transfer's.
  resetc();
  filcnt = 0;
  ffc = 0;
  statzero();
  // A failed remote or server command shows in the exit status as such
  // (bit 8), not as the fatal bit that "setting up" would give.
  what = W_REMOTE;
  vstate = ST_RGEN;
  reqcmd = cmd;
  if (sipkt('I') >= 0) {
    pstate = ST_IPKT;
    return GO_ON;
  }
  return quog_end();
}

static int start_hostreq(void) { return reqstart('C'); }  // 'c' remote host command
static int start_protoreq(void) { return reqstart('K'); }  // 'k' remote protocol command
static int start_genericreq(void) { return reqstart('G'); }  // 'g' generic command

static int start_server(void) {  // 'x' server
  if (!allowed(en_delete) && fncact != 0 && fncact != 4) {
    g_fncact = fncact;
    fncact = 0;
  }
  int keep = justone;
  int r = quog_serve();
  justone = keep;
  slot(0, "SERVER", "", "");
  return r;
}

static int start_abort(void) {  // 'a' abort
  if (!data && tinit(1) < 0) return -9;
  int wasset = epktsent, obu = bctused, obl = bctl;
  if (wasset) bctused = bctl = 1;
  errpkt("User cancelled");
  if (wasset) {
    epktsent = 0;
    bctused = obu;
    bctl = obl;
  }
  success = 0;
  return 0;
}

// ---- the peer's send-init and the I-packet exchange -------------------------

static int rcv_sinitpkt(void) {
  int r = rcv_s_pkt();
  return r < 0 ? GO_ON : r;
}

// The request that follows the I packet: 1 or more O packets to go,
// 0 done, negative failed.
static int sendrequest(void) {
  int r = 0;
  if (reqcmd) {
    tinit(0);
    reqsent = reqcmd;
    r = scmd(reqcmd, cmarg);
    if (r > 0) r = 0;
    reqcmd = 0;
  } else if (vstate == ST_GET) {
    r = srinit(reqreget, reqretrieve, reqopkt);
  }
  return r;
}

static int requestfailed(void) {
  errpkt(reqerrmsg[0] ? reqerrmsg : "Error sending string");
  success = 0;
  return quog_end();
}

static int rcv_ipktack(void) {  // Y in ipkt
  int n = (int)strlen(rdatap ? rdatap : "");
  if (n > 31) n = 31;
  memcpy(ipktreply, rdatap ? rdatap : "", (size_t)n);
  ipktreply[n] = '\0';
  ipktreplen = n;
  shortresends = 0;
  spar(rdatap);
  winlo = 0;
  int r = sendrequest();
  if (r > 0) {
    pstate = ST_SSOPKT;
    return GO_ON;
  }
  if (r == 0) {
    timerreset();
    ftimerreset();
    winlo = 0;
    nakstate = 1;
    pstate = vstate;
    return GO_ON;
  }
  return requestfailed();
}

static int rcv_opktack(void) {  // Y in ssopkt
  int r = sopkt();
  if (r > 0) return GO_ON;
  if (r == 0) {
    timerreset();
    ftimerreset();
    winlo = 0;
    nakstate = 1;
    pstate = vstate;
    return GO_ON;
  }
  return requestfailed();
}

static int rcv_ipkterror(void) {  // E in ipkt: the peer does not know I packets
  winlo = 0;
  int r = sendrequest();
  if (r >= 1) {
    pstate = ST_SSOPKT;
    return GO_ON;
  }
  if (r == 0) {
    winlo = 0;
    freerpkt(winlo);
    nakstate = 1;
    pstate = vstate;
    return GO_ON;
  }
  return requestfailed();
}

static int rcv_getack(void) {  // Y in get
  srinit(reqreget, reqretrieve, reqopkt);
  return GO_ON;
}

static int rcv_ipkt(void) {  // I in serve or get
  spar(rdatap);
  ack1(rpar());
  tinit(0);
  return GO_ON;
}

// ---- requests to the server ----------------------------------------------------

static int getreq(int reget, const char *logtext) {
  if (sgetinit(reget, 0) < 0) return quog_end();
  srvsyslog(logtext, 0);
  pstate = ST_SSINIT;
  return GO_ON;
}

static int srv_get(void) {  // R: GET
  if (notlogged()) return quog_loginserve();
  return getreq(0, "GET");
}

static int srv_getdelete(void) {  // H: GET /DELETE
  if (notlogged()) return quog_fail("Login required");
  if (!allowed(en_delete) || srvunproven()) return quog_fail("Deleting files is disabled");
  if (sgetinit(0, 0) < 0) return quog_end();
  moving = 1;
  srvsyslog("GET /DELETE", 0);
  pstate = ST_SSINIT;
  return GO_ON;
}

static int srv_getrecursive(void) {  // V: GET /RECURSIVE
  recursive = 1;
  if (fnspath == 0) fnspath = 1;
  if (notlogged()) return quog_fail("Login required");
  return getreq(0, "GET /RECURSIVE");
}

static int srv_getrecdelete(void) {  // W: GET /RECURSIVE /DELETE
  recursive = 1;
  if (fnspath == 0) fnspath = 1;
  moving = 1;
  if (notlogged()) return quog_fail("Login required");
  if (!allowed(en_delete) || srvunproven()) return quog_fail("Deleting files is disabled");
  return getreq(0, "GET /RECURSIVE /DELETE");
}

static int srv_getrecover(void) {  // J: GET /RECOVER
  if (notlogged()) return quog_loginserve();
  return getreq(1, "GET /RECOVER");
}

static int opkt(int stayin) {
  if (notlogged()) return quog_loginserve();
  int r = sgetinit(0, 1);
  if (r < 0) return quog_end();
  if (r > 0) {
    ack();
    pstate = stayin;
    return GO_ON;
  }
  srvsyslog("EXTENDED GET", 0);
  pstate = ST_SSINIT;
  return GO_ON;
}

static int srv_opkt(void) { return opkt(ST_ROPKT); }  // O in serve
static int srv_opktmore(void) { return opkt(ST_ROPKT); }  // O in ropkt

// Only the generic-command letters the table knows are acted on in the
// generic state; the letter is fed back through sstate.
static const char genericletters[] = "ACDEFHIKLRSTUVWXdm";

static void srvtimint(void) {
  if (!streaming && timint < 1) timint = chktimo(rtimo, stimoset);
}

static int srv_generic(void) {  // G: generic command
  decodesrv();
  int c = (unsigned char)srvcmd[0];
  if (!c) return quog_fail("Badly formed server command");
  if (!strchr(genericletters, c)) {
    // A start letter or anything else must not reach the generic state.
    return quog_fail("Unimplemented REMOTE command");
  }
  sstate = (char)c;
  if (notlogged() && c != 'H' && c != 'I' && c != 'L') return quog_loginserve();
  nakstate = 0;
  what = W_REMOTE;
  srvtimint();
  binary = 0;
  pstate = ST_GENERIC;
  return GO_ON;
}

static int srv_host(void) {  // C: host command
  if (notlogged()) return quog_loginserve();
  if (!allowed(en_host) || srvunproven()) return quog_fail("REMOTE HOST disabled");
  if (nopush) return quog_fail("HOST commands not available");
  decodesrv();
  nakstate = 0;
  binary = 0;
  if (syscmd(srvcmd, const_cast<char *>(""))) {
    what = W_REMOTE;
    srvtimint();
    srvsyslog("REMOTE HOST", 0);
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_fail("Can't do system command");
}

static int srv_quit(void) {  // q in serve
  int r = srv_timeout();
  return r < 0 ? GO_ON : r;
}

static int srv_nak(void) { return quog_fail("Did you say RECEIVE instead of GET?"); }

static int srv_unknown(void) {
  if (quog_lastinput == 'E' || quog_lastinput == 'Y') return quog_end();
  return quog_fail("Unimplemented server function");
}

// ---- generic commands ---------------------------------------------------------

// The first argument of the generic command in srvcmd, "" when it has
// none (a command letter alone has nothing behind it to read).
static char *garg(void) {
  static char buf[GENREQ_SIZE];
  genfield(srvcmd, 0, buf, sizeof buf);
  return buf;
}

// Unless CD is allowed, a file argument must be a bare name.
static int confined(const char *arg) {
  if (allowed(en_cd)) return 0;
  char *base = nullptr;
  zstrip(arg, &base);
  return !base || strcmp(base, arg) != 0;
}

static int gen_login(void) {  // I: REMOTE LOGIN and LOGOUT
  int r = srv_login();
  return r < 0 ? GO_ON : r;
}

static int gen_cd(void) {  // C: REMOTE CD
  srvsyslog("REMOTE CD", 0);
  if (!allowed(en_cd)) return quog_fail("REMOTE CD disabled");
  int r = cwd(srvcmd + 1);
  slot(what, "REMOTE CD", garg(), "");
  if (r == 0) return quog_fail("Can't change directory");
  if (r == 1) {
    success = 1;
    return quog_end();
  }
  if (!allowed(en_type)) return quog_fail("REMOTE TYPE disabled");
  const char *found = nullptr;
  for (int i = 0; i < 8; i++)
    if (cdmsgfiles[i] && zchki(cdmsgfiles[i]) >= 0) {
      found = cdmsgfiles[i];
      break;
    }
  binary = 0;
  if (found && sendtype(const_cast<char *>(found))) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  char *d = zgtdir();
  ack1(d ? d : const_cast<char *>(""));
  success = 1;
  return quog_end();
}

static int gen_pwd(void) {  // A: REMOTE PWD
  srvsyslog("REMOTE PWD", 1);
  if (!allowed(en_cd)) return quog_fail("REMOTE CD disabled");
  if (encstr(zgtdir()) < 0) {
    ack();
    success = 0;
  } else {
    ack1(data);
    success = 1;
  }
  return quog_end();
}

static int gen_directory(void) {  // D: REMOTE DIRECTORY
  srvsyslog("REMOTE DIRECTORY", 0);
  if (!allowed(en_dir)) return quog_fail("REMOTE DIRECTORY disabled");
  slot(what, "REMOTE DIR", garg(), "");
  if (confined(garg())) return quog_fail("Access denied");
  int r = snddir(garg());
  if (r < 0) return quog_fail("No files match");
  if (r == 0) return quog_fail("Can't list directory");
  pstate = ST_SSINIT;
  return GO_ON;
}

static int gen_delete(void) {  // E: REMOTE DELETE
  srvsyslog("REMOTE DELETE", 0);
  if (!allowed(en_delete) || srvunproven()) return quog_fail("REMOTE DELETE disabled");
  slot(what, "REMOTE DELETE", garg(), "");
  if (allowed(en_cd)) {
    if (isdir(garg())) return quog_fail("It's a directory");
  } else if (confined(garg())) {
    return quog_fail("Access denied");
  }
  int r = srvdelete(garg());
  if (r < 0) return quog_fail("File not found");
  if (r == 0) return quog_fail("DELETE failed");
  pstate = ST_SSINIT;
  return GO_ON;
}

static int gen_finish(void) {  // F: FINISH
  srvsyslog("FINISH", 1);
  slot(what, "SERVER FINISH", "", "");
  if (!allowed(en_fin)) return quog_fail("FINISH disabled");
  ack();
  if (displayon()) scr(8, 0, 0, "");
  success = 1;
  return 0;
}

static int gen_exit(void) {  // X: REMOTE EXIT
  srvsyslog("REMOTE EXIT", 1);
  slot(what, "REMOTE EXIT", "", "");
  if (!allowed(en_exit)) return quog_fail("EXIT disabled");
  ack();
  if (displayon()) scr(8, 0, 0, "");
  syshooks.exitprog(0, xitsta);
}

static int gen_bye(void) {  // L: BYE
  srvsyslog("BYE", 1);
  slot(what, "SERVER BYE", "", "");
  if (!allowed(en_bye)) return quog_fail("BYE disabled");
  ack();
  success = 1;
  msleep(750);
  if (local) {
    ttres();
    if (displayon()) scr(8, 0, 0, "");
  }
  protocolhooks.cleanup(1);
  zclose(ZDEBUGL);
  if (inserver) byeexit();
  if (network && tcpsrfd > 0) syshooks.exitprog(0, xitsta);
  srv_byeparent();
}

static int gen_help(void) {  // H: REMOTE HELP
  srvsyslog("REMOTE HELP", 1);
  slot(what, "REMOTE HELP", "", "");
  if (sendhelp(0)) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_fail("Can't send help");
}

static int gen_rename(void) {  // R: REMOTE RENAME
  int r = srv_rename();
  return r < 0 ? GO_ON : r;
}

static int gen_copy(void) {  // K: REMOTE COPY
  int r = srv_copy();
  return r < 0 ? GO_ON : r;
}

static int gen_set(void) {  // S: REMOTE SET
  srvsyslog("REMOTE SET", 0);
  slot(what, "REMOTE SET", srvcmd + 1, "");
  if (!allowed(en_set)) return quog_fail("REMOTE SET disabled");
  if (remset(srvcmd + 1)) {
    success = 1;
    ack();
  } else {
    errpkt("Unknown REMOTE SET parameter");
  }
  return quog_end();
}

static int gen_type(void) {  // T: REMOTE TYPE
  srvsyslog("REMOTE TYPE", 0);
  if (!allowed(en_type)) return quog_fail("REMOTE TYPE disabled");
  slot(what, "REMOTE TYPE", garg(), "");
  if (confined(garg())) return quog_fail("Access denied");
  binary = 0;
  if (sendtype(garg())) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_fail("Can't type file");
}

static int mkrmdir(int remove) {
  srvsyslog(remove ? "REMOTE RMDIR" : "REMOTE MKDIR", 0);
  slot(what, remove ? "REMOTE RMDIR" : "REMOTE MKDIR", garg(), "");
  if (!allowed(remove ? en_rmdir : en_mkdir) || (remove && srvunproven()))
    return quog_fail(remove ? "REMOTE RMDIR disabled" : "REMOTE MKDIR disabled");
  if (!allowed(en_cd)) return quog_fail("Directory access restricted");
  char *text = nullptr;
  int r = xbmkdir(remove, garg(), &text, 0, 1);
  if (r < 0)
    return quog_fail(text && *text ? text
                                   : (remove ? "Directory removal failure"
                                             : "Directory creation failure"));
  encstr(text ? text : "");
  ack1(data);
  success = 1;
  return quog_end();
}

static int gen_mkdir(void) { return mkrmdir(0); }  // m: REMOTE MKDIR
static int gen_rmdir(void) { return mkrmdir(1); }  // d: REMOTE RMDIR

static int gen_space(void) {  // U: REMOTE SPACE
  srvsyslog("REMOTE SPACE", 0);
  if (!allowed(en_space)) return quog_fail("REMOTE SPACE disabled");
  int hasarg = garg()[0] != '\0';
  slot(what, "REMOTE SPACE", hasarg ? garg() : "", "");
  if (hasarg && !allowed(en_cd)) return quog_fail("Access denied");
  int r = 0;
  if (!nopush)
    r = hasarg ? syscmd(spacecmdarg, garg()) : syscmd(spacecmd, const_cast<char *>(""));
  if (r) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_fail("Can't check space");
}

static int gen_who(void) {  // W: REMOTE WHO
  srvsyslog("REMOTE WHO", 0);
  slot(what, "REMOTE WHO", garg(), "");
  if (!allowed(en_who)) return quog_fail("REMOTE WHO disabled");
  if (syscmd(whocmd, garg())) {
    pstate = ST_SSINIT;
    return GO_ON;
  }
  return quog_fail("Can't do who command");
}

static int gen_query(void) {  // V: REMOTE QUERY and ASSIGN
  int r = srv_query();
  return r < 0 ? GO_ON : r;
}

static void closingsteps(void) {
  int q = quiet;
  quiet = 1;
  clsif();
  clsof(1);
  gtimer();
  gftimer();
  quiet = q;
}

static int gen_quit(void) {  // q in generic
  if (fatalio || (interrupted && allowed(en_fin))) {
    srvsyslog("Interrupted", 1);
    success = 0;
    xitsta |= what;
    closingsteps();
    return 0;
  }
  if (interrupted) return quog_fail("QUIT disabled");
  closingsteps();
  return success;
}

static int gen_unknown(void) { return quog_fail("Unimplemented REMOTE command"); }

// ---- client side of requests ------------------------------------------------------

static int req_quit(void) {  // q in rgen
  if (byeclose && ttchk() < 0) {
    msleep(500);
    byeclose = 0;
    ttclos(0);
    clsof(0);
    success = 1;
    return 1;
  }
  success = 0;
  return 0;
}

static int req_shortreply(void) {  // Y in rgen
  int r = rcv_shortreply();
  return r < 0 ? GO_ON : r;
}

// ---- receiving files ---------------------------------------------------------------

static int rcv_filehdr(void) {  // F in rfile or rgen
  xflg = 0;
  cancelacks = 0;
  if (dest == 3) calibrate = 1;
  if (!rcvfil(filnam)) return quog_fail(rf_err ? rf_err : "");
  if (filcnt == 1) crc16 = 0;
  const char *name = fspec;
  if (server && !allowed(en_cd)) {
    char *base = nullptr;
    zstrip(fspec, &base);
    if (base) name = base;
  }
  encstr(name);
  ack1(data);
  initattr(&iattr);
  streamon();
  if (window(wslotn) < 0) return quog_fail("Can't open window");
  slot(what, server ? "SERVER" : "", "RECEIVE", fspec);
  pstate = ST_RATTR;
  return GO_ON;
}

static int rcv_texthdr(void) {  // X in rfile or rgen: text for the screen
  xflg = 1;
  cancelacks = 0;
  ack();
  initattr(&iattr);
  streamon();
  if (window(wslotn) < 0) return quog_fail("Can't open window");
  if (querycap) {
    querybufp = querybuf;
    querybufn = 0;
    querybuf[0] = '\0';
  }
  what = W_REMOTE;
  slot(what, server ? "SERVER" : "", "RECEIVE", fspec);
  pstate = ST_RATTR;
  return GO_ON;
}

static int rcv_attrpkt(void) {  // A in rattr
  if (gattr(rdatap, &iattr)) {
    char *reason = getreason(iattr.reply.val);
    ack1(iattr.reply.val);
    if (displayon()) scr(5, 5, 0, reason);
    if (tralog && tlogfmt == 0) doxlog(what, filnam, fsize, binary, 1, reason);
  } else {
    ack1(iattr.reply.val);
  }
  return GO_ON;
}

static int rcv_firstdata(void) {  // D in rattr: the first data packet
  int r = srv_firstdata();
  return r < 0 ? GO_ON : r;
}

static int rcv_eotpkt(void) {  // B in rfile
  ack();
  rcvend();
  if (tmpdirset) {
    zchdir(savedcwd);
    tmpdirset = 0;
  }
  return quog_end();
}

// Decodes a data packet into the output; 0 ok, negative failed.
int rcvdata(void) {
  if (binary && parity == 0) return bdecode(rdatap, putfil);
  return decode(rdatap, querycap ? putscr : putfil, 1);
}

static int rcv_datapkt(void) {  // D in rdata
  if (cxseen || discard || czseen) {
    const char *mark = (cxseen || discard) ? "X" : "Z";
    if (!streaming || cancelacks++ == 0)
      ack1(const_cast<char *>(mark));
    else
      fastack();
    return GO_ON;
  }
  // The error packet ends the file as incomplete, kept or discarded by
  // the incomplete-file setting.
  if (rcvdata() < 0) return quog_fail(wrfailmsg("Error writing data"));
  if (streaming)
    fastack();
  else
    ack();
  return GO_ON;
}

static int rcv_emptyfile(void) {  // Z in rattr: a file without data
  rf_err = "Can't create file";
  timint = sv_timint;
  int r;
  if (discard)
    r = 1;
  else if (xflg)
    r = remfile ? (rempipe ? openc(3, remdest) : opena(remdest, &iattr)) : opent(&iattr);
  else if (calibrate)
    r = xbopenx(&iattr);
  else
    r = opena(filnam, &iattr);
  if (r && reof(filnam, &iattr) >= 0) {
    ack();
    pstate = ST_RFILE;
    return GO_ON;
  }
  return quog_fail(rf_err);
}

static int rcv_quit(void) {  // q in rdata
  timint = sv_timint;
  window(1);
  cxseen = 1;
  clsof(1);
  success = 0;
  return 0;
}

static int rcv_eofpkt(void) {  // Z in rdata
  int r = reof(filnam, &iattr);
  if (r == 2 || r == 3) {
    if (displayon()) scr(9, 0, 0, "Can't delete temp file");
    return quog_end();
  }
  if (r == -3) return quog_fail("Can't print file");
  if (r == -2) return quog_fail("Can't mail file");
  if (r < 0) return quog_fail(wrfailmsg("Can't close file"));
  if (querycap) conputline("");
  ack();
  pstate = ST_RFILE;
  return GO_ON;
}

// ---- sending files -------------------------------------------------------------------

static int sfilefail(void) {
  if (xflg) return quog_fail("Can't execute command");
  return quog_fail(epktmsg[0] ? epktmsg : "Can't open file");
}

static int snd_sinitack(void) {  // Y in ssinit
  spar(rdatap);
  bctused = bctr;
  bctl = bctr == 4 ? 2 : bctr;
  if (sendmode == 2 && !(atcapu && rscapu))
    return quog_fail("RESEND capabilities not negotiated");
  what = W_SEND;
  xferwhat = 2;
  int r = sfile(xflg);
  cancelacks = 0;
  if (r == 0) return sfilefail();
  if (!xflg && filcnt == 1) crc16 = 0;
  resetc();
  timerreset();
  ftimerreset();
  streamon();
  slot(what, server ? "SERVER" : "", "SEND", filnam);
  pstate = ST_SSFILE;
  return GO_ON;
}

static int snd_crossedreq(void) {  // R, G or C in ssinit: the peer's request crossed ours
  xsinit();
  return GO_ON;
}

// Whether the file just read to its end ended before the size it had
// when it was chosen (only files read as they are: no filter, pipe,
// string or array).
static int sentshort(void) {
  if (fsize < 0 || pipesend || calibrate || memstr || funcstr || sendarray || xflg || stdinf) return 0;
  long pos = zinpos();
  return pos >= 0 && pos < fsize;
}

// The line failed under the data: the transfer ends at once, and in the
// background the user still learns why.
static int datalinegone(void) {
  lostreason();
  window(1);
  clsif();
  success = 0;
  return 0;
}

// What follows the end of a file's data (sdata's result r).
static int afterdata(int r) {
  if (r == -2) return datalinegone();
  if (r == -9) {
    errpkt("User cancelled");
    window(1);
    timint = sv_timint;
    success = 0;
    return 0;
  }
  if (r == -1) {
    window(1);
    // A file that ends short of the length it was announced with changed
    // while it was read: the receiver is told that its copy is
    // incomplete, and the file counts as not sent.
    int changed = !cxseen && !czseen && sentshort();
    if (changed) filereason(filnam, "File changed while being sent");
    if (clsif() < 0) cxseen = 1;
    seof(cxseen || czseen || changed);
    pstate = ST_SSEOF;
    return GO_ON;
  }
  pstate = ST_SSDATA;
  return GO_ON;
}

static int snd_fileack(void) {  // Y in ssfile
  decodesrv();
  ffc = 0;
  if (srvcmd[0] && sendmode != 2) {
    if ((fxdstyle == 2 || fxdstyle == 3) && local && !backgrd) scr(2, 0, 0, srvcmd);
    tl(6, " remote name:", srvcmd, 0);
    makestr(&lastsentas, srvcmd);
  }
  if (atcapu) {
    int r = sattr(xflg | stdinf, 1);
    if (r < 0) return quog_fail("Can't send attributes");
    // No attribute went out (every item switched off): nothing will be
    // acknowledged, so the data follow at once.
    if (r > 0) {
      pstate = ST_SSATTR;
      return GO_ON;
    }
  }
  if (window(wslotn) < 0) return quog_fail("Can't open window");
  return afterdata(sdata());
}

static int snd_attrack(void) {  // Y in ssattr
  ffc = 0;
  if (rsattr(rdatap) < 0) {
    discard = 1;
    clsif();
    sxeof(1);
    pstate = ST_SSEOF;
    return GO_ON;
  }
  int r = sattr(xflg | stdinf, 0);
  if (r < 0) return quog_fail("Can't send attributes");
  if (r > 0) return GO_ON;
  if (window(wslotn) < 0) return quog_fail("Can't open window");
  r = sdata();
  if (r == -2) return datalinegone();
  return afterdata(r);
}

static int snd_quit(void) {  // q in ssdata
  window(1);
  cxseen = 1;
  clsif();
  success = 0;
  return 0;
}

static int snd_dataack(void) {  // Y in ssdata
  // The packet the receiver cancelled at was not stored, nor any after it.
  if (canned(rdatap) && cancelpos < 0 && rdatap && (rdatap[0] == 'X' || rdatap[0] == 'Z') &&
      rsn >= 0 && rsn < 64)
    cancelpos = pktfpos[rsn];
  int r = sdata();
  if (r == -2 || r == -9 || r == -1) return afterdata(r);
  return GO_ON;
}

// A file refused because the receiver already has an equal or newer copy
// ('#') counts as delivered; any other refusal or a cancellation does not,
// so that SEND /DELETE and /MOVE-TO never lose a file the peer did not store.
static int delivered(void) {
  if (cxseen || czseen) return 0;
  return lastrefusal <= 0 || lastrefusal == '#';
}

static int snd_eofack(void) {  // Y in sseof
  success = delivered();
  cxseen = 0;
  if (success) {
    if (moving) {
      tl(6, " deleting", filnam, 0);
      zdelet(filnam);
    } else if (send_moveto && *send_moveto) {
      tl(6, " moving source to", send_moveto, 0);
      zrename(filnam, send_moveto);
    } else if (sndrenameto && *sndrenameto) {
      const char *name = sndrenameto;
      if (cmdquote) {
        char *p = srvcmd;
        int room = srvcmdlen > 0 ? srvcmdlen - 1 : 0;
        if (room > 9024) room = 9024;
        if (cmdparsehooks.expand(sndrenameto, &p, &room) >= 0) name = srvcmd;
      }
      if (*name && zrename(filnam, name) == 0) tl(6, " renaming source to", name, 0);
    }
  }
  int r = gnfile();
  if (r <= 0) {
    gtimer();
    gftimer();
    seot();
    pstate = ST_SSEOT;
    return GO_ON;
  }
  if (sfile(xflg)) {
    pstate = ST_SSFILE;
    return GO_ON;
  }
  return sfilefail();
}

static int snd_eotack(void) { return quog_end(); }  // Y in sseot

// ---- errors and interruptions ------------------------------------------------------------

static int any_errorpkt(void) {  // the peer's error packet
  window(1);
  timint = sv_timint;
  if (!epktmsg[0]) {
    const char *t = rdatap && *rdatap ? rdatap : "Unknown error";
    strncpy(epktmsg, t, sizeof epktmsg - 1);
    epktmsg[sizeof epktmsg - 1] = '\0';
  }
  success = 0;
  int q = quiet;
  quiet = 1;
  usrcancel = 1;
  clsif();
  clsof(1);
  xferstat = 0;
  ermsg(epktmsg);
  tstats();
  quiet = q;
  // A background transfer from the keyboard level cannot go on after the
  // peer's error; a failed remote command is only a failed command (its
  // exit-status bit is 8, not the fatal bit).
  bgreason(epktmsg);
  if (cmdsource() == 0 && backgrd && !server && what != W_REMOTE) fatal("Protocol error");
  xitsta |= what;
  if (tmpdirset) {
    zchdir(savedcwd);
    tmpdirset = 0;
  }
  slot(what, "ERROR", epktmsg, "");
  return quog_end();
}

static int any_quit(void) {  // q
  success = 0;
  closingsteps();
  return 0;
}

static int any_unexpected(void) {  // any other input
  errpkt("Unexpected packet type");
  window(1);
  xitsta |= what;
  return quog_end();
}

// ---- dispatch --------------------------------------------------------------------------------

typedef int (*psaction)(void);
static constexpr std::array<psaction, PS_MAXACTION + 1> actions = [] {
  std::array<psaction, PS_MAXACTION + 1> a{};
  a[PA_START_SEND] = start_send;
  a[PA_START_RECEIVE] = start_receive;
  a[PA_START_GET] = start_get;
  a[PA_START_RETRIEVE] = start_retrieve;
  a[PA_START_REGET] = start_reget;
  a[PA_START_OGET] = start_oget;
  a[PA_START_HOSTREQ] = start_hostreq;
  a[PA_START_PROTOREQ] = start_protoreq;
  a[PA_START_GENERICREQ] = start_genericreq;
  a[PA_START_SERVER] = start_server;
  a[PA_START_ABORT] = start_abort;
  a[PA_RCV_SINITPKT] = rcv_sinitpkt;
  a[PA_RCV_IPKTACK] = rcv_ipktack;
  a[PA_RCV_OPKTACK] = rcv_opktack;
  a[PA_RCV_IPKTERROR] = rcv_ipkterror;
  a[PA_RCV_GETACK] = rcv_getack;
  a[PA_RCV_IPKT] = rcv_ipkt;
  a[PA_SRV_GET] = srv_get;
  a[PA_SRV_GETDELETE] = srv_getdelete;
  a[PA_SRV_GETRECURSIVE] = srv_getrecursive;
  a[PA_SRV_GETRECDELETE] = srv_getrecdelete;
  a[PA_SRV_GETRECOVER] = srv_getrecover;
  a[PA_SRV_OPKT] = srv_opkt;
  a[PA_SRV_OPKTMORE] = srv_opktmore;
  a[PA_SRV_GENERIC] = srv_generic;
  a[PA_SRV_HOST] = srv_host;
  a[PA_SRV_QUIT] = srv_quit;
  a[PA_SRV_NAK] = srv_nak;
  a[PA_SRV_UNKNOWN] = srv_unknown;
  a[PA_GEN_LOGIN] = gen_login;
  a[PA_GEN_CD] = gen_cd;
  a[PA_GEN_PWD] = gen_pwd;
  a[PA_GEN_DIRECTORY] = gen_directory;
  a[PA_GEN_DELETE] = gen_delete;
  a[PA_GEN_FINISH] = gen_finish;
  a[PA_GEN_EXIT] = gen_exit;
  a[PA_GEN_BYE] = gen_bye;
  a[PA_GEN_HELP] = gen_help;
  a[PA_GEN_RENAME] = gen_rename;
  a[PA_GEN_COPY] = gen_copy;
  a[PA_GEN_SET] = gen_set;
  a[PA_GEN_TYPE] = gen_type;
  a[PA_GEN_MKDIR] = gen_mkdir;
  a[PA_GEN_RMDIR] = gen_rmdir;
  a[PA_GEN_SPACE] = gen_space;
  a[PA_GEN_WHO] = gen_who;
  a[PA_GEN_QUERY] = gen_query;
  a[PA_GEN_QUIT] = gen_quit;
  a[PA_GEN_UNKNOWN] = gen_unknown;
  a[PA_REQ_QUIT] = req_quit;
  a[PA_REQ_SHORTREPLY] = req_shortreply;
  a[PA_RCV_FILEHDR] = rcv_filehdr;
  a[PA_RCV_TEXTHDR] = rcv_texthdr;
  a[PA_RCV_ATTRPKT] = rcv_attrpkt;
  a[PA_RCV_FIRSTDATA] = rcv_firstdata;
  a[PA_RCV_EOTPKT] = rcv_eotpkt;
  a[PA_RCV_DATAPKT] = rcv_datapkt;
  a[PA_RCV_EMPTYFILE] = rcv_emptyfile;
  a[PA_RCV_QUIT] = rcv_quit;
  a[PA_RCV_EOFPKT] = rcv_eofpkt;
  a[PA_SND_SINITACK] = snd_sinitack;
  a[PA_SND_CROSSED_R] = snd_crossedreq;
  a[PA_SND_CROSSED_G] = snd_crossedreq;
  a[PA_SND_CROSSED_C] = snd_crossedreq;
  a[PA_SND_FILEACK] = snd_fileack;
  a[PA_SND_ATTRACK] = snd_attrack;
  a[PA_SND_QUIT] = snd_quit;
  a[PA_SND_DATAACK] = snd_dataack;
  a[PA_SND_EOFACK] = snd_eofack;
  a[PA_SND_EOTACK] = snd_eotack;
  a[PA_ANY_ERRORPKT] = any_errorpkt;
  a[PA_ANY_QUIT] = any_quit;
  a[PA_ANY_UNEXPECTED] = any_unexpected;
  return a;
}();

int quog_lastinput = 0;

int quog(void) {
  for (;;) {
    int c = input();
    quog_lastinput = c;
    debug(F101, "PROTO input", "", pstate);
    int col = c - 32;
    if (col < 0 || col >= PS_NCOLS) col = 0;
    int s = pstate;
    if (s < 0 || s >= ST_COUNT) s = 0;
    int a = pstatetab[s][col];
    if (a == 0 || a > PS_MAXACTION) continue;
    int r = actions[a]();
    if (r != GO_ON) return r;
  }
}
