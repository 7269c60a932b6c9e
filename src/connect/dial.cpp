// The DIAL family: DIAL places a call, PDIAL dials part of a number and
// leaves the modem waiting for more, REDIAL dials the last number again,
// LOOKUP shows what a name or number would be dialed as, ANSWER waits for
// a call. And HANGUP.
//
// dodial checks what dialing needs, reads the number or directory name,
// looks it up, converts the numbers, sorts, restricts and confirms them,
// and calls xbdial for each number and attempt, with a pause between
// rounds that a key press cuts short.
#include "cmdparse/cmdcodes.h"
#include "connect/connect.h"
#include "connect/dialint.h"
#include "connect/hooks.h"
#include "lib/xbstring.h"
#include "protocol/engine.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// Turns a typed number, name or list into the parallel arrays dialnums, dialcvts and dialtypes,
// then tries the entries in rounds until a call succeeds or the outcome rules out more attempts.
// dodialcmd wraps dodial and may go on to CONNECT; dohangup ends the call and its log record.
// dialstatus carries the outcome from one command to the next, and its value 11 makes the next
// DIAL continue a partial number. dialnum keeps the text that REDIAL uses.
char *dialnum = nullptr;
int dialcount = 0;
int pdialflag = 0;
int dialatmo = 0;

// A bit of what, set only around the calls of xbdial.
enum { W_DIALING = 64 };

static int fail(void) {
  success = 0;
  return 0;
}

// Like fail, this clears success, but it returns -9 instead of 0. Neither passes the x > 0 test in
// dodialcmd, so no CONNECT follows.
static int refused(void) {
  success = 0;
  return -9;
}

// " Please enter the correct number" ...: the text typed, "" to skip.
static std::string corrected(void) {
  // The current prompt is saved here and put back on the way out, whichever way the loop ends.
  char saved[PROMPTL + 1];
  saved[0] = '\0';
  cmsaveprompt(saved, (int)sizeof saved);
  cmsetprompt(" Please enter the correct number,\r\n or press Return to skip: ");
  std::string r;
  for (;;) {
    cmini(conecho);
    prompt(nullptr);
    char *s = nullptr;
    int x = cmtxt("Corrected phone number", "", &s, xbzzeval);
    // Giving up leaves r empty, which dodial takes as a skip; other negative results ask again.
    if (x == -4) break;
    if (x < 0) continue;
    r = s ? s : "";
    break;
  }
  cmsetprompt(saved);
  return r;
}

// The pause between rounds: interval seconds, a second at a time; a key
// ends it at once and what was typed is thrown away.
static void redialwait(int interval) {
  for (int i = 0; i < interval; i++) {
    // Ten naps of 100 ms make up a second, so a key is noticed within about a tenth of a second.
    // In the background the keyboard is not polled and the pause runs its full length.
    for (int k = 0; k < 10; k++) {
      if (!backgrd && conchk() > 0) {
        while (conchk() > 0) coninc(0);
        return;
      }
      msleep(100);
    }
  }
}

// The list as LOOKUP (or a DIAL of several numbers) shows it.
static void showlist(int cx, const char *entry) {
  // LOOKUP shows the whole list, dialing at most 12 entries: with 15 numbers the last line reads
  // "And 3 more...".
  int max = cx == XXLOOKUP ? ndialnums : std::min(ndialnums, 12);
  for (int i = 0; i < max; i++)
    conprintf("%3d. %-12s  %-20s =>  %-20s  (%d)\n", i + 1, entry, dialnums[i] ? dialnums[i] : "",
              dialcvts[i] ? dialcvts[i] : "(processing failed)", dialtypes[i]);
  if (max < ndialnums) conprintf("And %d more...\n", ndialnums - max);
}

// The numbers in order of call type; equal types keep their order.
static void sortlist(void) {
  // Sorting an index keeps the three arrays in step. Types 4, 2, 4 give the order 1, 0, 2. The
  // pointers are only moved, so each string still has one owner and nothing is copied or freed.
  std::vector<int> idx(ndialnums);
  for (int i = 0; i < ndialnums; i++) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [](int a, int b) { return dialtypes[a] < dialtypes[b]; });
  std::vector<char *> n(ndialnums), c(ndialnums);
  std::vector<int> t(ndialnums);
  for (int i = 0; i < ndialnums; i++) {
    n[i] = dialnums[idx[i]];
    c[i] = dialcvts[idx[i]];
    t[i] = dialtypes[idx[i]];
  }
  for (int i = 0; i < ndialnums; i++) {
    dialnums[i] = n[i];
    dialcvts[i] = c[i];
    dialtypes[i] = t[i];
  }
}

// LOOKUP in the network directories; true when something was found.
static bool netlookup(const char *text) {
  // Without a network directory nothing is printed, not even "not found".
  if (nnetdir < 1) return false;
  int n = lunet(text);
  if (n > 0) {
    conprintf("%s %d network entr%s found for \"%s\"%s\n", " Lookup:", n, n == 1 ? "y" : "ies", text,
              n == 1 ? "." : ":");
    for (int i = 0; i < n; i++) {
      conprintf("%3d. %-12s => %-9s %s", i + 1, nh_name ? nh_name : "", nh_p2[i] ? nh_p2[i] : "",
                nh_p[i] ? nh_p[i] : "");
      // Up to four further fields per entry; null ones are skipped.
      for (int k = 0; k < 4; k++)
        if (nh_px[k][i]) conprintf(" %s", nh_px[k][i]);
      conprintf("\n");
    }
    return true;
  }
  conprintf(" Lookup: \"%s\" - not found\n", text);
  return false;
}

// Returns 1 on success, 0 on failure, and a negative code when parsing fails or dialing is
// refused. The list from the previous command is dropped only after the new one has been parsed.
int dodial(int cx) {
  const bool look = cx == XXLOOKUP;
  // Must be noted before cx is rewritten: from here on PDIAL runs as DIAL, and only pdialflag
  // tells them apart.
  pdialflag = cx == XXPDIAL;
  if (pdialflag) cx = XXDIAL;
  // Read at the start because the checks below overwrite dialstatus.
  const bool continuing = dialstatus == 11;  // after a partial dial
  int retries = dialretries;
  // A negative setting means automatic: 10 attempts when diallcc is "1", otherwise 1. An explicit
  // 0 is raised to 1.
  if (retries < 0) retries = (diallcc && !strcmp(diallcc, "1")) ? 10 : 1;
  if (retries < 1) retries = 1;
  // A number dialed in parts gets its prefix with the first part and its suffix with the last:
  // PDIAL passes 1 and 0 to dncvt, the DIAL that completes it 0 and 1.
  const int pfx = !continuing, sfx = !pdialflag;

  // What dialing needs.
  if (!look) {
    if (inserver) {
      conprintf("Sorry, dialing is disabled.\r\n");
      return refused();
    }
    // A dial test makes no call, so it needs no modem type, open line or speed.
    if (!dialtest) {
      // With mdmtyp negative, the type in force before the network connection counts.
      int t = mdmtyp < 0 ? oldmdmtyp : mdmtyp;
      if (t <= 0) {
        if (network) conprintf("Please SET HOST first, and then SET MODEM TYPE\n");
        else conprintf("Sorry, you must SET MODEM TYPE first\n");
        dialstatus = 1;
        return refused();
      }
      if (!local || ttyfd < 0) {
        conprintf("Sorry, you must SET %s or SET HOST first\n", "LINE");
        dialstatus = 2;
        return refused();
      }
      if (!network && strcmp(linename, "/dev/null")) {
        // When no speed has been set, the one the device reports will do.
        long s = speed > 0 ? speed : ttgspd();
        if (s <= 0) {
          conprintf("\nSorry, you must SET SPEED first\n");
          dialstatus = 4;
          return refused();
        }
      }
    }
  }

  // The command's fields.
  std::string text;
  bool islist = false;
  std::vector<std::string> listitems;
  if (cx == XXANSWER) {
    int n = 0;
    int x = cmnum("timeout (seconds)", "0", 10, &n, xbzzeval);
    if (x < 0) return x;
    if ((x = cmcfm()) < 0) return x;
    // Stored only after the command is confirmed, so a cancelled ANSWER keeps the old timeout.
    dialatmo = n;
  } else if (cx == XXREDIAL) {
    int x = cmcfm();
    if (x < 0) return x;
    text = dialnum ? dialnum : "";
  } else {
    char *s = nullptr;
    const char *help = ndialdir > 0 ? "Number to dial or entry from dial directory" : "Number to dial";
    int x = cmtxt(help, dialnum ? dialnum : "", &s, xbzzeval);
    if (x < 0) return x;
    text = s ? s : "";
    // Two opening braces mark a list of numbers. The items are copied into listitems and freed at
    // once, and empty ones are dropped.
    if (!strncmp(text.c_str(), "{{", 2)) {
      islist = true;
      char *items[MAXDNUMS];
      for (auto &p : items) p = nullptr;
      makelist(text.c_str(), items, MAXDNUMS - 1);
      for (auto &p : items)
        if (p) {
          if (*p) listitems.push_back(p);
          free(p);
        }
    } else {
      std::vector<char> b(text.begin(), text.end());
      b.push_back('\0');
      text = unbrace(b.data());
    }
  }
  // The numbers below are appended at ndialnums, so the old list has to go first.
  dialfreelist();
  if (cx != XXANSWER && !islist && text.empty()) {
    text = dialnum ? dialnum : "";
    if (text.empty()) {
      conprintf("%s\n", look ? "?Lookup what?" : cx == XXREDIAL ? "?No DIAL command given yet"
                                                             : "?You must specify a number to dial");
      return refused();
    }
  }

  // Directory lookup of a name.
  bool direct = false;  // "=number": no lookup
  std::string number = text;
  // "= 5551234" gives number "5551234", while text keeps the "=". As dialnum is set from text, a
  // later REDIAL skips the directory too.
  if (!text.empty() && text[0] == '=') {
    direct = true;
    size_t k = 1;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) k++;
    number = text.substr(k);
  }
  // Only text that begins with a letter is looked up. The cast matters because isalpha is
  // undefined for negative char values.
  const bool isname = cx != XXANSWER && !islist && !direct && !text.empty() && isalpha((unsigned char)text[0]);
  int found = 0;
  if (isname && ndialdir > 0) {
    found = ludial(text.c_str(), cx);
    if (found == 0) {
      conprintf(" Lookup: \"%s\" - not found%s\n", text.c_str(), look ? "" : " - dialing as given\n");
    } else if (found < 0) {
      if (found == -1) conprintf(" Lookup: fatal error - dialing skipped\n");
      dialstatus = 12;
      // LOOKUP goes on after a failed directory search, so that the network directories are still
      // tried.
      if (!look) return refused();
      found = 0;
    }
  }
  // LOOKUP of a plain number only converts and prints it; neither the dial list nor the network
  // directories are used.
  if (look && !isname && !islist) {
    const char *c = dialcvtnum(number.c_str());
    if (!*c) {
      conprintf("?Bad phone number\n");
      return fail();
    }
    conprintf("%s  => %s\n", text.c_str(), c);
    makestr(&dialnum, text.c_str());
    success = 1;
    return 1;
  }
  // PDIAL and the DIAL that completes it leave dialnum alone, so a fragment does not become the
  // REDIAL number.
  if ((cx == XXDIAL && !pdialflag && !continuing) || (look && found > 0)) {
    makestr(&dialnum, text.c_str());
    if (!dialnum && !quiet) conprintf("WARNING - memory allocation failure: redial number\n");
  }

  if (found > 0) {
    const char *entry = dialentryname();
    if (!quiet && !backgrd) {
      if (strncmpc(entry, text.c_str(), -1, 0))
        conprintf(" Lookup: \"%s\" - uniquely matches \"%s\"\n", text.c_str(), entry);
      else
        conprintf(" Lookup: \"%s\" - exact match\n", text.c_str());
    }
    if (look || (ndialnums > 1 && !quiet))
      conprintf(" %d telephone number%sfound for \"%s\"%s\n", ndialnums, ndialnums == 1 ? " " : "s ",
                text.c_str(), ":");
    for (int i = 0; i < ndialnums; i++) {
      // One failed conversion stops a DIAL, but LOOKUP carries on and showlist marks the entry as
      // failed.
      if (dncvt(i, cx, pfx, sfx) < 0 && !look) {
        dialstatus = 12;
        return refused();
      }
    }
    // Sorting has to wait until the loop has converted the entries, since it orders them by call
    // type.
    if (dialsort && ndialnums > 1) sortlist();
    if (look || (ndialnums > 1 && !quiet)) showlist(cx, entry);
  } else if (cx != XXANSWER) {
    if (islist) {
      // Items beyond MAXDNUMS are dropped, which keeps the index inside the arrays.
      for (const auto &it : listitems)
        if (ndialnums < MAXDNUMS) makestr(&dialnums[ndialnums++], it.c_str());
    } else if (!look) {
      makestr(&dialnums[ndialnums++], number.c_str());
    }
    for (int i = 0; i < ndialnums; i++) {
      // Start as not converted, so no type is left over from an earlier list.
      dialtypes[i] = -1;
      if (dncvt(i, cx, pfx, sfx) < 0 && !look) {
        dialstatus = 12;
        return refused();
      }
    }
    if (islist && dialsort && ndialnums > 1) sortlist();
    if (look && islist) showlist(cx, "");
  }

  // LOOKUP ends here, before anything touches the modem or the line.
  if (look) {
    bool net = netlookup(text.c_str());
    success = (found > 0 || net || (islist && ndialnums > 0)) ? 1 : 0;
    return success;
  }

  // Dialing.
  int savparity = parity, savflow = flow;
  // For these types flow control is off during the call, which also bypasses the RTS/CTS check
  // that follows.
  if (mymdmtyp == 58 || mymdmtyp == 59 || mdmtyp == 58 || mdmtyp == 59) flow = FLO_NONE;
  if (!network && flow == FLO_RTSC && local && ttyfd >= 0) {
    // Zero means no signals at all and only warns. Signals without CTS switch flow control off,
    // since RTS/CTS output would wait for CTS. A negative result, signals not readable, changes
    // nothing.
    int m = ttgmdm();
    if (m == 0) {
      conprintf("WARNING - No modem signals detected.  Is your modem is turned on?  If not,\n"
                "use Ctrl-C to interrupt dialing, turn on your modem, then %s.\n",
                cx == XXANSWER ? "ANSWER again" : "REDIAL");
    } else if (m > 0 && !(m & BM_CTS)) {
      conprintf("WARNING - SET FLOW RTS/CTS is in effect but modem's CTS signal is off.\n"
                "Disabling flow control temporarily %s...\n",
                cx == XXANSWER ? "while waiting for call" : "during dialing");
      flow = FLO_NONE;
    }
  }
  int ok = 0;
  if (cx == XXANSWER) {
    what |= W_DIALING;
    // The fourth argument tells xbdial the kind of call: 1 for ANSWER, 3 for PDIAL, 0 for an
    // ordinary DIAL.
    ok = xbdial("", 0, 0, 1, 0);
    what &= ~W_DIALING;
  } else {
    // Counts calls really made, over all rounds. If the first number is restricted, the second
    // still goes to xbdial as the first call.
    int calls = 0;
    bool stop = false;
    for (int attempt = 1; attempt <= retries && !stop; attempt++) {
      if (attempt > 1) conprintf("\nDial attempt %d of %d...\n", attempt, retries);
      dialcount = attempt;
      for (int i = 0; i < ndialnums && !ok; i++) {
        // A limit of 4 skips long distance (4) and international (5); the default of 6 lets types
        // 0 to 5 through.
        if (dialtypes[i] >= dialrestrict) {
          conprintf("Restricted: %s, skipping...\n", dialnums[i] ? dialnums[i] : "");
          continue;
        }
        std::string num = dialcvts[i] ? dialcvts[i] : (dialnums[i] ? dialnums[i] : "");
        std::string before = num;
        // The hook returns an allocated string to dial instead, freed here, or null to keep the
        // number. before keeps the unchanged form for the test display.
        if (char *m = connecthooks.dialmacro(num.c_str())) {
          num = m;
          free(m);
        }
        if (attempt == 1 && dialconfirm) {
          conprintf("Dialing %s\n", num.c_str());
          if (getyesno(" Is this number correct? ", 0) == 0) {
            std::string c = corrected();
            if (c.empty()) continue;
            num = before = c;
            // Stored in the list so that later rounds, which do not ask again, start from the
            // corrected number.
            makestr(&dialcvts[i], c.c_str());
          }
        }
        if (dialtest) {
          if (attempt == 1 && i == 0) conprintf("\nTESTING...\n");
          if (before != num) conprintf(" Number: \"%s\" => \"%s\"\n", before.c_str(), num.c_str());
          else conprintf(" Number: \"%s\"\n", num.c_str());
          dialstatus = 22;
          continue;
        }
        what |= W_DIALING;
        ok = xbdial(num.c_str(), attempt - 1, i, pdialflag ? 3 : 0, calls++ > 0);
        what &= ~W_DIALING;
        // These outcomes end the round without trying the other numbers. The test after the loop
        // names them too, so they also end the attempts; keep the two in step.
        if (!ok && (dialstatus < 8 || dialstatus == 9 || dialstatus == 20 || partial)) break;
      }
      // A test shows the numbers once: no call was made, so there is nothing
      // to wait for and try again.
      if (ok || dialstatus < 8 || dialstatus == 9 || dialstatus == 12 || dialstatus == 20 ||
          dialstatus == 24 || dialstatus == 29 || dialstatus == 30 || partial || dialtest ||
          attempt >= retries)
        break;
      if (!quiet && !backgrd) {
        if (dialinterval > 5)
          conprintf("\nWill redial in %d second%s- press any key to redial immediately.\n", dialinterval,
                    dialinterval == 1 ? " " : "s ");
        conprintf("Ctrl-C to cancel...\n");
      }
      redialwait(dialinterval);
    }
  }
  if (!ok && bellon) conputc(7);
  parity = savparity;
  flow = savflow;
  success = ok ? 1 : 0;
  return success;
}

// The command from the prompt, in the foreground.
static bool fromprompt(void) {
  return cmdsource() == CMD_KB && !backgrd;
}

// CONNECT follows a completed DIAL, REDIAL or ANSWER, but not PDIAL: cx is still the original code
// here, as dodial changes only its own copy. Setting 1 connects in any case, 2 only for a command
// typed at the prompt in the foreground. After CONNECT, x and success tell its outcome, not that
// of the call.
int dodialcmd(int cx) {
  int x = dodial(cx);
  if ((cx == XXDIAL || cx == XXREDIAL || cx == XXANSWER) && x > 0 && success && dialstatus != 11 &&
      (dialconnect == 1 || (dialconnect == 2 && fromprompt()))) {
    x = doconect(dialcon_quiet);
    success = x > 0;
  }
  // If the line is already gone, the log record is closed now; dologend does nothing when none is
  // open.
  if (local && ttchk() < 0) dologend();
  return x;
}

int dohangup(void) {
  int x = cmcfm();
  if (x < 0) return x;
  int r = mdmhup();
  // The modem is tried first; tthang is the fallback for any result other than 1.
  if (r != 1) r = tthang() >= 0 ? 1 : 0;
  // This also clears a pending 11, so a DIAL after PDIAL and HANGUP starts a new number with its
  // prefix.
  dialstatus = -1;
  closedby = 1;
  // Asked after the hang-up, so the record ends only if the line is really down.
  if (ttchk() < 0) dologend();
  if (r) haveline = 0;
  success = r;
  return r;
}
