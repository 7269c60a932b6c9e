#!/usr/bin/env bash
# MGET benchmark: many small files fetched from a server, against the same
# files sent with -s.
#
#   bench/mget.sh [-b builddir] [-f files] [-n runs]
#
# -f files (default 1000) of 1 to 2000 bytes each go over a pty pair
# (bench/tools/pair), both ends at their start-up settings: once as
# "MGET *" (then FINISH) typed to a client whose far end is a server
# started with -x, once pushed by a sender started with -s to a receiver
# started with -r. Each case runs -n times (3); the fastest run counts.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
nfiles=1000
runs=3
while getopts "b:f:n:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) sed -n '4,11p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber pair >/dev/null || exit 1
fi
build=$(cd "$build" && pwd)
XB=$build/xamber
PAIR=$build/bench/tools/pair
W=$(mktemp -d /tmp/xbmget.XXXXXX)
trap 'rm -rf "$W"' EXIT

mkdir -p "$W/files" "$W/got"
python3 - "$W/files" "$nfiles" <<'PY'
import os, random, sys
d, n = sys.argv[1], int(sys.argv[2])
random.seed(5)
for i in range(n):
    open(os.path.join(d, "f%04d.dat" % i), "wb").write(os.urandom(random.randint(1, 2000)))
PY
total=$(cat "$W"/files/* | wc -c)

check() {
  local bad=0
  for f in "$W"/files/*; do cmp -s "$f" "$W/got/$(basename "$f")" || bad=$((bad + 1)); done
  [ $bad = 0 ] || echo "  $bad files not delivered intact"
}
# best NAME A B: runs the pair -n times (A the side that asks or sends, B the
# side that serves or receives, started 0.3 s before) and prints the
# fastest run.
best() {
  local name=$1 a=$2 b=$3 bestwall= line=
  for _ in $(seq 1 "$runs"); do
    rm -f "$W"/got/*
    "$PAIR" -k pty -D 0.3 -T 300 -o "$W/rep" "$a" "$b" 2>/dev/null
    local wall
    wall=$(tr ' ' '\n' <"$W/rep" | sed -n 's/^wall=//p')
    if [ -z "$bestwall" ] || awk -v x="$wall" -v y="$bestwall" 'BEGIN{exit !(x < y)}'; then
      bestwall=$wall
      line=$(awk -v n="$name" -v tot="$total" -v nf="$nfiles" '{
        for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
        printf "%-10s %7.3f s  %7.1f files/s  %6.2f MB/s  CPU %.2f + %.2f s  status %s/%s", n,
          f["wall"], nf / f["wall"], tot / f["wall"] / 1e6, f["a_user"] + f["a_sys"],
          f["b_user"] + f["b_sys"], f["a_status"], f["b_status"] }' "$W/rep")
    fi
    check
  done
  echo "$line"
}

echo "== $nfiles files, $total bytes, over a pty pair (best of $runs)"
best "MGET" \
  "cd $W/got && exec $XB -Y -q -l 3 -C 'mget *, finish' </dev/null >$W/a.log 2>&1" \
  "cd $W/files && exec $XB -Y -q -l 3 -x </dev/null >$W/b.log 2>&1"
best "-s to -r" \
  "cd $W/files && exec $XB -Y -q -l 3 -s * </dev/null >$W/a.log 2>&1" \
  "cd $W/got && exec $XB -Y -q -l 3 -r </dev/null >$W/b.log 2>&1"
