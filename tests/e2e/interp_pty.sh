#!/bin/bash
# The command loop at a real terminal: the prompt, Ctrl-C during a long
# command bringing the prompt back, REDO and what it stores, ASK, ASKQ (no
# echo), GETOK and GETC, and the ask timer when SET ASK-TIMER exists.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
HOME="$XB_TMP" RUN="$XBRUN" timeout 55 python3 - <<'PYEOF' || fail "terminal cases"
import os, sys, time
sys.path.insert(0, os.environ["XB_TESTLIB"])
from ptyterm import Term

PROMPT = rb"Xamber>"
t = Term([os.environ["RUN"], "-Y"], pause=0.01)
t.expect(PROMPT)

# The prompt names the current directory, and what is typed is echoed.
t.type("echo here\r")
t.expect(rb"^echo here\r*\n")
t.expect(rb"here\r?\n")
t.expect(PROMPT)

# Ctrl-C during a command that would run for ever.
t.type("define spin :top, goto top\r")
t.expect(PROMPT)
t.type("spin\r")
t.expect(rb"spin\r*\n")  # the line is taken: the macro runs
os.write(t.fd, b"\x03")
t.expect(PROMPT, 10)
t.type("echo alive \\v(cmdlevel)\r")
t.expect(rb"alive 0")
t.expect(PROMPT)

# The "." forms typed at the prompt, and a name too long for the form.
t.type(".\\%c ::= 2+3\r")
t.expect(PROMPT)
t.type(".\\%e = x y\r")
t.expect(PROMPT)
t.type("echo [\\%c] [\\%e]\r")
t.expect(rb"\[5\] \[x y\]")
t.expect(PROMPT)
t.type(".averyveryveryverylongname = x\r")
t.expect(rb"\?Variable name too long")
t.expect(PROMPT)

# REDO runs the most recent command that begins with the text again.
t.type("echo redo-me\r")
t.expect(rb"redo-me")
t.expect(PROMPT)
t.type("echo other\r")
t.expect(PROMPT)
t.type("redo echo r\r")
t.expect(rb"redo-me")
t.expect(PROMPT)
t.type("redo nothing-like-it\r")
t.expect(rb"\?Sorry - \"nothing-like-it\*\" not found")
t.expect(PROMPT)
# The command REDO ran is stored again: RR finds it as the newest, and so
# does ^P.
t.type("echo one\r"); t.expect(rb"one\r?\n"); t.expect(PROMPT)
t.type("echo two\r"); t.expect(rb"two\r?\n"); t.expect(PROMPT)
t.type("redo echo o\r"); t.expect(rb"\none\r?\n"); t.expect(PROMPT)
t.type("rr\r")
seen = t.expect(rb"\n(one|two)\r?\n")
assert seen.endswith(b"one\r\n") or seen.endswith(b"one\n"), "RR ran: %r" % seen
t.expect(PROMPT)
t.type("\x10")
t.expect(rb"Xamber>echo one")
t.type("\r"); t.expect(rb"\none\r?\n"); t.expect(PROMPT)

# ASK and ASKQ.
t.type("ask \\%a {Name\\? }\r")
t.expect(rb"Name\? ")
t.type("Bob Smith\r")
t.expect(PROMPT)
t.type("echo [\\%a]\r")
t.expect(rb"\[Bob Smith\]")
t.expect(PROMPT)
t.type("askq \\%p {Secret: }\r")
t.expect(rb"Secret: ")
t.type("hush\r")
seen = t.expect(PROMPT)
assert b"hush" not in seen, "ASKQ echoed the answer: %r" % seen
t.type("echo [\\%p]\r")
t.expect(rb"\[hush\]")
t.expect(PROMPT)

# Ctrl-C while a question is up brings back the command prompt itself.
t.type("ask \\%i {Interrupt me: }\r")
t.expect(rb"Interrupt me: ")
time.sleep(0.3)
os.write(t.fd, b"\x03")
t.expect(PROMPT, 10)
t.type("echo back\r")
seen = t.expect(rb"back\r?\n")
seen += t.expect(PROMPT)
assert b"Interrupt me" not in seen, "question left as the prompt: %r" % seen

# GETOK: y, n, and an empty answer that is asked again.
t.type("getok {Go on\\? }\r")
t.expect(rb"Go on\? ")
t.type("\r")
t.expect(rb"Please respond Yes or No")
t.expect(rb"Go on\? ")
t.type("y\r")
t.expect(PROMPT)
t.type("echo ok=\\v(status)\r")
t.expect(rb"ok=0")
t.expect(PROMPT)
# A failed confirmation reads the answer again, without the question.
t.type("getok {Sure\\? }\r")
t.expect(rb"Sure\? ")
t.type("yes please\r")
t.expect(rb"\?Not confirmed - please")
t.type("n\r")
seen = t.expect(PROMPT)
assert b"Sure?" not in seen, "question asked again: %r" % seen
t.type("echo ok=\\v(status)\r")
t.expect(rb"ok=1")
t.expect(PROMPT)
t.type("getok {Again\\? }\r")
t.expect(rb"Again\? ")
t.type("no\r")
t.expect(PROMPT)
t.type("echo ok=\\v(status)\r")
t.expect(rb"ok=1")
t.expect(PROMPT)

# GETC reads one key without Return.
t.type("getc \\%c {Key: }\r")
t.expect(rb"Key: ")
t.type("x")
t.expect(PROMPT)
t.type("echo [\\%c]\r")
t.expect(rb"\[x\]")
t.expect(PROMPT)

# The ask timer, when SET ASK-TIMER exists.
t.type("set ask-timer 1\r")
seen = t.expect(PROMPT)
if b"not available" not in seen and b"?" not in seen.split(b"\n", 1)[-1]:
    t.type("define \\%t before\r"); t.expect(PROMPT)
    t.type("ask \\%t {Quick\\? }\r")
    t.expect(rb"Quick\? ")
    t.expect(rb"\?Timed out", 8)
    t.expect(PROMPT)
    t.type("echo [\\%t]\r")
    t.expect(rb"\[before\]")
    t.expect(PROMPT)
    t.type("getok {Fast\\? }\r")
    t.expect(rb"\?Timed out, assuming \"No\"", 8)
    t.expect(PROMPT)
    t.type("getc \\%t {Key\\? }\r")
    t.expect(rb"\?Timed out", 8)
    t.expect(PROMPT)

# A command that fails at once still takes the rest of what was typed:
# nothing of it runs as a command of its own.
for cmd, tail in (("msleep 100", b"100"), ("read zqvar", b"zqvar")):
    t.type(cmd + "\r")
    t.type("echo next\r")
    seen = t.expect(rb"\nnext\r?\n")
    assert b"macro name: \"" + tail + b"\"" not in seen, "rest of a failed command ran: %r" % seen
    t.expect(PROMPT)

t.type("exit 5\r")
_, st = os.waitpid(t.pid, 0)
code = os.waitstatus_to_exitcode(st)
assert code == 5, "exit status %d" % code
PYEOF
exit 0
