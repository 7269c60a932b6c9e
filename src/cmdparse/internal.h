// Private to the field parser: shared helpers of its files, and the few
// routines and settings of other modules it uses that have no header yet.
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
#include "connect/connect.h"   // tn_doop
#include "lib/xbstring.h"      // strncmpc, prefixmatch, chknum
#include "startup/exit.h"      // doexit, fatal
#include "startup/tables.h"    // protocol
#include "sys/console.h"       // conecho
#include "sys/line.h"          // local
#include "sys/sysinit.h"       // timerreset, gtimer

// ... and those that have no header of their owner yet.
extern int quiet;           // SET QUIET
extern int ksactive;        // packet-start detector is collecting
int kstart(int c);          // 1 S packet, -1 I packet, 0 otherwise
extern int xbxlogging, xbxsyslog;
void xbsyslog(int what, int ok, char *s1, char *s2, char *s3);
extern int z_lasterr;
int xb_cls(void);
