#!/usr/bin/env bash
# A command that fails or is refused part-way through its line ends that
# line: nothing after the failing word runs, wherever the line came from.
# One table of refused lines, each with a marker command after its error,
# each followed by a line "echo OKn" that must run: typed at the keyboard
# (tmux, the whole table pasted at once), piped into standard input, from a
# command file, from macros, and at the Internet service's prompt after a
# real login under openbsd-inetd. No marker runs and no file is touched.
# Also: what is typed after the error message starts a new line; "!word"
# is "! word" in the service; a command error still ends a background run.
source "$XB_TESTLIB/common.sh"
unset EDITOR VISUAL

# The refused lines: unknown keyword, bad switch, missing file, ambiguous
# word, unknown condition, a value refused after it was read, no command or
# macro of that name, no editor, and the disabled system commands (NOPUSH).
cases=(
  'set flurb delete keep1.txt'
  'type /flurb echo MARK2'
  'copy nosuch.txt x echo MARK3'
  'translate nosuch.txt latin1 utf8 out.txt echo MARK4'
  'set f delete keep5.txt'
  'if flurb 1 echo MARK6'
  'set count -1 echo MARK7'
  'flurb echo MARK8'
  'edit keep1.txt echo MARK9'
  '!true echo MARK10'
  '! true echo MARK11'
  '@true echo MARK12'
  '<true echo MARK13'
)
N=${#cases[@]}

# fixture DIR: a directory with the files the lines would delete.
fixture() {
  mkdir -p "$1"
  echo one >"$1/keep1.txt"
  echo five >"$1/keep5.txt"
}
# The table as command lines, each refused line followed by "echo OKn".
table() {
  local i
  for ((i = 0; i < N; i++)); do printf '%s\necho OK%d\n' "${cases[$i]}" "$((i + 1))"; done
}
# verify WHERE OUTPUT DIR: every OKn ran, no MARKn did, the files are as made
# (without echo, what ECHO prints follows the prompt).
verify() {
  local i
  for ((i = 1; i <= N; i++)); do
    printf '%s\n' "$2" | tr -d '\r' | grep -qE "(^|>)OK$i\$" || { printf '%s\n' "$2" >&2; fail "$1: OK$i did not run"; }
  done
  if printf '%s\n' "$2" | tr -d '\r' | grep -E '(^|>)MARK[0-9]+$'; then
    printf '%s\n' "$2" >&2
    fail "$1: the rest of a refused line ran"
  fi
  [ "$(ls "$3" | tr '\n' ' ')" = "keep1.txt keep5.txt " ] || fail "$1: files now: $(ls "$3")"
  [ "$(cat "$3/keep1.txt" "$3/keep5.txt")" = "one
five" ] || fail "$1: a kept file changed"
}

# ---- Piped standard input, in the foreground ----
P=$XB_TMP/pipe
fixture "$P"
out=$( { echo nopush; table; } | (cd "$P" && timeout 60 "$XAMBER" -Y -z) 2>&1)
verify "piped input" "$out" "$P"

# A command error in the background (input not a terminal) ends the run.
B=$XB_TMP/bg
fixture "$B"
out=$(printf 'set flurb echo MARK1\necho OK1\n' | (cd "$B" && timeout 60 "$XAMBER" -Y) 2>&1)
rc=$?
[ $rc -ne 0 ] || fail "background error: status 0"
printf '%s\n' "$out" | grep -q 'Xamber command error in background execution' || fail "background error: $out"
printf '%s\n' "$out" | grep -qx 'MARK1\|OK1' && fail "background run went on: $out"

# ---- A command file ----
F=$XB_TMP/file
fixture "$F"
table >"$XB_TMP/cmds.xb"
out=$(cd "$F" && timeout 60 "$XAMBER" -Y -C "nopush, take $XB_TMP/cmds.xb, exit" </dev/null 2>&1)
verify "command file" "$out" "$F"

# ---- Macros: each refused line the first command of one ----
M=$XB_TMP/macro
fixture "$M"
{
  echo nopush
  for ((i = 0; i < N; i++)); do printf 'define m%d %s, echo OK%d\ndo m%d\n' $i "${cases[$i]}" $((i + 1)) $i; done
} >"$XB_TMP/macros.xb"
out=$(cd "$M" && timeout 60 "$XAMBER" -Y -C "take $XB_TMP/macros.xb, exit" </dev/null 2>&1)
verify "macros" "$out" "$M"

# ---- The keyboard: the whole table pasted at once ----
if command -v tmux >/dev/null; then
  source "$XB_TESTLIB/tmuxterm.sh"
  K=$XB_TMP/kbd
  fixture "$K"
  start 200 50 "$K"
  $TM send-keys 'nopush' Enter
  waitcur "Xb>"
  { table; echo 'echo DONE'; } >"$XB_TMP/paste"
  $TM load-buffer "$XB_TMP/paste"
  $TM paste-buffer -d
  waitfor '^DONE$'
  waitcur "Xb>"
  verify "keyboard" "$(screen_)" "$K"
  # What is typed after the error message has appeared is a new line.
  $TM send-keys 'set flurb '
  waitfor '?No keywords match - flurb$'
  waitcur "Xb>"
  $TM send-keys 'echo AFTER' Enter
  waitfor '^AFTER$'
  # The same on the retry that offers the failed command again.
  $TM send-keys 'set command retry on' Enter
  waitcur "Xb>"
  printf 'set flurb echo MARK1\r' >"$XB_TMP/paste"
  $TM load-buffer "$XB_TMP/paste"
  $TM paste-buffer -d
  waitcur "Xb>set "
  $TM send-keys C-u 'echo AGAIN' Enter
  waitfor '^AGAIN$'
  screen_ | grep -e '- echo$' -e '- MARK1$' -e '^MARK1$' &&
    fail "keyboard: the rest of a refused line was read on the retry"
  $TM send-keys 'exit' Enter
  $TM kill-server 2>/dev/null
  trap 'rm -rf "$XB_TMP"' EXIT
fi

# ---- The Internet service, after a real login under inetd ----
svc() {
  [ "$(id -u)" = 0 ] || { echo "service part skipped: it makes an account and needs root"; return; }
  local c
  for c in python3 useradd userdel chpasswd; do command -v $c >/dev/null || { echo "service part skipped: no $c"; return; }; done
  [ -x /usr/sbin/inetd ] || { echo "service part skipped: no openbsd-inetd"; return; }
  U=xbr$$$(printf '%04x' $RANDOM) H=$XB_TMP/home  # the exit trap needs them
  chmod 755 "$XB_TMP"
  useradd -m -d "$H" -s /bin/bash "$U" || fail "useradd $U"
  trap 'userdel -r "$U" >/dev/null 2>&1; rm -rf "$XB_TMP"' EXIT
  printf '%s:%s\n' "$U" 'Pw-r1' | chpasswd || fail "chpasswd"
  fixture "$H"
  chown -R "$U" "$H"
  table >"$XB_TMP/svc.txt"
  out=$(PYTHONPATH=$XB_TESTLIB timeout 200 python3 - "$XAMBER" "$XB_TMP" "$U" <<'PY'
import re, sys
import tnpeer as T
from ixsdpeer import answer, has, PROMPT

xamber, tmp, user = sys.argv[1:4]
args = '-A --dbfile:%s/ixsd.db --wtmpfile:%s/wtmp --xferfile:%s/x.log --timeout:60' % ((tmp,) * 3)
fails = []
srv, port = T.inetd_service(tmp, xamber, 'xamber ' + args)
try:
    p = T.connect(port, agree={1, 3, 24, 31, 39}, ttype='XTERM', naws=(80, 24), env={})
    answer(p, user.encode(), PROMPT)
    p.until(lambda q: q.eof or bytes(q.data).endswith(b'Password: '), 20)
    p.send(b'Pw-r1\r\n')
    if not p.until(has(b'IXSD>'), 20):
        sys.exit('no prompt after the login: %r' % bytes(p.data))
    # The table in one piece, as a client sends pasted lines.
    lines = open(tmp + '/svc.txt', 'rb').read().splitlines()
    n = len(p.data)
    p.send(b''.join(l + b'\r\n' for l in lines) + b'echo DONE\r\n')
    if not p.until(has(b'\r\nDONE\r\n', n), 30):
        fails.append('the table did not finish: %r' % bytes(p.data[n:]))
    sys.stdout.write(bytes(p.data[n:]).replace(b'\0', b'').decode('latin-1'))
    # Commands the service refuses, and both forms of the system command,
    # one line at a time.
    for line, refusal in [(b'set host echo MARK21', b'?Sorry, making connections is disabled\r\n'),
                          (b'who echo MARK22', b'?Sorry, WHO command disabled\r\n'),
                          (b'set speed 9600 echo MARK23', b'?Not confirmed - echo\r\n'),
                          (b'xamber -j x echo MARK24', b'?Sorry, command disabled.\r\n'),
                          (b'!true echo MARK25', b'?Sorry, host command access is disabled\r\n'),
                          (b'! true echo MARK26', b'?Sorry, host command access is disabled\r\n'),
                          (b'!echo hi', b'?Sorry, host command access is disabled\r\n'),
                          (b'! echo hi', b'?Sorry, host command access is disabled\r\n')]:
        n = len(p.data)
        p.send(line + b'\r\n')
        p.send(b'echo NEXT\r\n')
        if not p.until(has(b'\r\nNEXT\r\n', n), 20):
            fails.append('%r: no NEXT: %r' % (line, bytes(p.data[n:])))
            continue
        got = bytes(p.data[n:])
        if refusal not in got:
            fails.append('%r: not refused: %r' % (line, got))
        if re.search(rb'\r\n(MARK\d+|hi)\r\n|\?Invalid|Not a command or macro name', got):
            fails.append('%r: more than its refusal: %r' % (line, got))
    p.send(b'exit\r\n')
    p.until(lambda q: q.eof, 10)
finally:
    T.stop(srv)
if fails:
    sys.exit('\n'.join(fails))
PY
) || fail "service: $out"
  verify "service" "$out" "$H"
}
svc
exit 0
