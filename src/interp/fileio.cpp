// OPEN and the FILE command with its numbered channels: the state that the
// \v variables and the \f functions read. The commands come with this
// module's handlers.
#include "interp/interp.h"

int z_lasterr = 0;     // code of the last FILE-channel operation
int z_maxchan = 238;   // channels FILE OPEN may use
int z_nopen = 0;       // channels open
long z_fcount = 0;     // the count of the last FILE COUNT
