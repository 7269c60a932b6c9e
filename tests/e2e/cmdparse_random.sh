#!/bin/bash
# Random keystrokes (editing keys, quoting, groups, comments, recall, very
# long lines and fields) must never crash the field parser: the driver
# ends only at end of input or EXIT, and writes nothing to stderr.
source "$XB_TESTLIB/common.sh"
DRV=$(dirname "$XAMBER")/cmdparse_driver
[ -x "$DRV" ] || { echo "no driver"; exit 77; }
command -v python3 >/dev/null || exit 77

DRV="$DRV" timeout 120 python3 - <<'PY' || fail "random keystrokes"
import os, random, subprocess, sys
drv = os.environ["DRV"]
keys = (b"abcdefgwsxtn /:={}()\\?;#-!\r\n\x1b\t\x08\x7f\x15\x17\x12\x10\x0e\x02\x01"
        b"\x00\xff0123456789")
words = [b"word ", b"text ", b"echo ", b"define x {", b"switches /ty", b"chain ",
         b"keynum ", b"numsw ", b"swfile ", b"set l", b"number \\", b"password a b",
         b"recall", b"ofile ", b"exit now", b"!ls", b"se?", b"recall-size 2",
         b"recall-size 0", b"\\{", b"{a b}"]
env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
def run(data, args):
    r = subprocess.run([drv] + args, input=data, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=20, env=env)
    if r.returncode not in (0, 3) or r.stderr:
        print("driver %r status %d on %r...: %s" % (args, r.returncode, data[:200],
              r.stderr[-1500:].decode(errors="replace")), file=sys.stderr)
        sys.exit(1)
for seed in range(300):
    rnd = random.Random(seed)
    data = b""
    for i in range(rnd.randint(5, 60)):
        if rnd.random() < 0.3:
            data += rnd.choice(words)
        else:
            data += bytes([rnd.choice(keys)]) * rnd.choice([1, 1, 1, 2, 50])
    run(data, rnd.choice([[], ["-r", "2"], ["-q"], ["-n"], ["-r", "0"]]))
# Lines and fields past their limits.
for data in [b"word " + b"x" * 11000 + b"\r", b"echo " + b"z" * 40000 + b"\rword ok\r",
             b"\\" * 40000 + b"\r", b"switches /type:" + b"v" * 12000 + b"\r",
             b"word " + b"{" * 20000 + b"\r", b"define a {\r" + b"q\r" * 20000]:
    run(data, [])
PY
exit 0
