#!/usr/bin/env bash
# A Xamber client with the Internet service, as a user meets them: the
# service under openbsd-inetd on a loopback port, an account of this run's
# own. The client logs in with REMOTE LOGIN and runs a mix of requests
# (listings, a listing with no match, directories made, entered and
# removed, SEND and GET of 300 KB files, HELP, SPACE, TYPE, QUERY, COPY,
# RENAME, DELETE, SET): every one answered, with the status and the reason
# it should have, the files byte for byte. The same mix against the
# program's own Telnet listener (SET HOST * with a server) and against a
# plain "xamber -x" on a pty pair. TELNET to the service shows the greeting
# and "Username:", and after an interactive login the answers of REMOTE
# DIRECTORY and REMOTE PWD stay on the screen with the default display. A
# client that never logs in (silent, refusing every option, or running the
# server) is sent away when the login's time runs out. The README's recipe
# runs as written.
source "$XB_TESTLIB/common.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: the service's logins need root"; exit 77; }
for c in python3 useradd userdel chpasswd ss socat; do
  command -v $c >/dev/null || { echo "SKIP: $c is missing"; exit 77; }
done
[ -x /usr/sbin/inetd ] || { echo "SKIP: openbsd-inetd is missing"; exit 77; }

U=xbc$$$(printf '%04x' $RANDOM)
PW='Pass -41;x'
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "${TM:-}" ] && $TM kill-server 2>/dev/null
  userdel -r "$U" >/dev/null 2>&1
  rm -rf "$XB_TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
chmod 755 "$XB_TMP"
HOMED=$XB_TMP/home
useradd -m -d "$HOMED" -s /bin/bash "$U" || fail "useradd"
printf '%s:%s\n' "$U" "$PW" | chpasswd || fail "chpasswd"
export XBU=$U XBPW=$PW

freeport() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
listening() { ss -Hltn "sport = :$1" | grep -q .; }
# inetd_up CONF-TEXT-WITH-@PORT@: a private openbsd-inetd on a free port
# (another is tried when one is taken meanwhile); sets PORT.
inetd_up() {
  local i conf=$XB_TMP/inetd$RANDOM.conf
  for _ in 1 2 3 4 5; do
    PORT=$(freeport)
    printf '%s\n' "${1//@PORT@/$PORT}" >"$conf"
    /usr/sbin/inetd -d "$conf" 2>>"$XB_TMP/inetd.log" &
    PIDS+=($!)
    wait_for 5 listening "$PORT" && return 0
  done
  fail "inetd did not listen"
}

# ---- The request mix, as a command file: each request's status after it;
# MARK lines around the requests, timed by the runner.
SRVDIR=$XB_TMP/srv            # the working directory of the non-service servers
mkdir -p "$SRVDIR" "$XB_TMP/cli"
head -c 300000 /dev/urandom >"$XB_TMP/cli/up.bin"
printf 'first line\nsecond line\n' >"$XB_TMP/cli/small.txt"
head -c 300000 /dev/urandom >"$XB_TMP/big.bin"
mix() {  # mix OPEN-LINE [LOGIN]: the command file on stdout
  cat <<EOF
set quiet on
$1
echo open \v(status)
EOF
  [ -n "${2:-}" ] && printf '%s\necho login \\v(status)\n' "$2"
  cat <<'EOF'
echo MARK-START
remote pwd
echo pwd \v(status)
remote directory
echo dir \v(status)
remote directory xbnomatch*
echo dir-nomatch \v(status)
remote mkdir xbsub
echo mkdir \v(status)
remote cd xbsub
echo cd \v(status)
remote pwd
echo pwd-sub \v(status)
send up.bin
echo send \v(status)
remote directory
echo dir-sub \v(status)
get up.bin back.bin
echo get-back \v(status)
remote help
echo help \v(status)
remote space
echo space \v(status)
send small.txt
echo send-small \v(status)
remote type small.txt
echo type \v(status)
remote copy up.bin up2.bin
echo copy \v(status)
remote rename up2.bin up3.bin
echo rename \v(status)
remote delete up3.bin
echo delete \v(status)
remote query xamber version
echo query [\v(query)] \v(status)
remote set file type binary
echo set \v(status)
remote cd ..
echo cd-up \v(status)
get big.bin
echo get-big \v(status)
remote delete xbsub/*
echo delete-sub \v(status)
remote rmdir xbsub
echo rmdir \v(status)
remote pwd
echo pwd-end \v(status)
echo MARK-END
bye
echo bye \v(status)
exit
EOF
}
# runmix NAME CMDFILE: the client in the background (its output, the
# times of the marks) in cli/NAME.out and cli/NAME.secs.
runmix() {
  rm -f "$XB_TMP/cli/back.bin" "$XB_TMP/cli/big.bin"
  (cd "$XB_TMP/cli" && python3 - "$XAMBER" "$2" "$1" <<'PY'
import subprocess, sys, time
xamber, cmdfile, name = sys.argv[1:4]
p = subprocess.Popen(['timeout', '150', xamber, cmdfile, '-Y'], stdin=subprocess.DEVNULL,
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
marks = {}
out = []
for raw in p.stdout:
    line = raw.decode('latin-1').replace('\r', '').rstrip('\n')
    out.append(line)
    if line.startswith('MARK-'):
        marks[line] = time.monotonic()
p.wait()
open(name + '.out', 'w').write('\n'.join(out) + '\nrc %d\n' % p.returncode)
if 'MARK-START' in marks and 'MARK-END' in marks:
    open(name + '.secs', 'w').write('%.3f\n' % (marks['MARK-END'] - marks['MARK-START']))
PY
  )
}
# checkmix NAME SERVERDIR SPACE-STATUS: statuses, reasons and files.
checkmix() {
  local out=$XB_TMP/cli/$1.out c
  [ -f "$out" ] || fail "$1: no output"
  want() { grep -qx -- "$1" "$out" || { cat "$out" >&2; fail "$2: no line \"$1\""; }; }
  for c in open pwd dir mkdir cd pwd-sub send dir-sub get-back help send-small type copy rename delete \
      set cd-up get-big delete-sub rmdir pwd-end; do
    want "$c 0" "$1"
  done
  want "dir-nomatch 1" "$1"
  want "?No files match" "$1: the reason of the listing with no match"
  want "space $3" "$1"
  [ "$3" = 1 ] && want "?Can't check space" "$1: the reason REMOTE SPACE was refused"
  want "rc 8" "$1: the client's exit (the refused requests in its status, nothing else)"
  grep -q '^query \[[0-9]\+\] 0$' "$out" || { cat "$out" >&2; fail "$1: REMOTE QUERY"; }
  want "$2/xbsub" "$1: REMOTE PWD in the new directory"
  want "first line" "$1: REMOTE TYPE"
  grep -q ' up\.bin$' "$out" || { cat "$out" >&2; fail "$1: the listing of the new directory"; }
  grep -q '^ REMOTE DIRECTORY   Enabled' "$out" || { cat "$out" >&2; fail "$1: REMOTE HELP"; }
  grep -q ' Negotiations\.\|Protocol Timeout\|Server is unavailable' "$out" && { cat "$out" >&2; fail "$1: a wait on the peer"; }
  cmp -s "$XB_TMP/cli/up.bin" "$XB_TMP/cli/back.bin" || fail "$1: SEND and GET back: the copy differs"
  cmp -s "$XB_TMP/big.bin" "$XB_TMP/cli/big.bin" || fail "$1: GET of the server's file: it differs"
  [ -e "$2/xbsub" ] && fail "$1: REMOTE RMDIR left the directory"
  [ -f "$XB_TMP/cli/$1.secs" ] || fail "$1: the requests did not run through"
  echo "$1: the requests took $(cat "$XB_TMP/cli/$1.secs") s"
}

# ---- 1. The service under inetd, REMOTE LOGIN, the mix
SVC="xamber -A --dbfile:$XB_TMP/ixsd.db --wtmplog:off --xferlog:on --xferfile:$XB_TMP/xfer.log --timeout:60"
inetd_up "127.0.0.1:@PORT@ stream tcp nowait root $XAMBER $SVC"
SVCPORT=$PORT
cp "$XB_TMP/big.bin" "$HOMED/big.bin"
chown "$U" "$HOMED/big.bin"
mix "set host 127.0.0.1 $SVCPORT /telnet" 'remote login \$(XBU) {\$(XBPW)}' >"$XB_TMP/cli/svc.xb"
runmix svc svc.xb
grep -qx "login 0" "$XB_TMP/cli/svc.out" || { cat "$XB_TMP/cli/svc.out" >&2; fail "REMOTE LOGIN"; }
grep -qx "Logged in" "$XB_TMP/cli/svc.out" || fail "REMOTE LOGIN: its answer is not shown"
grep -qx "bye 0" "$XB_TMP/cli/svc.out" || fail "BYE: $(cat "$XB_TMP/cli/svc.out")"
checkmix svc "$HOMED" 1
# The service wrote its transfer log as the user: both files each way.
[ "$(grep -c " $U ixs " "$XB_TMP/xfer.log")" -ge 4 ] || fail "transfer log: $(cat "$XB_TMP/xfer.log")"
# Without /TELNET (a port no Telnet is known on) the client learns of the
# service's server from the service's own negotiation: the login answers
# just as well.
printf 'set host 127.0.0.1 %s\nremote login \\$(XBU) {\\$(XBPW)}\necho login \\v(status)\nremote pwd\necho pwd \\v(status)\nbye\nexit\n' \
  "$SVCPORT" >"$XB_TMP/cli/plain.xb"
out=$(cd "$XB_TMP/cli" && timeout 60 "$XAMBER" plain.xb -Y </dev/null 2>&1 | tr -d '\r')
case "$out" in
  *"login 0"*"$HOMED"*"pwd 0"*) ;;
  *) fail "SET HOST without /TELNET: $out" ;;
esac

# ---- 2. The program's own Telnet listener, a server on the connection
# that wants a login too (its clients may change nothing without one)
LPORT=$(freeport)
(cd "$SRVDIR" && exec timeout 150 "$XAMBER" -Y -q -C "set server login lisuser lispass, set host /server * $LPORT, exit" \
  </dev/null >"$XB_TMP/listener.out" 2>&1) &
PIDS+=($!)
wait_for 5 listening "$LPORT"
cp "$XB_TMP/big.bin" "$SRVDIR/big.bin"
mix "set host 127.0.0.1 $LPORT /telnet" "remote login lisuser lispass" >"$XB_TMP/cli/lis.xb"
runmix lis lis.xb
checkmix lis "$SRVDIR" 0

# ---- 3. A plain server on a pty pair, the pty its controlling terminal
rm -rf "$SRVDIR"
mkdir -p "$SRVDIR"
SRVDIR=$(cd "$SRVDIR" && pwd -P)
cp "$XB_TMP/big.bin" "$SRVDIR/big.bin"
SL=$XB_TMP/xbpty$$
(cd "$SRVDIR" && exec socat pty,rawer,link="$SL" EXEC:"timeout 150 $XAMBER -Y -q -x",pty,setsid,ctty,rawer \
  2>>"$XB_TMP/socat.log") &
PIDS+=($!)
wait_links "$SL" || fail "socat made no pty"
mix "set carrier-watch off
set line $SL" >"$XB_TMP/cli/pty.xb"
runmix pty pty.xb
checkmix pty "$SRVDIR" 0
rm -f "/var/lock/LCK..${SL##*/}"

# ---- 4. The login's time: a client that never logs in goes when it runs out
PYTHONPATH=$XB_TESTLIB timeout 120 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import sys, time
import tnpeer as T
import xbtime
from ixsdpeer import direct, status, parallel
from xbpeer import chk1, tochar
xamber, tmp = sys.argv[1:3]
LIMIT = 3
args = ['-A', '--dbfile:%s/t.db' % tmp, '--wtmplog:off', '--timeout:%d' % LIMIT]


def dropped(what, **kw):
    def case():
        t0 = time.monotonic()
        proc, p = direct(xamber, tmp, args, **kw)
        if what == 'server':
            # Starts the Xamber option's server and asks for help (no login
            # needed for that) again and again.
            p.until(lambda q: ('WILL', 47) in q.events, 10)
            p.sb(47, b'\x04\x01')
            p.sb(47, b'\x02')
            body = tochar(4) + tochar(0) + 'GH'
            while not p.eof and time.monotonic() - t0 < 30:
                p.send(b'\x01' + (body + chk1(body)).encode() + b'\r')
                p.pump(0.5)
        p.until(lambda q: q.eof, 30)
        secs = time.monotonic() - t0
        st = status(proc)
        bad = []
        # The limit holds: not before it, and well before the minutes that
        # negotiation waits used to add.
        if not p.eof or st != 1 or secs < LIMIT - 0.5 or secs > LIMIT + xbtime.secs(6):
            bad.append('%s client: status %r after %.1f s, %r' % (what, st, secs, bytes(p.data[-60:])))
        if what == 'server' and b'Login Timeout' not in bytes(p.data):
            bad.append('server client: no "Login Timeout": %r' % bytes(p.data[-80:]))
        return bad
    case.__name__ = what
    return case


fails = parallel(dropped('silent', answer=False),
                 dropped('refusing', agree=set()),
                 dropped('server', agree={1, 3, 24, 31, 39, 47}))
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY

# ---- 5. TELNET to the service in tmux; the answers on the screen
if command -v tmux >/dev/null; then
  TM="tmux -L xbic$$ -f /dev/null"
  $TM new-session -d -x 100 -y 40 \
    "cd '$XB_TMP/cli' && TERM=xterm HOME='$XB_TMP' exec timeout --foreground 120 '$XAMBER' -Y -C 'set prompt Xb>'"
  scr() { $TM capture-pane -p -S -; }
  _shows() { scr | grep -qF -- "$1"; }
  seen() {  # seen TEXT: the screen shows TEXT (a fixed string)
    wait_for 10 _shows "$1" && return 0
    scr >&2
    fail "the screen never showed: $1"
  }
  keys() { $TM send-keys -l -- "$1"; $TM send-keys Enter; }
  seen "Xb>"
  keys "set telnet environment user"   # no user name of ours: the service asks
  keys "telnet 127.0.0.1 $SVCPORT"
  seen "Internet Xamber Service ready at"
  seen "Username:"
  keys "$U"
  seen "Password:"
  keys "$PW"
  seen "User $U logged in."
  seen "($HOMED/) IXSD>"
  scr | grep -qF -- "$PW" && fail "TELNET: the password was shown"
  $TM send-keys 'C-\' c
  seen "(Back at"
  keys "remote directory"
  seen "  big.bin"
  keys "remote pwd"
  wait_for 10 eval '[ "$(scr | grep -cx -- "$HOMED")" -ge 1 ]'
  # The answers stay on the normal screen after the commands, nothing of
  # the form or of the packets around them.
  keys "echo DONE"
  seen "DONE"
  s=$(scr)
  grep -qx -- "$HOMED" <<<"$s" || { echo "$s" >&2; fail "REMOTE PWD: the answer is not on the screen"; }
  grep -q -- '-rw-.* big\.bin$' <<<"$s" || { echo "$s" >&2; fail "REMOTE DIRECTORY: the listing is not on the screen"; }
  grep -q "SUCCESS\.\|Files: \|^IG\|Packet Type" <<<"$s" && { echo "$s" >&2; fail "a form or counters around a REMOTE answer"; }
  keys "bye"
  seen "Xb>bye"
  $TM kill-server 2>/dev/null
else
  echo "SKIP (TELNET in tmux): tmux is missing"
fi

# ---- 6. The README's recipe, as it stands, from a tree whose build/xamber
# is the program under test
README=$(cd "$XB_TESTLIB/../../.." && pwd)/README.md
awk '/^## Running the Internet service/{f=1} f&&/^```sh/{g=1;next} g&&/^```/{exit} g' "$README" >"$XB_TMP/recipe.sh"
[ -s "$XB_TMP/recipe.sh" ] || fail "README: no shell block under \"## Running the Internet service\""
mkdir -p "$XB_TMP/tree"
ln -s "$(dirname "$XAMBER")" "$XB_TMP/tree/build"
RPORT=$(freeport)
(cd "$XB_TMP/tree" && ACCOUNT=$U PASSWORD=$PW PORT=$RPORT setsid timeout 60 bash "$XB_TMP/recipe.sh" \
  </dev/null >"$XB_TMP/recipe.out" 2>&1)
rc=$?
out=$(tr -d '\r' <"$XB_TMP/recipe.out")
[ $rc = 0 ] || fail "README recipe: status $rc: $out"
[ "$(sed '/^$/d' <<<"$out" | tail -1)" = "received intact" ] || fail "README recipe: $out"
grep -qx "Logged in" <<<"$out" || fail "README recipe: no login: $out"
exit 0
