#!/usr/bin/env bash
# The Internet service against inetutils telnetd, both under one
# openbsd-inetd on loopback ports of their own, in the same run.
#
#   bench/ixsd.sh [-b builddir] [-r rounds] [-n logins] [-p prompts]
#
# 1. Greeting: the time from the connection to the "Username:" prompt
#    (xamber -A) and to telnetd's "login:" prompt, for a client that
#    answers every option at once (agrees to ECHO, SUPPRESS-GO-AHEAD,
#    TERMINAL-TYPE, NAWS and NEW-ENVIRONMENT, refuses the rest); the
#    median of -p connections (default 20) a round.
# 2. Logins: -n clients (default 200) at once log in to one account of this
#    run's own, run one command and leave (xamber: its echo at the IXSD>
#    prompt, then exit; telnetd: login and the account's shell, echo and
#    exit), timed from the first connection to the last one's end.
# Rounds (default 5) take the two pairs in turn; the medians and the ratios
# xamber / telnetd are printed at the end. Needs root (an account is made
# and removed), python3, openbsd-inetd and inetutils-telnetd.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
rounds=5
logins=200
prompts=20
while getopts "b:r:n:p:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    n) logins=$OPTARG ;;
    p) prompts=$OPTARG ;;
    *) sed -n '4,19p' "$0"; exit 2 ;;
  esac
done
[ "$(id -u)" = 0 ] || { echo "bench/ixsd.sh: needs root (an account of its own, the services)"; exit 1; }
for f in /usr/sbin/inetd /usr/sbin/telnetd; do
  [ -x $f ] || { echo "bench/ixsd.sh: $f is missing (openbsd-inetd, inetutils-telnetd)"; exit 1; }
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
W=$(mktemp -d /tmp/xbixsd.XXXXXX)
chmod 755 "$W"
U=xbb$$
PW=bench$$pw
INETD=
cleanup() {
  [ -n "$INETD" ] && { kill "$INETD" 2>/dev/null; wait "$INETD" 2>/dev/null; }
  userdel -r "$U" >/dev/null 2>&1
  rm -rf "$W"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
useradd -m -d "$W/home" -s /bin/sh "$U" || exit 1
printf '%s:%s\n' "$U" "$PW" | chpasswd || exit 1
touch "$W/wtmp"

port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
PX=$(port)
PT=$(port)
# nowait.100000: openbsd-inetd starts at most 256 sessions a minute of a
# service otherwise.
cat >"$W/inetd.conf" <<EOF
127.0.0.1:$PX stream tcp nowait.100000 root $XB xamber -A --dbfile:$W/ixsd.db --wtmpfile:$W/wtmp --timeout:120
127.0.0.1:$PT stream tcp nowait.100000 root /usr/sbin/telnetd telnetd
EOF
/usr/sbin/inetd -d "$W/inetd.conf" 2>"$W/inetd.log" &
INETD=$!
for _ in $(seq 1 100); do
  ss -Hltn "sport = :$PX" | grep -q . && ss -Hltn "sport = :$PT" | grep -q . && break
  sleep 0.05
done

cat >"$W/client.py" <<'PY'
"""Telnet clients (the tests' tnpeer) that answer every option at once and
run a script of (wait for text, then send) steps."""
import socket, sys, threading, time

import tnpeer as T

AGREE = {1, 3, 24, 31, 39}  # ECHO, SUPPRESS-GO-AHEAD, TERMINAL-TYPE, NAWS, NEW-ENVIRONMENT


class Client(T.Peer):
    """tnpeer's peer, timed: the answers to what one read brought go out in
    one write at once (TCP_NODELAY), and a wait ends as soon as its text
    has come."""

    def __init__(self, port):
        self.t0 = time.monotonic()
        s = socket.create_connection(('127.0.0.1', port), timeout=120)
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        T.Peer.__init__(self, s, agree=AGREE, ttype='XTERM', naws=(80, 24), env={})
        self.out = None

    def send(self, b):
        if self.out is not None:
            self.out += bytes(b)
        else:
            T.Peer.send(self, b)

    def _parse(self):
        self.out = bytearray()
        try:
            T.Peer._parse(self)
        finally:
            out, self.out = self.out, None
        if out:
            T.Peer.send(self, out)

    def pump(self, secs):
        """One read of what has come, waiting at most secs seconds."""
        if not self.eof:
            self.readonce(secs)

    def has(self, text, start=0):
        return self.until(lambda q: text in bytes(q.data)[start:], 120)


def prompt(port, text, n):
    """The median of n connections' times to the prompt."""
    ts = []
    for _ in range(n):
        c = Client(port)
        if not c.has(text):
            return None
        ts.append(time.monotonic() - c.t0)
        c.s.close()
    ts.sort()
    return ts[len(ts) // 2]


def session(port, steps):
    c = Client(port)
    for want, line in steps:
        if not c.has(want, max(0, len(c.data) - 200)):
            return False
        c.send(line)
    ok = c.until(lambda q: q.eof, 120) and b'xbmark' in bytes(c.data)
    c.s.close()
    return ok


def logins(port, n, steps):
    res = [False] * n

    def run(i):
        try:
            res[i] = session(port, steps)
        except Exception:
            res[i] = False
    t0 = time.monotonic()
    ts = [threading.Thread(target=run, args=(i,)) for i in range(n)]
    for t in ts:
        t.start()
    for t in ts:
        t.join()
    return time.monotonic() - t0, res.count(False)


if __name__ == '__main__':
    what, kind, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if what == 'prompt':
        t = prompt(port, b'Username: ' if kind == 'xamber' else b'login: ', int(sys.argv[4]))
        print('%.4f' % t if t is not None else 'FAIL')
    else:
        n, user, pw = int(sys.argv[4]), sys.argv[5].encode(), sys.argv[6].encode()
        if kind == 'xamber':
            steps = [(b'Username: ', user + b'\r\n'), (b'Password: ', pw + b'\r\n'),
                     (b'IXSD>', b'echo xbmark\r\n'), (b'xbmark', b'exit\r\n')]
        else:
            steps = [(b'login: ', user + b'\r\n'), (b'Password:', pw + b'\r\n'),
                     (b'$ ', b'echo xbmark; exit\r\n')]
        secs, bad = logins(port, n, steps)
        print('%.4f %d' % (secs, bad))
PY

export PYTHONPATH=$root/tests/e2e/lib${PYTHONPATH:+:$PYTHONPATH}  # tnpeer
med() { sort -n | awk '{a[NR] = $1} END {if (NR) print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
: >"$W/px"; : >"$W/pt"; : >"$W/lx"; : >"$W/lt"
echo "== load $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds; greeting: median of $prompts connections; logins: $logins at once"
for r in $(seq 1 "$rounds"); do
  px=$(python3 "$W/client.py" prompt xamber "$PX" "$prompts")
  pt=$(python3 "$W/client.py" prompt telnetd "$PT" "$prompts")
  read -r lx bx < <(python3 "$W/client.py" login xamber "$PX" "$logins" "$U" "$PW")
  read -r lt bt < <(python3 "$W/client.py" login telnetd "$PT" "$logins" "$U" "$PW")
  printf 'round %d: to the prompt  xamber %s s  telnetd %s s;  %d logins  xamber %s s (%s failed)  telnetd %s s (%s failed)\n' \
    "$r" "$px" "$pt" "$logins" "$lx" "$bx" "$lt" "$bt"
  echo "$px" >>"$W/px"; echo "$pt" >>"$W/pt"; echo "$lx" >>"$W/lx"; echo "$lt" >>"$W/lt"
done
mpx=$(med <"$W/px"); mpt=$(med <"$W/pt"); mlx=$(med <"$W/lx"); mlt=$(med <"$W/lt")
awk -v a="$mpx" -v b="$mpt" -v c="$mlx" -v d="$mlt" -v n="$logins" 'BEGIN {
  printf "| work | xamber | inetutils telnetd | ratio |\n|---|---|---|---|\n"
  printf "| connection to the login prompt (median) | %.4f s | %.4f s | %.2f |\n", a, b, (b > 0 ? a / b : 0)
  printf "| %d logins at once, one command each (median) | %.3f s | %.3f s | %.2f |\n", n, c, d, (d > 0 ? c / d : 0)
}'
