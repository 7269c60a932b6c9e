// A small command loop over the field parser, for driving the line editor
// on a pseudo-terminal. Each command prints its parse as one line in
// brackets ("[WORD foo 1]") so a test can read it off the screen; a parser
// result code is printed as "[RC n]".
//
// Options: -r N  recall-store size; -t N  time limit per field (seconds);
//          -q    quoting off; -a  command autodownload (remote mode);
//          -n    the keyboard is a Telnet connection (remote mode).
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmdparse/cmdparse.h"
#include "startup/hooks.h"

// Reads commands from standard input through the field parser and prints what each parse gave.
// main() puts a terminal into character mode, sets up the parser's buffers and then loops: it
// prompts, matches a verb from the table and passes it to runverb(), which parses the remaining
// fields. Negative parser codes travel back up through runverb() to main(), which alone decides
// whether to parse again, report or stop.
extern int local;
extern int sstelnet;
extern char sstate;

// Top-level verbs. "bug" before "browse" and "co" after "connect" are out
// of byte order on purpose.
enum {
  // The numbers count up from 100 and the default case of runverb() prints them, so a verb
  // inserted in the middle changes the output of those after it: "send" now prints [VERB 111].
  V_BANG = 100, V_BUG, V_BROWSE, V_CAT, V_CD, V_CONNECT, V_COPY, V_EXIT,
  V_GET, V_GETC, V_GETOK, V_SEND, V_SERVER, V_SET, V_WORD, V_TEXT, V_NUM,
  V_SW, V_CHAIN, V_KEYNUM, V_NUMSW, V_SWFILE, V_PASS, V_RECALL, V_REDO,
  V_DEFINE, V_OFILE, V_HELPONLY, V_PROMPT, V_ECHO, V_NOSIZE
};
// Several verbs begin with "c" and two with "co", so those short forms have entries of their own
// that give V_CONNECT.
static const kwentry verbs[] = {
  {"bug", V_BUG, 0},
  {"browse", V_BROWSE, 0},
  {"c", V_CONNECT, KW_INVISIBLE | KW_ABBREV},
  {"cat", V_CAT, 0},
  {"cd", V_CD, 0},
  {"chain", V_CHAIN, 0},
  {"connect", V_CONNECT, 0},
  {"co", V_CONNECT, KW_INVISIBLE},
  {"copy", V_COPY, 0},
  {"define", V_DEFINE, 0},
  {"echo", V_ECHO, 0},
  {"exit", V_EXIT, 0},
  {"get", V_GET, 0},
  {"getc", V_GETC, 0},
  {"getok", V_GETOK, 0},
  {"keynum", V_KEYNUM, 0},
  {"numsw", V_NUMSW, 0},
  {"number", V_NUM, 0},
  {"ofile", V_OFILE, 0},
  {"options", V_HELPONLY, KW_INVISIBLE | KW_NOCOMPLETE},
  {"password", V_PASS, 0},
  {"prompt", V_PROMPT, 0},
  {"recall", V_RECALL, 0},
  {"recall-size", V_NOSIZE, 0},
  {"redo", V_REDO, KW_NORECALL},
  {"send", V_SEND, 0},
  {"server", V_SERVER, 0},
  {"set", V_SET, 0},
  {"swfile", V_SWFILE, 0},
  {"switches", V_SW, 0},
  {"text", V_TEXT, 0},
  {"word", V_WORD, 0},
};
static const int nverbs = sizeof verbs / sizeof verbs[0];

// The short forms from "l" to "latin" carry the value of latin1-iso, although latin2-iso begins
// the same way. The set command passes the entry count as a literal 9, which must follow changes
// here.
static const kwentry charsets[] = {
  {"ascii", 1, 0},
  {"l", 2, KW_INVISIBLE | KW_ABBREV},
  {"la", 2, KW_INVISIBLE | KW_ABBREV},
  {"lat", 2, KW_INVISIBLE | KW_ABBREV},
  {"lati", 2, KW_INVISIBLE | KW_ABBREV},
  {"latin", 2, KW_INVISIBLE | KW_ABBREV},
  {"latin1-iso", 2, 0},
  {"latin2-iso", 3, 0},
  {"utf8", 4, 0},
};

static const kwentry switches[] = {
  {"/after", 1, KW_TAKESARG},
  {"/binary", 2, 0},
  {"/text", 3, 0},
  {"/type", 4, KW_TAKESARG},
};

static const kwentry colors[] = {
  {"blue", 1, 0},
  {"green", 2, 0},
  {"red", 3, 0},
};

// The format always receives a string and then a long. A caller with only a number therefore uses
// "%s%ld" with an empty string, to step over the first argument.
static void out(const char *fmt, const char *a = "", long n = 0) {
  printf("\r\n[");
  printf(fmt, a, n);
  printf("]\r\n");
  fflush(stdout);
}

// Runs one verb; its result, negative for a parser code.
static int runverb(int v) {
  char *s;
  int x, n;
  switch (v) {
    case V_BANG:
      if ((x = cmtxt("command", "", &s, nullptr)) < 0) return x;
      out("BANG %s", s);
      return 0;
    case V_EXIT:
      if ((x = cmcfm()) < 0) return x;
      out("BYE");
      return 1;
    case V_WORD: {
      if ((x = cmfld("a word", "foo", &s, nullptr)) < 0) return x;
      char w[100];
      // The field is copied before cmcfm() parses on, so the line printed later does not depend on
      // what that call does to the memory behind s.
      snprintf(w, sizeof w, "%s", s);
      int r = x;
      if ((x = cmcfm()) < 0) return x;
      out("WORD %s %ld", w, r);
      return 0;
    }
    case V_TEXT:
    case V_ECHO:
      if ((x = cmtxt("some text", v == V_TEXT ? "x" : "", &s, nullptr)) < 0) return x;
      out("TEXT <%s>", s);
      return 0;
    case V_DEFINE: {
      if ((x = cmfld("name", "", &s, nullptr)) < 0) return x;
      char w[100];
      snprintf(w, sizeof w, "%s", s);
      if ((x = cmtxt("definition", "", &s, nullptr)) < 0) return x;
      printf("\r\n[DEF %s <%s>]\r\n", w, s);
      return 0;
    }
    case V_NUM:
      x = cmnum("a number", "10", 10, &n, nullptr);
      if (x < 0 && x != -2) return x;
      // Code -2 is reported here as a result of its own and 0 is returned, so main() prints no RC
      // line for it and the command is not confirmed.
      if (x == -2) {
        out("NOTNUM %s %ld", atmbuf, n);
        return 0;
      }
      if ((x = cmcfm()) < 0) return x;
      out("NUM %s%ld", "", n);
      return 0;
    case V_SW:
      // Takes one switch per round until a field is not a switch or cmflgs is 1. Each is printed
      // as soon as it is parsed, so a later -1 from a field can make the same switches print again
      // on the reparse.
      for (;;) {
        x = cmswitch(switches, 4, "a switch", "", nullptr);
        if (x == -6 || x == -3) break;  // not a switch: the rest follows
        if (x < 0) return x;
        char val[200] = "";
        // The break character tells whether a value follows: "/after:5" goes on to parse a value
        // field, "/binary" does not. A -3 from that field counts as an empty value, not as an
        // error.
        if (cmgetbrk() == ':' || cmgetbrk() == '=') {
          int y = cmfld("value", "", &s, nullptr);
          if (y < 0 && y != -3) return y;
          snprintf(val, sizeof val, "%s", y < 0 ? "" : s);
        }
        printf("\r\n[SW %d %s]\r\n", x, val);
        if (cmflgs == 1) break;
      }
      if (cmflgs != 1 && atmbuf[0] && atmbuf[0] != '/') {
        out("REST %s", atmbuf);
        ungword();
        unungw();
      }
      printf("\r\n[SWDONE]\r\n");
      return 0;
    case V_CHAIN:
    case V_KEYNUM:
    case V_NUMSW:
    case V_SWFILE: {
      fdb a, b;
      // Each verb tries two field types in a set order, a first and then b through the link in a's
      // last argument. Both blocks are filled in before cmfdb() gets the chain. The counts 3 and 4
      // are the lengths of colors and switches.
      if (v == V_CHAIN) {
        cmfdbinit(&a, CMNUM, "number", "", "", 0, 0, nullptr, nullptr, &b);
        cmfdbinit(&b, CMKEY, "color", "", "", 3, 0, nullptr, colors, nullptr);
      } else if (v == V_KEYNUM) {
        cmfdbinit(&a, CMKEY, "color", "", "", 3, 0, nullptr, colors, &b);
        cmfdbinit(&b, CMNUM, "number", "", "", 0, 0, nullptr, nullptr, nullptr);
      } else if (v == V_NUMSW) {
        cmfdbinit(&a, CMNUM, "number", "", "", 0, 0, nullptr, nullptr, &b);
        cmfdbinit(&b, CMKEY, "switch", "", "", 4, 4, nullptr, switches, nullptr);
      } else {
        cmfdbinit(&a, CMKEY, "switch", "", "", 4, 4, nullptr, switches, &b);
        cmfdbinit(&b, CMIFI, "file", "", "", 0, 0, nullptr, nullptr, nullptr);
      }
      if ((x = cmfdb(&a)) < 0) return x;
      // Printed before the confirmation, so the test sees which alternative matched even if
      // cmcfm() then returns a code.
      printf("\r\n[FDB %d %d %s]\r\n", cmresult.fcode, cmresult.nresult,
             cmresult.strresult ? cmresult.strresult : "-");
      if ((x = cmcfm()) < 0) return x;
      return 0;
    }
    case V_SET:
      if ((x = cmkey(charsets, 9, "character set", "", nullptr)) < 0) return x;
      // x is about to be overwritten by the result of cmcfm(), so the keyword's value is kept in
      // n.
      n = x;
      if ((x = cmcfm()) < 0) return x;
      out("SET %s%ld", "", n);
      return 0;
    case V_PASS: {
      if ((x = cmfld("user", "", &s, nullptr)) < 0) return x;
      // Set between the two fields, so the user name is parsed before it takes effect.
      cmsecret = 1;
      if ((x = cmfld("password", "", &s, nullptr)) < 0) return x;
      char w[100];
      snprintf(w, sizeof w, "%s", s);
      if ((x = cmcfm()) < 0) return x;
      out("PASS %s", w);
      return 0;
    }
    case V_RECALL:
      if ((x = cmcfm()) < 0) return x;
      // recalltop is an index and not a count: at 2, slots 0, 1 and 2 are printed.
      for (int i = 0; i <= recalltop; i++)
        printf("\r\n[R%d %s]", i, recallbuf[i] ? recallbuf[i] : "(null)");
      out("RTOP %s%ld", "", recalltop);
      return 0;
    case V_NOSIZE:
      if ((x = cmnum("slots", "10", 10, &n, nullptr)) < 0) return x;
      if ((x = cmcfm()) < 0) return x;
      // The store is resized only after the confirmation, so a command given up halfway leaves it
      // as it was.
      cmrecallsize(n);
      out("RSIZE %s%ld", "", n);
      return 0;
    case V_OFILE:
      x = cmofi("output file", "", &s, nullptr);
      if (x < 0) return x;
      {
        char w[300];
        snprintf(w, sizeof w, "%s", s);
        int r = x;
        if ((x = cmcfm()) < 0) return x;
        printf("\r\n[OFI %s %d]\r\n", w, r);
      }
      return 0;
    case V_PROMPT:
      if ((x = cmtxt("prompt", "", &s, nullptr)) < 0) return x;
      cmsetprompt(s);
      return 0;
    // Verbs without a case of their own take no fields and just print their number; "c", "co" and
    // "connect" all give [VERB 105].
    default:
      if ((x = cmcfm()) < 0) return x;
      out("VERB %s%ld", "", v);
      return 0;
  }
}

int main(int argc, char **argv) {
  fillhooks();  // the program's routines behind the low floors' upward calls
  int tl = 0;
  int rsize = 10;
  cmdadl = 0;
  for (int i = 1; i < argc; i++) {
    // ++i consumes the option's value. An -r or -t that comes last has no value, matches nothing
    // and is ignored.
    if (!strcmp(argv[i], "-r") && i + 1 < argc) rsize = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-t") && i + 1 < argc) tl = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-q")) cmsetquote(0);
    else if (!strcmp(argv[i], "-a")) local = 0, cmdadl = 1;
    else if (!strcmp(argv[i], "-n")) local = 0, sstelnet = 1;
  }
  struct termios t0, t;
  int tty = tcgetattr(0, &t0) == 0;
  if (tty) {
    t = t0;
    // The parser must see each key itself: without ICANON bytes arrive before the line ends,
    // without ECHO the terminal driver prints nothing, and without ISIG Ctrl-C comes in as a byte.
    // Clearing ICRNL and IXON likewise lets carriage return, Ctrl-S and Ctrl-Q through unchanged.
    t.c_lflag &= ~(ICANON | ECHO | ISIG);
    t.c_iflag &= ~(ICRNL | IXON);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &t);
  }
  recallsize = rsize;
  if (cmallocbufs() < 0) return 2;
  timelimit = tl;
  cmsetprompt("Drv> ");
  int rc = 0;
  for (;;) {
    prompt(nullptr);
    cmini(1);
    // One round per parse of the same command. Only leaving this loop leads to a new prompt and
    // cmini().
    for (;;) {
      int x = cmkey2(verbs, nverbs, "Command", "", "!", nullptr, 1);
      if (x == -5) x = V_BANG;
      if (x >= 0) x = runverb(x);
      // The -1 may come from the verb or from any field in runverb(), and either way parsing
      // starts over at the verb. Verbs should therefore act only after their last field.
      if (x == -1) {  // reparse what is in the buffer
        cmreset();
        continue;
      }
      // Only the exit verb makes runverb() return 1.
      if (x == 1) goto done;
      // cmpktstart() is asked only after a -3. If it says yes, sstate is printed and cleared, so
      // that it does not carry over to the next command.
      if (x == -3 && cmpktstart()) {
        printf("\r\n[PACKET %c]\r\n", sstate);
        sstate = 0;
      } else if (x < 0) {
        printf("\r\n[RC %d]\r\n", x);
      }
      // Code -4 has already been printed as [RC -4] above; it ends the program with status 3,
      // where the exit verb gives 0.
      if (x == -4) {
        rc = 3;
        goto done;
      }
      break;
    }
  }
done:
  fflush(stdout);
  // t0 was filled only if tcgetattr() succeeded, hence the test; with a pipe as input there is
  // nothing to restore.
  if (tty) tcsetattr(0, TCSANOW, &t0);
  return rc;
}
