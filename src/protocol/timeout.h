// Packet timeouts: raising a timeout to the line speed (chktimo) and the
// round-trip estimate behind dynamic timeouts (rttinit, rtt).
#pragma once

int chktimo(int timo, int flag);
void rttinit(void);
int rtt(int receiving, int n);
// Something went wrong since the last packet in sequence (a damaged packet,
// a timeout, a NAK, bytes that were no packet): the next packet's timing
// is no round trip. Set by the packet layer, cleared by rtt.
extern int rttbroken;
