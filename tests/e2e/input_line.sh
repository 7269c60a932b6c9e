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
# input and output.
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
exit 0
