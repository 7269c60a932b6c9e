#!/bin/bash
# The conditions of IF through real command files: a true and a false case
# for each keyword, NOT and double NOT, AND and OR inside parentheses only,
# numeric against text order, floats, 64-bit wrap-around, NEWER with file
# dates set by touch, the messages of missing and malformed operands, and a
# malformed condition never running its object command.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

cd "$XB_TMP" || fail "no scratch directory"
echo a > a.txt
mkdir d
touch -d '2000-01-01 00:00:00' older.txt
touch -d '2010-01-01 00:00:00' newer.txt
long=$(head -c 400 /dev/zero | tr '\0' x)

# --- one row a condition and what it is: T true, F false
rows=(
  "true|T" "false|F" "not true|F" "not not true|T" "not not not true|F" "!= true|F"
  "xamber|T" "emulation|F" "tapi|F" "remote-only|F" "alarm|F" "asktimeout|F" "ixsd|F" "quiet|F"
  "exist a.txt|T" "exist nosuch|F" "not exist nosuch|T" "exist d|F" "exist {a.txt}|T"
  "( exist a.txt and exist nosuch )|F" "( exist a.txt or exist nosuch )|T"
  "( true && true )|T" "( false || true )|T" "( not false and true )|T"
  "( true and ( false or true ) )|T" "( not ( false ) )|T" "( not not true )|T"
  "( true or false and false )|T" "( false and false or true )|T" "( not true or false )|F"
  "( false or not true )|F" "( 2 and 3 )|T" "( 0 or 0 )|F"
  "defined \\%a|T" "defined \\%q|F" "defined foo|T" "defined fo|F" "defined \\m(foo)|T"
  "defined \\m(nosuch)|F" "defined \\%l|T" "defined \\&b[2]|T" "defined \\&b[3]|F"
  "equal abc abc|T" "equal abc ABC|T" "equal abc abd|F" "equal {a b} {a b}|T" "equal \\%a xyz|T"
  "llt 2 10|F" "lgt 2 10|T" "llt abc abd|T" "lgt abc abd|F" "llt abc ABD|T"
  "= 1.0 1|T" "== 5 5|T" "=== 5 5|T" "= 5 6|F" "< 2 10|T" "< 10 2|F" "> 3 2|T" "> 2 3|F"
  "<= 3 3|T" "<= 4 3|F" ">= 3 3|T" ">= 2 3|F" "!== 1 2|T" "!== 2 2|F"
  "< 1.5 2|T" "> 1.5 1.49|T" "= 2147483648 -2147483648|F" "= 4294967297 1|F"
  "> 3221225472 1000|T" "< -3000000000 -2999999999|T" "= 9223372036854775808 -9223372036854775808|T"
  "= 18446744073709551617 1|T"
  "= 2+2 4|T" "< -1 0|T" "= \\%n 7|T" "= version \\v(version)|T" "= argc 1|T"
  "numeric 123|T" "numeric -5|T" "numeric \\%n|T" "numeric \\%a|F" "numeric 1.5|F"
  "directory d|T" "directory a.txt|F" "directory {d}|T"
  "newer newer.txt older.txt|T" "newer older.txt newer.txt|F"
  "match abcdef ab*|T" "match abc x*|F" "match ABC a*|T" "match {a b} {a *}|T"
  "flag|F" "absolute /tmp|T" "absolute ~/x|T" "absolute rel|F"
  "available kerberos4|F" "available tls|F"
  "readable a.txt|T" "readable d|T" "readable nosuch|F" "writeable d|T" "writeable a.txt|T"
  "wild *.txt|T" "wild a.txt|F" "wild a?|T"
  "command ec|T" "command echo|T" "command e|T" "command nosuchcmd|F"
  "float 1.5|T" "float -2|T" "float abc|F"
  "open debug-log|F" "open read-file|F" "open cx-log|F" "open write-file|F"
  "5|T" "0|F" "2+2|T" "3-3|F" "\\%n|T"
)
{
  echo 'define \%a xyz'
  echo 'define \%n 7'
  echo "define \\%l $long"
  echo 'define foo bar'
  echo 'declare \&b[3]'
  echo 'define \&b[2] x'
  for r in "${rows[@]}"; do
    printf 'xif %s { echo T } else { echo F }\n' "${r%|*}"
    printf 'if %s echo t\nelse echo f\n' "${r%|*}"
  done
  echo 'exit 0'
} > cond.xb
: > cond.out
for r in "${rows[@]}"; do
  w=${r##*|}
  printf '%s\n%s\n' "$w" "$(tr 'TF' 'tf' <<<"$w")" >> cond.out
done
run_script cond 0

# --- SUCCESS and FAILURE read the last command; COUNT counts down;
# FLAG and INPUT CASE are settings
cat > state.xb <<'EOF'
succeed
if success echo s1
if failure echo f1
fail
if failure echo f2
fail
if error echo f3
fail
if not ok echo f4
fail
if success echo s2
set count 3
if count echo c1
if count echo c2
if count echo c3
echo count=\v(count)
set flag on
if flag echo flag-on
set input case observe
if not equal abc ABC echo observed
if not match ABC a* echo case-pattern
if llt ABC abc echo byte-order
set input case ignore
if equal abc ABC echo ignored
set alarm 3600
if not alarm echo alarm-ahead
set alarm 1
msleep 1500
if alarm echo alarm-due
exit 0
EOF
cat > state.out <<'EOF'
s1
f2
f3
f4
c1
c2
count=0
flag-on
observed
case-pattern
byte-order
ignored
alarm-ahead
alarm-due
EOF
run_script state 0

# --- malformed conditions: their messages, and no object command runs
n=600
big="( true"
for _ in $(seq 2 $n); do big+=" and true"; done
big+=" )"
cat > bad.xb <<EOF
if
if not ( true ) echo RAN
if ( true echo RAN
if and true echo RAN
if ( true ) and ( true ) echo RAN
if exist
if directory
if readable
if absolute
if equal abc
if = 1
if = x 1 echo RAN
if numeric
if match
if match abc
if newer nosuch a.txt echo RAN
if started-from-dialer echo RAN
if nosuchkw echo RAN
if exist a.txt and exist nosuch
if $big echo RAN
echo end \\v(status)
exit 0
EOF
cat > bad.out <<'EOF'
?Invalid: if
?Invalid: if not ( true ) echo RAN
?Invalid: if ( true echo RAN
?Invalid: if and true echo RAN
?Not a command or macro name: "and"
?File or directory name required
?File or directory name required
?File or directory name required
?File or directory name required
?Text required
?Quantity required
?Invalid: if = x 1 echo RAN
?Quantity required
?String required
?Pattern required
?No files match - nosuch
?Invalid: if started-from-dialer echo RAN
?Invalid: if nosuchkw echo RAN
?Not a command or macro name: "and"
?Boolean expression too long
end 1
EOF
xbcmd -Y bad.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null >bad.got 2>&1)
# The command stack after each error is the loop's; only the messages count.
tr -d '\r' <bad.got | grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\)' |
  sed 's/^?Boolean expression too longCommand stack:$/?Boolean expression too long/' > bad.got2
diff -u bad.out bad.got2 || fail "malformed conditions"

# --- a macro run by \fexecute inside a condition has conditions of its own
cat > nest.xb <<'EOF'
define m { if ( true and false ) echo inner, if ( not false ) return yes, return no }
if ( equal {\fexecute(m)} yes and not false ) echo outer
while ( equal {\fexecute(m)} yes and < \%k 2 ) { echo w\%k, increment \%k }
exit 0
EOF
printf 'outer\nw0\nw1\n' > nest.out
(echo 'define \%k 0'; cat nest.xb) > nest2.xb && mv nest2.xb nest.xb
run_script nest 0
exit 0
