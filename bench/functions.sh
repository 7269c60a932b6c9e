#!/usr/bin/env bash
# Built-in functions and arrays benchmark.
#
#   bench/functions.sh [-b builddir] [-n calls] [-f files] [-r runs]
#
# 1. -n calls (default 100000) of \fsubstring in a GOTO loop with
#    INCREMENT, against the same loop without the call; the difference per
#    call is the function's own cost.
# 2. \ffiles over a directory of -f files (default 20000, created in a
#    random order) filling an array, then SORT of that array; the listing
#    alone is timed too.
# Each case runs -r times (default 3) and the fastest run counts.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
calls=100000
nfiles=20000
runs=3
while getopts "b:n:f:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) calls=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '4,13p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
W=$(mktemp -d /tmp/xbfunc.XXXXXX)
trap 'rm -rf "$W"' EXIT
cd "$W" || exit 1

# best SCRIPT: the fastest of $runs runs of the script, in seconds; the
# script's last output line goes to $W/last.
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

loop() {  # loop FILE BODY: a GOTO loop of $calls rounds around BODY
  cat >"$1" <<EOF
.\\%n = 0
:L0
increment \\%n
$2
goto L\\fevaluate(\\%n/$calls)
:L1
echo \\%n [\\%x]
exit 0
EOF
}
loop "$W/sub.xsc" '.\%x := \fsubstring(abcdefghij,3,4)'
loop "$W/bare.xsc" '.\%x := abcdefghij'

echo "== $calls calls of \\fsubstring in a GOTO loop"
t_sub=$(best "$W/sub.xsc"); r_sub=$(cat "$W/last")
t_bare=$(best "$W/bare.xsc"); r_bare=$(cat "$W/last")
echo "loop with \\fsubstring: $t_sub s ($r_sub)"
echo "loop without it:       $t_bare s ($r_bare)"
awk -v a="$t_sub" -v b="$t_bare" -v n="$calls" \
  'BEGIN { printf "per loop round %.2f us; per \\fsubstring call %.2f us\n", a / n * 1e6, (a - b) / n * 1e6 }'

echo "== \\ffiles over $nfiles files, then SORT"
mkdir "$W/many"
(cd "$W/many" && seq -f 'f%06g.dat' 1 "$nfiles" | shuf | xargs touch)
printf 'echo \\ffiles(many/*,&f)\nexit 0\n' >"$W/list.xsc"
printf 'echo \\ffiles(many/*,&f)\nsort /reverse \\&f\necho \\&f[1]\nexit 0\n' >"$W/sort.xsc"
t_list=$(best "$W/list.xsc"); r_list=$(cat "$W/last")
t_sort=$(best "$W/sort.xsc"); r_sort=$(cat "$W/last")
echo "\\ffiles:              $t_list s ($r_list names)"
echo "\\ffiles, then SORT:   $t_sort s (first after a reverse sort: $r_sort)"
