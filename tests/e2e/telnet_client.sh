#!/usr/bin/env bash
# The program as Telnet client (SET HOST ... /telnet) against a scripted
# server on 127.0.0.1 that logs every byte: the requests with no terminal,
# the terminal type and user name, the window size of a 255-column tmux
# pane, TELOPT on the connection, DO LOGOUT at the close, bad input from
# the server, and the server closing during a wait, each case on a
# connection of its own.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
command -v tmux >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, subprocess, sys, time
import tnpeer as T

xamber, tmp = sys.argv[1], sys.argv[2]
fails = []


def check(ok, what):
    if not ok:
        fails.append(what)


ENV = {k: v for k, v in os.environ.items() if k not in ('LINES', 'COLUMNS', 'DISPLAY', 'LOCATION', 'JOB', 'ACCT', 'PRINTER')}
ENV.update(TERM='vt100', USER='alice', HOME=tmp)


def client(cmds):
    """The program with the commands, no terminal; its process."""
    return subprocess.Popen([xamber, '-Y', '-C', cmds], cwd=tmp, env=ENV, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def session(cmds, pre=b'', **kw):
    """One connection: the server sends pre at once, then answers by kw.
    The peer, the program's output and status, and the seconds taken."""
    ls, port = T.listener()
    t0 = time.time()
    x = client(cmds.replace('PORT', str(port)))
    p = T.accept(ls, **kw)
    if pre:
        p.send(pre)
    p.until(lambda q: q.eof, 30)
    try:
        out, _ = x.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        x.kill()
        out, _ = x.communicate()
    ls.close()
    return p, out.decode('latin-1'), x.returncode, time.time() - t0


H = bytes.fromhex
WILLS = H('fffb18 fffb27')
XAMBER = H('fffd2f fffb2f')
LOGOUT = H('fffd12')


def answered(p):
    """The client's commands to a server that asked: its two offers first,
    the terminal type and the user name (each once, in the order the
    answers happened to arrive), the Xamber option, DO LOGOUT last; nothing
    else."""
    ev = p.events
    want = {('SB', 24, b'\x00VT100'), ('SB', 39, b'\x00\x00USER\x01alice'), ('DO', 47), ('WILL', 47)}
    return (len(ev) == 7 and ev[:2] == [('WILL', 24), ('WILL', 39)] and set(ev[2:6]) == want
            and ev[6] == ('DO', 18) and not p.data)

# A server that refuses everything: the requests, then DO LOGOUT at the close.
p, out, rc, secs = session('set host 127.0.0.1 PORT /telnet, exit')
check(bytes(p.raw) == WILLS + XAMBER + LOGOUT, 'refused: ' + T.hexs(p.raw))
check(rc == 0, 'refused: status %s: %s' % (rc, out))

# A server that asks: the terminal type from TERM in capitals, the user.
p, out, rc, secs = session('set host 127.0.0.1 PORT /telnet, exit', agree={24, 39}, asks=True)
check(answered(p), 'asked: ' + T.hexs(p.raw))

# TELOPT on the connection: the command goes out, the answer is taken.
p, out, rc, secs = session('set host 127.0.0.1 PORT /telnet, telopt ayt, telopt will binary, '
                           'echo [\\v(status)], exit', agree={0})
check(bytes(p.raw) == WILLS + XAMBER + H('fff6 fffb00') + LOGOUT, 'telopt: ' + T.hexs(p.raw))
check('[0]' in out, 'telopt: ' + out)

# Bad input from the server; the program answers as before, keeps its own
# terminal type and user name, and ends by itself.
show = 'set host 127.0.0.1 PORT /telnet, echo [\\$(TERM)] [\\v(userid)], exit'
storm = b''.join(bytes([255, 252 if i % 2 else 254, 60 + i % 40]) for i in range(10000))
cases = [
    ('IAC EC, IAC EL first', H('fff7 fff8')),
    ('SB TERMINAL-TYPE and 64 KiB without SE', H('fffa18') + b'A' * 65536 + H('fff0')),
    ('SB NAWS with 2 bytes, SB 47 4 with no byte', H('fffa1f0050fff0 fffa2f04fff0')),
    ('TTYPE IS of 200 bytes', H('fffa1800') + b'B' * 200 + H('fff0')),
    ('TTYPE IS with an escape', H('fffa1800') + b'x\x1b[2J' + H('fff0')),
    ('TTYPE IS with a path', H('fffa1800') + b'../x' + H('fff0')),
    ('USER -f root', H('fffa270000') + b'USER\x01-f root' + H('fff0')),
    ('10000 WONT and DONT for options 60 to 99', storm),
]
for what, pre in cases:
    p, out, rc, secs = session(show, pre=pre, agree={24, 39}, asks=True)
    check(answered(p), '%s: %s' % (what, T.hexs(p.raw[:300])))
    check('[vt100] [alice]' in out and rc == 0, '%s: status %s: %s' % (what, rc, out))
    check(secs < 20, '%s: took %.1f s' % (what, secs))

# More data before any answer than the wait keeps: the wait ends when its
# buffer is full, and the program goes on without a timeout. (The server
# answers nothing here: answers the program never reads would make its
# close a reset, which can drop its last bytes on the way.)
p, out, rc, secs = session(show, pre=b'x' * 5000, answer=False)
check(bytes(p.raw) == WILLS + XAMBER + LOGOUT and rc == 0, '5000 bytes: %s %s' % (T.hexs(p.raw), out))
check(secs < 20, '5000 bytes: took %.1f s' % secs)

# The server closes while the program waits for its file-transfer server:
# the program says so once and closes its end, so that the next command
# finds no connection instead of the same close again.
ls, port = T.listener()
x = client('set host 127.0.0.1 %d /telnet, remote dir, remote dir, exit' % port)
p = T.accept(ls, agree={47})
p.until(lambda q: ('DO', 47) in q.events, 30)
p.sb(47, b'\x04\x01')  # its start-of-packet character
p.until(lambda q: any(e[:2] == ('SB', 47) and e[2][:1] == b'\x02' for e in q.events), 30)
p.s.close()
ls.close()
try:
    out = x.communicate(timeout=30)[0].decode('latin-1')
except subprocess.TimeoutExpired:
    x.kill()
    out = x.communicate()[0].decode('latin-1')
check(out.count('?Connection closed by peer.') == 1 and '?No connection' in out, 'closed in a wait: ' + out)

# In a tmux pane 255 columns wide the size goes out with 255 doubled.
ls, port = T.listener()
sock = 'xbtn%d' % os.getpid()
cmd = 'cd %s && exec env TERM=xterm HOME=%s %s -Y -C "set host 127.0.0.1 %d /telnet"' % (tmp, tmp, xamber, port)
subprocess.run(['tmux', '-L', sock, 'new-session', '-d', '-x', '255', '-y', '24', cmd], check=True)
try:
    p = T.accept(ls, agree={31})
    # Its EXIT would ask first whether to close the connection: the test
    # ends once the negotiation is over.
    naws = H('fffa1f00ffff0018fff0')
    p.until(lambda q: XAMBER in bytes(q.raw), 30)
    check(bytes(p.raw[:3]) == H('fffb1f') and naws in bytes(p.raw), 'tmux: ' + T.hexs(p.raw))
finally:
    subprocess.run(['tmux', '-L', sock, 'kill-server'], stderr=subprocess.DEVNULL)
    ls.close()

for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
