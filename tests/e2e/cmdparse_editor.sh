#!/bin/bash
# The line editor at a real terminal: echo, erasing characters, words and
# lines with reparsing, redisplay, backslash quoting, comments, "-"
# continuation, brace groups over several lines, and the result codes a
# command can end with.
source "$XB_TESTLIB/common.sh"
DRV=$(dirname "$XAMBER")/cmdparse_driver
[ -x "$DRV" ] || { echo "no driver"; exit 77; }
command -v python3 >/dev/null || exit 77
HERE=$(cd "$(dirname "$0")/../drivers" && pwd)

HAVE_KSTART=1
nm -C "$DRV" 2>/dev/null | grep -q ' W kstart(' && HAVE_KSTART=0
export HAVE_KSTART
DRV="$DRV" PYTHONPATH="$HERE" timeout 55 python3 - <<'EOF' || fail "editor cases"
import os, time, cmdparse_pty as T
drv = os.environ["DRV"]
cases = [
  # echo of what is typed
  ("word hello\r", [rb"word hello", r"\[WORD hello 1\]"]),
  # BS inside a field: reading goes on
  ("word helx\x7fo\r", [rb"\x08 \x08", r"\[WORD helo 1\]"]),
  # BS that empties the field: the command is parsed again from the buffer
  ("word b\x08zz\r", [r"\[WORD zz 1\]"]),
  # BS back over the blank into the verb, then a different verb
  ("cat \x7f\x7f\x7f\x7fword ok\r", [r"\[WORD ok 1\]"]),
  # BS on an empty line rings the bell
  ("\x7f", [rb"\x07"]),
  ("word x\r", [r"\[WORD x 1\]"]),
  # ^U erases the line
  ("word abc\x15word def\r", [r"\[WORD def 1\]"]),
  # ^W erases separators, then a word
  ("echo foo/bar.\x17\r", [r"\[TEXT <foo/>\]"]),
  ("echo one two\x17\x17three\r", [r"\[TEXT <three>\]"]),
  # ^R shows the prompt and the line again
  ("word ab\x12", [rb"\nDrv> word ab"]),
  ("c\r", [r"\[WORD abc 1\]"]),
  # other control characters ring and are not stored
  ("word a\x01b\r", [rb"\x07", r"\[WORD ab 1\]"]),
  # text keeps inner blanks and loses trailing ones
  ("echo   hello   world  \r", [r"\[TEXT <hello   world>\]"]),
  # "-" at the end of a line continues it; "\-" does not
  ("echo hello -\rworld\r", [r"\[TEXT <hello world>\]"]),
  ("echo a\\-\r", [r"\[TEXT <a\\-\>\]"]),
  # a brace group over several lines becomes one comma-separated text;
  # an empty line inside it adds nothing
  ("define x {\recho one\r\recho two\r}\r", [r"\[DEF x <\{ echo one,echo two,\}>\]"]),
  ("define y {a b}\r", [r"\[DEF y <\{a b\}>\]"]),
  # comments
  ("; just a comment\r", [r"\[RC -3\]"]),
  ("# another\r", [r"\[RC -3\]"]),
  ("echo abc;def\r", [r"\[TEXT <abc;def>\]"]),
  ("echo abc ;def\r", [r"\[TEXT <abc>\]"]),
  ("echo abc ;d\x1be\r", [rb"\x07", r"\[TEXT <abc>\]"]),
  # backslash quoting: "\?" is a plain "?", "\x" stays for the evaluator,
  # a backslash before Return is kept
  ("echo \\?x\r", [r"\[TEXT <\?x>\]"]),
  ("echo \\x\r", [r"\[TEXT <\\x>\]"]),
  ("echo a\\\r", [r"\[TEXT <a\\>\]"]),
  ("echo a\\ b\r", [r"\[TEXT <a b>\]"]),
  # the result codes a command can end with
  ("\r", [r"\[RC -3\]"]),
  ("   \r", [r"\[RC -3\]"]),
  ("xyz nothing\r", [r"\[RC -2\]"]),
  ("xyz\r", [r"\[RC -6\]"]),
  ("exit now\r", [rb"\?Not confirmed - now\r\n", r"\[RC -9\]"]),
  ("exit ?", [rb"\n Press the Return or Enter key to confirm the command\r?\nDrv> exit $"]),
  ("\r", [r"\[BYE\]"]),
]
T.run(drv, [], cases, "editor").close()

# Quoting off: backslash, ";" and "?" are ordinary characters.
cases = [
  ("echo a\\b ;c ?\r", [r"\[TEXT <a\\b ;c \?>\]"]),
  ("exit\r", [r"\[BYE\]"]),
]
T.run(drv, ["-q"], cases, "no quoting").close()

# The keyboard as a Telnet connection: CR NUL and CR LF are one line end.
cases = [
  ("word a\r\0", [r"\[WORD a 1\]"]),
  ("word b\r\n", [r"\[WORD b 1\]"]),
  ("word c\r\nword d\r\0", [r"\[WORD c 1\]", r"\[WORD d 1\]"]),
  ("exit\r\0", [r"\[BYE\]"]),
]
T.run(drv, ["-n"], cases, "telnet keyboard").close()

# The time limit: an idle field ends with -10.
t = T.Term([drv, "-t", "2"], pause=0.01)
t.expect(T.PROMPT)
t0 = time.time()
try:
    t.expect(r"\[RC -10\]", t=20)
except AssertionError as e:
    raise SystemExit("time limit: %s" % e)
if time.time() - t0 < 1.5:
    raise SystemExit("time limit ran out too early")
# ... and so do word, text and confirmation fields (an idle user does not
# hold a field for ever).
for keys in ["word ", "echo abc ", "exit "]:
    t.expect(T.PROMPT)
    t.type(keys)
    try:
        t.expect(rb"\?Timed out\r?\n", t=20)
        t.expect(r"\[RC -10\]", t=5)
    except AssertionError as e:
        raise SystemExit("time limit in %r: %s" % (keys, e))
t.close()

# A transfer started at the prompt (remote mode, command autodownload
# on): the packet's start reaches the command loop as -3 with the start
# letter set, never as "field missing". Needs the packet detector.
if os.environ.get("HAVE_KSTART") == "1":
    data = b"~* @-#Y3~Z>J)0___F"
    body = bytes([32 + len(data) + 3, 32, ord("S")]) + data
    s = sum(body)
    pkt = b"\x01" + body + bytes([32 + ((s + ((s & 192) >> 6)) & 63)]) + b"\r"
    t = T.Term([drv, "-a"], pause=0.01)
    t.expect(T.PROMPT)
    t.type(pkt, pause=0)
    t.expect(r"\[PACKET v\]")
    t.expect(T.PROMPT)
    t.type("word ok\r")
    t.expect(r"\[WORD ok 1\]")
    t.close()

# End of input: -4, and the driver stops.
import subprocess
r = subprocess.run([drv], input=b"word abc\nwor", stdout=subprocess.PIPE, timeout=10)
if r.returncode != 3 or b"[WORD abc 1]" not in r.stdout or b"[RC -4]" not in r.stdout:
    raise SystemExit("end of input: status %d, output %r" % (r.returncode, r.stdout))
EOF
exit 0
