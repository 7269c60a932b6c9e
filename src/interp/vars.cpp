// Built-in variables \v(name): a read-only view of the program's state.
// The name table is in the order the lookup depends on (an exact match
// wins; a prefix is taken unless the next entry also begins with it).
#include "interp/interp.h"
#include "interp/iutil.h"
#include "interp/outside.h"
#include "startup/tables.h"
#include "protocol/pktlog.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <unistd.h>

static const char *const vvnames[] = {
    "_line", "apcactive", "argc", "args", "authname", "authstate", "authtype", "blockcheck",
    "browser", "browsopts", "browsurl", "byteorder", "charset", "cmdbufsize", "cmdfile",
    "cmdlevel", "cmdsource", "cols", "connection", "count", "cps", "cpu", "crc16", "ctty",
    "cx_time", "d$ac", "d$cc", "d$ip", "d$lc", "d$lcp", "d$lp", "d$px", "d$pxx", "date", "day",
    "dialcount", "dialnumber", "dialresult", "dialstatus", "dialsuffix", "dialtype",
    "directory", "dm_lp", "dm_sp", "dm_pd", "dm_td", "dm_wa", "dm_wd", "dm_rc", "download",
    "editor", "editfile", "editopts", "errno", "errstring", "escape", "evaluate", "exitstatus",
    "f_count", "f_error", "f_max", "fileerror", "filemax", "filename", "filenumber",
    "filespec", "fsize", "ftype", "herald", "home", "host", "hwparity", "input", "inchar",
    "incount", "inidir", "inmatch", "instatus", "intime", "inwait", "ipaddress", "kbchar",
    "line", "local", "lockdir", "lockpid", "maclevel", "macro", "math_e", "math_pi",
    "math_precision", "minput", "model", "modem", "m_aa_off", "m_aa_on", "m_dc_off",
    "m_dc_on", "m_dial", "m_ec_off", "m_ec_on", "m_fc_hw", "m_fc_no", "m_fc_sw", "m_hup",
    "m_init", "m_name", "m_pulse", "m_sig_cd", "m_sig_cts", "m_sig_dsr", "m_sig_dtr",
    "m_sig_ri", "m_sig_rts", "m_tone", "name", "ndate", "nday", "newline", "ntime", "osname",
    "osrelease", "osversion", "packetlen", "parity", "password", "pexitstat", "pid",
    "platform", "printer", "program", "prompt", "protocol", "p_8bit", "p_ctl", "p_rpt",
    "query", "return", "rows", "sendlist", "serial", "setlinemsg", "speed", "startup",
    "status", "sysid", "system", "terminal", "test", "textdir", "tfsize", "tftime", "time",
    "tmpdir", "trigger", "ttyfd", "ty_ln", "ty_lc", "ty_lm", "url", "userid", "version",
    "window", "xferstatus", "xfermsg", "xfer_badpacket", "xfer_timeout", "xfer_retransmit",
    "xprogram", "xversion"};
enum { NVVARS = sizeof vvnames / sizeof vvnames[0] };
int nvvarkw = NVVARS;

static char vvbuf[1024];   // formatted values, valid until the next lookup
static char vverr[128];    // the unknown-name diagnostic

// Case-insensitive lookup by the keyword rule; index or -1.
static int vvlookup(const char *w) {
  size_t len = strlen(w);
  if (!len) return -1;
  for (int i = 0; i < NVVARS; i++) {
    if (!strcasecmp(vvnames[i], w)) return i;
    if (!strncasecmp(vvnames[i], w, len)) {
      if (i + 1 < NVVARS && !strncasecmp(vvnames[i + 1], w, len)) return -1;
      return i;
    }
  }
  return -1;
}

static char *num(long n) {
  snprintf(vvbuf, sizeof vvbuf, "%ld", n);
  return vvbuf;
}

// The fields of the local time text "Www Mmm dd hh:mm:ss yyyy".
static int timefields(char *wday, char *mon, char *mday, char *hms, char *year) {
  char *t = nullptr;
  ztime(&t);
  if (!t || strlen(t) < 24) return -1;
  memcpy(wday, t, 3); wday[3] = 0;
  memcpy(mon, t + 4, 3); mon[3] = 0;
  memcpy(mday, t + 8, 2); mday[2] = 0;
  memcpy(hms, t + 11, 8); hms[8] = 0;
  memcpy(year, t + 20, 4); year[4] = 0;
  return 0;
}

char *ndate(void) {
  static char buf[24];
  static const char *months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char wd[4], mo[4], md[3], hms[9], yr[5];
  if (timefields(wd, mo, md, hms, yr) < 0) {
    buf[0] = '\0';
    return buf;
  }
  const char *m = strstr(months, mo);
  char mm[12] = "??";
  if (m && (m - months) % 3 == 0) snprintf(mm, sizeof mm, "%02d", (int)((m - months) / 3) + 1);
  if (md[0] == ' ') md[0] = '0';
  snprintf(buf, sizeof buf, "%s%s%s", yr, mm, md);
  return buf;
}

char *getpidstr(void) {
  static char buf[24];
  snprintf(buf, sizeof buf, "%ld", (long)getpid());
  return buf;
}

static char *withslash(const char *d) {
  if (!d) d = "";
  size_t n = strlen(d);
  if (n > 1022) return (char *)d;
  snprintf(vvbuf, sizeof vvbuf, "%s%s", d, (n && d[n - 1] == '/') ? "" : "/");
  return vvbuf;
}

static const char *softparity(int p) {
  switch (p) {
    case 0: return "none";
    case 'e': return "even";
    case 'm': return "mark";
    case 'o': return "odd";
    case 's': return "space";
    default: return "unknown";
  }
}

static const char *value(const char *n) {
  char wd[4], mo[4], md[3], hms[9], yr[5];
  int guest = inserver && isguest;
  if (!strcmp(n, "argc")) return num(maclvl >= 0 ? macargc[maclvl] : topargc);
  if (!strcmp(n, "args")) return num(progargc);
  if (!strcmp(n, "count")) return num(count ? count[cmdlvl] : 0);
  if (!strcmp(n, "cmdlevel")) return num(cmdlvl);
  if (!strcmp(n, "maclevel")) return num(maclvl);
  if (!strcmp(n, "cmdsource")) {
    switch (cmdsource()) {
      case 0: return "prompt";
      case 1: return "file";
      case 2: return "macro";
      default: return "unknown";
    }
  }
  if (!strcmp(n, "cmdfile")) return tlevel >= 0 && takename[tlevel] ? takename[tlevel] : "";
  if (!strcmp(n, "_line")) return num(tlevel >= 0 ? takelnum[tlevel] : 0);
  if (!strcmp(n, "macro")) return maclvl >= 0 && macargs[maclvl][0] ? macargs[maclvl][0] : "";
  if (!strcmp(n, "return")) return maclvl + 1 <= MACLEVEL && mrval[maclvl + 1] ? mrval[maclvl + 1] : "";
  if (!strcmp(n, "evaluate")) return evalbuf;
  if (!strcmp(n, "status")) return success ? "0" : "1";
  if (!strcmp(n, "exitstatus")) return num(xitsta);
  if (!strcmp(n, "cmdbufsize")) return num(CMDBUFL);
  if (!strcmp(n, "newline")) return "\n";
  if (!strcmp(n, "apcactive")) return num(apcactive);
  if (!strcmp(n, "math_pi") || !strcmp(n, "math_e")) {
    const char *v = n[5] == 'p' ? "3.1415926535897932384626433832795" : "2.7182818284590452353602874713527";
    int k = precision + 1;
    if (k < 0) k = 0;
    snprintf(vvbuf, sizeof vvbuf, "%.*s", k, v);
    return vvbuf;
  }
  if (!strcmp(n, "math_precision")) return num(precision);
  if (!strcmp(n, "input")) return inputbuf ? inputbuf : "";
  if (!strcmp(n, "directory")) return withslash(zgtdir());
  if (!strcmp(n, "home")) return withslash(homepath);
  if (!strcmp(n, "startup")) return startupdir;
  if (!strcmp(n, "inidir")) return inidir;
  if (!strcmp(n, "textdir")) return x_info_dir ? x_info_dir : "";
  if (!strcmp(n, "tmpdir")) {
    const char *t = tempdir;
    if (!t || !*t) t = getenv("TMPDIR");
    if (!t || !*t) t = getenv("TEMP");
    if (!t || !*t) t = getenv("TMP");
    if (!t || !*t) t = "/tmp/";
    if (strlen(t) > 1023) return "";
    return withslash(t);
  }
  if (!strcmp(n, "lockdir")) return "/var/lock/";
  if (!strcmp(n, "errno")) return num(errno);
  if (!strcmp(n, "errstring")) return syserrtext();
  if (!strcmp(n, "date") || !strcmp(n, "time") || !strcmp(n, "ntime") || !strcmp(n, "day")) {
    if (timefields(wd, mo, md, hms, yr) < 0) return "";
    if (n[0] == 'd' && n[1] == 'a' && n[2] == 't') {
      snprintf(vvbuf, sizeof vvbuf, "%s %s %s", md, mo, yr);
      return vvbuf;
    }
    if (!strcmp(n, "time")) {
      snprintf(vvbuf, sizeof vvbuf, "%s", hms);
      return vvbuf;
    }
    if (!strcmp(n, "day")) {
      snprintf(vvbuf, sizeof vvbuf, "%s", wd);
      return vvbuf;
    }
    return num(atol(hms) * 3600L + atol(hms + 3) * 60L + atol(hms + 6));
  }
  if (!strcmp(n, "ndate")) return ndate();
  if (!strcmp(n, "nday")) {
    time_t now = time(nullptr);
    struct tm *tm = localtime(&now);
    return tm ? num(tm->tm_wday) : "";
  }
  if (!strcmp(n, "system")) return "UNIX";
  if (!strcmp(n, "cpu")) return guest ? "" : "i386";
  if (!strcmp(n, "osname")) return guest ? "" : uname_sysname;
  if (!strcmp(n, "osversion")) return guest ? "" : uname_version;
  if (!strcmp(n, "osrelease")) return guest ? "" : uname_release;
  if (!strcmp(n, "model")) return guest ? "" : uname_machine;
  if (!strcmp(n, "platform")) {
    if (guest) return "";
    const char *p = platname ? platname : "";
    while (*p == ' ') p++;
    ip_strncpy(vvbuf, p, sizeof vvbuf);
    for (char *q = vvbuf; *q; q++)
      if (*q == ' ') *q = '_';
    return vvbuf;
  }
  if (!strcmp(n, "host")) return myhost[0] ? myhost : "unknown";
  if (!strcmp(n, "pid")) return guest ? "" : getpidstr();
  if (!strcmp(n, "name")) return myname ? myname : "";
  if (!strcmp(n, "program") || !strcmp(n, "xprogram")) return "Xamber";
  if (!strcmp(n, "version")) return num(numversion);
  if (!strcmp(n, "xversion")) return num(numversionx);
  if (!strcmp(n, "herald")) return version ? version : "";
  if (!strcmp(n, "test")) {
    if (xbtestword && *xbtestword) {
      snprintf(vvbuf, sizeof vvbuf, "%s.%s", xbtestword, xbtestnum ? xbtestnum : "");
      return vvbuf;
    }
    return "0";
  }
  if (!strcmp(n, "byteorder")) return byteorder ? "1" : "0";
  if (!strcmp(n, "userid")) {
    if (inserver || uidbuf[0]) return uidbuf;
    const char *w = whoami();
    return w ? w : "";
  }
  if (!strcmp(n, "password")) return "";  // never readable
  if (!strcmp(n, "local")) return local ? "1" : "0";
  if (!strcmp(n, "ttyfd")) return num(ttyfd);
  if (!strcmp(n, "line")) return linename;
  if (!strcmp(n, "setlinemsg")) return setlinemsg ? setlinemsg : "";
  if (!strcmp(n, "speed")) {
    long s = ttgspd();
    if (s < 0) return "unknown";
    return num(s);
  }
  if (!strcmp(n, "parity")) return softparity(parity);
  if (!strcmp(n, "escape")) return num(escape);
  if (!strcmp(n, "rows") || !strcmp(n, "cols")) {
    if (tt_rows > 0 && tt_cols > 0) return num(n[0] == 'r' ? tt_rows : tt_cols);
    return n[0] == 'r' ? "24" : "80";
  }
  if (!strcmp(n, "terminal")) {
    const char *t = getenv("TERM");
    if (!t || strlen(t) > 1024) return "unknown";
    return t;
  }
  if (!strcmp(n, "ctty")) return cttnam;
  if (!strcmp(n, "ftype")) {
    switch (binary) {
      case 0: return "text";
      case 1: case 4: return "binary";
      case 2: return "image";
      case 3: return "labeled";
      case 5: return "macbinary";
      default: return "unknown";
    }
  }
  if (!strcmp(n, "packetlen")) return num(urpsiz);
  if (!strcmp(n, "window")) return num(wslotr);
  if (!strcmp(n, "authstate")) return "rejected";
  if (!strcmp(n, "authtype")) return "NULL";
  if (!strcmp(n, "authname")) return "";
  if (!strcmp(n, "editor")) return editor ? editor : "";
  if (!strcmp(n, "editopts")) return editopts ? editopts : "";
  if (!strcmp(n, "editfile")) return editfile ? editfile : "";
  if (!strcmp(n, "browser")) return browser ? browser : "";
  if (!strcmp(n, "browsopts")) return browsopts ? browsopts : "";
  if (!strcmp(n, "browsurl") || !strcmp(n, "url")) return browsurl ? browsurl : "";
  if (!strcmp(n, "filenumber")) return num(filcnt);
  if (!strcmp(n, "fsize")) return num(ffc);
  if (!strcmp(n, "tfsize")) return num(tfc);
  if (!strcmp(n, "xferstatus")) return xferstat < 0 ? "-1" : xferstat ? "0" : "1";
  if (!strcmp(n, "xfer_badpacket")) return num(crunched);
  if (!strcmp(n, "xfer_timeout")) return num(timeouts);
  if (!strcmp(n, "xfer_retransmit")) return num(retrans);
  if (!strcmp(n, "xfermsg")) return epktmsg;
  if (!strcmp(n, "blockcheck")) return num(bctr);
  if (!strcmp(n, "protocol")) {
    return (protocol >= 0 && protocol < NPROTOS && prototab[protocol].name) ? prototab[protocol].name : "";
  }
  if (!strcmp(n, "p_ctl")) {
    snprintf(vvbuf, sizeof vvbuf, "%c", myctlq ? myctlq : '#');
    return vvbuf;
  }
  if (!strcmp(n, "p_8bit")) {
    if (!parity || !ebq) return "";
    snprintf(vvbuf, sizeof vvbuf, "%c", ebq);
    return vvbuf;
  }
  if (!strcmp(n, "p_rpt")) {
    if (!rptflg || !rptq) return "";
    snprintf(vvbuf, sizeof vvbuf, "%c", rptq);
    return vvbuf;
  }
  if (!strcmp(n, "sysid")) return mysysid ? mysysid : "";
  if (!strcmp(n, "download")) return dnloaddir ? dnloaddir : "";
  if (!strcmp(n, "pexitstat")) return num(pexitstat);
  if (!strcmp(n, "dialstatus")) return num(dialstatus);
  if (!strcmp(n, "instatus")) return num(instatus);
  if (!strcmp(n, "sendlist")) return num(nsendlist);
  if (!strcmp(n, "connection")) {
    if (!local) return "remote";
    if (!network) return "serial";
    switch (netkind) {
      case 1:
      case 2: return ttnproto == NP_TELNET ? "tcp/ip_telnet" : "tcp/ip";
      case NET_CMD: return "pipe";
      case NET_PTY: return "psuedoterminal";
      default: return "unknown";
    }
  }
  if (!strcmp(n, "crc16")) return num((long)crc16);
  if (!strcmp(n, "tftime")) return num((long)(tsecs + 0.5));
  if (!strcmp(n, "cps")) return num(tsecs > 0 ? (long)(tfc / tsecs) : 0L);
  if (!strcmp(n, "filename")) {
    if (what == W_RECV || what == W_REMOTE) return ofn1;
    return filnam;
  }
  if (!strncmp(n, "m_sig_", 6)) {
    int bits = ttgmdm();
    if (bits < 0) return "-1";
    int bit = !strcmp(n, "m_sig_cts") ? BM_CTS : !strcmp(n, "m_sig_dsr") ? BM_DSR
            : !strcmp(n, "m_sig_cd") ? BM_DCD : !strcmp(n, "m_sig_ri") ? BM_RNG
            : !strcmp(n, "m_sig_dtr") ? BM_DTR : BM_RTS;
    return (bits & bit) ? "1" : "0";
  }
  // The values of the dialer, INPUT and FILE channels come with those
  // commands.
  return "";
}

char *nvlook(const char *name) {
  if (!name) name = "";
  if (!fnshowdiag) vverr[0] = '\0';
  else if (strlen(name) <= 95) snprintf(vverr, sizeof vverr, "<ERROR:NO_SUCH_VARIABLE:\\v(%s)>", name);
  else snprintf(vverr, sizeof vverr, "<ERROR:NO_SUCH_VARIABLE>");
  char nm[1025];
  char *p = nm;
  int room = 1024;
  int x = zzstring(name, &p, &room) < 0 ? -1 : vvlookup(nm);
  if (x < 0) {
    fnsuccess = 0;
    if (fnshowdiag) {
      conprintf("?%s\n", vverr);
      return vverr;
    }
    return vverr;
  }
  return (char *)value(vvnames[x]);
}
