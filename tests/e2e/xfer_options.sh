# Transfers shaped by command-line options: -k to standard output, -a
# as-names on both ends, -T and -i, -S staying at the prompt after the
# action.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
head -c 30000 /dev/urandom >"$S/data.bin"
printf 'alpha\nbeta\n' >"$S/t.txt"

# -k: the received file goes to standard output.
pair_up
(cd "$R" && exec timeout 40 "$XAMBER" -Y -l "$PB" -i -k </dev/null >"$XB_TMP/k.out" 2>"$XB_TMP/k.err") &
rp=$!
wait_open $rp "$PB"
xb "$S" -l "$PA" -i -s data.bin >/dev/null 2>&1 || fail "-k: sender failed"
wait $rp || fail "-k: receiver failed"
pair_down
same "$S/data.bin" "$XB_TMP/k.out"
[ -z "$(ls "$R")" ] || fail "-k left files: $(ls "$R")"

# -a on the sender: the file travels under the as-name.
transfer "$R" "$S" "-i -r" "-i -s data.bin -a other.bin"
[ "$SRC" = 0 ] && [ "$RRC" = 0 ] || fail "-a send: $SRC/$RRC"
same "$S/data.bin" "$R/other.bin"

# -a on the receiver: the file is stored under the as-name.
rm -f "$R"/*
transfer "$R" "$S" "-i -r -a stored.bin" "-i -s data.bin"
same "$S/data.bin" "$R/stored.bin"

# -a naming a directory: the receiver stores into it.
rm -f "$R"/*
mkdir -p "$R/sub"
transfer "$R" "$S" "-i -r -a sub" "-i -s data.bin"
same "$S/data.bin" "$R/sub/data.bin"

# -T (text) and -i (binary) give the same bytes for a Unix text file.
rm -rf "$R"/*
transfer "$R" "$S" "-T -r" "-T -s t.txt"
same "$S/t.txt" "$R/t.txt"

# -s -: standard input is sent (under the name "stdin", or the as-name).
rm -rf "$R"/*
pair_up
xb "$R" -l "$PB" -i -r >/dev/null 2>&1 &
rp=$!
wait_open $rp "$PB"
(cd "$S" && printf 'piped in\n' | timeout 40 "$XAMBER" -Y -l "$PA" -i -s - -a piped.txt >/dev/null 2>&1) || fail "-s - failed"
wait $rp
pair_down
[ "$(cat "$R/piped.txt")" = "piped in" ] || fail "-s -: $(ls "$R")"

# With transfer pipes allowed, -s !command sends the command's output.
XBD="$(dirname "$XAMBER")/xfer_driver"
if [ -x "$XBD" ]; then
  rm -rf "$R"/*
  pair_up
  xb "$R" -l "$PB" -i -r >/dev/null 2>&1 &
  rp=$!
  wait_open $rp "$PB"
  (cd "$S" && XBD_XFERPIPES=1 timeout 40 "$XBD" -Y -l "$PA" -i -s '!printf "out of a command"' -a cmd.txt </dev/null >/dev/null 2>&1) || fail "-s !command failed"
  wait $rp
  pair_down
  [ "$(cat "$R/cmd.txt")" = "out of a command" ] || fail "-s !command: $(ls "$R")"
fi

# -S: after the action the program stays at the prompt and reads commands.
rm -rf "$R"/*
pair_up
(cd "$R" && exec timeout 40 "$XAMBER" -Y -l "$PB" -i -r </dev/null >/dev/null 2>&1) &
rp=$!
wait_open $rp "$PB"
out=$(cd "$S" && printf 'echo STILL-HERE\nexit 3\n' | timeout 40 "$XAMBER" -Y -l "$PA" -i -S -s t.txt 2>&1)
rc=$?
wait $rp
pair_down
case "$out" in *STILL-HERE*) ;; *) fail "-S: no prompt after the action: $out" ;; esac
[ "$rc" = 3 ] || fail "-S: exit status $rc"
same "$S/t.txt" "$R/t.txt"
exit 0
