# /PROTOCOL at the prompt against lrzsz on a pty pair: SEND /PROTOCOL:ZMODEM
# to rz, RECEIVE /PROTOCOL:ZMODEM from sz and RECEIVE /PROTOCOL:XMODEM with
# a name from sx, each file byte for byte; the protocol in force is the
# native one again after each command.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v rz >/dev/null && command -v sz >/dev/null && command -v sx >/dev/null || exit 77

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
head -c 150000 /dev/urandom >"$S/z.bin"
head -c 3000 /dev/urandom >"$S/x.bin"

# peer DIR COMMAND...: runs an lrzsz program on B in DIR.
peer() {
  local d=$1
  shift
  (cd "$d" && exec timeout 20 "$@" <"$PB" >"$PB" 2>/dev/null) &
  PP=$!
  wait_open $PP "$PB"
}
# client FILE: the command file FILE (in $S or $R by its first argument).
client() {
  (cd "$1" && exec timeout 40 "$XAMBER" -Y -l "$PA" -C "take $2" </dev/null) >"$XB_TMP/$2.out" 2>&1
}

printf 'send /protocol:zmodem /binary z.bin\necho protocol \\v(protocol)\n' >"$S/c1"
pair_up
peer "$R" rz
client "$S" c1 || { cat "$XB_TMP/c1.out"; fail "SEND /PROTOCOL:ZMODEM failed"; }
# rz has the file once the sender is done; it need not linger.
wait_for 5 eval 'cmp -s "$S/z.bin" "$R/z.bin"'
kill $PP 2>/dev/null
wait $PP
pair_down
same "$S/z.bin" "$R/z.bin"
grep -qi "protocol xamber" "$XB_TMP/c1.out" || { cat "$XB_TMP/c1.out"; fail "the protocol did not come back"; }

rm -f "$R/z.bin"
printf 'receive /protocol:zmodem\necho received\n' >"$R/c2"
pair_up
(cd "$R" && exec timeout 40 "$XAMBER" -Y -l "$PA" -C "take c2" </dev/null) >"$XB_TMP/c2.out" 2>&1 &
CP=$!
wait_open $CP "$PA"
(cd "$S" && timeout 30 sz -b z.bin <"$PB" >"$PB" 2>/dev/null) || fail "sz to RECEIVE /PROTOCOL:ZMODEM failed"
# On a pty rz waits half a minute for more after the last file; once the
# file is whole, the rz this test's xamber started is ended instead.
wait_for 5 eval 'cmp -s "$S/z.bin" "$R/z.bin"'
for c in $(_xb_below $CP); do [ "$(cat /proc/$c/comm 2>/dev/null)" = rz ] && kill "$c"; done
wait $CP
pair_down
grep -q received "$XB_TMP/c2.out" || { cat "$XB_TMP/c2.out"; fail "RECEIVE /PROTOCOL:ZMODEM did not return"; }
same "$S/z.bin" "$R/z.bin"

# XMODEM carries no name: the one given is where the file goes. XMODEM
# pads the last block, so the copy is compared up to the original's size.
printf 'receive /protocol:xmodem /binary got.bin\necho received\n' >"$R/c3"
# rx empties its input after each ACK, so a block that sx sends before that
# is lost and costs rx a ten-second wait: on a busy machine every block can
# hit it. The file is small (24 blocks) and the limits allow for some.
# rx also empties its line's output as it exits: when the pty had not passed
# on its last ACK by then, sx waits for it in vain. So the test waits for
# the receiving side and its file, and ends sx if it still waits.
pair_up
(cd "$R" && exec timeout 100 "$XAMBER" -Y -l "$PA" -C "take c3" </dev/null) >"$XB_TMP/c3.out" 2>&1 &
CP=$!
wait_open $CP "$PA"
(cd "$S" && exec timeout 90 sx -b x.bin <"$PB" >"$PB" 2>/dev/null) &
SP=$!
wait $CP
wait_gone $SP 5 || kill $SP 2>/dev/null
wait $SP 2>/dev/null
pair_down
grep -q received "$XB_TMP/c3.out" || { cat "$XB_TMP/c3.out"; fail "RECEIVE /PROTOCOL:XMODEM did not return"; }
[ -f "$R/got.bin" ] || fail "XMODEM: nothing in got.bin"
head -c 3000 "$R/got.bin" | cmp -s - "$S/x.bin" || fail "XMODEM: got.bin differs"
exit 0
