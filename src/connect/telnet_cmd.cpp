// TELOPT: sends a raw Telnet command by name. In remote mode (no
// connection of ours) the bytes are shown in hexadecimal instead.
#include "connect/connect.h"
#include "sys/console.h"
#include "sys/line.h"

// The pending flag of a request, NULL for other commands.
static unsigned char *pendflag(tnoptrec &r, int cmd) {
  switch (cmd) {
    case TN_WILL: return &r.pend_will;
    case TN_WONT: return &r.pend_wont;
    case TN_DO: return &r.pend_do;
    case TN_DONT: return &r.pend_dont;
  }
  return nullptr;
}

int dotelopt(void) {
  int cmd = cmkey(tncmdtab, ntncmd, "TELNET command", "", xbzzeval);
  if (cmd < 0) return cmd;
  int x;
  if (cmd == TN_WILL || cmd == TN_WONT || cmd == TN_DO || cmd == TN_DONT || cmd == TN_SB) {
    int opt = cmkey(tnopttabkw, ntnoptkw, "TELNET option", "", xbzzeval);
    if (opt < 0) return opt;
    if ((x = cmcfm()) < 0) return x;
    tnoptrec &r = tnopt(opt);
    unsigned char *pend = pendflag(r, cmd);
    if (pend && *pend) {  // the same request is still unanswered
      success = 0;
      return 0;
    }
    if (!local) {
      conprintf("ff%02x%02x\n", cmd, opt);
      success = 1;
      return success;
    }
    if (cmd == TN_SB) {
      // Only the window size can be asked for this way; it goes out even
      // when it was sent before.
      success = 0;
      if (opt == TELOPT_NAWS && tn_istelnet() && r.me_on) {
        ttgwsiz();
        r.naws_width = r.naws_height = 0;
        success = tn_sendnaws() >= 0;
      }
      return success;
    }
    x = tn_sopt(cmd, opt);
    if (x <= 0) {
      success = 0;
      return success;
    }
    *pend = 1;
    tn_wait("telopt");
    tn_push();
    success = 1;
    return success;
  }
  if ((x = cmcfm()) < 0) return x;
  if (!local) {
    conprintf("ff%02x\n", cmd);
    success = 1;
    return success;
  }
  success = 0;
  if (tn_istelnet()) {
    char b[2] = {(char)TN_IAC, (char)cmd};
    success = ttol(b, 2) == 2;
  }
  return success;
}
