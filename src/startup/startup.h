// Start-up sequence, program modes and the version text.
#pragma once

// The start-up sequence; never returns normally.
int xbmain(int argc, char **argv);
