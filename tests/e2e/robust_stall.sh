# A receiver that stops taking data (stopped with SIGSTOP in the middle of
# a transfer at the start-up settings, so that the line's buffers fill):
# the sender does not hang in a write. It ends by itself through its retry
# rules, with a failure status, and leaves no lock behind.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

R=$XB_TMP/recv
mkdir -p "$R"
pair_up
(cd "$R" && exec timeout 300 "$XAMBER" -Y -q -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
# An endless source: the transfer is still running whenever the stop comes.
(head -c 2000000000 /dev/zero | exec timeout 250 "$XAMBER" -Y -q -l "$PA" -i -s - >"$XB_TMP/s.out" 2>&1) &
sp=$!
for _ in $(seq 300); do
  [ "$(du -sk "$R" | cut -f1)" -gt 2000 ] && break
  sleep 0.05
done
[ "$(du -sk "$R" | cut -f1)" -gt 2000 ] || fail "the transfer did not get going: $(ls -l "$R")"
xr=$(pgrep -P $rp || echo $rp)
kill -STOP $xr
start=$(date +%s)
wait $sp
src=$?
took=$(( $(date +%s) - start ))
kill -CONT $xr 2>/dev/null
kill $xr 2>/dev/null
wait $rp 2>/dev/null
[ $src = 124 ] && fail "the sender hung for ${took}s after the receiver stopped"
[ $src = 0 ] && fail "the sender reported success: $(cat "$XB_TMP/s.out")"
[ -e "/var/lock/LCK..${PA##*/}" ] && fail "the sender left its lock"
echo "sender ended by itself after ${took}s with status $src"
exit 0
