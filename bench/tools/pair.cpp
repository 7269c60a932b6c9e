// pair: runs two commands on the two ends of one channel, one hop, no relay,
// and reports wall time, the CPU time of each side, the bytes each side read
// and wrote, and both exit statuses.
//
//   pair [-k socketpair|pipe|pty] [-D seconds] [-T seconds] [-o report] 'command A' 'command B'
//
// -D starts command B first and command A that many seconds later (a
// receiver gets ready before its sender begins); the wall time counts from
// the start of A.
// Each command gets its end as standard input and output (and as descriptor
// 3 when the end is one descriptor). The report is one line of key=value
// fields on standard error, or in the file given with -o. The exit status is
// 0 when both commands exited 0.
#include "chan.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static void usage(void) {
  fprintf(stderr, "usage: pair [-k socketpair|pipe|pty] [-D seconds] [-T seconds] [-o report] 'command A' 'command B'\n");
  exit(2);
}

int main(int argc, char **argv) {
  int kind = CH_SOCKET;
  double limit = 0, head = 0;
  const char *report = nullptr;
  int opt;
  while ((opt = getopt(argc, argv, "+k:D:T:o:")) != -1) {
    switch (opt) {
    case 'k':
      kind = chan_kind(optarg);
      if (kind < 0) usage();
      break;
    case 'D': head = atof(optarg); break;
    case 'T': limit = atof(optarg); break;
    case 'o': report = optarg; break;
    default: usage();
    }
  }
  if (argc - optind != 2) usage();
  signal(SIGPIPE, SIG_IGN);

  ChanEnd a, b;
  if (chan_make(kind, a, b) < 0) { perror("pair: channel"); return 2; }
  pid_t pb = chan_spawn(argv[optind + 1], b);
  if (head > 0) usleep((useconds_t)(head * 1e6));
  double t0 = now_seconds();
  pid_t pa = chan_spawn(argv[optind], a);
  // A pty drops what its other side has not read yet when one side closes,
  // so for a pty this process keeps both ends open until the end that is
  // still in use has read everything, and only then lets it see the hang-up.
  ChanEnd keep_a, keep_b;
  if (kind == CH_PTY) {
    keep_a = a;
    keep_b = b;
  } else {
    chan_close(a);
    chan_close(b);
  }

  ChildResult ra, rb;
  bool da = false, db = false, killed = false;
  double ta = 0, tb = 0;  // when each side ended
  while (!da || !db) {
    if (!da && (da = chan_reap(pa, ra, false) != 0)) ta = now_seconds();
    if (!db && (db = chan_reap(pb, rb, false) != 0)) tb = now_seconds();
    if (da && db) break;
    // Bytes can still be inside the pty: wait for a quiet spell first.
    if (kind == CH_PTY && keep_a.rfd >= 0 && now_seconds() - (da ? ta : tb) > 0.2 &&
        ((da && chan_pending(keep_b.rfd) == 0) || (db && chan_pending(keep_a.rfd) == 0))) {
      chan_close(keep_a);
      chan_close(keep_b);
    }
    if (limit > 0 && !killed && now_seconds() - t0 > limit) {
      if (!da) kill(-pa, SIGKILL);
      if (!db) kill(-pb, SIGKILL);
      killed = true;
    }
    usleep(2000);
  }
  double wall = now_seconds() - t0;

  FILE *out = report ? fopen(report, "w") : stderr;
  if (!out) { perror(report); out = stderr; }
  fprintf(out,
          "kind=%s wall=%.3f a_status=%d b_status=%d a_user=%.3f a_sys=%.3f b_user=%.3f b_sys=%.3f "
          "a_rchar=%lld a_wchar=%lld b_rchar=%lld b_wchar=%lld a_end=%.3f b_end=%.3f timed_out=%d\n",
          chan_name(kind), wall, ra.status, rb.status, ra.user, ra.sys, rb.user, rb.sys, ra.rchar,
          ra.wchar, rb.rchar, rb.wchar, ta - t0, tb > t0 ? tb - t0 : 0.0, killed ? 1 : 0);
  if (out != stderr) fclose(out);
  return (ra.status == 0 && rb.status == 0) ? 0 : 1;
}
