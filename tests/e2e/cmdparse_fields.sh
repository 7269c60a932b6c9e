#!/bin/bash
# Field parsers and chains at a real terminal: numbers, words with
# defaults and ESC, text, output file names, chains of alternatives with
# their combined messages, and command recall with its size and the
# redaction of secret fields.
source "$XB_TESTLIB/common.sh"
DRV=$(dirname "$XAMBER")/cmdparse_driver
[ -x "$DRV" ] || { echo "no driver"; exit 77; }
command -v python3 >/dev/null || exit 77
HERE=$(cd "$(dirname "$0")/../drivers" && pwd)
mkdir -p "$XB_TMP/adir"
touch "$XB_TMP/foo.c"  # the file of the switch-or-file chain

cd "$XB_TMP" && DRV="$DRV" PYTHONPATH="$HERE" timeout 55 python3 - <<'EOF' || fail "field cases"
import os, cmdparse_pty as T
drv = os.environ["DRV"]
cases = [
  # numbers
  ("number 42\r", [r"\[NUM 42\]"]),
  ("number -7\r", [r"\[NUM -7\]"]),
  ("number {12}\r", [r"\[NUM 12\]"]),
  ("number \\65\r", [r"\[NUM 65\]"]),
  ("number \\x41\r", [r"\[NUM 65\]"]),
  ("number \\65x\r", [r"\[NOTNUM \\65x 65\]"]),
  ("number abc\r", [r"\[NOTNUM abc"]),
  ("number 99999999999\r", [r"\[NOTNUM 99999999999"]),
  ("number\r", [r"\[NUM 10\]"]),
  ("number ?", [rb" a number\r?\nDrv> number $"]),
  ("5\r", [r"\[NUM 5\]"]),
  # a word with the default "foo"
  ("word\r", [r"\[WORD foo 1\]"]),
  ("word \x1b", [rb"foo "]),
  ("\r", [r"\[WORD foo 0\]"]),
  ("word b\x1b", [rb"\x07"]),
  ("ar\r", [r"\[WORD bar 1\]"]),
  ("word ?", [rb" a word\r?\nDrv> word $"]),
  ("x\r", [r"\[WORD x 1\]"]),
  ("word one two\r", [rb"\?Not confirmed - two\r\n", r"\[RC -9\]"]),
  # text with the default "x"
  ("text\r", [r"\[TEXT <x>\]"]),
  ("text \x1b", [rb"x "]),
  ("\r", [r"\[TEXT <x>\]"]),
  ("text ?", [rb" some text\r?\nDrv> text $"]),
  ("a b\r", [r"\[TEXT <a b>\]"]),
  # output file names
  ("ofile adir\r", [r"\[OFI adir 2\]"]),
  ("ofile *.txt\r", [rb"\?Wildcards not allowed - \*\.txt\r\n", r"\[RC -2\]"]),
  ("ofile {my file}\r", [r"\[OFI my file 1\]"]),
  ("ofile /dev/tty\r", [r"\[OFI /dev/tty 1\]"]),
  # chains: number or keyword
  ("chain 5\r", [r"\[FDB 0 5 -\]"]),
  ("chain red\r", [r"\[FDB 5 3 -\]"]),
  ("chain junk\r", [rb'\?Not a number or valid keyword: "junk"\r\n', r"\[RC -9\]"]),
  # "?" is answered by each alternative in turn
  ("chain ?", [rb" number"]),
  ("green\r", [r"\[FDB 5 2 -\]"]),
  ("numsw junk\r", [rb'\?Not a number or valid switch: "junk"\r\n', r"\[RC -9\]"]),
  ("numsw /bin\r", [r"\[FDB 5 2 -\]"]),
  # keyword then number: the number fails last, silently
  ("keynum junk\r", [r"\[RC -2\]"]),
  ("keynum 7\r", [r"\[FDB 0 7 -\]"]),
  ("keynum re\x1b", [rb"d ", r"\[FDB 5 3 -\]"]),
  ("\r", []),
  # switch or file
  ("swfile /binary\r", [r"\[FDB 5 2 -\]"]),
  ("swfile foo.c\r", [r"\[FDB 2 0 foo.c\]"]),
  ("exit\r", [r"\[BYE\]"]),
]
T.run(drv, [], cases, "fields").close()

# Recall with three slots: the oldest falls out, ^P walks back, the bell
# rings past the oldest, ^N walks forward; REDO is never recorded; a
# secret field is redacted.
cases = [
  ("word a\r", [r"\[WORD a 1\]"]),
  ("word b\r", [r"\[WORD b 1\]"]),
  ("word c\r", [r"\[WORD c 1\]"]),
  ("word d\r", [r"\[WORD d 1\]"]),
  ("\x10", [rb"\rDrv> word d"]),
  ("\x10", [rb"\rDrv> word c"]),
  ("\x02", [rb"\rDrv> word b"]),
  ("\x10", [rb"\x07"]),
  ("\x0e", [rb"\rDrv> word c"]),
  ("\r", [r"\[WORD c 1\]"]),
  ("redo\r", [r"\[VERB 124\]"]),
  ("password bob s3cret\r", [r"\[PASS s3cret\]"]),
  ("recall\r", [r"\[R0 word c\]", r"\[R1 password bob \*\*\*\*\]", r"\[R2 recall\]", r"\[RTOP 2\]"]),
  # a recalled line can be edited before it runs
  ("\x10\x10", [rb"\rDrv> password bob \*\*\*\*"]),
  ("\x15word e\r", [r"\[WORD e 1\]"]),
  # size 0: recall off, ^P is an ordinary control character
  ("recall-size 0\r", [r"\[RSIZE 0\]"]),
  ("\x10", [rb"\x07"]),
  ("word z\r", [r"\[WORD z 1\]"]),
  ("recall\r", [r"\[RTOP -1\]"]),
  ("exit\r", [r"\[BYE\]"]),
]
t = T.run(drv, ["-r", "3"], cases, "recall")
if b"s3cret" in t.all.split(b"[PASS s3cret]")[1]:
    raise SystemExit("a secret field was shown again")
t.close()
EOF
exit 0
