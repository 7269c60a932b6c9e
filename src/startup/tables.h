// Start-up tables that are not the transfer engine's: automatic flow
// control by connection type, and the test for an absolute path.
#pragma once

// Connection types that index flowdefs.
enum { CXT_REMOTE = 0, CXT_DIRECT, CXT_MODEM, CXT_TCPIP, CXT_X25, CXT_DECNET,
       CXT_LAT, CXT_NETBIOS, CXT_NPIPE, CXT_SSH, CXT_PIPE, NCXTYPES };
extern int flowdefs[NCXTYPES];
// Fills flowdefs with the start-up choices and sets flow from cxtype's entry.
void initflow(void);

// 1 when path begins with '/' or '~'.
int isabsolute(const char *path);
