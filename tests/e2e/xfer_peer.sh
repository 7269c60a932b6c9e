# A scripted peer against the real program, one case per rule the receiver
# and the server must keep with names, attributes and commands that come
# from the line.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

R=$XB_TMP/work/recv
mkdir -p "$R"

# ---- The peer sends files to "xamber -r" ----
pair_up
(cd "$R" && umask 022 && XBD_XFERPIPES=1 exec timeout 40 "$XBD" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
PYTHONPATH=$XB_TESTLIB python3 - "$PA" "$XB_TMP" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer, item, encode
p = Peer(sys.argv[1])
tmp = sys.argv[2]
t, s, d = p.exchange("S", p.sinit())
assert t == "Y", (t, d)
# Names that would leave the directory arrive inside it.
p.sendfile("../evil.txt", "evil\n")
p.sendfile(tmp + "/abs.txt", "abs\n")
# A name beginning with '!' never runs a command here.
p.sendfile("!touch PWNED", "bang\n")
# Permissions lose set-id bits and follow the umask.
r = p.sendfile("perm.bin", "abc", item(".", "U1") + item(",", "4777") + item("1", "3") + "@ ")
assert r == "", r
# A 40-digit size saturates instead of wrapping: the file is accepted, and
# what arrives of it is kept as incomplete (binary).
r = p.sendfile("huge.bin", "abc", item(".", "U1") + item("1", "9" * 40) + "@ ")
assert r == "", r
# An empty name arrives as NONAME.
p.sendfile("", "noname\n")
# A type the receiver does not know is refused: the reply names the letter.
p.exchange("F", "typ.bin")
t, s, d = p.exchange("A", item('"', "X") + "@ ")
assert d == 'N"', d
p.exchange("Z", "D")
# A well-formed packet of type Q between two data packets reads as a
# damaged one: it is NAKed, takes no slot, and the file arrives whole.
p.exchange("F", "whole.txt")
p.exchange("D", encode("first half\n"))
p.send("Q", "", p.seq)
p.expect("N")
p.exchange("D", encode("second half\n"))
p.exchange("Z")
t, s, d = p.exchange("B")
assert t == "Y", (t, d)
print("peer done")
PY
prc=$?
wait $rp
rrc=$?
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/r.out"; fail "peer script failed"; }
[ -e "$XB_TMP/work/evil.txt" ] && fail "../evil.txt left the directory"
[ -e "$XB_TMP/abs.txt" ] && fail "an absolute name was stored as given"
[ -f "$R/evil.txt" ] || fail "evil.txt not stored inside: $(ls "$R")"
[ -n "$(find "$R" -name abs.txt)" ] || fail "abs.txt not stored inside: $(ls "$R")"
[ -e "$R/PWNED" ] && fail "a '!' name ran a command"
[ "$(cat "$R/perm.bin")" = abc ] || fail "perm.bin contents"
[ "$(stat -c %a "$R/perm.bin")" = 755 ] || fail "perm.bin mode $(stat -c %a "$R/perm.bin")"
[ "$(cat "$R/huge.bin")" = abc ] || fail "huge.bin: $(ls -l "$R")"
grep -q "^?huge.bin: Incomplete" "$XB_TMP/r.out" || fail "huge.bin not reported incomplete: $(cat "$XB_TMP/r.out")"
[ -e "$R/typ.bin" ] && fail "a refused file was stored"
[ "$(cat "$R/whole.txt")" = "first half
second half" ] || fail "whole.txt: $(cat "$R/whole.txt")"
[ "$(cat "$R/NONAME" "$R/noname" 2>/dev/null)" = noname ] || fail "an empty name did not arrive as NONAME: $(ls "$R")"

# ---- An output file that cannot be opened (a link in the way of a file
# that would replace it): the error packet gives the system's reason ----
R2=$XB_TMP/work/recv2
mkdir -p "$R2"
ln -s "$XB_TMP/nonexistent/file" "$R2/dangling"
pair_up
(cd "$R2" && exec timeout 40 "$XAMBER" -Y -l "$PB" -i -w -r </dev/null >"$XB_TMP/r2.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
PYTHONPATH=$XB_TESTLIB python3 - "$PA" >"$XB_TMP/peer5.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer
p = Peer(sys.argv[1])
p.exchange("S", p.sinit())
p.exchange("F", "dangling")
t, s, d = p.exchange("D", "data")
assert t == "E" and d == "Too many levels of symbolic links", (t, d)
PY
prc=$?
wait $rp
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer5.out" "$XB_TMP/r2.out" >&2; fail "open failure"; }

# ---- The peer as a client of "xamber -x" ----
S=$XB_TMP/srv
mkdir -p "$S"
pair_up
(cd "$S" && exec timeout 40 "$XAMBER" -Y -l "$PB" -x </dev/null >"$XB_TMP/x.out" 2>&1) &
sp=$!
wait_open $sp "$PB"
printf 'served\n' >"$S/served.txt"
PYTHONPATH=$XB_TESTLIB python3 - "$PA" >"$XB_TMP/peer2.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer, item, decode
p = Peer(sys.argv[1])
# Well-formed packets of type blank (nothing in any state) and Q (read as
# damaged: NAKed) keep no receive slot: the next request is served.
p.send(" ", "", 0)
p.send("Q", "", 0)
t, s, d = p.expect("N")
assert s == 0, s
t, s, d = p.exchange("G", "A")
assert t == "Y" and d, (t, d)
p.seq = 0
t, s, d = p.exchange("I", p.sinit())
assert t == "Y", (t, d)
# A start letter inside a generic command does not turn the server.
for letter in ("s", "x", "q", "a"):
    p.seq = 0
    t, s, d = p.exchange("G", letter)
    assert t == "E" and d == "Unimplemented REMOTE command", (letter, t, d)
# An empty generic command is badly formed.
p.seq = 0
t, s, d = p.exchange("G", "")
assert t == "E" and d == "Badly formed server command", (t, d)
# A packet type the server does not serve.
p.seq = 0
t, s, d = p.exchange("P", "")
assert t == "E" and d == "Unimplemented server function", (t, d)
# A GET of a '!' name does not run a command on this server.
p.seq = 0
t, s, d = p.exchange("R", "!touch PWNED")
assert t == "E", (t, d)
# An extended GET: the items may come in several O packets, each
# acknowledged, until '@' ends them; then the file comes.
p.seq = 0
t, s, d = p.exchange("O", item("F", "served.txt"))
assert t == "Y", (t, d)
p.send("O", "@ ")
got = ""
while True:
    t, s, d = p.recv()
    if t == "S":
        p.send("Y", p.sinit(), s)
    elif t == "D":
        got += decode(d)
        p.send("Y", "", s)
    elif t == "B":
        p.send("Y", "", s)
        break
    else:
        p.send("Y", "", s)
assert got.replace("\r\n", "\n") == "served\n", repr(got)
# What a client's send-init lowered (block check 1 here) is put back when
# its transaction ends: a GET without an I packet gets the server's own
# send-init, block check 3.
p.seq = 0
t, s, d = p.exchange("R", "served.txt")
assert t == "S" and d[7] == "3", (t, d)
p.send("Y", p.sinit(), s)
while True:
    t, s, d = p.recv()
    p.send("Y", "", s)
    if t == "B":
        break
# FINISH ends it.
p.seq = 0
t, s, d = p.exchange("G", "F")
assert t == "Y", (t, d)
print("peer done")
PY
prc=$?
wait $sp
src=$?
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer2.out" "$XB_TMP/x.out" >&2; fail "server peer script failed"; }
[ $src = 0 ] || fail "server exit status $src after FINISH"
[ -e "$S/PWNED" ] && fail "a GET of a '!' name ran a command"

# BYE: refused by a server that runs the connection itself; served by one
# on its own terminal line, which then ends without signalling a parent
# that is not the line's session leader.
pair_up
(cd "$S" && exec timeout 40 "$XAMBER" -Y -l "$PB" -x </dev/null >"$XB_TMP/x.out" 2>&1) &
sp=$!
wait_open $sp "$PB"
PYTHONPATH=$XB_TESTLIB python3 - "$PA" >"$XB_TMP/peer3.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer
p = Peer(sys.argv[1])
p.exchange("I", p.sinit())
p.seq = 0
t, s, d = p.exchange("G", "L")
assert t == "E" and d == "BYE disabled", (t, d)
p.seq = 0
t, s, d = p.exchange("G", "F")
assert t == "Y", (t, d)
PY
prc=$?
wait $sp
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer3.out" >&2; fail "BYE to a local server"; }

rm -f "$PA" "$XB_TMP/survived"
(cd "$S" && exec socat "${XB_SOCAT_KEEP[@]}" pty,rawer,link="$PA" SYSTEM:"timeout --foreground 40 $XAMBER -Y -x; echo yes >$XB_TMP/survived",pty,setsid,ctty,rawer 2>/dev/null) &
XB_SOCAT_PID=$!
wait_links "$PA"
wait_asleep "$XB_SOCAT_PID" xamber
PYTHONPATH=$XB_TESTLIB python3 - "$PA" >"$XB_TMP/peer4.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer
p = Peer(sys.argv[1])
p.exchange("I", p.sinit())
p.seq = 0
t, s, d = p.exchange("G", "L")
assert t == "Y", (t, d)
PY
prc=$?
wait_childless "$XB_SOCAT_PID" 40
pair_down
[ $prc = 0 ] || { cat "$XB_TMP/peer4.out" >&2; fail "BYE to a remote server"; }
[ -f "$XB_TMP/survived" ] || fail "BYE signalled a parent that is not the line's session leader"
exit 0
