#!/bin/bash
# DNS SRV lookups against dnsmasq in a mount and network namespace of their
# own (lo only, a resolv.conf of our own bind-mounted), so that no query
# leaves the machine: the records come in priority order, each target with
# all its addresses and its port, a name without records gives none, and a
# connection made through the records reaches the record's port; a host of
# three addresses is tried address by address, and its name comes back from
# the reverse lookup. The
# lookups run in the connection unit tests (SrvLive), started in there.
source "$XB_TESTLIB/common.sh"
UNIT=$(dirname "$XAMBER")/tests/unit_connect
[ -x "$UNIT" ] || { echo "no unit_connect next to the program"; exit 77; }
command -v dnsmasq >/dev/null || { echo "dnsmasq missing"; exit 77; }
[ "$(id -u)" = 0 ] && unshare -mn true 2>/dev/null || { echo "no mount and network namespace here"; exit 77; }
T=$(cd "$XB_TMP" && pwd -P)
echo "nameserver 127.0.0.1" > "$T/resolv.conf"
printf '127.0.0.1 near.example.test\n127.0.0.2 near.example.test\n127.0.0.3 near.example.test\n127.0.0.4 far.example.test\n' \
  > "$T/hosts"
cat > "$T/multi.xb" <<'EOF'
set host near.example.test 4003 /raw-socket
echo N status=\v(status)
set host near.example.test 4002 /raw-socket
echo M status=\v(status) line=\v(line)
exit
EOF
# Inside a fresh namespace every port is free.
OUT=$(T="$T" UNIT="$UNIT" XAMBER="$XAMBER" timeout 120 unshare -mn bash -c '
  ip link set lo up || exit 3
  mount --bind "$T/resolv.conf" /etc/resolv.conf || exit 3
  dnsmasq -k --log-facility="$T/dnsmasq.log" --port=53 --listen-address=127.0.0.1 --bind-interfaces \
    --no-resolv --no-hosts --addn-hosts="$T/hosts" --user=root --pid-file="$T/dnsmasq.pid" \
    --srv-host=_telnet._tcp.example.test,far.example.test,4001,20 \
    --srv-host=_telnet._tcp.example.test,near.example.test,4000,10 &
  DNS=$!
  for _ in $(seq 1 100); do
    python3 -c "import socket; socket.getaddrinfo(\"far.example.test\", None)" 2>/dev/null && break
    sleep 0.05
  done
  XB_SRV_LIVE=1 XB_SRV_NEAR=4000 XB_SRV_FAR=4001 "$UNIT" --gtest_filter="SrvLive.*"
  rc=$?
  # A host of three addresses, only the last of them listening: each is
  # tried in turn; the name comes back from the reverse lookup.
  python3 -c "
import socket, time
s = socket.socket(); s.bind((\"127.0.0.3\", 4002)); s.listen(1)
s.settimeout(20); c, a = s.accept(); time.sleep(0.5)" &
  for _ in $(seq 1 100); do ss -ltnH "sport = :4002" | grep -q . && break; sleep 0.05; done
  (cd "$T" && HOME="$T" "$XAMBER" multi.xb -Y </dev/null)
  kill $DNS
  exit $rc' 2>&1)
rc=$?
[ $rc = 3 ] && { echo "the namespace could not be set up: $OUT"; exit 77; }
printf '%s\n' "$OUT" | grep -q '\[  PASSED  \] 1 test' || fail "SRV lookups (status $rc): $OUT"
OUT=$(printf '%s\n' "$OUT" | tr -d '\r')
has() { printf '%s\n' "$1" | grep -Eq -- "$2" || fail "$3: no /$2/ in: $1"; }
# Port 4003: nothing listens on any of the three addresses.
T1=$(sed -n '/^ DNS Lookup/,/Failed: Connection refused$/{p;/Failed/q}' <<<"$OUT" |
     grep -o 'Trying 127\.0\.0\.[0-9]' | sort | tr '\n' ' ')
[ "$T1" = "Trying 127.0.0.1 Trying 127.0.0.2 Trying 127.0.0.3 " ] || fail "not every address tried: $OUT"
has "$OUT" "^N status=1$" "no address answers"
# Port 4002: the one address that listens.
has "$OUT" "Trying 127\.0\.0\.3\.\.\.  Reverse DNS Lookup\.\.\. \(OK\)$" "connected to the address that listens"
has "$OUT" "^M status=0 line=near\.example\.test:4002$" "the full name after the reverse lookup"
exit 0
