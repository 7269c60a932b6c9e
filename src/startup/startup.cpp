// Start-up sequence (first cut).
#include "startup/startup.h"
#include "sys/console.h"
#include <cstdio>

int xbmain(int, char **) {
  conprintf("Xamber 7.0.197, 8 Feb 2000\n");
  return 0;
}
