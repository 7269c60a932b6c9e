// The Internet service's settings: its command-line options set them, the
// login, the accounting and the session database act on them, SHOW
// EXTENDED-OPTIONS lists them and SET looks at them in the service. They
// sit with the other settings, below the service, so that the commands can
// show them without reaching up into the service.
#include "commands/commands.h"

// ---- Login ----
char *ixsdprompt = const_cast<char *>("(\\v(dir)) IXSD>");
int logintimeout = 300;
int xbxanon = 1;
int privoption = 0;
char *userfile = nullptr;
int ixsdlock = 0;

// ---- Accounting ----
int wtmplog = 1;
char *wtmpfile = nullptr;
char *xferfile = nullptr;

// ---- Session database ----
char *dbdir = nullptr;
char *dbfile = nullptr;
int dbenabled = 1;
