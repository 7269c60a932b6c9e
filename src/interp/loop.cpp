// The command loop: takes the next command from the current source, reads
// its keyword against the top-level table, hands the code to docmd and acts
// on the result (hints after a failed transfer, SET TAKE/MACRO ERROR, the
// retry of a failed interactive command). A transfer command only sets the
// start letter; the loop returns it so that the caller runs proto().
#include "cmdparse/cmdparse.h"
#include "connect/connect.h"
#include "connect/telnet.h"
#include "interp/hooks.h"
#include "interp/interp.h"
#include "interp/iutil.h"
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/request.h"
#include "protocol/tables.h"
#include "protocol/xfer.h"
#include "protocol/xfersets.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/hooks.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cstdlib>
#include <cstring>

int fnsuccess = 1;
int dotdef = 0;
int sndhintpending = 0;
int hintpending = 0;

static void hintline(const char *s) { conprintf("%s", s); }

static void printhints(void) {
  const char *verb = usrcancel ? "s do" : " does";
  if (sndhintpending) {
    hintline("\n*************************\n");
    hintline("SEND-class command failed.\n");
    conprintf(" Packets sent: %d\n", spackets);
    conprintf(" Retransmissions: %d\n", retrans);
    conprintf(" Timeouts: %d\n", timeouts);
    if (usrcancel) {
      hintline(" Transfer canceled by receiver.\n");
      conprintf(" Receiver's message: \"%s\"\n", epktmsg);
    }
    conprintf(" Most recent local error: \"%s\"\n", syserrtext());
    conprintf("\nHINTS... If the preceding error message%s not explain the failure:\n", verb);
    if (local) {
      if (rpackets == 0) hintline(" . Did you start a Xamber receiver on the far end?\n");
      else hintline(" . Try changing the remote Xamber's FLOW-CONTROL setting.\n");
    } else if (rpackets > 0) {
      if (flow == 0) hintline(" . Give me a SET FLOW XON/XOFF command and try again.\n");
      else hintline(" . Give me a SET FLOW NONE command and try again.\n");
    }
    if (prefixlevel != 0 && rpackets > 2) hintline(" . Try it again with SET PREFIXING ALL.\n");
    if (xferstreamed) hintline(" . Try it again with SET STREAMING OFF.\n");
    else if (reliable) hintline(" . Try it again with SET RELIABLE OFF.\n");
    if (clearrq > 0 && prefixlevel == 3) hintline(" . Try it again with SET CLEAR-CHANNEL OFF.\n");
    if (parity == 0) hintline(" . Try it again with SET PARITY SPACE.\n");
    hintline(" . As a last resort, give a ROBUST command and try again.\n");
    hintline("Also:\n");
    hintline(" . Be sure the source file has read permission.\n");
    hintline(" . Be sure the target directory has write permission.\n");
    hintline("(Use SET HINTS OFF to suppress hints.)\n");
    hintline("*************************\n\n");
  } else if (hintpending) {
    hintline("\n*************************\n");
    hintline("RECEIVE- or GET-class command failed.\n");
    conprintf(" Packets received: %d\n", rpackets);
    conprintf(" Damaged packets: %d\n", crunched);
    conprintf(" Timeouts: %d\n", timeouts);
    if (rpackets > 0) conprintf(" Packet length: %d\n", urpsiz);
    if (usrcancel) {
      hintline(" Transfer canceled by sender.\n");
      conprintf(" Sender's message: \"%s\"\n", epktmsg);
    }
    conprintf(" Most recent local error: \"%s\"\n", syserrtext());
    conprintf("\nHINTS... If the preceding error message%s not explain the failure:\n", verb);
    if (local) {
      if (rpackets == 0) hintline(" . Did you start a Xamber sender on the far end?\n");
      else hintline(" . Choose a different FLOW-CONTROL setting and try again.\n");
    }
    if (rpackets > 0) {
      if (urpsiz > 90) hintline(" . Try smaller packets (SET RECEIVE PACKET-LENGH).\n");
      if (wslotr > 1 && !xferstreamed) hintline(" . Try a smaller window size (SET WINDOW).\n");
    }
    if (!local && rpackets > 0) {
      if (flow == 0) hintline(" . Give me a SET FLOW XON/XOFF command and try again.\n");
      else hintline(" . Give me a SET FLOW NONE command and try again.\n");
    }
    if (xferstreamed) hintline(" . Try it again with SET STREAMING OFF.\n");
    else if (reliable && local) hintline(" . Try it again with SET RELIABLE OFF.\n");
    else if (parity == 0) hintline(" . Try it again with SET PARITY SPACE.\n");
    hintline(" . As a last resort, give a ROBUST command and try again.\n");
    hintline("Also:\n");
    hintline(" . Be sure the target directory has write permission.\n");
    hintline(" . Try telling sender to SET PREFIXING ALL.\n");
    hintline(" . Try giving a ROBUST command to the sender.\n");
    hintline("(Use SET HINTS OFF to suppress hints.)\n");
    hintline("*************************\n\n");
  }
}

// *p back to the default d, without a copy when it holds it already.
static void resetstr(char **p, const char *d) {
  if (*p == d || (*p && d && !strcmp(*p, d))) return;
  makestr(p, d);
}

// Per-command resets of the transfer overrides and parser state.
static void percommand(void) {
  if (fnrpathsw) {
    fnrpath = 4;
    fnrpathsw = 0;
  }
  remfile = 0;
  remappd = 0;
  rempipe = 0;
  resetstr(&send_moveto, dfsndmoveto);
  resetstr(&recv_moveto, dfrcvmoveto);
  resetstr(&sndrenameto, dfsndrenameto);
  resetstr(&recv_renameto, dfrcvrenameto);
  diractive = 0;
  askflag = 0;
  setint();
}

// Removes the last word of a failed interactive command and offers the
// rest again for editing. Returns 1 when the command is offered again.
static int retrycmd(void) {
  char *copy = ip_strdup(cmdbuf);
  if (!copy) {
    cmini(conecho);
    return 0;
  }
  int n = (int)strlen(copy);
  while (n > 0 && (copy[n - 1] == ' ' || copy[n - 1] == '\t' || copy[n - 1] == '\r' ||
                   copy[n - 1] == '\n'))
    n--;
  while (n > 0 && copy[n - 1] != ' ') n--;
  copy[n] = '\0';
  cmini(conecho);
  ip_strncpy(cmdbuf, copy, CMDBUFL);
  free(copy);
  prompt(xbzzeval);
  conprintf("%s", cmdbuf);
  return 1;
}

int parser(int m) {
  what = W_COMMAND;
  syshooks.sessionrecord(W_COMMAND, "COMMAND PROMPT", "", "");
  // The prompt of a Telnet session: local on a Telnet connection, or the
  // Telnet server's side.
  int tnprompt = (local && network && ttnproto == NP_TELNET) || (!local && sstelnet);
  if (cmdsource() == 0) concb((char)escape);
  if (tmpdirset) {
    zchdir(savedcwd);
    tmpdirset = 0;
  }
  int entrylvl = cmdlvl;
  ftreset();
  sstate = 0;
  querycap = 0;

  if ((sndhintpending || hintpending) && !success && hints && !interrupted && !fatalio &&
      cmdsource() == 0)
    printhints();
  hintpending = sndhintpending = 0;
  interrupted = 0;

  while (sstate == 0) {
    xbsafepoint();  // a script that loops without waiting can be interrupted
    // Back at command level: tell the peer that our file-transfer server
    // has stopped.
    {
      const tnoptrec &xo = tnopttab[tnoptindex(TELOPT_XAMBER)];
      if (xo.me_on && xo.me_start &&
          ((local && cmdsource() == 0 && tnprompt) || (!local && !cmdadl)))
        tn_sxsb(XA_STOP);
    }
    percommand();
    if (wasclosed) {
      char mname[] = "on_close";  // mlook lowers the name in place
      int x = macrolist ? mlook(macrolist, mname, macrocount) : -1;
      if (x >= 0) {
        char arg[16];
        snprintf(arg, sizeof arg, "%d", closedby);
        dodo(x, arg, cmdstk[cmdlvl].flags);
      }
      closedby = 0;
      wasclosed = 0;
    }
    dotdef = 0;
    if (!success) {
      if (cmdstk[cmdlvl].src == CMD_TF && takerr[cmdlvl]) {
        conprintf("Command file terminated by error.\n");
        popclvl();
        if (cmdlvl == 0) return 0;
      }
      if (cmdstk[cmdlvl].src == CMD_MD && merror[cmdlvl]) {
        conprintf("Command error: macro terminated.\n");
        popclvl();
        if (m && cmdlvl < entrylvl) return sstate;
      }
    }
    while (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_TF && tlevel >= 0 &&
           takefp[cmdstk[cmdlvl].lvl] && feof(takefp[cmdstk[cmdlvl].lvl])) {
      popclvl();
      cmini(conecho);
      if (cmdlvl == 0) return 0;
    }
    if (m && cmdlvl < entrylvl) return sstate;

    // Fetch the next command.
    bool popped = false;
    if (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_MD) {
      maclvl = cmdstk[cmdlvl].lvl;
      cmdbuf[0] = '\0';
      if (savbuf[0]) {
        ip_strncpy(cmdbuf, savbuf, CMDBUFL + 1);
        savbuf[0] = '\0';
      } else if (getncm(cmdbuf, CMDBUFL) < 0) {
        popped = true;
      }
    } else if (cmdlvl > 0 && cmdstk[cmdlvl].src == CMD_TF) {
      cmdbuf[0] = '\0';
      if (savbuf[0]) {
        ip_strncpy(cmdbuf, savbuf, CMDBUFL + 1);
        savbuf[0] = '\0';
      } else {
        int x = getnct(cmdbuf, CMDBUFL, takefp[cmdstk[cmdlvl].lvl], 0);
        if (x == -1) continue;
        if (x < -1) {
          conprintf("?Error in TAKE command file: %s\n",
                    x == -2 ? "Memory allocation failure"
                            : "Line too long or contains NUL characters");
          popall();
          continue;
        }
      }
    } else {
      if (pflag) prompt(xbzzeval);
      cmini(conecho);
    }
    if (popped) {
      if (m && cmdlvl < entrylvl) return sstate;
      continue;
    }

    // Parse and execute.
    int repeat = 1;
    localxfer = 0;
    while (repeat) {
      recursive = 0;
      if (savdotfiles != -1) {
        matchdot = savdotfiles;
        savdotfiles = -1;
      }
      if (savmoreprompt != -1) {
        moreprompt = savmoreprompt;
        savmoreprompt = -1;
      }
      cmreset();
      byeclose = 0;
      int x = cmkey2(cmdtab, ncmd, "Command", "", "!#.;:<@^{", xbzzeval, 1);
      if (x == CM_TOKEN) {
        int c = cmtoken("!#.;:<@^{");
        ungword();
        switch (c) {
          case '#':
          case ';': x = XXCOMMENT; break;
          case '.': x = XXDEFINE; dotdef = 1; break;
          case ':': x = XXLABEL; break;
          case '^': x = XXREDO; break;
          case '{': x = XXBLOCK; break;
          // "!ls" is the command "! ls": refused, when it is, as RUN or
          // REDIRECT refuses it.
          case '!':
          case '@': x = XXRUN; break;
          case '<': x = XXREDIRECT; break;
          default: x = -5; break;
        }
        if (x == -5) {
          if (!quiet) {
            conprintf("\n?Invalid - \"%s\"\n", cmdbuf);
            if (cmdsource() > 0) {
              conprintf("Command stack:\n");
              showstack();
            }
          }
          x = -2;
        }
      }
      // "." typed as a word of its own (". name = value"), or ".\%x" whose
      // expansion left only the dot, is the same form.
      if (x == XXDEFINE && cmkwtext[0] == '.') dotdef = 1;
      curcmd = x;
      // ELSE is accepted only as the command after an IF's object; comments
      // (and the empty line a comment line leaves) do not count.
      if (ifcmd[cmdlvl]) {
        ifcmd[cmdlvl]++;
        if (ifcmd[cmdlvl] > 2 && x != XXELSE && x != XXCOMMENT && x != -3) ifcmd[cmdlvl] = 0;
      }
      fnsuccess = 1;
      const int fromkbd = cmdsource() == 0;
      int r = docmd(x);
      if (fnfailerr && !fnsuccess) success = 0;
      if (r < 0 && cmflgs == 1) cmrecalladd(nullptr);
      switch (r) {
        case -1:
          break;  // parse the same buffer again
        case -2:
        case -6: {
          // The command as given, without the line end a handler that
          // stopped early left unread.
          int n = (int)strlen(cmdbuf);
          while (n > 0 && (cmdbuf[n - 1] == '\n' || cmdbuf[n - 1] == '\r')) n--;
          conprintf("?Invalid: %.*s\n", n, cmdbuf);
        }
          [[fallthrough]];
        case -9:
          success = 0;
          if (!pflag && tlevel < 0) interphooks.fatalexit("Xamber command error in background execution");
          // Nothing after the failing word of a typed line runs (a command
          // file's or macro's line goes with its command buffer).
          if (fromkbd) cmendline();
          if (cmdretry && cmdsource() == 0) {
            repeat = retrycmd();
          } else {
            if (!quiet && cmdsource() > 0) {
              conprintf("Command stack:\n");
              showstack();
            }
            cmini(conecho);
            repeat = 0;
          }
          break;
        case -4:
          syshooks.exitprog(0, xitsta);
        default:
          // A refusal ends its typed line too; the rest of the line after
          // IF or ELSE is their object, the next command.
          if (fromkbd && r >= 0 && !success && x != XXIF && x != XXELSE) cmendline();
          repeat = 0;
          break;
      }
    }
    if (m && cmdlvl < entrylvl) return sstate;
  }
  return sstate;
}
