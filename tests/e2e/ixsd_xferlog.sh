#!/usr/bin/env bash
# The transfer log outside the Internet service: two xamber processes on a
# pty pair, each with --xferfile; one line per file on each side, with the
# local user name and "xamber", the full path with blanks made "_".
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
head -c 5000 /dev/urandom >"$S/a b.bin"
printf 'text\n' >"$S/t.txt"
transfer "$R" "$S" "-i -r --xferfile:$XB_TMP/r.log" "-i -s a?b.bin t.txt --xferfile:$XB_TMP/s.log"
[ "$SRC" = 0 ] || { cat "$XB_TMP/s.out"; fail "sender exit $SRC"; }
[ "$RRC" = 0 ] || { cat "$XB_TMP/r.out"; fail "receiver exit $RRC"; }

python3 - "$XB_TMP" "$(id -un)" "$PA" "$PB" <<'PY' || fail "see above"
import os, sys, time
tmp, me, pa, pb = sys.argv[1:5]
fails = []


def lines(name):
    try:
        return open(os.path.join(tmp, name)).read().splitlines()
    except FileNotFoundError:
        return []


for log, d, io, line in (('s.log', 'send', 'o', pa), ('r.log', 'recv', 'i', pb)):
    got = lines(log)
    if len(got) != 2:
        fails.append('%s: %r' % (log, got))
        continue
    for l, (name, size) in zip(got, (('a_b.bin', 5000), ('t.txt', 5))):
        try:
            time.strptime(l[:24], '%a %b %d %H:%M:%S %Y')
        except ValueError:
            fails.append('%s: date of %r' % (log, l))
        f = l[24:].split()
        want = [line, str(size), os.path.join(tmp, d, name), 'b', '_', io, 'r', me, 'xamber', '0', '*']
        if len(f) != 12 or f[1:] != want or not f[0].isdigit():
            fails.append('%s: %r, not %r' % (log, f, want))
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
