// The transfer front ends: SEND, GET and RECEIVE, CONNECT, the send list
// and the file-name pattern lists.
#include "commands/commands.h"
#include "interp/interp.h"

sendlistent *sendlist = nullptr, *sendlisttail = nullptr;
int nsendlist = 0;

int xsend(int) { return xbnotyet("SEND"); }
int doxget(int) { return xbnotyet("GET"); }
int doxconn(int) { return xbnotyet("CONNECT"); }
int addsendlist(int) { return xbnotyet("ADD SEND-LIST"); }
int addpattern(int, int) { return xbnotyet("ADD"); }
