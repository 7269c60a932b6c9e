// What the transfer engine's own files share among themselves: the engine's
// and the lower floors' headers they all use, and the settings of other
// modules that those modules' headers do not declare (yet). Not for other
// modules.
#pragma once
#include "lib/match.h"
#include "lib/xbstring.h"
#include "protocol/attributes.h"
#include "protocol/display.h"
#include "protocol/tlog.h"
#include "protocol/codec.h"
#include "protocol/engine.h"
#include "protocol/genreq.h"
#include "protocol/packet.h"
#include "protocol/pktlog.h"
#include "protocol/request.h"
#include "protocol/sinit.h"
#include "protocol/timeout.h"
#include "protocol/tables.h"
#include "protocol/xfersets.h"
#include "protocol/window.h"
#include "protocol/xfer.h"
#include "sys/console.h"
#include "sys/debuglog.h"
#include "sys/expand.h"
#include "sys/filechan.h"
#include "sys/filenames.h"
#include "sys/fileops.h"
#include "sys/line.h"
#include "sys/procs.h"
#include "sys/signals.h"
#include "sys/sysinit.h"

// ---- Settings of the transfer commands ----
extern int fblksize;
// The record settings handed with filereclen to a received file's control block.
extern int filerecfm, fileorg, filecctl;


// Helpers for calls whose text arguments the callees do not change.
inline int scr(int f, int c, long n, const char *s) {
  return screen(f, (char)c, n, const_cast<char *>(s ? s : ""));
}
inline void tl(int f, const char *a, const char *b, long n) {
  if (tralog && tlogfmt) tlog(f, const_cast<char *>(a ? a : ""), const_cast<char *>(b ? b : ""), n);
}
// The local display is on: local, not in the background, a display style.
int displayon(void);


// ---- Character-set lookups for attribute packets (attrcharset.cpp) ----
const char *xferdesignator(int cs);
int xferbydesignator(const char *des);
int xferfileset(int cs);
int fcs_fixed_now(void);

// ---- Transfer flags kept by the packet reader and the display ----
// ---- Character sets in force (charset module) ----
