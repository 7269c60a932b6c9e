#!/usr/bin/env bash
# INPUT, MINPUT, REINPUT and OUTPUT against a far end on a pseudo-terminal
# pair (tests/drivers/input_pty.py): case rules, any character, no time,
# MINPUT's braces, targets split across writes and the prefix rule, a
# \fpattern prompt after a 20 KB banner, a loop of INPUTs over one burst, a
# byte just after a time-out, REINPUT, a key at the keyboard, Ctrl-C,
# TIMEOUT QUIT, a time of day, SILENCE, ECHO, the session log, a far end
# that goes away;
# the bytes of OUTPUT and LINEOUT, pacing, 200 characters written as 80, 80
# and 40; OPEN LINE; REDIRECT and EXEC /REDIRECT with the line as standard
# input and output; a dialogue with a command on a pipe (SET HOST /PIPE).
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
DRV=$(cd "$(dirname "$0")/../drivers" && pwd)/input_pty.py
cd "$XB_TMP" || fail "no scratch directory"
export HOME=$XB_TMP
cases="case anychar_zero minput prefix_split pattern markers after_timeout reinput key
       interrupt timeout_quit time_of_day silence echo seslog closed output pacing redirect open_line"
command -v strace >/dev/null && cases="$cases chunks"
for c in $cases; do
  timeout 90 python3 "$DRV" "$XAMBER" "$c" || fail "case $c"
done

# The same dialogue with a command on a pipe as the far end.
out=$(timeout 60 "$XAMBER" -Y -C 'set exit warning off, set input echo off, set host /pipe sleep 0.3; echo hello from the pipe; read l; echo got:$l; sleep 1, input 10 pipe, echo R=\v(instatus) [\v(inmatch)], output answer\10, input 10 got:answer, echo S=\v(instatus), exit' </dev/null 2>&1)
printf '%s\n' "$out" | grep -qx 'R=0 \[pipe\]' || fail "pipe INPUT: $out"
printf '%s\n' "$out" | grep -qx 'S=0' || fail "pipe OUTPUT: $out"
exit 0
