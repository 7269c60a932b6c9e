#!/usr/bin/env bash
# A Telnet server that answers nothing: after 120 one-second waits the
# client shows the timeout with one line per unanswered request and closes
# the connection. (The one slow Telnet test: the limit is fixed.)
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 200 python3 - "$XAMBER" "$XB_TMP" <<'PY' || fail "see above"
import os, subprocess, sys, time
import tnpeer as T

xamber, tmp = sys.argv[1], sys.argv[2]
env = {k: v for k, v in os.environ.items() if k not in ('LINES', 'COLUMNS', 'LOCATION')}
env.update(TERM='vt100', HOME=tmp)
ls, port = T.listener()
t0 = time.time()
x = subprocess.Popen([xamber, '-Y', '-C', 'set host 127.0.0.1 %d /telnet, echo [\\v(status)], exit' % port],
                     cwd=tmp, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
p = T.accept(ls, answer=False)
p.until(lambda q: q.eof, 180)
out, _ = x.communicate(timeout=30)
secs = time.time() - t0
out = out.decode('latin-1')
fails = []
if not p.eof or bytes(p.raw[:6]) != bytes.fromhex('fffb18fffb27'):
    fails.append('requests: ' + T.hexs(p.raw))
want = (' Negotiations.' + '.' * 121 + '\r\n?Telnet Protocol Timeout - connection closed\r\n'
        '?Telnet waiting for response to WILL TERMINAL-TYPE\r\n'
        '?Telnet waiting for response to WILL NEW-ENVIRONMENT\r\n')
if want not in out:
    fails.append('output: %r' % out)
if not (119 <= secs < 170):
    fails.append('took %.1f s' % secs)
for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
exit 0
