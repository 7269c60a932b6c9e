// Packet timeouts: raising a timeout to the line speed (chktimo) and the
// round-trip estimate behind dynamic timeouts (rttinit, rtt).
#pragma once

int chktimo(int timo, int flag);
void rttinit(void);
int rtt(int receiving, int n);
