# Helpers of the server tests: a server on one end of a socat pty pair,
# started in a directory of its own, and a client that runs command files
# on the other end. Source after common.sh.
command -v socat >/dev/null || { echo "socat is needed"; exit 77; }

XB_SRV_SOCAT=
# The link names are this run's own (lock files are named after them).
SL=$XB_TMP/xbsrv$$

# srv_remote DIR ARGS...: the server in remote mode, the pty its
# controlling terminal, as a user who called in would run it.
srv_remote() {
  local dir=$1
  shift
  rm -f "$SL"
  (cd "$dir" && exec socat "${XB_SOCAT_KEEP[@]}" pty,rawer,link="$SL" \
    EXEC:"timeout 100 $XAMBER $*",pty,setsid,ctty,rawer 2>>"$XB_TMP/socat.log") &
  XB_SRV_SOCAT=$!
  wait_links "$SL" || fail "socat did not make $SL"
  srv_wait
}

# srv_local DIR ARGS...: the server in local mode on the other end of a
# plain pty pair (-l on its own link).
srv_local() {
  local dir=$1
  shift
  rm -f "$SL" "$SL.b"
  socat pty,rawer,link="$SL" pty,rawer,link="$SL.b" 2>>"$XB_TMP/socat.log" &
  XB_SRV_SOCAT=$!
  wait_links "$SL" "$SL.b" || fail "socat pty pair did not come up"
  (cd "$dir" && exec timeout 100 "$XAMBER" -l "$SL.b" "$@" </dev/null >>"$XB_TMP/srv.out" 2>&1) &
  XB_SRV_PID=$!
  wait_open $XB_SRV_PID "$SL.b"
}

# Waits until the program below socat sleeps waiting for input.
srv_wait() { wait_asleep "$XB_SRV_SOCAT" xamber 10; }

srv_down() {
  [ -n "$XB_SRV_PID" ] && { kill "$XB_SRV_PID" 2>/dev/null; wait "$XB_SRV_PID" 2>/dev/null; }
  [ -n "$XB_SRV_SOCAT" ] && { kill "$XB_SRV_SOCAT" 2>/dev/null; wait "$XB_SRV_SOCAT" 2>/dev/null; }
  XB_SRV_PID= XB_SRV_SOCAT=
  rm -f "/var/lock/LCK..${SL##*/}" "/var/lock/LCK..${SL##*/}.b"
}
trap 'srv_down; rm -rf "$XB_TMP"' EXIT

# client DIR FILE: runs the command file FILE of DIR on the line, in DIR;
# its output, carriage returns removed, in DIR/FILE.out.
client() {
  (cd "$1" && timeout 100 "$XAMBER" -Y -l "$SL" -C "take $2" </dev/null 2>&1) | tr -d '\r' >"$1/$2.out"
}

# srv_end: waits for the server to end by itself (it was told to).
srv_end() {
  if [ -n "$XB_SRV_PID" ]; then
    wait_gone "$XB_SRV_PID" 10
  else
    wait_childless "$XB_SRV_SOCAT" 10
  fi
  srv_down
}

# The file's text is exactly the expected one (given on standard input).
same_text() {
  local f=$1 what=$2
  diff <(cat) "$f" >"$XB_TMP/diff" 2>&1 || { cat "$XB_TMP/diff"; fail "$what"; }
}
