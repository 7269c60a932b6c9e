// The xamber program with the transaction log already open, for the
// transaction-log tests until the LOG command exists:
//   display_tlog LOG FORMAT FNCACT xamber-arguments...
// LOG is a file name, or "|command" for a log fed to a shell command;
// FORMAT is 0 (brief) or 1 (verbose); FNCACT is the collision action for
// received files (0 rename ... 4 discard) or "-" for the default.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol/tlog.h"
#include "startup/startup.h"
#include "protocol/tables.h"
#include "sys/filechan.h"
#include "sys/procs.h"

int main(int argc, char **argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: display_tlog LOG FORMAT FNCACT args...\n");
    return 2;
  }
  const char *log = argv[1];
  int ok;
  if (*log == '|') {
    log++;
    while (*log == ' ') log++;
    ok = zxcmd(ZTRANSL, log) > 0;
  } else {
    ok = zopeno(ZTRANSL, log, nullptr, nullptr) > 0;
  }
  if (!ok) {
    fprintf(stderr, "display_tlog: can't open %s\n", argv[1]);
    return 2;
  }
  tralog = 1;
  tlogfmt = atoi(argv[2]);
  if (strcmp(argv[3], "-")) prototab[PROTO_XAMBER].collision = atoi(argv[3]);
  std::vector<char *> av;
  av.push_back(argv[0]);
  for (int i = 4; i < argc; i++) av.push_back(argv[i]);
  av.push_back(nullptr);
  return xbmain((int)av.size() - 1, av.data());
}
