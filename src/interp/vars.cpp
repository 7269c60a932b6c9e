// Built-in variables \v(name): a read-only view of the program's state.
// The name table is in the order the lookup depends on (an exact match
// wins; a prefix is taken unless the next entry also begins with it), so
// that "dir" is "directory" while "ma" and "m_a" are ambiguous. A value
// whose owner is another module reads that module's own variable.
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/dial.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/kwentry.h"
#include "lib/xbstring.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/tables.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/infodir.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/sysinit.h"
#include "sys/version.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <unistd.h>

// Turns the name of a variable into its text. nvlook expands the name, finds it in vvarkwtab and
// hands the code found there to value, whose switch reads the matching global or calls the module
// that owns it. Numbers and composed texts are formatted into the one shared buffer vvbuf, while
// other results point at literals, environment strings or another module's storage, so a caller
// must copy a result it wants to keep past the next lookup. An unknown name yields the text in
// vverr and clears fnsuccess. Some lookups also change state: editor and browser may be set from
// the environment, and the local IP address is fetched on demand.
int typ_lines = 0, typ_mtchs = 0;  // \v(ty_ln), \v(ty_lm): the last TYPE's counts
char *tempdir = nullptr;           // SET TEMP-DIRECTORY, NULL none

// The home directory with a slash at its end, in a static buffer that the next call overwrites.
// HOME unset gives "./", while HOME set but empty gives "/".
char *cxlogdir(void) {
  static char buf[1024];
  const char *home = getenv("HOME");
  if (!home) home = ".";
  // The empty case has to leave here, because the test of buf[n - 1] below needs at least one
  // character in the buffer.
  if (!*home) {
    strcopyn(buf, "/", (int)sizeof(buf));
    return buf;
  }
  int n = strcopyn(buf, home, (int)sizeof(buf));
  // The slash and its NUL go to buf[n] and buf[n + 1]. The limit of 1020 keeps both inside the
  // 1024 bytes, and a longer path is returned without the slash.
  if (n <= 1020 && buf[n - 1] != '/') {
    buf[n] = '/';
    buf[n + 1] = '\0';
  }
  return buf;
}

// The codes join vvarkwtab to the switch in value. A new variable needs an enumerator here, a
// table entry placed as the lookup order demands, and a case in value; a code without a case reads
// as an empty string. The order of the enumerators themselves carries no meaning, but none may be
// negative, since nvlook takes a negative result as "not found".
enum vvcode {
  V_ULINE, V_APCACTIVE, V_ARGC, V_ARGS, V_AUTHNAME, V_AUTHSTATE, V_AUTHTYPE, V_BLOCKCHECK,
  V_BROWSER, V_BROWSOPTS, V_BROWSURL, V_BYTEORDER, V_CHARSET, V_CMDBUFSIZE, V_CMDFILE,
  V_CMDLEVEL, V_CMDSOURCE, V_COLS, V_CONNECTION, V_COUNT, V_CPS, V_CPU, V_CRC16, V_CTTY,
  V_CX_TIME, V_DSAC, V_DSCC, V_DSIP, V_DSLC, V_DSLP, V_DSPX, V_DATE, V_DAY, V_DIALCOUNT,
  V_DIALNUMBER, V_DIALRESULT, V_DIALSTATUS, V_DIALSUFFIX, V_DIALTYPE, V_DIRECTORY, V_DM_LP,
  V_DM_SP, V_DM_PD, V_DM_TD, V_DM_WA, V_DM_WD, V_DM_RC, V_DOWNLOAD, V_EDITOR, V_EDITFILE,
  V_EDITOPTS, V_ERRNO, V_ERRSTRING, V_ESCAPE, V_EVALUATE, V_EXITSTATUS, V_F_COUNT,
  V_F_ERROR, V_F_MAX, V_FILENAME, V_FILENUMBER, V_FILESPEC, V_FSIZE, V_FTYPE, V_HERALD,
  V_HOME, V_HOST, V_HWPARITY, V_INPUT, V_INCHAR, V_INCOUNT, V_INIDIR, V_INMATCH, V_INSTATUS,
  V_INTIME, V_INWAIT, V_IPADDRESS, V_KBCHAR, V_LINE, V_LOCAL, V_LOCKDIR, V_LOCKPID,
  V_MACLEVEL, V_MACRO, V_MATH_E, V_MATH_PI, V_MATH_PRECISION, V_MINPUT, V_MODEL, V_MODEM,
  V_M_AA_OFF, V_M_AA_ON, V_M_DC_OFF, V_M_DC_ON, V_M_DIAL, V_M_EC_OFF, V_M_EC_ON, V_M_FC_HW,
  V_M_FC_NO, V_M_FC_SW, V_M_HUP, V_M_INIT, V_M_NAME, V_M_PULSE, V_M_SIG_CD, V_M_SIG_CTS,
  V_M_SIG_DSR, V_M_SIG_DTR, V_M_SIG_RI, V_M_SIG_RTS, V_M_TONE, V_NAME, V_NDATE, V_NDAY,
  V_NEWLINE, V_NTIME, V_OSNAME, V_OSRELEASE, V_OSVERSION, V_PACKETLEN, V_PARITY, V_PASSWORD,
  V_PEXITSTAT, V_PID, V_PLATFORM, V_PRINTER, V_PROGRAM, V_PROMPT, V_PROTOCOL, V_P_8BIT,
  V_P_CTL, V_P_RPT, V_QUERY, V_RETURN, V_ROWS, V_SENDLIST, V_SERIAL, V_SETLINEMSG, V_SPEED,
  V_STARTUP, V_STATUS, V_SYSID, V_SYSTEM, V_TERMINAL, V_TEST, V_TEXTDIR, V_TFSIZE, V_TFTIME,
  V_TIME, V_TMPDIR, V_TRIGGER, V_TTYFD, V_TY_LN, V_TY_LM, V_USERID, V_VERSION, V_WINDOW,
  V_XFERSTATUS, V_XFERMSG, V_XFER_BADPACKET, V_XFER_TIMEOUT, V_XFER_RETRANSMIT, V_XVERSION
};

// Several names may share one code, as "ty_ln" and "ty_lc" do, and then they read the same value.
// Entries are not strictly alphabetical: "input" stands before "inchar", so that "inp" still finds
// it because the next entry does not begin with those letters. Check the neighbours' prefixes
// before moving or inserting a name.
const kwentry vvarkwtab[] = {
    {"_line", V_ULINE, 1},
    {"apcactive", V_APCACTIVE, 1},
    {"argc", V_ARGC, 0},
    {"args", V_ARGS, 0},
    {"authname", V_AUTHNAME, 0},
    {"authstate", V_AUTHSTATE, 0},
    {"authtype", V_AUTHTYPE, 0},
    {"blockcheck", V_BLOCKCHECK, 0},
    {"browser", V_BROWSER, 0},
    {"browsopts", V_BROWSOPTS, 0},
    {"browsurl", V_BROWSURL, 0},
    {"byteorder", V_BYTEORDER, 0},
    {"charset", V_CHARSET, 0},
    {"cmdbufsize", V_CMDBUFSIZE, 0},
    {"cmdfile", V_CMDFILE, 0},
    {"cmdlevel", V_CMDLEVEL, 0},
    {"cmdsource", V_CMDSOURCE, 0},
    {"cols", V_COLS, 0},
    {"connection", V_CONNECTION, 0},
    {"count", V_COUNT, 0},
    {"cps", V_CPS, 0},
    {"cpu", V_CPU, 0},
    {"crc16", V_CRC16, 0},
    {"ctty", V_CTTY, 0},
    {"cx_time", V_CX_TIME, 0},
    {"d$ac", V_DSAC, 0},
    {"d$cc", V_DSCC, 0},
    {"d$ip", V_DSIP, 0},
    {"d$lc", V_DSLC, 0},
    {"d$lcp", V_DSLC, 1},
    {"d$lp", V_DSLP, 0},
    {"d$px", V_DSPX, 0},
    {"d$pxx", V_DSPX, 1},
    {"date", V_DATE, 0},
    {"day", V_DAY, 0},
    {"dialcount", V_DIALCOUNT, 0},
    {"dialnumber", V_DIALNUMBER, 0},
    {"dialresult", V_DIALRESULT, 0},
    {"dialstatus", V_DIALSTATUS, 0},
    {"dialsuffix", V_DIALSUFFIX, 0},
    {"dialtype", V_DIALTYPE, 0},
    {"directory", V_DIRECTORY, 0},
    {"dm_lp", V_DM_LP, 0},
    {"dm_sp", V_DM_SP, 0},
    {"dm_pd", V_DM_PD, 0},
    {"dm_td", V_DM_TD, 0},
    {"dm_wa", V_DM_WA, 0},
    {"dm_wd", V_DM_WD, 0},
    {"dm_rc", V_DM_RC, 0},
    {"download", V_DOWNLOAD, 0},
    {"editor", V_EDITOR, 0},
    {"editfile", V_EDITFILE, 0},
    {"editopts", V_EDITOPTS, 0},
    {"errno", V_ERRNO, 0},
    {"errstring", V_ERRSTRING, 0},
    {"escape", V_ESCAPE, 0},
    {"evaluate", V_EVALUATE, 0},
    {"exitstatus", V_EXITSTATUS, 0},
    {"f_count", V_F_COUNT, 0},
    {"f_error", V_F_ERROR, 0},
    {"f_max", V_F_MAX, 0},
    {"fileerror", V_F_ERROR, 1},
    {"filemax", V_F_ERROR, 1},
    {"filename", V_FILENAME, 0},
    {"filenumber", V_FILENUMBER, 0},
    {"filespec", V_FILESPEC, 0},
    {"fsize", V_FSIZE, 0},
    {"ftype", V_FTYPE, 0},
    {"herald", V_HERALD, 0},
    {"home", V_HOME, 0},
    {"host", V_HOST, 0},
    {"hwparity", V_HWPARITY, 0},
    {"input", V_INPUT, 0},
    {"inchar", V_INCHAR, 0},
    {"incount", V_INCOUNT, 0},
    {"inidir", V_INIDIR, 0},
    {"inmatch", V_INMATCH, 0},
    {"instatus", V_INSTATUS, 0},
    {"intime", V_INTIME, 0},
    {"inwait", V_INWAIT, 0},
    {"ipaddress", V_IPADDRESS, 0},
    {"kbchar", V_KBCHAR, 0},
    {"line", V_LINE, 0},
    {"local", V_LOCAL, 0},
    {"lockdir", V_LOCKDIR, 0},
    {"lockpid", V_LOCKPID, 0},
    {"maclevel", V_MACLEVEL, 0},
    {"macro", V_MACRO, 0},
    {"math_e", V_MATH_E, 0},
    {"math_pi", V_MATH_PI, 0},
    {"math_precision", V_MATH_PRECISION, 0},
    {"minput", V_MINPUT, 0},
    {"model", V_MODEL, 0},
    {"modem", V_MODEM, 0},
    {"m_aa_off", V_M_AA_OFF, 0},
    {"m_aa_on", V_M_AA_ON, 0},
    {"m_dc_off", V_M_DC_OFF, 0},
    {"m_dc_on", V_M_DC_ON, 0},
    {"m_dial", V_M_DIAL, 0},
    {"m_ec_off", V_M_EC_OFF, 0},
    {"m_ec_on", V_M_EC_ON, 0},
    {"m_fc_hw", V_M_FC_HW, 0},
    {"m_fc_no", V_M_FC_NO, 0},
    {"m_fc_sw", V_M_FC_SW, 0},
    {"m_hup", V_M_HUP, 0},
    {"m_init", V_M_INIT, 0},
    {"m_name", V_M_NAME, 0},
    {"m_pulse", V_M_PULSE, 0},
    {"m_sig_cd", V_M_SIG_CD, 0},
    {"m_sig_cts", V_M_SIG_CTS, 0},
    {"m_sig_dsr", V_M_SIG_DSR, 0},
    {"m_sig_dtr", V_M_SIG_DTR, 0},
    {"m_sig_ri", V_M_SIG_RI, 0},
    {"m_sig_rts", V_M_SIG_RTS, 0},
    {"m_tone", V_M_TONE, 0},
    {"name", V_NAME, 0},
    {"ndate", V_NDATE, 0},
    {"nday", V_NDAY, 0},
    {"newline", V_NEWLINE, 0},
    {"ntime", V_NTIME, 0},
    {"osname", V_OSNAME, 0},
    {"osrelease", V_OSRELEASE, 0},
    {"osversion", V_OSVERSION, 0},
    {"packetlen", V_PACKETLEN, 0},
    {"parity", V_PARITY, 0},
    {"password", V_PASSWORD, 1},
    {"pexitstat", V_PEXITSTAT, 0},
    {"pid", V_PID, 0},
    {"platform", V_PLATFORM, 0},
    {"printer", V_PRINTER, 0},
    {"program", V_PROGRAM, 0},
    {"prompt", V_PROMPT, 1},
    {"protocol", V_PROTOCOL, 0},
    {"p_8bit", V_P_8BIT, 0},
    {"p_ctl", V_P_CTL, 0},
    {"p_rpt", V_P_RPT, 0},
    {"query", V_QUERY, 0},
    {"return", V_RETURN, 0},
    {"rows", V_ROWS, 0},
    {"sendlist", V_SENDLIST, 0},
    {"serial", V_SERIAL, 0},
    {"setlinemsg", V_SETLINEMSG, 0},
    {"speed", V_SPEED, 0},
    {"startup", V_STARTUP, 0},
    {"status", V_STATUS, 0},
    {"sysid", V_SYSID, 0},
    {"system", V_SYSTEM, 0},
    {"terminal", V_TERMINAL, 0},
    {"test", V_TEST, 0},
    {"textdir", V_TEXTDIR, 0},
    {"tfsize", V_TFSIZE, 0},
    {"tftime", V_TFTIME, 0},
    {"time", V_TIME, 0},
    {"tmpdir", V_TMPDIR, 0},
    {"trigger", V_TRIGGER, 0},
    {"ttyfd", V_TTYFD, 0},
    {"ty_ln", V_TY_LN, 0},
    {"ty_lc", V_TY_LN, 0},
    {"ty_lm", V_TY_LM, 0},
    {"url", V_BROWSURL, 1},
    {"userid", V_USERID, 0},
    {"version", V_VERSION, 0},
    {"window", V_WINDOW, 0},
    {"xferstatus", V_XFERSTATUS, 0},
    {"xfermsg", V_XFERMSG, 0},
    {"xfer_badpacket", V_XFER_BADPACKET, 0},
    {"xfer_timeout", V_XFER_TIMEOUT, 0},
    {"xfer_retransmit", V_XFER_RETRANSMIT, 0},
    {"xprogram", V_PROGRAM, 0},
    {"xversion", V_XVERSION, 0},
};
const int nvvarkw = (int)(sizeof vvarkwtab / sizeof vvarkwtab[0]);

static char vvbuf[1024];   // formatted values, valid until the next lookup
static char vverr[128];    // the unknown-name diagnostic

// Formats into vvbuf, so two results of num cannot be held at once: the second call overwrites the
// first.
static char *num(long n) {
  snprintf(vvbuf, sizeof vvbuf, "%ld", n);
  return vvbuf;
}

// Lets value return pointers that may be NULL, such as settings never made, as empty text.
static const char *str(const char *s) { return s ? s : ""; }

// The fields of the local time text "Www Mmm dd hh:mm:ss yyyy".
static int timefields(char *wday, char *mon, char *mday, char *hms, char *year) {
  char *t = nullptr;
  ztime(&t);
  // The fields are cut at fixed offsets (0, 4, 8, 11 and 20), so a text shorter than 24 characters
  // is refused and the outputs stay untouched. Callers must supply at least 4, 4, 3, 9 and 5
  // bytes, each field with its NUL.
  if (!t || strlen(t) < 24) return -1;
  memcpy(wday, t, 3); wday[3] = 0;
  memcpy(mon, t + 4, 3); mon[3] = 0;
  memcpy(mday, t + 8, 2); mday[2] = 0;
  memcpy(hms, t + 11, 8); hms[8] = 0;
  memcpy(year, t + 20, 4); year[4] = 0;
  return 0;
}

// The date as eight characters, year, month and day, so that plain text comparison also orders by
// date. The result is in its own static buffer rather than vvbuf, and is empty when the time text
// could not be read, which the V_NDAY case tests for.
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
  // A one-digit day arrives padded with a space, as " 7", and becomes "07" to keep the width
  // fixed.
  if (md[0] == ' ') md[0] = '0';
  snprintf(buf, sizeof buf, "%s%s%s", yr, mm, md);
  return buf;
}

// Adds a slash unless one is there already. NULL and empty input both become "/", so a caller that
// means the current directory has to pass "./". The argument must not be vvbuf itself, because
// snprintf may not read from the buffer it writes.
static char *withslash(const char *d) {
  if (!d) d = "";
  size_t n = strlen(d);
  // 1022 characters, the slash and the NUL just fill vvbuf. A longer path is returned as the
  // caller's own pointer, with nothing added.
  if (n > 1022) return (char *)d;
  snprintf(vvbuf, sizeof vvbuf, "%s%s", d, (n && d[n - 1] == '/') ? "" : "/");
  return vvbuf;
}

// Parity settings are held as the letter of their name, with 0 for none. This differs from
// parityname only in the text for other values, which is "unknown" here and "invalid" there.
static const char *swparityname(int p) {
  switch (p) {
    case 0: return "none";
    case 'e': return "even";
    case 'm': return "mark";
    case 'o': return "odd";
    case 's': return "space";
    default: return "unknown";
  }
}

// The hardware parity of a local serial line when one is set, else the
// software parity.
static const char *hwparityname(void) {
  if (hardparity && local && !network) return parityname(hardparity);
  return swparityname(parity);
}

// SET EDITOR and SET BROWSER: when none is set, the environment's choice
// becomes the setting.
static const char *fromenv(char **setting, const char *var) {
  // The environment is consulted only while the setting is NULL or empty. Once a value has been
  // stored, later lookups return it and a change to the environment variable no longer shows.
  if (!*setting || !**setting) {
    const char *e = getenv(var);
    if (e && *e) {
      char v[1024];
      ip_strncpy(v, e, sizeof v);
      ip_makestr(setting, v);
    }
  }
  return str(*setting);
}

// The name of a file, reduced to its last segment.
static const char *basename_of(const char *s) {
  if (!s) return "";
  // The result points into s, so nothing is copied and it lives only as long as s does. A name
  // that ends in a slash gives an empty string.
  const char *p = strrchr(s, '/');
  return p ? p + 1 : s;
}

// The operation in what comes first: receiving or a remote command gives ofn1, sending gives
// filnam. Otherwise xferwhat chooses between lastsent and lastrcvd, whose directory part is kept
// only if the path setting for that direction asks for it.
static const char *filenamevalue(void) {
  if (what == W_RECV || what == W_REMOTE) return ofn1;
  if (what == W_SEND) return filnam;
  if (xferwhat == W_SEND && lastsent && *lastsent) return fnspath ? lastsent : basename_of(lastsent);
  if (xferwhat == W_RECV && lastrcvd && *lastrcvd)
    return (fnrpath == 1 || fnrpath == 2) ? lastrcvd : basename_of(lastrcvd);
  return "";
}

// Composes data bits, parity letter and stop bits behind a leading space that belongs to the
// value. With no hardware parity, stopbits unset and a speed of 9600, software parity 'e' gives "
// 7E1"; with no parity at 110 the result is " 8N2".
static const char *serialvalue(void) {
  int stop = stopbits;
  // Without an explicit 1 or 2 the count follows from the speed: two stop bits up to 110 or when
  // the speed is unknown (negative), one above that.
  if (stop != 1 && stop != 2) {
    long s = ttgspd();
    stop = (s < 0 || s <= 110) ? 2 : 1;
  }
  int data = 8, letter = 'N';
  // Hardware parity is carried in addition to eight data bits, whereas software parity takes the
  // place of the eighth, which is why only the second branch lowers data to 7. The letter is the
  // capital initial of the parity's name.
  if (hardparity) {
    letter = toupper((unsigned char)hwparityname()[0]);
  } else if (parity) {
    data = 7;
    letter = toupper((unsigned char)swparityname(parity)[0]);
  }
  snprintf(vvbuf, sizeof vvbuf, " %d%c%d", data, letter, stop);
  return vvbuf;
}

// Three results are possible: "1" for on, "0" for off and "-1" when the signals could not be read.
// Any code not named in the chain is taken as RTS, so only the six V_M_SIG_ codes may be passed.
static const char *modemsignal(int code) {
  int bits = ttgmdm();
  if (bits < 0) return "-1";
  int bit = code == V_M_SIG_CTS ? BM_CTS : code == V_M_SIG_DSR ? BM_DSR
          : code == V_M_SIG_CD ? BM_DCD : code == V_M_SIG_RI ? BM_RNG
          : code == V_M_SIG_DTR ? BM_DTR : BM_RTS;
  return (bits & bit) ? "1" : "0";
}

// Returns text that the caller must treat as read-only, since it may be a literal or another
// module's live variable. Cases that fall back on str or an explicit test do so because a NULL
// must not reach the caller of nvlook.
static const char *value(int code) {
  char wd[4], mo[4], md[3], hms[9], yr[5];
  // In server mode a guest gets empty text for the values that describe the host system and for
  // the process number.
  int guest = inserver && isguest;
  switch (code) {
    // Date and time.
    case V_DATE:
    case V_TIME:
    case V_NTIME:
    case V_DAY:
      if (timefields(wd, mo, md, hms, yr) < 0) return "";
      // V_NTIME is the number of seconds since midnight. Each atol stops at the colon after its
      // field, so "01:02:03" gives 3600 + 120 + 3 = 3723.
      if (code == V_DATE) snprintf(vvbuf, sizeof vvbuf, "%s %s %s", md, mo, yr);
      else if (code == V_TIME) snprintf(vvbuf, sizeof vvbuf, "%s", hms);
      else if (code == V_DAY) snprintf(vvbuf, sizeof vvbuf, "%s", wd);
      else return num(atol(hms) * 3600L + atol(hms + 3) * 60L + atol(hms + 6));
      return vvbuf;
    case V_NDATE: return ndate();
    case V_NDAY: {
      const char *d = ndate();
      if (!*d) return "";
      // The remainder is negative for a negative day number, so it is brought into 0 to 6 before
      // the shift; a remainder of 5 then gives (5 + 3) % 7 = 1. The result is always 0 to 6.
      long r = mjd(d) % 7;
      if (r < 0) r += 7;
      return num((r + 3) % 7);
    }

    // Commands, macros and scripts.
    case V_ARGC: return num(maclvl >= 0 ? macargc[maclvl] : topargc);
    case V_ARGS: return num(progargc);
    case V_COUNT: return num(count ? count[cmdlvl] : 0);
    case V_CMDLEVEL: return num(cmdlvl);
    case V_MACLEVEL: return num(maclvl);
    case V_CMDSOURCE:
      switch (cmdsource()) {
        case 0: return "prompt";
        case 1: return "file";
        case 2: return "macro";
        default: return "unknown";
      }
    case V_CMDFILE: return tlevel >= 0 && takename[tlevel] ? takename[tlevel] : "";
    case V_ULINE: return num(tlevel >= 0 ? takelnum[tlevel] : 0);
    case V_MACRO: return maclvl >= 0 && macargs[maclvl][0] ? macargs[maclvl][0] : "";
    // A returned value is kept one level deeper than the reader, at the level of the macro that
    // returned it. At the top level, where maclvl is -1, that is entry 0. The bound is tested
    // before the array is indexed.
    case V_RETURN:
      return maclvl + 1 <= MACLEVEL && mrval[maclvl + 1] ? mrval[maclvl + 1] : "";
    case V_EVALUATE: return evalbuf;
    // Inverted as in a shell's exit status: "0" means success and "1" failure. V_XFERSTATUS turns
    // xferstat round in the same way and adds "-1" for a negative value.
    case V_STATUS: return success ? "0" : "1";
    case V_EXITSTATUS: return num(xitsta);
    case V_PEXITSTAT: return num(pexitstat);
    case V_CMDBUFSIZE: return num(CMDBUFL);
    case V_NEWLINE: return "\n";
    case V_APCACTIVE: return num(apcactive);
    case V_QUERY: return querybuf;
    case V_MATH_PI:
    case V_MATH_E: {
      const char *v = code == V_MATH_PI ? "3.1415926535897932384626433832795"
                                        : "2.7182818284590452353602874713527";
      // The extra character is the decimal point, so precision counts the digits on both sides of
      // it. The text is cut and not rounded: a precision of 5 gives 6 characters, "3.1415".
      int k = precision + 1;
      // A negative precision would make "%.*s" print the whole literal, so it is raised to 0 and
      // gives an empty string. A precision beyond the literal's length simply yields all of it.
      if (k < 0) k = 0;
      snprintf(vvbuf, sizeof vvbuf, "%.*s", k, v);
      return vvbuf;
    }
    case V_MATH_PRECISION: return num(precision);

    // INPUT.
    case V_INPUT: return inputbuf ? inputbuf : "";
    // The character is stored straight into vvbuf with its own terminator, so a NUL character
    // reads as an empty string.
    case V_INCHAR:
      vvbuf[0] = inchar;
      vvbuf[1] = '\0';
      return vvbuf;
    case V_INCOUNT: return num(incount);
    case V_INSTATUS: return num(instatus);
    case V_INMATCH: return str(inmatchstr);
    case V_INTIME: return num(inmsecs);
    case V_INWAIT: return num(inwait);
    case V_MINPUT: return num(minputnum);
    case V_KBCHAR:
      vvbuf[0] = (char)kbchar;
      vvbuf[1] = '\0';
      return vvbuf;

    // Files, directories and the FILE channels.
    case V_DIRECTORY: {
      // An empty answer is replaced by "./" first, because withslash would turn it into "/", the
      // root directory.
      const char *d = zgtdir();
      return withslash(d && *d ? d : "./");
    }
    case V_HOME: return cxlogdir();
    case V_STARTUP: return startupdir;
    case V_INIDIR: return inidir;
    case V_TEXTDIR: return str(infodir());
    // The first non-empty choice wins: the SET value, then TMPDIR, TEMP and TMP, then "/tmp/". A
    // variable that is set but empty is passed over like a missing one.
    case V_TMPDIR: {
      const char *t = tempdir;
      if (!t || !*t) t = getenv("TMPDIR");
      if (!t || !*t) t = getenv("TEMP");
      if (!t || !*t) t = getenv("TMP");
      if (!t || !*t) t = "/tmp/";
      if (strlen(t) > 1023) return "";
      return withslash(t);
    }
    case V_LOCKDIR: return withslash(lockdir);
    case V_DOWNLOAD: return str(dnloaddir);
    case V_F_ERROR: return num(z_lasterr);
    case V_F_MAX: return num(z_maxchan);
    case V_F_COUNT: return num(z_fcount);
    case V_TY_LN: return num(typ_lines);
    case V_TY_LM: return num(typ_mtchs);
    case V_ERRNO: return num(errno);
    case V_ERRSTRING:
      ip_strncpy(vvbuf, syserrtext(), sizeof vvbuf);
      return vvbuf;

    // Transfer and protocol.
    case V_FILENAME: return filenamevalue();
    case V_FILESPEC: return fspec;
    case V_FILENUMBER: return num(filcnt);
    case V_FSIZE: return num(ffc);
    case V_TFSIZE: return num(tfc);
    // The test keeps a transfer without measured time from dividing by zero; the rate is then 0.
    // The fraction is dropped here, while V_TFTIME below rounds to the nearest second, 2.4 to 2
    // and 2.5 to 3.
    case V_CPS: return num(tsecs > 0 ? (long)(tfc / tsecs) : 0L);
    case V_TFTIME: return num((long)(tsecs + 0.5));
    case V_XFERSTATUS: return xferstat < 0 ? "-1" : xferstat ? "0" : "1";
    case V_XFERMSG: return epktmsg;
    case V_XFER_BADPACKET: return num(crunched);
    case V_XFER_TIMEOUT: return num(timeouts);
    case V_XFER_RETRANSMIT: return num(retrans);
    case V_CRC16: return num((long)crc16);
    case V_PROTOCOL:
      // The number is checked against the table's range before it is used as an index; V_CHARSET
      // does the same with filesets.
      return (protocol >= 0 && protocol < NPROTOS && prototab[protocol].name) ? prototab[protocol].name : "";
    case V_BLOCKCHECK: return num(bctr);
    case V_PACKETLEN: return num(urpsiz);
    case V_WINDOW: return num(wslotr);
    case V_P_CTL:
      snprintf(vvbuf, sizeof vvbuf, "%c", myctlq ? myctlq : '#');
      return vvbuf;
    // The eighth-bit prefix is reported only while parity is in use and a prefix character is set.
    // The repeat prefix below likewise needs both its flag and its character.
    case V_P_8BIT:
      if (!parity || !ebq) return "";
      snprintf(vvbuf, sizeof vvbuf, "%c", ebq);
      return vvbuf;
    case V_P_RPT:
      if (!rptflg || !rptq) return "";
      snprintf(vvbuf, sizeof vvbuf, "%c", rptq);
      return vvbuf;
    case V_FTYPE:
      switch (binary) {
        case 0: return "text";
        case 1: case 4: return "binary";
        case 2: return "image";
        case 3: return "labeled";
        case 5: return "macbinary";
        default: return "unknown";
      }
    case V_CHARSET:
      return (fcharset >= 0 && fcharset < nfilesets) ? str(filesets[fcharset].keyword) : "";
    case V_SENDLIST: return num(nsendlist);
    case V_SYSID: return str(mysysid);

    // Line, connection and terminal.
    case V_LINE:
      // On the answering side the peer's name describes the connection. An empty or missing peer
      // drops through to linename.
      if (inserver || tcp_incoming) {
        const char *peer = xbgetpeer();
        if (peer && *peer) return peer;
      }
      return linename;
    case V_LOCAL: return local ? "1" : "0";
    // The order of the tests matters: netkind is looked at only for a connection that is both
    // local and network. Kinds 1 and 2 are both TCP/IP and are told apart from Telnet by ttnproto.
    case V_CONNECTION:
      if (!local) return "remote";
      if (!network) return "serial";
      switch (netkind) {
        case 1:
        case 2: return ttnproto == NP_TELNET ? "tcp/ip_telnet" : "tcp/ip";
        case NET_CMD: return "pipe";
        case NET_PTY: return "psuedoterminal";
        default: return "unknown";
      }
    case V_TTYFD: return num(ttyfd);
    case V_SPEED: {
      long s = ttgspd();
      return s < 0 ? "unknown" : num(s);
    }
    case V_PARITY: return swparityname(parity);
    case V_HWPARITY: return hwparityname();
    case V_SERIAL: return serialvalue();
    case V_CTTY: return cttnam;
    case V_LOCKPID: return lockholder > 0 ? num(lockholder) : "";
    case V_SETLINEMSG: return str(setlinemsg);
    case V_TRIGGER: return str(triggerval);
    case V_ESCAPE: return num(escape);
    case V_CX_TIME: return num(dologshow(0));
    case V_TERMINAL: {
      const char *t = getenv("TERM");
      if (!t || strlen(t) > 1024) return "unknown";
      return t;
    }
    case V_ROWS:
    case V_COLS:
      // Both dimensions must be known before either is believed, so that a script never mixes a
      // real height with an assumed width. With 50 rows and 0 columns the answers are "24" and
      // "80".
      if (tt_rows > 0 && tt_cols > 0) return num(code == V_ROWS ? tt_rows : tt_cols);
      return code == V_ROWS ? "24" : "80";
    case V_M_SIG_CTS:
    case V_M_SIG_DSR:
    case V_M_SIG_CD:
    case V_M_SIG_RI:
    case V_M_SIG_DTR:
    case V_M_SIG_RTS: return modemsignal(code);

    // Modem and dialing.
    case V_MODEM: return mdmtypname();
    case V_M_NAME: return mdmname();
    case V_M_INIT: return mdmcmd(MC_INIT);
    case V_M_DIAL: return mdmcmd(MC_DIAL);
    case V_M_DC_ON: return mdmcmd(MC_DCON);
    case V_M_DC_OFF: return mdmcmd(MC_DCOFF);
    case V_M_EC_ON: return mdmcmd(MC_ECON);
    case V_M_EC_OFF: return mdmcmd(MC_ECOFF);
    case V_M_AA_ON: return mdmcmd(MC_AAON);
    case V_M_AA_OFF: return mdmcmd(MC_AAOFF);
    case V_M_HUP: return mdmcmd(MC_HUP);
    case V_M_FC_HW: return mdmcmd(MC_HWFC);
    case V_M_FC_SW: return mdmcmd(MC_SWFC);
    case V_M_FC_NO: return mdmcmd(MC_NOFC);
    case V_M_PULSE: return mdmcmd(MC_PULSE);
    case V_M_TONE: return mdmcmd(MC_TONE);
    case V_DM_LP: return dialmodstr(dm_lp);
    case V_DM_SP: return dialmodstr(dm_sp);
    case V_DM_PD: return dialmodstr(dm_pd);
    case V_DM_TD: return dialmodstr(dm_td);
    case V_DM_WA: return dialmodstr(dm_wa);
    case V_DM_WD: return dialmodstr(dm_wd);
    case V_DM_RC: return dialmodstr(dm_rc);
    case V_DIALSTATUS: return num(dialstatus);
    case V_DIALRESULT: return modemresp;
    case V_DIALNUMBER: return str(dialnum);
    case V_DIALCOUNT: return num(dialcount);
    case V_DIALTYPE: return num(dialtype);
    case V_DIALSUFFIX: return str(dialsfxstr);
    case V_DSCC: return str(diallcc);
    case V_DSAC: return str(dialareacode);
    case V_DSIP: return str(dialintlprefix);
    case V_DSLP: return str(dialldprefix);
    case V_DSLC: return str(diallocprefix);
    case V_DSPX: return str(matchpxx);

    // System and program.
    case V_SYSTEM: return "UNIX";
    case V_CPU: return guest ? "" : "i386";
    case V_OSNAME: return guest ? "" : uname_sysname;
    case V_OSVERSION: return guest ? "" : uname_version;
    case V_OSRELEASE: return guest ? "" : uname_release;
    case V_MODEL: return guest ? "" : uname_machine;
    case V_PLATFORM: {
      if (guest) return "";
      // Made into a single word that a script can use as one field: leading spaces are skipped and
      // the others become underscores, so " A B" reads "A_B". The change is made in vvbuf, which
      // leaves platname as it was.
      const char *p = str(platname);
      while (*p == ' ') p++;
      ip_strncpy(vvbuf, p, sizeof vvbuf);
      for (char *q = vvbuf; *q; q++)
        if (*q == ' ') *q = '_';
      return vvbuf;
    }
    case V_HOST: return myhost[0] ? myhost : "unknown";
    case V_IPADDRESS:
      // The address is fetched only while myipaddr is empty; once filled, it is reused without
      // another query.
      if (!myipaddr[0]) getlocalipaddr();
      return myipaddr;
    case V_PID: return guest ? "" : getpidstr();
    case V_NAME: return str(myname);
    case V_PROGRAM: return "Xamber";
    case V_VERSION: return num(numversion);
    case V_XVERSION: return num(numversionx);
    case V_HERALD: return str(version);
    case V_TEST:
      if (xbtestword && *xbtestword) {
        snprintf(vvbuf, sizeof vvbuf, "%s.%s", xbtestword, str(xbtestnum));
        return vvbuf;
      }
      return "0";
    case V_BYTEORDER: return byteorder ? "1" : "0";
    case V_USERID: {
      // A server answers with uidbuf even when it is empty, so that the account the server process
      // runs under is not reported as the user's.
      if (inserver || uidbuf[0]) return uidbuf;
      return str(whoami());
    }
    case V_PASSWORD: return loginpass;
    case V_PROMPT: return loginprompt;
    case V_PRINTER:
      snprintf(vvbuf, sizeof vvbuf, "%s%s", printpipe ? "|" : "",
               printername && *printername ? printername : "(default)");
      return vvbuf;
    // This lookup can store the environment's choice in editor, and the next one does so for
    // browser; see fromenv.
    case V_EDITOR: return fromenv(&editor, "EDITOR");
    case V_BROWSER: return fromenv(&browser, "BROWSER");
    case V_EDITOPTS: return str(editopts);
    case V_EDITFILE: return str(editfile);
    case V_BROWSOPTS: return str(browsopts);
    case V_BROWSURL: return str(browsurl);
    case V_AUTHSTATE: return "rejected";
    case V_AUTHTYPE: return "NULL";
    case V_AUTHNAME: return "";
  }
  // Reached by a code that has no case above.
  return "";
}

// Never returns NULL. On failure the result is the diagnostic text, or an empty string when
// fnshowdiag is off, so callers that need certainty must look at fnsuccess. That flag is only
// cleared here; this function does not set it again after a lookup that succeeds.
char *nvlook(const char *name) {
  if (!name) name = "";
  // The diagnostic is made up beforehand from the name as written, not as expanded. The fixed text
  // around the name takes 29 characters, so a name of 95 gives 124 and a NUL, which fits in vverr;
  // a longer name is left out.
  if (!fnshowdiag) vverr[0] = '\0';
  else if (strlen(name) <= 95) snprintf(vverr, sizeof vverr, "<ERROR:NO_SUCH_VARIABLE:\\v(%s)>", name);
  else snprintf(vverr, sizeof vverr, "<ERROR:NO_SUCH_VARIABLE>");
  char nm[1025];
  char *p = nm;
  int room = 1024;
  int x = -1;
  // The name may itself contain things to expand, so the table is searched for the result in nm,
  // which has 1024 characters and a NUL. A failed or empty expansion leaves x at -1 and counts as
  // an unknown name.
  if (zzstring(name, &p, &room) >= 0 && nm[0]) x = kwlookup(vvarkwtab, nm, nvvarkw, nullptr);
  if (x < 0) {
    fnsuccess = 0;
    if (fnshowdiag) conprintf("?%s\n", vverr);
    return vverr;
  }
  // The cast only fits the function's signature: the text may be a literal and must not be written
  // to.
  return (char *)value(x);
}
