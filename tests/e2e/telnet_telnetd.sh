#!/usr/bin/env bash
# The program as Telnet client of inetutils telnetd under openbsd-inetd on
# 127.0.0.1: telnetd's session prints a banner and a first line, then runs
# the program as a sender. The negotiation completes without a timeout (the
# debug log shows its steps), and the file comes through after the text.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
[ -x /usr/sbin/inetd ] && [ -x /usr/sbin/telnetd ] || { echo "inetd or telnetd missing"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "telnetd under inetd needs root"; exit 77; }
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"
T=$(pwd -P)

head -c 50000 /dev/urandom > payload
mkdir recv
cat > login.sh <<EOS
#!/bin/sh
echo "banner-from-telnetd"
echo "first-output"
cd "$T" && exec "$XAMBER" -Y -q -s payload
EOS
chmod +x login.sh
P=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
echo "127.0.0.1:$P stream tcp nowait root /usr/sbin/telnetd telnetd -h -E $T/login.sh" > inetd.conf
/usr/sbin/inetd -d "$T/inetd.conf" >inetd.log 2>&1 &
INETD=$!
trap 'kill $INETD 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_for 10 eval 'ss -ltnH "sport = :$P" 2>/dev/null | grep -q .'
printf 'set host 127.0.0.1 %s /telnet\n' "$P" > c.xb
start=$(date +%s)
out=$(cd recv && TERM=vt100 timeout 60 "$XAMBER" ../c.xb -Y -q -d -r </dev/null 2>&1)
rc=$?
secs=$(( $(date +%s) - start ))
[ $rc -eq 0 ] || fail "status $rc: $out"
case "$out" in *"?Telnet"*) fail "negotiation: $out" ;; esac
[ $secs -lt 30 ] || fail "took $secs s"
cmp -s payload recv/payload || fail "the file did not come through: $out"
for step in "TELNET RCVD DO TERMINAL-TYPE" "TELNET RCVD SB TERMINAL-TYPE SEND IAC SE" \
            "TELNET SENT SB TERMINAL-TYPE IS VT100 IAC SE" "TELNET RCVD WILL ECHO" "TELNET SENT DO ECHO" \
            "TELNET SENT SB NEW-ENVIRONMENT IS VAR USER"; do
  grep -aq -- "$step" recv/debug.log || fail "debug log: no \"$step\""
done
exit 0
