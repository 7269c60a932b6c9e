// pingpong: the round trip of a channel between two processes, the bound
// of any protocol that waits for an answer to each packet. One process
// writes a packet of -n bytes, the other reads all of it and answers with
// -m bytes, which the first reads; each read waits in poll, as a transfer
// program's does. It prints the median and the fastest round trip of -r
// rounds in microseconds.
//
//   pingpong [-k socketpair|pipe|pty] [-n bytes] [-m bytes] [-r rounds]
#include "chan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Reads exactly n bytes, waiting in poll before each read. -1 on failure.
static int readall(int fd, char *buf, int n) {
  int got = 0;
  while (got < n) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return -1;
    ssize_t k = read(fd, buf + got, (size_t)(n - got));
    if (k <= 0) return -1;
    got += (int)k;
  }
  return 0;
}

static int writeall(int fd, const char *buf, int n) {
  int put = 0;
  while (put < n) {
    ssize_t k = write(fd, buf + put, (size_t)(n - put));
    if (k <= 0) return -1;
    put += (int)k;
  }
  return 0;
}

int main(int argc, char **argv) {
  int kind = CH_PTY, n = 92, m = 8, rounds = 2000;
  int opt;
  while ((opt = getopt(argc, argv, "k:n:m:r:")) != -1) {
    switch (opt) {
    case 'k': kind = chan_kind(optarg); break;
    case 'n': n = atoi(optarg); break;
    case 'm': m = atoi(optarg); break;
    case 'r': rounds = atoi(optarg); break;
    default: kind = -1;
    }
  }
  if (kind < 0 || n < 1 || m < 1 || n > 65536 || m > 65536 || rounds < 1) {
    fprintf(stderr, "usage: pingpong [-k socketpair|pipe|pty] [-n bytes] [-m bytes] [-r rounds]\n");
    return 2;
  }
  ChanEnd a, b;
  if (chan_make(kind, a, b) < 0) { perror("pingpong: channel"); return 2; }
  std::vector<char> out((size_t)std::max(n, m), 'x'), in((size_t)std::max(n, m));
  pid_t pid = fork();
  if (pid < 0) { perror("pingpong: fork"); return 2; }
  if (pid == 0) {
    chan_close(a);
    for (int i = 0; i < rounds; i++)
      if (readall(b.rfd, in.data(), n) < 0 || writeall(b.wfd, out.data(), m) < 0) _exit(1);
    _exit(0);
  }
  chan_close(b);
  std::vector<double> t;
  t.reserve((size_t)rounds);
  for (int i = 0; i < rounds; i++) {
    double t0 = now_seconds();
    if (writeall(a.wfd, out.data(), n) < 0 || readall(a.rfd, in.data(), m) < 0) {
      fprintf(stderr, "pingpong: round %d failed\n", i);
      return 1;
    }
    t.push_back(now_seconds() - t0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  std::sort(t.begin(), t.end());
  printf("rtt_median_us=%.1f rtt_min_us=%.1f rounds=%d bytes=%d+%d\n", t[t.size() / 2] * 1e6, t[0] * 1e6,
         rounds, n, m);
  return 0;
}
