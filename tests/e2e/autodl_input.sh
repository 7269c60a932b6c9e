# Autodownload during INPUT: a send-init from the far end while a script
# waits in INPUT (SET INPUT AUTODOWNLOAD ON) receives the file, and INPUT
# then goes on waiting for its text; a server-command packet there is
# ignored (a host we called may not make us its server).
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || { echo "socat is needed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is needed"; exit 77; }

L=$XB_TMP/xbia$$
socat pty,rawer,link="$L" pty,rawer,link="$L.b" 2>"$XB_TMP/socat.log" &
SOCAT=$!
trap 'kill $SOCAT 2>/dev/null; wait $SOCAT 2>/dev/null; rm -f "/var/lock/LCK..${L##*/}.b"; rm -rf "$XB_TMP"' EXIT
wait_links "$L" "$L.b" || fail "socat did not make the pty pair"
mkdir -p "$XB_TMP/cli"

cat >"$XB_TMP/cli/c" <<'EOF'
set input autodownload on
set input echo off
output go1\13
input 20 READY
echo first \v(status)
output go2\13
input 20 DONE
echo second \v(status)
EOF

PYTHONPATH=$XB_TESTLIB timeout 60 python3 - "$L" "$XB_TMP/ready" >"$XB_TMP/peer.out" 2>&1 <<'PY' &
import os, select, sys, time
from xbpeer import Peer

p = Peer(sys.argv[1], timeout=20)
open(sys.argv[2], "w").close()

def until(text, t=20):
    end = time.time() + t
    while text not in p.buf:
        left = end - time.time()
        if left <= 0:
            raise SystemExit("no %r in %r" % (text, p.buf))
        r, _, _ = select.select([p.fd], [], [], left)
        if r:
            p.buf += os.read(p.fd, 4096)
    i = p.buf.index(text) + len(text)
    p.buf = p.buf[i:]

until(b"go1\r")
os.write(p.fd, b"login: ")
p.seq = 0
p.send("S", p.sinit())
t, s, d = p.expect("Y")
p.seq = 1
p.sendfile("adl.txt", "came during INPUT\r\n" * 10)
p.exchange("B")
os.write(p.fd, b"READY\r\n")
until(b"go2\r")
# A server-command packet: no answer may come, and INPUT still waits.
p.seq = 0
p.send("I", p.sinit())
try:
    t, s, d = p.recv(timeout=1.5)
    raise SystemExit("the I packet was answered: %s %r" % (t, d))
except TimeoutError:
    pass
os.write(p.fd, b"DONE\r\n")
print("peer done")
PY
PEER=$!
wait_links "$XB_TMP/ready" || fail "the scripted peer did not start"
(cd "$XB_TMP/cli" && timeout 60 "$XAMBER" -Y -l "$L.b" -C 'take c, exit' </dev/null 2>&1) | tr -d '\r' >"$XB_TMP/c.out"
wait $PEER || { cat "$XB_TMP/peer.out" "$XB_TMP/c.out"; fail "the scripted peer failed"; }
want=$(for _ in $(seq 10); do echo "came during INPUT"; done)
[ "$(cat "$XB_TMP/cli/adl.txt" 2>/dev/null)" = "$want" ] || { cat "$XB_TMP/c.out"; fail "the file did not arrive during INPUT"; }
grep -qx 'first 0' "$XB_TMP/c.out" || { cat "$XB_TMP/c.out"; fail "INPUT did not go on after the transfer"; }
grep -qx 'second 0' "$XB_TMP/c.out" || { cat "$XB_TMP/c.out"; fail "INPUT did not go on after the I packet"; }
exit 0
