#!/usr/bin/env bash
# REMOTE DIRECTORY benchmark: a client asks a server for the listing of a
# directory of many files, over a pty pair (socat), the reply written into
# a file.
#
#   bench/remotedir.sh [-b builddir] [-f files] [-r runs]
#
# The server runs in remote mode (the pty its controlling terminal) in a
# directory of -f files (default 20000); each run asks once, -r runs
# (default 3), the fastest counts. Also timed: REMOTE PWD (the cost of a
# request with a short reply), and the listing's size.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
files=20000
runs=3
while getopts "b:f:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) files=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '4,11p' "$0"; exit 2 ;;
  esac
done
command -v socat >/dev/null || { echo "socat is needed"; exit 1; }
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
XB=$build/xamber
W=$(mktemp -d /tmp/xbremdir.XXXXXX)
L=$W/line
SOCAT=
trap '[ -n "$SOCAT" ] && kill "$SOCAT" 2>/dev/null; rm -f "/var/lock/LCK..${L##*/}"; rm -rf "$W"' EXIT
mkdir -p "$W/srv" "$W/cli"
(cd "$W/srv" && seq -f 'file%05g.dat' 1 "$files" | xargs touch)

(cd "$W/srv" && exec socat pty,rawer,link="$L" EXEC:"$XB -Y -q -x",pty,setsid,ctty,rawer 2>/dev/null) &
SOCAT=$!
for _ in $(seq 1 100); do [ -e "$L" ] && break; sleep 0.05; done
sleep 0.3

# best COMMAND: the fastest of $runs runs of one client command, in seconds.
best() {
  local b="" t0 t1 s
  printf 'set protocol xamber {} {} {}\n%s\n' "$1" >"$W/cli/cmd"
  for _ in $(seq 1 "$runs"); do
    t0=$(date +%s%N)
    (cd "$W/cli" && "$XB" -Y -l "$L" -C 'take cmd, exit' </dev/null >/dev/null 2>&1)
    t1=$(date +%s%N)
    s=$(( t1 - t0 ))
    if [ -z "$b" ] || [ "$s" -lt "$b" ]; then b=$s; fi
  done
  awk -v n="$b" 'BEGIN { printf "%.3f", n / 1e9 }'
}

echo "== REMOTE DIRECTORY of $files files over a pty pair"
t_pwd=$(best "remote pwd > pwd.txt")
t_dir=$(best "remote directory > list.txt")
lines=$(wc -l <"$W/cli/list.txt")
bytes=$(wc -c <"$W/cli/list.txt")
echo "REMOTE PWD (client start, request, exit): $t_pwd s"
echo "REMOTE DIRECTORY: $t_dir s for $lines lines, $bytes bytes"
awk -v a="$t_dir" -v b="$t_pwd" -v n="$lines" -v c="$bytes" \
  'BEGIN { d = a - b; if (d <= 0) d = 0.001; printf "listing alone: %.3f s, %.1f us a name, %.2f MB/s\n", d, d / n * 1e6, c / d / 1e6 }'
(cd "$W/cli" && printf 'remote exit\n' >bye && "$XB" -Y -l "$L" -C 'take bye, exit' </dev/null >/dev/null 2>&1)
