# Helpers sourced by the end-to-end tests that drive the program on a real
# terminal (tmux): start it in a window of a given size, read the screen and
# the line the cursor is on, wait for what should appear, count the bells
# it rang. Source common.sh first.
TM="tmux -L xbterm$$ -f /dev/null"
RAW=$XB_TMP/raw
cleanup() {
  $TM kill-server 2>/dev/null
  rm -rf "$XB_TMP"
}
trap cleanup EXIT

screen_() { $TM capture-pane -p -S -; }
# The line the cursor is on, up to the cursor (what was typed there).
curline() {
  local y x
  read -r y x < <($TM display-message -p '#{cursor_y} #{cursor_x}' 2>/dev/null)
  $TM capture-pane -p -N -S "$y" -E "$y" | cut -c "1-$x"
}
_shows() { screen_ | grep -q -- "$1"; }
waitfor() {  # waitfor REGEX: some line of the screen matches it
  wait_for 5 _shows "$1" && return 0
  screen_ >&2
  fail "screen never showed: $1"
}
_cur_is() { [ "$(curline)" = "$1" ]; }
waitcur() {  # waitcur TEXT: the cursor's line is exactly TEXT
  wait_for 5 _cur_is "$1" && return 0
  screen_ >&2
  fail "cursor line is '$(curline)', not '$1'"
}
# page_on: once the output has stopped at a "more? " or the prompt "Xb>",
# answers each "more? " with a space until the prompt is back.
_stopped() {
  [ "$(screen_)" != "$1" ] || return 1
  case $(curline) in "more? "|Xb\>*) return 0 ;; esac
  return 1
}
page_on() {
  wait_for 5 _stopped "" || { screen_ >&2; fail "the output did not stop at more? or the prompt"; }
  while [ "$(curline)" = "more? " ]; do
    local before
    before=$(screen_)
    $TM send-keys ' '
    wait_for 5 _stopped "$before" || { screen_ >&2; fail "no more? or prompt after a space"; }
  done
}
bells() { tr -cd '\a' <"$RAW" | wc -c; }
_rung() { [ "$(bells)" -ge "$1" ]; }
waitbell() {  # waitbell COUNT: the program has rung the bell COUNT times in all
  wait_for 5 _rung "$1" && return 0
  fail "no bell (rung $(bells) times, $1 expected)"
}
# start WIDTH HEIGHT DIR: the program at its prompt "Xb>" in a fresh window.
NSTART=0
start() {
  $TM kill-server 2>/dev/null
  NSTART=$((NSTART + 1))
  TM="tmux -L xbterm$$-$NSTART -f /dev/null"
  : >"$RAW"
  $TM new-session -d -x "$1" -y "$2" \
    "cd '$3' && TERM=xterm HOME='$XB_TMP' exec timeout --foreground 120 '$XAMBER' -Y -C 'set prompt Xb>'"
  $TM pipe-pane -o "cat >> '$RAW'"
  waitcur "Xb>"
}
# The listing lines (those that begin with a blank) between the last line
# matching HEAD and the "more?" after it.
paged() {
  screen_ | awk -v h="$1" '$0 ~ h { n = 0; on = 1; next } on && /more\?/ { print n; on = 0 } on && /^ / { n++ }' | tail -1
}

