# Helpers for transfer tests: a socat pty pair A-B in $XB_TMP and runners
# for two xamber processes on its ends. Source after common.sh.
command -v socat >/dev/null || exit 77

XB_SOCAT_PID=
XB_PAIRDEVS=
# The links get names of their own: the second lock files are named after
# them (the first after the ptys).
PA=$XB_TMP/xbA$$
PB=$XB_TMP/xbB$$
pair_up() {
  rm -f "$PA" "$PB"
  socat pty,rawer,link="$PA" pty,rawer,link="$PB" 2>"$XB_TMP/socat.log" &
  XB_SOCAT_PID=$!
  wait_links "$PA" "$PB" || fail "socat pty pair did not come up"
  XB_PAIRDEVS="$(readlink -f "$PA") $(readlink -f "$PB")"
}
pair_down() {
  [ -n "$XB_SOCAT_PID" ] && kill "$XB_SOCAT_PID" 2>/dev/null
  wait "$XB_SOCAT_PID" 2>/dev/null
  XB_SOCAT_PID=
  # A side killed on purpose (kill -9) leaves its locks behind: the links'
  # names are this run's own, so their locks go with the pair; the ptys'
  # own locks go when no live process holds them.
  rm -f "/var/lock/LCK..${PA##*/}" "/var/lock/LCK..${PB##*/}"
  local d lk p
  for d in $XB_PAIRDEVS; do
    lk=/var/lock/LCK..${d##*/}
    [ -f "$lk" ] || continue
    p=$(tr -dc 0-9 <"$lk")
    [ -n "$p" ] && [ "$p" -gt 0 ] && ! kill -0 "$p" 2>/dev/null && rm -f "$lk"
  done
  XB_PAIRDEVS=
}
trap 'pair_down; rm -rf "$XB_TMP"' EXIT

# xb DIR ARGS...: runs xamber in DIR with a time limit, stdin from /dev/null.
xb() {
  local dir=$1
  shift
  (cd "$dir" && exec timeout 50 "$XAMBER" -Y "$@" </dev/null)
}

# transfer RDIR SDIR "RECEIVER ARGS" "SENDER ARGS": runs a receiver on B
# and a sender on A, waits for both; leaves their statuses in RRC and SRC.
transfer() {
  local rdir=$1 sdir=$2 rargs=$3 sargs=$4
  pair_up
  # shellcheck disable=SC2086
  xb "$rdir" -l "$PB" $rargs >"$XB_TMP/r.out" 2>&1 &
  local rp=$!
  wait_open $rp "$PB"
  # shellcheck disable=SC2086
  xb "$sdir" -l "$PA" $sargs >"$XB_TMP/s.out" 2>&1
  SRC=$?
  wait $rp
  RRC=$?
  pair_down
}

same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
