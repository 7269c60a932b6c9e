#!/usr/bin/env bash
# TRANSLATE speed beside glibc's iconv on the same files in the same run.
#
#   bench/translate.sh [-b builddir] [-n runs] [-s MiB]
#
# Three conversions of an -s MiB file (default 100): Latin-1 text to UTF-8
# (a byte set to utf8), that UTF-8 to Latin-1 (utf8 to a byte set) and
# Japanese EUC-JP text to Shift-JIS (euc-jp to shift-jis-kanji). Each runs
# -n times (3) as `xamber -Y -q -C "translate IN FROM TO OUT, exit"` and
# as `iconv -f FROM -t TO IN >OUT`; the fastest run counts. MB/s is input
# bytes (10^6) per second of wall time; "x iconv" divides ours by iconv's.
# Without -b a Release build is made in /tmp/xb-bench-rel.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
runs=3
mib=100
while getopts "b:n:s:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    s) mib=$OPTARG ;;
    *) sed -n '4,12p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
XB=$(cd "$build" && pwd)/xamber
W=$(mktemp -d /tmp/xbxlate.XXXXXX)
trap 'rm -rf "$W"' EXIT
cd "$W" || exit 1

python3 - "$mib" <<'PY' || exit 1
import gzip, random, re, sys
size = int(sys.argv[1]) << 20
rng = random.Random(5)
# Latin-1: words of ASCII letters with about one letter in eight from the
# upper half, lines of about 60 characters.
alpha = bytes(range(0x61, 0x7B)) * 7 + bytes(range(0xE0, 0xFF)).replace(b'\xF7', b'')
out = open('latin1.txt', 'wb')
chunk = bytearray()
while len(chunk) < (1 << 20):
    n = rng.randint(40, 80)
    chunk += bytes(rng.choice(alpha) for _ in range(n)) + b'\n'
chunk = bytes(chunk[:1 << 20])
for _ in range(size >> 20):
    out.write(chunk)
out.close()
# EUC-JP: kana and kanji of glibc's charmap with some ASCII.
codes = []
for l in gzip.open('/usr/share/i18n/charmaps/EUC-JP.gz', 'rt', encoding='latin-1'):
    m = re.match(r'<U[0-9A-F]+>\s+/x([a-f][0-9a-f])/x([a-f][0-9a-f])\s', l)
    if m and int(m.group(1), 16) >= 0xA1 and l[2:6] != 'FF3C':
        codes.append(bytes([int(m.group(1), 16), int(m.group(2), 16)]))
chunk = bytearray()
while True:
    l = b''.join(rng.choice(codes) if rng.random() < 0.9 else b' ' for _ in range(30)) + b'\n'
    if len(chunk) + len(l) > (1 << 20):
        break
    chunk += l
with open('euc.txt', 'wb') as out:
    for _ in range(size >> 20):
        out.write(chunk)
PY
iconv -f ISO-8859-1 -t UTF-8 latin1.txt >utf8.txt

best() {  # best RUNS COMMAND...: the fastest wall time in seconds
  local n=$1 b= t0 t1 s
  shift
  for _ in $(seq 1 "$n"); do
    t0=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1 || { echo fail; return; }
    t1=$(date +%s%N)
    s=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", (b - a) / 1e9}')
    if [ -z "$b" ] || awk -v x="$s" -v y="$b" 'BEGIN{exit !(x < y)}'; then b=$s; fi
  done
  echo "$b"
}
ours() { "$XB" -Y -q -C "translate $1 $2 $3 out.txt, exit \\v(status)"; }
theirs() { iconv -f "$2" -t "$3" "$1" >out.txt; }

printf '| %-30s | %8s | %9s | %10s | %9s | %8s |\n' conversion MB "xamber s" "xamber MB/s" "iconv MB/s" "x iconv"
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..32})" ---------- ----------- ------------ ----------- ----------
while read -r file from to ifrom ito; do
  mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN{printf "%.1f", b / 1e6}')
  a=$(best "$runs" ours "$file" "$from" "$to")
  b=$(best "$runs" theirs "$file" "$ifrom" "$ito")
  awk -v name="$from to $to" -v mb="$mb" -v a="$a" -v b="$b" 'BEGIN{
    if (a == "fail" || b == "fail") { printf "| %-30s | %8s | %9s | %10s | %9s | %8s |\n", name, mb, a, "", b, ""; exit }
    printf "| %-30s | %8.1f | %9.2f | %10.1f | %9.1f | %8.2f |\n", name, mb, a, mb / a, mb / b, b / a }'
done <<'EOF'
latin1.txt latin1-iso utf8 ISO-8859-1 UTF-8
utf8.txt utf8 latin1-iso UTF-8 ISO-8859-1
euc.txt euc-jp shift-jis-kanji EUC-JP SJIS
EOF
