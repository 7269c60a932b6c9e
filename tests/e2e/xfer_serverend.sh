# Server mode also ends on its idle limit and on a lost connection.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

pair_up
start=$(date +%s)
out=$(cd "$XB_TMP" && XBD_SRVIDLE=2 timeout 30 "$XBD" -Y -l "$PB" -x </dev/null 2>&1)
rc=$?
pair_down
[ $rc != 124 ] || fail "the idle limit did not end server mode"
case "$out" in *"SERVER IDLE TIMEOUT: 2 sec"*) ;; *) fail "no idle message: $out" ;; esac
[ $(( $(date +%s) - start )) -lt "$(xb_isecs 20)" ] || fail "idle limit took too long"

# The connection goes once the server waits on it.
pair_up
(cd "$XB_TMP" && exec timeout 30 "$XAMBER" -Y -l "$PB" -x </dev/null >/dev/null 2>&1) &
sp=$!
wait_open $sp "$PB"
pair_down
wait $sp
rc=$?
[ $rc != 124 ] || fail "a lost connection did not end server mode"
exit 0
