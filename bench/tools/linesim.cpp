// linesim: a relay between two channels that makes the line worse on
// purpose. It runs command A on one channel and command B on another and
// passes bytes between them, adding on request a byte-rate limit, a fixed
// delay, dropped bytes, flipped bits, duplicated bytes, a 7-bit line, and a
// cut of the connection after a number of bytes. Random faults come from a
// seeded generator, so a run can be repeated. It counts what it changed.
//
//   linesim [-k socketpair|pipe|pty] [-r bits/s] [-d ms] [-x N] [-f N] [-u N]
//           [-7] [-c bytes] [-w ab|ba|both] [-s seed] [-T seconds] [-o report]
//           'command A' 'command B'
//
//   -r  rate limit in bits per second, 10 bits per byte as on a serial line
//   -d  delay each way in milliseconds
//   -x  drop one byte in N on average      -f  flip one bit in one byte in N
//   -u  duplicate one byte in N            -7  clear bit 8 of every byte
//   -c  cut both channels after this many bytes have passed (both ways)
//   -w  the direction(s) the random faults and -7 apply to (default both)
//
// The report is one line of key=value fields on standard error or in the -o
// file. The exit status is 0 when both commands exited 0.
#include "chan.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Chunk {
  double due;
  std::string data;
  size_t off = 0;
};

struct Dir {
  const char *name;
  int in = -1, out = -1;
  int out_child = -1;  // the child's end of the out channel, kept for a pty
  bool in_open = true, out_open = true, faults = true;
  std::deque<Chunk> q;
  size_t queued = 0;
  long long nin = 0, nout = 0;
  double rate_t = 0;  // when the rate limiter last ran dry
  double last_in = 0, last_out = 0;  // times of the last read and write
};

int kind = CH_SOCKET;
double bytes_per_sec = 0, delay = 0, limit = 0;
long long drop_n = 0, flip_n = 0, dup_n = 0, cut_after = -1;
bool strip8 = false;
long long n_drop = 0, n_flip = 0, n_dup = 0, n_strip = 0, total = 0;
bool cut = false;
uint64_t rng = 0x9E3779B97F4A7C15ull;

uint64_t next_rand(void) {
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  return rng;
}
bool one_in(long long n) { return n > 0 && next_rand() % (uint64_t)n == 0; }

const size_t kMaxQueued = 1 << 20;
const double kPtyQuiet = 0.2;  // seconds without traffic before a pty end counts as drained

void usage(void) {
  fprintf(stderr,
          "usage: linesim [-k socketpair|pipe|pty] [-r bits/s] [-d ms] [-x N] [-f N] [-u N] [-7]\n"
          "               [-c bytes] [-w ab|ba|both] [-s seed] [-T seconds] [-o report] 'A' 'B'\n");
  exit(2);
}

// Takes what the read side offers, applies the faults and queues it.
void take(Dir &d, double now) {
  char buf[16384];
  ssize_t n = read(d.in, buf, sizeof buf);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {  // end of input; EIO on a pty whose other side closed
    d.in_open = false;
    return;
  }
  d.nin += n;
  d.last_in = now;
  Chunk c;
  c.due = now + delay;
  c.data.reserve((size_t)n + 16);
  for (ssize_t i = 0; i < n; i++) {
    unsigned char ch = (unsigned char)buf[i];
    if (d.faults) {
      if (one_in(drop_n)) { n_drop++; continue; }
      if (one_in(flip_n)) { ch ^= (unsigned char)(1u << (next_rand() % 8)); n_flip++; }
      if (strip8 && (ch & 0x80)) { ch &= 0x7f; n_strip++; }
      if (one_in(dup_n)) { c.data.push_back((char)ch); n_dup++; }
    }
    c.data.push_back((char)ch);
  }
  total += n;
  d.queued += c.data.size();
  d.q.push_back(std::move(c));
  if (cut_after >= 0 && total >= cut_after) cut = true;
}

// Writes what is due, within the rate limit. Returns the time of the next
// due byte, or a negative value when nothing waits.
double give(Dir &d, double now) {
  while (!d.q.empty() && d.out_open) {
    Chunk &c = d.q.front();
    if (c.due > now) return c.due;
    size_t room = c.data.size() - c.off;
    if (bytes_per_sec > 0) {
      if (d.rate_t < now - 0.005) d.rate_t = now - 0.005;  // at most 5 ms of burst
      size_t budget = (size_t)((now - d.rate_t) * bytes_per_sec);
      if (budget == 0) return d.rate_t + 1.0 / bytes_per_sec;
      if (room > budget) room = budget;
    }
    ssize_t n = write(d.out, c.data.data() + c.off, room);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) return now + 0.001;
      d.out_open = false;  // the far side is gone
      break;
    }
    if (bytes_per_sec > 0) d.rate_t += n / bytes_per_sec;
    c.off += (size_t)n;
    d.nout += n;
    d.last_out = now;
    d.queued -= (size_t)n;
    if (c.off == c.data.size()) d.q.pop_front();
  }
  return -1;
}

// Passes an end of input on to the far side. A pty has no half-close and
// drops what its other side has not read when it is closed, so a pty end is
// closed whole, and only once the child has read everything; that also ends
// the other direction on it. Returns false while that wait goes on.
bool close_out(Dir &d, Dir &other) {
  if (!d.out_open) return true;
  if (kind == CH_PTY) {
    // Bytes can still be on their way inside the pty: wait for a quiet spell.
    if (chan_pending(d.out_child) > 0 || now_seconds() - d.last_out < kPtyQuiet) return false;
    close(d.out);
    close(d.out_child);
    other.in_open = false;
  } else if (kind == CH_SOCKET) {
    shutdown(d.out, SHUT_WR);
  } else {
    close(d.out);
  }
  d.out_open = false;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const char *report = nullptr, *which = "both";
  int opt;
  while ((opt = getopt(argc, argv, "+k:r:d:x:f:u:7c:w:s:T:o:")) != -1) {
    switch (opt) {
    case 'k': kind = chan_kind(optarg); if (kind < 0) usage(); break;
    case 'r': bytes_per_sec = atof(optarg) / 10.0; break;
    case 'd': delay = atof(optarg) / 1000.0; break;
    case 'x': drop_n = atoll(optarg); break;
    case 'f': flip_n = atoll(optarg); break;
    case 'u': dup_n = atoll(optarg); break;
    case '7': strip8 = true; break;
    case 'c': cut_after = atoll(optarg); break;
    case 'w': which = optarg; break;
    case 's': rng = strtoull(optarg, nullptr, 0) * 0x9E3779B97F4A7C15ull + 1; break;
    case 'T': limit = atof(optarg); break;
    case 'o': report = optarg; break;
    default: usage();
    }
  }
  if (argc - optind != 2) usage();
  signal(SIGPIPE, SIG_IGN);

  ChanEnd a_child, a_mine, b_mine, b_child;
  if (chan_make(kind, a_mine, a_child) < 0 || chan_make(kind, b_mine, b_child) < 0) {
    perror("linesim: channel");
    return 2;
  }
  double t0 = now_seconds();
  pid_t pa = chan_spawn(argv[optind], a_child);
  pid_t pb = chan_spawn(argv[optind + 1], b_child);
  if (kind != CH_PTY) {
    chan_close(a_child);
    chan_close(b_child);
  }

  Dir ab, ba;
  ab.name = "ab";
  ba.name = "ba";
  ab.in = a_mine.rfd; ab.out = b_mine.wfd;
  ba.in = b_mine.rfd; ba.out = a_mine.wfd;
  ab.out_child = b_child.rfd;
  ba.out_child = a_child.rfd;
  ab.faults = strcmp(which, "ba") != 0;
  ba.faults = strcmp(which, "ab") != 0;
  for (int fd : {a_mine.rfd, a_mine.wfd, b_mine.rfd, b_mine.wfd})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  ChildResult ra, rb;
  bool da = false, db = false, killed = false, relaying = true;
  while (!da || !db) {
    double now = now_seconds();
    if (limit > 0 && !killed && now - t0 > limit) {
      if (!da) kill(-pa, SIGKILL);
      if (!db) kill(-pb, SIGKILL);
      killed = true;
    }
    if (relaying && cut) {  // both sides lose the line at once
      chan_close(a_mine);
      chan_close(b_mine);
      chan_close(a_child);
      chan_close(b_child);
      relaying = false;
    }
    if (kind == CH_PTY) {  // a pty's end of input is its child's exit
      if (da && ab.in_open && chan_pending(ab.in) == 0 && now - ab.last_in > kPtyQuiet) ab.in_open = false;
      if (db && ba.in_open && chan_pending(ba.in) == 0 && now - ba.last_in > kPtyQuiet) ba.in_open = false;
    }
    int timeout = 20;
    if (relaying) {
      Dir *dirs[2] = {&ab, &ba};
      struct pollfd p[4];
      int np = 0, idx[4];
      for (int i = 0; i < 2; i++) {
        Dir &d = *dirs[i];
        double next = give(d, now);
        if (next >= 0) {
          int ms = (int)((next - now) * 1000) + 1;
          if (ms < timeout) timeout = ms;
        }
        if (!d.in_open && d.q.empty()) close_out(d, *dirs[1 - i]);
        if (d.in_open && d.queued < kMaxQueued && !(kind == CH_PTY && !d.out_open)) { p[np] = {d.in, POLLIN, 0}; idx[np++] = i; }
        if (d.out_open && !d.q.empty() && d.q.front().due <= now) {
          p[np] = {d.out, POLLOUT, 0}; idx[np++] = i + 2;
        }
      }
      if (poll(p, (nfds_t)np, timeout) > 0) {
        now = now_seconds();
        for (int k = 0; k < np; k++) {
          if (!p[k].revents) continue;
          if (idx[k] < 2) take(*dirs[idx[k]], now);
        }
      }
      if (!ab.in_open && !ba.in_open && ab.q.empty() && ba.q.empty()) {
        close_out(ab, ba);
        close_out(ba, ab);
      }
    } else {
      usleep(5000);
    }
    if (!da) da = chan_reap(pa, ra, false) != 0;
    if (!db) db = chan_reap(pb, rb, false) != 0;
    // A side that ended lets the other see the line go away once its data
    // has been delivered.
    if (relaying && da && db) break;
  }
  double wall = now_seconds() - t0;

  FILE *out = report ? fopen(report, "w") : stderr;
  if (!out) { perror(report); out = stderr; }
  fprintf(out,
          "kind=%s wall=%.3f a_status=%d b_status=%d a_user=%.3f a_sys=%.3f b_user=%.3f b_sys=%.3f "
          "ab_in=%lld ab_out=%lld ba_in=%lld ba_out=%lld dropped=%lld flipped=%lld duplicated=%lld "
          "stripped=%lld cut=%d timed_out=%d\n",
          chan_name(kind), wall, ra.status, rb.status, ra.user, ra.sys, rb.user, rb.sys, ab.nin,
          ab.nout, ba.nin, ba.nout, n_drop, n_flip, n_dup, n_strip, cut ? 1 : 0, killed ? 1 : 0);
  if (out != stderr) fclose(out);
  return (ra.status == 0 && rb.status == 0) ? 0 : 1;
}
