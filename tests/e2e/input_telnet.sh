#!/usr/bin/env bash
# INPUT and OUTPUT on a Telnet connection (SET HOST ... /telnet) to a
# scripted server on 127.0.0.1: CR after OUTPUT's CR as SET TELNET
# NEWLINE-MODE says, IAC doubled on the way out, IAC IAC and CR NUL taken
# apart on the way in, a Telnet command in the middle of a target; OPEN
# HOST.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 200 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, re, subprocess, sys, time
import tnpeer as T

xamber, tmp = sys.argv[1], sys.argv[2]
fails = []


def check(ok, what):
    if not ok:
        fails.append(what)


def session(cmds, send=b''):
    """One connection: the program runs cmds after SET HOST, the server
    sends `send` once the program has written "go" (its first OUTPUT). The
    peer and the program's output."""
    ls, port = T.listener()
    x = subprocess.Popen([xamber, '-Y', '-C', 'set host 127.0.0.1 %d /telnet, output go\\13, %s, exit' % (port, cmds)],
                         cwd=tmp, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    p = T.accept(ls)
    p.until(lambda q: b'go\r\n' in q.data, 20)
    del p.data[:p.data.find(b'go\r\n') + 4]
    if send:
        p.send(send)
    p.until(lambda q: q.eof, 30)
    try:
        out, _ = x.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        x.kill()
        out, _ = x.communicate()
    ls.close()
    return p, out.decode('latin-1')


def value(out, tag):
    m = re.search(re.escape(tag) + r'=([^\r\n]*)', out)
    return m.group(1) if m else None


# NEWLINE-MODE NVT ON (the default): CR LF; OFF: CR NUL; with SET TERMINAL
# NEWLINE-MODE an LF follows as well.
p, out = session('output a\\13, set telnet newline-mode nvt off, output b\\13, '
                 'set telnet newline-mode nvt on, set terminal newline-mode on, output c\\13')
check(bytes(p.data) == b'a\r\nb\r\x00c\r\n\n', 'newline modes: %r %s' % (bytes(p.data), out))

# A byte 255 in OUTPUT goes out as IAC IAC.
p, out = session('output x\\255y')
check(bytes(p.data) == b'x\xffy', 'IAC data: %r' % bytes(p.data))
check(b'x\xff\xffy' in bytes(p.raw), 'IAC not doubled: %s' % T.hexs(p.raw))

# IAC IAC is a data byte 255, NUL after CR is dropped, a Telnet command in
# the middle of a target is taken out.
p, out = session('input 10 def\\13ghi, echo R=\\v(instatus) \\v(incount), '
                 'reinput 1 \\fpattern(c?d), echo S=\\v(status) \\flength(\\v(inmatch))',
                 b'abc\xff\xffdef\r\x00g\xff\xfd\x63hi')
check(value(out, 'R') == '0 11', 'input: %r' % out)
check(value(out, 'S') == '0 3', 'reinput: %r' % out)
check(b'\xff\xfc\x63' in bytes(p.raw), 'option 99 not refused: %s' % T.hexs(p.raw))

# OPEN HOST is SET HOST: the connection it makes is the one OUTPUT writes to.
ls, port = T.listener()
x = subprocess.Popen([xamber, '-Y', '-C', 'set exit warning off, open host 127.0.0.1 %d, echo H=\\v(status), output plain, exit' % port],
                     cwd=tmp, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
p = T.accept(ls)
p.until(lambda q: q.eof, 30)
out = x.communicate(timeout=30)[0].decode('latin-1')
ls.close()
check(value(out, 'H') == '0' and b'plain' in bytes(p.raw), 'open host: %r %r' % (out, bytes(p.raw)))

for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
