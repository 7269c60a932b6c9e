#!/bin/bash
# SET HOST *:port: the listener binds 127.0.0.1 once and waits; each of two
# SET HOST commands on that port accepts one connection; the waiting
# messages show even under -q (quiet), the "connected" line does not; the
# accepted socket has keepalive on.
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
has "$OUT" "^S1 status=0 line=(\*localhost|127\.0\.0\.1):" "first connection's line"
has "$OUT" "^S2 status=0 line=" "second connection"
hasnt "$OUT" "connected on port" "the connected line under -q"
exit 0
