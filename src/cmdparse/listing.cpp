// The "?" listings: the keywords of a table that begin with what has been
// typed (cmkwlist) and the names of a wildcard expansion (cmnamelist), laid
// out in columns across the screen width, running down the columns, with
// the "more?" pager once a screenful has gone by.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "cmdparse/cmdparse.h"
#include "cmdparse/internal.h"
#include "lib/match.h"
#include "sys/console.h"
#include "sys/expand.h"

namespace {

enum { NAMEMAX = 1023 };  // longest name cmnamelist takes

// Pages the listing: called after each printed line. 1 to go on, 0 when
// the user said no at the pager.
int pageline(int *count) {
  if (++*count > cmd_rows - 2) {
    if (!askmore()) return 0;
    *count = 0;
  }
  return 1;
}

// Lists the n names in columns, each shown as pre, the name, post. The
// line count starts at off. 1 when all was shown, 0 when the user stopped,
// -1 when the line buffer could not be had (nothing printed then).
int columns(char **names, int n, const char *pre, const char *post, int off) {
  int screen = cmd_cols > 0 ? cmd_cols : 80;
  size_t lpre = strlen(pre), lpost = strlen(post), longest = 0;
  for (int i = 0; i < n; i++) {
    size_t k = strlen(names[i]);
    if (k > longest) longest = k;
  }
  size_t width = longest + lpre + lpost + 2;
  int cols = (int)((size_t)screen / width);
  if (cols < 1) cols = 1;
  int rows = (n + cols - 1) / cols;
  char *buf = (char *)malloc((size_t)screen + 1);
  if (!buf) return -1;
  int count = off;
  for (int r = 0; r < rows; r++) {
    memset(buf, ' ', (size_t)screen);
    buf[screen] = '\0';
    for (int c = 0; c < cols; c++) {
      int k = c * rows + r;
      if (k >= n) break;
      size_t at = (size_t)c * width + 1;
      for (const char *part : {pre, (const char *)names[k], post})
        for (const char *s = part; *s && at < (size_t)screen; s++) buf[at++] = *s;
    }
    int end = screen;
    while (end > 0 && buf[end - 1] == ' ') end--;
    buf[end] = '\0';
    conprintf("%s\n", buf);
    if (!pageline(&count)) {
      free(buf);
      return 0;
    }
  }
  free(buf);
  return 1;
}

// Whether cmkwlist shows entry e for the typed prefix under lflags.
bool listed(const kwentry &e, const char *prefix, size_t len, int lflags) {
  if (len && (strlen(e.kwname) < len || strncmpc(prefix, e.kwname, (int)len, 0))) return false;
  if (!(e.flgs & KW_INVISIBLE)) return true;
  if (e.flgs & KW_ABBREV) return false;
  if (!(lflags & 3)) return false;
  return !(lflags & 2) || (e.flgs & KW_NOCOMPLETE);
}

}  // namespace

void cmkwlist(const kwentry *tab, int n, const char *prefix, const char *pre,
              const char *post, int off, int lflags) {
  if (!tab || n <= 0) return;
  if (!prefix) prefix = "";
  if (!pre) pre = "";
  if (!post) post = "";
  if (off < 0) off = 0;
  const size_t len = strlen(prefix);
  const bool sw = (lflags & 4) != 0;
  // The names by reference; in a switch table "name:" copies for the
  // switches that take a value (owned[] marks those).
  char **names = (char **)calloc((size_t)n, sizeof(char *));
  char *owned = (char *)calloc((size_t)n, 1);
  int k = 0, ok = names && owned;
  for (int i = 0; ok && i < n; i++) {
    if (!listed(tab[i], prefix, len, lflags)) continue;
    if (sw && (tab[i].flgs & KW_TAKESARG)) {
      size_t l = strlen(tab[i].kwname);
      char *s = (char *)malloc(l + 2);
      if (!s) {
        ok = 0;
        break;
      }
      memcpy(s, tab[i].kwname, l);
      s[l] = ':';
      s[l + 1] = '\0';
      owned[k] = 1;
      names[k++] = s;
    } else {
      names[k++] = const_cast<char *>(tab[i].kwname);
    }
  }
  if (!ok || columns(names, k, pre, post, off) < 0) {
    // No room for the layout: every visible entry, one a line.
    int count = off;
    for (int i = 0; i < n; i++) {
      if (tab[i].flgs & KW_INVISIBLE) continue;
      conprintf("%s%s%s\n", pre, tab[i].kwname, post);
      if (!pageline(&count)) break;
    }
  }
  for (int i = 0; owned && i < k; i++)
    if (owned[i]) free(names[i]);
  free(owned);
  free(names);
}

int cmnamelist(int n, const char *pre, const char *post, int off, int) {
  if (n <= 0) return 0;
  if (!pre) pre = "";
  if (!post) post = "";
  if (off < 0) off = 0;
  char **names = (char **)calloc((size_t)n, sizeof(char *));
  int k = 0, rc = 0;
  char name[NAMEMAX + 2];
  if (names) {
    for (; k < n; k++) {
      if (znext(name) <= 0 || !name[0]) break;
      if (strlen(name) > NAMEMAX) {
        conprintf("?Name too long - %s\n", name);
        rc = -9;
        break;
      }
      names[k] = strdup(name);
      if (!names[k]) {
        conprintf("?Memory allocation failure\n");
        rc = -9;
        break;
      }
    }
  }
  if (rc == 0) {
    if (names) {
      sortstrings(names, nullptr, k, 0, 0, filecase ? 1 : 0);
      rc = columns(names, k, pre, post, off);
    }
    if (!names || rc < 0) {
      // No room for the layout: the names as they come, one a line.
      int count = off;
      rc = 1;
      for (int i = 0; i < n && rc; i++) {
        if (names && i < k) conprintf("%s%s%s\n", pre, names[i], post);
        else if (znext(name) > 0 && name[0]) conprintf("%s%s%s\n", pre, name, post);
        else break;
        rc = pageline(&count);
      }
    }
    if (rc == 1) conprintf("\n");
  }
  if (names) {
    for (int i = 0; i < k; i++) free(names[i]);
    free(names);
  }
  return rc;
}
