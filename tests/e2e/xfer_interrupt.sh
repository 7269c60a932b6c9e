#!/usr/bin/env bash
# A command-line action cut short by an interrupt does not end with status
# 0: the receiver waiting for a sender, and a sender waiting for a receiver,
# are each interrupted and exit with their activity's bit. A receiver
# interrupted in the middle of a transfer tells the sender at once.
. "$XB_TESTLIB/common.sh"
. "$XB_TESTLIB/xferpair.sh"
mkdir -p "$XB_TMP/d"
echo data >"$XB_TMP/d/f"
for case in "-r 4" "-s f 2"; do
  set -- $case
  want=${!#}
  pair_up
  (cd "$XB_TMP/d" && exec timeout 30 "$XAMBER" -Y -q -l "$PB" "${@:1:$#-1}" </dev/null >"$XB_TMP/out" 2>&1) &
  pid=$!
  wait_open "$pid" "$PB"  # waiting in the transfer, its interrupt handling in place
  pkill -INT -P "$pid" 2>/dev/null || kill -INT "$pid"
  wait "$pid"
  rc=$?
  pair_down
  [ "$rc" -eq "$want" ] || fail "xamber ${*:1:$#-1} interrupted: status $rc, want $want ($(cat "$XB_TMP/out"))"
done

# Mid-transfer, on a slow line: the sender must not sit through its retries.
mkdir -p "$XB_TMP/s" "$XB_TMP/r"
head -c 300000 /dev/urandom >"$XB_TMP/s/big"
"$XB_LINESIM" -k pty -r 100000 -T 60 -o "$XB_TMP/rep" \
  "cd $XB_TMP/s && exec $XAMBER -Y -q -l 3 -s big" "cd $XB_TMP/r && exec $XAMBER -Y -q -l 3 -r" \
  >/dev/null 2>&1 &
sim=$!
# Mid-transfer: once data have reached the receiver's file.
wait_for 30 eval '[ -n "$(find "$XB_TMP/r" -type f -size +0 2>/dev/null)" ]'
pkill -INT -P "$sim" -f -- "-l 3 -r" || fail "no receiver to interrupt"
wait "$sim"
grep -q "a_status=2 b_status=4" "$XB_TMP/rep" || fail "statuses: $(cat "$XB_TMP/rep")"
wall=$(sed 's/.*wall=\([0-9]*\).*/\1/' "$XB_TMP/rep")
[ "$wall" -lt 15 ] || fail "the sender took until ${wall}s to notice the cancellation"
exit 0
