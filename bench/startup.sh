#!/usr/bin/env bash
# Start-up and many-small-files benchmark.
#
#   bench/startup.sh [-b builddir] [-n runs] [-f files] [-r rounds]
#
# 1. Start-up: `xamber -Y -q -C exit` (read the options, run one command,
#    end) and, for scale, `/bin/true`; with hyperfine when it is installed
#    (Debian package hyperfine; installed here when apt-get can), else a
#    loop of -n runs timed by the shell.
# 2. Small files: transfers of -f files (default 1000) of 1 to 2000 bytes
#    each, and of as many files of 100 bytes, over a pty pair
#    (bench/tools/pair), xamber at its start-up settings and lrzsz's sz to
#    rz for comparison, with the pty's round trip (bench/tools/pingpong,
#    2000 ping-pongs of 15 bytes each way) beside them: -r rounds (default
#    5), each running every case once, interleaved, and each figure the
#    median of the rounds. "ms a file" is the wall time (from the sender's
#    start to both ends' exit, the start-up pause of the protocol driver
#    included) over the number of files; "data phase" the time from the
#    first received file's creation to the last one's last change, over
#    the number of files. Each file costs xamber four answered packets (F,
#    A, D, Z): "x 4 rtt" is its data phase over four median round trips
#    of the same round's pty.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
runs=200
nfiles=1000
rounds=5
while getopts "b:n:f:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) sed -n '4,22p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber pair pingpong >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
PAIR=$build/bench/tools/pair
PINGPONG=$build/bench/tools/pingpong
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

# ---- Small files ----
# run_small SET NAME ROUND: one transfer of file set SET (0: 1 to 2000
# bytes, 100: 100 bytes) by NAME (xamber or lrzsz); the pair's report with
# the data phase (phase=) goes to $W/res/SET.NAME.ROUND when every file
# arrived intact.
run_small() {
  local set=$1 name=$2 r=$3 a b
  rm -f "$W/recv"/*
  if [ "$name" = xamber ]; then
    a="cd $W/send$set && exec $XB -Y -q -i -l 3 -s * </dev/null >$W/a.log 2>&1"
    b="cd $W/recv && exec $XB -Y -q -i -l 3 -r </dev/null >$W/b.log 2>&1"
  else
    a="cd $W/send$set && exec sz -b -q * 2>/dev/null"
    b="cd $W/recv && exec rz -b -q -y 2>/dev/null"
  fi
  "$PAIR" -k pty -D 0.3 -T 300 -o "$W/rep" "$a" "$b" 2>/dev/null
  local bad=0
  for f in "$W/send$set"/*; do cmp -s "$f" "$W/recv/$(basename "$f")" || bad=$((bad + 1)); done
  if [ $bad != 0 ]; then
    echo "  ($name, set $set: $bad files not delivered intact: $(cat "$W/rep"))" >&2
    return
  fi
  # The data phase: from the first received file's creation to the last
  # one's last status change.
  local first last
  first=$(stat -c %.9W "$W/recv/f0000.dat")
  last=$(stat -c %.9Z "$W/recv/$(printf 'f%04d.dat' $((nfiles - 1)))")
  awk -v b="$first" -v c="$last" '{ printf "%s phase=%.6f\n", $0, (b > 0 && c > b ? c - b : 0) }' \
    "$W/rep" >"$W/res/$set.$name.$r"
}
# med EXPR FILES...: the median over the files (one report each) of an
# awk expression of the report's fields.
med() {
  local expr=$1
  shift
  cat "$@" 2>/dev/null | awk "{
      delete f
      for (i = 1; i <= NF; i++) { split(\$i, kv, \"=\"); f[kv[1]] = kv[2] }
      print $expr
    }" | sort -g | awk '{ a[NR] = $1 } END { if (NR) printf "%.6g", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'
}
mkdir -p "$W/recv" "$W/res"
for set in 0 100; do
  mkdir -p "$W/send$set"
  python3 - "$W/send$set" "$nfiles" "$set" <<'PY'
import os, random, sys
d, n, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(5)
for i in range(n):
    open(os.path.join(d, "f%04d.dat" % i), "wb").write(os.urandom(size or random.randint(1, 2000)))
PY
done
load0=$(cut -d' ' -f1-3 /proc/loadavg)
for r in $(seq 1 "$rounds"); do
  echo "== small files, round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  for set in 0 100; do
    "$PINGPONG" -k pty -n 15 -m 15 -r 2000 >"$W/res/$set.rtt.$r"
    run_small "$set" xamber "$r"
    run_small "$set" lrzsz "$r"
  done
done
echo "== small files over a pty pair, medians of $rounds interleaved rounds (load $load0 at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end)"
printf '| %-11s | %-6s | %7s | %9s | %16s | %8s | %7s | %7s | %6s | %7s |\n' files sender wall "ms a file" "data phase, ms" "files/s" "CPU A" "CPU B" runs "x 4 rtt"
echo "|---|---|---|---|---|---|---|---|---|---|"
for set in 0 100; do
  label="$nfiles x 100 B"
  [ "$set" = 0 ] && label="$nfiles x 1-2000 B"
  for name in xamber lrzsz; do
    files=("$W/res/$set.$name".*)
    if [ ! -e "${files[0]}" ]; then
      printf '| %-11s | %-6s | failed |\n' "$label" "$name"
      continue
    fi
    wall=$(med 'f["wall"]' "${files[@]}")
    phase=$(med 'f["phase"]' "${files[@]}")
    cpua=$(med 'f["a_user"] + f["a_sys"]' "${files[@]}")
    cpub=$(med 'f["b_user"] + f["b_sys"]' "${files[@]}")
    # The data phase over four round trips of the same round, per round.
    x4=$(for f in "${files[@]}"; do
      rt=$(med 'f["rtt_median_us"]' "$W/res/$set.rtt.${f##*.}")
      awk -v p="$(med 'f["phase"]' "$f")" -v n="$nfiles" -v t="$rt" 'BEGIN { if (t > 0) printf "%.4f\n", p / n / (4 * t / 1e6) }'
    done | sort -g | awk '{ a[NR] = $1 } END { if (NR) printf "%.2f", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }')
    [ "$name" = lrzsz ] && x4=""
    awk -v l="$label" -v s="$name" -v w="$wall" -v p="$phase" -v n="$nfiles" -v a="$cpua" -v b="$cpub" -v k="${#files[@]}" -v x="$x4" 'BEGIN {
      printf "| %-11s | %-6s | %7.3f | %9.3f | %16.3f | %8.0f | %7.2f | %7.2f | %6d | %7s |\n", l, s, w, w * 1000 / n, p * 1000 / n, n / w, a, b, k, x }'
  done
done
for set in 0 100; do
  echo "pty round trip (15 bytes each way), set $set rounds: median $(med 'f["rtt_median_us"]' "$W/res/$set.rtt".*) us, fastest $(med 'f["rtt_min_us"]' "$W/res/$set.rtt".*) us (medians of the rounds)"
done
