// HELP texts of the top-level commands, ADD to GOTO (data).
#include "commands/helptext.h"

namespace {

// The three lists named here are the keywords of listtab in doaddremove, so a new list has to be
// added in both places. The raw string starts right after its opening parenthesis, since a line
// end there would become a blank first line. Quotes and backslashes need no escaping inside it;
// the one sequence it cannot hold is the closing mark, a parenthesis followed by X and a quote.
const char *const hxadd = R"X(Syntax: ADD { SEND-LIST, BINARY-PATTERNS, TEXT-PATTERNS } item(s)
  ADD SEND-LIST filespec [ { TEXT, BINARY } [ as-name ] ]
    Adds a file or a wildcard group of files to the list that a SEND
    command with no file name sends, optionally with a transfer mode and
    a name to send it under.  CLEAR SEND-LIST empties the list.
  ADD BINARY-PATTERNS pattern [ pattern ... ]
  ADD TEXT-PATTERNS pattern [ pattern ... ]
    Adds file-name patterns to the lists that choose text or binary mode
    for each file sent when SET FILE PATTERNS is ON (up to 256 patterns).
  Also see REMOVE, SHOW PATTERNS, SET FILE PATTERNS.
)X";

// This is a line text although it is short, so it ends with a line end and showtopic confirms the
// command before printing it. The raw string matters for \v(dialstatus): in an ordinary literal
// the compiler would turn \v into a vertical tab.
const char *const hxanswer = R"X(Syntax: ANSWER [ seconds ]
  Waits for a call to come in on the modem selected by SET LINE and SET
  MODEM TYPE, for the given number of seconds, or with no time limit when
  the number is 0 or omitted.  When the call is answered and SET DIAL
  CONNECT is ON, Xamber enters CONNECT mode.  The result of the wait is in
  \v(dialstatus).
  Also see DIAL, SET DIAL, SET MODEM.
)X";

// A single text like this one has no line end after its last word, in contrast to the line texts,
// which close with one. Keep that difference when a text changes kind, and change the kind in
// hlpcmds1 at the same time. showtopic hands it to hmsgone without calling cmcfm itself.
const char *const hxapc = R"X(Syntax: APC text
  Sends the text to the terminal on the far end of the connection as an
  Application Program Command: ESC _ text ESC \.  A Xamber in CONNECT mode
  on the other end executes it as commands, as SET TERMINAL APC permits.
  In remote mode the sequence is written to this program's own terminal.)X";

// Three codes in hlpcmds1 lead to this text, which is why it also names DECLARE, DCL and SORT
// beside the ARRAY verbs. In its closing example, \&a[10] has eleven elements, 0 to 10; the loop
// fills 1 to 10 and leaves element 0 free, and copying the range 2:4 takes three elements. Names
// such as \fdimension() rely on the raw string, because \f would otherwise become a form feed.
const char *const hxarray = R"X(Syntax: ARRAY verb operands...

Declares arrays and performs various operations on them.  Arrays have
the following syntax:

  \&a[n]

where "a" is the array letter (a-z, or _ or @ for the argument arrays)
and "n" is the element subscript.  Elements run from 0 to the dimension
given when the array was declared; element 0 is available for your own
use.  In most contexts a range of elements can be given:

  \&a[m:n]

meaning elements m through n.  Array verbs:

ARRAY DECLARE arrayname[size] [ = element-list ]
  Declares an array of the given size (also DECLARE and DCL).  An array
  that already exists is destroyed first.  Its elements may be given
  values at once in a list of words, each in braces if it holds blanks:
    ARRAY DECLARE \&a[3] = one two {three and four}

ARRAY SHOW [ arrayname ]
  Lists the arrays that are declared, or shows the elements of one.

ARRAY CLEAR arrayname[range]
  Sets the elements of the array (or of the range) to empty values.

ARRAY SET arrayname[range] value
  Sets the elements of the array (or of the range) to the value.

ARRAY DESTROY arrayname
  Destroys the array and frees its storage.

ARRAY RESIZE arrayname size
  Changes the dimension of the array, keeping the elements that remain
  within it.

ARRAY COPY array1[range] array2
  Copies the elements of array1 (or of the given range) into array2,
  which is declared or resized as needed.

ARRAY SORT [ switches ] array [ array2 ]
  Sorts the array (also SORT).  If a second array is given, its elements
  are moved together with those of the first, so that they stay paired.
  Switches:
    /CASE:{ON,OFF}
      Whether upper and lower case letters are different when compared.
      The default is SET INPUT CASE.
    /KEY:n
      Compare the elements from character position n on (1-based).
    /NUMERIC
      Compare the elements as numbers rather than as text.
    /RANGE:[m:n]
      Sort only elements m through n.
    /REVERSE
      Sort in descending order.

The argument vector of a macro is the read-only array \&_[], and the
command line given after "=" when Xamber was started is \&@[].  The
functions \fdimension(), \farraylook(), \ftablelook(), \fsplit(),
\ffiles() and \faaconvert() work with arrays too; see HELP FUNCTION.

Examples:
  declare \&a[10]
  for \%i 1 10 1 { .\&a[\%i] := \%i }
  array show \&a
  array sort /reverse /numeric \&a
  array copy \&a[2:4] \&b
  array destroy \&a
)X";

// ASK, ASKQ, GETC and GETOK each describe the ASK-TIMER limit in their own words, so a change in
// how the limit works has to be made in all four texts. An empty answer undefines the variable
// instead of leaving its old value, which matters to a script that tests it afterwards.
const char *const hxask = R"X(Syntax: ASK variablename [ prompt ]
  Issues the prompt, waits for the user to type a line of text, and
  stores the text in the variable.  If the answer is empty, the variable
  is undefined.  SET ASK-TIMER gives a time limit; when it expires, IF
  ASKTIMEOUT is true.  Backslashes in the answer are taken literally.
  Also see ASKQ, GETOK, GETC.
)X";

// This repeats most of ASK on purpose of being read alone: HELP prints one topic at a time, so the
// differences and the shared rules must both stand here. Keep its wording in step with hxask.
const char *const hxaskq = R"X(Syntax: ASKQ variablename [ prompt ]
  Like ASK, except that what the user types is not echoed on the screen
  (use it for passwords).  Issues the prompt, waits for the user to type a
  line of text, and stores the text in the variable.  An empty answer
  undefines the variable.  SET ASK-TIMER gives a time limit; when it
  expires, IF ASKTIMEOUT is true.
  Also see ASK, GETOK, GETC.
)X";

// The condition syntax is left to the IF topic, so this text needs no change when a new condition
// is added there. It is a single text and therefore stops without a line end.
const char *const hxassert = R"X(Syntax: ASSERT condition
  Succeeds if the condition is true and fails if it is false.  The
  condition is any condition of the IF command.  Useful with SET TAKE
  ERROR and SET MACRO ERROR, and with IF SUCCESS.  Also see IF.)X";

// The first example shows the difference from DEFINE: if \%b holds Ann, ASSIGN stores "My name is
// Ann." in \%a, whereas DEFINE would store the characters \%b. The two dotted forms are explained
// here, although HELP with a lone "." is sent to the DEFINE topic by dohelpcmd.
const char *const hxassign = R"X(Syntax: ASSIGN variablename string
  Example: ASSIGN \%a My name is \%b.
  Assigns the current value of the string to the variable (or macro).
  The definition string is fully evaluated before it is assigned, so
  that the values of any variables it contains are used, rather than
  their names.  Compare with DEFINE, which stores the string literally.
  The variable can be a global variable like \%a, a macro name, or an
  array element like \&a[3].
  The form

    .variablename := string

  does the same as ASSIGN, and

    .variablename ::= expression

  assigns the value of an integer arithmetic expression.
)X";

// Two syntax lines share one text because the command works in two directions, from file set to
// transfer set and back. They are described as separate associations, so the wording should not
// suggest that giving one also gives the other.
const char *const hxassociate = R"X(Syntax: ASSOCIATE FILE-CHARACTER-SET name1 name2
  Tells Xamber that whenever the file character set is name1, the
  transfer character set is to be name2.
Syntax: ASSOCIATE TRANSFER-CHARACTER-SET name1 name2
  Tells Xamber that whenever the transfer character set is name1, the
  file character set is to be name2.
  These associations take effect when SET FILE CHARACTER-SET or SET
  TRANSFER CHARACTER-SET is given, and when a file arrives with a
  transfer character set announced, unless SET SEND or SET RECEIVE
  CHARACTER-SET-SELECTION is MANUAL.  When the second name is omitted,
  the association is removed.
  Also see SHOW ASSOCIATIONS, SET FILE CHARACTER-SET.
)X";

// Going back counts a BACK as a change of directory too, so by this text a second BACK returns to
// where the first one started.
const char *const hxback = R"X(Syntax: BACK
  Returns to the previous directory, the one you were in before the last
  CD (or BACK) command.  Also see CD, PWD.)X";

const char *const hxbeep = R"X(Syntax: BEEP
  Sounds the terminal's bell (when SET BELL is ON).)X";

// Described as a shorthand for a SET command, so the meaning of the mode itself must agree with
// what is said about SET FILE TYPE. The counterpart TEXT is named so that a reader can find the
// way back.
const char *const hxbinary = R"X(Syntax: BINARY
  Short for SET FILE TYPE BINARY: files are sent and received as they
  are, byte for byte.  Also see TEXT.)X";

// DOHELP withholds help under nopush for XXRUN alone, so this topic is still printed when the
// command cannot be used. The last sentence is what tells the user so; the EDIT, EXEC and FTP
// texts carry it for the same reason.
const char *const hxbrowse = R"X(Syntax: BROWSE [ url ]
  Starts your preferred Web browser on the URL, or on the last URL used.
  Use SET BROWSER to name the browser; otherwise the environment variable
  BROWSER is used.  Not available under NOPUSH.)X";

// Its code in hlpcmds1 is 0, an ordinary topic. Code that looks up or passes on topics must
// therefore treat only negative values as "none", as DOHELP does with its test for less than 0.
const char *const hxbye = R"X(Syntax: BYE
  Shut down and log out a remote Xamber server.  Also see FINISH, REMOTE
  LOGOUT.)X";

// Settings that change how CD behaves are kept under HELP SET CD, which is looked up in the SET
// tables through hlpset and not in this table.
const char *const hxcd = R"X(Syntax: CD [ directoryname ]
  Change Directory.  If directory name omitted, changes to your home
  directory.  Also see HELP SET CD.)X";

// GET and CGET are both handled by doxget, which receives the command code and can tell them
// apart; that is the link behind "short for" here. The order of the operands is remote first,
// local second, as in GET.
const char *const hxcget = R"X(Syntax: CGET remote-file-or-command local-command
  Asks the Xamber server to send the file or the output of the command,
  and pipes what arrives into the local command.  Short for
  GET /COMMAND.)X";

// The success or failure promised here is set by docheckcmd from the result of dochk. The feature
// names are not listed, so the text stays right when that list changes.
const char *const hxcheck = R"X(Syntax: CHECK name
  Checks whether the named feature is available in this version of
  Xamber; succeeds if it is, fails if it is not.  Type "check ?" for a
  list of feature names.)X";

// DEVICE-AND-INPUT, the default, does the work of DEVICE-BUFFER and INPUT-BUFFER together, so a
// change to either of those two descriptions touches it as well. The second column is aligned by
// hand with blanks, and a continued description starts in that same column.
const char *const hxclear = R"X(Syntax: CLEAR [ item ]
  Clears the item named, or DEVICE-AND-INPUT when none is named:
    ALARM             Cancels the alarm set by SET ALARM.
    BINARY-PATTERNS   Removes all binary file-name patterns.
    DEVICE-AND-INPUT  Discards input waiting on the connection and empties
                      the INPUT buffer.
    DEVICE-BUFFER     Discards input waiting on the connection.
    DIAL-STATUS       Clears the status of the last DIAL command.
    INPUT-BUFFER      Empties the buffer of the INPUT command.
    APC               Ends an Application Program Command in progress.
    SCREEN            Clears the screen.
    SEND-LIST         Empties the list made by ADD SEND-LIST.
    TEXT-PATTERNS     Removes all text file-name patterns.
)X";

// "The default" holds because doclosecmd gives cmkey the default keyword "connection"; change the
// two together. Closing a connection that is not open prints a message and fails, while the logs
// and files go through closelog, where any result other than 1 is a failure.
const char *const hxclose = R"X(Syntax: CLOSE [ item ]
  Closes the connection (the default) or the named log or file:
    CONNECTION        The communication line or network connection; also
                      HOST, LINE or PORT.
    CX-LOG            The connection log.
    DEBUG-LOG         The debug log.
    PACKET-LOG        The packet log.
    SESSION-LOG       The session log.
    TRANSACTION-LOG   The transaction log.
    READ-FILE         The file opened by OPEN READ or OPEN !READ.
    WRITE-FILE        The file opened by OPEN WRITE, OPEN APPEND or
                      OPEN !WRITE.
  Also see LOG, OPEN, HANGUP.
)X";

// HELP followed by # or ; arrives here too, since dohelpcmd turns both tokens into XXCOMMENT. That
// is why the text explains the two characters and not just the COMMENT keyword.
const char *const hxcomment = R"X(Syntax: COMMENT text
  Example: COMMENT - this is a comment.
  Used in command files to add a comment.  A line that starts with ";" or
  "#" is a comment too, and so is the rest of any line from a ";" or "#"
  that follows a blank.)X";

// DOHELP answers both CONNECT and CQ with the topic for XXCONNECT, so CQ needs no row and is
// explained here. helpconnect prints this text through showtopic and then adds a line with the
// escape character in force, but only if the command was confirmed. The text therefore speaks of
// "the escape character" without naming a key, which the user can change. Paragraphs at the margin
// and indented ones are printed exactly as laid out.
const char *const hxconnect = R"X(Syntax: CONNECT (or C, or CQ) [ switches ]
  Connect to a remote computer via the serial communications device given
  in the most recent SET LINE command, or to the network host named in the
  most recent SET HOST (or TELNET, RLOGIN) command.  Type the escape
  character followed by C to get back to the Xamber prompt, or followed by
  ? for a list of CONNECT-mode escape commands.  Xamber does no terminal
  emulation: characters pass between your terminal and the connection as
  they are, as the SET TERMINAL settings say.
Include the /QUIETLY switch to suppress the informational message that
tells you how to escape back, etc.  CQ is a synonym for CONNECT /QUIETLY.
Other switches include:

/TRIGGER:string
  One or more strings to look for that will cause automatic return to
  command mode.  To specify one string, just put it right after the
  colon, e.g. "/TRIGGER:Goodbye".  If the string contains any spaces, you
  must enclose it in braces, e.g. "/TRIGGER:{READY TO SEND...}".  To
  specify more than one trigger, use the following format:

    /TRIGGER:{{string1}{string2}...{stringn}}

  Upon return from CONNECT mode, the variable \v(trigger) is set to the
  trigger string, if any, that was actually encountered.  This value, like
  all other CONNECT switches, applies only to the CONNECT command with
  which it is given, and overrides (temporarily) any global SET TERMINAL
  TRIGGER string that might be in effect.
)X";

// The switches /TOB64 and /FROMB64 are inverse to each other, as their descriptions show. For
// /SWAP-BYTES, a file holding the bytes 1 2 3 4 is written as 2 1 4 3, so running the copy twice
// restores the original order of complete pairs.
const char *const hxcopy = R"X(Syntax: COPY [ switches ] file1 file2
  Copies the source file file1 to the destination file file2.  If file2
  is a directory, file1 is copied into it under its own name.  Only one
  file is copied by each command: wildcards are not allowed.
  Switches:
    /APPEND
      Appends file1 to file2 instead of replacing file2.
    /LIST
      Shows what was copied (also /LOG, /VERBOSE; /NOLIST the opposite).
    /SWAP-BYTES
      Exchanges the two bytes of each pair while copying (for 16-bit data
      written in the other byte order).
    /TOB64
      Writes file1 as Base64 text.
    /FROMB64
      file1 is Base64 text: writes the bytes it encodes.
  Also see RENAME, DELETE.
)X";

// docreceive refuses this command unless the protocol is PROTO_XAMBER and then calls doxget, the
// same function that serves RECEIVE. A change to that protocol test belongs in this text if users
// are to be told of it.
const char *const hxcreceive = R"X(Syntax: CRECEIVE local-command
  Waits for a file to arrive and pipes its data into the local command.
  Short for RECEIVE /COMMAND.)X";

// XXCSEND and XXSEND both lead to xsend with their own codes, so no protocol test stands before it
// in the handler, unlike the one for CRECEIVE.
const char *const hxcsend = R"X(Syntax: CSEND command [ as-name ]
  Sends the standard output of the local command as a file, under the
  as-name if one is given.  Short for SEND /COMMAND.)X";

// The date-time forms are explained once here, and other topics such as DELETE send the reader to
// HELP DATE for them; removing a form from this list affects those topics as well. The day rule
// settles the order of numbers: in 25/12/2001 the 25 can only be a day, while 01/05/2001 fits both
// orders and is refused. \fcvtdate() depends on the raw string to keep its backslash and f as two
// characters.
const char *const hxdate = R"X(Syntax: DATE [ date-time ]
  Prints the current date and time, or converts the date-time given to
  the standard form yyyymmdd hh:mm:ss and prints that.  The same forms
  are accepted by the /AFTER, /BEFORE and similar switches of the file
  commands, by IF NEWER, and by the date functions such as \fcvtdate().

Dates can be given as:
  20011225              yyyymmdd
  2001-12-25            year month day, separated by - / . _ or blanks
  2001 Dec 25           year month-name day
  25 Dec 2001           day month-name year
  25/12/2001            day month year (the day must be more than 12)
  12/25/2001            month day year (the day must be more than 12)
  Month names may be abbreviated to a unique prefix, in any case.  A date
  like 01/05/2001 is refused: it could be either.

Relative dates:
  TODAY                 today (may be abbreviated to three letters)
  TOMORROW              tomorrow (also abbreviated to three letters)
  YESTERDAY             yesterday
  +n units, -n units    n days, weeks, months or years from today:
                        +3 days, -1 week, +2 months, +1 year
  Units may be abbreviated too (d, we, wk, mo, ye, yr).

Times:
  hh:mm:ss, hh:mm or hh, optionally followed by am or pm
  A date may be followed by a time, separated by a blank or another date
  separator: 20011225 10:30, 25 Dec 2001 10pm, tomorrow 08:00.  A time
  alone means today at that time.  Hours run from 0 to 24 (24:00:00
  only), minutes and seconds from 0 to 59.

Examples:
  DATE                  (now)
  DATE +7 days
  DATE 25-Dec-2001 12:00

DATE fails when the date-time cannot be converted.
)X";

// With \%a at 10, DECREMENT \%a leaves 9 and DECREMENT \%a 3 leaves 7. The condition that the
// current value is numeric belongs to both forms.
const char *const hxdecrement = R"X(Syntax: DECREMENT variablename [ value ]
  Decrements (subtracts one from) the value of a variable if the current
  value is numeric.  If the second argument is given, that number (or the
  value of that integer expression) is subtracted instead.
  Example: DECREMENT \%a
  Also see INCREMENT.
)X";

// HELP with the token "." comes here, because dohelpcmd maps it to XXDEFINE. The point to preserve
// when editing is that names are stored and not their values: after DEFINE \%b 3, a macro that
// mentions \%b sees whatever \%b holds when the macro runs.
const char *const hxdefine = R"X(Syntax: DEFINE name [ definition ]
  Defines a macro or variable.  Its value is the definition, taken
  literally.  No expansion or evaluation of the definition is done.  Thus
  if the definition includes any variable or function references, their
  names are included, rather than their values (compare with ASSIGN).  If
  the definition is omitted, then the named variable or macro is
  undefined.

A typical macro definition looks like this:

  DEFINE name command, command, command, ...

for example:

  DEFINE vax set parity even, set duplex full, set flow xon/xoff

which defines a Xamber command macro called 'vax'.  The definition is a
comma-separated list of Xamber commands.  Use the DO command to execute
the macro, or just type its name, followed optionally by arguments.

The definition of a variable can be anything at all, for example:

  DEFINE \%a Monday
  DEFINE \%b 3

These variables can be used almost anywhere, for example:

  ECHO Today is \%a
  SET BLOCK-CHECK \%b

  Also see ASSIGN, UNDEFINE, DO, SHOW MACROS.
)X";

// Each switch is set off by an empty line, and the pager shows those as blank lines, so they count
// towards the length of the screenful. The four date switches form two opposite pairs: a file
// changed exactly at the given time is excluded by /AFTER and /BEFORE but included by /NOT-BEFORE
// and /NOT-AFTER. /SIMULATE is the one to point users to before a wildcard delete, since it lists
// without deleting.
const char *const hxdelete = R"X(Syntax: DELETE (or RM) [ switches ] filespec
  Deletes a file or files on the computer where Xamber is running.  The
  filespec may denote a single file or can include wildcard characters to
  match a group of files.  RM is a synonym for DELETE.  Switches include:

/AFTER:date-time
  Specifies that only those files modified after the given date-time are
  to be deleted.  HELP DATE for info about date-time formats.

/BEFORE:date-time
  Specifies that only those files modified before the given date-time
  are to be deleted.

/NOT-AFTER:date-time
  Specifies that only those files modified at or before the given date-time
  are to be deleted.

/NOT-BEFORE:date-time
  Specifies that only those files modified at or after the given date-time
  are to be deleted.

/LARGER-THAN:number
  Specifies that only those files longer than the given number of bytes are
  to be deleted.

/SMALLER-THAN:number
  Specifies that only those files smaller than the given number of bytes are
  to be deleted.

/EXCEPT:pattern
  Specifies that any files whose names match the pattern, which can be a
  regular filename, or may contain "*" and/or "?" metacharacters,
  are not to be deleted.  To specify multiple patterns (up to 8), use
  outer braces around the group, and inner braces around each pattern:

    /EXCEPT:{{pattern1}{pattern2}...}

/DOTFILES
  Include files whose names begin with period (.).

/NODOTFILES
  Skip files whose names begin with period (.).

/LIST
  List each file and show whether it was deleted.  Synonyms: /LOG, /VERBOSE.

/NOLIST
  Don't list files while deleting them.  Synonyms: /NOLOG, /QUIET.

/HEADING
  Print a heading and summary line.

/NOHEADING
  Don't print a heading and summary line.

/ASK
  Ask permission to delete each file.

/NOASK
  Don't ask permission to delete each file.

/SIMULATE
  List the files that would be deleted, but don't delete them.

Use SET OPTIONS DELETE to make selected switches effective for every
DELETE command unless you override them; use SHOW OPTIONS to see
selections currently in effect.  Also see HELP SET OPTIONS, HELP PURGE,
HELP WILDCARDS.
)X";

// The status codes are set in two columns that are read downwards and aligned with blanks, so
// inserting a code means shifting entries in one column without moving the other. The numbers have
// gaps, for example between 4 and 8, and scripts compare \v(dialstatus) with them, so they must
// not be renumbered for neatness. The value -1 stands apart because it reports that there is no
// result yet.
const char *const hxdial = R"X(Syntax:  DIAL phonenumber
Example: DIAL 7654321
  Dials a number using an autodial modem.  First you must SET MODEM TYPE,
  then SET LINE, then SET SPEED.  Then give the DIAL command, including the
  phone number, for example:

   DIAL 7654321

  If the modem is on a network modem server, SET HOST first, then SET
  MODEM TYPE, then DIAL.  See also SET DIAL, SET MODEM, SET LINE, SET
  HOST, SET SPEED, REDIAL, and PDIAL.

  If the phone number is all digits, it is dialed as given (after the
  dial prefix and suffix, if any).  If the phone number starts with a
  plus sign (+), it is taken as a portable number of the form:

   +country-code (area-code) local-number

  and converted to the dialable form according to your SET DIAL COUNTRY-
  CODE, AREA-CODE, LD-PREFIX, INTL-PREFIX, TOLL-FREE-AREA-CODE and PBX
  settings.  Any other phone number is looked up as an entry name in
  your dialing directories (SET DIAL DIRECTORY); an entry can hold more
  than one number, and they are tried in turn:

   DIAL work

  Entry names may be abbreviated to a unique prefix.  Use LOOKUP to see
  what a name or portable number converts to without dialing it.

  DIAL waits for the modem's answer up to the time set by SET DIAL
  TIMEOUT, and redials as SET DIAL RETRIES and SET DIAL INTERVAL say.
  When the call succeeds and SET DIAL CONNECT is ON, Xamber enters
  CONNECT mode at once.

  The result of the last DIAL is in the variable \v(dialstatus):
     0  Call completed          11  Partial dial completed
     1  No usable modem type    12  Number could not be looked up
     2  No SET LINE or SET HOST 20  Modem command error
     3  Device can't be opened  21  Modem initialization failed
     4  No speed set            22  Busy
     8  Timeout                 23  No carrier, or call failed
     9  Interrupted             24  No dial tone
    10  Local modem busy        26  No answer
    28  Answered by voice       29  Call refused
   -1  No call yet, or cleared by CLEAR DIAL-STATUS
  \v(dialnumber) holds the number last dialed, \v(dialresult) the
  modem's last response text.

  Also see PDIAL (partial dial, which leaves the call incomplete so that
  more digits can be dialed), REDIAL, ANSWER and LOOKUP.
)X";

// This describes switches one to a line, which keeps a long list compact; descriptions start in a
// fixed column, and longer ones continue below it. Where switches exclude each other, "(default)"
// marks the one in force when none is given, so a changed default means moving that word. In
// /ARRAY the switch itself is written &a, while the array it fills is written \&a[].
const char *const hxdirectory = R"X(Syntax: DIRECTORY [ switches ] [ filespec [ filespec [ ... ] ] ]
  Lists the files that match the given file specifications, or all the
  files in the current directory, one line per file with its permissions,
  size, modification date and time and name.  Switches:

  /ALL                  Show both regular files and directories (default).
  /FILES                Show regular files only.
  /DIRECTORIES          Show directories only.
  /BRIEF                Show names only, in columns.
  /VERBOSE              Show permissions, size, date and name (default).
  /HEADING              Show a heading and a summary line.
  /NOHEADING            No heading and summary line (default).
  /PAGE                 Pause with "more?" after each screenful.
  /NOPAGE               Don't pause after each screenful.
  /DOTFILES             Include names that begin with a period.
  /NODOTFILES           Leave out names that begin with a period (default).
  /BACKUP               Include backup files (name.~n~) (default).
  /NOBACKUP             Leave backup files out.
  /RECURSIVE            Descend into subdirectories.
  /NORECURSIVE          Don't descend into subdirectories (default).
  /SORT:key             Sort by NAME (default), DATE or SIZE.
  /NOSORT               List in the order the names are found.
  /ASCENDING            Sort in ascending order (default).
  /REVERSE              Sort in descending order.
  /ISODATE              Show dates as yyyy-mm-dd hh:mm:ss (default).
  /ENGLISHDATE          Show dates as dd-Mon-yyyy hh:mm:ss.
  /MESSAGE:text         Append the text to each line.
  /AFTER:date-time      Only files modified after the date-time.
  /BEFORE:date-time     Only files modified before the date-time.
  /NOT-AFTER:date-time  Only files not modified after the date-time.
  /NOT-BEFORE:date-time Only files not modified before the date-time.
  /LARGER-THAN:n        Only files larger than n bytes.
  /SMALLER-THAN:n       Only files smaller than n bytes.
  /EXCEPT:pattern       Leave out names that match the pattern, or any of
                        the patterns of a list {{pattern1}{pattern2}...}.
  /XFERMODE             Mark each file (T) or (B) by the file patterns.
  /NOXFERMODE           No transfer-mode mark (default).
  /ARRAY:&a             Store the names in the array \&a[] instead of
                        listing them.

  Use SET OPTIONS DIRECTORY to make switches the default for every
  DIRECTORY command.  Also see LS, HELP WILDCARDS.
)X";

// The function names are left to ENABLE, so there is a single list to maintain. BOTH is the
// default because doendis gives cmkey the default "both" for the scope, for this command and for
// ENABLE alike.
const char *const hxdisable = R"X(Syntax: DISABLE function
  Tells the Xamber server not to perform the given function, from the
  remote end (REMOTE), from this end (LOCAL) or from both (BOTH, the
  default), for example:

    DISABLE DELETE
    DISABLE HOST REMOTE

  The functions are those of ENABLE; type "disable ?" for the list.  Once
  ENABLE is disabled, nothing can be enabled again.  Also see ENABLE,
  SHOW SERVER.)X";

// For DO name a {b c}, \%1 is a, \%2 is "b c" and \v(argc) is 3, because that count includes the
// macro's name; this is why the text says "minus one". The braces keep the blank from splitting
// the second argument.
const char *const hxdo = R"X(Syntax: [ DO ] macroname [ arguments ]
  Executes the commands of the macro.  The DO command word may be left
  out: just type the macro's name, followed by any arguments.  Arguments
  are separated by blanks; an argument that holds blanks is enclosed in
  braces.  Inside the macro the arguments are \%1 through \%9, their
  number \v(argc) minus one, and all of them the array \&_[].  Also see
  DEFINE, RETURN, SHOW MACROS.)X";

// The example must show \7 as a backslash and a digit. The raw string keeps it so; an ordinary
// literal would hold the bell character, and printing the help would sound the bell instead of
// showing the code.
const char *const hxecho = R"X(Syntax: ECHO text
  Displays the text on the screen, followed by a line terminator.  The ECHO
  text may contain backslash codes.  Example: ECHO \7Wake up!\7.  Also see
  XECHO and WRITE SCREEN.)X";

const char *const hxedit = R"X(Syntax: EDIT [ filename ]
  Starts your preferred editor on the file, or on the last file edited.
  Use SET EDITOR to name the editor and its options; otherwise the
  environment variable EDITOR is used.  Not available under NOPUSH.)X";

// Three settings are named as the full effect of the command, so a user who wants to undo it must
// change each of them back; the text offers no single opposite command.
const char *const hxeightbit = R"X(Syntax: EIGHTBIT
  A shortcut for SET PARITY NONE, SET TERMINAL BYTESIZE 8 and SET COMMAND
  BYTESIZE 8: all eight bits of each character are used.)X";

// The functions listed are keywords that doendis reads from enatab, so the list has to follow that
// table. While the program is serving, doendis refuses changes to the four functions EN_HOS,
// EN_WHO, EN_MAI and EN_PRI, whichever scope is given. The text is also the reference for DISABLE,
// which lists no names of its own.
const char *const hxenable = R"X(Syntax: ENABLE function [ { LOCAL, REMOTE, BOTH } ]
  Allows the Xamber server to perform the function, when asked from the
  remote end (REMOTE), from this end (LOCAL) or from both (BOTH, the
  default).  Functions:

    ALL        All of the functions below.
    ASSIGN     REMOTE ASSIGN: setting variables.
    BYE        Shutting down the server and logging out.
    CD         REMOTE CD: changing directories (also CWD).
    COPY       REMOTE COPY.
    DELETE     REMOTE DELETE.
    DIRECTORY  REMOTE DIRECTORY.
    EXIT       REMOTE EXIT: ending the server's Xamber program.
    FINISH     Leaving server mode.
    GET        Sending files to the client.
    HOST       REMOTE HOST: running system commands.
    MAIL       Receiving files as mail.
    MKDIR      REMOTE MKDIR.
    PRINT      Receiving files to be printed.
    QUERY      REMOTE QUERY: reporting variables.
    RENAME     REMOTE RENAME.
    RETRIEVE   Sending files and then deleting them.
    RMDIR      REMOTE RMDIR.
    SEND       Receiving files from the client.
    SET        REMOTE SET.
    SPACE      REMOTE SPACE.
    TYPE       REMOTE TYPE.
    WHO        REMOTE WHO.
  Also see DISABLE, SHOW SERVER.
)X";

// The number works like a program's exit status and not like a truth value: END 0 means success,
// and END 1 {No file} prints the message and makes the macro fail.
const char *const hxend = R"X(Syntax: END [ number [ message ] ]
  Exits from the current macro or TAKE file, back to wherever it was
  invoked from.  If a number is given, the macro or command file succeeds
  if it is 0 and fails otherwise; the optional message is printed.  Also
  see STOP, RETURN.)X";

const char *const hxepacket = R"X(Syntax: E-PACKET
  Sends an error packet to the other side, which ends a file transfer in
  progress there.)X";

// With \%a at 9, the example gives (1+1) * (9 / 3), so \%n becomes 6. The two forms take different
// operands: a variable and an expression normally, the expression alone after SET EVALUATE OLD. A
// script that must work under both settings can read the result from \v(evaluate).
const char *const hxevaluate = R"X(Syntax: EVALUATE variable expression
  Evaluates the expression and assigns its value to the given variable.
  The expression can contain numbers and/or numeric-valued variables or
  functions, combined with mathematical operators and parentheses in
  traditional notation.  Operators include +-/*(), etc.  Example:
  EVALUATE \%n (1+1) * (\%a / 3).

  With SET EVALUATE OLD, EVALUATE takes only the expression and prints
  its value.  Either way the value is also in \v(evaluate).
  Also see HELP FUNCTION EVAL.
)X";

// Because Xamber is replaced and not merely paused, commands that follow EXEC in a script are not
// reached once it succeeds. The text is shown under nopush as well, so its last sentence has to
// stay.
const char *const hxexec = R"X(Syntax: EXEC [ /REDIRECT ] command [ arguments... ]
  Replaces Xamber by the given command, with its arguments.  With
  /REDIRECT, the command's standard input and output are the connection.
  Not available under NOPUSH.)X";

// Two rows of hlpcmds1, codes 11 and 24, share this text, so the syntax line names both QUIT and
// EXIT. Wording that fits just one of the two words would be wrong for the other.
const char *const hxexit = R"X(Syntax: QUIT (or EXIT) [ number ]
  Exits from the Xamber program, closing all open files and devices,
  optionally setting the program's return code to the given number.  Also
  see SET EXIT.)X";

const char *const hxfail = R"X(Syntax: FAIL
  Sets the status of the current command to failure; IF FAILURE is then
  true, IF SUCCESS false.  Also see SUCCEED.)X";

// Differs from BYE in what remains afterwards: the far end is not logged out and the connection
// can still be used. Keep that contrast visible in both texts, as each refers to the other.
const char *const hxfinish = R"X(Syntax: FINISH
  Tells the remote Xamber server to leave server mode, without logging
  out; the connection stays open.  Also see BYE.)X";

// In the example \%i takes the values 1, 3, 5, 7 and 9; the next value, 11, has passed the final
// value 10, so the loop ends after five rounds. The final value itself is used when a step lands
// on it, as in FOR \%i 1 10 3, which gives 1, 4, 7 and 10.
const char *const hxfor = R"X(Syntax: FOR variablename initial-value final-value increment { commands }
  FOR loop.  Execute the comma-separated commands in the braces, setting
  the variable to the initial value, then adding the increment after each
  round, until the variable passes the final value.  Example:
  FOR \%i 1 10 2 { echo \%i }
)X";

const char *const hxforward = R"X(Syntax: FORWARD label
  Like GOTO, but searches only forward from the current position of the
  command file or macro.)X";

const char *const hxftp = R"X(Syntax: FTP [ arguments ]
  Runs the system's FTP client (SET FTP-CLIENT names another) with the
  arguments.  Not available under NOPUSH.)X";

const char *const hxget = R"X(Syntax: GET [ switches ] remote-filespec [ local-name ]
  Asks a Xamber server on the other end of the connection to send the
  file or files that match the remote file specification, and receives
  them.  The remote file specification may contain wildcards, which the
  server expands.  If you give a local name for a single file, the file
  is stored under that name; if the local name is a directory, the files
  are stored in it.  To put several names in one GET, enclose the whole
  remote specification in braces; or use MGET.  Switches:

/AS-NAME:text
  Name to store the incoming file under, or a directory to store the
  files in, or a template containing variables such as \v(filename).

/BINARY
  Receive the files in binary mode, whatever the other settings say.

/COMMAND
  The local name is a command; the incoming data is piped into it.

/DELETE
  The server deletes each file after sending it successfully.

/EXCEPT:pattern
  Refuse incoming files whose names match the pattern, or any of the
  patterns of a list {{pattern1}{pattern2}...} (up to 8).

/FILENAMES:{CONVERTED,LITERAL}
  Whether names of incoming files are converted to the local form or
  kept as they come.

/FILTER:command
  Pass each incoming file through the command, which must contain \v(filename)
  to name the file.

/MOVE-TO:directory
  Move each file that arrives successfully into the directory.

/PATHNAMES:{OFF,ABSOLUTE,RELATIVE,AUTO}
  Whether and how path names of incoming files are used; OFF stores every
  file in the current directory.

/QUIET
  No file-transfer display.

/RECOVER
  Continue an interrupted transfer: only the part of each file that was
  not received yet is sent (binary mode; this is REGET).

/RECURSIVE
  Ask the server for a whole directory tree; the tree is rebuilt here.

/RENAME-TO:template
  Rename each file that arrives successfully, for example to
  \v(filename).done.

/TEXT
  Receive the files in text mode, converting line ends and character
  sets as the settings say.

Examples:
  get oofa.txt
  get /binary image.gif pic.gif
  get {oofa.txt budget.xls}
  get /recursive /pathnames:relative src

GET needs a Xamber server on the other end (start it with SERVER there).
Also see MGET, REGET, RETRIEVE, CGET, RECEIVE, SET RECEIVE, SET FILE.
)X";

// No Return is needed after the character, which is the difference from ASK. The rule for an
// expired timer is the same as there, so IF ASKTIMEOUT is the way to tell a missing answer from a
// real one.
const char *const hxgetc = R"X(Syntax: GETC variablename [ prompt ]
  Issues the prompt, waits for the user to type one character, and stores
  it in the variable, without waiting for Return.  SET ASK-TIMER gives a
  time limit; when it expires, IF ASKTIMEOUT is true.
  Also see GETOK, ASK.
)X";

// Unlike ASK, this command stores nothing; the answer is only the success or failure of the
// command. A script must therefore test it at once, before another command changes that status. An
// expired timer counts as No, so silence never confirms anything.
const char *const hxgetok = R"X(Syntax: GETOK [ prompt ]
  Issues the prompt and waits for the user to answer Yes, OK or No.  The
  command succeeds for Yes or OK and fails for No, so that IF SUCCESS and
  IF FAILURE can test the answer.  SET ASK-TIMER gives a time limit,
  after which No is assumed.)X";

// The example jumps back to a label above it and so repeats the ECHO without end; a real script
// needs a condition around the jump to leave the loop. FORWARD is the variant that cannot go back
// like this.
const char *const hxgoto = R"X(Syntax: GOTO label
  In a TAKE file or macro, go to the given label.  A label is a word on the
  left margin that starts with a colon (:).  Example:

  :oofa
  echo Hello!
  goto oofa)X";

// This text is also the answer to HELP followed by a colon, which dohelpcmd turns into XXLABEL. It
// stands after GOTO, out of alphabetical order, because a label has meaning only as the target of
// a jump.
const char *const hxlabel = R"X(Syntax: :label
  A word on the left margin that begins with a colon is a label, the
  target of GOTO and FORWARD in command files and macros.  By itself it
  does nothing.)X";

}  // namespace

// hlpfind goes through the rows from the top and takes the first match, so their order is free,
// but a code must not appear twice. hlpcmd searches this table before hlpcmds2, so a row here
// hides one with the same code there. The kind must fit the text, since it decides how showtopic
// prints it. DOHELP looks up codes up to 224 and answers some topics, such as XXSET and XXFILE,
// before it gets here. The extern declaration in the header keeps this const array visible to
// help.cpp.
const hlptopic hlpcmds1[] = {
    {124, HT_LINES, hxadd},       {113, HT_LINES, hxanswer},    {95, HT_ONE, hxapc},
    {208, HT_LINES, hxarray},     {71, HT_LINES, hxarray},      {197, HT_LINES, hxarray},
    {53, HT_LINES, hxask},        {54, HT_LINES, hxaskq},       {160, HT_ONE, hxassert},
    {55, HT_LINES, hxassign},     {193, HT_LINES, hxassociate}, {147, HT_ONE, hxback},
    {107, HT_ONE, hxbeep},        {116, HT_ONE, hxbinary},      {145, HT_ONE, hxbrowse},
    {0, HT_ONE, hxbye},           {5, HT_ONE, hxcd},            {142, HT_ONE, hxcget},
    {92, HT_ONE, hxcheck},        {1, HT_LINES, hxclear},       {2, HT_LINES, hxclose},
    {42, HT_ONE, hxcomment},      {3, HT_LINES, hxconnect},     {4, HT_LINES, hxcopy},
    {138, HT_ONE, hxcreceive},    {137, HT_ONE, hxcsend},       {127, HT_LINES, hxdate},
    {59, HT_LINES, hxdecrement},  {6, HT_LINES, hxdefine},      {7, HT_LINES, hxdelete},
    {40, HT_LINES, hxdial},       {8, HT_LINES, hxdirectory},   {9, HT_ONE, hxdisable},
    {50, HT_ONE, hxdo},           {10, HT_ONE, hxecho},         {136, HT_ONE, hxedit},
    {135, HT_ONE, hxeightbit},    {64, HT_LINES, hxenable},     {48, HT_ONE, hxend},
    {79, HT_ONE, hxepacket},      {104, HT_LINES, hxevaluate},  {222, HT_ONE, hxexec},
    {11, HT_ONE, hxexit},         {24, HT_ONE, hxexit},         {162, HT_ONE, hxfail},
    {12, HT_ONE, hxfinish},       {72, HT_LINES, hxfor},        {105, HT_ONE, hxforward},
    {117, HT_ONE, hxftp},         {13, HT_LINES, hxget},        {103, HT_LINES, hxgetc},
    {86, HT_ONE, hxgetok},        {47, HT_ONE, hxgoto},         {46, HT_ONE, hxlabel},
};
// The count is computed from the array, so a new row needs no other change. It has to stay in this
// file, where the size of the array is known; the header declares the array without one.
const int nhlpcmds1 = (int)(sizeof hlpcmds1 / sizeof hlpcmds1[0]);
