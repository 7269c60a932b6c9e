#!/bin/bash
# FTP and PING: stub programs early in PATH record the argument vectors
# they get: the typed words (blanks apart, braces and double quotes
# grouping), no shell between (a ";" starts nothing), SET FTP-CLIENT's
# program and options, the open connection's host as the default, the
# exit status as the command's result, the NOPUSH refusal; then the real
# ping against 127.0.0.1.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"
mkdir bin
for p in ping ftp myftp; do
  cat > "bin/$p" <<EOF
#!/bin/sh
{ echo "$p \$#"; for a in "\$@"; do echo "[\$a]"; done; } >> "$XB_TMP/args"
exit \${STUBEXIT:-0}
EOF
  chmod +x "bin/$p"
done
args() { cat args 2>/dev/null; rm -f args; }

# run TEXT: the commands (lines) with the stubs first in PATH.
run() {
  printf '%s\n' "$@" exit > cmds.xb
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" PATH="$XB_TMP/bin:$PATH" timeout 60 "$XAMBER" cmds.xb -Y </dev/null 2>&1 | tr -d '\r')
}

run 'ftp -n host' 'echo F status=\v(status)'
has "$OUT" "^F status=0$" "ftp ran"
[ "$(args)" = $'ftp 2\n[-n]\n[host]' ] || fail "ftp -n host: $OUT"

run 'ping 127.0.0.1;touch pwned' 'echo P status=\v(status)'
[ "$(args)" = $'ping 2\n[127.0.0.1;touch]\n[pwned]' ] || fail "ping with a ';'"
[ -e pwned ] && fail "a shell ran the text"

run 'ping {a b}  "c d" e' 'ping' 'echo P status=\v(status)'
[ "$(args)" = $'ping 3\n[a b]\n[c d]\n[e]\nping 0' ] || fail "grouping, and no text without a connection"

run 'set ftp-client myftp -v {-p x}' 'ftp h' 'echo F status=\v(status)'
has "$OUT" "^F status=0$" "the FTP client of SET FTP-CLIENT"
[ "$(args)" = $'myftp 3\n[-v]\n[-p x]\n[h]' ] || fail "SET FTP-CLIENT: $OUT"

# The default host: the connection's host without its port.
peer record --portfile port --out rec
wait_file port || fail "recorder did not start"
run "set host 127.0.0.1 $(cat port) /raw-socket" 'ping' 'ftp' 'echo D status=\v(status)'
[ "$(args)" = $'ping 1\n[127.0.0.1]\nftp 1\n[127.0.0.1]' ] || fail "default host: $OUT"
wait "$PEERPID" 2>/dev/null

# The exit status.
STUBEXIT=3 run 'ping x' 'echo P status=\v(status)' 'ftp x' 'echo F status=\v(status)'
has "$OUT" "^P status=1$" "a failing ping"
has "$OUT" "^F status=1$" "a failing ftp"
args >/dev/null

# NOPUSH.
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" XB_NOPUSH=1 PATH="$XB_TMP/bin:$PATH" timeout 60 "$XAMBER" -Y \
  -C 'ping x, echo P status=\v(status), ftp x, echo F status=\v(status), exit' </dev/null 2>&1 | tr -d '\r')
has "$OUT" "^\?Sorry, PING command disabled$" "PING under NOPUSH"
has "$OUT" "^P status=1$" "PING under NOPUSH fails"
has "$OUT" "^\?Sorry, FTP command disabled$" "FTP under NOPUSH"
has "$OUT" "^F status=1$" "FTP under NOPUSH fails"
[ -e args ] && fail "a program ran under NOPUSH: $(args)"

# The real ping.
if ping -c 1 -W 5 127.0.0.1 >/dev/null 2>&1; then
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 60 "$XAMBER" -Y -C 'ping -c 1 127.0.0.1, echo P status=\v(status), exit' </dev/null 2>&1 | tr -d '\r')
  has "$OUT" "^P status=0$" "the real ping"
  has "$OUT" "1 packets transmitted, 1 received" "the real ping's report"
else
  echo "ping cannot run here; the real ping is not tried"
fi
exit 0
