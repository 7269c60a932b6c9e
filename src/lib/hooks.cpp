// The string routines' table of upward calls, with defaults that stand
// alone: below the file layer there is no debug log to write to.
#include "lib/hooks.h"

static void nonote(const char *) {}

lib_hooks libhooks = {
    .nomemory = nonote,
};
