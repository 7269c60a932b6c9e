# The ZMODEM template against lrzsz over a pty pair: xamber's external
# sender ("sz %s") to rz, and xamber's external receiver ("rz") from sz.
# Names with shell characters arrive as files: no shell sees them.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v rz >/dev/null && command -v sz >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
head -c 200000 /dev/urandom >"$S/z.bin"
printf 'text\n' >"$S/"'$(touch PWNED).txt'

# xamber sends with sz to rz. rz lingers after the last file on a pty, so
# its side is given a short limit; the files are what count.
pair_up
(cd "$R" && exec timeout 15 rz <"$PB" >"$PB" 2>/dev/null) &
rp=$!
wait_open $rp "$PB"
(cd "$S" && XBD_PROTOCOL=5 timeout 30 "$XBD" -Y -l "$PA" -i -s z.bin '$(touch PWNED).txt' </dev/null >"$XB_TMP/s.out" 2>&1)
src=$?
wait $rp
pair_down
[ "$src" = 0 ] || { cat "$XB_TMP/s.out"; fail "xamber with sz: exit $src"; }
same "$S/z.bin" "$R/z.bin"
same "$S/"'$(touch PWNED).txt' "$R/"'$(touch PWNED).txt'
[ -e "$S/PWNED" ] || [ -e "$R/PWNED" ] && fail "a file name ran as a command"

# xamber receives with rz from sz.
rm -rf "$R"; mkdir -p "$R"
pair_up
(cd "$R" && XBD_PROTOCOL=5 exec timeout 15 "$XBD" -Y -l "$PA" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PA"
(cd "$S" && timeout 30 sz z.bin <"$PB" >"$PB" 2>/dev/null) || fail "sz to xamber failed"
wait $rp
pair_down
same "$S/z.bin" "$R/z.bin"

exit 0
