// What the system layer asks of the floors above it. The line meets Telnet
// commands and opens network connections it does not know how to speak;
// an interruption or a hang-up has to put the command, transfer and
// connection layers' state back; the file channels tell the Internet
// service's logs of the files they open and close. Those calls go through
// this table, which start-up fills with the program's routines
// (startup/hooks.cpp). The defaults stand alone: a program that never
// fills the table gets a line without a network layer, a plain exit, and
// no logs above the file layer.
#pragma once

struct sys_hooks {
  // ---- The process ----
  // Ends the program with exit status status|code, or status alone when
  // code is -1 (doexit: the logs, files and connection closed first); it
  // does not return. The default exits at once with that status.
  void (*exitprog)(int status, int code) __attribute__((noreturn));
  // Abandons the transfer under way, the peer told when tell is set (an
  // interrupt, a hang-up); the default has no transfer to abandon.
  void (*abandonxfer)(int tell);
  // After an interruption at command level (trap): the command, transfer
  // and connection layers put back what it left half done. 0 when the
  // program goes on where it was (a terminal session), 1 when it goes back
  // to the command prompt. The default has nothing to put back: 1.
  int (*intrreset)(void);
  // At command level, the prompt and what was typed so far shown again
  // (after a refused or ended suspension); the default shows nothing.
  void (*reprompt)(void);
  // After a suspension: the console modes of what the program is doing,
  // and the prompt again at command level. The default puts the console
  // back in character mode with the escape character it last had.
  void (*resume)(void);
  // 0 when commands come from the keyboard, else from a file or macro;
  // the default: the keyboard.
  int (*cmdsrc)(void);

  // ---- The console ----
  // Our side's Telnet BINARY option is on (the Internet service's console
  // is the connection); the default: off.
  int (*nvtbinary)(void);
  // The answer to "more?", read as the command parser reads keys; in the
  // Internet service its idle limit ends the session. The character, or
  // below 0 at the end of input. The default reads the console.
  int (*morekey)(void);

  // ---- The network layer under the line ----
  // Opens a network connection of type nettype to name (which may be
  // rewritten); as the network layer's netopen. The default: none, -1.
  int (*netconnect)(char *name, int *lcl, int nettype);
  int (*netclose)(void);     // closes it; the default: 0
  int (*netflush)(void);     // flushes its input; the default: 0
  int (*netbreak)(void);     // sends a BREAK; the default: -1
  int (*rlogurgent)(void);   // rlogin control bytes taken; the default: 0
  void (*winchcheck)(void);  // a held-back window size goes out now
  // A Telnet IAC met in line input (c 255): as the Telnet layer's tt_iac,
  // with *start (when not NULL) the start of packet after an Xamber-option
  // subnegotiation. The default has no Telnet layer: 255, a data byte.
  int (*iac)(int c, int *start);
  // The Internet service's line is closing: the Telnet layer sends DO
  // LOGOUT and forgets its options; the default does nothing.
  void (*tnlogout)(void);
  // The Internet service's session database: this session's record of what
  // it does now (its state and up to three texts), kept while the database
  // is open; the default keeps no record: 0.
  int (*sessionrecord)(int state, const char *s1, const char *s2, const char *s3);

  // ---- Files ----
  // With a transfer that sends the elements of an array in place of a
  // file, *c := its next byte (-1 at the end) and 1; 0 when channel
  // ZINPUTF is read as a file (the default).
  int (*fromarray)(int *c);
  // The transfer log's line for channel n (ZINPUTF, ZOFILE) being closed;
  // the default writes nothing.
  void (*xferclosed)(int n);
  // The working directory changed to dir (the guests' root first, or "");
  // the default records it nowhere.
  void (*newdir)(const char *root, const char *dir);
  // Intermediate directories may be made now (not a server, or the
  // server's MKDIR and CD enabled); the default: 1.
  int (*mkdirok)(void);
};

extern sys_hooks syshooks;
