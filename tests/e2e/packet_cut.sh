# Packets that lost bytes on the way, sent to a real receiver by a scripted
# peer that asks for a long timeout (20 s): the receiver answers each with
# a NAK at once, because the line end or the next packet's start, which the
# sender always prefixes inside a packet, shows where the packet stopped.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77

R=$XB_TMP/recv
mkdir -p "$R"
pair_up
(cd "$R" && exec timeout 60 "$XAMBER" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
PYTHONPATH=$XB_TESTLIB timeout 55 python3 - "$PA" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import os, sys, time
from xbpeer import Peer, chk1, tochar
p = Peer(sys.argv[1], timeout=30)

def raw(b):
    os.write(p.fd, b.encode("latin-1"))

def dpacket(seq, text):
    body = tochar(len(text) + 3) + tochar(seq) + "D" + text
    return "\x01" + body + chk1(body) + "\r"

def within(limit, *want):
    # The replies in order, each before the limit: far below the timeout.
    t0 = time.time()
    for w in want:
        t, s, d = p.recv(timeout=limit)
        assert (t, s) == w, ("expected", w, "got", t, s, d)
    took = time.time() - t0
    assert took < limit, ("replies took %.1fs" % took, want)

# TIME 20 seconds: the receiver's own timeout is far away.
t, s, d = p.exchange("S", "~4 @-#N1 " + tochar(8))
assert t == "Y", (t, d)
p.exchange("F", "cut.bin")

cases = [
    # what reaches the line, and the replies it must get at once
    ("three bytes lost, the line end follows",
     lambda n: dpacket(n, "0123456789")[:8] + dpacket(n, "0123456789")[11:],
     lambda n: [("N", n)]),
    ("cut short, the whole packet follows",
     lambda n: dpacket(n, "abcdefghij")[:9] + dpacket(n, "abcdefghij"),
     lambda n: [("N", n), ("Y", n)]),
]
for name, line, replies in cases:
    n = p.seq
    raw(line(n))
    try:
        within(8, *replies(n))
    except (AssertionError, TimeoutError) as e:
        raise AssertionError(name + ": " + str(e))
    if replies(n)[-1][0] == "N":
        t, s, d = p.exchange("D", "0123456789")
        assert t == "Y", (name, t, s, d)
    else:
        p.seq = (p.seq + 1) % 64
t, s, d = p.exchange("Z")
assert t == "Y", (t, d)
t, s, d = p.exchange("B")
assert t == "Y", (t, d)
print("peer done")
PY
prc=$?
wait $rp
rrc=$?
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/r.out"; fail "peer failed ($prc)"; }
[ $rrc = 0 ] || { cat "$XB_TMP/r.out"; fail "receiver exit $rrc"; }
[ "$(cat "$R/cut.bin")" = "0123456789abcdefghij" ] || { od -c "$R/cut.bin" | head; fail "file content"; }
exit 0
