#!/usr/bin/env bash
# The program as Internet service on descriptor 0, under socat and under
# openbsd-inetd, negotiating Telnet as server with a scripted client on
# 127.0.0.1 that logs every byte, and with inetutils-telnet. Each session
# goes as far as the login's first prompt, which shows that the negotiation
# before it completed.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
command -v socat >/dev/null || exit 77
command -v ss >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import re, subprocess, sys, time
import tnpeer as T
import xbtime

# Far below the negotiation's own time limit (two minutes).
LIMIT = xbtime.secs(15)

xamber, tmp = sys.argv[1], sys.argv[2]
FIRST = bytes.fromhex('fffd1f fffb03 fffd03 fffb01 fffd18 fffd27')
ASKS = bytes.fromhex('fffa1801fff0 fffa270100') + b'USER' + bytes.fromhex('fff0')
XAMBER = bytes.fromhex('fffd2f fffb2f')
LOGIN = b'Username: '
GREETING = re.compile(rb'\r\nInternet Xamber Service ready at [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d '
                      rb'\d\d:\d\d:\d\d \d{4}\r\nXamber [^\r]*\r\n[^\r]*\r\n\r\n')
fails = []


def check(ok, what):
    if not ok:
        fails.append(what)


def session(port, pre=b'', upto=LOGIN, **kw):
    """One connection: pre sent at once, the answers by the policy; read
    until the data ends with upto (at most 20 s), then closed. The peer and
    the seconds taken."""
    for k, v in dict(agree={1, 3, 24, 31, 39}, ttype='XTERM', naws=(132, 50), env={}).items():
        kw.setdefault(k, v)
    t0 = time.time()
    p = T.connect(port, **kw)
    if pre:
        p.send(pre)
    p.until(lambda q: q.eof or bytes(q.data).endswith(upto), 20)
    secs = time.time() - t0
    p.s.close()
    return p, secs


def atlogin(p):
    """The data is the greeting and the first prompt, nothing else."""
    d = bytes(p.data).replace(b'[Yes]\r\n', b'')
    m = GREETING.match(d)
    return m is not None and d[m.end():] == b'\r\x00' + LOGIN


srv, port = T.socat_service(xamber + ' -A')
try:
    # The requests in their order; after the client's answers the terminal
    # type and the user name are asked for, then the Xamber option; AYT is
    # answered on the way.
    p, secs = session(port, pre=bytes([255, 246]))
    check(bytes(p.raw[:18]) == FIRST, 'first bytes: ' + T.hexs(p.raw[:18]))
    asked = [e for e in p.events if e[0] == 'SB' or e[1] == 47]
    check(asked == [('SB', 24, b'\x01'), ('SB', 39, b'\x01\x00USER'), ('DO', 47), ('WILL', 47)],
          'requests after the answers: %r' % asked)
    check(b'[Yes]\r\n' in p.data, 'AYT: %r' % bytes(p.data))
    check(atlogin(p), 'login: %r' % bytes(p.data))
    check(secs < LIMIT, 'negotiation took %.1f s' % secs)

    # Bad input, each case on a connection of its own: nothing extra is
    # answered and the negotiation completes at once.
    whole = FIRST + ASKS + XAMBER
    storm = b''.join(bytes([255, 252 if i % 2 else 254, 60 + i % 40]) for i in range(10000))
    cases = [
        ('IAC EC, IAC EL first', bytes([255, 247, 255, 248])),
        ('SB TERMINAL-TYPE and 64 KiB without SE', bytes([255, 250, 24]) + b'A' * 65536 + bytes([255, 240])),
        ('10000 WONT and DONT for options 60 to 99', storm),
    ]
    for what, pre in cases:
        p, secs = session(port, pre=pre)
        check(bytes(p.raw).startswith(whole) and atlogin(p), '%s: got %s' % (what, T.hexs(p.raw[:400])))
        check(secs < LIMIT, '%s: took %.1f s' % (what, secs))

    # More data before any answer than the wait keeps: the wait ends when
    # its buffer is full, and the service goes on to its login without a
    # timeout; what was typed ahead of the prompt is thrown away.
    p, secs = session(port, pre=b'x' * 5000, answer=False)
    check(bytes(p.raw).startswith(FIRST + XAMBER) and atlogin(p), '5000 bytes: ' + T.hexs(p.raw))
    check(secs < LIMIT, '5000 bytes: took %.1f s' % secs)

    # inetutils-telnet as the client: negotiation completes without a
    # timeout and the service's prompts arrive.
    t0 = time.time()
    # Its input stays open until the second prompt: at the end of its input
    # it would close first.
    tc = subprocess.Popen(['timeout', '20', 'inetutils-telnet', '127.0.0.1', str(port)],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def upto(text):
        got = b''
        while text not in got:
            b = tc.stdout.read1(4096)
            if not b:
                break
            got += b
        return got
    out = upto(LOGIN)
    tc.stdin.write(b'nosuchuser\r\n')
    tc.stdin.flush()
    out += upto(b"Enter nosuchuser's Password: ")
    tc.stdin.close()
    out += tc.stdout.read()
    tc.wait()
    check(LOGIN in out and b"Enter nosuchuser's Password: " in out and b'Timeout' not in out,
          'inetutils-telnet: %r' % out)
    check(time.time() - t0 < LIMIT, 'inetutils-telnet took %.1f s' % (time.time() - t0))
finally:
    T.stop(srv)

# The same service started by openbsd-inetd.
srv, port = T.inetd_service(tmp, xamber, 'xamber -A')
try:
    p, secs = session(port)
    check(bytes(p.raw).startswith(FIRST + ASKS + XAMBER) and atlogin(p), 'inetd: ' + T.hexs(p.raw))
    check(secs < LIMIT, 'inetd: took %.1f s' % secs)
finally:
    T.stop(srv)

for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
