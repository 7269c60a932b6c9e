#!/bin/bash
# The script language core through real command files: expansion forms and
# bounds, expressions, DEFINE against ASSIGN, INCREMENT and DECREMENT, GOTO
# forward, backward and across macro levels, RETURN values, END with a
# status, STOP, TAKE nesting with arguments, and EXIT with a status.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

# --- expansion forms
cat > "$XB_TMP/expand.xb" <<'EOF'
define \%a \%b
define \%b xyz
echo [\%a] [\%A] [\%z]
echo \x41\{66}\o103\d68|\xZZ|\Q|\\|a\,b
echo \:(hello[2:3]) \:(hello[4]) [\:(hello[6])] [\:(hello[2:0])] \:(hello[0:2]) \:(hello[3:-1])
define greet hello world
echo [\m(greet)] [\m(gre)] [\s(greet[7])] [\s(greet[1:5])]
declare \&a[3] = one two three
echo [\&a[1]] [\&a[1+1]] [\&A[3]] [\&a[9]] [\&q[1]]
echo \$(XB_TEST_VAR)
echo \v(cmdlevel) \v(cmdsource) \v(maclevel) \v(newline)end
define \%c \%c
echo [\%c]
echo status=\v(status)
echo \v(nosuchvar)
echo \fnosuch(a,b)
exit 0
EOF
cat > "$XB_TMP/expand.out" <<'EOF'
[xyz] [xyz] []
ABCD|xZZ|q|\|a,b
ell lo [] [] he llo
[hello world] [hello world] [world] [hello]
[one] [two] [three] [] []
from-env
1 file -1 
end
?definition is circular or too deep
?Invalid: echo [\%c]
Command stack:
  1. File  : XBTMP/expand.xb (line 13)
  0. Prompt: (top level)
status=1
?<ERROR:NO_SUCH_VARIABLE:\v(nosuchvar)>
?<ERROR:NO_SUCH_FUNCTION:\fnosuch()>
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/expand.out"
XB_TEST_VAR=from-env run_script expand 0

# --- expressions
cat > "$XB_TMP/expr.xb" <<'EOF'
evaluate \%x 2+3
echo [\%x] [\v(evaluate)] \v(status)
.\%y ::= (1+2)*3^2
echo [\%y]
.\%y ::= 1<31
echo [\%y]
.\%y ::= 1<63
echo [\%y]
.\%y ::= 7/0
echo [\%y]
.\%y ::= -7%2
echo [\%y]
.\%y ::= ffh+10t
echo [\%y]
.\%y ::= 5!
echo [\%y]
.\%y ::= (0-9223372036854775807-1)/-1
echo [\%y]
evaluate \%z 1+
echo [\%z] \v(status)
.\%s = 0
for \%i 1 10000 1 { .\%s ::= \%s + \%i * \%i }
echo [\%s]
increment \%s 9223372036854775807-333383335000
echo [\%s]
increment \%s
echo [\%s]
for \%i 4294967295 4294967297 1 { echo \%i }
exit 0
EOF
cat > "$XB_TMP/expr.out" <<'EOF'
[5] [5] 0
[27]
[2147483648]
[-9223372036854775808]
?Divide by zero
[-1]
[-1]
[257]
[120]
[-9223372036854775808]
[] 1
[333383335000]
[9223372036854775807]
[-9223372036854775808]
4294967295
4294967296
4294967297
EOF
run_script expr 0

# --- DEFINE, ASSIGN, the "." forms, INCREMENT and DECREMENT
cat > "$XB_TMP/vars.xb" <<'EOF'
define \%b one
define \%a \%b
assign \%c \%b
define \%b two
echo [\%a] [\%c]
define \%a
echo [\%a] \v(status)
.foo = { x }
echo [\m(foo)]
.\%d := \%b
.\%e ::= 2+3
echo [\%d] [\%e]
increment \%n
echo [\%n]
increment \%n 10
decrement \%n 2+3
echo [\%n]
define \%s abc
increment \%s
echo \v(status)
undefine foo
echo [\m(foo)]
define Foo upper
echo [\m(foo)]
.averyveryveryverylongname = x
echo [\m(averyveryveryverylongname)]
exit 0
EOF
cat > "$XB_TMP/vars.out" <<'EOF'
[two] [one]
[] 0
[ x ]
[two] [5]
[1]
[6]
?Variable \%s not defined or not numeric
1
[]
[upper]
[x]
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/vars.out"
run_script vars 0

# --- every command that writes an element of \&@[] says it is read-only,
# fails, and leaves the element as it was
ro_cmds=(
  'define \&@[1] x'
  'evaluate \&@[1] 1+1'
  'increment \&@[1]'
  'decrement \&`[1] 2'
  'ask \&@[1] {Name? }'
  'askq \&@[1] {Secret? }'
  'getc \&@[1] {Key? }'
)
{ echo 'echo [\&@[1]]'
  for c in "${ro_cmds[@]}"; do printf '%s\necho s=\\v(status)\n' "$c"; done
  echo 'echo [\&@[1]]'
  echo 'exit 0'; } > "$XB_TMP/readonly.xb"
xbcmd -Y readonly.xb
(cd "$XB_TMP" && HOME="$XB_TMP" timeout 20 "${XBARGV[@]}" </dev/null | tr -d '\r') > "$XB_TMP/readonly.got"
ro_first=$(head -1 "$XB_TMP/readonly.got")
{ echo "$ro_first"
  n=2
  for c in "${ro_cmds[@]}"; do
    printf '?Argument vector array is read-only\nCommand stack:\n'
    printf '  1. File  : %s/readonly.xb (line %d)\n  0. Prompt: (top level)\ns=1\n' "$(cd "$XB_TMP" && pwd -P)" $n
    n=$((n + 2))
  done
  echo "$ro_first"; } > "$XB_TMP/readonly.want"
[ "$ro_first" != "[]" ] || fail "read-only: \\&@[1] empty to start with"
diff -u "$XB_TMP/readonly.want" "$XB_TMP/readonly.got" || fail "read-only writes of \\&@[]"

# --- GOTO forward and backward, across macro levels, RETURN, END, STOP
cat > "$XB_TMP/flow.xb" <<'EOF'
.\%i = 0
:again
increment \%i
goto n\%i
:n1
goto again
:n2
goto again
:n3
echo i=\%i
goto fwd
echo skipped
:fwd
echo at fwd
define gm echo in gm, goto outer, echo not-in-gm
gm
echo not-after-gm
:outer
echo at outer
define loopm .\%j = 0, :top, increment \%j, echo j=\%j, goto top
define rtm echo in rtm, return \%1\%1, echo not-in-rtm
rtm ab
echo ret=\v(return) status=\v(status)
define callr rtm zz, echo inner=\v(return)
callr
define em end 3 ending
em
echo end-status=\v(status) ret=\v(return)
forward nowhere
echo not-after-forward
exit 0
EOF
cat > "$XB_TMP/flow.out" <<'EOF'
i=3
at fwd
in gm
at outer
in rtm
ret=abab status=0
in rtm
inner=zzzz
ending
end-status=1 ret=3
?Label ':nowhere' not found

EOF
run_script flow 0

# --- FORWARD and _FORWARD search onward; _FORWARD matches patterns
cat > "$XB_TMP/fwd.xb" <<'EOF'
define swt _forward \%1, :a*, echo case a, :b*, echo case b, :default, echo dflt
swt apple
swt Banana
swt cherry
define fm echo start, forward lab, echo skipped, :LAB, echo at lab
fm
goto .x
echo status=\v(status)
exit 0
EOF
cat > "$XB_TMP/fwd.out" <<'EOF'
case a
case b
dflt
case b
dflt
dflt
start
at lab
?Bad label syntax - ':.x'
status=1
EOF
run_script fwd 0

# --- STOP pops every level; TAKE nesting with arguments; EXIT status
cat > "$XB_TMP/nest.xb" <<'EOF'
take nest2.xb a {b c}
echo back [\%1] [\%2] \v(cmdlevel)
take stopper.xb
echo not-after-stop
EOF
cat > "$XB_TMP/nest2.xb" <<'EOF'
echo nest2 \v(cmdlevel) [\%1] [\%2] [\v(argc)]
define deeper echo deeper \v(cmdlevel) \v(maclevel)
deeper
EOF
cat > "$XB_TMP/stopper.xb" <<'EOF'
define stm stop 3 bye
stm
echo not-after-stm
EOF
cat > "$XB_TMP/nest.out" <<'EOF'
nest2 2 [a] [b c] [3]
deeper 3 0
back [a] [b c] 1
bye

EOF
run_script nest 0

printf 'echo leaving\nexit 3+4 goodbye\n' > "$XB_TMP/exit7.xb"
printf 'leaving\ngoodbye\n' > "$XB_TMP/exit7.out"
run_script exit7 7

# --- ECHO, XECHO and WRITE
cat > "$XB_TMP/write.xb" <<'EOF'
xecho no-newline:
echo {  braced  }
write screen part1:
write-line screen part2
writeln sys$output part3
write file nothing
echo status=\v(status)
write error to-stderr
write
exit 0
EOF
cat > "$XB_TMP/write.out" <<'EOF'
no-newline:  braced  
part1:part2
part3
?File or log not open
status=1
?Write to what?
EOF
run_script write 0
grep -qx 'to-stderr' "$XB_TMP/write.err" || fail "WRITE ERROR: $(cat "$XB_TMP/write.err")"

# --- TRACE: assignments and command levels
cat > "$XB_TMP/trace.xb" <<'EOF'
trace assignments
define \%q 1
define tm echo in tm
undefine tm
trace /off assignments
define \%q 2
trace command-level
define tm2 echo in tm2
tm2
trace /off all
tm2
exit 0
EOF
cat > "$XB_TMP/trace.out" <<'EOF'
TRACE ON
>>> %q: "1"
>>> tm: "echo in tm"
>>> tm: (undef)
TRACE OFF
TRACE ON
[2] +M: "tm2"
in tm2
[1] -F: "XBTMP/trace.xb"
TRACE OFF
in tm2
EOF
# The level's file is shown by its name as the start-up keeps it.
if [ -n "$XBREAL" ]; then sed -i "s|XBTMP/|$XB_TMP/|" "$XB_TMP/trace.out"
else sed -i "s|XBTMP/||" "$XB_TMP/trace.out"; fi
run_script trace 0

# --- CD: the home default, CDPATH, BACK, and a directory that is not there
mkdir -p "$XB_TMP/h/sub" "$XB_TMP/p/target"
cat > "$XB_TMP/cd.xb" <<'EOF'
cd
echo [\v(dir)]
cd target
echo [\v(dir)]
back
echo [\v(dir)]
back
echo [\v(dir)]
cd /nonexistent-dir-xyz
echo status=\v(status) [\v(dir)]
exit 0
EOF
R=$(cd "$XB_TMP" && pwd -P)
xbcmd -Y cd.xb
(cd "$XB_TMP" && HOME="$R/h" CDPATH="$R/p" timeout 20 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r') > "$XB_TMP/cd.got"
cat > "$XB_TMP/cd.want" <<EOF
[$R/h/]
[$R/p/target/]
[$R/h/]
[$R/p/target/]
EOF
head -4 "$XB_TMP/cd.got" | diff -u "$XB_TMP/cd.want" - || fail "CD and BACK"
grep -q "^?No directories match - /nonexistent-dir-xyz" "$XB_TMP/cd.got" || fail "CD error message: $(cat "$XB_TMP/cd.got")"
grep -qx "status=1 \[$R/p/target/\]" "$XB_TMP/cd.got" || fail "failed CD changed something"
exit 0
