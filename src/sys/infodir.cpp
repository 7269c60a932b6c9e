// The directory of this program's documentation files: the one the
// environment names, else the first of the usual places that holds them.
#include "sys/filenames.h"
#include "sys/infodir.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static int fileexists(const char *dir, const char *sub) {
  char path[2100];
  size_t n = strlen(dir);
  snprintf(path, sizeof path, "%s%s%s%s", dir, (n && dir[n - 1] == '/') ? "" : "/",
           sub ? sub : "", "xbamber2.txt");
  return zchki(path) >= 0;
}

// The environment's choice, taken at start-up; the directories are looked
// at only when the documentation directory is first wanted.
static std::string infoenv;
static bool infolooked = false;
static char *x_info_dir = nullptr;

static void setinfodir(const char *dir) {
  free(x_info_dir);
  x_info_dir = strdup(dir);
}

void infodirinit(void) {
  const char *e = getenv("X_INFO_DIRECTORY");
  if (!e || !*e || strlen(e) > 1023) e = getenv("X_INFO_DIR");
  infoenv = (e && *e && strlen(e) <= 1023) ? e : "";
}

static void findinfodir(void) {
  const char *e = infoenv.c_str();
  if (*e) {
    if (isdir(e) && fileexists(e, nullptr)) setinfodir(e);
  }
  if (x_info_dir) return;
  static const char *cands[] = {"/usr/local/doc/", "/usr/share/lib/", "/usr/share/doc/",
                                "/usr/local/lib/", "/usr/local/share/", "/usr/local/share/doc/",
                                "/usr/local/share/lib/", "/usr/doc/packages/", "/usr/doc/",
                                "/opt/", "/doc/", nullptr};
  for (int i = 0; cands[i]; i++) {
    if (fileexists(cands[i], nullptr)) {
      setinfodir(cands[i]);
      return;
    }
    if (fileexists(cands[i], "xamber/")) {
      char buf[1100];
      snprintf(buf, sizeof buf, "%sxamber/", cands[i]);
      setinfodir(buf);
      return;
    }
  }
}

const char *infodir(void) {
  if (!infolooked) {
    infolooked = true;
    findinfodir();
  }
  return x_info_dir;
}
