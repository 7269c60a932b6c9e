// INPUT, MINPUT and REINPUT: the results of the last INPUT, read by the
// \v variables and by the scripts that test them. The commands themselves
// come with this module's handlers.
#include "interp/interp.h"

int instatus = -1;            // -1 none yet, 0 success, 1 timeout, 2 interrupted,
                              // 3 internal error, 4 i/o error, 5 refused
char *inmatchstr = nullptr;   // the text the last INPUT matched (heap), NULL none
int incount = 0;              // characters received by the last INPUT
char inchar = 0;              // the last character received
int inwait = 0;               // the time limit of the last INPUT, seconds
int inmsecs = -1;             // milliseconds the last INPUT took, -1 none ended
int minputnum = 0;            // the MINPUT target that matched (1-based), 0 none
// What INPUT has read for the screen and the session log, not yet written
// (inpflush writes them out).
char inecbuf[INECBUFL], inslbuf[INECBUFL];
int inecbufn = 0, inslbufn = 0;
