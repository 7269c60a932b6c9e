// The state of one dialing attempt, shared by the dialing sequence
// (dialseq.cpp), the readers of the modem's answers and the hang-up
// (mdmresp.cpp) and the DIAL family (dial.cpp). Not for other modules.
#pragma once
#include "connect/dial.h"

extern int mymdmtyp;          // modem type of this attempt
extern const MDMINF *mp;      // its record
extern int dialcapas;         // capability bits in force
extern mdmokfn xx_ok;         // response function, or null
extern char escbuf[4];        // the escape sequence
extern int partial;           // a partial dial
extern int dialanswer;        // answering
extern int waitct;            // seconds to wait for the call
extern int mdmwait;           // the value for S7
extern int mdmpace;           // ms between characters of set-up commands
extern int mdmstat;           // 0 waiting, 1 success, 2 failure, 3 partial success
extern int fail_code;         // 1 timeout, 2 interrupted, 3 call failed, 4 init failed
extern int dial_what;         // 0 before, 1 initialising, 2 dialing
extern int mdmsetup;          // set up and sent a dial command since the last hang-up
extern int mdmecho;           // the modem echoes commands
extern int nvmode;            // numeric result codes
extern int okstatus;          // getok's result: 0 waiting, 1 OK, -1 error
extern int rockwell, motorola;  // the modem families of the numeric reader
enum { LBUFL = 200, RBUFL = 256 };
extern char lbuf[LBUFL + 1];  // the response line being read
extern char *rbuf;            // getok's window of the last 256 characters
extern char *fbuf;            // the number with ";" for a partial dial

// The DIAL DISPLAY echo of one response character.
void dialdsp(int c);
int didweget(const char *buf, const char *s);
// Reads the modem's answer to the dial or autoanswer command until mdmstat
// is set; bounded by the dial alarm.
void mdmresponse(void);
// Sets the line to the speed a numeric CONNECT reported.
void spdchg(long s);
// The escape character of the current settings and record: 0 none.
int dialescchar(const MDMINF *p);
