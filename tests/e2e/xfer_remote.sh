# Remote mode: xamber runs with the line as its own terminal (a command on
# a pty), as receiver and as server, and a local xamber talks to it.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

S=$XB_TMP/send; R=$XB_TMP/recv; C=$XB_TMP/cli
mkdir -p "$S" "$R" "$C"
head -c 60000 /dev/urandom >"$S/r.bin"
printf 'remote text\n' >"$S/r.txt"

remote_up() {  # remote_up DIR ARGS: xamber ARGS in DIR on the pty behind $PA
  rm -f "$PA"
  (cd "$1" && exec socat "${XB_SOCAT_KEEP[@]}" pty,rawer,link="$PA" \
    EXEC:"timeout 40 $XAMBER -Y $2",pty,setsid,ctty,rawer 2>/dev/null) &
  XB_SOCAT_PID=$!
  wait_links "$PA"
  wait_asleep "$XB_SOCAT_PID" xamber
}
remote_end() {  # the remote side ends by itself
  wait_childless "$XB_SOCAT_PID" 40 || fail "the remote side did not end"
  pair_down
}

# The remote side receives.
remote_up "$R" "-i -r"
xb "$S" -l "$PA" -i -s r.bin r.txt >"$XB_TMP/s.out" 2>&1 || { cat "$XB_TMP/s.out"; fail "send to a remote receiver"; }
remote_end
same "$S/r.bin" "$R/r.bin"
same "$S/r.txt" "$R/r.txt"

# The remote side serves; the local side gets a file and finishes it.
remote_up "$S" "-x"
xb "$C" -l "$PA" -i -g r.bin >"$XB_TMP/g.out" 2>&1 || { cat "$XB_TMP/g.out"; fail "GET from a remote server"; }
same "$S/r.bin" "$C/r.bin"
xb "$C" -l "$PA" -f >"$XB_TMP/f.out" 2>&1 || fail "FINISH to a remote server"
remote_end
exit 0
