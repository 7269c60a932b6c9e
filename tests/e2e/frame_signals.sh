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
import os, pty, sys, termios, time, select

drv = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.execv(drv, [drv, "intr"])

def readuntil(word, limit=10):
    buf = b""
    end = time.time() + limit
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.2)
        if r:
            try:
                d = os.read(fd, 1024)
            except OSError:
                break
            if not d:
                break
            buf += d
            if word in buf:
                return buf
    sys.exit("no %r in %r" % (word, buf))

before = termios.tcgetattr(fd)
readuntil(b"READY")
during = termios.tcgetattr(fd)
if during[3] & termios.ICANON:
    sys.exit("not in character mode")
os.write(fd, b"x")
readuntil(b"KEY 120")
os.write(fd, b"\x03")
out = readuntil(b"BACK -1")
if b"^C..." not in out or b"INTERRUPTED" not in out:
    sys.exit("interrupt path: %r" % out)
_, status = os.waitpid(pid, 0)
after = termios.tcgetattr(fd) if True else None
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit("exit status %r" % status)
if after[:3] != before[:3] or (after[3] & ~termios.PENDIN) != (before[3] & ~termios.PENDIN):
    sys.exit("modes not put back: %r vs %r" % (before, after))

# Ctrl-Z with suspending turned off: a message, the prompt and the partial
# command again, and the program goes on.
pid, fd = pty.fork()
if pid == 0:
    os.execv(drv, [drv, "nosusp"])
readuntil(b"READY")
os.write(fd, b"\x1a")
out = readuntil(b"Drv> ech")
if b"suspend disabled" not in out:
    sys.exit("nosusp: no message in %r" % out)
if os.waitpid(pid, os.WNOHANG | os.WUNTRACED) != (0, 0):
    sys.exit("nosusp: the program stopped")
os.write(fd, b"y")
readuntil(b"KEY 121")
os.write(fd, b"\x03")
readuntil(b"BACK -1")
os.waitpid(pid, 0)

# An exit() that does not pass through doexit puts the console back too.
pid, fd = pty.fork()
if pid == 0:
    os.execv(drv, [drv, "plainexit"])
before = termios.tcgetattr(fd)
readuntil(b"READY")
if termios.tcgetattr(fd)[3] & termios.ICANON:
    sys.exit("plainexit: not in character mode")
os.write(fd, b"q")
_, status = os.waitpid(pid, 0)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 4:
    sys.exit("plainexit status %r" % status)
if termios.tcgetattr(fd)[3] != before[3]:
    sys.exit("plainexit: modes not put back")
PY
exit 0
