#!/bin/bash
# SET on a real line (a socat pty pair): the speed read back; the packet
# settings of an initialisation file in the send-init a sender puts on the
# line, field by field; and a receiver whose file settings decide where a
# file goes and what happens to the one it replaces.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77

# ---- SET SPEED: the line's speed afterwards ----
pair_up
out=$(cd "$XB_TMP" && HOME=$XB_TMP timeout 20 "$XAMBER" -Y -l "$PA" \
  -C 'set speed 19200, echo speed=\v(speed), set speed 134.5, echo speed=\v(speed), set speed 2400, echo speed=\v(speed), exit' </dev/null 2>&1)
pair_down
want=$'speed=19200\nspeed=134\nspeed=2400'
[ "$(printf '%s\n' "$out" | tr -d '\r' | grep '^speed=')" = "$want" ] || fail "SET SPEED read back: $out"

# ---- The send-init of a sender configured by its initialisation file ----
cat >"$XB_TMP/sinit.rc" <<'EOF'
set receive packet-length 80
set window 4
set block-check 2
set receive timeout 12
set receive end-of-packet 10
set send control-prefix 35
EOF
printf 'data\n' >"$XB_TMP/f.txt"
pair_up
(cd "$XB_TMP" && HOME=$XB_TMP exec timeout 30 "$XAMBER" -y "$XB_TMP/sinit.rc" -l "$PA" -s f.txt </dev/null >"$XB_TMP/s.out" 2>&1) &
sp=$!
PYTHONPATH=$XB_TESTLIB python3 - "$PB" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer, tochar
p = Peer(sys.argv[1])
t, s, d = p.recv()
assert t == "S", (t, d)
fields = {
    "MAXL": (d[0], tochar(80)),
    "TIME": (d[1], tochar(12)),
    "EOL": (d[4], tochar(10)),
    "QCTL": (d[5], "#"),
    "CHKT": (d[7], "2"),
    "WINDO": (d[10], tochar(4)),
}
bad = {k: v for k, v in fields.items() if v[0] != v[1]}
assert not bad, bad
assert (ord(d[9]) - 32) & 4, "no sliding windows offered: %r" % d
p.send("E", "enough", seq=0)
print("send-init ok")
PY
prc=$?
wait $sp
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/s.out"; fail "send-init fields"; }

# ---- A receiver with SET FILE COLLISION OVERWRITE and a download directory ----
R=$XB_TMP/recv
D=$XB_TMP/down
S=$XB_TMP/send
mkdir -p "$R" "$D" "$S"
printf 'old\n' >"$D/x.txt"
printf 'new contents\n' >"$S/x.txt"
cat >"$XB_TMP/recv.rc" <<EOF
set file collision overwrite
set file download-directory $D
EOF
pair_up
(cd "$R" && HOME=$XB_TMP exec timeout 50 "$XAMBER" -y "$XB_TMP/recv.rc" -l "$PB" -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
xb "$S" -l "$PA" -s x.txt >"$XB_TMP/s.out" 2>&1
SRC=$?
wait $rp
RRC=$?
pair_down
[ "$RRC" = 0 ] && [ "$SRC" = 0 ] || { cat "$XB_TMP/r.out" "$XB_TMP/s.out"; fail "transfer: receiver $RRC, sender $SRC"; }
same "$S/x.txt" "$D/x.txt"
[ -z "$(ls "$D" | grep -v '^x.txt$')" ] || fail "a backup was kept: $(ls "$D")"
[ -z "$(ls "$R")" ] || fail "the file went to the current directory: $(ls "$R")"
exit 0
