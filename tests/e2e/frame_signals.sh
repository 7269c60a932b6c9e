#!/usr/bin/env bash
# Interruption, time limits and hang-up in the process-frame driver:
# SIGHUP ends the program through doexit with status 1 (debug log closed
# with the status), a time limit expires on time, Ctrl-C typed at a
# terminal comes back to the failure routine and the terminal's modes are
# put back, also by an exit() that does not pass through doexit; Ctrl-Z
# with suspending off only says so.
source "$XB_TESTLIB/common.sh"
D=${XB_FRAME_DRIVER:-$(dirname "$XAMBER")/frame_driver}
[ -x "$D" ] || { echo "no frame driver"; exit 77; }
cd "$XB_TMP" || exit 1

# Waits (at most 10 s) until file $1 contains $2.
waitfor() {
  wait_for 10 grep -q "$2" "$1" 2>/dev/null && return 0
  return 1
}

# --- SIGHUP ---------------------------------------------------------------
"$D" hup debug.log </dev/null >hup.out 2>&1 &
pid=$!
waitfor hup.out READY || { kill $pid; fail "driver not ready: $(cat hup.out)"; }
kill -HUP $pid
wait $pid; st=$?
[ "$st" = 1 ] || fail "SIGHUP: status $st, want 1 ($(cat hup.out))"
grep -q "NOT EXPECTED" hup.out && fail "SIGHUP ran the interrupt routine"
if ! grep -q NOLOG hup.out; then
  grep -q "SIGHUP received" debug.log || fail "debug log lacks the SIGHUP lines"
  grep -q "^Xamber EXIT status=1$" debug.log || fail "debug log lacks the exit status"
fi

# --- time limit -----------------------------------------------------------
start=$(date +%s)
out=$("$D" alarm 1 </dev/null 2>&1); st=$?
el=$(( $(date +%s) - start ))
[ "$st" = 0 ] || fail "alarm: status $st"
[ "$out" = $'TIMEOUT\nRESULT -1' ] || fail "alarm output: $out"
[ "$el" -le "$(xb_isecs 5)" ] || fail "a 1 s limit took $el s"

# --- Ctrl-C at a terminal -------------------------------------------------
command -v python3 >/dev/null || { echo "no python3 for the pty part"; exit 0; }
python3 - "$D" <<'PY' || fail "Ctrl-C under a pty"
import os, re, sys, termios
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term

drv = sys.argv[1]

def readuntil(t, word, limit=10):
    try:
        return t.expect(re.escape(word), limit)
    except AssertionError as e:
        sys.exit(str(e))

def ended(t, what):
    status = t.status(0, 30)
    if status is None:
        t.kill()
        sys.exit("%s: the program did not end" % what)
    return status

# The driver starts once the terminal's first modes are read.
t = Term([drv, "intr"], hold=True)
before = termios.tcgetattr(t.fd)
t.go()
readuntil(t, b"READY")
during = termios.tcgetattr(t.fd)
if during[3] & termios.ICANON:
    sys.exit("not in character mode")
t.type(b"x")
readuntil(t, b"KEY 120")
t.type(b"\x03")
out = readuntil(t, b"BACK -1")
if b"^C..." not in out or b"INTERRUPTED" not in out:
    sys.exit("interrupt path: %r" % out)
status = ended(t, "intr")
after = termios.tcgetattr(t.fd)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit("exit status %r" % status)
if after[:3] != before[:3] or (after[3] & ~termios.PENDIN) != (before[3] & ~termios.PENDIN):
    sys.exit("modes not put back: %r vs %r" % (before, after))

# Ctrl-Z with suspending turned off: a message, the prompt and the partial
# command again, and the program goes on.
t = Term([drv, "nosusp"])
readuntil(t, b"READY")
t.type(b"\x1a")
out = readuntil(t, b"Drv> ech")
if b"suspend disabled" not in out:
    sys.exit("nosusp: no message in %r" % out)
if os.waitpid(t.pid, os.WNOHANG | os.WUNTRACED) != (0, 0):
    sys.exit("nosusp: the program stopped")
t.type(b"y")
readuntil(t, b"KEY 121")
t.type(b"\x03")
readuntil(t, b"BACK -1")
ended(t, "nosusp")

# An exit() that does not pass through doexit puts the console back too.
t = Term([drv, "plainexit"], hold=True)
before = termios.tcgetattr(t.fd)
t.go()
readuntil(t, b"READY")
if termios.tcgetattr(t.fd)[3] & termios.ICANON:
    sys.exit("plainexit: not in character mode")
t.type(b"q")
status = ended(t, "plainexit")
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 4:
    sys.exit("plainexit status %r" % status)
if termios.tcgetattr(t.fd)[3] != before[3]:
    sys.exit("plainexit: modes not put back")
PY
exit 0
