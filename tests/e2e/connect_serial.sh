#!/usr/bin/env bash
# CONNECT on a serial line (one end of a socat pty pair), typed at the
# prompt in a tmux pane: the banner with the speed, the menu rows of a
# serial line, I ringing the bell and sending nothing, the status display
# with the speed and the modem signals, text both ways.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || { echo "SKIP: socat is missing"; exit 77; }
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"
socat pty,raw,echo=0,link="$XB_TMP/pa" pty,raw,echo=0,link="$XB_TMP/pb" 2>/dev/null &
SOCAT=$!
trap 'kill $SOCAT $REC 2>/dev/null; $TM kill-server 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_links pa pb || fail "no pty pair"
dd if=pb of=rec.bin bs=1 2>/dev/null &
REC=$!

tm_start
cmd "set exit warning off"
cmd "set line $XB_TMP/pa"
cmd "set speed 9600"
cmd "set carrier-watch off"
keys -l connect; keys Enter
waitfor "or followed by ? to see other options."
screen_ | grep -qxF "Connecting to $XB_TMP/pa, speed 9600." || { screen_ >&2; fail "no serial banner"; }

keys 'C-\' '?'
waitfor "Press a key>"
for t in "  B to send a BREAK signal (0.275sec)" "  L to send a Long BREAK (1.5sec)"; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "menu: no line \"$t\""; }
done
screen_ | grep -q "network\|Telnet" && { screen_ >&2; fail "menu rows of another kind"; }
keys Space
keys 'C-\' i
keys -l abc
wait_for 5 eval '[ "$(stat -c %s rec.bin 2>/dev/null)" = 3 ]'
[ "$(cat rec.bin)" = abc ] || fail "at the far end: $(od -c rec.bin | head -2)"

keys 'C-\' s
waitfor " Elapsed time: "
for t in " Device: $XB_TMP/pa" "Speed 9600" " Terminal echo: remote"; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "status: no line \"$t\""; }
done
screen_ | grep -qx "Modem signals unavailable\|No modem control for this device\| Carrier Detect      (CD):  O[nf]*" ||
  { screen_ >&2; fail "status: no modem signals"; }

printf 'far-end-text\r\n' > pb
waitfor "far-end-text"
n=$(count "(Back at $(hostname))")
keys 'C-\' c
wait_for 5 eval '[ "$(count "(Back at $(hostname))")" -gt "$n" ]'
[ "$(count "(Back at $(hostname))")" -gt "$n" ] || { screen_ >&2; fail "the session did not end"; }
[ "$(cat rec.bin)" = abc ] || fail "more at the far end: $(od -c rec.bin | head -2)"
exit 0
