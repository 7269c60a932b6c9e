// Placing one call, or waiting for one, on the line of SET LINE.
//
// xbdial opens and conditions the line, works out how long to wait, and
// runs the command sequence dialseq under the dialer's own jump buffer:
// the dial alarm (SIGALRM) and the interrupt key (SIGINT) both come back
// to it, and dialjmpfail reports what was being done. The outcome is left
// in dialstatus, in messages, in \v(dialresult) and in the dial record of
// the connection log.
#include "connect/connect.h"
#include "connect/dial.h"
#include "connect/dialint.h"
#include "connect/telnet.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// ---- The state of one attempt ----
int mymdmtyp = 0;
// Set by xbdial before dialseq runs, which uses it without a null test.
const MDMINF *mp = nullptr;
int dialcapas = 0;
mdmokfn xx_ok = nullptr;
char escbuf[4];
int partial = 0, dialanswer = 0, waitct = 0, mdmwait = 0, mdmpace = 0, mdmstat = 0;
int fail_code = 0, dial_what = 0, mdmsetup = 0, mdmecho = 0, nvmode = 0;
char lbuf[LBUFL + 1];
char *rbuf = nullptr;
char *fbuf = nullptr;
char modemresp[200];
int dialstatus = -1;

static std::string telnbr;  // the number as given
static std::string xnum;    // the number dialed
static int followon = 0;
static xbjmp_buf dialjbuf;
// The handlers in force before the call; dreset puts them back.
static xbsigfn savint = SIG_DFL, savalrm = SIG_IGN;

// ---- Line input and output ----

int ddinc(int timo) {
  for (;;) {
    int c = ttinc(timo);
    if (c < 0) return c;
    // 255 opens a Telnet command. tn_doop consumes it and may switch the echo setting; a result of
    // 3 means a real data byte 255, and a negative one is passed on as a read error.
    if (c == 255 && ttspeakstelnet()) {
      int r = tn_doop(255, duplex, ttinc);
      if (r == 1) duplex = 1;
      else if (r == 2) duplex = 0;
      else if (r == 3) return 255;
      else if (r < 0) return r;
      continue;
    }
    return c;
  }
}

// Sends s with a pause of ms after each character, for modems that lose characters sent at full
// speed. On a Telnet connection a carriage return is sent as the newline setting asks: 1 adds a
// NUL, 2 adds a linefeed, 3 sends a linefeed instead.
void ttslow(const char *s, int ms) {
  if (!s) return;
  const bool telnet = ttspeakstelnet();
  int nl = 0;
  // The newline rule depends on whether our sending direction is in binary mode.
  if (telnet) nl = tnopt(TELOPT_BINARY).me_on ? tnbinnewline : tnnvtnewline;
  for (const char *p = s; *p; p++) {
    if (telnet && *p == '\r' && nl == 3) {
      ttoc('\n');
    } else {
      ttoc((unsigned char)*p);
      if (telnet && *p == '\r') {
        if (nl == 1) ttoc(0);
        else if (nl == 2) ttoc('\n');
      }
    }
    if (ms > 0) msleep(ms);
  }
  // Shown here only when the modem's own echo is not expected to show it.
  if (dialdisplay && (duplex || !mdmecho)) conprintf("%s\n", s);
}

// Reads until s has gone by or the read fails. It sets no time limit itself, so callers arm the
// alarm first.
void waitfor(const char *s) {
  if (!s || !*s) return;
  const char *p = s;
  while (*p) {
    int c = ddinc(0);
    if (c < 0) return;
    // The eighth bit may be parity, so it is dropped before comparing.
    c &= 0x7f;
    if (dialdisplay) dialdsp(c);
    // After a mismatch the character may still start a new match: for "OK", the input "OOK"
    // succeeds.
    if (c == *p) p++;
    else p = (c == *s) ? s + 1 : s;
  }
}

// ---- Failures ----

static void dreset(void) {
  // The alarm is stopped before the old handler returns, so a late SIGALRM can't reach it.
  alarm(0);
  xbsignal(SIGALRM, savalrm);
  xbsignal(SIGINT, savint);
}

// Only the buffer for the partial number goes; rbuf is kept for the next attempt. telnbr holds its
// own copy of the text.
static void freebufs(void) {
  free(fbuf);
  fbuf = nullptr;
}

// Ends a failed attempt: restores the signals, prints the reason, sets dialstatus and frees fbuf.
// The caller must return after it and not clean up again. The result is 0.
int dialfail(int reason) {
  fail_code = reason;
  dreset();
  conprintf("%s Failure: ", dialanswer ? "ANSWER" : "DIAL");
  if (dialdisplay) conprintf("%s: ", hhmmssnow());
  const bool at = (dialcapas & CKD_AT) != 0;
  switch (reason) {
    case 1:
      if (dial_what == 1) conprintf("Timed out while trying to initialize modem.\n");
      else if (dial_what == 2) conprintf("%s interval expired.\n", dialanswer ? "ANSWER timeout" : "DIAL TIMEOUT");
      else conprintf("Timeout.\n");
      // An AT modem that is still dialing gives up the call when it receives a character.
      if (at) ttoc('\r');
      dialstatus = 8;
      break;
    case 2:
      conprintf("Interrupted.\n");
      if (at) ttoc('\r');
      dialstatus = 9;
      break;
    case 3:
      if (lbuf[0]) {
        std::string s;
        // Only printable ASCII is shown, so control characters in the modem's answer don't reach
        // the terminal.
        for (const char *p = lbuf; *p; p++)
          if ((unsigned char)*p >= 32 && (unsigned char)*p < 127) s += *p;
        conprintf(" \"%s\"", s.c_str());
      } else {
        conprintf("%s", dialanswer ? " Call did not come in." : " Call not completed.");
      }
      conprintf("\n");
      // A more exact status may already have been set while the answer was read; 99 is for when
      // there is none.
      if (dialstatus < 0) dialstatus = 99;
      break;
    case 4:
      conprintf("Error initializing modem.\n");
      dialstatus = 21;
      break;
    default:
      conprintf("unknown\n");
      if (at) ttoc('\r');
      dialstatus = 9;
      break;
  }
  freebufs();
  if (dialstatus < 0) dialstatus = 98;
  return 0;
}

// Runs after the jump back to dialjbuf, with the reason that the signal handler left in fail_code.
static void dialjmpfail(void *) { dialfail(fail_code); }
static void dialtime(int) { fail_code = 1; }  // the jump to the dial buffer follows
static void dialint(int sig) {
  fail_code = 2;
  throw XbJump{&dialjbuf, sig};
}

// ---- Small pieces of the sequence ----

static bool incclist(char **list, int n) {
  for (int i = 0; i < n; i++)
    if (list[i] && diallcc && !strcmp(list[i], diallcc)) return true;
  return false;
}

// Chooses tone or pulse from the country code, unless the user fixed the method. A country in
// neither list leaves dialmeth alone; one in both gets pulse, because that test comes last.
static void dial_setmethod(void) {
  if (!dialmauto || !diallcc) return;
  if (incclist(dialtonecc, ndialtonecc)) dialmeth = 2;
  if (incclist(dialpulsecc, ndialpulsecc)) dialmeth = 3;
}

static bool empty(const char *s) {
  return !s || !*s;
}

// The user's setting, else the record's string.
static const char *pick(const char *user, const char *rec) {
  // The test is for null, not for empty: an empty user string replaces the record's, and callers
  // that check empty() then send nothing.
  return user ? user : rec;
}

// Pacing of the dial and autoanswer commands.
static int dialpace(void) {
  // A negative dialpacing means not set, while 0 is a valid choice of no pause.
  return dialpacing >= 0 ? dialpacing : (mp ? mp->dial_rate : 0);
}

// Sends a set-up command and calls the response function (secs, strict);
// 1 when there is none to tell.
static int sendok(const char *s, int pace, int secs) {
  ttslow(s, pace);
  return xx_ok ? xx_ok(secs, 1) : 1;
}

// Sends s up to tries times until the response function answers
// positively, with the retry messages; the last answer.
static int sendretry(const char *s, int tries, int secs, const char *eol) {
  // An answer of 0 or an error both lead to another try. With four tries the message appears after
  // the first three, since nothing follows the last.
  int x = 0;
  for (int i = 0; i < tries; i++) {
    x = sendok(s, mdmpace, secs);
    if (x > 0) break;
    if (dialdisplay && i < 3) conprintf(" No response from modem, retrying%s...%s", i > 0 ? " again" : "", eol);
  }
  return x;
}

// The dial command: the format with its first "%s" replaced by the number;
// any other "%" stands for itself.
static std::string dialcmd(const char *fmt, const std::string &num) {
  std::string r = fmt ? fmt : "";
  size_t k = r.find("%s");
  // A format without "%s" is sent as it is, without the number.
  if (k != std::string::npos) r.replace(k, 2, num);
  return r;
}

// ---- The command sequence ----

static void dialseq(void *) {
  // Status 11 was left by the previous call when it dialed only part of a number. The modem is
  // then in the middle of a call, and initialising it would lose that. The value is read now
  // because dialstatus is reset further down.
  const bool setup = dialstatus != 11;  // not continuing a partial dial
  const bool at = (dialcapas & CKD_AT) != 0;
  const char *cmdfmt = dialcmdfmt ? dialcmdfmt : mp->dial_str;
  if (strlen(cmdfmt ? cmdfmt : "") + telnbr.size() > 198) {
    conprintf("DIAL command + phone number too long!\n");
    dreset();
    freebufs();
    dialstatus = 98;
    return;
  }
  // The number, with a tone or pulse letter when the method asks for one.
  xnum = telnbr;
  dial_setmethod();
  if (at && !dialcmdfmt && cmdfmt) {
    // A letter is added only if the user has no tone or pulse command of his own and neither the
    // number nor the format has one. "ATD%s" with tone and 5551212 gives "ATDT5551212".
    const char *want = nullptr;
    if (dialmeth == 2 && !mcmd_tone) want = "T";
    else if (dialmeth == 3 && !mcmd_pulse) want = "P";
    char first = xnum.empty() ? 0 : xnum[0];
    // The "#" stands in for an end of string, because strchr also finds the terminating NUL and
    // would report a letter that isn't there.
    if (want && !strchr("TPtp", first ? first : '#') && !strncmpc(cmdfmt, "atd", 3, 0) &&
        !strchr("TPtp", cmdfmt[3] ? cmdfmt[3] : '#')) {
      std::string l = want;
      // Adding 32 makes the letter lower case, to match a command written in lower case.
      if (islower((unsigned char)cmdfmt[0])) l[0] = (char)(l[0] + 32);
      xnum = l + xnum;
    }
  }
  // Hang up first.
  if (!(followon && mdmsetup)) {
    // Reached unless this is a follow-on call on a modem already set up. After the hang-up the
    // earlier set-up no longer counts.
    mdmsetup = 0;
    if (dialhup() < 0) {
      if (dialcapas & CKD_TB) ttsndb();
      // When hanging up fails, closing and reopening the device is the last resort. It is not done
      // while a partial dial continues, since it could drop the call.
      if (dialhangup && dialstatus != 11) {
        ttclos(0);
        int lcl = local;
        if (ttopen(linename, &lcl, mdmtyp, 0) < 0) {
          conprintf("Sorry, Can't hang up communication device.\n");
          conprintf("Try 'set line %s' again.\n", linename);
          dialstatus = 5;
          dreset();
          freebufs();
          return;
        }
        if (lcl > -1) local = lcl;
      }
    }
  }
  if (mymdmtyp == 17 && setup) msleep(500);
  if (setup && mymdmtyp != 16) {
    // The reason that holds during set-up; the alarm and interrupt handlers overwrite it with
    // their own.
    fail_code = 4;
    dial_what = 1;
    if (dialdisplay && !mdmsetup) conprintf(" Initializing: %s...\n", hhmmssnow());
  }
  bool skipsetup = false;
  if (setup && at) {
    // Up to five rounds to wake the modem, with stronger means as they fail: a pause, a break,
    // tthang, then mdmhup. The waits are 2, 2, 2, 3 and 4 seconds. Failing all five is not final,
    // because the initialisation string below decides.
    for (int i = 0; i < 5; i++) {
      if (i > 0) {
        ttoc('\r');
        msleep(mdmpace);
      }
      // Q0 turns result codes on; without them getok would have nothing to read.
      ttslow("ATQ0\r", mdmpace);
      if (getok(i > 2 ? i : 2, 1) > 0) break;
      if (dialdisplay && i > 0) conprintf("\r\n No response from modem, retrying%s...\r\n", i > 1 ? " again" : "");
      ttflui();
      if (i == 0) msleep(100);
      if (i == 1 || network) ttsndb();
      if (i == 2) tthang();
      if (i >= 3) {
        mdmhup();
        mdmsetup = 0;
      }
    }
    // mdmsetup is tested again because the last rounds above clear it. If it survived, the
    // settings are still in the modem and the whole set-up is skipped.
    if (followon && mdmsetup) {
      ttoc('\r');
      msleep(250);
      alarm(0);
      ttflui();
      skipsetup = true;
    } else {
      // Flow control.
      const char *fc = nullptr;
      bool hw = false;
      // With FLO_AUTO the modem follows the flow control of the line. The user's command comes
      // first, and the record's is used only if the capability bit is set.
      if (mdmflow == FLO_RTSC || (mdmflow == FLO_AUTO && flow == FLO_RTSC)) {
        fc = mcmd_hwfc ? mcmd_hwfc : (dialcapas & CKD_HW) ? mp->hwfc_str : nullptr;
        hw = true;
      } else if (mdmflow == FLO_XONX || (mdmflow == FLO_AUTO && flow == FLO_XONX)) {
        fc = mcmd_swfc ? mcmd_swfc : (dialcapas & CKD_SW) ? mp->swfc_str : nullptr;
      } else if (mdmflow == FLO_NONE) {
        fc = pick(mcmd_nofc, mp->nofc_str);
      }
      if (!empty(fc)) {
        sendretry(fc, 4, 5, "\n");
        // The line changes to RTS/CTS after the modem has been told, so the command itself goes
        // out under the old setting.
        if (hw) ttsetflow(FLO_RTSC);
      }
      // The initialisation string.
      ttflui();
      msleep(250);
      const char *ini = pick(dialini, mp->wake_str);
      // A bare carriage return still gives the modem something to answer, and an answer is
      // required next.
      if (empty(ini)) ini = "\r";
      // Unlike flow control, this step must succeed. dialfail has already cleaned up, so only the
      // return remains.
      if (sendretry(ini, 4, 4, "\n") <= 0) {
        dialfail(4);
        return;
      }
    }
  } else if (setup) {
    if (mymdmtyp == 1) {
      ttsndb();
    } else {
      const char *wake = pick(dialini, mp->wake_str);
      if (!empty(wake)) ttslow(wake, mdmpace);
      if (!empty(mp->wake_prompt)) {
        // Bounds the wait for the prompt. If the alarm goes off, control leaves dialseq and
        // dialfail reports a timeout.
        alarm(10);
        waitfor(mp->wake_prompt);
        alarm(0);
      }
    }
  }
  if (setup && !skipsetup) {
    alarm(0);
    msleep(500);
    // Error correction and compression.
    int ecr = 1;
    const char *ec = dialec ? (mcmd_econ ? mcmd_econ : (dialcapas & CKD_EC) ? mp->ec_on_str : nullptr)
                            : (mcmd_ecoff ? mcmd_ecoff : (dialcapas & CKD_EC) ? mp->ec_off_str : nullptr);
    if (!empty(ec)) {
      ttslow(ec, mdmpace);
      if (xx_ok) {
        // ecr stays 1 when no command was sent or there is no response function, so compression is
        // still tried. An answer of 0 doesn't block it either; only a negative one does.
        ecr = xx_ok(5, 1);
        if (ecr < 0 && dialec) {
          conprintf("WARNING - Trouble enabling error-correction.\n");
          conprintf(" Likely cause: Your modem is an RPI model, which does not have built-in\n");
          conprintf(" error correction and data compression.\n");
        }
      }
    }
    if (dialdc) {
      // Modem compression works on top of error correction, so it isn't requested when that is off
      // or was refused.
      if (!dialec || ecr < 0) {
        conprintf("WARNING - You can't have compression without error correction.\n");
      } else {
        const char *dc = dialdcon ? dialdcon : (dialcapas & CKD_DC) ? mp->dc_on_str : nullptr;
        if (!empty(dc)) {
          ttslow(dc, mdmpace);
          if (xx_ok && xx_ok(5, 1) < 0) conprintf("WARNING - Trouble enabling compression\n");
        }
      }
    } else {
      const char *dc = mcmd_compoff ? mcmd_compoff : (dialcapas & CKD_DC) ? mp->dc_off_str : nullptr;
      if (!empty(dc)) {
        ttslow(dc, mdmpace);
        if (xx_ok && xx_ok(5, 1) < 0) conprintf("WARNING - Trouble enabling compression\n");
      }
    }
    // Protocol spoofing.
    if (dialcapas & CKD_KS) {
      char buf[64];
      int sop = (unsigned char)pktstart[1];
      if (mymdmtyp == 18) {
        // With pktstart[1] equal to 1, the command is "APM1;KMC1".
        if (mdmspoof) snprintf(buf, sizeof buf, "APM1;KMC%d\r", sop);
        else snprintf(buf, sizeof buf, "APM0\r");
        ttslow(buf, mp->wake_rate);
        alarm(3);
        waitfor(mp->wake_prompt);
        alarm(0);
      } else if (mymdmtyp == 20 || mymdmtyp == 39) {
        if (mdmspoof) {
          // With even parity and pktstart[1] equal to 1, the command becomes "ATS111=12 S112=1".
          int pc = parity == 'e' ? 12 : parity == 'm' ? 13 : parity == 'o' ? 11 : parity == 's' ? 14 : 10;
          snprintf(buf, sizeof buf, "ATS111=%d S112=%d\r", pc, sop);
        } else {
          snprintf(buf, sizeof buf, "ATS111=0\r");
        }
        sendok(buf, mdmpace, 5);
      }
    }
    // Speaker and volume.
    if (at && !mcmd_spon && !mcmd_spoff && !mcmd_vol1 && !mcmd_vol2 && !mcmd_vol3) {
      char buf[32];
      // With no speaker or volume commands from the user, one standard AT command does both:
      // volume 2 gives "ATM1L2".
      if (mdmspk) snprintf(buf, sizeof buf, "ATM1L%d%c", mdmvol, '\r');
      else snprintf(buf, sizeof buf, "ATM0%c", '\r');
      ttslow(buf, mdmpace);
      getok(5, 1);
    } else {
      const char *sp = mdmspk ? pick(mcmd_spon, mp->sp_on_str) : pick(mcmd_spoff, mp->sp_off_str);
      int r = 1;
      if (!empty(sp)) r = sendok(sp, mdmpace, 5);
      // The volume is skipped when the speaker command got no answer. r stays 1 if there was no
      // speaker command to send.
      if (r != 0 && mdmspk) {
        const char *v = mdmvol <= 1 ? pick(mcmd_vol1, mp->vol1_str)
                      : mdmvol == 2 ? pick(mcmd_vol2, mp->vol2_str) : pick(mcmd_vol3, mp->vol3_str);
        if (!empty(v)) sendok(v, mdmpace, 5);
      }
    }
  }
  if (!skipsetup) {
    // These two also run after a partial dial.
    if (dialignoredt) {
      const char *s = pick(mcmd_ignoredt, mp->ignoredt);
      if (!empty(s)) sendok(s, mdmpace, 5);
    }
    const char *pre = pick(mcmd_predial, mp->ini2);
    if (!empty(pre)) sendok(pre, mdmpace, 5);
  }
  if (dialanswer) {
    const char *aa = pick(mcmd_aaon, mp->aa_on_str);
    if (!empty(aa)) sendok(aa, dialpace(), 5);
    else conprintf("WARNING - I don't know how to enable autoanswer for this modem.\n");
    // From here a timeout is reported as the wait for the call running out, not as a set-up
    // failure.
    dial_what = 2;
    alarm((unsigned)waitct);
  } else {
    if (setup && !skipsetup) {
      const char *dm = pick(dialmstr, mp->dmode_str);
      if (!empty(dm)) {
        ttslow(dm, dialpace());
        const char *pr = pick(dialmprmt, mp->dmode_prompt);
        if (!empty(pr)) {
          // The modem must show this prompt before it takes the dial command; the alarm keeps a
          // silent modem from blocking the sequence.
          alarm(10);
          waitfor(pr);
          alarm(0);
          msleep(300);
        }
      }
      if (at) {
        char buf[64];
        // S7 is a one-byte register, so longer waits are cut to 255.
        int s7 = mdmwait > 255 ? 255 : mdmwait;
        // The escape character goes to S2 in the same command, so that the modem recognises the
        // sequence built in escbuf.
        if (dialesc >= 1 && dialesc <= 127 && dialmhu == 1)
          snprintf(buf, sizeof buf, "ATS2=%dS7=%d\r", dialesc, s7);
        else
          snprintf(buf, sizeof buf, "ATS7=%d%c", s7, '\r');
        ttslow(buf, mdmpace);
        getok(5, 1);
      }
      ttflui();
      // Set only now that the set-up is complete; a follow-on call may then skip both the hang-up
      // and the set-up.
      mdmsetup = 1;
    }
    std::string cmd = dialcmd(cmdfmt, xnum);
    ttslow(cmd.c_str(), dialpace());
    // From here the default reason is a failed call, no longer a failed initialisation.
    fail_code = 3;
    dial_what = 2;
    if (dialdisplay) conprintf(" Dialing: %s...\n", hhmmssnow());
    // Armed after the command has gone out, so slow pacing doesn't use up the waiting time.
    alarm((unsigned)waitct);
    if (mymdmtyp == 12) {
      msleep(3000);
      ttflui();
      ttoc('\r');
    } else if (mymdmtyp == 14) {
      waitfor("\n\n");
    }
  }
  // The response.
  modemresp[0] = '\0';
  // Cleared so that a failure message can't quote a line from an earlier exchange.
  lbuf[0] = '\0';
  mdmstat = 0;
  // Negative means undecided: mdmresponse may set an exact status, and otherwise dialfail supplies
  // a general one.
  dialstatus = -1;
  mdmresponse();
  alarm(0);
  if (mdmstat == 2) {
    dialfail(3);
    return;
  }
  // After a partial success no call is up yet, so the line is not conditioned for a connection.
  if (mdmstat == 3) {
    msleep(500);
  } else {
    msleep(700);
    if (mymdmtyp != 17) {
      // Guards against ttpkt hanging on the device; on expiry the attempt ends as a timeout.
      alarm(3);
      ttpkt(speed, FLO_DIAX, parity);
      alarm(0);
      if (cwatch != 0) {
        int m = ttgmdm();
        // A missing carrier signal only brings a warning. A negative ttgmdm result means the
        // signals can't be read, and nothing is said.
        if (m >= 0 && !(m & BM_DCD)) conprintf("WARNING: Carrier seems to have dropped...\n");
      }
    }
  }
  // The attempt is decided, so the alarm and the interrupt key go back to their earlier handlers
  // before the messages.
  dreset();
  if (!quiet && !backgrd) {
    const char *c = partial ? "Partial c" : "C";
    if (dialdisplay) conprintf(" %sall complete: %s.\n", c, hhmmssnow());
    else if (modemresp[0]) conprintf(" %sall complete: \"%s\".\n", c, modemresp);
    else conprintf(" %sall complete.\n", c);
  }
  dologdial(telnbr.c_str());
  freebufs();
  // Status 11 tells the next xbdial to carry on with this call instead of initialising the modem
  // again.
  dialstatus = partial ? 11 : 0;
}

// ---- One call ----

int xbdial(const char *number, int attempt, int index, int kind, int follow) {
  // kind is 1 to wait for a call and 3 for a partial dial; other values place a full call. xbdial
  // returns 1 for a complete or a partial success and 0 otherwise, with the details in dialstatus.
  partial = kind == 3;
  if (kind == 3) kind = 0;
  dialanswer = kind == 1;
  followon = follow;
  mymdmtyp = mdmtyp < 0 ? oldmdmtyp : mdmtyp;
  if (mymdmtyp < 0) {
    conprintf("Invalid modem type %d - internal error.\n", mymdmtyp);
    dialstatus = 1;
    return 0;
  }
  mp = mdmrecord(mymdmtyp);
  if (!mp) {
    conprintf("Sorry, handler for this modem type not yet filled in.\n");
    dialstatus = 1;
    return 0;
  }
  dial_what = 0;
  nvmode = 0;
  static const int rw[] = {27, 42, 43, 44, 46, 48, 57, 68};
  rockwell = 0;
  for (int t : rw)
    if (t == mymdmtyp) rockwell = 1;
  motorola = mymdmtyp == 28 || mymdmtyp == 52;
  lbuf[0] = '\0';
  // Allocated once and kept between calls; the extra byte is for the terminating NUL.
  if (!rbuf) rbuf = (char *)malloc(RBUFL + 1);
  free(fbuf);
  fbuf = (char *)malloc(257);
  if (!rbuf || !fbuf) {
    conprintf("%s", "Sorry, DIAL memory buffer can't be allocated\n");
    dialstatus = 6;
    return 0;
  }
  int lcl = local;
  if (ttopen(linename, &lcl, mdmtyp, 0) < 0) {
    perrmsg(strlen(linename) > 31 ? "Sorry, can't open device"
                                   : (std::string("Sorry, can't open ") + linename).c_str());
    dialstatus = 3;
    freebufs();
    return 0;
  }
  if (lcl > -1) local = lcl;
  // If the line can't be conditioned, it is closed and reopened for one more try. /dev/null is let
  // through although it has no line settings.
  if (ttpkt(speed, FLO_DIAL, parity) < 0) {
    ttclos(0);
    lcl = local;
    if (ttopen(linename, &lcl, mdmtyp, 0) < 0) {
      perrmsg(strlen(linename) > 31 ? "Sorry, can't reopen device"
                                     : (std::string("Sorry, can't reopen ") + linename).c_str());
    }
    if (ttpkt(speed, FLO_DIAL, parity) < 0 && strcmp(linename, "/dev/null")) {
      conprintf("Sorry, Can't condition communication line\n");
      conprintf("Try 'set line %s' again\n", linename);
      dialstatus = 3;
      freebufs();
      return 0;
    }
  }
  // The escape sequence, the capabilities, the response function.
  dialcapas = mdmcapas ? mdmcapas : mp->capbits;
  xx_ok = mp->xx_ok;
  // AT and V.25bis modems without a response function in their record use getok.
  if (!xx_ok && (dialcapas & (CKD_AT | CKD_V25))) xx_ok = getok;
  int esc = dialescchar(mp);
  // AT modems take the escape character three times, others once. Three and the NUL just fill
  // escbuf.
  int n = esc ? ((dialcapas & CKD_AT) ? 3 : 1) : 0;
  for (int i = 0; i < n; i++) escbuf[i] = (char)esc;
  escbuf[n] = '\0';
  mdmpace = dialpacing >= 0 ? dialpacing : mp->wake_rate;
  telnbr = number ? number : "";
  // A semicolon at the end makes the modem return to command state after dialing. One typed by the
  // user marks the call as partial, and a partial call without one gets it: "9" becomes "9;".
  if ((dialcapas & CKD_AT) || mymdmtyp == 18) {
    if (!telnbr.empty() && telnbr.back() == ';') {
      partial = 1;
    } else if (partial) {
      snprintf(fbuf, 257, "%s;", telnbr.c_str());
      telnbr = fbuf;
    }
  }
  msleep(500);
  // How long to wait.
  int w;
  if (dialanswer) {
    w = dialatmo < 0 ? 0 : dialatmo;
  } else if (dialtimeout > 0) {
    w = dialtimeout;
  } else {
    // The record's base time, a second for each character and the extra pauses: with a base of 50
    // and 2 seconds per comma, "9,5551212" gives 50 + 9 + 2 = 61.
    w = mp->dial_time + (int)telnbr.size();
    for (char c : telnbr)
      if (mp->pause_chars && c && strchr(mp->pause_chars, c)) w += mp->pause_time;
  }
  if (w <= 0) {
    waitct = 254;
    mdmwait = 0;
  } else {
    // Leaves the modem at least 60 seconds, and makes it give up mdmwaitd seconds before our alarm
    // so that its own answer is seen. With mdmwaitd 5, a wait of 61 becomes 65 and mdmwait 60.
    if (w < mdmwaitd + 60) w = mdmwaitd + 60;
    waitct = w;
    mdmwait = waitct - mdmwaitd;
  }
  if (dialanswer) mdmwait = 60;
  if (!quiet && !backgrd) {
    if (dialanswer) conprintf(" Waiting for phone call...\n");
    else conprintf(" %srying: %s...\n", attempt > 0 ? "Ret" : "T", telnbr.c_str());
    // The details are shown once, on the first try of the first number, and not when a partial
    // dial continues.
    if (index == 0 && attempt == 0 && dialstatus != 11) {
      if (network) {
        conprintf(" Via modem server: %s, modem: %s\n", linename, mdmtypname());
      } else {
        conprintf(" Device: %s, modem: %s", linename, mdmtypname());
        if (speed > 0) conprintf(", speed: %ld\n", speed);
        else conprintf(", speed: (unknown)\n");
      }
      long max = dialmax ? dialmax : mp->max_speed;
      if (max > 0 && speed > max && hints) {
        conprintf("\n*************************");
        conprintf("\nHINT: interface speed %ld might be too high for this modem type.\n", speed);
        conprintf("If dialing fails, SET SPEED to %ld or less and try again.\n", max);
        conprintf("(Use SET HINTS OFF to suppress future hints.)\n");
        conprintf("\n*************************\n");
        conprintf("\n");
      }
      conprintf(" %s timeout: ", dialanswer ? "Answer" : "Dial");
      if (waitct < 1) conprintf(" (none)\n");
      else conprintf("%d seconds\n", waitct);
      conprintf(" To cancel: type your interrupt character (normally Ctrl-C).\n");
    }
  }
  // Setting the handler and putting it straight back is how the current one is learned; xbsignal
  // returns the previous handler.
  savalrm = xbsignal(SIGALRM, SIG_IGN);
  xbsignal(SIGALRM, savalrm);
  // From here the interrupt key jumps to dialjbuf, so the handler must be restored once the
  // sequence is over.
  savint = xbsignal(SIGINT, dialint);
  dial_alrm_execute(&dialjbuf, 0, dialtime, dialseq, dialjmpfail);
  xbsignal(SIGINT, savint);
  alarm(0);
  debug(F101, "xbdial dialstatus", "", dialstatus);
  return dialstatus == 0 || dialstatus == 11;
}

// ---- The dial record of the connection log ----

void dologdial(const char *number) {
  std::string num = number ? number : "";
  // Blanks separate the fields of the record, so blanks and control characters in the number
  // become underscores: "1 212" is logged as "1_212".
  for (char &c : num)
    if ((unsigned char)c >= 1 && (unsigned char)c <= 32) c = '_';
  char origin[32];
  // Country 1 and area 212 give "+1(212)"; longer text is cut to 15 characters.
  if (diallcc && dialareacode) snprintf(origin, 16, "+%s(%s)", diallcc, dialareacode);
  else snprintf(origin, sizeof origin, "Unknown");
  const char *stamp = xbdate();
  size_t len = strlen(stamp) + strlen(uidbuf) + strlen(myhost) + strlen(linename) + 4 +
               num.size() + strlen(origin) + 32;
  // A record that would be too long is replaced by a short notice instead of being cut in the
  // middle of a field.
  if (len > 1022) {
    strcopyn(cxlogbuf, "LOGDIAL BUFFER OVERFLOW", CXLOGBUFL);
    return;
  }
  std::string rec = std::string(stamp) + " " + uidbuf + " " + getpidstr() + " T=DIAL H=" + myhost +
                    " D=" + linename + " N=" + num + " O=" + origin + " ";
  strcopyn(cxlogbuf, rec.c_str(), CXLOGBUFL);
}

// ---- Speed matching on a numeric CONNECT ----

void spdchg(long s) {
  // The line speed is left alone when speed matching is off, on a network connection, or when the
  // reported speed is unusable or already set.
  if (!mdmspd || network || s <= 0 || s == speed) return;
  // ttsspd takes the speed in tenths: 9600 is passed as 960.
  if (ttsspd((int)(s / 10)) < 0) {
    conprintf(" WARNING - speed change to %ld failed.\r\n", s);
    return;
  }
  // Read back from the line, so that speed holds what is really in force.
  speed = ttgspd();
  conprintf(" Speed changed to %ld.\r\n", s);
}
