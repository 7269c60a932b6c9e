# A transfer started at the prompt: the program sits at its prompt in
# remote mode (the pty its controlling terminal) and a scripted peer sends
# a send-init packet; the program acknowledges it and receives the file.
# A send-init with sequence 1, and more than 94 characters after a packet
# start without an end, are taken as typing, not as a transfer. A
# server-command packet makes it the server for one request.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || { echo "socat is needed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is needed"; exit 77; }

D=$XB_TMP/dir
mkdir -p "$D"
L=$XB_TMP/xbadl$$
(cd "$D" && exec socat pty,rawer,link="$L" EXEC:"timeout 60 $XAMBER -Y",pty,setsid,ctty,rawer \
  2>"$XB_TMP/socat.log") &
SOCAT=$!
trap 'kill $SOCAT 2>/dev/null; wait $SOCAT 2>/dev/null; rm -f "/var/lock/LCK..${L##*/}"; rm -rf "$XB_TMP"' EXIT
wait_links "$L" || fail "socat did not make $L"

PYTHONPATH=$XB_TESTLIB timeout 60 python3 - "$L" "$(cd "$D" && pwd -P)" <<'PY' || fail "the scripted peer failed"
import sys, time, select, os
from xbpeer import Peer, tochar

p = Peer(sys.argv[1], timeout=15)

def until(text, t=15):
    """Reads the program's output until text appears; what came before."""
    end = time.time() + t
    while text.encode() not in p.buf:
        left = end - time.time()
        if left <= 0:
            raise SystemExit("no %r in %r" % (text, p.buf[-300:]))
        r, _, _ = select.select([p.fd], [], [], left)
        if r:
            p.buf += os.read(p.fd, 4096)
    i = p.buf.index(text.encode()) + len(text)
    seen, p.buf = p.buf[:i], p.buf[i:]
    return seen

def type_(s):
    os.write(p.fd, s.encode("latin-1"))

def noack(seen, what):
    # The echo of our own packet may be there; an acknowledgement may not.
    i = seen.find(b"\x01")
    while i >= 0:
        if len(seen) > i + 3 and seen[i + 3:i + 4] == b"Y":
            raise SystemExit(what + ": acknowledged " + repr(seen))
        i = seen.find(b"\x01", i + 1)

# Opening the line may have flushed the herald: a command of our own first.
type_("echo ready\r")
until("ready\r\n")
until("Xamber>")
sinit = p.sinit()
# Sequence 1: typing, not a transfer.
p.send("S", sinit, seq=1)
type_("echo probe1\r")
noack(until("probe1\r\n"), "sequence 1")
until("Xamber>")
# A packet start and more than 94 characters without an end of packet.
type_("\x01" + "x" * 100 + "\r")
type_("echo probe2\r")
noack(until("probe2\r\n"), "an overlong packet")
until("Xamber>")
# The real thing: a send-init with sequence 0, then a file.
p.seq = 0
p.send("S", sinit)
while True:
    typ, seq, data = p.recv()
    if typ == "Y":
        break
    if typ != "S":  # our own packet echoed as it was typed
        raise SystemExit("expected the acknowledgement, got %s %r" % (typ, data))
p.seq = 1
p.sendfile("auto.txt", "received at the prompt\r\n" * 20)
p.exchange("B")
until("Xamber>")
# A server-command packet at the prompt: the server answers one request,
# then the prompt comes back.
p.seq = 0
p.send("I", sinit)
while True:
    typ, seq, data = p.recv()
    if typ == "Y":
        break
    if typ != "I":
        raise SystemExit("expected the acknowledgement of I, got %s %r" % (typ, data))
p.send("G", "A")
while True:
    typ, seq, data = p.recv()
    if typ == "Y":
        break
    if typ != "G":
        raise SystemExit("expected the answer to REMOTE PWD, got %s %r" % (typ, data))
if data.rstrip("/") != sys.argv[2]:
    raise SystemExit("REMOTE PWD answered %r" % data)
until("Xamber>")
type_("exit\r")
PY
want=$(for _ in $(seq 20); do echo "received at the prompt"; done)
[ "$(cat "$D/auto.txt" 2>/dev/null)" = "$want" ] || fail "the file did not arrive as sent"
wait $SOCAT
exit 0
