#!/bin/bash
# Functions interrupted at a real terminal: Ctrl-C while \fcommand waits for
# its command and while \fexecute runs a macro that loops for ever brings
# the prompt back with nothing left behind: no command still running, the
# command channel free, the parser stack and the expansion depth whole
# (a chain of element references as deep as the expansion allows still
# expands).
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
export SHELL=/bin/sh
{
  echo 'declare \&c[99]'
  for i in $(seq 1 98); do echo "define \\&c[$i] \\&c[$((i + 1))]"; done
  echo 'define \&c[99] end'
  echo 'echo [\&c[1]]'
} >chain.xb
HOME="$XB_TMP" RUN="$XBRUN" timeout 55 python3 - <<'PYEOF' || fail "terminal cases"
import os, subprocess, sys, time
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term

def children(pid):
    r = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True)
    return r.stdout.split()

PROMPT = rb"Xamber>"
t = Term([os.environ["RUN"], "-Y"], pause=0.005)
t.expect(PROMPT)
t.type("take chain.xb\r")
t.expect(rb"\[end\]")
t.expect(PROMPT)

# Ctrl-C while \fcommand waits: the command goes too.
t.type("echo \\fcommand(sleep 30)\r")
end = time.time() + 10
while not children(t.pid) and time.time() < end:
    time.sleep(0.05)
assert children(t.pid), "the command never started"
os.write(t.fd, b"\x03")
t.expect(PROMPT, 10)
end = time.time() + 5
while children(t.pid) and time.time() < end:
    time.sleep(0.05)
assert not children(t.pid), "the command outlived the interrupt"

# Ctrl-C while \fexecute runs a macro that loops for ever.
t.type("define spin :top, goto top\r")
t.expect(PROMPT)
t.type("echo \\fexecute(spin)\r")
t.expect(rb"\(spin\)\r*\n")  # the line is taken: the macro runs
os.write(t.fd, b"\x03")
t.expect(PROMPT, 10)

t.type("echo [\\fcommand(echo hi)] \\v(cmdlevel)\r")
t.expect(rb"\[hi\] 0")
t.expect(PROMPT)
t.type("define m return ok\r")
t.expect(PROMPT)
t.type("echo [\\fexecute(m)]\r")
t.expect(rb"\[ok\]")
t.expect(PROMPT)
t.type("take chain.xb\r")
t.expect(rb"\[end\]")
t.expect(PROMPT)
t.type("exit 0\r")
_, st = os.waitpid(t.pid, 0)
assert os.waitstatus_to_exitcode(st) == 0
PYEOF
