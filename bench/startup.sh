#!/usr/bin/env bash
# Start-up and many-small-files benchmark.
#
#   bench/startup.sh [-b builddir] [-n runs] [-f files]
#
# 1. Start-up: `xamber -Y -q -C "exit"` (read the options, run one command,
#    end) and, for scale, `/bin/true`; with hyperfine when it is installed
#    (Debian package hyperfine; installed here when apt-get can), else a
#    loop of -n runs timed by the shell.
# 2. Small files: one transfer of -f files (default 1000) of 1 to 2000
#    bytes each, then one of as many files of 100 bytes, over a pty pair
#    (bench/tools/pair), xamber at its start-up settings and lrzsz's sz to
#    rz for comparison. "ms a file" is the wall time (from the sender's
#    start to both ends' exit, the start-up pause of the protocol driver
#    included) over the number of files; "data phase" the time from the
#    first received file's creation to the last one's last change.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
runs=200
nfiles=1000
while getopts "b:n:f:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    *) sed -n '4,12p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber pair >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
PAIR=$build/bench/tools/pair
W=$(mktemp -d /tmp/xbstart.XXXXXX)
trap 'rm -rf "$W"' EXIT

if ! command -v hyperfine >/dev/null && command -v apt-get >/dev/null && [ "$(id -u)" = 0 ]; then
  apt-get install -y -qq hyperfine >/dev/null 2>&1 || true
fi

echo "== start-up: xamber -Y -q -C exit"
cd "$W" || exit 1
if command -v hyperfine >/dev/null; then
  hyperfine -N -w 10 -r "$runs" "$XB -Y -q -C exit" "/bin/true" 2>&1 | grep -v '^$'
else
  loop() {  # loop N COMMAND...: mean milliseconds per run
    local n=$1 t0 t1
    shift
    t0=$(date +%s%N)
    for _ in $(seq 1 "$n"); do "$@" </dev/null >/dev/null 2>&1; done
    t1=$(date +%s%N)
    awk -v a="$t0" -v b="$t1" -v n="$n" 'BEGIN{printf "%.2f ms per run\n", (b - a) / n / 1e6}'
  }
  echo "xamber: $(loop "$runs" "$XB" -Y -q -C exit)"
  echo "/bin/true: $(loop "$runs" /bin/true)"
fi

report() {  # report NAME TOTAL: one line from the pair report
  # The data phase: from the first received file's creation to the last
  # one's last status change.
  local first last
  first=$(stat -c %.9W "$W/recv/f0000.dat" 2>/dev/null)
  last=$(stat -c %.9Z "$W/recv/$(printf 'f%04d.dat' $((nfiles - 1)))" 2>/dev/null)
  awk -v n="$1" -v tot="$2" -v nf="$nfiles" -v b="${first:-0}" -v c="${last:-0}" '{
    for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    printf "%-8s %7.3f s  %5.2f ms a file (data phase %5.2f)  %7.1f files/s  %6.2f MB/s  sender ended %.3f s  CPU %.2f + %.2f s  status %s/%s\n",
      n, f["wall"], f["wall"] * 1000 / nf, (c > b && b > 0 ? (c - b) * 1000 / nf : 0), nf / f["wall"],
      tot / f["wall"] / 1e6, f["a_end"], f["a_user"] + f["a_sys"], f["b_user"] + f["b_sys"],
      f["a_status"], f["b_status"] }' "$W/rep"
}
check() {
  local bad=0
  for f in "$W"/send/*; do cmp -s "$f" "$W/recv/$(basename "$f")" || bad=$((bad + 1)); done
  [ $bad = 0 ] || echo "  $bad files not delivered intact"
}
# small_files SIZE: -f files of SIZE bytes each (0: 1 to 2000 bytes), sent
# by xamber and by lrzsz over a pty pair, the receiver started first.
small_files() {
  rm -rf "$W/send" "$W/recv"
  mkdir -p "$W/send" "$W/recv"
  python3 - "$W/send" "$nfiles" "$1" <<'PY'
import os, random, sys
d, n, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(5)
for i in range(n):
    open(os.path.join(d, "f%04d.dat" % i), "wb").write(os.urandom(size or random.randint(1, 2000)))
PY
  local total
  total=$(cat "$W"/send/* | wc -c)
  "$PAIR" -k pty -D 0.3 -T 300 -o "$W/rep" \
    "cd $W/send && exec $XB -Y -q -i -l 3 -s * </dev/null >$W/a.log 2>&1" \
    "cd $W/recv && exec $XB -Y -q -i -l 3 -r </dev/null >$W/b.log 2>&1" 2>/dev/null
  report xamber "$total"
  check
  rm -f "$W"/recv/*
  "$PAIR" -k pty -D 0.3 -T 300 -o "$W/rep" \
    "cd $W/send && exec sz -b -q * 2>/dev/null" "cd $W/recv && exec rz -b -q -y 2>/dev/null" 2>/dev/null
  report lrzsz "$total"
  check
}
echo "== $nfiles small files of 1 to 2000 bytes over a pty pair (load $(cut -d' ' -f1-3 /proc/loadavg))"
small_files 0
echo "== $nfiles files of 100 bytes over a pty pair (load $(cut -d' ' -f1-3 /proc/loadavg))"
small_files 100
