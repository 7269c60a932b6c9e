// Send-init negotiation: our parameter string (rpar), the peer's (spar),
// like-system detection, packet-length fitting and the fast settings.
#pragma once

char *rpar(void);            // our send-init string (static buffer)
int spar(char *s);           // parses the peer's, rcvdatalen long; 0
void whoarewe(void);         // decides wearealike from whoareu
int adjpkl(int len, int slots, int bufsize);
int dofast(void);            // the fast settings; setprefix(1)'s result

extern char myrpar[101];     // the last string rpar built
