// Making and removing directories, for REMOTE MKDIR and RMDIR at the
// server and for the MKDIR and RMDIR commands.
#include "protocol/server.h"
#include "sys/console.h"
#include "sys/filenames.h"
#include <cerrno>
#include <cstdio>
#include <cstring>

// Shared by every call: the text *msg points to.
static char mkdirmsg[1024 + 256];

int xbmkdir(int remove, char *path, char **msg, int verbose, int server) {
  const char *what = remove ? "rmdir" : "mkdir";
  if (!path || !*path) {
    snprintf(mkdirmsg, sizeof mkdirmsg, "%s: no name given", what);
    if (msg) *msg = mkdirmsg;
    return -2;
  }
  const char *t = tilde_expand(path);
  if (!t || !*t) t = path;
  char name[1024];
  snprintf(name, 1023, "%s", t);  // at most 1022 characters, room for the '/'
  size_t n = strlen(name);
  if (n == 0 || name[n - 1] != '/') {
    name[n] = '/';
    name[n + 1] = '\0';
  }
  if (server) {
    char local[1024];
    nzrtol(name, local, 1, 2, 1023);
    snprintf(name, sizeof name, "%s", local);
  }
  errno = 0;
  int r = remove ? removedir(name) : zmkdir(name);
  if (r == -2) {
    snprintf(mkdirmsg, sizeof mkdirmsg, "Directory %s not implemented in this version of Xamber",
             remove ? "removal" : "creation");
    if (msg) *msg = mkdirmsg;
    if (verbose) conprintf("%s\n", mkdirmsg);
    return -2;
  }
  if (r < 0) {
    int e = errno;
    if (verbose) perrmsg(name);
    // The reply names the reason; the system's text stands in while the
    // program keeps none of its own.
    const char *why = syserrtext();
    if ((!why || !*why) && e) why = strerror(e);
    snprintf(mkdirmsg, sizeof mkdirmsg, "%s: %s", name, why ? why : "");
    if (msg) *msg = mkdirmsg;
    return r;
  }
  if (remove) {
    snprintf(mkdirmsg, sizeof mkdirmsg, "%s: removed", name);
    if (msg) *msg = mkdirmsg;
  } else {
    static char full[1024];
    zfnqfpres *fq = zfnqfp(name, (int)sizeof full, full);
    if (fq && fq->fpath && *fq->fpath) {
      snprintf(mkdirmsg, sizeof mkdirmsg, "%s", fq->fpath);
      if (msg) *msg = mkdirmsg;
    }
  }
  return r;
}
