// The texts of COPYRIGHT (the ownership notice, also shown by VERSION and
// HELP), INTRO and NEWS: line arrays ended by an empty string (data).
#include "interp/interp.h"

const char *const xbnotice[] = {
    " Copyright (C) the Xamber authors.",
    " Xamber is free software: you may use, copy, change and pass it on under",
    " the terms that came with it.  It comes with NO WARRANTY of any kind.",
    "",
};

// A blank line on the screen is written as one space, since an empty string would end the text
// there and drop all that follows. The doubled backslash after "Ctrl-" shows as a single one.
// dointro sets success only when hmsglines returns zero or more, and passes a negative result on.
const char *const xbintro[] = {
    "Welcome to Xamber, a communications program.  It makes connections: to",
    "serial devices, with or without a modem, to other computers over TCP/IP",
    "as a Telnet or rlogin client or on a plain socket, and to local commands",
    "through pipes or pseudo-terminals.  On a connection you can talk to the",
    "other computer in CONNECT mode, and move files to and from it with",
    "Xamber's own file-transfer protocol, which works with another Xamber on",
    "the far end.",
    " ",
    "Basic commands:",
    "  SET LINE /dev/ttyS0   Select a serial device (also SET SPEED, SET PARITY,",
    "                        SET FLOW-CONTROL, SET MODEM TYPE and DIAL).",
    "  SET HOST name [port]  Make a network connection (also TELNET, RLOGIN).",
    "  CONNECT               Talk to the other computer; type the escape",
    "                        character (Ctrl-\\ at first) and then C to come back.",
    "  SEND file             Send a file to a Xamber that RECEIVEs it.",
    "  RECEIVE               Wait for a file from a Xamber that SENDs it.",
    "  SERVER                Let the Xamber on the other end give the commands:",
    "                        GET, SEND, REMOTE DIRECTORY, BYE, FINISH ...",
    "  GET file              Ask a Xamber server for a file.",
    "  SHOW                  Show settings; STATISTICS the last transfer.",
    "  TAKE file             Run the commands in a file.",
    "  EXIT                  Leave Xamber.",
    " ",
    "Commands may be abbreviated to any unique prefix.  Type a question mark",
    "anywhere in a command to see what may come next, and press Esc or Tab to",
    "complete a word.  Ctrl-P and Ctrl-N recall earlier commands.  HELP with a",
    "command name explains the command; HELP SET with a parameter explains",
    "that setting.",
    " ",
    "Commands can also be collected in macros (DEFINE, DO) and command files",
    "(TAKE), with variables, arrays, functions, IF, WHILE, FOR, SWITCH, GOTO",
    "and the INPUT and OUTPUT commands for dialogues with the other computer.",
    "Your initialization file .xambrc in your home directory is run when",
    "Xamber starts.",
    "",
};

// donews prints the rest itself after these lines: the directory of the documentation file, when
// infodir() gives one, and the man page hint. A negative result from hmsglines skips both and
// leaves success as it was. The single space under the title is a spacer, not the end mark.
const char *const xbnews[] = {
    "This is Xamber, a communications and file-transfer program for Linux.",
    " ",
    "  - Connections over serial devices and modems, TCP/IP (Telnet, rlogin,",
    "    plain sockets), pipes and pseudo-terminals to local commands.",
    "  - File transfer with long packets, sliding windows of up to 32 slots and",
    "    streaming on reliable connections; file attributes; character-set",
    "    translation, Unicode (UCS-2 and UTF-8) and Japanese Kanji included.",
    "  - Server mode with REMOTE commands; the Internet Xamber Service (IXSD)",
    "    for access over the network through inetd.",
    "  - A script language with macros, variables, arrays, built-in functions,",
    "    integer and floating-point arithmetic, and structured programming.",
    "  - An HTTP/1.0 client (HTTP), DNS SRV lookups, network directories.",
    "",
};
