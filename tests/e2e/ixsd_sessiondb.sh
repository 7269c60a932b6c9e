#!/usr/bin/env bash
# The Internet service's session database, end to end: sessions on loopback
# connections of their own sit at the login's first prompt while the file
# is read. Allocation, reuse of a dead session's record, a damaged tail, free
# records at the end, stale and foreign lock files, an unsafe directory.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
[ "$(id -u)" = 0 ] || { echo "SKIP: the service's database checks its directory as root"; exit 77; }
chmod 755 "$XB_TMP"
mkdir -m 755 "$XB_TMP/db" "$XB_TMP/far"
mkdir -m 777 "$XB_TMP/open"

PYTHONPATH=$XB_TESTLIB timeout 200 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, re, signal, sys, time
from ixsdpeer import direct, at, status, parallel, PROMPT
from xbtime import secs as limit

xamber, tmp = sys.argv[1:3]
DATE = re.compile(rb'\d{8} \d\d:\d\d:\d\d')


def args(d):
    return ['-A', '--dbfile:%s/ixsd.db' % d, '--wtmplog:off', '--timeout:60']


def start(d):
    proc, p = direct(xamber, tmp, args(d))
    return proc, p


def ready(s, secs=20):
    return s[1].until(at(PROMPT), secs)


def end(s):
    """The end of input at the prompt: the session ends by itself."""
    s[1].s.shutdown(1)
    s[1].until(lambda q: q.eof, 10)
    s[1].s.close()
    return status(s[0])


def records(d):
    try:
        db = open(d + '/ixsd.db', 'rb').read()
    except FileNotFoundError:
        return None
    return [db[i:i + 4096] for i in range(0, len(db), 4096)]


def slot(d, pid):
    recs = records(d) or []
    for i, r in enumerate(recs):
        if r[16:32] == b'%016X' % pid:
            return i
    return -1


def sequence():
    bad = []
    d = tmp + '/db'

    def check(ok, what):
        if not ok:
            bad.append(what)
    # Two sessions: two records of 4096 bytes, each "INIT" with its process.
    s1 = start(d)
    check(ready(s1), 'first session: no prompt')
    s2 = start(d)
    check(ready(s2), 'second session: no prompt')
    recs = records(d)
    check(recs and len(recs) == 2 and all(len(r) == 4096 for r in recs), 'two sessions: %r' % (recs and len(recs)))
    if recs and len(recs) == 2:
        check({slot(d, s1[0].pid), slot(d, s2[0].pid)} == {0, 1}, 'records of the two processes')
        for r in recs:
            check(r[:16] == b'0001000000000000' and r[64:65] == b' ' and r[82:83] == b' ', 'head: %r' % r[:112])
            check(r[48:64] == b'000000007F000001', 'client address: %r' % r[48:64])
            check(DATE.fullmatch(r[65:82]) and DATE.fullmatch(r[83:100]), 'dates: %r' % r[64:100])
            check(r[100:112] == b'000000000000' and r[112:1024] == b' ' * 912, 'lengths, unused: %r' % r[100:120])
            check(r[1024:3072] == b' ' * 2048 and r[3072:] == b'INIT' + b' ' * 1020, 'texts: %r' % r[3072:3100])
    myip = recs[0][40:48].lower() if recs else b'00000000'
    check(sorted(os.listdir(d)) == ['ixsd.db'], 'files left: %r' % os.listdir(d))

    # A session killed with -9 leaves its record in use; the next takes it.
    gone = slot(d, s1[0].pid)
    s1[0].kill()
    s1[0].wait()
    s1[1].s.close()
    s3 = start(d)
    check(ready(s3), 'third session: no prompt')
    check(slot(d, s3[0].pid) == gone and len(records(d)) == 2, 'dead record not reused: %d' % slot(d, s3[0].pid))

    # A partial record at the end is cut off before the next is added.
    with open(d + '/ixsd.db', 'ab') as f:
        f.write(b'0001' + b'x' * 96)
    s4 = start(d)
    check(ready(s4), 'fourth session: no prompt')
    check(os.path.getsize(d + '/ixsd.db') == 3 * 4096 and slot(d, s4[0].pid) == 2,
          'damaged tail: size %d, slot %d' % (os.path.getsize(d + '/ixsd.db'), slot(d, s4[0].pid)))

    # A session that ends frees its record; with none live, the file is cut
    # back to the one record of the next session.
    k = slot(d, s4[0].pid)
    check(end(s4) == 0, 'fourth session did not end')
    check(records(d)[k][:4] == b'0000', 'freed record: %r' % records(d)[k][:4])
    end(s2)
    end(s3)
    s5 = start(d)
    check(ready(s5), 'fifth session: no prompt')
    check(len(records(d)) == 1 and slot(d, s5[0].pid) == 0, 'free records at the end: %d' % len(records(d)))
    end(s5)

    # A lock left by a dead process of this host is removed at once.
    pid = int(open('/proc/sys/kernel/pid_max').read()) - 1
    while os.path.exists('/proc/%d' % pid):
        pid -= 1
    with open(d + '/ixsd.lck', 'wb') as f:
        f.write(b'%s:%010d\n' % (myip, pid))
    t0 = time.time()
    s6 = start(d)
    check(ready(s6), 'after a stale lock: no prompt')
    check(time.time() - t0 < limit(10) and slot(d, s6[0].pid) == 0 and not os.path.exists(d + '/ixsd.lck'),
          'stale lock: %.1f s, slot %d, lock %s' % (time.time() - t0, slot(d, s6[0].pid),
                                                    os.path.exists(d + '/ixsd.lck')))
    end(s6)
    return bad


def foreign():
    """A lock of another host is never removed: the session goes on without
    a record once its tries are used up."""
    d = tmp + '/far'
    lock = b'0a0b0c0d:%010d\n' % os.getpid()
    with open(d + '/ixsd.lck', 'wb') as f:
        f.write(lock)
    t0 = time.time()
    s = start(d)
    ok = ready(s, 40)
    secs = time.time() - t0
    bad = []
    if not ok or secs < 14:
        bad.append('foreign lock: prompt %s after %.1f s' % (ok, secs))
    if open(d + '/ixsd.lck', 'rb').read() != lock or slot(d, s[0].pid) != -1:
        bad.append('foreign lock: lock or record changed')
    end(s)
    return bad


def unsafe():
    """As root, a database directory that others may write is not used."""
    d = tmp + '/open'
    s = start(d)
    bad = [] if ready(s) else ['open directory: no prompt']
    if os.listdir(d):
        bad.append('open directory: files made: %r' % os.listdir(d))
    end(s)
    return bad


fails = parallel(sequence, foreign, unsafe)
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
