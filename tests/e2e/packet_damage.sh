# Damaged, truncated and hostile packets sent to a real receiver by a
# scripted peer: each is answered with a NAK (or dropped) and the file
# still arrives whole; a duplicate is acknowledged again, not stored twice.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77

R=$XB_TMP/recv
mkdir -p "$R"
pair_up
(cd "$R" && exec timeout 45 "$XAMBER" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
PYTHONPATH=$XB_TESTLIB timeout 40 python3 - "$PA" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import os, sys
from xbpeer import Peer, chk1, tochar, unchar, encode
p = Peer(sys.argv[1], timeout=15)

def raw(b):
    os.write(p.fd, b.encode("latin-1"))

def nak_for(seq):
    t, s, d = p.recv()
    assert (t, s) == ("N", seq), ("expected NAK", seq, t, s, d)

def xch(typ, data=""):
    # Sends with the next sequence number until its own acknowledgement
    # comes; replies left over from the damaged packets are skipped.
    for _ in range(6):
        p.send(typ, data)
        while True:
            t, s, d = p.recv()
            if s == p.seq:
                break
        if t != "N":
            p.seq = (p.seq + 1) % 64
            return t, s, d
    raise AssertionError("no acknowledgement for " + typ)

t, s, d = p.exchange("S", p.sinit())
assert t == "Y", (t, d)
p.exchange("F", "dmg.bin")

# A data packet whose block check is off.
body = tochar(3 + 5) + tochar(p.seq) + "D" + "hello"
raw("\x01" + body + chr(ord(chk1(body)) ^ 1) + "\r")
nak_for(p.seq)
# A LEN of 2: no room for anything.
raw("\x01" + tochar(2) + tochar(p.seq) + "D\r")
nak_for(p.seq)
# A long packet whose header check is wrong.
hdr = " " + tochar(p.seq) + "D" + tochar(0) + tochar(9)
raw("\x01" + hdr + tochar(1) + "abcdefgh" + "x" + "\r")
nak_for(p.seq)
# A sequence number past 63, then control noise without a start.
raw("\x01" + tochar(4) + tochar(70) + "Dz" + "!" + "\r" + "\x02\x03\x7f garbage\r")
t, s, d = xch("D", encode("hello"))
assert t == "Y", (t, s, d)
# The same packet again (our acknowledgement was "lost"): acknowledged
# again and not written twice.
p.send("D", encode("hello"), seq=(p.seq - 1) % 64)
while True:
    t, s, d = p.recv()
    if s == (p.seq - 1) % 64 and t == "Y":
        break
t, s, d = xch("D", encode(" world\n"))
assert t == "Y", (t, d)
t, s, d = xch("Z")
assert t == "Y", (t, d)
t, s, d = xch("B")
assert t == "Y", (t, d)
print("peer done")
PY
prc=$?
wait $rp
rrc=$?
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/r.out"; fail "peer failed ($prc)"; }
[ $rrc = 0 ] || { cat "$XB_TMP/r.out"; fail "receiver exit $rrc"; }
[ "$(cat "$R/dmg.bin")" = "hello world" ] || { od -c "$R/dmg.bin" | head; fail "file content"; }
exit 0
