// SHOW, STATISTICS, HTTP and SAVE KEYMAP.
#include "commands/commands.h"
#include "interp/interp.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/xfer.h"
#include "startup/tables.h"
#include "cmdparse/cmdparse.h"
#include "startup/startup.h"
#include "sys/console.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/line.h"
#include "sys/sysinit.h"
#include <cstring>
#include <string>

int showcmd(int) { return xbnotyet("SHOW"); }
int shoarray(void) { return xbnotyet("SHOW ARRAY"); }

// ---- What the displays share ----

const char *showoff(int x) { return x ? "on" : "off"; }

const char *onoffauto(int x) {
  switch (x) {
    case 0: return "off";
    case 1: return "on";
    case 2: return "automatic";
  }
  return "(unknown)";
}

int showline(int *lines) {
  if (++*lines > cmd_rows - 3) {
    if (!askmore()) return 0;
    *lines = 0;
  }
  return 1;
}
extern int fatalio;  // the last transfer ended with an i/o error

// STATISTICS: the outcome of the last transfer and, verbose, its counts,
// negotiated options and rates. Long reports pause every screenful.
int dostat(int brief) {
  if (ttgwsiz() > 0 && tt_rows > 0 && tt_cols > 0) {
    cmd_rows = tt_rows;
    cmd_cols = tt_cols;
  }
  if (xferstat < 0) {
    conprintf(" No file transfers yet.\n");
    return 1;
  }
  int lines = 0, page = cmd_rows > 3 ? cmd_rows - 3 : 21;
  bool stop = false;
  auto out = [&](const char *fmt, auto... args) {
    if (stop) return;
    conprintf(fmt, args...);
    for (const char *p = fmt; *p; p++)
      if (*p == '\n' && ++lines > page) {
        lines = 0;
        if (!askmore()) stop = true;
      }
  };
  if (brief) out("\n");
  out(" status                 : ");
  if (xferstat > 0) out("SUCCESS\n");
  else if (interrupted) out("FAILURE (interrupted)\n");
  else if (fatalio) out("FAILURE (i/o error)\n");
  else out("FAILURE\n");
  if (xferstat > 0) {
    if (crcflg) out(" crc-16 of file(s)      : %ld\n", (long)crc16);
    else out(" crc-16 of file(s)      : (disabled)\n");
  } else if (epktmsg[0]) {
    out(" reason                 : %s\n", epktmsg);
  }
  if (!brief) {
    if (whoareu[0]) out(" remote system type     : %s\n", sysidname(whoareu));
    out(" files transferred      : %ld\n", (long)(filcnt - filskipped));
    out(" files not transferred  : %ld\n", (long)filskipped);
    out(" characters last file   : %ld\n", ffc);
    out(" total file characters  : %ld\n", tfc);
    out(" communication line in  : %ld\n", linebytesin);
    out(" communication line out : %ld\n", linebytesout);
    out(" packets sent           : %d\n", spackets);
    out(" packets received       : %d\n", rpackets);
  }
  out(" damaged packets rec'd  : %d\n", crunched);
  out(" timeouts               : %d\n", timeouts);
  out(" retransmissions        : %d\n", retrans);
  if (!brief && filcnt > 0) {
    out(" parity                 : %s", parityname(parity));
    if (parauto) out(" (detected automatically)");
    out("\n control characters     : %ld prefixed, %ld unprefixed\n", ccprefixed, ccunprefixed);
    out(" 8th bit prefixing      : ");
    if (ebqflg) out("yes [%c]\n", ebq);
    else out("no\n");
    out(" locking shifts         : %s\n", lscapu ? "yes" : "no");
  }
  if (xferstreamed) out(" window slots used      : (streaming)\n");
  else out(" window slots used      : %d of %d\n", wslotsused, wslotr);
  out(" reliable:              : %s%s\n", streamok ? "" : "not ", "negotiated");
  out(" clearchannel:          : %s%s\n", clearneg ? "" : "not ", "negotiated");
  if (!brief) {
    out(" packet length          : %d (send), %d (receive)\n", spsizneg, urpsiz);
    out(" compression            : ");
    if (rptflg) out("yes [%c] (%ld)\n", rptq, rptsaved);
    else out("no\n");
    if (bctused == 4) out(" block check type used  : blank-free-2\n");
    else out(" block check type used  : %d\n", bctused);
  }
  out(" elapsed time           : %s (%0.3f sec)\n", secstohms((long)(tsecs + 0.5)), tsecs);
  if (local && !brief && !network) {
    if (speed <= 0) speed = ttgspd();
    if (speed == 8880) out(" transmission rate      : 75/1200 bps\n");
    else if (speed > 0) out(" transmission rate      : %ld bps\n", speed);
  }
  if (local && !network && mdmtyp == 0 && speed >= 100 && speed != 8880)
    out(" effective data rate    : %ld cps (%d%%)\n", xfercps,
        (int)(((xfercps * 100) / (speed / 100) + 5) / 10));
  else
    out(" effective data rate    : %ld cps\n", xfercps);
  if (brief) out("\nUse STATISTICS /VERBOSE for greater detail.\n\n");
  return 1;
}
int httpcmd(int, const char *, const char *, const char *, const char *, const char *,
            const char *, const char *, const char *) {
  return xbnotyet("HTTP");
}
// The key map and key macros as a command file that TAKE restores.
int savkeymap(const char *name, int append) {
  zclose(ZMISCF);
  filecb fcb = {};
  fcb.dsp = XYFZ_A;
  if (zopeno(ZMISCF, name, nullptr, append ? &fcb : nullptr) < 1) {
    success = 0;
    return 0;
  }
  zputs(ZMISCF, "; Xamber SAVE KEYMAP file: ");
  zsoutl(ZMISCF, xbnowtext());
  zsoutl(ZMISCF, "; Clear previous keyboard mappings ");
  zsoutl(ZMISCF, "set key clear");
  zsoutl(ZMISCF, "");
  for (int k = 0; k < 256; k++) {
    char buf[64];
    if (macrotab && macrotab[k]) {
      std::string line = "set key \\" + std::to_string(k) + " ";
      for (const unsigned char *p = (const unsigned char *)macrotab[k]; *p; p++) {
        int c = *p;
        if (c <= 32 || c >= 127 || strchr("#',-./;?\\{}", c)) {
          snprintf(buf, sizeof buf, "\\{%d}", c);
          line += buf;
        } else {
          line += (char)c;
        }
      }
      zsoutl(ZMISCF, line.c_str());
    } else if (keymap && keymap[k] != k) {
      snprintf(buf, sizeof buf, "set key \\%d \\{%d}", k, keymap[k]);
      zsoutl(ZMISCF, buf);
    }
  }
  zsoutl(ZMISCF, "");
  zsoutl(ZMISCF, "; End");
  zclose(ZMISCF);
  success = 1;
  return 1;
}

// SAVE KEYMAP (what 0): the file name, the disposition, confirmation.
int dosavekeymap(int what) {
  if (what != 0) {
    conprintf("Not implemented - %s\n", "");
    return 0;
  }
  static char name[1024];
  int x = cmoutfile("Name of Xamber command file", "keymap.xsc", name, (int)sizeof(name), 0);
  if (x < 0) return x;
  x = cmkey(disptab, NDISPTAB, "Disposition", "new", xbzzeval);
  if (x < 0) return x;
  int append = x;
  if ((x = cmcfm()) < 0) return x;
  return savkeymap(name, append);
}
