# The program at its prompt in a tmux pane of 100 x 30, HOME and the
# current directory a scratch directory (source after common.sh).
#   tm_start        a fresh program in a new pane (ends the one before)
#   screen_         what the pane shows
#   waitfor TEXT [SECONDS]   until the pane shows TEXT (fails otherwise)
#   keys KEY...     tmux send-keys to the pane
#   cmd TEXT        types a command and waits for the next prompt
#   tm_clear        empties the pane and its history (fewer old matches)
#   leave WHAT      the escape character and C, then until the next prompt
for t in tmux; do
  command -v $t >/dev/null || { echo "no $t"; exit 77; }
done
TM="tmux -L xbconn$$ -f /dev/null"
TM_N=0
trap '$TM kill-server 2>/dev/null; rm -rf "$XB_TMP"' EXIT

screen_() { $TM capture-pane -p -J -S -200 -t "x$TM_N"; }
_shows() { screen_ | grep -qF -- "$1"; }
waitfor() {
  wait_for "${2:-10}" _shows "$1" && return 0
  screen_ >&2
  fail "the screen never showed: $1"
}
count() { screen_ | grep -cF -- "$1"; }
keys() { $TM send-keys -t "x$TM_N" "$@"; }
tm_clear() { $TM send-keys -t "x$TM_N" -R \; clear-history -t "x$TM_N"; }
# The old session goes only once the new one runs: killing the server's
# last session ends the server, and a new session asked for meanwhile
# finds it exiting ("server exited unexpectedly").
tm_start() {
  TM_N=$((TM_N + 1))
  SHELL=/bin/bash $TM new-session -d -s "x$TM_N" -x 100 -y 30 \
    "cd '$XB_TMP'; HOME='$XB_TMP' TERM=xterm '$XAMBER' -Y; echo RC=\$?; sleep 120"
  [ "$TM_N" -gt 1 ] && $TM kill-session -t "x$((TM_N - 1))" 2>/dev/null
  waitfor "Xamber>"
}
prompts() { count "Xamber>"; }
_more_prompts() { [ "$(prompts)" -gt "$1" ]; }
cmd() {
  local n
  n=$(prompts)
  keys -l "$1"
  keys Enter
  wait_for 10 _more_prompts "$n" && return 0
  screen_ >&2
  fail "no prompt after: $1"
}
leave() {
  local n
  n=$(prompts)
  keys 'C-\' c
  wait_for 5 _more_prompts "$n" && return 0
  screen_ >&2
  fail "$1: the session did not end"
}
