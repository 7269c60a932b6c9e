# SEND /DELETE removes only what the receiver stored: a file the scripted
# receiver refuses (other than for having an equal or newer copy) stays.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

S=$XB_TMP/send
mkdir -p "$S"
for f in refused.txt kept.txt newer.txt; do echo "$f" >"$S/$f"; done

pair_up
PYTHONPATH=$XB_TESTLIB timeout 40 python3 - "$PB" >"$XB_TMP/peer.out" 2>&1 <<'PY' &
import sys
from xbpeer import Peer, decode
p = Peer(sys.argv[1])
replies = {"refused.txt": "N+", "kept.txt": "", "newer.txt": "N#"}
name = None
while True:
    t, s, d = p.recv()
    if t == "S":
        p.send("Y", p.sinit(), s)
    elif t == "F":
        name = decode(d).lower()
        p.send("Y", "", s)
    elif t == "A":
        p.send("Y", replies.get(name, ""), s)
    elif t in "DZ":
        p.send("Y", "", s)
    elif t == "B":
        p.send("Y", "", s)
        break
    else:
        p.send("Y", "", s)
print("done")
PY
pp=$!
sleep 0.5
(cd "$S" && XBD_MOVING=1 exec timeout 40 "$XBD" -Y -l "$PA" -i -s refused.txt kept.txt newer.txt </dev/null >"$XB_TMP/s.out" 2>&1)
src=$?
wait $pp || { cat "$XB_TMP/peer.out"; fail "peer failed"; }
pair_down
[ -f "$S/refused.txt" ] || fail "a refused file was deleted"
[ -f "$S/kept.txt" ] && fail "a stored file was not deleted"
[ -f "$S/newer.txt" ] && fail "a file the receiver already has was not deleted"
[ $((src & 2)) = 2 ] || fail "sender status $src: a refused file is not a sent file"
exit 0
