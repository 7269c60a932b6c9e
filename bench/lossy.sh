#!/usr/bin/env bash
# Lossy-line benchmark: one file through bench/tools/linesim (a pty on each
# side) with a delay each way and random faults in both directions, sent by
# two xamber processes at the start-up settings and at -e 500, and by lrzsz
# (sz -w 65536 to rz) in the same run, each case with several seeds.
#
#   bench/lossy.sh [-b builddir] [-n seeds] [-s KiB] [-d 'ms ...'] [-o table]
#
#   -b  a build directory holding xamber and bench/tools/linesim (default: a
#       Release build made in /tmp/xb-bench-rel)
#   -n  seeds per case (default 3)
#   -s  file size in KiB (default 1024)
#   -d  the delays each way to run, in milliseconds (default '20 100')
#   -o  also write the table to this file
#
# Faults per byte, both ways: drops of 1e-5 and 1e-4, and bit flips of 1e-4.
# Columns: file kB/s = file bytes (10^3) / seconds from the received file's
# creation to its last status change (the data phase), the median of the seeds with
# the slowest and fastest run beside it; wall = seconds from the sender's
# start to both ends' exit (median, worst); ideal = W x L x (1 - r)^L / RTT,
# the packets a window of W slots of L bytes gets through per round trip
# when each byte is lost with probability r (L counts packet bytes; random
# data cost about 15 % more packet bytes than file bytes at the start-up
# prefixing); SR bound = what a selective-repeat window of the same W, L, r
# and round trip reaches when every damaged packet is NAKed and sent again
# at once and nothing times out (bench/tools/srbound.py, a simulation; the
# window waits while its oldest packet is lost again, which the ideal leaves
# out), in packet kB/s as the ideal; x ideal, x bound and x lrzsz divide the
# median file kB/s by the ideal, by the bound and by lrzsz's median in the
# same case; >3x med counts the runs whose wall time passed three times the
# median wall time of their case.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
seeds=3
kib=1024
delays="20 100"
out=
while getopts "b:n:s:d:o:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) seeds=$OPTARG ;;
    s) kib=$OPTARG ;;
    d) delays=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '7,14p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j8 --target xamber linesim >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
LINESIM=$build/bench/tools/linesim
for p in "$XB" "$LINESIM"; do [ -x "$p" ] || { echo "missing $p" >&2; exit 1; }; done
command -v sz >/dev/null && command -v rz >/dev/null || {
  echo "lrzsz missing: apt-get install lrzsz" >&2; exit 1; }

W=$(mktemp -d /tmp/xblossy.XXXXXX)
trap 'rm -rf "$W"' EXIT
mkdir -p "$W/rcv"
size=$((kib * 1024))
openssl enc -aes-128-ctr -pass pass:xamber -nosalt -pbkdf2 </dev/zero 2>/dev/null | head -c $size >"$W/file"
load0=$(cut -d' ' -f1-3 /proc/loadavg)

field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" "$2"; }
median() { sort -n | awk '{v[NR]=$1} END{if (NR) print (NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2)}'; }

# run_one DELAY FAULTS SEED 'sender' 'receiver': one transfer; prints
# "file-seconds wall-seconds", or "failed".
run_one() {
  rm -f "$W/rcv"/* "$W/rep"
  # shellcheck disable=SC2086
  "$LINESIM" -k pty -d "$1" $2 -s "$3" -T 600 -o "$W/rep" \
    "cd $W && sleep 0.3 && exec $4" "cd $W/rcv && exec $5" 2>/dev/null
  if ! cmp -s "$W/file" "$W/rcv/file"; then
    echo "  (delay $1, $2, seed $3: not delivered: $(cat "$W/rep" 2>/dev/null))" >&2
    echo failed
    return
  fi
  local b c
  b=$(stat -c %.9W "$W/rcv/file") c=$(stat -c %.9Z "$W/rcv/file")
  awk -v b="$b" -v c="$c" -v w="$(field wall "$W/rep")" 'BEGIN{printf "%.3f %.3f\n", c - b, w - 0.3}'
}

programs='xamber start-up|30|4000|timeout 590 '$XB' -Y -q -i -l 3 -s file </dev/null >'$W'/a.log 2>&1|timeout 590 '$XB' -Y -q -i -l 3 -r </dev/null >'$W'/b.log 2>&1
xamber -e 500|30|500|timeout 590 '$XB' -Y -q -i -e 500 -l 3 -s file </dev/null >'$W'/a.log 2>&1|timeout 590 '$XB' -Y -q -i -e 500 -l 3 -r </dev/null >'$W'/b.log 2>&1
lrzsz sz -w 65536|||timeout 590 sz -w 65536 -b -q file 2>/dev/null|timeout 590 rz -b -q -y 2>/dev/null'
faults='drop 1e-5|-x 100000|0.00001
drop 1e-4|-x 10000|0.0001
flip 1e-4|-f 10000|0.0001'

rows=()
for d in $delays; do
  while IFS='|' read -r fname fopts rate; do
    declare -A med=()
    while IFS='|' read -r pname wslots plen scmd rcmd; do
      echo "== delay $d ms, $fname, $pname" >&2
      : >"$W/runs"
      fails=0
      for s in $(seq 1 "$seeds"); do
        r=$(run_one "$d" "$fopts" "$((s * 7 + 1))" "$scmd" "$rcmd")
        if [ "$r" = failed ]; then fails=$((fails + 1)); else echo "$r" >>"$W/runs"; fi
      done
      ideal= bound=
      [ -n "$wslots" ] && bound=$(python3 "$here/tools/srbound.py" "$wslots" "$plen" "$rate" \
        "$(awk -v d="$d" 'BEGIN{print 2 * d / 1000}')" "$size")
      [ -n "$wslots" ] && ideal=$(awk -v w="$wslots" -v l="$plen" -v r="$rate" -v d="$d" \
        'BEGIN{printf "%.0f", w * l * exp(l * log(1 - r)) / (2 * d / 1000) / 1e3}')
      if [ ! -s "$W/runs" ]; then
        rows+=("$(printf '| %4s | %-9s | %-17s | %8s | %13s | %6s | %6s | %6s | %7s | %6s | %7s | %7s | %5s | %6s |' "$d" "$fname" "$pname" failed "" "" "" "$ideal" "" "$bound" "" "" "" "$fails")")
        continue
      fi
      rates=$(awk -v s="$size" '$1 > 0 {printf "%.1f\n", s / $1 / 1e3}' "$W/runs")
      m=$(echo "$rates" | median)
      lo=$(echo "$rates" | sort -n | head -1) hi=$(echo "$rates" | sort -n | tail -1)
      wm=$(awk '{print $2}' "$W/runs" | median)
      ww=$(awk '{print $2}' "$W/runs" | sort -n | tail -1)
      over=$(awk -v m="$wm" '$2 > 3 * m {n++} END{print n + 0}' "$W/runs")
      med[$pname]=$m
      xi=$(awk -v m="$m" -v i="$ideal" 'BEGIN{if (i > 0) printf "%.2f", m / i}')
      xb=$(awk -v m="$m" -v i="$bound" 'BEGIN{if (i > 0) printf "%.2f", m / i}')
      rows+=("$(printf '| %4s | %-9s | %-17s | %8s | %13s | %6s | %6s | %6s | %7s | %6s | %7s | %7s | %5s | %6s |' \
        "$d" "$fname" "$pname" "$m" "$lo - $hi" "$wm" "$ww" "$ideal" "$xi" "$bound" "$xb" "@LRZ@" "$over" "$fails")")
    done <<<"$programs"
    # x lrzsz for this delay and fault, now that lrzsz's median is known.
    l=${med["lrzsz sz -w 65536"]:-}
    for i in "${!rows[@]}"; do
      case ${rows[$i]} in
        *@LRZ@*)
          m=$(echo "${rows[$i]}" | awk -F'|' '{gsub(/ /, "", $5); print $5}')
          x=$(awk -v m="$m" -v l="$l" 'BEGIN{if (l > 0) printf "%.2f", m / l}')
          rows[$i]=${rows[$i]/@LRZ@/$(printf '%5s' "$x")} ;;
      esac
    done
    unset med
  done <<<"$faults"
done

{
  echo "Lossy-line benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, load $load0 at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end; $kib KiB of random data, $seeds seeds per case"
  echo
  printf '| %4s | %-9s | %-17s | %8s | %13s | %6s | %6s | %6s | %7s | %6s | %7s | %7s | %5s | %6s |\n' "ms" faults sender "file kB/s" "slowest-fastest" "wall" "worst" "ideal" "x ideal" "SR bound" "x bound" "x lrzsz" ">3x med" failed
  printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' ------ ----------- ------------------- ---------- --------------- -------- -------- -------- --------- -------- --------- --------- ------- --------
  printf "%s\n" "${rows[@]}"
} | tee ${out:+"$out"}
