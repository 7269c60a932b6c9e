#!/bin/bash
# A Telnet connection to inetutils telnetd under openbsd-inetd on
# 127.0.0.1: telnetd's session runs the program as a sender (after a line of
# its own), and the file comes through the Telnet connection intact. That
# needs the terminal-type subnegotiation, which telnetd waits for; until the
# program answers it (a probe peer asks), the test skips.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
[ -x /usr/sbin/inetd ] && [ -x /usr/sbin/telnetd ] || { echo "inetd or telnetd missing"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "telnetd under inetd needs root"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"
T=$(pwd -P)

# Probe: does the program answer SB TERMINAL-TYPE SEND?
peer record --portfile p0 --out probe --send fffd18fffa1801fff0 --idle 3
wait_file p0 || fail "probe peer did not start"
printf 'set host /nowait 127.0.0.1 %s /telnet\n' "$(cat p0)" > probe.xb
(HOME="$T" timeout 20 "$XAMBER" probe.xb -Y -q -r </dev/null >/dev/null 2>&1)
wait "$PEERPID"
if ! od -An -tx1 -v probe.0 | tr -d ' \n' | grep -q 'fffa1800'; then
  echo "the terminal-type subnegotiation is not answered yet: telnetd would wait for ever"
  exit 77
fi

head -c 60000 /dev/urandom > payload
mkdir recv
cat > login.sh <<EOF
#!/bin/sh
echo "banner-from-telnetd"
cd "$T" && exec "$XAMBER" -Y -q -s payload
EOF
chmod +x login.sh
P=$(free_port)
echo "127.0.0.1:$P stream tcp nowait root /usr/sbin/telnetd telnetd -h -E $T/login.sh" > inetd.conf
/usr/sbin/inetd -d "$T/inetd.conf" >inetd.log 2>&1 &
INETD=$!
trap 'kill $INETD 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_for 10 eval 'ss -ltnH "sport = :$P" 2>/dev/null | grep -q .'
printf 'set host 127.0.0.1 %s /telnet\necho T status=\\v(status)\n' "$P" > c.xb
OUT=$(cd recv && HOME="$T" timeout 60 "$XAMBER" ../c.xb -Y -q -r </dev/null 2>&1 | tr -d '\r')
has "$OUT" "^T status=0$" "Telnet connection to telnetd"
cmp -s payload recv/payload || fail "the file did not come through telnetd: $OUT $(ls -l recv)"
exit 0
