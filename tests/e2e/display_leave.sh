# Every way out of a fullscreen transfer leaves the terminal as it found
# it: Ctrl-C at the sender or at the receiver, SIGTERM, SIGHUP, a lost
# line, a refused file. Both ends run in tmux panes over a slowed line;
# afterwards neither pane is on the alternate screen, and the last lines
# show why the transfer failed with the shell prompt after it. A file
# cancelled with X makes the whole operation a failure at both ends, whose
# byte counts are what the receiver stored.
source "$XB_TESTLIB/common.sh"
command -v tmux >/dev/null || exit 77
command -v socat >/dev/null || exit 77
[ -x "$XB_LINESIM" ] || exit 77

S=$XB_TMP/s; R=$XB_TMP/r
mkdir -p "$S" "$R"
head -c 400000 /dev/urandom > "$S/big.bin"
printf 'twelve bytes' > "$S/small.txt"
TM="tmux -L xbleave$$ -f /dev/null"
LSPID=
N=0
stopline() {  # the simulator runs in a process group of its own
  [ -n "$LSPID" ] && kill -- -"$LSPID" 2>/dev/null
  LSPID=
}
cleanup() {
  $TM kill-server 2>/dev/null
  stopline
  rm -rf "$XB_TMP"
}
trap cleanup EXIT

screen_() { $TM capture-pane -p -t "$1"; }
_shows() { screen_ "$1" | grep -q "$3" -- "$2"; }
waitfor() {  # waitfor PANE TEXT SECONDS [grep option]
  wait_for "$3" _shows "$1" "$2" "${4:--F}" && return 0
  screen_ "$1" >&2
  fail "$1 never showed: $2"
}
# The program in a pane (the pane's shell runs it, then a prompt).
pid_in() { pgrep -P "$($TM display -p -t "$1" '#{pane_pid}')" | head -1; }

# start [FILES]: a slow line and a fullscreen receiver and sender (of
# big.bin, or FILES) on its ends, both with their forms up and the data
# going.
start() {
  N=$((N + 1))
  # Each start has a tmux server of its own: a new session asked of a
  # server that is still ending finds it gone ("server exited unexpectedly").
  $TM kill-server 2>/dev/null
  TM="tmux -L xbleave$$-$N -f /dev/null"
  stopline
  rm -f "$R"/*
  local a=$XB_TMP/lvA$$-$N b=$XB_TMP/lvB$$-$N  # lock names are the base names
  setsid "$XB_LINESIM" -r 19200 -T 120 "socat STDIO PTY,rawer,link=$a" \
    "socat STDIO PTY,rawer,link=$b" 2>/dev/null &
  LSPID=$!
  wait_links "$a" "$b" || fail "slow line did not come up"
  local tail='echo RC=$?; PS1="shell> " exec bash --norc --noprofile'
  SHELL=/bin/bash $TM new-session -d -s r -x 80 -y 24 \
    "cd '$R'; TERM=xterm '$XAMBER' -Y -l '$b' -i -e 500 -r; $tail"
  # The sender starts once the receiver waits on its line.
  wait_open "$($TM display -p -t r '#{pane_pid}')" "$b"
  SHELL=/bin/bash $TM new-session -d -s s -x 80 -y 24 \
    "cd '$S'; TERM=xterm '$XAMBER' -Y -l '$a' -i -v 2 -s ${*:-big.bin}; $tail"
  waitfor s "Percent Done:" 15
  waitfor r "Bytes so far:" 15
  waitfor r "Bytes so far: [1-9]" 15 -E  # data is going
}

# left PANE RC REASON: the pane's program ended with RC, off the alternate
# screen, the reason on a line above the prompt that ends the pane.
left() {
  waitfor "$1" "RC=" 60
  waitfor "$1" "shell>" 10
  local s alt
  s=$(screen_ "$1" | grep -v '^$')
  alt=$($TM display -p -t "$1" '#{alternate_on}')
  [ "$alt" = 0 ] || { echo "$s" >&2; fail "$1 still on the alternate screen"; }
  grep -q "RC=$2" <<<"$s" || { echo "$s" >&2; fail "$1: not RC=$2"; }
  [ "$(tail -1 <<<"$s")" = "shell>" ] || { echo "$s" >&2; fail "$1: no prompt at the end"; }
  head -n -1 <<<"$s" | grep -qF -- "$3" || { echo "$s" >&2; fail "$1: no '$3' above the prompt"; }
  grep -q "Percent Done:\|Bytes so far:" <<<"$s" && { echo "$s" >&2; fail "$1: the form is left on the screen"; }
  return 0
}

# Ctrl-C at the sender: the receiver learns it from the error packet.
start
$TM send-keys -t s C-c
left s 2 "^C..."
left r 4 "?User cancelled."

# Ctrl-C at the receiver: the same the other way round.
start
$TM send-keys -t r C-c
left r 4 "^C..."
left s 2 "?User cancelled."

# SIGTERM ends a transfer as Ctrl-C does.
start
kill -TERM "$(pid_in s)"
left s 2 "^C..."
left r 4 "?User cancelled."

# SIGHUP at the sender ends it at once, and the receiver is told at once.
start
kill -HUP "$(pid_in s)"
left s 1 "Closing"
left r 4 "?User cancelled."

# The line going in the middle of a transfer: the receiver says so.
start
stopline
left r 4 "?FAILED - Connection lost"

# X at the sender, then at the receiver, cancels the first of two files:
# the second still goes, neither end reports SUCCESS, and both count what
# the receiver kept.
for at in s r; do
  start big.bin small.txt
  $TM send-keys -t $at x
  left s 2 "FAILED.  Files: 2"
  left r 4 "FAILED.  Files: 2"
  cmp -s "$S/small.txt" "$R/small.txt" || fail "X at $at: small.txt after the cancel"
  kept=$(cat "$R"/* | wc -c)
  for p in s r; do
    screen_ $p | grep -q SUCCESS && { screen_ $p >&2; fail "X at $at: $p says SUCCESS"; }
    screen_ $p | grep -q "FAILED.  Files: 2, Bytes: $kept, " ||
      { screen_ $p >&2; fail "X at $at: $p does not count the $kept bytes stored"; }
  done
done

# A file the receiver refuses (it may not write where it runs): the form
# goes with the transfer and the peer's reason stays on the screen. The
# receiver runs as nobody in a directory of root's.
[ "$(id -u)" = 0 ] && command -v setpriv >/dev/null || exit 0
$TM kill-server 2>/dev/null
TM="tmux -L xbleave$$-ro -f /dev/null"
rm -f "$R"/*
chmod 711 "$XB_TMP"
chmod 755 "$R"
a=$XB_TMP/lvA$$-ro b=$XB_TMP/lvB$$-ro
socat pty,rawer,link="$a" pty,rawer,link="$b" 2>/dev/null &
SOPID=$!
wait_links "$a" "$b" || fail "socat pty pair did not come up"
chmod 666 "$(readlink -f "$b")"
(cd "$R" && exec timeout 30 setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$XAMBER" -Y -l "$b" -i -r </dev/null >"$XB_TMP/ro.out" 2>&1) &
RPID=$!
wait_open $RPID "$b"
SHELL=/bin/bash $TM new-session -d -s s -x 80 -y 24 \
  "cd '$S'; TERM=xterm '$XAMBER' -Y -l '$a' -i -s big.bin; echo RC=\$?; PS1='shell> ' exec bash --norc --noprofile"
left s 2 "?Write access denied"
wait $RPID
kill $SOPID 2>/dev/null
[ -e "$R/big.bin" ] && fail "a refused file was stored"
exit 0
