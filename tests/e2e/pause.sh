#!/bin/bash
# PAUSE, MSLEEP and WAIT through the real program (\v(status) 0 is success): durations measured around
# the run with generous bounds, PAUSE to a time of day, WAIT FILE against a
# background touch and rm, WAIT for a modem signal on a pty (fails at once),
# the times of day refused, a key typed into a tmux session cutting PAUSE
# short (and left alone under SET SLEEP CANCELLATION OFF), and SUPPORT
# stopping at "more?".
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
cd "$XB_TMP" || fail "no scratch directory"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# timed NAME: runs NAME.xb; its output in NAME.got, the time in $MS.
timed() {
  xbcmd -Y "$1.xb"
  local t0 t1
  t0=$(now_ms)
  HOME="$XB_TMP" timeout 60 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' > "$1.got"
  t1=$(now_ms)
  MS=$(( t1 - t0 ))
}
# within LO HI WHAT: the last run took LO to HI milliseconds (HI stretched
# by the time factor).
within() {
  local hi
  hi=$(xb_isecs "$2")
  [ "$MS" -ge "$1" ] && [ "$MS" -le "$hi" ] || fail "$3 took $MS ms (wanted $1 to $hi)"
}
# says NAME TEXT: NAME.got is TEXT.
says() { [ "$(cat "$1.got")" = "$2" ] || fail "$1: $(cat "$1.got")"; }

# --- plain durations and their statuses
printf 'pause 2\necho \\v(status)\nexit 0\n' > p2.xb; timed p2; within 1800 8000 "PAUSE 2"; says p2 0
printf 'msleep 400\necho \\v(status)\nexit 0\n' > m4.xb; timed m4; within 350 4000 "MSLEEP 400"; says m4 0
printf 'msleep\nmpause 50\nsleep 0\npause 0\necho \\v(status)\nexit 0\n' > m0.xb; timed m0; within 100 3000 "MSLEEP"; says m0 0
printf 'wait 2\necho \\v(status)\nexit 0\n' > w2.xb; timed w2; within 1800 8000 "WAIT 2"; says w2 0
printf 'wait 0\necho \\v(status)\npause -3\necho \\v(status)\nexit 0\n' > w0.xb; timed w0; within 0 1500 "WAIT 0"
says w0 "$(printf '1\n1')"
printf 'pause 12:61\npause x\npause 12:\nwait 12:30x\necho end\nexit 0\n' > bad.xb; timed bad
grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\)' bad.got > bad.got2; mv bad.got2 bad.got
says bad "$(printf '?Number, expression, or time of day required\n%.0s' 1 2 3 4; echo end)"

# --- PAUSE to a time of day a few seconds ahead (not across midnight)
if [ "$(date +%H%M)" != 2359 ]; then
  t=$(date -d '+4 seconds' +%H:%M:%S)
  printf 'pause %s\necho \\v(status)\nexit 0\n' "$t" > ptod.xb; timed ptod
  within 2000 12000 "PAUSE $t"; says ptod 0
fi

# --- WAIT FILE
# during NAME CMD...: runs CMD in the background once the program running
# NAME.xb here sleeps (in its WAIT), a second after that.
_waiting() {
  local p
  for p in $(pgrep -x "$(basename "$XBRUN" | cut -c1-15)"); do
    [ "$(readlink "/proc/$p/cwd")" = "$XB_TMP" ] && tr '\0' ' ' <"/proc/$p/cmdline" | grep -q " $1 " &&
      grep -q '^State:[[:space:]]*S' "/proc/$p/status" && return 0
  done 2>/dev/null
  return 1
}
during() {
  local n=$1
  shift
  ( wait_for 30 _waiting "$n.xb" && sleep 1 && "$@" ) &
}
printf 'wait 10 file creation %s/new\necho \\v(status)\nexit 0\n' "$XB_TMP" > wc.xb
during wc touch "$XB_TMP/new"
timed wc; within 500 8000 "WAIT FILE CREATION"; says wc 0
wait
printf 'wait 10 file deletion %s/new\necho \\v(status)\nexit 0\n' "$XB_TMP" > wd.xb
during wd rm -f "$XB_TMP/new"
timed wd; within 500 8000 "WAIT FILE DELETION"; says wd 0
wait
printf 'wait 10 file deletion %s/gone\necho \\v(status)\nwait 10 file creation %s/wc.xb\necho \\v(status)\nexit 0\n' \
  "$XB_TMP" "$XB_TMP" > wnow.xb
timed wnow; within 0 3000 "WAIT FILE with the event already there"; says wnow "$(printf '0\n0')"
touch -d '2000-01-01 00:00:00' "$XB_TMP/mod"
printf 'wait 10 file modification %s/mod\necho \\v(status)\nexit 0\n' "$XB_TMP" > wm.xb
during wm touch -d '2001-01-01 00:00:00' "$XB_TMP/mod"
timed wm; within 500 8000 "WAIT FILE MODIFICATION"; says wm 0
wait
printf 'wait 10 file modification %s/mod\necho \\v(status)\nexit 0\n' "$XB_TMP" > wmrm.xb
during wmrm rm -f "$XB_TMP/mod"
timed wmrm; within 500 8000 "WAIT FILE MODIFICATION of a file removed"; says wmrm 1
wait
printf 'wait 1 file creation %s/never\necho \\v(status)\nexit 0\n' "$XB_TMP" > wto.xb
timed wto; within 800 6000 "WAIT FILE with no event"; says wto 1
printf 'wait 1 file modification %s/nosuch\nwait 1 file creation *.x\necho end\nexit 0\n' "$XB_TMP" > wbad.xb
timed wbad
grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\)' wbad.got > wbad.got2; mv wbad.got2 wbad.got
# The file field itself refuses a file that is not there.
says wbad "$(printf '?No files match - %s/nosuch\n?Wildcards not valid here\nend' "$XB_TMP")"

# --- WAIT for modem signals on a pty: no signals there, so at once
if command -v socat >/dev/null; then
  socat pty,rawer,link="$XB_TMP/ttyP$$a" pty,rawer,link="$XB_TMP/ttyP$$b" & sp=$!
  wait_links "$XB_TMP/ttyP$$a" "$XB_TMP/ttyP$$b" || fail "socat made no ptys"
  printf 'wait 5 cd\necho [\\v(status)]\nwait 5 modem-signals cts dsr\necho [\\v(status)]\n' > wcd.xb
  t0=$(now_ms)
  out=$(printf 'take %s/wcd.xb\nexit 0\n' "$XB_TMP" |
    HOME="$XB_TMP" timeout 30 "$XAMBER" -Y -l "$XB_TMP/ttyP$$a" -b 9600 2>&1 | tr -d '\r' | grep '^\[')
  MS=$(( $(now_ms) - t0 ))
  kill $sp 2>/dev/null
  within 0 4000 "WAIT CD on a pty"
  [ "$out" = "$(printf '[1]\n[1]')" ] || fail "WAIT CD on a pty: $out"
fi

# --- a key cuts PAUSE short; SLEEP CANCELLATION OFF leaves it
if command -v tmux >/dev/null; then
  S=xbpause$$
  cat > key.xb <<'EOF'
.\%t ::= \v(ntime)
pause 60
.\%s := \v(status)
.\%e ::= \v(ntime)-\%t
echo RESULT [\%s] [\v(kbchar)] \%e
set command more-prompting on
support
echo RESULT3
set sleep cancellation off
.\%t ::= \v(ntime)
pause 3
.\%s := \v(status)
.\%e ::= \v(ntime)-\%t
echo RESULT2 [\%s] [\v(kbchar)] \%e
exit 0
EOF
  tmux -L "$S" new-session -d -s "$S" -x 80 -y 12 \
    "cd '$XB_TMP' && HOME='$XB_TMP' '$XAMBER' key.xb -Y; echo EXITED; sleep 30"
  trap 'tmux -L "$S" kill-server 2>/dev/null; rm -rf "$XB_TMP"' EXIT
  screen() { tmux -L "$S" capture-pane -p -t "$S" -S -100; }
  _shows() { screen | grep -q "$1"; }
  waitfor() {
    wait_for 20 _shows "$1" && return 0
    fail "no \"$1\" on the screen: $(screen)"
  }
  # The program is in PAUSE once its process sleeps; then a key.
  pane=$(tmux -L "$S" display -p -t "$S" '#{pane_pid}')
  wait_asleep "$pane" "$(basename "$XAMBER" | cut -c1-15)"
  tmux -L "$S" send-keys -t "$S" x
  waitfor "^RESULT "
  line=$(screen | grep "^RESULT ")
  [[ "$line" =~ ^RESULT\ \[1\]\ \[x\]\ ([0-9]+)$ ]] || fail "key during PAUSE: $line"
  [ "${BASH_REMATCH[1]}" -le 10 ] || fail "PAUSE 60 ran on after the key: $line"
  waitfor "more?"
  tmux -L "$S" send-keys -t "$S" n
  waitfor "^RESULT3"
  screen | grep -q "How to report a problem" && fail "SUPPORT went on after \"no\""
  wait_asleep "$pane" "$(basename "$XAMBER" | cut -c1-15)"
  tmux -L "$S" send-keys -t "$S" y
  waitfor "^RESULT2 "
  line=$(screen | grep "^RESULT2 ")
  [[ "$line" =~ ^RESULT2\ \[0\]\ \[\]\ ([0-9]+)$ ]] || fail "key with SLEEP CANCELLATION OFF: $line"
  [ "${BASH_REMATCH[1]}" -ge 2 ] || fail "PAUSE 3 was cut short: $line"
  waitfor "EXITED"
fi
exit 0
