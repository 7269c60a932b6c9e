// The field parser's calls up: the expression evaluator and the expansion
// of the script language, the transfer engine's detector of a packet typed
// at the prompt, the Telnet layer behind the Internet service's keyboard,
// the password prompt of the service's login, the screen's clear and the
// way out on a fatal error. Start-up
// fills the table with the real routines (fill_cmdparse_hooks); until
// then, and in a program that does not fill it, each entry is an honest
// default that stands on its own.
#pragma once

#include "cmdparse/cmdparse.h"

struct cmdparse_hooks {
  // The value of an integer expression as text, NULL when it is none.
  // Default: NULL (no expressions: a number field takes numbers only).
  char *(*evaluate)(const char *expr);
  // The script language's expansion of backslash variables and functions
  // (\v(name), \%a, \fname()) in s, written at *dst: *dst and *room move
  // past what was written; 0, or -1 when it does not fit or fails.
  // Default: s copied as it stands.
  int (*expand)(const char *s, char **dst, int *room);
  // A character typed at the prompt, offered to the detector of a packet
  // start: 1 a send-init packet is complete, -1 a server-command packet, 0
  // otherwise. Default 0 (nothing is detected).
  int (*pktdetect)(int c);
  // 1 while the detector is collecting a possible packet: blank, '=', ':'
  // and '?' are then ordinary characters. Default 0.
  int (*pktcollecting)(void);
  // The packet detected (k as pktdetect gave it) starts a transfer: the
  // engine is set up for it; the start letter it is to begin with.
  // Default 0 (no transfer).
  int (*pktbegin)(int k);
  // The Internet service's keyboard is a Telnet connection: after an IAC
  // read there, the Telnet command that follows is read from the console
  // and obeyed. As the Telnet layer's tn_doop: 1 echo on, 2 echo off, 3 a
  // data byte 255, 6 the client logged out, < 0 the connection failed,
  // else handled. Default 3 (no Telnet: 255 is data).
  int (*consoleiac)(void);
  // Over Telnet, our side of the Xamber option has announced a server
  // here: what is typed is watched for packets. 1, else 0. Default 0.
  int (*xamberstarted)(void);
  // Prompts for a password and reads it without echo into buf (size
  // bytes); 0. Default: an empty password.
  int (*readpassword)(const char *ptext, char *buf, int size);
  // Clears the screen (Ctrl-L at the prompt); 0 done. Default: nothing, 0.
  int (*cls)(void);
  // The program cannot go on: says msg and exits. Default: msg on the
  // standard error and exit status 1.
  void (*fatalexit)(const char *msg);
};
extern cmdparse_hooks cmdparsehooks;

// cmdparsehooks.fatalexit, and exit status 1 should it return.
[[noreturn]] void cmfatal(const char *msg);
