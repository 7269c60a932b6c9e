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
from xbtime import secs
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
    assert took < secs(limit), ("replies took %.1fs" % took, want)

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

# With a window, a damaged long packet whose header check holds is NAKed by
# its own sequence number, also when it is the resend of one NAKed before
# (not the next gap, which the peer has not even sent).
pair_up
(cd "$R" && exec timeout 60 "$XAMBER" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
PYTHONPATH=$XB_TESTLIB timeout 55 python3 - "$PA" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import os, sys
from xbpeer import Peer, chk1, tochar
p = Peer(sys.argv[1], timeout=30)

def longpkt(seq, typ, text, damage=False):
    n = len(text) + 1  # data and a one-character check
    hdr = " " + tochar(seq) + typ + tochar(n // 95) + tochar(n % 95)
    t = sum(hdr.encode("latin-1"))
    hdr += tochar((t + ((t & 192) >> 6)) & 63)
    check = chk1(hdr + text)
    if damage:
        text = text[:50] + chr(ord(text[50]) ^ 1) + text[51:]
    return ("\x01" + hdr + text + check + "\r").encode("latin-1")

# Long packets (capability 2) and a window of 4 (capability 4), packets up
# to 500 bytes.
t, s, d = p.exchange("S", "~4 @-#N1 " + tochar(2 | 4 | 8) + tochar(4) + tochar(500 // 95) + tochar(500 % 95))
assert t == "Y", (t, d)
p.exchange("F", "win.bin")
n = p.seq
body = "x" * 200
for attempt in range(2):
    os.write(p.fd, longpkt(n, "D", body, damage=True))
    t, s, d = p.recv(timeout=8)
    assert (t, s) == ("N", n), ("damaged copy", attempt, t, s, d)
os.write(p.fd, longpkt(n, "D", body))
t, s, d = p.recv(timeout=8)
assert (t, s) == ("Y", n), (t, s, d)
p.seq = (n + 1) % 64
t, s, d = p.exchange("Z")
assert t == "Y", (t, d)
t, s, d = p.exchange("B")
assert t == "Y", (t, d)
print("peer done")
PY
prc=$?
wait $rp
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/r.out"; fail "windowed peer failed ($prc)"; }
[ "$(cat "$R/win.bin")" = "$(printf 'x%.0s' $(seq 200))" ] || fail "win.bin content"
exit 0
