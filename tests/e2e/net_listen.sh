#!/bin/bash
# SET HOST *:port: the listener binds 127.0.0.1 once and waits; each of two
# SET HOST commands on that port accepts one connection; the waiting
# messages show even under -q (quiet), the "connected" line does not; the
# accepted socket has keepalive on; a port taken by another program; server
# mode after the open, with a file sent to it over TCP; Ctrl-C during the
# wait.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
command -v ss >/dev/null || { echo "ss (iproute2) is needed"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"

P=$(free_port)
xbfifo -q
xbsay "set host *:$P"
for _ in $(seq 1 200); do
  L=$(ss -ltnH "sport = :$P" 2>/dev/null)
  [ -n "$L" ] && break
  sleep 0.05
done
printf '%s\n' "$L" | grep -q "127\.0\.0\.1:$P" || fail "not listening on 127.0.0.1:$P: $L"
peer client --port "$P" --conns 2 --hold 2 --out cli
CLIPID=$PEERPID
xbsay 'echo S1 status=\v(status) line=\v(line)'
wait_grep xb.out "^S1 " 15 || fail "first connection: $(cat xb.out)"
K=$(ss -tnoH state established "( sport = :$P )" 2>/dev/null)
printf '%s\n' "$K" | grep -q "keepalive" || fail "no keepalive on the accepted socket: $K"
xbsay "set host *:$P"
xbsay 'echo S2 status=\v(status) line=\v(line)'
wait_grep xb.out "^S2 " 15 || fail "second connection: $(cat xb.out)"
xbsay "set host"
xbsay "exit"
exec 3>&-
wait "$XBPID"
wait "$CLIPID" || fail "the client could not connect twice"
OUT=$(tr -d '\r' < xb.out)
[ "$(grep -c "^Binding socket to port $P \.\.\.$" <<<"$OUT")" = 1 ] || fail "not bound once: $OUT"
[ "$(grep -c "^Listening \.\.\.$" <<<"$OUT")" = 1 ] || fail "not listening once: $OUT"
[ "$(grep -c "^Waiting to Accept a TCP/IP connection on port $P \.\.\.$" <<<"$OUT")" = 2 ] ||
  fail "not waiting twice: $OUT"
# On an incoming connection \v(line) is the peer's name.
has "$OUT" "^S1 status=0 line=(localhost|127\.0\.0\.1)$" "first connection's line"
has "$OUT" "^S2 status=0 line=" "second connection"
hasnt "$OUT" "connected on port" "the connected line under -q"

# A port some other program listens on: the bind fails (EADDRINUSE) and no
# listener is kept.
peer record --portfile pb --out busy --timeout 20
wait_file pb || fail "recorder did not start"
B=$(cat pb)
printf 'set host *:%s\necho F status=\\v(status) line=\\v(line)\nexit\n' "$B" > busy.xb
xbrun busy.xb
has "$OUT" "^\?Unable to bind to socket \(errno = 98\)$" "bind failure"
has "$OUT" "^F status=1 line=/dev/tty$" "bind failure fails"
kill "$PEERPID" 2>/dev/null

# /SERVER: server mode on the accepted connection; a second program sends
# a file to it with -j (both ends plain TCP on a port of no service).
P=$(free_port)
mkdir srv
head -c 100000 /dev/urandom > file
printf 'set host /server *:%s\n' "$P" > srv/a.xb
(cd srv && HOME="$XB_TMP" exec timeout 60 "$XAMBER" a.xb -Y </dev/null >../a.out 2>&1) &
SRV=$!
wait_for 10 eval 'ss -ltnH "sport = :$P" 2>/dev/null | grep -q .'
(HOME="$XB_TMP" timeout 60 "$XAMBER" -Y -j 127.0.0.1 "$P" -s file </dev/null >b.out 2>&1) ||
  fail "sender: $(cat b.out) / server: $(cat a.out)"
wait "$SRV"
has "$(tr -d '\r' < a.out)" "^Entering server mode on " "server mode after the open"
cmp -s file srv/file || fail "the file did not arrive: $(cat a.out b.out)"

# Ctrl-C while waiting for a call: back at the prompt with the default line;
# the listener stays, so the next wait binds nothing anew.
P=$(free_port)
OUT=$(HOME="$XB_TMP" timeout 60 python3 - "$XAMBER" "$P" <<'PY' 2>&1 | tr -d '\r'
import os, re, sys, time
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term
xamber, port = sys.argv[1], sys.argv[2]
# What came is the test's output, for the checks that follow.
t = Term([xamber, "-Y"], pause=0.005, show=sys.stdout.buffer)
t.expect(rb"Xamber>")
for _ in range(2):
    t.type("set host *:%s\r" % port)
    t.expect(rb"Waiting to Accept a TCP/IP connection on port \d+ \.\.\.")
    time.sleep(0.2)
    t.type(b"\x03")
    t.expect(rb"Xamber>")
t.type("echo X=\\v(line)/\\v(status)/\\v(ttyfd)\r")
t.expect(rb"\nX=\S+")
t.type("exit\r")
t.expect(rb"\n")
PY
)
has "$OUT" "X=/dev/tty/1/-1" "the default line after the interrupt"
[ "$(grep -c "^Binding socket to port $P" <<<"$OUT")" = 1 ] || fail "bound again after the interrupt: $OUT"
[ "$(grep -c "^Waiting to Accept" <<<"$OUT")" = 2 ] || fail "not waiting twice: $OUT"
exit 0
