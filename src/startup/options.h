// Command-line options: the pre-scan before the initialisation file
// (prescan), the main pass after it (cmdlin) with the single-letter options
// (doarg) and the extended "--name:value" options (doxarg), the usage text,
// and the option help texts for HELP OPTIONS.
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

// Help texts of the single-letter options, indexed by the letter.
extern const char *optdesc[128];
extern const char *optarg_desc[128];
extern char optisaction[128];
void optdescinit(void);
// Usage lines and descriptions of the extended options.
extern const char *xopthelp[32];
extern const char *xoptdesc[32];
void xoptdescinit(void);
