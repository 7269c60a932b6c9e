# SEND /DELETE removes only what the receiver stored: a file the scripted
# receiver refuses (other than for having an equal or newer copy) stays, so
# does a file the receiver cancels; a cancelled batch sends nothing more.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

S=$XB_TMP/send
mkdir -p "$S"
for f in refused.txt kept.txt newer.txt after.txt; do echo "$f" >"$S/$f"; done
head -c 20000 /dev/urandom >"$S/cancel.bin"
head -c 20000 /dev/urandom >"$S/stop.bin"

pair_up
PYTHONPATH=$XB_TESTLIB timeout 40 python3 - "$PB" >"$XB_TMP/peer.out" 2>&1 <<'PY' &
import sys
from xbpeer import Peer, decode
p = Peer(sys.argv[1])
replies = {"refused.txt": "N+", "kept.txt": "", "newer.txt": "N#"}
cancels = {"cancel.bin": "X", "stop.bin": "Z"}
name = None
seen = []
zdata = {}
while True:
    t, s, d = p.recv()
    if t == "S":
        p.send("Y", p.sinit(), s)
    elif t == "F":
        name = decode(d).lower()
        seen.append(name)
        p.send("Y", "", s)
    elif t == "A":
        p.send("Y", replies.get(name, ""), s)
    elif t == "D":
        p.send("Y", cancels.get(name, ""), s)
    elif t == "Z":
        zdata[name] = d
        p.send("Y", "", s)
    elif t == "B":
        p.send("Y", "", s)
        break
    else:
        p.send("Y", "", s)
assert "after.txt" not in seen, seen
assert zdata.get("cancel.bin") == "D", zdata
assert zdata.get("stop.bin") == "D", zdata
print("done")
PY
pp=$!
wait_open $pp "$PB"
(cd "$S" && XBD_MOVING=1 exec timeout 40 "$XBD" -Y -l "$PA" -i -s refused.txt kept.txt newer.txt cancel.bin stop.bin after.txt </dev/null >"$XB_TMP/s.out" 2>&1)
src=$?
wait $pp || { cat "$XB_TMP/peer.out"; fail "peer failed"; }
pair_down
[ -f "$S/refused.txt" ] || fail "a refused file was deleted"
[ -f "$S/kept.txt" ] && fail "a stored file was not deleted"
[ -f "$S/newer.txt" ] && fail "a file the receiver already has was not deleted"
[ -f "$S/cancel.bin" ] || fail "a cancelled file was deleted"
[ -f "$S/stop.bin" ] || fail "the file of a cancelled batch was deleted"
[ -f "$S/after.txt" ] || fail "a file after a cancelled batch was deleted"
[ $((src & 2)) = 2 ] || fail "sender status $src: a refused file is not a sent file"
exit 0
