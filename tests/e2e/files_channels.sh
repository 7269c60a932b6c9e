#!/usr/bin/env bash
# OPEN, READ and the FILE command against the file system: channel numbers,
# the open modes, WRITE's switches, READ to the end, SEEK by byte and by
# line, COUNT at the prompt and in a macro, STATUS and LIST, every error
# text through \f_errmsg, negative and too-large channels, the FILE-channel
# functions, the READ and WRITE files of OPEN (files and commands), and
# LOCAL of variables, macros and arrays.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"
export HOME=$XB_TMP

# A fixture of twelve known lines.
for i in $(seq 1 12); do echo "line $i"; done > twelve.txt

# The command stack that an error in a command file adds is left out.
run() {
  "$XAMBER" -Y -C "take $1, exit" </dev/null 2>&1 |
    grep -v -e '^Command stack:' -e '^ *[0-9]*\. \(File\|Macro\|Prompt\)'
}
expect() {  # expect FILE: the output of its commands against the text on stdin
  local got
  got=$(run "$1")
  diff <(cat) <(printf '%s\n' "$got") >diff.out || { cat diff.out; fail "$1"; }
}

cat > open.xsc <<'EOF'
file open \%a twelve.txt
file open \%b twelve.txt
echo a=\%a b=\%b
file close \%a
file open \%c twelve.txt
echo c=\%c
file read \%c \%x
file read \%c \%y
echo [\%x][\%y] line=\f_line(\%c) pos=\f_pos(\%c)
file read /char \%c \%z
file read /size:4 \%c \%w
echo [\%z][\%w] line=\f_line(\%c)
file seek \%c 0
file seek \%c +3
file read /char \%c \%z
echo +3=[\%z]
file seek /line \%c last
file read \%c \%z
echo last=[\%z] line=\f_line(\%c)
file seek /line \%c 4
file read \%c \%z
echo four=[\%z]
file seek /line \%c -2
file read \%c \%z
echo back2=[\%z]
file seek \%c eof
echo eof=\f_eof(\%c) status=\f_status(\%c)
file read \%c \%z
echo readeof=\v(status)
file seek /absolute \%c -5
echo negseek=\v(status) pos=\f_pos(\%c)
file count /lines /list \%c
file count /bytes /list \%c
echo count=\v(f_count)
file close all
file close all
echo closeall=\v(status)
EOF
expect open.xsc <<'EOF'
a=0 b=1
c=0
[line 1][line 2] line=2 pos=14
[l][ine ] line=-13
+3=[e]
last=[line 12] line=12
four=[line 5]
back2=[line 4]
eof=1 status=1
readeof=1
negseek=1 pos=0
 12 lines
 87 bytes
count=87
closeall=0
EOF

cat > write.xsc <<'EOF'
file open /write \%c new.txt
file write /size:5 /lpad:48 \%c 42
file write /size:3 /rpad:46 \%c x
file write /size:2 \%c abcd
file write /size:4 \%c y
file write /string \%c abc
file write /char \%c XYZ
file write \%c {  the end  }
echo put=\f_putblock(\%c,pb) \f_putline(\%c,pl) \f_putchar(\%c,Q)
echo status=\f_status(\%c)
file close \%c
file open /append \%c new.txt
file write \%c appended
file close \%c
file open /read /write \%c new.txt
file write /string \%c ZZ
file close \%c
file open /read \%c new.txt
file write \%c nope
echo conflict=\v(status) \f_errmsg()
file close \%c
EOF
expect write.xsc <<'EOF'
put=2 3 1
status=2
?Channel 0 WRITE error: Operation conflicts with OPEN mode
conflict=1 Operation conflicts with OPEN mode
EOF
printf 'ZZ042x..aby   abcX  the end  \npbpl\nQappended\n' | cmp - new.txt || fail "written file: $(od -c new.txt)"

# Every error text, and channels outside the table.
cat > errors.xsc <<'EOF'
for \%i -13 -2 1 { echo \%i:\f_errmsg(\%i) }
echo 0:\f_errmsg(0)
echo -99:\f_errmsg(-99) -999:\f_errmsg(-999) 7:\f_errmsg(7) x:\f_errmsg(x)
file close -1
echo \f_errmsg()
file status -3
file status 99999
file status 7
set function diagnostics off
echo [\f_status(5)] [\f_pos(5)] [\f_pos(-1)] [\f_pos(99999999999)]
file open \%c no/such/file
file open /write \%c no/such/dir/file
file read 3
echo \f_errmsg() \v(f_error)
file open \%c /
open read /
EOF
expect errors.xsc <<'EOF'
-13:Current line number unknown
-12:Buffer overflow
-11:Illegal combination of OPEN modes
-10:Access denied
-9:Operation conflicts with OPEN mode
-8:Too many files open
-7:Error number out of range
-6:File not found
-5:Parameter out of range
-4:Channel out of range
-3:File not open
-2:End of file
0:No error
-99:OPEN mode not supported -999:Operation fails - reason unknown 7:Error number out of range x:No error
?CLOSE failed - Channel -1: Channel out of range
Channel out of range
Channel -3:   Channel out of range
Channel 99999: Channel out of range
Channel 7:    Not open
[0] [] [] []
?No files match - no/such/file
?OPEN failed - no/such/dir/file: No such file or directory
?READ error: File not open
File not open -3
?OPEN failed - /: Is a directory
?Sorry, / is a directory name
EOF

# STATUS and LIST of an open channel; LIST gives the real open-file limit.
cat > status.xsc <<'EOF'
file open /read \%c twelve.txt
file read \%c \%x
file status \%c
file list
EOF
limit=$(ulimit -n)
expect status.xsc <<EOF
Channel 0:    Open
 File:        $XB_TMP/twelve.txt
 Modes:       /READ
 Size:        87
 At byte:     7
 At line:     1
System open file limit: $(printf '%4d' "$limit")
Maximum for FILE OPEN:  $(printf '%4d' "$(( limit - 18 > 4096 ? 4096 : (limit - 18 < 16 ? 16 : limit - 18) ))")
Files currently open:      1

 0. $XB_TMP/twelve.txt (R) 7
EOF

# COUNT lists at the prompt, not in a macro.
out=$(printf 'file open \\%%c twelve.txt\nfile count /lines \\%%c\ndefine cntmac file count /lines \\%%c\ncntmac\necho n=\\v(f_count)\n' | "$XAMBER" -Y 2>&1)
[ "$(printf '%s\n' "$out" | grep -c 'lines')" = 1 ] || fail "count listing: $out"
printf '%s\n' "$out" | grep -qx ' 12 lines' || fail "count at the prompt: $out"
printf '%s\n' "$out" | grep -qx 'n=12' || fail "count in a macro: $out"

# The one-word forms go straight to their operation.
cat > oneword.xsc <<'EOF'
fopen /write \%c one.txt
fwrite \%c first
fwrite /string \%c second
fflush \%c
fclose \%c
fopen \%c one.txt
fcount /bytes /list \%c
fread \%c \%x
fseek \%c 2
fread \%c \%y
frewind \%c
fread /char \%c \%z
echo [\%x][\%y][\%z]
fstatus \%c
flist
fclose \%c
EOF
expect oneword.xsc <<EOF
 12 bytes
[first][rst][f]
Channel 0:    Open
 File:        $XB_TMP/one.txt
 Modes:       /READ
 Size:        12
 At byte:     1
System open file limit: $(printf '%4d' "$limit")
Maximum for FILE OPEN:  $(printf '%4d' "$(( limit - 18 > 4096 ? 4096 : (limit - 18 < 16 ? 16 : limit - 18) ))")
Files currently open:      1

 0. $XB_TMP/one.txt (R) 1
EOF

# The READ and WRITE files of OPEN.
cat > openrw.xsc <<'EOF'
open read twelve.txt
open read twelve.txt
echo again=\v(status)
while true { read \%x, if fail break, assign \%n \%x }
echo last=[\%n]
read \%x
open write out.txt
write file first
open append out.txt
write-line file second
open !read echo from a command
read \%y
echo pipe=[\%y]
EOF
expect openrw.xsc <<'EOF'
?Read file already open
?Invalid: open read twelve.txt
again=1
last=[line 12]
?Read file not open
?Write/Append file already open
?Invalid: open append out.txt
pipe=[from a command]
EOF
printf 'firstsecond\n' | cmp - out.txt || fail "WRITE file: $(od -c out.txt)"

touch unreadable.txt
chmod 000 unreadable.txt
if [ "$(id -u)" != 0 ]; then
  out=$(run <(echo 'open read unreadable.txt'; echo 'echo st=\v(status)'))
  echo "$out" | grep -qx 'st=1' || fail "unreadable file: $out"
fi
out=$("$XAMBER" -Y -C 'open !write cat > piped.txt, write-line file through the pipe, exit' </dev/null 2>&1)
grep -qx 'through the pipe' piped.txt || fail "!WRITE: $out $(cat piped.txt 2>&1)"
out=$(XB_NOPUSH=1 "$XAMBER" -Y -C 'open !read echo hi, echo st=\v(status), open !write cat, exit' </dev/null 2>&1)
printf '%s\n' "$out" | grep -qx '?Read from pipe disabled' || fail "NOPUSH !READ: $out"
printf '%s\n' "$out" | grep -qx '?Write to pipe disabled' || fail "NOPUSH !WRITE: $out"

# LOCAL: variables, macros (also one that was undefined) and arrays are
# back as they were when the macro ends.
cat > local.xsc <<'EOF'
define \%a outer
define foo outer-macro
undefine bar
declare \&q[3]
define \&q[1] one
define locm { local \%a foo bar \&q, echo in:[\%a][\m(foo)][\m(bar)][\fdim(&q)], define \%a inner, define foo x, define bar y, declare \&q[7], echo set:[\%a][\m(foo)][\m(bar)][\fdim(&q)] }
locm
echo out:[\%a][\m(foo)][\m(bar)][\fdim(&q)][\&q[1]]
define locn { local \%a, define \%a 1, local \%a, define \%a 2 }
locn
echo twice:[\%a]
EOF
expect local.xsc <<'EOF'
in:[][][][0]
set:[inner][x][y][7]
out:[outer][outer-macro][][3][one]
twice:[outer]
EOF
exit 0
