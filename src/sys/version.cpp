// The version text of this program and the build constants it is made of.
#include "sys/version.h"

#include "lib/xbstring.h"

#include <cstdio>
#include <cstring>
#include <string>

// Assembles the version text in a fixed buffer that version points at. buildversion() hands the
// constants to makeversion(), which writes name and number first and then has addpiece() append
// the optional parts that fit. Until buildversion() has run, the text is empty and both numeric
// versions are 0.
static char versionbuf[VERSIZ];
char *version = versionbuf;
long numversion = 0, numversionx = 0;

const char *const xbprogname = "Xamber";
const char *const xbversion = "7.0.197";
const char *const xbtestword = "";
const char *const xbtestnum = "";
const char *const xbsuffix = "";
const char *const xbdatetext = "8 Feb 2000";
const long xbnumversion = 700197;
const char *platname = " Linux";

// Appends piece to buf when the whole still fits in size-1 characters.
static bool addpiece(char *buf, int size, const char *piece) {
  size_t have = strlen(buf), more = strlen(piece);
  if (have + more > (size_t)size - 1) return false;
  // The extra byte carries the terminating zero along, so buf stays a valid string for the next
  // strlen().
  memcpy(buf + have, piece, more + 1);
  return true;
}

void makeversion(char *buf, int size, const char *name, const char *ver,
                 const char *testword, const char *testnum,
                 const char *suffix, const char *date) {
  if (!buf || size < 1) return;
  buf[0] = '\0';
  name = name ? name : "";
  ver = ver ? ver : "";
  // The 1 counts the space between the two: "Xamber" and "7.0.197" need 6 + 7 + 1 = 14 characters,
  // so a size of at least 15.
  if (strlen(name) + strlen(ver) + 1 > (size_t)size - 1) {
    strcopyn(buf, name, size);
    return;
  }
  snprintf(buf, (size_t)size, "%s %s", name, ver);
  std::string piece;
  if (suffix && *suffix) addpiece(buf, size, (std::string("-") + suffix).c_str());
  // The test number depends on the test word: when the word is empty or did not fit, the number is
  // left out too.
  if (testword && *testword && addpiece(buf, size, (std::string(" ") + testword).c_str()))
    if (testnum && *testnum) addpiece(buf, size, (std::string(".") + testnum).c_str());
  if (date && *date) addpiece(buf, size, (std::string(", ") + date).c_str());
}

void buildversion(void) {
  makeversion(versionbuf, VERSIZ, xbprogname, xbversion, xbtestword, xbtestnum,
              xbsuffix, xbdatetext);
  numversion = numversionx = xbnumversion;
}
