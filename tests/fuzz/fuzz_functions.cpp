// Built-in functions given arbitrary arguments: a command text from the far
// end (an APC string) reaches them through the expansion. The first byte
// picks the function, the rest is its argument text (backslashes made
// slashes, so no further escapes run). Every value must fit the value
// buffer and every expansion its room. Functions that run commands, macros
// or directory walks are left out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interp/functions.h"
#include "interp/interp.h"
#include "sys/files.h"

static int skipped(int code) {
  switch (code) {
    case FN_COMMAND: case FN_RAWCOMMAND: case FN_EXECUTE: case FN_FILES:
    case FN_RFILES: case FN_DIRECTORIES: case FN_RDIRECTORIES:
      return 1;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = false;
  if (!ready) {
    cmdini();
    initmac();  // no macros: nothing for \fexecute to start
    nopush = 1;
    ready = true;
  }
  if (size < 1) return 0;
  int idx = data[0] % nfnkeys;
  if (skipped(fnkeys[idx].kwvalue)) return 0;
  std::string args((const char *)data + 1, size - 1);
  for (char &c : args)
    if (c == '\\' || c == '\0') c = '/';
  std::string text = std::string("\\f") + fnkeys[idx].kwname + "(" + args + ")";
  fnshowdiag = 0;
  static char out[20001];
  int room = 20000;
  char *p = out;
  out[room] = 'Z';
  if (zzstring(text.c_str(), &p, &room) == 0) {
    if (p < out || p > out + 20000 || *p != '\0') abort();
    if ((size_t)(p - out) != strlen(out)) abort();
  }
  if (out[20000] != 'Z') abort();
  if (strlen(fnval) > FNVALMAX) abort();
  fnsuccess = 1;
  return 0;
}
