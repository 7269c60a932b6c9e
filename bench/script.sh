#!/usr/bin/env bash
# The command language and the file commands beside the tools a user would
# otherwise reach for, each pair interleaved in rounds.
#
#   bench/script.sh [-b builddir] [-r rounds] [-n loop] [-t MB] [-x MiB]
#
# Four pairs; each round runs every pair once, ours and then the peer, and
# after -r rounds (default 5) the median wall time of each side and their
# ratio (ours / peer) are printed:
# 1. loop:      define \%i 0, while < \%i N { increment \%i }   (N = -n, 100000)
#               from a command file, against
#               i=0; while [ $i -lt N ]; do i=$((i+1)); done  in bash -c
# 2. type:      TYPE of a text file of -t MB (17) and 300,000 lines into a
#               pipe against  cat file | cat
# 3. translate: TRANSLATE of -x MiB (16) of Latin-1 text to UTF-8 against
#               iconv -f latin1 -t utf-8
# 4. start-up:  xamber -Y -C exit  against a C++ hello world (built here)
# Give -b (a Release build directory); without it a Release build is made
# in a directory of its own under /tmp, removed afterwards.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
rounds=5
loopn=100000
typemb=17
xlmib=16
while getopts "b:r:n:t:x:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    r) rounds=$OPTARG ;;
    n) loopn=$OPTARG ;;
    t) typemb=$OPTARG ;;
    x) xlmib=$OPTARG ;;
    *) sed -n '4,18p' "$0"; exit 2 ;;
  esac
done
W=$(mktemp -d /tmp/xbscript.XXXXXX)
trap 'rm -rf "$W"' EXIT
if [ -z "$build" ]; then
  build=$W/build
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber >/dev/null || exit 1
fi
XB=$(cd "$build" && pwd)/xamber
[ -x "$XB" ] || { echo "no xamber in $build" >&2; exit 1; }
cd "$W" || exit 1

# The inputs: text lines of words (TYPE), Latin-1 words with about one
# letter in eight from the upper half (TRANSLATE), the hello world.
python3 - "$typemb" "$xlmib" <<'PY' || exit 1
import random, sys
mb, mib = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(5)
words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
         "iota", "kappa", "lambda", "mu", "transfer", "packet", "window"]
lines, size = [], 0
nlines = 300000
per = max(1, mb * 1000000 // nlines)
for _ in range(nlines):
    l = []
    n = 0
    while n < per - 1:
        w = rng.choice(words)
        l.append(w)
        n += len(w) + 1
    s = " ".join(l)[: per - 1] + "\n"
    lines.append(s)
open("type.txt", "w").write("".join(lines))
b = bytearray()
letters = b"abcdefghijklmnopqrstuvwxyz"
while len(b) < mib << 20:
    for _ in range(rng.randint(2, 9)):
        b.append(rng.choice(letters) if rng.random() > 0.12 else rng.randint(0xC0, 0xFF))
    b.append(32 if rng.random() > 0.1 else 10)
open("latin1.txt", "wb").write(b[: mib << 20])
PY
cat >hello.cpp <<'EOF'
#include <iostream>
int main() { std::cout << "hello, world" << std::endl; return 0; }
EOF
g++ -O2 -o hello hello.cpp || exit 1
printf 'define \\%%i 0\nwhile < \\%%i %s { increment \\%%i }\nexit\n' "$loopn" >loop.xsc

# Each case: ours and the peer, as functions run by this shell.
names=(loop type translate start-up)
ours_loop() { HOME=$W "$XB" "$W/loop.xsc" -Y </dev/null >/dev/null; }
peer_loop() { bash -c "i=0; while [ \$i -lt $loopn ]; do i=\$((i+1)); done"; }
ours_type() { "$XB" -Y -C "type $W/type.txt, exit" </dev/null | cat >/dev/null; }
peer_type() { cat "$W/type.txt" | cat >/dev/null; }
ours_translate() { "$XB" -Y -q -C "translate $W/latin1.txt latin1-iso utf8 $W/out1.txt, exit" </dev/null >/dev/null; }
peer_translate() { iconv -f latin1 -t utf-8 "$W/latin1.txt" >"$W/out2.txt"; }
ours_start-up() { "$XB" -Y -C exit </dev/null >/dev/null; }
peer_start-up() { "$W/hello" >/dev/null; }
# One run: the wall time in seconds of FUNCTION (N times in a row for the
# start-up pair, whose runs are short: the time is per run).
timed() {
  local n=$1 fn=$2 t0 t1
  t0=$(date +%s%N)
  for ((k = 0; k < n; k++)); do "$fn" || return 1; done
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" -v n="$n" 'BEGIN { printf "%.6f", (b - a) / n / 1e9 }'
}
declare -A tours tpeer
for ((r = 1; r <= rounds; r++)); do
  for i in "${!names[@]}"; do
    n=1
    [ "${names[$i]}" = start-up ] && n=50
    tours[$i]+="$(timed $n "ours_${names[$i]}") "
    tpeer[$i]+="$(timed $n "peer_${names[$i]}") "
  done
done
cmp -s out1.txt out2.txt || echo "TRANSLATE output differs from iconv's"

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "bench/script.sh: $rounds rounds, $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg); medians in seconds"
printf '| %-10s | %-45s | %10s | %10s | %6s |\n' work peer xamber peer ratio
printf '|%s|%s|%s|%s|%s|\n' ------------ ----------------------------------------------- ------------ ------------ --------
for i in "${!names[@]}"; do
  a=$(echo "${tours[$i]}" | median)
  b=$(echo "${tpeer[$i]}" | median)
  case ${names[$i]} in
    loop) peer="the same loop in bash" ;;
    type) peer="cat file | cat ($typemb MB, 300000 lines)" ;;
    translate) peer="iconv -f latin1 -t utf-8 ($xlmib MiB)" ;;
    start-up) peer="a C++ hello world (mean of 50 runs a round)" ;;
  esac
  awk -v w="${names[$i]}" -v p="$peer" -v a="$a" -v b="$b" \
    'BEGIN { printf "| %-10s | %-45s | %10.4f | %10.4f | %6.2f |\n", w, p, a, b, (b > 0 ? a / b : 0) }'
done
