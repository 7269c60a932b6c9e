#!/usr/bin/env bash
# CONNECT throughput: text from the far end to the screen.
#
#   bench/connect.sh [-b builddir] [-s MiB] [-n runs]
#
# -s MiB of text (default 50; Base64 of random bytes, so no Telnet IAC)
# come through a CONNECT session, the screen being /dev/null and the
# keyboard a pipe nobody writes to:
#   pty     "pty cat FILE", against socat relaying the same command on a
#           pseudo-terminal to its standard output;
#   telnet  "telnet 127.0.0.1 PORT" to a peer that sends the file and
#           closes, against cat reading the same peer through bash's
#           /dev/tcp.
# Each case runs -n times (default 3) and the fastest counts. A last run of
# each under strace -c counts the program's write calls: the screen is
# written in blocks of up to 1024 bytes, so about one per KiB.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
mib=50
runs=3
while getopts "b:s:n:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) mib=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) sed -n '4,17p' "$0"; exit 2 ;;
  esac
done
for t in socat python3; do command -v $t >/dev/null || { echo "bench: $t is needed"; exit 1; }; done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
XB=$(cd "$build" && pwd)/xamber
W=$(mktemp -d /tmp/xbconnbench.XXXXXX)
trap 'kill $KEEP 2>/dev/null; rm -rf "$W"' EXIT
cd "$W" || exit 1
head -c $((mib * 1024 * 1024 * 3 / 4)) /dev/urandom | base64 -w 76 | head -c $((mib * 1024 * 1024)) > data
bytes=$(stat -c %s data)
mkfifo kb
sleep 100000 > kb &  # holds the keyboard open, silent
KEEP=$!

now() { date +%s.%N; }
# best CMD...: the fastest of the runs, in seconds.
best() {
  local b="" t0 t1 d
  for _ in $(seq 1 "$runs"); do
    t0=$(now)
    "$@"
    t1=$(now)
    d=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$d < $b" | bc -l)" = 1 ]; then b=$d; fi
  done
  echo "$b"
}
mbs() { echo "scale=1; $bytes / 1048576 / $1" | bc -l; }

# A peer that sends the file to each connection and closes (it ends
# when the bench does).
python3 - "$W" <<'EOF' &
import os, socket, sys, threading
w = sys.argv[1]
data = open(os.path.join(w, 'data'), 'rb').read()
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', 0))
s.listen(8)
open(os.path.join(w, 'port.tmp'), 'w').write(str(s.getsockname()[1]))
os.rename(os.path.join(w, 'port.tmp'), os.path.join(w, 'port'))
def serve(c):
    try:
        c.sendall(data)
        c.shutdown(socket.SHUT_WR)
        c.settimeout(5)
        while c.recv(65536):
            pass
    except OSError:
        pass
    c.close()
while True:
    c, _ = s.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
EOF
PEER=$!
trap 'kill $KEEP $PEER 2>/dev/null; rm -rf "$W"' EXIT
for _ in $(seq 1 100); do [ -e port ] && break; sleep 0.05; done
P=$(cat port)

xb_pty() { HOME=$W "$XB" -Y -C "pty cat data, exit" < kb > /dev/null 2>&1; }
cat_pty() { socat -u EXEC:"cat data",pty,rawer STDOUT > /dev/null 2>&1; }
xb_tn() { HOME=$W "$XB" -Y -C "set telnet wait-for-negotiations off, telnet 127.0.0.1 $P, exit" < kb > /dev/null 2>&1; }
cat_tn() { cat < /dev/tcp/127.0.0.1/$P > /dev/null; }

writes() {  # writes CASE: write calls of one run under strace
  command -v strace >/dev/null || { echo "-"; return; }
  local cmd
  if [ "$1" = pty ]; then cmd="pty cat data, exit"; else cmd="set telnet wait-for-negotiations off, telnet 127.0.0.1 $P, exit"; fi
  HOME=$W strace -c -e trace=write -o st.txt "$XB" -Y -C "$cmd" < kb > /dev/null 2>&1
  awk '$NF == "write" { print $4 }' st.txt
}

printf '%s MiB of text, fastest of %s runs\n\n' "$mib" "$runs"
printf '| case | xamber MiB/s | cat MiB/s | write calls | bytes per write |\n|---|---|---|---|---|\n'
for c in pty tn; do
  if [ $c = pty ]; then x=$(best xb_pty); b=$(best cat_pty); name="pty cat"; else x=$(best xb_tn); b=$(best cat_tn); name="telnet"; fi
  w=$(writes $c)
  per="-"
  [ -n "$w" ] && [ "$w" != "-" ] && [ "$w" -gt 0 ] && per=$((bytes / w))
  printf '| %s | %s | %s | %s | %s |\n' "$name" "$(mbs "$x")" "$(mbs "$b")" "${w:--}" "$per"
done
