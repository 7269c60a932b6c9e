// Exit, clean-up and fatal errors: the one way out of the program.
//
// doexit closes the logs, the file channels and the connection, runs the
// on_close and on_exit macros when defined, restores the console, writes
// the exit status to the debug log and exits. Exit statuses: 0 when all
// went well, the failure bits of xitsta (1 fatal, 2 send, 4 receive,
// 8 server command), or the number given to EXIT.
#pragma once
#include "protocol/engine.h"   // xitsta, the exit status being built

// Never returns. Exit status status|code, or status alone when code is -1.
void doexit(int status, int code) __attribute__((noreturn));
void doclean(int full);        // full > 0: full clean-up, else lighter
int sysclean(void);            // descriptor 0 flags back, pipe child killed
