// The transfer engine's calls up: what it asks of the connection layer
// (Telnet, the login password, the network types), the logs, the Internet
// service, the script language and the program's clean-up. Start-up fills
// the table with the real routines (fill_protocol_hooks); until then, and
// in a program that does not fill it, each entry is an honest default that
// stands on its own.
#pragma once
#include "cmdparse/cmdparse.h"

struct protocol_hooks {
  // The connection has ended: its record in the connection log is closed.
  // Default: nothing (no connection log).
  void (*connlogend)(void);
  // Our side's Telnet BINARY option is on: 1, else 0. Default 0 (no Telnet).
  int (*tnmebinary)(void);
  // Over Telnet, the far end's side of the Xamber option says its server
  // is running (no command is typed to start it): 1, else 0. Default 0.
  int (*peerserving)(void);
  // Our side of the Xamber option is on (the far end knows a server is
  // here): 1, else 0. Default 0.
  int (*xamberon)(void);
  // The receive about to start was begun by CONNECT itself, an automatic
  // download that reports in one line: 1, else 0. Default 0.
  int (*autodownload)(void);
  // Around a transfer over Telnet: the options it needs negotiated for the
  // start letter; 0 when the peer's server was asked for and is not there,
  // else 1. Default 1 (nothing to negotiate).
  int (*telnetbegin)(int letter);
  // After it: what telnetbegin changed is put back. Default: nothing.
  void (*telnetend)(void);
  // After the operation: the login password as it was before SET HOST
  // /PASSWORD. Default: nothing.
  void (*linpwreset)(void);
  // The name of a network type (a SET NETWORK TYPE value), NULL when it
  // has none. Default NULL.
  const char *(*nettypename)(int type);
  // The program's clean-up before it ends (full > 0: everything). Default:
  // nothing.
  void (*cleanup)(int full);
  // REMOTE QUERY: the full name of a built-in variable (abbreviations
  // allowed), NULL when there is none; its value, NULL none; the definition
  // of the macro of exactly that name, NULL none. Defaults: NULL.
  const char *(*varname)(const char *name);
  const char *(*varvalue)(const char *name);
  const char *(*macrovalue)(const char *name);
  // REMOTE ASSIGN: defines the macro; < 0 when it could not. Default -1.
  int (*assign)(const char *name, const char *def);
  // The Internet service: a REMOTE LOGIN checked as the service checks its
  // logins, 1 logged in (default 0, refused); 1 when a refused login had
  // already changed the process's identity (default 0). (Its session
  // database's records go through sys/hooks.h.)
  int (*login)(char *user, char *password, char *account, int prompt);
  int (*idchanged)(void);
};
extern protocol_hooks protocolhooks;
