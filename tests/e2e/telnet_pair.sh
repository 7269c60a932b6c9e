#!/usr/bin/env bash
# Two copies of the program, one listening (SET HOST *:P /telnet), one
# connecting to it through a relay that records every byte with its time:
# both agree the Xamber option both ways, tell each other their packet
# start, and once the negotiation settles the line stays silent.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
command -v ss >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 100 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, select, socket, subprocess, sys, time
import tnpeer as T

xamber, tmp = sys.argv[1], sys.argv[2]
env = {k: v for k, v in os.environ.items() if k not in ('LINES', 'COLUMNS', 'LOCATION')}
env.update(TERM='vt100', HOME=tmp)


def prog(cmds, secs):
    # The prompt after the commands reads a pipe that ends after secs.
    return subprocess.Popen('sleep %d | exec %s -Y -C "%s"' % (secs, xamber, cmds), shell=True, cwd=tmp,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


port = T.free_port()
srv = prog('set host *:%d /telnet' % port, 9)
if not T.wait_listening(port):
    print('FAIL: the listener did not start')
    sys.exit(1)
rl, rport = T.listener()
cli = prog('set host 127.0.0.1 %d /telnet' % rport, 6)
a, _ = rl.accept()
b = socket.create_connection(('127.0.0.1', port))
log = {a: [], b: []}   # (time, bytes) received from each side
other = {a: b, b: a}
t0 = time.time()
open_ = {a, b}
while open_ and time.time() - t0 < 30:
    r, _, _ = select.select(list(open_), [], [], 1)
    for s in r:
        try:
            d = s.recv(65536)
        except ConnectionResetError:
            d = b''
        if not d:
            open_.discard(s)
            try:
                other[s].shutdown(socket.SHUT_WR)
            except OSError:
                pass
            continue
        log[s].append((time.time() - t0, d))
        try:
            other[s].sendall(d)
        except (BrokenPipeError, ConnectionResetError):
            pass
for p in (srv, cli):
    try:
        p.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
fails = []
c2s = b''.join(d for _, d in log[a])
s2c = b''.join(d for _, d in log[b])
for name, stream in (('client', c2s), ('server', s2c)):
    for want in (bytes.fromhex('fffd2f'), bytes.fromhex('fffb2f'), bytes.fromhex('fffa2f04')):
        if want not in stream:
            fails.append('%s never sent %s: %s' % (name, T.hexs(want), T.hexs(stream)))
    for bad in (bytes.fromhex('fffc2f'), bytes.fromhex('fffe2f')):
        if bad in stream:
            fails.append('%s refused the option: %s' % (name, T.hexs(stream)))
# Every byte before the close came within the first seconds; then nothing
# until the client's DO LOGOUT when its input ends.
times = sorted([(t, d) for t, d in log[a] + log[b]])
closing = [t for t, d in log[a] if bytes.fromhex('fffd12') in d]
settle = [t for t, d in times if not closing or t < closing[0]]
if not settle or settle[-1] > 3:
    fails.append('negotiation did not settle: %r' % [(round(t, 2), T.hexs(d)) for t, d in times])
if not closing or closing[0] < 5:
    fails.append('no quiet line before the close: %r' % [(round(t, 2), T.hexs(d)) for t, d in times])
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
