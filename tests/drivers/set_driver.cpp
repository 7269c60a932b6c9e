// The program, with the alarm that SET ALARM stored printed as it exits,
// for tests/e2e/set_alarm.sh: "alarm=<set> <yyyymmdd> <seconds>".
#include <cstdio>
#include <cstdlib>
#include "commands/commands.h"
#include "interp/interp.h"
#include "startup/startup.h"

static void dump(void) {
  printf("alarm=%d %s %s\n", xb_alarm, alrm_date, alrm_time);
  fflush(stdout);
}

int main(int argc, char **argv) {
  atexit(dump);
  return xbmain(argc, argv);
}
