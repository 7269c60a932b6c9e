// The transfer engine's tables: transfer protocols, system identifiers,
// file-name patterns and control prefixing.
#include "protocol/tables.h"
#include "protocol/engine_int.h"
#include <cstddef>
#include <initializer_list>

// ---- Transfer protocols ----
// The command templates are filled in at start-up (initproto).
protorec prototab[NPROTOS] = {
  // name          rcv  snd forced win pfx coll conv spath rpath
  {"Xamber",       90,  90,  0,    1,  0,   2,   1,   0,    4},
  {"XMODEM",      128, 128, -1,   -1,  1,  -1,  -1,   0,    0},
  {"XMODEM-CRC",  128, 128, -1,   -1, -1,  -1,  -1,   0,    0},
  {"YMODEM",       -1,  -1, -1,   -1, -1,  -1,  -1,   0,    0},
  {"YMODEM-g",     -1,  -1, -1,   -1, -1,  -1,  -1,   0,    0},
  {"ZMODEM",       -1,  -1, -1,   -1,  2,  -1,  -1,   0,    0},
  {"Other",        -1,  -1, -1,   -1, -1,  -1,  -1,   0,    0},
};
int protocol = PROTO_XAMBER;

static inline const char *emptynull(const char *s) {
  return (s && *s) ? s : nullptr;
}

// Fields of -1 are skipped, so a switch can leave values from the protocol before it. After XMODEM
// sets urpsiz to 128, choosing YMODEM (rcvsize -1) keeps 128.
void initproto(int proto, const char *hostbin, const char *hosttext,
               const char *hostsrv, const char *sendbin, const char *sendtext,
               const char *rcvbin, const char *rcvtext) {
  if (proto < 0 || proto >= NPROTOS) return;
  protocol = proto;
  protorec &p = prototab[proto];
  if (p.rcvsize >= 0) urpsiz = p.rcvsize;
  // This must come before the send size, because the test of spsizf below uses the value just
  // loaded, or the earlier one when the row has -1.
  if (p.sndforced >= 0) spsizf = p.sndforced;
  if (p.sndsize >= 0) {
    spsiz = p.sndsize;
    // Only a forced size also becomes the ceiling. With spsizf 0, as the Xamber row sets it,
    // loading 90 changes spsiz alone and leaves spmax and spsizr as they were.
    if (spsizf) spmax = spsizr = spsiz;
  }
  if (p.window >= 0) wslotr = p.window;
  // Only the level is copied here; prefixtab keeps its contents until setprefix runs.
  if (p.prefixing >= 0) prefixlevel = p.prefixing;
  if (p.collision >= 0) fncact = p.collision;
  if (p.nameconv >= 0) fncnv = p.nameconv;
  if (p.sendpaths >= 0) fnspath = p.sendpaths;
  if (p.rcvpaths >= 0) fnrpath = p.rcvpaths;
  makestr(&p.hostbincmd, emptynull(hostbin));
  makestr(&p.hosttextcmd, emptynull(hosttext));
  makestr(&p.hostsrvcmd, emptynull(hostsrv));
  makestr(&p.sendbincmd, emptynull(sendbin));
  makestr(&p.sendtextcmd, emptynull(sendtext));
  makestr(&p.rcvbincmd, emptynull(rcvbin));
  makestr(&p.rcvtextcmd, emptynull(rcvtext));
}

// ---- System identifiers ----
const sysidrec sysidtab[] = {
  {"0",  "anonymous",    0, 0},
  {"A1", "Apple II",     0, 0},
  {"A3", "Macintosh",    1, ':'},
  {"D7", "VMS",          0, ']'},
  {"DA", "RSTS/E",       0, ']'},
  {"DB", "RT11",         0, 0},
  {"F3", "AOS/VS",       1, ':'},
  {"I1", "VM/CMS",       0, 0},
  {"I2", "MVS/TSO",      0, 0},
  {"I4", "MUSIC",        0, 0},
  {"I7", "CICS",         0, 0},
  {"I9", "MVS/ROSCOE",   0, 0},
  {"K2", "Atari ST",     1, '\\'},
  {"L3", "Amiga",        1, '/'},
  {"MV", "Stratus VOS",  1, '>'},
  {"N3", "Apollo Aegis", 1, '/'},
  {"U1", "UNIX",         1, '/'},
  {"U8", "MS-DOS",       1, '\\'},
  {"UD", "OS-9",         1, '/'},
  {"UN", "Windows-32",   1, '\\'},
  {"UO", "OS/2",         1, '\\'},
};
const int nsysids = (int)(sizeof(sysidtab) / sizeof(sysidtab[0]));
const char *mysysid = "U1";
int myindex = -1;

int sysidindex(const char *code) {
  if (!code) return -1;
  for (int i = 0; i < nsysids; i++)
    if (strncmpc(code, sysidtab[i].code, -1, 1) == 0) return i;
  return -1;
}

const char *sysidname(const char *code) {
  if (!code) return "";
  int i = sysidindex(code);
  // An unknown code comes back as the caller's own pointer, so that result lasts no longer than
  // the argument.
  return i < 0 ? code : sysidtab[i].name;
}

// ---- File-name patterns ----
char *textpat[FTPSIZ];
char *binpat[FTPSIZ];

// The default lists have 37 and 30 entries. Each must stay below FTPSIZ, since the NULL that ends
// the list is a slot left unfilled.
static const char *const deftextpat[] = {
  "*.txt", "*.c", "*.h", "*.r", "*.w", "*.cpp", "*.xsc", "*.bwr", "*.upd",
  "*.html", "*.htm", "*.mss", "*.tex", "*.nr", "[Mm]akefile", "*.hex",
  "*.hqx", "*.for", "*.f77", "*.f", "*.F", "*.s", "*.pas", "*.java", "*.el",
  "*.lisp", "*.sh", "*.perl", "*.awk", "*.sno", "*.spt", "*.sed", "*.TXT",
  "*read.me", "*READ.ME", ".*", "*/.*",
};
static const char *const defbinpat[] = {
  "*.gz", "*.Z", "*.tgz", "*.gif", "*.tar", "*.zip", "*.o", "*.so", "*.a",
  "*.out", "*.exe", "*.jpg", "*.jpeg", "*.tif", "*.tiff", "*.pdf", "*.so.*",
  "*.class", "*.rpm", "*.bmp", "*.bz2", "*.BMP", "*.dll", "*.doc", "*.vxd",
  "*.pdf", "*.xl*", "*.lzh", "*.lhz", "[wx]amber",
};

void initpatterns(void) {
  // Every slot is cleared first, so entries of an earlier, longer list cannot remain behind the
  // defaults.
  for (int i = 0; i < FTPSIZ; i++) {
    makestr(&textpat[i], nullptr);
    makestr(&binpat[i], nullptr);
  }
  for (size_t i = 0; i < sizeof(deftextpat) / sizeof(deftextpat[0]); i++)
    makestr(&textpat[i], deftextpat[i]);
  for (size_t i = 0; i < sizeof(defbinpat) / sizeof(defbinpat[0]); i++)
    makestr(&binpat[i], defbinpat[i]);
}

// ---- Control prefixing ----
short prefixtab[256];
int prefixlevel = 0;

// The mask keeps the index within the table, so callers may add 128 to any byte value: 200 + 128 =
// 328 lands on 72.
static void mark(int c, short v = 1) { prefixtab[c & 0xff] = v; }

// Ranges are set or cleared first and single bytes marked afterwards, so the later marks win. A
// level outside 0 to 3 is recorded but leaves prefixtab unchanged.
void setprefix(int level) {
  prefixlevel = level;
  // Storing the level in the row lets initproto bring it back when this protocol is selected
  // again.
  if (protocol >= 0 && protocol < NPROTOS) prototab[protocol].prefixing = level;
  int stch = (unsigned char)pktstart[0];
  switch (level) {
    case 0:
    case 3: {
      // Levels 0 and 3 walk the same ranges with opposite values. Level 0 is then finished, while
      // level 3 goes on to mark the few bytes it still needs.
      short v = level == 0 ? 1 : 0;
      for (int i = 0; i < 32; i++) mark(i, v);
      for (int i = 127; i < 160; i++) mark(i, v);
      mark(255, v);
      if (level == 0) return;
      if (network) {
        for (int c : {13, 17, 19, 127, 255}) mark(c);
        mark(stch);
        // On a link that drops the eighth bit, this byte would arrive as the packet start.
        mark(stch + 128);
      } else {
        mark(stch);
        mark(stch + 128);
        mark(255);
        mark(13);
        if (flow == FLO_XONX)
          for (int c : {17, 19, 145, 147}) mark(c);
      }
      return;
    }
    case 1:
    case 2:
      mark(0);
      for (int i = 1; i < 32; i++) mark(i, 0);
      for (int i = 127; i < 160; i++) mark(i, 0);
      mark(stch);
      mark(stch + 128);
      // The fixed list below already has 13 and 141. Another value brings its own pair, for
      // example 26 and 154.
      if (seol != 13) {
        mark(seol);
        mark(seol + 128);
      }
      for (int c : {13, 141, 255, 4, 132, 10, 138, 21, 149}) mark(c);
      // Level 2 leaves 17, 19 and their high-bit forms 145 and 147 bare unless flow control or a
      // network needs them; level 1 marks them regardless.
      if (flow == FLO_XONX || level == 1 || network)
        for (int c : {17, 19, 145, 147}) mark(c);
      if (level == 1)
        for (int c : {0, 3, 14, 15, 16, 24, 25, 26, 28, 29, 30, 131, 141, 144,
                      154, 156, 157, 158, 255})
          mark(c);
      return;
    default:
      return;
  }
}
