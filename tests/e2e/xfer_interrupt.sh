#!/usr/bin/env bash
# A command-line action cut short by an interrupt does not end with status
# 0: the receiver waiting for a sender, and a sender waiting for a receiver,
# are each interrupted and exit with their activity's bit.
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
  sleep 1.5
  pkill -INT -P "$pid" 2>/dev/null || kill -INT "$pid"
  wait "$pid"
  rc=$?
  pair_down
  [ "$rc" -eq "$want" ] || fail "xamber ${*:1:$#-1} interrupted: status $rc, want $want ($(cat "$XB_TMP/out"))"
done
exit 0
