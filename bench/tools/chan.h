// Channels and children for the benchmark tools: a channel is a socketpair,
// a pair of pipes, or a pty pair with both ends raw; each child runs one
// command with its end of a channel as standard input and output (and, when
// the end is one descriptor, also as descriptor 3).
#pragma once
#include <sys/types.h>
#include <string>

struct ChanEnd {
  int rfd = -1;  // read side
  int wfd = -1;  // write side (the same descriptor for sockets and ptys)
};

enum ChanKind { CH_SOCKET, CH_PIPE, CH_PTY };

// Parses "socketpair", "pipe" or "pty"; -1 when unknown.
int chan_kind(const char *name);
const char *chan_name(int kind);

// Makes a channel whose two ends are a and b. 0, or -1 with errno set.
int chan_make(int kind, ChanEnd &a, ChanEnd &b);
void chan_close(ChanEnd &e);

// Starts "/bin/sh -c cmd" (exec'd directly when the command is a simple
// one) in a new session with end e as its standard input and output.
// Every descriptor above 3 is closed in the child.
pid_t chan_spawn(const std::string &cmd, const ChanEnd &e);

struct ChildResult {
  int status = -1;          // exit status, or 128+signal
  double user = 0, sys = 0; // CPU seconds
  long long rchar = -1, wchar = -1;  // bytes read and written (/proc/pid/io)
};

// Waits for pid without blocking: 1 when it ended (res filled), 0 when it
// still runs.
int chan_reap(pid_t pid, ChildResult &res, bool block);

double now_seconds(void);

// Bytes waiting to be read on descriptor fd (0 when unknown).
int chan_pending(int fd);
