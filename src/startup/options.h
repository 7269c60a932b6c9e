// Command-line options: the pre-scan before the initialisation file
// (prescan), the main pass after it (cmdlin) with the single-letter options
// (doarg) and the extended "--name:value" options (doxarg) and the usage
// text. The options' help texts are HELP's (commands/helptext.h).
#pragma once
#include "sys/sysinit.h"  // inserver, sstelnet (the process modes the options set)

extern int connbefore, connafter, stayflag;
extern char *clcmds;        // the -C commands
extern int prescanned;

void prescan(int dummy);
int cmdlin(void);
int doarg(char c);
int doxarg(char **argp, int prescanning);
void usage(void);
char *lookcmdfile(char *name);
