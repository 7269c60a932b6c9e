#!/usr/bin/env bash
# The program as Telnet server of a connection it accepted (SET HOST *:P
# /telnet): the client's terminal type and window size become TERM, LINES
# and COLUMNS.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
command -v ss >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 60 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, subprocess, sys
import tnpeer as T

xamber, tmp = sys.argv[1], sys.argv[2]
env = dict(os.environ, TERM='dumb', HOME=tmp, LINES='24', COLUMNS='80')
port = T.free_port()
x = subprocess.Popen([xamber, '-Y', '-C', 'set host *:%d /telnet, echo [\\$(TERM) \\$(LINES) \\$(COLUMNS)], exit' % port],
                     cwd=tmp, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
fails = []
if not T.wait_listening(port):
    fails.append('the listener did not start')
else:
    p = T.connect(port, agree={1, 3, 24, 31, 39}, ttype='XTERM', naws=(132, 50), env={'USER': 'bob'})
    p.until(lambda q: q.eof, 30)
    if bytes(p.raw[:18]) != bytes.fromhex('fffd1f fffb03 fffd03 fffb01 fffd18 fffd27'):
        fails.append('requests: ' + T.hexs(p.raw))
out, _ = x.communicate(timeout=30)
if b'[xterm 50 132]' not in out:
    fails.append('output: %r' % out)
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
