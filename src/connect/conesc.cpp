// The escape commands of CONNECT mode: the key typed after the escape
// character returns to the prompt, hangs up, quits, sends a BREAK, a
// Telnet command or any byte by its code, shows the status or the menu,
// pushes to a shell or suspends.
#include "connect/connect.h"
#include "lib/xbstring.h"
#include "protocol/autodl.h"
#include "protocol/packet.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/files.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cstdarg>
#include <cstdio>

static const char sepline[] = "----------------------------------------------------";

static void bell(void) { conputc(7); }

// A byte to the line with parity; a failure ends the session.
static void sendpar(int c) {
  if (ttoc(addpar(c & 0xff)) < 0) {
    perrmsg("\r\nCan't send character");
    conactive = 0;
  }
}

static int istelnet(void) { return network && ttnproto == NP_TELNET && !ttpipe && !ttpty; }

// The next key: from the keyboard buffer, else read.
static int nextkey(void) { return kbget(); }

// The lines of the status display, each with CR LF.
static void statusline(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void statusline(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(contmpbuf, CONTMPBUFL, fmt, ap);
  va_end(ap);
  conputline(contmpbuf);
}

static void constatus(void) {
  conputline("");
  conputline(sepline);
  if (ttpipe) statusline(" Pipe: \"%s\"", linename);
  else if (ttpty) statusline(" Pty: \"%s\"", linename);
  else statusline(" %s: %s", network ? "Host" : "Device", linename);
  if (!network && speed > 0) statusline("Speed %ld", speed);
  statusline(" Terminal echo: %s", duplex ? "local" : "remote");
  statusline(" Terminal bytesize: %d", cmask == 0x7f ? 7 : 8);
  statusline(" Command bytesize: %d", cmdmsk == 0x7f ? 7 : 8);
  statusline(" Parity: %s", parityname(parity));
  statusline(" Autodownload: %s", autodl ? "on" : "off");
  statusline(" Session log: %s", seslog && seslogname[0] ? seslogname : "(none)");
  if (!network) showmdmsig();
  long e = dologshow(0);
  if (e >= 0) statusline(" Elapsed time: %s", secstohms(e));
  conputline(sepline);
}

// The menu rows: the connection kind they belong to (0 all, 1 serial
// line, 2 a network connection other than Telnet, 4 Telnet) and the text.
struct helprow {
  int kind;
  const char *text;
};
static const helprow helprows[] = {
  {0, "  ? or H for this message"},
  {0, "  0 (zero) to send the NUL (0) character"},
  {1, "  B to send a BREAK signal (0.275sec)"},
  {2, "  B to send a network BREAK"},
  {4, "  B to send a Telnet BREAK"},
  {1, "  L to send a Long BREAK (1.5sec)"},
  {2, "  I to send a network interrupt packet"},
  {4, "  I to send a Telnet Interrupt request"},
  {4, "  A to send Telnet Are-You-There?"},
  {0, "  U to hangup and close the connection"},
  {0, "  Q to hangup and quit Xamber"},
  {0, "  S for status"},
  {0, "  ! to push to local shell"},
  {0, "  Z to suspend"},
  {0, "  \\ backslash code:"},
  {0, "    \\nnn  decimal character code"},
  {0, "    \\Onnn octal character code"},
  {0, "    \\Xhh  hexadecimal character code;"},
  {0, "    terminate with Carriage Return."},
  {0, "  Type the escape character again to send the escape character itself,"},
  {0, "  or press the space-bar to resume the CONNECT session."},
};

int conhelp(void) {
  int kind = !network ? 1 : istelnet() ? 4 : 2;
  conputs("\r\n----------------------------------------------------\r\n");
  conputline("Press:");
  conputs("  C to return to ");
  conputline(myhost[0] ? myhost : "the Xamber prompt");
  for (const helprow &r : helprows)
    if (r.kind == 0 || r.kind == kind) conputline(r.text);
  conputs("Press a key>");
  int k = nextkey();
  if (k < 0) return 'c';  // the keyboard is gone: back to the prompt
  k &= 0x7f;
  if (k != '\\') conputline("");
  conputline(sepline);
  return k;
}

// The code typed after backslash, up to CR or LF, sent as one byte; the
// bell when it is no code of 0 to 255 or longer than ten characters.
static void backslashcode(void) {
  char buf[12];
  int n = 0;
  bool toolong = false;
  buf[n++] = '\\';
  for (;;) {
    int k = nextkey();
    if (k < 0) {
      conactive = 0;
      return;
    }
    k &= cmdmsk;
    if (k == 13 || k == 10) break;
    if (n < 11) buf[n++] = (char)k;
    else toolong = true;
  }
  buf[n] = '\0';
  char *p = buf;
  int v = toolong ? -1 : xxesc(&p);
  if (v < 0 || v > 255 || *p) {
    bell();
    return;
  }
  sendpar(v);
}

void doesc(int c) {
  debug(F101, "CONNECT doesc", "", c);
  for (;;) {
    if (c == escape) {
      sendpar(escape);
      return;
    }
    if (isupper(c)) c = tolower(c);
    switch (c) {
      case 'c':
      case 3:
        conputs("\r\n");
        conactive = 0;
        return;
      case 'u':
        conputs("\r\nHanging up ");
        conhangup = 2;
        conactive = 0;
        return;
      case 'q':
        conputs("\r\n");
        conhangup = 2;
        conquit = 1;
        conactive = 0;
        return;
      case 'b':
      case 2:
        ttsndb();
        return;
      case 'l':
        ttlongbrk();
        return;
      case 'i':
      case 9:
      case 'a':
      case 1:
        if (istelnet()) {
          contmpbuf[0] = (char)TN_IAC;
          contmpbuf[1] = (char)((c == 'i' || c == 9) ? TN_IP : TN_AYT);
          ttol(contmpbuf, 2);
        } else {
          bell();
        }
        return;
      case '0':
        sendpar(0);
        return;
      case 's':
        constatus();
        return;
      case '!':
      case '@':
        if (nopush) {
          bell();
          return;
        }
        conres();
        zshcmd("");
        if (conbin((char)escape) < 0) {
          conprintf("Error resuming CONNECT session\n");
          conactive = 0;
        }
        return;
      case 'z':
      case 26:
        if (nopush) {
          bell();
          return;
        }
        stptrap(SIGTSTP);
        xbsignal(SIGINT, SIG_IGN);  // the suspend put the interrupt back
        return;
      case '?':
      case 'h':
        c = conhelp();
        continue;
      case '\\':
        backslashcode();
        return;
      case ' ':
        return;
      default:
        bell();
        return;
    }
  }
}
