#!/usr/bin/env bash
# INPUT benchmark: 1 MB from a far end on a pseudo-terminal pair, read by
# INPUT until a target that comes only at the very end: a literal target and
# a \fpattern target (the match buffer full all the way), side by side.
#
#   bench/input.sh [-b builddir] [-s KiB] [-r runs]
#
# The far end writes the data as fast as the line takes it; the time is the
# program's own \v(intime) (milliseconds from the start of INPUT to the
# match). Each case runs -r times (default 3) and the fastest run counts.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
kib=1024
runs=3
while getopts "b:s:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    s) kib=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) sed -n '4,10p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
build=$(cd "$build" && pwd) || exit 1
W=$(mktemp -d /tmp/xbinput.XXXXXX)
trap 'rm -rf "$W"' EXIT

python3 - "$build/xamber" "$kib" "$runs" "$W" <<'PY'
import os, random, re, select, subprocess, sys, time, tty

xamber, kib, runs, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
random.seed(1)
alphabet = b"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789\r\n:;.,"
data = bytes(random.choice(alphabet) for _ in range(kib * 1024)) + b"<<ENDMARK>>"


def one(target):
    master, slave = os.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    name = os.ttyname(slave)
    cmds = "set exit warning off, set input echo off, echo READY, input 120 %s, echo R=\\v(instatus) \\v(intime) \\v(incount), exit" % target
    p = subprocess.Popen([xamber, "-Y", "-l", name, "-C", cmds], stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=work, env=dict(os.environ, HOME=work))
    out = b""
    while b"READY" not in out:
        out += os.read(p.stdout.fileno(), 4096)
    view = memoryview(data)
    while view:
        _, w, _ = select.select([], [master], [], 10)
        if not w:
            break
        n = os.write(master, view[:65536])
        view = view[n:]
    out += p.communicate(timeout=300)[0]
    os.close(master)
    os.close(slave)
    m = re.search(rb"R=(\d+) (\d+) (\d+)", out)
    if not m or m.group(1) != b"0":
        sys.exit("the run failed: %r" % out[-300:])
    return int(m.group(2)) / 1000.0, int(m.group(3))


rows = []
for label, target in (("literal", "<<ENDMARK>>"), ("\\fpattern(*ENDMARK>>)", "\\fpattern(*ENDMARK>>)")):
    best = None
    for _ in range(runs):
        secs, count = one(target)
        best = secs if best is None or secs < best else best
    rows.append((label, count, best))
print("| target | bytes | seconds | MB/s | x literal |")
print("|---|---|---|---|---|")
for label, count, secs in rows:
    rate = count / max(secs, 1e-3) / 1e6
    print("| %s | %d | %.3f | %.1f | %.2f |" % (label, count, secs, rate, secs / max(rows[0][2], 1e-3)))
PY
