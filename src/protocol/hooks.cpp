// The defaults of the engine's calls up (hooks.h).
#include "protocol/hooks.h"

namespace {
void noconnlog(void) {}
int nobinary(void) { return 0; }
int no(void) { return 0; }
// Returns 1 because 0 would report that the peer's server was asked for and is absent.
int notelnetbegin(int) { return 1; }
void notelnetend(void) {}
void nopwreset(void) {}
const char *nonettype(int) { return nullptr; }
void nocleanup(int) {}
const char *nonames(const char *) { return nullptr; }
int noassign(const char *, const char *) { return -1; }
int nologin(char *, char *, char *, int) { return 0; }
int nochange(void) { return 0; }
}  // namespace

// Entries are matched by position, so their order must follow the struct's fields; swapping two
// with the same signature still compiles. Here no fills peerserving, xamberon and autodownload.
protocol_hooks protocolhooks = {
    noconnlog, nobinary, no, no, no, notelnetbegin, notelnetend, nopwreset, nonettype, nocleanup,
    nonames,  nonames,       nonames,     noassign,  nologin,
    nochange,
};
