// HELP FUNCTION texts, by function code (data). A text with "%s" is shared
// by related functions, each filling in its own words.
#include "commands/helptext.h"
#include "interp/functions.h"

namespace {

// Pairs function codes with the texts of HELP FUNCTION, as constant data without any logic. The
// table hlpfuncs is the way in: a row names a code, points at a text and carries up to two words.
// Functions that differ in just a few words point at one template in the unnamed namespace, and
// their words belong in its two %s places in order, first the function's name or the start of it,
// then the phrase for the result. The other rows hold a complete text and empty braces. Templates
// stand before the table because its rows name them, and nhlpfuncs after it because it measures
// the table.
const char *const hfindex = R"X(\f%sindex(s1,s2,n1)
  s1 = string to look for.
  s2 = string to look in.
  n1 = optional 1-based starting position, default = 1.
  Returns integer:
    1-based position of the %smost occurrence of s1 in s2, leaving out
    the first n1-1 characters seen from that end; 0 if s1 is not found.
)X";

// Shared by \fsearch and \frsearch. The words r and right turn the first line into
// \frsearch(pattern,string[,offset]) and the result into the rightmost match. The ending "most" is
// already here, so the second word has to be a bare side with no space after it. An offset of 4
// means that the first three characters are ignored. This is a raw string because \f in an
// ordinary literal is a form feed; here the backslash and the f stay two characters, just as the
// user types them.
const char *const hfsearch = R"X(\f%ssearch(pattern,string[,offset])
  pattern = String or pattern
  string = String to search.
  offset = Optional 1-based position to start the search, default 1.
  Returns integer:
    1-based position of the %smost match of the pattern in the string
    (ignoring the first offset-1 characters), or 0 if it does not occur.
    See HELP WILDCARDS for the pattern notation.
)X";

// Four rows point here, so a change of wording shows up in the help of \ffiles, \fdirectories,
// \frfiles and \frdirectories alike. The second %s ends its line because the phrases differ much
// in length: the longest, for \frdirectories, makes a line of 62 columns, and the sentence goes on
// below it. The two recursive phrases end in a comma for that reason, giving "directories, here
// and in every subdirectory," followed by "that match the pattern". A new phrase must be a plural
// that reads well before those words.
const char *const hffiles = R"X(\f%s(pattern[,&a])
  pattern = A file specification with wildcards.
  &a      = Optional name of an array to store the names in.
  Returns integer:
    The number of %s
    that match the pattern.  The names can be retrieved one by one with
    \fnextfile(), or from the array \&a[], which is declared with that
    many elements (element 0 holds the count).
)X";

// Here the first word is a single letter, since "pad" follows the %s directly: l gives \flpad and
// r gives \frpad. The second word is the side, and it must agree with that letter. By this
// description \flpad(42,5,0) adds three zeros on the left and gives 00042, while \frpad(42,5,0)
// gives 42000. A string that already has n characters or more comes back whole, so padding never
// shortens; cutting a string down is what \fleft and \fright are described for.
const char *const hfpad = R"X(\f%spad(s,n[,c])
  s = String to be padded.
  n = Desired length of padded string.
  c = Pad character, default = space.
  Returns string:
    s with enough c's added on the %s to make it n characters long; s
    unchanged if it is already that long.
)X";

// The integer pair \fmaximum and \fminimum. The word for the function and the word for the result
// fill separate places, so a row has to give both even when they are spelled alike. Article and
// full stop belong to the template: the second word is a bare noun, and maximum yields "The
// maximum of n1 and n2." The floating-point pair has a template of its own because it takes a
// third argument and returns another type, so a change meant for both kinds has to be made twice.
const char *const hfmax = R"X(\f%s(n1,n2)
  n1 = integer.
  n2 = integer.
  Returns integer:
    The %s of n1 and n2.
)X";

// Floating-point counterpart of hfmax, with the optional n for the number of decimal places. The
// backslash and f at the start are the prefix that all these function names share, so the word in
// the row begins with its own fp: fpmaximum gives \ffpmaximum(f1,f2[,n]), and the double f is
// right. Leaving it out of the row would make the heading \fpmaximum, which is not the name of the
// function.
const char *const hffpmax = R"X(\f%s(f1,f2[,n])
  f1, f2 = floating-point numbers or integers.
  n      = number of decimal places to show.
  Returns floating-point number:
    The %s of f1 and f2.
)X";

// Serves sine, cosine and tangent, which are alike in taking an angle in radians. That remark is
// why they are kept apart from hffpone, whose argument has no unit. The second word is just the
// noun: cosine becomes "The cosine of f1." A function that takes or returns an angle in any other
// way would not fit the line for f1. As an example of the unit, a right angle is passed as about
// 1.5708, not as 90.
const char *const hffptrig = R"X(\f%s(f1[,n])
  f1 = floating-point number or integer, an angle in radians.
  n  = number of decimal places to show.
  Returns floating-point number:
    The %s of f1.
)X";

// For floating-point functions of two arguments where the order often matters. The result line is
// nothing but %s, so the row supplies a whole sentence with its own capital, article and full
// stop; this lets one entry start with "The sum" and another with "f1 divided by". Each sentence
// must name f1 and f2 in the order of the heading: \ffpsubtract(5,3) is described as f2 subtracted
// from f1, which is 2, and \ffpraise(2,3) as f1 raised to the power f2, which is 8.
const char *const hffparith = R"X(\f%s(f1,f2[,n])
  f1, f2 = floating-point numbers or integers.
  n      = number of decimal places to show.
  Returns floating-point number:
    %s
)X";

// The form for one argument, again with a full sentence as the second word. The sentence may also
// refer to n, because the template has already introduced it: the row for \ffpround does so to say
// that rounding is to an integer when n is left out. \ffpint has a text of its own instead of a
// row pointing here, since it takes no n and is described as returning an integer, so two lines of
// this template would be untrue for it.
const char *const hffpone = R"X(\f%s(f1[,n])
  f1 = floating-point number or integer.
  n  = number of decimal places to show.
  Returns floating-point number:
    %s
)X";

// For \flower and \fupper. The phrase names the letters that change and then what they become, so
// it starts with the opposite of the function's name: lower goes with "uppercase letters converted
// to lowercase". Swapping the two phrases would leave the text readable but wrong. The template
// adds "s with all" before the phrase and the full stop after it. \fcapitalize does not fit, as it
// converts in both directions, and has a complete text in its row.
const char *const hfcase = R"X(\f%s(s)
  s = string.
  Returns string:
    s with all %s.
)X";

}  // namespace

// Rows run alphabetically by name, the \F_ functions first. To add one, give its code, a text and,
// for a template, two words in the order of its %s places; empty braces go with a complete text.
// Complete texts may hold other percent signs, such as \%x under \fcontents and the modulus sign
// under \fevaluate, so they are not formats and must not be handed to printf as one. Synonyms such
// as \fcaps or \fdoy are mentioned inside the text of the main name and have no row here.
const hlpfunc hlpfuncs[] = {
    {FN_F_EOF, R"X(\F_eof(channel)
  channel = FILE channel number.
  Returns integer:
    1 if the channel is at end of file, 0 if not.
)X", {}},
    {FN_F_ERRMSG, R"X(\F_errmsg([code])
  code = FILE error code, default the most recent one (\v(f_error)).
  Returns string:
    The text that describes the error code.
)X", {}},
    {FN_F_GETBLOCK, R"X(\F_getblock(channel,n)
  channel = FILE channel number.
  n       = number of bytes to read.
  Returns string:
    The next n bytes from the file on the channel (fewer at the end).
)X", {}},
    {FN_F_GETCHAR, R"X(\F_getchar(channel)
  channel = FILE channel number.
  Returns character:
    The next character from the file on the channel.
)X", {}},
    {FN_F_GETLINE, R"X(\F_getline(channel)
  channel = FILE channel number.
  Returns string:
    The next line from the file on the channel, without its line end.
)X", {}},
    {FN_F_HANDLE, R"X(\F_handle(channel)
  channel = FILE channel number.
  Returns integer:
    The file descriptor of the file open on the channel.
)X", {}},
    {FN_F_LINE, R"X(\F_line(channel)
  channel = FILE channel number.
  Returns integer:
    The current line number of the file on the channel (0 at the start);
    a negative number when it is not known.
)X", {}},
    {FN_F_POS, R"X(\F_pos(channel)
  channel = FILE channel number.
  Returns integer:
    The current read/write position (byte number, from 0) of the file.
)X", {}},
    {FN_F_PUTBLOCK, R"X(\F_putblock(channel,s)
  channel = FILE channel number.
  s       = string to write.
  Returns integer:
    The number of bytes written; s is written as it is, without a line end.
)X", {}},
    {FN_F_PUTCHAR, R"X(\F_putchar(channel,c)
  channel = FILE channel number.
  c       = character to write.
  Returns integer:
    The number of bytes written (1).
)X", {}},
    {FN_F_PUTLINE, R"X(\F_putline(channel,s)
  channel = FILE channel number.
  s       = string to write.
  Returns integer:
    The number of bytes written, s followed by a line end.
)X", {}},
    {FN_F_STATUS, R"X(\F_status(channel)
  channel = FILE channel number.
  Returns integer:
    The modes the channel is open with, added up: 1 read, 2 write,
    4 append, 8 binary; 0 if the channel is not open.
)X", {}},
    {FN_AACONVERT, R"X(\faaconvert(name,&a[,&b])
  name = name of an associative array (macros named name<key>).
  &a   = name of array to hold the keys.
  &b   = name of array to hold the values.
  Returns integer:
    The number of elements of the associative array.  Its keys go into
    \&a[] and, when given, its values into \&b[], both declared to fit.
)X", {}},
    {FN_ABSOLUTE, R"X(\fabsolute(n1)
  n1 = integer.
  Returns integer:
    The absolute value of n1.
)X", {}},
    {FN_ARRAYLOOK, R"X(\farraylook(pattern,arrayname)
  pattern = String or pattern
  arrayname = Name of array, optionally with a range, \&a[m:n].
  Returns integer:
    The subscript of the first element of the array that matches the
    pattern, or -1 if none matches.
)X", {}},
    {FN_BASENAME, R"X(\fbasename(s)
  s = String, usually a file name.
  Returns string:
    s without any directory part (everything up to the last "/").
)X", {}},
    {FN_BREAK, R"X(\fbreak(s1,s2[,n])
  s1 = string to look in.
  s2 = characters to look for.
  n  = optional 1-based starting position, default 1.
  Returns string:
    The part of s1, from the starting position, that comes before the
    first character that is in s2 (all of it if there is none).
)X", {}},
    {FN_CAPITALIZE, R"X(\fcapitalize(s)
  s = string.
  Returns string:
    s with its first letter converted to uppercase and the remaining
    letters to lowercase.  Synonym: \fcaps().
)X", {}},
    {FN_CHARACTER, R"X(\fcharacter(n)
  n = integer, 0-255.
  Returns character:
    The character whose numeric code is n.
)X", {}},
    {FN_CHECKSUM, R"X(\fchecksum(s)
  s = string.
  Returns integer:
    The 16-bit checksum (the sum of its byte values) of string s.
)X", {}},
    {FN_CODE, R"X(\fcode(c)
  c = character.
  Returns integer:
    The numeric code of the character c (of the first character of a
    longer string).
)X", {}},
    {FN_COMMAND, R"X(\fcommand(command)
  command = Command to be executed.
  Returns string:
    The output of the system command, with its final line end removed and
    any other line ends changed to spaces.  Not available under NOPUSH.
)X", {}},
    {FN_CONTENTS, R"X(\fcontents(v)
  v = The name of a variable, \%x, \&x[n] or a macro.
  Returns string:
    The value of the variable or macro, without any further evaluation.
)X", {}},
    {FN_CRC16, R"X(\fcrc16(s)
  s = string.
  Returns integer:
    The 16-bit CRC of string s, as in the type 3 block check.
)X", {}},
    {FN_CVTDATE, R"X(\fcvtdate([date-time])
  date-time = Date and/or time in any of the forms of HELP DATE,
              default now.
  Returns string:
    The date and time in the standard form yyyymmdd hh:mm:ss.
)X", {}},
    {FN_DATE, R"X(\fdate(filename)
  filename = Name of a file.
  Returns string:
    The modification date and time of the file, yyyymmdd hh:mm:ss.
)X", {}},
    {FN_DAY, R"X(\fday([date])
  date = Date in any of the forms of HELP DATE, default today.
  Returns string:
    The day of the week of the date: Sun, Mon, Tue, Wed, Thu, Fri or Sat.
)X", {}},
    {FN_DAYOFYEAR, R"X(\fdayofyear([date])
  date = Date in any of the forms of HELP DATE, default today.
  Returns string:
    The date as year and day of the year, yyyyddd.  Synonym: \fdoy().
)X", {}},
    {FN_DEFINITION, R"X(\fdefinition(name)
  name = Name of a macro.
  Returns string:
    The definition of the macro, without any evaluation.
)X", {}},
    {FN_DIALCONVERT, R"X(\fdialconvert(phone-number)
  phone-number = A phone number in international format.
  Returns string:
    The number converted to the form to be dialed from here, according to
    the SET DIAL settings (see HELP DIAL).
)X", {}},
    {FN_DIRECTORIES, hffiles, {"directories", "directories"}},
    {FN_DIRNAME, R"X(\fdirname(f)
  f = Name of a file.
  Returns string:
    The full path of the directory that holds the file, ending in "/".
)X", {}},
    {FN_DOY2DATE, R"X(\fdoy2date(yyyyddd)
  yyyyddd = A date as year and day of the year.
  Returns string:
    The date in the form yyyymmdd.
)X", {}},
    {FN_EVALUATE, R"X(\fevaluate(e)
  e = arithmetic expression.
  Returns integer:
    The result of evaluating the expression: integer arithmetic with + - *
    / % (modulus), ^ (power), ! (factorial), & | # (and, or, exclusive
    or), ~ (not), @ (gcd) and parentheses.
)X", {}},
    {FN_EXECUTE, R"X(\fexecute(m,a1,a2,a3,...)
  m = Name of a macro.
  a1, a2, ... = Arguments for the macro.
  Returns string:
    The value given by the macro's RETURN command, after it has been
    executed with the given arguments.
)X", {}},
    {FN_FILES, hffiles, {"files", "regular files"}},
    {FN_FPABSOLUTE, hffpone, {"fpabsolute", "The absolute value of f1."}},
    {FN_FPADD, hffparith, {"fpadd", "The sum of f1 and f2."}},
    {FN_FPCOSINE, hffptrig, {"fpcosine", "cosine"}},
    {FN_FPDIVIDE, hffparith, {"fpdivide", "f1 divided by f2."}},
    {FN_FPEXP, hffpone, {"fpexp", "e raised to the power f1."}},
    {FN_FPINT, R"X(\ffpint(f1)
  f1 = floating-point number or integer.
  Returns integer:
    The integer part of f1 (its fraction dropped).
)X", {}},
    {FN_FPLOG10, hffpone, {"fplog10", "The common (base 10) logarithm of f1."}},
    {FN_FPLOGN, hffpone, {"fplogn", "The natural logarithm of f1."}},
    {FN_FPMAXIMUM, hffpmax, {"fpmaximum", "maximum"}},
    {FN_FPMINIMUM, hffpmax, {"fpminimum", "minimum"}},
    {FN_FPMODULUS, hffparith, {"fpmodulus", "The remainder of f1 divided by f2."}},
    {FN_FPMULTIPLY, hffparith, {"fpmultiply", "The product of f1 and f2."}},
    {FN_FPRAISE, hffparith, {"fpraise", "f1 raised to the power f2."}},
    {FN_FPROUND, hffpone, {"fpround", "f1 rounded to n decimal places (to an integer by default)."}},
    {FN_FPSINE, hffptrig, {"fpsine", "sine"}},
    {FN_FPSQRT, hffpone, {"fpsqrt", "The square root of f1."}},
    {FN_FPSUBTRACT, hffparith, {"fpsubtract", "f2 subtracted from f1."}},
    {FN_FPTANGENT, hffptrig, {"fptangent", "tangent"}},
    {FN_HEX2IP, R"X(\fhex2ip(s)
  s = 8-digit hexadecimal number.
  Returns string:
    The IP address that the number stands for, in dotted decimal form:
    \fhex2ip(0102030A) is 1.2.3.10.
)X", {}},
    {FN_HEX2N, R"X(\fhex2n(s)
  s = hexadecimal number
  Returns decimal equivalent.
)X", {}},
    {FN_HEXIFY, R"X(\fhexify(s)
  s = string.
  Returns string:
    s with each of its bytes written as two hexadecimal digits.
)X", {}},
    {FN_INDEX, hfindex, {"", "left"}},
    {FN_IP2HEX, R"X(\fip2hex(s)
  s = IP address in dotted decimal form.
  Returns string:
    The address as an 8-digit hexadecimal number: \fip2hex(1.2.3.10) is
    0102030a.
)X", {}},
    {FN_IPADDRESS, R"X(\fipaddress(s[,n])
  s = string.
  n = 1-based integer starting position, default 1.
  Returns string:
    The first IP address in s, starting at position n.
)X", {}},
    {FN_LEFT, R"X(\fleft(s,n)
  s = string.
  n = integer.
  Returns string:
    The leftmost n characters of string s.
)X", {}},
    {FN_LENGTH, R"X(\flength(s)
  s = string.
  Returns integer:
    The length of string s.
)X", {}},
    {FN_LITERAL, R"X(\fliteral(s)
  s = string.
  Returns string:
    s itself, without evaluation of the backslash codes it contains.
)X", {}},
    {FN_LOP, R"X(\flop(s[,c])
  s = string.
  c = character, default ".".
  Returns string:
    The part of s after the first occurrence of c (s itself if c does not
    occur): \flop(file.tar.gz) is tar.gz.
)X", {}},
    {FN_LOWER, hfcase, {"lower", "uppercase letters converted to lowercase"}},
    {FN_LPAD, hfpad, {"l", "left"}},
    {FN_LTRIM, R"X(\fltrim(s[,c])
  s = string to be trimmed.
  c = characters to trim, default blank and tab.
  Returns string:
    s with all leading characters that are in c removed.
)X", {}},
    {FN_MAXIMUM, hfmax, {"maximum", "maximum"}},
    {FN_MINIMUM, hfmax, {"minimim", "minimum"}},
    {FN_MJD, R"X(\fmjd([date])
  date = Date in any of the forms of HELP DATE, default today.
  Returns integer:
    The Modified Julian Day number of the date (days since 17 Nov 1858).
)X", {}},
    {FN_MJD2DATE, R"X(\fmjd2date(mjd)
  mjd = Modified Julian Day number.
  Returns string:
    The date of that day, yyyymmdd.
)X", {}},
    {FN_MODULUS, R"X(\fmodulus(n1,n2)
  n1 = integer.
  n2 = integer.
  Returns integer:
    The remainder of n1 divided by n2 (n1 mod n2).
)X", {}},
    {FN_N2HEX, R"X(\fn2hex(n)
  n = integer.
  Returns string:
    n written in hexadecimal, with an even number of digits.
)X", {}},
    {FN_N2OCTAL, R"X(\fn2octal(n)
  n = integer.
  Returns string:
    n written in octal.
)X", {}},
    {FN_N2TIME, R"X(\fn2time(seconds)
  seconds = number of seconds.
  Returns string:
    The time as hh:mm:ss, e.g. \fn2time(3661) is 01:01:01.
)X", {}},
    {FN_NDAY, R"X(\fnday([date])
  date = Date in any of the forms of HELP DATE, default today.
  Returns integer:
    The day of the week of the date as a number, 0 for Sunday to 6 for
    Saturday.
)X", {}},
    {FN_NEXTFILE, R"X(\fnextfile()
  Returns string:
    The next name from the list made by the most recent \ffiles(),
    \frfiles(), \fdirectories() or \frdirectories(); empty at the end.
)X", {}},
    {FN_NTIME, R"X(\fntime([time])
  time = Time of day (or date and time) in any of the forms of HELP DATE,
         default now.
  Returns integer:
    The time of day as the number of seconds since midnight.  Synonym:
    \ftod2secs().
)X", {}},
    {FN_OCT2N, R"X(\foct2n(s)
  s = octal number
  Returns decimal equivalent.
)X", {}},
    {FN_PATHNAME, R"X(\fpathname(f)
  f = Name of a file.
  Returns string:
    The full path name of the file.
)X", {}},
    {FN_PATTERN, R"X(\fpattern(s)
  s = string.
  Returns string:
    s itself, marked as a pattern, so that INPUT, MINPUT, REINPUT and
    \farraylook() take its wildcards as such (see HELP WILDCARDS).
)X", {}},
    {FN_PERMISSIONS, R"X(\fpermissions(f)
  f = Name of a file.
  Returns string:
    The permissions of the file as a directory listing shows them, for
    example -rw-r--r--.
)X", {}},
    {FN_RADIX, R"X(\fradix(s,n1,n2)
  s  = number in base n1.
  n1 = the base s is written in (2 to 36).
  n2 = the base to convert it to (2 to 36).
  Returns string:
    The number s in base n2.
)X", {}},
    {FN_RANDOM, R"X(\frandom(n)
  n = integer.
  Returns integer:
    A random number between 0 and n-1.
)X", {}},
    {FN_RAWCOMMAND, R"X(\frawcommand(command)
  command = Command to be executed.
  Returns string:
    The output of the system command, exactly as it was printed, line ends
    included.  Not available under NOPUSH.
)X", {}},
    {FN_RDIRECTORIES, hffiles, {"rdirectories", "directories, here and in every subdirectory,"}},
    {FN_REPEAT, R"X(\frepeat(s,n)
  s = string.
  n = integer.
  Returns string:
    s repeated n times.
)X", {}},
    {FN_REPLACE, R"X(\freplace(s1,s2[,s3])
  s1 = original string.
  s2 = substring to replace.
  s3 = optional replacement string, default empty.
  Returns string:
    s1 with each occurrence of s2 replaced by s3.
)X", {}},
    {FN_REVERSE, R"X(\freverse(s)
  s = string.
  Returns string:
    s with its characters in reverse order.
)X", {}},
    {FN_RFILES, hffiles, {"rfiles", "files, here and in every subdirectory,"}},
    {FN_RIGHT, R"X(\fright(s,n)
  s = string.
  n = integer.
  Returns string:
    The rightmost n characters of string s.
)X", {}},
    {FN_RINDEX, hfindex, {"r", "right"}},
    {FN_RPAD, hfpad, {"r", "right"}},
    {FN_RSEARCH, hfsearch, {"r", "right"}},
    {FN_SEARCH, hfsearch, {"", "left"}},
    {FN_SIZE, R"X(\fsize(f)
  f = Name of a file.
  Returns integer:
    The size of the file in bytes.
)X", {}},
    {FN_SPAN, R"X(\fspan(s1,s2[,n])
  s1 = string to look in.
  s2 = characters to look for.
  n  = optional 1-based starting position, default 1.
  Returns string:
    The longest part of s1, from the starting position, that consists only
    of characters that are in s2.
)X", {}},
    {FN_SPLIT, R"X(\fsplit(s,&a[,b[,i]])
  s  = string to split into words.
  &a = name of an array to hold the words.
  b  = optional characters that separate words, default all but letters
       and digits.
  i  = optional characters to take as parts of words.
  Returns integer:
    The number of words in s.  The array \&a[] is declared with that many
    elements, which receive the words.
)X", {}},
    {FN_STRIPB, R"X(\fstripb(s[,c1[,c2]])
  s  = String to be stripped.
  c1 = opening bracket character, default the first character of s.
  c2 = closing bracket character, default the one that goes with c1.
  Returns string:
    s without its enclosing brackets, parentheses, braces or quotes, if
    it has them: \fstripb([abc]) is abc.
)X", {}},
    {FN_STRIPN, R"X(\fstripn(s,n)
  s = string to be stripped.
  n = number of characters to strip.
  Returns string:
    s with its last n characters removed.
)X", {}},
    {FN_STRIPX, R"X(\fstripx(s[,c])
  s = string to be stripped.
  c = character, default ".".
  Returns string:
    s up to (not including) the last occurrence of c: \fstripx(file.tar.gz)
    is file.tar.
)X", {}},
    {FN_SUBSTRING, R"X(\fsubstring(s,n1,n2)
  s  = string.
  n1 = integer, 1-based starting position, default 1.
  n2 = integer, length, default = rest of string.
  Returns string:
    The substring of s starting at position n1, length n2.
)X", {}},
    {FN_TABLELOOK, R"X(\ftablelook(keyword,arrayname[,delimiter])
  keyword = keyword to look up (may be abbreviated).
  arrayname = name of an array of table entries, optionally with a range.
  delimiter = character that ends the keyword in each entry, default ":".
  Returns integer:
    The subscript of the entry whose keyword the given one matches or
    uniquely abbreviates; -1 if none, -2 if it is ambiguous.
)X", {}},
    {FN_TIME, R"X(\ftime([date-time])
  date-time = Date and/or time in any of the forms of HELP DATE,
              default now.
  Returns string:
    The time part, hh:mm:ss.
)X", {}},
    {FN_TRIM, R"X(\ftrim(s[,c])
  s = string to be trimmed.
  c = characters to trim, default blank and tab.
  Returns string:
    s with all trailing characters that are in c removed.
)X", {}},
    {FN_UNHEXIFY, R"X(\funhexify(s)
  s = string of hexadecimal digits.
  Returns string:
    The bytes that each pair of digits stands for.
)X", {}},
    {FN_UPPER, hfcase, {"upper", "lowercase letters converted to uppercase"}},
    {FN_VERIFY, R"X(\fverify(s1,s2[,n])
  s1 = characters that may occur.
  s2 = string to check.
  n  = optional 1-based starting position, default 1.
  Returns integer:
    The position of the first character of s2 (from the starting position)
    that is not in s1; 0 if every character is.
)X", {}},
    {FN_WORD, R"X(\fword(s,n[,b[,i]])
  s = string to take a word from.
  n = which word, 1-based.
  b = optional characters that separate words, default all but letters
      and digits.
  i = optional characters to take as parts of words.
  Returns string:
    Word number n of s; empty if there are fewer words.
)X", {}},
};
// The number of rows, worked out by the compiler, so adding or removing a row needs no change
// here. It is defined in this file because sizeof needs the complete array: where the array is
// known just from an extern declaration with empty brackets, its size is not available, and the
// count has to come from a variable like this one. Valid subscripts run from 0 to nhlpfuncs-1. The
// cast turns the unsigned size_t into an int, for loops with an int counter.
const int nhlpfuncs = (int)(sizeof hlpfuncs / sizeof hlpfuncs[0]);
