// The transfer engine's calls up: what it asks of the connection layer
// (Telnet), the logs and the command layer. Start-up fills the table with
// the real routines (fill_protocol_hooks); until then, and in a program that
// does not fill it, each entry is an honest default that stands on its own.
#pragma once

struct protocol_hooks {
  // The connection has ended: its record in the connection log is closed.
  // Default: nothing (no connection log).
  void (*connlogend)(void);
  // Our side's Telnet BINARY option is on: 1, else 0. Default 0 (no Telnet).
  int (*tnmebinary)(void);
};
extern protocol_hooks protocolhooks;
