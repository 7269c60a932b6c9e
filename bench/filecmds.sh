#!/usr/bin/env bash
# File-command benchmark: the real program running one command from a
# command file, against the coreutils doing the same where there is one.
#
#   bench/filecmds.sh [-b builddir] [-f files] [-t MiB] [-c MiB] [-r runs]
#
# Cases: DIRECTORY /SORT:SIZE over -f files (default 100000, random sizes)
# against ls -lS; TYPE /TAIL:10 of a -t MiB text file (default 1024)
# against tail -n 10 (which seeks from the end; TYPE reads every line);
# COPY /TOB64 and COPY /FROMB64 of -c MiB of random data (default 500)
# against base64 -w 72 and base64 -d; DELETE * and PURGE /KEEP:1 over -f
# files against rm. Each case runs -r times (default 3, the fastest
# counts); the tree of files is made anew for every destructive run.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
nfiles=100000
typemib=1024
copymib=500
runs=3
while getopts "b:f:t:c:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    t) typemib=$OPTARG ;;
    c) copymib=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '4,14p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
XB=$(cd "$build" && pwd)/xamber
W=$(mktemp -d /tmp/xbfilecmds.XXXXXX)
trap 'rm -rf "$W"' EXIT
cd "$W" || exit 1

# best CMD...: the fastest wall time of $runs runs (seconds), with PREP
# (a shell text, may be empty) run before each, untimed.
PREP=
best() {
  local b="" t0 t1 d
  for _ in $(seq 1 "$runs"); do
    [ -n "$PREP" ] && eval "$PREP"
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    d=$(echo "$t1 - $t0" | bc)
    if [ -z "$b" ] || [ "$(echo "$d < $b" | bc)" = 1 ]; then b=$d; fi
  done
  printf '%.3f' "$b"
}
# xb COMMAND: the program running COMMAND from a command file.
xb() {
  printf '%s\nexit\n' "$1" >"$W/cmd.xb"
  HOME=$W "$XB" "$W/cmd.xb" -Y </dev/null
}
row() { printf '| %-34s | %10s | %-22s | %10s |\n' "$1" "$2" "$3" "$4"; }

# The trees: -f files of random sizes, and -f backups of -f/10 names.
maketree() {
  rm -rf "$W/tree" && mkdir "$W/tree"
  (cd "$W/tree" && python3 - "$nfiles" <<'EOF'
import os, random, sys
n = int(sys.argv[1])
random.seed(1)
for i in range(n):
    with open("f%06d" % i, "wb") as f:
        f.truncate(random.randrange(0, 100000))
EOF
  )
}
makebackups() {
  rm -rf "$W/bk" && mkdir "$W/bk"
  (cd "$W/bk" && python3 - "$nfiles" <<'EOF'
import sys
n = int(sys.argv[1])
names = max(1, n // 10)
for i in range(names):
    open("b%05d" % i, "w").close()
    for k in range(1, n // names + 1):
        open("b%05d.~%d~" % (i, k), "w").close()
EOF
  )
}

echo "# $nfiles files, TYPE of $typemib MiB, COPY of $copymib MiB, fastest of $runs"
row case "xamber s" coreutils s
row ---------------------------------- ---------- ---------------------- ----------
maketree
row "DIRECTORY /SORT:SIZE ($nfiles)" "$(cd tree && best xb 'directory /sort:size /nopage *')" \
  "ls -lS" "$(cd tree && best ls -lS)"

yes 'a line of text of about eighty characters, for the TYPE benchmark ......' |
  head -c $((typemib * 1048576)) >text
row "TYPE /TAIL:10 ($typemib MiB)" "$(best xb 'type /tail:10 /nopage text')" \
  "tail -n 10" "$(best tail -n 10 text)"
rm -f text

head -c $((copymib * 1048576)) /dev/urandom >rand
row "COPY /TOB64 ($copymib MiB)" "$(best xb 'copy /tob64 rand rand.b64')" \
  "base64 -w 72" "$(best sh -c 'base64 -w 72 rand >rand.b64x')"
row "COPY /FROMB64 ($copymib MiB)" "$(best xb 'copy /fromb64 rand.b64 rand.back')" \
  "base64 -d" "$(best sh -c 'base64 -d rand.b64 >rand.backx')"
cmp -s rand rand.back || echo "COPY /FROMB64 did not give the bytes back" >&2
rm -f rand rand.b64 rand.b64x rand.back rand.backx

PREP=maketree
row "DELETE * ($nfiles)" "$(cd "$W" && best sh -c "cd tree && '$XB' -Y -C 'delete *, exit' </dev/null")" \
  "rm" "$(cd "$W" && best sh -c 'cd tree && find . -type f -delete')"
PREP=makebackups
row "PURGE /KEEP:1 ($nfiles backups)" \
  "$(cd "$W" && best sh -c "cd bk && '$XB' -Y -C 'purge /keep:1, exit' </dev/null")" \
  "" ""
