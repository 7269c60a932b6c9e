# The client's side of a short reply, against a scripted server: an answer
# that repeats the acknowledgement of the I packet makes the client send its
# request again (as often as the retry limit allows, then it gives up with
# an error packet); the real answer is shown.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || { echo "socat is needed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is needed"; exit 77; }

L=$XB_TMP/xbsr$$
socat pty,rawer,link="$L" pty,rawer,link="$L.b" 2>"$XB_TMP/socat.log" &
SOCAT=$!
trap 'kill $SOCAT 2>/dev/null; wait $SOCAT 2>/dev/null; rm -f "/var/lock/LCK..${L##*/}.b"; rm -rf "$XB_TMP"' EXIT
wait_links "$L" "$L.b" || fail "socat did not make the pty pair"

cat >"$XB_TMP/c" <<'EOF'
set protocol xamber {} {} {}
remote pwd
echo pwd \v(status)
set retry-limit 3
remote pwd
echo retry \v(status)
EOF

PYTHONPATH=$XB_TESTLIB timeout 60 python3 - "$L" "$XB_TMP/ready" >"$XB_TMP/peer.out" 2>&1 <<'PY' &
import sys
from xbpeer import Peer, decode

p = Peer(sys.argv[1], timeout=20)
open(sys.argv[2], "w").close()  # the line is open and raw: the client may start
sinit = p.sinit()

def request():
    t, seq, d = p.expect("I")
    p.send("Y", sinit, seq)

# The answer repeats the I packet's acknowledgement: the request comes again.
request()
t, seq, d = p.expect("G")
first = d
p.send("Y", sinit, seq)
t, seq, d = p.expect("G")
assert d == first, (d, first)
p.send("Y", "/the/server/dir", seq)

# Nothing but repeats: the first request and three more, then the client
# gives up.
request()
n = 0
while True:
    t, seq, d = p.recv()
    if t == "G":
        n += 1
        p.send("Y", sinit, seq)
    elif t == "E":
        break
    else:
        raise SystemExit("unexpected %s %r" % (t, d))
print("requests", n)
PY
PEER=$!
wait_links "$XB_TMP/ready" || fail "the scripted server did not start"
(cd "$XB_TMP" && timeout 60 "$XAMBER" -Y -l "$L.b" -C 'take c, exit' </dev/null 2>&1) | tr -d '\r' >"$XB_TMP/c.out"
wait $PEER || { cat "$XB_TMP/peer.out" "$XB_TMP/c.out"; fail "the scripted server failed"; }
O=$XB_TMP/c.out
grep -qx '/the/server/dir' "$O" || { cat "$O"; fail "the real answer is not on the screen"; }
grep -qx 'pwd 0' "$O" || { cat "$O"; fail "REMOTE PWD after a repeated acknowledgement failed"; }
grep -qx 'retry 1' "$O" || { cat "$O"; fail "endless repeats did not fail the request"; }
grep -qx 'requests 4' "$XB_TMP/peer.out" || { cat "$XB_TMP/peer.out"; fail "not 1 + 3 requests"; }
exit 0
