#!/usr/bin/env bash
# Block commands benchmark: the same counting loop as FOR and as WHILE.
#
#   bench/blocks.sh [-b builddir] [-n rounds] [-r runs]
#
# 1. for \%i 1 N 1 { increment \%s \%i }
# 2. the same sum with WHILE, its condition tested before every round:
#    while not > \%i N { increment \%s \%i, increment \%i }
# N is -n (default 100000); each case runs -r times (default 3) and the
# fastest run counts. Both print the sum (32-bit, wrapping) so that they can
# be compared.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
rounds=100000
runs=3
while getopts "b:n:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) rounds=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '4,12p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
W=$(mktemp -d /tmp/xbblocks.XXXXXX)
trap 'rm -rf "$W"' EXIT
cd "$W" || exit 1

# best SCRIPT: the fastest of $runs runs, in seconds; the last output line
# goes to $W/last.
best() {
  local b="" t0 t1 s
  for _ in $(seq 1 "$runs"); do
    t0=$(date +%s%N)
    HOME="$W" "$XB" "$1" -Y </dev/null >"$W/out" 2>&1
    t1=$(date +%s%N)
    s=$(( t1 - t0 ))
    if [ -z "$b" ] || [ "$s" -lt "$b" ]; then b=$s; fi
  done
  tail -n 1 "$W/out" >"$W/last"
  awk -v n="$b" 'BEGIN { printf "%.3f", n / 1e9 }'
}

printf 'for \\%%i 1 %s 1 { increment \\%%s \\%%i }\necho \\%%s\nexit 0\n' "$rounds" >"$W/for.xsc"
printf '.\\%%i = 1\nwhile not > \\%%i %s { increment \\%%s \\%%i, increment \\%%i }\necho \\%%s\nexit 0\n' \
  "$rounds" >"$W/while.xsc"
printf 'echo 0\nexit 0\n' >"$W/empty.xsc"

echo "== a counting loop of $rounds rounds"
t_for=$(best "$W/for.xsc"); r_for=$(cat "$W/last")
t_while=$(best "$W/while.xsc"); r_while=$(cat "$W/last")
t_empty=$(best "$W/empty.xsc")
echo "FOR:    $t_for s (sum $r_for)"
echo "WHILE:  $t_while s (sum $r_while)"
echo "start and exit alone: $t_empty s"
awk -v a="$t_for" -v b="$t_while" -v e="$t_empty" -v n="$rounds" \
  'BEGIN { printf "per round: FOR %.2f us, WHILE %.2f us\n", (a - e) / n * 1e6, (b - e) / n * 1e6 }'
