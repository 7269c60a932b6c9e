#!/usr/bin/env bash
# CONNECT to a command on a pseudo-terminal, typed at the prompt in a tmux
# pane: the banner, the escape menu for this kind of connection, the
# status display, a pushed shell, hanging up from the menu, bytes sent by
# their codes (and codes refused), the escape character sent itself, the
# way back, the far end leaving, the session log in text mode, the
# connection log through a pipe with one record per connection, CLOSE's
# messages and no question, the quiet forms, and SET EXIT ON-DISCONNECT.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"
HOST=$(hostname)
# back: the escape character and C, then until the session has ended.
back() {
  local n
  n=$(count "(Back at $HOST)")
  keys 'C-\' "${1:-c}"
  wait_for 5 eval '[ "$(count "(Back at $HOST)")" -gt "$n" ] && screen_ | sed "/^\$/d" | tail -1 | grep -q "Xamber>\$"' &&
    return 0
  screen_ >&2
  fail "the session did not end"
}

# An interactive peer (its terminal echoes what is typed) and one that
# records every byte it gets, its terminal raw.
cat > peer.sh <<'EOF'
echo "hello from peer"
while IFS= read -r l; do echo "got:$l"; done
EOF
cat > rec.sh <<'EOF'
stty raw -echo
printf 'rec-ready\r\n'
exec dd of=rec.bin bs=1 2>/dev/null
EOF

# The messages of the commands themselves, with no line open.
printf '%s\n' 'connect /trigger' 'connect /quietly:x' 'connect /trigger:' connect cq close log \
  'close session-log' exit > msgs.xb
out=$(HOME="$XB_TMP" timeout 20 "$XAMBER" msgs.xb -Y </dev/null 2>&1 | tr -d '\r')
for t in "?This switch requires an argument" "?This switch does not take arguments" "?String required" \
         "Sorry, you must SET LINE or SET HOST first" "?Connection was not open" "?Type of log required" \
         "?Session log wasn't open"; do
  grep -qxF -- "$t" <<<"$out" || fail "no \"$t\" in: $out"
done
[ "$(grep -cxF "Sorry, you must SET LINE or SET HOST first" <<<"$out")" = 2 ] || fail "CONNECT and CQ: $out"

tm_start
cmd "set exit warning off"
keys -l "pty sh peer.sh"; keys Enter
waitfor "hello from peer"
for t in 'Connecting via command "sh peer.sh".' \
         'The escape character is Ctrl-\ (ASCII 28, FS)' \
         'Type the escape character followed by C to get back,' \
         'or followed by ? to see other options.' \
         '----------------------------------------------------'; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "banner: no line \"$t\""; }
done

# The menu of a connection that is neither serial nor Telnet; a space
# resumes the session.
keys 'C-\' '?'
waitfor "Press a key>"
for t in "Press:" "  C to return to $HOST" "  B to send a network BREAK" \
         "  I to send a network interrupt packet" "  U to hangup and close the connection" \
         "    \\Xhh  hexadecimal character code;"; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "menu: no line \"$t\""; }
done
screen_ | grep -q "Telnet\|Long BREAK" && { screen_ >&2; fail "menu: rows of another kind of connection"; }
keys Space
keys -l "after-menu"; keys Enter
waitfor "got:after-menu"

# Status.
keys 'C-\' s
waitfor " Elapsed time: "
for t in ' Pty: "sh peer.sh"' " Terminal echo: remote" " Parity: none" " Session log: (none)"; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "status: no line \"$t\""; }
done

# A shell pushed to from the session; the session goes on after it.
keys 'C-\' '!'
keys -l 'echo pushed-$((40+2))'; keys Enter
waitfor "pushed-42"
keys -l exit; keys Enter
keys -l "after-push"; keys Enter
waitfor "got:after-push"

# The menu, then U from it: the connection is hung up and closed.
n=$(count "Press a key>")
keys 'C-\' '?'
wait_for 5 eval '[ "$(count "Press a key>")" -gt "$n" ]'
n=$(count "(Back at $HOST)")
keys u
wait_for 5 eval '[ "$(count "(Back at $HOST)")" -gt "$n" ]'
screen_ | grep -q "^Hanging up (Back at $HOST)" || { screen_ >&2; fail "U: no \"Hanging up\""; }
cmd "close connection"
waitfor "?Connection was not open"

# Bytes by their codes, at a peer that records them: \65 and \x41 are A,
# \999 and a code of more than ten characters send nothing, the escape
# character twice sends it once; upper-case C leaves too.
cmd 'set key 1 \28z'
cmd 'set key 2 Q'
keys -l "pty sh rec.sh"; keys Enter
waitfor "rec-ready"
keys 'C-\' '\' 6 5 Enter
keys 'C-\' '\' 9 9 9 Enter
keys 'C-\' '\' 1 2 3 4 5 6 7 8 9 0 1 Enter
keys 'C-\' 'C-\'
keys 'C-\' '\' x 4 1 Enter
keys z
# A key macro with the escape character in it sends it; a key mapped to
# another character sends that one.
keys -H 01 02
wait_for 5 eval '[ "$(stat -c %s rec.bin 2>/dev/null)" = 7 ]'
[ "$(od -An -tx1 rec.bin | tr -d ' \n')" = "411c417a1c7a51" ] || fail "bytes at the peer: $(od -An -tx1 rec.bin)"
back C
cmd "close connection"

# The far end leaves: the session ends by itself, back at the prompt.
n=$(prompts)
keys -l "pty sh -c 'echo leaving-now'"; keys Enter
waitfor "Communications disconnect"
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after the peer left"; }

# The session log in text mode: no CR, no NUL.
cmd "log session s.log"
keys -l "pty sh peer.sh"; keys Enter
waitfor "hello from peer"
keys -l "line-one"; keys Enter
waitfor "got:line-one"
back
cmd "close session-log"
[ "$(cat s.log)" = "$(printf 'hello from peer\nline-one\ngot:line-one')" ] ||
  fail "session log: $(od -c s.log | head)"
cmd "close session-log"
waitfor "?Session log wasn't open"
cmd "close connection"

# The connection log through a command: one record per connection, each
# when it is closed.
cmd "log cx {|cat >> cx.txt}"
for i in 1 2; do
  keys -l "pty sh peer.sh"; keys Enter
  waitfor "hello from peer"
  back
  cmd "close connection"
done
cmd "close connection"
waitfor "?Connection was not open"
wait_for 2 eval '[ "$(wc -l < cx.txt 2>/dev/null)" = 2 ]'
[ "$(grep -c ' T=NET N=sh peer.sh H=.* E=[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$' cx.txt)" = 2 ] ||
  fail "connection log: $(cat cx.txt)"
cmd "close cx-log"
cmd "close cx-log"
waitfor "?Connection log wasn't open"

# CQ and CONNECT /QUIETLY show no banner and leave SET QUIET as it was.
cmd "set host /pty sh peer.sh"
n=$(count "Connecting via command")
keys -l cq; keys Enter
waitfor "hello from peer"
leave "the quiet session"
keys -l "connect /quietly"; keys Enter
keys -l "quiet-2"; keys Enter
waitfor "got:quiet-2"
leave "the quiet session"
[ "$(count "Connecting via command")" = "$n" ] || { screen_ >&2; fail "a banner in a quiet session"; }
keys -l connect; keys Enter
waitfor "or followed by ? to see other options."
[ "$(count "Connecting via command")" -gt "$n" ] || { screen_ >&2; fail "SET QUIET was left on"; }
back
cmd "close connection"

# CLOSE CONNECTION closes at once, with the exit warning on and the far
# end still there: the question is EXIT's and HANGUP's.
cmd "set exit warning on"
cmd "set host /pty cat"
cmd "close connection"
screen_ | grep -q "OK to close?" && { screen_ >&2; fail "CLOSE CONNECTION asked"; }
n=$(count "?Connection was not open")
cmd "close connection"
[ "$(count "?Connection was not open")" -gt "$n" ] || { screen_ >&2; fail "the connection stayed open"; }
cmd "set exit warning off"

# SET EXIT ON-DISCONNECT: the program ends with the connection.
cmd "set exit on-disconnect on"
keys -l "pty sh -c 'echo last-words'"; keys Enter
waitfor "RC=0"
exit 0
