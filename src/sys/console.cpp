// Console output and input (first cut: plain standard output).
#include "sys/console.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>

int conoc(char c) { return putchar((unsigned char)c) == EOF ? -1 : 1; }
int conxo(int n, const char *s) { return (int)fwrite(s, 1, (size_t)n, stdout); }
int conol(const char *s) { return fputs(s, stdout) < 0 ? -1 : 0; }
int conola(const char *s[]) {
  for (int i = 0; s[i]; i++) conol(s[i]);
  return 0;
}
int conoll(const char *s) { conol(s); return conol("\r\n"); }
int conprintf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vprintf(fmt, ap);
  va_end(ap);
  return n;
}
int conputs(const char *s) { return conol(s); }
int conputline(const char *s) { conol(s); return conol("\r\n"); }
int coninc(int) {
  unsigned char c;
  fflush(stdout);
  return read(0, &c, 1) == 1 ? c : -1;
}
int conchk(void) { return 0; }
int concb(char) { return 0; }
int conbin(char) { return 0; }
int conres(void) { return 0; }
