// What the SET families share among themselves: the on/off tables, the
// refusals by run-time mode, the REMOTE SET sender and the keyword tables
// that more than one family reads. The handlers themselves are declared in
// commands/commands.h.
//
//   settab.cpp     the parameter table (data)
//   setcmd.cpp     setcmd: the dispatcher and the rows handled inline
//   setparse.cpp   refusals; REMOTE SET
//   setfile.cpp    SET FILE
//   setterm.cpp    SET TERMINAL
//   setsndrcv.cpp  SET SEND and SET RECEIVE
//   setxmit.cpp    SET TRANSMIT, INPUT, ATTRIBUTES, TRANSFER DISPLAY, BELL
//   setalarm.cpp   SET ALARM, KEY, PROTOCOL, DESTINATION, PRINTER
//   settelnet.cpp  SET TELNET and SET TELOPT
//   setserver.cpp  SET TCP, SERVER, TRANSFER, COMMAND, EDITOR, BROWSER, FTP-CLIENT
//   setline.cpp    SET SPEED, PARITY, SERIAL, FLOW, HANDSHAKE, CONTROL, REPEAT,
//                  WINDOW, BUFFERS
//   setdirs.cpp    directory lists, SET SERVER LOGIN, SET CARRIER-WATCH
#pragma once
#include "commands/commands.h"

// The message of a SET refused in the Internet service.
#define SET_DISABLED "?Sorry, command disabled.\r\n"

// An APC text runs restricted: settings that reach files, programs or logs
// are refused without a message.
int apcrestricted(void);
// Prints msg (none when NULL), success 0; returns 0.
int setrefused(const char *msg);
// setrefused(SET_DISABLED).
int setdisabled(void);
// Builds the generic SET request (code as three digits, the value text) and
// leaves its start letter in sstate; returns that letter, -9 when it does
// not fit.
int setremote(int code, const char *value);

// The keywords of SET SERVER.
enum { NSRVKW = 7 };
// Their codes.
enum {
  XYSRV_TIMEOUT = 0, XYSRV_DISPLAY = 1, XYSRV_IDLE = 2, XYSRV_GETPATH = 3, XYSRV_LOGIN = 4,
  XYSRV_CDMSG = 5, XYSRV_KEEPALIVE = 6
};
extern const kwentry srvkwtab[NSRVKW];

// SET CD MESSAGE FILE and SET SERVER CD-MESSAGE FILE: the text of message
// files (an empty one clears both message flags). Parses the text.
int setcdmsgfile(void);

// SET FILE COLLISION's keywords (SHOW FILE names the action by them).
enum { NCOLXTAB = 7 };
extern const kwentry colxtab[NCOLXTAB];
extern const int ncolxtab;
