// Parser state: the buffers, starting and resetting a command, prompts,
// pushed-back commands and the stack of saved parser states.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "sys/console.h"
#include "sys/debuglog.h"

// Holds the parser's shared state. The cursors bp, pp, np and cmfldend all point into cmdbuf:
// cmini empties the buffers and puts the cursors at its start, and gtword then moves them along as
// it reads fields. Most entry points allocate the buffers on first need. pushcmd and pushqcmd set
// a command aside in savbuf, while cmpush and cmpop save and restore the whole state, last in
// first out, so that another command can be parsed in between.
int success = 1;  // result of the last command: 1 ok, 0 failed
int curcmd = 0;
int askflag = 0;
int evalquiet = 0;
int z_lasterr = 0;
int x_logged = 0;

char *line = nullptr;
char *tmpbuf = nullptr;
char *cmdbuf = nullptr;
char *savbuf = nullptr;
char *atmbuf = nullptr;
char *atxbuf = nullptr;
char *atmscratch = nullptr;
char *filbuf = nullptr;
char *cmpromptx = nullptr;
char *cmprompt = nullptr;
char cmdefault[CMDEFL + 2];

char *bp = nullptr, *pp = nullptr, *np = nullptr, *cmfldend = nullptr;
int cc = 0;
int atxlen = 0;
int promptset = 0;
int cmpktletter = 0;
int cmsecret = 0;
int cmsecbeg = -1, cmsecend = -1;
int cmrecdone = 0;
int cmkwnorecall = 0;
int cmdretry = 0;
int cmdquote = 1;

static const char *firstprompt = "Command? ";

// Bounded copy: at most n characters, always NUL-terminated.
void cmcopy(char *dst, const char *src, size_t n) {
  // dst must have room for n + 1 bytes, as the NUL comes on top of the n characters. A null src
  // gives an empty string.
  size_t k = src ? strnlen(src, n) : 0;
  if (k) memcpy(dst, src, k);
  dst[k] = '\0';
}

// Allocates the parser's buffers once. 0, or -1 when one cannot be had.
int cmallocbufs(void) {
  struct { char **p; size_t n; } tab[] = {
    {&cmdbuf, 32767}, {&savbuf, 32767}, {&atmbuf, 10242}, {&atxbuf, 32767},
    {&atmscratch, 10242}, {&filbuf, 10242}, {&cmpromptx, 1028}, {&cmprompt, 1028}};
  for (auto &b : tab) {
    if (!*b.p) {
      *b.p = (char *)calloc(b.n, 1);
      if (!*b.p) return -1;
    }
  }
  savbuf[0] = '\0';
  if (!recallbuf) cmrecallsize(recallsize);  // a second call keeps the store
  return 0;
}

void cmreset(void) {
  infield = 0;
  cc = 0;
  // The text in cmdbuf is left alone, so whatever is there will be parsed again from its start.
  bp = pp = np = cmfldend = cmdbuf;
  cmparen = 0;
  cmflgs = -5;
  ungwflag = 0;
}

// Starts a new command with echo d.
void cmini(int d) {
  if (!cmdbuf && cmallocbufs() < 0) cmfatal("fatal error: unable to allocate command buffers");
  // gtword takes a nonzero byte at bp as command text already supplied and turns to the keyboard
  // only at a NUL, so leftovers here would be parsed as input.
  memset(cmdbuf, 0, CMDBUFL);
  memset(atmbuf, 0, ATMBUFL);
  // This also drops a command set aside by pushcmd, so it has to be fetched before cmini runs.
  savbuf[0] = atxbuf[0] = atmscratch[0] = filbuf[0] = '\0';
  bracelvl = 0;
  linestart = 1;
  dpx = d;
  crflag = qmflag = esflag = 0;
  norecall = 0;
  cmpktletter = 0;
  cmsecret = 0;
  cmsecbeg = cmsecend = -1;
  cmrecdone = 0;
  cmkwnorecall = 0;
  cmreset();
}

int cmpktstart(void) { return cmpktletter != 0; }

int cmsetprompt(const char *tmpl) {
  if (!cmprompt && cmallocbufs() < 0) return 0;
  cmcopy(cmprompt, tmpl ? tmpl : "", PROMPTL);
  // Set even for an empty prompt, which keeps prompt() from putting in the default.
  promptset = 1;
  return (int)strlen(cmprompt);
}

void cmsaveprompt(char *buf, int size) {
  if (!promptset || !buf || size < 1) return;
  cmcopy(buf, cmprompt, (size_t)size - 1);
}

int cmsetp(const char *tmpl) { return cmsetprompt(tmpl); }
void cmsavp(char *buf, int size) { cmsaveprompt(buf, size); }

// Prints the prompt, expanded through f when given.
void prompt(xx_strp f) {
  if (!promptset) cmsetprompt(firstprompt);
  const char *out = cmprompt;
  if (f) {
    char *p = cmpromptx;
    int room = PROMPTL;
    cmpromptx[0] = '\0';
    // A failed or empty expansion falls back to the unexpanded prompt. The result stays in
    // cmpromptx, from which the line editor redraws.
    if (f(cmprompt, &p, &room) < 0 || !cmpromptx[0])
      cmcopy(cmpromptx, cmprompt, PROMPTL);
  } else {
    cmcopy(cmpromptx, cmprompt, PROMPTL);
  }
  cmpromptx[PROMPTL] = '\0';
  out = cmpromptx;
  if (*out) {
    conprintf("\r%s", out);
    fflush(stdout);
  }
}

void pushcmd(const char *s) {
  if (!savbuf && cmallocbufs() < 0) return;
  // With no s, the unparsed rest of the current command is kept. The copy must precede cmreset,
  // which moves np back to the start.
  cmcopy(savbuf, s ? s : np, SAVBUFL);
  cmreset();
}

void pushqcmd(const char *s) {
  if (!savbuf && cmallocbufs() < 0) return;
  if (!s) s = np ? np : "";
  while (*s == ' ') s++;
  if (*s != '{') {
    pushcmd(s);
    return;
  }
  int k = 0;
  for (; *s && k < SAVBUFL; s++) {
    if (*s == '\\') {
      // Each backslash is stored twice, so {\a} becomes {\\a}. Copying stops sooner than split
      // such a pair at the limit.
      if (k + 2 > SAVBUFL) break;
      savbuf[k++] = '\\';
    }
    savbuf[k++] = *s;
  }
  savbuf[k] = '\0';
  cmreset();
}

// ---- The stack of saved parser states ----

struct cmstate {
  int flgs, flgsav, xlen, ungw;
  // Addresses within the live cmdbuf, not the saved copy. They stay good because cmdbuf is not
  // reallocated and cmpop copies the text back to the same place.
  char *bp, *pp, *np, *fldend;
  char *buf[6];  // cmdbuf savbuf atmbuf atxbuf atmscratch filbuf
};
static cmstate *cmstk = nullptr;
static int cmsp = -1;

static char **stkbufs[6] = {&cmdbuf, &savbuf, &atmbuf, &atxbuf, &atmscratch, &filbuf};
// Index i means the same buffer here, in stkbufs and in cmstate.buf, so the three must keep one
// order.
static const size_t stklims[6] = {CMDBUFL, CMDBUFL, ATMBUFL, ATMBUFL, ATMBUFL, ATMBUFL};

int cmpush(void) {
  if (cmsp >= CMDSTKMAX - 1) return -1;
  if (!cmdbuf && cmallocbufs() < 0) return -1;
  if (!cmstk) {
    cmstk = (cmstate *)calloc(CMDSTKMAX, sizeof(cmstate));
    if (!cmstk) cmfatal("cmpush: no memory for cmp");
  }
  cmstate *s = &cmstk[++cmsp];
  s->flgs = cmflgs;
  s->flgsav = cmflgsav;
  s->xlen = atxlen;
  s->ungw = ungwflag;
  s->bp = bp;
  s->pp = pp;
  s->np = np;
  s->fldend = cmfldend;
  int rc = 0;
  // Cleared first so that, if a copy fails partway, cmpop finds null for the rest and skips them.
  for (int i = 0; i < 6; i++) s->buf[i] = nullptr;
  for (int i = 0; i < 6; i++) {
    s->buf[i] = strdup(*stkbufs[i]);
    if (!s->buf[i]) { rc = -1; break; }
  }
  debug(F101, "cmpush", "", cmsp);
  // Must follow the copying, since it empties the live buffers. The echo setting carries over.
  cmini(dpx);
  return rc;
}

int cmpop(void) {
  if (cmsp < 0 || !cmstk) return -1;
  cmstate *s = &cmstk[cmsp];
  cmflgs = s->flgs;
  cmflgsav = s->flgsav;
  atxlen = s->xlen;
  ungwflag = s->ungw;
  bp = s->bp;
  pp = s->pp;
  np = s->np;
  cmfldend = s->fldend;
  for (int i = 0; i < 6; i++) {
    if (s->buf[i]) {
      cmcopy(*stkbufs[i], s->buf[i], stklims[i]);
      free(s->buf[i]);
      s->buf[i] = nullptr;
    }
  }
  cmsp--;
  debug(F101, "cmpop", "", cmsp);
  // The index of the level now on top: -1 once the last one is popped.
  return cmsp;
}

int cmgetbrk(void) { return (unsigned char)brkchar; }
int cmgetkwflags(void) { return lastkwflags; }
// Points into cmdbuf itself, so the text changes with the next command.
char *cmgetrest(void) { return np; }

char *cmuntab(char *s) {
  if (!s) return s;
  for (; *s; s++)
    if (*s == '\t') *s = ' ';
  return s;
}

// Marks the span of a secret field (from its start to where parsing now
// stands) so that recall and the system log never see it.
void cmsecretmark(const char *start) {
  if (!cmdbuf || !start) return;
  while (*start == ' ') start++;
  // Offsets with e exclusive: a field starting at 9 with np at 16 and one blank before it gives 9
  // to 15.
  int b = (int)(start - cmdbuf), e = (int)(np - cmdbuf);
  if (b < 0 || b > CMDBUFL) return;
  if (e < b) e = b;
  while (e > b && (cmdbuf[e - 1] == ' ' || cmdbuf[e - 1] == '\t')) e--;
  // A second secret field widens the one span: 9 to 15 and then 20 to 25 gives 9 to 25, hiding
  // what lies between too.
  if (cmsecbeg < 0 || b < cmsecbeg) cmsecbeg = b;
  if (e > cmsecend) cmsecend = e;
}
