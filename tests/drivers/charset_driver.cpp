// Character-set driver for tests/e2e/charset_*.sh, which use it where the
// program has no command for what they check yet:
//
//   charset_driver translate IN CS1 OUT CS2
//       converts file IN from file set CS1 into file set CS2 as TRANSLATE
//       does: the local conversion's choice, then each character read
//       through the Unicode reader and written through the Unicode writer.
//   charset_driver send FCS TCS     (standard input to standard output)
//   charset_driver recv TCS FCS
//       runs each byte through the send cell xls[TCS][FCS] or the receive
//       cell xlr[TCS][FCS], a character put back read next.
//
// Sets are given by their keywords; XBD_LANGUAGE names the language in
// force. Exit status 0, or 1 with a message.
#include <cstdio>
#include <cstring>
#include <string>
#include "charset/charset.h"
#include "cmdparse/cmdparse.h"
#include "protocol/codec.h"
#include "startup/hooks.h"
#include "startup/startup.h"
#include "sys/filechan.h"

static int setnum(const kwentry *t, int n, const char *word) {
  int v = kwlookup(t, word, n, nullptr);
  if (v < 0) {
    fprintf(stderr, "?No such character set - %s\n", word);
    return -1;
  }
  return v;
}

static int translate(const char *in, const char *cs1, const char *out, const char *cs2) {
  int a = setnum(fcskwtab, nfilc, cs1), b = setnum(fcskwtab, nfilc, cs2);
  if (a < 0 || b < 0) return 1;
  if (!zopeni(ZINPUTF, in)) {
    fprintf(stderr, "?Can't open input file %s\n", in);
    return 1;
  }
  if (!zopeno(ZOFILE, out, nullptr, nullptr)) {
    fprintf(stderr, "?Can't open output file %s\n", out);
    return 1;
  }
  initxlate(a, b);
  int c, rc = 0;
  while ((c = xgnbyte(FC_UCS2, a)) >= 0) {
    if (xpnbyte(c, TC_UCS2, b, putfil) < 0) {
      perror("?File output error");
      rc = 1;
      break;
    }
  }
  zclose(ZINPUTF);
  if (zclose(ZOFILE) < 0) rc = 1;
  return rc;
}

static std::string pending;
static void putback(int c) { pending += (char)c; }

static int bytes(xbxlfn f) {
  xlputback = putback;
  int c;
  while ((c = getchar()) != EOF) {
    for (;;) {
      putchar(f ? f(c) : c);
      if (pending.empty()) break;
      c = (unsigned char)pending.back();
      pending.pop_back();
    }
  }
  return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char **argv) {
  fillhooks();  // the real upward calls, as start-up fills them
  if (const char *l = getenv("XBD_LANGUAGE")) {
    int id = kwlookup(lngtab, l, nlng, nullptr);
    for (int i = 0; i < NLANGS; i++)
      if (languages[i].id == id) language = i;
  }
  if (argc == 6 && !strcmp(argv[1], "translate")) {
    getiobs();
    initcsets();
    return translate(argv[2], argv[3], argv[4], argv[5]);
  }
  if (argc == 4 && !strcmp(argv[1], "send")) {
    int f = setnum(fcskwtab, nfilc, argv[2]), t = setnum(tcskwtab, ntcs, argv[3]);
    return (f < 0 || t < 0) ? 1 : bytes(xls[t][f]);
  }
  if (argc == 4 && !strcmp(argv[1], "recv")) {
    int t = setnum(tcskwtab, ntcs, argv[2]), f = setnum(fcskwtab, nfilc, argv[3]);
    return (f < 0 || t < 0) ? 1 : bytes(xlr[t][f]);
  }
  fprintf(stderr, "usage: charset_driver translate IN CS1 OUT CS2 | send FCS TCS | recv TCS FCS\n");
  return 1;
}
