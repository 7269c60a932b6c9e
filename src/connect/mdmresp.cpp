// What the modem answers, and hanging it up.
//
// getok waits a few seconds for the answer to a set-up command (OK or an
// error, in words or as a numeric code). After the dial command the
// response wait reads result lines until one settles the call: the verbose
// and the numeric reader for AT modems, the V.25bis reader, a word table
// for the older dialers, and carrier polling for the unknown modem.
// mdmhup sends the escape sequence and the hang-up command; dialhup is the
// dialer's hang-up before a call.
#include "connect/connect.h"
#include "connect/dialint.h"
#include "lib/xbstring.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/line.h"
#include "sys/signals.h"
#include "sys/sysinit.h"
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Result of the latest getok wait: 0 while the answer is pending and still 0 after a timeout, 1
// for OK, -1 for an error answer or a failed read.
int okstatus = 0;
int rockwell = 0, motorola = 0;

// Line feeds are dropped and a carriage return prints as CR LF, so a modem's CR LF pair moves the
// screen down once and a lone CR still starts a new line.
void dialdsp(int c) {
  if (c == '\n') return;
  if (c == '\r') conprintf("\r\n");
  else conputc(c);
}

// A case-sensitive substring test, not a whole-word one: "RING" is also found in "RINGING".
// Callers therefore have to test longer or more specific phrases first. A null argument counts as
// no match.
int didweget(const char *buf, const char *s) {
  return buf && s && strstr(buf, s) != nullptr;
}

// ---- getok ----

static xbjmp_buf okjbuf;
// okstrict carries getok's strict argument into dook, which alrm_execute calls with a fixed
// signature.
static int oksecs, okstrict;

static void getoktimo(int) {}  // the jump back to okjbuf follows
static void getokfail(void *) { debug(F100, "getok timeout", "", 0); }

// The window: each character shifts it left and enters at the end.
static void rbufadd(int c) {
  // Only the RBUFL characters move. The terminator that dook puts at rbuf[RBUFL] stays in place.
  memmove(rbuf, rbuf + 1, RBUFL - 1);
  rbuf[RBUFL - 1] = (char)c;
}

// Compares s with the newest characters of the window. s must not be longer than RBUFL, or the
// comparison would start before the buffer.
static bool rbufends(const char *s) {
  size_t n = strlen(s);
  return !memcmp(rbuf + RBUFL - n, s, n);
}

// The body of getok, run under the alarm, which can end it at any point by a jump. Its findings
// therefore go to globals (okstatus, nvmode, mdmecho) rather than to a return value.
static void dook(void *) {
  if (dialcapas & CKD_V25) {
    waitfor("VAL");
    okstatus = 1;
    return;
  }
  if (mymdmtyp == 18) {
    waitfor(mp && mp->wake_prompt ? mp->wake_prompt : "!");
    okstatus = 1;
    return;
  }
  // Blanks make the start of the answer look like a word boundary. If "0" and CR are the first
  // characters in, the window ends in blank, '0', CR, and the strict test accepts the blank before
  // the digit.
  memset(rbuf, ' ', RBUFL);
  rbuf[RBUFL] = '\0';
  while (okstatus == 0) {
    // No limit of its own: the alarm of getok ends the wait, so that a
    // timeout is told from an error answer.
    int c = ddinc(0);
    if (c < 0) {
      okstatus = -1;
      return;
    }
    // NULs, with or without the parity bit, are padding. Letting them into the window would
    // separate characters that the tests below expect side by side.
    if (!(c & 0x7f)) continue;
    if (dialdisplay) dialdsp(c & 0x7f);
    c &= 0x7f;
    rbufadd(c);
    const char before = rbuf[RBUFL - 2], before2 = rbuf[RBUFL - 3];
    // A strict wait wants the digit to stand alone. After "10" and CR, before is '0' and before2
    // is '1', so strict ignores it, while a loose wait takes it as OK.
    const bool loose = !okstrict || before2 == '\r' || before2 == ' ';
    switch (c) {
      case '\r':
        if (before == '0') {
          if (loose) {
            // A bare digit answer shows that the modem reports in numbers. From here on
            // mdmresponse uses hayesnv instead of the verbose reader.
            nvmode = 1;
            okstatus = 1;
          }
        } else if (before == '4') {
          // On type 20 a number of three or more digits ending in 4 is no error code. With "124"
          // and CR, before is '4' and the two places ahead of it hold '2' and '1', so the wait
          // goes on.
          if (mymdmtyp == 20 && isdigit((unsigned char)before2) &&
              isdigit((unsigned char)rbuf[RBUFL - 4]))
            break;
          if (loose) {
            nvmode = 1;
            okstatus = -1;
          }
        }
        if (dialdisplay && nvmode) conprintf("\n");
        break;
      case '\n':
        // Word answers are judged only at the line feed, when the whole ending is in the window.
        // Both CR LF and a bare LF are accepted, whatever okstrict says.
        if (rbufends("OK\r\n") || rbufends("OK\n")) okstatus = 1;
        else if (rbufends("ERROR\r\n") || rbufends("ERROR\n")) okstatus = -1;
        break;
      case 't':
        // An "at" or "AT" at a word boundary is our own command coming back. mdmecho makes hayesnv
        // skip the echoed dial command, whose digits it could take for a result code.
        if (before == 'a' && (before2 == '\r' || before2 == ' ')) mdmecho = 1;
        break;
      case 'T':
        if (before == 'A' && (before2 == '\r' || before2 == ' ')) mdmecho = 1;
        break;
    }
  }
}

// Returns okstatus: 1, 0 on timeout, or -1. With strict nonzero, a numeric code counts only after
// a CR or a blank. When the window can't be allocated, the result is -1 with dialstatus 6.
int getok(int secs, int strict) {
  // Allocated on first use and kept for later calls. The extra byte holds the terminator.
  if (!rbuf) {
    rbuf = (char *)malloc(RBUFL + 1);
    if (!rbuf) {
      dialstatus = 6;
      return -1;
    }
  }
  mdmecho = 0;
  // Must be cleared before the wait: dook loops only while it is 0, and a value left from the last
  // command would be returned as this one's answer.
  okstatus = 0;
  oksecs = secs;
  okstrict = strict;
  alrm_execute(&okjbuf, secs, getoktimo, dook, getokfail);
  ttflui();
  debug(F101, "getok", "", okstatus);
  return okstatus;
}

// ---- The verbose reader ----

enum { KEEP = 0, OKAY = 1, FAIL = 2, PARTOK = 3 };

// Failure with a status code.
static void failwith(int code) {
  dialstatus = code;
  mdmstat = FAIL;
}

// The speed of "CONNECT nnnn" when the interface speed follows the call's.
static bool speedmatch(const char *line) {
  if (!mdmspd || network) return false;
  const char *c = strchr(line, 'C');
  if (!c || strncmp(c, "CONNECT ", 8)) return false;
  const char *s = c + 8;
  // "CONNECT 2400" gives 2400, and "CONNECT " with nothing after the blank gives 300. Text such as
  // "CONNECT FAST" gives 0, which the next test rejects.
  long sp = (!*s || *s == '\r' || *s == '\n') ? 300 : isdigit((unsigned char)*s) ? atol(s) : 0;
  if (sp < 10 || sp == speed) return false;
  // ttsspd takes the speed in tens: 2400 is passed as 240.
  if (ttsspd((int)(sp / 10)) < 0) {
    conprintf(" Can't change speed to %ld\r\n", sp);
    return false;
  }
  speed = ttgspd();
  mdmstat = OKAY;
  if (!quiet && !backgrd) conprintf(" Speed changed to %ld\r\n", sp);
  return true;
}

// Judges one line by the first phrase found, so the order of the tests matters. A line that
// matches nothing, or only reports progress, leaves mdmstat at 0 and mdmresponse reads the next
// one.
static void hayesv(const char *line) {
  auto has = [&](const char *s) { return didweget(line, s) != 0; };
  if (speedmatch(line)) return;
  if (mymdmtyp == 20 && has("CONNECT FAST/XAMB")) {
    mdmstat = OKAY;
    if (dialdisplay) conprintf("FAST/XAMB ");
    return;
  }
  // Has to come before the "RING" test further down, which would take these progress reports for
  // an incoming call.
  if (has("RRING") || has("RINGING") || has("DIALING")) return;
  if (has("CONNECT")) {
    mdmstat = OKAY;
    return;
  }
  if (has("OK")) {
    // When only part of a number was dialed, OK means the modem is ready for the rest. After a
    // complete dial command it is no connection and counts as a failure.
    if (partial) mdmstat = PARTOK;
    else failwith(20);
    return;
  }
  static const struct {
    const char *text;
    int code;
  } fails[] = {{"NO CARRIER", 23}, {"NO DIALTONE", 24}, {"NO DIAL TONE", 24}, {"BUSY", 22},
               {"NO ANSWER", 26}, {"VOICE", 28}, {"NO PROMPT TONE", 24},
               {"REMOTE ACCESS FAILED", 23}, {"FAX", 32}};
  // "NO CARRIER" must be caught here, ahead of the bare "CARRIER" test below, which only goes on
  // waiting.
  for (const auto &f : fails)
    if (has(f.text)) return failwith(f.code);
  if (has("WAIT - CONNECTING") || has("WAIT-CONNECTING")) return;
  if (has("DELAYED")) return failwith(31);
  if (has("BLACKLISTED")) return failwith(30);
  if (has("COMPRESSION") || has("PROTOCOL")) return;
  if (has("DIAL LOCKED")) return failwith(30);
  if (has("RING")) {  // also RING1, RING2, RING3
    dialstatus = 25;
    // When answering, a ring is expected: the status is noted but mdmstat stays 0, so the wait
    // continues until the call connects.
    if (!dialanswer) mdmstat = FAIL;
    return;
  }
  if (has("ERROR")) return failwith(20);
  if (has("CARRIER")) return;
  if (has("DATA")) {
    mdmstat = OKAY;
    return;
  }
  if (has("DIGITAL LINE")) return failwith(33);
  // Caller identification arrives between rings. It is logged and does not settle the call.
  static const char *const cid[] = {"DATE", "TIME", "NAME", "NMBR", "MESG"};
  for (const char *w : cid)
    if (has(w)) {
      debug(F110, "CALLER ID", line, 0);
      return;
    }
}

// ---- The numeric reader ----

// What a numeric code from 9 to 155 means: a speed, a report to wait past
// (0 with no status), or a failure status.
struct nvcode {
  int code;
  long speed;   // > 0 connected at this speed
  int status;   // > 0 failure with this status; -1 connected at the present speed
};

// The Hayes, Rockwell and V.250 extended codes.
static const nvcode nvgeneric[] = {
    {9, 600, 0},     {10, 2400, 0},   {11, 4800, 0},   {12, 9600, 0},   {13, 7200, 0},
    {14, 12000, 0},  {15, 14400, 0},  {16, 19200, 0},  {17, 38400, 0},  {18, 57600, 0},
    {19, 115200, 0}, {20, 300, 0},    {24, 0, 31},     {32, 0, 30},     {33, 0, 32},
    {35, 0, -1},     {40, 0, 0},      {44, 0, 0},      {45, 0, 0},      {46, 0, 0},
    {47, 0, 0},      {48, 0, 0},      {49, 0, 0},      {50, 0, 0},      {51, 0, 0},
    {52, 0, 0},      {53, 0, 0},      {54, 0, 0},      {55, 0, 0},      {56, 0, 0},
    {57, 0, 0},      {58, 0, 0},      {59, 16800, 0},  {61, 21600, 0},  {62, 24000, 0},
    {63, 26400, 0},  {64, 28800, 0},  {66, 0, 0},      {67, 0, 0},      {69, 0, 0},
    {70, 0, 0},      {77, 0, 0},      {78, 0, 0},      {79, 0, 0},      {80, 0, 0},
    {81, 0, 0},      {84, 33600, 0},  {91, 31200, 0},
};
// US Robotics (types 19 and 61): its own codes above 12.
static const nvcode nvusr[] = {
    {9, 600, 0},     {10, 2400, 0},   {13, 9600, 0},   {14, 12000, 0},  {15, 14400, 0},
    {16, 19200, 0},  {18, 57600, 0},  {19, 115200, 0}, {20, 7200, 0},   {21, 12000, 0},
    {25, 14400, 0},  {43, 16800, 0},  {85, 19200, 0},  {91, 21600, 0},  {99, 24000, 0},
    {103, 26400, 0}, {107, 28800, 0}, {151, 31200, 0}, {155, 33600, 0},
};

// Null means the table doesn't know the code. hayesnv then waits on if it is 12 or less and
// otherwise takes it as a connection at the present speed.
static const nvcode *nvlookup(int code) {
  bool usr = mymdmtyp == 19 || mymdmtyp == 61;
  const nvcode *t = usr ? nvusr : nvgeneric;
  int n = usr ? (int)(sizeof nvusr / sizeof nvusr[0]) : (int)(sizeof nvgeneric / sizeof nvgeneric[0]);
  for (int i = 0; i < n; i++)
    if (t[i].code == code) return &t[i];
  return nullptr;
}

// A numeric reader's message, shown only with DIAL DISPLAY.
static void nvsay(const char *s) {
  if (dialdisplay) conprintf("%s", s);
}

// Reads one 7-bit character through ddinc, echoed; the alarm bounds it.
static int nvchar(void) {
  int c = ddinc(0);
  if (c < 0) return c;
  c &= 0x7f;
  if (dialdisplay) dialdsp(c);
  return c;
}

// Reads numeric results until one settles the call, then leaves the bare digits in lbuf. Letters
// after the digits describe the link: "12LC" is code 12 with suffix "LC", shown as LAPM and
// COMPRESSED.
static void hayesnv(void) {
  // Skips the echoed command up to its CR, so that the digits of the phone number aren't read as a
  // code. The flag is cleared so that later passes don't swallow a real result.
  if (mdmecho) {
    int c;
    while ((c = nvchar()) >= 0 && c != '\r') {
    }
    mdmecho = 0;
  }
  for (;;) {
    int c;
    while ((c = nvchar()) >= 0 && !isdigit(c)) {
    }
    if (c < 0) return failwith(9);
    char buf[9];
    int n = 0;
    // Collects up to 8 characters or to the CR. If reading fails after the first digit, the digits
    // already in hand are still evaluated.
    buf[n++] = (char)c;
    while (n < 8 && (c = nvchar()) >= 0 && c != '\r') buf[n++] = (char)c;
    buf[n] = '\0';
    int nd = 0;
    while (isdigit((unsigned char)buf[nd])) nd++;
    if (nd > 3) continue;  // not a result code
    const char *suffix = buf + nd;
    int code = atoi(buf);
    debug(F111, "hayesnv code", buf, code);
    switch (code) {
      case 0: mdmstat = PARTOK; break;
      case 1: mdmstat = OKAY; break;
      case 2: nvsay("\r\n Local phone is ringing!\r\n"); failwith(25); break;
      case 3: nvsay("\r\n No Carrier.\r\n"); failwith(23); break;
      case 4: nvsay("\r\n Modem Command Error.\r\n"); failwith(20); break;
      case 5: spdchg(1200); mdmstat = OKAY; break;
      case 6:
        // Type 47 with diallcc "49" gets a different message here, and with "41" under code 8. The
        // statuses, 24 and 26, don't change.
        nvsay(mymdmtyp == 47 && diallcc && !strcmp(diallcc, "49") ? "\r\n Dial Locked.\r\n"
                                                                   : "\r\n No Dialtone.\r\n");
        failwith(24);
        break;
      case 7: nvsay("\r\n Busy.\r\n"); failwith(22); break;
      case 8:
        nvsay(mymdmtyp == 47 && diallcc && !strcmp(diallcc, "41") ? "\r\n Dial Locked.\r\n"
                                                                   : "\r\n No Answer.\r\n");
        failwith(26);
        break;
      default: {
        // The rows that differ by modem type come first.
        bool usr = mymdmtyp == 19 || mymdmtyp == 61;
        // -1 means no type-specific rule applied, so the table decides. Later, 0 means connected
        // without a speed change. For code 12, type 60 gets 7200 here, while other types of the
        // general table get 9600 from it.
        long sp = -1;
        if (code == 11 && mymdmtyp == 19) {
          // Leaves only the switch with mdmstat still 0, so the outer loop reads the next code.
          conprintf(" Ringing...\r\n");
          break;
        }
        if (code == 12 && mymdmtyp == 19) {
          nvsay("\r\n Answered by voice.\r\n");
          failwith(28);
          break;
        }
        if (code == 13 && (mymdmtyp == 58 || mymdmtyp == 59)) {
          conprintf(" Wait...\r\n");
          break;
        }
        // Must run before the table lookup, where 47 is a mere report. That row is reached only
        // with rockwell set or for types 31 and 60.
        if (code == 47 && !rockwell && mymdmtyp != 31 && mymdmtyp != 60) {
          conprintf("CONNECT 1200/75 - Not supported by Xamber\r\n");
          mdmstat = FAIL;
          break;
        }
        if (code == 12 && mymdmtyp == 60) sp = 7200;
        else if (code == 13 && usr) sp = 9600;
        else if (code == 19 && mymdmtyp == 26) sp = 300;
        else if (code == 19 && (mymdmtyp == 31 || mymdmtyp == 37)) sp = 38400;
        else if (code == 20 && usr) sp = 7200;
        else if (code == 20 && mymdmtyp == 26) sp = 2400;
        else if (code == 20 && (mymdmtyp == 31 || mymdmtyp == 37)) sp = 57600;
        if (sp < 0) {
          // Examples from the general table: 24 fails with status 31, 40 waits on, 14 connects at
          // 12000 and 35 connects at the present speed because its status is -1. A code above 12
          // that is in neither column, such as 99, also connects at the present speed.
          const nvcode *e = nvlookup(code);
          if (e && e->status > 0) {
            failwith(e->status);
            break;
          }
          if (e && e->speed > 0) sp = e->speed;
          else if (e && e->status == 0) break;  // a report: go on waiting
          else if (!e && code <= 12) break;
          else sp = 0;  // the present speed
        }
        if (sp > 0) spdchg(sp);
        mdmstat = OKAY;
        break;
      }
    }
    if (mdmstat == 0) continue;
    if ((mdmstat == OKAY || mdmstat == PARTOK) && *suffix && dialdisplay) {
      conprintf("\r\n");
      if (*suffix == 'R') conprintf(" RELIABLE");
      if (*suffix == 'L') conprintf(" LAPM");
      if (suffix[0] && suffix[1] == 'C') conprintf(" COMPRESSED");
      conprintf("\r\n");
    }
    buf[nd] = '\0';
    strcopyn(lbuf, buf, (int)sizeof lbuf);
    return;
  }
}

// ---- Reading a response line ----

// One line into lbuf (at most 199 characters), the ending kept; modemresp
// gets it without trailing blanks and controls.
static void readline(void) {
  int n = 0;
  const bool itu = (dialcapas & CKD_V25) != 0;
  const bool ituend = itu && (mymdmtyp == 4 || mymdmtyp == 21);
  for (;;) {
    int c = ddinc(0);
    if (c < 0) {
      failwith(9);
      break;
    }
    c &= 0x7f;
    if (dialdisplay) dialdsp(c);
    lbuf[n++] = (char)c;
    // Keeps one byte free for the terminator. A longer line is cut here and its rest is read as
    // the next line.
    if (n >= LBUFL - 1) break;
    if (itu) {
      if (!ituend) continue;
      // Type 4 may send a CR LF before its text. Without this, "\r\nVAL\r\n" would end after two
      // characters as an empty line; as it is, the line ends at the second pair.
      if (mymdmtyp == 4 && n < 4) continue;
      if (n >= 2 && ((c == '\r' && lbuf[n - 2] == '\n') || (c == '\n' && lbuf[n - 2] == '\r'))) break;
    } else if (c == '\r' || c == '\n') {
      // Of a CR LF pair the LF is left behind and forms a line of its own. Its modemresp is empty,
      // which is why mdmresponse skips blank responses.
      break;
    }
  }
  lbuf[n] = '\0';
  strcopyn(modemresp, lbuf, (int)sizeof modemresp);
  size_t k = strlen(modemresp);
  while (k && (unsigned char)modemresp[k - 1] <= ' ') modemresp[--k] = '\0';
}

// ---- The V.25bis reader ----

static void v25reader(const char *line) {
  auto has = [&](const char *s) { return didweget(line, s) != 0; };
  if (has("VAL")) {
    // For type 4, VAL only acknowledges the command; the wait goes on for CNX or a failure.
    if (mymdmtyp == 4) return;
    int n = (int)strlen(lbuf);
    // Appends the text that follows VAL to lbuf until a CR LF pair in either order, a failed read
    // or a full buffer. The call counts as connected in all three cases.
    while (n < LBUFL - 1) {
      int c = ddinc(0);
      if (c < 0) break;
      lbuf[n++] = (char)(c & 0x7f);
      if (n >= 2 && ((lbuf[n - 1] == '\n' && lbuf[n - 2] == '\r') ||
                     (lbuf[n - 1] == '\r' && lbuf[n - 2] == '\n')))
        break;
    }
    lbuf[n] = '\0';
    mdmstat = OKAY;
    if (dialdisplay && cwatch == 1) {
      msleep(1000);
      int m = ttgmdm();
      // The sign is tested first because a negative error value could have the carrier bit set
      // too. A missing carrier only brings a warning; the result stays OKAY.
      if (m >= 0 && !(m & BM_DCD)) conprintf("WARNING - no carrier\n");
    }
    return;
  }
  if (has("CNX")) {
    mdmstat = OKAY;
    return;
  }
  if (has("INV")) {
    strcopyn(lbuf, "INV", (int)sizeof lbuf);
    return failwith(20);
  }
  if (has("CFI")) {
    static const struct {
      const char *code, *text;
      int status;
    } cfi[] = {{"AB", "AB: Timed out", 8},          {"CB", "CB: Local DCE Busy", 10},
               {"ET", "ET: Busy", 22},              {"NS", "NS: Number not stored", 20},
               {"NT", "NT: No answer", 26},         {"RT", "RT: Ring tone", 25},
               {"PV", "PV: Parameter value error", 20}, {"PS", "PS: Parameter syntax error", 20},
               {"MS", "MS: Message syntax error", 20},  {"CU", "CU: Command unknown", 20},
               {"FC", "FC: Forbidden call", 29}};
    // Starts behind "CFI", so that only the cause is searched. "CFI ET" puts "ET: Busy" in lbuf
    // and fails with 22. The has test above guarantees that strstr finds something.
    const char *after = strstr(line, "CFI") + 3;
    for (const auto &f : cfi)
      if (strstr(after, f.code)) {
        strcopyn(lbuf, f.text, (int)sizeof lbuf);
        return failwith(f.status);
      }
    // A cause not in the table still fails the call, but dialstatus keeps its earlier value.
    mdmstat = FAIL;
    return;
  }
  if (has("INC")) {
    strcopyn(lbuf, "INC: Incoming call", (int)sizeof lbuf);
    return failwith(25);
  }
  if (has("DLC")) {
    strcopyn(lbuf, "DLC: Delayed call", (int)sizeof lbuf);
    return failwith(26);
  }
  // Type 21 counts a line with none of these words as connected; other types read on.
  if (mymdmtyp == 21) mdmstat = OKAY;
}

// ---- The word table of the older dialers ----

enum { WR_OK = 1, WR_FAIL = 2, WR_WAIT = 3 };
// The first matching row of a type wins and matching is case-sensitive. A phrase that contains
// another must stand before it: for type 18 "NO CONNECT" precedes "CONNECT", and for type 3 "Not
// Connected" precedes "Connected". Types that spell a message two ways need two rows.
static const struct wordrow {
  int type;
  const char *text;
  int act;
  int status;  // with WR_FAIL: the status, 0 to leave it; with WR_OK: 1 sets 0
} wordtab[] = {
    {1, "ANSWERED", WR_OK, 0},        {1, "BUSY", WR_FAIL, 22},        {1, "CHECK OPTIONS", WR_FAIL, 20},
    {1, "DISCONNECTED", WR_FAIL, 27}, {1, "DENIED", WR_FAIL, 29},
    {2, "ANSWERED", WR_OK, 1},        {2, "BUSY", WR_FAIL, 22},        {2, "DISCONNECT", WR_FAIL, 27},
    {2, "NO ANSWER", WR_FAIL, 26},    {2, "WRONG ADDRESS", WR_FAIL, 29},
    {3, "Busy", WR_FAIL, 22},         {3, "Not connected", WR_FAIL, 23}, {3, "Not Connected", WR_FAIL, 23},
    {3, "No dial tone", WR_FAIL, 24}, {3, "No Dial Tone", WR_FAIL, 24}, {3, "No answer", WR_FAIL, 26},
    {3, "No Answer", WR_FAIL, 26},    {3, "Answered", WR_OK, 1},       {3, "Connected", WR_OK, 1},
    {8, "Attached", WR_OK, 1},        {8, "Busy", WR_FAIL, 22},        {8, "Disconnected", WR_FAIL, 27},
    {8, "Error", WR_FAIL, 20},        {8, "No answer", WR_FAIL, 26},   {8, "No dial tone", WR_FAIL, 24},
    {8, "Speed:)", WR_FAIL, 20},
    {9, "ON LINE", WR_OK, 0},         {9, "NO CONNECT", WR_FAIL, 0},
    {11, "OK", WR_OK, 0},             {11, "BUSY", WR_FAIL, 22},       {11, "NO RING", WR_FAIL, 23},
    {12, "ON LINE", WR_OK, 0},        {12, "FAILED CALL", WR_FAIL, 0},
    {14, "ONLINE!", WR_OK, 0},        {14, "Online!", WR_OK, 0},       {14, "BUSY", WR_FAIL, 22},
    {14, "Busy", WR_FAIL, 22},        {14, "DEAD PHONE", WR_FAIL, 27},
    {15, "INITIATING", WR_OK, 0},     {15, "BUSY", WR_FAIL, 22},       {15, "CALL FAILED", WR_FAIL, 23},
    {17, "CALLING", WR_WAIT, 0},      {17, "COMPLETE", WR_OK, 0},      {17, "FAILED", WR_FAIL, 23},
    {17, "ABANDONDED", WR_FAIL, 23},  {17, "NOT AVAILABLE", WR_FAIL, 29},
    {17, "LACKS PERMISSION", WR_FAIL, 29}, {17, "NOT A DATALINE", WR_FAIL, 29},
    {17, "INVALID DATA LINE NUMBER", WR_FAIL, 29}, {17, "INVALID GROUP NAME", WR_FAIL, 29},
    {17, "BUSY", WR_FAIL, 22},        {17, "DOES NOT ANSWER", WR_FAIL, 26},
    {18, "NO CONNECT", WR_FAIL, 23},  {18, "BUSY", WR_FAIL, 22},       {18, "NO DIALTONE", WR_FAIL, 24},
    {18, "COMMAND ERROR", WR_FAIL, 20}, {18, "IN USE", WR_FAIL, 29},   {18, "CONNECT", WR_OK, 0},
};

// The rows of one type in order; true when a row matched.
static bool wordmatch(int type, const char *line) {
  for (const wordrow &w : wordtab) {
    if (w.type != type || !strstr(line, w.text)) continue;
    if (w.act == WR_OK) {
      mdmstat = OKAY;
      if (w.status) dialstatus = 0;
    } else if (w.act == WR_FAIL) {
      if (w.status) dialstatus = w.status;
      mdmstat = FAIL;
    }
    return true;
  }
  return false;
}

// Tells a type without any rows from a line that merely matched none, which is normal and is
// waited past.
static bool hasrows(int type) {
  for (const wordrow &w : wordtab)
    if (w.type == type) return true;
  return false;
}

static void wordreader(const char *line) {
  switch (mymdmtyp) {
    case 5:
      // The literal is split because A is a hexadecimal digit and would otherwise become part of
      // the \x escape.
      if (strstr(line, "\x0e" "A")) {
        mdmstat = OKAY;
        ttslow("\x0e" "U 1\r", 200);
      }
      return;
    case 6: {
      // Here the line just read decides nothing; the single character after it does. Anything but
      // A or B leaves mdmstat at 0 and another line is read.
      int c = ddinc(0);
      if (c < 0) return failwith(9);
      c &= 0x7f;
      if (c == 'A') mdmstat = OKAY;
      else if (c == 'B') mdmstat = FAIL;
      return;
    }
    case 7: {
      std::string l = line;
      while (!l.empty() && (unsigned char)l.back() <= ' ') l.pop_back();
      // One-letter answers are compared with the whole trimmed line, since a substring test would
      // find an A or E in ordinary words. Other lines are tried against the rows of type 8.
      if (l == "A") {
        mdmstat = OKAY;
        dialstatus = 0;
        return;
      }
      if (l == "N") return failwith(26);
      if (l == "E" || l == "R") return failwith(20);
      wordmatch(8, line);
      return;
    }
  }
  // Without this check such a type could never settle a call, and the loop in mdmresponse would go
  // on reading.
  if (!hasrows(mymdmtyp)) {
    conprintf("PROGRAM ERROR - No response handler for modem type %d\n", mymdmtyp);
    return failwith(20);
  }
  wordmatch(mymdmtyp, line);
}

// ---- Carrier polling (the unknown modem) ----

static void carrierwait(void) {
  unsigned char buf[201];
  for (int t = 0; t < waitct; t++) {
    int n = ttchk();
    // On a network a negative count means the connection is gone. On a serial line it is passed
    // over, and the modem signals below decide.
    if (n < 0 && network) {
      mdmsetup = 0;
      return failwith(7);
    }
    while (n > 0) {
      int k = n > 200 ? 200 : n;
      int got = ttxin(k, buf);
      if (got <= 0) break;
      if (dialdisplay)
        for (int i = 0; i < got; i++) dialdsp(buf[i] & 0x7f);
      n -= got;
    }
    int m = ttgmdm();
    // Without readable modem signals, carrier can't be detected, so the wait ends at once instead
    // of running out. dialstatus is left alone.
    if (m < 0) {
      mdmstat = FAIL;
      return;
    }
    if (m & BM_DCD) {
      mdmstat = OKAY;
      return;
    }
    msleep(1000);
  }
  mdmstat = FAIL;
}

// ---- The response wait ----

void mdmresponse(void) {
  while (mdmstat == 0) {
    if ((dialcapas & CKD_AT) && nvmode) {
      hayesnv();
      if (partial && dialstatus == 20) {
        dialhup();
        // dialhup overwrites dialstatus with its own outcome, such as 13, so the command error
        // that caused the hang-up is put back.
        dialstatus = 20;
      }
      continue;
    }
    if (mymdmtyp == MDM_UNKNOWN) {
      carrierwait();
      continue;
    }
    readline();
    // A failed read has already set the outcome, so the partial line must not be judged as an
    // answer.
    if (mdmstat) break;
    char line[80];
    strcopyn(line, lbuf, (int)sizeof line);
    if (dialcapas & CKD_AT) {
      if (!modemresp[0]) continue;
      hayesv(line);
      if (partial && dialstatus == 20) {
        dialhup();
        dialstatus = 20;
      }
    } else if (dialcapas & CKD_V25) {
      v25reader(line);
    } else {
      if (!modemresp[0]) continue;
      wordreader(line);
    }
  }
}

// ---- Hang-up ----

int dialescchar(const MDMINF *p) {
  if (dialesc > 127) return 0;
  if (dialesc > 0) return dialesc;
  if (dialesc == 0 && p) return p->esc_char;
  return 0;
}

// Returns above 0 when the hang-up was sent and not refused, 0 when it wasn't attempted or no
// answer came in time, and -1 on a failure or an error answer. dialhup treats 0 and -1 alike. It
// also sets dialcapas, xx_ok and possibly mymdmtyp for the code that follows.
int mdmhup(void) {
  if (dialmhu != 1 || !local || dialesc < 0) return 0;
  if (ttchk() < 0) return 0;
  if (network && mdmtyp <= 0) return 0;
  if (mymdmtyp == 0 && mdmtyp > 0) mymdmtyp = mdmtyp;
  const MDMINF *p = mdmrecord(mymdmtyp);
  if (mymdmtyp <= 0 || !p) return 0;
  // Needed before the answer is awaited: the capability bits choose the number of escape
  // characters below and the kind of answer dook waits for.
  dialcapas = mdmcapas ? mdmcapas : p->capbits;
  xx_ok = p->xx_ok;
  const char *hup = mcmd_hangup ? mcmd_hangup : p->hup_str;
  if (!hup || !*hup) return 0;
  debug(F110, "mdmhup", hup, 0);
  if (ttpkt(speed, FLO_DIAL, parity) < 0) return -1;
  int savparity = parity;
  // Parity is off while the escape and the command are sent. Each exit below this point has to
  // restore the saved value.
  parity = 0;
  int esc = dialescchar(p);
  escbuf[0] = '\0';
  if (esc) {
    // AT modems want the character three times, so 43 gives "+++"; others get it once.
    int n = (dialcapas & CKD_AT) ? 3 : 1;
    for (int i = 0; i < n; i++) escbuf[i] = (char)esc;
    escbuf[n] = '\0';
    // The pause before the escape and the one after it are guard times: a modem takes the sequence
    // as an escape only when it is set off by silence.
    if (p->esc_time) msleep(p->esc_time);
    if (network) {
      if (ttol(escbuf, (int)strlen(escbuf)) < 0) {
        parity = savparity;
        return -1;
      }
    } else {
      ttslow(escbuf, mdmpace);
    }
    msleep(p->esc_time ? p->esc_time : 500);
  }
  ttslow(hup, mdmpace);
  // Without an answer routine the command is assumed to have worked.
  int x = 1;
  if (xx_ok) {
    x = xx_ok(3, 1);
    msleep(500);
    ttflui();
  }
  parity = savparity;
  return x;
}

// Tries the modem's hang-up command first and, on a serial line, falls back to tthang. dialstatus
// becomes 13 on success and 5 on failure, and stays unchanged when the hang-up is skipped, so
// callers that still need the old status must save it.
int dialhup(void) {
  if (!dialhangup || dialstatus == 11) {
    if (dialdisplay) conprintf(" Hangup skipped\r\n");
    return 0;
  }
  int x = mdmhup();
  if (x > 0) {
    dialstatus = 13;
    if (dialdisplay) conprintf(" Modem hangup OK\r\n");
    return x;
  }
  // A network connection doesn't get the tthang fallback. The failure is recorded in dialstatus,
  // though the return value is 0, the same as for a skipped hang-up.
  if (network) {
    dialstatus = 5;
    if (dialdisplay) conprintf(" WARNING - modem hangup failed\r\n");
    return 0;
  }
  x = tthang();
  if (x > 0) {
    dialstatus = 13;
    if (dialdisplay) conprintf(" Hangup OK\r\n");
    return x;
  }
  if (x == 0) {
    if (dialdisplay) conprintf(" Hangup skipped\r\n");
    return 0;
  }
  dialstatus = 5;
  if (dialdisplay) conprintf(" Hangup error: %s\r\n", strerror(errno));
  return x;
}
