#!/usr/bin/env bash
# HTTP GET benchmark.
#
#   bench/http.sh [-b builddir] [-s MB] [-n runs]
#
# One file of -s MB (default 50) of random data served by python3's
# http.server on 127.0.0.1, fetched -n times (default 3, the fastest run
# counts) by `xamber -C "set host ... /raw-socket, http get ..."` and, for
# scale, by python3's urllib in the same run. Then one more xamber GET under
# `strace -c -e trace=read`: the count of read() calls against the bytes,
# to show that the reply is read in blocks, not byte by byte.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
mb=50
runs=3
while getopts "b:s:n:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) mb=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) sed -n '4,11p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd)
XB=$build/xamber
W=$(mktemp -d /tmp/xbhttp.XXXXXX)
SRVPID=
trap '[ -n "$SRVPID" ] && kill $SRVPID 2>/dev/null; rm -rf "$W"' EXIT
mkdir -p "$W/srv"
head -c "$((mb * 1000000))" /dev/urandom > "$W/srv/big.bin"
BYTES=$(stat -c %s "$W/srv/big.bin")
P=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$W/srv" "$P" >/dev/null 2>&1 &
SRVPID=$!
for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$P") 2>/dev/null && break
  sleep 0.05
done
cd "$W" || exit 1

xbget() {
  rm -f got.bin
  "$XB" -Y -q -C "set host 127.0.0.1 $P /raw-socket, http get big.bin got.bin, exit \\v(status)" \
    </dev/null >/dev/null 2>&1
}
pyget() {
  python3 -c 'import sys, urllib.request, shutil
with urllib.request.urlopen(sys.argv[1]) as r, open("py.bin", "wb") as f:
    shutil.copyfileobj(r, f, 1 << 16)' "http://127.0.0.1:$P/big.bin"
}
# best NAME FUNCTION: the fastest of the runs, in MB/s.
best() {
  local t0 t1 ms min=
  for _ in $(seq 1 "$runs"); do
    t0=$(date +%s%N)
    "$2" || { echo "$1: the GET failed"; return 1; }
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    [ -z "$min" ] || [ "$ms" -lt "$min" ] && min=$ms
  done
  awk -v n="$1" -v b="$BYTES" -v ms="$min" 'BEGIN { printf "%-8s %8.1f MB/s  (%d ms for %d bytes)\n", n, b / 1e6 / (ms / 1000), ms, b }'
}

echo "== GET of $mb MB from python3's http.server on 127.0.0.1 (best of $runs)"
best xamber xbget
cmp -s got.bin srv/big.bin || echo "xamber: the file differs"
best urllib pyget
cmp -s py.bin srv/big.bin || echo "urllib: the file differs"

if command -v strace >/dev/null; then
  echo "== read() calls of one xamber GET (strace -c)"
  rm -f got.bin
  strace -f -c -e trace=read -o "$W/strace.out" \
    "$XB" -Y -q -C "set host 127.0.0.1 $P /raw-socket, http get big.bin got.bin, exit" </dev/null >/dev/null 2>&1
  calls=$(awk '$NF == "read" { print $4 }' "$W/strace.out")
  echo "read() calls: ${calls:-?} for $BYTES bytes"
else
  echo "strace is not installed; the read count is not taken"
fi
