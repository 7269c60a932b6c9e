# STATISTICS: before any transfer; after a transfer between two xambers on
# a socat pty pair (the sender stays at the prompt with -S and reads the
# commands from its standard input), brief and verbose; after a transfer
# the receiver's user interrupted, on a slow line.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

printf 'statistics\nstatistics /verbose\nstat /brief extra\nexit\n' >"$XB_TMP/none.xb"
out=$(cd "$XB_TMP" && HOME=$XB_TMP timeout 20 "$XAMBER" none.xb -Y </dev/null 2>&1 | tr -d '\r\a')
want=$(printf ' No file transfers yet.\n No file transfers yet.\n?Not confirmed - extra')
[ "$(grep -v '^Command stack\|^  [0-9]\.' <<<"$out")" = "$want" ] || fail "before any transfer: $out"

S=$XB_TMP/s; R=$XB_TMP/r
mkdir -p "$S" "$R"
head -c 20000 /dev/urandom >"$S/data.bin"

# ---- A transfer that worked ----
pair_up
xb "$R" -q -l "$PB" -r >/dev/null 2>&1 &
rp=$!
wait_open $rp "$PB"
(cd "$S" && printf 'statistics\nstatistics /verbose\nexit\n' |
  HOME=$XB_TMP timeout 40 "$XAMBER" -Y -q -l "$PA" -S -s data.bin 2>&1) | tr -d '\r' >"$XB_TMP/ok.out"
wait $rp
pair_down
same "$S/data.bin" "$R/data.bin"
# brief, then verbose
python3 - "$XB_TMP/ok.out" <<'EOF' || fail "after a transfer: $(cat "$XB_TMP/ok.out")"
import re, sys
text = open(sys.argv[1]).read()
brief, verbose = text.split("\nUse STATISTICS /VERBOSE for greater detail.\n\n")
b = brief.split("\n")
assert b[0] == "" and b[1] == " status                 : SUCCESS", b[:2]
assert re.fullmatch(r" crc-16 of file\(s\)      : \d+", b[2]), b[2]
labels = [l[:25] for l in b[3:] if l]
assert labels == [" damaged packets rec'd  :", " timeouts               :", " retransmissions        :",
                  " window slots used      :", " reliable:              :", " clearchannel:          :",
                  " elapsed time           :", " effective data rate    :"], labels
assert "files transferred" not in brief
v = verbose.split("\n")
assert v[0] == " status                 : SUCCESS", v[0]
for want in (" remote system type     : UNIX", " files transferred      : 1",
             " files not transferred  : 0", " characters last file   : 20000",
             " total file characters  : 20000", " parity                 : none",
             " 8th bit prefixing      : no", " locking shifts         : no", " compression            : no"):
    assert want in v, want
assert any(re.fullmatch(r" packet length          : \d+ \(send\), \d+ \(receive\)", l) for l in v)
assert any(re.fullmatch(r" elapsed time           : \d\d:\d\d:\d\d \(\d+\.\d\d\d sec\)", l) for l in v)
assert "Use STATISTICS /VERBOSE" not in verbose
EOF

# ---- A transfer the receiver's user interrupted ----
[ -x "$XB_LINESIM" ] || { echo "no line simulator: the interrupted transfer is not tried"; exit 0; }
rm -f "$R"/*
head -c 300000 /dev/urandom >"$S/big"
"$XB_LINESIM" -k pty -r 100000 -T 60 -o "$XB_TMP/rep" \
  "cd $S && exec $XAMBER -Y -q -l 3 -s big" \
  "cd $R && printf 'statistics\\nexit\\n' | HOME=$XB_TMP exec $XAMBER -Y -q -l 3 -S -r >$XB_TMP/intr.out 2>&1" \
  >/dev/null 2>&1 &
sim=$!
wait_for 30 eval '[ -n "$(find "$R" -type f -size +0 2>/dev/null)" ]'
# The receiver itself, not the shell that started it.
pid=$(pgrep -f -- "^$XAMBER -Y -q -l 3 -S -r")
[ -n "$pid" ] || fail "no receiver to interrupt"
kill -INT $pid
wait "$sim"
grep -qx " status                 : FAILURE (interrupted)" <(tr -d '\r' <"$XB_TMP/intr.out") ||
  fail "after an interrupted transfer: $(cat "$XB_TMP/intr.out")"
exit 0
