#!/usr/bin/env bash
# What the far end can make CONNECT do, at a peer on a pseudo-terminal that
# answers each line typed: APC strings (ESC _ text ESC \) under SET
# TERMINAL APC OFF (nothing runs), ON (ECHO runs and the session resumes,
# other commands and everything after them are refused silently) and
# UNCHECKED (all runs); trigger strings of CONNECT /TRIGGER and of SET
# TERMINAL TRIGGER, found wherever they occur; transparent printing into
# a file; CR-DISPLAY CRLF and the debug display.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"
P=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])' 2>/dev/null || echo 9)

cat > peer.sh <<EOF
echo "peer-up"
while IFS= read -r l; do
  case "\$l" in
    a1) printf '\033_echo APC-%s\033\\\\' RAN ;;
    a2) printf '\033_delete victim\033\\\\' ;;
    a3) printf '\033_run touch ran\033\\\\' ;;
    a4) printf '\033_set host 127.0.0.1:$P\033\\\\' ;;
    a5) printf '\033_clear apc, echo X-%s\033\\\\' AFTER ;;
    a6) printf '\033]0;title\007\033_echo OSC-%s\033\\\\' THEN-APC ;;
    t1) printf 'xaaab\r\n' ;;
    t2) printf 'yzz\r\n' ;;
    p1) printf 'before-\033[5iPRINTED-%s\033[4i-after\r\n' TEXT ;;
    c1) printf 'crA\rcrB\r\n' ;;
    *) echo "got:\$l" ;;
  esac
done
EOF
touch victim

# line TEXT: types a line to the peer and waits for its answer.
line() {
  keys -l "$1"; keys Enter
  waitfor "got:$1"
}
# back: the escape character and C, then until the prompt is back (a
# session resumed after an APC text ends without its closing texts).
back() {
  local n
  n=$(prompts)
  keys 'C-\' c
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ] && screen_ | sed "/^\$/d" | tail -1 | grep -q "Xamber>\$"' && return 0
  screen_ >&2
  fail "the session did not end"
}

tm_start
cmd "set exit warning off"
keys -l "pty sh peer.sh"; keys Enter
waitfor "peer-up"

# APC OFF (the initial setting): nothing runs.
keys -l a1; keys Enter
line off-1
screen_ | grep -q "APC-RAN" && { screen_ >&2; fail "APC OFF: the text ran"; }
back

# APC ON: ECHO runs and the session resumes; the others do nothing.
cmd "set terminal apc on"
keys -l connect; keys Enter
waitfor "got:off-1"
keys -l a1; keys Enter
waitfor "APC-RAN"
line on-1
for k in a2 a3 a4 a5; do keys -l $k; keys Enter; done
line on-2
[ -e victim ] || fail "APC ON: delete ran"
[ -e ran ] && fail "APC ON: run ran"
screen_ | grep -q "X-AFTER\|not available\|Closing\|Sorry" && { screen_ >&2; fail "APC ON: a refused command showed"; }
# An operating-system command ended by BEL does not hide the APC after it.
keys -l a6; keys Enter
waitfor "OSC-THEN-APC"
line on-3
back

# UNCHECKED: every command runs. CLEAR APC ends the APC state, so the
# session does not resume after that text.
cmd "set terminal apc unchecked"
keys -l connect; keys Enter
waitfor "got:on-3"
n=$(prompts)
keys -l a5; keys Enter
waitfor "X-AFTER"
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "APC UNCHECKED: the session resumed after CLEAR APC"; }
keys -l connect; keys Enter
line unchecked-0
keys -l a2; keys Enter
wait_for 3 eval '[ ! -e victim ] || screen_ | grep -q "DELETE.* not available"'
[ ! -e victim ] || screen_ | grep -q "DELETE.* not available" || { screen_ >&2; fail "APC UNCHECKED: delete was refused"; }
line unchecked-1
back
cmd "set terminal apc off"

# Triggers: CONNECT /TRIGGER for one session, "aab" found in "aaab"; the
# SET TERMINAL TRIGGER list in force again afterwards.
cmd "set terminal trigger {{zz}}"
keys -l "connect /trigger:{{aab}}"; keys Enter
waitfor "got:unchecked-1"
n=$(prompts)
keys -l t1; keys Enter
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "the trigger did not end the session"; }
cmd 'echo [\v(trigger)]'
waitfor "[aab]"
keys -l connect; keys Enter
waitfor "xaaab"
n=$(prompts)
keys -l t2; keys Enter
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "SET TERMINAL TRIGGER did not end the session"; }
cmd 'echo [\v(trigger)]'
waitfor "[zz]"
cmd "set terminal trigger"

# Transparent printing: the text between ESC [ 5 i and ESC [ 4 i goes to
# the printer, a file, and not to the screen; with PRINT OFF nothing is
# printed.
cmd "set printer $XB_TMP/prt.txt"
cmd "set terminal print on"
keys -l connect; keys Enter
waitfor "yzz"
keys -l p1; keys Enter
waitfor "before--after"
line print-1
[ "$(cat prt.txt 2>/dev/null)" = "PRINTED-TEXT" ] || fail "printer file: $(od -c prt.txt 2>&1 | head -3)"
screen_ | grep -q "PRINTED-TEXT" && { screen_ >&2; fail "printed text on the screen"; }
back
cmd "set terminal print off"
keys -l connect; keys Enter
waitfor "got:print-1"
keys -l p1; keys Enter
waitfor "PRINTED-TEXT"
line print-2
[ "$(cat prt.txt)" = "PRINTED-TEXT" ] || fail "PRINT OFF printed: $(od -c prt.txt | head -3)"
back

# SET TERMINAL CR-DISPLAY CRLF shows a CR from the far end as CR LF; the
# debug display shows every byte by its printable name.
cmd "set terminal cr-display crlf"
keys -l connect; keys Enter
waitfor "got:print-2"
keys -l c1; keys Enter
line cr-1
screen_ | grep -qx "crA" || { screen_ >&2; fail "CR-DISPLAY CRLF: no line crA"; }
back
cmd "set terminal cr-display normal"
cmd "set terminal debug on"
keys -l connect; keys Enter
waitfor "Debugging Display...)"
keys -l dbg; keys Enter
waitfor "got:dbg^M^J"
back
exit 0
