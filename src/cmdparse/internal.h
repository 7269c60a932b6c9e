// Private to the field parser: shared helpers of its files, and the headers
// of the other modules' names its files use.
#pragma once
#include <cstddef>

#include "cmdparse/cmdparse.h"

// Helpers shared by the parser's files.
void cmcopy(char *dst, const char *src, size_t n);  // bounded copy, NUL-terminated
void cmbell(void);                                  // BEL when bellon
void cmsecretmark(const char *start);               // mark a secret field's span
extern int cmsecbeg, cmsecend;                      // that span in cmdbuf, -1 none
int cmexpand(xx_strp f, const char *in);            // f into atxbuf; <0 failure
int cmtimedout(int first);                          // a field's time ran out: 1 read on, else result
extern int cmkwnorecall;                            // a KW_NORECALL keyword was matched
extern int cmrecdone;                               // this command has been offered to recall

// Other modules' names the parser uses.
#include "lib/xbstring.h"      // strncmpc, prefixmatch, chknum
#include "sys/console.h"       // conecho
#include "sys/line.h"          // local
#include "sys/sysinit.h"       // timerreset, gtimer
#include "cmdparse/hooks.h"    // the calls up
