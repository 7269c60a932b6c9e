#!/usr/bin/env bash
# The real program's ways out: EXIT's number, end of input, closed standard
# input, a bad option, the debug log's exit line, SIGHUP at the prompt, and
# Ctrl-C at the prompt under a terminal, Ctrl-Z (modes put back while
# stopped, character mode again after) and the modes put back at exit.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || exit 1
X=$XAMBER

echo 'exit 7' | timeout 20 "$X" -Y >out 2>&1; st=$?
[ "$st" = 7 ] || fail "EXIT 7: status $st ($(cat out))"
timeout 20 "$X" -Y </dev/null >out 2>&1; st=$?
[ "$st" = 0 ] || fail "end of input: status $st"
timeout 20 "$X" -Y <&- >out 2>&1; st=$?
[ "$st" = 0 ] || fail "closed standard input: status $st"
timeout 20 "$X" -Y --no-such-option </dev/null >out 2>&1; st=$?
[ "$st" = 1 ] || fail "bad option: status $st"

# on_exit runs once, even when it calls EXIT itself.
printf 'define on_exit echo bye\nexit 2\n' | timeout 20 "$X" -Y >out 2>&1; st=$?
[ "$st" = 2 ] || fail "EXIT 2 with on_exit: status $st"
[ "$(grep -c bye out)" = 1 ] || fail "on_exit output: $(cat out)"
printf 'define on_exit { echo bye, exit 4 }\nexit 2\n' | timeout 20 "$X" -Y >out 2>&1; st=$?
[ "$st" = 4 ] || fail "EXIT inside on_exit: status $st"
[ "$(grep -c bye out)" = 1 ] || fail "on_exit ran more than once: $(cat out)"

printf 'exit 3\n' | timeout 20 "$X" -Y -d >out 2>&1; st=$?
[ "$st" = 3 ] || fail "EXIT 3 with -d: status $st"
[ -f debug.log ] || fail "-d made no debug.log"
head -1 debug.log | grep -q '^Debug Log \[Xamber 7.0.197' || fail "debug log header: $(head -1 debug.log)"
tail -1 debug.log | grep -qx 'Xamber EXIT status=3' || fail "debug log ends with: $(tail -1 debug.log)"

# Set-id installs (only when the test runs as root and can make them): set-
# user-id root started by another user stops at once; set-group-id runs
# with the group dropped.
# A sanitizer build cannot run set-id (its leak checker needs ptrace).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && ! grep -qa __asan_init "$X"; then
  chmod 755 "$XB_TMP"
  cp "$X" xsuid && chmod 4755 xsuid
  cp "$X" xsgid && chgrp 1 xsgid && chmod 2755 xsgid
  asnobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  asnobody ./xsuid -Y </dev/null >out 2>&1; st=$?
  if ! findmnt -no OPTIONS -T . 2>/dev/null | grep -q nosuid; then
    [ "$st" = 1 ] && grep -q "^Fatal: Xamber setuid to root!" out ||
      fail "set-user-id root: status $st ($(cat out))"
  fi
  echo 'exit 7' | asnobody ./xsgid -Y >out 2>&1; st=$?
  [ "$st" = 7 ] || fail "set-group-id: status $st ($(cat out))"
fi

# SIGHUP while the prompt waits for input: sent once the program itself
# (not timeout's child before its exec) catches SIGHUP and sleeps waiting.
mkfifo in
timeout 30 "$X" -Y <in >out 2>&1 &
pid=$!
exec 3>in
xreal=$(readlink -f "$X")
ready=
for _ in $(seq 300); do
  child=$(pgrep -P "$pid" | head -1)
  if [ -n "$child" ] && [ "$(readlink -f "/proc/$child/exe" 2>/dev/null)" = "$xreal" ]; then
    cgt=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$child/status" 2>/dev/null)
    state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$child/status" 2>/dev/null)
    [ -n "$cgt" ] && (( 0x$cgt & 1 )) && [ "$state" = S ] && { ready=1; break; }
  fi
  sleep 0.1
done
[ -n "$ready" ] || fail "the program never waited at the prompt with SIGHUP caught"
kill -HUP $pid
wait $pid; st=$?
exec 3>&-
[ "$st" = 1 ] || fail "SIGHUP: status $st"

command -v python3 >/dev/null || exit 0
timeout 90 python3 - "$X" <<'PY' || fail "Ctrl-C at the prompt"
import os, re, signal, sys, termios
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term
x = sys.argv[1]
# The program starts once the terminal's first modes are read: it may change
# them as soon as it runs. -z: foreground whatever the process groups say.
t = Term([x, "-Y", "-z"], hold=True)
before = termios.tcgetattr(t.fd)
t.go()
def readuntil(word, limit=10):
    try:
        return t.expect(re.escape(word), limit)
    except AssertionError as e:
        sys.exit(str(e))
def waitstatus(flags, what, limit=30):
    # waitpid with a bound: a program that never stops or ends fails the
    # test instead of holding it until the suite's limit.
    status = t.status(flags, limit)
    if status is None:
        t.kill()
        sys.exit("%s within %ds; the screen: %r" % (what, limit, t.all[-600:]))
    return status
# The prompt; an empty line brings it again should the first one not show.
for _ in range(5):
    try:
        t.expect(rb">", 3)
        break
    except AssertionError:
        t.type(b"\r")
else:
    sys.exit("no prompt")
t.type(b"ech")  # a partial command, then Ctrl-C once it is echoed
readuntil(b"ech")
t.type(b"\x03")
readuntil(b"^C...")
readuntil(b">")
# Ctrl-Z: the console is put back while stopped, character mode again after.
t.type(b"\x1a")
status = waitstatus(os.WUNTRACED, "Ctrl-Z did not stop the program")
if not os.WIFSTOPPED(status):
    sys.exit("Ctrl-Z did not stop the program: %r" % status)
if termios.tcgetattr(t.fd)[3] != before[3]:
    sys.exit("modes not put back while suspended")
os.kill(t.pid, signal.SIGCONT)
readuntil(b">")
if termios.tcgetattr(t.fd)[3] & termios.ICANON:
    sys.exit("not in character mode after continuing")
t.type(b"exit 5\r")
status = waitstatus(0, "EXIT 5 did not end the program")
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 5:
    sys.exit("exit status %r" % status)
after = termios.tcgetattr(t.fd)
if after[:3] != before[:3] or after[3] != before[3]:
    sys.exit("modes not put back: %r vs %r" % (before, after))
PY
exit 0
