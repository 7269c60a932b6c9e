# The server's download directory, and a receive filter that gets the
# incoming name quoted for the shell.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

SV=$XB_TMP/srv; DL=$XB_TMP/downloads; CL=$XB_TMP/cli
mkdir -p "$SV" "$DL" "$CL"
printf 'for the download directory\n' >"$CL/d.txt"
printf 'filtered\n' >"$CL/"'$(touch PWNED).txt'
printf 'not an option\n' >"$CL/-n.txt"

pair_up
(cd "$SV" && XBD_DNLOADDIR="$DL" exec timeout 40 "$XBD" -Y -l "$PB" -x </dev/null >"$XB_TMP/x.out" 2>&1) &
sp=$!
wait_open $sp "$PB"
xb "$CL" -l "$PA" -i -s d.txt >/dev/null 2>&1 || fail "SEND to the server"
same "$CL/d.txt" "$DL/d.txt"
[ -e "$SV/d.txt" ] && fail "the file went to the server's directory"
# The server went back to its own directory: a GET finds its files there.
printf 'served\n' >"$SV/g.txt"
xb "$CL" -l "$PA" -i -g g.txt >/dev/null 2>&1 || fail "GET after a download"
same "$SV/g.txt" "$CL/g.txt"
xb "$CL" -l "$PA" -f >/dev/null 2>&1 || fail "FINISH"
wait $sp
pair_down

R=$XB_TMP/recv
mkdir -p "$R"
pair_up
(cd "$R" && XBD_RCVFILTER='tee %s.filtered >/dev/null' exec timeout 40 "$XBD" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
xb "$CL" -l "$PA" -i -s '$(touch PWNED).txt' ./-n.txt >/dev/null 2>&1 || fail "SEND through a receive filter"
wait $rp
pair_down
[ -e "$R/PWNED" ] && fail "the incoming name ran as a command"
same "$CL/"'$(touch PWNED).txt' "$R/"'$(touch PWNED).txt.filtered'
# A name that begins with '-' is a file to the filter, not an option.
same "$CL/-n.txt" "$R/-n.txt.filtered"
exit 0
