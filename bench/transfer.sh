#!/usr/bin/env bash
# Transfer benchmark: cat, lrzsz (sz to rz) and two
# xamber processes moving one file over a pty pair and over a socketpair,
# one hop, no relay (bench/tools/pair), for random data and for text; then
# one transfer through a line with 100 ms delay each way (bench/tools/linesim)
# to show the sliding window against window x packet length / round trip.
# The receiver always starts 0.3 s before its sender. The round trip of the
# pty itself (bench/tools/pingpong: a 92-byte packet one way, an 8-byte
# answer back, between two processes; the fastest of its rounds) bounds
# window-1 mode, which waits a round trip for each packet.
#
#   bench/transfer.sh [-b builddir] [-n repeats] [-s MiB] [-S MiB] [-o table]
#
#   -b  a build directory holding xamber and bench/tools (default: a Release
#       build made in /tmp/xb-bench-rel)
#   -n  runs of each case; the fastest counts (default 3)
#   -s  file size for cat, lrzsz and the fast settings (default 64 MiB)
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
# protocol asks for); x cat and x lrzsz = MB/s over the rate of cat / lrzsz
# for the same data on the same channel in this run, f x cat and f x lrzsz
# the same for file MB/s; CPU A and CPU B = user + system seconds of the
# sending and the receiving side; wire/B = bytes on the wire in both
# directions per byte of file, taken from the kernel's write counters of
# the two processes: everything the sender wrote plus everything the
# receiver wrote less the file it wrote (both sides write nothing else but
# a few bytes of messages).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
reps=3
mib=64
basic_mib=4
out=
while getopts "b:n:s:S:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) reps=$OPTARG ;;
    s) mib=$OPTARG ;;
    S) basic_mib=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '12,20p' "$0"; exit 2 ;;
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
mkdir -p "$W/rcv"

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

# ---- Running one case ----
# run_case NAME KIND FILE 'command A' 'command B': runs the case $reps
# times, checks the received file, and leaves the fastest run's report in
# $W/best (empty when no run delivered the file).
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" "$2"; }
run_case() {
  local kind=$2 file=$3 a=$4 b=$5 best=
  : >"$W/best"
  for _ in $(seq 1 "$reps"); do
    rm -f "$W/rcv"/*
    local t0 rf
    rf=$W/rcv/$(basename "$file")
    t0=$(date +%s.%N)
    "$PAIR" -k "$kind" -D 0.3 -T 300 -o "$W/rep" "$a" "$b" 2>/dev/null
    if [ -f "$rf" ]; then
      local d
      d=$(awk -v c="$(stat -c %.9Z "$rf")" -v t="$t0" 'BEGIN{printf "%.3f", c - t - 0.3}')
      # From the file's creation to its last change: the time the data
      # itself took, without what each end does before and after the file.
      fs=$(awk -v c="$(stat -c %.9Z "$rf")" -v b="$(stat -c %.9W "$rf")" 'BEGIN{if (b > 0) printf "%.3f", c - b}')
      sed -i "s/\$/ done=$d file=$fs/" "$W/rep"
    fi
    if ! cmp -s "$file" "$rf"; then
      echo "  ($1 on $kind: file not delivered intact: $(cat "$W/rep"))" >&2
      continue
    fi
    local wall
    wall=$(field wall "$W/rep")
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN{exit !(a<b)}'; then
      best=$wall
      cp "$W/rep" "$W/best"
    fi
  done
}

# Commands for each side. Xamber's line is the descriptor it is given: on a
# pty the slave or master as descriptor 3 in local mode (-l 3); a socket has
# no line speed, which a local transfer needs, so on a socketpair both ends
# run in remote mode on their standard input (-l 0), as the far-end partner
# runs on a terminal. Remote mode offers streaming on its own and pauses half
# a second at the end of a transfer; that half second is in the wall time.
xb_cmds() {  # xb_cmds KIND FILE OPTIONS: sets A and B
  local line=3 redir="</dev/null"
  if [ "$1" = socketpair ]; then line=0; redir=""; fi
  A="cd $W && exec $XB $3 -q -i -l $line -s $(basename "$2") $redir >$W/a.log 2>&1"
  B="cd $W/rcv && exec $XB $3 -q -i -l $line -r $redir >$W/b.log 2>&1"
}

printf '%s\n' "set streaming off" >"$W/nostream.ini"
# The pty's own round trip, measured just before each window-1 case on it:
# the fastest of 3000 rounds bounds what one packet per round trip can
# carry (the median is shown beside it).
rtt_us= rtt_med=
rows=()
bounds=()
declare -A rate frate
add_row() {  # add_row CHANNEL DATA NAME BYTES: a table row from $W/best
  local ch=$1 data=$2 name=$3 size=$4
  if [ ! -s "$W/best" ]; then
    rows+=("$(printf '| %-10s | %-6s | %-34s | %5s | %8s | %8s | %8s | %8s | %6s | %7s | %6s | %7s | %6s | %6s | %6s |' "$ch" "$data" "$name" "$((size / 1048576))" "failed" "" "" "" "" "" "" "" "" "" "")")
    return
  fi
  local r
  r=$(awk -v s="$size" -v w="$(field wall "$W/best")" 'BEGIN{printf "%.1f", s / w / 1e6}')
  rate["$ch/$data/$name"]=$r
  local c=${rate["$ch/$data/cat"]:-} l=${rate["$ch/$data/lrzsz sz -> rz"]:-}
  local fc=${frate["$ch/$data/cat"]:-} fl=${frate["$ch/$data/lrzsz sz -> rz"]:-}
  local xc xl
  xc=$(awk -v r="$r" -v c="$c" 'BEGIN{if (c > 0) printf "%.2f", r / c}')
  xl=$(awk -v r="$r" -v c="$l" 'BEGIN{if (c > 0) printf "%.2f", r / c}')
  local lr dr fr
  lr=$(awk -v s="$size" -v d="$(field a_end "$W/best")" 'BEGIN{if (d > 0) printf "%.1f", s / d / 1e6}')
  dr=$(awk -v s="$size" -v d="$(field done "$W/best")" 'BEGIN{if (d > 0) printf "%.1f", s / d / 1e6}')
  fr=$(awk -v s="$size" -v d="$(field file "$W/best")" 'BEGIN{if (d > 0) printf "%.1f", s / d / 1e6}')
  # cat's file is made by the shell before any data comes: its whole run
  # is the data's time.
  [ "$name" = cat ] && fr=$dr
  frate["$ch/$data/$name"]=$fr
  local fxc fxl
  fxc=$(awk -v r="$fr" -v c="$fc" 'BEGIN{if (c > 0 && r > 0) printf "%.2f", r / c}')
  fxl=$(awk -v r="$fr" -v c="$fl" 'BEGIN{if (c > 0 && r > 0) printf "%.2f", r / c}')
  local cpua cpub wire
  cpua=$(awk -v u="$(field a_user "$W/best")" -v s="$(field a_sys "$W/best")" 'BEGIN{printf "%.2f", u + s}')
  cpub=$(awk -v u="$(field b_user "$W/best")" -v s="$(field b_sys "$W/best")" 'BEGIN{printf "%.2f", u + s}')
  wire=$(awk -v a="$(field a_wchar "$W/best")" -v b="$(field b_wchar "$W/best")" -v s="$size" \
    'BEGIN{printf "%.3f", (a + b - s) / s}')
  rows+=("$(printf '| %-10s | %-6s | %-34s | %5s | %8s | %8s | %8s | %8s | %6s | %7s | %6s | %7s | %6s | %6s | %6s |' \
    "$ch" "$data" "$name" "$((size / 1048576))" "$r" "$lr" "$dr" "$fr" "$xc" "$xl" "$fxc" "$fxl" "$cpua" "$cpub" "$wire")")
  case $name in
    *"basic, no streaming"*) [ "$ch" = pty ] && bounds+=("$(awk -v d="$data" -v n="$name" -v f="$fr" -v w="$wire" -v t="$rtt_us" -v m="$rtt_med" 'BEGIN{
      b = 100 / w / (t / 1e6) / 1e6
      printf "| %s | %s | %s | %.2f | %.0f | %.0f | %.2f |", d, n, f, b, t, m, (b > 0 ? f / b : 0) }')") ;;
  esac
}

for ch in pty socketpair; do
  for data in random text; do
    f=$W/$data
    size=$(stat -c %s "$f")
    echo "== $ch, $data" >&2
    run_case cat "$ch" "$f" "cd $W && exec cat $data" "cd $W/rcv && exec head -c $size >$data"
    add_row "$ch" "$data" cat "$size"
    run_case lrzsz "$ch" "$f" "cd $W && exec sz -b -q $data 2>/dev/null" "cd $W/rcv && exec rz -b -q -y 2>/dev/null"
    add_row "$ch" "$data" "lrzsz sz -> rz" "$size"
    for settings in basic fast; do
      opts="" sf=$f
      if [ $settings = basic ]; then opts="-v 1 -e 90"; sf=$W/$data.small; fi
      ssize=$(stat -c %s "$sf")
      # Without streaming: local mode does not stream on its own; remote
      # mode (the socketpair) needs streaming turned off.
      base="-Y"
      [ "$ch" = socketpair ] && base="-y $W/nostream.ini"
      xb_cmds "$ch" "$sf" "$base $opts"
      if [ "$ch" = pty ] && [ $settings = basic ]; then
        "$PINGPONG" -k pty -r 3000 >"$W/rtt"
        rtt_us=$(sed -n 's/.*rtt_min_us=\([0-9.]*\).*/\1/p' "$W/rtt")
        rtt_med=$(sed -n 's/.*rtt_median_us=\([0-9.]*\).*/\1/p' "$W/rtt")
      fi
      run_case "xamber $settings" "$ch" "$sf" "$A" "$B"
      if grep -q "not available" "$W/a.log" "$W/b.log" 2>/dev/null; then
        rows+=("$(printf '| %-10s | %-6s | %-34s | %5s | %8s | %8s | %8s | %6s | %7s | %6s | %7s | %6s | %6s | %6s |' "$ch" "$data" "xamber $settings, no streaming" "" "n/a" "" "" "" "" "" "" "" "" "" "")")
      else
        add_row "$ch" "$data" "xamber $settings, no streaming" "$ssize"
      fi
      # With streaming on a reliable channel (-I: reliable connection,
      # which also asks for a clear channel).
      xb_cmds "$ch" "$sf" "-Y -I $opts"
      run_case "xamber $settings streaming" "$ch" "$sf" "$A" "$B"
      add_row "$ch" "$data" "xamber $settings, streaming (-I)" "$ssize"
    done
  done
done

# ---- Sliding window over a delayed line ----
# 100 ms each way, the fast window (30 slots x 4000 bytes), no streaming:
# at most 30 x 4000 bytes can be on their way per round trip of 0.2 s.
dsize=$((8 * 1048576))
head -c $dsize "$W/random" >"$W/delayed"
dsize=$(stat -c %s "$W/delayed")
echo "== linesim, 100 ms each way" >&2
rm -f "$W/rcv"/*
"$LINESIM" -k pty -d 100 -T 280 -o "$W/drep" \
  "cd $W && sleep 0.3 && exec $XB -Y -q -i -l 3 -s delayed </dev/null >$W/a.log 2>&1" \
  "cd $W/rcv && exec $XB -Y -q -i -l 3 -r </dev/null >$W/b.log 2>&1" 2>/dev/null
dok=ok
cmp -s "$W/delayed" "$W/rcv/delayed" || dok="NOT DELIVERED: $(cat "$W/drep")"
dwall=$(awk -v w="$(field wall "$W/drep")" 'BEGIN{printf "%.3f", w - 0.3}')
dline=$(awk -v s="$dsize" -v w="$dwall" -v ab="$(field ab_out "$W/drep")" 'BEGIN{
  lim = 30 * 4000 / 0.2
  printf "| delay 100 ms each way | 30 x 4000 | %.0f | %.0f | %.0f | %.2f |", s / w / 1e3, ab / w / 1e3, lim / 1e3, ab / w / lim }')

{
  echo "Transfer benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, load $load0 at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end, best of $reps"
  echo
  printf '| %-10s | %-6s | %-34s | %5s | %8s | %8s | %8s | %8s | %6s | %7s | %6s | %7s | %6s | %6s | %6s |\n' channel data case MiB "MB/s" "local MB/s" "done MB/s" "file MB/s" "x cat" "x lrzsz" "f x cat" "f x lrzsz" "CPU A" "CPU B" "wire/B"
  printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ------------ -------- ------------------------------------ ------- ---------- ---------- ---------- ---------- -------- --------- -------- --------- -------- -------- --------
  printf '%s\n' "${rows[@]}"
  echo
  echo "| data | case (pty) | file MB/s | round-trip bound MB/s | fastest pty round trip, us | median, us | x bound |"
  echo "|---|---|---|---|---|---|---|"
  printf '%s\n' "${bounds[@]}"
  echo
  echo "| line | window x length | file kB/s | wire kB/s | window x length / round trip, kB/s | wire / limit |"
  echo "|---|---|---|---|---|---|"
  echo "$dline"
  [ "$dok" = ok ] || echo "delayed transfer: $dok"
} | tee ${out:+"$out"}
