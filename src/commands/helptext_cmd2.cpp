// HELP texts of the top-level commands, HANGUP to XIF, and the help-only
// topic WILDCARDS (data).
#include "commands/helptext.h"

namespace {

// Holds help messages as constant strings and gathers them in one table, hlpcmds2, whose rows pair
// a number and an HT_ flag with a text. The strings sit in an unnamed namespace, so other code
// reaches them only through that table and its row count, nhlpcmds2. Each string is a raw literal:
// backslashes, quotes, leading blanks and line breaks stand in it exactly as typed, and it ends at
// the first )X" in the text. Nothing runs here and nothing is changed at run time. A new topic
// needs a string above the table and a row in it; the count follows by itself.
const char *const hxhangup = R"X(Syntax: HANGUP
  Hang up the phone or network connection: the modem is told to hang up
  (with its hang-up command or by dropping DTR, as SET MODEM HANGUP-METHOD
  says), or the network connection is closed.)X";

// The examples repeat SET HOST before the second request because the text promises one request per
// connection; shortened to two HTTP lines, they would teach a sequence that fails. By the 2xx
// rule, a reply of 204 counts as success while 304 or 404 makes the command fail. In the /HEADER
// list, the inner braces delimit one header each and the outer pair keeps the list together, so
// {{A: 1}{B: 2}} stands for two headers.
const char *const hxhttp = R"X(Syntax: HTTP [ switches ] GET remote-filename [ local-filename ]
  Retrieves the named file from the Web server.  If a local filename is
  given, the file is stored under that name, with the modification date
  the server gives; otherwise it is displayed on the screen.

Syntax: HTTP [ switches ] HEAD remote-filename local-filename
  Like GET except without actually getting the file; instead it gets only
  the headers, storing them into the given file, whose name must be given.

Syntax: HTTP [ switches ] INDEX remote-directory [ local-filename ]
  Retrieves the file listing for the given server directory.
  NOTE: This command is not supported by most Web servers.

Syntax: HTTP [ switches ] POST [ /MIME-TYPE:type ] local-file remote-file
  Used to send a response as if it were sent from a form.  The data to be
  posted must be read from a file.

Syntax: HTTP [ switches ] PUT [ /MIME-TYPE:type ] local-file remote-file
  Uploads a local file to a server file.

Syntax: HTTP [ switches ] DELETE remote-filename
  Instructs a Web server to delete the named file.

Switches:
  /AGENT:text
    The text to send as the User-Agent header; the default is Xamber.
  /HEADER:text
    An extra header line for the request.  To give more than one (up to
    8), enclose each in braces and the whole list in braces:
    /HEADER:{{header1}{header2}}.
  /USER:name
    A user name for the server (Basic authorization).
  /PASSWORD:text
    The password that goes with /USER.
  /ARRAY:a
    Stores the header lines of the server's response in the array \&a[].
  /MIME-TYPE:type
    The content type of the data of PUT and POST; default text/HTML.

HTTP works over a connection that you have opened already, for example:

  SET HOST www.example.com 80 /RAW
  HTTP GET /index.html index.html

One request is made per connection: the server closes the connection
after its reply, so SET HOST again for the next one.  HTTP here is
HTTP/1.0 over plain TCP/IP: there is no secure (https) form.

The command fails when the server does not report success (a status
other than 2xx: 200 OK, 201 Created, 204 No Content and the like); the
server's status line is printed then.

Examples:
  set host www.example.com 80 /raw
  http /array:h get /index.html index.html
  echo \&h[1]
  set host www.example.com 80 /raw
  http /user:me /password:secret put report.txt /upload/report.txt
)X";

// HELP WHILE and HELP XIF send the reader here for the conditions, so a new condition has to be
// described only in this list. The comparison signs come before their operands: with \%a at 1 and
// \%b at abb, both parts of "= \%a 1 && LLT \%b abc" are true and Both is echoed. COUNT differs
// from its neighbours in that testing it changes it: starting from 3, the tests see 2, 1 and 0, so
// the command is executed twice.
const char *const hxif = R"X(Syntax: IF [ NOT ] condition commandlist
  If the condition is (is not) true, do the commandlist.  The commandlist
  can be a single command, or a list of commands separated by commas and
  enclosed in braces.  The condition can be a single condition or a group
  of conditions separated by AND (&&) or OR (||) and enclosed in
  parentheses.  If parentheses are used they must be surrounded by
  spaces.  Examples:

    IF EXIST oofa.txt <command>
    IF ( EXIST oofa.txt || = \v(nday) 3 ) <command>
    IF ( EXIST oofa.txt || = \v(nday) 3 ) { <command>, <command>, ... }

The conditions are:

  SUCCESS     - The previous command succeeded
  OK          - Synonym for SUCCESS
  FAILURE     - The previous command failed
  ERROR       - Synonym for FAILURE
  FLAG        - Succeeds if SET FLAG ON, fails if SET FLAG OFF
  BACKGROUND  - Xamber is running in the background
  FOREGROUND  - Xamber is running in the foreground
  REMOTE-ONLY - Xamber was started with the -R option
  ALARM       - SET ALARM time has passed
  ASKTIMEOUT  - The most recent ASK, ASKQ, GETC, or GETOK timed out
  LOCAL       - Xamber is running the connection (local mode)
  IXSD        - Xamber is running as the Internet Xamber Service
  QUIET       - SET QUIET ON is in effect
  TRUE        - Always true
  FALSE       - Always false
  COUNT       - subtract one from COUNT, execute the command if the
                result is greater than zero (see SET COUNT)
  AVAILABLE   - a security method: always false in this program
  EMULATION   - the program is a terminal emulator: always false
  TAPI        - always false
  XAMBER      - Xamber itself is the program running (always true)
  DEFINED     - \%x, \&x[n] or name: true if the variable, array element
                or macro is defined
  EXIST       - filename: true if the file exists
  DIRECTORY   - name: true if it is a directory
  READABLE    - filename: true if the file can be read
  WRITEABLE   - filename: true if the file can be written
  ABSOLUTE    - filename: true if the name is an absolute path name
  NEWER       - file1 file2: true if file1 is newer than file2
  OPEN        - a log, file or the connection: true if it is open
  COMMAND     - word: true if the word is a Xamber command
  NUMERIC     - variable or constant: true if it is a number
  FLOAT       - true if it is a floating-point number
  WILD        - filespec: true if it contains wildcard characters
  MATCH       - string pattern: true if the string matches the pattern
  EQUAL       - s1 s2: true if the two strings are equal (see SET CASE)
  LLT         - s1 s2: true if s1 is lexically less than s2
  LGT         - s1 s2: true if s1 is lexically greater than s2

  =           - n1 n2: true if the numbers are equal (also ==)
  !=          - n1 n2: true if they are not equal (also !==)
  <           - n1 n2: true if n1 is less than n2
  <=          - n1 n2: true if n1 is less than or equal to n2
  >           - n1 n2: true if n1 is greater than n2
  >=          - n1 n2: true if n1 is greater than or equal to n2

  A number by itself, or a numeric variable, is a condition too: true if
  its value is not 0.  NOT reverses a condition; (, ), AND and OR group
  conditions:

    IF NOT EXIST oofa.txt ECHO Not there
    IF ( = \%a 1 && LLT \%b abc ) ECHO Both

  Also see ELSE, XIF, ASSERT, WHILE, SWITCH, HELP FUNCTION.
)X";

// A missing second argument counts as 1: with \%a at 5, INCREMENT \%a gives 6, while INCREMENT \%a
// 3 gives 8. The text promises this only for a variable that already holds a number, so that
// condition belongs in the wording.
const char *const hxincrement = R"X(Syntax: INCREMENT variablename [ value ]
  Increments (adds one to) the value of a variable if the current value is
  numeric.  If the second argument is given, that number (or the value of
  that integer expression) is added instead.
  Example: INCREMENT \%a
)X";

// The first operand has two readings, told apart by its form: 5 is a length of time, 23:59:59 a
// moment on the clock. The format of the clock time is explained in hxpause alone, so it must stay
// described there. A timeout shows up as the FAILURE status, which is why the text ties the
// command to IF FAILURE and IF SUCCESS.
const char *const hxinput = R"X(Syntax: INPUT { number-of-seconds, time-of-day } [ text ]
  Example: INPUT 5 Login:  or  INPUT 23:59:59 RING
  Waits up to the given number of seconds, or until the given time of
  day, for the given text to arrive on the connection.  If no text is
  given, INPUT waits for any character.  For use in script programs with
  IF FAILURE and IF SUCCESS.  The text can be a pattern given with
  \fpattern().  Also see MINPUT, REINPUT, SET INPUT.  See HELP PAUSE for
  details on time-of-day format.  The characters that arrived are in
  \v(input), the text that was matched in \v(inmatch).
)X";

const char *const hxintro = R"X(Syntax: INTRO
  Prints a brief introduction to Xamber.)X";

// Two separate uses are described, and their steps do not mix: IXSD itself leads to a terminal
// session, while file transfer starts from the local prompt. There the order counts: SET HOST
// makes the connection, REMOTE LOGIN identifies the user, and only then come SEND, GET and the
// REMOTE commands. The switches are left to hxtelnet, so a change to that list also changes what
// this text promises.
const char *const hxixsd = R"X(Syntax: IXSD [ switches ] host [ port ]
  Connects to the Internet Xamber Service on the host (port 1649 when
  none is given), Telnet negotiations included, and CONNECTs you to it:
  you log in at its "Username:" prompt and work at its IXSD> prompt.
  Switches as for TELNET.

  To transfer files with the service instead, connect from the prompt:
    SET HOST host port /XAMBER      (or /TELNET)
    REMOTE LOGIN user password
  then SEND, GET, REMOTE DIRECTORY, REMOTE CD and the other REMOTE
  commands, and BYE to log out.

  The service is Xamber started by the inet daemon for each connection
  ("xamber -A"); only the system administrator can set it up. How (the
  inetd.conf line, the options and their defaults: database, wtmp, logs,
  login time limit, guests and forbidden users) is in the section
  "Running the Internet service" of README.md in the Xamber sources;
  "xamber --help" lists the options.)X";

// The saved value comes back when the macro or command file ends. If \%a is 1 outside, and a macro
// says LOCAL \%a and then sets it to 2, the caller finds 1 again afterwards.
const char *const hxlocal = R"X(Syntax: LOCAL variablename [ variablename ... ]
  Declares the variables and macros as local to the current macro or
  command file: their values are saved, and put back when it ends.)X";

// The default log names are plain words in this string, with no link to the code that opens the
// logs, so a changed default has to be edited here by hand as well. Appending has to be asked for:
// without APPEND the text promises a new file, so a user who wants to keep an earlier log under
// the same name needs the keyword. The leading "|" is the one form in which the name is a command
// and not a file.
const char *const hxlog = R"X(Syntax: LOG (or L) name [ { NEW, APPEND } ]
  Record information in a log file:

  CONNECTIONS
    Each connection made by this program: its date, time, type and
    destination, who made it and how long it lasted (default name CX.LOG
    in your home directory; also CX).

  DEBUGGING
    Debugging information, to help track down bugs in the Xamber program
    (default log name is debug.log).

  PACKETS
    File transfer protocol packets (default log name is packet.log).

  SESSION
    Terminal session, during CONNECT command (default log name is
    session.log).

  TRANSACTIONS
    Names and statistics about files transferred (default log name is
    transact.log).  SET TRANSACTION-LOG chooses the brief, verbose or FTP
    form.

  If you include the APPEND keyword after the filename, the existing log
  file, if any, is appended to; otherwise a new file is created.  A name
  beginning with "|" is a command that the log is written to.  Close a
  log with CLOSE, as in:

    CLOSE SESSION-LOG

  Guests of the Internet Xamber Service can not create logs.
)X";

// One word has two effects, decided by where it is typed: inside the service it ends the user's
// own session, elsewhere it acts on the remote server. Both cases need to stay in the text, since
// the command line looks the same in each.
const char *const hxlogout = R"X(Syntax: LOGOUT
  In the Internet Xamber Service: logs you out and ends the session.
  Otherwise: logs out from a remote Xamber server (REMOTE LOGOUT).)X";

// The operand takes one of two routes: a name is searched for in the directories and can yield
// several numbers, while a portable number skips that search. Both then go through the same
// conversion for dialing, so the result shows what DIAL would use without touching the modem.
const char *const hxlookup = R"X(Syntax: LOOKUP name-or-number
  Looks the name up in your dialing directories, or takes the portable
  number as given, and shows each number found and what it would be
  converted to for dialing from here, without dialing it.
  Example: LOOKUP work
  Also see DIAL, SET DIAL DIRECTORY.
)X";

// Two settings change what the user sees: XB_DIR picks the program that is run, and NOPUSH
// replaces it by the built-in listing. WHO has the matching variable XB_WHO but no such
// substitute, so hxwho says that the command is unavailable under NOPUSH.
const char *const hxls = R"X(Syntax: LS [ arguments ]
  Lists files with the system's own listing program (the environment
  variable XB_DIR names another), with the arguments given.  Under NOPUSH the
  program's own DIRECTORY listing is used instead.)X";

// The operands stand in the opposite order to the switch form: MAIL report.txt someone means SEND
// /MAIL:someone report.txt. The /MAIL entry in hxsend states the same equivalence, so the two have
// to be changed together.
const char *const hxmail = R"X(Syntax: MAIL filename address
  Sends the file to the remote Xamber, which is to deliver it as e-mail to
  the address (if its MAIL function is enabled).  Short for
  SEND /MAIL:address.)X";

const char *const hxmanual = R"X(Syntax: MANUAL [ topic ]
  Runs the "man" command on the given topic (default "xamber").)X";

// The switches are left to the text of GET, so a switch added there needs no edit here. The
// ellipsis in the syntax line is what sets this command apart: every operand is a remote filespec,
// and none is a local name.
const char *const hxmget = R"X(Syntax: MGET [ switches ] remote-filespec [ remote-filespec ... ]
  Asks a Xamber server to send the files that match each of the remote
  file specifications, which may contain wildcards.  The switches are
  those of GET.  Also see GET, MSEND.
)X";

// The number put in \v(minput) is the position of the string, counted after braces have grouped
// words. In the example, Login: is 1, Username: is 2, NO CARRIER is 3, BUSY is 4 and RING is 5;
// without its braces NO CARRIER would be two strings, and BUSY and RING would move up by one.
// Matches start at 1, which leaves 0 free to mean that the time ran out.
const char *const hxminput = R"X(Syntax: MINPUT n [ string1 [ string2 [ ... ] ] ]
Example: MINPUT 5 Login: {Username:} {NO CARRIER} BUSY RING
  For use in script programs.  Waits up to n seconds for any one of the
  strings to arrive on the communication device.  If no strings are given,
  the command waits for any character at all to arrive.  Strings are
  separated by spaces; use braces for grouping.  If any of the strings is
  encountered within the timeout interval, the command succeeds and the
  \v(minput) variable is set to the number of the string that was matched:
  1, 2, 3, etc.  If none of the strings arrives, the command times out,
  fails, and \v(minput) is set to 0.  Also see: INPUT, REINPUT, SET INPUT.
)X";

// Described purely by its difference from MSEND, so whatever hxmsend says about switches and
// operands holds here too. The deletion depends on success file by file: if the second of three
// files fails, that one stays on the disk.
const char *const hxmmove = R"X(MMOVE is exactly like MSEND, except each file that is sent successfully
is deleted after it is sent.)X";

// The same effect is documented as /DELETE in hxsend, which names MOVE as its short form. A change
// to when the file is deleted therefore touches both texts.
const char *const hxmove = R"X(MOVE is exactly like SEND, except each file that is sent successfully is
deleted after it is sent.)X";

// Every operand is a filespec here, which leaves no place for an as-name: MSEND a.txt b.txt sends
// two files, while SEND a.txt b.txt sends a.txt under the name b.txt. That difference is the main
// trap for users and has to stay in the text.
const char *const hxmsend = R"X(Syntax: MSEND [ switches ] filespec [ filespec [ ... ] ]
  Sends the files given by the filespecs, which may contain wildcards,
  all in one transfer.  Unlike SEND, as-names can not be given.  The
  switches are those of SEND, and /LIST:file names a file that lists the
  files to send, one name per line.  MPUT is a synonym.
  Also see SEND, MMOVE.
)X";

// The unit differs from that of PAUSE, which counts seconds: MSLEEP 500 lasts half a second, PAUSE
// 500 more than eight minutes. The default of 100 is a tenth of a second. Unlike PAUSE, a key
// press does not cut it short.
const char *const hxmsleep = R"X(Syntax: MSLEEP [ number ]
  Sleeps for the given number of milliseconds (default 100), or until the
  given time of day (hh:mm:ss).  No key ends it early.
  Also see PAUSE, WAIT.
)X";

const char *const hxnews = R"X(Syntax: NEWS
  Prints news of new features in this version of Xamber.)X";

// The modes form three groups: plain files, the input or output of a system command (marked by
// "!"), and connections, which only repeat SET LINE and SET HOST. The limit of one READ and one
// WRITE file fixes the order of work in a script: CLOSE READ-FILE has to come before the next OPEN
// READ.
const char *const hxopen = R"X(Syntax: OPEN mode filename
  For use with READ and WRITE commands.  Modes are:

    READ, WRITE, APPEND: the file to read from, to create, or to append to
    !READ: the output of a system command, read by READ
    !WRITE: the input of a system command, written by WRITE
    LINE, PORT, HOST: the same as SET LINE and SET HOST

  Only one READ file and one WRITE file may be open at a time; close them
  with CLOSE READ-FILE and CLOSE WRITE-FILE.  Also see FILE OPEN.
)X";

// The user must see the special codes with a single backslash, since that is how they are typed.
// The raw literal gives exactly that; in an ordinary string literal, \N, \B and \L would each need
// a doubled backslash.
const char *const hxoutput = R"X(Syntax: OUTPUT text
  Sends the text out the communications connection, as if you had typed it
  during CONNECT mode.  The text may contain backslash codes, variables,
  etc, plus the following special codes:

    \N - Send a NUL (ASCII 0) character.
    \B - Send a BREAK signal.
    \L - Send a Long BREAK signal.

  Also see SET OUTPUT, INPUT, LINEOUT, TRANSMIT.
)X";

// A time of day that has passed means the next day: at 15:00:00, PAUSE 14:52:30 lasts 23 hours, 52
// minutes and 30 seconds. An interrupted pause counts as a failure, so a script can tell a key
// press from a pause that ran its full length. HELP INPUT refers to this text for the time format,
// and HELP WAIT compares itself with it.
const char *const hxpause = R"X(Syntax: PAUSE [ { number-of-seconds, hh:mm:ss } ]
  Example: PAUSE 3  or  PAUSE 14:52:30
  Do nothing for the specified number of seconds or until the given time of
  day in 24-hour hh:mm:ss notation.  If the time of day is earlier than the
  current time, it is assumed to mean tomorrow.  If no argument given, one
  second is used.  The pause can be interrupted by typing any character on
  the keyboard unless SLEEP CANCELLATION is OFF.  If interrupted, PAUSE
  fails, otherwise it succeeds.  Synonym: SLEEP.
)X";

// The modem stays in command state, so a number can be given in pieces: PDIAL 9 followed by DIAL
// 123 dials 9, 1, 2 and 3 in that order.
const char *const hxpdial = R"X(Syntax: PDIAL phonenumber
  Partially dials the number: the modem dials it and stays in command
  state, so that more digits can be dialed with DIAL or PDIAL.  Also see
  DIAL.)X";

const char *const hxping = R"X(Syntax: PING [ arguments ]
  Runs the system's ping program with the arguments, by default the host
  of the current network connection.  Not available under NOPUSH.)X";

// Here the command is itself the far end of the connection. REDIRECT is the other case: it ties a
// local command to a connection that exists already, so the two texts should not be merged.
const char *const hxpipe = R"X(Syntax: PIPE [ command ]
  Makes a connection to the local command through a pipe: what you send
  over the connection is the command's input, what it writes is what you
  receive.  The same as SET NETWORK TYPE COMMAND and SET HOST command.
  Also see PTY.)X";

const char *const hxprint = R"X(Syntax: PRINT file [ options ]
  Print the local file on a local printer with the given options.  Also see
  HELP SET PRINTER.)X";

// The position counts from zero, so it equals the number of bytes skipped: for a file of 100
// bytes, position 40 leaves out bytes 0 to 39 and sends the remaining 60. The /STARTING-AT switch
// in hxsend uses the same base.
const char *const hxpsend = R"X(Syntax: PSEND filename position [ as-name ]
  Sends the file from the given byte position (0 is the first byte) to the
  end.  Only one file, no wildcards.)X";

// How many backups stay depends on how /KEEP is written. With name.~1~, name.~2~ and name.~3~
// present, plain PURGE deletes all three, /KEEP leaves name.~3~, and /KEEP:2 leaves name.~2~ and
// name.~3~, because the highest number counts as the most recent. The date switches differ at the
// exact moment given: a file modified precisely then is passed over by /AFTER but taken by
// /NOT-BEFORE. Several selection switches are described in nearly the same words in hxsend, so a
// change of meaning there may apply here too.
const char *const hxpurge = R"X(Syntax: PURGE [ switches ] [ filespec ]
  Deletes backup files; that is, files whose names end in ".~n~", where
  n is a number.  PURGE by itself deletes all backup files in the current
  directory.  Otherwise, it deletes backup files that match the given file
  specification, which may contain wildcards.  Backup files are made when a
  file is replaced by another file of the same name: an incoming file with
  SET FILE COLLISION BACKUP, for example.  The original file becomes
  name.~1~; when it is replaced again, the next backup is name.~2~, and so
  on, so the highest number is always the most recent backup.

  Switches:

/KEEP:n
  Retain the 'n' most recent (highest-numbered) backup files for each file.
  By default, none are kept.  If /KEEP is given without a number, 1 is
  used.

/AFTER:date-time
  Specifies that only those files modified after the given date-time are
  to be purged.  HELP DATE for info about date-time formats.

/BEFORE:date-time
  Specifies that only those files modified before the given date-time
  are to be purged.

/NOT-AFTER:date-time
  Specifies that only those files modified at or before the given date-time
  are to be purged.

/NOT-BEFORE:date-time
  Specifies that only those files modified at or after the given date-time
  are to be purged.

/LARGER-THAN:number
  Specifies that only those files longer than the given number of bytes are
  to be purged.

/SMALLER-THAN:number
  Specifies that only those files smaller than the given number of bytes are
  to be purged.

/EXCEPT:pattern
  Specifies that any files whose names match the pattern, which can be a
  regular filename, or may contain "*" and/or "?" metacharacters,
  are not to be purged.  To specify multiple patterns (up to 8), use outer
  braces around the group, and inner braces around each pattern:

    /EXCEPT:{{pattern1}{pattern2}...}

/DOTFILES
  Include backup files whose names begin with period (.).

/NODOTFILES
  Don't include backup files whose names begin with period (.).

/RECURSIVE
  Descends through the current or specified directory tree.

/LIST
  Display each file as it is processed and say whether it is deleted or
  kept.  Synonyms: /LOG, /VERBOSE.

/NOLIST
  The PURGE command should operate silently (default).
  Synonyms: /NOLOG, /QUIET.

/HEADING
  Print heading and summary information.

/PAGE
  When /LIST is in effect, pause at the end of each screenful, even if
  COMMAND MORE-PROMPTING is OFF.

/NOPAGE
  Don't pause, even if COMMAND MORE-PROMPTING is ON.

/ASK
  Interactively ask permission to delete each backup file.

/NOASK
  Purge backup files without asking permission.

/SIMULATE
  Inhibits the actual deletion of files; use to preview which files would
  actually be deleted.  Implies /LIST.

Use SET OPTIONS PURGE [ switch [ switch [ ... ] ] ] to change the defaults
for the PURGE command.  Also see HELP DELETE, HELP WILDCARD.
)X";

// The shell is chosen in order: $SHELL if there is one, and only otherwise the shell of the
// password entry. NOPUSH rules out this command and several others described in this table, among
// them PING, REDIRECT, SPACE, WHO and SUSPEND, so a change in what NOPUSH forbids means going
// through all those texts.
const char *const hxpush = R"X(Syntax: PUSH (or RUN, SPAWN, !, @) [ command ]
  Runs the system command through your shell ($SHELL, else the shell of
  your password entry), or with no command starts an interactive shell.
  When the shell or command is done, you are back at the Xamber prompt.
  The command's exit status is in \v(pexitstat).  Not available under
  NOPUSH.
)X";

const char *const hxpwd = R"X(Syntax: PWD
  Print Working Directory: shows the current directory.)X";

// Two command words share this one text. It gives no syntax of its own, in the same way as the
// REMOTE short forms near the end, so the operands are described in one place only.
const char *const hxquery = R"X(QUERY and RQUERY are short forms of REMOTE QUERY.)X";

// The end of the file is reported through the command status, not through the variable. A reading
// loop therefore has to test IF FAILURE straight after each READ, before it uses the variable.
const char *const hxread = R"X(Syntax: READ variablename
  Reads a line from the file opened by OPEN READ or OPEN !READ into the
  variable.  At the end of the file READ fails (use IF FAILURE).  Also see
  OPEN, FILE READ.)X";

// The as-name works in three ways: a plain name for one file, a directory that takes files under
// their own names, or a template that is worked out for several files. /RENAME-TO and /MOVE-TO
// differ from it in time, since they act only once a file has arrived successfully: with the last
// example, a.txt becomes a.txt.in after the transfer, while a failed file is not renamed. The
// choice between RECEIVE and GET depends on whether the other side is told to SEND or is a server.
const char *const hxreceive = R"X(Syntax: RECEIVE (or R) [ switches ] [ as-name ]
  Wait for a file to arrive from the other Xamber, which must be given a
  SEND command.  If the optional as-name is given, the incoming file or
  files are stored under that name, otherwise it will be stored under the
  name it arrives with.  If the as-name is a directory, the files are
  stored in it.  Switches:

/AS-NAME:text
  The name to store the file under, a directory, or a template with
  variables such as \v(filename) for several files.

/BINARY
  Receive the files in binary mode, whatever the other settings say.

/COMMAND
  The as-name is a command; the incoming data is piped into it (CRECEIVE).

/EXCEPT:pattern
  Refuse incoming files whose names match the pattern, or any of the
  patterns of a list {{pattern1}{pattern2}...} (up to 8).

/FILENAMES:{CONVERTED,LITERAL}
  Whether names of incoming files are converted to the local form or
  kept as they come.

/FILTER:command
  Pass each incoming file through the command, which must contain
  \v(filename) to name the file.

/MOVE-TO:directory
  Move each file that arrives successfully into the directory.

/PATHNAMES:{OFF,ABSOLUTE,RELATIVE,AUTO}
  Whether and how the path names of incoming files are used.

/PROTOCOL:name
  The transfer protocol to receive with; see SET PROTOCOL.

/QUIET
  No file-transfer display.

/RECURSIVE
  Receive a directory tree; its directories are made here as needed.

/RENAME-TO:template
  Rename each file that arrives successfully.

/TEXT
  Receive the files in text mode, converting line ends and character
  sets as the settings say.

RECEIVE is for use when this Xamber runs the connection (local mode,
after SET LINE or SET HOST) and the other Xamber is told to SEND; when
the other side is a Xamber server, use GET instead.

Examples:
  receive
  receive /binary
  receive /as-name:incoming/ 
  receive /rename-to:\v(filename).in

Also see GET, SEND, SET RECEIVE, SET FILE, SET TRANSFER, STATISTICS.
)X";

const char *const hxredial = R"X(Syntax: REDIAL
  Redials the number that was last dialed by DIAL.  Also see DIAL.)X";

// The text gives "<" as another way to type this command; it is a command word here, not the
// redirection sign of a shell. The command's input and output both go to the connection, so it
// takes the place of the user at the keyboard.
const char *const hxredirect = R"X(Syntax: REDIRECT command
  Runs the local command with its standard input and output redirected to
  the connection, so that it talks to the other computer.  Also "<".
  Not available under NOPUSH.)X";

// If 600 bytes of a 1000-byte file are already here, only the last 400 are sent. Binary mode is
// part of the promise because the resume point is a byte count: converting line ends or characters
// could make the lengths on the two sides differ. RESEND is the same operation started from the
// sending side.
const char *const hxreget = R"X(Syntax: REGET remote-file [ local-name ]
  Asks the Xamber server to send the rest of a file that was partly
  received earlier: binary mode, and only the part that is not here yet
  is sent.  Short for GET /RECOVER.)X";

// The command works on text that has already arrived, which is why the time has no effect. It
// still has to be typed, because the first operand is taken as n: in REINPUT 5 Login: the 5 only
// holds the place.
const char *const hxreinput = R"X(Syntax: REINPUT n string
  Looks for the string in the text that has recently been INPUT, set
  success or failure accordingly.  Timeout, n, must be specified but is
  ignored.)X";

const char *const hxremove = R"X(Syntax: REMOVE { BINARY-PATTERNS, TEXT-PATTERNS } pattern [ pattern ... ]
  Removes the patterns from the binary or text file-name pattern list.
  (REMOVE SEND-LIST is not implemented; use CLEAR SEND-LIST.)
  Also see ADD.
)X";

// The meaning of file2 depends on what exists on the disk: RENAME a.txt old gives old/a.txt if old
// is a directory, and otherwise a file called old.
const char *const hxrename = R"X(Syntax: RENAME [ switches ] file1 file2
  Renames the source file file1 to the target file file2.  If file2 is a
  directory, file1 is moved into it under its own name.  Only one file at
  a time: wildcards are not allowed.
  Switches:
    /LIST
      Shows what was renamed (also /LOG, /VERBOSE).
    /NOLIST
      Does its work silently (also /NOLOG, /QUIET).
  MV is a synonym for RENAME.
  Also see COPY.
)X";

// The amount sent is decided file by file from what the receiver has kept: with 300 of 500 bytes
// there, the last 200 follow. The text names SEND /RECOVER as the long form, and the /RECOVER
// entry in hxsend names RESEND in return, so both sides of that pair need the same rules.
const char *const hxresend = R"X(Syntax: RESEND filespec [ as-name ]
  Continues a transfer that was interrupted: the receiver keeps what it
  has of each file and only the rest is sent (binary mode).  Short for
  SEND /RECOVER.)X";

const char *const hxreset = R"X(Syntax: RESET
  Cleans up as at exit, closing the open logs and files, but without
  leaving Xamber.)X";

// The remote copy is deleted only after a successful transfer, so a broken one leaves the file on
// the server. This is what MOVE does, started from the receiving side.
const char *const hxretrieve = R"X(Syntax: RETRIEVE remote-filespec [ local-name ]
  Like GET, but the server deletes each file after sending it
  successfully.  Short for GET /DELETE.)X";

// The value reaches the caller through \fexecute(): if a macro ends with RETURN 7, \fexecute() of
// that macro stands for 7 in the calling command.
const char *const hxreturn = R"X(Syntax: RETURN [ value ]
  Return from a macro.  An optional return value can be given for use with
  \fexecute(macro), which allows macros to be used like functions.)X";

// The nested brackets carry a rule: a username can be given only after a host. A lone operand is
// therefore taken as the host, and the connection is made under the local user's name.
const char *const hxrlogin = R"X(Syntax: RLOGIN [ switches ] [ host [ username ] ]
  Makes an rlogin connection to the host, as the user named or the user
  you are here, and enters CONNECT mode.  Switches are those of SET HOST.
  Also see TELNET, SET HOST.)X";

// One text covers three macros, ordered by caution as ROBUST, CAUTIOUS and FAST. FAST has the
// settings in force at start-up, which makes it the way back after either of the others. If the
// start-up settings change, that remark has to change as well.
const char *const hxrobust = R"X(Syntax: ROBUST
  A macro that chooses the most cautious transfer settings, for difficult
  connections: short packets, a window of one slot, every control
  character prefixed, no streaming.  Its companions are:
  FAST
    Long packets, a large window and little prefixing: the settings for
    ordinary good connections (they are in force at start-up).
  CAUTIOUS
    Medium packets and window, more prefixing: for connections that lose
    or change characters now and then.
)X";

// NEW and APPEND stand inside the brackets of the filename, so they can be given only after one.
// To append to the default file, its name has to be typed: SAVE KEYMAP keymap.xsc APPEND.
const char *const hxsave = R"X(Syntax: SAVE KEYMAP [ filename [ { NEW, APPEND } ] ]
  Writes the current key definitions (SET KEY) to a command file (default
  keymap.xsc) that TAKE can read later.)X";

// The row comes first and the column second, both counted from 1. Values beyond the screen are
// brought back to its edge: on a 24x80 screen, MOVE-TO 30 100 ends up at 24 80. The size used for
// this can be set by hand, which is why the text closes by pointing to SET COMMAND.
const char *const hxscreen = R"X(Syntax: SCREEN { CLEAR, CLEOL, MOVE-TO row [ column ] }
  Performs screen-formatting actions.  Correct operation of these commands
  depends on the terminal you are viewing Xamber through: the TERM
  environment variable must name its type correctly.

SCREEN CLEAR
  Moves the cursor to home position and clears the entire screen.

SCREEN CLEOL
  Clears from the current cursor position to the end of the line.

SCREEN MOVE-TO row column
  Moves the cursor to the indicated row and column.  The row and column
  numbers are 1-based, so on a 24x80 screen the home position is 1 1 and
  the lower right corner is 24 80.  If a row or column number is given that
  too large for what Xamber or the operating system thinks is your screen
  size, the appropriate number is substituted.

Also see:
  SHOW COMMAND for the current screen size,
  HELP SET COMMAND for setting it yourself.
)X";

// Only the last seven characters of an expect are compared, so username: is tested as ername: and
// longer prompts gain nothing. The dashes describe what to do on failure: login:-BREAK-login:
// waits for login:, and only if that fails sends a break and waits again. The ~o form takes up to
// three octal digits, so ~o101 sends the letter A.
const char *const hxscript = R"X(Syntax: SCRIPT text
  A limited and cryptic "login assistant", carried over from old releases
  for compatibility, but not recommended for use.  Instead, please use the
  full script programming language described in the Xamber manual.

  Login to a remote system using the text provided.  The login script
  is intended to operate similarly to UNIX uucp "L.sys" entries.
  A login script is a sequence of the form:

    expect send [expect send] . . .

  where 'expect' is a prompt or message to be issued by the remote site, and
  'send' is the names, numbers, etc, to return.  The send may also be the
  keyword EOT to send Control-D, or BREAK (or \\b) to send a break signal.
  Letters in send may be prefixed by ~ to send special characters:

  ~b backspace, ~s space, ~q '?', ~n linefeed, ~r return, ~c don't
  append a return, and ~o[o[o]] for octal of a character.  As with some
  uucp systems, sent strings are followed by ~r unless they end with ~c.

  Only the last 7 characters in each expect are matched.  A null expect,
  e.g. ~0 or two adjacent dashes, causes a short delay.  If you expect
  that a sequence might not arrive, as with uucp, conditional sequences
  may be expressed in the form:

    -send-expect[-send-expect[...]]

  where dashed sequences are followed as long as previous expects fail.
)X";

// Several commands are short names for switches listed here: MOVE for /DELETE, CSEND for /COMMAND,
// PSEND for /STARTING-AT, RESEND for /RECOVER and MAIL for /MAIL. A change to one of these
// switches usually needs the short command's text changed too. An as-name with a variable is
// worked out for each file: \v(filename).new turns a.txt and b.txt into a.txt.new and b.txt.new,
// while a fixed name would be the same for both. An array range includes both ends, so \&a[3:9]
// sends seven lines.
const char *const hxsend = R"X(Syntax: SEND (or S) [ switches...] [ filespec [ as-name ] ]
  Sends the file or files specified by filespec.  If the filespec is
  omitted, the SEND-LIST is used (HELP ADD for more info).  The filespec
  may contain wildcard characters.  An 'as-name' may be given to specify
  the name(s) the files(s) are sent under; if the as-name is omitted, each
  file is sent under its own name.  Also see HELP MSEND, HELP WILDCARD.
  Optional switches include:

/AFTER:date-time
  Specifies that only those files modified after the given date-time are
  to be sent.  HELP DATE for info about date-time formats.

/ARRAY:arrayname
  Specifies that instead of sending a file, Xamber is to send the contents
  of the given array.  The array name may be given as \&a, or just a (the
  letter), and may include a range, \&a[3:9], to send only those elements.
  Each element is sent as a line of text.  The as-name is required.

/AS-NAME:text
  Specifies "text" as the name to send the file under.  You can also still
  specify the as-name as the second filename on the SEND command line.
  The following material applies to the as-name, however it is specified.
  If the as-name contains a variable or function, and the file is being
  sent by Xamber, then the variables and functions are evaluated for each
  file; for example, \v(filename).new sends each file under its own name
  with ".new" added.

/BEFORE:date-time
  Specifies that only those files modified before the given date-time
  are to be sent.

/BINARY
  Performs this transfer in binary mode without affecting the global
  transfer mode.

/COMMAND
  Specifies that the file to be sent is really a command whose standard
  output is to be sent as a file; the as-name is then its name (CSEND).

/DELETE
  Specifies that each file is to be deleted after it is sent successfully
  (MOVE).

/DOTFILES
  Specifies that wildcards can match names that begin with a period (.).

/EXCEPT:pattern
  Specifies that any files whose names match the pattern, which can be a
  regular filename, or may contain "*" and/or "?" metacharacters,
  are not to be sent.  To specify multiple patterns (up to 8), use outer
  braces around the group, and inner braces around each pattern:

    /EXCEPT:{{pattern1}{pattern2}...}

/FILENAMES:{CONVERTED,LITERAL}
  Overrides the global SET FILE NAMES setting for this transfer only.

/FILTER:command
  Specifies a command (program) that each file is to be processed by
  before sending; \v(filename) in the command stands for the file's name.

/LARGER-THAN:number
  Specifies that only those files longer than the given number of bytes
  are to be sent.

/LISTFILE:filename
  Specifies the name of a file that contains the list of names of files
  that are to be sent.  The filenames should be listed one name per line
  in this file (but a name can contain wildcards).

/MAIL:address
  Sends the file as e-mail to the given address or addresses.
  "send /mail:address filename" is equivalent to "mail filename address".
  You can include a subject for the mail message with /SUBJECT:text.

/MOVE-TO:directory
  Specifies that each file that is sent successfully is to be moved to the
  given directory.

/NOBACKUP
  Tells Xamber not to send backup files (names ending in .~n~).

/NODOTFILES
  Specifies that wildcards do not match names that begin with a period.

/NOT-AFTER:date-time
  Specifies that only those files modified at or before the given date
  and time are to be sent.

/NOT-BEFORE:date-time
  Specifies that only those files modified at or after the given date
  and time are to be sent.

/PATHNAMES:{OFF,ABSOLUTE,RELATIVE}
  Overrides the global SET SEND PATHNAMES setting for this transfer.

/PRINT:options
  Sends the file to be printed, optionally specifying options for the
  printer.

/PROTOCOL:name
  Uses the given protocol to send the file for this transfer without
  changing the global protocol.  XMODEM, YMODEM and ZMODEM are done by
  external programs: see SET PROTOCOL.

/QUIET
  When sending in local mode, this suppresses the file-transfer display.

/RECOVER
  Used to recover from a previously interrupted transfer; SEND /RECOVER
  is equivalent RESEND.  Recovery only works in binary mode.

/RECURSIVE
  Tells Xamber to look not only in the given or current directory for
  files that match the filespec, but also in all its subdirectories, and
  all their subdirectories, etc.

/RENAME-TO:name
  Specifies that each file that is sent successfully is to be renamed to
  the given name, which may contain variables such as \v(filename).

/SMALLER-THAN:number
  Specifies that only those files smaller than the given number of bytes
  are to be sent.

/STARTING-AT:number
  Sends the file starting at the given byte position, 0 being the first
  byte (PSEND).

/SUBJECT:text
  Specifies the subject of an email message, to be used with /MAIL.  If
  the text contains spaces, it must be enclosed in braces.

/TEXT
  Performs this transfer in text mode without affecting the global
  transfer mode.

Switches given with SEND affect only that command; the global settings
come back afterwards.  SEND needs a Xamber (or another program that
speaks the same protocol) on the other end, told to RECEIVE, or in
server mode.  Examples:

  send oofa.txt
  send /binary oofa.zip
  send /text *.c
  send /recursive /pathnames:relative src
  send /after:yesterday /except:*.o *
  send /mail:someone@example.com /subject:{Monthly report} report.txt

Also see RESEND, MSEND, MOVE, MAIL, PSEND, CSEND, SET SEND, SET FILE,
SET TRANSFER, ADD SEND-LIST, STATISTICS, WHERE.
)X";

// Once server mode is entered, commands come from the other program in packets, so the way out is
// given from that side as well. That is why the text names FINISH, BYE and REMOTE EXIT.
const char *const hxserver = R"X(Syntax: SERVER
  Enter server mode on the currently selected line.  All further commands
  will be taken in packet form from the other Xamber program.  Use FINISH,
  BYE, or REMOTE EXIT to get Xamber out of server mode.)X";

// Each argument moves down by n places: with \%1, \%2 and \%3 holding a, b and c, SHIFT puts b in
// \%1 and c in \%2, while SHIFT 2 puts c in \%1. The text mentions only \%1 to \%9, so \%0 is not
// among the variables moved.
const char *const hxshift = R"X(Syntax: SHIFT [ n ]
  Shifts \%1..9 variables n places to the left; default n = 1.)X";

// Only a sample of the keywords is named, and "show ?" is given for the complete list. A new SHOW
// keyword therefore needs no edit here.
const char *const hxshow = R"X(Syntax: SHOW parameter
  Displays the values of a group of settings or the state of something:
  COMMUNICATIONS, FILE, PROTOCOL, TERMINAL, MACROS, VARIABLES, and many
  more; type "show ?" for the list.  SHOW by itself shows the most
  commonly used parameters.)X";

const char *const hxspace = R"X(Syntax: SPACE [ directory ]
  Shows how much disk space is free (the system's df command), for the
  current disk or the one the directory is on.  Not available under
  NOPUSH.)X";

const char *const hxstatistics = R"X(Syntax: STATISTICS [ /BRIEF ]
  Shows statistics of the most recent file transfer: the files and bytes,
  the time it took, the rate, the packets and retransmissions.  /BRIEF
  shows the main figures only.)X";

// Leaving the status alone is what makes the command usable inside a script: an IF FAILURE that
// follows STATUS still tests the command before it.
const char *const hxstatus = R"X(Syntax: STATUS
  Shows whether the previous command succeeded or failed: SUCCESS or
  FAILURE.  The status itself is not changed.)X";

// STOP ends every level at once: if a TAKE file calls one macro and that calls another, a STOP in
// the inner one ends all three. The nested brackets mean that a message can be given only after a
// number.
const char *const hxstop = R"X(Syntax: STOP [ number [ message ] ]
  Stops executing the current macro or TAKE file and all the ones that
  invoked it, and returns to the prompt.  The number sets the status of
  the command; the optional message is printed.  Also see END.)X";

const char *const hxsucceed = R"X(Syntax: SUCCEED
  Sets the status of the current command to success; IF SUCCESS is then
  true.  Also see FAIL.)X";

const char *const hxsupport = R"X(Syntax: SUPPORT
  Problems and questions about Xamber go to the people who gave it to
  you; the documentation named by NEWS says where to find more.)X";

const char *const hxsuspend = R"X(Syntax: SUSPEND (or Z)
  Suspends Xamber, as Ctrl-Z does in a shell with job control; "fg" in the
  shell resumes it.  Not available under NOPUSH nor in the Internet
  Xamber Service.)X";

// The labels follow the pattern notation of hxwildcards, so the label :a*, is chosen for the value
// abc as well as for a alone. Whether upper and lower case count as equal is decided by SET CASE,
// as that text explains. The default label belongs at the end, where it catches values that match
// none of the others.
const char *const hxswitch = R"X(Syntax: SWITCH variable { case-list }
  Selects from a group of commands based on the value of a variable.
  The case-list is a series of lines like these:

    :x, command, command, ..., break

  where "x" is a possible value for the variable.  At the end of the
  case-list, you can put a "default" label to catch when the variable does
  not match any of the labels:

    :default, command, command, ...

The case label "x" can be a character, a string, a variable or function
reference, a pattern, or any combination of these.  See HELP WILDCARDS
for information about patterns.
)X";

// The arguments are numbered after the file name: TAKE setup.xsc host1 23 sets \%0 to setup.xsc,
// \%1 to host1 and \%2 to 23. The home directory is tried second, so a file of the same name in
// the current directory wins.
const char *const hxtake = R"X(Syntax: TAKE filename [ arguments ]
  Tells Xamber to execute commands from the named file.  A name that is
  not found in the current directory is looked for in your home
  directory.  Arguments are the file's \%1, \%2, and so on, and the
  file's own name is \%0.  Also see END, STOP, SET TAKE.)X";

// This topic has no syntax to describe, but it still has its row in the table, so a request for it
// finds an answer. The matching TAPI condition in hxif is listed as always false.
const char *const hxtapi = R"X( This command is not configured in this version of Xamber.)X";

// The user name sent has three cases: without /USERID it is the current one, with /USERID:guest it
// is guest, and with an empty /USERID: none is sent. The port can follow the host after a colon or
// as a second operand, so host1:2023 and host1 2023 mean the same. CONNECT follows only if the
// connection was made. HELP IXSD refers to this switch list instead of repeating it.
const char *const hxtelnet = R"X(Syntax: TELNET [ switches ] [ host [ service ] ]
  Equivalent to SET NETWORK TYPE TCP/IP, SET HOST host [ service ] /TELNET,
  IF SUCCESS CONNECT.  If host is omitted, the previous connection (if any)
  is resumed.  The host may be a TCP/IP host name or numeric IP address,
  optionally followed by a colon and a port number or service name.  The
  service may also be given as a second field: a service name or port
  number.
  Switches:
   /NOWAIT     Don't wait for the Telnet negotiations to finish.
   /USERID:[name]
      Username for login to the remote host.  If no name is given, none
      is sent.  If this switch is not given, your current user name is
      sent.
  Also see SET TELNET, SET HOST, RLOGIN, TELOPT, HELP SET HOST.
)X";

// IAC is the byte 255 that starts a Telnet command, so the commands fall into groups by length:
// AYT goes out as two bytes, 255 and 246, while WILL ECHO needs a third for the option, giving
// 255, 251 and 1.
const char *const hxtelopt = R"X(Syntax: TELOPT command [ option ]
  Sends a Telnet protocol command on the current Telnet connection; for
  testing and debugging.  The commands are:
    AO, AYT, BREAK, EC, EL, EOF, EOR, GA, IP, NOP, SAK, SB, SE, SUSP
      Sent as they are (IAC and the command).
    WILL, WONT, DO, DONT option
      Negotiates the option (BINARY, ECHO, NAWS, XAMBER, ...).
    SB option
      Sends the subnegotiation of the option, as for NAWS the window size.
  Also see SET TELOPT, SHOW TELNET.
)X";

// This changes the file type until it is set again. The /TEXT switch of SEND and RECEIVE does the
// same for a single transfer and leaves the setting as it was.
const char *const hxtext = R"X(Syntax: TEXT (or ASCII)
  Short for SET FILE TYPE TEXT: text files are converted between the
  local line ends and character set and those used in transfers.  Also
  see BINARY.)X";

// A missing switch means on, so TRACE ALL and TRACE /ON ALL do the same, while turning a trace off
// takes an explicit /OFF.
const char *const hxtrace = R"X(Syntax: TRACE { /ON, /OFF } { ASSIGNMENTS, COMMAND-LEVEL, ALL }
  Shows each assignment to a variable or macro (ASSIGNMENTS), or each
  change of the command level: macros and command files as they start and
  end (COMMAND-LEVEL), as it happens.  TRACE with no switch turns it on.)X";

// The character sets are given as source first, then target. In the example, lasagna.lat is read
// as latin1 and lasagna.nrc is written as italian; with the last name left out, the same
// translation goes to the screen and no file is written.
const char *const hxtranslate = R"X(Syntax: TRANSLATE file1 cs1 cs2 [ file2 ]
  Translates file1 from the character set cs1 into the character set cs2
  and stores the result in file2.  The character sets can be any of
  Xamber's file character sets.  If file2 is omitted, the translation
  is displayed on the screen.  An appropriate intermediate character-set
  is chosen automatically, if necessary.  Synonym: XLATE.  Example:

    TRANSLATE lasagna.lat latin1 italian lasagna.nrc
)X";

// The file type decides how the data flows. In text mode, a line abc goes out as the three letters
// and a carriage return, and sending then stops until the prompt character arrives; if the other
// side answers with something other than a linefeed, SET TRANSMIT PROMPT or /NOWAIT is needed to
// keep going. In binary mode the bytes go straight through. Nothing detects lost data in either
// mode, which is the main difference from SEND.
const char *const hxtransmit = R"X(Syntax: TRANSMIT [ switches ] filename
  Sends the contents of a file, without any error checking or correction,
  to the computer on the other end of your SET LINE or SET HOST connection
  (or if you have been in CONNECT mode since the most recent SET LINE or
  SET HOST command, to the computer on the other end of the most recent
  connection).  The filename is the name of a single file (no wildcards)
  to be sent.  The file is sent according to your current FILE TYPE setting
  (BINARY or TEXT), which you can override with a /BINARY or /TEXT switch.
  You can also specify /COMMAND to send the output of a local command
  instead of a file.

  If the FILE TYPE is TEXT, the file is sent a line at a time, with the
  line terminator changed to a carriage return, and after each line Xamber
  waits for the character given by SET TRANSMIT PROMPT (default linefeed)
  to arrive; /NOWAIT sends without waiting.  The file's characters are
  translated into the terminal's character set (SET TERMINAL
  CHARACTER-SET) unless /TRANSPARENT is given.

  If the FILE TYPE is BINARY, the file is sent as it is, with no waiting
  and no translation.

  You can interrupt TRANSMIT with Ctrl-C.  SET TRANSMIT ECHO shows what
  is sent.  Synonym: XMIT.  See HELP SET TRANSMIT for further information.
)X";

// The order of the filters matters: /HEAD and /TAIL count the lines that /MATCH has let through.
// In a file with 12 matching lines, /MATCH with /HEAD:5 shows the first five matches, not the
// matches among the first five lines.
const char *const hxtype = R"X(Syntax: TYPE [ switches ] file
  Displays a file on the screen.  Pauses automatically at end of each
  screenful if COMMAND MORE-PROMPTING is ON.  Optional switches:

  /PAGE
     Pause at the end of each screenful even if COMMAND MORE-PROMPTING OFF.
     Synonym: /MORE
  /NOPAGE
     Don't pause at the end of each screen even if COMMAND MORE-PROMPTING ON.
  /HEAD:n
     Only type the first 'n' lines of the file.
  /TAIL:n
     Only type the last 'n' lines of the file.
  /MATCH:pattern
     Only type lines that match the given pattern.  HELP WILDCARDS for info
     info about patterns.  /HEAD and /TAIL apply after /MATCH.
  /PREFIX:string
     Print the given string at the beginning of each line.
  /WIDTH:number
     Truncate each line at the given column number before printing.
  /COUNT
     Count lines (and matches) and print the count(s) but not the lines.
)X";

const char *const hxundefine = R"X(Syntax: UNDEFINE name
  Removes the definition of the macro or variable.  Also see DEFINE.)X";

const char *const hxversion = R"X(Syntax: VERSION
  Displays the program version number and the copyright notice.)X";

// The time is an upper limit when an item is named, and the whole wait when none is. WAIT 60 FILE
// CREATION x succeeds as soon as x appears and fails if 60 seconds pass without it, so a script
// should test the status before it uses the file.
const char *const hxwait = R"X(Syntax: WAIT { number-of-seconds, hh:mm:ss } [ <what> ]

Waits up to the given number of seconds or the given time of day for the
given item:

  WAIT <time> FILE { CREATION, DELETION, MODIFICATION } <filename>

    Waits for the given file to be created, deleted or modified.

  WAIT <time> { CD, CTS, DSR, RI } ...

    Waits for the given modem signals to appear on the serial line.

With no item, WAIT waits the time only, like PAUSE.  A key pressed on
the keyboard ends the wait unless SLEEP CANCELLATION is OFF.  WAIT
succeeds when the item appears in time, and fails otherwise.
)X";

const char *const hxwhere = R"X(Syntax: WHERE
  Tells where (in which directory, under which name) the most recently
  sent and received files were stored.)X";

// The conditions are left to hxif, which keeps one list for both commands. BREAK and CONTINUE are
// explained here because they act on the loop: the first ends it, the second only the current
// round.
const char *const hxwhile = R"X(Syntax: WHILE condition { commandlist }
  WHILE loop.  Execute the commandlist repeatedly as long as the condition
  is true.  The conditions are those of IF.  BREAK leaves the loop and
  CONTINUE goes on with the next round.
)X";

// XB_WHO replaces the program that is run, as XB_DIR does for LS. There is no built-in listing to
// fall back on, so NOPUSH makes the command unavailable.
const char *const hxwho = R"X(Syntax: WHO [ user ]
  Shows who is logged in on this computer (the system's who command, or
  the environment variable XB_WHO).  Not available under NOPUSH.)X";

const char *const hxwildcards = R"X(Syntax: Wildcards and patterns
  Wildcards are used in file specifications to match a group of files,
  and patterns are used by IF MATCH, SWITCH, INPUT and other commands
  and functions to match text.  Both use the same notation:

  *      Matches any sequence of zero or more characters.  For example,
         "ck*.c" matches all files whose names start with "ck" and end
         with ".c", including "ck.c".
  ?      Matches any single character.  For example, "ck?.c" matches
         "cka.c", "ckb.c", etc., but not "ck.c" or "ckab.c".
  [abc]  Matches any one of the characters given within the brackets.
  [a-z]  A range: matches any one character from a to z.  Ranges and
         single characters can be mixed: [a-zA-Z_0-9].
  {a,b}  Matches any one of the strings between the braces, separated
         by commas.  For example, "*.{c,h,txt}" matches files whose names
         end with ".c", ".h" or ".txt".
  \      Quotes the following character, so that it stands for itself:
         "\*" matches an asterisk.  Note that the backslash is also the
         command language's own quote character, so you may need two.

  In file specifications, "*" and "?" do not match "/" (a directory
  separator), and a name that starts with a period is matched only by a
  pattern that starts with a period, unless SET WILDCARD-EXPANSION
  /MATCH-DOT-FILES or a /DOTFILES switch says otherwise.  Directory names
  can contain wildcards too: "*/*.txt" matches the .txt files one level
  down.

  In text patterns, "*" and "?" match any character, including "/".  A
  pattern matches only the whole text, so "*abc*" is needed to find abc
  anywhere in it.  Whether upper and lower case are the same is decided
  by SET CASE (IF MATCH, SWITCH) or SET INPUT CASE (INPUT, functions).

  SET WILDCARD-EXPANSION SHELL hands file specifications to the system
  shell to expand instead.

  Examples:
    send *.txt
    delete *.~[0-9]*~
    if match \%a {*[0-9]*} echo It has a digit
    input 10 \fpattern(*login:*)
)X";

// The missing line end is the point to remember: WRITE SCREEN ab followed by WRITE SCREEN cd shows
// abcd on one line. The list of names also serves WRITE-LINE, whose text refers back to this one.
const char *const hxwrite = R"X(Syntax: WRITE name text
  Writes the given text to the named log or file.  The text text may
  include backslash codes, and is not terminated by a newline unless you
  include the appropriate code.  The name parameter can be any of the
  following:

   DEBUG-LOG
   ERROR (standard error)
   FILE (the OPEN WRITE, OPEN !WRITE, or OPEN APPEND file, see HELP OPEN)
   PACKET-LOG
   SCREEN (compare with ECHO)
   SESSION-LOG
   TRANSACTION-LOG
)X";

// Only the line end sets this apart from WRITE, so the possible targets are listed in hxwrite
// alone. A target added there is covered here without an edit.
const char *const hxwriteln = R"X(Syntax: WRITE-LINE (or WRITELN) name text
  Writes the given text to the named log or file, followed by a line
  terminator; otherwise the same as WRITE.)X";

// The options do not wait for the end of the macro: one that contains xamber -s with a file name
// sends that file at this point, and the commands after it follow. Options that ask for no action
// only change settings.
const char *const hxxamber = R"X(Syntax: XAMBER [ command-line-options ]
  Lets you give command-line options at the prompt or in a macro or
  command file, as if you had started Xamber with them.  An action option
  (such as -s to send or -r to receive) is carried out at once.  Type
  "xamber -h" for the list of options, or HELP OPTIONS.)X";

// XECHO relates to ECHO as WRITE does to WRITE-LINE: XECHO ab followed by XECHO cd leaves abcd on
// one line, which suits prompts and progress marks.
const char *const hxxecho = R"X(Syntax: XECHO text
  Just like ECHO but does not add a line terminator to the text.  See ECHO.)X";

// The conditions and command list are documented in hxif, so this text only has to show the form
// with ELSE. The text is short but ends with a line break, in keeping with its HT_LINES flag in
// the table.
const char *const hxxif = R"X(Syntax: XIF condition { commandlist } [ ELSE { commandlist } ]
  Obsolete.  Same as IF (see HELP IF).
)X";

// The short forms of REMOTE commands.
const char *const hxrasg = R"X(RASG and RASSIGN are short forms of REMOTE ASSIGN.)X";
// One row can answer for more than one command word, as RCD and RCWD do here. This and the
// neighbouring short forms name only the full REMOTE command, so its operands are described in a
// single place and cannot drift apart.
const char *const hxrcd = R"X(RCD and RCWD are short forms of REMOTE CD.)X";
const char *const hxrcopy = R"X(RCOPY is a short form of REMOTE COPY.)X";
const char *const hxrdel = R"X(RDELETE is a short form of REMOTE DELETE.)X";
const char *const hxrdir = R"X(RDIRECTORY is a short form of REMOTE DIRECTORY.)X";
const char *const hxrexit = R"X(REXIT is a short form of REMOTE EXIT.)X";
const char *const hxrhelp = R"X(RHELP is a short form of REMOTE HELP.)X";
const char *const hxrhost = R"X(RHOST is a short form of REMOTE HOST.)X";
const char *const hxrmkdir = R"X(RMKDIR is a short form of REMOTE MKDIR.)X";
const char *const hxrpwd = R"X(RPWD is a short form of REMOTE PWD.)X";
const char *const hxrren = R"X(RRENAME is a short form of REMOTE RENAME.)X";
const char *const hxrrmdir = R"X(RRMDIR is a short form of REMOTE RMDIR.)X";
const char *const hxrset = R"X(RSET is a short form of REMOTE SET.)X";
const char *const hxrspace = R"X(RSPACE is a short form of REMOTE SPACE.)X";
const char *const hxrtype = R"X(RTYPE is a short form of REMOTE TYPE.)X";
const char *const hxrwho = R"X(RWHO is a short form of REMOTE WHO.)X";
const char *const hxrxamber = R"X(RXAMBER is a short form of REMOTE XAMBER.)X";

}  // namespace

// The number in each row is unique within this table, and the rows follow the order of the
// strings, not of the numbers: the first row has 43, the second 210. A number must therefore never
// be used as an index. The flag goes with the way the string ends: a text marked HT_LINES finishes
// with a line break before its closing delimiter, and a text marked HT_ONE stops right after its
// last character. Keep the two in step when a text grows or shrinks. Each string above has exactly
// one row; one without a row could not be reached.
const hlptopic hlpcmds2[] = {
    {43, HT_ONE, hxhangup},     {210, HT_LINES, hxhttp},    {45, HT_LINES, hxif},
    {57, HT_LINES, hxincrement}, {15, HT_LINES, hxinput},   {91, HT_ONE, hxintro},
    {191, HT_ONE, hxixsd},      {125, HT_ONE, hxlocal},     {17, HT_LINES, hxlog},
    {164, HT_ONE, hxlogout},    {111, HT_LINES, hxlookup},  {196, HT_ONE, hxls},
    {18, HT_ONE, hxmail},       {195, HT_ONE, hxmanual},    {146, HT_LINES, hxmget},
    {100, HT_LINES, hxminput},  {109, HT_ONE, hxmmove},     {108, HT_ONE, hxmove},
    {80, HT_LINES, hxmsend},    {93, HT_LINES, hxmsleep},   {94, HT_ONE, hxnews},
    {68, HT_LINES, hxopen},     {21, HT_LINES, hxoutput},   {22, HT_LINES, hxpause},
    {114, HT_ONE, hxpdial},     {90, HT_ONE, hxping},       {155, HT_ONE, hxpipe},
    {23, HT_ONE, hxprint},      {102, HT_ONE, hxpsend},     {198, HT_LINES, hxpurge},
    {31, HT_LINES, hxpush},     {51, HT_ONE, hxpwd},        {183, HT_ONE, hxquery},
    {69, HT_ONE, hxread},       {25, HT_LINES, hxreceive},  {83, HT_ONE, hxredial},
    {96, HT_ONE, hxredirect},   {110, HT_ONE, hxreget},     {56, HT_ONE, hxreinput},
    {151, HT_LINES, hxremove},  {27, HT_LINES, hxrename},   {101, HT_ONE, hxresend},
    {192, HT_ONE, hxreset},     {134, HT_ONE, hxretrieve},  {67, HT_ONE, hxreturn},
    {121, HT_ONE, hxrlogin},    {201, HT_LINES, hxrobust},  {130, HT_ONE, hxsave},
    {203, HT_LINES, hxscreen},  {41, HT_LINES, hxscript},   {28, HT_LINES, hxsend},
    {29, HT_ONE, hxserver},     {194, HT_ONE, hxshift},     {32, HT_ONE, hxshow},
    {33, HT_ONE, hxspace},      {34, HT_ONE, hxstatistics}, {158, HT_ONE, hxstatus},
    {49, HT_ONE, hxstop},       {161, HT_ONE, hxsucceed},   {81, HT_ONE, hxsupport},
    {78, HT_ONE, hxsuspend},    {128, HT_LINES, hxswitch},  {36, HT_ONE, hxtake},
    {224, HT_ONE, hxtapi},      {87, HT_LINES, hxtelnet},   {120, HT_LINES, hxtelopt},
    {115, HT_ONE, hxtext},      {223, HT_ONE, hxtrace},     {44, HT_LINES, hxtranslate},
    {37, HT_LINES, hxtransmit}, {38, HT_LINES, hxtype},     {122, HT_ONE, hxundefine},
    {63, HT_ONE, hxversion},    {62, HT_LINES, hxwait},     {148, HT_ONE, hxwhere},
    {73, HT_LINES, hxwhile},    {39, HT_ONE, hxwho},        {166, HT_LINES, hxwildcards},
    {65, HT_LINES, hxwrite},    {97, HT_ONE, hxwriteln},    {126, HT_ONE, hxxamber},
    {131, HT_ONE, hxxecho},     {74, HT_LINES, hxxif},      {184, HT_ONE, hxrasg},
    {168, HT_ONE, hxrcd},       {167, HT_ONE, hxrcopy},     {169, HT_ONE, hxrdel},
    {170, HT_ONE, hxrdir},      {187, HT_ONE, hxrexit},     {171, HT_ONE, hxrhelp},
    {172, HT_ONE, hxrhost},     {185, HT_ONE, hxrmkdir},    {182, HT_ONE, hxrpwd},
    {176, HT_ONE, hxrren},      {186, HT_ONE, hxrrmdir},    {177, HT_ONE, hxrset},
    {178, HT_ONE, hxrspace},    {180, HT_ONE, hxrtype},     {181, HT_ONE, hxrwho},
    {173, HT_ONE, hxrxamber},
};
// The count is taken from the array itself, so it follows when rows are added or removed; with the
// present 100 rows it is 100. The division works only where the size of the array is known, which
// is why it stands here behind the initializer. A const at namespace scope is private to its
// source file unless an extern declaration comes first, so other code can use this count and the
// table only if the included header declares both that way.
const int nhlpcmds2 = (int)(sizeof hlpcmds2 / sizeof hlpcmds2[0]);
