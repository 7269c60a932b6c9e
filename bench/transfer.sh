#!/usr/bin/env bash
# Transfer benchmark: cat, lrzsz (sz to rz) and two xamber processes moving
# one file over a pty pair and over a socketpair, one hop, no relay
# (bench/tools/pair), for random data and for text; then one transfer
# through a line with 100 ms delay each way (bench/tools/linesim) to show
# the sliding window against window x packet length / round trip.
# The cases run interleaved, in rounds: each round runs every case once, so
# that a slow spell of this shared machine falls on all of them alike, and
# the table gives the median of the rounds for each figure. The receiver
# always starts 0.3 s before its sender. The round trip of the pty itself
# (bench/tools/pingpong: a 92-byte packet one way, an 8-byte answer back,
# between two processes), measured in every round, bounds window-1 mode,
# which waits a round trip for each packet.
#
#   bench/transfer.sh [-b builddir] [-n rounds] [-s MiB] [-S MiB] [-o table]
#
#   -b  a build directory holding xamber and bench/tools (default: a Release
#       build made in /tmp/xb-bench-rel)
#   -n  rounds; every figure is the median of the rounds (default 5)
#   -s  file size for cat, lrzsz and the fast settings (default 32 MiB)
#   -S  file size for the basic settings, whose 90-byte packets make each
#       run long (default 4 MiB)
#   -o  also write the table to this file
#
# Columns: MB/s = file bytes / wall seconds (10^6 bytes), from the sender's
# start until both ends have exited; local MB/s = file bytes / seconds until
# the sending side (the local one on the pty) had exited; done MB/s = file
# bytes / seconds until the receiver had closed the file (its status-change
# time), which leaves out what an end does after the file (remote mode's
# half-second pause, the program's exit); file MB/s = file bytes / seconds
# from the received file's creation to its last change, the time the data
# itself took (without the pauses before and after the file that the
# protocol asks for); each rate is the file size over the median of the
# rounds' times; x cat and x lrzsz = MB/s over the rate of cat / lrzsz for
# the same data on the same channel in this run, f x cat and f x lrzsz the
# same for file MB/s; CPU A and CPU B = user + system seconds of the sending
# and the receiving side; wire/B = bytes on the wire in both directions per
# byte of file, taken from the kernel's write counters of the two
# processes: everything the sender wrote plus everything the receiver wrote
# less the file it wrote (both sides write nothing else but a few bytes of
# messages).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
rounds=5
mib=32
basic_mib=4
out=
while getopts "b:n:s:S:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) rounds=$OPTARG ;;
    s) mib=$OPTARG ;;
    S) basic_mib=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '15,23p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber pair linesim pingpong >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
PAIR=$build/bench/tools/pair
LINESIM=$build/bench/tools/linesim
PINGPONG=$build/bench/tools/pingpong
for p in "$XB" "$PAIR" "$LINESIM" "$PINGPONG"; do [ -x "$p" ] || { echo "missing $p" >&2; exit 1; }; done
command -v sz >/dev/null && command -v rz >/dev/null || {
  echo "lrzsz missing: apt-get install lrzsz" >&2; exit 1; }

load0=$(cut -d' ' -f1-3 /proc/loadavg)
W=$(mktemp -d /tmp/xbbench.XXXXXX)
trap 'rm -rf "$W"' EXIT
mkdir -p "$W/rcv" "$W/res"

# ---- Data ----
# Random bytes from a seeded stream cipher (the same file in every run) and
# text lines made of words, both cut to the size asked for.
make_random() {  # make_random FILE MiB
  openssl enc -aes-128-ctr -pass pass:xamber -nosalt -pbkdf2 </dev/zero 2>/dev/null | head -c $(($2 * 1048576)) >"$1"
}
make_text() {  # make_text FILE MiB
  python3 - "$1" $(($2 * 1048576)) <<'PY'
import random, sys
path, size = sys.argv[1], int(sys.argv[2])
random.seed(13)
words = ("the of and to in is that for it as was with be by on not he this are or his from at which but "
         "have an they you were her she there one all we their can has been if more when will would who "
         "so no transfer packet window line modem file text data channel byte sequence error").split()
out, n = [], 0
while n < size:
    line = " ".join(random.choice(words) for _ in range(random.randint(3, 14))) + "\n"
    out.append(line); n += len(line)
open(path, "w").write("".join(out)[:size])
PY
}
for kind in random text; do
  make_$kind "$W/$kind" "$mib"
  head -c $((basic_mib * 1048576)) "$W/$kind" >"$W/$kind.small"
done
dsize=$((8 * 1048576))
head -c $dsize "$W/random" >"$W/delayed"
dsize=$(stat -c %s "$W/delayed")

# ---- The cases ----
# One line each: channel, data, name, file, command A, command B.
# Xamber's line is the descriptor it is given: on a pty the slave or master
# as descriptor 3 in local mode (-l 3); a socket has no line speed, which a
# local transfer needs, so on a socketpair both ends run in remote mode on
# their standard input (-l 0), as the far-end partner runs on a terminal.
# Remote mode offers streaming on its own and, on a terminal, pauses half a
# second at the end of a transfer; that half second is in the wall time. On
# the pty the last case runs both ends that way too.
printf '%s\n' "set streaming off" >"$W/nostream.ini"
cases=()
add_case() { cases+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'"$5"$'\t'"$6"); }
xb_case() {  # xb_case CHANNEL DATA NAME FILE OPTIONS [LINE]
  local line=${6:-3} redir="</dev/null"
  if [ "$1" = socketpair ] || [ "$line" = 0 ]; then line=0; redir=""; fi
  add_case "$1" "$2" "$3" "$4" \
    "cd $W && exec $XB $5 -q -i -l $line -s $(basename "$4") $redir >$W/a.log 2>&1" \
    "cd $W/rcv && exec $XB $5 -q -i -l $line -r $redir >$W/b.log 2>&1"
}
for ch in pty socketpair; do
  for data in random text; do
    f=$W/$data
    size=$(stat -c %s "$f")
    add_case "$ch" "$data" cat "$f" "cd $W && exec cat $data" "cd $W/rcv && exec head -c $size >$data"
    add_case "$ch" "$data" "lrzsz sz -> rz" "$f" \
      "cd $W && exec sz -b -q $data 2>/dev/null" "cd $W/rcv && exec rz -b -q -y 2>/dev/null"
    for settings in basic fast; do
      opts="" sf=$f
      if [ $settings = basic ]; then opts="-v 1 -e 90"; sf=$W/$data.small; fi
      # Without streaming: local mode does not stream on its own; remote
      # mode (the socketpair) needs streaming turned off.
      base="-Y"
      [ "$ch" = socketpair ] && base="-y $W/nostream.ini"
      xb_case "$ch" "$data" "xamber $settings, no streaming" "$sf" "$base $opts"
      # With streaming on a reliable channel (-I: reliable connection,
      # which also asks for a clear channel).
      xb_case "$ch" "$data" "xamber $settings, streaming (-I)" "$sf" "-Y -I $opts"
    done
    [ "$ch" = pty ] && xb_case "$ch" "$data" "xamber fast, remote mode (-l 0)" "$f" "-Y" 0
  done
done

# ---- Running the rounds ----
# run_once ID ROUND: one run of case ID; its report (the pair's fields and
# done= and file=) goes to $W/res/ID.ROUND when the file arrived intact.
run_once() {
  local id=$1 r=$2 ch data name file a b
  IFS=$'\t' read -r ch data name file a b <<<"${cases[$id]}"
  rm -f "$W/rcv"/*
  local t0 rf
  rf=$W/rcv/$(basename "$file")
  t0=$(date +%s.%N)
  "$PAIR" -k "$ch" -D 0.3 -T 300 -o "$W/rep" "$a" "$b" 2>/dev/null
  if ! cmp -s "$file" "$rf"; then
    echo "  ($name, $ch, $data: file not delivered intact: $(cat "$W/rep"))" >&2
    return
  fi
  # done: until the receiver closed the file; file: from the file's
  # creation to its last change, the time the data itself took.
  awk -v c="$(stat -c %.9Z "$rf")" -v b="$(stat -c %.9W "$rf")" -v t="$t0" \
    '{ printf "%s done=%.3f file=%s\n", $0, c - t - 0.3, (b > 0 ? sprintf("%.3f", c - b) : "") }' \
    "$W/rep" >"$W/res/$id.$r"
}
# The pty's own round trip: the fastest and the median of 3000 rounds.
run_rtt() {  # run_rtt ROUND
  "$PINGPONG" -k pty -r 3000 >"$W/res/rtt.$1"
}
run_delayed() {  # run_delayed ROUND
  rm -f "$W/rcv"/*
  "$LINESIM" -k pty -d 100 -T 280 -o "$W/drep" \
    "cd $W && sleep 0.3 && exec $XB -Y -q -i -l 3 -s delayed </dev/null >$W/a.log 2>&1" \
    "cd $W/rcv && exec $XB -Y -q -i -l 3 -r </dev/null >$W/b.log 2>&1" 2>/dev/null
  if cmp -s "$W/delayed" "$W/rcv/delayed"; then
    cp "$W/drep" "$W/res/delayed.$1"
  else
    echo "  (delayed line: file not delivered intact: $(cat "$W/drep"))" >&2
  fi
}
for r in $(seq 1 "$rounds"); do
  echo "== round $r of $rounds (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  run_rtt "$r"
  for id in "${!cases[@]}"; do run_once "$id" "$r"; done
  run_delayed "$r"
done

# ---- Medians ----
# med ID EXPR: the median over the rounds of an awk expression of the
# report's fields (f["wall"], ...); empty when no round delivered.
med() {
  cat "$W/res/$1".* 2>/dev/null | awk "{
      delete f
      for (i = 1; i <= NF; i++) { split(\$i, kv, \"=\"); f[kv[1]] = kv[2] }
      v = $2
      if (v != \"\") print v
    }" | sort -g | awk '{ a[NR] = $1 } END { if (NR) printf "%.6g", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'
}
rate() { awk -v s="$1" -v t="$2" 'BEGIN { if (t > 0) printf "%.1f", s / t / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2f", a / b }'; }
rowfmt='| %-10s | %-6s | %-34s | %5s | %8s | %8s | %8s | %8s | %6s | %7s | %6s | %7s | %6s | %6s | %6s | %6s |'
rows=()
bounds=()
declare -A wrate frate
for id in "${!cases[@]}"; do
  IFS=$'\t' read -r ch data name file _ _ <<<"${cases[$id]}"
  size=$(stat -c %s "$file")
  n=$(ls "$W/res/$id".* 2>/dev/null | wc -l)
  if [ "$n" = 0 ]; then
    rows+=("$(printf "$rowfmt" "$ch" "$data" "$name" "$((size / 1048576))" failed "" "" "" "" "" "" "" "" "" "" 0)")
    continue
  fi
  r=$(rate "$size" "$(med "$id" 'f["wall"]')")
  lr=$(rate "$size" "$(med "$id" 'f["a_end"]')")
  dr=$(rate "$size" "$(med "$id" 'f["done"]')")
  # cat's file is made by the shell before any data come: its whole run
  # is the data's time.
  if [ "$name" = cat ]; then fr=$dr; else fr=$(rate "$size" "$(med "$id" 'f["file"]')"); fi
  wrate["$ch/$data/$name"]=$r
  frate["$ch/$data/$name"]=$fr
  c=${wrate["$ch/$data/cat"]:-} l=${wrate["$ch/$data/lrzsz sz -> rz"]:-}
  fc=${frate["$ch/$data/cat"]:-} fl=${frate["$ch/$data/lrzsz sz -> rz"]:-}
  xc=$(ratio "$r" "$c") xl=$(ratio "$r" "$l") fxc=$(ratio "$fr" "$fc") fxl=$(ratio "$fr" "$fl")
  cpua=$(med "$id" 'f["a_user"] + f["a_sys"]')
  cpub=$(med "$id" 'f["b_user"] + f["b_sys"]')
  wire=$(med "$id" "(f[\"a_wchar\"] + f[\"b_wchar\"] - $size) / $size")
  rows+=("$(printf "$rowfmt" "$ch" "$data" "$name" "$((size / 1048576))" "$r" "$lr" "$dr" "$fr" "$xc" "$xl" \
    "$fxc" "$fxl" "$(printf %.2f "$cpua")" "$(printf %.2f "$cpub")" "$(printf %.3f "$wire")" "$n")")
  if [ "$ch" = pty ] && [ "$name" = "xamber basic, no streaming" ]; then
    rtt_min=$(med rtt 'f["rtt_min_us"]')
    rtt_med=$(med rtt 'f["rtt_median_us"]')
    bounds+=("$(awk -v d="$data" -v n="$name" -v f="$fr" -v w="$wire" -v t="$rtt_min" -v m="$rtt_med" 'BEGIN{
      b = 100 / w / (t / 1e6) / 1e6
      printf "| %s | %s | %s | %.2f | %.0f | %.0f | %.2f |", d, n, f, b, t, m, (b > 0 ? f / b : 0) }')")
  fi
done
dn=$(ls "$W/res/delayed".* 2>/dev/null | wc -l)
dline="| delay 100 ms each way | 30 x 4000 | failed | | 600 | |"
if [ "$dn" -gt 0 ]; then
  dwall=$(med delayed 'f["wall"] - 0.3')
  dab=$(med delayed 'f["ab_out"]')
  dline=$(awk -v s="$dsize" -v w="$dwall" -v ab="$dab" 'BEGIN{
    lim = 30 * 4000 / 0.2
    printf "| delay 100 ms each way | 30 x 4000 | %.0f | %.0f | %.0f | %.2f |", s / w / 1e3, ab / w / 1e3, lim / 1e3, ab / w / lim }')
fi

{
  echo "Transfer benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, load $load0 at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end, medians of $rounds interleaved rounds"
  echo
  printf "$rowfmt\n" channel data case MiB "MB/s" "local MB/s" "done MB/s" "file MB/s" "x cat" "x lrzsz" "f x cat" "f x lrzsz" "CPU A" "CPU B" "wire/B" runs
  printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ------------ -------- ------------------------------------ ------- ---------- ---------- ---------- ---------- -------- --------- -------- --------- -------- -------- -------- --------
  printf '%s\n' "${rows[@]}"
  echo
  echo "| data | case (pty) | file MB/s | round-trip bound MB/s | fastest pty round trip, us | median, us | x bound |"
  echo "|---|---|---|---|---|---|---|"
  printf '%s\n' "${bounds[@]}"
  echo
  echo "| line | window x length | file kB/s | wire kB/s | window x length / round trip, kB/s | wire / limit |"
  echo "|---|---|---|---|---|---|"
  echo "$dline"
} | tee ${out:+"$out"}
