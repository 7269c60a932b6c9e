// HELP SET texts, ALARM to INPUT (data), and the SET overview.
#include "commands/helptext.h"

// Supplies constant text for the SET help: an introduction stored as an array of lines, and one
// string for each SET parameter. The strings sit in an anonymous namespace, so their names can't
// be used outside this source; hlpsets1 at the end is their only way out, and nhlpsets1 gives its
// length. Nothing here runs or changes at run time. A new text therefore needs both a string and a
// row in hlpsets1, or it can't be reached.
const char *const hlpsetintro[] = {
    "  The SET command establishes communication, file, scripting, or other",
    "  parameters.  The SHOW command can be used to display the values of",
    "  SET parameters.  Help is available for each individual parameter;",
    "  type HELP SET ? to see what's available.",
    "",
};

namespace {

// The strings are raw literals, so line breaks, quotes and backslashes appear exactly as typed,
// and only the closing parenthesis, X and quote together end one. Indentation is part of the
// output. As an example of the two forms described, at 15:00 the value 90 means 15:01:30 today,
// while 14:00:00 means tomorrow.
const char *const hsalarm = R"X(Syntax: SET ALARM [ { seconds, hh:mm:ss } ]
  Sets an alarm for the given number of seconds from now, or for the given
  time of day (tomorrow, when the time has passed today).  IF ALARM is true
  once that time has come.  SET ALARM with nothing after it, or CLEAR
  ALARM, cancels the alarm.)X";

// Zero switches the limit off; it doesn't mean that a question expires at once. The text points to
// IF ASKTIMEOUT because that is how a script tells a timeout from another failure.
const char *const hsasktimer = R"X(Syntax: SET ASK-TIMER number
  A time limit, in seconds, for the answers to ASK, ASKQ, GETOK and GETC;
  0 (the default) means no limit.  When the time runs out, IF ASKTIMEOUT
  is true.)X";

// Two levels are described and must stay distinct. ALL changes every individual setting, while ON
// or OFF without a name works the master switch. After DATE OFF, then ATTRIBUTES OFF and
// ATTRIBUTES ON, the date is still off; after ALL ON it would be on.
const char *const hsattributes = R"X(Syntax: SET ATTRIBUTES name ON or OFF
  Use this command to enable (ON) or disable (OFF) the transmission of
  selected file attributes along with each file, and to handle or ignore
  selected incoming file attributes, including:
   CHARACTER-SET:  The transfer character set for text files
   DATE:           The file's creation date
   DISPOSITION:    Unusual things to do with the file, like MAIL or PRINT
   LENGTH:         The file's length
   PROTECTION:     The file's protection (permissions)
   SYSTEM-ID:      Machine/Operating system of origin
   TYPE:           The file's type (text or binary)

You can also specify ALL to select all of them.  Examples:

   SET ATTR DATE OFF
   SET ATTR LENGTH ON
   SET ATTR ALL OFF

SET ATTRIBUTES ON or OFF by itself turns the attribute exchange as a
whole on or off, without changing the individual settings.
)X";

// The sense is easy to turn round when editing: OFF is the value that makes prompts and messages
// appear, because it denies that the program is in the background.
const char *const hsbackground = R"X(Syntax: SET BACKGROUND { OFF, ON }
  SET BACKGROUND OFF forces prompts and messages to appear on your screen
  even though Xamber thinks it is running in the background; ON keeps them
  away as for a program run in the background.)X";

// The two values aren't symmetrical: OFF silences the bell everywhere, but ON only permits it, and
// SET TRANSFER BELL can still keep it quiet for transfers.
const char *const hsbell = R"X(Syntax: SET BELL { OFF, ON }
  ON (the default) enables ringing of the terminal bell (beep) except
  where it is disabled in certain circumstances, e.g. by SET TRANSFER
  BELL; OFF disables ringing of the bell everywhere, for example in
  command completion and at the end of file transfers.)X";

// The default and the fallback differ: 3 is what this side asks for, 1 is what is used when the
// other side doesn't agree. BLANK-FREE-2 is the one choice that isn't a bare number, so it has to
// be spelled out in the list.
const char *const hsblockcheck = R"X(Syntax: SET BLOCK-CHECK type
  Type of packet block check to be used for error detection, 1, 2, 3, or
  BLANK-FREE-2.  Type 1 is standard, and catches most errors.  Types 2 and 3
  specify more rigorous checking at the cost of higher overhead.  The
  BLANK-FREE-2 type is the same as Type 2, but is guaranteed to contain no
  blanks.  The default is 3; the other side must agree, else type 1 is
  used.)X";

// The text contains a literal percent-s, so it must be written out as data and never passed as a
// format string. The placeholder rule in numbers of words: with options "-a %s -b" the URL lands
// between the two options, and with "-a" alone it comes last.
const char *const hsbrowser = R"X(Syntax: SET BROWSER [ pathname [ options ] ]
  Specifies the Web browser that the BROWSE command starts, with any
  options it needs; the URL goes where "%s" stands in the options, or
  after them.  Without a name, the environment variable BROWSER is used.)X";

// One number serves both directions: SET BUFFERS 90000 gives 90000 to sending and 90000 to
// receiving, while a second number changes the receiving side only.
const char *const hsbuffers = R"X(Syntax: SET BUFFERS n1 [ n2 ]
  Changes the overall amount of memory allocated for SEND and RECEIVE packet
  buffers, respectively.  Bigger numbers let you have longer packets and more
  window slots.  If n2 is omitted, the same value as n1 is used.)X";

// AUTO makes an exception for DIAL because a modem normally raises carrier only once a call has
// been answered, so commands must reach it before that. The optional seconds belong to ON alone,
// which is why the last sentence names that value again although the syntax line allows the number
// after any of them.
const char *const hscarrier = R"X(Syntax: SET CARRIER-WATCH { AUTO, OFF, ON } [ seconds ]
  Attempts to control treatment of carrier (the Data Carrier Detect signal)
  on serial communication (SET LINE or SET PORT) devices.  ON means that
  carrier is required at all times.  OFF means carrier is never required.
  AUTO (the default) means carrier is required at all times except during
  the DIAL command.  Correct operation of carrier-watch depends on the
  capabilities of the underlying OS, drivers, devices, and cables.  If you
  need to CONNECT to a serial device that is not asserting carrier, and
  Xamber won't let you, use SET CARRIER-WATCH OFF.  Use SHOW
  COMMUNICATIONS to display the CARRIER-WATCH setting.  With ON, the
  number of seconds to wait for carrier when opening the line may follow.
)X";

// Covers IF, SWITCH and the like. INPUT has a case setting of its own, described under SET INPUT
// CASE in hsinput with the same rule of scope, so keep the two descriptions in step.
const char *const hscase = R"X(Syntax: SET CASE { ON, OFF }
  Tells whether alphabetic case is significant in string comparisons
  done by IF, SWITCH and other commands.  This setting is local to the
  current macro or command file, and inherited by subordinate macros and
  take files.)X";

// The leading colon in the format line matters, since an empty element stands for the current
// directory: ":/a/:/b/" searches the current directory, then /a/, then /b/. The doubled braces in
// the MESSAGE part are literal: the outer pair encloses the list and each inner pair one name, up
// to 8 of them.
const char *const hscd = R"X(Syntax: SET CD { PATH, MESSAGE } value

SET CD PATH path
  Overrides normal CDPATH environment variable, which tells the CD command
  where to look for directories to CD to if you don't specify them fully.
  The format is:

    set cd path :directory:directory:...

  and each directory should end with a slash.  An empty element stands
  for the current directory.

SET CD MESSAGE { OFF, ON, FILE list }
  Specifies whether to display the contents of a file in the new
  directory after changing to it with CD, and which file names to look
  for: a list of up to 8 names, {{name1}{name2}...}.
)X";

// Closely tied to hscontrol and its prefixing: a channel that passes all 256 byte values lets most
// control characters travel without a prefix. AUTO has no fixed answer, so the text names what
// decides it, the RELIABLE setting and the kind of connection.
const char *const hsclearchannel = R"X(Syntax: SET CLEAR-CHANNEL { ON, OFF, AUTO }
  Tells whether the file-transfer data channel is "clear" -- i.e. all 256
  byte values can pass through unharmed.  When the channel is clear, most
  control characters need not be prefixed in file transfers.  AUTO (the
  default) means clear when the connection is reliable, as SET RELIABLE
  and the kind of connection say.)X";

// Each parameter has a full SET COMMAND heading at the left margin and its explanation indented
// below, so a reader can find one while paging. Zero has a special meaning for RECALL-BUFFER-SIZE,
// where it turns recall off. The HEIGHT value feeds the paging that MORE-PROMPTING switches on and
// off, while WIDTH concerns the "?" listings.
const char *const hscommand = R"X(Syntax: SET COMMAND parameter value

SET COMMAND AUTODOWNLOAD { ON, OFF }
  When a file transfer is started at the Xamber prompt by the other end
  (a packet arrives where a command is expected, in remote mode), take it
  up at once.  Default ON.

SET COMMAND BYTESIZE { 7, 8 }
  Informs Xamber whether to use 7- or 8-bit characters at the command
  prompt.  Default 8.

SET COMMAND HEIGHT number
  Informs Xamber of the height of the command screen, for paging.  Xamber
  learns it from the terminal when it can.

SET COMMAND WIDTH number
  Informs Xamber of the width of the command screen, for "?" listings.

SET COMMAND INTERRUPTION { ON, OFF }
  Whether Ctrl-C interrupts a command, a macro or a command file.

SET COMMAND MORE-PROMPTING { ON, OFF }
  ON (the default) enables the "more?" prompt at the end of each screenful
  of long listings and help texts.

SET COMMAND QUOTING { ON, OFF }
  Whether the backslash is a quoting character at the prompt and in
  command files.  Default ON.

SET COMMAND RECALL-BUFFER-SIZE number
  How many commands to keep for recall with Ctrl-P and Ctrl-N; 0 turns
  recall off.  Default 10.

SET COMMAND RETRY { ON, OFF }
  Whether a command with a bad field is shown again so that you can
  correct it, instead of being thrown away.
)X";

// The range has gaps: 1-31 gives 31 codes, 127-159 gives 33 and 255 one more, so ALL stands for 65
// codes. Code 0 isn't among them and can't be chosen here. Several codes fit in one command, as in
// SET CONTROL UNPREFIXED 1 2 3, which leaves the other 62 as they were.
const char *const hscontrol = R"X(Syntax: SET CONTROL-CHARACTER { PREFIXED, UNPREFIXED } { <code>..., ALL }
  <code> is the numeric ASCII code for a control character 1-31, 127-159,
  or 255.  The word "ALL" means all characters in this range.

  PREFIXED <code> means the given control character must be converted to a
  printable character and prefixed, the default for all control characters.

  UNPREFIXED <code> means you think it is safe to send the given control
  character as-is, without a prefix.  USE THIS OPTION AT YOUR OWN RISK!

  SHOW CONTROL to see current settings.  SET CONTROL PREFIXED ALL is
  recommended for safety.  You can include multiple <code> values in one
  command, separated by spaces.  Also see SET PREFIXING.
)X";

// The counter is local, so a loop inside a called macro can count without disturbing its caller.
// Unlike the text for SET CASE, this one promises no inheritance by subordinate macros.
const char *const hscount = R"X(Syntax: SET COUNT number
  Example: SET COUNT 5
  Set up a loop counter, for use with IF COUNT.  Local to the current macro
  or take file.)X";

// SESSION and ON go to different places, the CONNECT screen and the debug.log file, and OFF ends
// both. TIMESTAMPS is the odd one in the list, as it takes a further ON or OFF and only changes
// the form of the log lines.
const char *const hsdebug = R"X(Syntax: SET DEBUG { SESSION, ON, OFF, TIMESTAMPS }
  SESSION means display control and 8-bit characters symbolically during
  CONNECT mode.  ON means log debugging information to file debug.log.
  OFF means turn off both session and file debugging.  TIMESTAMPS ON
  adds the time of day to each debug-log line.)X";

// A synonym, so the text just refers to CD and leaves the details to that command's help.
const char *const hsdefault = R"X(Syntax: SET DEFAULT directory
  The same as CD: changes the current directory.)X";

// Leaving out the number isn't the same as giving 0: SET DELAY alone means 5 seconds, SET DELAY 0
// means no wait.
const char *const hsdelay = R"X(Syntax: SET DELAY number
  Number of seconds to wait before sending first packet after SEND command,
  in remote mode, giving you time to escape back to the other program and
  start the receiver.  Up to 999; SET DELAY with no number gives 5.)X";

// Headings follow each other without blank lines because there are so many parameters. Matching
// prefixes and suffixes share one entry, as do PULSE-COUNTRIES and TONE-COUNTRIES. RESTRICT names
// a threshold, not a single kind: LONG-DISTANCE refuses long-distance and international calls but
// still lets local ones through. In TIMEOUT, 0 asks for a computed time, not for an immediate end.
// The MACRO result replaces the number, so such a macro has to return what is to be dialed.
const char *const hsdial = R"X(Syntax: SET DIAL parameter value
  Controls how the DIAL command works.  Parameters:

SET DIAL AREA-CODE [ <number> ]
  Area code of the phone you are calling from, used for converting
  portable phone numbers.
SET DIAL CONFIRMATION { ON, OFF }
  Whether to ask you to confirm each number before it is dialed.
SET DIAL CONNECT { AUTO, ON, OFF } [ { QUIET, VERBOSE } ]
  Whether to enter CONNECT mode automatically after a successful call:
  AUTO only when the DIAL command was typed at the prompt.
SET DIAL CONVERT-DIRECTORY { ASK, ON, OFF }
  Whether to convert old-style dialing directories to the new format.
SET DIAL COUNTRY-CODE <number>
  Country code of the phone you are calling from; it also chooses default
  long-distance and international prefixes.
SET DIAL DIRECTORY [ filename [ filename [ ... ] ] ]
  Names the dialing directories that DIAL and LOOKUP search for names.
SET DIAL DISPLAY { ON, OFF }
  Whether to show the dialogue with the modem while dialing.
SET DIAL FORCE-LONG-DISTANCE { ON, OFF }
  Whether to dial every call in long-distance form.
SET DIAL HANGUP { ON, OFF }
  Whether to hang up the modem before dialing.
SET DIAL IGNORE-DIALTONE { ON, OFF }
  Whether to dial without waiting for a dial tone.
SET DIAL INTERVAL <number>
  Seconds to wait between redial attempts (at most 128).
SET DIAL INTL-PREFIX <text>, SET DIAL INTL-SUFFIX <text>
  What to dial before and after an international number.
SET DIAL LC-AREA-CODES [ <list> ]
  Area codes to which calls from your area are local.
SET DIAL LC-PREFIX <text>, SET DIAL LC-SUFFIX <text>
  What to dial before and after a local number.
SET DIAL LD-PREFIX <text>, SET DIAL LD-SUFFIX <text>
  What to dial before and after a long-distance number.
SET DIAL MACRO [ name ]
  A macro to run just before each number is dialed, with the number as
  its argument; its return value is dialed instead.
SET DIAL METHOD { AUTO, DEFAULT, TONE, PULSE }
  How the modem dials; AUTO chooses by the country code.
SET DIAL PACING <number>
  Milliseconds to pause between characters sent to the modem.
SET DIAL PBX-EXCHANGE <number> [ <number> [ ... ] ]
  The exchanges of the PBX you are calling from; a call to another phone
  of the same PBX is dialed with the PBX-INSIDE-PREFIX.
SET DIAL PBX-INSIDE-PREFIX <text>
  What to dial before an internal call of your PBX.
SET DIAL PBX-OUTSIDE-PREFIX <text>
  What to dial to get an outside line from your PBX.
SET DIAL PREFIX <text>
  What to dial before every number.
SET DIAL PULSE-COUNTRIES <list>, SET DIAL TONE-COUNTRIES <list>
  Country codes where pulse dialing is required, or tone dialing is
  available.
SET DIAL RESTRICT { INTERNATIONAL, LONG-DISTANCE, LOCAL, NONE }
  Refuse to dial calls of the given kind and beyond.
SET DIAL RETRIES <number>
  How many times to try dialing a number.
SET DIAL SORT { ON, OFF }
  Whether the numbers of a directory entry are tried cheapest first.
SET DIAL SUFFIX <text>
  What to dial after every number.
SET DIAL TEST { ON, OFF }
  Show what would be dialed without dialing.
SET DIAL TIMEOUT <number> [ <number> ]
  Seconds to wait for the call to complete (0 = computed from the
  modem's settings), and the difference between Xamber's timeout and the
  modem's own.
SET DIAL TOLL-FREE-AREA-CODE [ <number> [ <number> [ ... ] ] ]
  The toll-free area codes of your country.
SET DIAL TOLL-FREE-PREFIX <text>
  What to dial before a toll-free number.

See also SET MODEM, DIAL, LOOKUP, SHOW DIAL.
)X";

// This closes the connection when carrier drops; whether the program then ends as well is a
// separate matter, covered by ON-DISCONNECT in hsexit.
const char *const hsdisconnect = R"X(Syntax: SET DISCONNECT { ON, OFF }
  Whether to close the connection when the carrier (Data Carrier Detect
  signal) of a serial line is lost.  Default OFF.)X";

// A wrong choice shows on the screen: HALF with a host that echoes doubles each typed character,
// and FULL with one that doesn't shows nothing of what is typed.
const char *const hsduplex = R"X(Syntax: SET DUPLEX { FULL, HALF }
  During CONNECT: FULL means remote host echoes, HALF means Xamber
  does its own echoing.)X";

// Follows the pattern of hsbrowser, with a file name in place of the URL and EDITOR as the
// environment variable. It holds a literal percent-s too, so the same care applies when printing
// it.
const char *const hseditor = R"X(Syntax: SET EDITOR [ pathname [ options ] ]
  Specifies the editor that the EDIT command starts, with any options it
  needs; the file name goes where "%s" stands in the options, or after
  them.  Without a name, the environment variable EDITOR is used.)X";

// The number 28 comes from ASCII: the backslash is 92, and a control character is 64 less, 92 - 64
// = 28. The backslash in the text needs no doubling because the literal is raw.
const char *const hsescape = R"X(Syntax: SET ESCAPE number
  Decimal ASCII value for escape character during CONNECT, normally 28
  (Control-\).  Type the escape character followed by C to get back to the
  Xamber prompt.)X";

// STATUS is only a fallback, since a status given to EXIT itself takes its place. WARNING has
// three values because ON depends on a connection that might still be active, while ALWAYS asks
// without looking at that.
const char *const hsexit = R"X(Syntax: SET EXIT { ON-DISCONNECT, STATUS, WARNING } value
  ON-DISCONNECT { ON, OFF }
    Whether Xamber exits when a connection it is using is lost.
  STATUS number
    Sets the exit status that Xamber ends with, unless EXIT gives one.
  WARNING { ON, OFF, ALWAYS }
    ON: EXIT asks for confirmation when a connection might still be
    active; ALWAYS asks every time; OFF never asks.
)X";

// The pattern entries follow one another because they work as a chain: with PATTERNS on, a name
// that matches a text or binary pattern decides the mode, and a name that matches neither falls
// back to TYPE. In COLLISION, BACKUP and RENAME are mirror images: the first gives the old file a
// new name, the second the incoming one. INCOMPLETE is also reachable as a command of its own,
// whose text in hsincomplete refers back here, so its choices and default are explained only in
// this string.
const char *const hsfile = R"X(Syntax: SET FILE parameter value
Sets file-related parameters.  Use SHOW FILE to view them.  Also see SET
(and SHOW) TRANSFER and PROTOCOL.

SET FILE TYPE { TEXT, BINARY }
  How file contents are to be treated during file transfer in the absence
  of any other indication.  TYPE can be TEXT for conversion of record format
  and character set, which is usually needed when transferring text files
  between unlike platforms (e.g. UNIX and Windows), or BINARY for no
  conversion if TRANSFER MODE is MANUAL, which is not the default.  Use
  BINARY with TRANSFER MODE MANUAL for executable programs or binary data or
  whenever you wish to duplicate the original contents of the file exactly.
  Also see SET FILE PATTERNS, TEXT-PATTERNS and BINARY-PATTERNS.

SET FILE BYTESIZE { 7, 8 }
  Normally 8.  If 7, truncate the 8th bit of all file bytes.

SET FILE CHARACTER-SET name
  Tells the encoding of the local file, ASCII by default.
  The names ITALIAN, PORTUGUESE, NORWEGIAN, etc, refer to 7-bit ISO-646
  national character sets.  LATIN1-ISO is the 8-bit ISO 8859-1 Latin
  Alphabet 1 for Western European languages, LATIN9-ISO its successor
  with the Euro sign, LATIN2-ISO is ISO 8859-2 for Eastern European
  languages that are written with Roman letters.
  NEXT-MULTINATIONAL is the 8-bit character set of the NeXT workstation,
  DEC-MULTINATIONAL, DG-INTERNATIONAL, HP-ROMAN8, MACINTOSH-LATIN and
  APPLE-QUICKDRAW are those of other makers.  The CPnnn sets are PC and
  Windows code pages.  MAZOVIA-PC is a PC code page used in Poland.
  KOI8-CYRILLIC, CYRILLIC-ISO, CP855-CYRILLIC and CP866-CYRILLIC are 8-bit
  Cyrillic character sets; SHORT-KOI is a 7-bit ASCII coding for
  Cyrillic, and BULGARIA-PC a PC code page used in Bulgaria.
  HEBREW-ISO is ISO 8859-8 Latin/Hebrew, CP862-HEBREW the Hebrew PC code
  page, HEBREW-7 is like ASCII with the lowercase letters replaced by
  Hebrew.  GREEK-ISO is ISO 8859-7 Latin/Greek, CP869-GREEK the Greek PC
  code page, ELOT927-GREEK is like ASCII with the lowercase letters
  replaced by Greek.
  JAPANESE-EUC, JIS7-KANJI, ISO2022JP-KANJI, DEC-KANJI and SHIFT-JIS-KANJI
  are Japanese Kanji character sets.
  UCS2 is the 2-byte form of the Universal Character Set, and UTF8 its
  8-bit transformation format.
  Type SET FILE CHAR ? for a complete list of file character sets.

SET FILE COLLISION option
  Tells what to do when a file arrives that has the same name as
  an existing file.  The options are:
   BACKUP - Rename the old file to a new, unique name and store the
     incoming file under the name it was sent with.
   OVERWRITE - Overwrite (replace) the existing file.
   APPEND - Append the incoming file to the end of the existing file.
   DISCARD - Refuse and/or discard the incoming file.
   RENAME - Give the incoming file a unique name (name.~n~), keeping the
     existing file as it is.
   UPDATE - Accept the incoming file only if newer than the existing file.

SET FILE DESTINATION { DISK, PRINTER, SCREEN, NOWHERE }
  DISK (default): Store incoming files on disk.
  PRINTER:        Send incoming files to SET PRINTER device.
  SCREEN:         Display incoming files on screen (local mode only).
  NOWHERE:        Do not put incoming files anywhere (use for calibration).

SET FILE DOWNLOAD-DIRECTORY [ <directory-name> ]
  The directory into which all received files should be placed.  By
  default, received files go into your current directory.

SET FILE END-OF-LINE { CR, CRLF, LF }
  Use this command to specify CR, CRLF, or LF as the line terminator
  of local text files; LF, the system's own, is the default.

SET FILE INCOMPLETE { AUTO, KEEP, DISCARD }
  What to do with an incompletely received file: KEEP or DISCARD; AUTO
  (the default) keeps it only in binary mode, when it can be resumed.

SET FILE NAMES { CONVERTED, LITERAL }
  File names are normally CONVERTED to "common form" during transmission
  (e.g. lowercase to uppercase, extra periods changed to underscore, etc).
  LITERAL means use filenames literally (useful between like systems).  Also
  see SET SEND PATHNAMES and SET RECEIVE PATHNAMES.

SET FILE OUTPUT { { BUFFERED, UNBUFFERED } [ size ], BLOCKING, NONBLOCKING }
  Lets you control the disk output buffer for incoming files.  Buffered
  blocking writes are normal.  Nonblocking writes might be faster on some
  systems but might also be risky, depending on the underlying file service.
  Unbuffered writes might be useful in critical applications to ensure that
  cached disk writes are not lost in a crash, but will probably also be
  slower.  The optional size parameter after BUFFERED or UNBUFFERED lets you
  change the disk output buffer size; this might make a difference in
  performance.

SET FILE PATTERNS { ON, OFF, AUTO }
  ON (the default) means to use filename pattern lists to determine whether
  to send a file in text or binary mode.  OFF means to send all files in
  the prevailing mode.  AUTO is like ON if the other Xamber accepts
  Attribute packets and like OFF otherwise.

SET FILE BINARY-PATTERNS [ <pattern> [ <pattern> ... ] ]
  Zero or more filename patterns which, if matched, cause a file to be sent
  in binary mode when FILE PATTERNS are ON.  HELP WILDCARDS for a description
  of pattern syntax.  SHOW PATTERNS to see the current list.

SET FILE TEXT-PATTERNS [ <pattern> [ <pattern> ... ] ]
  Zero or more filename patterns which, if matched, cause a file to be sent
  in text mode when FILE PATTERNS is ON; if a file does not match a text or
  binary pattern, the prevailing SET FILE TYPE is used.

SET FILE UCS BOM { ON, OFF }
  Whether to write a Byte Order Mark when creating a UCS-2 file.

SET FILE UCS BYTE-ORDER { BIG-ENDIAN, LITTLE-ENDIAN }
  Byte order to use when creating UCS-2 files, and to use when reading UCS-2
  files that do not start with a Byte Order Mark.
)X";

// Two forms are described. A switch stores a choice for one kind of connection, so SET FLOW /MODEM
// RTS/CTS affects modem connections, while SET FLOW XON/XOFF without a switch acts on the current
// connection. The slash in RTS/CTS and XON/XOFF is part of the keyword and doesn't start a switch.
const char *const hsflow = R"X(Syntax: SET FLOW-CONTROL [ switch ] value
  Selects the type of flow control to use during file transfer, terminal
  connection, and script execution.

  Switches let you associate a particular kind of flow control with each
  kind of connection: /REMOTE, /MODEM, /DIRECT-SERIAL, /TCPIP.  Type SHOW
  FLOW to see the current associations; type SET FLOW without a switch to
  choose the flow control for the connection you have now:

  KEEP     - Do not change the device's current flow-control setting.
  NONE     - No flow control.
  RTS/CTS  - Hardware flow control.
  XON/XOFF - Software flow control.

  The flow control of each kind of connection is chosen automatically
  when the connection is made, unless you set it yourself.
)X";

// Shorter than the editor and browser texts on purpose of content: it describes no placeholder and
// no environment variable, so those rules shouldn't be carried over from them.
const char *const hsftpclient = R"X(Syntax: SET FTP-CLIENT [ pathname [ options ] ]
  Names the FTP program that the FTP command runs, with any options it
  needs.)X";

// The sample error holds a backslash followed by f, which an ordinary literal would turn into a
// form feed; the raw literal keeps it as two characters. The two settings answer different
// questions: DIAGNOSTICS decides what text a failed function leaves behind, ERROR whether the
// command around it fails.
const char *const hsfunction = R"X(Syntax: SET FUNCTION { DIAGNOSTICS, ERROR } { ON, OFF }
  DIAGNOSTICS: whether a function that fails is replaced by an error text
  such as <ERROR:ARG_NOT_NUMERIC:\fsubstring()> (ON, the default) or by
  nothing (OFF).
  ERROR: whether a command that contains a failing function fails too.)X";

// The names are shorthand for ASCII codes, so CODE 17 is the same as XON and CODE 10 the same as
// LF. A character without a name needs the number, for example CODE 13 for carriage return.
const char *const hshandshake = R"X(Syntax: SET HANDSHAKE { NONE, XON, LF, BELL, ESC, CODE number }
  Character to use for half duplex line turnaround handshake during file
  transfer.  Xamber waits for this character from the other computer
  before sending its next packet.  Default is NONE; you can give a numeric
  ASCII value for the character with CODE.)X";

// Position matters, so the switches come in two groups: those before the host name choose the
// network, the login and what follows a successful connection, those after the service choose the
// protocol. USERID has three cases: with a name that name is sent, with nothing after the colon no
// user ID is sent, and without the switch the current \v(userid) is sent. Those two characters,
// backslash and v, would become a vertical tab in an ordinary literal. An asterisk as host turns
// the command round, from calling to waiting for a call.
const char *const hshost = R"X(Syntax: SET HOST [ switches ] hostname-or-address [ service ] [ switch ]
  Establishes a connection to the specified network host on the currently
  selected network type.  For TCP/IP connections, the default service is
  TELNET; specify a different TCP port number or service name to choose a
  different service.  The first set of switches can be:

 /NETWORK-TYPE:name
   Makes the connection on the given type of network.  Equivalent to SET
   NETWORK TYPE name prior to SET HOST, except that the selected network
   type is used only for this connection.  Type "set host /net:?" to see a
   list.  /NETWORK-TYPE:COMMAND means to make the connection through the
   given system command: its input and output are the connection.
   /NETWORK-TYPE:PSEUDOTERMINAL is the same, through a pseudo-terminal.

 /CONNECT
   "set host /connect" means to enter CONNECT mode automatically if the
   connection is successful.

 /SERVER
   "set host /server" means to enter server mode automatically if the
   connection is successful.

 /USERID:[<name>]
   This switch is equivalent to SET LOGIN USERID <name> or SET TELNET
   ENVIRONMENT USER <name>.  If a string is given, it sent to host during
   Telnet negotiations; if this switch is given but the string is omitted,
   no user ID is sent to the host.  If this switch is not given, your
   current USERID value, \v(userid), is sent.

 /PASSWORD:[<string>]
   This switch is equivalent to SET LOGIN PASSWORD.

The switches after the host and service can be:

 /NO-TELNET-INIT
   Do not send initial Telnet negotiations even if this is a Telnet port.

 /RAW-SOCKET
   This is a connection to a raw TCP socket.

 /RLOGIN
   Use Rlogin protocol even if this is not an Rlogin port.

 /TELNET
   Send initial Telnet negotiations even if this is not a Telnet port.

 /XAMBER
   The host is an Internet Xamber Service: Telnet negotiations at once,
   port 1649 when none is given. Log in with REMOTE LOGIN (see HELP
   IXSD).

 /NOWAIT
   Don't wait for the initial Telnet negotiations to finish.

Hostname-or-address may be a name from your network directory (SET
NETWORK DIRECTORY), a host name, or a numeric IP address; an asterisk
(*) instead waits for an incoming connection on the given port.  Also
see TELNET, RLOGIN, SET NETWORK, SET TCP, SET TELNET.
)X";

// The keywords are listed in a different order from hsfile, but they are the same three; a change
// to them has to be made in both texts.
const char *const hsincomplete = R"X(Syntax: SET INCOMPLETE { DISCARD, KEEP, AUTO }
  The same as SET FILE INCOMPLETE.)X";

// Two time limits are described and can act together: with a DEFAULT-TIMEOUT of 60 and a SILENCE
// of 5, INPUT gives up after 5 seconds without any input, even though the 60 aren't over. For
// SILENCE, 0 means no maximum. CASE and TIMEOUT-ACTION are the entries marked as local to a macro
// or command file, so a script can change them without affecting its caller.
const char *const hsinput = R"X(Syntax: SET INPUT parameter value
  The INPUT, MINPUT and REINPUT commands are affected by these settings:

SET INPUT AUTODOWNLOAD { ON, OFF }
  Whether a file transfer that the other end starts while INPUT is
  waiting is taken up at once.

SET INPUT BUFFER-LENGTH number-of-bytes
  Removes the old INPUT buffer and creates a new one with the given length.

SET INPUT CANCELLATION { ON, OFF }
  Whether an INPUT in progress can be interrupted from the keyboard.

SET INPUT CASE { IGNORE, OBSERVE }
  Tells whether alphabetic case is to be significant in string comparisons.
  This setting is local to the current macro or command file, and is
  inherited by subordinate macros and take files.

SET INPUT DEFAULT-TIMEOUT number
  The number of seconds INPUT waits when no time is given.

SET INPUT ECHO { ON, OFF }
  Tells whether to display arriving characters read by INPUT on the screen.

SET INPUT SILENCE <number>
  The maximum number to seconds of silence (no input at all) before the
  INPUT command times out, 0 for no maximum.

SET INPUT TIMEOUT-ACTION { PROCEED, QUIT }
  Tells whether to proceed or quit from a script program if an INPUT command
  fails.  PROCEED (default) allows use of IF SUCCESS / IF FAILURE commands.
  This setting is local to the current macro or command file, and is
  inherited by subordinate macros and take files.
)X";

}  // namespace

// Rows follow the alphabetical order of the parameters, not their numbers: 75 comes first and 1
// sixth. A lookup therefore has to compare the number in each row, and can neither use it as an
// index nor search by halves. The numbers are all different, and a new row must keep that so. The
// flag goes with the way a string ends: HT_LINES texts finish with a line break, HT_ONE texts
// without one, so change both together when a text changes its kind.
const hlptopic hlpsets1[] = {
    {75, HT_ONE, hsalarm},       {114, HT_ONE, hsasktimer},   {34, HT_LINES, hsattributes},
    {51, HT_ONE, hsbackground},  {73, HT_ONE, hsbell},        {1, HT_ONE, hsblockcheck},
    {91, HT_ONE, hsbrowser},     {50, HT_ONE, hsbuffers},     {46, HT_LINES, hscarrier},
    {55, HT_ONE, hscase},        {107, HT_LINES, hscd},       {100, HT_ONE, hsclearchannel},
    {54, HT_LINES, hscommand},   {24, HT_LINES, hscontrol},   {39, HT_ONE, hscount},
    {2, HT_ONE, hsdebug},        {52, HT_ONE, hsdefault},     {3, HT_ONE, hsdelay},
    {48, HT_LINES, hsdial},      {111, HT_ONE, hsdisconnect}, {4, HT_ONE, hsduplex},
    {89, HT_ONE, hseditor},      {6, HT_ONE, hsescape},       {69, HT_LINES, hsexit},
    {7, HT_LINES, hsfile},       {9, HT_LINES, hsflow},       {103, HT_ONE, hsftpclient},
    {102, HT_ONE, hsfunction},   {10, HT_ONE, hshandshake},   {44, HT_LINES, hshost},
    {11, HT_ONE, hsincomplete},  {13, HT_LINES, hsinput},
};
// Computed here, where the array's size is known, since sizeof can't be applied to an array
// declared without a bound. It comes to 32 now and follows the table when rows are added or
// removed.
const int nhlpsets1 = (int)(sizeof hlpsets1 / sizeof hlpsets1[0]);
