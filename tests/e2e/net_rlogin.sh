#!/bin/bash
# rlogin against a small rlogind on 127.0.0.1: the handshake in one piece
# (local user, remote user, terminal type in lower case with the speed), the
# window-size message when the server asks with urgent data (read while a
# transfer waits on the line), a reply other than the zero byte, and the
# reserved local port for the login service (as root, in a network
# namespace of its own so that port 513 is ours).
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"

# The handshake without a terminal, then urgent 0x80 while -r reads the line.
peer rlogind --portfile p1 --out hs --urgent 80
wait_file p1 || fail "rlogind did not start"
R=$(cat p1)
printf 'set host /userid:bob 127.0.0.1 %s /rlogin\necho H status=\\v(status)\n' "$R" > hs.xb
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" USER=alice TERM=XTERM timeout 60 "$XAMBER" hs.xb -Y -r \
      </dev/null 2>&1 | tr -d '\r')
has "$OUT" "^H status=0$" "rlogin connection"
wait "$PEERPID"
# "\0alice\0bob\0xterm/19200\0"
[ "$(cat hs)" = "00616c69636500626f6200787465726d2f313932303000" ] || fail "handshake: $(cat hs)"
[ "$(cat hs.win)" = "ffff73730000000000000000" ] || fail "window size without a terminal: $(cat hs.win)"

# On a terminal of 33 rows and 101 columns the window message carries them.
peer rlogind --portfile p2 --out tw --urgent 80
wait_file p2 || fail "rlogind did not start"
R=$(cat p2)
printf 'set host 127.0.0.1 %s /rlogin\n' "$R" > tw.xb
(cd "$XB_TMP" && HOME="$XB_TMP" USER=alice TERM=vt100 timeout 60 \
   script -qfec "stty rows 33 cols 101; $(printf '%q ' "$XAMBER" tw.xb -Y -r)" /dev/null \
   </dev/null >tw.out 2>&1)
wait "$PEERPID"
[[ $(cat tw) == 00616c69636500616c6963650076743130302f* ]] || fail "handshake on a terminal: $(cat tw)"
[ "$(cat tw.win)" = "ffff73730021006500000000" ] ||
  fail "window size on a terminal: $(cat tw.win)"

# A first byte other than 0.
peer rlogind --portfile p3 --out bad --reply 1
wait_file p3 || fail "rlogind did not start"
R=$(cat p3)
printf 'set host /userid:bob 127.0.0.1 %s /rlogin\necho B status=\\v(status) line=\\v(line)\nexit\n' "$R" > bad.xb
xbrun bad.xb
has "$OUT" "^Rlogin protocol error - 0x1 received instead of 0x00$" "protocol error"
has "$OUT" "^B status=1 line=/dev/tty$" "a failed handshake fails the open"
wait "$PEERPID"

# The login service: a reserved port from 1023 down; the URL's user.
if [ "$(id -u)" = 0 ] && netns_ok; then
  cat > rsv.xb <<'EOF'
set host rlogin://carol:pw@127.0.0.1
echo V status=\v(status) line=\v(line)
exit
EOF
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" USER=alice TERM=xterm XAMBER="$XAMBER" NETPEER="$NETPEER" \
        timeout 60 unshare -n bash -c '
    ip link set lo up || exit 3
    python3 "$NETPEER" rlogind --port 513 --portfile p4 --out rsv &
    for _ in $(seq 1 200); do [ -e p4 ] && break; sleep 0.05; done
    "$XAMBER" rsv.xb -Y </dev/null
    wait' 2>&1 | tr -d '\r')
  has "$OUT" "^V status=0 line=rlogin://127\.0\.0\.1$" "rlogin URL"
  [ "$(cat rsv.peer)" = 1023 ] || fail "local port $(cat rsv.peer), not 1023"
  # "\0alice\0carol\0xterm/19200\0"
  [ "$(cat rsv)" = "00616c696365006361726f6c00787465726d2f313932303000" ] || fail "handshake: $(cat rsv)"
else
  echo "not root or no network namespace: the reserved port is not tried"
fi
exit 0
