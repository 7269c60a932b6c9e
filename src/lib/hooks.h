// What the string routines ask of the floors above them: the one call up
// is a note in the debug log when a copy cannot be allocated. Start-up
// fills the table (startup/hooks.cpp); the default notes nothing.
#pragma once

struct lib_hooks {
  // makestr could not allocate a copy of s.
  void (*nomemory)(const char *s);
};

extern lib_hooks libhooks;
