#!/bin/bash
# SET through command files run by the real program: each value read back
# through \v variables, the refusals with their messages, and the value
# left after each refusal. Nothing is stored before a command is confirmed.
source "$XB_TESTLIB/common.sh"

# run NAME STATUS: runs $XB_TMP/NAME.xb (HOME the scratch directory, no
# initialisation file) and compares its output, less the command-stack
# listings that follow failed commands in a file, with NAME.out.
run() {
  local name=$1 want=$2 got
  (cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$XB_TMP/$name.raw" 2>&1)
  got=$?
  tr -d '\r\a' <"$XB_TMP/$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$XB_TMP/$name.got"
  diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got" || fail "$name: output differs"
  [ "$got" = "$want" ] || fail "$name: exit status $got, wanted $want"
}

# ---- Numbers, control characters and their limits ----
cat >"$XB_TMP/limits.xb" <<'EOF'
set count 5
set count -1
echo count=\v(count) status=\v(status)
set count 10001
echo count=\v(count)
set count 10000
echo count=\v(count)
set delay 1000
set window 33
echo window=\v(window)
set window 0
echo window=\v(window)
set window 4
echo window=\v(window)
set escape 32
set escape ab
echo escape=\v(escape)
set escape ^]
echo escape=\v(escape)
set escape ^?
echo escape=\v(escape)
set escape ^a
echo escape=\v(escape)
set escape ^1
set escape 28
set block-check 4
echo blockcheck=\v(blockcheck)
set block-check 5
echo blockcheck=\v(blockcheck)
set block-check 2
echo blockcheck=\v(blockcheck)
set buffers 79
set buffers -5
set buffers 100000 79
set exit status 256
echo exitstatus=\v(exitstatus)
set exit status -4
echo exitstatus=\v(exitstatus)
set quiet on extra
set retry-limit abc
set exit status 3
exit
EOF
cat >"$XB_TMP/limits.out" <<'EOF'
?A positive number, please
count=5 status=1
?Sorry, 10000 is the maximum
count=5
count=10000
?Sorry, 999 is the maximum
?Sorry, 32 is the maximum
window=30
window=1
window=4

?Not in ASCII control range - 32
?Invalid - ab
escape=28
escape=29
escape=127
escape=1
?Not a control character - ^1
blockcheck=4
?No keywords match - 5
blockcheck=4
blockcheck=2
?Too small
?Negative numbers can't be used here
?Too small
?Sorry, 255 is the maximum
exitstatus=0
exitstatus=0
?Not confirmed - extra
?Not a number: abc
EOF
run limits 3

# ---- Refusals of the families, and what stays ----
python3 -c "print('set server get-path ' + ' '.join(['$XB_TMP'] * 129))" >"$XB_TMP/gp129.xb"
cat >"$XB_TMP/refuse.xb" <<'EOF'
set transaction-log brief ab
set transaction-log brief 7
set transaction-log brief ;
echo status=\v(status)
set file bytesize 9
echo status=\v(status)
set receive packet-length 5
set receive packet-length 200
echo packetlen=\v(packetlen)
set send filter cat
set receive filter cat
echo status=\v(status)
set send filter {gzip -c \v(filename)}
echo status=\v(status)
set control unprefixed 1 2 200
set control prefixed 1 2 x
set transfer cancellation on 65
set transfer cancellation on 3 1
set telnet environment job 1234567890123456789012345678901234567890123456789012345678901234
set telnet environment job 123456789012345678901234567890123456789012345678901234567890123
echo status=\v(status)
set telnet prompt-for-userid {User %s:}
set telnet prompt-for-userid {100%% sure:}
echo status=\v(status)
set key 28
set key 256
set server get-path . ..
echo status=\v(status)
take gp129.xb
echo status=\v(status)
set send control-prefix 38
echo p_ctl=\v(p_ctl)
set send control-prefix 70
echo p_ctl=\v(p_ctl)
set send double-character 255 256
set receive backup on
set send timeout 10 dynamic 0
set login userid 1234567890123456789012345678901234567890123456789012345678901234
set speed 9600
set flow-control bogus
set network nonsense
set tcp recvbuf 60000
set transfer display crt no-thermometer
echo status=\v(status)
set printer /
set alarm -5
set alarm 25:00:00x
exit 0
EOF
cat >"$XB_TMP/refuse.out" <<'EOF'
?A single character, please.
?A non-alphanumeric character, please.
status=0

?The choices are 7 and 8
status=1
Sorry, 10 is the minimum
packetlen=200
?Filter must contain a replacement variable for filename.
status=0
status=0
?Values allowed are: 0-31, 127-159, 255
?Please specify a number or the word ALL
Cancel character must be in ASCII control range
Number must be 2 or greater
Sorry, too long
status=0
% fields are not used in this command.
status=0
Sorry, 28 is the CONNECT-mode escape character
?key code must be between 0 and 255
status=0
?Too many directories - 128 max
status=1
p_ctl=&
?Illegal value for prefix character
p_ctl=&
?Please enter a character code in range 0-255
?Please use SET FILE COLLISION to choose the desired action
?Out of range - 0
Sorry, too long
?Sorry, you must SET LINE first
?No keywords or switches match: "bogus"
?No keywords match: "nonsense"
?Warning: receive buffers larger than 52248 bytes
 may not be understood by all hosts.  Performance
 may suffer.
status=0
?Directory names not allowed
?Alarm time is in the past.
?Number, expression, or time of day required
EOF
run refuse 0

# ---- Values read back through \v ----
mkdir -p "$XB_TMP/dl" "$XB_TMP/tmpd"
cat >"$XB_TMP/values.xb" <<'EOF'
set file type binary
echo ftype=\v(ftype)
set file type text
echo ftype=\v(ftype)
set parity even
echo parity=\v(parity)
set serial 8E2
echo parity=\v(parity)
set serial 7O1
echo parity=\v(parity)
set parity hardware odd
echo parity=\v(parity)
set protocol zmodem
echo protocol=\v(protocol)
set window 70000
set window 40
echo window=\v(window)
set protocol xamber
echo protocol=\v(protocol)
set temp-directory tmpd
echo tmpdir=\v(tmpdir)
set file download-directory dl
echo download=\v(download)
set file download-directory
echo download=\v(download)
set editor /bin/sh -x -v
echo editor=\v(editor) opts=\v(editopts)
set default dl
echo directory=\v(directory)
exit 0
EOF
cat >"$XB_TMP/values.out" <<EOF
ftype=binary
ftype=text
parity=even
parity=none
parity=odd
parity=none
protocol=ZMODEM
?Sorry, 65535 is the maximum
window=40
protocol=Xamber
tmpdir=tmpd/
download=$(cd "$XB_TMP" && pwd -P)/dl
download=
editor=/bin/sh opts=-x -v
directory=$(cd "$XB_TMP" && pwd -P)/dl/
EOF
run values 0
exit 0
