// The terminal's own strings for clearing the screen, clearing to the end of
// the line and moving the cursor, read once from the terminal database;
// without them the ANSI sequences serve. Used by SCREEN, CLS and CLEAR
// SCREEN. (The curses and terminfo headers define macros such as lines and
// columns: they are included only here and in fullscreen.cpp.)
#include "protocol/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmdparse/cmdparse.h"
#include "cmdparse/hooks.h"
#include "protocol/hooks.h"
#include "sys/console.h"

#include <curses.h>
#include <term.h>

char *trmbuf = nullptr;

enum { TRMBUFL = 16384, CAPL = 128 };
static char capcl[CAPL], capce[CAPL], capcm[CAPL];
static int termset = 0;        // 0 not looked up, else the result + 2
static char xbtermnm[64] = "";

const char *xb_termname(void) { return xbtermnm; }

// Copies one capability string into its static buffer (empty when absent
// or too long to keep).
static void getcap(const char *id, char *dst) {
  static char area[TRMBUFL];
  char *ap = area;
  dst[0] = '\0';
  char *v = tgetstr(const_cast<char *>(id), &ap);
  if (v && v != (char *)-1 && strlen(v) < CAPL) strcpy(dst, v);
}

int xb_termset(void) {
  if (termset) return termset - 2;
  const char *t = getenv("TERM");
  snprintf(xbtermnm, sizeof xbtermnm, "%s", t ? t : "");
  if (!trmbuf) trmbuf = (char *)malloc(TRMBUFL);
  if (!trmbuf || !xbtermnm[0]) {
    termset = 2;
    return 0;
  }
  int r = tgetent(trmbuf, xbtermnm);
  if (r > 0) {
    getcap("cl", capcl);
    getcap("ce", capce);
    getcap("cm", capcm);
    termset = 3;
  } else {
    termset = r < 0 ? 1 : 2;
  }
  return termset - 2;
}

int xb_tgetent(const char *name) {
  if (!name || !*name) return 0;
  static char area[TRMBUFL];
  return tgetent(area, name);
}

// The one-character writer the capability strings are sent through.
static int xbtputc(int c) { return conputc(c & 0xff) < 0 ? -1 : c; }

static void ensure(void) {
  if (!termset) fxdinit(9999);
}

// Sends a capability (padded for the lines affected), or the ANSI sequence when
// the terminal's description has none.
static int putcap(const char *cap, int affected, const char *ansi) {
  ensure();
  if (cap[0]) tputs(cap, affected, xbtputc);
  else conputs(ansi);
  fflush(stdout);
  return 0;
}

int xb_cls(void) { return putcap(capcl, 24, "\33[;H\33[2J"); }

int xb_cleol(void) { return putcap(capce, 1, "\33[K"); }

int xb_curpos(int row, int col) {
  ensure();
  if (row < 1) row = 1;
  if (col < 1) col = 1;
  char *s = capcm[0] ? tgoto(capcm, col - 1, row - 1) : nullptr;
  if (s && strcmp(s, "OOPS")) {
    tputs(s, 1, xbtputc);
  } else {
    char buf[32];
    snprintf(buf, sizeof buf, "\033[%d;%dH", row, col);
    conputs(buf);
  }
  fflush(stdout);
  return 0;
}

// SCREEN { CLEAR, CLEOL, MOVE-TO row [col] }.
int doscreen(void) {
  static const kwentry scrntab[] = {
      {"clear", 0, 0},
      {"cleol", 1, 0},
      {"move-to", 2, 0},
  };
  int x = cmkey(scrntab, 3, "screen action", "", xbzzeval);
  if (x < 0) return x;
  int row = 0, col = 1, y;
  switch (x) {
    case 0:
    case 1:
      if ((y = cmcfm()) < 0) return y;
      success = (x == 0 ? xb_cls() : xb_cleol()) == 0;
      return success;
    default:
      if ((y = cmnum("Row (1-based)", "", 10, &row, xbzzeval)) < 0) return y;
      if ((y = cmnum("Column (1-based)", "1", 10, &col, xbzzeval)) < 0) return y;
      if ((y = cmcfm()) < 0) return y;
      if (row < 1 || col < 1) {
        conprintf("?Row and Column must be 1 or greater\n");
        success = 0;
        return -9;
      }
      if (cmd_rows > 0 && row > cmd_rows) row = cmd_rows;
      if (cmd_cols > 0 && col > cmd_cols) col = cmd_cols;
      success = xb_curpos(row, col) == 0;
      return success;
  }
}
