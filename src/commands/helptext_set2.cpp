// HELP SET texts, KEY to WINDOW-SIZE (data). SET LINE is built at run
// time by help.cpp, since it names the default device.
#include "commands/helptext.h"

namespace {

// Forty read-only help texts are kept as raw string literals and gathered into one table, whose
// rows tie a number and a layout tag to a text. The text pointers sit in an unnamed namespace, so
// code elsewhere reaches them only through the table and its row count at the end. There are no
// functions and no changing state. A new topic needs a text above the table and a row in it; the
// count then follows by itself. Backslashes, quotes and line breaks in these literals stand
// exactly as typed, and a literal ends at the first closing parenthesis followed by X and a quote.
const char *const hskey = R"X(Syntax: SET KEY k text
Or:     SET KEY CLEAR
  Configure the key whose "scan code" is k to send the given text when
  pressed during CONNECT mode.  SET KEY CLEAR restores all the default
  key mappings.  If there is no text, the default key binding is restored
  for the key k.  SET KEY mappings take place before terminal character-set
  translation.  If k is omitted, you are asked to press the key.  A text
  of one character sends that character; a longer one is a key macro.
  The CONNECT escape character can not be redefined.  Also see SHOW KEY,
  SAVE KEYMAP.)X";

// The language names are typed out by hand and nothing here ties them to the list that the command
// accepts, so a change there has to be repeated in this text. The German example turns one
// character into two, so translated text can be longer than its source.
const char *const hslanguage = R"X(Syntax: SET LANGUAGE name
  Selects the rules for translating text to ASCII when a character has
  no equivalent in the other character set: for example, under GERMAN an
  a-umlaut becomes "ae".  The languages are DANISH, DUTCH, FINNISH,
  FRENCH, GERMAN, GREEK, HEBREW, HUNGARIAN, ICELANDIC, ITALIAN, JAPANESE,
  NORWEGIAN, PORTUGUESE, RUSSIAN, SPANISH, SWEDISH, SWISS, UKRAINIAN and
  NONE (the
  default).)X";

// ON pairs with HALF because on a half-duplex connection the far end does not echo, so typed
// characters are seen only if they are displayed locally. With FULL the far end echoes, and local
// echo as well would show each typed character twice.
const char *const hslocalecho = R"X(Syntax: SET LOCAL-ECHO { ON, OFF }
  The same as SET DUPLEX HALF (ON) or FULL (OFF).)X";

// Texts with a section per parameter, like this one, end with a line break before the closing
// delimiter and carry HT_LINES in the table; the others end right after their last word and carry
// HT_ONE. Keep text and tag in step when a short text grows sections. The ERROR setting passes
// downward only: a macro called from this one starts with its value, but a change made in the
// called macro does not come back to the caller.
const char *const hsmacro = R"X(Syntax: SET MACRO parameter value
  Controls the behavior of macros.

SET MACRO ECHO { ON, OFF }
  Tells whether commands executed from a macro definition should be
  displayed on the screen.

SET MACRO ERROR { ON, OFF }
  Tells whether a macro should be automatically terminated upon a command
  error.  This setting is local to the current macro, and inherited by
  subordinate macros.
)X";

// The DIAL-COMMAND section contains a literal percent s, so this text must reach the output as
// data and not as a printf format, which would look for an argument that is not there. The order
// of commands matters to the user: choosing a TYPE fills in many of the other parameters, so
// individual changes belong after it. The escape character is given as a number, so 43 means a
// plus sign, and three copies of it are sent to Hayes-compatible modems.
const char *const hsmodem = R"X(Syntax: SET MODEM <parameter> <value> ...

Note: Many of the SET MODEM parameters are configured automatically when
you SET MODEM TYPE, according to the modem's capabilities.  SHOW MODEM to
see them.  Also see HELP DIAL and HELP SET DIAL.

SET MODEM TYPE <name>
 Tells Xamber which kind of modem you have, so it can issue the
 appropriate modem-specific commands for configuration, dialing, and
 hanging up.  For a list of the modem types known to Xamber, type "set
 modem type ?".  Use SET MODEM TYPE NONE (the default) for direct serial
 connections.  Use SET MODEM TYPE USER-DEFINED to use a type of modem that
 is not built in to Xamber, and then use SET MODEM CAPABILITIES, SET
 MODEM COMMAND, and other SET MODEM commands to tell Xamber how to
 configure and control it; the second name is the known type to start
 from.

SET MODEM CAPABILITIES <list>
 Use this command for changing Xamber's idea of your modem's
 capabilities, for example, if your modem is supposed to have built-in
 error correction but in fact does not.  Also use this command to define
 the capabilities of a USER-DEFINED modem.  Capabilities are:

   AT-COMMANDS     AT-commands
   COMPRESSION     data compression
   ERROR-CORRECTION error correction
   HARDWARE-FLOW   hardware flow control
   SOFTWARE-FLOW   local Xon/Xoff flow control
   SPEED-BUFFERING speed buffering
   TELEBIT         Telebit modem
   V25BIS-COMMANDS V.25bis-commands
   XAMBER-SPOOF    Xamber spoof

SET MODEM CARRIER-WATCH { AUTO, ON, OFF }
 Synonym for SET CARRIER-WATCH (q.v.)

SET MODEM COMPRESSION { ON, OFF }
 Enables/disables the modem's data compression feature, if any.

SET MODEM DIAL-COMMAND <text>
 The text replaces Xamber's built-in modem dialing command.  It must
 include '%s' (percent s) as a place-holder for the telephone numbers
 given in your DIAL commands.

SET MODEM ERROR-CORRECTION { ON, OFF }
 Enables/disables the modem's error-correction feature, if any.

SET MODEM ESCAPE-CHARACTER number
 Numeric ASCII value of modem's escape character, e.g. 43 for '+'.
 For Hayes-compatible modems, Xamber uses three copies, e.g. "+++".

SET MODEM FLOW-CONTROL {AUTO, NONE, RTS/CTS, XON/XOFF}
 Selects the type of local flow control to be used by the modem.

SET MODEM HANGUP-METHOD { MODEM-COMMAND, RS232-SIGNAL }
 How to hang up a phone call.  MODEM-COMMAND means escaping back to the
 modem's command mode and giving it a hangup command.  RS232-SIGNAL means
 turning off the DTR signal.

SET MODEM MAXIMUM-SPEED <number>
 Specify the maximum interface speed for the modem.

SET MODEM NAME <text>
 Descriptive name for a USER-DEFINED modem.

SET MODEM SPEAKER {ON, OFF}
 Turns modem speaker on or off during call setup.

SET MODEM SPEED-MATCHING {ON, OFF}
 ON means that your modem changes its interface speed to agree with that
 of the connection, OFF means it stays at the speed you set.

SET MODEM VOLUME {LOW, MEDIUM, HIGH}
 When MODEM SPEAKER is on, select volume.

SET MODEM XAMBER-SPOOF { ON, OFF }
 Whether the modem understands the Xamber protocol itself.

SET MODEM COMMAND <parameter> [ <value> ]
 Assigns the given value to the given modem command.  The value replaces
 what the modem type gives; without a value, nothing is sent:

   AUTOANSWER { ON, OFF } <text>    Turn autoanswer on or off
   COMPRESSION { ON, OFF } <text>   Turn compression on or off
   DIAL-MODE-PROMPT <text>          Prompt of a V.25bis modem
   DIAL-MODE-STRING <text>          Enter dial mode (V.25bis)
   ERROR-CORRECTION { ON, OFF } <text> Error correction on or off
   HANGUP-COMMAND <text>            Hang up
   HARDWARE-FLOW <text>             Use hardware flow control
   IGNORE-DIALTONE <text>           Dial without waiting for dialtone
   INIT-STRING <text>               Initialize the modem
   NO-FLOW-CONTROL <text>           Use no flow control
   PREDIAL-INIT <text>              Sent just before dialing
   PULSE <text>                     Use pulse dialing
   SOFTWARE-FLOW <text>             Use Xon/Xoff flow control
   SPEAKER { ON, OFF } <text>       Speaker on or off
   TONE <text>                      Use tone dialing
   VOLUME { LOW, MEDIUM, HIGH } <text> Speaker volume
)X";

// PIPE and PSEUDOTERMINAL both start a command on the local machine, unlike TCP/IP, which is what
// ties them to NOPUSH in the last sentence; the SHELL choice in the wildcard text has the same
// restriction. If a network type is added or dropped, the list of examples here has to follow,
// because it is the only place in this text where the type names are given.
const char *const hsnetwork = R"X(Syntax: SET NETWORK { TYPE network-type, DIRECTORY [ file(s)... ] }

Select the type of network to be used with SET HOST connections:

  SET NETWORK TYPE TCP/IP   ; Internet: Telnet, Rlogin, etc.
  SET NETWORK TYPE PIPE     ; A local command, through a pipe
  SET NETWORK TYPE PSEUDOTERMINAL ; A local command, on a pseudo-terminal

If you just type SET NETWORK TYPE TCP/IP, the TYPE keyword is optional.

SET NETWORK DIRECTORY [ file [ file [ ... ] ] ]
  Specifies the name(s) of zero or more network directory files, similar to
  dialing directories (HELP DIAL for details), in which entries map names
  to host addresses and the switches to connect with.  The PIPE and
  PSEUDOTERMINAL types are not available under NOPUSH.
)X";

// Stored switches are defaults and not orders. After the example, a DIRECTORY command typed with a
// different /SORT uses the typed one, while /PAGE and /NODOTFILES still apply. The four command
// names are written out here, so the list needs an update when another command learns to take
// stored switches.
const char *const hsoptions = R"X(Syntax: SET OPTIONS command [ switches... ]
  For use with commands that have switches; applies the given switches
  to the given command every time the command is used.  Use SHOW OPTIONS
  to see the current option settings.  The commands are DELETE,
  DIRECTORY, PURGE and TYPE.  Example:

    SET OPTIONS DIRECTORY /PAGE /NODOTFILES /SORT:DATE

  Switches given with the command itself take precedence.
)X";

// The escapes \B, \L and \N show up as typed only because the literal is raw; in an ordinary
// literal each backslash would have to be doubled. Pacing is counted per character and not per
// line, so it adds up quickly: a 100-character OUTPUT string with a pacing of 20 spends 2000
// milliseconds, or two seconds, in pauses.
const char *const hsoutput = R"X(Syntax: SET OUTPUT parameter value
  Parameters:

SET OUTPUT PACING <number>
  How many milliseconds to pause after sending each OUTPUT character,
  normally 0.

SET OUTPUT SPECIAL-ESCAPES { ON, OFF }
  Whether to process the special OUTPUT-only escapes \B, \L, and \N.
  Normally ON (process them).
)X";

// Parity made in software occupies the eighth bit of every byte, which leaves seven for data. That
// is why the transfer, terminal and transmit texts offer locking shifts for 8-bit data on such
// connections. The HARDWARE form is a separate branch of the syntax that takes only EVEN or ODD,
// so MARK, SPACE and NONE must not be listed behind it.
const char *const hsparity = R"X(Syntax: SET PARITY name
  Parity to use during terminal connection and file transfer: EVEN, ODD,
  MARK, SPACE, or NONE.  Normally NONE.  SET PARITY HARDWARE { EVEN, ODD }
  has the serial device generate and check the parity itself instead.)X";

// The three choices run from most to least prefixing, which is a trade of size against risk. A
// prefixed character costs at least one more byte on the line, so 100 control characters add 100
// bytes or more under ALL. With less prefixing, a control character that some device on the path
// acts upon may not arrive as data. The prefix character itself is described in the send and
// receive texts.
const char *const hsprefixing = R"X(Syntax: SET PREFIXING { ALL, CAUTIOUS, MINIMAL }
  Selects the degree of control-character prefixing.  Also see HELP SET
  CONTROL.  ALL prefixes every control character; CAUTIOUS (the default
  at start-up) all but those known to pass safely; MINIMAL only the few
  that the protocol itself needs.)X";

// The bar in the syntax line is literal input and not a sign for alternatives: a name starting
// with it is run as a command that reads the material, and without it the same word is a file or
// device. The comma separates the two choices. In the TELNET ENVIRONMENT syntax further down, the
// bar does mean a choice, so the two should not be made to look alike.
const char *const hsprinter = R"X(Syntax: SET PRINTER [ { |command, filename } ]
  Specifies the printer to be used for what arrives during CONNECT while
  SET TERMINAL PRINT is ON or the host asks for transparent printing, as
  well as for the PRINT command and for received files sent with /PRINT.
  A name that begins with "|" is a command that the material is piped
  into; another name is a file or device to write to.  SET PRINTER by itself restores the
  default print command (lp).)X";

// The default prompt holds \v(dir), which the raw literal preserves; in an ordinary literal \v
// would become a vertical tab. Because the text is evaluated at each display and not when it is
// set, the prompt follows the current directory: in /tmp the default reads (/tmp) Xamber>, and
// after a change of directory the next prompt shows the new one.
const char *const hsprompt = R"X(Syntax: SET PROMPT [ text ]
  Prompt text for this program, normally '(\v(dir)) Xamber>'.  Enclose
  the text in braces to keep blanks at its beginning or end.  The text may
  contain backslash codes, variables and functions, which are evaluated
  each time the prompt is shown.  SET PROMPT by itself restores the
  default.)X";

// The nested brackets carry a rule: s3 to s6 can only be given after s1 and s2, since the
// arguments are told apart by position. The first two are text sent to the other end, while the
// last four are programs run on this side. In the program names a leading s sends and a leading r
// receives, so sx pairs with rx, sb with rb and sz with rz; keep these pairs matched in the list
// of protocols.
const char *const hsprotocol = R"X(Syntax: SET PROTOCOL name [ s1 s2 [ s3 s4 s5 s6 ] ]
  Selects protocol to use for transferring files.  s1 and s2 are commands
  to output prior to SENDing and RECEIVEing, respectively, to start the
  protocol on the other end.  s3, s4, s5 and s6 are the external programs
  to run for SENDing and RECEIVEing (one file or several) with XMODEM,
  YMODEM and ZMODEM, which are not built into Xamber: they run the system's
  own sx, rx, sb, rb, sz and rz programs with the connection as their
  input and output.  The protocols are:
    XAMBER      - Xamber's own protocol (the default)
    XMODEM      - XMODEM (checksum), through sx and rx
    XMODEM-CRC  - XMODEM with CRC, through sx and rx
    YMODEM      - YMODEM, through sb and rb
    YMODEM-G    - YMODEM-g, through sb and rb
    ZMODEM      - ZMODEM, through sz and rz
    OTHER       - Another external protocol, given by its commands
  Only the Xamber protocol can GET files, work with a server or send more
  than one file in XMODEM.
)X";

// The setting belongs to the macro or command file that makes it, so turning messages off inside
// one does not leave the caller silent after it returns. The last sentence is there because a user
// could otherwise expect the change to last.
const char *const hsquiet = R"X(Syntax: SET QUIET {ON, OFF}
  Normally OFF.  ON disables most information messages during interactive
  operation.  Local to the current macro or command file.)X";

// Many of these values describe what the other side should do, not this one: PACKET-LENGTH,
// PADDING and TIMEOUT are requests to the sender. The figure 9024 repeats a limit of the program,
// so it has to change with that limit. PATHNAMES offers AUTO, which the send text does not:
// docs/a.txt keeps its directory, while /etc/a.txt loses its leading slash and lands below the
// current directory. MOVE-TO and RENAME-TO take effect only for files that arrive successfully, so
// a failed transfer stays where it was.
const char *const hsreceive = R"X(Syntax: SET RECEIVE parameter value
  Specifies parameters for inbound packets:

SET RECEIVE BACKUP { ON, OFF }
  Tells whether an incoming file that replaces an existing one keeps the
  old one as a backup (name.~n~).

SET RECEIVE CHARACTER-SET-SELECTION { AUTOMATIC, MANUAL }
  AUTOMATIC: the file character set is chosen from the transfer character
  set the sender announces; MANUAL: SET FILE CHARACTER-SET stays as it is.

SET RECEIVE CONTROL-PREFIX number
  ASCII value of prefix character used for quoting control characters in
  packets that Xamber receives, normally 35 (number sign).  Don't change
  this unless something is wrong with the other Xamber program.

SET RECEIVE END-OF-PACKET number
  ASCII value of control character that terminates incoming packets,
  normally 13 (carriage return).

SET RECEIVE FILTER [ command ]
  A command that each incoming file is passed through; \v(filename) in it
  stands for the file's name.  Without a command, no filter.

SET RECEIVE IGNORE-CHARACTER number
  ASCII value of character to be discarded when receiving packets, such as
  line folding characters.

SET RECEIVE MOVE-TO [ directory ]
  Each file that arrives successfully is moved into the directory.

SET RECEIVE PACKET-LENGTH number
  Maximum length packet the other Xamber should send, up to 9024 (the
  longest packet Xamber can take).

SET RECEIVE PAD-CHARACTER number
  ASCII value of character to use for padding.

SET RECEIVE PADDING number
  How many pad characters the other Xamber should send before each packet.

SET RECEIVE PATHNAMES {OFF, ABSOLUTE, RELATIVE, AUTO}
  If a recognizable path (directory, device, etc) specification is found in
  an incoming filename, leave it on (ABSOLUTE or RELATIVE) or strip it
  (OFF).  AUTO (the default) keeps relative paths and makes absolute ones
  relative.  Directories that don't exist are created.

SET RECEIVE PAUSE number
  Milliseconds to pause between packets.

SET RECEIVE RENAME-TO [ template ]
  Each file that arrives successfully is renamed by the template, which
  may contain variables such as \v(filename).

SET RECEIVE START-OF-PACKET number
  ASCII value of character that marks start of inbound packet.

SET RECEIVE TIMEOUT number [ { FIXED, DYNAMIC } ]
  Number of seconds the other Xamber should wait for a packet before
  sending a NAK or retransmitting; DYNAMIC lets the timeout follow the
  round-trip time of the connection.
)X";

// This setting feeds the AUTO choice of SET STREAMING, so the two texts have to agree. With both
// left on AUTO, a network connection streams and a serial line does not. Setting RELIABLE to ON
// for a serial line makes AUTO streaming start there too, and a line that then loses data breaks
// the promise on which streaming rests.
const char *const hsreliable = R"X(Syntax: SET RELIABLE { ON, OFF, AUTO }
  SET RELIABLE ON tells Xamber that it can count on a reliable
  end-to-end connection between itself and the other Xamber, so that
  streaming and a clear channel may be used.  OFF says the connection may
  lose or damage data.  AUTO (the default) decides by the kind of
  connection: network connections are reliable, serial lines are not.)X";

// The prefix is given by its code, and 126 is the tilde in ASCII. It has to differ from the
// control prefix in use, normally 35, because the receiver tells the two kinds of prefix apart by
// the character alone.
const char *const hsrepeat = R"X(Syntax: SET REPEAT { COUNTS { ON, OFF }, PREFIX <code> }
  SET REPEAT COUNTS turns the repeat-count compression mechanism ON and OFF.
  The default is ON.  SET REPEAT PREFIX <code> sets the repeat-count prefix
  character to the given code.  The default is 126 (tilde).)X";

// The number counts repeats and not attempts, and it applies to one packet at a time. With 10, a
// packet is sent once and then up to ten times more, eleven sendings in all; with 0, the first
// failure already ends the effort.
const char *const hsretry = R"X(Syntax: SET RETRY number
  How many times to retransmit a particular packet before giving up; 0 or
  more, normally 10.)X";

// SCRIPT has ECHO as its single parameter, so the whole syntax fits on the first line. A second
// parameter would call for the sectioned form with a closing line break, and for HT_LINES in the
// table.
const char *const hsscript = R"X(Syntax: SET SCRIPT ECHO { OFF, ON }
  Whether to display SCRIPT command execution.)X";

// PACKET-LENGTH is a ceiling that works together with the other side's wish, and the smaller value
// wins: 4000 here against 1000 asked for gives 1000, and so does 1000 here against 4000 asked for.
// PATHNAMES has no AUTO and defaults to OFF, unlike its counterpart for receiving, so the two
// sections must not be copied over each other. IGNORE-CHARACTER only points to the receive text
// and depends on that section staying there.
const char *const hssend = R"X(Syntax: SET SEND parameter value
  Parameters for outbound packets and for the files sent:

SET SEND BACKUP { ON, OFF }
  Tells whether to include backup files (name.~n~) when sending file
  groups.

SET SEND CHARACTER-SET-SELECTION { AUTOMATIC, MANUAL }
  AUTOMATIC: the transfer character set follows the file character set;
  MANUAL: SET TRANSFER CHARACTER-SET stays as it is.

SET SEND CONTROL-PREFIX number
  ASCII value of prefix character used for quoting control characters in
  packets that Xamber sends, normally 35 (number sign).

SET SEND DOUBLE-CHARACTER { NONE, number }
  Tells Xamber to send the specified character twice when it appears in
  an outbound packet.  Used with certain network connections that eat
  a character that they use for escapes or the like.

SET SEND END-OF-PACKET number
  ASCII value of control character to terminate an outbound packet,
  normally 13 (carriage return).

SET SEND FILTER [ command ]
  A command that each file is passed through before it is sent;
  \v(filename) in it stands for the file's name.

SET SEND IGNORE-CHARACTER number
  See SET RECEIVE IGNORE-CHARACTER.

SET SEND MOVE-TO [ directory ]
  Each file that is sent successfully is moved into the directory.

SET SEND PACKET-LENGTH number
  Maximum length packet to send, even if other Xamber asks for longer
  ones.  This command can not be used to force packets to be sent longer
  than the other Xamber has asked for.

SET SEND PAD-CHARACTER number
  ASCII value of character to use for padding.

SET SEND PADDING number
  Number of pad characters to send before each packet.

SET SEND PATHNAMES {OFF, ABSOLUTE, RELATIVE}
  Include the path (if any) in the outbound filename (ABSOLUTE or
  RELATIVE), or strip it (OFF, the default).

SET SEND PAUSE number
  Milliseconds to pause between packets.

SET SEND RENAME-TO [ template ]
  Each file that is sent successfully is renamed by the template.

SET SEND START-OF-PACKET number
  ASCII value of character to mark start of outbound packet, normally 1
  (Ctrl-A).

SET SEND TIMEOUT number [ { FIXED, DYNAMIC } ]
  Number of seconds to wait for a packet before sending NAK or
  retransmitting.  FIXED keeps it; DYNAMIC (the default) adjusts it to
  the round-trip time of the connection.
)X";

// The three characters are read by position, so 7e1 means seven data bits, even parity and one
// stop bit. With the start bit that comes to ten bits per character, the same as 8n1, so a line at
// 9600 bits per second carries about 960 characters per second in either form.
const char *const hsserial = R"X(Syntax: SET SERIAL dps
  d is data length in bits, 7 or 8; p is first letter of parity; s is stop
  bits, 1 or 2.  Examples: "set serial 7e1", "set serial 8n1".)X";

// Zero switches something off in both timeouts, but with different results: IDLE-TIMEOUT 0 lets
// the server wait without limit, and TIMEOUT 0 stops the NAKs it sends while waiting. LOGIN
// without arguments removes the login requirement, so a script that builds the command from empty
// variables opens the server instead of protecting it. GET-PATH applies to relative names; an
// absolute name is not looked up in the list.
const char *const hsserver = R"X(Syntax: SET SERVER parameter value
  Parameters of server mode:

SET SERVER CD-MESSAGE { ON, OFF }
  Tells whether the server, after successfully executing a REMOTE CD
  command, should send the contents of the new directory's message file.
  Also see SET CD MESSAGE.

SET SERVER DISPLAY { ON, OFF }
  Tells whether local-mode SERVER command should put a file transfer display
  on the screen.  Default is OFF.

SET SERVER GET-PATH [ directory [ directory [ ... ] ] ]
  Specifies a list of directories in which to look when the server
  receives a GET command for a relative file name.

SET SERVER IDLE-TIMEOUT seconds
  Idle time limit while in server mode, 0 for no limit.

SET SERVER KEEPALIVE { ON, OFF }
  Tells whether the server sends keepalive packets while it waits for a
  command to produce output.

SET SERVER LOGIN [ username [ password [ account ] ] ]
  Sets up a username and optional password which must be supplied before
  the server will respond to any commands other than REMOTE LOGIN.  The
  account is ignored.  If you enter SET SERVER LOGIN by itself, then login
  is no longer required.  Only one SET SERVER LOGIN command can be in
  effect at a time.

SET SERVER TIMEOUT n
  Server command wait timeout interval, how often the server sends a NAK
  while it waits for a command packet.  Specify 0 for no NAKs at all.
)X";

// TEXT is the one mode that loses data. A line of five letters ended by CR and LF arrives as seven
// bytes and is logged as six, with the bare LF ending that UNIX files use. For an exact record,
// BINARY or DEBUG is needed, and DEBUG adds the Telnet negotiations, so its log is not a pure copy
// of the session data.
const char *const hssessionlog = R"X(Syntax: SET SESSION-LOG { BINARY, DEBUG, TEXT }
  If BINARY, record all CONNECT characters in session log.  If TEXT, strip
  out CR, NUL, and XON/XOFF characters.  DEBUG is the same as BINARY but
  also includes Telnet negotiations.)X";

// PAUSE is given in parentheses as another name for SLEEP, so one setting governs both, and WAIT
// as well. With OFF, a key press no longer cuts the waiting short.
const char *const hssleep = R"X(Syntax: SET SLEEP CANCELLATION { ON, OFF }
  Tells whether SLEEP (PAUSE) or WAIT commands can be interrupted by
  pressing a key; normally ON.)X";

// The speed belongs to the line named by the latest SET LINE, so the user has to choose the line
// first and the speed second. The possible values are left to the question-mark listing, which
// spares this text from following them when they change.
const char *const hsspeed = R"X(Syntax: SET SPEED number
  Communication line speed for external tty line specified in most recent
  SET LINE command, in bits per second.  Type SET SPEED ? for a list of
  possible speeds.)X";

// The same value is the third character of SET SERIAL, so the permitted numbers, 1 and 2, have to
// match between the two texts.
const char *const hsstopbits = R"X(Syntax: SET STOP-BITS { 1, 2 }
  Number of stop bits to use on SET LINE connections, normally 1.)X";

// Streaming drops the waiting for acknowledgements, so the window size no longer holds the sender
// back. It relies on the connection to deliver everything in order. ON is the user's own statement
// that it does so, while AUTO leaves the decision to the RELIABLE setting described above.
const char *const hsstreaming = R"X(Syntax: SET STREAMING { ON, OFF, AUTO }
  SET STREAMING ON allows sending of Xamber file data packets in a
  continuous stream, without waiting for acknowledgements.  It is only to
  be used if the connection is reliable.  AUTO (the default) streams when
  SET RELIABLE (or the kind of connection) says it is.)X";

// The text writes esc-char in angle brackets and not a fixed key, because the CONNECT escape
// character can be changed by the user and any key named here could be the wrong one.
const char *const hssuspend = R"X(Syntax: SET SUSPEND { OFF, ON }
  Disables SUSPEND command, suspend signals, and <esc-char>Z during CONNECT.)X";

// The ERROR section follows the one for macros: the value is local and is inherited downward, so a
// command file started from this one begins with the same setting, and its own changes end with
// it. Keep the wording of both texts in step if the scope rule changes. ECHO differs a little,
// since a TAKE file has line numbers to show and the macro text mentions none.
const char *const hstake = R"X(Syntax: SET TAKE parameter value
  Controls behavior of TAKE command:

SET TAKE ECHO { ON, OFF }
  Tells whether commands read from a TAKE file should be displayed on the
  screen (if so, each command is shown, including its line number, before
  it is executed).

SET TAKE ERROR { ON, OFF }
  Tells whether a TAKE command file should be automatically terminated when
  a command fails.  This setting is local to the current command file, and
  inherited by subordinate command files.
)X";

// ADDRESS picks which of the machine's own addresses outgoing connections are made from; it does
// not assign an address. DNS-SERVICE-RECORDS can change the port as well as the host, because an
// SRV record carries both, whereas an ordinary address lookup gives only the address. DONTROUTE,
// KEEPALIVE, LINGER and the two buffer sizes correspond to standard socket options, so the system
// has the last word on their exact effect.
const char *const hstcp = R"X(Syntax: SET TCP parameter value

SET TCP ADDRESS [ <ip-address> ]
  Specifies the IP address of the computer that Xamber is running on.
  Normally this is not necessary.  The exception would be if your
  machine has more than one IP address, in which case you can choose
  the local address from which connections are made.

SET TCP DNS-SERVICE-RECORDS { ON, OFF }
  Whether to look up DNS service (SRV) records for the service, to find
  the host and port to connect to.

SET TCP DONTROUTE { ON, OFF }
  Whether outgoing packets bypass the normal routing tables.

SET TCP KEEPALIVE { ON, OFF }
  Setting this ON might help to detect broken connections more quickly.
  (default is ON.)

SET TCP LINGER { ON [timeout], OFF }
  Setting this ON ensures that a connection doesn't close before all
  outstanding data has been transferred and acknowledged.  The timeout is
  measured in 10ths of milliseconds.  The default is OFF.

SET TCP RECVBUF number
  Sets the size of the receive buffer of the connection's socket.

SET TCP REVERSE-DNS-LOOKUP { ON, OFF }
  Tells Xamber whether to perform a reverse DNS lookup on TCP/IP
  connections, to show the host's name when you connect by address.

SET TCP SENDBUF number
  Sets the size of the send buffer of the connection's socket.
)X";

// The three newline modes are easiest to compare in bytes. For one carriage return, ON sends 13
// 10, OFF sends 13 0 and RAW sends 13 alone. The defaults differ by mode, ON for NVT and RAW for
// binary, because a binary stream must not gain bytes. The bars in the ENVIRONMENT syntax separate
// alternatives: a variable name, ON or OFF. The BUG syntax runs over two lines that are aligned
// with blanks, so a change in the first line means realigning the second.
const char *const hstelnet = R"X(Syntax: SET TELNET parameter value
  For TELNET connections:

SET TELNET BINARY-TRANSFER-MODE { ON, OFF }
  When ON (OFF by default) and BINARY negotiations are not REFUSED
  Xamber will attempt to negotiate BINARY mode in each direction before
  the start of each file transfer.  After the transfer is complete BINARY
  mode will be restored to the pre-transfer state.

SET TELNET BUG { BINARY-ME-MEANS-U-TOO, BINARY-U-MEANS-ME-TOO,
                 INFINITE-LOOP-CHECK, SB-IMPLIES-WILL-DO } { ON, OFF }
  Set to ON to try to overcome common bugs in Telnet servers:
  BINARY-ME-MEANS-U-TOO: when binary mode is agreed in one direction,
  assume it in the other too; BINARY-U-MEANS-ME-TOO the other way round;
  INFINITE-LOOP-CHECK: stop answering a peer that keeps repeating the same
  negotiation; SB-IMPLIES-WILL-DO: take a subnegotiation as agreement to
  the option.

SET TELNET DEBUG { ON, OFF }
  Set to ON to display Telnet negotiations as they happen.

SET TELNET ECHO { LOCAL, REMOTE }
  Initial TELNET echoing state, LOCAL or REMOTE.  Normally REMOTE.
  Generally there is no need to change this, since the remote host
  negotiates the echo state.

SET TELNET ENVIRONMENT { variable-name [ value ] | ON | OFF }
  This feature lets Xamber send the values of certain environment
  variables to the other computer if it asks for them.  The variable-name
  can be any of the "well-known" variables "USER", "JOB", "ACCT",
  "PRINTER", "SYSTEMTYPE", or "DISPLAY".  Some Telnet servers, if given a
  USER value in this way, will accept it and therefore not prompt you for
  user name when you log in.  The default values are taken from your
  environment; use this command to change or remove them.  ON and OFF
  turn the sending of all of them on and off.

SET TELNET LOCATION [ text ]
  Location string to send to the Telnet server if it asks.  By default
  this is picked up from the LOCATION environment variable.  Give this
  command with no text to disable this feature.

SET TELNET NEWLINE-MODE { NVT, BINARY-MODE } { OFF, ON, RAW }
  Determines how carriage returns are handled on TELNET connections.
  There are separate settings for NVT (ASCII) mode and binary mode.
  ON (default for NVT mode) means CRLF represents CR.
  OFF means CR followed by NUL represents CR.
  RAW (default for BINARY mode) means CR stands for itself.

SET TELNET PROMPT-FOR-USERID <prompt>
  Specifies a custom prompt to be used when prompting for a userid.
  Without a prompt, the standard one is used.

SET TELNET REMOTE-ECHO { ON, OFF }
  Applies only to incoming connections, when Xamber is the Telnet
  server.  Whether to echo what the client sends.

SET TELNET TERMINAL-TYPE name
  The terminal type to send to the remote TELNET host.  If none is given,
  your local terminal type (TERM) is sent.

SET TELNET WAIT-FOR-NEGOTIATIONS { ON, OFF }
  Each Telnet option must be fully negotiated either On or Off before the
  session can continue.  This is especially true with options that require
  subnegotiations such as Terminal Type and New Environment.  By default
  Xamber waits for the negotiations when the connection is made; OFF
  goes on at once.

  Also see SET TELOPT, SHOW TELNET, TELOPT.
)X";

// The position of a setting decides which side it governs: the first is for this end and the
// optional second for the peer. For example, ECHO REFUSED REQUESTED means that this side never
// agrees to echo, while the peer is asked to do so. REQUIRED is the one policy that can end a
// connection, so it differs from REQUESTED only when the other side refuses. The list of option
// names is kept by hand.
const char *const hstelopt = R"X(Syntax: SET TELOPT [ { /CLIENT, /SERVER } ] option
    { ACCEPTED, REFUSED, REQUESTED, REQUIRED }
    [ { ACCEPTED, REFUSED, REQUESTED, REQUIRED } ]
  SET TELOPT lets you specify policy requirements for Xamber's Telnet
  client or for its Telnet server.  The first setting is for this side
  of the connection (WILL), the second for the peer (DO):
    REFUSED   - the option is never agreed to;
    ACCEPTED  - the option is agreed to when the other side asks;
    REQUESTED - the option is asked for, and agreed to;
    REQUIRED  - the option is asked for, and the connection is closed
                when the other side refuses it.
  The options are BINARY-MODE, ECHO, NAWS, NEW-ENVIRONMENT, SEND-LOCATION,
  SUPPRESS-GO-AHEADS, TERMINAL-TYPE, XAMBER and XDISPLAY-LOCATION.
  /CLIENT (the default) sets the policy of Xamber's Telnet client; /SERVER
  that of the Internet Xamber Service.  SHOW TELNET shows the policies.
)X";

// The fallback runs from an explicit SET to the environment and then to a fixed directory. With no
// SET and TMPDIR absent, a TEMP of /var/work gives /var/work; with none of the three variables
// present the result is /tmp. The raw literal keeps \v(tmpdir) readable as typed.
const char *const hstempdir = R"X(Syntax: SET TEMP-DIRECTORY [ directory ]
  Overrides automatic assignment of \v(tmpdir) variable, normally the
  environment variable TMPDIR (or TEMP or TMP), else /tmp.)X";

// Several of these settings lean on each other. With ESCAPE-CHARACTER disabled, a trigger string
// is the way back that the text names, so the trigger should be set first. DEBUG ON also turns on
// the debugging described in the Telnet text. When the local character set is left out, it is
// taken from the FILE CHARACTER-SET, but naming one here does not change that setting. For APC, ON
// filters out commands such as DELETE and RUN, while UNCHECKED lets the host execute those as
// well.
const char *const hsterminal = R"X(Syntax: SET TERMINAL parameter value
  Xamber does no terminal emulation: during CONNECT, characters pass
  between your own terminal and the connection, and these settings say
  how.  SET TERMINAL TYPE is not supported.

SET TERMINAL APC { ON, OFF, UNCHECKED }
  Controls execution of Application Program Commands sent by the host while
  Xamber is in CONNECT mode.  ON allows execution of "safe" commands and
  disallows potentially dangerous commands such as DELETE, RENAME, OUTPUT,
  and RUN (the default).  OFF prevents execution of APCs.  UNCHECKED
  allows execution of all APCs.

SET TERMINAL AUTODOWNLOAD { ON, OFF }
  Enables/disables automatic switching into file-transfer mode when a
  Xamber file transfer has been initiated on the other end while in
  CONNECT mode.  ON is the default.

SET TERMINAL BYTESIZE { 7, 8 }
  Use 7- or 8-bit characters between Xamber and the remote computer during
  terminal sessions.  The default is 8.

SET TERMINAL CHARACTER-SET <remote-cs> [ <local-cs> ]
  Specifies the character set used by the remote host, <remote-cs>, and the
  character set used by Xamber locally, <local-cs>.  If you don't specify
  the local character set, the current FILE CHARACTER-SET is used.  When
  you specify a different local character set, SET FILE CHARACTER-SET is
  not changed.  TRANSPARENT means no translation.  UTF8 can not be the
  local set.

SET TERMINAL CR-DISPLAY { CRLF, NORMAL }
  Specifies how incoming carriage return characters are to be displayed
  on your screen.

SET TERMINAL DEBUG { ON, OFF }
  Turns terminal session debugging on and off.  When ON, incoming control
  characters are displayed symbolically, rather than be taken as formatting
  commands.  SET TERMINAL DEBUG ON implies SET TELNET DEBUG ON.

SET TERMINAL ECHO { LOCAL, REMOTE }
  Specifies which side does the echoing during terminal connection.

SET TERMINAL ESCAPE-CHARACTER { ENABLED, DISABLED }
  Turns on/off the ability to escape back from CONNECT mode using the SET
  ESCAPE character.  If you disable it you can still get back using the
  a trigger string (SET TERMINAL TRIGGER).

SET TERMINAL HEIGHT <number>
  Tells the number of rows (lines) on your terminal screen.

SET TERMINAL LOCKING-SHIFT { OFF, ON }
  Tells Xamber whether to use Shift-In/Shift-Out control characters
  (locking shifts) to send 8-bit characters over a 7-bit connection.

SET TERMINAL NEWLINE-MODE { OFF, ON }
  Tells whether to send CRLF (carriage return and line feed) when you type
  CR (press the Return or Enter key) in CONNECT mode.

SET TERMINAL PRINT { ON, OFF }
  Copy what arrives during CONNECT to the printer (SET PRINTER) as well.

SET TERMINAL TRIGGER <string>
  Specifies a string that, when detected during any subsequent CONNECT
  session, is to cause automatic return to command mode.  Give this command
  without a string to cancel the current trigger.  See HELP CONNECT for
  additional information.

SET TERMINAL WIDTH <number>
  Tells the number of columns in your terminal screen.
)X";

// The separator stands in brackets inside the BRIEF choice, so it belongs to that format alone;
// FTP and VERBOSE take no argument. BRIEF and FTP give one line per file and suit loading into
// other programs, while VERBOSE spreads out and is meant for reading.
const char *const hstranslog = R"X(Syntax: SET TRANSACTION-LOG { BRIEF [ separator ], FTP, VERBOSE }
  Selects the transaction-log format; BRIEF and FTP have one line per file
  that can be loaded into a spreadsheet or database; VERBOSE has a more
  detailed layout.  The separator of BRIEF is normally a comma.)X";

// In CANCELLATION the nested brackets mean that a number can only follow a code. ON 3 2, for
// example, requires two Ctrl-C characters in a row, so a single stray one does not stop the
// transfer. SLOW-START changes how the packet length reaches its maximum and not the maximum
// itself, which comes from the negotiated lengths. PROTOCOL is a synonym, so its details stay in
// the protocol text and are not repeated here. The character-set names are listed by hand.
const char *const hstransfer = R"X(Syntax: SET TRANSFER (or XFER) parameter value

Choices:

SET TRANSFER BELL { OFF, ON }
  Whether to ring the terminal bell at the end of a transfer.

SET TRANSFER CANCELLATION { OFF, ON [ <code> [ <number> ] ] }
  OFF disables remote-mode packet-mode cancellation.  ON enables it.
  The optional <code> is the control character to use for cancellation.
  The optional <number> is how many consecutive occurrences of the given
  control character are required for cancellation.

SET TRANSFER CHARACTER-SET name
  Selects the character set used to represent textual data in Xamber
  packets.  Text characters are translated to/from the FILE CHARACTER-SET.
  Choices:

  TRANSPARENT (no translation, the default)
  ASCII
  LATIN1-ISO (ISO Latin Alphabet 1)
  LATIN2-ISO (ISO Latin Alphabet 2)
  LATIN9-ISO (ISO Latin Alphabet 9)
  CYRILLIC-ISO (ISO Latin/Cyrillic)
  GREEK-ISO (ISO Latin/Greek)
  HEBREW-ISO (ISO Latin/Hebrew)
  EUC-JP (Japanese Extended UNIX Code)
  UCS2 (ISO 10646 / Unicode 2-byte form)
  UTF8 (ISO 10646 / Unicode 8-bit serialized transformation format)

SET TRANSFER CRC-CALCULATION { OFF, ON }
  Whether a CRC of each file is computed for the transaction log.

SET TRANSFER DISPLAY { BRIEF, CRT, FULLSCREEN, NONE, SERIAL }
  Choose the desired format for the progress report to be displayed on
  your screen during file transfers when Xamber is in local mode.
  FULLSCREEN requires your terminal type be set correctly; the others
  are independent of terminal type.  FULLSCREEN may be followed by
  THERMOMETER or NO-THERMOMETER.

SET TRANSFER INTERRUPTION { ON, OFF }
  Whether a transfer in progress can be interrupted by keys: X cancels
  the file, Z the group, E sends an error packet, Ctrl-C stops at once.

SET TRANSFER LOCKING-SHIFT { OFF, ON, FORCED }
  Whether to use locking-shift protocol when transferring 8-bit text files
  over 7-bit connections.

SET TRANSFER MODE { AUTOMATIC, MANUAL }
  Automatic (the default) means Xamber should automatically go into binary
  file-transfer mode and use literal filenames if the other Xamber says it
  has a compatible file system, e.g. UNIX-to-UNIX, but not UNIX-to-DOS.
  It also chooses text or binary mode per file by SET FILE PATTERNS.

SET TRANSFER PIPES { ON, OFF }
  Whether files can be sent from and received into commands (SEND
  /COMMAND, GET of a name that begins with "!").

SET TRANSFER PROTOCOL name
  Synonym for SET PROTOCOL (q.v.).

SET TRANSFER SLOW-START { OFF, ON }
  ON (the default) tells Xamber, when sending files, to gradually build up
  the packet length to the maximum negotiated length.  OFF means start
  sending the maximum length right away.

Synonym: SET XFER.  Use SHOW TRANSFER to see SET TRANSFER values.
)X";

// PROMPT and TIMEOUT have to be read together. With the normal prompt of 10 and a timeout of 0, a
// host that never sends a linefeed makes TRANSMIT wait forever; a prompt of 0 sends without
// waiting for one. PAUSE depends on the mode: for 80 characters on one line and a value of 50,
// text mode pauses 50 milliseconds, but binary mode pauses 80 times, or 4000 milliseconds. The \4
// in the EOF section stays visible only because the literal is raw.
const char *const hstransmit = R"X(Syntax: SET TRANSMIT parameter value
  Controls the behavior of the TRANSMIT command (see HELP TRANSMIT):

SET TRANSMIT ECHO { ON, OFF }
  Whether to echo text to your screen as it is being transmitted.

SET TRANSMIT EOF text
  Text to send after end of file is reached, e.g. \4 for Ctrl-D.

SET TRANSMIT FILL number
  ASCII value of a character to insert into blank lines, 0 for none.
  Applies only to text mode.  0 by default.

SET TRANSMIT LINEFEED { ON, OFF }
  Transmit linefeeds as well as carriage returns in text mode.
  Normally OFF.

SET TRANSMIT LOCKING-SHIFT { ON, OFF }
  Whether to use SO/SI for transmitting 8-bit data when PARITY is not
  NONE.

SET TRANSMIT PAUSE number
  How many milliseconds to pause after transmitting each line (text mode),
  or each character (binary mode).

SET TRANSMIT PROMPT number
  ASCII value of character to look for from host before sending next line
  when TRANSMITting in text mode; normally 10 (Linefeed).  0 means none;
  don't wait for a prompt.

SET TRANSMIT TIMEOUT number
  Number of seconds to wait for each character to echo when TRANSMIT ECHO
  is ON or TRANSMIT PROMPT is not 0.  If 0 is specified, this means wait
  indefinitely for each echo.
)X";

// The choice is about whole files and not single characters: DISCARD refuses the file itself, so
// nothing of it arrives, while KEEP accepts it although its character set is not recognized.
const char *const hsunknowncs = R"X(Syntax: SET UNKNOWN-CHAR-SET action
  DISCARD (default) means reject any arriving files encoded in unknown
  character sets.  KEEP means to accept them anyway.)X";

// The syntax takes two lines, and the second holds an optional switch that is independent of the
// first choice. It matters for names such as .profile, which a lone asterisk matches only with
// /MATCH-DOT-FILES. SHELL needs another program to be started, hence the NOPUSH exception.
const char *const hswildcard = R"X(Syntax: SET WILDCARD-EXPANSION { XAMBER, SHELL }
          [ { /MATCH-DOT-FILES, /NO-MATCH-DOT-FILES } ]
  XAMBER (the default) means Xamber expands wildcards in file
  specifications itself; SHELL means the system shell does it (not under
  NOPUSH).  The switch tells whether wildcards match names that begin with
  a period.  Also see HELP WILDCARDS.)X";

// The smaller window counts, so 30 here against 4 on the other side gives 4, and raising only one
// end has no effect. The gain comes from delay: with packets of 1000 bytes and a round trip of two
// seconds, one slot moves 500 bytes per second, while 30 slots can move up to 15000. The default
// and the maximum repeat values of the program and must follow them.
const char *const hswindow = R"X(Syntax: SET WINDOW-SIZE number
  Specifies number of slots for sliding windows, i.e. the number of packets
  that can be transmitted before waiting for acknowledgement.  The default
  is 30, the maximum is 32; for use on connections with long delays.  Two
  Xambers agree on the smaller of their window sizes.)X";

}  // namespace

// A row holds a number, a layout tag and a text, in the order in which the texts are defined. The
// numbers are unique in this table but not ascending, starting 42, 38, 64, so code that looks for
// one has to compare row by row; neither the position nor a binary search would find it. A wrong
// number still compiles and attaches the text to another topic. The tag must match the text:
// HT_LINES goes with those that have a final line break, HT_ONE with those that do not.
const hlptopic hlpsets2[] = {
    {42, HT_ONE, hskey},         {38, HT_ONE, hslanguage},     {64, HT_ONE, hslocalecho},
    {43, HT_LINES, hsmacro},     {30, HT_LINES, hsmodem},      {45, HT_LINES, hsnetwork},
    {112, HT_LINES, hsoptions},  {68, HT_LINES, hsoutput},     {20, HT_ONE, hsparity},
    {77, HT_ONE, hsprefixing},   {70, HT_ONE, hsprinter},      {22, HT_ONE, hsprompt},
    {76, HT_LINES, hsprotocol},  {63, HT_ONE, hsquiet},        {32, HT_LINES, hsreceive},
    {97, HT_ONE, hsreliable},    {25, HT_ONE, hsrepeat},       {26, HT_ONE, hsretry},
    {65, HT_ONE, hsscript},      {31, HT_LINES, hssend},       {110, HT_ONE, hsserial},
    {35, HT_LINES, hsserver},    {49, HT_ONE, hssessionlog},   {104, HT_ONE, hssleep},
    {27, HT_ONE, hsspeed},       {109, HT_ONE, hsstopbits},    {98, HT_ONE, hsstreaming},
    {60, HT_ONE, hssuspend},     {40, HT_LINES, hstake},       {82, HT_LINES, hstcp},
    {67, HT_LINES, hstelnet},    {106, HT_LINES, hstelopt},    {80, HT_ONE, hstempdir},
    {33, HT_LINES, hsterminal},  {99, HT_ONE, hstranslog},     {37, HT_LINES, hstransfer},
    {47, HT_LINES, hstransmit},  {41, HT_ONE, hsunknowncs},    {59, HT_ONE, hswildcard},
    {36, HT_ONE, hswindow},
};
// Dividing the size of the array by that of one row gives the number of rows, now 40, so adding a
// row needs no change here. This works only where the full array is visible; a file that sees just
// a declaration without a length cannot use sizeof on it and needs this constant. The cast turns
// the unsigned result of sizeof into an int, which avoids mixing signed and unsigned values in
// loops.
const int nhlpsets2 = (int)(sizeof hlpsets2 / sizeof hlpsets2[0]);
