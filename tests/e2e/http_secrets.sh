#!/bin/bash
# HTTP and what must never leave it: a request that a CR or LF would split
# is refused before any byte goes out; /USER without /PASSWORD asks once,
# without echo, on a real terminal; the password reaches neither the
# screen, nor command recall, nor the debug log; Ctrl-C ends a request
# whose reply hangs, at once and without a file.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
command -v tmux >/dev/null || { echo "tmux is needed"; exit 77; }
source "$XB_TESTLIB/tmuxterm.sh"
cd "$XB_TMP" || fail "no scratch directory"
crlf() { printf '%s\r\n' "$@"; }
crlf 'HTTP/1.0 200 OK' 'Content-Length: 3' '' > ok
printf 'ok\n' >> ok
crlf 'HTTP/1.0 200 OK' > hang

# --- CR LF inside the remote name, the agent, a header: refused, nothing sent
python3 "$XB_TESTLIB/httppeer.py" port1 split ok &
PEERPID=$!
wait_file port1 || fail "recorder did not start"
cat > split.xb <<EOF
assign \%r x\13\10X-Evil: 1
set host 127.0.0.1 $(cat port1) /raw-socket
http get {\%r} out.txt
echo R status=\v(status)
http /agent:{\%r} get f out.txt
echo A status=\v(status)
http /header:{{ok: 1}{\%r}} get f out.txt
echo H status=\v(status)
set host
exit
EOF
xbrun split.xb
wait "$PEERPID"
[ "$(grep -c '^?Control character in HTTP request$' <<<"$OUT")" = 3 ] || fail "refusals: $OUT"
has "$OUT" "^R status=1$" "remote name refused"
has "$OUT" "^A status=1$" "agent refused"
has "$OUT" "^H status=1$" "header refused"
[ -s split.0 ] && fail "bytes went out: $(od -c split.0 | head)"
[ -e out.txt ] && fail "a file was made"

# --- the password prompt on a terminal, recall, the debug log
python3 "$XB_TESTLIB/httppeer.py" port2 auth ok hang+30 &
PEERPID=$!
wait_file port2 || fail "recorder did not start"
P=$(cat port2)
printf '#!/bin/sh\nexec "%s" -d "$@"\n' "$XAMBER" > xbd
chmod +x xbd
XAMBER=$XB_TMP/xbd start 100 30 "$XB_TMP"
$TM send-keys "echo first" Enter
waitfor "^first"
$TM send-keys "set host 127.0.0.1 $P /raw-socket" Enter
waitfor "Trying 127.0.0.1... (OK)"
$TM send-keys "http /user:bob get f got.txt" Enter
waitfor "^Password:"
$TM send-keys "sekrit" Enter
waitcur "Xb>"
[ "$(screen_ | grep -c 'Password:')" = 1 ] || fail "asked more than once: $(screen_)"
screen_ | grep -q sekrit && fail "the password was echoed: $(screen_)"
[ "$(cat got.txt)" = ok ] || fail "GET with the typed password: $(cat got.txt 2>&1)"
grep -q "^Authorization: Basic $(printf bob:sekrit | base64)"$'\r'"\$" auth.0 ||
  fail "no Authorization from the typed password: $(cat auth.0)"

# /PASSWORD on the command line stays out of recall: the previous command
# comes back instead. Ctrl-C then ends a request whose reply never ends.
$TM send-keys "set host 127.0.0.1 $P /raw-socket" Enter
waitfor "Trying 127.0.0.1... (OK).*"
$TM send-keys "http /user:bob /password:hunter2 get f hang.txt" Enter
wait_file auth.1 || fail "the request did not reach the server"
T0=$(date +%s)
$TM send-keys C-c
waitcur "Xb>"
T1=$(date +%s)
lim=$(xb_secs 5)
[ $((T1 - T0)) -le "${lim%.*}" ] || fail "Ctrl-C took $((T1 - T0)) s"
[ -e hang.txt ] && fail "an interrupted GET left its file"
ls -a | grep -q '^\.hang' && fail "an interrupted GET left a temporary file: $(ls -a)"
$TM send-keys C-p
wait_for 5 eval 'curline | grep -q "set host"'
curline | grep -q hunter2 && fail "the /PASSWORD command came back from recall: $(curline)"
curline | grep -q "set host" || fail "recall: '$(curline)'"
$TM send-keys C-u "exit" Enter
kill "$PEERPID" 2>/dev/null
wait "$PEERPID" 2>/dev/null
[ -s debug.log ] || fail "no debug log"
B64=$(printf bob:sekrit | base64)
grep -Eq "sekrit|hunter2|$B64|Ym9iOmh1bnRlcjI" debug.log && fail "a secret in the debug log: $(grep -E "sekrit|hunter2|Basic" debug.log | head)"
grep -q 'Authorization: Basic \*\*\*\*' debug.log || fail "the request is not traced: $(grep -i http debug.log | head)"
exit 0
