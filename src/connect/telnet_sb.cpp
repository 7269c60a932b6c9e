// Telnet subnegotiations: TERMINAL-TYPE, NAWS, NEW-ENVIRONMENT, XDISPLOC
// and SEND-LOCATION, the ones we send as client and the ones we take as
// server, and the window-change signal.
//
// Every text we put into a subnegotiation has its 255 bytes doubled, and
// the limit of 250 data bytes counts the doubled bytes. What a client
// sends us is checked before it is used: sizes of exactly four bytes,
// terminal types of 1 to 39 plain characters, a user name of 1 to 64.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "protocol/display.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

enum { SBDATAMAX = 250 };

// Copies n bytes of s into out (room bytes) with every 255 doubled; stops
// before a byte that does not fit whole. The count written.
static int dbl255(const char *s, int n, unsigned char *out, int room) {
  int o = 0;
  for (int i = 0; i < n; i++) {
    unsigned char c = (unsigned char)s[i];
    int need = c == TN_IAC ? 2 : 1;
    if (o + need > room) break;
    out[o++] = c;
    if (c == TN_IAC) out[o++] = c;
  }
  return o;
}

// IAC SB opt type data IAC SE in one write; 1 or -1.
static int sbwrite(int opt, int type, const unsigned char *data, int len) {
  unsigned char b[SBDATAMAX + 8];
  int n = 0;
  b[n++] = TN_IAC;
  b[n++] = TN_SB;
  b[n++] = (unsigned char)opt;
  b[n++] = (unsigned char)type;
  if (data && len > 0) {
    memcpy(b + n, data, (size_t)len);
    n += len;
  }
  b[n++] = TN_IAC;
  b[n++] = TN_SE;
  return ttol((const char *)b, n) == n ? 1 : -1;
}

// The trace of a NEW-ENVIRONMENT subnegotiation we send.
static void envtrace(int type, const unsigned char *d, int len) {
  std::string t = "TELNET SENT SB ";
  t += tnoptname(TELOPT_NEWENV);
  t += type == TNQ_IS ? " IS" : type == TNQ_SEND ? " SEND" : type == TNQ_INFO ? " INFO" : " UNKNOWN";
  char hex[8];
  for (int i = 0; i < len; i++) {
    switch (d[i]) {
      case TNENV_VAR: t += " VAR "; break;
      case TNENV_VALUE: t += " VALUE "; break;
      case TNENV_USERVAR: t += " USERVAR "; break;
      case TN_IAC: t += " IAC "; break;
      case TNENV_ESC:
        t += " ESC ";
        if (i + 1 < len) {
          snprintf(hex, sizeof hex, "%02x", d[++i]);
          t += hex;
        }
        break;
      default: t += (char)d[i];
    }
  }
  t += " IAC SE";
  tn_trace("%s", t.c_str());
}

int tn_sbsend(int opt, int type, const unsigned char *data, int len) {
  if (!tn_istelnet()) return 0;
  if (!tnknown(opt)) return -1;
  if (!data) len = 0;
  if (len < 0) return -1;
  if (len > SBDATAMAX) {
    debug(F101, "Unable to Send TELNET SB - data too long len", "", len);
    return -1;
  }
  if (tn_tracing()) {
    if (opt == TELOPT_STARTTLS && type == 1) {
      tn_trace("TELNET SENT SB %s FOLLOWS IAC SE", tnoptname(opt));
    } else if (opt == TELOPT_TTYPE && type == TNQ_SEND) {
      tn_trace("TELNET SENT SB %s SEND IAC SE", tnoptname(opt));
    } else if (opt == TELOPT_TTYPE && type == TNQ_IS) {
      tn_trace("TELNET SENT SB %s IS %.*s IAC SE", tnoptname(opt), len, (const char *)data);
    } else if (opt == TELOPT_NEWENV) {
      envtrace(type, data, len);
    } else {
      std::string t;
      char hex[8];
      for (int i = 0; i < len; i++) {
        snprintf(hex, sizeof hex, "%02x ", data[i]);
        t += hex;
      }
      tn_trace("TELNET SENT SB %s %02x %sIAC SE", tnoptname(opt), type & 0xff, t.c_str());
    }
  }
  return sbwrite(opt, type, data, len);
}

// ---- TERMINAL-TYPE ----

int tn_sttyp(void) {
  if (!tn_istelnet() || !tnopt(TELOPT_TTYPE).me_on) return 0;
  std::string name;
  if (ttypetext && *ttypetext) {
    debug(F110, "tn_sttyp", ttypetext, 0);
    name = ttypetext;
  } else {
    debug(F100, "tn_sttyp no term override", "", 0);
    const char *t = getenv("TERM");
    if (t) {
      name = t;
      for (char &c : name) c = (char)toupper((unsigned char)c);
    }
  }
  unsigned char d[SBDATAMAX];
  int n = 0;
  // A name that cannot go out whole is no name.
  if (!name.empty() && name.size() < 1024) {
    int need = (int)name.size();
    for (char c : name) need += (unsigned char)c == TN_IAC;
    if (need <= SBDATAMAX) n = dbl255(name.data(), (int)name.size(), d, SBDATAMAX);
  }
  if (n == 0) n = dbl255("UNKNOWN", 7, d, SBDATAMAX);
  return tn_sbsend(TELOPT_TTYPE, TNQ_IS, d, n) < 0 ? -1 : 1;
}

// A terminal type from the client may only name a terminal.
static int goodttype(const unsigned char *s, int n) {
  if (n < 1 || n > 39) return 0;
  for (int i = 0; i < n; i++)
    if (!isalnum(s[i]) && !strchr("._+-", s[i])) return 0;
  return 1;
}

int tn_rcvttype(int len) {
  int n = len - 2;
  if (n < 1) return 0;
  tnoptrec &r = tnopt(TELOPT_TTYPE);
  if (tnsbbuf[0] == TNQ_SEND) {
    if (!tn_outst(0) || tn_init) return tn_sttyp() < 0 ? -1 : 0;
    r.sb_deferred = 1;
    return 0;
  }
  if (tnsbbuf[0] != TNQ_IS || !(sstelnet || inserver)) return 0;
  int k = 0;
  while (1 + k < len && tnsbbuf[1 + k] != TN_IAC) k++;
  if (!goodttype(tnsbbuf + 1, k)) {
    tn_trace("TELNET RCVD SB %s IS ignored: not a terminal name", tnoptname(TELOPT_TTYPE));
    return 0;
  }
  char name[40];
  for (int i = 0; i < k; i++) name[i] = (char)tolower(tnsbbuf[1 + i]);
  name[k] = '\0';
  char kept[64];
  strcopyn(kept, getenv("TERM"), (int)sizeof kept);
  setenv("TERM", name, 1);
  debug(F110, "tn_doop TTYPE SB IS", name, 0);
  // A name the terminal database does not know: ask for the client's next
  // one, until a known one comes or the client repeats its last.
  if (trmbuf && xb_tgetent(name) <= 0 && strcmp(name, kept) != 0) {
    int x = tn_sbsend(TELOPT_TTYPE, TNQ_SEND, nullptr, 0);
    if (x < 0) return -1;
    if (x > 0) r.pend_sb = 1;
  }
  return 0;
}

// ---- NAWS ----

int tn_sendnaws(void) {
  if (!tn_istelnet()) return 0;
  tnoptrec &r = tnopt(TELOPT_NAWS);
  if (!r.me_on) return 0;
  int w = tt_cols > 0 ? tt_cols : 0, h = tt_rows > 0 ? tt_rows : 0;
  if (w > 0xffff) w = 0xffff;
  if (h > 0xffff) h = 0xffff;
  if (w == r.naws_width && h == r.naws_height) return 0;
  r.naws_width = w;
  r.naws_height = h;
  const char sz[4] = {(char)(w >> 8), (char)(w & 0xff), (char)(h >> 8), (char)(h & 0xff)};
  unsigned char d[12];
  int n = dbl255(sz, 4, d, (int)sizeof d);
  unsigned char b[20];
  b[0] = TN_IAC;
  b[1] = TN_SB;
  b[2] = TELOPT_NAWS;
  memcpy(b + 3, d, (size_t)n);
  b[3 + n] = TN_IAC;
  b[4 + n] = TN_SE;
  tn_trace("TELNET SENT SB NAWS %d %d IAC SE", w, h);
  return ttol((const char *)b, n + 5) == n + 5 ? 0 : -1;
}

// The size a client told us: the screen of a connection accepted here,
// else the command screen; and LINES and COLUMNS for the programs we run.
static void setsize(int w, int h) {
  if (w == 0) w = 80;
  if (h == 0) h = 24;
  if (tcp_incoming) {
    tt_cols = w;
    tt_rows = h;
  } else {
    cmd_cols = w;
    cmd_rows = h;
  }
  char v[16];
  snprintf(v, sizeof v, "%d", h);
  setenv("LINES", v, 1);
  snprintf(v, sizeof v, "%d", w);
  setenv("COLUMNS", v, 1);
}

void tn_nawsdefault(void) {
  setsize(0, 0);
}

int tn_rcvnaws(int len) {
  if (!(sstelnet || inserver)) return 0;
  if (len != 6) {
    tn_trace("TELNET RCVD SB NAWS ignored: %d bytes of size", len - 2);
    return 0;
  }
  int w = tnsbbuf[0] << 8 | tnsbbuf[1];
  int h = tnsbbuf[2] << 8 | tnsbbuf[3];
  debug(F101, "tn_doop NAWS SB width", "", w);
  debug(F101, "tn_doop NAWS SB height", "", h);
  setsize(w, h);
  return 0;
}

volatile int tnwinchpend = 0;

void tn_winchcheck(void) {
  if (!tnwinchpend || ttolactive) return;
  tnwinchpend = 0;
  if (ttyfd < 0) return;
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    tn_sendnaws();
    rlog_naws();
  }
}

// Runs at a safe point (the signal itself only records). The size goes
// out now unless a write to the line is under way; then at the next wait.
void tn_winch(int) {
  debug(F100, "SIGWINCH caught", "", 0);
  tnwinchpend = 1;
  tn_winchcheck();
}

void tn_armwinch(void) {
  static int armed = 0;
  if (armed) return;
  armed = 1;
  debug(F100, "tn_doop arming SIGWINCH", "", 0);
  xbsignal(SIGWINCH, tn_winch);
}

// ---- NEW-ENVIRONMENT and XDISPLOC ----

// The X display we tell the server: a display of this host is named by our
// address. xdisploc: an empty DISPLAY still names display 0 here.
static std::string mydisplay(int xdisploc) {
  if (!myipaddr[0]) getlocalipaddr();
  std::string d = tn_env_disp;
  if (d.empty()) {
    if (xdisploc || tnopt(TELOPT_XDISPLOC).me_pol != TN_REFUSE) return std::string(myipaddr) + ":0.0";
    return "";
  }
  size_t colon = d.find(':');
  if (colon == std::string::npos) return std::string(myipaddr) + ":" + d;
  std::string low = d;
  for (char &c : low) c = (char)tolower((unsigned char)c);
  if (low.find("localhost:") != std::string::npos || low.find("127.0.0.1:") != std::string::npos ||
      low.find("0:") != std::string::npos)
    return std::string(myipaddr) + d.substr(colon);
  return d;
}

// Appends VAR name VALUE value to the reply when it fits; the value's
// bytes that NEW-ENVIRONMENT uses as markers are escaped, 255 doubled.
static void addpair(unsigned char *out, int *n, const char *name, const char *value) {
  unsigned char pair[2 * 64 + 32];
  int k = 0;
  pair[k++] = TNENV_VAR;
  for (const char *p = name; *p; p++) pair[k++] = (unsigned char)*p;
  pair[k++] = TNENV_VALUE;
  for (const char *p = value; *p && k < (int)sizeof pair - 2; p++) {
    unsigned char c = (unsigned char)*p;
    if (c <= TNENV_USERVAR) pair[k++] = TNENV_ESC;
    pair[k++] = c;
    if (c == TN_IAC) pair[k++] = c;
  }
  if (*n + k > SBDATAMAX) {
    debug(F110, "tn_snenv left out (no room)", name, 0);
    return;
  }
  memcpy(out + *n, pair, (size_t)k);
  *n += k;
}

int tn_snenv(const unsigned char *req, int len) {
  if (!req || len < 0) return -1;
  if (!tn_istelnet()) return 0;
  static const char *const names[6] = {"USER", "JOB", "ACCT", "PRINTER", "SYSTEMTYPE", "DISPLAY"};
  std::string disp = mydisplay(0);
  const char *values[6] = {uidbuf, tn_env_jobname, tn_env_account, tn_env_printer, tn_env_sys,
                           disp.c_str()};
  hexdump("tn_snenv sb[]", (const char *)req, len);
  debug(F110, "tn_snenv uidbuf", uidbuf, 0);
  debug(F110, "tn_snenv localuidbuf", uidbuf, 0);
  debug(F110, "tn_snenv tn_env_sys", tn_env_sys, 0);
  debug(F110, "tn_snenv tn_env_disp", tn_env_disp, 0);
  debug(F110, "tn_snenv disp", disp.c_str(), 0);

  // The names asked for, in the order asked.
  int order[6], norder = 0, all = 0, anyname = 0;
  char name[17];
  int nl = 0, kind = -1, esc = 0;
  for (int i = 0; i <= len; i++) {
    int c = i < len ? req[i] : (int)TN_IAC;
    if (esc) {
      esc = 0;
      if (kind >= 0 && nl < 16) name[nl++] = (char)c;
      continue;
    }
    if (c == TNENV_VAR || c == TNENV_USERVAR || c == TN_IAC) {
      if (kind == TNENV_VAR) {
        name[nl] = '\0';
        if (nl == 0) all = 1;
        for (int v = 0; v < 6 && nl; v++) {
          if (strcmp(name, names[v])) continue;
          int dup = 0;
          for (int j = 0; j < norder; j++) dup |= order[j] == v;
          if (!dup) order[norder++] = v;
        }
      }
      if (c == TN_IAC) break;
      anyname = 1;
      kind = c;
      nl = 0;
      continue;
    }
    if (c == TNENV_VALUE) {
      tn_trace("TELNET Subnegotiation error - VALUE in SEND");
      return 0;
    }
    if (c == TNENV_ESC) {
      esc = 1;
      continue;
    }
    if (kind >= 0 && nl < 16) name[nl++] = (char)c;
  }
  if (!anyname) all = 1;
  if (all) {
    norder = 0;
    for (int v = 0; v < 6; v++) order[norder++] = v;
  }
  unsigned char *out = (unsigned char *)malloc(SBDATAMAX + 1);
  if (!out) {
    tn_trace("TELNET Subnegotiation error - malloc failed");
    return tn_sbsend(TELOPT_NEWENV, TNQ_IS, nullptr, 0) < 0 ? -1 : 1;
  }
  int n = 0;
  for (int j = 0; j < norder; j++)
    if (values[order[j]][0]) addpair(out, &n, names[order[j]], values[order[j]]);
  int x = tn_sbsend(TELOPT_NEWENV, TNQ_IS, out, n);
  free(out);
  return x < 0 ? -1 : 1;
}

// A login name the client may offer: 1 to 64 of letters, digits, ".", "_"
// and "-", not beginning with "-".
static int goodusername(const char *s, int n, int over) {
  if (over || n < 1 || n > 64 || s[0] == '-') return 0;
  for (int i = 0; i < n; i++)
    if (!isalnum((unsigned char)s[i]) && !strchr("._-", s[i])) return 0;
  return 1;
}

int tn_rnenv(const unsigned char *data, int len) {
  if (!data) return -1;
  if (!tn_istelnet()) return 0;
  enum { NONE, VARNAME, USERNAME, VARVALUE, USERVALUE };
  int state = NONE, esc = 0;
  char name[17], value[65];
  int nl = 0, vl = 0, over = 0;
  for (int i = 0; i <= len; i++) {
    int c = data[i];
    if (!esc && (c == TNENV_VAR || c == TNENV_USERVAR || c == TN_IAC)) {
      if (state == NONE) {
        if (c == TN_IAC) return 1;
      } else {
        name[nl] = '\0';
        value[vl] = '\0';
        debug(F110, "tn_rnenv varname", name, 0);
        debug(F110, "tn_rnenv value", value, 0);
        if ((state == VARNAME || state == VARVALUE) && !strcmp(name, "USER")) {
          if (goodusername(value, vl, over))
            strcopyn(uidbuf, value, (int)sizeof uidbuf);
          else
            tn_trace("TELNET RCVD SB %s USER ignored: not a user name", tnoptname(TELOPT_NEWENV));
        }
        nl = vl = over = 0;
        state = NONE;
      }
      if (c == TNENV_VAR) state = VARNAME;
      if (c == TNENV_USERVAR) state = USERNAME;
      continue;
    }
    if (!esc && c == TNENV_VALUE) {
      if (state == VARNAME) state = VARVALUE;
      if (state == USERNAME) state = USERVALUE;
      continue;
    }
    if (!esc && c == TNENV_ESC) {
      esc = 1;
      continue;
    }
    esc = 0;
    if (state == VARNAME || state == USERNAME) {
      if (nl < 16) name[nl++] = (char)c;
    } else if (state == VARVALUE || state == USERVALUE) {
      if (vl < 64)
        value[vl++] = (char)c;
      else
        over = 1;
    }
  }
  return 0;
}

int tn_rcvnewenv(int len) {
  int n = len - 2;
  if (n < 1) return 0;
  tnoptrec &r = tnopt(TELOPT_NEWENV);
  int type = tnsbbuf[0];
  if (type == TNQ_SEND) {
    if (sstelnet || inserver) return 0;
    if (!tn_outst(0) || tn_init) return tn_snenv(tnsbbuf + 1, len - 3) < 0 ? -1 : 0;
    free(r.env_request);
    r.env_request = (char *)malloc((size_t)len);
    if (r.env_request) {
      memcpy(r.env_request, tnsbbuf + 1, (size_t)(len - 3));
      r.env_request[len - 3] = (char)TN_IAC;
      r.env_request[len - 2] = '\0';
      r.env_reqlen = len - 3;
      r.sb_deferred = 1;
    } else {
      r.env_reqlen = 0;
    }
    return 0;
  }
  if ((type != TNQ_IS && type != TNQ_INFO) || !(sstelnet || inserver)) return 0;
  debug(F101, type == TNQ_IS ? "tn_doop NEW-ENV SB IS" : "tn_doop NEW-ENV SB INFO", "", len - 3);
  tn_rnenv(tnsbbuf + 1, len - 3);
  return 0;
}

int tn_sxdisploc(void) {
  if (!tn_istelnet() || !tnopt(TELOPT_XDISPLOC).me_on) return 0;
  std::string d = mydisplay(1);
  unsigned char b[SBDATAMAX];
  int n = dbl255(d.data(), (int)d.size(), b, SBDATAMAX);
  debug(F110, "tn_sxdisploc", d.c_str(), 0);
  tn_trace("TELNET SENT SB %s IS %s IAC SE", tnoptname(TELOPT_XDISPLOC), d.c_str());
  return sbwrite(TELOPT_XDISPLOC, TNQ_IS, b, n);
}

int tn_rcvxdisploc(int len) {
  int n = len - 2;
  if (n < 1) return 0;
  if (tnsbbuf[0] == TNQ_SEND) {
    if (!tn_outst(0) || tn_init) return tn_sxdisploc() < 0 ? -1 : 0;
    tnopt(TELOPT_XDISPLOC).sb_deferred = 1;
    return 0;
  }
  if (tnsbbuf[0] != TNQ_IS) return 0;
  int k = 0;
  while (1 + k < len && tnsbbuf[1 + k] != TN_IAC) k++;
  if (1 + k >= len) return -1;
  if (deblog) {
    std::string d((const char *)tnsbbuf + 1, (size_t)k);
    debug(F110, "TELNET SB XDISPLOC IS", d.c_str(), 0);
  }
  return 0;
}

// ---- SEND-LOCATION ----

int tn_sndloc(void) {
  if (!tn_istelnet() || !tnopt(TELOPT_SNDLOC).me_on) return 0;
  const char *loc = tn_location ? tn_location : "";
  unsigned char b[1021 + 5];
  b[0] = TN_IAC;
  b[1] = TN_SB;
  b[2] = TELOPT_SNDLOC;
  int n = dbl255(loc, (int)strlen(loc), b + 3, 1021);
  b[3 + n] = TN_IAC;
  b[4 + n] = TN_SE;
  tn_trace("TELNET SENT SB %s %.*s IAC SE", tnoptname(TELOPT_SNDLOC), n, (const char *)b + 3);
  return ttol((const char *)b, n + 5) == n + 5 ? 0 : -1;
}

int tn_rcvsndloc(int len) {
  if (deblog) hexdump("TELNET Send-Location", (const char *)tnsbbuf, len);
  return 0;
}
