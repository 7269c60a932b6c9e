#!/bin/bash
# The file commands at a real terminal (tmux, 80 x 24): DELETE /ASK answered
# no, yes and quit (quit ends it at once, without a summary); TYPE /PAGE
# stopping at "more? " after a screenful and ending on "n"; TYPE of a
# directory typed at the keyboard, which says why.
source "$XB_TESTLIB/common.sh"
command -v tmux >/dev/null || { echo "no tmux"; exit 77; }
source "$XB_TESTLIB/tmuxterm.sh"

W=$XB_TMP/w
mkdir -p "$W/dir"
for f in a b c; do echo "$f" >"$W/$f.c"; done
seq 1 100 >"$W/long"

start 80 24 "$W"
$TM send-keys 'delete /ask /list /heading *.c' Enter
waitcur ' Delete a.c? '
$TM send-keys 'no' Enter
waitcur ' Delete b.c? '
$TM send-keys 'yes' Enter
waitfor '^ b\.c (OK)$'
waitcur ' Delete c.c? '
$TM send-keys 'quit' Enter
waitcur 'Xb>'
[ -e "$W/a.c" ] && [ ! -e "$W/b.c" ] && [ -e "$W/c.c" ] || fail "DELETE /ASK: $(ls "$W")"
screen_ | grep -q 'deleted' && fail "DELETE /ASK: a summary after quit"

$TM send-keys 'clear' Enter
waitcur 'Xb>'
$TM send-keys 'type /page long' Enter
waitcur 'more? '
screen_ | grep -qx '22' || fail "TYPE /PAGE: the first screenful is not all there"
screen_ | grep -qx '23' && fail "TYPE /PAGE: went past the screenful without asking"
$TM send-keys n
waitcur 'Xb>'
screen_ | grep -qx '23' && fail "TYPE /PAGE: went on after n"

$TM send-keys 'type dir' Enter
waitfor '^?Not a regular file: "dir"$'
waitcur 'Xb>'
exit 0
