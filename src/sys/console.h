// Console input and output: the user's terminal (or, for the Internet
// service, the socket on descriptor 0).
#pragma once
#include <cstdarg>

int conoc(char c);
int conxo(int n, const char *s);
int conol(const char *s);
int conola(const char *s[]);
int conoll(const char *s);
int conprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int conputs(const char *s);
int conputline(const char *s);
int coninc(int timo);
int conchk(void);
int concb(char esc);
int conbin(char esc);
int conres(void);
