// Autodownload detection: received characters are watched for the start of
// a transfer (a send-init packet, a server-command packet, the ZMODEM start)
// while the user is connected to the far end or at the prompt in remote mode
// (INPUT's and CONNECT's detector built on these is the connection layer's
// autodown).
#pragma once

// The packet the detector collected (the start character to the end of
// packet), read by rpack instead of the line; empty when none.
extern char ksbuf[96];
// Set while a packet is being collected at command level: the field parser
// then takes blank, '=', ':' and '?' as ordinary characters.
extern int ksactive;

// SET TERMINAL AUTODOWNLOAD (1) and SET INPUT AUTODOWNLOAD (0): the
// detector watches CONNECT and INPUT; SET TERMINAL DEBUG (0) turns it off
// while the terminal shows what arrives.
extern int autodl;
extern int inautodl;
extern int termdebug;

// Feeds one character: 1 a complete send-init (S) packet is in ksbuf, -1 a
// server-command (I) packet, 0 otherwise.
int kstart(int c);
// The packet kstart found at the prompt (k as it gave) starts a transfer:
// the native protocol for this one command, a server for one command on an
// I packet. The start letter, also left in sstate.
int kpktbegin(int k);
// Feeds one character to the ZMODEM start matcher (CAN B 0 0): 6 when it
// is complete, else 0; always 0 for NUL and as Internet service.
int zstart(int c);
// 1 when buf holds a valid S packet, 2 an I packet, 0 otherwise.
int chkspkt(const char *buf);
