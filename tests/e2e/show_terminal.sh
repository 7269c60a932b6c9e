# The displays and questions that need a terminal, in a tmux pane of 24
# rows with a socat pty as the line: EXIT asks whether to leave a line
# that may still be in use ("OK to exit?"), an empty answer is asked
# again, "no" keeps the program, "ok" ends it; SET EXIT WARNING ALWAYS asks
# about a line not in use; SHOW FEATURES stops at "more? " and "n" ends it
# before the byte-order line; SHOW KEY shows the key pressed.
source "$XB_TESTLIB/common.sh"
for t in tmux socat; do
  command -v $t >/dev/null || { echo "no $t"; exit 77; }
done

TM="tmux -L xbshow$$ -f /dev/null"
PA=$XB_TMP/shA$$; PB=$XB_TMP/shB$$
socat pty,rawer,link="$PA" pty,rawer,link="$PB" 2>/dev/null &
SOCAT=$!
cleanup() {
  $TM kill-server 2>/dev/null
  kill "$SOCAT" 2>/dev/null
  rm -f "/var/lock/LCK..${PA##*/}"
  rm -rf "$XB_TMP"
}
trap cleanup EXIT
wait_links "$PA" "$PB" || fail "socat pty pair did not come up"

N=0
screen_() { $TM capture-pane -p -t "x$N"; }
_shows() { screen_ | grep -q "$2" -- "$1"; }
waitfor() {  # waitfor TEXT [SECONDS] [grep option]
  wait_for "${2:-10}" _shows "$1" "${3:--F}" && return 0
  screen_ >&2
  fail "the screen never showed: $1"
}
# The number of lines on the screen that hold TEXT.
count() { screen_ | grep -cF -- "$1"; }
keys() { $TM send-keys -t "x$N" "$@"; }
# start: a fresh program in the pane; the pane says RC= when it ends.
# The old session goes only once the new one runs: killing the server's
# last session ends the server, and a new session asked for meanwhile
# finds it exiting ("server exited unexpectedly").
start() {
  N=$((N + 1))
  SHELL=/bin/bash $TM new-session -d -s "x$N" -x 80 -y 24 \
    "cd '$XB_TMP'; HOME='$XB_TMP' TERM=xterm '$XAMBER' -Y; echo RC=\$?; sleep 60"
  [ "$N" -gt 1 ] && $TM kill-session -t "x$((N - 1))" 2>/dev/null
  waitfor "Xamber>"
}
prompts() { count "Xamber>"; }
# cmd TEXT: types a command and waits until the next prompt comes.
cmd() {
  local n
  n=$(prompts)
  keys "$1" Enter
  wait_for 10 eval '[ "$(prompts)" -gt "$n" ]' && return 0
  screen_ >&2
  fail "no prompt after: $1"
}

# ---- EXIT and the question ----
start
cmd "set line $PA"
keys exit Enter
waitfor "OK to exit?"
screen_ | grep -qF " A serial connection might still be active on $PA." ||
  { screen_ >&2; fail "no warning about the line"; }
keys Enter
waitfor " Please respond Yes or No"
screen_ | grep -qF "Please respond Yes or No or Quit" && fail "quit offered to EXIT"
[ "$(count "OK to exit?")" = 2 ] || { screen_ >&2; fail "the question was not asked again"; }
n=$(prompts)
keys no Enter
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after no"; }
screen_ | grep -q "RC=" && fail "the program ended after no"
keys exit Enter
wait_for 5 eval '[ "$(count "OK to exit?")" = 3 ]'
keys ok Enter
waitfor "RC=0"

# With carrier watch off the line never counts as in use: EXIT goes at
# once, unless the warning is ALWAYS, which asks all the same.
start
cmd "set line $PA"
cmd "set carrier-watch off"
keys exit Enter
waitfor "RC=0"
start
cmd "set line $PA"
cmd "set carrier-watch off"
cmd "set exit warning always"
keys exit Enter
waitfor "OK to exit?"
screen_ | grep -q "might still be active" && fail "a warning about a line not in use"
keys yes Enter
waitfor "RC=0"
# A pipe to a command is a network connection, in use while it is open.
start
keys "pipe cat" Enter  # PIPE goes on into CONNECT: the escape character and C come back
waitfor "or followed by ? to see other options."
n=$(prompts)
keys 'C-\' c
wait_for 10 eval '[ "$(prompts)" -gt "$n" ]'
keys exit Enter
waitfor "OK to exit?"
screen_ | grep -qxF " A network connection to cat might still be active." ||
  { screen_ >&2; fail "no warning about the pipe"; }
keys yes Enter
waitfor "RC=0"
# With the warning off nothing is asked.
start
cmd "set line $PA"
cmd "set exit warning off"
keys exit Enter
waitfor "RC=0"

# ---- SHOW FEATURES stops for the screen; "n" ends it ----
start
keys "show features" Enter
waitfor "more?"
screen_ | grep -q "byte order" && fail "the byte-order line came before the question"
keys n
wait_for 5 eval '[ "$(prompts)" -gt 1 ]'
[ "$(prompts)" -gt 1 ] || { screen_ >&2; fail "no prompt after n"; }
screen_ | grep -q "byte order\|sizeofs" && { screen_ >&2; fail "lines after n"; }

# ---- SHOW KEY: the key pressed, mapped, or sending a string ----
start
cmd "set key 98 \\99"
cmd "set key 65 {ab}"
for k in a b A; do
  keys "show key" Enter
  waitfor " Press key:"
  n=$(prompts)
  keys "$k"
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
done
screen_ | grep -qxF ' Key code \97 => Character: a \97 (self, no translation)' || { screen_ >&2; fail "SHOW KEY a"; }
screen_ | grep -qxF ' Key code \98 => Character: c \99' || { screen_ >&2; fail "SHOW KEY b"; }
screen_ | grep -qxF ' Key code \65 => String: ab' || { screen_ >&2; fail "SHOW KEY A"; }
exit 0
