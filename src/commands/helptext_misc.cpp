// HELP texts of REMOTE, FILE and the F-commands, HELP alone and HELP
// OPTIONS (data).
#include "commands/helptext.h"

// Holds the help for REMOTE, for FILE and its F-commands, for HELP alone and for HELP OPTIONS, all
// as constant data. It comes in two shapes: introductions are arrays with one string per screen
// line, and the help for single commands is one raw string each. Those raw strings are in an
// unnamed namespace and leave this file through the tables hlpremotes and hlpfiles, which tie a
// numeric code to a text and to a kind, HT_ONE or HT_LINES. Each table has its row count beside
// it.
const char *const hlptop[] = {
    "  Type INTRO   for a brief introduction to Xamber.",
    "  Type VERSION for version and copyright information.",
    "  Type HELP    followed by a command name for help about a specific command.",
    "  Type MANUAL  to access the Xamber manual page.",
    "  Type NEWS    for news about new features.",
    "  Type SUPPORT to learn how to get technical support.",
    "  Press ?      (question mark) at the prompt, or anywhere within a command,",
    "               for a menu (context-sensitive help, menu on demand).",
    " ",
    "  Type HELP OPTIONS for help with command-line options.",
    " ",
    "",
};

namespace {

// ---- REMOTE ----
const char *const hrcopy = R"X(Syntax: REMOTE COPY source destination
  Asks the Xamber server to copy the source file to destination.)X";
// Like the other REMOTE texts marked HT_ONE in hlpremotes, this one stops at its last full stop,
// with no newline before the closing delimiter. The texts marked HT_LINES do end in a newline, so
// kind and ending should be changed together.
const char *const hrcd = R"X(Syntax: REMOTE CD [ name ]
  Asks the Xamber server to change its working directory or device.
  If the device or directory name is omitted, restore the default.
  Synonym: REMOTE CWD.)X";
const char *const hrdelete = R"X(Syntax: REMOTE DELETE filespec
  Asks the Xamber server to delete the named file(s).)X";
const char *const hrdirectory = R"X(Syntax: REMOTE DIRECTORY [ filespec ]
  Asks the Xamber server to provide a directory listing of the named
  file(s) or if no file specification is given, of all files in the
  current directory.)X";
const char *const hrhelp = R"X(Syntax: REMOTE HELP
  Asks the Xamber server to list the services it provides.)X";
// The counterpart of REMOTE XAMBER: here the command is in the language of the other computer's
// system and the server passes it on to be run, while there it is in the server's own language and
// the server carries it out itself.
const char *const hrhost = R"X(Syntax: REMOTE HOST command
  Sends a command to the other computer in its own command language
  through the Xamber server, which runs it (if its HOST function is
  enabled) and sends back what the command prints.)X";
const char *const hrxamber = R"X(Syntax: REMOTE XAMBER command
  Sends a command to the remote Xamber server in its own command
  language, for example REMOTE XAMBER SET FILE TYPE BINARY.)X";
const char *const hrlogin = R"X(Syntax: REMOTE LOGIN user password [ account ]
  Logs in to a remote Xamber server that requires you login.  The
  password and account are asked for if not given.)X";
// Differs from REMOTE EXIT, which makes the server program end but does not log out. Each text
// states its own side of this, so they should stay in step.
const char *const hrlogout = R"X(Syntax: REMOTE LOGOUT
  Logs out from a remote Xamber server to which you have previously logged
  in, and closes the connection.)X";
const char *const hrprint = R"X(Syntax: REMOTE PRINT filespec [ options ]
  Sends the specified file(s) to the remote Xamber and ask it to have the
  file printed, with the given options for its printer.)X";
const char *const hrrename = R"X(Syntax: REMOTE RENAME filespec newname
  Asks the Xamber server to rename the file.)X";
const char *const hrspace = R"X(Syntax: REMOTE SPACE [ name ]
  Asks the Xamber server to tell you about its disk space on the current
  disk or directory, or in the one that you name.)X";
const char *const hrtype = R"X(Syntax: REMOTE TYPE file
  Asks the Xamber server to send the named file to your screen.)X";
const char *const hrwho = R"X(Syntax: REMOTE WHO [ name ]
  Asks the Xamber server to list who's logged in, or to give information
  about the named user.)X";
// The raw string matters here: in an ordinary literal \v would be a vertical tab, and \v(query)
// would lose its first two characters. The parentheses in the text do no harm, since just the
// sequence of a closing parenthesis, X and a doublequote ends the string.
const char *const hrquery = R"X(Syntax: REMOTE QUERY { XAMBER, SYSTEM, USER } variable-name
  Asks the Xamber server to send the value of the named variable of the
  given type, and makes it available in the \v(query) variable: XAMBER
  for a built-in variable of Xamber's (\v(name)), SYSTEM for an
  environment variable, USER for a variable or macro you have defined.)X";
// The writing side of REMOTE QUERY USER: a variable assigned on the server with this command is of
// the kind that the query reads back.
const char *const hrassign = R"X(Syntax: REMOTE ASSIGN variable-name [ value ]
  Assigns the given value to the named global variable on the server.
  Synonyms: REMOTE ASG, REMOTE AS.)X";
const char *const hrmkdir = R"X(Syntax: REMOTE MKDIR directory-name
  Asks the Xamber server to create the named directory.)X";
const char *const hrrmdir = R"X(Syntax: REMOTE RMDIR directory-name
  Asks the Xamber server to remove the named directory.)X";
const char *const hrexit = R"X(Syntax: REMOTE EXIT
  Asks the Xamber server to exit without logging out: it leaves server
  mode and the Xamber program itself.)X";
// The one REMOTE text that ends in a newline, and the one listed as HT_LINES. The parameters are
// spelled out by hand, so a parameter added to REMOTE SET has to be added here too.
const char *const hrset = R"X(Syntax:  REMOTE SET parameter value
  Asks the Xamber server to set the parameter to the value, as the local
  SET command would there.  The parameters are ATTRIBUTES, BLOCK-CHECK,
  FILE, INCOMPLETE, RECEIVE, RETRY, SERVER, TRANSFER and WINDOW; type
  REMOTE SET ? for the list.
)X";

// ---- FILE and the F-commands ----
const char *const hffile = R"X(Syntax: FILE <subcommand> [ switches ] <channel> [ <data> ]
  Opens, closes, reads, writes, and manages local files.

The FILE commands are:

  FILE OPEN   (or FOPEN)   -- Open a local file.
  FILE CLOSE  (or FCLOSE)  -- Close an open file.
  FILE READ   (or FREAD)   -- Read data from an open file.
  FILE WRITE  (or FWRITE)  -- Write data to an open file.
  FILE LIST   (or FLIST)   -- List open files.
  FILE STATUS (or FSTATUS) -- Show status of a channel.
  FILE REWIND (or FREWIND) -- Rewind an open file
  FILE COUNT  (or FCOUNT)  -- Count lines or bytes in an open file
  FILE SEEK   (or FSEEK)   -- Seek to specified spot in an open file.
  FILE FLUSH  (or FFLUSH)  -- Flush output buffers for an open file.

Type HELP FILE OPEN or HELP FOPEN for details about FILE OPEN;
type HELP FILE CLOSE or HELP FCLOSE for details about FILE CLOSE, and so on.

The following variables are related to the FILE command:

  \v(f_max)    -- Maximum number of files that can be open at once
  \v(f_error)  -- Completion code of most recent FILE command or function
  \v(f_count)  -- Result of most recent FILE COUNT command

The following functions are related to the FILE command:

  \F_eof()     -- Check if channel is at EOF
  \F_pos()     -- Get channel read/write position (byte number)
  \F_line()    -- Get channel read/write position (line number)
  \F_handle()  -- Get file handle
  \F_status()  -- Get channel status
  \F_getchar() -- Read a character
  \F_getline() -- Read a line
  \F_getblock() -- Read a block
  \F_putchar() -- Write a character
  \F_putline() -- Write a line
  \F_putblock() -- Write a block
  \F_errmsg()  -- Error message from most recent FILE command or function

Type HELP FUNCTION <name> for information about each one.
)X";
// The modes given here are the ones that \F_status reports as a sum: /READ with /WRITE is 1+2 = 3,
// and /WRITE with /BINARY is 2+8 = 10. Adding /READ to /WRITE also decides whether an existing
// file is kept or a new one is created.
const char *const hfopen = R"X(Syntax: FILE OPEN [ switches ] <variable> <filename>
  Opens the file indicated by <filename> in the mode indicated by the
  switches, if any, or if no switches are included, in read-only mode, and
  assigns a channel number for the file to the given variable.
  Synonym: FOPEN.  Switches:

/READ
  Open the file for reading.

/WRITE
  Open the file for writing.  If /READ was not also specified, this creates
  a new file.  If /READ was specified, the existing file is preserved, but
  writing is allowed.  In both cases, the read/write pointer is initially
  at the beginning of the file.

/APPEND
  If the file does not exist, create a new file and open it for writing.
  If the file exists, open it for writing, but with the write pointer
  positioned at the end.

/BINARY
  Open the file in binary mode: data are read and written as they are.
)X";
const char *const hfclose = R"X(Syntax: FILE CLOSE <channel>
  Closes the file on the given channel if it was open.
  Also see HELP FILE OPEN.  Synonym: FCLOSE.  The channel can be ALL to
  close all FILE channels.
)X";
// The three switches correspond to \F_getline, \F_getchar and \F_getblock, whose descriptions are
// in the function table. A line loses its linefeed in both places, so an empty line reads as an
// empty string, and \F_eof is needed to tell it from the end of the file.
const char *const hfread = R"X(Syntax: FILE READ [ switches ] <channel> [ <variable> ]
  Reads data from the file on the given channel number into the <variable>,
  if one was given; if no variable was given, the result is printed on
  the screen.  The variable should be a macro name rather than a \%x
  variable or array element if you want backslash characters in the file to
  be taken literally.  Synonym: FREAD.  Switches:

/LINE
  Specifies that a line of text is to be read.  A line is defined according
  to Unix conventions, as a sequence of characters terminated by a linefeed;
  the linefeed is not stored.  This is the default.

/CHARACTER
  Specifies that one character should be read.

/SIZE:number
  Specifies that the given number of bytes (characters) is to be read.
  The actual number of bytes returned will be less if the end of file is
  reached (or a different number if the file is open in text mode).

At the end of the file FILE READ fails; \F_eof() tells whether the end
was reached.
)X";
// A worked case for the padding switches: with /SIZE:5 and /LPAD:48 the text 42 is written as
// 00042, because 48 is the code of the digit 0 in ASCII. With /SIZE:5 alone it gets three blanks,
// and a text of seven characters loses two.
const char *const hfwrite = R"X(Syntax: FILE WRITE [ switches ] <channel> <text>
  Writes the given text to the file on the given channel number.  The <text>
  can be literal text or a variable, or any combination.  If the text might
  contain leading or trailing spaces, it must be enclosed in braces if you
  want to preserve them.  Synonym: FWRITE.  Switches:

/LINE
  Specifies that an appropriate line terminator is to be added to the
  end of the <text>.  This is the default.

/STRING
  Specifies that no line terminator should be added to the end of the
  <text>.

/SIZE:number
  Write the given number of bytes.  If the <text> is longer, it is
  truncated; if it is shorter, it is padded with blanks (or with the
  character given by /LPAD or /RPAD).

/LPAD:c, /RPAD:c
  With /SIZE, pad on the left or the right with the character whose
  numeric code is c.

/CHARACTER
  Specifies to write one character, the first character of <text>.
)X";
// The equivalence with FILE SEEK 0 relies on the defaults given in hfseek, a byte number counted
// from the start. If those defaults change, this sentence has to change as well.
const char *const hfrewind = R"X(Syntax: FILE REWIND <channel>
  If the channel is open, moves the read/write pointer to the beginning of
  the file.  Equivalent to FILE SEEK <channel> 0.  Synonym: FREWIND.
)X";
const char *const hflist = R"X(Syntax: FILE LIST
  Lists the channel number, name, modes, and position of each file opened
  with FILE OPEN.  Synonym: FLIST.
)X";
const char *const hfflush = R"X(Syntax: FILE FLUSH <channel>
  Flushes output buffers on the given channel if it was open, forcing
  all material previously written to be committed to disk.  Synonym:
  FFLUSH.
)X";
// The switches form two independent pairs, the unit and the starting point. From position 100,
// /RELATIVE -20 leads to 80, while a plain 20 leads to byte 20. In a file of 10 bytes EOF is
// position 10, and LAST without /LINE is position 9, since counting starts at 0.
const char *const hfseek = R"X(Syntax: FILE SEEK [ switches ] <channel> { [{+,-}]<number>, EOF, LAST }
  Moves the file pointer for this file to the given position in the
  file.  Subsequent FILE READs or WRITEs will take place at that position.
  If neither the /BYTE nor /LINE switch is given, /BYTE is assumed.
  Synonym: FSEEK.  Switches:

/BYTE
  The number given is a byte number.  Positioning is to the given byte.

/LINE
  The number given is a line number.  Positioning is to the beginning of
  the given line.

/ABSOLUTE
  The number given is an absolute position, counted from 0 (the default).

/RELATIVE
  The number given is relative to the current position: + forward,
  - backward.

EOF moves to the end of the file, LAST to the beginning of its last line
(with /LINE) or to its last byte.
)X";
// Shows for a reader what \F_status, \F_pos and \F_line give to a script as numbers.
const char *const hfstatus = R"X(Syntax: FILE STATUS <channel>
  If the channel is open, this command shows the name of the file, the
  switches it was opened with, and the current read/write position.
  Synonym: FSTATUS.
)X";
// The count is stored in \v(f_count) with /NOLIST too, which is how a script gets the number
// without any output on the screen.
const char *const hfcount = R"X(Syntax: FILE COUNT [ { /BYTES, /LINES, /LIST, /NOLIST } ] <channel>
  Prints number of lines or bytes in the file on the given channel, and
  stores the count in \v(f_count).  The file's position is not changed.
  /LINES (the default) counts lines, /BYTES bytes; /NOLIST only stores the
  count.  Synonym: FCOUNT.
)X";

}  // namespace

// One string per screen line, without newline characters, each indented by two spaces. A blank
// line is a string of one space, the form to keep when adding another. These are ordinary
// literals, so a backslash in the text would have to be doubled.
const char *const hlpremintro[] = {
    "  The REMOTE command is used to send file management instructions to a",
    "  remote Xamber server.  There should already be a Xamber running in server",
    "  mode on the other end of the currently selected line.  Type REMOTE ? to",
    "  see a list of available remote commands.  Type HELP REMOTE x to get",
    "  further information about a REMOTE command 'x'.",
    " ",
    "  All REMOTE commands except LOGIN and LOGOUT have R-command shortcuts;",
    "  for example, RDIR for REMOTE DIR, RCD for REMOTE CD, etc.",
    "",
};

// A row's position is not its code: the codes have gaps and 14 comes last, after 24, so the tenth
// row (subscript 9) holds code 12. A text has to be found by comparing the first member, not by
// using the code as a subscript. A new row needs the kind that fits how its text ends.
const hlptopic hlpremotes[] = {
    {0, HT_ONE, hrcopy},       {1, HT_ONE, hrcd},      {2, HT_ONE, hrdelete},
    {3, HT_ONE, hrdirectory},  {4, HT_ONE, hrhelp},    {5, HT_ONE, hrhost},
    {6, HT_ONE, hrxamber},     {7, HT_ONE, hrlogin},   {8, HT_ONE, hrlogout},
    {12, HT_ONE, hrprint},     {13, HT_ONE, hrrename}, {15, HT_ONE, hrspace},
    {17, HT_ONE, hrtype},      {18, HT_ONE, hrwho},    {20, HT_ONE, hrquery},
    {21, HT_ONE, hrassign},    {22, HT_ONE, hrmkdir},  {23, HT_ONE, hrrmdir},
    {24, HT_ONE, hrexit},      {14, HT_LINES, hrset},
};
// Gives 20 for the rows above. It has to follow the array in this file, where the size is known.
const int nhlpremotes = (int)(sizeof hlpremotes / sizeof hlpremotes[0]);

// Code 211 is FILE itself, with the summary of its subcommands; 212 to 221 are the subcommands,
// one row each. The rows are in order of use, opening before closing and reading, so here too the
// codes are not ascending. All of these texts end in a newline and are listed as HT_LINES.
const hlptopic hlpfiles[] = {
    {211, HT_LINES, hffile},  {215, HT_LINES, hfopen},  {212, HT_LINES, hfclose},
    {216, HT_LINES, hfread},  {219, HT_LINES, hfwrite}, {220, HT_LINES, hfrewind},
    {214, HT_LINES, hflist},  {213, HT_LINES, hfflush}, {217, HT_LINES, hfseek},
    {218, HT_LINES, hfstatus}, {221, HT_LINES, hfcount},
};
// Gives 11, the summary and ten subcommands. A subcommand added to the table is counted by itself,
// but its line in the list inside hffile has to be written by hand.
const int nhlpfiles = (int)(sizeof hlpfiles / sizeof hlpfiles[0]);

// HELP OPTIONS with nothing after it.
const char *const hlpoptintro[] = {
    "Command-line options are given after the program name in the system",
    "command that starts Xamber.  They are case-sensitive, e.g. -s and -S are",
    "different options.  An option that takes an argument is separated from",
    "it by a space; an argument that contains spaces must be enclosed in",
    "doublequotes, as in",
    " ",
    "  xamber -C \"set speed 9600, connect\"",
    " ",
    "Several options without arguments may follow one hyphen:",
    " ",
    "  xamber -iw   (the same as xamber -i -w)",
    " ",
    "and the last of such a group may take an argument.  The action options",
    "make Xamber do something at once: -s sends files, -r receives them, -k",
    "receives to standard output, -g and -G get files from a server, -x makes",
    "it a server, -O a server for one command, -f finishes a server.  With",
    "action options Xamber exits when the action is done, unless -S (stay)",
    "is given too; -c makes a CONNECT before the action and -n after it.",
    "Without action options Xamber runs its initialization file and gives",
    "you its prompt.",
    " ",
    "The -s option takes one or more file names or patterns, up to the next",
    "option:",
    " ",
    "  xamber -l /dev/ttyS1 -b 57600 -s *.txt report.doc",
    " ",
    "The -j option (and -J) takes a host name or address, optionally followed",
    "by a port number or service name as a separate word or after a colon:",
    " ",
    "  xamber -j example.com 2323",
    "  xamber -J example.com:telnet",
    " ",
    "A plain argument that is not an option, given first, is the name of a",
    "command file that Xamber runs after its initialization file, before the",
    "other options act.  A plus sign (+) as a word of its own names the",
    "command file in the next word and skips the initialization file, as in",
    "the first line of a script file run as a program:",
    " ",
    "  #!/usr/bin/xamber +",
    " ",
    "Everything after an equal sign (=) or a double hyphen alone (--) is",
    "not taken as options but given to the command file or the",
    "initialization file as its arguments, in \\%1, \\%2, ... and \\&@[]:",
    " ",
    "  xamber script.xsc = one two three",
    " ",
    "Extended options begin with two hyphens and have a word instead of a",
    "letter; their value follows after a colon or an equal sign:",
    " ",
    "  xamber --bannerfile:/etc/motd",
    " ",
    "Options given on the command line override the settings of the",
    "initialization file, which runs before them; -y names another",
    "initialization file and -Y skips it.  At the prompt, the XAMBER command",
    "takes the same options.",
    " ",
    "  Type HELP OPTIONS ALL to see a list of all options.",
    "  Type HELP OPTIONS x to see help for a particular option x.",
    "  Type HELP EXTENDED-OPTIONS for help with the extended options.",
    "  Type xamber -h at the shell prompt for a brief usage text.",
    " ",
    "Some examples:",
    " ",
    "  xamber -l /dev/ttyS0 -b 115200 -c        Connect to a serial device",
    "  xamber -j example.com                    Telnet to a host",
    "  xamber -l /dev/ttyS0 -b 57600 -r         Receive files",
    "  xamber -i -x                             Be a server in binary mode",
    "  xamber -Y -q -C \"take script.xsc\"        Run a script without",
    "                                           the initialization file",
    " ",
    "",
};
