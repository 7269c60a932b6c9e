#!/usr/bin/env bash
# File-name completion benchmark: the time from a key press to the answer
# in a file field of a directory of many files.
#
#   bench/completion.sh [-b builddir] [-f files] [-r rounds]
#
# The program runs at a pseudo-terminal in a directory of -f files (default
# 20000, created in a random order, names f000001.dat ...). Timed keys:
# "?" after "take f0" (all names listed in columns, the pager off), "?"
# after "take f01999" (ten names), ESC after "take f0" (many matches: the
# common prefix and the bell) and ESC after "take f012345" (one match,
# completed). Each key is timed -r times (default 5); the fastest and the
# median count.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=
nfiles=20000
rounds=5
while getopts "b:f:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    f) nfiles=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) sed -n '4,13p' "$0"; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=/tmp/xb-bench-rel
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$build" -j"$(nproc)" --target xamber >/dev/null || exit 1
fi
XB=$(cd "$build" && pwd)/xamber
W=$(mktemp -d /tmp/xbcompl.XXXXXX)
trap 'rm -rf "$W"' EXIT
mkdir "$W/many"
(cd "$W/many" && seq -f 'f%06g.dat' 1 "$nfiles" | shuf | xargs touch)

cd "$W/many" && XB="$XB" ROUNDS="$rounds" HOME="$W" python3 - <<'EOF'
import os, pty, select, statistics, time
xb, rounds = os.environ["XB"], int(os.environ["ROUNDS"])
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.execv(xb, [xb, "-Y", "-C", "set prompt Xb>, set command more-prompting off"])
buf = b""
def waitfor(pat, t=60):
    global buf
    end = time.time() + t
    while pat not in buf:
        r, _, _ = select.select([fd], [], [], max(0, end - time.time()))
        if not r:
            raise SystemExit("timed out waiting for %r; got %r" % (pat, buf[-200:]))
        buf += os.read(fd, 65536)
    buf = buf[buf.index(pat) + len(pat):]
def typed(s):
    os.write(fd, s)
    waitfor(s)
waitfor(b"Xb>")
cases = [
    ("? after 'take f0' (every name)", b"take f0", b"?", b"\nXb>take f0"),
    ("? after 'take f01999' (10 names)", b"take f01999", b"?", b"\nXb>take f01999"),
    ("ESC after 'take f0' (common prefix)", b"take f0", b"\x1b", b"\x07"),
    ("ESC after 'take f012345' (one name)", b"take f012345", b"\x1b", b".dat "),
]
for label, pre, key, answer in cases:
    times = []
    for _ in range(rounds):
        typed(pre)
        t0 = time.perf_counter()
        os.write(fd, key)
        waitfor(answer)
        times.append(time.perf_counter() - t0)
        os.write(fd, b"\x15")  # ^U: the line starts again
        time.sleep(0.05)
        r, _, _ = select.select([fd], [], [], 0.2)
        if r: buf += os.read(fd, 65536)
        buf = b""
    print("%-40s fastest %8.2f ms  median %8.2f ms" % (label, min(times) * 1e3, statistics.median(times) * 1e3))
os.write(fd, b"exit\r")
EOF
