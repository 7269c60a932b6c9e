#!/bin/bash
# SET HOST to peers on 127.0.0.1: a raw socket carries no byte of ours and
# closes with " Closing connection"; Telnet sends its requests and DO LOGOUT
# at the close; a refused connection leaves the default line; a URL's user
# name serves the connection and its password shows nowhere, nor does a
# /PASSWORD value, whose command stays out of recall; the host and
# service as one word or two; services and hosts that do not exist (the
# lookups in a namespace of their own, so that no query leaves the
# machine); switch values that are too long; -j with a URL.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"

# --- raw socket, host and service as one word and as two, and the close
peer record --portfile p1 --out raw --conns 2
wait_file p1 || fail "recorder did not start"
P=$(cat p1)
cat > raw.xb <<EOF
define on_close echo CLOSED[\%1]
set host 127.0.0.1 $P /raw-socket
echo A status=\v(status) line=\v(line) fd=\v(ttyfd)
set host 127.0.0.1:$P /raw-socket
echo B status=\v(status) line=\v(line)
set host
echo C status=\v(status) line=\v(line)
exit
EOF
xbrun raw.xb
has "$OUT" "^ Trying 127\.0\.0\.1\.\.\. \(OK\)$" "connected"
has "$OUT" "^A status=0 line=127\.0\.0\.1:$P fd=[0-9]+$" "host and service as two words"
has "$OUT" "^B status=0 line=127\.0\.0\.1:$P$" "host:service"
has "$OUT" "^ Closing connection$" "close message"
[ "$(grep -c '^CLOSED\[1\]$' <<<"$OUT")" = 2 ] || fail "on_close not run with 1 at each close: $OUT"
has "$OUT" "^C status=0 line=/dev/tty$" "SET HOST alone closes"
wait "$PEERPID"
[ -e raw.0 ] && [ -e raw.1 ] || fail "raw: the recorder saw no connections"
[ ! -s raw.0 ] && [ ! -s raw.1 ] || fail "raw: bytes were sent: $(od -An -tx1 raw.0 raw.1)"

# --- Telnet: the requests go out, and DO LOGOUT when the connection closes
# (/NOWAIT: the recorder never answers them)
peer record --portfile p2 --out tn
wait_file p2 || fail "recorder did not start"
P=$(cat p2)
printf 'set host /nowait 127.0.0.1 %s /telnet\necho T status=\\v(status)\nset host\nexit\n' "$P" > tn.xb
xbrun tn.xb
has "$OUT" "^T status=0$" "Telnet connection"
wait "$PEERPID"
H=$(od -An -tx1 -v tn.0 | tr -d ' \n')
[[ $H == ff* ]] || fail "Telnet: no command first: $H"
[[ $H == *fb* || $H == *fd* ]] || fail "Telnet: no WILL or DO: $H"
[[ $H == *fffd12 ]] || fail "Telnet: no DO LOGOUT at the close: $H"

# --- nothing listening
Q=$(free_port)
printf 'set host 127.0.0.1 %s\necho R status=\\v(status) line=\\v(line) msg=[\\v(setlinemsg)]\nexit\n' "$Q" > ref.xb
xbrun ref.xb
has "$OUT" "^ Trying 127\.0\.0\.1\.\.\. Failed: Connection refused$" "refused"
has "$OUT" "^R status=1 line=/dev/tty msg=\[.+\]$" "default line after a failure"

# --- a URL with user and password
peer record --portfile p3 --out url
wait_file p3 || fail "recorder did not start"
P=$(cat p3)
cat > url.xb <<EOF
define on_open echo OPEN[\%1]
echo U0 user=\v(userid)
set host /password:hunter2 telnet://bob:secret@127.0.0.1:$P/
echo U1 status=\v(status) line=\v(line) user=\v(userid)
set host
echo U2 user=\v(userid)
exit
EOF
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" USER=alice timeout 60 "$XAMBER" url.xb -Y -d -M alice </dev/null 2>&1 | tr -d '\r')
has "$OUT" "^U0 user=alice$" "user before"
has "$OUT" "^OPEN\[telnet://127\.0\.0\.1:$P/\]$" "on_open gets the name without the password"
has "$OUT" "^U1 status=0 line=telnet://127\.0\.0\.1:$P/ user=bob$" "URL connection"
has "$OUT" "^U2 user=alice$" "the URL's user serves that connection only"
hasnt "$OUT" "secret|hunter2" "a password in the output"
[ -s debug.log ] || fail "no debug log"
grep -Eq "secret|hunter2" debug.log && fail "a password in the debug log: $(grep -E 'secret|hunter2' debug.log | head -3)"
grep -q '\[\*\*\*\*\*\*\]' debug.log || fail "the /PASSWORD value is not logged as ******"
wait "$PEERPID"
[ -e url.0 ] || fail "URL: the recorder saw no connection on port $P"

# --- typed at the prompt, a command with /PASSWORD stays out of recall:
# Ctrl-P brings back the command before it
OUT=$(HOME="$XB_TMP" timeout 60 python3 - "$XAMBER" "$Q" <<'PY' 2>&1 | tr -d '\r'
import os, re, sys, time
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term
xamber, port = sys.argv[1], sys.argv[2]
# What came is the test's output, for the checks that follow.
t = Term([xamber, "-Y"], pause=0.005, show=sys.stdout.buffer)
t.expect(rb"Xamber>")
t.type("echo first\r")
t.expect(rb"\nfirst")
t.expect(rb"Xamber>")
t.type("set host /password:hunter2 127.0.0.1 %s\r" % port)
t.expect(rb"Failed")
t.expect(rb"Xamber>")
t.type(b"\x10")
# The recalled command on the line after the prompt, once it has come.
end = time.time() + 10
while not re.search(rb"Xamber>[^\r\n]+$", t.buf) and time.time() < end:
    t.read(0.05)
while t.read(0.1):
    pass
m = re.search(rb"Xamber>([^\r\n]*)$", t.buf)
print("\nRECALLED[%s]" % (m.group(1).decode() if m else t.buf.decode(errors="replace")))
t.type("\x15exit\r")
time.sleep(0.3)
PY
)
has "$OUT" "^RECALLED\[echo first\]$" "recall skips the command with /PASSWORD"

# --- the -j option with a URL: connected, and its password nowhere
peer record --portfile p4 --out optj
wait_file p4 || fail "recorder did not start"
P=$(cat p4)
rm -f debug.log
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 60 "$XAMBER" -Y -d -j "telnet://eve:secret@127.0.0.1:$P/" \
      </dev/null 2>&1 | tr -d '\r')
has "$OUT" "^ Trying 127\.0\.0\.1\.\.\. \(OK\)$" "-j connects"
hasnt "$OUT" "secret" "the -j password in the output"
grep -q secret debug.log && fail "the -j password in the debug log"
wait "$PEERPID"
[ -e optj.0 ] || fail "-j: the recorder saw no connection"

# --- services, hosts and names that do not exist
printf 'set host 127.0.0.1 nosuchsvc\necho S status=\\v(status)\nexit\n' > svc.xb
xbrun svc.xb
has "$OUT" "^Can't find port for service nosuchsvc$" "unknown service"
has "$OUT" "^S status=1$" "unknown service fails"
if netns_ok; then
  cat > dns.xb <<'EOF'
set host nosuch.invalid
echo N status=\v(status)
set host www 8080
set host ftp:telnet
exit
EOF
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" timeout 60 unshare -n "$XAMBER" dns.xb -Y </dev/null 2>&1 | tr -d '\r')
  has "$OUT" "Can't get address for nosuch\.invalid$" "unknown host"
  has "$OUT" "^N status=1$" "unknown host fails"
  # A service name before a port number is a host; so is one before a
  # service name.
  has "$OUT" "Can't get address for www$" "www 8080: host www"
  has "$OUT" "^Can't open connection to www:8080$" "www 8080: port 8080"
  has "$OUT" "Can't get address for ftp$" "ftp:telnet: host ftp"
  has "$OUT" "^Can't open connection to ftp:telnet$" "ftp:telnet: the Telnet port"
else
  echo "no network namespace here: the failing lookups are not tried"
fi

# --- switch values that are too long
U=$(printf 'u%.0s' $(seq 1 64))
W=$(printf 'p%.0s' $(seq 1 256))
cat > long.xb <<EOF
set host /userid:$U 127.0.0.1
echo L1 status=\v(status) msg=[\v(setlinemsg)]
set host /password:$W 127.0.0.1
echo L2 status=\v(status) msg=[\v(setlinemsg)]
set host /userid:${U:1} /password:${W:1} 127.0.0.1 $Q
echo L3 status=\v(status) msg=[\v(setlinemsg)]
telnet /userid:$U 127.0.0.1
echo L4 status=\v(status)
exit
EOF
xbrun long.xb
has "$OUT" "^\?Sorry, too long - max = 63$" "user name of 64 characters"
has "$OUT" "^L1 status=1 msg=\[Internal error\]$" "too long user name fails"
has "$OUT" "^\?Sorry, too long - max = 255$" "password of 256 characters"
has "$OUT" "^L2 status=1 msg=\[Internal error\]$" "too long password fails"
has "$OUT" "^L3 status=1 msg=\[Network connection failure\]$" "63 and 255 are taken"
has "$OUT" "^L4 status=1$" "TELNET /userid too long"
hasnt "$OUT" "pppppppp" "the password in the output"
exit 0
