#!/bin/bash
# Keyword fields typed at a real terminal: abbreviation, exact matches in a
# table that is not in byte order, case, ESC completion, "?" listings,
# command tokens and switches with values.
source "$XB_TESTLIB/common.sh"
DRV=$(dirname "$XAMBER")/cmdparse_driver
[ -x "$DRV" ] || { echo "no driver"; exit 77; }
command -v python3 >/dev/null || exit 77
HERE=$(cd "$(dirname "$0")/../drivers" && pwd)

DRV="$DRV" PYTHONPATH="$HERE" timeout 50 python3 - <<'EOF' || fail "keyword cases"
import os, cmdparse_pty as T
B = b"\x07"
V = lambda n: r"\[VERB %d\]" % n
CONNECT, COPY, BUG, BROWSE, GET, GETC, GETOK, SEND, SERVER = 105, 106, 101, 102, 108, 109, 110, 111, 112
cases = [
  # abbreviation: unique prefix, explicit abbreviation entry, ambiguity
  ("c\r", [V(CONNECT)]),
  ("con\r", [V(CONNECT)]),
  ("cop\r", [V(COPY)]),
  ("b\r", [rb"\x07\?Ambiguous - b\r\n", r"\[RC -9\]"]),
  ("bu\r", [V(BUG)]),
  ("br\r", [V(BROWSE)]),
  # "co" stands after "connect", so typed alone it is ambiguous
  ("co\r", [rb"\?Ambiguous - co", r"\[RC -9\]"]),
  # exact match among longer keywords; case does not matter
  ("get\r", [V(GET)]),
  ("GETC\r", [V(GETC)]),
  ("GeTo\r", [V(GETOK)]),
  ("ge\r", [rb"\?Ambiguous - ge", r"\[RC -9\]"]),
  # help-only entries match when typed out, but ESC refuses them
  ("options\r", [V(127)]),
  ("opt\x1b", [rb"\?No keywords match - opt\r\n", r"\[RC -9\]"]),
  # no match: silent, -6 at the end of the command, -2 before more text
  ("xyz\r", [r"\[RC -6\]"]),
  ("xyz abc\r", [r"\[RC -2\]"]),
  # a command token
  ("!ls -l\r", [r"\[BANG ls -l\]"]),
  # ESC completes a unique prefix with a blank
  ("con\x1b", [rb"connect "]),
  ("\r", [V(CONNECT)]),
  # ESC on an ambiguous prefix extends to the common part and rings
  ("ge\x1b", [rb"t\x07"]),
  ("ok\r", [V(GETOK)]),
  # TAB is ESC
  ("cop\t", [rb"y "]),
  ("\r", [V(COPY)]),
  # ESC with nothing typed and no default rings the bell
  ("\x1b", [B]),
  ("send\r", [V(SEND)]),
  # ESC on an abbreviation entry writes the rest of the full keyword
  ("set l\x1b", [rb"atin1-iso "]),
  ("\r", [r"\[SET 2\]"]),
  ("set lat\x1b", [rb"in1-iso "]),
  ("\r", [r"\[SET 2\]"]),
  ("set latin1\x1b", [rb"-iso "]),
  ("\r", [r"\[SET 2\]"]),
  ("set latin2\r", [r"\[SET 3\]"]),
  ("set asc\r", [r"\[SET 1\]"]),
  ("set zz\r", [rb"\?No keywords match - zz\r\n", r"\[RC -9\]"]),
  ("set zz\x1b", [rb'\?No keywords match - "zz"\r\n', r"\[RC -9\]"]),
  # "?" lists the candidates and gives the line back
  ("se?", [rb" Command, one of the following:", rb"send", rb"server", rb"set\s",
           rb"or the name of a macro", rb"Drv> se$"]),
  ("nd\r", [V(SEND)]),
  ("?", [rb"One of the following|Command, one of the following", rb"bug", rb"word",
         rb"or the token !\r?\n", rb"Drv> $"]),
  ("exit\r", [r"\[BYE\]"]),
]
t = T.run(os.environ["DRV"], [], cases, "keywords")
if b"options" in t.all.split(b"or the token")[0].split(b"Command, one of")[-1]:
    raise SystemExit("help-only keyword listed by ?")
t.close()

# Switches: ":" and "=" values, ESC on a switch that takes a value.
cases = [
  ("switches /type:binary /bin /after=x foo\r",
   [r"\[SW 4 binary\]", r"\[SW 2 \]", r"\[SW 1 x\]", r"\[REST foo\]", r"\[SWDONE\]"]),
  ("switches /ty\x1b", [rb"pe:"]),
  ("text\r", [r"\[SW 4 text\]", r"\[SWDONE\]"]),
  ("switches /t\r", [r"\[RC -2\]"]),
  ("switches /te /b\r", [r"\[SW 3 \]", r"\[SW 2 \]", r"\[SWDONE\]"]),
  ("exit\r", [r"\[BYE\]"]),
]
T.run(os.environ["DRV"], [], cases, "switches").close()
EOF
exit 0
