#!/bin/bash
# HTTP never hangs: a reply that stops after its status line fails the
# request once it has been silent for a minute, leaves no file, and the
# program goes on with the next command. (Slow: about 60 seconds.)
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"
printf 'HTTP/1.0 200 OK\r\n' > hang
python3 "$XB_TESTLIB/httppeer.py" port rec hang+100 &
PEERPID=$!
wait_file port || fail "recorder did not start"
cat > silent.xb <<EOF
set host 127.0.0.1 $(cat port) /raw-socket
http get f silent.txt
echo S status=\v(status)
exit
EOF
T0=$(date +%s)
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 120 "$XAMBER" silent.xb -Y </dev/null 2>&1 | tr -d '\r')
T=$(( $(date +%s) - T0 ))
kill "$PEERPID" 2>/dev/null
has "$OUT" "^\?HTTP reply timed out$" "the silence"
has "$OUT" "^S status=1$" "the request fails and the program goes on"
[ "$T" -ge 59 ] && [ "$T" -le "$(xb_isecs 90)" ] || fail "failed after $T s, not about 60"
[ -e silent.txt ] && fail "a file was left"
exit 0
