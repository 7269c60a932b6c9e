// Free-form dates and times, as scripts, functions and files give them: the
// date reader in its three modes, the day-of-year and day-number
// conversions and the time-of-day parser. A text the reader accepts must
// come out in the canonical form with a date that is on the calendar; the
// conversions must keep to their buffers.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdparse/cmdparse.h"
#include "interp/interp.h"

static int digits(const char *s, int n) {
  for (int i = 0; i < n; i++)
    if (!isdigit((unsigned char)s[i])) return 0;
  return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > 200) return 0;
  int mode = data[0] % 3;
  std::string text((const char *)data + 1, size - 1);
  if (text.find('\0') != std::string::npos) return 0;
  const char *s = text.c_str();

  if (cmcvtdate(s, mode) == 0) {
    size_t n = strlen(cmdatebuf);
    if (n != 8 && n < 17) abort();
    if (!digits(cmdatebuf, 8)) abort();
    int y = atoi(std::string(cmdatebuf, 4).c_str());
    int m = atoi(std::string(cmdatebuf + 4, 2).c_str());
    int d = atoi(std::string(cmdatebuf + 6, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > daysinmonth(y, m)) abort();
    // The day-number formula holds from March 1900 to February 2100.
    if (y > 1900 && y < 2100 && mjd2date(mjd(cmdatebuf)) != std::string(cmdatebuf, 8)) abort();
    const char *j = julian(cmdatebuf);
    if (strlen(j) < 7 || !digits(j, 7)) abort();
    std::string back = jzdate(std::string(j, 7).c_str());
    if (back != std::string(cmdatebuf, 8)) abort();
  }
  if (strlen(cmdatestr(s, mode)) >= 20) abort();
  julian(s);
  jzdate(s);
  mjd(s);
  int t = tod2sec(s);
  if (t < -3 || t > 99 * 3600 + 60 * 60 + 60) abort();
  return 0;
}
