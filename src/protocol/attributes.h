// Attribute packets: the file attribute record, building the A packets that
// follow a file header (sattr), reading the peer's reply (rsattr), parsing
// and accepting incoming attributes (gattr), the refusal-reason texts.
#pragma once
#include "sys/fileops.h"  // fileattr, xbpair: the record the file layer fills and applies
#include <string>
#include <vector>

// The REMOTE SET designators of the attribute settings (the server takes
// each one 100 higher too: RSET_ALTERNATE).
enum {
  RSET_ATTRIBUTES = 132, RSET_AT_LENGTH = 133, RSET_AT_TYPE = 134, RSET_AT_DATE = 135,
  RSET_AT_BLKSIZE = 139, RSET_AT_CHARSET = 141, RSET_AT_DISPOSITION = 142,
  RSET_AT_PROTECTION = 143, RSET_AT_SYSID = 145, RSET_AT_SYSPARM = 147, RSET_AT_LENGTH2 = 148,
  RSET_ALTERNATE = 100  // added to a designator: the same setting
};

// Switches of SET ATTRIBUTES (all initially 1).
extern int atsidout, attypeout, atencout, atdateout, atlenout, atprotout,
    atgprotout, atblkout, atdispout;
extern int atsidin, attypein, atencin, atdatein, atlenin, atprotin,
    atgprotin, atblkin, atdispin, atsysin, atsysout;
extern int unknowncs;  // 0 discard, 1 keep a file in an unknown charset

extern int lastrefusal;   // code of the last refusal reason, -1 none
extern char refreason[];  // reason the peer gave for refusing our file
extern long resendsize;   // size of the partial file being recovered
extern int rfrefused;     // rcvfil refused the file (attribute reply says so)
extern fileattr iattr;    // attributes of the file being received

// Sends one A packet for the file being sent. Above 0 a packet went out;
// 0 nothing left to send; negative: no sequence number or spack failed.
int sattr(int nodate, int first);
// -1 the peer refused the file; 0 accepted.
int rsattr(char *reply);
// Parses the items of an A packet into *a; -1 refused, 0 accepted; the reply
// is left in a->reply.
int gattr(char *data, fileattr *a);
int initattr(fileattr *a);
char *getreason(char *reply);
void attrdump(const char *name, fileattr *a);

// Reads a decimal number of at most maxdig digits, saturating at LONG_MAX.
long attrnum(const char *s, int n, int maxdig);

// The arguments that a mail ('M') or print ('P') disposition from the peer
// gives the mail or print program prog: never operands or options it did
// not ask for. Mail: prog -s subject -- address (an empty address or one
// beginning with '-' is refused). Print: prog, the options as words that
// each begin with '-' (a following word is the option's value and is
// joined to it: "-d lp1" gives "-dlp1"), then "--". 0, or -1 refused.
int dispargs(int disp, const char *value, const char *prog, const char *subject,
             std::vector<std::string> *argv);
